// Drags run in a real window, driven by a scripted message loop: the script feeds the library messages and the
// Win32 messages that a user's mouse and keys would, then the loop checks that the drag asked it to end.
#include "lib/controls/HVF_AppWideDragOperation.h"
#include "lib/controls/HVF_RectangleDragOperations.h"
#include "lib/controls/HVF_SeparatorDragOperations.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_MouseCapture.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Win32.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// The root of a tree shown in a popup window at (100, 200), 300 by 200 pixels.
class WindowRootGlyph : public RecordingGlyph
{
public:
    // The window is created without WS_VISIBLE, so it stays hidden until a test shows it. The tree
    // matches it pixel for pixel: window point (0, 0) is screen point (100, 200), the offset that
    // the mouse helpers subtract.
    explicit WindowRootGlyph(CallLog& Log) : RecordingGlyph("W", Log)
    {
        Handle = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 100, 200, 300, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        Place(0, 0, 300, 200);
    }
    ~WindowRootGlyph() override { DestroyWindow(Handle); }
    HWND GetHandle() const { return Handle; }

protected:
    HWND GetBoundWindowHandle() const override { return Handle; }

private:
    HWND Handle;
};

// Builds a fresh window, tree and scripted loop for each test. Root fills the window; Target
// covers its right half, screen x 250 to 400. A test puts the pointer at the grab point,
// constructs a drag, stores a script in Loop and calls Run, which returns once the script has
// played the rest of the gesture.
class DragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        HVFRefreshMetrics();
        Root = new WindowRootGlyph(Log);
        Target = new RecordingGlyph("T", Log);
        Root->AddChild(Target);
        Target->Place(150, 0, 150, 200);
        // Drags started from here on run their message loop through Loop. The earlier services are
        // kept, because Loop dies with the fixture and must not stay installed.
        Previous = HVFInstallApplicationServices(&Loop);
    }
    void TearDown() override
    {
        // Googletest calls TearDown even when SetUp skipped the test. Root is then still null and
        // no services were replaced, so there is nothing to undo.
        if (not Root)
            return;
        HVFInstallApplicationServices(Previous);
        delete Root;
        // The cursor clip belongs to the desktop and not to the window. Lifting it here keeps a
        // drag that stopped halfway from confining the pointer for later tests.
        ClipCursor(nullptr);
    }

    // Library mouse messages at a screen point, as the window procedure would make them.
    template <class MouseMessage>
    void Mouse(int ScreenX, int ScreenY)
    {
        // The real pointer moves along with the message, so both name the same point. Windows
        // keeps SetCursorPos inside the active clip rectangle, so scripts should aim within the
        // limits of the drag.
        SetCursorPos(ScreenX, ScreenY);
        MouseMessage M(ScreenX - 100, ScreenY - 200, false, false, false);
        Root->Dispatch(M);
        // The message must come back handled although no glyph handles it: the running drag takes
        // it.
        EXPECT_TRUE(M.IsHandled());
    }
    void Raw(UINT Message, WPARAM W = 0)
    {
        // Calls the hooks directly instead of posting, so the window procedure does not see the
        // message and its effect is there when Raw returns.
        HVFRunRawMessageHooks(HVFRawMessage{Root->GetHandle(), Message, W, 0});
    }

    CallLog Log;
    WindowRootGlyph* Root = nullptr;
    RecordingGlyph* Target = nullptr;
    ScriptedLoop Loop;
    HVFApplicationServices* Previous = nullptr;
};

struct SeparatorResult
{
    // -1 is no position used by these tests, so a report that did not come cannot pass for a real
    // one. Calls likewise exposes a second report.
    long Position = -1;
    int Calls = 0;
    bool Cancelled = false;
    void Report(HVFCoordinate P, bool C)
    {
        Position = P;
        Cancelled = C;
        ++Calls;
    }
};

