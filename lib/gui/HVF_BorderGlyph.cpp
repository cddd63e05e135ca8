/*
 * Measures, places and paints a frame round one child, with a caption that may stand in the top or
 * bottom frame line. ComputeDesiredSize adds border, margins and caption to the child's wishes,
 * and ComputeRectangles takes the same amounts off the box again, so the two must change together.
 * Layout and Draw each call ComputeRectangles anew and nothing is cached: a style changed after
 * Layout shows at the next Draw, while the child moves only at the next Layout.
 */
#include "lib/gui/HVF_BorderGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_Mnemonic.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

namespace {

// The space kept between the frame's corners and the caption, and round the caption's text.
long CaptionInset()
{
    return HVFGetSizeMetric(smSpacing8).X;
}
long CaptionPadding()
{
    return HVFGetSizeMetric(smSpacing4).X;
}
// No frame is narrower than its corners and caption paddings on both sides.
long MinimumFrameWidth()
{
    return (CaptionInset() + CaptionPadding()) * 2;
}

} // namespace

BorderGlyph::BorderGlyph(Glyph* aChild, const HVString& aLabel, int aLabelPosition, int aMarginX, int aMarginY,
                         int aFrameStyle)
    : Label(aLabel), Child(aChild), LabelPosition(aLabelPosition), MarginX(aMarginX), MarginY(aMarginY),
      FrameStyle(aFrameStyle)
{
    HVAssert(aChild);
    AddChild(aChild);
}

void BorderGlyph::SetMargins(int aMarginX, int aMarginY)
{
    MarginX = aMarginX;
    MarginY = aMarginY;
}

void BorderGlyph::SetFrameStyle(int aFrameStyle)
{
    FrameStyle = aFrameStyle;
}

HVFPoint BorderGlyph::MeasureLabel() const
{
    if (not HasCaption())
        return HVFPoint(0, 0);
    return HVFMeasureTextOnScreen(HVFGetFontMetric(fmLabel), Label);
}

void BorderGlyph::ComputeDesiredSize()
{
    const HVFPoint BorderThickness = HVFCanvas::GetFrameThickness(FrameStyle);
    long MinWidth = MinimumFrameWidth();
    long DX, DY;
    if (HasCaption())
    {
        const HVFPoint LabelSize = MeasureLabel();
        // ComputeRectangles splits this difference between the frame and the child, which supposes
        // that it is not negative.
        HVAssert(LabelSize.Y >= BorderThickness.Y);
        DX = (BorderThickness.X + MarginX) * 2;
        // One border is covered by the caption's height, since the frame line runs within the
        // caption. Thickness 2, margin 4 and a label 13 high give 8 + 2 + 13 = 23.
        DY = 2 * MarginY + BorderThickness.Y + LabelSize.Y;
        MinWidth += LabelSize.X;
    }
    else
    {
        DX = (MarginX + BorderThickness.X) * 2;
        DY = (MarginY + BorderThickness.Y) * 2;
    }
    DesiredSize = HVFDesiredSize(Child->GetDesiredSize(), DX, DY);
    // The floor goes into all three sizes, so a narrow child cannot leave the maximum below what
    // the caption needs. With inset 8, padding 4 and text 50 wide it is 24 + 50 = 74.
    DesiredSize.Natural.X = std::max(DesiredSize.Natural.X, MinWidth);
    DesiredSize.Minimum.X = std::max(DesiredSize.Minimum.X, MinWidth);
    DesiredSize.Maximum.X = std::max(DesiredSize.Maximum.X, MinWidth);
}

