// Coordinate checks of the graphics and window wrappers. The Windows graphics interfaces keep 16-bit coordinates
// on some devices, so a coordinate or size outside -32768..32767 is a caller's fault. Each check is an assertion;
// the wrapper makes its system call afterwards whatever the outcome.
#pragma once

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Win32.h"

#include <cstddef>

// Takes any integer type exactly, so a DWORD width above 2^31 counts as out of range rather than as negative.
inline void HVLOW_WIN_CheckCoordinate(long long X)
{
    HVAssert(-32768 <= (X) and (X) <= 32767);
}

// Checks each argument in order.
template <class... Coordinates> void HVLOW_WIN_CheckCoordinates(Coordinates... X)
{
    (HVLOW_WIN_CheckCoordinate(X), ...);
}

// A rectangle is checked field by field (left, right, top, bottom), and only when given.
inline void HVLOW_WIN_CheckRect(const RECT* R)
{
    if (R == nullptr)
        return;
    HVLOW_WIN_CheckCoordinate(R->left);
    HVLOW_WIN_CheckCoordinate(R->right);
    HVLOW_WIN_CheckCoordinate(R->top);
    HVLOW_WIN_CheckCoordinate(R->bottom);
}

// A point is checked x then y, and only when given.
inline void HVLOW_WIN_CheckPoint(const POINT* P)
{
    if (P == nullptr)
        return;
    HVLOW_WIN_CheckCoordinate(P->x);
    HVLOW_WIN_CheckCoordinate(P->y);
}

inline void HVLOW_WIN_CheckPoints(const POINT* Points, long long Count)
{
    if (Points == nullptr)
        return;
    for (long long i = 0; i < Count; ++i)
        HVLOW_WIN_CheckPoint(&Points[i]);
}

// The poly-poly functions: the points of all figures lie one after another, Counts[i] for figure i.
template <class CountType>
void HVLOW_WIN_CheckPolyPoints(const POINT* Points, const CountType* Counts, long long NumFigures)
{
    if (Counts == nullptr)
        return;
    long long Total = 0;
    for (long long i = 0; i < NumFigures; ++i)
        Total += Counts[i];
    HVLOW_WIN_CheckPoints(Points, Total);
}
