// HVFO_RenderObject_Error: what stands where an image could not be read or a picture is missing: a thin frame in
// the style's text colour just inside the area, with the error image at its natural size in the middle. The image
// is drawn whole even when the area is smaller, so that the reader still sees that something is missing.
#pragma once

#include "lib/documents/HVFO_RenderObject.h"

class HVFO_RenderObject_Error : public HVFO_RenderObject
{
public:
    using HVFO_RenderObject::HVFO_RenderObject;

    void Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const override;
};
