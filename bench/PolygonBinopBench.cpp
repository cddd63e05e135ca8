// Polygon boolean operations on random polygons of 10, 100 and 1,000 vertices: operations per second of
// unions and of intersections, and the output elements and even-odd area of all results of each, by which
// polygon-binop-bench.sh checks that ours and Clipper's agree. It runs it beside the same work done by Clipper.
#include "lib/graphics/HVCG_PolygonBinop.h"

#include "RandomPolygons.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{

HVCGPolygon ToPolygon(const std::vector<BenchPoint>& Points)
{
    HVCGPolygon P(static_cast<int>(Points.size()) + 2);
    P.BeginSegment();
    for (const BenchPoint& Point : Points)
        P.AddPoint(Point.X, Point.Y);
    P.CloseSegment();
    P.EndSegment();
    return P;
}

double Measure(const std::vector<HVCGPolygon>& Polygons, HVCGPolygonBinOp Op, long& OutputVertices)
{
    const auto Start = std::chrono::steady_clock::now();
    OutputVertices = 0;
    for (size_t i = 0; i + 1 < Polygons.size(); i += 2)
        OutputVertices += HVCGPerformPolygonBinOp(Polygons[i], Polygons[i + 1], Op).GetSize();
    const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
    return Elapsed.count();
}

// The outlines of a result, each without its closing copy of the first point.
std::vector<std::vector<BenchPoint>> Outlines(const HVCGPolygon& P)
{
    std::vector<std::vector<BenchPoint>> Result;
    HVCGPolygonIterator It(P);
    while (It.IsAnotherSegment())
    {
        Result.emplace_back();
        while (It.IsAnotherPoint())
        {
            Result.back().push_back({It.GetX(), It.GetY()});
            It.NextPoint();
        }
        if (Result.back().size() > 1)
            Result.back().pop_back();
        It.NextSegment();
    }
    return Result;
}

// The even-odd area of all results, computed again apart from the timing.
double TotalArea(const std::vector<HVCGPolygon>& Polygons, HVCGPolygonBinOp Op)
{
    double Area = 0;
    for (size_t i = 0; i + 1 < Polygons.size(); i += 2)
        Area += EvenOddArea(Outlines(HVCGPerformPolygonBinOp(Polygons[i], Polygons[i + 1], Op)));
    return Area;
}

} // namespace

int main(int argc, char** argv)
{
    // The areas take long: only a run for the check takes them.
    const bool Areas = argc == 2 and std::strcmp(argv[1], "--areas") == 0;
    std::printf("ours     vertices  operation     ops/s   output elements   area\n");
    for (const BenchSize& Size : GetBenchSizes())
    {
        std::vector<HVCGPolygon> Polygons;
        for (const auto& Points : MakeBenchPolygons(2 * Size.NumPairs, Size.NumVertices, 12345u + Size.NumVertices))
            Polygons.push_back(ToPolygon(Points));
        for (HVCGPolygonBinOp Op : {boUnion, boIntersection})
        {
            long Output = 0;
            const double Seconds = Measure(Polygons, Op, Output);
            std::printf("ours     %8d  %-12s %8.1f   %ld   %.1f\n", Size.NumVertices,
                        Op == boUnion ? "union" : "intersection", Size.NumPairs / Seconds, Output,
                        Areas and Size.NumVertices <= MaxAreaVertices ? TotalArea(Polygons, Op) : -1.0);
        }
    }
    std::printf("ours     retried operations: %ld of %ld\n", HVCGGetBadPolygonBinOps(), HVCGGetTotalPolygonBinOps());
    return 0;
}
