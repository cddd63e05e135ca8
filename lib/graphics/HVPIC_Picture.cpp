#include "lib/graphics/HVPIC_Picture.h"

#include "lib/graphics/HVPIC_Canvas.h"

#include <algorithm>
#include <cmath>

namespace
{

bool IsPositiveAndFinite(double X)
{
    return X > 0 and std::isfinite(X);
}

} // namespace

HVPICPicture::~HVPICPicture() = default;

HVRectangleDouble HVPICPicture::GetNaturalArea() const
{
    return HVRectangleDouble(0, 0, 100, 100);
}

double HVPICPicture::GetRotation() const
{
    return 0.0;
}

HVCGAffineTransformation HVPICPicture::ComputeTransformation(HVPICCanvas& Canvas) const
{
    return ComputeFitTransformation(Canvas.GetCanvasAreaExtent(), GetNaturalArea(), false, 0, GetRotation(),
                                    HVPoint2DDouble(0, 0));
}

void HVPICPicture::Draw(HVPICCanvas& Canvas) const
{
    Canvas.SetTransformation(ComputeTransformation(Canvas));
    DrawContent(Canvas);
}

// A cream area in a black 2 mm frame, a thin frame 10 mm inside it, and a thin red square where the natural area
// lands.
void HVPICPicture::DrawContent(HVPICCanvas& Canvas) const
{
    const int32_t StateIndex = Canvas.PushGraphicsState();
    Canvas.FillCanvasArea(HVRColor::Cream);
    Canvas.SetLineColor(HVRColor::Black);
    Canvas.SetLineWidth(2.0);
    HVRectangleDouble Area = Canvas.GetCanvasArea();
    Canvas.DrawPolyline(HVCGLine(Area));
    Area.Deflate(10);
    Canvas.SetLineWidth(0.1);
    Canvas.DrawPolyline(HVCGLine(Area));
    Canvas.SetLineColor(HVRColor::Red);
    Canvas.DrawPolylineInUserCoordinates(HVCGLine(HVRectangleDouble(0, 0, 100, 100)));
    Canvas.PopGraphicsState(StateIndex);
}

HVCGAffineTransformation HVPICPicture::ComputeFitTransformation(HVPoint2DDouble CanvasAreaExtent,
                                                                const HVRectangleDouble& NaturalArea, bool UseScale,
                                                                double Scale, double Angle, HVPoint2DDouble Margin)
{
    // At least 1 mm remains inside the margins (an extent that is no number counts as too small).
    double W = CanvasAreaExtent.X, H = CanvasAreaExtent.Y;
    if (not(W >= 2 * Margin.X + 1))
        W = 2 * Margin.X + 1;
    if (not(H >= 2 * Margin.Y + 1))
        H = 2 * Margin.Y + 1;
    const HVPoint2DDouble NaturalCenter(NaturalArea.Origin.X + NaturalArea.Extent.X / 2,
                                        NaturalArea.Origin.Y + NaturalArea.Extent.Y / 2);
    const HVPoint2DDouble CanvasCenter(W / 2, H / 2);

    // A scale that is not a positive number cannot be kept; the picture is fitted instead.
    if (UseScale and IsPositiveAndFinite(Scale))
        return HVCGAffineTransformation(CanvasCenter, 1, 1, 1 / Scale, 1 / Scale, Angle, NaturalCenter);

    const HVCGAffineTransformation Rotation(CanvasCenter, 1, 1, 1, 1, Angle, NaturalCenter);
    const HVRectangleDouble Rotated = Rotation.TransformRectangle(NaturalArea);
    double S = std::min((W - 2 * Margin.X) / Rotated.Extent.X, (H - 2 * Margin.Y) / Rotated.Extent.Y);
    // A natural area without extent has no size to fit: it is drawn at one millimetre per unit.
    if (not IsPositiveAndFinite(S))
        S = 1;
    return HVCGAffineTransformation(CanvasCenter, 1, 1, S, S, Angle, NaturalCenter);
}
