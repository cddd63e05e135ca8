/*
 * Turns the XML of a report into a document the display can lay out, in two passes. The first
 * reads the report against the workbench's DTD and transforms it with the stylesheet into
 * formatted-document text; the second reads that text again as XML. The rules write their output
 * as markup by hand, so text taken from the report must be escaped or put in a CDATA section on
 * its way there. A failure of the first pass is answered with a text that shows the raw report,
 * while a failure of the second goes to the caller. The DTD and the stylesheet are built on first
 * use and kept.
 */
#include "workbench/TAMRPT_ReportDocument.h"

#include "workbench/TAMGUI_WorkProgress.h"

#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_ObjectID.h"

#include "lib/documents/HVFO_ErrorDocument.h"
#include "lib/documents/HVRPT_FormattingStylesheet.h"
#include "lib/documents/HVRPT_ReportDTD.h"
#include "lib/xml/HVXML_EscapeText.h"
#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXML_Reader.h"
#include "lib/xml/HVXML_XMLTree.h"

#include "lib/core/HV_CommandLine.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_URI.h"

#include <algorithm>
#include <memory>

namespace {

// Read only after the first pass has failed, to choose between the two substitute texts.
HVSimpleFlagCommandLineElement ShowXMLErrorsFlag("ShowXMLErrors", false);

constexpr int RawReportPieceLength = 110;

HVString Escaped(const HVString& Text)
{
    return HVXML_EscapeText(Text, HVXML_EscapeAll);
}

HVString Attribute(const HVXTR_RuleContext& Context, const char* Name)
{
    // An element without the attribute gives the empty default, so the rules go on instead of
    // failing.
    return Context.GetCurrentNode()->GetAttributeValue(Name, HVString());
}

// The live object whose identifier the text gives, or null.
InstanceVMT* FindObject(const HVString& InstanceIdText)
{
    // Text that does not parse ends as null, just like an identifier no live object has, so the
    // rules need only one test for both.
    bool Failed = false;
    const TAMObjectID ID = TAMObjectID::ParseText(InstanceIdText, Failed);
    return Failed ? nullptr : InstanceVMT::FindObjectByID(ID);
}

// Takes plain text and escapes it here. Text escaped by the caller would be escaped twice, and an
// ampersand in a name would show as its entity.
HVString Italic(const HVString& Text)
{
    return "<hvfo_flowgroup font_italic='true'>" + Escaped(Text) + "</hvfo_flowgroup>";
}

// The rule of one element of the workbench's dialect.
class TAMRPT_ElementRule : public HVXTR_Rule
{
public:
    explicit TAMRPT_ElementRule(const char* anElementName) : HVXTR_Rule(0, 0, anElementName) {}
    bool Matches(const HVXTR_RuleContext& Context) const override
    {
        // The name given to the constructor decides alone; neither the element's attributes nor
        // its place in the report counts.
        return Context.IsCurrentElementNamed(GetElementName());
    }
};

// tam_button, tam_objectpath, tam_objectname, tam_slotname, tam_window, tam_pane, tam_filename: the text in the
// sans-serif face.
class TAMRPT_Rule_InterfaceText : public TAMRPT_ElementRule
{
public:
    using TAMRPT_ElementRule::TAMRPT_ElementRule;
    // Each concrete rule copies itself as its own type. A class derived from this one needs its
    // own Clone, or the copy would be cut back to this type and lose the derived Apply.
    HVXTR_Rule* Clone() const override { return new TAMRPT_Rule_InterfaceText(*this); }
    void Apply(HVXTR_RuleContext& Context) override
    {
        Context.Output("<hvfo_flowgroup font_family='sansserif' font_height='100 %'>");
        // The children go through the stylesheet between the two tags, so a dialect element nested
        // in the text still gets its own rule. The opening and closing outputs must stay paired,
        // or the second pass cannot read the result.
        Context.ApplyRulesToChildren();
        Context.Output("</hvfo_flowgroup>");
    }
};

class TAMRPT_Rule_Object : public TAMRPT_ElementRule
{
public:
    TAMRPT_Rule_Object() : TAMRPT_ElementRule("tam_object") {}
    HVXTR_Rule* Clone() const override { return new TAMRPT_Rule_Object(*this); }
    void Apply(HVXTR_RuleContext& Context) override
    {
        const HVString InstanceId = Attribute(Context, "instanceid");
        // The name is the one the object has when the report is formatted, not one stored in the
        // report. Without a live object the reader gets the word "object" and the identifier.
        // Content inside the element is not output in either case.
        if (InstanceVMT* Object = FindObject(InstanceId))
            Context.Output(Italic(Object->GetName()));
        else
            Context.Output("object " + Italic(InstanceId));
    }
};

class TAMRPT_Rule_Slot : public TAMRPT_ElementRule
{
public:
    TAMRPT_Rule_Slot() : TAMRPT_ElementRule("tam_slot") {}
    HVXTR_Rule* Clone() const override { return new TAMRPT_Rule_Slot(*this); }
    void Apply(HVXTR_RuleContext& Context) override
    {
        const HVString InstanceId = Attribute(Context, "instanceid");
        const HVString SlotName = Attribute(Context, "slotname");
        // Both texts start as the report gives them and are replaced as far as the lookups get.
        // With no live object both stay; with an object whose class lacks the member, the slot
        // name stays but the object's name is shown.
        HVString SlotText = SlotName;
        HVString ObjectText = InstanceId;
        if (InstanceVMT* Object = FindObject(InstanceId))
        {
            if (ClassMemberInfo* Member = Object->GetClass()->FindMember(SlotName))
                SlotText = Member->GetLabel();
            ObjectText = Object->GetName();
        }
        Context.Output("slot " + Italic(SlotText) + " of object " + Italic(ObjectText));
    }
};

// The icon of a slot state word; the user-value icon for any other word.
HVString SlotStateBitmapName(const HVString& Icon)
{
    // The names are those of bitmap resources without a scheme; the caller puts "intres:" in front
    // to make the image source.
    static const struct
    {
        const char* Word;
        const char* Bitmap;
    } Icons[] = {{"User", "TAMGUI_UserBitmap"},
                 {"User Value", "TAMGUI_UserValueBitmap"},
                 {"User Function", "TAMGUI_UserFunctionBitmap"},
                 {"Function", "TAMGUI_FunctionBitmap"},
                 {"Function Value", "TAMGUI_FunctionOverriddenByValueBitmap"},
                 {"Function Function", "TAMGUI_FunctionOverriddenByFunctionBitmap"},
                 {"External", "TAMGUI_ExternalBitmap"},
                 {"External Value", "TAMGUI_ExternalValueBitmap"},
                 {"External Function", "TAMGUI_ExternalFunctionBitmap"}};
    for (const auto& Entry : Icons)
        if (Icon == Entry.Word)
            return Entry.Bitmap;
    return "TAMGUI_UserBitmap";
}

// A sample of a slot row: the state icon and the label above, the value in a box below.
class TAMRPT_Rule_ExampleTextSlot : public TAMRPT_ElementRule
{
public:
    TAMRPT_Rule_ExampleTextSlot() : TAMRPT_ElementRule("tam_exampletextslot") {}
    HVXTR_Rule* Clone() const override { return new TAMRPT_Rule_ExampleTextSlot(*this); }
    void Apply(HVXTR_RuleContext& Context) override
    {
        // The label and the value are text of the report: escaped, so that they stay text in the document.
        const HVString Icon = "intres:" + SlotStateBitmapName(Attribute(Context, "icon"));
        const HVString Label = Escaped(Attribute(Context, "label"));
        const HVString Value = Escaped(Attribute(Context, "value"));
        HVStringStream Out;
        // Writes one line of markup behind the given number of spaces. It holds the stream by
        // reference, so it must not outlive Out.
        auto Line = [&Out](int Spaces, const HVString& Text) {
            for (int I = 0; I < Spaces; ++I)
                Out << ' ';
            Out << Text << '\n';
        };
        // Two rows of two cells make one gray box. The table sets its cell borders to zero, and
        // the cells then turn on just the sides on the outer edge: the first row its top, the
        // second its bottom, the left cells their left and the right cells their right. A row or
        // column added at an edge has to take over that edge's border.
        Line(0, "<hvfo_inlinetable block_left_indent='0 in' block_right_indent='0 in' line_first_indent='0 in' "
                "line_subsequent_indent='0 in' font_family='sansserif' font_height='9 pt' "
                "background_color='light gray' text_color='black' cell_border_color='dark gray' cell_margin='6 pt' "
                "cell_border_thickness='0 pt'>");
        Line(3, "<hvfo_row justification='left' vertical_justification='center' cell_bottom_margin='0 pt' "
                "cell_top_border_thickness='1 pt'>");
        Line(6, "<hvfo_flowcell cell_left_border_thickness='1 pt'>");
        Line(10, "<hvfo_img src='" + Icon + "'/>");
        Line(6, "</hvfo_flowcell>");
        Line(6, "<hvfo_flowcell cell_right_border_thickness='1 pt'>");
        Line(10, Label);
        Line(6, "</hvfo_flowcell>");
        Line(3, "</hvfo_row>");
        Line(3, "<hvfo_row justification='right' cell_bottom_border_thickness='1 pt' cell_bottom_margin='5 pt' >");
        Line(6, "<hvfo_flowcell cell_left_border_thickness='1 pt'>");
        // The empty cell under the icon keeps the value box in the label's column.
        Line(9, "");
        Line(6, "</hvfo_flowcell>");
        Line(6, "<hvfo_blockcell cell_right_border_thickness='1 pt'>");
        Line(9, "<hvfo_table background_color='#FFFCE0' cell_border_color='dark gray' cell_top_margin='1 pt' "
                "cell_bottom_margin='1 pt' cell_left_margin='4 pt' cell_right_margin='2 in' "
                "cell_border_thickness='1 pt'>");
        Line(12, "<hvfo_row>");
        Line(15, "<hvfo_flowcell>");
        Line(18, Value);
        Line(15, "</hvfo_flowcell>");
        Line(12, "</hvfo_row>");
        Line(9, "</hvfo_table>");
        Line(6, "</hvfo_blockcell>");
        Line(3, "</hvfo_row>");
        Line(0, "</hvfo_inlinetable>");
        Context.Output(Out);
    }
};

// A report line that holds the end of a CDATA section is split into two sections there, so that the raw report
// still reads as it is.
HVString InCDATASection(const HVString& Text)
{
    HVString Result;
    for (int Index = 0; Index < Text.GetLength(); ++Index)
    {
        Result += Text[Index];
        // The test looks back in Text, not in Result, so the brackets inserted below can never
        // count as a match. Index must be at least 2 for the look back to stay inside the text.
        if (Text[Index] == '>' and Index >= 2 and Text[Index - 1] == ']' and Text[Index - 2] == ']')
        {
            // The greater-than sign is already in Result, so it is taken off again. The section
            // then closes after the two brackets and a new one opens that begins with the sign, so
            // that neither section holds the whole end marker.
            Result = Result.GetLeft(Result.GetLength() - 1);
            Result += "]]><![CDATA[>";
        }
    }
    return Result;
}

const char* const ErrorContext = "An internal DRO error occurred, resulting in an incorrectly\n"
                                 "formatted report.  This error is described below.  Following\n"
                                 "this description, the raw report, including all formatting codes,\n"
                                 "is displayed.  With some effort, it should be possible to read\n"
                                 "this raw report and extract the information you desire.  Please\n"
                                 "contact the DRO developers and report this bug.\n";

} // namespace

