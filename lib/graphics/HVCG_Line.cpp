/*
 * Stores segments of points in a counted body that several handles may share; a handle unshares
 * the body before it changes points or infos. A segment is one element holding the point count,
 * followed by its points, and optional infos lie in a parallel array under the same indices.
 * BeginSegment sets up write pointers into the body, and GrowCapacity must renew them whenever the
 * elements move.
 */
#include "lib/graphics/HVCG_Line.h"

#include <algorithm>
#include <new>

// One block holds the body and its elements. An empty body has pLast just before the first
// element, which also works for capacity 0. The returned reference belongs to the caller.
HVCGLineBody* HVCGLine::NewBody(int Capacity)
{
    void* Block = ::operator new(sizeof(HVCGLineBody) + static_cast<size_t>(Capacity) * sizeof(HVCGLineElement));
    HVCGLineBody* Body = new (Block) HVCGLineBody;
    Body->ReferenceCount = 1;
    Body->pLast = Body->GetElements() - 1;
    Body->pCapacityLast = Body->GetElements() + Capacity - 1;
    Body->Bounds = HVRectangleDouble(0, 0, 0, 0);
    Body->pInfo = nullptr;
    Body->BoundsValid = false;
    Body->Inverted = false;
    return Body;
}

// The infos are a separate array and go first; the body was built by placement new, so it needs an
// explicit destructor call before its block is freed.
void HVCGLine::ReleaseBody(HVCGLineBody* Body)
{
    HVAssertText(Body->ReferenceCount > 0, "ReferenceCount > 0");
    if (--Body->ReferenceCount == 0)
    {
        delete[] Body->pInfo;
        Body->~HVCGLineBody();
        ::operator delete(Body);
    }
}

HVCGLine::HVCGLine(int InitialCapacity)
{
    HVAssert(InitialCapacity >= 0);
    Ref = NewBody(std::max(InitialCapacity, 0));
}

HVCGLine::HVCGLine(const HVCGLine& Other) : Ref(Other.Ref)
{
    ++Ref->ReferenceCount;
}

// Six elements: the count, four corners and the repeat of the first corner that closes the
// outline.
HVCGLine::HVCGLine(const HVRectangleDouble& R) : Ref(NewBody(6))
{
    const double X = R.Origin.X, Y = R.Origin.Y, W = R.Extent.X, H = R.Extent.Y;
    BeginSegment();
    AddPoint(X, Y);
    AddPoint(X + W, Y);
    AddPoint(X + W, Y + H);
    AddPoint(X, Y + H);
    AddPoint(X, Y);
    EndSegment();
}

HVCGLine& HVCGLine::operator=(const HVCGLine& Other)
{
    // Counted before the release, so that self-assignment does not free the body.
    ++Other.Ref->ReferenceCount;
    ReleaseBody(Ref);
    Ref = Other.Ref;
    return *this;
}

HVCGLine::~HVCGLine()
{
    ReleaseBody(Ref);
}

// May move the elements, so pointers into them must be taken afterwards.
void HVCGLine::MakeUnique()
{
    if (Ref->ReferenceCount > 1)
        Reallocate(GetCapacity());
}

// Capacity and the info array stay, so a line with infos still has them when refilled.
void HVCGLine::Clear()
{
    MakeUnique();
    Ref->pLast = FirstElement() - 1;
    Ref->BoundsValid = false;
    Ref->Inverted = false;
}

void HVCGLine::SetCapacity(int Capacity)
{
    if (Capacity != GetCapacity())
        Reallocate(Capacity);
}

// Grows by at least a share of the capacity, so that many small requests do not each cause a copy.
void HVCGLine::EnsureRemainingCapacity(int N)
{
    const int Missing = N - GetRemainingCapacity();
    if (Missing > 0)
        AddCapacity(std::max(Missing, static_cast<int>(GetCapacity() * CapacityGrowFactor)));
}

// Copies only the elements up to pLast and leaves the write pointers of an open segment alone;
// GrowCapacity takes care of both. Other handles keep the old body.
void HVCGLine::Reallocate(int Capacity)
{
    const int Size = GetSize();
    HVAssert(Capacity >= Size);
    Capacity = std::max(Capacity, Size);
    HVCGLineBody* NewRef = NewBody(Capacity);
    std::copy(FirstElement(), FirstElement() + Size, NewRef->GetElements());
    if (Ref->pInfo)
    {
        NewRef->pInfo = new int32_t[Capacity + 1];
        std::copy(Ref->pInfo, Ref->pInfo + Size, NewRef->pInfo);
    }
    NewRef->pLast = NewRef->GetElements() + Size - 1;
    NewRef->Bounds = Ref->Bounds;
    NewRef->BoundsValid = Ref->BoundsValid;
    NewRef->Inverted = Ref->Inverted;
    ReleaseBody(Ref);
    Ref = NewRef;
}

void HVCGLine::BeginSegment()
{
    MakeUnique();
    Ref->BoundsValid = false;
    pOpenSegmentPrefix = Ref->pLast + 1;
    pWrite = pOpenSegmentPrefix;
    pWriteLimit = Ref->pCapacityLast;
    if (pOpenSegmentPrefix > pWriteLimit)
    {
        // Not even the prefix fits: the prefix is written as the first element of the growth.
        pWrite = Ref->pLast;
        // GrowCapacity takes pWrite as the last element in use, so the prefix that is not yet
        // there must not be counted.
        GrowCapacity();
        pOpenSegmentPrefix = Ref->pLast + 1;
        pWrite = pOpenSegmentPrefix;
    }
}

