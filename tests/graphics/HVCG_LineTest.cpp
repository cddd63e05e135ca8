/*
 * Checks the containers that hold lines and polygons as a run of elements: one element opens each
 * segment and its points follow, so every expected size is points plus segments. The tests build
 * shapes through BeginSegment, AddPoint and EndSegment, then read them back with PointsOf or an
 * iterator. Copies share one body until one of them is written to, so several tests change one
 * copy and check the other. The polygon tests add closing, even-odd containment, inversion and
 * orientation.
 */
#include "lib/graphics/HVCG_Polygon.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A line of one segment per list of points.
HVCGLine MakeLine(const std::vector<std::vector<HVPoint2DDouble>>& Segments, int Capacity = 0)
{
    // With the default of 0 the line starts without room, so filling it also goes through growth.
    HVCGLine Line(Capacity);
    for (const auto& Segment : Segments)
    {
        Line.BeginSegment();
        for (const HVPoint2DDouble& P : Segment)
            Line.AddPoint(P);
        Line.EndSegment();
    }
    return Line;
}

// W and H are extents, not the far corner: points from (-1, -4) to (3, 5) are expected as -1, -4,
// 4, 9.
void ExpectBounds(const HVRectangleDouble& R, double X, double Y, double W, double H)
{
    EXPECT_DOUBLE_EQ(R.Origin.X, X);
    EXPECT_DOUBLE_EQ(R.Origin.Y, Y);
    EXPECT_DOUBLE_EQ(R.Extent.X, W);
    EXPECT_DOUBLE_EQ(R.Extent.Y, H);
}

} // namespace

TEST(HVCG_Line, RectangleConstructorGivesOneClosedOutline)
{
    const HVCGPolygon P(HVRectangleDouble(1, 2, 3, 4));
    // One element opens the segment and five points follow, the last repeating the first, which
    // makes 6.
    EXPECT_EQ(P.GetSize(), 6);
    EXPECT_EQ(P.GetCapacity(), 6);
    EXPECT_EQ(P.GetRemainingCapacity(), 0);
    const auto Segments = PointsOf(P);
    ASSERT_EQ(Segments.size(), 1u);
    ASSERT_EQ(Segments[0].size(), 5u);
    // The third point is the corner opposite the origin: (1 + 3, 2 + 4).
    EXPECT_EQ(Segments[0][2], HVPoint2DDouble(4, 6));
    EXPECT_EQ(Segments[0][4], Segments[0][0]);
    ExpectBounds(P.GetBounds(), 1, 2, 3, 4);
}

TEST(HVCG_Line, CopiesShareTheBodyUntilOneWrites)
{
    HVCGLine A = MakeLine({{{0, 0}, {1, 1}}});
    HVCGLine B = A;
    EXPECT_TRUE(A.SharesBodyWith(B));
    A.Translate(10, 0);
    EXPECT_FALSE(A.SharesBodyWith(B));
    EXPECT_EQ(PointsOf(B)[0][1], HVPoint2DDouble(1, 1));
    EXPECT_EQ(PointsOf(A)[0][1], HVPoint2DDouble(11, 1));

    HVCGLine C = B;
    C.Clear();
    EXPECT_EQ(B.GetSize(), 3);
    HVCGLine D = B;
    // Appending is a write too, so D has to leave the shared body before its first new element.
    // Its size then goes from 3 to 5: one segment element and one point.
    D.BeginSegment();
    D.AddPoint(5, 5);
    D.EndSegment();
    EXPECT_EQ(B.GetSize(), 3);
    EXPECT_EQ(D.GetSize(), 5);
    D = D;   // self-assignment keeps the body
    EXPECT_EQ(D.GetSize(), 5);
}

