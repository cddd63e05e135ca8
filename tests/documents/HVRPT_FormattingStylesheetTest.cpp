/*
 * Checks the text that the report formatting stylesheet writes for whole reports: numbering,
 * captions, references, table of contents, running footers and options. Small helpers build
 * reports as XML text; the tests hand that text and a set of options to TransformReport, or
 * transform a parsed tree with a stylesheet they create, and compare the result whole or by
 * fragments. Expected strings must match character for character, including doubled spaces and
 * line breaks. Generated ids such as hvxtr1 and hvxtr2 follow the order in which they are handed
 * out, so a section added to a report shifts the later ids in its expected text.
 */
#include "lib/core/HV_Exception.h"
#include "lib/documents/HVFO_Document.h"
#include "tests/documents/ReportTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <regex>
#include <vector>

namespace {

// Switches on numbers for sections and captions and leaves the other options at their defaults; a
// test that needs more sets it on the returned copy.
HVRPT_FormattingStylesheetOptions NumberedOptions()
{
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetNumberSections(true);
    Options.SetNumberCaptions(true);
    return Options;
}

// The values of one attribute in the order the output carries them.
std::vector<std::string> AttributeValues(const std::string& Output, const std::string& Name)
{
    std::vector<std::string> Values;
    // The leading space keeps a name from matching the tail of a longer one: asking for id must
    // not find pageid. Name goes into the pattern unescaped, so it must not contain characters
    // that are special in a regular expression.
    const std::regex Pattern(" " + Name + "='([^']*)'");
    // The iterator refers to Pattern and to positions in Output, so both must outlive the loop; a
    // default-constructed iterator marks the end. Group 1 is the value without its quotes.
    for (auto It = std::sregex_iterator(Output.begin(), Output.end(), Pattern); It != std::sregex_iterator(); ++It)
        Values.push_back((*It)[1]);
    return Values;
}

// Builds one section element, which is a chapter directly under Document and a lower section when
// nested in another one's Content. The arguments go in as raw XML, so a title must already be
// escaped, and Attributes must begin with a space to stay apart from the element name.
std::string Chapter(const std::string& Title, const std::string& Content = "", const std::string& Attributes = "")
{
    return "<section" + Attributes + "><title>" + Title + "</title>" + Content + "</section>";
}

// Wraps the content in the outermost section, which has the title T and no id. Tests that refer to
// the document's own id therefore write this element themselves.
std::string Document(const std::string& Content)
{
    return "<section><title>T</title>" + Content + "</section>";
}

} // namespace

TEST(HVRPT_FormattingStylesheet, DefaultOptionsWriteOneSectionWithPlainHeadings)
{
    const std::string Output = TransformReport(Document(Chapter("One", "<para>a</para>") + Chapter("Two &amp; more")));
    // Without numbering the type name and number attributes are still written, but empty. The page
    // id is handed out before the group id although it is written later: chapter One has pageid
    // hvxtr1 and id hvxtr2, the second chapter hvxtr3 and hvxtr4.
    EXPECT_EQ(DocumentPrologue +
                  "<hvfo_blockgroup id='hvxtr2' toc='true' tocname='One' sectionname='One' sectiontypename=''"
                  " sectionnumber=''>\n"
                  "<hvfo_para block_keep_together='true' block_break_after='never' font_family='sansserif'"
                  " block_space_before='+ 36 pt' block_space_after='6 pt' font_height='+ 12 pt' font_weight='bold'"
                  " pageid='hvxtr1'>\nOne\n</hvfo_para>\n"
                  "<hvfo_para>\na\n</hvfo_para>\n"
                  "</hvfo_blockgroup>\n"
                  "<hvfo_blockgroup id='hvxtr4' toc='true' tocname='Two &amp; more' sectionname='Two &amp; more'"
                  " sectiontypename='' sectionnumber=''>\n"
                  "<hvfo_para block_keep_together='true' block_break_after='never' font_family='sansserif'"
                  " block_space_before='+ 36 pt' block_space_after='6 pt' font_height='+ 12 pt' font_weight='bold'"
                  " pageid='hvxtr3'>\nTwo &amp; more\n</hvfo_para>\n"
                  "</hvfo_blockgroup>\n" +
                  DocumentEpilogue,
              Output);
}

