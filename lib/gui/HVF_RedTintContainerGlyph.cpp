/*
 * Tints by reading pixels back: once the children are drawn, their area is copied from the canvas,
 * converted to 24 bits per pixel, changed in memory and drawn over the original.
 */
#include "lib/gui/HVF_RedTintContainerGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/graphics/HVIMG_Image.h"

RedTintContainerGlyph::RedTintContainerGlyph(Glyph* aChild) : NullContainerGlyph(aChild)
{
}

void RedTintContainerGlyph::DrawChildren(HVFCanvas& Canvas)
{
    Glyph::DrawChildren(Canvas);
    // An empty area has no pixels to copy, and an image needs at least one.
    const HVFCoordinate Width = BoundingBox.Extent.X;
    const HVFCoordinate Height = BoundingBox.Extent.Y;
    if (Width <= 0 or Height <= 0)
        return;
    Canvas.SetOrigin(BoundingBox.Origin);
    const HVRBitmap Copy = Canvas.CopyToBitmap(0, 0, Width, Height);
    // Asked of the copy, because the converted image has 24 bits on every display; 8 bits or fewer
    // count as low colour.
    const bool LowColour = Copy.GetBitsPerPixel() < 9;
    HVIMG_Image Image = HVIMG_CreateImageFromBitmap(Copy, 24);
    TintRed(Image, LowColour);
    const HVR_DeviceContext Screen = HVFGetScreenDC();
    Canvas.DrawBitmap(Image.CreateDeviceDependentBitmap(Screen.GetHDC()), 0, 0, 0, 0);
}

void RedTintContainerGlyph::TintRed(HVIMG_Image& Image, bool LowColour)
{
    for (int Y = 0; Y < Image.GetHeight(); ++Y)
    {
        unsigned char* Pixel = Image.GetWritableRow(Y);
        for (int X = 0; X < Image.GetWidth(); ++X, Pixel += 3)
        {
            // Bytes blue, green, red.
            if (LowColour)
            {
                // A quarter remains, so 200 becomes 50, and red stays as it was.
                Pixel[0] >>= 2;
                Pixel[1] >>= 2;
            }
            else
            {
                Pixel[0] >>= 1;
                Pixel[1] >>= 1;
                // Halving gives at most 127 and the top bit adds 128, so red ends between 128 and
                // 255: 0 becomes 128, 200 becomes 228.
                Pixel[2] = static_cast<unsigned char>((Pixel[2] >> 1) | 0x80);
            }
        }
    }
}