TEST(HVCG_Line, GrowsByTheFactorAndCompacts)
{
    // The capacity triples whenever the next element does not fit. The segment element takes 1,
    // the first point needs 2 and gets 3, the third needs 4 and gets 9, the ninth needs 10 and
    // gets 27, which holds all 21.
    HVCGLine Line(0);
    std::vector<int> Capacities;
    Line.BeginSegment();
    Capacities.push_back(Line.GetCapacity());
    for (int i = 0; i < 20; ++i)
    {
        Line.AddPoint(i, i * i);
        if (Capacities.back() != Line.GetCapacity())
            Capacities.push_back(Line.GetCapacity());
    }
    Line.EndSegment();
    EXPECT_EQ(Capacities, (std::vector<int>{1, 3, 9, 27}));
    EXPECT_EQ(Line.GetSize(), 21);
    Line.Compact();
    EXPECT_EQ(Line.GetCapacity(), 21);
    const auto Segments = PointsOf(Line);
    ASSERT_EQ(Segments[0].size(), 20u);
    EXPECT_EQ(Segments[0][19], HVPoint2DDouble(19, 361));
}

TEST(HVCG_Line, BoundsOfEmptyLinesAndCachedBoundsUnderTranslation)
{
    ExpectBounds(HVCGLine().GetBounds(), 0, 0, 0, 0);
    // Segments without points add elements but no extent, so the bounds stay zero as for an empty
    // line.
    ExpectBounds(MakeLine({{}, {}}).GetBounds(), 0, 0, 0, 0);
    HVCGLine Line = MakeLine({{{-1, 2}, {3, 5}}, {{0, -4}}});
    ExpectBounds(Line.GetBounds(), -1, -4, 4, 9);
    // The bounds have been asked for once already, so a kept value has to move along with the
    // points: the origin shifts by (1, 1) and the extent stays.
    Line.Translate(1, 1);
    ExpectBounds(Line.GetBounds(), 0, -3, 4, 9);
}

TEST(HVCG_Line, ClearKeepsCapacityAndInfoAndDropsInverted)
{
    HVCGPolygon P(HVRectangleDouble(0, 0, 1, 1));
    P.SetAllInfo(7);
    P.SetInverted(true);
    P.Clear();
    EXPECT_EQ(P.GetSize(), 0);
    EXPECT_EQ(P.GetCapacity(), 6);
    EXPECT_TRUE(P.HasInfo());
    EXPECT_FALSE(P.IsInverted());
}

TEST(HVCG_Line, ReverseSegmentReversesPointsAndInfos)
{
    HVCGLine Line(0);
    Line.CreateInfo();
    Line.BeginSegment(4);
    for (int i = 0; i < 4; ++i)
        Line.AddPoint(i, 0, 10 + i);
    Line.EndSegment();
    HVCGLine Shared = Line;
    // The element pointer is taken while Shared still uses the same body. The call must therefore
    // split the body and still reverse the right segment of Line's own copy.
    Line.ReverseSegment(const_cast<HVCGLineElement*>(Line.GetFirstElement()));
    HVCGLineIterator Iter(Line);
    ASSERT_TRUE(Iter.IsAnotherSegment());
    // Point i was stored with info 10 + i, so the reversed segment reads 3 with 13 first and 0
    // with 10 last.
    for (int i = 3; i >= 0; --i)
    {
        EXPECT_EQ(Iter.GetX(), i);
        EXPECT_EQ(Iter.GetInfo(), 10 + i);
        Iter.NextPoint();
    }
    EXPECT_EQ(PointsOf(Shared)[0][0].X, 0);

    HVCGLine Short = MakeLine({{{5, 5}}});
    Short.ReverseSegment(const_cast<HVCGLineElement*>(Short.GetFirstElement()));
    EXPECT_EQ(PointsOf(Short)[0][0], HVPoint2DDouble(5, 5));
}

