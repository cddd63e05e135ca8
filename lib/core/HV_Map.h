// HVMap: a chained hash map whose initial bucket count its owner fixes at construction. The table logic lives
// once in the untyped HVMapBase; each HVMap<K,V> supplies hashing, key comparison and link handling. HVSet is a
// map to bool. Iteration runs bucket by bucket, and within a bucket the most recently inserted key comes first.
// Changing the keys of a map while iterating it is not supported; values may be changed.
//
// A map that input fills (the ids of a case, the names of a routine's locals) can hold far more keys than its
// owner sized it for. Its owner makes it growing (hmGrowing): once it holds MaxLoad keys a bucket, it grows to twice
// its buckets plus one and spreads its links anew, so a lookup stays a short chain. A fixed map (the default) keeps
// its buckets, and with them the order of iteration that files and documents may follow, whatever it holds.
#pragma once

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"

#include <cstdint>
#include <type_traits>
#include <utility>

// Key hashes. Integers hash to their own value, pointers to their address; other key classes supply an
// HVHash of their own next to the class.
template <class T>
std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, uint32_t> HVHash(T Value)
{
    return static_cast<uint32_t>(Value);
}

template <class T>
uint32_t HVHash(T* Pointer)
{
    const auto Address = reinterpret_cast<uintptr_t>(Pointer);
    if constexpr (sizeof(Address) > sizeof(uint32_t))
        return static_cast<uint32_t>(Address ^ (Address >> 16 >> 16));   // keep the high half in play
    else
        return static_cast<uint32_t>(Address);
}

inline uint32_t HVHash(const HVString& Key) { return Key.GetHashValue(false); }
inline uint32_t HVHash(const HVCaseInsensitiveString& Key) { return Key.GetHashValue(); }

enum HVMapGrowth
{
    hmFixed,
    hmGrowing
};

class HVMapBase
{
public:
    struct LinkBase
    {
        LinkBase* Next = nullptr;
    };

    // A traversal position: buckets in index order, each chain from its front.
    class Cursor
    {
    public:
        explicit Cursor(const HVMapBase& aMap) : Map(&aMap) { Restart(); }
        void Restart();
        bool Advance();   // asserts "Link != NULL"
        bool IsValid() const { return Link != nullptr; }
        LinkBase* GetLink() const;   // asserts "Link != NULL"

    private:
        void MoveToNextChain();

        const HVMapBase* Map;
        LinkBase* Link = nullptr;
        int BucketIndex = -1;
    };

    HVMapBase(const HVMapBase&) = delete;
    HVMapBase& operator=(const HVMapBase&) = delete;
    // The typed destructor clears the map: links can be deleted only while the typed map exists.
    virtual ~HVMapBase();

    // Keys a bucket holds on average before the map grows.
    static constexpr int MaxLoad = 2;

    int GetBucketCount() const { return BucketCount; }
    HVMapGrowth GetGrowth() const { return Growth; }
    int CountElements() const { return NumElements; }
    bool IsEmpty() const;
    // Deletes every link; the bucket count stays.
    void Clear();

protected:
    explicit HVMapBase(int aBucketCount, HVMapGrowth aGrowth = hmFixed);

    virtual uint32_t HashKey(const void* Key) const = 0;
    // The hash of the key a link holds.
    virtual uint32_t HashLink(const LinkBase* Link) const = 0;
    // A new link holding a copy of Key and a value-initialised value.
    virtual LinkBase* NewLink(const void* Key) const = 0;
    // A new link holding copies of Link's key and value.
    virtual LinkBase* CopyLink(const LinkBase* Link) const = 0;
    virtual void DeleteLink(LinkBase* Link) const = 0;
    virtual bool LinkHasKey(const LinkBase* Link, const void* Key) const = 0;
    // The first link of the chain from First whose key equals Key, or null.
    virtual LinkBase* FindLinkInChain(LinkBase* First, const void* Key) const = 0;