TEST(HVRPT_FormattingStylesheet, ChaptersAndAppendicesAreNumberedInRuns)
{
    const std::string Appendix = " type='appendix'";
    // The explicit type 'default' counts as an ordinary chapter. Appendices count separately in
    // letters, and a chapter that follows them starts a new run, hence 1, 2, 3, A, B and then 1
    // again.
    const std::string Output =
        TransformReport(Document(Chapter("1") + Chapter("2", "", " type='default'") + Chapter("3") +
                                 Chapter("A", "", Appendix) + Chapter("B", "", Appendix) + Chapter("1 again")),
                        NumberedOptions());
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "A", "B", "1"}), AttributeValues(Output, "sectionnumber"));
    EXPECT_EQ((std::vector<std::string>{"Chapter", "Chapter", "Chapter", "Appendix", "Appendix", "Chapter"}),
              AttributeValues(Output, "sectiontypename"));
    // The heading joins type name, number and title, so the second appendix, itself titled B,
    // reads "Appendix B. B".
    EXPECT_NE(std::string::npos, Output.find(">\nAppendix B. B\n</hvfo_para>"));

    // 26 appendices use up A to Z, so the 27th is the first to need two letters. The values come
    // in output order, which makes its number the last one.
    std::string TwentySevenAppendices;
    for (int i = 0; i < 27; ++i)
        TwentySevenAppendices += Chapter("X", "", Appendix);
    EXPECT_EQ("AA", AttributeValues(TransformReport(Document(TwentySevenAppendices), NumberedOptions()),
                                    "sectionnumber")
                        .back());
}

TEST(HVRPT_FormattingStylesheet, SectionsAreNumberedBelowTheirChapter)
{
    // Nesting alone decides the level. Section s21 is the first section in the second section of
    // the third chapter and gets 3.2.1; s3 comes after the nested ones and still gets 3.3, because
    // deeper sections do not advance the count of the level above.
    const std::string Output = TransformReport(
        Document(Chapter("c1") + Chapter("c2") +
                 Chapter("c3", Chapter("s1") + Chapter("s2", Chapter("s21") + Chapter("s22", Chapter("deep"))) +
                                   Chapter("s3"))),
        NumberedOptions());
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "3.1", "3.2", "3.2.1", "3.2.2", "3.2.2.1", "3.3"}),
              AttributeValues(Output, "sectionnumber"));
    // Section headings show the number without the type name.
    EXPECT_NE(std::string::npos, Output.find(">\n3.2.1. s21\n</hvfo_para>"));
    // The report has no reference that could write a type name in front of a number, so this text
    // could only come from a section heading.
    EXPECT_EQ(std::string::npos, Output.find("Section 3"));
}

TEST(HVRPT_FormattingStylesheet, CaptionsAreCountedPerTypeWithinTheirChapter)
{
    const std::string Table = "<caption type='table'><title>t</title><pre>x</pre></caption>";
    const std::string Figure = "<caption type='figure'><title>f</title><pre>y</pre></caption>";
    // The id sits on the second figure of the appendix, so a reference that resolved to the wrong
    // caption would show Figure A.1.
    const std::string NamedFigure = "<caption type='figure' id='fig'><title>f</title><img src='a.bmp'/></caption>";
    // In c2 the second table lies in a nested section and still becomes Table 2.2: the count runs
    // through the whole chapter, and section numbers do not enter the label. The appendix puts its
    // letter in front, giving A.1 and A.2.
    const std::string Output = TransformReport(
        Document(Chapter("c1", Table + Table) + Chapter("c2", Table + Chapter("s", Table)) +
                 Chapter("A", Figure + NamedFigure, " type='appendix'") + "<para>See <iref target='fig'/>.</para>"),
        NumberedOptions());
    std::vector<std::string> Labels;
    // A caption label is a bold group followed by a space. The label inside the reference is
    // italic and does not match, so it adds no seventh entry.
    const std::regex Label("<hvfo_flowgroup font_weight='bold'>([^<]*)</hvfo_flowgroup> ");
    for (auto It = std::sregex_iterator(Output.begin(), Output.end(), Label); It != std::sregex_iterator(); ++It)
        Labels.push_back((*It)[1]);
    EXPECT_EQ((std::vector<std::string>{"Table 1.1", "Table 1.2", "Table 2.1", "Table 2.2", "Figure A.1",
                                        "Figure A.2"}),
              Labels);
    // A reference to the caption shows its label in italics.
    EXPECT_NE(std::string::npos, Output.find("See <hvfo_flowgroup  hyperlink_text_color='blue' link_target='#fig'>"
                                             "<hvfo_flowgroup font_italic='true'>Figure A.2</hvfo_flowgroup>"
                                             "</hvfo_flowgroup>."));
}

