#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/documents/HVFO_ExportDocumentToHTML.h"
#include "lib/documents/HVFO_ExportDocumentToText.h"
#include "lib/documents/HVFO_PageImageFiles.h"
#include "lib/documents/HVRPT_ReportDocument.h"
#include "tests/documents/HTMLTestSupport.h"
#include "tests/documents/ReportTestSupport.h"
#include "tests/support/TestFiles.h"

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

// A report whose elements nest Depth levels deep, one element to a line, the element at level k on line k + 1:
// notes with ids, each of which takes two levels of the formatted document, around the deepest paragraph.
std::string NestedNotes(long Depth)
{
    std::string Text = "<?xml version='1.0'?>\n<section><title>Nested notes</title>\n";
    for (long Level = 2; Level < Depth; ++Level)
        Text += "<note id='note" + std::to_string(Level) + "'>\n";
    Text += "<para>The deepest paragraph</para>\n";
    for (long Level = 2; Level < Depth; ++Level)
        Text += "</note>\n";
    return Text + "</section>\n";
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

// What the dialect's DTD lets through, every output shows; a report one level deeper is refused where it is read,
// at the line of its deepest element.
TEST(HVRPT_DamagedInput, AReportAtTheNestingLimitRendersInEveryOutputAndADeeperOneIsRefusedAtItsLine)
{
    const TestFolder Folder;
    const std::string AtTheLimit = Folder / "at-the-limit.yam";
    WriteFile(AtTheLimit, NestedNotes(HVRPT_MaximumNestingDepth));
    const HVFO_Document Document =
        HVRPT_ReadReportFile(HVFileName(AtTheLimit.c_str()), HVRPT_FormattingStylesheetOptions());
    // Indented far beyond the page, its words stand one to a line.
    EXPECT_TRUE(HVFO_ExportDocumentToTextString(Document).Contains("deepest"));
    HVFO_ExportDocumentToHTML(Document, HVFileName((Folder / "at-the-limit.html").c_str()));
    EXPECT_NE(ReadWholeFile(Folder / "at-the-limit.html").find("The deepest paragraph"), std::string::npos);
    HVFO_PageImageFileOptions Options;
    Options.NumThreads = 0;
    EXPECT_GE(HVFO_WritePageImageFiles(Document, (Folder / "pages").c_str(), Options), 1);

    const std::string Deeper = Folder / "deeper.yam";
    WriteFile(Deeper, NestedNotes(HVRPT_MaximumNestingDepth + 1));
    try
    {
        HVRPT_ReadReportFile(HVFileName(Deeper.c_str()), HVRPT_FormattingStylesheetOptions());
        FAIL() << "a report nested beyond the limit was read";
    }
    catch (const HVException& E)
    {
        const std::string Message = E.GetMessage().GetChars();
        const std::string Levels = std::to_string(HVRPT_MaximumNestingDepth);
        EXPECT_EQ(Message.rfind("This XML element stands " + std::to_string(HVRPT_MaximumNestingDepth + 1) +
                                    " levels deep; documents of this type may nest their elements at most " + Levels +
                                    " levels deep.\n\nThis error occurred at line " +
                                    std::to_string(HVRPT_MaximumNestingDepth + 2) + " and column 1 while reading ",
                                0),
                  0u)
            << Message;
        EXPECT_NE(Message.find("deeper.yam"), std::string::npos) << Message;
    }
}

// A tree that was not read against the dialect's DTD is measured before the walk.
TEST(HVRPT_DamagedInput, ReportsNestedBeyondTheLimitAreRefusedBeforeTheWalk)
{
    // The document element and the paragraph take two levels.
    const auto Report = [](long Depth) {
        return "<section><title>T</title><para>" + Nested(Depth, "bold", "x") + "</para></section>";
    };
    const std::string Deepest = TransformTree(ReadUnvalidated(Report(HVRPT_MaximumNestingDepth - 2)));
    EXPECT_EQ(HVRPT_MaximumNestingDepth - 2, CountOccurrences(Deepest, "<hvfo_flowgroup font_weight='bold'>"));
    try
    {
        TransformTree(ReadUnvalidated(Report(5000)));
        FAIL() << "a report nested 5002 levels deep was transformed";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(HVString("Report nested too deeply"), E.GetTitle());
        EXPECT_EQ("The report nests its elements 5002 levels deep, more than the " +
                      std::to_string(HVRPT_MaximumNestingDepth) +
                      " levels that a report can have.\n\nThis error occurred while attempting to format a report.",
                  std::string(E.GetMessage().GetChars()));
    }
}
