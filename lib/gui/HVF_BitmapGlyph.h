// Shows a bitmap with its transparent pixels showing the default background, at its own size or stretched.
#pragma once

#include "lib/gui/HVF_Glyph.h"

#include "lib/gdi/HVR_TransparentBitmap.h"

class BitmapGlyph : public DrawableGlyph
{
public:
    // The caller builds the transparent bitmap (magenta see-through, for instance); it is shared.
    BitmapGlyph(const HVRTransparentBitmap& aBitmap, bool aStretchable);

    void ComputeDesiredSize() override;
    // The bitmap fills the box.
    void Draw(HVFCanvas& Canvas) override;

private:
    HVRTransparentBitmap Bitmap;
    bool Stretchable;
};
