#include "CanvasTestSupport.h"

#include "lib/graphics/HVPIC_Callouts.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Numeric.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Costs how much of the obstacles on the canvas an outline's bounding box covers (exactly, so that equal
// placements tie), and logs what it was asked.
class OverlapCost : public CalloutPlacementCost
{
public:
    explicit OverlapCost(HVPICCanvas& aCanvas) : Canvas(aCanvas) {}

    double ComputeCost(const HVCGPolygon& Area) override
    {
        Areas.push_back(Area);
        double Cost = 0;
        for (const HVRectangleDouble& Obstacle : Obstacles)
        {
            const HVRectangleDouble Common = HVRectangleDouble::GetIntersection(Area.GetBounds(), Obstacle);
            Cost += Common.Extent.X * Common.Extent.Y;
        }
        return Cost;
    }
    HVPICCanvas& GetCanvas() override { return Canvas; }

    std::vector<HVRectangleDouble> Obstacles;
    std::vector<HVCGPolygon> Areas;

private:
    HVPICCanvas& Canvas;
};

// Logs the pen-down path of a turtle.
class TracingTurtle : public HVCGTurtleCursor
{
public:
    TracingTurtle(double X, double Y, double Heading) : HVCGTurtleCursor(X, Y, Heading, false) {}

    void BeginPath(double X, double Y) override { Path.push_back("M" + FormatPoint(HVPoint2DDouble(X, Y))); }
    void LineTo(double X, double Y) override { Path.push_back("L" + FormatPoint(HVPoint2DDouble(X, Y))); }
    void EndPath() override { Path.push_back("E"); }

    std::vector<std::string> Path;
};

} // namespace

TEST(HVPIC_Callouts, OctantsFaceBackToThePoint)
{
    const ExpectedAssertions AssertionsUnderTest;
    const struct
    {
        double Angle;
        int Octant;
    } Cases[] = {{0, 4},    {90, 6},  {180, 0}, {270, 2},   {45, 5},   {135, 7},  {225, 1},
                 {315, 3},  {360, 4}, {-90, 2}, {22.5, 4},  {157.5, 7}, {160, 0}, {337.5, 3}};
    for (const auto& C : Cases)
        EXPECT_EQ(C.Octant, HVPICCalloutGetOctant(C.Angle)) << C.Angle;

    // The box lies right of, above, left of and below the leader's end, centred across the leader.
    EXPECT_EQ(HVPoint2DDouble(0, -5), HVPICCalloutGetBoxOffset(4, 20, 10));
    EXPECT_EQ(HVPoint2DDouble(-10, 0), HVPICCalloutGetBoxOffset(6, 20, 10));
    EXPECT_EQ(HVPoint2DDouble(-20, -5), HVPICCalloutGetBoxOffset(0, 20, 10));
    EXPECT_EQ(HVPoint2DDouble(-10, -10), HVPICCalloutGetBoxOffset(2, 20, 10));
    EXPECT_EQ(HVPoint2DDouble(0, 0), HVPICCalloutGetBoxOffset(5, 20, 10));
    EXPECT_EQ(HVPoint2DDouble(-20, -10), HVPICCalloutGetBoxOffset(1, 20, 10));
    EXPECT_THROW(HVPICCalloutGetBoxOffset(8, 20, 10), HVException);
}

TEST(HVPIC_Callouts, ACandidateCostsItsBoxAndItsLeaderStrip)
{
    MillimetreCanvas Canvas(HVPoint2DDouble(200, 200));
    OverlapCost Cost(Canvas);
    // A leader of 3 mm or less is scored by its box alone.
    HVPICCalloutComputeCost(HVPoint2DDouble(100, 100), 0, 3, 20, 10, 4, Cost);
    ASSERT_EQ(1u, Cost.Areas.size());
    EXPECT_EQ(HVRectangleDouble(103, 95, 20, 10), Cost.Areas[0].GetBounds());

    // A longer one adds the strip from 2.125 mm out, as wide as the line width, at least 0.1 mm.
    Cost.Areas.clear();
    Canvas.SetLineWidth(0.5);
    HVPICCalloutComputeCost(HVPoint2DDouble(100, 100), 90, 10, 20, 10, 6, Cost);
    ASSERT_EQ(2u, Cost.Areas.size());
    EXPECT_EQ(HVRectangleDouble(90, 110, 20, 10), Cost.Areas[0].GetBounds());
    const HVRectangleDouble Strip = Cost.Areas[1].GetBounds();
    EXPECT_NEAR(99.75, Strip.Origin.X, 1e-9);
    EXPECT_NEAR(102.125, Strip.Origin.Y, 1e-9);
    EXPECT_NEAR(0.5, Strip.Extent.X, 1e-9);
    EXPECT_NEAR(7.875, Strip.Extent.Y, 1e-9);
    EXPECT_NEAR(0.5 * 7.875, EvenOddArea(Cost.Areas[1]), 1e-9);

    Cost.Areas.clear();
    Canvas.SetLineWidth(0);
    HVPICCalloutComputeCost(HVPoint2DDouble(100, 100), 0, 10, 20, 10, 4, Cost);
    EXPECT_NEAR(0.1, Cost.Areas[1].GetBounds().Extent.Y, 1e-9);
}

