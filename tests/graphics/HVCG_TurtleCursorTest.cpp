/*
 * Tests the turtle cursor, which turns headings, arcs and strokes into path points, and the
 * helpers that recognise rectangles and compare numbers. RecordingTurtle overrides the path
 * notifications to keep the points an arc produces, while HVCGPolygonTurtleCursor gathers its
 * strokes into a polygon. The cursor tests are running sequences of moves, so changing one move
 * shifts the expected values after it. Tests that provoke an exception first create an
 * ExpectedAssertions object, which lives until the test ends.
 */
#include "lib/graphics/HVCG_PolygonClassifier.h"
#include "lib/graphics/HVCG_ScalarField.h"
#include "lib/graphics/HVCG_TurtleCursor.h"

#include "lib/core/HV_Exception.h"

#include "GeometryTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Records the path notifications it hears.
class RecordingTurtle : public HVCGTurtleCursor
{
public:
    RecordingTurtle(double X, double Y, double Heading) : HVCGTurtleCursor(X, Y, Heading, false) {}
    void BeginPath(double X, double Y) override
    {
        HVCGTurtleCursor::BeginPath(X, Y);
        Points.push_back({X, Y});
    }
    void LineTo(double X, double Y) override
    {
        HVCGTurtleCursor::LineTo(X, Y);
        Points.push_back({X, Y});
    }
    // Path starts and line ends in the order heard. Nothing clears it, so the points of several
    // paths would run together.
    PointList Points;
};

void ExpectPointNear(const HVPoint2DDouble& P, double X, double Y)
{
    EXPECT_NEAR(P.X, X, 1e-9);
    EXPECT_NEAR(P.Y, Y, 1e-9);
}

} // namespace

TEST(HVCG_TurtleCursor, TurnsOnTheSpotAndAlongArcs)
{
    const ExpectedAssertions AssertionsUnderTest;
    RecordingTurtle T(0, 0, 0);
    T.Turn(90, 0);
    EXPECT_EQ(T.GetHeading(), 90);
    T.Turn(-90, 0);
    EXPECT_EQ(T.GetHeading(), 0);
    ExpectPointNear(T.GetLocation(), 0, 0);

    // The pen was up during the two turns on the spot, so the 17 points counted below belong to
    // the arc alone.
    T.TogglePen();
    T.Turn(90, 10);
    // min(90 / 3, ceil(pi / 2 x 10 / 1)) = 16 steps after the starting point.
    ASSERT_EQ(T.Points.size(), 17u);
    ExpectPointNear(T.Points.back(), 10, 10);
    ExpectPointNear(T.GetLocation(), 10, 10);
    EXPECT_NEAR(T.GetHeading(), 90, 1e-12);
    for (const HVPoint2DDouble& P : T.Points)
        EXPECT_NEAR(P.DistanceTo(HVPoint2DDouble(0, 10)), 10, 1e-9);

    // With radius 0.5 the arc is pi / 2 x 0.5 = 0.79 long, which rounds up to a single step: the
    // start and one end point.
    RecordingTurtle Small(0, 0, 0);
    Small.TogglePen();
    Small.Turn(90, 0.5);
    ASSERT_EQ(Small.Points.size(), 2u);
    ExpectPointNear(Small.Points[1], 0.5, 0.5);
    EXPECT_THROW(Small.Turn(10, -1), HVException);
}

TEST(HVCG_TurtleCursor, TurnToTakesTheShorterWay)
{
    const ExpectedAssertions AssertionsUnderTest;
    RecordingTurtle T(0, 0, 0);
    T.TogglePen();
    T.TurnTo(270, 2);
    EXPECT_NEAR(T.GetHeading(), 270, 1e-12);
    ExpectPointNear(T.GetLocation(), 2, -2);   // a right turn: the centre lies at (0, -2)
    T.TurnToward(2, 5, 0);
    EXPECT_NEAR(T.GetHeading(), 90, 1e-12);
    // The target is the cursor's own location, which gives no direction to turn to.
    EXPECT_THROW(T.TurnToward(2, -2, 0), HVException);
    T.Forward(3);
    ExpectPointNear(T.GetLocation(), 2, 1);
}

TEST(HVCG_TurtleCursor, PolygonCursorClosesEachStretch)
{
    HVCGPolygonTurtleCursor T(1, 1, 0);
    T.TogglePen();
    T.Forward(2);
    T.Turn(90, 0);
    T.Forward(2);
    T.TogglePen();
    T.SetLocation(10, 10);
    T.TogglePen();
    T.Forward(1);
    T.Turn(120, 0);
    T.Forward(1);
    // The second stretch is still being drawn here. GetPolygon ends it and lifts the pen, as the
    // last check shows. Three drawn points plus the closing one make four in either segment.
    const std::vector<PointList> Segments = PointsOf(T.GetPolygon());
    ASSERT_EQ(Segments.size(), 2u);
    EXPECT_EQ(Segments[0].size(), 4u);
    EXPECT_EQ(Segments[0].front(), Segments[0].back());
    EXPECT_EQ(Segments[1].size(), 4u);
    EXPECT_FALSE(T.GetPenDown());
}

