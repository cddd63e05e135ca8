// Shows one frame of a sequence of bitmaps inside an optional frame; its owner turns the frames (the progress
// dialog does so on a timer).
#pragma once

#include "lib/gui/HVF_Glyph.h"

#include "lib/gdi/HVR_Bitmap.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Iterator.h"

class AnimationDisplayGlyph : public DrawableGlyph
{
public:
    // Copies the frames in order; there must be at least one.
    explicit AnimationDisplayGlyph(HVReadOnlyIterator<HVRBitmap> aFrames);

    // "0 <= FrameIndex and FrameIndex < NumFrames"; repaints.
    void SetFrameIndex(int anIndex);
    // The next frame, after the last the first.
    void NextFrame();
    int GetFrameIndex() const { return FrameIndex; }
    // A canvas frame style round the picture; 0 none.
    void SetFrameStyle(int aFrameStyle) { FrameStyle = aFrameStyle; }

    // The size of the first frame with the frame round it.
    void ComputeDesiredSize() override;
    void Draw(HVFCanvas& Canvas) override;

private:
    HVArray<HVRBitmap> Frames;
    int NumFrames;
    int FrameIndex = 0;
    int FrameStyle = 0;
};
