#include "GeometryTestSupport.h"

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
    return MakePolygon(All);
}

namespace
{

struct Edge
{
    HVPoint2DDouble Low, High;
};

} // namespace

double EvenOddArea(const HVCGPolygon& P)
{
    std::vector<Edge> Edges;
    std::vector<double> Heights;
    for (const PointList& Outline : PointsOf(P))
        for (size_t k = 1; k < Outline.size(); ++k)
        {
            HVPoint2DDouble A = Outline[k - 1], B = Outline[k];
            Heights.push_back(A.Y);
            if (A.Y == B.Y)
                continue;
            if (A.Y > B.Y)
                std::swap(A, B);
            Edges.push_back({A, B});
        }
    // Heights where two edges cross.
    for (size_t i = 0; i < Edges.size(); ++i)
        for (size_t j = i + 1; j < Edges.size(); ++j)
        {
            const Edge &E = Edges[i], &F = Edges[j];
            const double Y0 = std::max(E.Low.Y, F.Low.Y), Y1 = std::min(E.High.Y, F.High.Y);
            if (Y0 >= Y1)
                continue;
            auto XAt = [](const Edge& G, double Y)
            { return G.Low.X + (G.High.X - G.Low.X) * (Y - G.Low.Y) / (G.High.Y - G.Low.Y); };
            const double D0 = XAt(E, Y0) - XAt(F, Y0), D1 = XAt(E, Y1) - XAt(F, Y1);
            if ((D0 < 0 && D1 > 0) || (D0 > 0 && D1 < 0))
                Heights.push_back(Y0 + (Y1 - Y0) * D0 / (D0 - D1));
        }
    std::sort(Heights.begin(), Heights.end());
    Heights.erase(std::unique(Heights.begin(), Heights.end()), Heights.end());
    double Area = 0;
    std::vector<double> Xs;
    for (size_t k = 1; k < Heights.size(); ++k)
    {
        const double YMid = (Heights[k - 1] + Heights[k]) / 2;
        Xs.clear();
        for (const Edge& E : Edges)
            if (E.Low.Y <= YMid && YMid < E.High.Y)
                Xs.push_back(E.Low.X + (E.High.X - E.Low.X) * (YMid - E.Low.Y) / (E.High.Y - E.Low.Y));
        std::sort(Xs.begin(), Xs.end());
        double Width = 0;
        for (size_t i = 1; i < Xs.size(); i += 2)
            Width += Xs[i] - Xs[i - 1];
        Area += Width * (Heights[k] - Heights[k - 1]);
    }
    return Area;
}
