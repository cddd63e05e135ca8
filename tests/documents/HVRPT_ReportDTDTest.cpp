/*
 * Checks the DTD of the report dialect: which documents it accepts, which defaults and entities it
 * supplies, how its shared instance behaves when extended, and where an extending DTD can add
 * elements. The helpers wrap a fragment in a titled section, read it with validation and turn an
 * exception into false. Other tests read a tree and look at its nodes.
 */
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_URI.h"
#include "lib/xml/HVXML_DocumentTypeDefinitionParser.h"
#include "tests/documents/ReportTestSupport.h"

namespace {

// Every HVException counts as invalid, malformed XML included. A case that should fail must
// therefore be well-formed, or it says nothing about the DTD.
bool IsValidReport(const std::string& Text)
{
    try
    {
        ReadReport(Text);
        return true;
    }
    catch (const HVException&)
    {
        return false;
    }
}

// Returns null when the tree has no such element. The node belongs to the tree, so the caller has
// to keep the tree alive while using the pointer.
const HVXML_Node* FindFirst(const HVXML_Tree& Tree, const char* ElementName)
{
    const HVXML_NodeSequence Found = Tree.GetRootNode()->SelectDescendants(nkElement, ElementName);
    return Found.GetNumNodes() > 0 ? Found[0] : nullptr;
}

// Parses the extended DTD from an embedded test resource, anew on each call.
HVXML_DocumentTypeDefinition ReadExtendedDTD()
{
    HVXML_DocumentTypeDefinitionParser Parser(HVAbsoluteURI("intres:RPTTEST_ExtendedReportDTD", 0), HVString());
    return Parser.Parse();
}

// Works like IsValidReport, but validates against the extended DTD.
bool IsValidExtendedReport(const std::string& Text)
{
    try
    {
        HVXML_Reader Reader(HVString(Text.c_str()), HVString());
        Reader.SetDocumentTypeDefinition(ReadExtendedDTD());
        Reader.Read();
        return true;
    }
    catch (const HVException&)
    {
        return false;
    }
}

// Supplies the title that a section must begin with, so that validity depends on the content
// alone.
std::string InSection(const std::string& Content)
{
    return "<section><title>T</title>" + Content + "</section>";
}

} // namespace

TEST(HVRPT_ReportDTD, AcceptsTheDialectsDocumentsAndRejectsWhatItExcludes)
{
    struct Case
    {
        const char* Content;
        bool Valid;
    };
    const Case Cases[] = {
        {"", true},
        {"<para>Text <bold>bold <italic>both</italic></bold> <link target='http://x'>x</link><linebreak/></para>",
         true},
        {"<section type='appendix' id='a' toc='false' tocname='A'><title>A</title><section><title>S</title>"
         "<para/></section></section>",
         true},
        {"<orderedlist><listitem><para>one</para><unorderedlist/></listitem></orderedlist>", true},
        {"<table><tableheader><tablecolumnheader horzjust='decimal'>N</tablecolumnheader></tableheader>"
         "<tablerow><tablecell width='1 in'>1</tablecell></tablerow></table>",
         true},
        {"<caption type='figure'><title>F</title><img src='a.bmp' max_width='2 in'/></caption>", true},
        {"<exhibit><picture name='p'/></exhibit><pre>x</pre><hvfo_raw_codes>&lt;hvfo_para/&gt;</hvfo_raw_codes>",
         true},
        {"<note type='tip'><para><menutext>F<menushortcut>i</menushortcut>le</menutext> <keytext>F1</keytext>"
         "<commandinput>cd <bold>x</bold></commandinput> <commandparam>dir</commandparam></para></note>",
         true},
        {"<para id='p'><iref target='p'/><symbol name='lalpha'/></para>", true},
        // The section's title comes first, a list item begins with a paragraph, a table with its header.
        {"<section><para/><title>S</title></section>", false},
        {"<orderedlist><listitem><note/></listitem></orderedlist>", false},
        {"<table><tablerow><tablecell/></tablerow></table>", false},
        // Enumerations, required attributes and empty elements.
        {"<note type='remark'/>", false},
        {"<caption><pre>x</pre></caption>", false},
        {"<section type='preface'><title>P</title></section>", false},
        {"<para><symbol name='alpha'/></para>", false},
        {"<para><iref/></para>", false},
        {"<para><linebreak>x</linebreak></para>", false},
        // Low-level text holds text and emphasis only; menu text holds only shortcuts.
        {"<para><keytext><link>x</link></keytext></para>", false},
        {"<para><menutext><bold>x</bold></menutext></para>", false},
        {"<para><unknown/></para>", false},
    };
    // The content is shown on failure, because all cases share this line.
    for (const Case& Each : Cases)
        EXPECT_EQ(Each.Valid, IsValidReport(InSection(Each.Content))) << Each.Content;
    // Passes the text directly, since InSection would add the very title whose absence is tested.
    EXPECT_FALSE(IsValidReport("<section><para/></section>"));
}

