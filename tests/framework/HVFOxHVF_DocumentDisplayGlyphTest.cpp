/*
 * Checks how a document glyph lays out, scrolls, follows links in, exports and sizes a formatted
 * document. ShowDisplay turns markup into a document, wraps it in a new glyph and lays it out in
 * the host; the tests then send keys, mouse messages or direct calls and read back slider
 * positions, page positions or recorded callbacks. Bars and content areas are measured in pixels
 * and page positions in millimetres, with PerPixel as the bridge between them. Sizes and positions
 * are read after the display has been shown, so showing comes first. Exports run against a local
 * object that answers in place of the save dialog while it lives.
 */
#include "lib/framework/HVFOxHVF_DocumentDisplayGlyph.h"

#include "lib/framework/HVF_FileNameQueryDialogBox.h"

#include "lib/controls/HVF_ScrollBarGlyph.h"

#include "lib/gui/HVF_KeyTranslation.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_CodePageNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"

#include "DocumentViewerTestSupport.h"
#include "tests/support/FailedAssertions.h"
#include "tests/documents/HTMLTestSupport.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Sections s1 to sN, each of a few paragraphs; s2 starts with a link to s4's anchor.
std::string LongDocumentText(int Sections)
{
    // Id and title come from the same number, so section 3 has the id s3 and the title Section 3,
    // and a test can name an anchor or a paragraph's text by counting. With fewer than four
    // sections the link in s2 has no target.
    std::string Blocks;
    for (int i = 1; i <= Sections; ++i)
        Blocks += Section("s" + std::to_string(i), "Section " + std::to_string(i), 4,
                          i == 2 ? LinkParagraph("from2", "#s4", "the fourth section") : "");
    return OneSection(Blocks);
}

class DocumentDisplayTest : public ViewerTest
{
protected:
    // Width and Height are the host's size in pixels. The content area read afterwards can be
    // smaller, so the tests compare with GetContentArea and not with these numbers.
    HVFOxHVF_DocumentDisplayGlyph* ShowDisplay(const std::string& Text, int Width, int Height,
                                              const std::string& Title = "Doc")
    {
        Display = new HVFOxHVF_DocumentDisplayGlyph(MakeDocument(Text, Title));
        Show(Display, Width, Height);
        return Display;
    }
    // Slider positions count pixels from the top or left edge of the document, so 0 is an
    // unscrolled view.
    int VerticalPosition() const { return Display->GetVerticalScrollBar()->GetSliderPosition(); }
    int HorizontalPosition() const { return Display->GetHorizontalScrollBar()->GetSliderPosition(); }

    HVFOxHVF_DocumentDisplayGlyph* Display = nullptr;
};

} // namespace

TEST_F(DocumentDisplayTest, BarsShowOnlyWhenTheTextNeedsThem)
{
    ShowDisplay(OneSection("<hvfo_para>Short.</hvfo_para>"), 400, 300);
    EXPECT_FALSE(Display->IsVerticalBarShown());
    EXPECT_FALSE(Display->IsHorizontalBarShown());
    EXPECT_LE(Display->GetDocumentSize().Y, Display->GetContentArea().Extent.Y);

    // The second half needs a fresh host of the same size. Clearing the pointer keeps the fixture
    // from holding on to the deleted one, and ShowDisplay then points Display at the new glyph.
    delete Host;
    Host = nullptr;
    ShowDisplay(LongDocumentText(6), 400, 300);
    EXPECT_TRUE(Display->IsVerticalBarShown());
    EXPECT_FALSE(Display->IsHorizontalBarShown());
    // Laid out at the view's width, one page as tall as the text.
    EXPECT_EQ(Display->GetRenderer().GetNumPages(), 1);
    EXPECT_GT(Display->GetDocumentSize().Y, Display->GetContentArea().Extent.Y);
    EXPECT_LE(Display->GetDocumentSize().X, Display->GetContentArea().Extent.X);
    const ScrollBarGlyph* Bar = Display->GetVerticalScrollBar();
    // The vertical bar works in the display's own pixels: its range is the document's height and
    // its page the visible height. The scrolling tests compute their expected positions from this.
    EXPECT_EQ(Bar->GetDocumentSize(), Display->GetDocumentSize().Y);
    EXPECT_EQ(Bar->GetPageSize(), Display->GetContentArea().Extent.Y);
    // The other tests of this fixture count in this step: one line down is 64, and two lines are
    // 128.
    EXPECT_EQ(Bar->GetLineSize(), 64);
}

