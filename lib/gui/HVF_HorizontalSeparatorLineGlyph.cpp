/*
 * Draws a horizontal rule and fills the space above and below it, so that the whole box is
 * painted; the height is fixed by the rule and its spaces, the width left to the layout.
 */
#include "lib/gui/HVF_HorizontalSeparatorLineGlyph.h"

#include "lib/gui/HVF_Canvas.h"

#include <algorithm>

HorizontalSeparatorLineGlyph::HorizontalSeparatorLineGlyph(int aRuleStyle, int aSpaceAbove, int aSpaceBelow,
                                                           HVRColor aBackground)
    : RuleStyle(aRuleStyle), SpaceAbove(aSpaceAbove), SpaceBelow(aSpaceBelow), Background(aBackground)
{
}

void HorizontalSeparatorLineGlyph::ComputeDesiredSize()
{
    const HVFCoordinate Height = HVFCanvas::GetRuleThickness(RuleStyle) + SpaceAbove + SpaceBelow;
    DesiredSize = HVFDesiredSize(HVFPoint(0, Height), HVFPoint(0, Height), HVFPoint(0, Height));
    // This must follow the assignment, which replaces the whole desired size.
    DesiredSize.MakeStretchableX();
}

void HorizontalSeparatorLineGlyph::Draw(HVFCanvas& Canvas)
{
    const HVFCoordinate Width = BoundingBox.Extent.X;
    const HVFCoordinate BoxHeight = BoundingBox.Extent.Y;
    const HVFCoordinate Thickness = HVFCanvas::GetRuleThickness(RuleStyle);
    // With a thickness of 2 and spaces of 4, a box 10 high puts the rule at 4; a box 5 high puts
    // it at 3 and leaves nothing below.
    const HVFCoordinate Y = std::min<HVFCoordinate>(SpaceAbove, BoxHeight - Thickness);
    Canvas.DrawHorizontalRule(0, Width, Y, RuleStyle);
    if (Y > 0)
        Canvas.FillRectangle(HVFRectangle(0, 0, Width, Y), Background);
    const HVFCoordinate Below = BoxHeight - Y - Thickness;
    if (Below > 0)
        Canvas.FillRectangle(HVFRectangle(0, Y + Thickness, Width, Below), Background);
}