TEST(HVPIC_Callouts, TheFirstOfEqualCandidatesStays)
{
    MillimetreCanvas Canvas(HVPoint2DDouble(200, 200));
    OverlapCost Cost(Canvas);   // no obstacles: every candidate costs nothing
    HVPICCalloutBestPlacement Best;
    Best.BestCost = HVLOW_GetMaxDouble();
    HVPICCalloutComputeBestRelativeLocation(HVPoint2DDouble(100, 100), 20, 10, Cost,
                                            HVPICCalloutComputeBestRelativeLocationOptionsType::GetDefault(), Best);
    EXPECT_EQ(0, Best.LeaderAngle);
    EXPECT_EQ(5, Best.LeaderDistance);
    EXPECT_EQ(4, Best.Octant);
    EXPECT_EQ(0, Best.BestCost);
    EXPECT_EQ(8u * 5u * 2u, Cost.Areas.size());   // 40 candidates, each a box and a strip

    // A later candidate must be cheaper by more than 1e-10.
    HVPICCalloutTryRelativeLocation(HVPoint2DDouble(100, 100), 90, 5, 20, 10, Cost, Best);
    EXPECT_EQ(0, Best.LeaderAngle);
}

TEST(HVPIC_Callouts, TheBoxGoesWhereItCoversLeast)
{
    // Obstacles to the right, above and to the left of the point leave the way down free.
    MillimetreCanvas Canvas(HVPoint2DDouble(200, 200));
    OverlapCost Cost(Canvas);
    Cost.Obstacles = {HVRectangleDouble(102, 96, 60, 44), HVRectangleDouble(60, 102, 80, 60),
                      HVRectangleDouble(38, 96, 60, 44)};
    HVPICCalloutBestPlacement Best;
    Best.BestCost = HVLOW_GetMaxDouble();
    const auto& Candidates = HVPICCalloutComputeBestRelativeLocationOptionsType::GetDefault();
    HVPICCalloutComputeBestRelativeLocation(HVPoint2DDouble(100, 100), 20, 10, Cost, Candidates, Best);
    EXPECT_EQ(270, Best.LeaderAngle);
    EXPECT_EQ(5, Best.LeaderDistance);
    EXPECT_EQ(2, Best.Octant);
    EXPECT_EQ(0, Best.BestCost);

    // Around a point inside an obstacle every leader crosses it: the box goes as near as it can be clear of it,
    // and of the equally good directions the first tried wins.
    Cost.Obstacles = {HVRectangleDouble(81, 81, 38, 38)};
    Best.BestCost = HVLOW_GetMaxDouble();
    HVPICCalloutComputeBestRelativeLocation(HVPoint2DDouble(100, 100), 20, 10, Cost, Candidates, Best);
    EXPECT_EQ(0, Best.LeaderAngle);
    EXPECT_EQ(20, Best.LeaderDistance);
    EXPECT_EQ(4, Best.Octant);
    EXPECT_NEAR(0.1 * (119 - 102.125), Best.BestCost, 1e-9);
}

TEST(HVPIC_Callouts, TheDefaultCandidatesAndStyle)
{
    const HVPICCalloutComputeBestRelativeLocationOptionsType& Options =
        HVPICCalloutComputeBestRelativeLocationOptionsType::GetDefault();
    ASSERT_EQ(8, Options.NumAngles);
    ASSERT_EQ(5, Options.NumDistances);
    const double Angles[] = {0, 180, 270, 90, 45, 315, 135, 225};
    const double Distances[] = {5, 10, 20, 30, 40};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Angles[i], Options.Angles[i]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Distances[i], Options.Distances[i]);
    const HVPICCalloutStyle& Style = HVPICCalloutStyle::GetDefault();
    EXPECT_EQ(5.0, Style.Leg1Length);
    EXPECT_EQ(35.0, Style.LeaderAngle);
    EXPECT_EQ(15.0, Style.ReverseAngle);
    EXPECT_EQ(2, Style.Kind);
}

TEST(HVPIC_Callouts, ALeaderIsTracedInTwoLegsAndTheTurtleComesBack)
{
    for (double Side : {1.0, -1.0})
    {
        SCOPED_TRACE(Side);
        TracingTurtle Turtle(10, 20, 0);
        HVPICCalloutTraceLeader(Turtle, HVPICCalloutStyle::GetDefault(), 8, Side);
        // The first leg runs 5 mm at 15 degrees off the reverse heading, turning right for side +1; the second 8 mm
        // at 35 degrees off the heading.
        const double FirstHeading = -Side * 165 * HVDegreesToRadians;
        const double SecondHeading = FirstHeading - Side * 160 * HVDegreesToRadians;
        const HVPoint2DDouble Knee(10 + 5 * std::cos(FirstHeading), 20 + 5 * std::sin(FirstHeading));
        const HVPoint2DDouble End(Knee.X + 8 * std::cos(SecondHeading), Knee.Y + 8 * std::sin(SecondHeading));
        EXPECT_NEAR(Side * 35, std::remainder(SecondHeading * HVRadiansToDegrees, 360), 1e-9);
        ASSERT_EQ(4u, Turtle.Path.size());
        EXPECT_EQ("M(10, 20)", Turtle.Path[0]);
        EXPECT_EQ("L" + FormatPoint(Knee), Turtle.Path[1]);
        EXPECT_EQ("L" + FormatPoint(End), Turtle.Path[2]);
        EXPECT_EQ("E", Turtle.Path[3]);
        EXPECT_EQ(HVPoint2DDouble(10, 20), Turtle.GetLocation());
        EXPECT_NEAR(0, std::remainder(Turtle.GetHeading(), 360), 1e-9);
        EXPECT_FALSE(Turtle.GetPenDown());
    }
}
