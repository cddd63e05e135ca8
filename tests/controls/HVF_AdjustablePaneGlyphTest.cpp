// Adjustable panes: the splitter's position through layouts and resize modes, show modes, focus cycling through
// nested panes, and the splitter drag, which a cancellation leaves where it was.
#include "lib/controls/HVF_AdjustablePaneGlyph.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_KeyTranslation.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/support/FailedAssertions.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>


namespace {

// Checks a two-pane splitter control by comparing its position and its panes' rectangles with
// pixel values worked out by hand. ShowSplit puts two stretchable 50 by 50 panes into a split and
// shows it through the control fixture; a test then lays the host out at another size, sets a mode
// or dispatches a message, and reads the split back. Tests that need a null pane, a nest or a real
// window build their own split. The drag test also replaces the application services and has to
// put them back.
class Pane : public DrawableGlyph
{
public:
    void ComputeDesiredSize() override { DesiredSize = HVFDesiredSize(HVFPoint(50, 50), HVFPoint(0, 0), HVFPoint(HVFUnboundedLength, HVFUnboundedLength)); }
};

class PaneTest : public ControlTest
{
protected:
    HorizontalAdjustablePaneGlyph* ShowSplit(int ResizeMode, int Width = 200)
    {
        First = new Pane();
        Second = new Pane();
        Split = new HorizontalAdjustablePaneGlyph(First, Second, ResizeMode);
        Show(Split, Width, 100);
        return Split;
    }
    HorizontalAdjustablePaneGlyph* Split = nullptr;
    Pane* First = nullptr;
    Pane* Second = nullptr;
};

TEST_F(PaneTest, TheFirstLayoutSharesTheLengthByDesiredSizes)
{
    ShowSplit(AdjustablePaneGlyph::rmKeepFraction);
    // Two naturals of 50 stretched over 200 less the 4-pixel splitter.
    EXPECT_EQ(Split->GetSplitterPosition(), 98);
    EXPECT_EQ(First->GetBoundingBox(), HVFRectangle(0, 0, 98, 100));
    // The second pane starts after the splitter, at 98 + 4 = 102, and ends at 200.
    EXPECT_EQ(Second->GetBoundingBox(), HVFRectangle(102, 0, 98, 100));
    EXPECT_EQ(Split->GetDesiredSize().Natural, HVFPoint(104, 50));
    EXPECT_EQ(Split->GetDesiredSize().Maximum.X, HVFUnboundedLength);
}

TEST_F(PaneTest, ResizeModesKeepTheFractionOrAPane)
{
    // From position 98 at width 200 to width 250: the fraction counts the whole width, so 98 / 200
    // * 250 = 122.5 is cut to 122; keeping the second pane's 98 pixels gives 250 - 4 - 98 = 148.
    const struct
    {
        int Mode;
        int After;
    } Cases[] = {{AdjustablePaneGlyph::rmKeepFraction, 122}, {AdjustablePaneGlyph::rmKeepFirstPane, 98},
                 {AdjustablePaneGlyph::rmKeepSecondPane, 148}};
    for (const auto& Case : Cases)
    {
        ShowSplit(Case.Mode);
        Host->LayOut(250, 100);
        EXPECT_EQ(Split->GetSplitterPosition(), Case.After) << Case.Mode;
        delete Host;
        Host = nullptr;
    }
}

TEST_F(PaneTest, FractionsBeforeTheFirstLayoutAndAtWidthZero)
{
    const ExpectedAssertions AssertionsUnderTest;
    First = new Pane();
    Split = new HorizontalAdjustablePaneGlyph(First, nullptr, AdjustablePaneGlyph::rmKeepFraction);
    Split->SetFractionalPaneSplitterPosition(0.5f);
    EXPECT_EQ(Split->GetSplitterPosition(), 100);
    // Width 0 forces the pixel position to 1, but the fraction stays 0.5. Deriving the fraction
    // from that pixel again would lose it, and the layout at 300 would not give 150.
    Show(Split, 0, 100);
    EXPECT_EQ(Split->GetSplitterPosition(), 1);
    EXPECT_FLOAT_EQ(Split->GetFractionalPaneSplitterPosition(), 0.5f);
    Host->LayOut(300, 100);
    EXPECT_EQ(Split->GetSplitterPosition(), 150);
    // A null pane became an empty drawable pane.
    EXPECT_EQ(Split->CountNumberOfChildren(), 2);
    EXPECT_THROW(Split->SetFractionalPaneSplitterPosition(1.5f), HVException);
}

TEST_F(PaneTest, ShowingBothPanesPullsTheSplitterIntoView)
{
    ShowSplit(AdjustablePaneGlyph::rmKeepFirstPane);
    // A position beyond the end is cut to the full width of 200, which leaves the splitter and the
    // second pane out of view.
    Split->SetSplitterPosition(500);
    EXPECT_EQ(Split->GetSplitterPosition(), 200);
    Split->SetShowMode(AdjustablePaneGlyph::smFirstPaneOnly);
    EXPECT_EQ(First->GetBoundingBox(), HVFRectangle(0, 0, 200, 100));
    Split->SetShowMode(AdjustablePaneGlyph::smBothPanes);
    // Three splitter widths are kept free at the end, so the splitter stands at 188 and the second
    // pane gets the last 8 pixels.
    EXPECT_EQ(Split->GetSplitterPosition(), 200 - 3 * 4);
}

TEST_F(PaneTest, CommandsAndUpdatesOfTheShowModes)
{
    ShowSplit(AdjustablePaneGlyph::rmKeepFraction);
    HVFShowSecondPaneToggleCommandUpdateMessage Update;
    Host->Dispatch(Update);
    EXPECT_TRUE(Update.Enabled);
    EXPECT_FALSE(Update.Checked);
    HVFShowSecondPaneToggleCommandMessage Command;
    Host->Dispatch(Command);
    EXPECT_EQ(Split->GetShowMode(), AdjustablePaneGlyph::smSecondPaneOnly);
    // The same message object is sent again, so its earlier answer has to be cleared first;
    // otherwise the last check could see the handled mark of a previous dispatch.
    Update.Reset();
    Host->Dispatch(Update);
    EXPECT_TRUE(Update.Checked);
    Split->SetShowModeCommandsEnabled(false);
    Update.Reset();
    Host->Dispatch(Update);
    EXPECT_FALSE(Update.IsHandled());
}

TEST_F(PaneTest, FocusCyclesThroughTheLeavesOfANest)
{
    // A vertical split inside the first pane of a horizontal one: inner panes first, then the outer second.
    auto* Top = new Pane();
    auto* Bottom = new Pane();
    auto* Right = new Pane();
    auto* Inner = new VerticalAdjustablePaneGlyph(Top, Bottom, AdjustablePaneGlyph::rmKeepFraction);
    Split = new HorizontalAdjustablePaneGlyph(Inner, Right, AdjustablePaneGlyph::rmKeepFraction);
    Show(Split, 200, 200);
    std::vector<Glyph*> Leaves;
    AdjustablePaneGlyph::CollectLeafPanes(Split, Leaves);
    EXPECT_EQ(Leaves, (std::vector<Glyph*>{Top, Bottom, Right}));
    // Only the outer second pane leaves the cycle; the leaves nested in the first pane stay.
    Split->SetSecondPaneCycles(false);
    Leaves.clear();
    AdjustablePaneGlyph::CollectLeafPanes(Split, Leaves);
    EXPECT_EQ(Leaves, (std::vector<Glyph*>{Top, Bottom}));
    // Without a window nothing has the focus: the first leaf counts as current, so Ctrl+F6 goes to the second.
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcF6, false, true));
    EXPECT_EQ(Inner->GetFocusChild(), Bottom);
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcF6, true, true));
    EXPECT_EQ(Inner->GetFocusChild(), Bottom);   // back from the first is the last
    EXPECT_FALSE(Key<HVFDownKeyMessage>(kcF6, false, false));
}