TEST(HVCG_Polygon, CloseSegmentAddsTheFirstPointOnlyWhenMissing)
{
    HVCGPolygon P(0);
    P.CreateInfo();
    P.BeginSegment();
    P.AddPoint(0, 0, 1);
    P.AddPoint(1, 0, 2);
    P.AddPoint(1, 1, 3);
    P.CloseSegment();
    P.EndSegment();
    P.BeginSegment();
    P.AddPoint(5, 5, 4);
    P.AddPoint(6, 5, 5);
    P.AddPoint(5, 5, 6);
    // The last point equals the first in position though their infos are 6 and 4, so only the
    // coordinates decide and no point is added.
    P.CloseSegment();
    P.EndSegment();
    P.BeginSegment();
    // A segment without points has no first point to copy and must stay empty.
    P.CloseSegment();
    P.EndSegment();
    const auto Segments = PointsOf(P);
    ASSERT_EQ(Segments.size(), 3u);
    EXPECT_EQ(Segments[0].size(), 4u);
    EXPECT_EQ(Segments[1].size(), 3u);
    EXPECT_EQ(Segments[2].size(), 0u);
    EXPECT_EQ(P.GetInfo(4), 1);   // the closing copy carries the first point's info
}

TEST(HVCG_Polygon, ContainsPointByEvenOddAndInversion)
{
    HVCGPolygon P(HVRectangleDouble(0, 0, 10, 10));
    HVCGPolygon Inner(HVRectangleDouble(2, 2, 2, 2));
    P.BeginSegment();
    HVCGLineIterator Iter(Inner);
    // The result can be dropped because the rectangle has exactly one segment. Its five points,
    // closing point included, become a second outline of P.
    Iter.IsAnotherSegment();
    while (Iter.IsAnotherPoint())
    {
        P.AddPoint(Iter.GetPoint());
        Iter.NextPoint();
    }
    P.EndSegment();
    EXPECT_TRUE(P.ContainsPoint(HVPoint2DDouble(1, 1)));
    EXPECT_FALSE(P.ContainsPoint(HVPoint2DDouble(3, 3)));   // inside two outlines
    EXPECT_FALSE(P.ContainsPoint(HVPoint2DDouble(10, 5)));  // right edge of the bounds
    EXPECT_FALSE(P.ContainsPoint(HVPoint2DDouble(5, 10)));
    P.SetInverted(true);
    EXPECT_TRUE(P.ContainsPoint(HVPoint2DDouble(3, 3)));
    EXPECT_TRUE(P.ContainsPoint(HVPoint2DDouble(10, 5)));
    EXPECT_FALSE(P.ContainsPoint(HVPoint2DDouble(1, 1)));
    // The two-point outline passes through (1, 1) but encloses nothing. P is still inverted here,
    // yet the answer for a single segment is expected to be false.
    EXPECT_FALSE(P.SegmentContainsPoint(MakeLine({{{0, 0}, {5, 5}}}).GetFirstElement(), HVPoint2DDouble(1, 1)));
}

TEST(HVCG_Polygon, SegmentOrientation)
{
    HVCGPolygon P(HVRectangleDouble(0, 0, 4, 3));
    EXPECT_EQ(P.GetSegmentOrientation(P.GetFirstElement()), 1);
    HVCGPolygon Reversed = P;
    Reversed.ReverseSegment(const_cast<HVCGLineElement*>(Reversed.GetFirstElement()));
    EXPECT_EQ(Reversed.GetSegmentOrientation(Reversed.GetFirstElement()), 0);
    // An outline without area gives 0, the same value as a reversed one, so 0 alone does not prove
    // an opposite direction.
    HVCGPolygon Flat(MakeLine({{{0, 1}, {2, 1}, {3, 1}, {0, 1}}}));
    EXPECT_EQ(Flat.GetSegmentOrientation(Flat.GetFirstElement()), 0);
    HVCGPolygon Short(MakeLine({{{0, 0}, {1, 1}, {0, 0}}}));
    EXPECT_EQ(Short.GetSegmentOrientation(Short.GetFirstElement()), 0);

    // Only a segment that does not yet have the wanted orientation needs reversing; afterwards the
    // second point is (4, 0) again, as the rectangle constructor laid it out.
    Reversed.OrientSegments(1);
    EXPECT_EQ(Reversed.GetSegmentOrientation(Reversed.GetFirstElement()), 1);
    EXPECT_EQ(PointsOf(Reversed)[0][1], HVPoint2DDouble(4, 0));
}
