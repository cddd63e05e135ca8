/*
 * Checks that XML comments in a report reach the output only while the HVXTR_ShowComments flag is
 * on, and in which form at each place. The fixture switches the flag through the command-line
 * parser, and the tests compare transformations made before and after. The flag outlives the
 * parser that sets it, so TearDown has to clear it for the tests that follow.
 */
#include "lib/core/HV_CommandLine.h"
#include "tests/documents/ReportTestSupport.h"

namespace {

// Sets the flag as the program's command line does; each test leaves it off again.
class ShowComments : public ::testing::Test
{
protected:
    static void SetFlag(const char* Word)
    {
        HVCommandLineParser Parser;
        // The text is a whole command line, so a program name precedes the flag.
        Parser.Parse(HVString("tamgui.exe ") + Word, HVFileName());
    }
    void TearDown() override { SetFlag("-HVXTR_ShowComments-"); }
};

// The form in which the input comment "a <note>" is shown: in parentheses, escaped, with a blank
// on either side of the group.
const std::string Comment = " <hvfo_flowgroup text_color='dark gray' font_italic='true'> (a &lt;note&gt;) "
                            "</hvfo_flowgroup> ";

} // namespace

TEST_F(ShowComments, CommentsProduceNothingUnlessTheFlagIsOn)
{
    const std::string Report = "<para>x<!--a <note>--></para><!--between-->";
    EXPECT_EQ("<hvfo_para>\nx\n</hvfo_para>\n", TransformFragment(Report));
    // The flag's name is matched without regard to case, and a name with no sign after it switches
    // the flag on.
    SetFlag("-hvxtr_showcomments");
    EXPECT_NE(std::string::npos, TransformFragment(Report).find("x" + Comment));
    SetFlag("-HVXTR_ShowComments-");
    EXPECT_EQ("<hvfo_para>\nx\n</hvfo_para>\n", TransformFragment(Report));
}

TEST_F(ShowComments, CommentsAreInlineInFlowAParagraphBetweenBlocksAndDroppedInTables)
{
    SetFlag("-HVXTR_ShowComments+");
    // The comment between the paragraphs gets a paragraph of its own, preceded by an extra line
    // break.
    EXPECT_EQ("<hvfo_para>\nx" + Comment + "\n</hvfo_para>\n" + "\n<hvfo_para>\n" + Comment + "\n</hvfo_para>\n" +
                  "<hvfo_para>\ny\n</hvfo_para>\n",
              TransformFragment("<para>x<!--a <note>--></para><!--a <note>--><para>y</para>"));
    // Of the four comments in this table only the one inside the cell is shown.
    EXPECT_EQ("<hvfo_table>\n<hvfo_row>\n<hvfo_flowcell justification='center'>\nc" + Comment +
                  "</hvfo_flowcell>\n</hvfo_row>\n\n</hvfo_table>\n",
              TransformFragment("<table><!--a <note>--><tableheader><tablecolumnheader/><!--a <note>-->"
                                "</tableheader><tablerow><!--a <note>--><tablecell>c<!--a <note>--></tablecell>"
                                "</tablerow></table>"));
    // Outside the document element there is nothing to hold a comment.
    EXPECT_EQ(DocumentPrologue + DocumentEpilogue,
              TransformReport("<!--a <note>--><section><title>T</title></section><!--a <note>-->"));
    // A title's comment is shown with it on the title page.
    HVRPT_FormattingStylesheetOptions Options;
    // The title page has to be on, since this checks the title there and not in the body's
    // heading.
    Options.SetSeparateTitlePage(true);
    EXPECT_NE(std::string::npos,
              TransformReport("<section><title>T<!--a <note>--></title></section>", Options).find("T" + Comment));
}