TEST(HVRPT_FormattingStylesheet, CaptionsOutsideEveryChapterAreCountedWithoutAChapterNumber)
{
    const std::string Figure = "<caption type='figure'><title>f</title><pre>x</pre></caption>";
    // The figure inside c1 has a count of its own and leaves the outer count alone, so the last
    // figure is Figure 2 and not Figure 3.
    const std::string Output =
        TransformReport(Document(Figure + Chapter("c1", Figure) + Figure), NumberedOptions());
    // The closing tag belongs to the search text; without it "Figure 1" would also be found in
    // "Figure 1.1".
    EXPECT_EQ(1, CountOccurrences(Output, ">Figure 1</hvfo_flowgroup>"));
    EXPECT_EQ(1, CountOccurrences(Output, ">Figure 1.1</hvfo_flowgroup>"));
    EXPECT_EQ(1, CountOccurrences(Output, ">Figure 2</hvfo_flowgroup>"));
}

TEST(HVRPT_FormattingStylesheet, InternalReferencesResolveAfterTheWalk)
{
    // The capture has to exist before the transformation, which is what logs the missing ids.
    DebugLogCapture Log;
    // The paragraph stands before both chapters, so their numbers are not yet counted when the
    // walk reaches it. Document gives the outer section no id, so 'doc' is as missing here as
    // 'nowhere'. The last reference has alternate text, which takes the place of both label and
    // link although its target exists.
    const std::string Output = TransformReport(
        Document("<para><iref target='later'/>|<iref target='sec'/>|<iref target='doc'/>|<iref target='nowhere'/>"
                 "|<iref target='later' alt='the &lt;end&gt;'/></para>" +
                 Chapter("Intro", Chapter("Part &amp; parcel", "", " id='sec'")) +
                 Chapter("Last", "", " id='later'")),
        NumberedOptions());
    const std::string Link = "<hvfo_flowgroup  hyperlink_text_color='blue' link_target='#";
    EXPECT_NE(std::string::npos,
              Output.find("<hvfo_para>\n" + Link +
                          "later'><hvfo_flowgroup font_italic='true'>Chapter 2, Last</hvfo_flowgroup>"
                          "</hvfo_flowgroup>|" +
                          Link +
                          "sec'><hvfo_flowgroup font_italic='true'>Section 1.1, Part &amp; parcel</hvfo_flowgroup>"
                          "</hvfo_flowgroup>|"
                          "<hvfo_flowgroup text_color='red'>[ERROR - Missing Id doc]</hvfo_flowgroup>|"
                          "<hvfo_flowgroup text_color='red'>[ERROR - Missing Id nowhere]</hvfo_flowgroup>|"
                          " the &lt;end&gt; \n</hvfo_para>"))
        << Output;
    const std::string Logged = Log.Finish();
    // Each message is looked up separately, so the order in which the two are logged does not
    // matter.
    EXPECT_NE(std::string::npos, Logged.find("ERROR - Id not found - 'nowhere'\n"));
    EXPECT_NE(std::string::npos, Logged.find("ERROR - Id not found - 'doc'\n"));

    // Without numbers a reference shows the title alone; the document's own id shows its title.
    const std::string Plain = TransformReport(
        "<section id='doc'><title>Manual</title><para><iref target='doc'/><iref target='c'/></para>" +
        Chapter("Intro", "", " id='c'") + "</section>");
    // One paragraph refers both ways: 'doc' names the section that encloses it, 'c' a chapter that
    // is still to come.
    EXPECT_NE(std::string::npos, Plain.find(Link + "doc'><hvfo_flowgroup font_italic='true'>Manual</hvfo_flowgroup>"
                                                   "</hvfo_flowgroup>" +
                                            Link + "c'><hvfo_flowgroup font_italic='true'>Intro</hvfo_flowgroup>"));
}

