#include "lib/xml/HVXML_RepeatedTexts.h"

#include <cstdint>
#include <cstring>

namespace {

// A power of two, so that the top bits of a hash pick its slot.
constexpr int SlotBits = 12;
constexpr size_t NumSlots = size_t{1} << SlotBits;
// Longer texts seldom repeat, and would be hashed and compared for little gain.
constexpr int MaximumLength = 256;

} // namespace

HVXML_RepeatedTexts::HVXML_RepeatedTexts() : Slots(NumSlots) {}

HVString* HVXML_RepeatedTexts::FindSlot(const char* Chars, int Length)
{
    if (Length == 0 or Length > MaximumLength)
        return nullptr;
    // Eight characters at a time, then the rest: every text of the document is hashed, and most are several
    // words long. The top bits of the mixed hash pick the slot.
    constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15u;
    uint64_t Hash = static_cast<uint64_t>(Length);
    int i = 0;
    for (; i + 8 <= Length; i += 8)
    {
        uint64_t Word;
        std::memcpy(&Word, Chars + i, sizeof Word);   // a fixed size: compiled to one load
        Hash = ((Hash ^ Word) * Multiplier) ^ (Hash >> 29);
    }
    uint64_t Rest = 0;
    for (int Shift = 0; i < Length; ++i, Shift += 8)
        Rest |= static_cast<uint64_t>(static_cast<unsigned char>(Chars[i])) << Shift;
    Hash = ((Hash ^ Rest) * Multiplier) ^ (Hash >> 29);
    Hash = (Hash ^ (Hash >> 32)) * Multiplier;
    return &Slots[Hash >> (64 - SlotBits)];
}

namespace {

// Compared here rather than by a library call: the texts are short, and most differ early or in length.
bool Holds(const HVString& Slot, const char* Chars, int Length)
{
    if (Slot.GetLength() != Length)
        return false;
    const char* Kept = Slot.GetChars();
    for (int i = 0; i < Length; ++i)
        if (Kept[i] != Chars[i])
            return false;
    return true;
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