TEST_F(PaneTest, ASplitterDragMovesTheSplitterUnlessCancelled)
{
    SKIP_WITHOUT_DISPLAY();
    First = new Pane();
    Second = new Pane();
    Split = new HorizontalAdjustablePaneGlyph(First, Second, AdjustablePaneGlyph::rmKeepFirstPane);
    auto* Window = new WindowHost(Split);
    Host = Window;
    Host->LayOut(300, 200);
    const int Start = Split->GetSplitterPosition();
    ScriptedLoop Loop;
    HVFApplicationServices* Previous = HVFInstallApplicationServices(&Loop);
    // The press returns only after the scripted loop has run the rest of the drag. The script
    // refers to this call's Cancel, so it is usable only during the call. From Start + 1 to Start
    // + 41 the mouse travels 40 pixels.
    const auto Drag = [&](bool Cancel) {
        SetCursorPos(100 + Start + 1, 250);
        Loop.Script = [&] {
            SetCursorPos(100 + Start + 41, 250);
            HVFMoveMouseMessage Move(Start + 41, 50, false, false, false);
            Split->Dispatch(Move);
            if (Cancel)
                HVFRunRawMessageHooks(HVFRawMessage{Window->Handle, WM_KEYDOWN, VK_ESCAPE, 0});
            else
            {
                HVFLeftUpMouseMessage Up(Start + 41, 50, false, false, false);
                Split->Dispatch(Up);
            }
        };
        return Mouse<HVFLeftDownMouseMessage>(Start + 1, 50);
    };
    // The cancelled drag comes first and must restore Start, because the second press again aims
    // at the splitter there.
    EXPECT_TRUE(Drag(true));
    EXPECT_EQ(Split->GetSplitterPosition(), Start);
    EXPECT_TRUE(Drag(false));
    EXPECT_EQ(Split->GetSplitterPosition(), Start + 40);
    // Loop is a local object, so the previous services must be back before it is destroyed.
    HVFInstallApplicationServices(Previous);
    // Cursor clipping is shared by the whole desktop, so no confinement may outlast the test.
    ClipCursor(nullptr);
}

} // namespace
