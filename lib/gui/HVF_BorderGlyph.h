// A frame in one of the canvas frame styles round one child, with inner margins and an optional caption set into
// the frame line, as group boxes have: the line is interrupted where the caption stands, and the caption's
// mnemonic moves the focus into the framed child. SunkenBorderGlyph is the captionless frame in style 3.
#pragma once

#include "lib/gui/HVF_Glyph.h"

#include "lib/core/HV_String.h"

class BorderGlyph : public DrawableGlyph
{
public:
    // Caption positions.
    enum LabelPositionType
    {
        lpTopLeft = 0,
        lpTopCenter = 1,
        lpTopRight = 2,
        lpBottomLeft = 3,
        lpBottomCenter = 4,
        lpBottomRight = 5
    };

    // An empty label means no caption.
    BorderGlyph(Glyph* aChild, const HVString& aLabel, int aLabelPosition, int aMarginX, int aMarginY,
                int aFrameStyle);

    // Store only; the caller re-lays out.
    void SetMargins(int aMarginX, int aMarginY);
    void SetFrameStyle(int aFrameStyle);

    // The split of the box, in local coordinates: the frame, the child's box, the caption's text and the caption
    // (the gap in the frame line).
    void ComputeRectangles(HVFRectangle& FrameRectangle, HVFRectangle& ChildRectangle,
                           HVFRectangle& CaptionTextRectangle, HVFRectangle& CaptionRectangle);

    void ComputeDesiredSize() override;
    void Layout() override;
    void Draw(HVFCanvas& Canvas) override;
    // In the first pass, the caption's mnemonic names this border, whose focus child is the framed child.
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;

private:
    bool HasCaption() const { return Label.IsNotNull(); }
    bool IsCaptionAtBottom() const { return LabelPosition >= lpBottomLeft; }
    // The caption's extent in the label font; 0 x 0 without a caption.
    HVFPoint MeasureLabel() const;

    HVString Label;
    Glyph* Child;
    int LabelPosition;
    int MarginX;
    int MarginY;
    int FrameStyle;
};

class SunkenBorderGlyph : public BorderGlyph
{
public:
    explicit SunkenBorderGlyph(Glyph* aChild);
};
