/*
 * Keeps links in an array of singly linked chains and picks a chain by the key's hash modulo the
 * bucket count. Lookup, insertion and removal start from that chain, while hashing, comparing,
 * creating and deleting links go through virtual calls that the typed map answers. NumElements
 * follows each insertion and removal and tells a growing map when to rehash. A cursor holds a raw
 * link and a bucket index, so removing its link or rehashing under it invalidates its position.
 */
#include "lib/core/HV_Map.h"

#include <climits>
#include <memory>

HVMapBase::HVMapBase(int aBucketCount, HVMapGrowth aGrowth) : Growth(aGrowth)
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
    // The trailing () zeroes the array, so each chain starts out empty.
    Buckets = new LinkBase*[BucketCount]();
}

bool HVMapBase::IsEmpty() const
{
    return NumElements == 0;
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
    NumElements = 0;
}

HVMapBase::LinkBase* HVMapBase::FindLink(const void* Key) const
{
    return FindLinkInChain(Buckets[GetBucketIndex(Key)], Key);
}

HVMapBase::LinkBase* HVMapBase::FindOrInsertLink(const void* Key, bool& AlreadyExisted)
{
    // A reference to the bucket slot itself, so assigning to Chain changes the table. A successful
    // Rehash deletes the array it refers to, so it must not be used after that.
    LinkBase*& Chain = Buckets[GetBucketIndex(Key)];
    LinkBase* Found = FindLinkInChain(Chain, Key);
    AlreadyExisted = Found != nullptr;
    if (!Found)
    {
        Found = NewLink(Key);
        Found->Next = Chain;
        Chain = Found;
        ++NumElements;
        // With 5 buckets the tenth key triggers growth (10 / 2 >= 5), to 11 buckets. The last test
        // keeps 2 * BucketCount + 1 within int.
        if (Growth == hmGrowing and NumElements / MaxLoad >= BucketCount and BucketCount <= (INT_MAX - 1) / 2)
        {
            try
            {
                Rehash(2 * BucketCount + 1);
            }
            catch (...)
            {
                // Without the memory to grow, the map stays as it was before the insertion, which fails.
                Chain = Found->Next;
                --NumElements;
                DeleteLink(Found);
                throw;
            }
        }
    }
    // Still valid after a rehash, which relinks the existing links and copies none.
    return Found;
}

void HVMapBase::Rehash(int aBucketCount)
{
    // Both arrays first: a rehash that runs out of memory changes nothing.
    std::unique_ptr<LinkBase*[]> NewBuckets(new LinkBase*[aBucketCount]());
    // The tail of each new chain, so that links are appended in the order they are met.
    std::unique_ptr<LinkBase**[]> Tails(new LinkBase**[aBucketCount]);
    LinkBase** Old = Buckets;
    const int OldCount = BucketCount;
    Buckets = NewBuckets.release();
    BucketCount = aBucketCount;
    for (int i = 0; i < aBucketCount; ++i)
        Tails[i] = &Buckets[i];
    for (int i = 0; i < OldCount; ++i)
    {
        LinkBase* L = Old[i];
        while (L)
        {
            LinkBase* Next = L->Next;
            // The key is read through the link: the typed map hashes the key it holds.
            const int Index = static_cast<int>(HashLink(L) % static_cast<uint32_t>(aBucketCount));
            // Ends the new chain here; the next link for this bucket overwrites this null through
            // Tails.
            L->Next = nullptr;
            *Tails[Index] = L;
            Tails[Index] = &L->Next;
            L = Next;
        }
    }
    delete[] Old;
}

void HVMapBase::RemoveLink(const void* Key)
{
    // Place addresses the pointer that leads to Link, be it the bucket slot or a Next field, so
    // unlinking the first link needs no special case.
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
    --NumElements;
}

void HVMapBase::CopyBuckets(const HVMapBase& Other)
{
    for (int i = 0; i < BucketCount; ++i)
        for (const LinkBase* L = Other.Buckets[i]; L; L = L->Next)
        {
            // With equal bucket counts a key has the same index in both maps, so nothing is hashed
            // again.
            LinkBase* Copy = CopyLink(L);
            Copy->Next = Buckets[i];
            Buckets[i] = Copy;
            ++NumElements;
        }
}

void HVMapBase::AssignFrom(const HVMapBase& Other)
{
    // Must precede the delete, as the links are reachable only through Buckets. Other must be a
    // different map, or its links would be gone before the copy. Growth is left as it was.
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

// Does nothing while Link is set. From index -1 it begins at bucket 0; past the last chain it
// stops with BucketIndex equal to BucketCount and Link null.
void HVMapBase::Cursor::MoveToNextChain()
{
    while (!Link && BucketIndex < Map->BucketCount)
    {
        ++BucketIndex;
        if (BucketIndex < Map->BucketCount)
            Link = Map->Buckets[BucketIndex];
    }
}
