/*
 * Tests the print preview at two levels: the page grid alone in a host, and the whole dialog
 * driven by scripted keys. The grid is given a document with one paragraph to a page, then paged,
 * zoomed or pressed on, and its label, first page and chosen pages are read back. Tests that print
 * discard the old output, print through a scripted dialog user and then wait for the PostScript
 * that arrives. Stored printer settings outlive a single preview, so both fixtures free them
 * before and after a test. Page indexes count from 0, while labels and chosen page numbers count
 * from 1.
 */
#include "lib/framework/HVFOxHVF_PrintPreviewDialogBox.h"
#include "lib/framework/HVFOxHVF_PrintPreviewPageDisplayGlyph.h"
#include "lib/framework/HVF_Help.h"

#include "lib/gui/HVF_LabelGlyph.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Printer.h"

#include "DialogTestSupport.h"
#include "DocumentViewerTestSupport.h"
#include "tests/support/FailedAssertions.h"
#include "tests/support/PrintServerTestSupport.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Width and height in millimetres.
const HVPoint2DDouble A4(210, 297);

// Pages pages, each paragraph on a page of its own.
HVFO_Document PagedDocument(int Pages, const std::string& Title = "Annual Report")
{
    std::string Blocks;
    // The first paragraph asks for a break too, but no empty page comes of it: ten paragraphs make
    // ten pages.
    for (int Page = 1; Page <= Pages; ++Page)
        Blocks += "<hvfo_para block_break_before='page'>Page " + std::to_string(Page) + "</hvfo_para>";
    return MakeDocument(OneSection(Blocks), Title);
}

// Copied into a vector so that it can be compared with a literal list. The numbers count from 1,
// whereas PressPage counts from 0: pressing page 1 chooses number 2.
std::vector<long> Chosen(const HVFOxHVF_PrintPreviewPageDisplayGlyph& Grid)
{
    const HVArray<long> Numbers = Grid.GetChosenPageNumbers();
    std::vector<long> Pages;
    for (int i = 0; i < Numbers.GetLength(); ++i)
        Pages.push_back(Numbers[i]);
    return Pages;
}

// Where a printed job's text begins: the origin of every run of glyphs, in the device units of its page (X from the
// paper's left edge, Y down from its top edge), as the system's PostScript driver writes them, with the pages'
// resolution and height.
struct PrintedText
{
    // Device units to the inch. Zero after reading means that no page setup was found in the job.
    double Resolution = 0;
    double PageHeight = 0;
    std::vector<std::pair<double, double>> Origins;
};

// Splits each line into words and recognises it by their count and its operator; other lines are
// passed over. Resolution and height are overwritten by each page that states them, so the last
// page's values remain, and the origins of all pages land in one list in the order of the job.
PrintedText ReadTextOrigins(const std::string& PostScript)
{
    PrintedText Text;
    std::istringstream Lines(PostScript);
    std::string Line;
    // True between a moveto and what is drawn from it. A lineto shows that the move began a line
    // and not a text, and the first glyphshow uses the move up, so a run of glyphs gives one
    // origin.
    bool Pending = false;
    double X = 0, Y = 0;
    while (std::getline(Lines, Line))
    {
        std::istringstream Words(Line);
        std::vector<std::string> W{std::istream_iterator<std::string>(Words), std::istream_iterator<std::string>()};
        // A line that begins 72 600 div and ends in scale gives a resolution of 600. The words
        // between are not looked at.
        if (W.size() == 7 and W[0] == "72" and W[2] == "div" and W[6] == "scale")
            Text.Resolution = std::stod(W[1]);
        else if (W.size() == 3 and W[0] == "0" and W[2] == "translate")
            Text.PageHeight = std::stod(W[1]);
        else if (W.size() == 3 and W[2] == "moveto")
        {
            Pending = true;
            X = std::stod(W[0]);
            Y = std::stod(W[1]);
        }
        else if (W.size() == 3 and W[2] == "lineto")
            Pending = false;
        else if (Pending and W.size() == 2 and W[1] == "glyphshow")
        {
            Text.Origins.emplace_back(X, Y);
            Pending = false;
        }
    }
    return Text;
}

