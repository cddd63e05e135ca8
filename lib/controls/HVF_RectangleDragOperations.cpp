#include "lib/controls/HVF_RectangleDragOperations.h"

#include "lib/gui/HVF_Metrics.h"

#include <algorithm>

// ---- Shared -------------------------------------------------------------------------------------------------

HVFRectangleDragOperation::HVFRectangleDragOperation(Glyph* aInitiatingGlyph, const HVFRectangle& Rectangle,
                                                     HVFCoordinate aThicknessX, HVFCoordinate aThicknessY,
                                                     const HVFRectangle& aBounds,
                                                     const HVFRectangleDragCallback& aCallback)
    : HVFDragOperation(aInitiatingGlyph), StartingRectangle(Rectangle), CurrentRectangle(Rectangle), Bounds(aBounds),
      ThicknessX(aThicknessX), ThicknessY(aThicknessY), Callback(aCallback)
{
}

void HVFRectangleDragOperation::Cust_BuildFeedback(HVFDragOperationDrawingContext* Context)
{
    Context->AddClip(Bounds);
    CurrentRectangle = FollowPointer();
    Context->AddDottedFrame(CurrentRectangle, ThicknessX, ThicknessY);
}

HVFRectangle HVFRectangleDragOperation::Cust_GetCursorClipRectangle()
{
    return ClipRectangle;
}

void HVFRectangleDragOperation::Cust_ReportResult(bool aCancelled)
{
    if (Callback)
        Callback(CurrentRectangle.Origin.X, CurrentRectangle.Origin.Y, CurrentRectangle.Extent.X,
                 CurrentRectangle.Extent.Y, aCancelled);
}

// ---- Moving -------------------------------------------------------------------------------------------------

HVFRectangleLocationDragOperation::HVFRectangleLocationDragOperation(Glyph* aInitiatingGlyph,
                                                                     const HVFRectangle& Rectangle,
                                                                     HVFCoordinate aThicknessX,
                                                                     HVFCoordinate aThicknessY,
                                                                     const HVFRectangle& aBounds,
                                                                     const HVFRectangleDragCallback& aCallback)
    : HVFRectangleDragOperation(aInitiatingGlyph, Rectangle, aThicknessX, aThicknessY, aBounds, aCallback)
{
    const HVFRectangle AllowedOrigins(aBounds.Origin.X, aBounds.Origin.Y, aBounds.Extent.X - Rectangle.Extent.X + 1,
                                      aBounds.Extent.Y - Rectangle.Extent.Y + 1);
    const HVFPoint Cursor = HVRGetCursorPosition();
    GrabOffset = HVFPoint(Cursor.X - Rectangle.Origin.X, Cursor.Y - Rectangle.Origin.Y);
    SetClipRectangle(HVFRectangle::GetIntersection(AllowedOrigins.OffsetBy(GrabOffset), HVFGetAreaMetric(amScreen)));
}

HVFRectangle HVFRectangleLocationDragOperation::FollowPointer()
{
    const HVFPoint& Mouse = GetCurrentPosition();
    return HVFRectangle(HVFPoint(Mouse.X - GrabOffset.X, Mouse.Y - GrabOffset.Y), GetStartingRectangle().Extent);
}

// ---- Sizing -------------------------------------------------------------------------------------------------

