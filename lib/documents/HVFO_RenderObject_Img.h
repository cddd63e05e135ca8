// HVFO_RenderObject_Img: an image file of the document, filling its area. The pixels come from the image cache
// that the renderer shares with its layout, which decodes and resizes each file once per size and hands back the
// error image for a file that cannot be used.
#pragma once

#include "lib/core/HV_CountedPtr.h"
#include "lib/core/HV_URI.h"
#include "lib/documents/HVFO_Cache.h"
#include "lib/documents/HVFO_RenderObject.h"

class HVFO_RenderObject_Img : public HVFO_RenderObject
{
public:
    // ImageSize: the pixel size to fetch from the cache; (0, 0) for the image's natural size.
    HVFO_RenderObject_Img(const HVFO_FormattingOptions& anOptions, const HVRectangleDouble& anArea,
                          const HV_CountedPtr<HVFO_Cache>& aCache, const HVAbsoluteURI& aURI,
                          HVPoint2DInt32 anImageSize);

    void Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const override;

    const HVAbsoluteURI& GetURI() const { return URI; }
    HVPoint2DInt32 GetImageSize() const { return ImageSize; }

private:
    HV_CountedPtr<HVFO_Cache> Cache;
    HVAbsoluteURI URI;
    HVPoint2DInt32 ImageSize;
};