// The preview lays out on the current printer: the test print server's.
#define SKIP_WITHOUT_PRINTER()                                                                                     \
    do                                                                                                             \
    {                                                                                                              \
        if (GetTestPrintOutput() == nullptr)                                                                       \
            GTEST_SKIP() << "no test print server: scripts/print-server.sh starts one";                           \
    } while (0)

class PageGridTest : public ViewerTest
{
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        // A printer or margins left over from an earlier test would change the layout this one
        // measures.
        HVFreeStoredPrinterSettings();
    }
    void TearDown() override
    {
        ViewerTest::TearDown();
        // Freed after the base fixture has taken its view down, so that nothing stored by this
        // test reaches the next one.
        HVFreeStoredPrinterSettings();
    }
    HVFOxHVF_PrintPreviewPageDisplayGlyph* ShowGrid(int Pages, int Width = 900, int Height = 700)
    {
        Grid = new HVFOxHVF_PrintPreviewPageDisplayGlyph(PagedDocument(Pages));
        Show(Grid, Width, Height);
        return Grid;
    }
    // A press on a page of the grid, with the modifiers.
    void PressPage(int Page, bool Shift = false, bool Control = false)
    {
        // A page without a cell in the current view has an empty frame, so the assertion stops the
        // press before it lands on some other spot. It leaves this helper only; the calling test
        // runs on. The press goes to the middle of the page, clear of its edges.
        const HVFRectangle Frame = Grid->GetPageFrame(Page);
        ASSERT_GT(Frame.Extent.X, 0) << "page " << Page << " shows";
        HVFLeftDownMouseMessage Press(Frame.Origin.X + Frame.Extent.X / 2, Frame.Origin.Y + Frame.Extent.Y / 2, Shift,
                                      Control, false);
        Host->Dispatch(Press);
        EXPECT_TRUE(Press.IsHandled());
    }

    HVFOxHVF_PrintPreviewPageDisplayGlyph* Grid = nullptr;
};

} // namespace

TEST(HVFOxHVF_PrintPreviewPageDisplayGlyph, TheArrangementGivesTheWidestPages)
{
    using Grid = HVFOxHVF_PrintPreviewPageDisplayGlyph;
    // The result is columns, then rows. Leaving margins aside, two A4 pages side by side in 1000
    // by 400 can be about 283 wide, but one above the other only about 141. In 300 by 900 it turns
    // round: 150 side by side against 300 stacked.
    EXPECT_EQ(Grid::ChooseArrangement(2, 1000, 400, A4), HVFPoint(2, 1)) << "wide";
    EXPECT_EQ(Grid::ChooseArrangement(2, 300, 900, A4), HVFPoint(1, 2)) << "tall and narrow";
    EXPECT_EQ(Grid::ChooseArrangement(1, 300, 900, A4), HVFPoint(1, 1));
    // One row gives cells 150 wide; two rows of four would be limited by their height of 200 to
    // pages about 141 wide.
    EXPECT_EQ(Grid::ChooseArrangement(8, 1200, 400, A4), HVFPoint(8, 1));
    const HVFPoint Many = Grid::ChooseArrangement(64, 1200, 900, A4);
    // The shape is left open here; what is fixed is that the cells come to exactly 64.
    EXPECT_EQ(Many.X * Many.Y, 64);
    // A cell keeps the paper's shape: here the height limits it.
    const HVFPoint Page = Grid::ComputeCellPageSize(1, 1, 1000, 400, A4);
    // 400 less 16 less 4 leaves a height of 380, and A4's shape makes that about 268.7 wide, far
    // less than the cell offers. The tolerance of one covers the rounding to whole pixels.
    EXPECT_EQ(Page.Y, 400 - 2 * 8 - 4);
    EXPECT_NEAR(Page.X, Page.Y * 210.0 / 297.0, 1.0);
}

