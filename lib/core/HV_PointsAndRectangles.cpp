/*
 * Each operator chains the stream operators of its members in a fixed order and returns the
 * stream, so calls can be strung together. The binary rectangle forms are built on the point
 * forms, so a change to how a point is written or read changes rectangles too. Writer and parser
 * must keep the same member order, or stored values would come back swapped.
 */
#include "lib/core/HV_PointsAndRectangles.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_TextStreamFormatter.h"

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVPoint2DInt32& P)
{
    return Formatter << P.X << P.Y;
}

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVPoint2DDouble& P)
{
    return Formatter << P.X << P.Y;
}

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVRectangleInt32& R)
{
    return Formatter << R.Origin << R.Extent;
}

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVRectangleDouble& R)
{
    return Formatter << R.Origin << R.Extent;
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVPoint2DInt32& P)
{
    return Parser >> P.X >> P.Y;
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVPoint2DDouble& P)
{
    return Parser >> P.X >> P.Y;
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVRectangleInt32& R)
{
    return Parser >> R.Origin >> R.Extent;
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVRectangleDouble& R)
{
    return Parser >> R.Origin >> R.Extent;
}

HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVPoint2DInt32& P)
{
    return Formatter << "(" << P.X << ", " << P.Y << ")";
}

HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVRectangleInt32& R)
{
    // Writes the four numbers directly, as the point operator would add inner brackets.
    return Formatter << "(" << R.Origin.X << ", " << R.Origin.Y << ", " << R.Extent.X << ", " << R.Extent.Y << ")";
}
