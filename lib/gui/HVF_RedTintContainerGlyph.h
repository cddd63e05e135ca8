// Paints its child tinted red: the framework wraps each input that failed validation in one while the error is
// shown, and unwraps it afterwards.
#pragma once

#include "lib/gui/HVF_NullContainerGlyph.h"

class HVIMG_Image;

class RedTintContainerGlyph : public NullContainerGlyph
{
public:
    explicit RedTintContainerGlyph(Glyph* aChild);

    // The child is painted normally, then what it painted is tinted in place.
    void DrawChildren(HVFCanvas& Canvas) override;

    // Tints a 24-bit image. On a display of few colours only green and blue are darkened, more strongly, so that
    // the tint survives the palette.
    static void TintRed(HVIMG_Image& Image, bool LowColour);
};
