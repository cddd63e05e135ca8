// HVXML_HashChars: the hash by which the parser and the tree reader find names and texts from the characters of
// the input, without making strings of them. Eight characters are taken at a time: every name and text of a
// document is hashed, and a byte at a time costs more than the look-up it serves. All 64 bits are mixed, so that
// a table may take its index from the low bits or from the high ones.
#pragma once

#include <cstdint>
#include <cstring>

inline uint64_t HVXML_HashChars(const char* Chars, int Length)
{
    constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15u;
    uint64_t Hash = static_cast<uint64_t>(Length);
    int i = 0;
    for (; i + 8 <= Length; i += 8)
    {
        uint64_t Word;
        std::memcpy(&Word, Chars + i, sizeof Word);   // a fixed size: compiled to one load
        Hash = (Hash ^ Word) * Multiplier;
        Hash ^= Hash >> 32;
    }
    uint64_t Rest = 0;
    for (int Shift = 0; i < Length; ++i, Shift += 8)
        Rest |= static_cast<uint64_t>(static_cast<unsigned char>(Chars[i])) << Shift;
    Hash = (Hash ^ Rest) * Multiplier;
    return Hash ^ (Hash >> 32);
}