TEST_F(DocumentDisplayTest, ResizingLaysTheTextOutAgainAtTheNewWidth)
{
    ShowDisplay(LongDocumentText(6), 600, 300);
    // Copied before the host is laid out again, because the display then reports the new height.
    const long WideHeight = Display->GetDocumentSize().Y;
    Host->LayOut(300, 300);
    EXPECT_GT(Display->GetDocumentSize().Y, WideHeight) << "narrower pages wrap into more lines";
    EXPECT_LE(Display->GetDocumentSize().X, Display->GetContentArea().Extent.X);
}

TEST_F(DocumentDisplayTest, ScrollingKeysMoveTheBarsThatShow)
{
    ShowDisplay(LongDocumentText(8), 400, 300);
    // The lowest slider position: the last page of the view ends exactly at the end of the text.
    const int Bottom = Display->GetVerticalScrollBar()->GetDocumentSize() - Display->GetVerticalScrollBar()->GetPageSize();
    struct Case
    {
        const char* What;
        char Key;
        bool Control;
        bool Alt;
        int Start;
        bool Handled;
        int Expected;
    };
    // Page Down moves by the visible height less one line of 64, so a line of the old view stays
    // in sight. Up from 128 ends at 64, one step and not at the top. The rows that are not handled
    // must also leave the slider at their start value, which the unknown key shows with 100.
    const Case Cases[] = {
        {"down a line", kcDown, false, false, 0, true, 64},
        {"up a line", kcUp, false, false, 128, true, 64},
        {"page down", kcPageDown, false, false, 0, true, Display->GetContentArea().Extent.Y - 64},
        {"Ctrl+Page Down to the bottom", kcPageDown, true, false, 0, true, Bottom},
        {"Ctrl+Page Up to the top", kcPageUp, true, false, 200, true, 0},
        {"End to the bottom", kcEnd, false, false, 0, true, Bottom},
        {"Ctrl+End to the bottom too", kcEnd, true, false, 0, true, Bottom},
        {"Alt+End does nothing", kcEnd, false, true, 0, false, 0},
        {"Home to the top", kcHome, false, false, 300, true, 0},
        {"an unknown key", 'x', false, false, 100, false, 100},
    };
    for (const Case& C : Cases)
    {
        // Each row sets its own start, so no row depends on where the one before it left the
        // slider.
        Display->GetVerticalScrollBar()->SetSliderPosition(C.Start, false);
        EXPECT_EQ(Key<HVFDownKeyMessage>(C.Key, false, C.Control, C.Alt), C.Handled) << C.What;
        EXPECT_EQ(VerticalPosition(), C.Expected) << C.What;
    }
}

TEST_F(DocumentDisplayTest, WithoutBarsTheScrollingKeysAreTakenAndNothingMoves)
{
    ShowDisplay(OneSection("<hvfo_para>Short.</hvfo_para>"), 400, 300);
    // The keys are taken even though there is nowhere to scroll. The cast makes a failure print
    // the key's code as a number, since these codes need not be printable characters.
    for (char Code : {kcDown, kcUp, kcPageDown, kcPageUp, kcHome, kcEnd, kcLeft, kcRight})
        EXPECT_TRUE(Key<HVFDownKeyMessage>(Code)) << int(Code);
    EXPECT_EQ(VerticalPosition(), 0);
    EXPECT_EQ(HorizontalPosition(), 0);
}

