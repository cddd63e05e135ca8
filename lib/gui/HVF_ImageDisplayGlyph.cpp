/*
 * Shows one image, either over the default background or, with opStretch, drawn to the extent of
 * the box; the same option makes the desired size stretchable.
 */
#include "lib/gui/HVF_ImageDisplayGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

ImageDisplayGlyph::ImageDisplayGlyph(const HVIMG_Image& anImage, int anOptions) : Image(anImage), Options(anOptions)
{
}

void ImageDisplayGlyph::SetImage(const HVIMG_Image& anImage)
{
    // The sizes are compared before the assignment, which overwrites the old one.
    const bool SizeChanged = anImage.GetSize() != Image.GetSize();
    Image = anImage;
    if (SizeChanged and not(Options & opStretch))
        RequestRelayout();
}

void ImageDisplayGlyph::ComputeDesiredSize()
{
    const HVFPoint Size = Image.GetSize();
    DesiredSize = HVFDesiredSize(Size, Size, Size);
    if (Options & opStretch)
    {
        DesiredSize.MakeStretchableX();
        DesiredSize.MakeStretchableY();
    }
}

void ImageDisplayGlyph::Draw(HVFCanvas& Canvas)
{
    if (Options & opStretch)
    {
        Canvas.DrawImage(Image, 0, 0, BoundingBox.Extent.X, BoundingBox.Extent.Y);
        return;
    }
    // The background goes first because the image is drawn over it. A 16 by 16 image in a 20 by 16
    // box needs it; in a 16 by 16 box the fill is skipped.
    if (Image.GetWidth() < BoundingBox.Extent.X or Image.GetHeight() < BoundingBox.Extent.Y)
        Canvas.FillRectangle(GetLocalBoundingBox(), HVFGetColorMetric(cmDefaultBackground));
    Canvas.DrawImage(Image, 0, 0, 0, 0);
}
