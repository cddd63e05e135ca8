// A segmented bar graph of a fraction, in the manner of a row of LEDs: as many segments as fit in the frame,
// centred, the first ones lit in proportion to the fraction. The progress dialog shows its progress with one.
// A disabled bar graph shows only its frame and background.
#pragma once

#include "lib/gui/HVF_Glyph.h"

#include "lib/gdi/HVR_Color.h"

class LEDBarGraphGlyph : public DrawableGlyph
{
public:
    LEDBarGraphGlyph();

    // Stores the lit part, 0 to 1, and repaints.
    void SetFraction(double aFraction);
    double GetFraction() const { return Fraction; }

    void ComputeDesiredSize() override;
    void Draw(HVFCanvas& Canvas) override;

private:
    void SetDefaults();
    // Frame thickness plus inset, on each axis.
    HVFPoint GetBorder() const;

    int NaturalSegments;
    int MinimumSegments;
    HVRColor BackgroundColor;
    HVRColor OffColor;
    HVRColor OnColor;
    int SegmentWidth;
    int SegmentHeight;
    int SegmentGap;
    HVFPoint Inset;
    int FrameStyle;
    double Fraction;
};
