// The slot editors whose value is typed: any value shown and typed as text, and dates in a date field with a
// calendar. In both "?" stands for the undefined value and "RESET" returns the slot to its class default.
#pragma once

#include "workbench/TAMGUI_SlotEditor.h"

#include "lib/controls/HVF_TextEditGlyph.h"

// One line high at first; the height follows the text's lines.
class TAMxHVF_TextSlotManager_TextEditGlyph : public TextEditGlyph
{
public:
    TAMxHVF_TextSlotManager_TextEditGlyph() : TextEditGlyph(esmAutoHeight) {}
    int Cust_GetMinimumAutosizeLines() override;
};

class TAMxHVF_TextSlotManager : public TAMxHVF_SlotManager
{
public:
    ~TAMxHVF_TextSlotManager() override;
    Glyph* CreateGlyph() override;
    // The text the user typed for the slot's value, else the value's text on one line per line (tabs as four
    // blanks), else "?" (followed by the unit of a Float with units slot).
    void TransferSlotToGlyph(Glyph* Editor) override;
    // "RESET" resets the slot; any other text is parsed by the slot's type and kept as typed.
    void TransferGlyphToSlot(Glyph* Editor) override;
};

// The date field accepts "?" and "RESET" besides dates.
class TAMxHVF_DateSlotManager : public TAMxHVF_SlotManager
{
public:
    ~TAMxHVF_DateSlotManager() override;
    // An editable drop-down date showing today.
    Glyph* CreateGlyph() override;
    // The value's date, or "?".
    void TransferSlotToGlyph(Glyph* Editor) override;
    // "RESET" resets the slot, "?" makes it undefined, else the field's date is stored.
    void TransferGlyphToSlot(Glyph* Editor) override;
};