HVXML_DocumentTypeDefinition TAMRPT_GetReportDocumentTypeDefinition()
{
    // A parse that throws leaves the pointer empty, and the next call tries again. Callers get the
    // definition by value.
    static std::unique_ptr<HVXML_DocumentTypeDefinition> DTD;
    if (not DTD)
        DTD = std::make_unique<HVXML_DocumentTypeDefinition>(
            HVRPT_ParseReportDialectDTD(HVAbsoluteURI("intres:TAMRPT_ReportDTD", 0)));
    return *DTD;
}

HVXTR_Stylesheet TAMRPT_GetReportStylesheet()
{
    static std::unique_ptr<HVXTR_Stylesheet> Stylesheet;
    if (not Stylesheet)
    {
        // The rules go into a local stylesheet first. If adding one throws, the static pointer is
        // still empty and no later call returns a stylesheet with rules missing.
        HVXTR_Stylesheet Built = HVRPT_CreateFormattingStylesheet(HVRPT_FormattingStylesheetOptions());
        Built.AddRules<TAMRPT_Rule_Object, TAMRPT_Rule_Slot, TAMRPT_Rule_ExampleTextSlot>();
        // One rule class serves these seven elements, which differ only in name; with the three
        // rules above they make the ten of the dialect.
        for (const char* Name :
             {"tam_button", "tam_objectpath", "tam_objectname", "tam_slotname", "tam_window", "tam_pane", "tam_filename"})
            Built.AddRule(std::make_unique<TAMRPT_Rule_InterfaceText>(Name));
        Stylesheet = std::make_unique<HVXTR_Stylesheet>(Built);
    }
    return *Stylesheet;
}

