// Boolean operations on polygons: intersection, union and difference, Inverted polygons included, and the
// union or intersection of any number of polygons. Results are deterministic: every operation reseeds the
// perturbation, and a failed attempt is retried with other rotations and larger jitter.
#pragma once

#include "lib/core/HV_Iterator.h"
#include "lib/graphics/HVCG_Polygon.h"

enum HVCGPolygonBinOp
{
    boIntersection = 0,
    boUnion = 1,
    boDifference = 2   // A minus B
};

HVCGPolygon HVCGPerformPolygonBinOp(const HVCGPolygon& A, const HVCGPolygon& B, HVCGPolygonBinOp BinOp);
HVCGPolygon HVCGIntersectPolygons(const HVCGPolygon& A, const HVCGPolygon& B);

// Combines the polygons pairwise by BinOp (union or intersection), halving the range each time. Takes
// ownership of the iterator reference. No polygon gives the empty polygon, Inverted for an intersection.
HVCGPolygon HVCGCombinePolygons(HVReadOnlyIteratorReference<HVCGPolygon>* Polygons, HVCGPolygonBinOp BinOp);
HVCGPolygon HVCGUnitePolygons(HVReadOnlyIterator<HVCGPolygon> Polygons);

// Two-polygon operations started since program start, and those whose first attempt failed.
long HVCGGetTotalPolygonBinOps();
long HVCGGetBadPolygonBinOps();
