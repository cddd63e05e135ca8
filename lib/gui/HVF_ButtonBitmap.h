// HVFButtonBitmap: a counted handle on a button image authored on a see-through key colour. The image is rendered
// onto the button's background colour (once in the program for each image and colours: the buttons showing it share
// the render), and its disabled look is made from that render on demand; buttons draw on every repaint, so both are
// kept. One button bitmap serves one background colour.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_CountedHandle.h"
#include "lib/core/HV_String.h"

#include <memory>

class HVFButtonBitmapReference : public HVRCountedBody
{
public:
    HVFButtonBitmapReference(const HVString& aResourceName, HVRColor aTransparentColor, HVRColor aBackgroundColor)
        : ResourceName(aResourceName), TransparentColor(aTransparentColor), RenderedBackgroundColor(aBackgroundColor)
    {
    }

    HVRBitmap GetBitmap(HVRColor BackgroundColor);
    HVRBitmap GetDisabledBitmap(HVRColor BackgroundColor);
    HVRColor GetRenderedBackgroundColor() const { return RenderedBackgroundColor; }

private:
    HVString ResourceName;
    HVRColor TransparentColor;
    // The background the image was, or will first be, rendered on.
    HVRColor RenderedBackgroundColor;
    // The resource with the transparent colour replaced by the rendered background; none until first asked.
    std::unique_ptr<HVRBitmap> RenderedBitmap;
    // Made from the rendered bitmap; none until first asked.
    std::unique_ptr<HVRBitmap> DisabledBitmap;
};

class HVFButtonBitmap
{
public:
    // Nothing is loaded yet. Bitmap buttons pass HVRColor::TransparentKey and the 3-D face colour.
    HVFButtonBitmap(const HVString& ResourceName, HVRColor TransparentColor, HVRColor BackgroundColor);

    // The image rendered on the background; loaded and rendered on the first call. Asking for a second
    // background colour is a fault of the caller.
    HVRBitmap GetBitmap(HVRColor BackgroundColor) const { return Ref->GetBitmap(BackgroundColor); }
    // The disabled look of the image on the background.
    HVRBitmap GetDisabledBitmap(HVRColor BackgroundColor) const { return Ref->GetDisabledBitmap(BackgroundColor); }
    // The size of the image, rendering it on the background colour it was made for when it is not yet.
    HVRBitmap::PointType GetSize() const { return GetBitmap(Ref->GetRenderedBackgroundColor()).GetSize(); }

private:
    HVRCountedHandle<HVFButtonBitmapReference> Ref;
};
