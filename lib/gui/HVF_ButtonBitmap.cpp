#include "lib/gui/HVF_ButtonBitmap.h"

#include "lib/core/HV_Debug.h"
#include "lib/gdi/HVR_BitmapUtils.h"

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
    HVRBitmap Rendered(ResourceName);
    Rendered.ReplaceColor(TransparentColor, BackgroundColor);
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
