/*
 * Translates between plain point lists and the library's lines and polygons, so that tests can
 * state shapes and read results as nested vectors. PointsOf does the reading for both Concatenate
 * and the area measure.
 */
#include "GeometryTestSupport.h"

#include "tests/support/EvenOddArea.h"

#include <algorithm>

HVCGPolygon MakePolygon(const std::vector<PointList>& Outlines, bool Inverted)
{
    HVCGPolygon P(0);
    for (const PointList& Outline : Outlines)
    {
        P.BeginSegment();
        for (const HVPoint2DDouble& Point : Outline)
            P.AddPoint(Point);
        P.CloseSegment();
        P.EndSegment();
    }
    P.SetInverted(Inverted);
    return P;
}

std::vector<PointList> PointsOf(const HVCGLine& Line)
{
    std::vector<PointList> Segments;
    HVCGLineIterator Iter(Line);
    while (Iter.IsAnotherSegment())
    {
        Segments.emplace_back();
        while (Iter.IsAnotherPoint())
        {
            Segments.back().push_back(Iter.GetPoint());
            Iter.NextPoint();
        }
        Iter.NextSegment();
    }
    return Segments;
}

HVCGPolygon Concatenate(const HVCGPolygon& A, const HVCGPolygon& B)
{
    std::vector<PointList> All = PointsOf(A);
    for (const PointList& Outline : PointsOf(B))
        All.push_back(Outline);
    // The Inverted flags of A and B are dropped; the result is not inverted.
    return MakePolygon(All);
}

double EvenOddArea(const HVCGPolygon& P)
{
    // This calls the overload on point lists from tests/support, not itself.
    return EvenOddArea(PointsOf(P));
}
