// Moving a box (windows, workspace items) and sizing a box by one edge or corner. The pointer is confined so that
// the box never leaves its bounds and a sized box never gets smaller than its minimum; a dotted frame follows the
// pointer; the result goes to the callback. All coordinates are screen coordinates. The current rectangle follows
// the pointer only as feedback is built, so a drag ended without a move reports the starting rectangle.
#pragma once

#include "lib/controls/HVF_DragOperation.h"

#include "lib/core/HV_Functor.h"

// (X, Y, width, height, cancelled)
using HVFRectangleDragCallback = HVFunctor<void(HVFCoordinate, HVFCoordinate, HVFCoordinate, HVFCoordinate, bool)>;

// What moving and sizing share: the bounds, the dotted frame, the pointer clip and the result.
class HVFRectangleDragOperation : public HVFDragOperation
{
public:
    const HVFRectangle& GetCurrentRectangle() const { return CurrentRectangle; }

protected:
    HVFRectangleDragOperation(Glyph* aInitiatingGlyph, const HVFRectangle& Rectangle, HVFCoordinate aThicknessX,
                              HVFCoordinate aThicknessY, const HVFRectangle& aBounds,
                              const HVFRectangleDragCallback& aCallback);

    // The rectangle for the current pointer position.
    virtual HVFRectangle FollowPointer() = 0;

    void Cust_BuildFeedback(HVFDragOperationDrawingContext* Context) override;
    HVFRectangle Cust_GetCursorClipRectangle() override;
    void Cust_ReportResult(bool aCancelled) override;

    const HVFRectangle& GetStartingRectangle() const { return StartingRectangle; }
    const HVFRectangle& GetBounds() const { return Bounds; }
    void SetClipRectangle(const HVFRectangle& R) { ClipRectangle = R; }

private:
    HVFRectangle StartingRectangle;
    HVFRectangle CurrentRectangle;
    HVFRectangle Bounds;
    HVFCoordinate ThicknessX;
    HVFCoordinate ThicknessY;
    HVFRectangle ClipRectangle;
    HVFRectangleDragCallback Callback;
};

class HVFRectangleLocationDragOperation : public HVFRectangleDragOperation
{
public:
    HVFRectangleLocationDragOperation(Glyph* aInitiatingGlyph, const HVFRectangle& Rectangle,
                                      HVFCoordinate aThicknessX, HVFCoordinate aThicknessY,
                                      const HVFRectangle& aBounds, const HVFRectangleDragCallback& aCallback = {});

protected:
    HVFRectangle FollowPointer() override;

private:
    // The pointer position at construction minus the starting origin.
    HVFPoint GrabOffset;
};

class HVFRectangleSizeDragOperation : public HVFRectangleDragOperation
{
public:
    // Edge codes, clockwise from the top-left corner.
    enum
    {
        ecTopLeft = 0,
        ecTop = 1,
        ecTopRight = 2,
        ecRight = 3,
        ecBottomRight = 4,
        ecBottom = 5,
        ecBottomLeft = 6,
        ecLeft = 7
    };

    // A minimum larger than the rectangle is reduced to the rectangle's size: the box may grow but not shrink.
    HVFRectangleSizeDragOperation(Glyph* aInitiatingGlyph, const HVFRectangle& Rectangle, unsigned aEdgeCode,
                                  HVFCoordinate aThicknessX, HVFCoordinate aThicknessY, HVFCoordinate MinimumWidth,
                                  HVFCoordinate MinimumHeight, const HVFRectangle& aBounds,
                                  const HVFRectangleDragCallback& aCallback = {});

    // The edge code of (PX, PY) in the border of R, whose corner zones are CornerX wide and CornerY high. A point
    // in the middle zone, which bands wider than the corners and sizing started from the keyboard reach, takes
    // the nearest edge.
    static unsigned GetEdgeCode(const HVFRectangle& R, HVFCoordinate CornerX, HVFCoordinate CornerY, HVFCoordinate PX,
                                HVFCoordinate PY);
    // The resize cursor of an edge code; the default cursor for any other value.
    static HVRCursor GetCursorOfEdge(unsigned EdgeCode);

protected:
    HVFRectangle FollowPointer() override;
    HVRCursor Cust_GetCursor() override;

private:
    // The rectangle along one axis as a linear map of the pointer's coordinate M on that axis:
    // start = M StartFactor + StartOffset, length = M LengthFactor + LengthOffset.
    struct AxisMap
    {
        HVFCoordinate StartOffset = 0, StartFactor = 0, LengthOffset = 0, LengthFactor = 0;
    };

    // The map of one axis, read through Of, for the edge in Zone on it (0 the low edge, 1 none, 2 the high one,
    // as GetEdgeCode's zones); a moving edge narrows the pointer's range [Low, High] on the axis.
    template <class Axis>
    static AxisMap MapAxis(int Zone, const HVFRectangle& R, HVFPoint P, HVFCoordinate Minimum, const HVFRectangle& B,
                           HVFCoordinate& Low, HVFCoordinate& High, Axis Of);

    unsigned EdgeCode;
    AxisMap MapX, MapY;
};
