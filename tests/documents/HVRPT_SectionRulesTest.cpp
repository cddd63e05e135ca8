/*
 * Checks what the report stylesheet writes for section titles: the separate title page, chapter
 * headings as paragraphs or as tables, and the headings of deeper sections. Each test sets its
 * options, passes a small report through TransformReport, which validates it and builds a new
 * stylesheet for the call, and compares the resulting text literally. Spacing, attribute order and
 * generated ids are therefore part of what is checked. Where only one element matters, Between
 * cuts it from the output or a search looks for it.
 */
#include "tests/documents/ReportTestSupport.h"

namespace {

// Gives the text from the first Start through the first End after it, both included. Nesting is
// not counted: if the element holds another of its kind, the cut stops at the inner end tag. The
// inputs here avoid that.
std::string Between(const std::string& Text, const std::string& Start, const std::string& End)
{
    const size_t From = Text.find(Start);
    // A missing marker gives a readable text instead of an exception, so the calling EXPECT_EQ
    // fails and shows which end was not found.
    if (From == std::string::npos)
        return "(start not found)";
    const size_t To = Text.find(End, From);
    // To is a position in the whole text, so the length is To plus the size of End, less From.
    // With From 10, To 50 and an End of 8 characters, 48 characters are taken.
    return To == std::string::npos ? "(end not found)" : Text.substr(From, To + End.size() - From);
}

} // namespace

// The title holds escaped angle brackets and the author an escaped ampersand, to show that both
// are escaped again in the output, whether they come from element content or from an attribute.
TEST(HVRPT_SectionRules, TheTitleSectionShowsTheDocumentsTitleAuthorOrganizationAndImage)
{
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetSeparateTitlePage(true);
    const std::string Output = TransformReport(
        "<section author='Smith &amp; Jones' organization='Works' image='logo.bmp'><title>A &lt;b&gt; C</title>"
        "<para>x</para></section>",
        Options);
    const std::string TitlePara = "<hvfo_para local_block_space_before='24 pt' block_keep_together='true'"
                                  " block_break_after='never' justification='center' font_height='36 pt'"
                                  " font_weight='bold' font_family='sansserif'>";
    // Author and organization share this opening tag, so a change to the style of one must be made
    // to both or the expected text split.
    const std::string NamePara = "<hvfo_para justification='center' font_height='16 pt' font_weight='bold'"
                                 " font_family='sansserif' block_keep_together='true' block_break_after='never'>";
    // The title page is an hvfo_section of its own without a page_number_format; the body section
    // after it has one. The body's block group starts directly with its content, because the title
    // has moved to the title page. DocumentPrologue contains that heading and so cannot be used
    // here.
    EXPECT_EQ("<?xml version='1.0'?>\n\n<hvfo_document>\n"
              "<hvfo_section>\n<hvfo_blockstream>\n" +
                  TitlePara + "A &lt;b&gt; C</hvfo_para>\n"
                  "<hvfo_para  block_break_after='never'  local_block_space_before='1 in'> </hvfo_para>\n" +
                  NamePara + "Smith &amp; Jones</hvfo_para>\n" + NamePara + "Works</hvfo_para>\n"
                  "<hvfo_para block_break_after='never' local_block_space_before='1 in' justification='center'>"
                  "<hvfo_img src='logo.bmp'/></hvfo_para>\n"
                  "<hvfo_para local_block_space_after='2 in'> </hvfo_para>\n"
                  "</hvfo_blockstream>\n</hvfo_section>\n"
                  "<hvfo_section page_number_format='page_number_format_1'>\n<hvfo_blockstream>\n<hvfo_blockgroup>\n"
                  "<hvfo_para>\nx\n</hvfo_para>\n" +
                  DocumentEpilogue,
              Output);

    // Without author, organization and image only the title and the spacers are written.
    const std::string Bare = TransformReport("<section image=''><title>T</title></section>", Options);
    // The three are the title, the 1 in spacer below it and the closing 2 in spacer. The section
    // has no content, so the body adds no paragraph, and the empty image attribute counts as no
    // image.
    EXPECT_EQ(3, CountOccurrences(Bare, "<hvfo_para"));
    EXPECT_EQ(0, CountOccurrences(Bare, "hvfo_img"));
}

TEST(HVRPT_SectionRules, ChapterHeadingParagraphsTakeTheOptionsPageBreak)
{
    const std::string Document = "<section><title>T</title><section type='appendix' id='ap'><title>Data</title>"
                                 "<para>x</para></section></section>";
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetNumberSections(true);
    // Each row pairs an option value with the attribute text it adds. The text begins with a blank
    // because it is appended directly after the pageid; cpbNone adds nothing.
    const struct
    {
        long PageBreak;
        const char* Attribute;
    } Breaks[] = {{cpbNone, ""},
                  {cpbNextPage, " block_break_before='page'"},
                  {cpbNextEvenPage, " block_break_before='evenpage'"},
                  {cpbNextOddPage, " block_break_before='oddpage'"}};
    for (const auto& Break : Breaks)
    {
        Options.SetChapterPageBreak(Break.PageBreak);
        // The appendix is numbered with a letter, giving sectionnumber 'A' and the heading
        // "Appendix A. Data". The pageid is hvxtr1 in all four rounds, since ids start afresh with
        // each transformation. The std::string around the first literal is needed because two
        // character pointers cannot be added.
        EXPECT_EQ(std::string("<hvfo_blockgroup id='ap' toc='true' tocname='Data' sectionname='Data'"
                              " sectiontypename='Appendix' sectionnumber='A'>\n"
                              "<hvfo_para block_keep_together='true' block_break_after='never'"
                              " font_family='sansserif' block_space_before='+ 36 pt' block_space_after='6 pt'"
                              " font_height='+ 12 pt' font_weight='bold' pageid='hvxtr1'") +
                      Break.Attribute + ">\nAppendix A. Data\n</hvfo_para>\n<hvfo_para>\nx\n</hvfo_para>\n"
                                        "</hvfo_blockgroup>\n",
                  Between(TransformReport(Document, Options), "<hvfo_blockgroup id='ap'", "</hvfo_blockgroup>\n"));
    }
}

