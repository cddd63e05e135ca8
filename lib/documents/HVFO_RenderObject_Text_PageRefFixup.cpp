/*
 * Draws a text that may have been replaced after layout at the left, centre or right of an area
 * whose width was fixed earlier. The line's justification picks an anchor and the matching canvas
 * alignment together, so the text's own width is not measured here.
 */
#include "lib/documents/HVFO_RenderObject_Text_PageRefFixup.h"

#include "lib/core/HV_Debug.h"
#include "lib/graphics/HVPIC_Canvas.h"

HVFO_RenderObject_Text_PageRefFixup::HVFO_RenderObject_Text_PageRefFixup(const HVFO_FormattingOptions& anOptions,
                                                                         const HVRectangleDouble& anArea,
                                                                         const HVString& aText,
                                                                         const HVString& aTargetPageId)
    : HVFO_RenderObject(anOptions, anArea), Text(aText), TargetPageId(aTargetPageId)
{
}

void HVFO_RenderObject_Text_PageRefFixup::Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const
{
    const HVRectangleDouble R = GetPlacedArea(OffsetX, OffsetY);
    ApplyTextStyle(Canvas);
    const int32_t AlignmentBefore = Canvas.GetHorizontalAlignment();

    // An area placed at X 100 with width 30 gives the anchor 100 for justification 0 or 3, 115 for
    // 1 and 130 for 2.
    int32_t Alignment = 0;
    double X = R.Origin.X;
    switch (GetStyle().LineJustification)
    {
    case 0: // left
    case 3: // full: a single number has nothing to spread
        break;
    case 1:
        Alignment = 1;
        X = R.Origin.X + R.Extent.X * 0.5;
        break;
    case 2:
        Alignment = 2;
        X = R.Origin.X + R.Extent.X;
        break;
    default:
        // The reader only makes justifications 0 to 3; when assertions let the program go on, the number stays left.
        HVAssert(false);
        break;
    }
    Canvas.SetHorizontalAlignment(Alignment);
    Canvas.DrawText(Text, HVPoint2DDouble(X, GetTextTop(R)));
    // Put back so that a centred or right-aligned number does not shift texts drawn later on this
    // canvas.
    Canvas.SetHorizontalAlignment(AlignmentBefore);
}
