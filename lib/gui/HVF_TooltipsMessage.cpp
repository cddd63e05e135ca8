/*
 * Keeps a glyph's answer to the tooltip query, with the standard delay and font standing in until
 * it sets its own.
 */
#include "lib/gui/HVF_TooltipsMessage.h"

#include "lib/gui/HVF_MessageRouter.h"
#include "lib/gui/HVF_Metrics.h"

HVFTooltipsMessage::HVFTooltipsMessage() : Delay(HVFGetTimeMetric(tmTooltipDelay)) {}

HVFMessageRouter& HVFTooltipsMessage::GetDefaultRouter()
{
    return HVFGetMouseMessageRouter();
}

void HVFTooltipsMessage::Reset()
{
    // The flags are cleared with the values, so a message sent again does not carry over the
    // position or font of an earlier answer.
    HVFGenericMessage::Reset();
    Text = HVString();
    Delay = HVFGetTimeMetric(tmTooltipDelay);
    Position = HVFPoint();
    PositionSet = false;
    Font = HVRConcreteFont();
    FontSet = false;
}

void HVFTooltipsMessage::SetPosition(const HVFPoint& aPosition)
{
    Position = aPosition;
    PositionSet = true;
}

void HVFTooltipsMessage::SetFont(const HVRConcreteFont& aFont)
{
    Font = aFont;
    FontSet = true;
}

HVRConcreteFont HVFTooltipsMessage::GetFont() const
{
    // The metric is read when asked for, since fonts exist only while the metrics are loaded.
    return FontSet ? Font : HVFGetFontMetric(fmTooltip);
}
