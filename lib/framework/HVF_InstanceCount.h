// The count of the live objects of a class meant to exist once (the application, the personality). Held as the
// owner's first member, it counts the object before the owner's constructor body checks the count, and uncounts it
// even when that check throws and the owner is never completed.
#pragma once

#include <cstdint>

class HVFInstanceCount
{
public:
    explicit HVFInstanceCount(uint16_t& aCount) : Count(aCount) { ++Count; }
    ~HVFInstanceCount() { --Count; }
    HVFInstanceCount(const HVFInstanceCount&) = delete;
    HVFInstanceCount& operator=(const HVFInstanceCount&) = delete;

private:
    uint16_t& Count;
};
