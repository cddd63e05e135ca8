// CRC-32 as zlib and PNG compute it (reflected polynomial 0xEDB88320, start 0xFFFFFFFF, result complemented),
// fed with values to fingerprint registry folders, menus, style records and the like.
#pragma once

#include <cstdint>

class HVString;

class HVCRCHasher
{
public:
    HVCRCHasher() = default;

    // Feeds the bytes in order.
    void AddBytes(const void* Data, int NumBytes);

    // Numbers are fed as their bytes in memory order (little-endian).
    void Add(unsigned short Value);
    void Add(short Value);
    void Add(int Value);
    void Add(unsigned int Value);
    void Add(long Value);
    void Add(unsigned long Value);
    void Add(float Value);
    void Add(double Value);
    // One byte: 1 for true, 0 for false.
    void Add(bool Value);
    // The characters, without terminator or length.
    void Add(const HVString& Text);
    // A pointer would silently become a bool: feed a string as HVString, an address as a sized integer.
    template <typename T> void Add(const T*) = delete;

    // The CRC of everything fed so far; feeding may go on afterwards.
    uint32_t GetCRC() const { return ~Value; }

private:
    template <typename T> void AddNumber(T Number);

    uint32_t Value = 0xFFFFFFFF;
};
