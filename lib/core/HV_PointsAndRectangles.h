// Points and rectangles: plain value types for 2-D geometry in screen, device, page and canvas coordinates.
//
// A rectangle is its Origin (the corner with the smallest coordinates: top-left on screen, lower-left on the
// picture canvas whose Y points up) and its Extent (width in Extent.X, height in Extent.Y). The right edge is
// Origin.X + Extent.X and the bottom edge Origin.Y + Extent.Y; both are exclusive for containment. Operations
// that shrink a rectangle never make a size negative; those that grow it, and the constructors, do not check.
//
// The integer forms use long (32 bits, as Win32's RECT); their halves are integer divisions truncating toward
// zero. Both point and both rectangle forms have a little-endian binary form and a CRC feed; the integer forms
// also have a text form.
#pragma once

#include "lib/core/HV_CRC.h"

#include <algorithm>
#include <cmath>

class HVBinaryStreamFormatter;
class HVBinaryStreamParser;
class HVTextStreamFormatter;

template <typename T>
class HVPoint2D
{
public:
    T X = 0;
    T Y = 0;

    HVPoint2D() = default;
    HVPoint2D(T aX, T aY) : X(aX), Y(aY) {}

    bool operator==(const HVPoint2D& Other) const { return X == Other.X and Y == Other.Y; }
    bool operator!=(const HVPoint2D& Other) const { return not(*this == Other); }

    double DistanceTo(const HVPoint2D& Other) const
    {
        const double DX = static_cast<double>(Other.X) - static_cast<double>(X);
        const double DY = static_cast<double>(Other.Y) - static_cast<double>(Y);
        return std::sqrt(DX * DX + DY * DY);
    }

    // X, then Y, each as its bytes in memory order.
    void AddToCRC(HVCRCHasher& Hasher) const
    {
        Hasher.Add(X);
        Hasher.Add(Y);
    }
};

using HVPoint2DInt32 = HVPoint2D<long>;
using HVPoint2DDouble = HVPoint2D<double>;

template <typename T>
class HVRectangle
{
public:
    using PointType = HVPoint2D<T>;

    PointType Origin;
    PointType Extent;

    HVRectangle() = default;
    HVRectangle(T X, T Y, T Width, T Height) : Origin(X, Y), Extent(Width, Height) {}
    HVRectangle(const PointType& aOrigin, const PointType& aExtent) : Origin(aOrigin), Extent(aExtent) {}

    bool operator==(const HVRectangle& Other) const { return Origin == Other.Origin and Extent == Other.Extent; }
    bool operator!=(const HVRectangle& Other) const { return not(*this == Other); }

    // The smaller origin to the larger far edges. Empty rectangles get no special treatment: their origins count.
    static HVRectangle GetUnion(const HVRectangle& A, const HVRectangle& B)
    {
        const T X = std::min(A.Origin.X, B.Origin.X);
        const T Y = std::min(A.Origin.Y, B.Origin.Y);
        return HVRectangle(X, Y, Narrow(std::max(A.Right(), B.Right()) - X),
                           Narrow(std::max(A.Bottom(), B.Bottom()) - Y));
    }
    // The larger origin to the smaller far edges, sizes clamped: rectangles apart give an empty rectangle at the
    // larger corner.
    static HVRectangle GetIntersection(const HVRectangle& A, const HVRectangle& B)
    {
        const T X = std::max(A.Origin.X, B.Origin.X);
        const T Y = std::max(A.Origin.Y, B.Origin.Y);
        return HVRectangle(X, Y, Clamped(std::min(A.Right(), B.Right()) - X),
                           Clamped(std::min(A.Bottom(), B.Bottom()) - Y));
    }

    // A copy with the origin moved by P.
    HVRectangle OffsetBy(const PointType& P) const
    {
        return HVRectangle(Narrow(Wide(Origin.X) + P.X), Narrow(Wide(Origin.Y) + P.Y), Extent.X, Extent.Y);
    }