TEST(HVRPT_SectionRules, ChapterHeadingTablesBandTheTypeNameAndNumber)
{
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetNumberSections(true);
    Options.SetChapterHeadingStyle(chsTable);
    Options.SetChapterPageBreak(cpbNextOddPage);
    const std::string Output =
        TransformReport("<section><title>T</title><section><title>Scope</title></section></section>", Options);
    // The first row's cell spans 3 columns, matching the title, the 0.25 in gap and the number in
    // the second row. The page break is written here as local_block_break_before, not as the
    // block_break_before of the paragraph style.
    EXPECT_EQ("<hvfo_table block_keep_together='true' block_break_after='never' local_block_space_before='+ 36 pt'"
              " local_block_space_after='36 pt' font_family='sansserif' font_weight='bold'"
              " cell_top_margin='0.125 in' cell_bottom_margin='0.125 in' cell_left_margin='0.25 in'"
              " cell_right_margin='0.25 in' pageid='hvxtr1' local_block_break_before='oddpage'>\n"
              "<hvfo_row>\n"
              "<hvfo_flowcell  font_height='+ 12 pt' min_width='min' max_width='99 in' columnspan='3'"
              " background_color='gray' text_color='white' vertical_justification='center' justification='right'>\n"
              "Chapter\n"
              "</hvfo_flowcell></hvfo_row>\n"
              "<hvfo_row>\n"
              "<hvfo_flowcell  cell_left_margin='0.0 in' font_height='+ 18 pt' width='above auto'"
              " vertical_justification='top' justification='left'>\n"
              "Scope\n"
              "</hvfo_flowcell>\n"
              "<hvfo_flowcell  cell_margin='0 in' width='0.25 in'>\n"
              "</hvfo_flowcell>\n"
              "<hvfo_flowcell  width='auto'  font_height='+ 18 pt' background_color='gray' text_color='white'"
              " vertical_justification='top' justification='right'>\n"
              "1\n"
              "</hvfo_flowcell>\n"
              "</hvfo_row>\n"
              "</hvfo_table>\n",
              Between(Output, "<hvfo_table", "</hvfo_table>\n"));
}

// Section T is the document itself and takes no number, so C is chapter 1 and the sections inside
// it are 1.1, 1.1.1 and 1.1.1.1.
TEST(HVRPT_SectionRules, SectionHeadingsShrinkWithTheirLevel)
{
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetNumberSections(true);
    const std::string Output = TransformReport(
        "<section><title>T</title><section><title>C</title><section id='two'><title>Two</title><section>"
        "<title>Three</title><section toc='false'><title>Four</title></section></section></section></section>"
        "</section>",
        Options);
    // Stops inside the pageid value; each expectation below supplies the rest of the id and the
    // closing quote. The ids are literal, so a rule that requests them in another order can fail
    // this test with the layout unchanged.
    const std::string Heading = "<hvfo_para block_keep_together='true' block_break_after='never'"
                                " font_family='sansserif' pageid='hvxtr";
    EXPECT_NE(std::string::npos,
              Output.find("<hvfo_blockgroup id='two' toc='true' tocname='Two' sectionname='Two'"
                          " sectiontypename='Section' sectionnumber='1.1'>\n" +
                          Heading + "3' block_space_before='+ 24 pt' font_height='+ 6 pt' font_weight='bold'>\n"
                                    "1.1. Two\n</hvfo_para>\n"));
    // From the second level to the third the space before drops from 24 to 18 pt and the font
    // increase from 6 to 0 pt, and italic is added.
    EXPECT_NE(std::string::npos,
              Output.find(Heading + "4' block_space_before='+ 18 pt' block_space_after='0 pt' font_height='+ 0 pt'"
                                    " font_weight='bold' font_italic='true'>\n1.1.1. Three\n</hvfo_para>\n"));
    // At the fourth level the font_height and bold attributes are gone and italic remains. With
    // toc='false' the group loses its toc attribute but keeps its tocname and its number.
    EXPECT_NE(std::string::npos,
              Output.find("<hvfo_blockgroup id='hvxtr7' tocname='Four' sectionname='Four'"
                          " sectiontypename='Section' sectionnumber='1.1.1.1'>\n" +
                          Heading + "6' block_space_before='+ 12 pt' block_space_after='0 pt' font_italic='true'>\n"
                                    "1.1.1.1. Four\n</hvfo_para>\n"))
        << Output;
}