TEST(HVRPT_FormattingStylesheet, TheDocumentIdIsFoundWithASeparateTitlePage)
{
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetSeparateTitlePage(true);
    // The id belongs to the outermost section itself, not to a chapter, and has to be registered
    // under this option too. The search text stops right after the title, so it leaves open what
    // follows.
    const std::string Output =
        TransformReport("<section id='doc'><title>Manual</title><para><iref target='doc'/></para></section>", Options);
    EXPECT_NE(std::string::npos, Output.find("link_target='#doc'><hvfo_flowgroup font_italic='true'>Manual<"));
}

TEST(HVRPT_FormattingStylesheet, TheTableOfContentsCollectsChaptersAndTwoSectionLevels)
{
    HVRPT_FormattingStylesheetOptions Options = NumberedOptions();
    Options.SetTableOfContents(true);
    // Ids go out in pairs: Intro takes 1 and 2, Level 2 takes 3 and 4, Level 3 takes 5 and 6. The
    // last chapter brings its own id 'h' and so uses up only a page id, hvxtr9.
    const std::string Output = TransformReport(
        Document(Chapter("Intro", Chapter("Level 2", Chapter("Level 3", Chapter("Level 4")))) +
                 Chapter("Hidden", "", " id='h' toc='false'")),
        Options);

    // Each entry links to the group id of its section but takes its page number from the heading's
    // page id, so Intro pairs #hvxtr2 with hvxtr1. Chapter entries show type and number above the
    // title, section entries the title alone, although the sections are numbered too. The contents
    // form a section with its own page number format, and the last line opens the one for the
    // body.
    const std::string Contents =
        "<hvfo_section page_number_format='page_number_format_i'>\n"
        "<hvfo_blockstream>\n"
        "<hvfo_para block_keep_together='true' block_break_after='never' font_family='sansserif'"
        " block_space_before='+ 36 pt' block_space_after='6 pt' font_height='+ 12 pt' font_weight='bold'>\n"
        "Table of Contents\n</hvfo_para>\n"
        "<hvfo_table block_keep_together='true' block_space_before='36 pt' font_family='sansserif'"
        " font_height='18 pt' font_weight='bold' cell_left_margin='0.25 in' cell_right_margin='0.25 in'"
        " cell_bottom_border_thickness='1 mm' cell_border_color='gray' link_target='#hvxtr2' "
        " hyperlink_text_color='blue'>\n"
        "<hvfo_row vertical_justification='bottom'>\n"
        "<hvfo_flowcell width='above auto'>Chapter 1<hvfo_linebreak/>Intro</hvfo_flowcell>\n"
        "<hvfo_flowcell width='1 in' justification='right'><hvfo_pageref target='hvxtr1'/></hvfo_flowcell>\n"
        "</hvfo_row>\n"
        "</hvfo_table>\n"
        "<hvfo_table local_block_left_indent='0.5 in' local_block_right_indent='0.25 in' block_keep_together='true'"
        " block_space_before='6 pt' block_space_after='0 pt' line_first_indent='0 in'"
        " line_subsequent_indent='0.25 in' font_family='sansserif' font_height='12 pt' font_weight='bold'"
        " cell_margin='0 in' link_target='#hvxtr4'  hyperlink_text_color='blue'>\n"
        "<hvfo_row vertical_justification='bottom'>\n"
        "<hvfo_flowcell width='above auto' font_italic='false'>Level 2</hvfo_flowcell>\n"
        "<hvfo_flowcell width='1 in' justification='right'><hvfo_pageref target='hvxtr3'/></hvfo_flowcell>\n"
        "</hvfo_row>\n"
        "</hvfo_table>\n"
        "<hvfo_table local_block_left_indent='0.75 in' local_block_right_indent='0.25 in' block_keep_together='true'"
        " block_space_before='2 pt' block_space_after='0 pt' line_first_indent='0 in'"
        " line_subsequent_indent='0.25 in' font_family='sansserif' font_height='10 pt' font_weight='normal'"
        " cell_margin='0 in' link_target='#hvxtr6'  hyperlink_text_color='blue'>\n"
        "<hvfo_row vertical_justification='bottom'>\n"
        "<hvfo_flowcell width='above auto' font_italic='true'>Level 3</hvfo_flowcell>\n"
        "<hvfo_flowcell width='1 in' justification='right'><hvfo_pageref target='hvxtr5'/></hvfo_flowcell>\n"
        "</hvfo_row>\n"
        "</hvfo_table>\n"
        // Level 4 takes hvxtr7 and hvxtr8 but has no entry; a chapter kept out of the toc groups still has one.
        "<hvfo_table block_keep_together='true' block_space_before='36 pt' font_family='sansserif'"
        " font_height='18 pt' font_weight='bold' cell_left_margin='0.25 in' cell_right_margin='0.25 in'"
        " cell_bottom_border_thickness='1 mm' cell_border_color='gray' link_target='#h' "
        " hyperlink_text_color='blue'>\n"
        "<hvfo_row vertical_justification='bottom'>\n"
        "<hvfo_flowcell width='above auto'>Chapter 2<hvfo_linebreak/>Hidden</hvfo_flowcell>\n"
        "<hvfo_flowcell width='1 in' justification='right'><hvfo_pageref target='hvxtr9'/></hvfo_flowcell>\n"
        "</hvfo_row>\n"
        "</hvfo_table>\n"
        "</hvfo_blockstream>\n"
        "</hvfo_section>\n"
        "<hvfo_section page_number_format='page_number_format_1'>\n";
    // Beginning the search text with the document element pins the contents to the very front of
    // the output.
    EXPECT_NE(std::string::npos, Output.find("<hvfo_document>\n" + Contents)) << Output;
    // The fourth level still has a heading with a page id in the body; only its entry in the
    // contents is left out.
    EXPECT_NE(std::string::npos, Output.find("pageid='hvxtr7'"));
    // A group that takes part in the contents carries toc='true' between id and tocname. Finding
    // these two side by side shows that it is absent here.
    EXPECT_NE(std::string::npos, Output.find("<hvfo_blockgroup id='h' tocname='Hidden'"));
}

