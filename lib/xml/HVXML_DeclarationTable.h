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

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// Names hashed for the standard containers as the class library's maps hash them.
struct HVXML_NameHash
{
    size_t operator()(const HVString& Name) const { return HVHash(Name); }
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
            OrderHeads.assign(Other.OrderHeads.size(), nullptr);
            CopyEntriesOf(Other);
        }
        return *this;
    }

    // The value stored under Name, or null. Stored values stay where they are while the table grows.
    V* Find(const HVString& Name)
    {
        const auto Found = Entries.find(Name);
        return Found == Entries.end() ? nullptr : &Found->second.Value;
    }
    const V* Find(const HVString& Name) const { return const_cast<HVXML_DeclarationTable*>(this)->Find(Name); }

    // Stores Value under a name not yet present and returns true; returns false and changes nothing otherwise.
    bool Insert(const HVString& Name, V Value)
    {
        const auto Inserted = Entries.try_emplace(Name, Entry{Name, std::move(Value), nullptr});
        if (not Inserted.second)
            return false;
        Entry& New = Inserted.first->second;
        Entry*& Head = OrderHeads[OrderBucketOf(Name)];
        New.NextInOrder = Head;
        Head = &New;
        return true;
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

    // Each chain is rebuilt at its end, so that the copy keeps the order.
    void CopyEntriesOf(const HVXML_DeclarationTable& Other)
    {
        Entries.reserve(Other.Entries.size());
        for (size_t Bucket = 0; Bucket < Other.OrderHeads.size(); ++Bucket)
        {
            Entry** Tail = &OrderHeads[Bucket];
            for (const Entry* Each = Other.OrderHeads[Bucket]; Each; Each = Each->NextInOrder)
            {
                Entry& Copy = Entries.try_emplace(Each->Name, *Each).first->second;
                Copy.NextInOrder = nullptr;
                *Tail = &Copy;
                Tail = &Copy.NextInOrder;
            }
        }
    }

    std::unordered_map<HVString, Entry, HVXML_NameHash> Entries;
    std::vector<Entry*> OrderHeads;
};
