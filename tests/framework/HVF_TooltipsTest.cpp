// The tooltip manager over a real window whose keyboard focus the test decides: the pointer is reported to the
// manager as the window's mouse-move handler would, and the tests wait in a message loop for its timers.
#include "lib/framework/HVF_Tooltips.h"

#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_TooltipsMessage.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_WindowKinds.h"

#include "lib/core/HV_Timer.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Answers the manager's question for a tooltip with a fixed text. The delay of 10 milliseconds
// keeps the waits in these tests short.
class TooltipGlyph : public DrawableGlyph
{
public:
    explicit TooltipGlyph(const char* aText, bool aAtRequestedPosition = false)
        : Text(aText), AtRequestedPosition(aAtRequestedPosition)
    {
    }

    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override
    {
        Glyph::HandleGenericMessage(Message, Phase);
        auto* Tooltip = dynamic_cast<HVFTooltipsMessage*>(&Message);
        // Other messages give a null cast and end here. Of the two phases only the true one
        // answers, and an answer already given by another glyph is left alone.
        if (not Tooltip or not Phase or Tooltip->IsHandled())
            return;
        Tooltip->SetText(Text);
        Tooltip->SetDelay(10);
        if (AtRequestedPosition)
            Tooltip->SetPosition(HVFPoint(500, 400));
        Tooltip->SetHandled();
    }

private:
    // Holds the pointer, not a copy, so the text must outlive the glyph; the string literals
    // passed here do.
    const char* Text;
    bool AtRequestedPosition;
};

// Targets A, B and C side by side in the left three quarters; the last quarter has no tooltip.
class TargetsGlyph : public DrawableGlyph
{
public:
    TargetsGlyph()
    {
        AddChild(new TooltipGlyph("Tooltip A"));
        AddChild(new TooltipGlyph("Tooltip B"));
        AddChild(new TooltipGlyph("Tooltip C", true));
    }
    void ComputeDesiredSize() override
    {
        const HVFPoint Size(400, 200);
        DesiredSize = HVFDesiredSize(Size, Size, Size);
    }
    void Layout() override
    {
        int X = 0;
        // X runs through 0, 100 and 200, so the points 50, 150 and 250 used by the tests hit A, B
        // and C, and 350 hits no child.
        for (Glyph* Child = GetFirstChild(); Child; Child = Child->GetNextSibling(), X += 100)
            PlaceChild(Child, HVFRectangle(X, 0, 100, 200));
    }
};

// Replaces the focus query with a flag, so the results do not hang on which window the desktop has
// activated.
class FocusWindow : public HVFTransientWindow
{
public:
    using HVFTransientWindow::HVFTransientWindow;
    bool Focused = true;
    bool HasFocus() override { return Focused; }
};

// Screen position of the window. Tooltip rectangles are read in screen coordinates, so a test adds
// these to a client point before comparing.
constexpr int WindowX = 100;
constexpr int WindowY = 100;

class TooltipsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        HVFRefreshMetrics();
        HVTimerStage(1);
        OpenWindow();
    }
    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too, when no stage was entered and no window opened.
        if (not IsSkipped())
        {
            // The manager is reset while the window still exists, and the timers go last, after
            // everything that may use them.
            HVFResetTooltips();
            if (Window)
                Window->Destroy();
            HVTimerStage(11);
        }
    }

    void OpenWindow()
    {
        Window = new FocusWindow(std::make_unique<TopLevelGlyph>(new TargetsGlyph));
        Window->Create(HVFRectangle(WindowX, WindowY, 400, 200));
        Window->Show(SW_SHOWNOACTIVATE);
    }

    // The pointer at a point of the window's client area.
    void MoveTo(int X, int Y) { HVFTrackTooltip(X, Y, Window->GetTopLevelGlyph()); }

    // Dispatches messages until the manager is in the state; false after five seconds.
    static bool AwaitState(HVFTooltipState Wanted)
    {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
        // it gives 512.
        const DWORD Start = GetTickCount();
        while (HVFGetTooltipState() != Wanted)
        {
            if (GetTickCount() - Start > 5000)
                return false;
            // Sleeps until a message arrives, but at most 50 milliseconds, so the deadline is
            // checked even when nothing comes.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG Message;
            // Empties the queue before the next wait, because that wait wakes for new input and
            // not for messages already seen and left behind.
            while (PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&Message);
        }
        return true;
    }

    // An empty string means no tooltip window, "?" one whose content is not the expected display
    // glyph.
    static std::string ShownText()
    {
        HVFWindow* Tooltip = HVFGetTooltipWindow();
        if (not Tooltip)
            return "";
        auto* Display = dynamic_cast<HVFTooltipDisplayGlyph*>(Tooltip->GetTopLevelGlyph()->GetFirstChild());
        return Display ? Display->GetText().GetChars() : "?";
    }

    // Call only while a tooltip shows: the window pointer is used without a null check.
    static RECT ShownRectangle()
    {
        RECT R = {};
        GetWindowRect(HVFGetTooltipWindow()->GetWindowHandle(), &R);
        return R;
    }

    FocusWindow* Window = nullptr;
};