TEST_F(DragTest, SeparatorFollowsThePointerWithinItsLimits)
{
    SetCursorPos(150, 250);
    SeparatorResult Result;
    // The separator starts at 148 and is 4 wide; the pointer at 150 holds it 2 pixels in. That
    // grab offset stays fixed for the whole drag.
    HVFVerticalSeparatorDragOperation Drag(Root, 148, 4, HVFRectangle(100, 0, 300, 500),
                                           HVFSeparatorDragCallback(&Result, &SeparatorResult::Report));
    Loop.Script = [&] {
        EXPECT_EQ(HVFDragOperation::GetCurrentDragOperation(), &Drag);
        EXPECT_TRUE(Root->HaveCapturedMouse());
        RECT Clip;
        GetClipCursor(&Clip);
        // The separator may lie from 100 to 396, since its 4 pixels must end by 400. With the grab
        // offset of 2 the pointer may go from 102 to 398, and the right side of a clip rectangle
        // is exclusive, hence 399.
        EXPECT_EQ(Clip.left, 102);
        EXPECT_EQ(Clip.right, 399);
        Mouse<HVFMoveMouseMessage>(398, 250);
        EXPECT_EQ(Drag.GetSeparatorPosition(), 396);
        EXPECT_EQ(Drag.GetFeedbackBoundingBox(), HVFRectangle(396, 0, 4, 500));
        Mouse<HVFLeftUpMouseMessage>(398, 250);
    };
    Drag.Run();
    EXPECT_EQ(Result.Calls, 1);
    EXPECT_EQ(Result.Position, 396);
    EXPECT_FALSE(Result.Cancelled);
    // Everything let go, and no glyph saw a mouse message.
    EXPECT_EQ(HVFDragOperation::GetCurrentDragOperation(), nullptr);
    EXPECT_FALSE(MouseIsCaptured());
    EXPECT_FALSE(HVFAnyRawMessageHooks());
    // This far-off empty rectangle is what the box reads when no feedback is showing.
    EXPECT_EQ(Drag.GetFeedbackBoundingBox(), HVFRectangle(-9999, -9999, 0, 0));
    EXPECT_EQ(Log.Trail(), "");
}

TEST_F(DragTest, ReleaseWithoutMoveReportsTheStart)
{
    SetCursorPos(200, 300);
    SeparatorResult Result;
    // The pointer at y 300 holds the separator at 295 with an offset of 5. Releasing at 300 must
    // therefore report 295 again and not the pointer's own 300.
    HVFHorizontalSeparatorDragOperation Drag(Root, 295, 3, HVFRectangle(0, 200, 500, 200),
                                             HVFSeparatorDragCallback(&Result, &SeparatorResult::Report));
    Loop.Script = [&] { Mouse<HVFLeftUpMouseMessage>(200, 300); };
    Drag.Run();
    EXPECT_EQ(Result.Position, 295);
    EXPECT_FALSE(Drag.IsCancelled());
}

TEST_F(DragTest, KeysMenusAndSecondButtonsCancel)
{
    const UINT Cancelling[] = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_KILLFOCUS, WM_NCLBUTTONDOWN, WM_INITMENUPOPUP,
                               WM_ACTIVATEAPP, WM_RBUTTONDOWN, WM_MOUSEWHEEL};
    for (UINT Message : Cancelling)
    {
        SetCursorPos(200, 300);
        SeparatorResult Result;
        HVFVerticalSeparatorDragOperation Drag(Root, 200, 2, HVFRectangle(100, 200, 300, 200),
                                               HVFSeparatorDragCallback(&Result, &SeparatorResult::Report));
        Loop.Script = [&] {
            Mouse<HVFMoveMouseMessage>(220, 300);
            // The key code matters for the two key messages; the others get it merely because they
            // share this call.
            Raw(Message, VK_ESCAPE);
        };
        Drag.Run();
        EXPECT_TRUE(Result.Cancelled) << Message;
        // A cancelled drag still reports the last position, here 220, and not the start at 200. A
        // receiver has to look at the cancelled flag before using the position.
        EXPECT_EQ(Result.Position, 220) << Message;
        EXPECT_FALSE(HVFAnyRawMessageHooks());
    }
}

