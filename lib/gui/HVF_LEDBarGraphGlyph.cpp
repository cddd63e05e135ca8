/*
 * Measures and paints a fraction as a row of equal segments. The constructor loads sizes and
 * colours from the shared metrics; ComputeDesiredSize turns them into a width, and Draw works out
 * afresh how many segments fit the actual box. Draw takes off the frame and the inset in two
 * steps, which together must equal the border used for measuring.
 */
#include "lib/gui/HVF_LEDBarGraphGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

#include <cmath>

LEDBarGraphGlyph::LEDBarGraphGlyph()
{
    SetDefaults();
}

void LEDBarGraphGlyph::SetDefaults()
{
    NaturalSegments = 40;
    MinimumSegments = 10;
    BackgroundColor = HVFGetColorMetric(cm3DShadow);
    OffColor = HVFGetColorMetric(cm3DDarkShadow);
    OnColor = HVRColor::Lime;
    SegmentWidth = HVFGetSizeMetric(smSpacing6).X;
    SegmentHeight = HVFGetSizeMetric(smSpacing8).Y;
    SegmentGap = HVFGetSizeMetric(smSpacing2).X;
    Inset = HVFGetSizeMetric(smSpacing2);
    FrameStyle = 3;
    Fraction = 0;
}

void LEDBarGraphGlyph::SetFraction(double aFraction)
{
    Fraction = aFraction;
    Invalidate();
}

HVFPoint LEDBarGraphGlyph::GetBorder() const
{
    const HVFPoint Frame = HVFCanvas::GetFrameThickness(FrameStyle);
    return HVFPoint(Frame.X + Inset.X, Frame.Y + Inset.Y);
}

void LEDBarGraphGlyph::ComputeDesiredSize()
{
    const HVFPoint Border = GetBorder();
    // There is one gap fewer than segments. With width 6, gap 2 and border 4, 10 segments need 60
    // + 8 + 18 = 86.
    auto WidthOf = [&](int Segments) {
        return Segments * SegmentWidth + 2 * Border.X + (Segments - 1) * SegmentGap;
    };
    const HVFCoordinate Height = 2 * Border.Y + SegmentHeight;
    DesiredSize = HVFDesiredSize(HVFPoint(WidthOf(NaturalSegments), Height),
                                 HVFPoint(WidthOf(MinimumSegments), Height),
                                 HVFPoint(WidthOf(NaturalSegments), Height));
    DesiredSize.MakeStretchableX();
}

void LEDBarGraphGlyph::Draw(HVFCanvas& Canvas)
{
    HVFRectangle R = GetLocalBoundingBox();
    Canvas.DrawFrame(R, FrameStyle);
    const HVFPoint Frame = HVFCanvas::GetFrameThickness(FrameStyle);
    R.Deflate(Frame.X, Frame.Y);
    // Filled before the inset is taken off, so that the inset shows the background colour.
    Canvas.FillRectangle(R, BackgroundColor);
    R.Deflate(Inset.X, Inset.Y);

    const int Pitch = SegmentWidth + SegmentGap;
    // The added gap makes up for the one the last segment lacks: with width 6 and gap 2, an extent
    // of 30 gives 32 / 8 = 4 segments, where 30 / 8 would give 3. The test of Pitch avoids a
    // division by zero.
    const int NumSegments = Pitch > 0 ? int(R.Extent.X + SegmentGap) / Pitch : 0;
    // A box too small for a single segment shows frame and background only.
    if (NumSegments <= 0 or not IsEnabled())
        return;
    const int UsedWidth = NumSegments * SegmentWidth + (NumSegments - 1) * SegmentGap;
    const int Excess = int(R.Extent.X) - UsedWidth;
    // An odd excess puts the extra unit on the right: 5 splits into 2 and 3.
    R.ShrinkLeft(Excess / 2);
    R.ShrinkRight(Excess - Excess / 2);
    HVAssert(R.Extent.X == UsedWidth);

    // The nearest whole segment, an exact half rounding down.
    const int Lit = int(std::ceil(NumSegments * Fraction - 0.5));
    // With 10 segments, a fraction of 0.25 gives ceil(2.0) = 2 lit, and 0.26 gives ceil(2.1) = 3.
    for (int i = 0; i < NumSegments; ++i)
        Canvas.FillRectangle(HVFRectangle(R.Origin.X + i * Pitch, R.Origin.Y, SegmentWidth, SegmentHeight),
                             i < Lit ? OnColor : OffColor);
}
