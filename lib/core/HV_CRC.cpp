#include "lib/core/HV_CRC.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_String.h"

#include <array>

namespace
{
constexpr uint32_t ReflectedPolynomial = 0xEDB88320;

// Entry i: i shifted right 8 times, xor-ing in the polynomial whenever the bit shifted out is 1.
constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> Table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t Entry = i;
        for (int Bit = 0; Bit < 8; ++Bit)
            Entry = (Entry & 1) ? (Entry >> 1) ^ ReflectedPolynomial : Entry >> 1;
        Table[i] = Entry;
    }
    return Table;
}

constexpr std::array<uint32_t, 256> Table = MakeTable();

// Feeds the object's bytes as they lie in memory: little-endian on every target we build for.
template <typename T> void AddRaw(HVCRCHasher& Hasher, T Value)
{
    static_assert(sizeof(T) <= 8, "a number of at most 8 bytes");
    Hasher.AddBytes(&Value, sizeof Value);
}
}

void HVCRCHasher::AddBytes(const void* Data, int NumBytes)
{
    HVAssert(NumBytes >= 0);
    HVAssert(Data != nullptr || NumBytes == 0);
    const unsigned char* Bytes = static_cast<const unsigned char*>(Data);
    for (int i = 0; i < NumBytes; ++i)
        Value = Table[(Value ^ Bytes[i]) & 0xFF] ^ (Value >> 8);
}

void HVCRCHasher::Add(unsigned short V) { AddRaw(*this, static_cast<uint16_t>(V)); }
void HVCRCHasher::Add(short V) { AddRaw(*this, static_cast<int16_t>(V)); }
void HVCRCHasher::Add(int V) { AddRaw(*this, static_cast<int32_t>(V)); }
void HVCRCHasher::Add(unsigned int V) { AddRaw(*this, static_cast<uint32_t>(V)); }
// long is 4 bytes on Windows; the cast keeps the feed at 4 bytes wherever it is compiled.
void HVCRCHasher::Add(long V) { AddRaw(*this, static_cast<int32_t>(V)); }
void HVCRCHasher::Add(unsigned long V) { AddRaw(*this, static_cast<uint32_t>(V)); }
void HVCRCHasher::Add(float V) { AddRaw(*this, V); }
void HVCRCHasher::Add(double V) { AddRaw(*this, V); }
void HVCRCHasher::Add(bool V) { AddRaw(*this, static_cast<uint8_t>(V ? 1 : 0)); }

void HVCRCHasher::Add(const HVString& Text)
{
    AddBytes(Text.GetChars(), Text.GetLength());
}
