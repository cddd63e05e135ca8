// HVXML_DeclarationTable: declarations of a document type definition by name (element types, entities, the
// attributes of one element type). Its index grows with its contents, so that a DTD of very many declarations
// reads in time proportional to its size. Its order does not depend on that growth: declarations are listed as
// a chained hash table of a fixed number of buckets lists them (bucket by bucket, the latest insertion first in
// each bucket), the order in which defaulted attributes have always reached documents. A copy lists them in the
// same order.
#pragma once

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"
#include "lib/xml/HVXML_HashChars.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

// Names hashed for the standard containers (of IDs and entity names: looked up, never listed).
struct HVXML_NameHash
{
    size_t operator()(const HVString& Name) const
    {
        return static_cast<size_t>(HVXML_HashChars(Name.GetChars(), Name.GetLength()));
    }
};

template <class V>
class HVXML_DeclarationTable
{
public:
    // OrderBucketCount fixes the order of listing, not the size of the table.
    explicit HVXML_DeclarationTable(int OrderBucketCount) : OrderHeads(OrderBucketCount, nullptr) {}
    HVXML_DeclarationTable(const HVXML_DeclarationTable& Other) : OrderHeads(Other.OrderHeads.size(), nullptr)
    {
        CopyEntriesOf(Other);
    }
    HVXML_DeclarationTable& operator=(const HVXML_DeclarationTable& Other)
    {
        if (this != &Other)
        {
            Entries.clear();
            Slots.clear();
            OrderHeads.assign(Other.OrderHeads.size(), nullptr);
            CopyEntriesOf(Other);
        }
        return *this;
    }

    // The value stored under the name of Length characters at Chars, or null. Stored values stay where they
    // are while the table grows.
    V* Find(const char* Chars, int Length) { return Find(Chars, Length, HashOf(Chars, Length)); }
    const V* Find(const char* Chars, int Length) const
    {
        return const_cast<HVXML_DeclarationTable*>(this)->Find(Chars, Length);
    }
    V* Find(const HVString& Name) { return Find(Name.GetChars(), Name.GetLength()); }
    const V* Find(const HVString& Name) const { return Find(Name.GetChars(), Name.GetLength()); }

    // Stores Value under a name not yet present and returns true; returns false and changes nothing otherwise.
    bool Insert(const HVString& Name, V Value)
    {
        bool Inserted = false;
        FindOrInsert(Name, [&] {
            Inserted = true;
            return std::move(Value);
        });
        return Inserted;
    }

    // The value stored under Name; when there is none, Make () gives the value to store.
    template <class MakeFunction>
    V& FindOrInsert(const HVString& Name, MakeFunction Make)
    {
        const uint32_t Hash = HashOf(Name.GetChars(), Name.GetLength());
        if (V* Found = Find(Name.GetChars(), Name.GetLength(), Hash))
            return *Found;
        Entries.push_back(Entry{Name, Make(), nullptr, Hash});
        Entry& New = Entries.back();
        Index(New);
        Entry*& Head = OrderHeads[OrderBucketOf(Name)];
        New.NextInOrder = Head;
        Head = &New;
        return New.Value;
    }

    int GetCount() const { return static_cast<int>(Entries.size()); }

    // Calls Visit with every value, in the table's order.
    template <class Function>
    void ForEach(Function Visit) const
    {
        for (const Entry* Head : OrderHeads)
            for (const Entry* Each = Head; Each; Each = Each->NextInOrder)
                Visit(Each->Value);
    }

    // The values in the table's order; the iterator is valid while the table is unchanged.
    HVReadOnlyIterator<V> GetIterator() const { return HVReadOnlyIterator<V>(new IteratorReference(*this)); }

private:
    struct Entry
    {
        HVString Name;
        V Value;
        Entry* NextInOrder;
        uint32_t Hash;   // of the index, not of the order
    };

