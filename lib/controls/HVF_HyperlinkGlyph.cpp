/*
 * Turns one line of text into a control that calls Activate when a mouse button or an activation
 * key is released over it. Each message handler passes the message to a base class first and acts
 * only if it comes back unhandled, so a base class can claim a message before the link does.
 * Measuring and drawing share one layout: a pixel of border round the text and an extra row for
 * the underline. Both ask the same virtual methods for the font and the underline, so a derived
 * class that overrides them keeps size and picture in step.
 */
#include "lib/controls/HVF_HyperlinkGlyph.h"

#include "lib/gdi/HVR_Cursor.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_URI.h"

#include <algorithm>

namespace {

bool IsActivationKey(const HVFKeyMessage& Message)
{
    return Message.KeyCode == ' ' or Message.KeyCode == kcReturn;
}

} // namespace

bool HyperlinkGlyph::GetUnderlineMode()
{
    return true;
}

HVRColor HyperlinkGlyph::Cust_GetBackgroundColor()
{
    return HVFGetColorMetric(cmHyperlinkBackground);
}

HVRColor HyperlinkGlyph::Cust_GetTextColor()
{
    return HVFGetColorMetric(cmHyperlinkText);
}

const HVRConcreteFont& HyperlinkGlyph::Cust_GetFont()
{
    return HVFGetFontMetric(fmLabel);
}

void HyperlinkGlyph::ComputeDesiredSize()
{
    const HVFPoint Extent = HVFMeasureTextOnScreen(Cust_GetFont(), Text.IsNull() ? HVString(" ") : Text);
    // A text of 60 by 13 pixels asks for 62 by 16 with the underline and 62 by 15 without it.
    const HVFPoint Size(Extent.X + 2, Extent.Y + 2 + (GetUnderlineMode() ? 1 : 0));
    DesiredSize = HVFDesiredSize(Size, Size, Size);
}

void HyperlinkGlyph::Draw(HVFCanvas& Canvas)
{
    const HVFRectangle Box = GetLocalBoundingBox();
    const bool Enabled = IsEnabled();
    const HVRColor TextColor = Enabled ? Cust_GetTextColor() : HVFGetColorMetric(cmDefaultText);
    Canvas.SetFont(Cust_GetFont());
    Canvas.SetTextColor(TextColor);
    Canvas.SetBackgroundColor(Cust_GetBackgroundColor());
    Canvas.FillRectangle(Box, Cust_GetBackgroundColor());
    Canvas.SetTransparentBackground(true);
    // A box smaller than its border would give a negative extent, so both are held at 0.
    Canvas.DrawTextInRectangle(Text, 1, 1, std::max(0L, Box.Extent.X - 2), std::max(0L, Box.Extent.Y - 2), 0, 0);
    Canvas.SetTransparentBackground(false);
    if (Canvas.IsOnFocusPath())
        Canvas.DrawFocusRectangle(0, 0, Box.Extent.X, Box.Extent.Y, TextColor, Cust_GetBackgroundColor());
    if (GetUnderlineMode() and Enabled)
    {
        Canvas.SetPenColor(TextColor);
        Canvas.SetPenStyle(HVFCanvas::psSolid);
        // In a box 16 high the line lies on row 14, just under a text of 13 rows that starts at
        // row 1.
        const long Y = std::max(0L, Box.Extent.Y - 2);
        Canvas.DrawLine(0, Y, Box.Extent.X, Y);
    }
}

// The press is taken without the focus that controls take on a click.
void HyperlinkGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    DrawableGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (not Message.IsHandled() and IsEnabled())
        Message.SetHandled();
}

void HyperlinkGlyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftUpMouseMessage(Message, Phase);
    if (Message.IsHandled() or not IsEnabled())
        return;
    // Marked before Activate runs, so the message is already claimed whatever Activate does.
    Message.SetHandled();
    Activate();
}

void HyperlinkGlyph::HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleSetCursorMouseMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    HVRSetCursor(HVFGetCursorMetric(cmPointingHandCursor));
    Message.SetHandled();
}

void HyperlinkGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ControlGlyph::HandleDownKeyMessage(Message, Phase);
    if (not Message.IsHandled() and IsEnabled() and IsActivationKey(Message))
        Message.SetHandled();
}

void HyperlinkGlyph::HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase)
{
    ControlGlyph::HandleUpKeyMessage(Message, Phase);
    if (Message.IsHandled() or not IsEnabled() or not IsActivationKey(Message))
        return;
    Message.SetHandled();
    Activate();
}

void URLLinkGlyph::Activate()
{
    HVAbsoluteURI(URIText, 0).OpenWithShell();
}