TEST(HVRPT_ReportDTD, FillsInTheDeclaredDefaults)
{
    const HVXML_Tree Tree = ReadReport(
        InSection("<note><para><iref target='t'/></para></note>"
                  "<table id='t'><tableheader><tablecolumnheader>C</tablecolumnheader></tableheader></table>"));
    // "absent" is what the call returns when the attribute does not exist, so any other value must
    // come from the DTD. For alt this tells a declared empty default from a missing attribute.
    EXPECT_EQ(HVString("note"), FindFirst(Tree, "note")->GetAttributeValue("type", "absent"));
    EXPECT_EQ(HVString("center"), FindFirst(Tree, "tablecolumnheader")->GetAttributeValue("horzjust", "absent"));
    EXPECT_EQ(HVString(), FindFirst(Tree, "iref")->GetAttributeValue("alt", "absent"));
}

TEST(HVRPT_ReportDTD, EntitiesExpandToCharactersAndSymbols)
{
    const HVXML_Tree Tree = ReadReport(InSection("<para>&tm;|&reg;|&deg;&times;|&lalpha;&rightarrowkey;</para>"));
    const HVXML_Node* Para = FindFirst(Tree, "para");
    // Text and elements are selected together, giving superscript, text, superscript, text,
    // symbol, symbol.
    const HVXML_NodeSequence Children = Para->SelectChildren(nkElement | nkText, "*");
    // Ends the test on a wrong count, because the lines below index up to 5.
    ASSERT_EQ(6, Children.GetNumNodes());

    // "tm" is a superscript holding the symbol; "reg" a superscript holding the registered sign.
    EXPECT_EQ(HVString("superscript"), Children[0]->GetName());
    const HVXML_Node* TradeMark = Children[0]->FindChildElement("symbol");
    ASSERT_NE(nullptr, TradeMark);
    EXPECT_EQ(HVString("tm"), TradeMark->GetAttributeValue("name", ""));
    EXPECT_EQ(HVString("superscript"), Children[2]->GetName());
    EXPECT_EQ(HVString("\xAE"), Children[2]->GetValue());
    // Character entities merge with the text around them into one node: bar, degree sign,
    // multiplication sign, bar. The escapes are single-byte Latin-1 codes.
    EXPECT_EQ(HVString("|\xB0\xD7|"), Children[3]->GetValue());
    EXPECT_EQ(HVString("lalpha"), Children[4]->GetAttributeValue("name", ""));
    EXPECT_EQ(HVString("rightarrowkey"), Children[5]->GetAttributeValue("name", ""));
}

TEST(HVRPT_ReportDTD, IsParsedOnceAndSharedUntilACallerExtendsItsCopy)
{
    HVXML_DocumentTypeDefinition First = HVRPT_GetReportDocumentTypeDefinition();
    const HVXML_DocumentTypeDefinition Second = HVRPT_GetReportDocumentTypeDefinition();
    EXPECT_TRUE(First.HasDeclarations());
    EXPECT_NE(nullptr, First.LookupElementDeclaration("section"));
    EXPECT_NE(nullptr, First.FindGeneralEntity("copy"));
    // Tested as a minimum, because other holders may add to the count.
    EXPECT_GE(Second.GetReferenceCount(), 3);   // the shared static, and both copies

    // The help display adds entities of its own to its copy; the shared DTD does not see them.
    First.DeclareInternalEntity("appname", "Workbench");
    // The declaration shows up in the extended copy only; a newly fetched DTD lacks it, so
    // changing a copy has to separate it from the shared data first.
    EXPECT_NE(nullptr, First.FindGeneralEntity("appname"));
    EXPECT_EQ(nullptr, HVRPT_GetReportDocumentTypeDefinition().FindGeneralEntity("appname"));
}

TEST(HVRPT_ReportDTD, TheHooksAddElementsToEveryFlowAndBlockContentModel)
{
    // These elements take inline content, so the highlight element of the extended DTD must be
    // allowed in each of them.
    for (const char* FlowParent : {"para", "tablecell", "link", "bold", "italic", "underline", "superscript"})
    {
        std::string Flow = std::string("<") + FlowParent + "><highlight>h</highlight></" + FlowParent + ">";
        // Each parent needs surroundings that are valid themselves: a cell needs a table with
        // header and row, para stands directly in the section, and the rest go into a para. The
        // std::string is needed because comparing the plain pointers would not compare the text.
        if (std::string(FlowParent) == "tablecell")
            Flow = "<table><tableheader><tablecolumnheader/></tableheader><tablerow>" + Flow + "</tablerow></table>";
        else if (std::string(FlowParent) != "para")
            Flow = "<para>" + Flow + "</para>";
        EXPECT_TRUE(IsValidExtendedReport(InSection(Flow))) << FlowParent;
    }
    // Low-level text elements have a narrower content model that the extension must leave alone,
    // so the same highlight is refused here.
    for (const char* LowLevelParent : {"keytext", "filetext", "commandinput", "menutext"})
    {
        const std::string Flow = std::string("<para><") + LowLevelParent + "><highlight>h</highlight></" +
                                 LowLevelParent + "></para>";
        EXPECT_FALSE(IsValidExtendedReport(InSection(Flow))) << LowLevelParent;
    }
    // The block element is accepted both in a section and in a note. The standard DTD refuses it,
    // so the acceptance comes from the extension.
    EXPECT_TRUE(IsValidExtendedReport(InSection("<chart/><note><chart/></note>")));
    EXPECT_FALSE(IsValidReport(InSection("<chart/>")));
}
