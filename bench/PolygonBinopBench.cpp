// Polygon boolean operations on random polygons of 10, 100 and 1,000 vertices: operations per second of
// unions and of intersections. polygon-binop-bench.sh runs it beside the same work done by Clipper.
#include "lib/graphics/HVCG_PolygonBinop.h"

#include "RandomPolygons.h"

#include <chrono>
#include <cstdio>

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

} // namespace

int main()
{
    std::printf("ours     vertices  operation     ops/s   output elements\n");
    for (const BenchSize& Size : GetBenchSizes())
    {
        std::vector<HVCGPolygon> Polygons;
        for (const auto& Points : MakeBenchPolygons(2 * Size.NumPairs, Size.NumVertices, 12345u + Size.NumVertices))
            Polygons.push_back(ToPolygon(Points));
        for (HVCGPolygonBinOp Op : {boUnion, boIntersection})
        {
            long Output = 0;
            const double Seconds = Measure(Polygons, Op, Output);
            std::printf("ours     %8d  %-12s %8.1f   %ld\n", Size.NumVertices, Op == boUnion ? "union" : "intersection",
                        Size.NumPairs / Seconds, Output);
        }
    }
    std::printf("ours     retried operations: %ld of %ld\n", HVCGGetBadPolygonBinOps(), HVCGGetTotalPolygonBinOps());
    return 0;
}
