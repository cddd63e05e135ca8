// The comparison side of the polygon-operation benchmark: the same random polygons and operations through
// Clipper (Debian's libpolyclipping), even-odd filling as in our operations. Built natively by
// polygon-binop-bench.sh.
#include "RandomPolygons.h"

#include <polyclipping/clipper.hpp>

#include <chrono>
#include <cstdio>

namespace
{

ClipperLib::Path ToPath(const std::vector<BenchPoint>& Points)
{
    ClipperLib::Path Path;
    for (const BenchPoint& Point : Points)
        Path.push_back(ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(Point.X * 1024),
                                            static_cast<ClipperLib::cInt>(Point.Y * 1024)));
    return Path;
}

double Measure(const std::vector<ClipperLib::Path>& Paths, ClipperLib::ClipType Type, long& OutputVertices)
{
    const auto Start = std::chrono::steady_clock::now();
    OutputVertices = 0;
    for (size_t i = 0; i + 1 < Paths.size(); i += 2)
    {
        ClipperLib::Clipper Clipper;
        Clipper.AddPath(Paths[i], ClipperLib::ptSubject, true);
        Clipper.AddPath(Paths[i + 1], ClipperLib::ptClip, true);
        ClipperLib::Paths Solution;
        Clipper.Execute(Type, Solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        for (const auto& Path : Solution)
            OutputVertices += static_cast<long>(Path.size()) + 2;   // counted as our closed segments are
    }
    const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
    return Elapsed.count();
}

} // namespace

int main()
{
    std::printf("clipper  vertices  operation     ops/s   output elements\n");
    for (const BenchSize& Size : GetBenchSizes())
    {
        std::vector<ClipperLib::Path> Paths;
        for (const auto& Points : MakeBenchPolygons(2 * Size.NumPairs, Size.NumVertices, 12345u + Size.NumVertices))
            Paths.push_back(ToPath(Points));
        for (ClipperLib::ClipType Type : {ClipperLib::ctUnion, ClipperLib::ctIntersection})
        {
            long Output = 0;
            const double Seconds = Measure(Paths, Type, Output);
            std::printf("clipper  %8d  %-12s %8.1f   %ld\n", Size.NumVertices,
                        Type == ClipperLib::ctUnion ? "union" : "intersection", Size.NumPairs / Seconds, Output);
        }
    }
    return 0;
}
