/*
 * Recognises single five-point outlines that form rectangles, reads their position and size, and
 * turns a rotated rectangle back into an outline. Both tests share one corner extractor. The
 * reading functions do not repeat the shape test, so call the matching test first.
 */
#include "lib/graphics/HVCG_PolygonClassifier.h"

#include "lib/core/HV_Numeric.h"
#include "lib/graphics/HVCG_TurtleCursor.h"

namespace
{

// The first four points of a polygon that is not Inverted and has one segment of exactly five points.
bool GetFiveCornerOutline(const HVCGPolygon& P, HVPoint2DDouble Corners[4])
{
    if (P.IsInverted())
        return false;
    HVCGLineIterator Iter(P);
    // IsAnotherSegment has to run first, since it sets the point that GetPoint reads. Corners may
    // be filled even when a second segment later makes the answer false.
    if (!Iter.IsAnotherSegment() || Iter.GetNumPointsInCurrentSegment() != 5)
        return false;
    for (int i = 0; i < 4; ++i)
    {
        Corners[i] = Iter.GetPoint();
        Iter.NextPoint();
    }
    Iter.NextSegment();
    return !Iter.IsAnotherSegment();
}

double SquaredDistance(const HVPoint2DDouble& A, const HVPoint2DDouble& B)
{
    return (B.X - A.X) * (B.X - A.X) + (B.Y - A.Y) * (B.Y - A.Y);
}

} // namespace

bool IsAxisAlignedRectangle(const HVCGPolygon& P)
{
    HVPoint2DDouble C[4];
    if (!GetFiveCornerOutline(P, C))
        return false;
    const double T = 1e-12;
    // The first side may be vertical or horizontal. (0,0), (4,0), (4,2), (0,2) matches the second
    // alternative.
    return (IsApproximatelyEqual(C[0].X, C[1].X, T) && IsApproximatelyEqual(C[1].Y, C[2].Y, T) &&
            IsApproximatelyEqual(C[2].X, C[3].X, T) && IsApproximatelyEqual(C[3].Y, C[0].Y, T)) ||
           (IsApproximatelyEqual(C[0].Y, C[1].Y, T) && IsApproximatelyEqual(C[1].X, C[2].X, T) &&
            IsApproximatelyEqual(C[2].Y, C[3].Y, T) && IsApproximatelyEqual(C[3].X, C[0].X, T));
}

HVRectangleDouble GetAxisAlignedRectangle(const HVCGPolygon& P)
{
    HVCGLineIterator Iter(P);
    HVAssert(Iter.IsAnotherSegment());
    HVAssert(Iter.GetNumPointsInCurrentSegment() == 5);
    // Points 0 and 2 are opposite corners, so direction and starting corner do not matter: (4,2)
    // and (0,0) give origin (0,0) and extent 4 by 2.
    const HVPoint2DDouble P0 = Iter.GetPoint();
    Iter.NextPoint();
    Iter.NextPoint();
    const HVPoint2DDouble P2 = Iter.GetPoint();
    return HVRectangleDouble(std::min(P0.X, P2.X), std::min(P0.Y, P2.Y), Abs(P2.X - P0.X), Abs(P2.Y - P0.Y));
}

bool IsRotatedRectangle(const HVCGPolygon& P)
{
    HVPoint2DDouble C[4];
    if (!GetFiveCornerOutline(P, C))
        return false;
    const double d01 = SquaredDistance(C[0], C[1]), d12 = SquaredDistance(C[1], C[2]);
    const double d23 = SquaredDistance(C[2], C[3]), d30 = SquaredDistance(C[3], C[0]);
    const double d02 = SquaredDistance(C[0], C[2]);
    // The right angle is checked by Pythagoras on squared lengths: sides 3 and 4 need 9 + 16 = 25.
    // Tolerances scale with the size, and an outline of coinciding points passes as 0 <= 0.
    return Abs(d01 - d23) <= 1e-9 * d01 && Abs(d12 - d30) <= 1e-9 * d12 && Abs(d01 + d12 - d02) <= 1e-9 * (d01 + d12);
}

HVCGRotatedRectangle GetRotatedRectangle(const HVCGPolygon& P)
{
    // Orienting the copy gives it its own body and leaves P unchanged. Counter-clockwise order
    // puts the Height side to the left of the Width side.
    HVCGPolygon Oriented = P;
    Oriented.OrientSegments(1);
    HVCGLineIterator Iter(Oriented);
    HVAssert(Iter.IsAnotherSegment());
    HVAssert(Iter.GetNumPointsInCurrentSegment() >= 3);
    HVPoint2DDouble Q[3];
    for (HVPoint2DDouble& Point : Q)
    {
        Point = Iter.GetPoint();
        Iter.NextPoint();
    }
    HVCGRotatedRectangle R;
    // Coinciding points give no direction to turn to; Width, Height and Heading then stay 0.
    if (Q[0] != Q[1] && Q[1] != Q[2])
    {
        R.Origin = Q[1];
        R.Width = Q[1].DistanceTo(Q[2]);
        R.Height = Q[1].DistanceTo(Q[0]);
        HVCGTurtleCursor Turtle(Q[1].X, Q[1].Y, 0, false);
        Turtle.TurnToward(Q[2].X, Q[2].Y, 0);
        R.Heading = Turtle.GetHeading();
    }
    else
        R.Origin = Q[0];
    return R;
}

HVCGPolygon GetRotatedRectangleOutline(const HVCGRotatedRectangle& R)
{
    // Three moves draw four corners, and closing supplies the fifth point. Reading this outline
    // back starts at its second corner, so Width and Height come out swapped.
    HVCGPolygonTurtleCursor Turtle(R.Origin.X, R.Origin.Y, R.Heading);
    Turtle.TogglePen();
    Turtle.Forward(R.Width);
    Turtle.Turn(90, 0);
    Turtle.Forward(R.Height);
    Turtle.Turn(90, 0);
    Turtle.Forward(R.Width);
    return Turtle.GetPolygon();
}
