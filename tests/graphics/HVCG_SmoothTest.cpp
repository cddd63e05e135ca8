/*
 * Checks how lines and polygons are rounded into curves with many more points. Each test smooths a
 * small shape and reads the result back as a point list, looking for the original points, for the
 * turn between neighbouring pieces, or for parts that must come back untouched. Straight
 * stretches, a high tension and points with unselected infos leave the input as it was, apart from
 * repeated points. Parameters out of range, or a selection by info on a line without infos, end in
 * an HVException.
 */
#include "lib/graphics/HVCG_Smooth.h"

#include "lib/core/HV_Exception.h"

#include "GeometryTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

// Infos is either empty, which gives a line without infos, or holds at least one entry for each
// point. CreateInfo has to come before the points are added with theirs.
HVCGLine MakeLine(const PointList& Points, const std::vector<int>& Infos = {})
{
    HVCGLine Line(0);
    if (!Infos.empty())
        Line.CreateInfo();
    Line.BeginSegment();
    for (size_t i = 0; i < Points.size(); ++i)
    {
        if (Infos.empty())
            Line.AddPoint(Points[i]);
        else
            Line.AddPoint(Points[i].X, Points[i].Y, Infos[i]);
    }
    Line.EndSegment();
    return Line;
}

// In order, the tests use these as the minimum length, the largest turn in degrees, the tension,
// the way of selecting by info and the info to select. The 0 in fourth place smooths everything
// and needs no infos.
const HVCGSmoothingParameters Default(1.0, 3.0, 2.0, 0, 0);

// The turn in degrees at point i of a point list.
double TurnAt(const PointList& P, size_t i)
{
    // Needs a point on both sides, so i runs from 1 to the size less 2. Directions of 170 and -170
    // degrees differ by 340, which the last step turns into the real turn of 20.
    const double A1 = std::atan2(P[i].Y - P[i - 1].Y, P[i].X - P[i - 1].X);
    const double A2 = std::atan2(P[i + 1].Y - P[i].Y, P[i + 1].X - P[i].X);
    double D = std::fabs(A2 - A1) * 180 / 3.141592653589793;
    return D > 180 ? 360 - D : D;
}

// Compares exactly, so a data point counts as kept only if its coordinates come through unchanged.
bool Contains(const PointList& Points, const HVPoint2DDouble& P)
{
    return std::find(Points.begin(), Points.end(), P) != Points.end();
}

} // namespace

TEST(HVCG_Smooth, StraightAndShortSegmentsComeBackUnchanged)
{
    const PointList Straight = {{0, 0}, {3, 3}, {7, 7}, {10, 10}};
    EXPECT_EQ(PointsOf(HVCGSmoothLine(MakeLine(Straight), Default))[0], Straight);
    // Without the repeated points only two are left, which form a straight line and come back as
    // they are.
    EXPECT_EQ(PointsOf(HVCGSmoothLine(MakeLine({{0, 0}, {0, 0}, {5, 1}, {5, 1}}), Default))[0],
              (PointList{{0, 0}, {5, 1}}));
    EXPECT_EQ(PointsOf(HVCGSmoothLine(MakeLine({{2, 2}}), Default))[0], (PointList{{2, 2}}));
    // Repeated points disappear from smoothed segments too.
    const PointList Smoothed = PointsOf(HVCGSmoothLine(MakeLine({{0, 0}, {5, 0}, {5, 0}, {5, 5}}), Default))[0];
    for (size_t i = 1; i < Smoothed.size(); ++i)
        EXPECT_NE(Smoothed[i], Smoothed[i - 1]);
}

TEST(HVCG_Smooth, RightAngleIsRoundedThroughItsDataPoints)
{
    const PointList Corner = {{0, 0}, {10, 0}, {10, 10}};
    const PointList Smoothed = PointsOf(HVCGSmoothLine(MakeLine(Corner), Default))[0];
    ASSERT_GT(Smoothed.size(), 10u);
    for (const HVPoint2DDouble& P : Corner)
        EXPECT_TRUE(Contains(Smoothed, P));
    // Away from the data point at the corner the curve turns by at most the allowed angle, unless the gaps
    // have fallen below the minimum length.
    for (size_t i = 1; i + 1 < Smoothed.size(); ++i)
    {
        // The shorter of the two neighbouring gaps decides whether the angle limit applies at this
        // point.
        const double Gap = std::min(Smoothed[i].DistanceTo(Smoothed[i - 1]), Smoothed[i].DistanceTo(Smoothed[i + 1]));
        if (Smoothed[i] != Corner[1] && Gap > 1.0)
        {
            EXPECT_LE(TurnAt(Smoothed, i), 3.0 + 1e-9) << i;
        }
    }
}