    int GetBucketIndex(const void* Key) const { return static_cast<int>(HashKey(Key) % static_cast<uint32_t>(BucketCount)); }
    LinkBase* FindLink(const void* Key) const;
    // The link holding Key; when Key is absent a new link is pushed at the front of its bucket first.
    LinkBase* FindOrInsertLink(const void* Key, bool& AlreadyExisted);
    void RemoveLink(const void* Key);
    // Rebuilds every chain of Other here (this map must be empty with Other's bucket count); each copied chain
    // comes out in reverse order.
    void CopyBuckets(const HVMapBase& Other);
    // Empties this map and gives it Other's bucket count and a copy of its links.
    void AssignFrom(const HVMapBase& Other);

private:
    void Allocate(int aBucketCount);
    // Moves every link into a table of aBucketCount buckets; links that share a new bucket keep their order.
    void Rehash(int aBucketCount);

    LinkBase** Buckets = nullptr;
    int BucketCount = 0;
    int NumElements = 0;
    HVMapGrowth Growth;
};

template <class K, class V>
struct HVMapKeyValuePair
{
    const K Key;   // fixed: changing it would leave the link in the wrong bucket
    V Value;
};

template <class K, class V>
struct HVMapLink : HVMapBase::LinkBase
{
    explicit HVMapLink(const K& Key) : Pair{Key, V()} {}

    static HVMapLink* From(HVMapBase::LinkBase* Link) { return static_cast<HVMapLink*>(Link); }
    static const HVMapLink* From(const HVMapBase::LinkBase* Link) { return static_cast<const HVMapLink*>(Link); }

    HVMapKeyValuePair<K, V> Pair;
};

// Iterator references over a map: one traversal, three views of the link (pair, key or value).
template <class Projection>
class HVMapTraversalIteratorReference : public Projection::ReferenceBase
{
public:
    using Element = typename Projection::Element;

    explicit HVMapTraversalIteratorReference(const HVMapBase& Map) : Position(Map) {}

    bool Advance() override { return Position.Advance(); }
    using Projection::ReferenceBase::Advance;
    bool IsValid() const override { return Position.IsValid(); }
    void Restart() override { Position.Restart(); }
    HVAdvanceOnlyIteratorReference* Clone() const override { return new HVMapTraversalIteratorReference(*this); }
    Element* GetCurrent() override { return Projection::Get(Position.GetLink()); }

private:
    HVMapBase::Cursor Position;
};

template <class K, class V>
struct HVMapPairProjection
{
    using Element = HVMapKeyValuePair<K, V>;
    using ReferenceBase = HVIteratorReference<Element>;
    static Element* Get(HVMapBase::LinkBase* Link) { return &HVMapLink<K, V>::From(Link)->Pair; }
};

template <class K, class V>
struct HVMapKeyProjection
{
    using Element = K;
    using ReferenceBase = HVReadOnlyIteratorReference<K>;   // keys are never written
    static K* Get(HVMapBase::LinkBase* Link) { return const_cast<K*>(&HVMapLink<K, V>::From(Link)->Pair.Key); }
};

template <class K, class V>
struct HVMapValueProjection
{
    using Element = V;
    using ReferenceBase = HVIteratorReference<V>;
    static V* Get(HVMapBase::LinkBase* Link) { return &HVMapLink<K, V>::From(Link)->Pair.Value; }
};

template <class K, class V>
using HVMapIteratorReference = HVMapTraversalIteratorReference<HVMapPairProjection<K, V>>;
template <class K, class V>
using HVMapKeyIteratorReference = HVMapTraversalIteratorReference<HVMapKeyProjection<K, V>>;
template <class K, class V>
using HVMapValueIteratorReference = HVMapTraversalIteratorReference<HVMapValueProjection<K, V>>;

// Keys hash with HVHash and compare with operator==. A map of HVAutoPtr values owns them: deleting a link
// deletes its value. Such a map cannot be copied, nor can its values be copied out (Lookup, GetValue): that
// would take them from the map.
template <class K, class V>
class HVMap : public HVMapBase
{
public:
    using Link = HVMapLink<K, V>;
    using KeyValuePair = HVMapKeyValuePair<K, V>;

    explicit HVMap(int aBucketCount, HVMapGrowth aGrowth = hmFixed) : HVMapBase(aBucketCount, aGrowth) {}
    HVMap(const HVMap& Other) : HVMapBase(Other.GetBucketCount(), Other.GetGrowth())
    {
        static_assert(std::is_copy_constructible_v<V>, "the map's values cannot be copied");
        CopyBuckets(Other);
    }
    HVMap& operator=(const HVMap& Other)
    {
        static_assert(std::is_copy_constructible_v<V>, "the map's values cannot be copied");
        if (this != &Other)
            AssignFrom(Other);
        return *this;
    }
    ~HVMap() override { Clear(); }