HVFRectangleSizeDragOperation::HVFRectangleSizeDragOperation(Glyph* aInitiatingGlyph, const HVFRectangle& R,
                                                             unsigned aEdgeCode, HVFCoordinate aThicknessX,
                                                             HVFCoordinate aThicknessY, HVFCoordinate MinimumWidth,
                                                             HVFCoordinate MinimumHeight, const HVFRectangle& B,
                                                             const HVFRectangleDragCallback& aCallback)
    : HVFRectangleDragOperation(aInitiatingGlyph, R, aThicknessX, aThicknessY, B, aCallback), EdgeCode(aEdgeCode)
{
    const HVFPoint P = HVRGetCursorPosition();
    MinimumWidth = std::min(MinimumWidth, R.Extent.X);
    MinimumHeight = std::min(MinimumHeight, R.Extent.Y);
    const HVFRectangle& Screen = HVFGetAreaMetric(amScreen);
    OX = R.Origin.X;
    OY = R.Origin.Y;
    OW = R.Extent.X;
    OH = R.Extent.Y;
    // The pointer's range: each moving edge stops at the bounds and before the box gets below its minimum.
    HVFCoordinate Left = Screen.Origin.X, Top = Screen.Origin.Y;
    HVFCoordinate Right = Screen.Origin.X + Screen.Extent.X, Bottom = Screen.Origin.Y + Screen.Extent.Y;
    switch (EdgeCode)
    {
    case ecTopRight:
    case ecRight:
    case ecBottomRight:
        OW = R.Extent.X - P.X;
        FW = 1;
        Left = MinimumWidth - OW;
        Right = B.Origin.X + B.Extent.X - OW - R.Origin.X;
        break;
    case ecTopLeft:
    case ecBottomLeft:
    case ecLeft:
        OX = R.Origin.X - P.X;
        FX = 1;
        OW = R.Extent.X + P.X;
        FW = -1;
        Left = B.Origin.X - OX;
        Right = OW - MinimumWidth;
        break;
    default:
        break;
    }
    switch (EdgeCode)
    {
    case ecTopLeft:
    case ecTop:
    case ecTopRight:
        OY = R.Origin.Y - P.Y;
        FY = 1;
        OH = R.Extent.Y + P.Y;
        FH = -1;
        Top = B.Origin.Y - OY;
        Bottom = OH - MinimumHeight;
        break;
    case ecBottomRight:
    case ecBottom:
    case ecBottomLeft:
        OH = R.Extent.Y - P.Y;
        FH = 1;
        Top = MinimumHeight - OH;
        Bottom = B.Origin.Y + B.Extent.Y - OH - R.Origin.Y;
        break;
    default:
        break;
    }
    const HVFRectangle Range(Left, Top, Right - Left + 1, Bottom - Top + 1);
    SetClipRectangle(HVFRectangle::GetIntersection(HVFRectangle::GetIntersection(Range, Screen), B));
}

HVFRectangle HVFRectangleSizeDragOperation::FollowPointer()
{
    const HVFPoint& M = GetCurrentPosition();
    return HVFRectangle(M.X * FX + OX, M.Y * FY + OY, M.X * FW + OW, M.Y * FH + OH);
}

HVRCursor HVFRectangleSizeDragOperation::Cust_GetCursor()
{
    return GetCursorOfEdge(EdgeCode);
}

HVRCursor HVFRectangleSizeDragOperation::GetCursorOfEdge(unsigned EdgeCode)
{
    switch (EdgeCode)
    {
    case ecTopLeft:
    case ecBottomRight:
        return HVFGetCursorMetric(cmResizeNWSECursor);
    case ecTop:
    case ecBottom:
        return HVFGetCursorMetric(cmResizeNSCursor);
    case ecTopRight:
    case ecBottomLeft:
        return HVFGetCursorMetric(cmResizeNESWCursor);
    case ecRight:
    case ecLeft:
        return HVFGetCursorMetric(cmResizeEWCursor);
    default:
        return HVFGetCursorMetric(cmDefaultCursor);
    }
}

unsigned HVFRectangleSizeDragOperation::GetEdgeCode(const HVFRectangle& R, HVFCoordinate CornerX,
                                                    HVFCoordinate CornerY, HVFCoordinate PX, HVFCoordinate PY)
{
    const auto ZoneOf = [](HVFCoordinate P, HVFCoordinate Start, HVFCoordinate Length, HVFCoordinate Corner) {
        return P < Start + Corner ? 0 : P < Start + Length - Corner ? 1 : 2;
    };
    const int XCode = ZoneOf(PX, R.Origin.X, R.Extent.X, CornerX);
    const int YCode = ZoneOf(PY, R.Origin.Y, R.Extent.Y, CornerY);
    if (XCode == 1 and YCode == 1)
    {
        // The middle: the edge the point is nearest to, the left and top edges first on a tie.
        const HVFCoordinate ToLeft = PX - R.Origin.X, ToRight = R.Origin.X + R.Extent.X - 1 - PX;
        const HVFCoordinate ToTop = PY - R.Origin.Y, ToBottom = R.Origin.Y + R.Extent.Y - 1 - PY;
        const HVFCoordinate Nearest = std::min(std::min(ToLeft, ToRight), std::min(ToTop, ToBottom));
        return Nearest == ToLeft ? ecLeft : Nearest == ToTop ? ecTop : Nearest == ToRight ? ecRight : ecBottom;
    }
    static const unsigned Codes[3][3] = {{ecTopLeft, ecTop, ecTopRight}, {ecLeft, 0, ecRight},
                                         {ecBottomLeft, ecBottom, ecBottomRight}};
    return Codes[YCode][XCode];
}