TEST_F(TooltipsTest, RestingOverATargetShowsItsTooltipUnderThePointerAndTheNextTargetsAtOnce)
{
    MoveTo(50, 100);
    EXPECT_EQ(HVFGetTooltipState(), tsWaiting);
    EXPECT_EQ(HVFGetTooltipWindow(), nullptr);
    ASSERT_TRUE(AwaitState(tsShowing));
    EXPECT_EQ(ShownText(), "Tooltip A");
    const RECT R = ShownRectangle();
    const int PointerX = WindowX + 50;
    const int PointerY = WindowY + 100;
    // Halving an odd sum drops half a pixel, so the centre may be one off.
    EXPECT_LE(std::abs((R.left + R.right) / 2 - PointerX), 1);
    EXPECT_GT(R.top, PointerY);

    // Moving over the same target keeps the tooltip.
    MoveTo(60, 110);
    EXPECT_EQ(ShownText(), "Tooltip A");

    // Off the target it goes; the next target met within the grace time shows at once.
    MoveTo(350, 100);
    // Checked without a message loop: the move itself changes the state before it returns. No
    // message is dispatched until B shows, either.
    EXPECT_EQ(HVFGetTooltipState(), tsGrace);
    EXPECT_EQ(HVFGetTooltipWindow(), nullptr);
    MoveTo(150, 100);
    EXPECT_EQ(HVFGetTooltipState(), tsShowing);
    EXPECT_EQ(ShownText(), "Tooltip B");
}

TEST_F(TooltipsTest, WithoutTheFocusNoTooltipShowsUntilThePointerHasLeftTheTarget)
{
    Window->Focused = false;
    MoveTo(50, 100);
    // The focus counts when the wait ends, not when it starts, so the state is first waiting and
    // then dismissed.
    ASSERT_TRUE(AwaitState(tsDismissed));
    EXPECT_EQ(HVFGetTooltipWindow(), nullptr);
    Window->Focused = true;
    // Regaining the focus is not enough while the pointer stays on the same target.
    MoveTo(55, 100);
    EXPECT_EQ(HVFGetTooltipState(), tsDismissed);

    MoveTo(350, 100);
    MoveTo(50, 100);
    EXPECT_EQ(HVFGetTooltipState(), tsWaiting);
    ASSERT_TRUE(AwaitState(tsShowing));
    EXPECT_EQ(ShownText(), "Tooltip A");
}

TEST_F(TooltipsTest, AKeyHidesTheTooltipAtOnceAndOnlyAnotherTargetBringsOneBack)
{
    MoveTo(50, 100);
    ASSERT_TRUE(AwaitState(tsShowing));
    // A sent message is handled before the call returns, so the state can be checked at once.
    // Shift types nothing and still dismisses.
    SendMessageA(Window->GetWindowHandle(), WM_KEYDOWN, VK_SHIFT, 0);
    EXPECT_EQ(HVFGetTooltipState(), tsDismissed);
    EXPECT_EQ(HVFGetTooltipWindow(), nullptr);
    MoveTo(50, 100);
    EXPECT_EQ(HVFGetTooltipState(), tsDismissed);

    // Dismissed has no grace time, so B must go through its own wait.
    MoveTo(150, 100);
    ASSERT_TRUE(AwaitState(tsShowing));
    EXPECT_EQ(ShownText(), "Tooltip B");
}

TEST_F(TooltipsTest, ARequestedPositionPutsTheTextExactlyThere)
{
    // Target C asks for (500, 400). With the margin taken off, the window's corner is expected at
    // (497, 397).
    MoveTo(250, 100);
    ASSERT_TRUE(AwaitState(tsShowing));
    const RECT R = ShownRectangle();
    // Three pixels of margin: two of spacing and the frame's one.
    EXPECT_EQ(R.left, 500 - 3);
    EXPECT_EQ(R.top, 400 - 3);
}

TEST_F(TooltipsTest, ATargetWhoseWindowWentWhileWaitingGetsNoTooltip)
{
    MoveTo(50, 100);
    Window->Destroy();
    // Cleared so that TearDown does not destroy the window a second time.
    Window = nullptr;
    // The wait still has to end by itself, in the same state as for a window without focus.
    ASSERT_TRUE(AwaitState(tsDismissed));
    EXPECT_EQ(HVFGetTooltipWindow(), nullptr);
}

} // namespace
