// The drawn buttons: their sizes round the caption or bitmap, the pressed and focused look, mnemonics that click
// on the next idle step, tooltips and callbacks.
#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MessageRouter.h"
#include "lib/gui/HVF_Mnemonic.h"
#include "lib/gui/HVF_TooltipsMessage.h"

#include "tests/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Lays buttons out in a host, sends them mouse, mnemonic and tooltip messages, and checks their
// sizes, the host's recorded notifications and the painted pixels. A mnemonic works in two stages:
// the query is answered at once, but the click waits for the idle cycle, so notifications must be
// read after RunIdleCycle.
class StandardButtonTest : public ControlTest
{
};

TEST_F(StandardButtonTest, SizesGrowByFrameAndMargins)
{
    auto* Text = new StandardTextButtonGlyph("&Cancel", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    auto* Bitmap = new StandardBitmapButtonGlyph("HVF_CloseButtonBitmap", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    auto* Row = new RowGlyph();
    Row->Append(Text);
    Row->Append(Bitmap);
    Show(Row, 300, 40);
    const HVFPoint Caption = HVFMeasureTextOnScreen(HVFGetFontMetric(fmControl), "&Cancel");
    // Frame and margins add 10 to each dimension of the caption, and to its maximum width too.
    // Round a bitmap they add 6: 10 + 6 = 16.
    EXPECT_EQ(Text->GetDesiredSize().Natural, HVFPoint(Caption.X + 10, Caption.Y + 10));
    EXPECT_EQ(Text->GetDesiredSize().Maximum.X, 0x3333333 + 10);
    EXPECT_EQ(Bitmap->GetDesiredSize().Natural, HVFPoint(10 + 6, 10 + 6));
    // The maximum equals the natural size, so a bitmap button does not stretch with its row.
    EXPECT_EQ(Bitmap->GetDesiredSize().Maximum, HVFPoint(16, 16));
    // Clicking a bitmap button leaves the focus where it is.
    EXPECT_TRUE(Text->GetFocusOnClickMode());
    EXPECT_FALSE(Bitmap->GetFocusOnClickMode());

    // A size set explicitly stays.
    Text->SetDesiredSize(HVFPoint(75, 23), HVFPoint(75, 23), HVFPoint(75, 23));
    // Gives the button a reason to work out its size from the caption again; the explicit 75 by 23
    // must survive that.
    Text->RequestRelayout();
    Host->LayOut(300, 40);
    EXPECT_EQ(Text->GetDesiredSize().Natural, HVFPoint(75, 23));
}

TEST_F(StandardButtonTest, AMnemonicFocusesAndClicksOnTheNextIdleStep)
{
    // The functor is empty, so the click shows only as a notification.
    auto* Cancel = new CallbackTextButtonGlyph("&Cancel", Functor0());
    auto* Disabled = new StandardTextButtonGlyph("&Delete", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    Disabled->SetEnabled(false);
    auto* Row = new RowGlyph();
    Row->Append(Cancel);
    Row->Append(Disabled);
    Show(Row, 300, 40);
    Host->Name.Add(Cancel, "Cancel");

    HVFMnemonicQueryMessage Query('c');
    Host->Dispatch(Query);
    ASSERT_TRUE(Query.IsHandled());
    EXPECT_EQ(Query.GetHandlingGlyph(), Cancel);
    EXPECT_TRUE(Host->Notifications.empty());
    RunIdleCycle();
    EXPECT_EQ(Host->Notifications, std::vector<std::string>{"up Cancel"});

    // The letter matches the caption of Delete, but a disabled button does not answer.
    HVFMnemonicQueryMessage Other('d');
    Host->Dispatch(Other);
    EXPECT_FALSE(Other.IsHandled());

    // A button destroyed before its queued click gets it no more.
    HVFMnemonicQueryMessage Again('C');
    Host->Dispatch(Again);
    // The click is still queued here. If it outlived its button, the idle cycle below would call
    // into a destroyed object.
    delete Host;
    Host = nullptr;
    EXPECT_NO_THROW(RunIdleCycle());
}

TEST_F(StandardButtonTest, OnlyAButtonWithATooltipTextAnswers)
{
    auto* Plain = new StandardBitmapButtonGlyph("HVF_CloseButtonBitmap", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    auto* Tipped = new StandardBitmapButtonGlyph("HVF_HelpButtonBitmap", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    Tipped->SetTooltipText("Help");
    auto* Row = new RowGlyph();
    Row->Append(Plain);
    Row->Append(Tipped);
    Show(Row, 100, 20);
    HVFTooltipsMessage Query;
    HVFTargetPointMessageRouter AtPlain(HVFPoint(5, 5));
    Host->Dispatch(Query, &AtPlain);
    EXPECT_FALSE(Query.IsHandled());
    Query.Reset();
    // The plain button takes the first 16 pixels of the row, so x = 20 lies 4 pixels inside the
    // second one.
    HVFTargetPointMessageRouter AtTipped(HVFPoint(20, 5));
    Host->Dispatch(Query, &AtTipped);
    EXPECT_TRUE(Query.IsHandled());
    EXPECT_EQ(Query.GetText(), HVString("Help"));
}

TEST_F(StandardButtonTest, CallbacksComeBeforeTheNotification)
{
    struct Counter
    {
        int Calls = 0;
        // Points to the fixture's pointer and not to the host, because Show creates the host only
        // after the callback is bound.
        ControlHost** Host;
        // A start value that the few notifications of one click cannot reach, so it cannot pass
        // for a recorded count.
        size_t NotificationsAtCall = 99;
        void Call()
        {
            ++Calls;
            NotificationsAtCall = (*Host)->Notifications.size();
        }
    } Count;
    Count.Host = &Host;
    auto* Button = new CallbackStandardBitmapButtonGlyph("HVF_CloseButtonBitmap", Functor0(&Count, &Counter::Call));
    Show(Button, 16, 16);
    Click(5, 5);
    EXPECT_EQ(Count.Calls, 1);
    EXPECT_EQ(Count.NotificationsAtCall, 1u);   // the press, not yet the release
    EXPECT_EQ(Host->Notifications.size(), 2u);
}

TEST_F(StandardButtonTest, DownAndPressedButtonsSinkTheirContent)
{
    // Painted on a memory bitmap: the caption's pixels move one step right and down when the button is down.
    auto* Button = new StandardTextButtonGlyph("X", ButtonGlyph::tmTwoState, ButtonGlyph::stUp);
    Show(Button, 40, 24);
    HDC ScreenDC = GetDC(nullptr);
    HDC Memory = CreateCompatibleDC(ScreenDC);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would lose the colours compared below.
    HBITMAP Bitmap = CreateCompatibleBitmap(ScreenDC, 40, 24);
    SelectObject(Memory, Bitmap);
    const auto Paint = [&] {
        HVFCanvas Canvas(Memory, nullptr, false);
        Host->Paint(Canvas);
    };
    // The top-left corner of the caption's pixels inside the face.
    const auto CaptionCorner = [&] {
        const COLORREF Face = HVFGetColorMetric(cm3DFace).GetCOLORREF();
        // Starts outside the 40 by 24 bitmap, so the first caption pixel found replaces it; 99, 99
        // would mean that none was found.
        HVFPoint Corner(99, 99);
        // Leaves out 4 pixels on each side, so that the frame, which also differs from the face
        // colour, is not taken for the caption.
        for (int Y = 4; Y < 20; ++Y)
            for (int X = 4; X < 36; ++X)
                if (GetPixel(Memory, X, Y) != Face)
                {
                    Corner.X = std::min<long>(Corner.X, X);
                    Corner.Y = std::min<long>(Corner.Y, Y);
                }
        return Corner;
    };
    Paint();
    const HVFPoint Up = CaptionCorner();
    Button->SetState(ButtonGlyph::stDown, false);
    // The bitmap is not cleared in between, so this paint must also cover the old caption; remains
    // of it would hold the corner at Up.
    Paint();
    EXPECT_EQ(CaptionCorner(), HVFPoint(Up.X + 1, Up.Y + 1));
    // The context goes first, because a bitmap cannot be deleted while it is selected into one.
    DeleteDC(Memory);
    DeleteObject(Bitmap);
    ReleaseDC(nullptr, ScreenDC);
}

} // namespace
