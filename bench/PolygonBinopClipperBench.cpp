// The comparison side of the polygon-operation benchmark: the same random polygons and operations through
// Clipper (Debian's libpolyclipping), even-odd filling as in our operations. Built natively by
// polygon-binop-bench.sh.
#include "RandomPolygons.h"

#include <polyclipping/clipper.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>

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

ClipperLib::Paths Perform(const ClipperLib::Path& A, const ClipperLib::Path& B, ClipperLib::ClipType Type)
{
    ClipperLib::Clipper Clipper;
    Clipper.AddPath(A, ClipperLib::ptSubject, true);
    Clipper.AddPath(B, ClipperLib::ptClip, true);
    ClipperLib::Paths Solution;
    Clipper.Execute(Type, Solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return Solution;
}

double Measure(const std::vector<ClipperLib::Path>& Paths, ClipperLib::ClipType Type, long& OutputVertices)
{
    const auto Start = std::chrono::steady_clock::now();
    OutputVertices = 0;
    for (size_t i = 0; i + 1 < Paths.size(); i += 2)
        for (const auto& Path : Perform(Paths[i], Paths[i + 1], Type))
            OutputVertices += static_cast<long>(Path.size()) + 2;   // counted as our closed segments are
    const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
    return Elapsed.count();
}

// The even-odd area of all results in our units, computed again apart from the timing.
double TotalArea(const std::vector<ClipperLib::Path>& Paths, ClipperLib::ClipType Type)
{
    double Area = 0;
    for (size_t i = 0; i + 1 < Paths.size(); i += 2)
    {
        std::vector<std::vector<BenchPoint>> Outlines;
        for (const auto& Path : Perform(Paths[i], Paths[i + 1], Type))
        {
            Outlines.emplace_back();
            for (const auto& Point : Path)
                Outlines.back().push_back({Point.X / 1024.0, Point.Y / 1024.0});
        }
        Area += EvenOddArea(Outlines);
    }
    return Area;
}

} // namespace

int main(int argc, char** argv)
{
    // The areas take long: only a run for the check takes them.
    const bool Areas = argc == 2 and std::strcmp(argv[1], "--areas") == 0;
    std::printf("clipper  vertices  operation     ops/s   output elements   area\n");
    for (const BenchSize& Size : GetBenchSizes())
    {
        std::vector<ClipperLib::Path> Paths;
        for (const auto& Points : MakeBenchPolygons(2 * Size.NumPairs, Size.NumVertices, 12345u + Size.NumVertices))
            Paths.push_back(ToPath(Points));
        for (ClipperLib::ClipType Type : {ClipperLib::ctUnion, ClipperLib::ctIntersection})
        {
            long Output = 0;
            const double Seconds = Measure(Paths, Type, Output);
            std::printf("clipper  %8d  %-12s %8.1f   %ld   %.1f\n", Size.NumVertices,
                        Type == ClipperLib::ctUnion ? "union" : "intersection", Size.NumPairs / Seconds, Output,
                        Areas and Size.NumVertices <= MaxAreaVertices ? TotalArea(Paths, Type) : -1.0);
        }
    }
    return 0;
}
