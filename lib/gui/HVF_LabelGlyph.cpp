/*
 * Measures and paints one line of text, and offers the whole text as a tooltip when it is cut.
 * Each of these jobs asks the virtual getters anew for text, font, margin and alignment, so an
 * override takes effect without being registered anywhere. The getters must agree between
 * measuring and drawing, because the box comes from the first and the text is placed by the
 * second.
 */
#include "lib/gui/HVF_LabelGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_TooltipsMessage.h"

HVFPoint HVFMeasureTextOnScreen(const HVRConcreteFont& Font, const HVString& Text)
{
    HVR_DeviceContext ScreenDC = HVFGetScreenDC();
    return Font.GetTextExtent(Text, ScreenDC.GetHDC());
}

HVString LabelGlyph::GetText()
{
    return HVString();
}

HVRConcreteFont LabelGlyph::GetFont()
{
    return HVFGetFontMetric(fmLabel);
}

HVRColor LabelGlyph::GetBackgroundColor()
{
    return HVFGetColorMetric(cmDefaultBackground);
}

HVRColor LabelGlyph::GetTextColor()
{
    return HVFGetColorMetric(cmDefaultText);
}

HVFPoint LabelGlyph::GetMargin()
{
    return HVFPoint(0, 0);
}

int LabelGlyph::GetHorizontalAlignment()
{
    return 0;
}

int LabelGlyph::GetVerticalAlignment()
{
    return 0;
}

bool LabelGlyph::IsHorizontallyStretchable()
{
    return true;
}

bool LabelGlyph::IsVerticallyStretchable()
{
    return false;
}

void LabelGlyph::ComputeDesiredSize()
{
    HVString Text = GetText();
    // Only this local copy is replaced; Draw and the tooltip still see the text as GetText returns
    // it.
    if (Text.IsNull())
        Text = " ";
    const HVFPoint Margin = GetMargin();
    const HVFPoint Extent = HVFMeasureTextOnScreen(GetFont(), Text);
    const HVFPoint Size(Extent.X + 2 * Margin.X, Extent.Y + 2 * Margin.Y);
    // The same size three times leaves all flexibility to the two stretch calls below.
    DesiredSize = HVFDesiredSize(Size, Size, Size);
    if (IsHorizontallyStretchable())
        DesiredSize.MakeStretchableX();
    if (IsVerticallyStretchable())
        DesiredSize.MakeStretchableY();
}

void LabelGlyph::Draw(HVFCanvas& Canvas)
{
    const HVRColor Background = GetBackgroundColor();
    Canvas.SetFont(GetFont());
    Canvas.SetTextColor(GetTextColor());
    Canvas.SetBackgroundColor(Background);
    HVFRectangle Box = GetLocalBoundingBox();
    // Filled before the margins are taken off, so that they are painted too. The text can then be
    // drawn transparently over it.
    Canvas.FillRectangle(Box, Background);
    Canvas.SetTransparentBackground(true);
    const HVFPoint Margin = GetMargin();
    Box.Deflate(Margin.X, Margin.Y);
    Canvas.DrawTextInRectangle(GetText(), Box.Origin.X, Box.Origin.Y, Box.Extent.X, Box.Extent.Y,
                               GetHorizontalAlignment(), GetVerticalAlignment());
    // Draw leaves the canvas opaque whatever the mode was on entry.
    Canvas.SetTransparentBackground(false);
}

void LabelGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    DrawableGlyph::HandleGenericMessage(Message, Phase);
    // The base class goes first and may have handled the message; answering again would trip the
    // assertion in SetHandled.
    if (not Phase or Message.IsHandled())
        return;
    // All generic queries arrive at this handler, so the cast picks out the tooltip query and lets
    // the others pass.
    if (HVFTooltipsMessage* Tooltip = dynamic_cast<HVFTooltipsMessage*>(&Message))
        AnswerTooltipQuery(*Tooltip, GetCursorPosition());
}

void LabelGlyph::AnswerTooltipQuery(HVFTooltipsMessage& Message, const HVFPoint& MouseLocal)
{
    const HVString Text = GetText();
    if (Text.IsNull())
        return;
    const HVRConcreteFont Font = GetFont();
    const HVFPoint Extent = HVFMeasureTextOnScreen(Font, Text);
    HVFRectangle Available = GetLocalBoundingBox();
    const HVFPoint Margin = GetMargin();
    Available.Deflate(Margin.X, Margin.Y);
    HVFRectangle Shown(HVFPoint(0, 0), Extent);
    Shown.AlignWithin(Available, GetHorizontalAlignment(), GetVerticalAlignment(), 1);
    // Alignment can leave Shown narrower than the text, which is how a cut is recognised: a text
    // 120 wide showing 80 gets a tooltip, one showing its full 60 does not. Only widths are
    // compared, so a text cut in height alone gets none.
    if (not Shown.ContainsPoint(MouseLocal) or Extent.X <= Shown.Extent.X)
        return;
    Message.SetText(Text);
    Message.SetDelay(HVFGetTimeMetric(tmShortTooltipDelay));
    // Shown is in glyph-local coordinates, while the tooltip is placed on the screen.
    Message.SetPosition(GlyphToScreenCoords(Shown.Origin));
    Message.SetFont(Font);
    Message.SetHandled();
}

HVString StoredLabelGlyph::GetText()
{
    return Text;
}

void StoredLabelGlyph::SetText(const HVString& aText)
{
    Text = aText;
    Invalidate();
}

int InlineStoredLabelGlyph::GetVerticalAlignment()
{
    return 1;
}

// Overrides the base's true, so ComputeDesiredSize keeps the width at the text plus its margins.
bool InlineStoredLabelGlyph::IsHorizontallyStretchable()
{
    return false;
}
