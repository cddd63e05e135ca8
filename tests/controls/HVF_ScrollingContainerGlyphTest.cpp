// The scrolling container: when its bars show, how a large client is scrolled by line, page, thumb and wheel
// without a layout, and how rectangles and focused fields are brought into view.
#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Metrics.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

namespace {

// A client whose minimum size is set by the test, laid out anywhere from there.
class Client : public DrawableGlyph
{
public:
    explicit Client(HVFPoint aMinimum) : Minimum(aMinimum) {}
    HVFPoint Minimum;
    int Layouts = 0;
    void ComputeDesiredSize() override
    {
        DesiredSize = HVFDesiredSize(Minimum, Minimum, HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
    }
    void Layout() override { ++Layouts; }
};

// Records the container's scroll notifications.
class ScrollHost : public ControlHost
{
public:
    using ControlHost::ControlHost;
    int Scrolls = 0;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        if (not Phase and dynamic_cast<HVFScrollingContainerScrollNotificationMessage*>(&Message))
            ++Scrolls;
        ControlHost::HandleNotificationMessage(Message, Phase);
    }
};

class ScrollingContainerTest : public ControlTest
{
protected:
    // Frame style 0 and no gaps, so that the viewport is the box less the bars.
    ScrollingContainerGlyph* ShowContainer(Glyph* aClient, int Width, int Height, int Policy = sbWhenNeeded)
    {
        Container = new ScrollingContainerGlyph(aClient, 0, 0, Policy, Policy, 0, HVFPoint(0, 0));
        Scrolls = new ScrollHost(Container);
        Host = Scrolls;
        Host->LayOut(Width, Height);
        return Container;
    }

