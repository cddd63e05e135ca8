/*
 * Gives blank-space glyphs their size range at construction and again when layout asks for it. The
 * constructors write natural, minimum and maximum lengths into the DesiredSize inherited from
 * Glyph, and ComputeDesiredSize restores that stored size instead of measuring anything. Glue
 * draws nothing, while the null drawable glyph fills its box with one colour.
 */
#include "lib/gui/HVF_Glue.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_StoredDesiredSize.h"

// ---- Glue -------------------------------------------------------------------------------------------------------

void GlueGlyph::ComputeDesiredSize()
{
    // There are no children to measure; a relayout request has merely marked the stored size, so
    // bringing it back is enough.
    HVFRestoreStoredDesiredSize(DesiredSize);
}

HorizontalGlueGlyph::HorizontalGlueGlyph() : HorizontalGlueGlyph(0, 0, HVFUnboundedLength)
{
}

// With natural, minimum and maximum equal the width cannot stretch: a Length of 8 gives 8, 8, 8.
HorizontalGlueGlyph::HorizontalGlueGlyph(int Length) : HorizontalGlueGlyph(Length, Length, Length)
{
}

HorizontalGlueGlyph::HorizontalGlueGlyph(int Natural, int Minimum, int Maximum)
{
    HVFChangeStoredDesiredSize(DesiredSize, [&](HVFDesiredSize& Size) {
        Size.SetX(Natural, Minimum, Maximum);
        Size.SetY(0, 0, HVFUnboundedLength);
    });
}

VerticalGlueGlyph::VerticalGlueGlyph()
{
    HVFChangeStoredDesiredSize(DesiredSize, [](HVFDesiredSize& Size) {
        Size.SetX(0, 0, HVFUnboundedLength);
        Size.SetY(0, 0, HVFUnboundedLength);
    });
}

VerticalGlueGlyph::VerticalGlueGlyph(int Length)
{
    HVFChangeStoredDesiredSize(DesiredSize, [&](HVFDesiredSize& Size) {
        Size.SetX(0, 0, HVFUnboundedLength);
        Size.SetFixedY(Length);
    });
}

// ---- NullDrawableGlyph ------------------------------------------------------------------------------------------

NullDrawableGlyph::NullDrawableGlyph() : BackgroundColor(HVFGetColorMetric(cmDefaultBackground))
{
    HVFChangeStoredDesiredSize(DesiredSize, [](HVFDesiredSize& Size) {
        Size = HVFDesiredSize(HVFPoint(1, 1), HVFPoint(0, 0), HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
    });
}

void NullDrawableGlyph::SetNaturalWidth(int Width)
{
    // Minimum and maximum keep their values, and no relayout starts here.
    HVFChangeStoredDesiredSize(DesiredSize, [&](HVFDesiredSize& Size) { Size.Natural.X = Width; });
}

void NullDrawableGlyph::SetNaturalHeight(int Height)
{
    HVFChangeStoredDesiredSize(DesiredSize, [&](HVFDesiredSize& Size) { Size.Natural.Y = Height; });
}

void NullDrawableGlyph::SetMaximumWidth(int Width)
{
    HVFChangeStoredDesiredSize(DesiredSize, [&](HVFDesiredSize& Size) { Size.Maximum.X = Width; });
}

void NullDrawableGlyph::SetMaximumHeight(int Height)
{
    HVFChangeStoredDesiredSize(DesiredSize, [&](HVFDesiredSize& Size) { Size.Maximum.Y = Height; });
}

void NullDrawableGlyph::ComputeDesiredSize()
{
    HVFRestoreStoredDesiredSize(DesiredSize);
}

void NullDrawableGlyph::Draw(HVFCanvas& Canvas)
{
    // Paint has moved the canvas origin to this glyph's corner, so the box starts at 0, 0.
    Canvas.FillRectangle(GetLocalBoundingBox(), BackgroundColor);
}
