// Fixed margins round one child: the child's desired size grows by the margins, and the child is placed inside
// them, shrinking to nothing when the box is smaller than the margins.
#pragma once

#include "lib/gui/HVF_Glyph.h"

class MarginGlyph : public OrganizationalGlyph
{
public:
    // Margin.X left and right, Margin.Y above and below.
    MarginGlyph(Glyph* aChild, const HVFPoint& Margin);
    MarginGlyph(Glyph* aChild, int VerticalMargin, int HorizontalMargin);
    MarginGlyph(Glyph* aChild, int aTop, int aBottom, int aLeft, int aRight);

    void ComputeDesiredSize() override;
    void Layout() override;

private:
    int Top;
    int Bottom;
    int Left;
    int Right;
};
