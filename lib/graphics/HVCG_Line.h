// HVCGLine: the polyline value of the geometry layer. Any number of segments, each a run of double points,
// stored in one flat array of elements that several handles share until one of them writes. An optional
// parallel array gives every element an int32 info tag that the geometry operations carry along.
#pragma once

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_PointsAndRectangles.h"

#include <cstdint>
#include <cstring>

// One storage element: a point, or a segment prefix that holds in its first four bytes the number of points
// that follow it. Both take the same room, so a segment is its prefix followed by its points.
struct HVCGLineElement
{
    double X;
    double Y;

    int32_t GetCount() const
    {
        int32_t N;
        std::memcpy(&N, this, sizeof N);
        return N;
    }
    void SetCount(int32_t N) { std::memcpy(this, &N, sizeof N); }
};

// The shared body: the header and the element slots live in one heap block.
struct HVCGLineBody
{
    int32_t ReferenceCount;
    HVCGLineElement* pLast;          // last element in use; one before the first when the line is empty
    HVCGLineElement* pCapacityLast;  // last element slot
    HVRectangleDouble Bounds;
    int32_t* pInfo;                  // one entry per element slot plus one, or null
    bool BoundsValid;
    bool Inverted;

    HVCGLineElement* GetElements() { return reinterpret_cast<HVCGLineElement*>(this + 1); }
    const HVCGLineElement* GetElements() const { return reinterpret_cast<const HVCGLineElement*>(this + 1); }
};
static_assert(sizeof(HVCGLineBody) % alignof(HVCGLineElement) == 0, "elements follow the header aligned");

class HVCGLine
{
public:
    static constexpr int DefaultInitialCapacity = 16;
    static constexpr double CapacityGrowFactor = 2.0;

    explicit HVCGLine(int InitialCapacity = DefaultInitialCapacity);
    HVCGLine(const HVCGLine& Other);
    // One segment of the five points of the rectangle's closed outline, in a body of capacity 6.
    explicit HVCGLine(const HVRectangleDouble& R);
    HVCGLine& operator=(const HVCGLine& Other);
    ~HVCGLine();

    // Gives the handle a body of its own when the body is shared. Every writing operation starts with it.
    void MakeUnique();
    bool SharesBodyWith(const HVCGLine& Other) const { return Ref == Other.Ref; }

    // ---- Size and capacity ----
    int GetSize() const { return static_cast<int>(Ref->pLast - FirstElement() + 1); }
    int GetCapacity() const { return static_cast<int>(Ref->pCapacityLast - FirstElement() + 1); }
    int GetRemainingCapacity() const { return static_cast<int>(Ref->pCapacityLast - Ref->pLast); }
    bool IsEmpty() const { return GetSize() == 0; }
    // Size 0, bounds invalid, not Inverted; the capacity and the info array stay.
    void Clear();
    void SetCapacity(int Capacity);
    void AddCapacity(int N) { SetCapacity(GetCapacity() + N); }
    void Compact() { SetCapacity(GetSize()); }
    void EnsureRemainingCapacity(int N);
    void Reallocate(int Capacity);

    // ---- Writing segments: BeginSegment, AddPoint repeated, (CloseSegment for polygons), EndSegment ----
    void BeginSegment();
    // Reserves room for NumPoints points first, so that adding them never grows the storage.
    void BeginSegment(int NumPoints);
    void AddPoint(double X, double Y)
    {
        if (pWrite == pWriteLimit)
            GrowCapacity();
        ++pWrite;
        pWrite->X = X;
        pWrite->Y = Y;
    }
    void AddPoint(const HVPoint2DDouble& P) { AddPoint(P.X, P.Y); }
    // Adds a point and stores its info tag; the line must have an info array.
    void AddPoint(double X, double Y, int32_t Info)
    {
        AddPoint(X, Y);
        Ref->pInfo[pWrite - FirstElement()] = Info;
    }
    void EndSegment()
    {
        pOpenSegmentPrefix->SetCount(static_cast<int32_t>(pWrite - pOpenSegmentPrefix));
        Ref->pLast = pWrite;
    }
    // Grows the storage while a segment is open; the part already written becomes part of the size.
    void GrowCapacity();

