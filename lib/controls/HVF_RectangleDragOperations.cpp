/*
 * Turns pointer positions into the rectangle of a box being moved or sized. The constructors do
 * the confining: from the pointer position at construction they work out which pointer positions
 * keep the box legal and store them as the clip rectangle. Each feedback pass then asks
 * FollowPointer for the box, stores it and draws it, and the final report hands over the last
 * stored one. FollowPointer itself clamps nothing, so the limits hold only while the pointer stays
 * inside the clip rectangle.
 */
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

// Besides drawing, this is the step that updates CurrentRectangle, so what the callback later
// receives is the box of the last feedback pass.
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
    // A cancelled drag reports the last box too, not the starting one, so the receiver has to look
    // at the flag. The callback is optional and may be empty.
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
    // The origins the box may take. The 1 makes the last fitting origin count: in bounds 1000 wide
    // from 0, a box 200 wide gets an extent of 801, origins 0 to 800.
    const HVFRectangle AllowedOrigins(aBounds.Origin.X, aBounds.Origin.Y, aBounds.Extent.X - Rectangle.Extent.X + 1,
                                      aBounds.Extent.Y - Rectangle.Extent.Y + 1);
    const HVFPoint Cursor = HVRGetCursorPosition();
    GrabOffset = HVFPoint(Cursor.X - Rectangle.Origin.X, Cursor.Y - Rectangle.Origin.Y);
    // Adding the grab offset turns allowed origins into allowed pointer positions. FollowPointer
    // subtracts the same offset, so the two must stay in step.
    SetClipRectangle(HVFRectangle::GetIntersection(AllowedOrigins.OffsetBy(GrabOffset), HVFGetAreaMetric(amScreen)));
}

HVFRectangle HVFRectangleLocationDragOperation::FollowPointer()
{
    const HVFPoint& Mouse = GetCurrentPosition();
    return HVFRectangle(HVFPoint(Mouse.X - GrabOffset.X, Mouse.Y - GrabOffset.Y), GetStartingRectangle().Extent);
}

// ---- Sizing -------------------------------------------------------------------------------------------------

namespace {

HVFCoordinate XOf(const HVFPoint& P) { return P.X; }
HVFCoordinate YOf(const HVFPoint& P) { return P.Y; }

// The edge codes by the zones of a rectangle's border, [vertical][horizontal]: 0 the low end of the axis (left,
// top), 1 the middle, 2 the high end.
const unsigned EdgeCodesByZone[3][3] = {
    {HVFRectangleSizeDragOperation::ecTopLeft, HVFRectangleSizeDragOperation::ecTop,
     HVFRectangleSizeDragOperation::ecTopRight},
    {HVFRectangleSizeDragOperation::ecLeft, 0, HVFRectangleSizeDragOperation::ecRight},
    {HVFRectangleSizeDragOperation::ecBottomLeft, HVFRectangleSizeDragOperation::ecBottom,
     HVFRectangleSizeDragOperation::ecBottomRight}};

// The zones of an edge code on the two axes.
void GetZonesOfEdge(unsigned EdgeCode, int& XZone, int& YZone)
{
    // An unknown code keeps zone 1 on both axes, and then no edge moves.
    XZone = YZone = 1;
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 3; ++X)
            if ((X != 1 or Y != 1) and EdgeCodesByZone[Y][X] == EdgeCode)
            {
                XZone = X;
                YZone = Y;
            }
}

} // namespace