    // Growing: the origin moves out by D and the size grows by D on each side moved.
    HVRectangle& Inflate(T DX, T DY) { return InflateHorizontally(DX).InflateVertically(DY); }
    HVRectangle& Inflate(T D) { return Inflate(D, D); }
    HVRectangle& InflateHorizontally(T D) { return ExtendLeft(D).ExtendRight(D); }
    HVRectangle& InflateVertically(T D) { return ExtendTop(D).ExtendBottom(D); }
    HVRectangle& ExtendLeft(T D)
    {
        Origin.X = Narrow(Wide(Origin.X) - D);
        Extent.X = Narrow(Wide(Extent.X) + D);
        return *this;
    }
    HVRectangle& ExtendRight(T D)
    {
        Extent.X = Narrow(Wide(Extent.X) + D);
        return *this;
    }
    HVRectangle& ExtendTop(T D)
    {
        Origin.Y = Narrow(Wide(Origin.Y) - D);
        Extent.Y = Narrow(Wide(Extent.Y) + D);
        return *this;
    }
    HVRectangle& ExtendBottom(T D)
    {
        Extent.Y = Narrow(Wide(Extent.Y) + D);
        return *this;
    }

    // Shrinking: the origin moves in by D and the size loses D on each side moved, never going below 0.
    HVRectangle& Deflate(T DX, T DY) { return DeflateHorizontally(DX).DeflateVertically(DY); }
    HVRectangle& Deflate(T D) { return Deflate(D, D); }
    HVRectangle& DeflateHorizontally(T D)
    {
        Origin.X = Narrow(Wide(Origin.X) + D);
        Extent.X = Clamped(Wide(Extent.X) - 2 * Wide(D));
        return *this;
    }
    HVRectangle& DeflateVertically(T D)
    {
        Origin.Y = Narrow(Wide(Origin.Y) + D);
        Extent.Y = Clamped(Wide(Extent.Y) - 2 * Wide(D));
        return *this;
    }
    HVRectangle& ShrinkLeft(T D)
    {
        Origin.X = Narrow(Wide(Origin.X) + D);
        Extent.X = Clamped(Wide(Extent.X) - D);
        return *this;
    }
    HVRectangle& ShrinkRight(T D)
    {
        Extent.X = Clamped(Wide(Extent.X) - D);
        return *this;
    }
    HVRectangle& ShrinkTop(T D)
    {
        Origin.Y = Narrow(Wide(Origin.Y) + D);
        Extent.Y = Clamped(Wide(Extent.Y) - D);
        return *this;
    }
    HVRectangle& ShrinkBottom(T D)
    {
        Extent.Y = Clamped(Wide(Extent.Y) - D);
        return *this;
    }

    // Origin <= P < far edge on both axes.
    bool ContainsPoint(const PointType& P) const
    {
        return Origin.X <= P.X and P.X < Right() and Origin.Y <= P.Y and P.Y < Bottom();
    }
    // R lies wholly inside; edges may coincide.
    bool ContainsRectangle(const HVRectangle& R) const
    {
        return Origin.X <= R.Origin.X and R.Right() <= Right() and Origin.Y <= R.Origin.Y and
               R.Bottom() <= Bottom();
    }
    // The interiors meet; rectangles that only touch do not overlap.
    bool Overlaps(const HVRectangle& R) const
    {
        return not(Origin.X >= R.Right() or R.Origin.X >= Right()) and
               not(Origin.Y >= R.Bottom() or R.Origin.Y >= Bottom());
    }

    PointType GetCenter() const
    {
        return PointType(Narrow(Wide(Origin.X) + Extent.X / 2), Narrow(Wide(Origin.Y) + Extent.Y / 2));
    }
    // The corners, named as on screen; on the canvas, whose Y points up, "bottom" is the upper edge.
    PointType GetTopLeft() const { return Origin; }
    PointType GetTopRight() const { return PointType(Narrow(Right()), Origin.Y); }
    PointType GetBottomLeft() const { return PointType(Origin.X, Narrow(Bottom())); }
    PointType GetBottomRight() const { return PointType(Narrow(Right()), Narrow(Bottom())); }

    // Moves this rectangle, size unchanged, so that its centre (by halves of its own size) is R's.
    HVRectangle& CenterOn(const HVRectangle& R)
    {
        Origin.X = Narrow(Wide(R.GetCenter().X) - Extent.X / 2);
        return CenterVerticallyOn(R);
    }
    HVRectangle& CenterVerticallyOn(const HVRectangle& R)
    {
        Origin.Y = Narrow(Wide(R.GetCenter().Y) - Extent.Y / 2);
        return *this;
    }