    class IteratorReference : public HVReadOnlyIteratorReference<V>
    {
    public:
        explicit IteratorReference(const HVXML_DeclarationTable& aTable) : Table(&aTable) { Restart(); }

        bool Advance() override
        {
            HVAssert(Current != NULL);
            if (Current)
                Current = Current->NextInOrder;
            if (not Current)
                MoveToChainFrom(Bucket + 1);
            return IsValid();
        }
        using HVReadOnlyIteratorReference<V>::Advance;
        bool IsValid() const override { return Current != nullptr; }
        void Restart() override { MoveToChainFrom(0); }
        HVAdvanceOnlyIteratorReference* Clone() const override { return new IteratorReference(*this); }
        V* GetCurrent() override
        {
            HVAssert(Current != NULL);
            return &Current->Value;
        }

    private:
        void MoveToChainFrom(size_t First)
        {
            Current = nullptr;
            for (Bucket = First; Bucket < Table->OrderHeads.size() and not Table->OrderHeads[Bucket]; ++Bucket)
                ;
            if (Bucket < Table->OrderHeads.size())
                Current = Table->OrderHeads[Bucket];
        }

        const HVXML_DeclarationTable* Table;
        size_t Bucket = 0;
        Entry* Current = nullptr;
    };

    size_t OrderBucketOf(const HVString& Name) const
    {
        return HVHash(Name) % static_cast<uint32_t>(OrderHeads.size());
    }

    V* Find(const char* Chars, int Length, uint32_t Hash)
    {
        if (Slots.empty())
            return nullptr;
        for (size_t Slot = Hash & (Slots.size() - 1);; Slot = (Slot + 1) & (Slots.size() - 1))
        {
            Entry* Each = Slots[Slot];
            if (not Each)
                return nullptr;
            if (Each->Hash == Hash and Each->Name.GetLength() == Length and HasName(*Each, Chars))
                return &Each->Value;
        }
    }

    // Names are short: compared here rather than by a library call.
    static bool HasName(const Entry& Each, const char* Chars)
    {
        const char* Name = Each.Name.GetChars();
        for (int i = 0; i < Each.Name.GetLength(); ++i)
            if (Name[i] != Chars[i])
                return false;
        return true;
    }

    // Names are looked up by the characters of the input, without a string; the index takes the low bits.
    static uint32_t HashOf(const char* Chars, int Length)
    {
        return static_cast<uint32_t>(HVXML_HashChars(Chars, Length));
    }

    // Adds New to the open-addressed index, which is kept at most half full.
    void Index(Entry& New)
    {
        if (2 * Entries.size() > Slots.size())
        {
            Slots.assign(Slots.empty() ? 16 : 2 * Slots.size(), nullptr);
            for (Entry& Each : Entries)
                if (&Each != &New)
                    Place(Each);
        }
        Place(New);
    }
    void Place(Entry& Each)
    {
        size_t Slot = Each.Hash & (Slots.size() - 1);
        while (Slots[Slot])
            Slot = (Slot + 1) & (Slots.size() - 1);
        Slots[Slot] = &Each;
    }

    // Each chain is rebuilt at its end, so that the copy keeps the order.
    void CopyEntriesOf(const HVXML_DeclarationTable& Other)
    {
        for (size_t Bucket = 0; Bucket < Other.OrderHeads.size(); ++Bucket)
        {
            Entry** Tail = &OrderHeads[Bucket];
            for (const Entry* Each = Other.OrderHeads[Bucket]; Each; Each = Each->NextInOrder)
            {
                Entries.push_back(*Each);
                Entry& Copy = Entries.back();
                Copy.NextInOrder = nullptr;
                Index(Copy);
                *Tail = &Copy;
                Tail = &Copy.NextInOrder;
            }
        }
    }

    std::deque<Entry> Entries;     // stay where they are as the table grows
    std::vector<Entry*> Slots;     // the index: a power of two in size, empty while the table is
    std::vector<Entry*> OrderHeads;
};
