// The value types in which glyphs exchange positions and sizes, all in whole device pixels: coordinates, points,
// rectangles and desired sizes.
//
// Points and rectangles are the class library's 32-bit integer forms, so that values pass between the toolkit,
// the GDI handles and the registry without conversion. A point serves as a position and as a size (width in X,
// height in Y); a rectangle is its top-left Origin and its Extent, and a pixel lies inside when
// Origin <= pixel < Origin + Extent on both axes. An extent of 0 on either axis is empty.
#pragma once

#include "lib/core/HV_PointsAndRectangles.h"

using HVFCoordinate = long;
using HVFPoint = HVPoint2DInt32;
using HVFRectangle = HVRectangleInt32;

// A maximum at or above this may be stretched without bound.
constexpr HVFCoordinate HVFStretchableLength = 0x10000000;
// The maximum of freely growing glyphs (glue, fillers); sums of lengths in containers are capped at it.
constexpr HVFCoordinate HVFUnboundedLength = 0x20000000;

// The natural, minimum and maximum size of a glyph. On each axis 0 <= Minimum <= Natural <= Maximum. A negative
// Natural.X marks the size as not computed yet.
class HVFDesiredSize
{
public:
    HVFPoint Natural;
    HVFPoint Minimum;
    HVFPoint Maximum;

    // Every length 0.
    HVFDesiredSize() = default;
    HVFDesiredSize(const HVFPoint& aNatural, const HVFPoint& aMinimum, const HVFPoint& aMaximum)
        : Natural(aNatural), Minimum(aMinimum), Maximum(aMaximum)
    {
    }
    // Source with DX added to every X length and DY to every Y length, as margins and frames add round a child;
    // the result must keep the invariant.
    HVFDesiredSize(const HVFDesiredSize& Source, HVFCoordinate DX, HVFCoordinate DY);

    bool operator==(const HVFDesiredSize& Other) const
    {
        return Natural == Other.Natural and Minimum == Other.Minimum and Maximum == Other.Maximum;
    }
    bool operator!=(const HVFDesiredSize& Other) const { return not(*this == Other); }

    // The three lengths of one axis; the other axis keeps its lengths.
    void SetX(HVFCoordinate aNatural, HVFCoordinate aMinimum, HVFCoordinate aMaximum);
    void SetY(HVFCoordinate aNatural, HVFCoordinate aMinimum, HVFCoordinate aMaximum);
    // Natural, minimum and maximum all equal to Length.
    void SetFixedX(HVFCoordinate Length) { SetX(Length, Length, Length); }
    void SetFixedY(HVFCoordinate Length) { SetY(Length, Length, Length); }
    // Raises the maximum to HVFStretchableLength when it is smaller.
    void MakeStretchableX();
    void MakeStretchableY();
    void MakeShrinkableX() { Minimum.X = 0; }

    bool IsValid() const { return Natural.X >= 0; }
    void AssertInvariant() const;
    void AssertValid() const;
};
