// Helpers of the report tests: reading report text against the report DTD, transforming it with the report
// stylesheet, cutting the part of the output that a fragment of a document produced, and reading what the debug
// log received.
#pragma once

#include "lib/core/HV_Win32.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/documents/HVRPT_FormattingStylesheet.h"
#include "lib/documents/HVRPT_ReportDTD.h"
#include "lib/xml/HVXML_Reader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

// A report read and validated against the report DTD.
inline HVXML_Tree ReadReport(const std::string& Text)
{
    HVXML_Reader Reader(HVString(Text.c_str()), HVString());
    Reader.SetDocumentTypeDefinition(HVRPT_GetReportDocumentTypeDefinition());
    return Reader.Read();
}

// A document read against a DTD of its own that declares each of its elements with any content and CDATA
// attributes, as damaged or foreign input may reach the stylesheet.
inline HVXML_Tree ReadUnvalidated(const std::string& Text)
{
    std::map<std::string, std::set<std::string>> Elements;
    std::string DocumentElement;
    const std::regex Tag("<([A-Za-z_][A-Za-z0-9_]*)([^>]*)>");
    const std::regex Attribute("([A-Za-z_][A-Za-z0-9_]*)\\s*=");
    for (auto Each = std::sregex_iterator(Text.begin(), Text.end(), Tag); Each != std::sregex_iterator(); ++Each)
    {
        const std::string Name = (*Each)[1];
        if (DocumentElement.empty())
            DocumentElement = Name;
        std::set<std::string>& Attributes = Elements[Name];
        const std::string Rest = (*Each)[2];
        for (auto A = std::sregex_iterator(Rest.begin(), Rest.end(), Attribute); A != std::sregex_iterator(); ++A)
            Attributes.insert((*A)[1]);
    }
    std::string Subset;
    for (const auto& [Name, Attributes] : Elements)
    {
        Subset += "<!ELEMENT " + Name + " ANY>";
        for (const std::string& Attribute : Attributes)
            Subset += "<!ATTLIST " + Name + " " + Attribute + " CDATA #IMPLIED>";
    }
    const std::string Document = "<!DOCTYPE " + DocumentElement + " [" + Subset + "]>" + Text;
    HVXML_Reader Reader(HVString(Document.c_str()), HVString());
    return Reader.Read();
}

inline std::string TransformTree(const HVXML_Tree& Tree,
                                 const HVRPT_FormattingStylesheetOptions& Options = HVRPT_FormattingStylesheetOptions())
{
    HVXTR_Stylesheet Stylesheet = HVRPT_CreateFormattingStylesheet(Options);
    return Stylesheet.Transform(Tree).GetChars();
}

inline std::string TransformReport(const std::string& Text,
                                   const HVRPT_FormattingStylesheetOptions& Options = HVRPT_FormattingStylesheetOptions())
{
    return TransformTree(ReadReport(Text), Options);
}

// What the default options write around the content of a document section titled "T".
const std::string DocumentPrologue =
    "<?xml version='1.0'?>\n\n"
    "<hvfo_document>\n"
    "<hvfo_section page_number_format='page_number_format_1'>\n"
    "<hvfo_blockstream>\n"
    "<hvfo_blockgroup>\n"
    "<hvfo_para block_keep_together='true' block_break_after='never' font_family='sansserif'"
    " block_space_before='+ 12 pt' block_space_after='36 pt' font_height='+ 12 pt' font_weight='bold'"
    " justification='center'>\nT\n</hvfo_para>\n";
const std::string DocumentEpilogue = "</hvfo_blockgroup>\n</hvfo_blockstream>\n</hvfo_section>\n</hvfo_document>\n";

// The output of Fragment placed in a document section titled "T", without what the section writes around it.
inline std::string TransformFragment(const std::string& Fragment,
                                     const HVRPT_FormattingStylesheetOptions& Options = HVRPT_FormattingStylesheetOptions())
{
    const std::string Output = TransformReport("<section><title>T</title>" + Fragment + "</section>", Options);
    const bool Framed = Output.size() >= DocumentPrologue.size() + DocumentEpilogue.size() &&
                        Output.compare(0, DocumentPrologue.size(), DocumentPrologue) == 0 &&
                        Output.compare(Output.size() - DocumentEpilogue.size(), std::string::npos,
                                       DocumentEpilogue) == 0;
    EXPECT_TRUE(Framed) << Output;
    if (!Framed)
        return Output;
    return Output.substr(DocumentPrologue.size(),
                         Output.size() - DocumentPrologue.size() - DocumentEpilogue.size());
}

