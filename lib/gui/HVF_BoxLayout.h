// Rows and columns: boxes that stack their children along one axis, share the box's length among them by their
// desired sizes (HVFDistributeLengths) and align them across the axis. Most dialogs and views are trees of rows and
// columns with glue between them.
//
// Editing a box does not lay it out again: a caller that edits a box already laid out requests the re-layout.
#pragma once

#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_SizeDistribution.h"

class AlignmentGlyph : public OrganizationalGlyph
{
public:
    ~AlignmentGlyph() override;

    virtual void Prepend(Glyph* aChild);
    virtual void Append(Glyph* aChild);
    virtual void InsertBefore(Glyph* aNewChild, Glyph* anExistingChild);
    virtual void InsertAfter(Glyph* aNewChild, Glyph* anExistingChild);

    // Distance between consecutive children along the axis.
    void SetSeparation(int aSeparation) { Separation = aSeparation; }
    int GetSeparation() const { return Separation; }
    // Placement across the axis of children smaller than the box: an HVFAlignment code.
    void SetAlignment(int anAlignment) { Alignment = anAlignment; }
    int GetAlignment() const { return Alignment; }

protected:
    explicit AlignmentGlyph(int anAlignment) : Alignment(anAlignment) {}

    int Separation = 0;
    int Alignment;
};

// Children left to right, aligned vertically.
class RowGlyph : public AlignmentGlyph
{
public:
    explicit RowGlyph(int anAlignment = HVFAlignStart) : AlignmentGlyph(anAlignment) {}
    ~RowGlyph() override;

    // Widths add up, with a separation after every child but the last; the height is the tallest child's, and
    // the row stretches vertically only as far as its least stretchable child.
    void ComputeDesiredSize() override;
    void Layout() override;
};

// Children top to bottom, aligned horizontally.
class ColumnGlyph : public AlignmentGlyph
{
public:
    explicit ColumnGlyph(int anAlignment = HVFAlignStart) : AlignmentGlyph(anAlignment) {}
    ~ColumnGlyph() override;

    void ComputeDesiredSize() override;
    void Layout() override;
    // Paints only the children that reach into the clip, so that a small region of a long column costs little.
    void DrawChildren(HVFCanvas& Canvas) override;
};