TEST_F(DragTest, APaintUnderTheFeedbackHidesItFirst)
{
    ShowWindow(Root->GetHandle(), SW_SHOWNA);
    // Showing the window invalidates it. Without this the whole client area would be pending, and
    // the first paint below would already lie under the feedback.
    ValidateRect(Root->GetHandle(), nullptr);
    SetCursorPos(200, 300);
    HVFVerticalSeparatorDragOperation Drag(Root, 200, 2, HVFRectangle(100, 200, 300, 200));
    Loop.Script = [&] {
        Mouse<HVFMoveMouseMessage>(220, 300);
        // A paint elsewhere leaves the feedback; one under it takes it away until the next move.
        const RECT Elsewhere = {0, 0, 10, 10};
        InvalidateRect(Root->GetHandle(), &Elsewhere, FALSE);
        Raw(WM_PAINT);
        EXPECT_EQ(Drag.GetFeedbackBoundingBox(), HVFRectangle(220, 200, 2, 200));
        // The feedback at screen x 220 to 222 is at 120 to 122 in client coordinates, inside this
        // rectangle's 115 to 125.
        const RECT Under = {115, 50, 125, 60};
        InvalidateRect(Root->GetHandle(), &Under, FALSE);
        Raw(WM_PAINT);
        EXPECT_EQ(Drag.GetFeedbackBoundingBox(), HVFRectangle(-9999, -9999, 0, 0));
        // Raw does not really paint, so the invalid area remains until it is validated here. The
        // next move then shows the feedback with nothing pending beneath it.
        ValidateRect(Root->GetHandle(), nullptr);
        Mouse<HVFMoveMouseMessage>(221, 300);
        EXPECT_EQ(Drag.GetFeedbackBoundingBox(), HVFRectangle(221, 200, 2, 200));
        Mouse<HVFLeftUpMouseMessage>(221, 300);
    };
    Drag.Run();
    EXPECT_EQ(Drag.GetSeparatorPosition(), 221);
}

// The wheel-button autoscroll's kind of drag: a click near the start leaves it running until the next press.
class ClickTolerantDrag : public HVFDragOperation
{
public:
    explicit ClickTolerantDrag(Glyph* G) : HVFDragOperation(G) { SetClickTolerant(true); }
    using HVFDragOperation::IsWaitingForPress;
};

TEST_F(DragTest, ClickTolerantDragWaitsForThePress)
{
    SetCursorPos(200, 300);
    ClickTolerantDrag Near(Root);
    Loop.Script = [&] {
        // This release is 3 and 4 pixels off, the later one 5 and 0. In a straight line both are 5
        // pixels from the start, so the offset along each axis decides: 4 still counts as a click,
        // 5 ends the drag at once.
        Mouse<HVFMiddleUpMouseMessage>(203, 296);
        EXPECT_TRUE(Near.IsWaitingForPress());
        EXPECT_FALSE(Loop.ExitAsked);
        // While the drag waits, a left press ends it normally; it is not taken as a cancel.
        Raw(WM_LBUTTONDOWN);
    };
    Near.Run();
    EXPECT_FALSE(Near.IsCancelled());

    SetCursorPos(200, 300);
    ClickTolerantDrag Far(Root);
    Loop.Script = [&] { Mouse<HVFMiddleUpMouseMessage>(205, 300); };
    Far.Run();
    EXPECT_FALSE(Far.IsCancelled());
    EXPECT_FALSE(Far.IsWaitingForPress());
}

// Records the notifications as letters: S started, M moved, C cancelled, F finished. Registration
// lasts as long as the object, unless it leaves early from within a notification.
class Watcher : public HVFDragOperationHookInterface
{
public:
    std::string Events;
    bool LeaveWhenFinished = false;
    Watcher() { HVFDragOperation::AddHook(this); }
    ~Watcher()
    {
        // Removing a hook that is no longer registered throws, and an exception from a destructor
        // would end the program.
        if (not Left)
            HVFDragOperation::RemoveHook(this);
    }
    void HandleDragStarted() override { Events += "S"; }
    void HandleDragMouseMoved(const HVFPoint&) override { Events += "M"; }
    void HandleDragFinished(bool Cancelled) override
    {
        Events += Cancelled ? "C" : "F";
        if (LeaveWhenFinished)
        {
            // Changes the hook list while the drag is still notifying from it. The other watcher
            // must get its own letter all the same.
            HVFDragOperation::RemoveHook(this);
            Left = true;
        }
    }

private:
    bool Left = false;
};

TEST_F(DragTest, WatchersSeeEveryDragAndMayLeaveWhileNotified)
{
    const ExpectedAssertions AssertionsUnderTest;
    Watcher First, Second;
    First.LeaveWhenFinished = true;
    SetCursorPos(200, 300);
    HVFDragOperation Drag(Root);
    Loop.Script = [&] {
        Mouse<HVFMoveMouseMessage>(210, 300);
        Raw(WM_KEYDOWN, VK_ESCAPE);
    };
    Drag.Run();
    EXPECT_EQ(First.Events, "SMC");
    EXPECT_EQ(Second.Events, "SMC");
    EXPECT_THROW(HVFDragOperation::RemoveHook(&First), HVException);
}

