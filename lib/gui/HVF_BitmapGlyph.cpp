#include "lib/gui/HVF_BitmapGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

BitmapGlyph::BitmapGlyph(const HVRTransparentBitmap& aBitmap, bool aStretchable)
    : Bitmap(aBitmap), Stretchable(aStretchable)
{
}

void BitmapGlyph::ComputeDesiredSize()
{
    const HVFPoint Size = Bitmap.GetSize();
    DesiredSize = HVFDesiredSize(Size, Size, Size);
    if (Stretchable)
    {
        DesiredSize.MakeStretchableX();
        DesiredSize.MakeStretchableY();
    }
}

void BitmapGlyph::Draw(HVFCanvas& Canvas)
{
    const HVFRectangle Box = GetLocalBoundingBox();
    Canvas.FillRectangle(Box, HVFGetColorMetric(cmDefaultBackground));
    // A size of 0 would draw the bitmap at its own size: a squeezed box shows the background only.
    if (Box.Extent.X > 0 and Box.Extent.Y > 0)
        Canvas.DrawTransparentBitmap(Bitmap, 0, 0, Box.Extent.X, Box.Extent.Y);
}
