// HVFO_RenderObject_Line: a stroked polyline, for underlines of text lines and for table cell borders. It is drawn
// with flat ends, so that borders meeting at a corner do not overhang. The line itself holds its position; the
// area only says where the object lies.
#pragma once

#include "lib/documents/HVFO_RenderObject.h"
#include "lib/gdi/HVR_Color.h"
#include "lib/graphics/HVCG_Line.h"

class HVFO_RenderObject_Line : public HVFO_RenderObject
{
public:
    // Line: relative to the content area, like the area; Width in millimetres.
    HVFO_RenderObject_Line(const HVFO_FormattingOptions& anOptions, const HVRectangleDouble& anArea,
                           const HVCGLine& aLine, double aWidth, HVRColor aColor);

    void Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const override;

    const HVCGLine& GetLine() const { return Line; }
    double GetWidth() const { return Width; }
    HVRColor GetColor() const { return Color; }

private:
    HVCGLine Line;
    double Width;
    HVRColor Color;
};
