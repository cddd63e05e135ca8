#include "lib/xml/HVXML_RepeatedTexts.h"

#include "lib/core/HV_Map.h"

#include <cstring>

namespace {

// A power of two, so that a hash picks its slot with a mask.
constexpr size_t NumSlots = 4096;
// Longer texts seldom repeat, and would be hashed and compared for little gain.
constexpr int MaximumLength = 256;

} // namespace

HVXML_RepeatedTexts::HVXML_RepeatedTexts() : Slots(NumSlots) {}

const HVString& HVXML_RepeatedTexts::Share(const HVString& Text)
{
    const int Length = Text.GetLength();
    if (Length == 0 or Length > MaximumLength)
        return Text;
    HVString& Slot = Slots[HVHash(Text) & (NumSlots - 1)];
    if (Slot.GetLength() == Length and std::memcmp(Slot.GetChars(), Text.GetChars(), static_cast<size_t>(Length)) == 0)
        return Slot;
    Slot = Text;
    return Text;
}
