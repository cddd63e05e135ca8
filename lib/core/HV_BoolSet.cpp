/*
 * Keeps one byte per flag in a vector whose size equals N from construction on. Accesses assert
 * their indexes and then test them again, so if the assertion returns, a bad read gives false and
 * a bad write changes nothing.
 */
#include "lib/core/HV_BoolSet.h"

#include "lib/core/HV_Debug.h"

#include <cstddef>

HVBoolSet::HVBoolSet(int InitialSize, bool InitialValue) : N(0)
{
    HVAssert(InitialSize >= 0);
    if (InitialSize > 0)
    {
        N = InitialSize;
        Entries.assign(static_cast<size_t>(N), InitialValue ? 1 : 0);
    }
}

void HVBoolSet::CheckIndex(int Index) const
{
    HVAssert(0 <= Index and Index < N);
}

bool HVBoolSet::Get(int Index) const
{
    CheckIndex(Index);
    return Index >= 0 && Index < N && Entries[static_cast<size_t>(Index)] != 0;
}

void HVBoolSet::Set(int Index, bool Value)
{
    CheckIndex(Index);
    if (Index >= 0 && Index < N)
        Entries[static_cast<size_t>(Index)] = Value ? 1 : 0;
}

void HVBoolSet::SetRange(int Index, int Length, bool Value)
{
    // Added as long long because Index + Length can exceed an int, as 2147483647 + 1 does, and
    // would then slip past the range check.
    const long long LastIndexPlusOne = static_cast<long long>(Index) + Length;
    HVAssert(0 <= Index and 0 <= Length and LastIndexPlusOne <= N);
    if (Index < 0 || Length < 0 || LastIndexPlusOne > N)
        return;
    for (int i = Index; i < LastIndexPlusOne; ++i)
        Entries[static_cast<size_t>(i)] = Value ? 1 : 0;
}
