/*
 * Copies a sequence of bitmaps and paints the current one, stretched to the glyph's box inside the
 * frame. The first bitmap alone sets the desired size, whichever is showing. Changing the index
 * invalidates the glyph, and the next Draw picks up the new picture.
 */
#include "lib/gui/HVF_AnimationDisplayGlyph.h"

#include "lib/gui/HVF_Canvas.h"

#include "lib/core/HV_Debug.h"

// NumFrames is initialised from Frames, so Frames must stay declared first. The copy loop needs
// aFrames still at its first element after the count.
AnimationDisplayGlyph::AnimationDisplayGlyph(HVReadOnlyIterator<HVRBitmap> aFrames)
    : Frames(HVCountElements(aFrames)), NumFrames(Frames.GetLength())
{
    HVAssert(NumFrames > 0);
    for (int i = 0; aFrames.IsValid(); aFrames.Advance(), ++i)
        Frames[i] = *aFrames;
}

void AnimationDisplayGlyph::SetFrameIndex(int anIndex)
{
    HVAssertText(0 <= anIndex and anIndex < NumFrames, "0 <= FrameIndex and FrameIndex < NumFrames");
    // Keeps the old frame if execution continues past the assertion.
    if (anIndex < 0 or anIndex >= NumFrames)
        return;
    FrameIndex = anIndex;
    Invalidate();
}

void AnimationDisplayGlyph::NextFrame()
{
    // Avoids a remainder by zero; with three frames, index 2 wraps to 0.
    if (NumFrames > 0)
        SetFrameIndex((FrameIndex + 1) % NumFrames);
}

void AnimationDisplayGlyph::ComputeDesiredSize()
{
    const HVFPoint Frame = HVFCanvas::GetFrameThickness(FrameStyle);
    // Without frames only the frame is shown.
    const HVFPoint Picture = NumFrames > 0 ? HVFPoint(Frames[0].GetSize()) : HVFPoint(0, 0);
    const HVFPoint Size(Picture.X + 2 * Frame.X, Picture.Y + 2 * Frame.Y);
    DesiredSize = HVFDesiredSize(Size, Size, Size);
}

void AnimationDisplayGlyph::Draw(HVFCanvas& Canvas)
{
    HVFRectangle R = GetLocalBoundingBox();
    Canvas.DrawFrame(R, FrameStyle);
    if (NumFrames == 0)
        return;
    const HVFPoint Frame = HVFCanvas::GetFrameThickness(FrameStyle);
    R.Deflate(Frame.X, Frame.Y);
    // A size of 0 would draw the bitmap at its own size: a squeezed box shows nothing instead.
    if (R.Extent.X <= 0 or R.Extent.Y <= 0)
        return;
    Canvas.DrawBitmap(Frames[FrameIndex], R.Origin.X, R.Origin.Y, R.Extent.X, R.Extent.Y);
}