// A result handler that fails.
class FailingDrag : public HVFDragOperation
{
public:
    using HVFDragOperation::HVFDragOperation;

protected:
    void Cust_ReportResult(bool) override { throw std::runtime_error("result refused"); }
};

// The exception leaves Run, but the current drag, the mouse capture and the raw hooks must be
// released on the way out. A current-drag pointer left behind would point at a local object that
// is gone.
TEST_F(DragTest, AFailingResultStillLetsGoOfEverything)
{
    SetCursorPos(200, 300);
    FailingDrag Drag(Root);
    Loop.Script = [&] { Mouse<HVFLeftUpMouseMessage>(200, 300); };
    EXPECT_THROW(Drag.Run(), std::runtime_error);
    EXPECT_EQ(HVFDragOperation::GetCurrentDragOperation(), nullptr);
    EXPECT_FALSE(MouseIsCaptured());
    EXPECT_FALSE(HVFAnyRawMessageHooks());
    // The next drag runs.
    HVFDragOperation Next(Root);
    // Sends key code 0, so a key other than Escape cancels too.
    Loop.Script = [&] { Raw(WM_KEYDOWN); };
    Next.Run();
    EXPECT_TRUE(Next.IsCancelled());
}

struct RectangleResult
{
    HVFRectangle R;
    bool Cancelled = false;
    void Report(HVFCoordinate X, HVFCoordinate Y, HVFCoordinate W, HVFCoordinate H, bool C)
    {
        R = HVFRectangle(X, Y, W, H);
        Cancelled = C;
    }
};

TEST_F(DragTest, SizingByTheLeftEdgeStopsAtTheMinimum)
{
    // A 200-wide box at 150; the pointer grabs its left edge.
    SetCursorPos(150, 300);
    RectangleResult Result;
    // The box spans x 150 to 350 and may shrink to 50 by 20. The pointer is exactly on the left
    // edge, so the limits of the edge, 100 and 350 - 50 = 300, are also those of the pointer.
    HVFRectangleSizeDragOperation Drag(Root, HVFRectangle(150, 250, 200, 100),
                                       HVFRectangleSizeDragOperation::ecLeft, 2, 2, 50, 20,
                                       HVFRectangle(100, 200, 300, 200),
                                       HVFRectangleDragCallback(&Result, &RectangleResult::Report));
    Loop.Script = [&] {
        RECT Clip;
        GetClipCursor(&Clip);
        EXPECT_EQ(Clip.left, 100);
        EXPECT_EQ(Clip.right, 301);  // the left edge stops 50 pixels before the right one, at 300
        Mouse<HVFMoveMouseMessage>(300, 300);
        Mouse<HVFLeftUpMouseMessage>(300, 300);
    };
    Drag.Run();
    // The right edge stays put: 300 + 50 is still 350. Height and top do not change when the left
    // edge is dragged.
    EXPECT_EQ(Result.R, HVFRectangle(300, 250, 50, 100));
    EXPECT_FALSE(Result.Cancelled);
}

TEST_F(DragTest, MovedBoxWithoutRoomCannotMove)
{
    SetCursorPos(150, 250);
    RectangleResult Result;
    // The box fills its limits completely, so the pointer is confined to the single pixel where it
    // grabbed.
    HVFRectangleLocationDragOperation Drag(Root, HVFRectangle(120, 220, 100, 50), 2, 2,
                                           HVFRectangle(120, 220, 100, 50),
                                           HVFRectangleDragCallback(&Result, &RectangleResult::Report));
    Loop.Script = [&] {
        RECT Clip;
        GetClipCursor(&Clip);
        EXPECT_EQ(Clip.left, 150);
        EXPECT_EQ(Clip.right, 151);
        EXPECT_EQ(Clip.top, 250);
        EXPECT_EQ(Clip.bottom, 251);
        Mouse<HVFLeftUpMouseMessage>(150, 250);
    };
    Drag.Run();
    EXPECT_EQ(Result.R, HVFRectangle(120, 220, 100, 50));
}