TEST(HVCG_Smooth, TensionAboveFortyNineSmoothsNothing)
{
    const ExpectedAssertions AssertionsUnderTest;
    const HVCGPolygon Square = MakePolygon({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, true);
    // A tension of 50 hands back the input itself, with its shared body and inverted flag. At 49 a
    // new polygon is built, and it does not carry the flag over.
    const HVCGPolygon Same = HVCGSmoothPolygon(Square, HVCGSmoothingParameters(1, 3, 50, 0, 0));
    EXPECT_TRUE(Same.SharesBodyWith(Square));
    EXPECT_TRUE(Same.IsInverted());
    const HVCGPolygon Smoothed = HVCGSmoothPolygon(Square, HVCGSmoothingParameters(1, 3, 49, 0, 0));
    EXPECT_GT(Smoothed.GetSize(), Square.GetSize());
    EXPECT_FALSE(Smoothed.IsInverted());
    // A largest turn of 31 degrees and a minimum length of 0 are both refused.
    EXPECT_THROW(HVCGSmoothLine(Square, HVCGSmoothingParameters(1, 31, 2, 0, 0)), HVException);
    EXPECT_THROW(HVCGSmoothLine(Square, HVCGSmoothingParameters(0, 3, 2, 0, 0)), HVException);
}

TEST(HVCG_Smooth, ClosedOutlineMeetsItselfWithACommonTangent)
{
    const HVCGPolygon Square = MakePolygon({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
    const PointList Smoothed = PointsOf(HVCGSmoothPolygon(Square, Default))[0];
    ASSERT_GT(Smoothed.size(), 20u);
    // Since both ends are the same point, the neighbour before the closure is the last but one,
    // which is where the list below starts.
    EXPECT_EQ(Smoothed.front(), Smoothed.back());
    // Across the closure the outline turns no more than elsewhere.
    PointList Across = {Smoothed[Smoothed.size() - 2], Smoothed[0], Smoothed[1]};
    EXPECT_LE(TurnAt(Across, 1), 10.0);
}

TEST(HVCG_Smooth, StretchesByInfo)
{
    const ExpectedAssertions AssertionsUnderTest;
    const PointList Points = {{0, 0}, {5, 5}, {10, 0}, {15, 5}, {20, 0}, {25, 5}, {30, 0}};
    // A stretch runs on to the first point with another info. The three points with 7 therefore
    // cover the edges up to (15, 5), although that point itself carries 3.
    const std::vector<int> Infos = {7, 7, 7, 3, 3, 3, 3};
    const HVCGLine Line = MakeLine(Points, Infos);
    const PointList FirstSmoothed =
        PointsOf(HVCGSmoothLine(Line, HVCGSmoothingParameters(1, 3, 2, 1, 7)))[0];
    // The first half (up to the shared point (15, 5)) is smoothed; the rest comes back point for point.
    const auto Shared = std::find(FirstSmoothed.begin(), FirstSmoothed.end(), HVPoint2DDouble(15, 5));
    ASSERT_NE(Shared, FirstSmoothed.end());
    // Unsmoothed, the shared point would be at index 3, so a higher index shows that points were
    // added before it.
    EXPECT_GT(Shared - FirstSmoothed.begin(), 4);
    EXPECT_EQ(PointList(Shared, FirstSmoothed.end()), PointList(Points.begin() + 3, Points.end()));

    // With 2 instead of 1 the selection is turned round: the stretch with info 7 keeps its points,
    // and the rest is smoothed.
    const PointList SecondSmoothed =
        PointsOf(HVCGSmoothLine(Line, HVCGSmoothingParameters(1, 3, 2, 2, 7)))[0];
    EXPECT_EQ(PointList(SecondSmoothed.begin(), SecondSmoothed.begin() + 4), PointList(Points.begin(), Points.begin() + 4));
    EXPECT_GT(SecondSmoothed.size(), Points.size() + 3);
    EXPECT_EQ(SecondSmoothed.back(), Points.back());

    EXPECT_THROW(HVCGSmoothLine(MakeLine(Points), HVCGSmoothingParameters(1, 3, 2, 1, 7)), HVException);
}