template <class Axis>
HVFRectangleSizeDragOperation::AxisMap
HVFRectangleSizeDragOperation::MapAxis(int Zone, const HVFRectangle& R, HVFPoint P, HVFCoordinate Minimum,
                                       const HVFRectangle& B, HVFCoordinate& Low, HVFCoordinate& High, Axis Of)
{
    // Starts as a constant map: with both factors 0, the edges ignore the pointer. Zone 1 returns
    // it unchanged and leaves Low and High alone.
    AxisMap Map{Of(R.Origin), 0, Of(R.Extent), 0};
    // The pointer's range: the moving edge stops at the bounds and before the box gets below its minimum.
    if (Zone == 2)
    {
        // The high edge keeps its distance to the pointer. For a box from 100, 50 long, grabbed at
        // 148, the offset is -98; with a minimum of 20 and bounds from 0 to 400, the pointer may
        // go from 118 (length 20) to 398 (length 300, ending at 400).
        Map.LengthOffset = Of(R.Extent) - Of(P);
        Map.LengthFactor = 1;
        Low = Minimum - Map.LengthOffset;
        High = Of(B.Origin) + Of(B.Extent) - Map.LengthOffset - Of(R.Origin);
    }
    else if (Zone == 0)
    {
        // The start follows the pointer and the length shrinks by as much, so the high end stays
        // put. The same box grabbed at 102 gets offsets -2 and 152; the pointer may go from 2
        // (start 0, length 150) to 132 (start 130, length 20), and the end stays at 150.
        Map.StartOffset = Of(R.Origin) - Of(P);
        Map.StartFactor = 1;
        Map.LengthOffset = Of(R.Extent) + Of(P);
        Map.LengthFactor = -1;
        Low = Of(B.Origin) - Map.StartOffset;
        High = Map.LengthOffset - Minimum;
    }
    return Map;
}

HVFRectangleSizeDragOperation::HVFRectangleSizeDragOperation(Glyph* aInitiatingGlyph, const HVFRectangle& R,
                                                             unsigned aEdgeCode, HVFCoordinate aThicknessX,
                                                             HVFCoordinate aThicknessY, HVFCoordinate MinimumWidth,
                                                             HVFCoordinate MinimumHeight, const HVFRectangle& B,
                                                             const HVFRectangleDragCallback& aCallback)
    : HVFRectangleDragOperation(aInitiatingGlyph, R, aThicknessX, aThicknessY, B, aCallback), EdgeCode(aEdgeCode)
{
    const HVFPoint P = HVRGetCursorPosition();
    const HVFRectangle& Screen = HVFGetAreaMetric(amScreen);
    // An axis whose edges stay lets the pointer go anywhere on the screen.
    HVFCoordinate Left = Screen.Origin.X, Top = Screen.Origin.Y;
    HVFCoordinate Right = Screen.Origin.X + Screen.Extent.X, Bottom = Screen.Origin.Y + Screen.Extent.Y;
    int XZone = 1, YZone = 1;
    GetZonesOfEdge(EdgeCode, XZone, YZone);
    // With a minimum of 100 and a box 60 wide, 60 is used. For the right edge the lower limit is
    // then the grab position itself, so the edge can only move outwards.
    MapX = MapAxis(XZone, R, P, std::min(MinimumWidth, R.Extent.X), B, Left, Right, XOf);
    MapY = MapAxis(YZone, R, P, std::min(MinimumHeight, R.Extent.Y), B, Top, Bottom, YOf);
    const HVFRectangle Range(Left, Top, Right - Left + 1, Bottom - Top + 1);
    // The limits are inclusive, hence the 1 in the extents above; the screen cuts off the surplus
    // pixel on an axis that stays. Intersecting with the bounds confines the pointer to them on
    // such an axis as well.
    SetClipRectangle(HVFRectangle::GetIntersection(HVFRectangle::GetIntersection(Range, Screen), B));
}

HVFRectangle HVFRectangleSizeDragOperation::FollowPointer()
{
    const HVFPoint& M = GetCurrentPosition();
    return HVFRectangle(M.X * MapX.StartFactor + MapX.StartOffset, M.Y * MapY.StartFactor + MapY.StartOffset,
                        M.X * MapX.LengthFactor + MapX.LengthOffset, M.Y * MapY.LengthFactor + MapY.LengthOffset);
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
        // With a start of 100, a length of 50 and a corner of 10, positions below 110 give 0, 110
        // to 139 give 1, and 140 upwards give 2. Points outside the box fall into the end zones,
        // and where the corners of a small box overlap, the low one wins.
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
        // In a 100 by 60 box at 0, 0 the point 50, 40 is 50, 49, 40 and 19 pixels from left,
        // right, top and bottom, so it takes the bottom edge.
        return Nearest == ToLeft ? ecLeft : Nearest == ToTop ? ecTop : Nearest == ToRight ? ecRight : ecBottom;
    }
    // The centre cell is never read here, as the middle zone has returned above.
    return EdgeCodesByZone[YCode][XCode];
}
