/*
 * Maintains the links between slot entries and drops an entry's cached node. A set object is
 * created by the first Add and deleted by the Remove that empties it, so a null pointer stands for
 * the empty set. Inside it a vector holds the members; once a map from entry to place exists, the
 * two must agree after every change.
 */
#include "language/runtime/TAM_SlotEntry.h"

#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_SlotMember.h"
#include "lib/core/HV_Debug.h"

#include <algorithm>
#include <limits>

namespace
{
// Up to this many members a set is searched from its start: cheaper than an index for the usual few readers.
constexpr int LargestUnindexedSet = 16;
}

void DeleteSlotCache(SlotVMTEntry& Entry)
{
    if (Entry.Cache != Entry.CompiledMethodCode)
    {
        delete Entry.Cache;
        Entry.Cache = nullptr;
    }
}

int SlotDependencyMembers::Find(const SlotVMTEntry* Entry) const
{
    if (Places)
    {
        const auto Place = Places->find(Entry);
        return Place == Places->end() ? -1 : Place->second;
    }
    const auto Member = std::find(Members.begin(), Members.end(), Entry);
    return Member == Members.end() ? -1 : static_cast<int>(Member - Members.begin());
}

void SlotDependencyMembers::BuildIndex()
{
    Places = std::make_unique<std::unordered_map<const SlotVMTEntry*, int>>();
    // Room for twice the members, 34 when the 17th triggers the build, so the next additions need
    // no rehash.
    Places->reserve(2 * Members.size());
    for (int Index = 0; Index < Count(); ++Index)
        Places->emplace(Get(Index), Index);
}

bool SlotDependencyMembers::Add(SlotVMTEntry* Entry)
{
    if (Contains(Entry))
        return false;
    Members.push_back(Entry);
    // The new member is already in the vector, so BuildIndex includes it. The index stays when the
    // set shrinks again.
    if (Places)
        Places->emplace(Entry, Count() - 1);
    else if (Count() > LargestUnindexedSet)
        BuildIndex();
    return true;
}

bool SlotDependencyMembers::Remove(const SlotVMTEntry* Entry)
{
    const int Index = Find(Entry);
    if (Index < 0)
        return false;
    SlotVMTEntry* Last = Members.back();
    // Removing B from A, B, C, D leaves A, D, C.
    Members[static_cast<size_t>(Index)] = Last;
    Members.pop_back();
    if (Places)
    {
        Places->erase(Entry);
        // If the removed entry was itself the last, this would put its erased key back with a
        // place past the end.
        if (Last != Entry)
            (*Places)[Last] = Index;
    }
    return true;
}

bool SlotDependencySet::HasRoomForOneMore() const
{
    return CountMembers() < std::numeric_limits<int>::max();
}

void SlotDependencySet::Add(SlotVMTEntry* Entry)
{
    HVAssertText(!SlotClassMemberInfo::IsCachingDisabled(), "DisableCachingCount == 0");
    // Tested before the room, so a full set still accepts a member it already holds.
    if (Contains(Entry))
        return;
    HVAssert(HasRoomForOneMore ());
    if (!HasRoomForOneMore())
        return;
    if (!Members)
        Members = new SlotDependencyMembers;
    Members->Add(Entry);
}

void SlotDependencySet::Remove(SlotVMTEntry* Entry)
{
    HVAssertText(!SlotClassMemberInfo::IsCachingDisabled(), "DisableCachingCount == 0");
    const bool Removed = Members and Members->Remove(Entry);
    HVAssert(Removed);
    if (Members and Members->Count() == 0)
        Free();
}

void SlotDependencySet::Free()
{
    delete Members;
    // Members refers to the entry's own field, so other views of this set see it empty too.
    Members = nullptr;
}