TEST_F(DocumentDisplayTest, AWheelTurnNeverScrollsMoreLinesThanTheDocumentHas)
{
    // Two line steps tall, in a view lower than that: the five lines of the turn become one.
    ShowDisplay(OneSection("<hvfo_para>A</hvfo_para><hvfo_para block_space_before='30 mm'>B</hvfo_para>"), 300, 60);
    ASSERT_TRUE(Display->IsVerticalBarShown());
    // Between 128 and 191 pixels the document holds two whole steps of 64 but not three, which is
    // the case the turn is to be cut down in. The bounds are asserted so that a change of font or
    // spacing shows up here and not as a puzzling slider position.
    const int Height = Display->GetDocumentSize().Y;
    ASSERT_GE(Height, 128);
    ASSERT_LT(Height, 192);
    HVFWheelMouseMessage Wheel(150, 30, false, false, false, true, 5);
    Host->Dispatch(Wheel);
    EXPECT_TRUE(Wheel.IsHandled());
    // The view is at most 60 pixels high, so the slider could go to 68 or further. Stopping at 64
    // therefore shows that the turn was cut to one line; five lines, 320 pixels, would have run to
    // the end of the bar.
    EXPECT_EQ(VerticalPosition(), 64);
}

TEST_F(DocumentDisplayTest, ANewDocumentStartsAtTheTopLeft)
{
    ShowDisplay(LongDocumentText(8), 400, 300);
    // Scrolled away first, so that the zero after SetDocument comes from the new document and not
    // from the start of the test.
    Display->GetVerticalScrollBar()->SetSliderPosition(300, false);
    Display->SetDocument(MakeDocument(LongDocumentText(3), "Other"));
    EXPECT_EQ(VerticalPosition(), 0);
    EXPECT_EQ(HorizontalPosition(), 0);
    EXPECT_EQ(Display->GetDocument().GetTitle(), "Other");
}

TEST_F(DocumentDisplayTest, ScrollPositionsAreTopLeftPagePointsInMillimetres)
{
    ShowDisplay(LongDocumentText(8), 400, 300);
    // Page points count upwards from the bottom edge, so the top of the page has Y equal to the
    // page height and scrolling down makes Y smaller.
    const double PageHeight = Display->GetRenderer().GetPageHeight();
    EXPECT_NEAR(Display->GetScrollPosition().Y, PageHeight, PerPixel().Y) << "the top of the page";
    Display->ScrollToPosition(0, PageHeight - 50);
    EXPECT_NEAR(Display->GetScrollPosition().Y, PageHeight - 50, PerPixel().Y);
    // Going 50 mm below the top must move the slider by 50 mm worth of pixels: at 0.25 mm a pixel
    // that would be 200. The slider holds whole pixels, hence the tolerance of one.
    EXPECT_NEAR(VerticalPosition(), 50 / PerPixel().Y, 1.0);
}

TEST_F(DocumentDisplayTest, AnAnchorScrollsItsBlockToTheTop)
{
    ShowDisplay(LongDocumentText(8), 400, 300);
    HVFO_LocateIdResult Target;
    Display->GetRenderer().LocateId("s5", Target);
    ASSERT_TRUE(Target.Found);
    Display->GoToAnchor("s5", false);
    // The rectangle's origin is its lower edge, so origin plus extent is the top of the block. The
    // display stops 1 mm above that: a block from 100 to 120 mm gives 121.
    EXPECT_NEAR(Display->GetScrollPosition().Y, Target.Rect.Origin.Y + Target.Rect.Extent.Y + 1.0,
                PerPixel().Y);
}

