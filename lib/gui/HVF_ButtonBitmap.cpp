#include "lib/gui/HVF_ButtonBitmap.h"

#include "lib/core/HV_Debug.h"
#include "lib/gdi/HVR_BitmapUtils.h"

#include <map>
#include <string>
#include <tuple>

namespace {

// The images rendered so far, by resource and colours. Every scroll bar, drop-down and popup button of a pane that is
// built anew at each selection asks for one of the same few, and rendering one loads the resource and makes two
// masks. Bitmaps are copied on write, so the buttons may share them.
HVRBitmap RenderedImage(const HVString& ResourceName, HVRColor TransparentColor, HVRColor BackgroundColor)
{
    using Key = std::tuple<std::string, COLORREF, COLORREF>;
    static std::map<Key, HVRBitmap> Rendered;
    const Key Wanted(ResourceName.GetChars(), TransparentColor.GetCOLORREF(), BackgroundColor.GetCOLORREF());
    auto Found = Rendered.find(Wanted);
    if (Found == Rendered.end())
    {
        HVRBitmap Image(ResourceName);
        Image.ReplaceColor(TransparentColor, BackgroundColor);
        Found = Rendered.emplace(Wanted, Image).first;
    }
    return Found->second;
}

} // namespace

HVRBitmap HVFButtonBitmapReference::GetBitmap(HVRColor BackgroundColor)
{
    if (RenderedBitmap)
    {
        if (BackgroundColor == RenderedBackgroundColor)
            return *RenderedBitmap;
        HVAssert(BackgroundColor == RenderedBackgroundColor);
    }
    // When the program goes on past that assertion, the image is rendered again for the new colour.
    RenderedBitmap.reset();
    if (BackgroundColor != RenderedBackgroundColor)
        DisabledBitmap.reset();
    const HVRBitmap Rendered = RenderedImage(ResourceName, TransparentColor, BackgroundColor);
    RenderedBitmap.reset(new HVRBitmap(Rendered));
    RenderedBackgroundColor = BackgroundColor;
    return Rendered;
}

HVRBitmap HVFButtonBitmapReference::GetDisabledBitmap(HVRColor BackgroundColor)
{
    if (DisabledBitmap and BackgroundColor == RenderedBackgroundColor)
        return *DisabledBitmap;
    DisabledBitmap.reset();
    HVRBitmap Disabled = HVRCreateDisabledBitmap(GetBitmap(BackgroundColor), BackgroundColor);
    DisabledBitmap.reset(new HVRBitmap(Disabled));
    return Disabled;
}

HVFButtonBitmap::HVFButtonBitmap(const HVString& ResourceName, HVRColor TransparentColor, HVRColor BackgroundColor)
    : Ref(new HVFButtonBitmapReference(ResourceName, TransparentColor, BackgroundColor))
{
}
