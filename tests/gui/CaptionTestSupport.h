// Helpers of the label, caption and border tests: a client of a chosen desired size, and a host that lays a tree
// out at a box and paints it on a memory bitmap, as a window's root would.
#pragma once

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "tests/gdi/GdiTestSupport.h"

// A drawable leaf that paints nothing, so that whatever shows in its box was painted by someone else.
class CaptionedClient : public DrawableGlyph
{
public:
    CaptionedClient(HVFPoint Natural, HVFPoint Minimum, HVFPoint Maximum) : Size(Natural, Minimum, Maximum) {}
    // Neither stretches nor shrinks.
    explicit CaptionedClient(HVFPoint Natural) : CaptionedClient(Natural, Natural, Natural) {}

    void ComputeDesiredSize() override { DesiredSize = Size; }
    void Draw(HVFCanvas&) override {}

    HVFDesiredSize Size;
};

// Holds one tree, lays it out at (X, Y, Width, Height) in window coordinates and paints it.
class CaptionHost : public OrganizationalGlyph
{
public:
    explicit CaptionHost(Glyph* Content) { AddChild(Content); }

    void LayOut(int Width, int Height, int X = 0, int Y = 0)
    {
        BoundingBox = HVFRectangle(0, 0, X + Width, Y + Height);
        ComputeDesiredSizes();
        FirstChild->InvalidatePosition();
        PlaceChild(FirstChild, X, Y, Width, Height);
    }

    void PaintOn(MemoryCanvas& Target)
    {
        HVFCanvas Canvas(Target.Get(), nullptr, false);
        Paint(Canvas);
    }
};

// The extent of a text in the label font, as captions measure it.
inline HVFPoint LabelTextExtent(const HVString& Text)
{
    return HVFMeasureTextOnScreen(HVFGetFontMetric(fmLabel), Text);
}
