/*
 * Copies a device-dependent bitmap into a newly allocated image by letting GDI convert it to the
 * chosen depth, then hands over the colour table GDI wrote beside the pixels.
 */
#include "lib/graphics/HVIMG_KitBitmap.h"

#include <vector>

int HVIMG_KitImageFromBitmap(HBITMAP Bitmap, int BitsPerPixel, HVIMG_KitImage& Image)
{
    BITMAP Description = {};
    if (Bitmap == nullptr or ::GetObjectA(Bitmap, sizeof Description, &Description) == 0)
        return kitBadHandle;
    const int OwnDepth = Description.bmBitsPixel * Description.bmPlanes;
    const int Depth = HVIMG_KitGetImageDepth(BitsPerPixel != 0 ? BitsPerPixel : OwnDepth);
    if (const int Code = HVIMG_KitAllocate(Image, Description.bmWidth, Description.bmHeight, Depth))
        return Code;
    // GetDIBits converts the pixels and writes the colour table after the header it is given.
    std::vector<unsigned char> Info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    // The buffer has room for 256 colours after the header, so GDI can write the table there;
    // Header + 1 below points at it.
    auto* Header = reinterpret_cast<BITMAPINFOHEADER*>(Info.data());
    *Header = *Image.Header;
    HDC DC = ::CreateCompatibleDC(nullptr);
    int Code = kitNoMemory;
    if (DC != nullptr)
    {
        const int Lines = ::GetDIBits(DC, Bitmap, 0, Description.bmHeight, Image.Buffer,
                                      reinterpret_cast<BITMAPINFO*>(Info.data()), DIB_RGB_COLORS);
        // Fewer lines than the bitmap's height means an incomplete copy, which counts as failure.
        Code = Lines == Description.bmHeight ? kitOK : kitBadHandle;
        ::DeleteDC(DC);
    }
    if (Code == kitOK and Depth <= 8)
        Code = HVIMG_KitSetPalette(Image, reinterpret_cast<RGBQUAD*>(Header + 1), Depth == 1 ? 2 : 256);
    // After a failure the caller has no image to free.
    if (Code != kitOK)
        HVIMG_KitFree(Image);
    return Code;
}