    // The value stored for Key; an absent key is added with the default value first.
    V& operator[](const K& Key)
    {
        bool AlreadyExisted;
        return Link::From(FindOrInsertLink(&Key, AlreadyExisted))->Pair.Value;
    }

    // Stores Value for Key; returns whether Key was already there (its value is then replaced).
    bool InsertOrReplace(const K& Key, V Value)
    {
        bool AlreadyExisted;
        Link::From(FindOrInsertLink(&Key, AlreadyExisted))->Pair.Value = std::move(Value);
        return AlreadyExisted;
    }

    // Stores Value for a key that must be new (when it is not, the value has been replaced all the same).
    void Insert(const K& Key, V Value)
    {
        bool AlreadyExisted = InsertOrReplace(Key, std::move(Value));
        HVAssert(not AlreadyExisted);
    }

    // Copies out the value of Key and returns true; returns false and leaves Value as it was when absent.
    bool Lookup(const K& Key, V& Value) const
    {
        const LinkBase* MatchingLink = FindLink(&Key);
        if (!MatchingLink)
            return false;
        Value = Link::From(MatchingLink)->Pair.Value;
        return true;
    }

    // Copies out the value of a key that must be present.
    void GetValue(const K& Key, V& Value) const
    {
        const LinkBase* MatchingLink = FindLink(&Key);
        HVAssert(MatchingLink);
        if (MatchingLink)
            Value = Link::From(MatchingLink)->Pair.Value;
    }

    bool ContainsKey(const K& Key) const { return FindLink(&Key) != nullptr; }

    // Deletes the link of a key that must be present.
    void Remove(const K& Key) { RemoveLink(&Key); }

    HVIterator<KeyValuePair> GetIterator()
    {
        return HVIterator<KeyValuePair>(new HVMapIteratorReference<K, V>(*this));
    }
    HVReadOnlyIterator<KeyValuePair> GetReadOnlyIterator() const
    {
        return HVReadOnlyIterator<KeyValuePair>(new HVMapIteratorReference<K, V>(*this));
    }
    HVReadOnlyIterator<K> GetKeyIterator() const
    {
        return HVReadOnlyIterator<K>(new HVMapKeyIteratorReference<K, V>(*this));
    }
    HVIterator<V> GetValueIterator() { return HVIterator<V>(new HVMapValueIteratorReference<K, V>(*this)); }

protected:
    uint32_t HashKey(const void* Key) const override { return HVHash(AsKey(Key)); }
    uint32_t HashLink(const LinkBase* Original) const override { return HVHash(Link::From(Original)->Pair.Key); }
    LinkBase* NewLink(const void* Key) const override { return new Link(AsKey(Key)); }
    LinkBase* CopyLink(const LinkBase* Original) const override
    {
        if constexpr (std::is_copy_constructible_v<V>)
            return new Link(*Link::From(Original));
        else
        {
            // Unreachable: copying the map is refused at compile time.
            HVAssert(false);
            return NewLink(&Link::From(Original)->Pair.Key);
        }
    }
    void DeleteLink(LinkBase* Original) const override { delete Link::From(Original); }
    bool LinkHasKey(const LinkBase* Original, const void* Key) const override
    {
        return Link::From(Original)->Pair.Key == AsKey(Key);
    }
    LinkBase* FindLinkInChain(LinkBase* First, const void* Key) const override
    {
        const K& Wanted = AsKey(Key);
        for (LinkBase* L = First; L; L = L->Next)
            if (Link::From(L)->Pair.Key == Wanted)
                return L;
        return nullptr;
    }

private:
    static const K& AsKey(const void* Key) { return *static_cast<const K*>(Key); }
};

// A set of keys: a map to bool whose values are ignored (insertions store false).
template <class K>
class HVSet : public HVMap<K, bool>
{
public:
    using HVMap<K, bool>::HVMap;
    using HVMap<K, bool>::Insert;
    using HVMap<K, bool>::InsertOrReplace;

    // Adds a key that must be new.
    void Insert(const K& Key) { HVMap<K, bool>::Insert(Key, false); }
    // Adds Key; returns whether it was already there.
    bool InsertOrReplace(const K& Key) { return HVMap<K, bool>::InsertOrReplace(Key, false); }
};
