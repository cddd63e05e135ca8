// TestGlyph: a developer's stand-in for content that is not there yet. It draws its own box (and on request the
// diagonals, guides and its natural size) and changes its desired size on mouse clicks, so that layouts round it
// can be tried by hand: a left click grows it by 10 pixels, a right click shrinks it by 1. The workspace shows one
// as the default client of a view.
#pragma once

#include "lib/gui/HVF_Glyph.h"

#include "lib/gdi/HVR_Color.h"

class HVFMouseMessage;

class TestGlyph : public DrawableGlyph
{
public:
    // Natural, minimum and maximum size 30 x 30; an outline, nothing else.
    TestGlyph();

    void SetDrawCross(bool Draw) { DrawCross = Draw; }
    void SetDrawNaturalSize(bool Draw) { DrawNaturalSize = Draw; }
    void SetDrawGuides(bool Draw) { DrawGuides = Draw; }
    // Each writes one length of the desired size; the caller requests the re-layout.
    void SetNaturalX(int Length);
    void SetNaturalY(int Length);
    void SetMinimumX(int Length);
    void SetMinimumY(int Length);
    void SetMaximumX(int Length);
    void SetMaximumY(int Length);

    void Draw(HVFCanvas& Canvas) override;
    // Keeps the lengths as set.
    void ComputeDesiredSize() override;
    // Shift repaints later, Control repaints now, otherwise every length grows by 10 and the glyph takes the
    // focus.
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    // The same, shrinking by 1; no length goes below 0.
    void HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase) override;
    // Second pass: "c" captures the mouse, "r" releases it.
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;

private:
    // The click's work: a repaint with Shift or Control, else every length changed by Delta.
    void HandleClick(HVFMouseMessage& Message, int Delta);

    bool DrawFrame = true;
    bool DrawCross = false;
    bool DrawNaturalSize = false;
    bool DrawGuides = false;
    HVRColor Background;
    // The lengths as set: the desired size itself is marked not computed between layouts.
    HVFDesiredSize Lengths;
};