TEST(HVCG_PolygonClassifier, RecognisesAxisAlignedRectangles)
{
    const ExpectedAssertions AssertionsUnderTest;
    const HVCGPolygon R = MakePolygon({{{2, 1}, {2, 4}, {7, 4}, {7, 1}}});
    EXPECT_TRUE(IsAxisAlignedRectangle(R));
    const HVRectangleDouble Rect = GetAxisAlignedRectangle(R);
    EXPECT_EQ(Rect, HVRectangleDouble(2, 1, 5, 3));

    // The fifth point is not examined; an Inverted one never counts; a sixth point or a second segment neither.
    HVCGPolygon Open(0);
    Open.BeginSegment();
    for (const HVPoint2DDouble& P : PointList{{0, 0}, {3, 0}, {3, 3}, {0, 3}, {9, 9}})
        Open.AddPoint(P);
    Open.EndSegment();
    EXPECT_TRUE(IsAxisAlignedRectangle(Open));
    EXPECT_FALSE(IsAxisAlignedRectangle(MakePolygon({{{2, 1}, {2, 4}, {7, 4}, {7, 1}}}, true)));
    EXPECT_FALSE(IsAxisAlignedRectangle(MakePolygon({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{5, 5}, {6, 5}, {6, 6}}})));
    // Only the third corner is off: it lies at x = 2 where the second has x = 1, so that side
    // slants.
    EXPECT_FALSE(IsAxisAlignedRectangle(MakePolygon({{{0, 0}, {1, 0}, {2, 1}, {0, 1}}})));
    EXPECT_THROW(GetAxisAlignedRectangle(MakePolygon({{{0, 0}, {1, 0}, {0, 1}}})), HVException);
}

TEST(HVCG_PolygonClassifier, RotatedRectangleRoundTrip)
{
    HVCGRotatedRectangle R;
    R.Origin = HVPoint2DDouble(3, 4);
    R.Width = 5;
    R.Height = 2;
    R.Heading = 30;
    const HVCGPolygon Outline = GetRotatedRectangleOutline(R);
    const std::vector<PointList> Segments = PointsOf(Outline);
    ASSERT_EQ(Segments.size(), 1u);
    ASSERT_EQ(Segments[0].size(), 5u);
    EXPECT_EQ(Outline.GetSegmentOrientation(Outline.GetFirstElement()), 1);
    EXPECT_TRUE(IsRotatedRectangle(Outline));
    EXPECT_FALSE(IsAxisAlignedRectangle(Outline));

    // A clockwise copy is still a rotated rectangle; its record starts at the second point of the
    // counter-clockwise copy.
    HVCGPolygon Clockwise = Outline;
    Clockwise.ReverseSegment(const_cast<HVCGLineElement*>(Clockwise.GetFirstElement()));
    EXPECT_TRUE(IsRotatedRectangle(Clockwise));
    const HVCGRotatedRectangle Back = GetRotatedRectangle(Clockwise);
    const PointList CounterClockwise = Segments[0];
    ExpectPointNear(Back.Origin, CounterClockwise[1].X, CounterClockwise[1].Y);
    // Starting one corner further on can swap width and height, so only their product, 5 x 2, is
    // compared.
    EXPECT_NEAR(Back.Width * Back.Height, 10, 1e-9);
    const HVCGPolygon Again = GetRotatedRectangleOutline(Back);
    EXPECT_NEAR(EvenOddArea(Again), 10, 1e-9);
    const std::vector<PointList> AgainSegments = PointsOf(Again);
    for (const HVPoint2DDouble& P : AgainSegments[0])
    {
        // Corners are matched by the nearest one, since the new outline may begin at a different
        // corner.
        double Nearest = 1e9;
        for (const HVPoint2DDouble& Q : CounterClockwise)
            Nearest = std::min(Nearest, P.DistanceTo(Q));
        EXPECT_LT(Nearest, 1e-9);
    }
    // A parallelogram: opposite sides are equal, but (4, 0) and (1, 2) are not at right angles, so
    // equal sides alone must not be enough.
    EXPECT_FALSE(IsRotatedRectangle(MakePolygon({{{0, 0}, {4, 0}, {5, 2}, {1, 2}}})));
}

TEST(HVCG_ScalarField, NearlyEqualIsRelativeAwayFromZero)
{
    // Doubles near 1e6 lie about 1.2e-10 apart, so these two are neighbours. The next line refuses
    // a far smaller gap at 1.0, which a fixed tolerance could not do.
    EXPECT_TRUE(IsNearlyEqual(1e6, 1e6 + 1e-10));
    EXPECT_FALSE(IsNearlyEqual(1.0, 1.0 + 1e-14));
    EXPECT_TRUE(IsNearlyEqual(0, 1e-16));
    EXPECT_FALSE(IsNearlyEqual(0, 1e-14));
}
