// A slot entry: what an instance's member table holds for one slot. The code that computes the slot (the
// class's calculation, the instance's own code, or a user value), the instance's own source text or typed text,
// the node that reproduces the last computed value, and the two dependency sets recorded while the slot was
// last computed: the entries it read, and the entries that read it.
//
// The entry is five pointers and fits the slot's place in the member table (24 bytes with 4-byte pointers, twice
// that with 8-byte ones). Each dependency set lives on the heap and only while it has members, so that a slot
// many others read (a total over every point of a case) costs memory and time in proportion to its readers.
#pragma once

#include "language/runtime/TAM_ClassMember.h"

#include <memory>
#include <unordered_map>
#include <vector>

class EXENode;
class SlotDependencyMembers;

struct SlotVMTEntry
{
    EXENode* CompiledMethodCode;   // the class default unless the instance overrides the slot
    HVString* SourceCode;          // owned: the instance's own source or the user's typed text; null when none
    EXENode* Cache;                // owned unless equal to the code (a user value); null when nothing is cached
    SlotDependencyMembers* DependOn;     // owned: the entries read; null when none
    SlotDependencyMembers* Dependants;   // owned: the entries that read this one; null when none
};

static_assert(sizeof(SlotVMTEntry) <= TAMSlotEntrySize, "a slot entry must fit its place in the member table");

// Deletes the cached node unless it is the code itself (a user value caches its own node, which stays); the cache
// is null afterwards unless it stayed.
void DeleteSlotCache(SlotVMTEntry& Entry);

// The members of one dependency set, in the order they were added except that a removal moves the last member
// into the place it frees. A large set also keeps an index from member to place, so that finding, adding and
// removing a member take the same time whatever the size.
class SlotDependencyMembers
{
public:
    int Count() const { return static_cast<int>(Members.size()); }
    SlotVMTEntry* Get(int Index) const { return Members[static_cast<size_t>(Index)]; }
    bool Contains(const SlotVMTEntry* Entry) const { return Find(Entry) >= 0; }
    // Whether Entry was added: false when it was a member already.
    bool Add(SlotVMTEntry* Entry);
    // Whether Entry was a member.
    bool Remove(const SlotVMTEntry* Entry);

private:
    int Find(const SlotVMTEntry* Entry) const;
    void BuildIndex();

    std::vector<SlotVMTEntry*> Members;
    std::unique_ptr<std::unordered_map<const SlotVMTEntry*, int>> Places;   // null while the set is small
};

// A view of one of an entry's dependency sets. An empty set has no members object. Adding and removing links
// keeps both sides of a dependency in step only when the caller changes both sets.
class SlotDependencySet
{
public:
    explicit SlotDependencySet(SlotDependencyMembers*& aMembers) : Members(aMembers) {}

    // The entries that this entry read when it was last computed, and the entries that read it.
    static SlotDependencySet DependOn(SlotVMTEntry& Entry) { return SlotDependencySet(Entry.DependOn); }
    static SlotDependencySet Dependants(SlotVMTEntry& Entry) { return SlotDependencySet(Entry.Dependants); }

    // The member at Index, or null past the last member. A walk by index meets every member that stays in the
    // set, also when members not met yet are removed during the walk.
    SlotVMTEntry* GetMember(int Index) const
    {
        return Members and Index < Members->Count() ? Members->Get(Index) : nullptr;
    }
    bool Contains(const SlotVMTEntry* Entry) const { return Members and Members->Contains(Entry); }
    int CountMembers() const { return Members ? Members->Count() : 0; }
    // Whether Add of a new member would succeed: a set counts its members in an int.
    bool HasRoomForOneMore() const;
    // Does nothing for a member; otherwise stores it after the last one. Asserts "HasRoomForOneMore ()" when a
    // new member does not fit.
    void Add(SlotVMTEntry* Entry);
    // Removes a member, moving the last member into its place; asserts "false" when the set holds no such
    // member.
    void Remove(SlotVMTEntry* Entry);
    // Frees the set without touching the other side of any link.
    void Free();

private:
    SlotDependencyMembers*& Members;
};
