// StandardReadOnlyTextEditGlyph: the toolkit's display of a block of read-only text (messages, reports, unit
// listings). It is frameless, multi-line and read-only, in the dialog colours, and sized to its text: as wide as
// its longest line and as high as its line count, at the font's widest character, so that proportional text has
// some room to spare. The user can still select with the mouse, copy, scroll with the wheel and use the scroll
// bar; without a fixed height the display shows its scroll bar when it gets less height than its lines need.
#pragma once

#include "lib/controls/HVF_StoredAttributeTextEditGlyph.h"

class StandardReadOnlyTextEditGlyph : public StoredAttributeTextEditGlyph
{
public:
    // Font choices.
    enum FontChoiceType
    {
        fcField = 0,
        fcFixedPitch = 1   // so that the columns of a table-like text line up
    };

    StandardReadOnlyTextEditGlyph(const HVString& Text, int FontChoice, bool aFixedWidth, bool aFixedHeight);

    // Replaces the text and sizes the display to it.
    void SetDisplayedText(const HVString& Text);

    // No margins: the text fills the display.
    int Cust_GetLeftMargin() override;
    int Cust_GetRightMargin() override;
    int Cust_GetTopMargin() override;
    int Cust_GetBottomMargin() override;

private:
    bool FixedWidth;
    bool FixedHeight;
};
