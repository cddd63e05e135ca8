/*
 * Computes and applies plane maps of the form X' = CX + CXX*X + CXY*Y and Y' = CY + CYX*X + CYY*Y.
 * The constructors here either solve the six coefficients from three point pairs or compose them
 * from two coordinate systems. The inverse and the rectangle mapping are stated as three point
 * pairs, so they share the solver and its limits. Lines and polygons go through one common loop
 * that builds a new object point by point.
 */
#include "lib/graphics/HVCG_AffineTransformation.h"

#include "lib/core/HV_Numeric.h"

#include <algorithm>
#include <utility>

// Works on differences from the first pair, which removes CX and CY. Subtracting R times the
// second difference from the third cancels its X part and yields CXY and CYY; back substitution
// gives CXX and CYX, and the first pair fixes the translation. For (0,0) to (10,20), (2,4) to
// (14,40) and (0,4) to (10,40), D0 is 2, R 0 and Den 4, so CXY is 0, CYY 5, CXX 2, CYX 0, CX 10
// and CY 20.
HVCGAffineTransformation::HVCGAffineTransformation(const HVPoint2DDouble& From1, const HVPoint2DDouble& To1,
                                                   const HVPoint2DDouble& aFrom2, const HVPoint2DDouble& aTo2,
                                                   const HVPoint2DDouble& aFrom3, const HVPoint2DDouble& aTo3)
{
    HVPoint2DDouble P2 = aFrom2, Q2 = aTo2, P3 = aFrom3, Q3 = aTo3;
    const HVPoint2DDouble& P1 = From1;
    const HVPoint2DDouble& Q1 = To1;
    double D0 = P2.X - P1.X;
    // D0 is a divisor, so a second point with the first one's X cannot serve. The pairs change
    // places, From and To together; if the third point shares that X too, the assertion fires.
    if (D0 == 0.0)
    {
        std::swap(P2, P3);
        std::swap(Q2, Q3);
        D0 = P2.X - P1.X;
        HVAssert(D0 != 0.0);
    }
    const double R = (P3.X - P1.X) / D0;
    const double Den = (P3.Y - P1.Y) - R * (P2.Y - P1.Y);
    // Collinear From points make Den zero; the map is then not defined, and the coefficients come out as
    // infinities or NaNs, which every later computation passes on.
    CXY = ((Q3.X - Q1.X) - R * (Q2.X - Q1.X)) / Den;
    CYY = ((Q3.Y - Q1.Y) - R * (Q2.Y - Q1.Y)) / Den;
    CXX = ((Q2.X - Q1.X) - CXY * (P2.Y - P1.Y)) / D0;
    CYX = ((Q2.Y - Q1.Y) - CYY * (P2.Y - P1.Y)) / D0;
    CX = Q1.X - CXX * P1.X - CXY * P1.Y;
    CY = Q1.Y - CYX * P1.X - CYY * P1.Y;
}

// Scales by the From axis sizes, rotates by Angle in degrees, then divides by the To axis sizes.
// With angle 0, a From X size of 1 and a To X size of 2, CXX is 0.5.
HVCGAffineTransformation::HVCGAffineTransformation(const HVPoint2DDouble& ToOrigin,
                                                   double RelativeSizeOfToXAxisCoordinate,
                                                   double RelativeSizeOfToYAxisCoordinate,
                                                   double RelativeSizeOfFromXAxisCoordinate,
                                                   double RelativeSizeOfFromYAxisCoordinate, double Angle,
                                                   const HVPoint2DDouble& FromOrigin)
{
    HVAssert(RelativeSizeOfToXAxisCoordinate != 0);
    HVAssert(RelativeSizeOfToYAxisCoordinate != 0);
    HVAssert(RelativeSizeOfFromXAxisCoordinate != 0);
    HVAssert(RelativeSizeOfFromYAxisCoordinate != 0);
    const double C = Cos(Angle * HVDegreesToRadians);
    const double S = Sin(Angle * HVDegreesToRadians);
    CXX = C * RelativeSizeOfFromXAxisCoordinate / RelativeSizeOfToXAxisCoordinate;
    CXY = -S * RelativeSizeOfFromYAxisCoordinate / RelativeSizeOfToXAxisCoordinate;
    CYX = S * RelativeSizeOfFromXAxisCoordinate / RelativeSizeOfToYAxisCoordinate;
    CYY = C * RelativeSizeOfFromYAxisCoordinate / RelativeSizeOfToYAxisCoordinate;
    // Chosen so that FromOrigin lands exactly on ToOrigin.
    CX = ToOrigin.X - (CXX * FromOrigin.X + CXY * FromOrigin.Y);
    CY = ToOrigin.Y - (CYX * FromOrigin.X + CYY * FromOrigin.Y);
}

