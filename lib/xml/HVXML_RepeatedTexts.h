// HVXML_RepeatedTexts: the texts a document repeats (table cells, attribute values, recurring phrases), kept once
// while a tree is built. A table of the latest texts seen, one per slot of their hash: a text equal to the one in
// its slot is handed back as that one, whose block the tree then shares instead of holding a copy. The table has
// a fixed number of slots and keeps only short texts, so it holds little whatever the document.
#pragma once

#include "lib/core/HV_String.h"

#include <vector>

class HVXML_RepeatedTexts
{
public:
    HVXML_RepeatedTexts();

    // An equal text seen before, or Text itself, which is then kept in place of the one in its slot.
    const HVString& Share(const HVString& Text);
    // The same for the Length characters at Chars, made a string only when no equal text is kept.
    HVString Share(const char* Chars, int Length);

private:
    // The slot of the text, or null for a text too long or too short to be kept.
    HVString* FindSlot(const char* Chars, int Length);

    std::vector<HVString> Slots;
};
