#include "lib/xml/HVXML_RepeatedTexts.h"

#include "lib/core/HV_SameChars.h"
#include "lib/xml/HVXML_HashChars.h"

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
    // The top bits of the hash pick the slot.
    const uint64_t Hash = HVXML_HashChars(Chars, Length);
    return &Slots[Hash >> (64 - SlotBits)];
}

namespace {

bool Holds(const HVString& Slot, const char* Chars, int Length)
{
    return Slot.GetLength() == Length and HVSameChars(Slot.GetChars(), Chars, Length);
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