void HVCGLine::BeginSegment(int NumPoints)
{
    MakeUnique();
    // One more than the points, for the count element.
    EnsureRemainingCapacity(NumPoints + 1);
    BeginSegment();
}

// The prefix is remembered by index because the elements move. Setting pLast to pWrite first makes
// the points of the open segment part of the copy. The minimum of 1 lets a line of capacity 0
// grow.
void HVCGLine::GrowCapacity()
{
    const int PrefixIndex = GetIndex(pOpenSegmentPrefix);
    Ref->pLast = pWrite;
    AddCapacity(std::max(1, static_cast<int>(GetCapacity() * CapacityGrowFactor)));
    pOpenSegmentPrefix = FirstElement() + PrefixIndex;
    pWrite = Ref->pLast;
    pWriteLimit = Ref->pCapacityLast;
}

// The new values are uninitialised. Unsharing comes first, or the other handles would suddenly
// have infos too.
void HVCGLine::CreateInfo()
{
    if (Ref->pInfo)
        return;
    MakeUnique();
    Ref->pInfo = new int32_t[GetCapacity() + 1];
}

void HVCGLine::SetAllInfo(int32_t Value)
{
    if (Ref->pInfo)
        MakeUnique();
    else
        CreateInfo();
    std::fill(Ref->pInfo, Ref->pInfo + GetSize(), Value);
}

HVRectangleDouble HVCGLine::GetBounds() const
{
    if (!Ref->BoundsValid)
    {
        double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
        bool AnyPoint = false;
        HVCGLineIterator Iter(*this);
        while (Iter.IsAnotherSegment())
        {
            while (Iter.IsAnotherPoint())
            {
                const double X = Iter.GetX(), Y = Iter.GetY();
                // The first point sets all four limits; starting from 0 would pull the origin into
                // the bounds. The points (3, 4) and (7, 9) give origin (3, 4) and extent (4, 5).
                // Without points the result is all zeros.
                if (!AnyPoint)
                {
                    XMin = XMax = X;
                    YMin = YMax = Y;
                    AnyPoint = true;
                }
                else
                {
                    XMin = std::min(XMin, X);
                    XMax = std::max(XMax, X);
                    YMin = std::min(YMin, Y);
                    YMax = std::max(YMax, Y);
                }
                Iter.NextPoint();
            }
            Iter.NextSegment();
        }
        // Every handle sharing the body sees the same points, so the cache needs no unsharing.
        Ref->Bounds = HVRectangleDouble(XMin, YMin, XMax - XMin, YMax - YMin);
        Ref->BoundsValid = true;
    }
    return Ref->Bounds;
}

void HVCGLine::Translate(double DX, double DY)
{
    // Must precede the iterator, which would otherwise walk the shared body and change the points
    // of other handles.
    MakeUnique();
    HVCGLineIterator Iter(*this);
    while (Iter.IsAnotherSegment())
    {
        for (HVCGLineElement* P = const_cast<HVCGLineElement*>(Iter.GetFirstElementOfSegment());
             P <= Iter.GetLastElementOfSegment(); ++P)
        {
            P->X += DX;
            P->Y += DY;
        }
        Iter.NextSegment();
    }
    // A shift leaves the extent unchanged, so valid bounds are moved along instead of being
    // computed again.
    if (Ref->BoundsValid)
    {
        Ref->Bounds.Origin.X += DX;
        Ref->Bounds.Origin.Y += DY;
    }
}

// Infos are reversed together with the points, so each point keeps its own. The bounds stay valid,
// as the set of points is the same.
void HVCGLine::ReverseSegment(HVCGLineElement* pSegmentPrefix)
{
    HVAssert(pSegmentPrefix);
    const int N = pSegmentPrefix->GetCount();
    HVAssert(N >= 0);
    if (N < 2)
        return;
    // Unsharing moves the elements: find the segment again by its index.
    const int PrefixIndex = GetIndex(pSegmentPrefix);
    MakeUnique();
    HVCGLineElement* First = FirstElement() + PrefixIndex + 1;
    std::reverse(First, First + N);
    if (Ref->pInfo)
    {
        int32_t* FirstInfo = Ref->pInfo + GetIndex(First);
        std::reverse(FirstInfo, FirstInfo + N);
    }
}

// The segment must have at least one point.
HVPoint2DDouble HVCGLineIterator::GetLastPointOfSegment() const
{
    const int n = pCurrentSegmentPrefix->GetCount();
    HVAssert(n > 0);
    const HVCGLineElement* Last = pCurrentSegmentPrefix + n;
    return HVPoint2DDouble(Last->X, Last->Y);
}

// Compares coordinates exactly, without tolerance. A single point counts as closed, an empty
// segment does not.
bool HVCGLineIterator::IsSegmentClosed() const
{
    const int N = pCurrentSegmentPrefix->GetCount();
    if (N < 1)
        return false;
    const HVCGLineElement* First = pCurrentSegmentPrefix + 1;
    const HVCGLineElement* Last = pCurrentSegmentPrefix + N;
    return First->X == Last->X && First->Y == Last->Y;
}