    ScrollingContainerGlyph* Container = nullptr;
    ScrollHost* Scrolls = nullptr;
};

TEST_F(ScrollingContainerTest, AClientThatFitsHasNoBars)
{
    auto* C = new Client(HVFPoint(50, 50));
    ShowContainer(C, 200, 100);
    EXPECT_EQ(Container->GetVerticalScrollBar()->GetBoundingBox().Extent.X, 0);
    EXPECT_EQ(Container->GetHorizontalScrollBar()->GetBoundingBox().Extent.Y, 0);
    EXPECT_EQ(C->GetBoundingBox(), HVFRectangle(0, 0, 200, 100));
    EXPECT_EQ(Container->GetClientOrigin(), HVFPoint(0, 0));
}

TEST_F(ScrollingContainerTest, ALargeClientScrollsByLinePageThumbAndWheel)
{
    auto* C = new Client(HVFPoint(50, 300));
    ShowContainer(C, 200, 100);
    VerticalScrollBarGlyph* Bar = Container->GetVerticalScrollBar();
    EXPECT_EQ(Bar->GetBoundingBox(), HVFRectangle(184, 0, 16, 100));
    EXPECT_EQ(Bar->GetDocumentSize(), 300);
    EXPECT_EQ(Bar->GetPageSize(), 100);
    EXPECT_EQ(Bar->GetLineSize(), 16);
    EXPECT_EQ(C->GetBoundingBox(), HVFRectangle(0, 0, 184, 300));
    const int Layouts = C->Layouts;

    // A page: a press on the track below the slider moves the client up by 84, with one scroll notification.
    Click(192, 70);
    EXPECT_EQ(Container->GetClientOrigin(), HVFPoint(0, -84));
    EXPECT_EQ(C->GetBoundingBox().Origin, HVFPoint(0, -84));
    EXPECT_EQ(Scrolls->Scrolls, 1);
    // A line: the down arrow.
    Click(192, 95);
    EXPECT_EQ(C->GetBoundingBox().Origin, HVFPoint(0, -100));
    // The wheel: three lines up.
    HVFWheelMouseMessage Wheel(50, 50, false, false, false, false, 3);
    Host->Dispatch(Wheel);
    EXPECT_TRUE(Wheel.IsHandled());
    EXPECT_EQ(C->GetBoundingBox().Origin, HVFPoint(0, -52));
    // The thumb: dragged to the end.
    const HVFRectangle Slider = Bar->ComputeGeometry().Slider;
    Mouse<HVFLeftDownMouseMessage>(192, static_cast<int>(Slider.Origin.Y + 2));
    Mouse<HVFMoveMouseMessage>(192, 99);
    Mouse<HVFLeftUpMouseMessage>(192, 99);
    EXPECT_EQ(C->GetBoundingBox().Origin, HVFPoint(0, -200));
    // Never a layout of the client for a scroll.
    EXPECT_EQ(C->Layouts, Layouts);
    EXPECT_EQ(Scrolls->Scrolls, 5);
    // The bar's changes stay in the container.
    EXPECT_TRUE(Host->Notifications.size() == static_cast<size_t>(Scrolls->Scrolls));
}

TEST_F(ScrollingContainerTest, GrowingUntilTheClientFitsHidesTheBar)
{
    auto* C = new Client(HVFPoint(50, 300));
    ShowContainer(C, 200, 100);
    Container->GetVerticalScrollBar()->MoveToEnd(true);
    EXPECT_EQ(Container->GetClientOrigin().Y, -200);
    // A relayout keeps the position, clamped to the new document.
    Host->LayOut(200, 250);
    EXPECT_EQ(Container->GetClientOrigin().Y, -50);
    Host->LayOut(200, 400);
    EXPECT_EQ(Container->GetVerticalScrollBar()->GetBoundingBox().Extent.X, 0);
    EXPECT_EQ(Container->GetClientOrigin(), HVFPoint(0, 0));
    EXPECT_EQ(C->GetBoundingBox(), HVFRectangle(0, 0, 200, 400));
}

TEST_F(ScrollingContainerTest, RectanglesAndFocusedFieldsComeIntoView)
{
    const ExpectedAssertions AssertionsUnderTest;
    auto* Column = new ColumnGlyph();
    std::vector<StandardTextButtonGlyph*> Buttons;
    for (int Index = 0; Index < 20; ++Index)
    {
        Buttons.push_back(new StandardTextButtonGlyph("Field", ButtonGlyph::tmOneState, ButtonGlyph::stUp));
        Column->Append(Buttons.back());
    }
    ShowContainer(Column, 200, 100);
    // Larger than the viewport: its top-left corner wins.
    Container->MakeRectangleVisible(HVFRectangle(0, 150, 50, 300));
    EXPECT_EQ(Container->GetClientOrigin(), HVFPoint(0, -150));
    EXPECT_EQ(Container->GetVerticalScrollBar()->GetSliderPosition(), 150);
    EXPECT_EQ(Scrolls->Scrolls, 0);
    // A field below the view, focused and made visible, ends 12 pixels above the viewport's bottom.
    Container->MakeRectangleVisible(HVFRectangle(0, 0, 10, 10));
    StandardTextButtonGlyph* Field = Buttons[10];
    Field->SetFocusAndMakeVisible();
    const HVFRectangle Box = Field->GetBoundingBox();
    EXPECT_EQ(Box.Origin.Y + Box.Extent.Y + 12, Container->GetContaineeFrame()->GetBoundingBox().Extent.Y);
    StandardTextButtonGlyph Stranger("S", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    EXPECT_THROW(Container->MakeChildVisible(&Stranger, 0, 0), HVException);
}

TEST_F(ScrollingContainerTest, BarsAlwaysShownAroundASmallClient)
{
    ShowContainer(new Client(HVFPoint(20, 20)), 200, 100, sbAlways);
    EXPECT_EQ(Container->GetVerticalScrollBar()->GetBoundingBox(), HVFRectangle(184, 0, 16, 84));
    EXPECT_EQ(Container->GetHorizontalScrollBar()->GetBoundingBox(), HVFRectangle(0, 84, 184, 16));
    EXPECT_FALSE(Container->GetVerticalScrollBar()->GetBackArrow()->IsEnabled());
    EXPECT_FALSE(Container->GetVerticalScrollBar()->GetForwardArrow()->IsEnabled());
    EXPECT_EQ(Container->GetViewportSize(), HVFPoint(184, 84));
}

} // namespace
