/*
 * Draws one piece of text at its placed area and hands the same piece to the text export as a
 * word. Both start from the same offsets but differ in height: drawing uses the top from
 * GetTextTop, the export the area's origin.
 */
#include "lib/documents/HVFO_RenderObject_Text.h"

#include "lib/graphics/HVPIC_Canvas.h"

HVFO_RenderObject_Text::HVFO_RenderObject_Text(const HVFO_FormattingOptions& anOptions,
                                               const HVRectangleDouble& anArea, const HVString& aText)
    : HVFO_RenderObject(anOptions, anArea), Text(aText)
{
}

void HVFO_RenderObject_Text::Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const
{
    const HVRectangleDouble R = GetPlacedArea(OffsetX, OffsetY);
    ApplyTextStyle(Canvas);
    Canvas.DrawText(Text, HVPoint2DDouble(R.Origin.X, GetTextTop(R)));
}

void HVFO_RenderObject_Text::CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Words, int& Count,
                                              double OffsetX, double OffsetY) const
{
    const HVRectangleDouble R = GetPlacedArea(OffsetX, OffsetY);
    // Indexing at or past the end grows the table.
    HVFO_ExportDocumentToText_WordInfo& Word = Words[Count];
    Word.Text = Text;
    Word.X = R.Origin.X;
    Word.Y = R.Origin.Y;
    // Count is the index of the next free entry, so it moves on only once this one is filled.
    ++Count;
}
