#include "lib/core/HV_CRC.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_String.h"

#include <array>
#include <cstring>

namespace
{
constexpr uint32_t ReflectedPolynomial = 0xEDB88320;

// Tables[0][i]: i shifted right 8 times, xor-ing in the polynomial whenever the bit shifted out is 1. Tables[k][i]:
// the same for byte i followed by k zero bytes, so that eight bytes are folded in with eight lookups side by side
// instead of one after the other.
using CRCTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CRCTables MakeTables()
{
    CRCTables Tables{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t Entry = i;
        for (int Bit = 0; Bit < 8; ++Bit)
            Entry = (Entry & 1) ? (Entry >> 1) ^ ReflectedPolynomial : Entry >> 1;
        Tables[0][i] = Entry;
    }
    for (size_t k = 1; k < Tables.size(); ++k)
        for (uint32_t i = 0; i < 256; ++i)
            Tables[k][i] = Tables[0][Tables[k - 1][i] & 0xFF] ^ (Tables[k - 1][i] >> 8);
    return Tables;
}

constexpr CRCTables Tables = MakeTables();

uint32_t AddByte(uint32_t Value, unsigned char Byte)
{
    return Tables[0][(Value ^ Byte) & 0xFF] ^ (Value >> 8);
}

// Eight bytes at once, read as two little-endian words (every target we build for is little-endian); Bytes need
// not be aligned.
uint32_t AddEightBytes(uint32_t Value, const unsigned char* Bytes)
{
    uint32_t Low;
    uint32_t High;
    std::memcpy(&Low, Bytes, 4);
    std::memcpy(&High, Bytes + 4, 4);
    Low ^= Value;
    return Tables[7][Low & 0xFF] ^ Tables[6][(Low >> 8) & 0xFF] ^ Tables[5][(Low >> 16) & 0xFF] ^
           Tables[4][Low >> 24] ^ Tables[3][High & 0xFF] ^ Tables[2][(High >> 8) & 0xFF] ^
           Tables[1][(High >> 16) & 0xFF] ^ Tables[0][High >> 24];
}

// Four bytes at once, as AddEightBytes does eight.
uint32_t AddFourBytes(uint32_t Value, const unsigned char* Bytes)
{
    uint32_t Word;
    std::memcpy(&Word, Bytes, 4);
    Word ^= Value;
    return Tables[3][Word & 0xFF] ^ Tables[2][(Word >> 8) & 0xFF] ^ Tables[1][(Word >> 16) & 0xFF] ^
           Tables[0][Word >> 24];
}
}

// Feeds the number's bytes as they lie in memory: little-endian on every target we build for. Numbers of four and
// eight bytes, which fingerprints feed by the dozen, are folded in at once.
template <typename T> void HVCRCHasher::AddNumber(T Number)
{
    static_assert(sizeof(T) <= 8, "a number of at most 8 bytes");
    unsigned char Bytes[sizeof Number];
    std::memcpy(Bytes, &Number, sizeof Number);
    if constexpr (sizeof Number == 8)
        Value = AddEightBytes(Value, Bytes);
    else if constexpr (sizeof Number == 4)
        Value = AddFourBytes(Value, Bytes);
    else
        for (unsigned char Byte : Bytes)
            Value = AddByte(Value, Byte);
}

void HVCRCHasher::AddBytes(const void* Data, int NumBytes)
{
    HVAssert(NumBytes >= 0);
    HVAssert(Data != nullptr || NumBytes == 0);
    const unsigned char* Bytes = static_cast<const unsigned char*>(Data);
    int i = 0;
    for (; i + 8 <= NumBytes; i += 8)
        Value = AddEightBytes(Value, Bytes + i);
    for (; i < NumBytes; ++i)
        Value = AddByte(Value, Bytes[i]);
}

void HVCRCHasher::Add(unsigned short V) { AddNumber(static_cast<uint16_t>(V)); }
void HVCRCHasher::Add(short V) { AddNumber(static_cast<int16_t>(V)); }
void HVCRCHasher::Add(int V) { AddNumber(static_cast<int32_t>(V)); }
void HVCRCHasher::Add(unsigned int V) { AddNumber(static_cast<uint32_t>(V)); }
// long is 4 bytes on Windows; the cast keeps the feed at 4 bytes wherever it is compiled.
void HVCRCHasher::Add(long V) { AddNumber(static_cast<int32_t>(V)); }
void HVCRCHasher::Add(unsigned long V) { AddNumber(static_cast<uint32_t>(V)); }
void HVCRCHasher::Add(float V) { AddNumber(V); }
void HVCRCHasher::Add(double V) { AddNumber(V); }
void HVCRCHasher::Add(bool V) { AddNumber(static_cast<uint8_t>(V ? 1 : 0)); }

void HVCRCHasher::Add(const HVString& Text)
{
    AddBytes(Text.GetChars(), Text.GetLength());
}
