// Recognises polygons that are axis-aligned or rotated rectangles and reads their dimensions, so that clipping
// can use a rectangle instead of general polygon operations.
#pragma once

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/graphics/HVCG_Polygon.h"

// A rectangle whose first side runs from Origin for Width along Heading (degrees), the second for Height after
// a left turn.
struct HVCGRotatedRectangle
{
    HVPoint2DDouble Origin{0, 0};
    double Width = 0;
    double Height = 0;
    double Heading = 0;
};

// Not Inverted, one segment of exactly 5 points, and sides parallel to the axes (within 1e-12). The fifth
// point is not examined.
bool IsAxisAlignedRectangle(const HVCGPolygon& P);
HVRectangleDouble GetAxisAlignedRectangle(const HVCGPolygon& P);
// Not Inverted, one segment of exactly 5 points, opposite sides equal and a right angle at the second point.
bool IsRotatedRectangle(const HVCGPolygon& P);
HVCGRotatedRectangle GetRotatedRectangle(const HVCGPolygon& P);
// The closed outline, counter-clockwise from Origin: five points.
HVCGPolygon GetRotatedRectangleOutline(const HVCGRotatedRectangle& R);
