// HVCGAffineTransformation: the 2-D affine map of the geometry layer, six coefficients
//     X' = CX + CXX * X + CXY * Y
//     Y' = CY + CYX * X + CYY * Y
// A small value type: the canvas keeps its mappings as such maps, inverts them and pushes points, lines,
// polygons and rectangles through them.
#pragma once

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/graphics/HVCG_Polygon.h"

class HVCGAffineTransformation
{
public:
    // The identity.
    HVCGAffineTransformation() = default;
    // The map that takes each From point to the To point of the same number. The From points must not lie on
    // one line.
    HVCGAffineTransformation(const HVPoint2DDouble& From1, const HVPoint2DDouble& To1, const HVPoint2DDouble& From2,
                             const HVPoint2DDouble& To2, const HVPoint2DDouble& From3, const HVPoint2DDouble& To3);
    // A change of coordinate system: FromOrigin maps to ToOrigin, and a unit step along the From X axis becomes
    // RelativeSizeOfFromXAxisCoordinate / RelativeSizeOfToXAxisCoordinate units of the To system, turned by
    // Angle degrees counter-clockwise (Y up). No relative size may be 0.
    HVCGAffineTransformation(const HVPoint2DDouble& ToOrigin, double RelativeSizeOfToXAxisCoordinate,
                             double RelativeSizeOfToYAxisCoordinate, double RelativeSizeOfFromXAxisCoordinate,
                             double RelativeSizeOfFromYAxisCoordinate, double Angle,
                             const HVPoint2DDouble& FromOrigin);

    HVPoint2DDouble TransformPoint(const HVPoint2DDouble& P) const
    {
        return HVPoint2DDouble(CX + CXX * P.X + CXY * P.Y, CY + CYX * P.X + CYY * P.Y);
    }
    HVCGLine TransformLine(HVCGLine L) const;
    HVCGPolygon TransformPolygon(HVCGPolygon P) const;
    // The axis-parallel bounding rectangle of the four mapped corners.
    HVRectangleDouble TransformRectangle(const HVRectangleDouble& R) const;
    // The lengths of the images of (D, 0) and (0, D): never negative.
    double TransformXLength(double D) const;
    double TransformYLength(double D) const;
    HVCGAffineTransformation GetInverse() const;
    // Maps the axis-parallel rectangle with opposite corners P1 and P2 onto the one with opposite corners Q1
    // and Q2, corner to corner: an axis flips when the corners come in opposite orders.
    static HVCGAffineTransformation CreateRectangleMapping(const HVPoint2DDouble& P1, const HVPoint2DDouble& Q1,
                                                           const HVPoint2DDouble& P2, const HVPoint2DDouble& Q2);

    double CX = 0;
    double CXX = 1;
    double CXY = 0;
    double CY = 0;
    double CYX = 0;
    double CYY = 1;

private:
    // Copies the segments of From into To, each point mapped, with their infos; closes polygon segments.
    void TransformSegments(const HVCGLine& From, HVCGLine& To, HVCGPolygon* ToPolygon) const;
};
