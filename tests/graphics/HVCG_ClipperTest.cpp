/*
 * Checks HVCGClipper in its three forms: the default one that lets everything pass, the one for an
 * upright rectangle, and the general one for a polygon area. Lines are built by MakeLine and
 * compared point by point, while clipped polygons are compared by their even-odd area, which does
 * not depend on where an outline starts or which way it runs. Several tests also pin down what
 * happens to point infos and that input lying wholly inside comes back sharing its body.
 */
#include "lib/graphics/HVCG_Clipper.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

// Unlike MakePolygon this leaves the segments open, so the first point is not repeated, and it
// accepts segments of a single point. The points carry no info.
HVCGLine MakeLine(const std::vector<PointList>& Segments)
{
    HVCGLine Line(0);
    for (const PointList& Segment : Segments)
    {
        Line.BeginSegment();
        for (const HVPoint2DDouble& P : Segment)
            Line.AddPoint(P);
        Line.EndSegment();
    }
    return Line;
}

// Segments and points have to come in the expected order, so a caller that does not want to rely
// on the order of the parts must sort them first. The size checks are ASSERTs because the loops
// index both lists in step; a failure leaves this helper only, and the calling test goes on.
void ExpectSegmentsNear(const HVCGLine& Line, const std::vector<PointList>& Expected)
{
    const std::vector<PointList> Actual = PointsOf(Line);
    ASSERT_EQ(Actual.size(), Expected.size());
    for (size_t s = 0; s < Actual.size(); ++s)
    {
        ASSERT_EQ(Actual[s].size(), Expected[s].size()) << "segment " << s;
        for (size_t i = 0; i < Actual[s].size(); ++i)
        {
            EXPECT_NEAR(Actual[s][i].X, Expected[s][i].X, 1e-6) << s << ", " << i;
            EXPECT_NEAR(Actual[s][i].Y, Expected[s][i].Y, 1e-6) << s << ", " << i;
        }
    }
}

} // namespace

TEST(HVCG_Clipper, PassThroughKeepsEverything)
{
    const HVCGClipper Clipper;
    const HVCGLine Line = MakeLine({{{0, 0}, {1e9, 5}}});
    EXPECT_TRUE(Clipper.ClipLine(Line).SharesBodyWith(Line));
    EXPECT_TRUE(Clipper.IsInside(-1e30, 1e30));
}

TEST(HVCG_Clipper, RectangleReturnsInsideLinesSharedAndOutsideLinesEmpty)
{
    HVCGClipper Clipper;
    // Assigning a rectangle replaces the pass-through behaviour of the default clipper. The
    // numbers are origin and extent, so the area runs from 0 to 10 on both axes.
    Clipper = HVRectangleDouble(0, 0, 10, 10);
    const HVCGLine Inside = MakeLine({{{0, 0}, {10, 0}, {10, 10}, {5, 5}}});   // runs along the edges too
    EXPECT_TRUE(Clipper.ClipLine(Inside).SharesBodyWith(Inside));
    EXPECT_TRUE(Clipper.ClipLine(MakeLine({{{11, 0}, {20, 20}}})).IsEmpty());
    // A flat line on the bottom or top edge that reaches beyond has a bounding rectangle that overlaps nothing.
    EXPECT_TRUE(Clipper.ClipLine(MakeLine({{{-5, 0}, {15, 0}}})).IsEmpty());
    EXPECT_TRUE(Clipper.ClipLine(MakeLine({{{-5, 10}, {15, 10}}})).IsEmpty());
    // The border belongs to the area: both corners count as inside, while 0.001 beyond the right
    // edge is outside.
    EXPECT_TRUE(Clipper.IsInside(0, 0));
    EXPECT_TRUE(Clipper.IsInside(10, 10));
    EXPECT_FALSE(Clipper.IsInside(10.001, 5));
}

TEST(HVCG_Clipper, RectangleRegionClipping)
{
    HVCGClipper Clipper;
    Clipper = HVRectangleDouble(0, 0, 10, 10);
    // In the first corner case the line is y = x + 1: it meets y = 0 at x = -1, beside the
    // rectangle, but x = 0 at y = 1, which is the entry point. In the second it is y = x + 11: it
    // meets x = 0 at y = 11 and y = 10 at x = -1, both beside, so nothing of it is left although
    // it crosses two of the border's extended lines.
    struct
    {
        const char* Name;
        std::vector<PointList> In;
        std::vector<PointList> Out;
    } Cases[] = {
        {"one edge through two opposite sides", {{{-5, 5}, {15, 5}}}, {{{0, 5}, {10, 5}}}},
        {"in, out and in again", {{{2, 2}, {2, 12}, {8, 12}, {8, 2}}}, {{{2, 2}, {2, 10}}, {{8, 10}, {8, 2}}}},
        {"out, in, out", {{{-5, 5}, {5, 5}, {5, 15}}}, {{{0, 5}, {5, 5}, {5, 10}}}},
        {"corner region: the horizontal crossing falls beside, the vertical one holds",
         {{{-2, -1}, {5, 6}}},
         {{{0, 1}, {5, 6}}}},
        {"corner region: both crossings fail", {{{-3, 8}, {3, 14}}, {{5, 5}, {6, 6}}}, {{{5, 5}, {6, 6}}}},
        {"a piece on the bottom edge is dropped, one on the top edge kept",
         {{{-5, 0}, {5, 0}, {5, 10}, {15, 10}}},
         {{{5, 0}, {5, 10}, {10, 10}}}},
        {"segments of one point are dropped", {{{5, 5}}, {{-5, 5}, {5, 5}}}, {{{0, 5}, {5, 5}}}},
    };
    for (const auto& Case : Cases)
    {
        // ExpectSegmentsNear reports only indices, so the name tells which case failed.
        SCOPED_TRACE(Case.Name);
        ExpectSegmentsNear(Clipper.ClipLine(MakeLine(Case.In)), Case.Out);
    }
}