    // ---- Info, bounds and whole-line operations ----
    bool HasInfo() const { return Ref->pInfo != nullptr; }
    void CreateInfo();
    void SetAllInfo(int32_t Value);
    // Computed on demand and cached in the body; (0, 0, 0, 0) for a line without points.
    HVRectangleDouble GetBounds() const;
    void Translate(double DX, double DY);
    void ReverseSegment(HVCGLineElement* pSegmentPrefix);
    static int AccessCount(const HVCGLineElement* pSegmentPrefix) { return pSegmentPrefix->GetCount(); }

    // ---- Element access (indexes count prefixes and points alike) ----
    const HVCGLineElement* GetFirstElement() const { return FirstElement(); }
    HVCGLineElement* GetFirstElementForWriting()
    {
        MakeUnique();
        return FirstElement();
    }
    int GetIndex(const HVCGLineElement* pElement) const { return static_cast<int>(pElement - FirstElement()); }
    int32_t GetInfo(int Index) const { return Ref->pInfo[Index]; }
    void SetInfo(int Index, int32_t Value) { Ref->pInfo[Index] = Value; }
    const HVCGLineElement* GetLastElement() const { return Ref->pLast; }

protected:
    HVCGLineElement* FirstElement() const { return Ref->GetElements(); }
    bool GetInvertedFlag() const { return Ref->Inverted; }
    void SetInvertedFlag(bool Inverted)
    {
        MakeUnique();
        Ref->Inverted = Inverted;
    }
    // The open segment's first point and its last point written so far (valid while a segment is open).
    HVCGLineElement* GetOpenSegmentPrefix() const { return pOpenSegmentPrefix; }
    HVCGLineElement* GetWriteCursor() const { return pWrite; }

private:
    static HVCGLineBody* NewBody(int Capacity);
    static void ReleaseBody(HVCGLineBody* Body);

    HVCGLineBody* Ref;
    HVCGLineElement* pOpenSegmentPrefix = nullptr;
    HVCGLineElement* pWrite = nullptr;
    HVCGLineElement* pWriteLimit = nullptr;

    friend class HVCGLineIterator;
};

// Walks a line segment by segment and point by point:
//   while (It.IsAnotherSegment()) { while (It.IsAnotherPoint()) { ...; It.NextPoint(); } It.NextSegment(); }
// It points into the body, so it must not outlive writes to its line.
class HVCGLineIterator
{
public:
    explicit HVCGLineIterator(const HVCGLine& aLine)
        : AssociatedLine(&aLine), pCurrentSegmentPrefix(aLine.FirstElement())
    {
    }

    bool IsAnotherSegment()
    {
        if (pCurrentSegmentPrefix > AssociatedLine->Ref->pLast)
            return false;
        pCurrentPoint = pCurrentSegmentPrefix + 1;
        pSegmentEnd = pCurrentPoint + pCurrentSegmentPrefix->GetCount();
        return true;
    }
    bool IsAnotherPoint() const { return pCurrentPoint < pSegmentEnd; }
    void NextPoint() { ++pCurrentPoint; }
    void NextSegment() { pCurrentSegmentPrefix = pSegmentEnd; }

    int GetNumPointsInCurrentSegment() const { return pCurrentSegmentPrefix->GetCount(); }
    const HVCGLineElement* GetCurrentSegmentPrefix() const { return pCurrentSegmentPrefix; }
    const HVCGLineElement* GetCurrentElement() const { return pCurrentPoint; }
    // The first and the last point of the current segment.
    const HVCGLineElement* GetFirstElementOfSegment() const { return pCurrentSegmentPrefix + 1; }
    const HVCGLineElement* GetLastElementOfSegment() const { return pSegmentEnd - 1; }
    double GetX() const { return pCurrentPoint->X; }
    double GetY() const { return pCurrentPoint->Y; }
    HVPoint2DDouble GetPoint() const { return HVPoint2DDouble(pCurrentPoint->X, pCurrentPoint->Y); }
    int GetIndex() const { return AssociatedLine->GetIndex(pCurrentPoint); }
    int32_t GetInfo() const { return AssociatedLine->GetInfo(GetIndex()); }
    HVPoint2DDouble GetLastPointOfSegment() const;
    // At least one point, and the first and the last are equal in X and Y.
    bool IsSegmentClosed() const;

private:
    const HVCGLine* AssociatedLine;
    const HVCGLineElement* pCurrentSegmentPrefix;
    const HVCGLineElement* pSegmentEnd = nullptr;
    const HVCGLineElement* pCurrentPoint = nullptr;
};