TEST_F(PageGridTest, PagingKeepsAFullViewAndTheLabelTellsWhatShows)
{
    // The skip returns from the function it stands in, so it belongs in the test body itself,
    // ahead of the first use of the printer.
    SKIP_WITHOUT_PRINTER();
    ShowGrid(10);
    ASSERT_EQ(Grid->GetNumPages(), 10);
    EXPECT_EQ(Grid->GetPageLabelText(), "Page 1 of 10");
    Grid->SetPagesPerView(4);
    Grid->GoToLast();
    // Ten pages, four to a view: the last full view starts at index 6, which the label counts as
    // page 7. Going back one view then gives 6 less 4, index 2.
    EXPECT_EQ(Grid->GetFirstPage(), 6);
    EXPECT_EQ(Grid->GetPageLabelText(), "Pages 7 through 10 of 10");
    Grid->GoForwardOne();
    EXPECT_EQ(Grid->GetFirstPage(), 6) << "the last view is full";
    Grid->GoBackView();
    EXPECT_EQ(Grid->GetFirstPage(), 2);
    Grid->GoToFirst();
    Grid->SetPagesPerView(64);
    EXPECT_EQ(Grid->GetPageLabelText(), "Pages 1 through 10 of 10");
    Grid->GoForwardView();
    Grid->GoForwardRow();
    EXPECT_EQ(Grid->GetFirstPage(), 0) << "with every page in view the forward actions do nothing";
    // Indexes run from 0 to 9, so 10 is the first one past the end.
    EXPECT_EQ(Grid->GetPageFrame(10).Extent.X, 0) << "only existing pages have cells";
}

TEST_F(PageGridTest, ZoomingEnlargesTheFirstVisiblePageAndReturnsToIt)
{
    SKIP_WITHOUT_PRINTER();
    ShowGrid(12);
    Grid->SetFirstPage(2);
    Grid->ZoomIn();
    ASSERT_TRUE(Grid->IsZoomed());
    EXPECT_EQ(Grid->GetPageLabelText(), "Page 3 of 12");
    // While a page is enlarged the same action moves on to the next page, and ZoomOut below must
    // return to that one and not to the page where zooming began.
    Grid->GoForwardOne();
    EXPECT_EQ(Grid->GetPageLabelText(), "Page 4 of 12");
    Grid->ZoomOut();
    EXPECT_FALSE(Grid->IsZoomed());
    EXPECT_EQ(Grid->GetFirstPage(), 3) << "the enlarged page stays in view";
    Grid->SetPagesPerView(16);
    Grid->ZoomIn();
    // From 16 pages in view ZoomIn halves the number, and the two ZoomOuts double it again, 8 to
    // 16 to 32. The number may exceed the 12 pages of the document.
    EXPECT_EQ(Grid->GetPagesPerView(), 8);
    Grid->ZoomOut();
    Grid->ZoomOut();
    EXPECT_EQ(Grid->GetPagesPerView(), 32);
}

TEST_F(PageGridTest, TheSelectionToolChoosesRangesOfPages)
{
    SKIP_WITHOUT_PRINTER();
    ShowGrid(8);
    Grid->SetPagesPerView(8);
    Grid->SetMouseTool(HVFOxHVF_PrintPreviewPageDisplayGlyph::mtSelection);
    PressPage(1);
    // With Shift the choice runs from the page pressed before to this one: indexes 1 to 4 are the
    // numbers 2 to 5.
    PressPage(4, true);
    EXPECT_EQ(Chosen(*Grid), (std::vector<long>{2, 3, 4, 5}));
    // With Control the press takes out more than the page under it: 3, 4 and 5 go and 2 stays.
    PressPage(2, false, true);
    EXPECT_EQ(Chosen(*Grid), (std::vector<long>{2}));
    PressPage(1);
    EXPECT_TRUE(Chosen(*Grid).empty()) << "a plain click flips the page";

    // The inspection tool enlarges the page pressed, and a press on it returns to the grid.
    Grid->SetMouseTool(HVFOxHVF_PrintPreviewPageDisplayGlyph::mtInspection);
    PressPage(5);
    EXPECT_TRUE(Grid->IsZoomed());
    EXPECT_EQ(Grid->GetZoomedPage(), 5);
}

