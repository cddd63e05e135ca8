/*
 * Draws a stored line in its own colour and width, moved by the drawing offset.
 */
#include "lib/documents/HVFO_RenderObject_Line.h"

#include "lib/graphics/HVPIC_Canvas.h"

namespace
{
constexpr int32_t FlatLineEnds = 2;
} // namespace

HVFO_RenderObject_Line::HVFO_RenderObject_Line(const HVFO_FormattingOptions& anOptions,
                                               const HVRectangleDouble& anArea, const HVCGLine& aLine, double aWidth,
                                               HVRColor aColor)
    : HVFO_RenderObject(anOptions, anArea), Line(aLine), Width(aWidth), Color(aColor)
{
}

void HVFO_RenderObject_Line::Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const
{
    // Translating a copy leaves the shared line as it was made.
    HVCGLine Placed(Line);
    Placed.Translate(OffsetX, OffsetY);

    // Read before it is changed, so that it can be put back after drawing. Colour and width stay
    // as set here, so whatever draws next has to set its own.
    const int32_t CapStyleBefore = Canvas.GetLineCapStyle();
    Canvas.SetLineColor(Color);
    Canvas.SetLineWidth(Width);
    Canvas.SetLineCapStyle(FlatLineEnds);
    Canvas.DrawPolyline(Placed);
    Canvas.SetLineCapStyle(CapStyleBefore);
}
