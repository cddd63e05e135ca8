// The area that closed outlines enclose by the even-odd rule, for checking the results of polygon operations in
// the tests and in the polygon benchmark. Free of the product's types: Point is any type with members X and Y.
#pragma once

#include <algorithm>
#include <vector>

// Summed over the horizontal slabs between every vertex height and every height where two edges cross, as the
// width inside at the middle of the slab times its height. Each outline runs back from its last point to its
// first. Quadratic in the edges: for checking results, never timed.
template <class Point>
double EvenOddArea(const std::vector<std::vector<Point>>& Outlines)
{
    struct Edge
    {
        Point Low, High;
        double XAt(double Y) const { return Low.X + (High.X - Low.X) * (Y - Low.Y) / (High.Y - Low.Y); }
    };
    std::vector<Edge> Edges;
    std::vector<double> Heights;
    for (const auto& Outline : Outlines)
        for (size_t k = 0; k < Outline.size(); ++k)
        {
            Point A = Outline[k], B = Outline[(k + 1) % Outline.size()];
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
