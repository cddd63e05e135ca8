// HVCGPolygon: the polyline storage read as an area. Its segments are closed outlines combined by the even-odd
// rule; the Inverted flag makes the polygon stand for everything outside them.
#pragma once

#include "lib/graphics/HVCG_Line.h"

class HVCGPolygon : public HVCGLine
{
public:
    explicit HVCGPolygon(int InitialCapacity = DefaultInitialCapacity) : HVCGLine(InitialCapacity) {}
    explicit HVCGPolygon(const HVRectangleDouble& R) : HVCGLine(R) {}
    // Reads a line as a polygon (shares its body): callers pass closed segments.
    explicit HVCGPolygon(const HVCGLine& Line) : HVCGLine(Line) {}

    bool IsInverted() const { return GetInvertedFlag(); }
    void SetInverted(bool Inverted) { SetInvertedFlag(Inverted); }
    void Invert() { SetInverted(!IsInverted()); }

    // Adds a copy of the open segment's first point (with its info) unless the segment is empty or already
    // ends there.
    void CloseSegment()
    {
        const HVCGLineElement* Prefix = GetOpenSegmentPrefix();
        const HVCGLineElement* Last = GetWriteCursor();
        if (Last == Prefix)
            return;
        const HVCGLineElement* First = Prefix + 1;
        if (First->X == Last->X && First->Y == Last->Y)
            return;
        const double X = First->X, Y = First->Y;
        if (HasInfo())
        {
            const int32_t Info = GetInfo(GetIndex(First));
            AddPoint(X, Y, Info);
        }
        else
            AddPoint(X, Y);
    }

    // Even-odd over all segments, exclusive-or Inverted.
    bool ContainsPoint(const HVPoint2DDouble& P) const;
    bool SegmentContainsPoint(const HVCGLineElement* pSegmentPrefix, const HVPoint2DDouble& P) const;
    // 1 when the outline runs towards increasing Y at its rightmost crossing (counter-clockwise with Y up).
    int GetSegmentOrientation(const HVCGLineElement* pSegmentPrefix) const;
    void OrientSegments(int Orientation);
};

class HVCGPolygonIterator : public HVCGLineIterator
{
public:
    explicit HVCGPolygonIterator(const HVCGPolygon& aPolygon) : HVCGLineIterator(aPolygon) {}

    // Fewer than 4 points: a closed outline that encloses no area.
    bool IsDegenerateSegment() const { return GetNumPointsInCurrentSegment() < 4; }
};
