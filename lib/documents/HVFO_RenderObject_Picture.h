// HVFO_RenderObject_Picture: a picture of the document's external context, scaled from its own area onto the
// object's area of the page and drawn in the style's colours and font.
#pragma once

#include "lib/core/HV_CountedPtr.h"
#include "lib/documents/HVFO_RenderObject.h"
#include "lib/graphics/HVPIC_Picture.h"

class HVFO_RenderObject_Picture : public HVFO_RenderObject
{
public:
    // The reader makes an error object for a picture the external context does not hold, so Picture is never null.
    HVFO_RenderObject_Picture(const HVFO_FormattingOptions& anOptions, const HVRectangleDouble& anArea,
                              const HV_CountedPtr<const HVPICPicture>& aPicture);

    void Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const override;

    const HV_CountedPtr<const HVPICPicture>& GetPicture() const { return Picture; }

private:
    HV_CountedPtr<const HVPICPicture> Picture;
};
