// The root a window would be, for the benchmarks that time glyphs without a window: holds one glyph, lays it out
// in a fixed box and is the start of the focus path and of dispatched messages.
#pragma once

#include "lib/gui/HVF_Glyph.h"

class BenchGlyphHost : public OrganizationalGlyph
{
public:
    explicit BenchGlyphHost(Glyph* Content) { AddChild(Content); }

    // Lays the glyph out at the box (0, 0, Width, Height), again even when the box is unchanged.
    void LayOut(int Width, int Height)
    {
        BoundingBox = HVFRectangle(0, 0, Width, Height);
        ComputeDesiredSizes();
        FirstChild->InvalidatePosition();
        PlaceChild(FirstChild, 0, 0, Width, Height);
    }
};