TEST_F(DocumentDisplayTest, LinksTheUserFollowsGoThroughTheOwnersCallbacks)
{
    ShowDisplay(LongDocumentText(8), 400, 300);
    std::vector<std::string> Calls;
    struct Recorder
    {
        std::vector<std::string>* Calls;
        void Request(const HVString& Id) { Calls->push_back("request " + std::string(Id.GetChars())); }
        void NotFound(const HVString& Id) { Calls->push_back("not found " + std::string(Id.GetChars())); }
        void Found() { Calls->push_back("found"); }
    } Owner{&Calls};

    // Without a request callback the display finds the anchor itself and tells the owner.
    Display->SetAnchorFoundCallback(Functor0(&Owner, &Recorder::Found));
    Display->SetAnchorNotFoundCallback(HVFOxHVF_AnchorCallback(&Owner, &Recorder::NotFound));
    // The callbacks get the id without the number sign, as the expected list shows for nowhere and
    // s6.
    Display->FollowLink("#s4");
    Display->FollowLink("#nowhere");
    Display->GoToAnchor("nowhere", false);   // not from the user: a beep only
    Display->FollowLink("");                  // nothing at all
    // From here on a request replaces the display's own search: s6 exists in the document, yet no
    // found call follows. A lone number sign still makes a request, with an empty id.
    Display->SetAnchorRequestCallback(HVFOxHVF_AnchorCallback(&Owner, &Recorder::Request));
    Display->FollowLink("#s6");
    Display->FollowLink("#");
    EXPECT_EQ(Calls, (std::vector<std::string>{"found", "not found nowhere", "request s6", "request "}));
}

TEST_F(DocumentDisplayTest, ALinkThatCouldStartAProgramIsRefused)
{
    ShowDisplay(LongDocumentText(2), 400, 300);
    // The targets reach a program in different ways: a file link to an executable, a bare path, a
    // document name with a quote and further words behind it, a script scheme and a batch file on
    // a server. FollowLink must throw for each of them.
    for (const char* Target : {"file:C:/Windows/notepad.exe", "C:\\Windows\\system32\\cmd.exe",
                               "file:report.html\" /c calc", "javascript:alert(1)", "ftp://example.com/run.bat"})
    {
        // Caught inside the loop, so that one target getting through does not keep the rest from
        // being tried, and so that the title of the exception can be checked.
        try
        {
            Display->FollowLink(Target);
            ADD_FAILURE() << Target << " was handed to the shell";
        }
        catch (const HVException& E)
        {
            EXPECT_EQ(E.GetTitle(), "Document not opened") << Target;
        }
    }
}

TEST_F(DocumentDisplayTest, AClickOnALinkFollowsIt)
{
    ShowDisplay(LongDocumentText(8), 400, 300);
    std::vector<std::string> Requests;
    struct Recorder
    {
        std::vector<std::string>* Requests;
        void Request(const HVString& Id) { Requests->push_back(Id.GetChars()); }
    } Owner{&Requests};
    Display->SetAnchorRequestCallback(HVFOxHVF_AnchorCallback(&Owner, &Recorder::Request));
    // Scroll the link's paragraph to the top, then find the link: the first point that answers with a target.
    const HVFRectangle Content = Display->GetContentArea();
    Display->GoToAnchor("from2", false);
    // A negative X means not found yet and also ends both loops at the first hit. The steps of 2
    // down and 4 across are small enough to land on a line of link text without asking at every
    // pixel.
    HVFPoint Link(-1, -1);
    for (int Y = Content.Origin.Y; Y < Content.GetBottomRight().Y and Link.X < 0; Y += 2)
        for (int X = Content.Origin.X; X < Content.GetBottomRight().X and Link.X < 0; X += 4)
            if (Display->GetLinkTargetAtPoint(X, Y) == "#s4")
                Link = HVFPoint(X, Y);
    ASSERT_GE(Link.X, 0) << "the link of section 2 shows";
    EXPECT_TRUE(Click(Link.X, Link.Y));
    // One click makes one request, for the id without its number sign.
    EXPECT_EQ(Requests, std::vector<std::string>{"s4"});
    EXPECT_FALSE(Click(Content.Origin.X + 1, Content.GetBottomRight().Y - 1)) << "a press beside any link is not taken";
}