TEST_F(PageGridTest, TheChosenPagesArriveAtThePrinter)
{
    SKIP_WITHOUT_PRINTER();
    const char* Output = GetTestPrintOutput();
    ShowGrid(6);
    Grid->SetPagesPerView(8);
    Grid->SetMouseTool(HVFOxHVF_PrintPreviewPageDisplayGlyph::mtSelection);
    PressPage(1);
    PressPage(3, true);
    // Must come before printing; otherwise the wait below could be satisfied by the output of an
    // earlier job.
    ForgetPrintedJob(Output);
    {
        // Answers the print dialog while it lives and counts the pages begun. The function it is
        // given sees the dialog's settings as the preview filled them in.
        ScriptedPrintUser User([](PRINTDLGA& Dialog) {
            EXPECT_TRUE(Dialog.Flags & PD_SELECTION) << "the dialog starts on the chosen pages";
        });
        Grid->PrintChosenPages();
        EXPECT_EQ(User.PagesStarted, 3);
    }
    const std::string Printed = WaitForPrintedJob(Output);
    // The end mark is PostScript's closing comment, so finding it shows that the job arrived whole
    // before its pages are counted.
    ASSERT_NE(Printed.find("%%EOF"), std::string::npos) << "no complete print job arrived in " << Output;
    EXPECT_NE(Printed.find("%%Title: Annual Report"), std::string::npos);
    EXPECT_EQ(CountLinesStartingWith(Printed, "%%Page: "), 3);
    EXPECT_EQ(Chosen(*Grid), (std::vector<long>{2, 3, 4})) << "the same printer keeps the choice";
}

// Before Page Setup has run the preview lays the pages out inside the inch on every side that the dialog shows, and
// the pages the printer receives have no text in those margins.
TEST_F(PageGridTest, ThePreviewAndThePrintedPagesKeepTheMarginsThatPageSetupShows)
{
    SKIP_WITHOUT_PRINTER();
    const char* Output = GetTestPrintOutput();
    ShowGrid(2);
    const HVRectangleDouble& Inside = Grid->GetMarginRectangle();
    const HVPoint2DDouble& Paper = Grid->GetPrinterPageSize();
    // An inch, to the printer's device unit.
    EXPECT_NEAR(Inside.Origin.X, 25.4, 0.2);
    EXPECT_NEAR(Inside.Origin.Y, 25.4, 0.2);
    // The rectangle holds an origin and an extent, so the right and lower margins are what remains
    // of the paper after both.
    EXPECT_NEAR(Paper.X - Inside.Origin.X - Inside.Extent.X, 25.4, 0.2);
    EXPECT_NEAR(Paper.Y - Inside.Origin.Y - Inside.Extent.Y, 25.4, 0.2);

    ForgetPrintedJob(Output);
    {
        ScriptedPrintUser User([](PRINTDLGA&) {});
        Grid->PrintChosenPages();
        EXPECT_EQ(User.PagesStarted, 2);
    }
    const PrintedText Text = ReadTextOrigins(WaitForPrintedJob(Output));
    // Asserted before the resolution serves as a length, since with zero the margin checks would
    // hold for nearly every origin.
    ASSERT_GT(Text.Resolution, 0) << "no page of the job was read";
    ASSERT_GE(Text.Origins.size(), 2u) << "the texts Page 1 and Page 2";
    // The job's coordinates are device units, so an inch is as many units as the resolution says.
    const double Inch = Text.Resolution;
    // Starts from a value larger than the text's X is expected to be, so the first origin replaces
    // it.
    double Leftmost = Text.PageHeight;
    for (const auto& [X, Y] : Text.Origins)
    {
        // One unit of slack for rounding. At 600 units to the inch X may be 599 or more, and the
        // leftmost text must begin before 750, so a margin that is too wide fails as well as one
        // that is too narrow.
        EXPECT_GE(X, Inch - 1);
        EXPECT_GE(Y, Inch);
        EXPECT_LE(Y, Text.PageHeight - Inch);
        Leftmost = std::min(Leftmost, X);
    }
    EXPECT_LT(Leftmost, Inch * 1.25) << "the text begins at the left margin";
}

TEST_F(PageGridTest, ACancelledPrintDialogKeepsThePreviewAsItWas)
{
    SKIP_WITHOUT_PRINTER();
    ShowGrid(3);
    Grid->SetMouseTool(HVFOxHVF_PrintPreviewPageDisplayGlyph::mtSelection);
    PressPage(0);
    class CancellingUser : public ScriptedPrintUser
    {
    public:
        CancellingUser() : ScriptedPrintUser([](PRINTDLGA&) {}) {}
        // FALSE is how the dialog reports that the user cancelled; the preview turns it into the
        // exception expected below.
        BOOL PrintDlg(PRINTDLGA&) override { return FALSE; }
    } User;
    EXPECT_THROW(Grid->PrintChosenPages(), HVCancelCurrentOperationException);
    // Index 0 is still chosen, as number 1, although the exception passed through the grid.
    EXPECT_EQ(Chosen(*Grid), (std::vector<long>{1}));
}

