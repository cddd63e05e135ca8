// A slot entry: what an instance's member table holds for one slot. The code that computes the slot (the
// class's calculation, the instance's own code, or a user value), the instance's own source text or typed text,
// the node that reproduces the last computed value, and the two dependency sets recorded while the slot was
// last computed: the entries it read, and the entries that read it.
//
// The entry is fixed at three pointers and two sets of a pointer and a 16-bit capacity: 24 bytes with 4-byte
// pointers, twice that with 8-byte ones. The two arrays stand before the two capacities so that the entry packs
// without holes on both.
#pragma once

#include "language/runtime/TAM_ClassMember.h"

#include <cstdint>

class EXENode;

struct SlotVMTEntry
{
    EXENode* CompiledMethodCode;   // the class default unless the instance overrides the slot
    HVString* SourceCode;          // owned: the instance's own source or the user's typed text; null when none
    EXENode* Cache;                // owned unless equal to the code (a user value); null when nothing is cached
    SlotVMTEntry** DependOnEntries;
    SlotVMTEntry** DependantEntries;
    uint16_t DependOnCapacity;
    uint16_t DependantCapacity;
};

static_assert(sizeof(SlotVMTEntry) <= TAMSlotEntrySize, "a slot entry must fit its place in the member table");

// Deletes the cached node unless it is the code itself (a user value caches its own node, which stays); the cache
// is null afterwards unless it stayed.
void DeleteSlotCache(SlotVMTEntry& Entry);

// A view of one of an entry's dependency sets. The members are the array's elements before the first null one,
// or all of them when none is null; an empty set has no array and capacity 0. Adding and removing links keeps
// both sides of a dependency in step only when the caller changes both sets.
class SlotDependencySet
{
public:
    SlotDependencySet(SlotVMTEntry**& anEntries, uint16_t& aCapacity) : Entries(anEntries), Capacity(aCapacity) {}

    // The entries that this entry read when it was last computed, and the entries that read it.
    static SlotDependencySet DependOn(SlotVMTEntry& Entry)
    {
        return SlotDependencySet(Entry.DependOnEntries, Entry.DependOnCapacity);
    }
    static SlotDependencySet Dependants(SlotVMTEntry& Entry)
    {
        return SlotDependencySet(Entry.DependantEntries, Entry.DependantCapacity);
    }

    int GetCapacity() const { return Capacity; }
    // The member at Index, or null past the last member.
    SlotVMTEntry* GetMember(int Index) const { return Index < Capacity ? Entries[Index] : nullptr; }
    bool Contains(const SlotVMTEntry* Entry) const;
    int CountMembers() const;
    // Whether Add of a new member would succeed: the capacity cannot grow beyond 65535.
    bool HasRoomForOneMore() const;
    // Does nothing for a member; otherwise stores it after the last one, doubling the array when it is full.
    // Asserts "HasRoomForOneMore ()" when a new member does not fit.
    void Add(SlotVMTEntry* Entry);
    // Removes a member, moving the following ones down; asserts "TP" when it meets the end of the members first
    // and "false" when the array holds no such member.
    void Remove(SlotVMTEntry* Entry);
    // Frees the array without touching the other side of any link.
    void Free();

private:
    SlotVMTEntry**& Entries;
    uint16_t& Capacity;
};