TEST(HVFOxHVF_DocumentDisplayGlyph, TheExportProposesTheTitleAsAFileName)
{
    // The slash and the colon are dropped, and so is the dot with what follows it: a/b:c.d loses
    // its d as well. Spaces stay, as in the annual report below, and an empty title falls back to
    // a fixed name.
    EXPECT_EQ(HVFOxHVF_GetExportFileNameProposal("a/b:c.d"), "abc");
    EXPECT_EQ(HVFOxHVF_GetExportFileNameProposal(""), "Report");
    EXPECT_EQ(HVFOxHVF_GetExportFileNameProposal("Annual \"Report\" <2026>"), "Annual Report 2026");
    EXPECT_EQ(HVFOxHVF_GetExportFileNameProposal("Tab\tand|pipe?"), "Tabandpipe");
}

namespace {

// The user of the save dialog: picks filter FilterIndex (from 1) and the file name.
class ExportUser : public HVFFileDialogService
{
public:
    // Installs itself as the dialog service and remembers the one before, which the destructor
    // puts back. Objects of this class must therefore end in the reverse order of their creation,
    // which the blocks in the export test ensure.
    ExportUser(DWORD aFilterIndex, const std::string& aFileName) : FilterIndex(aFilterIndex), FileName(aFileName)
    {
        Previous = HVFInstallFileDialogService(this);
    }
    ~ExportUser() override { HVFInstallFileDialogService(Previous); }

    BOOL GetSaveFileName(OPENFILENAMEW& Arguments) override
    {
        // The buffer carries the proposed name in and the answer out, so the proposal has to be
        // read before the answer overwrites it.
        Proposed = HVDescribeInCodePage(Arguments.lpstrFile).GetChars();
        Title = Arguments.lpstrTitle ? HVDescribeInCodePage(Arguments.lpstrTitle).GetChars() : "";
        // An empty name plays the user who cancels: FALSE here together with an extended error of
        // 0 is how Windows tells a cancelled dialog from a failed one.
        if (FileName.empty())
            return FALSE;
        const std::wstring Answer = HVWideFromCodePage(FileName.data(), static_cast<int>(FileName.size()));
        // The limit is the caller's buffer size in wide characters, terminator included.
        std::swprintf(Arguments.lpstrFile, Arguments.nMaxFile, L"%ls", Answer.c_str());
        Arguments.nFilterIndex = FilterIndex;
        return TRUE;
    }
    DWORD GetExtendedError() override { return 0; }

    std::string Proposed;
    std::string Title;

private:
    HVFFileDialogService* Previous;
    DWORD FilterIndex;
    std::string FileName;
};

} // namespace

TEST_F(DocumentDisplayTest, ExportWritesTheChosenKindOfFile)
{
    ShowDisplay(LongDocumentText(3), 400, 300, "Emission study");
    TestFolder Folder;
    const std::string Html = Folder / "export.html";
    const std::string Text = Folder / "export.txt";
    {
        ExportUser User(1, Html);
        EXPECT_TRUE(Key<HVFDownKeyMessage>('h', false, true, false));
        // The proposal may carry a folder. Without a backslash rfind gives npos, and adding 1
        // wraps to 0, so the whole string is compared.
        EXPECT_EQ(User.Proposed.substr(User.Proposed.rfind('\\') + 1), "Emission study");
        EXPECT_EQ(User.Title, "Export report");
    }
    // The last paragraph of the last section, so the file holds the document to its end.
    EXPECT_NE(ReadWholeFile(Html).find("Section 3 paragraph 4"), std::string::npos);
    {
        ExportUser User(3, Text);
        // The second export goes in as a command message through the host, and the third is a
        // direct call; the first came from Ctrl+H.
        HVFOxHVF_ExportDocumentCommandMessage Command;
        Host->Dispatch(Command);
        EXPECT_TRUE(Command.IsHandled());
    }
    const std::string Written = ReadWholeFile(Text);
    EXPECT_NE(Written.find("Section 2 paragraph 1"), std::string::npos);
    EXPECT_EQ(Written.find("<"), std::string::npos) << "plain text";
    {
        ExportUser User(1, "");
        EXPECT_THROW(Display->ExportDocument(), HVCancelCurrentOperationException);
    }
}

