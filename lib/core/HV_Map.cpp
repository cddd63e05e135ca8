#include "lib/core/HV_Map.h"

HVMapBase::HVMapBase(int aBucketCount)
{
    Allocate(aBucketCount);
}

HVMapBase::~HVMapBase()
{
    delete[] Buckets;
}

void HVMapBase::Allocate(int aBucketCount)
{
    // A map without buckets could hold nothing: every key needs a bucket to go to.
    HVAssert(aBucketCount > 0);
    BucketCount = aBucketCount > 0 ? aBucketCount : 1;
    Buckets = new LinkBase*[BucketCount]();
}

int HVMapBase::CountElements() const
{
    int Count = 0;
    for (int i = 0; i < BucketCount; ++i)
        for (const LinkBase* L = Buckets[i]; L; L = L->Next)
            ++Count;
    return Count;
}

bool HVMapBase::IsEmpty() const
{
    for (int i = 0; i < BucketCount; ++i)
        if (Buckets[i])
            return false;
    return true;
}

void HVMapBase::Clear()
{
    for (int i = 0; i < BucketCount; ++i)
    {
        LinkBase* L = Buckets[i];
        Buckets[i] = nullptr;
        while (L)
        {
            LinkBase* Next = L->Next;
            DeleteLink(L);
            L = Next;
        }
    }
}

HVMapBase::LinkBase* HVMapBase::FindLink(const void* Key) const
{
    return FindLinkInChain(Buckets[GetBucketIndex(Key)], Key);
}

HVMapBase::LinkBase* HVMapBase::FindOrInsertLink(const void* Key, bool& AlreadyExisted)
{
    LinkBase*& Chain = Buckets[GetBucketIndex(Key)];
    LinkBase* Found = FindLinkInChain(Chain, Key);
    AlreadyExisted = Found != nullptr;
    if (!Found)
    {
        Found = NewLink(Key);
        Found->Next = Chain;
        Chain = Found;
    }
    return Found;
}

void HVMapBase::RemoveLink(const void* Key)
{
    LinkBase** Place = &Buckets[GetBucketIndex(Key)];
    LinkBase* Link = *Place;
    HVAssert(Link != NULL);
    while (Link && !LinkHasKey(Link, Key))
    {
        Place = &Link->Next;
        Link = *Place;
    }
    HVAssert(Link != NULL);
    if (!Link)
        return;
    *Place = Link->Next;
    DeleteLink(Link);
}

void HVMapBase::CopyBuckets(const HVMapBase& Other)
{
    for (int i = 0; i < BucketCount; ++i)
        for (const LinkBase* L = Other.Buckets[i]; L; L = L->Next)
        {
            LinkBase* Copy = CopyLink(L);
            Copy->Next = Buckets[i];
            Buckets[i] = Copy;
        }
}

void HVMapBase::AssignFrom(const HVMapBase& Other)
{
    Clear();
    delete[] Buckets;
    Buckets = nullptr;
    BucketCount = 0;
    Allocate(Other.BucketCount);
    CopyBuckets(Other);
}

void HVMapBase::Cursor::Restart()
{
    Link = nullptr;
    BucketIndex = -1;
    MoveToNextChain();
}

bool HVMapBase::Cursor::Advance()
{
    HVAssert(Link != NULL);
    if (Link)
        Link = Link->Next;
    MoveToNextChain();
    return Link != nullptr;
}

HVMapBase::LinkBase* HVMapBase::Cursor::GetLink() const
{
    HVAssert(Link != NULL);
    return Link;
}

void HVMapBase::Cursor::MoveToNextChain()
{
    while (!Link && BucketIndex < Map->BucketCount)
    {
        ++BucketIndex;
        if (BucketIndex < Map->BucketCount)
            Link = Map->Buckets[BucketIndex];
    }
}
