// Waiting for a state the program shows, bounded by real time rather than by a count of looks.
#pragma once

#include "lib/core/HV_Win32.h"

#include <functional>

// Looks every twentieth of a second until the condition holds; false when it still did not hold once Limit
// milliseconds of real time have passed, however long each look took.
inline bool AwaitState(DWORD Limit, const std::function<bool()>& Holds)
{
    const ULONGLONG Deadline = GetTickCount64() + Limit;
    while (not Holds())
    {
        if (GetTickCount64() >= Deadline)
            return false;
        Sleep(50);
    }
    return true;
}
