// HVSameChars: whether two runs of characters of one length are equal, as memcmp would say. Compared here, eight
// characters at a time, rather than by a call into the C library, which under wine costs more than comparing the
// short names and texts that most callers hold.
#pragma once

#include <cstdint>
#include <cstring>

inline bool HVSameChars(const char* A, const char* B, int Length)
{
    int i = 0;
    for (; i + 8 <= Length; i += 8)
    {
        uint64_t WordA, WordB;
        std::memcpy(&WordA, A + i, sizeof WordA);   // fixed sizes: compiled to loads
        std::memcpy(&WordB, B + i, sizeof WordB);
        if (WordA != WordB)
            return false;
    }
    for (; i < Length; ++i)
        if (A[i] != B[i])
            return false;
    return true;
}
