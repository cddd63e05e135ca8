// Shows a raster image: at its own size in the top-left corner, or stretched to the box.
#pragma once

#include "lib/gui/HVF_Glyph.h"
#include "lib/graphics/HVIMG_Image.h"

class ImageDisplayGlyph : public DrawableGlyph
{
public:
    enum OptionFlags
    {
        opStretch = 1   // stretch the image to the box, and let the glyph stretch
    };

    ImageDisplayGlyph(const HVIMG_Image& anImage, int anOptions);

    // Shares the new image; lays out again when its size changed and it is not stretched. The caller invalidates
    // when the size stays.
    void SetImage(const HVIMG_Image& anImage);

    void ComputeDesiredSize() override;
    void Draw(HVFCanvas& Canvas) override;

private:
    HVIMG_Image Image;
    int Options;
};
