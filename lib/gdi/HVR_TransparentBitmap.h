// HVRTransparentBitmap: a bitmap drawn with one colour see-through. It keeps the picture with its transparent
// pixels turned black and a monochrome mask that is white where they were; drawing ANDs the mask onto the target,
// which clears the opaque pixels, and ORs the picture in, so the target shows through where the mask is white.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_Color.h"

class HVRTransparentBitmap
{
public:
    // Two 1 x 1 monochrome bitmaps.
    HVRTransparentBitmap();
    // The caller's bitmap keeps its pixels: the picture is a private copy once its colours change.
    HVRTransparentBitmap(const HVRBitmap& aBitmap, HVRColor TransparentColor, HDC ModelDC = nullptr);

    // Draws into the rectangle of the target, which keeps its pixels where the bitmap is transparent. A width or
    // height of 0 means the bitmap's own size; another size stretches it. The target's text and background colours
    // are restored afterwards. A bitmap transparent everywhere touches nothing.
    void Draw(HDC Target, int X, int Y, int Width, int Height) const;
    // Every pixel of the picture had the transparent colour.
    bool IsFullyTransparent() const { return FullyTransparent; }

    const HVRBitmap& GetImage() const { return Image; }
    HVRBitmap::PointType GetSize() const { return Image.GetSize(); }

private:
    HVRBitmap Image;   // the picture with the transparent pixels black
    HVRBitmap Mask;    // white where the picture is transparent, black elsewhere
    bool FullyTransparent = false;
};