TEST(HVCG_Clipper, EnteringPointCarriesTheInfoOfThePointBefore)
{
    HVCGClipper Clipper;
    Clipper = HVRectangleDouble(0, 0, 10, 10);
    HVCGLine Line(0);
    Line.CreateInfo();
    Line.BeginSegment();
    Line.AddPoint(-5, 5, 1);
    Line.AddPoint(5, 5, 2);
    Line.AddPoint(15, 5, 3);
    Line.EndSegment();
    const HVCGLine Clipped = Clipper.ClipLine(Line);
    ASSERT_TRUE(Clipped.HasInfo());
    HVCGLineIterator Iter(Clipped);
    ASSERT_TRUE(Iter.IsAnotherSegment());
    std::vector<int> Infos;
    while (Iter.IsAnotherPoint())
    {
        Infos.push_back(Iter.GetInfo());
        Iter.NextPoint();
    }
    // The entry at (0, 5) takes 1 from the point before it outside, (5, 5) keeps its own 2, and
    // the exit at (10, 5) takes 2 from the point before it. The 3 goes with the point that was cut
    // off.
    EXPECT_EQ(Infos, (std::vector<int>{1, 2, 2}));
}

TEST(HVCG_Clipper, RectangleClipsPolygons)
{
    HVCGClipper Clipper(MakePolygon({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}));
    const HVCGPolygon Inside = MakePolygon({{{1, 1}, {9, 1}, {5, 9}}});
    EXPECT_TRUE(Clipper.ClipPolygon(Inside).SharesBodyWith(Inside));
    EXPECT_TRUE(Clipper.ClipPolygon(MakePolygon({{{20, 20}, {30, 20}, {25, 30}}})).IsEmpty());
    // The two squares overlap from 5 to 10 on both axes, hence 25.
    EXPECT_NEAR(EvenOddArea(Clipper.ClipPolygon(MakePolygon({{{5, 5}, {15, 5}, {15, 15}, {5, 15}}}))), 25, 1e-5);
    // An Inverted polygon stands for its outside, wherever its outlines lie.
    const HVCGPolygon Hole = MakePolygon({{{2, 2}, {4, 2}, {4, 4}, {2, 4}}}, true);
    const HVCGPolygon Clipped = Clipper.ClipPolygon(Hole);
    // Within the rectangle the outside of the hole is a bounded area, so the result is an ordinary
    // polygon: 100 less the hole's 4 is 96.
    EXPECT_FALSE(Clipped.IsInverted());
    EXPECT_NEAR(EvenOddArea(Clipped), 96, 1e-5);
    // This hole does not touch the rectangle, so its outside covers the whole of it. A quick
    // rejection by bounding rectangles that ignored the flag would wrongly return nothing.
    const HVCGPolygon FarHole = MakePolygon({{{20, 20}, {30, 20}, {25, 30}}}, true);
    EXPECT_NEAR(EvenOddArea(Clipper.ClipPolygon(FarHole)), 100, 1e-5);
}