    // Top gets Fraction of the height (truncated toward zero for integers), Bottom the rest.
    void SplitTopBottom(HVRectangle& Top, HVRectangle& Bottom, double Fraction) const
    {
        const T A = static_cast<T>(static_cast<double>(Extent.Y) * Fraction);
        Top = *this;
        Top.ShrinkBottom(Narrow(Wide(Extent.Y) - A));
        Bottom = *this;
        Bottom.ShrinkTop(A);
    }

    // Moves, size unchanged, the least distance that puts it inside R; when it is larger than R, its left or top
    // edge is aligned with R's.
    HVRectangle& MoveInside(const HVRectangle& R)
    {
        Origin.X = Narrow(std::max(Wide(R.Origin.X), std::min(Wide(Origin.X), R.Right() - Extent.X)));
        Origin.Y = Narrow(std::max(Wide(R.Origin.Y), std::min(Wide(Origin.Y), R.Bottom() - Extent.Y)));
        return *this;
    }
    // Limits the size to R's, then moves inside R.
    HVRectangle& FitInside(const HVRectangle& R)
    {
        Extent.X = std::min(Extent.X, R.Extent.X);
        Extent.Y = std::min(Extent.Y, R.Extent.Y);
        return MoveInside(R);
    }

    // Modes of AlignWithin, per axis.
    static constexpr int AlignStart = 0;     // left or top
    static constexpr int AlignCenter = 1;
    static constexpr int AlignEnd = 2;       // right or bottom
    static constexpr int AlignUnchanged = 3;
    // Places this rectangle in R on each axis by its mode. With ShrinkToFit 1, a side larger than R's (in an axis
    // whose mode is not AlignUnchanged) takes R's position and size on that axis.
    HVRectangle& AlignWithin(const HVRectangle& R, int HorizontalMode, int VerticalMode, int ShrinkToFit)
    {
        AlignAxis(Origin.X, Extent.X, R.Origin.X, R.Extent.X, HorizontalMode, ShrinkToFit);
        AlignAxis(Origin.Y, Extent.Y, R.Origin.Y, R.Extent.Y, VerticalMode, ShrinkToFit);
        return *this;
    }

    // Origin.X, Origin.Y, Extent.X, Extent.Y, each as its bytes in memory order.
    void AddToCRC(HVCRCHasher& Hasher) const
    {
        Origin.AddToCRC(Hasher);
        Extent.AddToCRC(Hasher);
    }

private:
    // Edges and sums are formed in a wider type, so that no coordinate read from a file can overflow them.
    using WideType = decltype(T() + 0LL);
    static WideType Wide(T V) { return V; }
    static T Narrow(WideType V) { return static_cast<T>(V); }
    static T Clamped(WideType V) { return Narrow(std::max<WideType>(V, 0)); }
    WideType Right() const { return Wide(Origin.X) + Extent.X; }
    WideType Bottom() const { return Wide(Origin.Y) + Extent.Y; }

    static void AlignAxis(T& Position, T& Size, T AreaPosition, T AreaSize, int Mode, int ShrinkToFit)
    {
        if (ShrinkToFit == 1 and AreaSize < Size and Mode != AlignUnchanged)
        {
            Position = AreaPosition;
            Size = AreaSize;
            return;
        }
        switch (Mode)
        {
        case AlignStart: Position = AreaPosition; break;
        case AlignCenter: Position = Narrow(Wide(AreaPosition) + (Wide(AreaSize) - Size) / 2); break;
        case AlignEnd: Position = Narrow(Wide(AreaPosition) + AreaSize - Size); break;
        default: break;
        }
    }
};

using HVRectangleInt32 = HVRectangle<long>;
using HVRectangleDouble = HVRectangle<double>;

// Binary forms: X, Y of a point; Origin.X, Origin.Y, Extent.X, Extent.Y of a rectangle; int32 or double each.
HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVPoint2DInt32& P);
HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVPoint2DDouble& P);
HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVRectangleInt32& R);
HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVRectangleDouble& R);
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVPoint2DInt32& P);
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVPoint2DDouble& P);
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVRectangleInt32& R);
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVRectangleDouble& R);

// Text forms of the integer types: "(X, Y)" and "(X, Y, Width, Height)"; the numbers follow the formatter's
// integer attributes (width, base), the brackets and separators are written as they are.
HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVPoint2DInt32& P);
HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVRectangleInt32& R);
