/*
 * Computes a tooltip window's screen rectangle purely from the sizes and positions passed in,
 * adding the margin round the text.
 */
#include "lib/framework/HVF_TooltipPlacement.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

HVFPoint HVFGetTooltipMargin()
{
    const HVFPoint Spacing = HVFGetSizeMetric(smSpacing2);
    const HVFPoint Frame = HVFCanvas::GetFrameThickness(HVFTooltipFrameStyle);
    return HVFPoint(Spacing.X + Frame.X, Spacing.Y + Frame.Y);
}

HVFRectangle HVFPlaceTooltip(const HVFTooltipPlacementInputs& Inputs)
{
    HVFRectangle Tooltip;
    Tooltip.Extent = HVFPoint(Inputs.TextExtent.X + 2 * Inputs.Margin.X, Inputs.TextExtent.Y + 2 * Inputs.Margin.Y);

    if (not(Inputs.RequestedPosition == HVFTooltipAtPointer))
    {
        Tooltip.Origin = HVFPoint(Inputs.RequestedPosition.X - Inputs.Margin.X,
                                  Inputs.RequestedPosition.Y - Inputs.Margin.Y);
        return Tooltip;
    }

    HVFRectangle AroundCursor;
    AroundCursor.Origin = HVFPoint(Inputs.PointerPosition.X - Inputs.CursorSize.X,
                                   Inputs.PointerPosition.Y - Inputs.CursorSize.Y);
    AroundCursor.Extent = HVFPoint(2 * Inputs.CursorSize.X, 2 * Inputs.CursorSize.Y);

    Tooltip.Origin.X = AroundCursor.GetCenter().X - Tooltip.Extent.X / 2;
    // With the pointer at Y 100, a cursor 32 high and a spacing of 2, the square spans 68 to 132
    // and the tooltip's top is 130.
    Tooltip.Origin.Y = AroundCursor.GetBottomLeft().Y - Inputs.Spacing.Y;
    // In the same example a tooltip 20 high that does not fit below gets its top at 68 + 2 - 20 =
    // 50.
    if (Tooltip.GetBottomLeft().Y > Inputs.Screen.GetBottomLeft().Y)
        Tooltip.Origin.Y = AroundCursor.Origin.Y + Inputs.Spacing.Y - Tooltip.Extent.Y;
    Tooltip.MoveInside(Inputs.Screen);
    return Tooltip;
}
