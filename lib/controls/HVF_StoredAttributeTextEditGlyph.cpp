/*
 * Answers the text editor's questions about colours and font from stored values, which start as
 * the field metrics; the style argument is ignored, so all text in one display looks the same.
 */
#include "lib/controls/HVF_StoredAttributeTextEditGlyph.h"

#include "lib/gui/HVF_Metrics.h"

StoredAttributeTextEditGlyph::StoredAttributeTextEditGlyph(int aSizeMode)
    : TextEditGlyph(aSizeMode), TextBackgroundColor(HVFGetColorMetric(cmFieldBackground)),
      TextColor(HVFGetColorMetric(cmFieldText)), TextFont(HVFGetFontMetric(fmField))
{
}

HVRColor StoredAttributeTextEditGlyph::Cust_GetTextColor(int /*Style*/)
{
    return TextColor;
}

HVRColor StoredAttributeTextEditGlyph::Cust_GetBackgroundColor(int /*Style*/)
{
    return TextBackgroundColor;
}

HVRConcreteFont StoredAttributeTextEditGlyph::Cust_GetFont(int /*Style*/)
{
    return TextFont;
}
