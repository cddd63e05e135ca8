// StoredAttributeTextEditGlyph: a text editor that keeps its own text colour, background colour and font instead of
// taking them from the metrics, so that a program can recolour one editor. The setters are meant for the time
// between construction and display: they repaint nothing, and a changed font gives no new desired size.
#pragma once

#include "lib/controls/HVF_TextEditGlyph.h"

class StoredAttributeTextEditGlyph : public TextEditGlyph
{
public:
    // The field colours and font of the metrics.
    explicit StoredAttributeTextEditGlyph(int aSizeMode);

    void SetTextBackgroundColor(HVRColor Color) { TextBackgroundColor = Color; }
    void SetTextColor(HVRColor Color) { TextColor = Color; }
    // Shares the font.
    void SetTextFont(const HVRConcreteFont& Font) { TextFont = Font; }

    // The stored attributes, for every style.
    HVRColor Cust_GetTextColor(int Style) override;
    HVRColor Cust_GetBackgroundColor(int Style) override;
    HVRConcreteFont Cust_GetFont(int Style) override;

private:
    HVRColor TextBackgroundColor;
    HVRColor TextColor;
    HVRConcreteFont TextFont;
};
