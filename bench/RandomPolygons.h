// The random polygons of the polygon-operation benchmark, made identically by our program and by the Clipper
// comparison program: a fixed linear congruential sequence, vertices uniform in a 1000 x 1000 square (so the
// outlines cross themselves and each other many times). And the measure both programs take of their results, so
// that polygon-binop-bench.sh can check that the two agree: the area the outlines enclose by the even-odd rule.
#pragma once

#include "tests/support/EvenOddArea.h"

#include <cstdint>
#include <vector>

struct BenchPoint
{
    double X, Y;
};

class BenchRandom
{
public:
    explicit BenchRandom(uint32_t aSeed) : Seed(aSeed) {}
    // A double in [0, 1) from the top 24 bits of a 32-bit linear congruential step.
    double Next()
    {
        Seed = Seed * 1664525u + 1013904223u;
        return static_cast<double>(Seed >> 8) / 16777216.0;
    }

private:
    uint32_t Seed;
};

// Pairs of outlines of NumVertices vertices each; coordinates are whole multiples of 1/1024 so that both
// programs see exactly the same numbers (Clipper takes integers: it gets them scaled by 1024).
inline std::vector<std::vector<BenchPoint>> MakeBenchPolygons(int NumPolygons, int NumVertices, uint32_t Seed)
{
    BenchRandom Random(Seed);
    std::vector<std::vector<BenchPoint>> Polygons(NumPolygons);
    for (auto& Polygon : Polygons)
        for (int i = 0; i < NumVertices; ++i)
        {
            const double X = static_cast<int>(Random.Next() * 1024000) / 1024.0;
            const double Y = static_cast<int>(Random.Next() * 1024000) / 1024.0;
            Polygon.push_back({X, Y});
        }
    return Polygons;
}

// The sizes measured and how many polygon pairs each runs.
struct BenchSize
{
    int NumVertices;
    int NumPairs;
};
inline std::vector<BenchSize> GetBenchSizes()
{
    return {{10, 4000}, {100, 200}, {1000, 6}};
}

// The results whose area is taken: those of polygons up to so many vertices (the 1,000-vertex ones cross a
// hundred thousand times, too often for the quadratic EvenOddArea); larger sizes, and runs without --areas, print
// an area of -1.
constexpr int MaxAreaVertices = 100;
