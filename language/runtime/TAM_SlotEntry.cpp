#include "language/runtime/TAM_SlotEntry.h"

#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_SlotMember.h"
#include "lib/core/HV_Debug.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int MaxCapacity = 0xFFFF;
}

void DeleteSlotCache(SlotVMTEntry& Entry)
{
    if (Entry.Cache != Entry.CompiledMethodCode)
    {
        delete Entry.Cache;
        Entry.Cache = nullptr;
    }
}

bool SlotDependencySet::Contains(const SlotVMTEntry* Entry) const
{
    for (int Index = 0; Index < Capacity and Entries[Index]; ++Index)
    {
        if (Entries[Index] == Entry)
            return true;
    }
    return false;
}

int SlotDependencySet::CountMembers() const
{
    int Count = 0;
    while (Count < Capacity and Entries[Count])
        ++Count;
    return Count;
}

bool SlotDependencySet::HasRoomForOneMore() const
{
    return CountMembers() < MaxCapacity;
}

void SlotDependencySet::Add(SlotVMTEntry* Entry)
{
    HVAssertText(!SlotClassMemberInfo::IsCachingDisabled(), "DisableCachingCount == 0");
    const int Count = CountMembers();
    for (int Index = 0; Index < Count; ++Index)
    {
        if (Entries[Index] == Entry)
            return;
    }
    if (Count == Capacity)
    {
        HVAssert(HasRoomForOneMore ());
        if (Capacity == MaxCapacity)
            return;
        const int NewCapacity = Capacity == 0 ? 1 : std::min(2 * static_cast<int>(Capacity), MaxCapacity);
        auto** Grown = new SlotVMTEntry*[NewCapacity];
        if (Count > 0)
            std::memcpy(Grown, Entries, sizeof(SlotVMTEntry*) * Count);
        std::fill(Grown + Count, Grown + NewCapacity, nullptr);
        delete[] Entries;
        Entries = Grown;
        Capacity = static_cast<uint16_t>(NewCapacity);
    }
    Entries[Count] = Entry;
    if (Count + 1 < Capacity)
        Entries[Count + 1] = nullptr;
}

void SlotDependencySet::Remove(SlotVMTEntry* Entry)
{
    HVAssertText(!SlotClassMemberInfo::IsCachingDisabled(), "DisableCachingCount == 0");
    for (int Index = 0; Index < Capacity; ++Index)
    {
        SlotVMTEntry* TP = Entries[Index];
        HVAssert(TP);
        if (!TP)
            return;
        if (TP == Entry)
        {
            std::memmove(Entries + Index, Entries + Index + 1, sizeof(SlotVMTEntry*) * (Capacity - Index - 1));
            Entries[Capacity - 1] = nullptr;
            return;
        }
    }
    HVAssert(false);
}

void SlotDependencySet::Free()
{
    delete[] Entries;
    Entries = nullptr;
    Capacity = 0;
}