// How often Part occurs in Text.
inline int CountOccurrences(const std::string& Text, const std::string& Part)
{
    int Count = 0;
    for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + Part.size()))
        ++Count;
    return Count;
}

// Sends the debug log to a file of its own while it lives. The log holds its file exclusively, so what it received
// is read once the capture ends.
class DebugLogCapture
{
public:
    DebugLogCapture()
    {
        char Folder[MAX_PATH];
        GetTempPathA(MAX_PATH, Folder);
        Path = std::string(Folder) + "hv_documents_" + std::to_string(GetCurrentProcessId()) + ".log";
        HVOpenDebugLogFile(Path.c_str());
    }
    ~DebugLogCapture()
    {
        HVCloseDebugLogFile();
        DeleteFileA(Path.c_str());
    }
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;

    // Ends the capture and gives what the log received.
    std::string Finish()
    {
        HVCloseDebugLogFile();
        std::ifstream In(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

private:
    std::string Path;
};

// A report that uses every element of the report dialect: chapters, an appendix and sections four levels deep,
// every kind of inline markup, nested lists, a note, captions of a table and of an image, an exhibit, preformatted
// text, raw formatted-document codes, a picture and internal references.
inline std::string FullReport(const std::string& ChapterBody = "")
{
    return "<section id='doc' author='A. Author' organization='Works' image='intres:HVRPT_NoteIcon_Tip'>"
           "<title>Emission Study</title>"
           "<para>Intro with <bold>bold</bold>, <italic>italic</italic>, <underline>underlined words</underline>,"
           " x<superscript>2</superscript>, H<subscript>2</subscript>O, <link target='http://example.com'>a link"
           "</link>, <menutext>File<menushortcut>F</menushortcut></menutext>, <keytext>Ctrl</keytext>,"
           " <filetext>a.nam</filetext>, <termtext id='term'>term</termtext>, <commandinput>in</commandinput>,"
           " <commandprompt>&gt;</commandprompt>, <commandoutput>out</commandoutput>, <commandparam>p</commandparam>,"
           " <symbol name='ualpha'/>, a<linebreak/>break, see <iref target='results'/> and <iref target='cap'/>."
           "</para>"
           "<section id='results'><title>Results</title>"
           "<para>The results follow.</para>" + ChapterBody +
           "<orderedlist><listitem><para>one</para><unorderedlist><listitem><para>nested</para></listitem>"
           "</unorderedlist></listitem><listitem id='second'><para>two</para><para>more of two</para></listitem>"
           "</orderedlist>"
           "<note type='warning'><para>Careful with the fan.</para></note>"
           "<caption type='table' id='cap'><title>Costs</title><table><tableheader>"
           "<tablecolumnheader horzjust='left'>Item</tablecolumnheader>"
           "<tablecolumnheader horzjust='decimal'>Cost</tablecolumnheader></tableheader>"
           "<tablerow id='row1'><tablecell>Fan</tablecell><tablecell>1.5</tablecell><tablecell>extra</tablecell>"
           "</tablerow><tablerow><tablecell width='1 in'>Duct</tablecell><tablecell>20</tablecell></tablerow>"
           "</table></caption>"
           "<section><title>Details</title><para>d</para><section><title>Deeper</title><para>e</para>"
           "<section><title>Deepest</title><para>f</para></section></section></section>"
           "</section>"
           "<section type='appendix' toc='false'><title>Data</title><pre>line 1\n  line 2</pre>"
           "<exhibit><unorderedlist><listitem><para>x</para></listitem></unorderedlist></exhibit>"
           "<caption type='figure'><title>Icon</title><img src='intres:HVRPT_NoteIcon_Note' width='20 mm'/>"
           "</caption>"
           "<hvfo_raw_codes>&lt;hvfo_para font_weight='bold'&gt;raw&lt;/hvfo_para&gt;</hvfo_raw_codes>"
           "<para><picture name='chart'/> &#169; &amp; &lt;tags&gt;</para>"
           "</section></section>";
}
