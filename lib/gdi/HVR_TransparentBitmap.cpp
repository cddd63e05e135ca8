#include "lib/gdi/HVR_TransparentBitmap.h"

#include "lib/core/HVLOW_WINGDI.h"

HVRTransparentBitmap::HVRTransparentBitmap() = default;

HVRTransparentBitmap::HVRTransparentBitmap(const HVRBitmap& aBitmap, HVRColor TransparentColor, HDC ModelDC)
    : Image(aBitmap), Mask(aBitmap.CreateMask(TransparentColor, ModelDC))
{
    Image.ReplaceColor(TransparentColor, HVRColor::Black, ModelDC);
}

void HVRTransparentBitmap::Draw(HDC Target, int X, int Y, int Width, int Height) const
{
    // The mask is monochrome: its 1 bits become the background colour (white, keeping the target under AND) and
    // its 0 bits the text colour (black, clearing it).
    const COLORREF OldBackground = HVLOW_WINGDI::SetBkColor(Target, RGB(255, 255, 255));
    const COLORREF OldText = HVLOW_WINGDI::SetTextColor(Target, RGB(0, 0, 0));
    try
    {
        Mask.Draw(Target, X, Y, Width, Height, SRCAND);
        Image.Draw(Target, X, Y, Width, Height, SRCPAINT);
    }
    catch (...)
    {
        ::SetBkColor(Target, OldBackground);
        ::SetTextColor(Target, OldText);
        throw;
    }
    HVLOW_WINGDI::SetBkColor(Target, OldBackground);
    HVLOW_WINGDI::SetTextColor(Target, OldText);
}
