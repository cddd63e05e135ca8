#include "lib/gdi/HVR_TransparentBitmap.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HV_ScopeGuard.h"

#include <cstdint>
#include <vector>

namespace {

// Every pixel of the monochrome mask is white; false also when the pixels cannot be read.
bool IsAllWhite(const HVRBitmap& Mask)
{
    const HVRBitmap::PointType Size = Mask.GetSize();
    std::vector<uint32_t> Pixels(static_cast<size_t>(Size.X) * static_cast<size_t>(Size.Y));
    if (not HVRRead32BitPixels(Mask.GetHandle(), Size.X, Size.Y, Pixels.data()))
        return false;
    for (uint32_t Pixel : Pixels)
        if ((Pixel & 0x00FFFFFF) != 0x00FFFFFF)
            return false;
    return true;
}

} // namespace

HVRTransparentBitmap::HVRTransparentBitmap() = default;

HVRTransparentBitmap::HVRTransparentBitmap(const HVRBitmap& aBitmap, HVRColor TransparentColor, HDC ModelDC)
    : Image(aBitmap), Mask(aBitmap.CreateMask(TransparentColor, ModelDC)), FullyTransparent(IsAllWhite(Mask))
{
    Image.ReplaceColor(TransparentColor, HVRColor::Black, ModelDC);
}

void HVRTransparentBitmap::Draw(HDC Target, int X, int Y, int Width, int Height) const
{
    // Drawing costs two memory contexts: not worth it for nothing to show (leaf marks of tree lists).
    if (FullyTransparent)
        return;
    // The mask is monochrome: its 1 bits become the background colour (white, keeping the target under AND) and
    // its 0 bits the text colour (black, clearing it).
    const COLORREF OldBackground = HVLOW_WINGDI::SetBkColor(Target, RGB(255, 255, 255));
    const COLORREF OldText = HVLOW_WINGDI::SetTextColor(Target, RGB(0, 0, 0));
    const auto Restore = HVOnScopeExit([=] {
        HVLOW_WINGDI::SetBkColor(Target, OldBackground);
        HVLOW_WINGDI::SetTextColor(Target, OldText);
    });
    Mask.Draw(Target, X, Y, Width, Height, SRCAND);
    Image.Draw(Target, X, Y, Width, Height, SRCPAINT);
}