TEST(HVRPT_FormattingStylesheet, RunningFootersPutThePageNumberAtTheOuterEdge)
{
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetPageHeadersAndFooters(true);
    // An empty report is enough, because the footers are written at the start of the page section,
    // before the block stream with the content.
    const std::string Output = TransformReport(Document(""), Options);
    // Builds the expected footer for one kind of page, with the cells in the order in which they
    // stand, left one first. The spacing inside the literals, such as the blank before the line
    // break in the row tag, is part of the comparison.
    const auto PageBlock = [](const std::string& Kind, const std::string& FirstCell, const std::string& SecondCell) {
        return "   <hvfo_" + Kind + "page>\n"
               "      <hvfo_frame location='bottommargin'>\n"
               "         <hvfo_blockstream>\n"
               "            <hvfo_table local_block_space_before='0.25 in' local_block_space_after='0 in'>\n"
               "            <hvfo_row vertical_justification='top' \n"
               "                      font_family='sansserif'\n"
               "                      cell_left_margin='0 in' cell_right_margin= '0 in' cell_bottom_margin='0 in'\n"
               "                      cell_top_border_thickness='0.1 mm' cell_border_color='black'>\n" +
               FirstCell + SecondCell +
               "            </hvfo_row>\n"
               "            </hvfo_table>\n"
               "         </hvfo_blockstream>\n"
               "      </hvfo_frame>\n"
               "   </hvfo_" + Kind + "page>\n";
    };
    // The name of the margin attribute is formed from the justification, so "left" also gives
    // cell_left_margin.
    const auto PageNumberCell = [](const std::string& Justification) {
        return "                <hvfo_flowcell font_weight='bold' width='0.5 in' justification='" + Justification +
               "'  cell_" + Justification + "_margin='0.125 in'>\n"
               "                    <hvfo_field name='Page'/>\n"
               "                </hvfo_flowcell>\n";
    };
    const auto TextCell = [](const std::string& Justification, const std::string& Text) {
        return "                <hvfo_flowcell min_width='min' max_width='max' justification='" + Justification +
               "'>\n                    " + Text + "\n                </hvfo_flowcell>\n";
    };
    // Even pages begin with the page number at the left, followed by chapter type and number; odd
    // pages begin with the chapter name and end with the page number at the right.
    const std::string Expected =
        "<hvfo_section page_number_format='page_number_format_1'>\n"
        "<hvfo_pagesequencegenerator>\n" +
        PageBlock("even", PageNumberCell("left"),
                  TextCell("left", "<hvfo_field name='ChapterTypeName'/> <hvfo_field name='ChapterNumber'/>")) +
        PageBlock("odd", TextCell("right", "<hvfo_field name='ChapterName'/>"), PageNumberCell("right")) +
        "</hvfo_pagesequencegenerator>\n<hvfo_blockstream>\n";
    EXPECT_NE(std::string::npos, Output.find(Expected)) << Output;

    Options.SetTableOfContents(true);
    const std::string WithContents = TransformReport(Document(""), Options);
    // The contents and the body are separate page sections, and each brings its own generator.
    EXPECT_EQ(2, CountOccurrences(WithContents, "<hvfo_pagesequencegenerator>"));
    // The indentation selects the footer text: the heading "Table of Contents" starts at the
    // beginning of its line and is not counted. The two hits are the even and the odd page of the
    // contents section.
    EXPECT_EQ(2, CountOccurrences(WithContents, "                    Table of Contents\n"));
    EXPECT_EQ(0, CountOccurrences(TransformReport(Document("")), "pagesequencegenerator"));
}