HVRPT_ReportDialect TAMRPT_GetReportDialect()
{
    return {TAMRPT_GetReportDocumentTypeDefinition(), TAMRPT_GetReportStylesheet()};
}

HVString TAMRPT_CreateRawReportDocumentText(const HVString& ReportXML)
{
    // The text is written directly as a formatted document, without the stylesheet, because the
    // report may be just what the stylesheet or the reader could not take. The report's own
    // characters go only into CDATA sections, where its tags show as text.
    HVStringStream Out;
    Out << "<?xml version='1.0'?>\n"
        << "<hvfo_document>\n"
        << "<hvfo_section>\n"
        << "<hvfo_blockstream>\n"
        << "<hvfo_para>\n"
        << "An internal DRO error occurred, resulting in an incorrectly\n"
        << "formatted report.  The information in the report is not effected\n"
        << "by this error.  Only the format is effected.  In an effort to supply \n"
        << "as much information as\n"
        << "possible to the user, the raw report, including all formatting codes,\n"
        << "is displayed below.  With some effort, it should be possible to read\n"
        << "this raw report and extract the information you desire.  Please\n"
        << "contact the DRO developers and report this bug.\n"
        << "</hvfo_para>\n"
        << "<hvfo_para></hvfo_para>\n"
        << "<hvfo_blockgroup line_preformatted='true' block_space_before='0 mm' block_space_after='0 mm' "
           "font_height='10 pt'>\n";
    // The comparison includes the length itself, so an empty report gives one empty line and a
    // final newline is followed by one. For "ab" and a newline, length 3, lines start at 0 and 3;
    // the next start, 4, ends the loop.
    int LineStart = 0;
    while (LineStart <= ReportXML.GetLength())
    {
        int LineEnd = LineStart;
        while (LineEnd < ReportXML.GetLength() and ReportXML[LineEnd] != '\n')
            ++LineEnd;
        int PieceStart = LineStart;
        // The body runs at least once, so that an empty line still gives a paragraph and keeps its
        // place. A line of 250 characters gives pieces of 110, 110 and 30; one of exactly 110
        // gives a single piece, as PieceStart then equals LineEnd.
        do
        {
            const int PieceLength = std::min(RawReportPieceLength, LineEnd - PieceStart);
            // Each piece has a section of its own, so an end marker cut in two by the piece length
            // needs no splitting.
            Out << "<hvfo_para><![CDATA[" << InCDATASection(HVString(ReportXML(PieceStart, PieceLength)))
                << "]]></hvfo_para>\n";
            PieceStart += PieceLength;
        } while (PieceStart < LineEnd);
        // Steps over the newline, which belongs to no piece.
        LineStart = LineEnd + 1;
    }
    Out << "</hvfo_blockgroup>\n"
        << "</hvfo_blockstream>\n"
        << "</hvfo_section>\n"
        << "</hvfo_document>\n";
    return Out;
}

