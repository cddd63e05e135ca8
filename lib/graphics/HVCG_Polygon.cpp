/*
 * Tests points against a polygon and finds or changes the direction in which its outlines run.
 * Containment first rejects by the bounds, then counts the segments whose own crossing parity is
 * odd. The walks join consecutive stored points and add no edge from the last to the first, so
 * segments must already be closed.
 */
#include "lib/graphics/HVCG_Polygon.h"

bool HVCGPolygon::ContainsPoint(const HVPoint2DDouble& P) const
{
    const HVRectangleDouble B = GetBounds();
    // The right and upper borders are exclusive: with X from 0 to 10, a point at X = 10 is
    // outside.
    const bool InBounds = B.Origin.X <= P.X && P.X < B.Origin.X + B.Extent.X && B.Origin.Y <= P.Y &&
                          P.Y < B.Origin.Y + B.Extent.Y;
    if (!InBounds)
        return IsInverted();
    int Count = 0;
    HVCGLineIterator Iter(*this);
    while (Iter.IsAnotherSegment())
    {
        if (SegmentContainsPoint(Iter.GetCurrentSegmentPrefix(), P))
            ++Count;
        Iter.NextSegment();
    }
    return ((Count & 1) != 0) != IsInverted();
}

bool HVCGPolygon::SegmentContainsPoint(const HVCGLineElement* pSegmentPrefix, const HVPoint2DDouble& P) const
{
    HVAssert(pSegmentPrefix);
    const int N = pSegmentPrefix->GetCount();
    HVAssert(N >= 0);
    if (N < 3)
        return false;
    bool Odd = false;
    const HVCGLineElement* Previous = pSegmentPrefix + 1;
    for (int k = 2; k <= N; ++k)
    {
        const HVCGLineElement* Current = pSegmentPrefix + k;
        // Strictly below against not below counts a shared vertex once: for P.Y = 5, edges 0 to 5
        // and 5 to 10 give one crossing. Flat edges fail the test, so the division below has a
        // nonzero divisor.
        if ((Previous->Y < P.Y) != (Current->Y < P.Y))
        {
            // With both ends on one side of P.X, either end tells whether the crossing lies to the
            // right.
            if ((Previous->X <= P.X) == (Current->X <= P.X))
            {
                if (P.X < Current->X)
                    Odd = !Odd;
            }
            else
            {
                const double X =
                    Current->X + (Previous->X - Current->X) * (P.Y - Current->Y) / (Previous->Y - Current->Y);
                if (P.X < X)
                    Odd = !Odd;
            }
        }
        Previous = Current;
    }
    return Odd;
}

int HVCGPolygon::GetSegmentOrientation(const HVCGLineElement* pSegmentPrefix) const
{
    HVAssert(pSegmentPrefix);
    const int N = pSegmentPrefix->GetCount();
    HVAssert(N >= 1);
    if (N < 4)
        return 0;
    const HVCGLineElement* P1 = pSegmentPrefix + 1;
    const HVCGLineElement* P3 = nullptr;
    for (int k = 2; k <= N; ++k)
        if (pSegmentPrefix[k].Y != P1->Y)
        {
            P3 = pSegmentPrefix + k;
            break;
        }
    if (!P3)
        return 0;
    HVAssert(P1->Y != P3->Y);
    // The outline must cross this height. For (0,0), (4,0), (4,2), (0,2), (0,0) it is 1; the
    // rightmost crossing, at X = 4, runs upwards, giving 1.
    const double YMid = (P1->Y + P3->Y) * 0.5;
    double MaxX = -9.9e29;
    int Result = 0;
    for (int k = 2; k <= N; ++k)
    {
        const HVCGLineElement* Previous = pSegmentPrefix + k - 1;
        const HVCGLineElement* Current = pSegmentPrefix + k;
        if ((Previous->Y < YMid) != (Current->Y < YMid))
        {
            const double X =
                Current->X + (Previous->X - Current->X) * (YMid - Current->Y) / (Previous->Y - Current->Y);
            if (X > MaxX)
            {
                MaxX = X;
                Result = Previous->Y < Current->Y ? 1 : 0;
            }
        }
    }
    return Result;
}

void HVCGPolygon::OrientSegments(int Orientation)
{
    // Must precede the iterator, whose pointers would otherwise stay in the shared body.
    MakeUnique();
    HVCGLineIterator Iter(*this);
    while (Iter.IsAnotherSegment())
    {
        const HVCGLineElement* Prefix = Iter.GetCurrentSegmentPrefix();
        if (Prefix->GetCount() >= 1 && GetSegmentOrientation(Prefix) != Orientation)
            ReverseSegment(const_cast<HVCGLineElement*>(Prefix));
        Iter.NextSegment();
    }
}