TEST(HVRPT_FormattingStylesheet, KeepsItsOwnOptionsAndNumbersEachTransformationAfresh)
{
    HVRPT_FormattingStylesheetOptions Options = NumberedOptions();
    // The stylesheet keeps the options as they are at this call. The change on the next line must
    // not reach it, so the chapters still come out as 1 and 2.
    HVXTR_Stylesheet Stylesheet = HVRPT_CreateFormattingStylesheet(Options);
    Options.SetNumberSections(false);
    const HVXML_Tree Tree = ReadReport(Document(Chapter("a") + Chapter("b")));
    const std::string First = Stylesheet.Transform(Tree).GetChars();
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), AttributeValues(First, "sectionnumber"));
    // Comparing the whole output covers generated ids as well as numbers: a counter that ran on
    // from the first pass would give the second one chapters 3 and 4 or later ids.
    EXPECT_EQ(First, std::string(Stylesheet.Transform(Tree).GetChars()));
}

TEST(HVRPT_FormattingStylesheet, ACallersRuleTakesPrecedenceOverTheReportRule)
{
    // Matches para elements and writes a fixed text without going on to their children, so the x
    // of the report must not appear in the output.
    class WorkbenchPara : public HVXTR_Rule
    {
    public:
        WorkbenchPara() : HVXTR_Rule(0, HVXTR_AnyMode) {}
        // The copy comes from the copy constructor, so a member added to this rule has to be
        // copyable.
        HVXTR_Rule* Clone() const override { return new WorkbenchPara(*this); }
        bool Matches(const HVXTR_RuleContext& Context) const override { return Context.IsCurrentElementNamed("para"); }
        void Apply(HVXTR_RuleContext& Context) override { Context.Output("[para]"); }
    };
    HVXTR_Stylesheet Stylesheet = HVRPT_CreateFormattingStylesheet(HVRPT_FormattingStylesheetOptions());
    // The stylesheet takes ownership of the rule. Its report rules already handle para, so the
    // expected output proves that the added rule is the one chosen.
    Stylesheet.AddRule(std::make_unique<WorkbenchPara>());
    const std::string Output = Stylesheet.Transform(ReadReport(Document("<para>x</para>"))).GetChars();
    EXPECT_EQ(DocumentPrologue + "[para]" + DocumentEpilogue, Output);
}

