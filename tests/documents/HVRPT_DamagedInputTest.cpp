#include "lib/core/HV_Exception.h"
#include "tests/documents/ReportTestSupport.h"

namespace {

std::string TransformUnvalidated(const std::string& Text)
{
    return TransformTree(ReadUnvalidated(Text));
}

std::string Nested(int Depth, const std::string& Element, const std::string& Inside)
{
    std::string Open;
    std::string Close;
    for (int i = 0; i < Depth; ++i)
    {
        Open += "<" + Element + ">";
        Close += "</" + Element + ">";
    }
    return Open + Inside + Close;
}

} // namespace

TEST(HVRPT_DamagedInput, UnknownElementsPassTheirContentOn)
{
    EXPECT_EQ(DocumentPrologue + "<hvfo_para>\nx a &amp; b z\n</hvfo_para>\n" + DocumentEpilogue,
              TransformUnvalidated("<section><title>T</title><para>x <glossary>a &amp; b</glossary> z</para>"
                                   "<chart/></section>"));
}

TEST(HVRPT_DamagedInput, ElementsOutOfTheirPlaceAreTransformedAsOrdinaryElements)
{
    // Without the DTD a list item, a row, a cell or a column header may stand where no list or table holds its
    // state; they pass their content on instead of failing.
    const std::string Output = TransformUnvalidated(
        "<section><title>T</title><listitem><para>orphan item</para></listitem>"
        "<tablerow><tablecell>orphan cell</tablecell></tablerow><tablecolumnheader>h</tablecolumnheader>"
        "<para><tableheader><tablecolumnheader>h2</tablecolumnheader></tableheader></para>"
        "<orderedlist><para>loose</para></orderedlist></section>");
    EXPECT_EQ(DocumentPrologue + "<hvfo_para>\norphan item\n</hvfo_para>\norphan cellh<hvfo_para>\nh2\n</hvfo_para>\n"
                                 "<hvfo_para>\nloose\n</hvfo_para>\n" +
                  DocumentEpilogue,
              Output);
}

TEST(HVRPT_DamagedInput, ValuesOutsideTheDialectsListsAreWarnedOfAndReplaced)
{
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetNumberSections(true);
    Options.SetNumberCaptions(true);
    DebugLogCapture Log;
    const std::string Output = TransformTree(
        ReadUnvalidated("<section><title>T</title><section type='preface'><title>P</title>"
                        "<note type='remark'><para>n</para></note>"
                        "<caption type='photo'><title>c</title><pre>x</pre></caption>"
                        "<table><tableheader><tablecolumnheader horzjust='middle'>h</tablecolumnheader>"
                        "</tableheader><tablerow><tablecell>v</tablecell></tablerow></table></section></section>"),
        Options);
    EXPECT_NE(std::string::npos, Output.find("sectiontypename='Chapter' sectionnumber='1'"));
    EXPECT_NE(std::string::npos, Output.find("HVRPT_NoteIcon_Note' width='12 mm'/>\nNote:"));
    EXPECT_NE(std::string::npos, Output.find(">Table 1.1</hvfo_flowgroup>"));
    EXPECT_NE(std::string::npos, Output.find("<hvfo_flowcell justification='center'>\nv"));
    const std::string Logged = Log.Finish();
    EXPECT_EQ(4, CountOccurrences(Logged, "*****  WARNING *****"));
    EXPECT_NE(std::string::npos, Logged.find("The attribute \"type\" of the element \"section\" has the value "
                                             "\"preface\", which the report dialect does not allow. The report "
                                             "shows it as \"default\"."));
    EXPECT_NE(std::string::npos, Logged.find("\"horzjust\" of the element \"tablecolumnheader\" has the value "
                                             "\"middle\""));
}

TEST(HVRPT_DamagedInput, MissingTitlesAndForeignDocumentElementsStillTransform)
{
    EXPECT_NE(std::string::npos,
              TransformUnvalidated("<section><section id='c'><para>x</para></section></section>")
                  .find("<hvfo_blockgroup id='c' toc='true' tocname='' sectionname=''"));
    EXPECT_EQ("<?xml version='1.0'?>\n\n<hvfo_document>\n<hvfo_para>\nloose\n</hvfo_para>\n</hvfo_document>\n",
              TransformReport("<para>loose</para>"));

    // A numbered caption outside every chapter, and sections nested in a paragraph, have no chapter to count in:
    // the caption goes without a chapter number, the sections count under chapter 0.
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetNumberSections(true);
    Options.SetNumberCaptions(true);
    EXPECT_NE(std::string::npos,
              TransformReport("<caption type='list'><title>c</title><orderedlist/></caption>", Options)
                  .find(">List 1</hvfo_flowgroup>"));
    EXPECT_NE(std::string::npos,
              TransformTree(ReadUnvalidated("<section><title>T</title><para><section><section><title>S</title>"
                                            "</section></section></para></section>"),
                            Options)
                  .find("sectionnumber='0.1.1'"));
}

TEST(HVRPT_DamagedInput, ReportsNestedBeyondTheLimitAreRefusedBeforeTheWalk)
{
    // The document element, the paragraph and the text take three levels.
    const auto Report = [](int Depth) {
        return "<section><title>T</title><para>" + Nested(Depth, "bold", "x") + "</para></section>";
    };
    const std::string Deepest = TransformReport(Report(HVRPT_MaximumNestingDepth - 3));
    EXPECT_EQ(HVRPT_MaximumNestingDepth - 3, CountOccurrences(Deepest, "<hvfo_flowgroup font_weight='bold'>"));
    try
    {
        TransformReport(Report(5000));
        FAIL() << "a report nested 5003 levels deep was transformed";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(HVString("Report nested too deeply"), E.GetTitle());
        EXPECT_EQ(HVString("The report nests its elements 5003 levels deep, more than the 1000 levels that a report "
                           "can have.\n\nThis error occurred while attempting to format a report."),
                  E.GetMessage());
    }
}
