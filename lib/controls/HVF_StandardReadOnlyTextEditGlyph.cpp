/*
 * Shows a block of read-only text in a display sized to it. The constructor sets the mode, colours
 * and font, then passes the text to SetDisplayedText, which callers also use for later changes, so
 * both paths compute the size alike.
 */
#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"

#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Iterator.h"

#include <algorithm>

StandardReadOnlyTextEditGlyph::StandardReadOnlyTextEditGlyph(const HVString& Text, int FontChoice, bool aFixedWidth,
                                                             bool aFixedHeight)
    : StoredAttributeTextEditGlyph(esmMultiLine), FixedWidth(aFixedWidth), FixedHeight(aFixedHeight)
{
    SetReadOnlyMode(true);
    SetFrameStyle(0);
    SetTextBackgroundColor(HVFGetColorMetric(cmDefaultBackground));
    SetTextColor(HVFGetColorMetric(cmDefaultText));
    HVAssertText(FontChoice == fcField or FontChoice == fcFixedPitch, "false");
    SetTextFont(HVFGetFontMetric(FontChoice == fcFixedPitch ? fmAnsiFixed : fmField));
    SetDisplayedText(Text);
}

void StandardReadOnlyTextEditGlyph::SetDisplayedText(const HVString& Text)
{
    SetText(Text);
    // Width and line count are kept at 1 or more, so an empty text still gets a display of one
    // character by one line. Lines "ab" and "abcd" give a width of 4 and a count of 2.
    int Width = 1;
    int Count = 0;
    for (HVReadOnlyIterator<HVString> Lines = HVIterateLines(Text, '\n'); Lines.IsValid(); Lines.Advance())
    {
        Width = std::max(Width, Lines->GetLength());
        ++Count;
    }
    SetDesiredSizeInCharacters(Width, std::max(Count, 1), FixedWidth, FixedHeight);
    // A display already shown takes its new size.
    if (IsInitialized())
        RequestRelayout();
}

int StandardReadOnlyTextEditGlyph::Cust_GetLeftMargin()
{
    return 0;
}

int StandardReadOnlyTextEditGlyph::Cust_GetRightMargin()
{
    return 0;
}

int StandardReadOnlyTextEditGlyph::Cust_GetTopMargin()
{
    return 0;
}

int StandardReadOnlyTextEditGlyph::Cust_GetBottomMargin()
{
    return 0;
}