void BorderGlyph::ComputeRectangles(HVFRectangle& FrameRectangle, HVFRectangle& ChildRectangle,
                                    HVFRectangle& CaptionTextRectangle, HVFRectangle& CaptionRectangle)
{
    const HVFPoint BorderThickness = HVFCanvas::GetFrameThickness(FrameStyle);
    const HVFPoint LabelSize = MeasureLabel();
    const long W = BoundingBox.Extent.X;
    const long H = BoundingBox.Extent.Y;

    // The frame line runs through the middle of the caption: the frame gives up the upper part of the caption's
    // excess height at the caption's side, the child the lower part.
    long D1 = 0, D2 = 0;
    if (HasCaption())
    {
        // A label 13 high on a border of 2 gives D = 11, D1 = 5 and D2 = 6. With no margin, the
        // child then starts at 5 + 2 + 6 = 13, just below the caption.
        const long D = LabelSize.Y - BorderThickness.Y;
        D1 = D / 2;
        D2 = D - D1;
    }

    // In a squeezed box the frame keeps this least size and reaches past the box.
    FrameRectangle = HVFRectangle(0, 0, std::max(W, MinimumFrameWidth()),
                                  std::max(H, LabelSize.Y + BorderThickness.Y + 2 * long(MarginY)));
    CaptionRectangle = HVFRectangle(0, 0, 0, LabelSize.Y);
    if (IsCaptionAtBottom())
    {
        FrameRectangle.ShrinkBottom(D1);
        CaptionRectangle.Origin.Y = H - LabelSize.Y;
    }
    else
    {
        FrameRectangle.ShrinkTop(D1);
        CaptionRectangle.Origin.Y = 0;
    }

    const long Inset = CaptionInset();
    const long Padding = CaptionPadding();
    // A caption too long for the frame is cut to the room between the insets: a frame 60 wide with
    // insets of 8 leaves it at most 44.
    CaptionRectangle.Extent.X = std::max(0L, std::min(LabelSize.X + 2 * Padding, FrameRectangle.Extent.X - 2 * Inset));
    switch (LabelPosition)
    {
    case lpTopCenter:
    case lpBottomCenter:
        CaptionRectangle.Origin.X = (W - CaptionRectangle.Extent.X) / 2;
        break;
    case lpTopRight:
    case lpBottomRight:
        CaptionRectangle.Origin.X = W - Inset - CaptionRectangle.Extent.X;
        break;
    // Both left positions, and any code outside the enumeration.
    default:
        CaptionRectangle.Origin.X = Inset;
        break;
    }

    ChildRectangle = FrameRectangle;
    ChildRectangle.Deflate(BorderThickness.X, BorderThickness.Y);
    ChildRectangle.Deflate(MarginX, MarginY);
    if (IsCaptionAtBottom())
        ChildRectangle.ShrinkBottom(D2);
    else
        ChildRectangle.ShrinkTop(D2);

    CaptionTextRectangle = CaptionRectangle;
    CaptionTextRectangle.ShrinkLeft(Padding);
    CaptionTextRectangle.ShrinkRight(Padding);
}

void BorderGlyph::Layout()
{
    HVFRectangle Frame, ChildBox, CaptionText, Caption;
    ComputeRectangles(Frame, ChildBox, CaptionText, Caption);
    PlaceChild(Child, ChildBox);
}

void BorderGlyph::Draw(HVFCanvas& Canvas)
{
    HVFRectangle Frame, ChildBox, CaptionText, Caption;
    ComputeRectangles(Frame, ChildBox, CaptionText, Caption);
    const HVRColor Background = HVFGetColorMetric(cmDefaultBackground);

    // The background round the child only: a drawable child paints its own.
    if (PushClip(Canvas, ClipExcludingDescendants))
        Canvas.FillRectangle(GetLocalBoundingBox(), Background);
    // The pop is due whatever PushClip returned. It restores only the canvas's own region, so
    // ApplyClip must follow, or the frame and caption would still be clipped to the background's
    // area.
    Canvas.PopClip();
    Canvas.ApplyClip();

    // The frame is drawn unbroken; filling the caption afterwards wipes the line where the text
    // stands.
    Canvas.DrawFrame(Frame, FrameStyle);
    if (HasCaption())
    {
        Canvas.FillRectangle(Caption, Background);
        Canvas.SetBackgroundColor(Background);
        Canvas.SetTextColor(HVFGetColorMetric(cmDefaultText));
        Canvas.SetFont(HVFGetFontMetric(fmLabel));
        Canvas.DrawSingleLineText(Label, CaptionText, 0, 0, true);
    }
}

void BorderGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    DrawableGlyph::HandleGenericMessage(Message, Phase);
    // Only the pass with Phase false is answered, and a message already handled keeps its handler.
    if (Phase or Message.IsHandled())
        return;
    if (HVFMnemonicQueryMessage* Query = dynamic_cast<HVFMnemonicQueryMessage*>(&Message))
        if (Query->MatchesMnemonic(Label))
            Query->SetHandlingGlyph(this);
}

// Style 3 is two sunken rings, so without margins the child stands two pixels in from each side.
SunkenBorderGlyph::SunkenBorderGlyph(Glyph* aChild) : BorderGlyph(aChild, HVString(), lpTopLeft, 0, 0, 3) {}
