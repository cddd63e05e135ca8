#include "lib/documents/HVFO_RenderObject_Error.h"

#include "lib/documents/HVFO_ErrorDocument.h"
#include "lib/graphics/HVCG_Line.h"
#include "lib/graphics/HVIMG_Image.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include "lib/core/HV_ScopeGuard.h"

#include <cmath>

namespace
{
constexpr double FrameLineWidth = 0.1;
// The frame runs this far inside the area, so that the whole width of its line stays inside.
constexpr double FrameInset = FrameLineWidth * 1.1;

// The image's size in millimetres when each pixel takes the canvas's size of an image pixel.
HVPoint2DDouble NaturalSizeInMillimeters(const HVIMG_Image& Image, const HVPICCanvas& Canvas)
{
    const HVPoint2DInt32 Pixels = Image.GetSize();
    const HVPoint2DDouble PerPixel = Canvas.GetDeviceUnitsPerImagePixel();
    const HVPoint2DDouble PerMillimeter = Canvas.GetDeviceUnitsPerMillimeter();
    return HVPoint2DDouble(std::fabs(Pixels.X * PerPixel.X) / PerMillimeter.X,
                           std::fabs(Pixels.Y * PerPixel.Y) / PerMillimeter.Y);
}
} // namespace

void HVFO_RenderObject_Error::Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const
{
    const HVRectangleDouble R = GetPlacedArea(OffsetX, OffsetY);
    const auto Restore = HVOnScopeExit(
        [&Canvas, State = Canvas.PushGraphicsState()] { PopGraphicsStateQuietly(Canvas, State); });
    Canvas.SetHorizontalAlignment(1);
    Canvas.SetVerticalAlignment(1);
    Canvas.SetLineWidth(FrameLineWidth);
    Canvas.SetLineColor(GetStyle().TextColor);
    Canvas.DisableSmoothing();
    Canvas.SetSolidLines();
    Canvas.DisableLineLabels();

    HVRectangleDouble Frame = R;
    Frame.Deflate(FrameInset);
    Canvas.DrawPolyline(HVCGLine(Frame));

    const HVIMG_Image Image = HVFO_GetErrorImage();
    Canvas.DrawImage(Image, R.GetCenter(), NaturalSizeInMillimeters(Image, Canvas));
}
