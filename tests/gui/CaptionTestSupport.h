// Helpers of the label, caption and border tests, on top of the layout helpers: painting a laid-out tree on a
// memory bitmap, placing a glyph away from the window's origin, and measuring text as captions do.
#pragma once

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/gui/LayoutTestSupport.h"

// Paints the tree as a window's painter would, without a clip.
inline void PaintTree(Glyph& Root, MemoryCanvas& Target)
{
    HVFCanvas Canvas(Target.Get(), nullptr, false);
    Root.Paint(Canvas);
}

// G wrapped so that a host laid out at (Width + X, Height + Y) places it at (X, Y, Width, Height).
inline Glyph* AtOffset(Glyph* G, int X, int Y)
{
    return new MarginGlyph(G, Y, 0, X, 0);
}

// The extent of a text in the label font, as captions measure it.
inline HVFPoint LabelTextExtent(const HVString& Text)
{
    return HVFMeasureTextOnScreen(HVFGetFontMetric(fmLabel), Text);
}
