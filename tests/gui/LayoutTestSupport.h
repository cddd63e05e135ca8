// Helpers of the layout glyph tests: a leaf of a chosen desired size that remembers how often it was laid out,
// and a host that lays a tree out at a given box as a window's root would.
#pragma once

#include "lib/gui/HVF_Glyph.h"

// A childless glyph whose desired size is whatever the test sets.
class SizedGlyph : public DrawableGlyph
{
public:
    SizedGlyph(HVFPoint Natural, HVFPoint Minimum, HVFPoint Maximum) : Size(Natural, Minimum, Maximum) {}
    // Fixed at Natural.
    explicit SizedGlyph(HVFPoint Natural) : SizedGlyph(Natural, Natural, Natural) {}

    HVFDesiredSize Size;
    int Layouts = 0;
    int Draws = 0;
    bool DrawnOnFocusPath = false;
    bool* Destroyed = nullptr;

    ~SizedGlyph() override
    {
        if (Destroyed)
            *Destroyed = true;
    }
    void ComputeDesiredSize() override { DesiredSize = Size; }
    void Layout() override { ++Layouts; }
    void Draw(HVFCanvas& Canvas) override;
    // The stored desired size, as it is, marked or not.
    const HVFDesiredSize& GetRawDesiredSize() const { return DesiredSize; }
};

// Holds one tree and lays it out at the box (0, 0, Width, Height) in window coordinates.
class LayoutHost : public OrganizationalGlyph
{
public:
    explicit LayoutHost(Glyph* Content) { AddChild(Content); }

    void LayOut(int Width, int Height)
    {
        BoundingBox = HVFRectangle(0, 0, Width, Height);
        ComputeDesiredSizes();
        // Laid out again even at an unchanged box.
        FirstChild->InvalidatePosition();
        PlaceChild(FirstChild, 0, 0, Width, Height);
    }
};
