/*
 * Draws an image by asking the cache for it at each draw, so the object holds only the cache
 * reference, the address and the pixel size, not the pixels.
 */
#include "lib/documents/HVFO_RenderObject_Img.h"

#include "lib/core/HV_Debug.h"
#include "lib/graphics/HVIMG_Image.h"
#include "lib/graphics/HVPIC_Canvas.h"

HVFO_RenderObject_Img::HVFO_RenderObject_Img(const HVFO_FormattingOptions& anOptions,
                                             const HVRectangleDouble& anArea, const HV_CountedPtr<HVFO_Cache>& aCache,
                                             const HVAbsoluteURI& aURI, HVPoint2DInt32 anImageSize)
    : HVFO_RenderObject(anOptions, anArea), Cache(aCache), URI(aURI), ImageSize(anImageSize)
{
    HVAssert(not Cache.IsNull());
}

void HVFO_RenderObject_Img::Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const
{
    if (Cache.IsNull())
        return;
    const HVRectangleDouble R = GetPlacedArea(OffsetX, OffsetY);
    const HVIMG_Image Image = Cache->GetImage(URI, ImageSize);
    // Anchored at its lower-left corner, the image fills the area.
    Canvas.SetVerticalAlignment(2);
    Canvas.DrawImage(Image, R.Origin, R.Extent);
    // The alignment is canvas state that outlasts this call, so it is set to 0 again for what is
    // drawn next.
    Canvas.SetVerticalAlignment(0);
}
