#include "lib/gui/HVF_MarginGlyph.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

MarginGlyph::MarginGlyph(Glyph* aChild, const HVFPoint& Margin)
    : MarginGlyph(aChild, int(Margin.Y), int(Margin.Y), int(Margin.X), int(Margin.X))
{
}

MarginGlyph::MarginGlyph(Glyph* aChild, int VerticalMargin, int HorizontalMargin)
    : MarginGlyph(aChild, VerticalMargin, VerticalMargin, HorizontalMargin, HorizontalMargin)
{
}

MarginGlyph::MarginGlyph(Glyph* aChild, int aTop, int aBottom, int aLeft, int aRight)
    : Top(aTop), Bottom(aBottom), Left(aLeft), Right(aRight)
{
    HVAssert(aChild);
    AddChild(aChild);
}

void MarginGlyph::ComputeDesiredSize()
{
    // The child can only be missing when someone unlinked it from outside.
    HVAssertText(FirstChild, "Child");
    if (not FirstChild)
    {
        DesiredSize = HVFDesiredSize();
        return;
    }
    // An unbounded child stays far beyond any real box with the margins added; nothing needs capping.
    DesiredSize = HVFDesiredSize(FirstChild->GetDesiredSize(), Left + Right, Top + Bottom);
}

void MarginGlyph::Layout()
{
    if (not FirstChild)
        return;
    const HVFPoint& Extent = BoundingBox.Extent;
    PlaceChild(FirstChild, Left, Top, std::max(0, int(Extent.X) - Left - Right),
               std::max(0, int(Extent.Y) - Top - Bottom));
}
