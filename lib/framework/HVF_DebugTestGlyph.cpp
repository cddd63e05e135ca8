/*
 * Draws a test box whose desired size the developer changes by mouse. The setters and the clicks
 * write to Lengths, and ComputeDesiredSize copies it into the desired size at the next layout, so
 * a change shows only after a re-layout. Both mouse buttons share one click routine and differ
 * only in the sign and size of the step. A plain click also takes the focus, which brings the keys
 * for capturing and releasing the mouse to this glyph.
 */
#include "lib/framework/HVF_DebugTestGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"

#include <algorithm>

namespace {

constexpr int InitialLength = 30;
constexpr int GrowStep = 10;
constexpr int ShrinkStep = 1;
// How far from the top and the left the guides run.
constexpr int GuideOffset = 20;
constexpr int GuideReach = 1000;

// Stops at 0: 30 with a step of 10 gives 40, and 0 with a step of -1 stays 0.
HVFCoordinate Changed(HVFCoordinate Length, int Delta)
{
    return std::max<HVFCoordinate>(Length + Delta, 0);
}

} // namespace

TestGlyph::TestGlyph()
    : Background(HVFGetColorMetric(cmDefaultBackground)),
      Lengths(HVFPoint(InitialLength, InitialLength), HVFPoint(InitialLength, InitialLength),
              HVFPoint(InitialLength, InitialLength))
{
}

// Stores the value as given, like the other five setters.
void TestGlyph::SetNaturalX(int Length)
{
    Lengths.Natural.X = Length;
}

void TestGlyph::SetNaturalY(int Length)
{
    Lengths.Natural.Y = Length;
}

void TestGlyph::SetMinimumX(int Length)
{
    Lengths.Minimum.X = Length;
}

void TestGlyph::SetMinimumY(int Length)
{
    Lengths.Minimum.Y = Length;
}

void TestGlyph::SetMaximumX(int Length)
{
    Lengths.Maximum.X = Length;
}

void TestGlyph::SetMaximumY(int Length)
{
    Lengths.Maximum.Y = Length;
}

void TestGlyph::ComputeDesiredSize()
{
    DesiredSize = Lengths;
}

void TestGlyph::Draw(HVFCanvas& Canvas)
{
    const HVFRectangle Box = GetLocalBoundingBox();
    // The background comes first, since it would cover the lines drawn before it.
    Canvas.FillRectangle(Box, Background);
    if (DrawFrame)
    {
        Canvas.SetPenColor(HVRColor::Black);
        Canvas.DrawRectangleOutline(0, 0, Box.Extent.X, Box.Extent.Y);
    }
    Canvas.SetPenColor(HVRColor::Blue);
    if (DrawGuides)
    {
        Canvas.DrawLine(-GuideReach, GuideOffset, GuideReach, GuideOffset);
        Canvas.DrawLine(GuideOffset, -GuideReach, GuideOffset, GuideReach);
    }
    if (DrawCross)
    {
        Canvas.DrawLine(0, 0, Box.Extent.X, Box.Extent.Y);
        Canvas.DrawLine(0, Box.Extent.Y, Box.Extent.X, 0);
    }
    // Uses the natural size, not the box: a glyph of natural size 30 x 30 stretched to 100 x 30
    // shows its cross in the left 30 pixels only.
    if (DrawNaturalSize)
    {
        const HVFPoint Natural = Lengths.Natural;
        Canvas.DrawRectangleOutline(0, 0, Natural.X, Natural.Y);
        Canvas.DrawLine(0, 0, Natural.X, Natural.Y);
        Canvas.DrawLine(0, Natural.Y, Natural.X, 0);
    }
}

void TestGlyph::HandleClick(HVFMouseMessage& Message, int Delta)
{
    Message.SetHandled();
    // Shift is tested before Control, so with both held the glyph is only invalidated.
    if (Message.Shift)
    {
        Invalidate();
        return;
    }
    if (Message.Control)
    {
        RepaintNow();
        return;
    }
    // All three sizes move by the same step, so lengths that start equal stay equal until one
    // reaches 0 or a setter changes it.
    for (HVFPoint* P : {&Lengths.Natural, &Lengths.Minimum, &Lengths.Maximum})
    {
        P->X = Changed(P->X, Delta);
        P->Y = Changed(P->Y, Delta);
    }
    RequestRelayout();
    SetFocus();
}

// Phase is not tested: the first pass that arrives unhandled does the work, and marking the
// message handled keeps a later pass from repeating it.
void TestGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    DrawableGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (not Message.IsHandled())
        HandleClick(Message, GrowStep);
}

void TestGlyph::HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase)
{
    DrawableGlyph::HandleRightDownMouseMessage(Message, Phase);
    if (not Message.IsHandled())
        HandleClick(Message, -ShrinkStep);
}

void TestGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    DrawableGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    // Only the lower-case letters match.
    if (Message.KeyCode == 'c')
    {
        CaptureMouse();
        Message.SetHandled();
    }
    else if (Message.KeyCode == 'r')
    {
        ReleaseMouse();
        Message.SetHandled();
    }
}
