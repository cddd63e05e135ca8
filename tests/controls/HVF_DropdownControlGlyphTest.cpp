// Where a drop-down window goes: below the control or above it, as wide as the control where the chooser allows,
// inside the screen, and no taller than the larger free space.
#include "lib/controls/HVF_DropdownControlGlyph.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DropdownPlacementTest, TheWindowGoesBelowOrAboveInsideTheScreen)
{
    const HVFRectangle Screen(0, 0, 1000, 800);
    // A chooser 150 wide (100 to 400) and 200 high; the frame adds 4 by 4.
    const HVFDesiredSize Chooser(HVFPoint(150, 200), HVFPoint(100, 20), HVFPoint(400, 1000));
    const HVFPoint Frame(4, 4);
    struct Case
    {
        const char* What;
        HVFRectangle Control;
        HVFDesiredSize Desired;
        HVFRectangle Window;
    };
    const Case Cases[] = {
        {"below", HVFRectangle(100, 100, 120, 20), Chooser, HVFRectangle(100, 120, 154, 204)},
        {"as wide as the control", HVFRectangle(100, 100, 300, 20), Chooser, HVFRectangle(100, 120, 300, 204)},
        {"no wider than the chooser allows", HVFRectangle(100, 100, 600, 20), Chooser,
         HVFRectangle(100, 120, 404, 204)},
        {"above near the bottom", HVFRectangle(100, 700, 120, 20), Chooser, HVFRectangle(100, 496, 154, 204)},
        {"pushed left at the right edge", HVFRectangle(900, 100, 120, 20), Chooser,
         HVFRectangle(846, 120, 154, 204)},
        {"kept right of the left edge", HVFRectangle(-50, 100, 120, 20), Chooser, HVFRectangle(0, 120, 154, 204)},
        {"shortened to the larger space", HVFRectangle(100, 300, 120, 20),
         HVFDesiredSize(HVFPoint(150, 900), HVFPoint(100, 20), HVFPoint(400, 1000)), HVFRectangle(100, 320, 154, 480)},
        {"no wider than the screen", HVFRectangle(0, 100, 120, 20),
         HVFDesiredSize(HVFPoint(2000, 100), HVFPoint(1500, 20), HVFPoint(3000, 1000)), HVFRectangle(0, 120, 1000, 104)},
    };
    for (const Case& Each : Cases)
        EXPECT_EQ(HVFPlaceDropdownWindow(Screen, Each.Control, Frame, Each.Desired), Each.Window) << Each.What;
}

} // namespace
