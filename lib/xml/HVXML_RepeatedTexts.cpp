#include "lib/xml/HVXML_RepeatedTexts.h"

#include <cstdint>
#include <cstring>

namespace {

// A power of two, so that a hash picks its slot with a mask.
constexpr size_t NumSlots = 4096;
// Longer texts seldom repeat, and would be hashed and compared for little gain.
constexpr int MaximumLength = 256;

} // namespace

HVXML_RepeatedTexts::HVXML_RepeatedTexts() : Slots(NumSlots) {}

HVString* HVXML_RepeatedTexts::FindSlot(const char* Chars, int Length)
{
    if (Length == 0 or Length > MaximumLength)
        return nullptr;
    // FNV-1a over the characters.
    uint32_t Hash = 2166136261u;
    for (int i = 0; i < Length; ++i)
        Hash = (Hash ^ static_cast<unsigned char>(Chars[i])) * 16777619u;
    return &Slots[Hash & (NumSlots - 1)];
}

namespace {

bool Holds(const HVString& Slot, const char* Chars, int Length)
{
    return Slot.GetLength() == Length and std::memcmp(Slot.GetChars(), Chars, static_cast<size_t>(Length)) == 0;
}

} // namespace

const HVString& HVXML_RepeatedTexts::Share(const HVString& Text)
{
    HVString* Slot = FindSlot(Text.GetChars(), Text.GetLength());
    if (not Slot)
        return Text;
    if (Holds(*Slot, Text.GetChars(), Text.GetLength()))
        return *Slot;
    *Slot = Text;
    return Text;
}

HVString HVXML_RepeatedTexts::Share(const char* Chars, int Length)
{
    HVString* Slot = FindSlot(Chars, Length);
    if (not Slot)
        return HVString(Chars, Length);
    if (not Holds(*Slot, Chars, Length))
        *Slot = HVString(Chars, Length);
    return *Slot;
}