// The codes run clockwise from 0 at the top left corner to 7 at the left edge, corners even and
// edges odd. No window is involved, so this test also runs without a display.
TEST(DragEdgeCodeTest, BorderZonesGiveEdgeCodes)
{
    const ExpectedAssertions AssertionsUnderTest;
    const HVFRectangle R(0, 0, 100, 50);
    struct
    {
        long X, Y;
        unsigned Code;
    } Cases[] = {{1, 1, 0}, {50, 1, 1}, {98, 2, 2}, {99, 25, 3}, {99, 49, 4}, {50, 48, 5}, {0, 49, 6}, {2, 25, 7}};
    for (const auto& Case : Cases)
        EXPECT_EQ(HVFRectangleSizeDragOperation::GetEdgeCode(R, 5, 5, Case.X, Case.Y), Case.Code)
            << Case.X << "," << Case.Y;
    // The middle zone takes the nearest edge.
    const struct
    {
        long X, Y;
        // At (50, 25), halfway down the box, the bottom edge wins over the top.
        unsigned Code;
    } Middle[] = {{6, 25, 7}, {93, 25, 3}, {50, 6, 1}, {50, 43, 5}, {50, 25, 5}};
    for (const auto& Case : Middle)
        EXPECT_EQ(HVFRectangleSizeDragOperation::GetEdgeCode(R, 5, 5, Case.X, Case.Y), Case.Code)
            << Case.X << "," << Case.Y;
}

// A drop target that accepts in its box and counts drops; it can be told not to mark drops handled.
class DropTarget : public RecordingGlyph
{
public:
    using RecordingGlyph::RecordingGlyph;
    int Queries = 0;
    int Drops = 0;
    bool HandleDrops = true;
    // Answers the n-th query (counting from 1) or the drop by throwing.
    int FailQuery = 0;
    bool FailDrop = false;

    void HandleGenericMessage(HVFGenericMessage& M, bool Phase) override
    {
        auto* Drag = dynamic_cast<HVFDragOperationMessage*>(&M);
        // Acts in one of the two passes, so that a message is counted once, and leaves alone what
        // another glyph has already handled.
        if (not Drag or Phase or M.IsHandled())
            return;
        EXPECT_NE(Drag->GetContext(), nullptr);
        if (Drag->GetOperation() == HVFDragOperationMessage::opQuery)
        {
            // Counts before comparing, so a failing query is included and the default FailQuery of
            // 0 matches none.
            if (++Queries == FailQuery)
                throw std::runtime_error("query refused");
            Drag->GetContext()->AddDottedFrame(GlyphToScreenCoords(GetLocalBoundingBox()), 2, 2);
            // Marking the query handled is how a target accepts; a release where no target does so
            // brings no drop.
            M.SetHandled();
        }
        else
        {
            // Counted before the possible throw, so a failed drop still shows as attempted.
            ++Drops;
            if (FailDrop)
                throw std::runtime_error("drop refused");
            if (HandleDrops)
                M.SetHandled();
        }
    }
};

TEST_F(DragTest, DropsGoOnlyWhereTheReleaseIsAccepted)
{
    DropTarget* Drop = new DropTarget("D", Log);
    Root->AddChild(Drop);
    // On the screen this is x 100 to 200 and y 200 to 300: (130, 230) is inside, (300, 230) is
    // outside.
    Drop->Place(0, 0, 100, 100);
    Target->HandleInPass = 0;

    // Released over the target: one query per move, then a last query and the drop.
    SetCursorPos(120, 220);
    HVFAppWideDragOperation OnTarget(Target);
    Loop.Script = [&] {
        Mouse<HVFMoveMouseMessage>(130, 230);
        EXPECT_EQ(OnTarget.GetFeedbackBoundingBox(), HVFRectangle(100, 200, 100, 100));
        Mouse<HVFLeftUpMouseMessage>(130, 230);
    };
    OnTarget.Run();
    EXPECT_EQ(Drop->Queries, 2);
    EXPECT_EQ(Drop->Drops, 1);
    // The shared message comes back clean for the next drag.
    EXPECT_EQ(OnTarget.GetDragOperationMessage()->GetContext(), nullptr);

    // Released elsewhere: nothing dropped. Cancelled: no last query either.
    Drop->Queries = Drop->Drops = 0;
    HVFAppWideDragOperation Elsewhere(Target);
    Loop.Script = [&] {
        Mouse<HVFMoveMouseMessage>(130, 230);
        Mouse<HVFMoveMouseMessage>(300, 230);
        // The frame came from the target's answer to the previous move. Nothing accepts at the new
        // point, so it disappears.
        EXPECT_EQ(Elsewhere.GetFeedbackBoundingBox(), HVFRectangle(-9999, -9999, 0, 0));
        Mouse<HVFLeftUpMouseMessage>(300, 230);
    };
    Elsewhere.Run();
    // The one query is from the first move; the second move and the release are outside the
    // target.
    EXPECT_EQ(Drop->Queries, 1);
    EXPECT_EQ(Drop->Drops, 0);

    HVFAppWideDragOperation Cancelled(Target);
    Loop.Script = [&] {
        Mouse<HVFMoveMouseMessage>(130, 230);
        Raw(WM_KEYDOWN, VK_ESCAPE);
    };
    Cancelled.Run();
    // The counter was not reset after the previous drag: 1 from there plus 1 for this move. The
    // cancel adds none.
    EXPECT_EQ(Drop->Queries, 2);
    EXPECT_EQ(Drop->Drops, 0);
}

