// Wheel-button autoscroll: the speed by distance, whole-unit steps, the cursors by direction, and the origin
// marker.
#include "lib/controls/HVF_MouseWheelScroll.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the autoscroll motion as plain arithmetic, then the marker on the screen. A motion turns
// the pointer's distance from the origin into a signed speed and, tick by tick, into units to
// scroll. It carries unsent fractions from one Advance to the next, so the ticks of a test share
// one object.
class WheelScrollTest : public ControlTest
{
};

TEST_F(WheelScrollTest, SpeedGrowsFromTheDeadZoneToTheLimit)
{
    const HVFWheelScrollMotion Motion(wsWholeUnits, 4.0, 99999.0);
    EXPECT_EQ(Motion.GetSpeed(11), 0);
    EXPECT_EQ(Motion.GetSpeed(-11), 0);
    EXPECT_DOUBLE_EQ(Motion.GetSpeed(12), 4.0);
    EXPECT_DOUBLE_EQ(Motion.GetSpeed(-12), -4.0);
    EXPECT_NEAR(Motion.GetSpeed(256), 99999.0, 1e-6);
    EXPECT_DOUBLE_EQ(Motion.GetSpeed(1000), 99999.0);
    EXPECT_GT(Motion.GetSpeed(100), Motion.GetSpeed(50));
}

TEST_F(WheelScrollTest, WholeUnitsKeepTheFraction)
{
    // 4 units a second at 50 ms a tick: one unit every fifth tick, never a fraction.
    HVFWheelScrollMotion Motion(wsWholeUnits, 4.0, 99999.0);
    // One character a tick; a question mark would betray a fraction or a step of more than one
    // unit.
    std::string Sent;
    for (int Tick = 0; Tick < 10; ++Tick)
    {
        double X, Y;
        Motion.Advance(0.05, 0, 12, X, Y);
        Sent += Y == 0 ? '.' : Y == 1 ? '1' : '?';
        EXPECT_EQ(X, 0);
    }
    EXPECT_EQ(Sent, "....1....1");
    HVFWheelScrollMotion Fractions(wsFractions, 4.0, 99999.0);
    double X, Y;
    // With wsFractions nothing is held back: 4 units a second for 0.05 s go out at once as -0.2.
    Fractions.Advance(0.05, -12, 0, X, Y);
    EXPECT_DOUBLE_EQ(X, -0.2);
}

TEST_F(WheelScrollTest, CursorsPointFromTheMarkerToThePointer)
{
    const struct
    {
        // Distance along an axis that does not scroll is ignored, so wsVertical with 200, 0 still
        // counts as resting on the marker.
        int Axis;
        long DX, DY;
        const char* Cursor;
    } Cases[] = {{wsBothAxes, 0, -50, "HVF_ScrollNCursor"},   {wsBothAxes, 40, -40, "HVF_ScrollNECursor"},
                 {wsBothAxes, -50, 0, "HVF_ScrollWCursor"},   {wsBothAxes, 5, 5, "HVF_ScrollNSEWCursor"},
                 {wsBothAxes, -40, 40, "HVF_ScrollSWCursor"}, {wsVertical, 200, 0, "HVF_ScrollNSCursor"},
                 {wsVertical, 0, 30, "HVF_ScrollSCursor"},    {wsHorizontal, -30, 0, "HVF_ScrollWCursor"},
                 {wsHorizontal, 0, 300, "HVF_ScrollEWCursor"}};
    for (const auto& Case : Cases)
        EXPECT_STREQ(HVFWheelScrollMotion::GetCursorName(Case.Axis, Case.DX, Case.DY), Case.Cursor)
            << Case.Axis << ": " << Case.DX << "," << Case.DY;
}

TEST_F(WheelScrollTest, OneOriginMarkerAtATime)
{
    SKIP_WITHOUT_DISPLAY();
    HVFShowScrollOrigin(300, 300);
    EXPECT_TRUE(HVFIsScrollOriginShown());
    // Shown again without a hide between, the marker moves. Its left edge is 400 - 13 = 387, its
    // top 350 - 13 = 337.
    HVFShowScrollOrigin(400, 350);
    // The marker bitmap is 28 square, centred on the point.
    EXPECT_EQ(HVFGetScrollOriginRectangle(), HVFRectangle(387, 337, 28, 28));
    HVFHideScrollOrigin();
    EXPECT_FALSE(HVFIsScrollOriginShown());
}

} // namespace
