// Scroll bars: the arithmetic of lines and pages, the slider's geometry, paging and dragging with the mouse, the
// arrows, and the splitting of an area between content and bars.
#include "lib/controls/HVF_ScrollBarGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

namespace {

class ScrollBarTest : public ControlTest
{
protected:
    // A vertical bar at (0, 0, 16, Length).
    VerticalScrollBarGlyph* ShowBar(int Length, int Document, int Page, int Line, int Position,
                                    bool NotifyWhileDragging = true)
    {
        auto* Bar = new VerticalScrollBarGlyph(Document, Page, Line, Position, NotifyWhileDragging);
        Show(Bar, 16, Length);
        return Bar;
    }
};

TEST_F(ScrollBarTest, LinesPagesAndEnds)
{
    VerticalScrollBarGlyph* Bar = ShowBar(200, 100, 10, 1, 0);
    EXPECT_FALSE(Bar->GetBackArrow()->IsEnabled());
    EXPECT_TRUE(Bar->GetForwardArrow()->IsEnabled());
    Bar->LineForward(false);
    EXPECT_EQ(Bar->GetSliderPosition(), 1);
    Bar->MoveToStart(false);
    Bar->PageForward(false);
    EXPECT_EQ(Bar->GetSliderPosition(), 9);
    Bar->MoveToEnd(false);
    EXPECT_EQ(Bar->GetSliderPosition(), 90);
    EXPECT_FALSE(Bar->GetForwardArrow()->IsEnabled());
    EXPECT_TRUE(Bar->GetBackArrow()->IsEnabled());
    Bar->SetSliderPositionClamped(500, false);
    EXPECT_EQ(Bar->GetSliderPosition(), 90);
    // Every move notifies when asked, also one that goes nowhere.
    Bar->MoveToStart(false);
    Bar->LineBack(true);
    EXPECT_EQ(Host->Notifications, std::vector<std::string>{"scroll 0"});
}

TEST_F(ScrollBarTest, ValuesOutOfRangeFailTheirAssertions)
{
    const ExpectedAssertions AssertionsUnderTest;
    VerticalScrollBarGlyph* Bar = ShowBar(200, 100, 10, 1, 0);
    EXPECT_THROW(Bar->SetSizesAndPosition(0, 1, 1, 0, false), HVException);
    EXPECT_THROW(Bar->SetSizesAndPosition(10, 11, 1, 0, false), HVException);
    EXPECT_THROW(Bar->SetSizesAndPosition(10, 5, 11, 0, false), HVException);
    EXPECT_THROW(Bar->SetSizesAndPosition(10, 5, 1, 6, false), HVException);
}

TEST_F(ScrollBarTest, SliderGeometry)
{
    // 200 long with 16-pixel arrows: the slider would be 2 long, but never shorter than 16.
    VerticalScrollBarGlyph* Bar = ShowBar(200, 1000, 10, 1, 0);
    ScrollBarGlyph::Geometry G = Bar->ComputeGeometry();
    EXPECT_EQ(G.Track, 168);
    EXPECT_EQ(G.Slider, HVFRectangle(0, 16, 16, 16));
    EXPECT_EQ(G.TrackAfter, HVFRectangle(0, 32, 16, 152));
    Bar->MoveToEnd(false);
    G = Bar->ComputeGeometry();
    EXPECT_EQ(G.Slider, HVFRectangle(0, 168, 16, 16));
    // A whole document in view: the slider fills the track, both arrows are disabled.
    Bar->SetSizesAndPosition(50, 50, 1, 0, false);
    G = Bar->ComputeGeometry();
    EXPECT_EQ(G.Slider, HVFRectangle(0, 16, 16, 168));
    EXPECT_FALSE(Bar->GetBackArrow()->IsEnabled());
    EXPECT_FALSE(Bar->GetForwardArrow()->IsEnabled());
    // A bar 20 long: the arrows share it, no track is left.
    Host->LayOut(16, 20);
    EXPECT_EQ(Bar->GetBackArrow()->GetBoundingBox(), HVFRectangle(0, 0, 16, 10));
    EXPECT_EQ(Bar->GetForwardArrow()->GetBoundingBox(), HVFRectangle(0, 10, 16, 10));
    EXPECT_EQ(Bar->ComputeGeometry().Slider.Extent.Y, 0);
    // The bar's own size.
    EXPECT_EQ(Bar->GetDesiredSize().Natural, HVFPoint(16, HVFUnboundedLength));
    EXPECT_EQ(Bar->GetDesiredSize().Minimum, HVFPoint(16, 48));
}

TEST_F(ScrollBarTest, APressOnTheTrackPagesAndHoldsTheCapture)
{
    VerticalScrollBarGlyph* Bar = ShowBar(200, 100, 10, 1, 0);
    EXPECT_TRUE(Mouse<HVFLeftDownMouseMessage>(8, 150));
    EXPECT_EQ(Bar->GetSliderPosition(), 9);
    EXPECT_TRUE(Bar->HaveCapturedMouse());
    EXPECT_EQ(HVTimer::CountTimers(), 1);
    EXPECT_TRUE(Mouse<HVFLeftUpMouseMessage>(8, 150));
    EXPECT_FALSE(MouseIsCaptured());
    EXPECT_EQ(HVTimer::CountTimers(), 0);
    EXPECT_EQ(Host->Notifications, std::vector<std::string>{"scroll 9"});
    // Back above the slider.
    Click(8, 17);
    EXPECT_EQ(Bar->GetSliderPosition(), 0);
}

TEST_F(ScrollBarTest, ArrowsStepByLinesAndKeepTheirClicks)
{
    VerticalScrollBarGlyph* Bar = ShowBar(200, 100, 10, 3, 0);
    Click(8, 190);
    Click(8, 190);
    EXPECT_EQ(Bar->GetSliderPosition(), 6);
    Click(8, 5);
    EXPECT_EQ(Bar->GetSliderPosition(), 3);
    // Only the bar's changes go out, one for each step.
    EXPECT_EQ(Host->Notifications, (std::vector<std::string>{"scroll 3", "scroll 6", "scroll 3"}));
}

TEST_F(ScrollBarTest, DraggingTheSliderSnapsBackFarFromTheTrack)
{
    // Track 168 for 100 units: 42 pixels are 25 units.
    VerticalScrollBarGlyph* Bar = ShowBar(200, 100, 10, 1, 0);
    const HVFRectangle Slider = Bar->ComputeGeometry().Slider;
    Mouse<HVFLeftDownMouseMessage>(8, static_cast<int>(Slider.Origin.Y + 2));
    Mouse<HVFMoveMouseMessage>(8, static_cast<int>(Slider.Origin.Y + 2 + 42));
    EXPECT_EQ(Bar->GetSliderPosition(), 25);
    // More than 32 pixels beside the track: back to the start; back near it, the drag goes on.
    Mouse<HVFMoveMouseMessage>(60, static_cast<int>(Slider.Origin.Y + 2 + 42));
    EXPECT_EQ(Bar->GetSliderPosition(), 0);
    Mouse<HVFMoveMouseMessage>(40, static_cast<int>(Slider.Origin.Y + 2 + 42));
    EXPECT_EQ(Bar->GetSliderPosition(), 25);
    Mouse<HVFLeftUpMouseMessage>(40, static_cast<int>(Slider.Origin.Y + 2 + 42));
    EXPECT_EQ(Host->Notifications, (std::vector<std::string>{"scroll 25", "scroll 0", "scroll 25", "scroll 25"}));
    EXPECT_FALSE(MouseIsCaptured());
}

TEST_F(ScrollBarTest, WithoutNotifyWhileDraggingOnlyTheReleaseNotifies)
{
    VerticalScrollBarGlyph* Bar = ShowBar(200, 100, 10, 1, 0, false);
    const HVFRectangle Slider = Bar->ComputeGeometry().Slider;
    Mouse<HVFLeftDownMouseMessage>(8, static_cast<int>(Slider.Origin.Y + 2));
    Mouse<HVFMoveMouseMessage>(8, static_cast<int>(Slider.Origin.Y + 30));
    Mouse<HVFMoveMouseMessage>(8, static_cast<int>(Slider.Origin.Y + 44));
    Mouse<HVFLeftUpMouseMessage>(8, static_cast<int>(Slider.Origin.Y + 44));
    EXPECT_EQ(Host->Notifications, std::vector<std::string>{"scroll 25"});
}

TEST_F(ScrollBarTest, ABarDestroyedWhilePagingStopsItsTimer)
{
    ShowBar(200, 100, 10, 1, 0);
    Mouse<HVFLeftDownMouseMessage>(8, 150);
    EXPECT_EQ(HVTimer::CountTimers(), 1);
    delete Host;
    Host = nullptr;
    EXPECT_EQ(HVTimer::CountTimers(), 0);
    EXPECT_FALSE(MouseIsCaptured());
}

TEST(ScrollBarSplitTest, BarsShowByPolicyAndNeed)
{
    const struct
    {
        HVFPoint Needed;
        int VerticalPolicy, HorizontalPolicy;
        HVFRectangle Content, Vertical, Horizontal;
    } Cases[] = {
        // The vertical bar is needed; beside it the width falls short too.
        {{90, 120}, sbWhenNeeded, sbWhenNeeded, {0, 0, 84, 84}, {84, 0, 16, 84}, {0, 84, 84, 16}},
        // Each would be needed only for the other: neither shows.
        {{90, 90}, sbWhenNeeded, sbWhenNeeded, {0, 0, 100, 100}, {}, {}},
        {{50, 120}, sbWhenNeeded, sbWhenNeeded, {0, 0, 84, 100}, {84, 0, 16, 100}, {}},
        {{50, 50}, sbAlways, sbAlways, {0, 0, 84, 84}, {84, 0, 16, 84}, {0, 84, 84, 16}},
        {{500, 500}, sbNever, sbNever, {0, 0, 100, 100}, {}, {}},
        {{500, 50}, sbNever, sbWhenNeeded, {0, 0, 100, 84}, {}, {0, 84, 100, 16}},
    };
    for (const auto& Case : Cases)
    {
        HVFRectangle Content, Vertical, Horizontal;
        HVFSplitAreaForScrollBars(HVFRectangle(0, 0, 100, 100), Case.Needed, HVFPoint(16, 16), Case.VerticalPolicy,
                                  Case.HorizontalPolicy, Content, Vertical, Horizontal);
        EXPECT_EQ(Content, Case.Content) << Case.Needed.X << "," << Case.Needed.Y;
        EXPECT_EQ(Vertical, Case.Vertical) << Case.Needed.X << "," << Case.Needed.Y;
        EXPECT_EQ(Horizontal, Case.Horizontal) << Case.Needed.X << "," << Case.Needed.Y;
    }
}

} // namespace
