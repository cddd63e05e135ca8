/*
 * Turns pointer movement into the position of a bar by keeping the distance at which the bar was
 * grabbed. The constructor works out one pointer rectangle, which then serves both as the cursor
 * clip and as the length of the dotted bar. HVFRunSeparatorDrag runs a whole drag on a local
 * object and hands back a distance instead of a position.
 */
#include "lib/controls/HVF_SeparatorDragOperations.h"

#include "lib/gui/HVF_Metrics.h"

#include <algorithm>

HVFSeparatorDragOperation::HVFSeparatorDragOperation(bool aVertical, Glyph* aInitiatingGlyph,
                                                     HVFCoordinate aSeparatorPosition, HVFCoordinate aThickness,
                                                     const HVFRectangle& Limits,
                                                     const HVFSeparatorDragCallback& aCallback)
    : HVFDragOperation(aInitiatingGlyph), Vertical(aVertical), SeparatorPosition(aSeparatorPosition),
      Thickness(aThickness), Callback(aCallback)
{
    const HVFCoordinate StartMouse = Vertical ? GetStartPosition().X : GetStartPosition().Y;
    GrabOffset = StartMouse - SeparatorPosition;
    // The pointer keeps its grab offset from the bar, whose far edge must stay inside the limits.
    ClipRectangle = Limits;
    if (Vertical)
    {
        ClipRectangle.Origin.X += GrabOffset;
        // With limits from 100, extent 300, thickness 4 and a grab offset of 3, the pointer range
        // starts at 103 and is 297 wide. The last pointer position, 399, puts the bar at 396 to
        // 399, still inside. The clamp keeps limits narrower than the bar from giving a negative
        // extent.
        ClipRectangle.Extent.X = std::max(0L, ClipRectangle.Extent.X - (Thickness - 1));
    }
    else
    {
        ClipRectangle.Origin.Y += GrabOffset;
        ClipRectangle.Extent.Y = std::max(0L, ClipRectangle.Extent.Y - (Thickness - 1));
    }
    ClipRectangle = HVFRectangle::GetIntersection(ClipRectangle, HVFGetAreaMetric(amScreen));
}

HVFCoordinate HVFSeparatorDragOperation::GetSeparatorPosition() const
{
    return (Vertical ? GetCurrentPosition().X : GetCurrentPosition().Y) - GrabOffset;
}

void HVFSeparatorDragOperation::Cust_BuildFeedback(HVFDragOperationDrawingContext* Context)
{
    const HVFCoordinate Position = GetSeparatorPosition();
    if (Vertical)
        Context->AddFillDottedArea(Position, ClipRectangle.Origin.Y, Thickness, ClipRectangle.Extent.Y);
    else
        Context->AddFillDottedArea(ClipRectangle.Origin.X, Position, ClipRectangle.Extent.X, Thickness);
}

HVRCursor HVFSeparatorDragOperation::Cust_GetCursor()
{
    return HVFGetCursorMetric(Vertical ? cmResizePaneEWCursor : cmResizePaneNSCursor);
}

HVFRectangle HVFSeparatorDragOperation::Cust_GetCursorClipRectangle()
{
    return ClipRectangle;
}

void HVFSeparatorDragOperation::Cust_ReportResult(bool aCancelled)
{
    // Also called after a cancelled drag, with the last position, so the callback must look at the
    // flag.
    if (Callback)
        Callback(GetSeparatorPosition(), aCancelled);
}

HVFCoordinate HVFRunSeparatorDrag(bool Vertical, Glyph* aInitiatingGlyph, HVFCoordinate SeparatorPosition,
                                  HVFCoordinate Thickness, const HVFRectangle& Limits)
{
    const auto Run = [&](HVFSeparatorDragOperation& Drag) {
        Drag.Run();
        // The cancel test is needed because the position stays at its last value after a cancel.
        return Drag.IsCancelled() ? 0 : Drag.GetSeparatorPosition() - SeparatorPosition;
    };
    if (Vertical)
    {
        HVFVerticalSeparatorDragOperation Drag(aInitiatingGlyph, SeparatorPosition, Thickness, Limits);
        return Run(Drag);
    }
    HVFHorizontalSeparatorDragOperation Drag(aInitiatingGlyph, SeparatorPosition, Thickness, Limits);
    return Run(Drag);
}