TEST(HVCG_Clipper, PolygonAreaClipsLinesToTheStretchesInside)
{
    // A triangle is no rectangle: the general implementation.
    const HVCGClipper Clipper(MakePolygon({{{0, 0}, {10, 0}, {5, 10}}}));
    // The slanted sides are y = 2x and y = 20 - 2x. At height 5 the area spans x = 2.5 to 7.5, at
    // height 8 only 4 to 6, so (1, 8) is outside although it lies within the bounding rectangle.
    EXPECT_TRUE(Clipper.IsInside(5, 5));
    EXPECT_FALSE(Clipper.IsInside(1, 8));
    // Each part runs as the line does, from where it enters the area to where it leaves it, whichever way the
    // outline of the intersection runs.
    ExpectSegmentsNear(Clipper.ClipLine(MakeLine({{{-5, 4}, {15, 4}}})), {{{2, 4}, {8, 4}}});
    ExpectSegmentsNear(Clipper.ClipLine(MakeLine({{{15, 4}, {-5, 4}}})), {{{8, 4}, {2, 4}}});
    // A line that leaves and re-enters: one part per stretch inside (x = 1 and x = 9 up to y = 2, and y = 8
    // from x = 4 to 6).
    HVCGLine Line(0);
    Line.CreateInfo();
    Line.BeginSegment();
    Line.AddPoint(1, 1, 11);
    Line.AddPoint(1, 8, 12);
    Line.AddPoint(9, 8, 13);
    Line.AddPoint(9, 1, 14);
    Line.EndSegment();
    const HVCGLine Clipped = Clipper.ClipLine(Line);
    std::vector<PointList> Parts = PointsOf(Clipped);
    ASSERT_EQ(Parts.size(), 3u);
    // The test does not depend on the order in which the parts come back. Their first points have
    // X of 1, 4 and 9, which makes the sort unambiguous; the direction within a part is still
    // checked.
    std::sort(Parts.begin(), Parts.end(), [](const PointList& A, const PointList& B) { return A[0].X < B[0].X; });
    const std::vector<PointList> Expected = {{{1, 1}, {1, 2}}, {{4, 8}, {6, 8}}, {{9, 2}, {9, 1}}};
    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_EQ(Parts[i].size(), 2u);
        for (size_t k = 0; k < 2; ++k)
        {
            EXPECT_NEAR(Parts[i][k].X, Expected[i][k].X, 1e-6);
            EXPECT_NEAR(Parts[i][k].Y, Expected[i][k].Y, 1e-6);
        }
    }
    // A tag that a caller chose does not mix with the line's own points.
    HVCGClipper Tagged(MakePolygon({{{0, 0}, {10, 0}, {5, 10}}}));
    Tagged.SetTag(1);
    std::vector<PointList> TaggedParts = PointsOf(Tagged.ClipLine(Line));
    std::sort(TaggedParts.begin(), TaggedParts.end(),
              [](const PointList& A, const PointList& B) { return A[0].X < B[0].X; });
    ASSERT_EQ(TaggedParts.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(TaggedParts[i][1].Y, Parts[i][1].Y, 1e-6);
    // The first point of each part carries the info of the line's edge it lies on.
    ASSERT_TRUE(Clipped.HasInfo());
    HVCGLineIterator Iter(Clipped);
    while (Iter.IsAnotherSegment())
    {
        const HVPoint2DDouble P = Iter.GetPoint();
        // The parts start at X of 1, 4 and 9, which the limits 2 and 7 tell apart. An edge goes by
        // the info of its starting point: the last part begins at (9, 2), on the edge from (9, 8)
        // to (9, 1), and so carries 13, not 14.
        const int Want = P.X < 2 ? 11 : (P.X < 7 ? 12 : 13);
        EXPECT_EQ(Iter.GetInfo(), Want) << P.X << ", " << P.Y;
        Iter.NextSegment();
    }
    // The triangle's width shrinks from 10 at the base to 5 at height 5, so the part below has an
    // area of 7.5 * 5 = 37.5.
    EXPECT_NEAR(EvenOddArea(Clipper.ClipPolygon(MakePolygon({{{0, 0}, {10, 0}, {10, 5}, {0, 5}}}))), 37.5, 1e-5);
}

TEST(HVCG_Clipper, RotatedRectangle)
{
    HVCGRotatedRectangle R;
    R.Origin = HVPoint2DDouble(0, 0);
    R.Width = 10;
    R.Height = 4;
    R.Heading = 45;
    const HVCGClipper Clipper(GetRotatedRectangleOutline(R));
    // H is the sine and cosine of 45 degrees. The width runs along (H, H) from the origin corner
    // and the height along (-H, H), so (5H, 5H) is the middle of one long side, and (5, 0) lies on
    // the far side of it.
    const double H = std::sqrt(0.5);
    EXPECT_TRUE(Clipper.IsInside(5 * H, 5 * H));
    EXPECT_TRUE(Clipper.IsInside(0, 0));
    EXPECT_FALSE(Clipper.IsInside(5, 0));
    // A line along the rectangle's middle, reaching out at both ends.
    const HVPoint2DDouble Start(-2 * H - 2 * H, -2 * H + 2 * H), End(12 * H - 2 * H, 12 * H + 2 * H);
    ExpectSegmentsNear(Clipper.ClipLine(MakeLine({{Start, End}})),
                       {{{-2 * H, 2 * H}, {10 * H - 2 * H, 10 * H + 2 * H}}});
    // The square contains the whole rectangle, so its full area of 10 * 4 remains.
    EXPECT_NEAR(EvenOddArea(Clipper.ClipPolygon(MakePolygon({{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}}))), 40,
                1e-5);
}

TEST(HVCG_Clipper, HandlesShareTheImplementation)
{
    HVCGClipper A;
    A = HVRectangleDouble(0, 0, 1, 1);
    HVCGClipper B = A;
    // Self-assignment must not drop the implementation that A shares with B.
    A = A;
    // Giving B a new implementation must leave A's alone: (2, 2) stays outside A's unit square
    // while B now lets it pass.
    B = HVCGClipper();
    EXPECT_FALSE(A.IsInside(2, 2));
    EXPECT_TRUE(B.IsInside(2, 2));
}
