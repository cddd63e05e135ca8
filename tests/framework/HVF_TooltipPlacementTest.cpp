#include "lib/framework/HVF_TooltipPlacement.h"

#include <gtest/gtest.h>

namespace {

// A 1024 x 768 screen, a 32 x 32 cursor, a 3-pixel margin and 2-pixel spacing; the text is 60 x 14.
HVFTooltipPlacementInputs PointerInputs(int X, int Y)
{
    HVFTooltipPlacementInputs Inputs;
    Inputs.TextExtent = HVFPoint(60, 14);
    Inputs.PointerPosition = HVFPoint(X, Y);
    Inputs.CursorSize = HVFPoint(32, 32);
    Inputs.Screen = HVFRectangle(0, 0, 1024, 768);
    Inputs.Margin = HVFPoint(3, 3);
    Inputs.Spacing = HVFPoint(2, 2);
    return Inputs;
}

TEST(TooltipPlacementTest, UnderThePointerCentredAndClearOfTheCursor)
{
    struct Case
    {
        const char* Name;
        int PointerX, PointerY;
        HVFRectangle Expected;
    };
    // The window is 66 x 20. Its top is 2 above the bottom of the square of twice the cursor size around the
    // pointer; near the bottom it goes above the pointer, 2 below that square's top; it never leaves the screen.
    const Case Cases[] = {
        {"middle", 500, 300, HVFRectangle(467, 330, 66, 20)},
        {"near the bottom edge", 500, 740, HVFRectangle(467, 690, 66, 20)},
        {"left edge", 10, 300, HVFRectangle(0, 330, 66, 20)},
        {"right edge", 1020, 300, HVFRectangle(958, 330, 66, 20)},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        const HVFRectangle Placed = HVFPlaceTooltip(PointerInputs(C.PointerX, C.PointerY));
        EXPECT_EQ(Placed.Origin, C.Expected.Origin);
        EXPECT_EQ(Placed.Extent, C.Expected.Extent);
    }
}

TEST(TooltipPlacementTest, WiderThanTheScreenKeepsItsLeftEdgeOnScreen)
{
    HVFTooltipPlacementInputs Inputs = PointerInputs(500, 300);
    Inputs.TextExtent = HVFPoint(2000, 14);
    const HVFRectangle Placed = HVFPlaceTooltip(Inputs);
    EXPECT_EQ(Placed.Origin.X, 0);
    EXPECT_EQ(Placed.Extent.X, 2006);
}

TEST(TooltipPlacementTest, ARequestedPositionPutsTheTextExactlyThere)
{
    HVFTooltipPlacementInputs Inputs = PointerInputs(500, 300);
    Inputs.RequestedPosition = HVFPoint(1000, 760);
    const HVFRectangle Placed = HVFPlaceTooltip(Inputs);
    // The text starts at the requested point, the margin inside the window's corner, even past the screen edge.
    EXPECT_EQ(Placed.Origin, HVFPoint(997, 757));
    EXPECT_EQ(Placed.Extent, HVFPoint(66, 20));
}

} // namespace
