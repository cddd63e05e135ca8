// Helpers of the geometry tests: building polygons from point lists, and an even-odd area measure that shares
// no code with the sweep.
#pragma once

#include "lib/graphics/HVCG_Polygon.h"

#include <vector>

using PointList = std::vector<HVPoint2DDouble>;

// One closed segment per point list (the first point is repeated at the end when missing).
HVCGPolygon MakePolygon(const std::vector<PointList>& Outlines, bool Inverted = false);
// The segments of a line as point lists.
std::vector<PointList> PointsOf(const HVCGLine& Line);
// A polygon holding the outlines of both.
HVCGPolygon Concatenate(const HVCGPolygon& A, const HVCGPolygon& B);

// The area that the outlines enclose by the even-odd rule, Inverted flag ignored. Exact up to rounding:
// between consecutive vertex and crossing heights the covered width is linear in Y.
double EvenOddArea(const HVCGPolygon& P);