HVFO_Document TAMRPT_BuildReportDocument(const HVString& Title, const HVString& ReportXML, const HVString& ElementId)
{
    // A report of some megabytes takes a while at each stage: the window repaints between them.
    TAMGUI_StepCurrentWork("Reading the report \"" + Title + "\"");
    HVString FormattedText;
    // Fetching the DTD and the stylesheet lies inside the try as well, so an HVException from
    // building either one also leads to the substitute text. Exceptions of other types pass
    // through.
    try
    {
        HVXML_Reader Reader(ReportXML, HVString());
        Reader.SetDocumentTypeDefinition(TAMRPT_GetReportDocumentTypeDefinition());
        HVXML_Tree Report = Reader.Read();
        // A topic the document lacks shows the whole document.
        if (ElementId.IsNotNull() and Report.FindElementById(ElementId))
            Report.IsolateElementById(ElementId);
        TAMGUI_StepCurrentWork("Formatting the report \"" + Title + "\"");
        // Comes after the isolation, so only the chosen topic is formatted. The rules look up live
        // objects during this call.
        FormattedText = TAMRPT_GetReportStylesheet().Transform(Report);
    }
    catch (const HVException& Error)
    {
        // Both substitutes take ReportXML whole, even when ElementId asked for one topic. What
        // they return goes through the second pass like a transformed report, so it too must be
        // valid formatted-document XML.
        FormattedText = ShowXMLErrorsFlag.GetValue() ? HVFO_CreateErrorDocumentText(ReportXML, Error, ErrorContext)
                                                     : TAMRPT_CreateRawReportDocumentText(ReportXML);
    }
    TAMGUI_StepCurrentWork("Reading the formatted report \"" + Title + "\"");
    HVXML_Tree Formatted;
    try
    {
        HVXML_Reader Reader(FormattedText, HVString());
        // The text is now in the formatted-document vocabulary, so it is checked against that DTD
        // and not the report dialect's.
        Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
        Formatted = Reader.Read();
    }
    catch (const HVException& Error)
    {
        // No further substitute exists at this point, as the raw report's text comes through this
        // same reading. The log keeps the message whatever the caller does with the exception.
        HVDebugLog << Error.GetTitle() << NewLine << Error.GetMessage() << NewLine;
        throw;
    }
    // What comes next is the layout, as the display takes the document.
    TAMGUI_StepCurrentWork("Laying out the report \"" + Title + "\"");
    // Made only after the second pass has succeeded, so the caller gets a filled document or an
    // exception.
    HVFO_Document Document;
    Document.SetTitle(Title);
    Document.SetXMLTree(Formatted);
    return Document;
}