TEST(HVRPT_FormattingStylesheet, OptionsOutsideTheirRangesFailAnAssertionAtTheFirstChapterHeading)
{
    // Has to live until the end of the test, since the exceptions below come from assertions that
    // are meant to fail.
    const ExpectedAssertions AssertionsUnderTest;
    HVRPT_FormattingStylesheetOptions BadStyle;
    BadStyle.SetChapterHeadingStyle(2);
    // The setter accepts the value, and a report without chapters never reaches the check; a
    // single chapter is enough to fail it.
    EXPECT_NO_THROW(TransformReport(Document(""), BadStyle));
    EXPECT_THROW(TransformReport(Document(Chapter("c")), BadStyle), HVException);

    HVRPT_FormattingStylesheetOptions BadBreak;
    BadBreak.SetChapterPageBreak(4);
    EXPECT_THROW(TransformReport(Document(Chapter("c")), BadBreak), HVException);

    // The heading table needs the type name and number that only numbered sections have.
    HVRPT_FormattingStylesheetOptions TableWithoutNumbers;
    TableWithoutNumbers.SetChapterHeadingStyle(chsTable);
    EXPECT_THROW(TransformReport(Document(Chapter("c")), TableWithoutNumbers), HVException);
}

TEST(HVRPT_FormattingStylesheet, EveryOutputIsAValidFormattedDocument)
{
    // Slot 0 keeps the defaults, 1 and 2 are filled by hand, 3 to 5 by the loop and 6 after it.
    std::vector<HVRPT_FormattingStylesheetOptions> Variants(7);
    Variants[1] = NumberedOptions();
    Variants[1].SetTableOfContents(true);
    Variants[1].SetPageHeadersAndFooters(true);
    Variants[2].SetSeparateTitlePage(true);
    Variants[2].SetTableOfContents(true);
    for (long PageBreak : {cpbNextPage, cpbNextEvenPage, cpbNextOddPage})
    {
        // Page break values of 1 to 3 land in slots 3 to 5; a constant outside that range would
        // hit another variant or leave the vector. The reference makes the changes below reach the
        // vector element itself.
        HVRPT_FormattingStylesheetOptions& Options = Variants[static_cast<size_t>(2 + PageBreak)];
        Options = NumberedOptions();
        // The table heading requires numbered sections, which the options assigned just above
        // provide.
        Options.SetChapterHeadingStyle(chsTable);
        Options.SetChapterPageBreak(PageBreak);
    }
    Variants[6].SetChapterPageBreak(cpbNextPage);
    for (size_t i = 0; i < Variants.size(); ++i)
    {
        const std::string Output = TransformReport(FullReport(), Variants[i]);
        // Reads the output back as XML under the formatting dialect's DTD, so a misplaced element
        // raises an exception. The message then names the variant and shows its text.
        HVXML_Reader Reader(HVString(Output.c_str()), HVString());
        Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
        EXPECT_NO_THROW(Reader.Read()) << "variant " << i << "\n" << Output;
    }
    // The dialect's DTD holds documents to it.
    HVXML_Reader Stray("<hvfo_document><hvfo_para/></hvfo_document>", HVString());
    // A paragraph directly under the document element has to be refused. This shows that the
    // reader really enforces the DTD; otherwise the loop above would prove no more than
    // well-formed output.
    Stray.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
    EXPECT_THROW(Stray.Read(), HVException);
}
