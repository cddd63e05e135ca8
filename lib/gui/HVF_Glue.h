// Space in rows and columns: glue is invisible space of a fixed or stretchable length; the null drawable glyph is
// an empty area painted in the default background, a placeholder for content that is not there (the application
// window's default client, an empty pane).
#pragma once

#include "lib/gui/HVF_Glyph.h"

#include "lib/gdi/HVR_Color.h"

// Invisible, childless space. Its size is fixed at construction.
class GlueGlyph : public OrganizationalGlyph
{
public:
    void ComputeDesiredSize() override;

protected:
    GlueGlyph() = default;
};

// Space along a row: no height of its own, any height across.
class HorizontalGlueGlyph : public GlueGlyph
{
public:
    // Stretchable: takes any width, from nothing.
    HorizontalGlueGlyph();
    // Exactly Length wide.
    explicit HorizontalGlueGlyph(int Length);
    HorizontalGlueGlyph(int Natural, int Minimum, int Maximum);
};

// Space along a column: no width of its own, any width across.
class VerticalGlueGlyph : public GlueGlyph
{
public:
    VerticalGlueGlyph();
    explicit VerticalGlueGlyph(int Length);
};

// An area filled with the default background: 1 x 1 naturally, anything from nothing to unbounded.
class NullDrawableGlyph : public DrawableGlyph
{
public:
    NullDrawableGlyph();

    // Change the stored size; the caller requests the re-layout.
    void SetNaturalWidth(int Width);
    void SetNaturalHeight(int Height);
    void SetMaximumWidth(int Width);
    void SetMaximumHeight(int Height);

    void ComputeDesiredSize() override;
    void Draw(HVFCanvas& Canvas) override;

private:
    HVRColor BackgroundColor;
};