TEST_F(DocumentDisplayTest, FitToDocumentAsksForTheWidthBetweenItsNarrowestAndItsNaturalWidth)
{
    // Not made by ShowDisplay, because mode and fraction have to be set before the first layout.
    Display = new HVFOxHVF_DocumentDisplayGlyph(MakeDocument(LongDocumentText(2), "Doc"));
    Display->SetLayoutMode(HVFOxHVF_DocumentDisplayGlyph::lmFitToDocument);
    Display->SetPreferredWidthFraction(0.25);
    Show(Display, 400, 300);
    const HVFDesiredSize& Size = Display->GetDesiredSize();
    EXPECT_LE(Size.Minimum.X, Size.Natural.X);
    EXPECT_LE(Size.Natural.X, Size.Maximum.X);
    EXPECT_LT(Size.Maximum.X, HVFUnboundedLength) << "no wider than the unwrapped text";
    EXPECT_GT(Size.Natural.Y, 16);

    const ExpectedAssertions AssertionsUnderTest;
    HVFOxHVF_DocumentDisplayGlyph Unknown(MakeDocument(LongDocumentText(2), "Doc"));
    // An unknown mode is accepted here and fails an assertion once the sizes are computed. The
    // fraction is checked in its setter, which refuses 0 and anything as large as 1.5.
    Unknown.SetLayoutMode(7);
    EXPECT_THROW(Unknown.ComputeDesiredSizes(), HVFailedAssertion);
    EXPECT_THROW(Unknown.SetPreferredWidthFraction(0.0), HVFailedAssertion);
    EXPECT_THROW(Unknown.SetPreferredWidthFraction(1.5), HVFailedAssertion);
}

// A table wider than the view (as a report's tables are on a screen of many dots per inch, where the view holds
// fewer millimetres) is scrolled to sideways; the paragraphs around it still wrap within the view.
TEST_F(DocumentDisplayTest, ParagraphsWrapWithinTheViewBesideATableWiderThanIt)
{
    std::string Row = "<hvfo_row>";
    // Eight words without a place to break, side by side, cannot be squeezed into 300 pixels.
    for (int Column = 0; Column < 8; ++Column)
        Row += "<hvfo_flowcell>Unbreakable" + std::to_string(Column) + "</hvfo_flowcell>";
    Row += "</hvfo_row>";
    ShowDisplay(OneSection(Section("s1", "Analysis", 3) + "<hvfo_table>" + Row + Row + "</hvfo_table>" +
                           Section("s2", "Results", 3)),
                300, 300);
    EXPECT_TRUE(Display->IsHorizontalBarShown());
    EXPECT_GT(Display->GetDocumentSize().X, Display->GetContentArea().Extent.X);
    // The formatted page is measured in millimetres, so the view's width is converted before the
    // two are compared.
    const double ViewWidth = Display->GetContentArea().Extent.X * PerPixel().X;
    const HVFO_Page& Page = *Display->GetRenderer().GetFormattedDocument().GetPage(0);
    double TextRight = 0;
    double TableRight = 0;
    for (const auto& [Text, Area] : RenderObjectsIn<HVFO_RenderObject_Text>(*Page.GetFirstTopLevelArea()))
    {
        const double Right = Area.Origin.X + Area.Extent.X;
        // True for texts that begin with the word, which tells the table's cells from the
        // paragraphs. For either group the furthest right edge is kept.
        if (std::string(Text->GetText().GetChars()).rfind("Unbreakable", 0) == 0)
            TableRight = std::max(TableRight, Right);
        else
            TextRight = std::max(TextRight, Right);
    }
    EXPECT_LE(TextRight, ViewWidth) << "the paragraphs wrap within the view";
    EXPECT_GT(TableRight, ViewWidth) << "the table runs on to the right";
}
