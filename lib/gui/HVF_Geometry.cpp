/*
 * Builds and adjusts desired sizes and asserts their rules. The setters store what they are given
 * without checking the order of the lengths; AssertInvariant does that when it is called.
 */
#include "lib/gui/HVF_Geometry.h"

#include "lib/core/HV_Debug.h"

HVFDesiredSize::HVFDesiredSize(const HVFDesiredSize& Source, HVFCoordinate DX, HVFCoordinate DY)
    : Natural(Source.Natural.X + DX, Source.Natural.Y + DY),
      Minimum(Source.Minimum.X + DX, Source.Minimum.Y + DY),
      Maximum(Source.Maximum.X + DX, Source.Maximum.Y + DY)
{
    // DX and DY may be negative, but a minimum of 5 with a DX of -8 becomes -3 and fails here.
    AssertInvariant();
}

void HVFDesiredSize::SetX(HVFCoordinate aNatural, HVFCoordinate aMinimum, HVFCoordinate aMaximum)
{
    Natural.X = aNatural;
    Minimum.X = aMinimum;
    Maximum.X = aMaximum;
}

void HVFDesiredSize::SetY(HVFCoordinate aNatural, HVFCoordinate aMinimum, HVFCoordinate aMaximum)
{
    Natural.Y = aNatural;
    Minimum.Y = aMinimum;
    Maximum.Y = aMaximum;
}

void HVFDesiredSize::MakeStretchableX()
{
    // A larger maximum, such as HVFUnboundedLength, is kept.
    if (Maximum.X < HVFStretchableLength)
        Maximum.X = HVFStretchableLength;
}

void HVFDesiredSize::MakeStretchableY()
{
    if (Maximum.Y < HVFStretchableLength)
        Maximum.Y = HVFStretchableLength;
}

void HVFDesiredSize::AssertInvariant() const
{
    HVAssert(0 <= Minimum.X);
    HVAssert(0 <= Minimum.Y);
    HVAssert(Minimum.X <= Natural.X);
    HVAssert(Minimum.Y <= Natural.Y);
    HVAssert(Natural.X <= Maximum.X);
    HVAssert(Natural.Y <= Maximum.Y);
}

void HVFDesiredSize::AssertValid() const
{
    // Looks only at the sign of Natural.X, not at the order of the lengths.
    HVAssertText(IsValid(), "IsValid ()");
}
