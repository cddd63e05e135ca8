// The random polygons of the polygon-operation benchmark, made identically by our program and by the Clipper
// comparison program: a fixed linear congruential sequence, vertices uniform in a 1000 x 1000 square (so the
// outlines cross themselves and each other many times). And the measure both programs take of their results, so
// that polygon-binop-bench.sh can check that the two agree: the area the outlines enclose by the even-odd rule.
#pragma once

#include <algorithm>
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
// hundred thousand times, too often for the quadratic area below); larger sizes, and runs without --areas, print an area of -1.
constexpr int MaxAreaVertices = 100;

// The area that closed outlines enclose by the even-odd rule: summed over the horizontal slabs between every
// vertex height and every height where two edges cross, as the width inside at the middle of the slab times its
// height. Quadratic in the edges: for checking results, never timed.
inline double BenchEvenOddArea(const std::vector<std::vector<BenchPoint>>& Outlines)
{
    struct Edge
    {
        BenchPoint Low, High;
        double XAt(double Y) const { return Low.X + (High.X - Low.X) * (Y - Low.Y) / (High.Y - Low.Y); }
    };
    std::vector<Edge> Edges;
    std::vector<double> Heights;
    for (const auto& Outline : Outlines)
        for (size_t k = 0; k < Outline.size(); ++k)
        {
            BenchPoint A = Outline[k], B = Outline[(k + 1) % Outline.size()];
            Heights.push_back(A.Y);
            if (A.Y == B.Y)
                continue;
            if (A.Y > B.Y)
                std::swap(A, B);
            Edges.push_back({A, B});
        }
    for (size_t i = 0; i < Edges.size(); ++i)
        for (size_t j = i + 1; j < Edges.size(); ++j)
        {
            const Edge &E = Edges[i], &F = Edges[j];
            const double Y0 = std::max(E.Low.Y, F.Low.Y), Y1 = std::min(E.High.Y, F.High.Y);
            if (Y0 >= Y1)
                continue;
            const double D0 = E.XAt(Y0) - F.XAt(Y0), D1 = E.XAt(Y1) - F.XAt(Y1);
            if ((D0 < 0 and D1 > 0) or (D0 > 0 and D1 < 0))
                Heights.push_back(Y0 + (Y1 - Y0) * D0 / (D0 - D1));
        }
    std::sort(Heights.begin(), Heights.end());
    Heights.erase(std::unique(Heights.begin(), Heights.end()), Heights.end());
    double Area = 0;
    std::vector<double> Xs;
    for (size_t k = 1; k < Heights.size(); ++k)
    {
        const double Middle = (Heights[k - 1] + Heights[k]) / 2;
        Xs.clear();
        for (const Edge& E : Edges)
            if (E.Low.Y <= Middle and Middle < E.High.Y)
                Xs.push_back(E.XAt(Middle));
        std::sort(Xs.begin(), Xs.end());
        for (size_t i = 1; i < Xs.size(); i += 2)
            Area += (Xs[i] - Xs[i - 1]) * (Heights[k] - Heights[k - 1]);
    }
    return Area;
}