TEST_F(PageGridTest, WithoutAPrinterThePreviewSaysSo)
{
    // Plays a machine without a printer, so this test needs no print server and has no skip.
    class NoPrinter : public ScriptedPrintUser
    {
    public:
        NoPrinter() : ScriptedPrintUser([](PRINTDLGA&) {}) {}
        bool IsAnyPrinterInstalled() override { return false; }
    } Machine;
    // The title names the application: metrics of the test's own, so that no default object comes to stay.
    HVFApplicationMetrics Metrics;
    try
    {
        ShowPrintPreviewDialog(PagedDocument(2));
        ADD_FAILURE() << "a preview without a printer";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), "No printer");
    }
    // Help is enabled again: one more enable finds nothing disabled.
    const ExpectedAssertions AssertionsUnderTest;
    EXPECT_THROW(HVF_Help_EnableHelp(), HVFailedAssertion);
}

// ---- The dialog ---------------------------------------------------------------------------------------------

namespace {

class PrintPreviewDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        HVFreeStoredPrinterSettings();
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        HVFreeStoredPrinterSettings();
    }
    // Null when another dialog or none is on top. Label uses the result unchecked, so it may be
    // called only in a step that runs while the preview is open.
    static PrintPreviewDialogBox* Preview() { return dynamic_cast<PrintPreviewDialogBox*>(TopDialog()); }
    static std::string Label() { return Preview()->GetPageLabel()->GetText().GetChars(); }
};

} // namespace

TEST_F(PrintPreviewDialogTest, KeysChangeTheViewAndTheLabelFollows)
{
    SKIP_WITHOUT_PRINTER();
    int PagesSeen[4] = {};
    std::string Title, Tooltip, LabelSeen;
    // The steps are handed over first, because showing the dialog returns only after it has
    // closed. They run while it is open and store what they see in locals, which are checked
    // afterwards.
    Play({[&] {
              ASSERT_NE(Preview(), nullptr);
              Title = Preview()->GetTitle().GetChars();
              Tooltip = Preview()->GetPrintTooltip().GetChars();
              EXPECT_FALSE(HVF_Help_IsHelpAvailable()) << "help is off while the preview is open";
              Key('5', HeldKeys{false, true, false});
          },
          [&] {
              // Read in the step after the key, when the dialog has had its turn to handle it.
              PagesSeen[0] = Preview()->GetGrid()->GetPagesPerView();
              Type("+");
          },
          [&] {
              PagesSeen[1] = Preview()->GetGrid()->GetPagesPerView();
              Type("-");
          },
          [&] { Type("-"); },
          [&] {
              PagesSeen[2] = Preview()->GetGrid()->GetPagesPerView();
              Key('1', HeldKeys{false, true, false});
          },
          [&] { Key(VK_END); },
          [&] {},
          [&] {
              LabelSeen = Label();
              Key(VK_RETURN);
          }});
    ShowPrintPreviewDialog(PagedDocument(12));
    EXPECT_TRUE(StepsDone());
    // The 5 gives 16 pages, plus halves them to 8, and the two minus keys double them to 32. The 1
    // goes back to a single page, so after End the label names page 12 alone.
    EXPECT_EQ(PagesSeen[0], 16);
    EXPECT_EQ(PagesSeen[1], 8);
    EXPECT_EQ(PagesSeen[2], 32);
    EXPECT_EQ(LabelSeen, "Page 12 of 12");
    // The application's name stands in front, so the title is searched for its fixed part and not
    // compared whole.
    EXPECT_NE(Title.find(" - Print Preview - Annual Report"), std::string::npos) << Title;
    EXPECT_EQ(Tooltip, "Print Annual Report  (Ctrl-P)");
}

TEST_F(PrintPreviewDialogTest, EscapeClosesThePreview)
{
    SKIP_WITHOUT_PRINTER();
    Play({[] { Key(VK_ESCAPE); }});
    // Closing by Escape is an ordinary end here, unlike cancelling the print dialog, which throws.
    EXPECT_NO_THROW(ShowPrintPreviewDialog(PagedDocument(2)));
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(TopDialog(), nullptr);
}