// ToPolygon is either null or the same object as To, passed again because closing a segment needs
// the polygon type.
void HVCGAffineTransformation::TransformSegments(const HVCGLine& From, HVCGLine& To, HVCGPolygon* ToPolygon) const
{
    const bool WithInfo = From.HasInfo();
    if (WithInfo)
        To.CreateInfo();
    HVCGLineIterator Iter(From);
    while (Iter.IsAnotherSegment())
    {
        To.BeginSegment(Iter.GetNumPointsInCurrentSegment());
        while (Iter.IsAnotherPoint())
        {
            const double X = Iter.GetX(), Y = Iter.GetY();
            const double NewX = CX + CXX * X + CXY * Y;
            const double NewY = CY + CYX * X + CYY * Y;
            if (WithInfo)
                To.AddPoint(NewX, NewY, Iter.GetInfo());
            else
                To.AddPoint(NewX, NewY);
            Iter.NextPoint();
        }
        // Closing belongs to the segment still being built, so it comes before EndSegment.
        if (ToPolygon)
            ToPolygon->CloseSegment();
        To.EndSegment();
        Iter.NextSegment();
    }
}

HVCGLine HVCGAffineTransformation::TransformLine(HVCGLine L) const
{
    // The capacity equals the source's size; the assertions below check that the loop filled it
    // exactly.
    HVCGLine NewLine(L.GetSize());
    TransformSegments(L, NewLine, nullptr);
    HVAssert(NewLine.GetRemainingCapacity() == 0);
    HVAssert(NewLine.GetSize() == L.GetSize());
    HVAssert(NewLine.HasInfo() == L.HasInfo());
    return NewLine;
}

HVCGPolygon HVCGAffineTransformation::TransformPolygon(HVCGPolygon P) const
{
    HVCGPolygon NewPolygon(P.GetSize() + 1);
    TransformSegments(P, NewPolygon, &NewPolygon);
    // The loop carries over points and info only, so this flag is copied separately.
    NewPolygon.SetInverted(P.IsInverted());
    // A mapped closed segment stays closed, so the room kept for a closing point stays unused.
    HVAssert(NewPolygon.GetRemainingCapacity() == 1);
    HVAssert(NewPolygon.GetSize() == P.GetSize());
    HVAssert(NewPolygon.HasInfo() == P.HasInfo());
    return NewPolygon;
}

// Returns the upright bounding box of the mapped corners, which under rotation is larger than the
// mapped shape. All four corners are needed, since any of them can become an extreme.
HVRectangleDouble HVCGAffineTransformation::TransformRectangle(const HVRectangleDouble& R) const
{
    const double X = R.Origin.X, Y = R.Origin.Y, W = R.Extent.X, H = R.Extent.Y;
    const HVPoint2DDouble Corners[4] = {TransformPoint(HVPoint2DDouble(X, Y)),
                                        TransformPoint(HVPoint2DDouble(X + W, Y)),
                                        TransformPoint(HVPoint2DDouble(X, Y + H)),
                                        TransformPoint(HVPoint2DDouble(X + W, Y + H))};
    double XMin = Corners[0].X, XMax = XMin, YMin = Corners[0].Y, YMax = YMin;
    for (const HVPoint2DDouble& C : Corners)
    {
        XMin = std::min(XMin, C.X);
        XMax = std::max(XMax, C.X);
        YMin = std::min(YMin, C.Y);
        YMax = std::max(YMax, C.Y);
    }
    return HVRectangleDouble(XMin, YMin, XMax - XMin, YMax - YMin);
}

// The distance between two mapped points cancels the translation, and the result is not negative
// even for a negative D.
double HVCGAffineTransformation::TransformXLength(double D) const
{
    return TransformPoint(HVPoint2DDouble(D, 0)).DistanceTo(TransformPoint(HVPoint2DDouble(0, 0)));
}

double HVCGAffineTransformation::TransformYLength(double D) const
{
    return TransformPoint(HVPoint2DDouble(0, D)).DistanceTo(TransformPoint(HVPoint2DDouble(0, 0)));
}

// Maps the images of the origin and the two unit points back to where they came from. A map that
// flattens the plane has no inverse: the three images are then collinear.
HVCGAffineTransformation HVCGAffineTransformation::GetInverse() const
{
    const HVPoint2DDouble A = TransformPoint(HVPoint2DDouble(0, 0));
    const HVPoint2DDouble B = TransformPoint(HVPoint2DDouble(1, 0));
    const HVPoint2DDouble C = TransformPoint(HVPoint2DDouble(0, 1));
    return HVCGAffineTransformation(A, HVPoint2DDouble(0, 0), B, HVPoint2DDouble(1, 0), C, HVPoint2DDouble(0, 1));
}

// The third pair is the corner with the X of the first point and the Y of the second, which keeps
// the axes parallel. P1 and P2 must differ in both X and Y, or the three points are collinear.
HVCGAffineTransformation HVCGAffineTransformation::CreateRectangleMapping(const HVPoint2DDouble& P1,
                                                                          const HVPoint2DDouble& Q1,
                                                                          const HVPoint2DDouble& P2,
                                                                          const HVPoint2DDouble& Q2)
{
    return HVCGAffineTransformation(P1, Q1, P2, Q2, HVPoint2DDouble(P1.X, P2.Y), HVPoint2DDouble(Q1.X, Q2.Y));
}