// A program that lags behind the hand handles the release when the pointer has moved on: the drop goes where the
// button was let go, as the release says, not where the pointer is by then.
TEST_F(DragTest, ADropGoesWhereTheButtonWasLetGoThoughThePointerHasMovedOn)
{
    DropTarget* Drop = new DropTarget("D", Log);
    Root->AddChild(Drop);
    Drop->Place(0, 0, 100, 100);
    Target->HandleInPass = 0;
    // Unlike Mouse, this puts the pointer somewhere other than the point in the message, so the
    // outcome shows which of the two the drag uses.
    const auto ReleaseAt = [&](int ScreenX, int ScreenY, int PointerX, int PointerY) {
        HVFLeftUpMouseMessage Up(ScreenX - 100, ScreenY - 200, false, false, false);
        SetCursorPos(PointerX, PointerY);
        Root->Dispatch(Up);
    };

    SetCursorPos(120, 220);
    HVFAppWideDragOperation OntoTarget(Target);
    // No move comes first, so the query made at the release must be enough to find the target.
    Loop.Script = [&] { ReleaseAt(130, 230, 300, 230); };
    OntoTarget.Run();
    EXPECT_EQ(Drop->Drops, 1);

    Drop->Queries = Drop->Drops = 0;
    HVFAppWideDragOperation Elsewhere(Target);
    Loop.Script = [&] { ReleaseAt(300, 230, 130, 230); };
    Elsewhere.Run();
    EXPECT_EQ(Drop->Drops, 0);
}

TEST_F(DragTest, ATargetFailingTheLastQueryGetsNoDropAndAFailingDropReachesTheCaller)
{
    DropTarget* Drop = new DropTarget("D", Log);
    Root->AddChild(Drop);
    Drop->Place(0, 0, 100, 100);
    // The script keeps a reference to the parameter Drag, which is valid because Run plays the
    // script before this call returns.
    const auto DragOntoTarget = [&](HVFAppWideDragOperation& Drag) {
        SetCursorPos(120, 220);
        Loop.Script = [&] {
            Mouse<HVFMoveMouseMessage>(130, 230);
            Mouse<HVFLeftUpMouseMessage>(130, 230);
        };
        Drag.Run();
    };

    // Query 1 belongs to the move and query 2 to the release. The exception must be absorbed by
    // the drag: one that got out of Run would fail the test here.
    Drop->FailQuery = 2;
    HVFAppWideDragOperation Quiet(Target);
    DragOntoTarget(Quiet);
    EXPECT_EQ(Drop->Drops, 0);

    Drop->Queries = 0;
    Drop->FailQuery = 0;
    Drop->FailDrop = true;
    HVFAppWideDragOperation Failing(Target);
    // Unlike a failed query, a failed drop is passed on through Run, after the capture, the hooks
    // and the message's context have been let go.
    EXPECT_THROW(DragOntoTarget(Failing), std::runtime_error);
    EXPECT_EQ(Drop->Drops, 1);
    EXPECT_FALSE(MouseIsCaptured());
    EXPECT_FALSE(HVFAnyRawMessageHooks());
    EXPECT_EQ(Failing.GetDragOperationMessage()->GetContext(), nullptr);
}

} // namespace
