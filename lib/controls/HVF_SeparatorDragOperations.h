// Dragging a separator: a vertical bar moved left and right (panes side by side, grid column borders) or a
// horizontal bar moved up and down (stacked panes, grid row borders). The pointer is confined so that the bar
// stays within its limits; a dotted bar follows it; the new position goes to the callback and stays readable
// after Run. All coordinates are screen coordinates.
#pragma once

#include "lib/controls/HVF_DragOperation.h"

#include "lib/core/HV_Functor.h"

// (new position, cancelled)
using HVFSeparatorDragCallback = HVFunctor<void(HVFCoordinate, bool)>;

// What the two directions share; Vertical bars move along X, horizontal ones along Y.
class HVFSeparatorDragOperation : public HVFDragOperation
{
public:
    // The position of the latest mouse message minus the grab offset: the starting position until the mouse
    // moves, and the last position also after a cancelled drag (callers decide whether to use it).
    HVFCoordinate GetSeparatorPosition() const;

protected:
    // Limits: the bar's leading edge stays between their start and their end minus the thickness.
    HVFSeparatorDragOperation(bool aVertical, Glyph* aInitiatingGlyph, HVFCoordinate aSeparatorPosition,
                              HVFCoordinate aThickness, const HVFRectangle& Limits,
                              const HVFSeparatorDragCallback& aCallback);

    void Cust_BuildFeedback(HVFDragOperationDrawingContext* Context) override;
    HVRCursor Cust_GetCursor() override;
    HVFRectangle Cust_GetCursorClipRectangle() override;
    void Cust_ReportResult(bool aCancelled) override;

private:
    bool Vertical;
    HVFCoordinate SeparatorPosition;
    HVFCoordinate Thickness;
    HVFCoordinate GrabOffset;
    HVFRectangle ClipRectangle;
    HVFSeparatorDragCallback Callback;
};

class HVFVerticalSeparatorDragOperation : public HVFSeparatorDragOperation
{
public:
    HVFVerticalSeparatorDragOperation(Glyph* aInitiatingGlyph, HVFCoordinate SeparatorX, HVFCoordinate aThickness,
                                      const HVFRectangle& Limits, const HVFSeparatorDragCallback& aCallback = {})
        : HVFSeparatorDragOperation(true, aInitiatingGlyph, SeparatorX, aThickness, Limits, aCallback)
    {
    }
};

class HVFHorizontalSeparatorDragOperation : public HVFSeparatorDragOperation
{
public:
    HVFHorizontalSeparatorDragOperation(Glyph* aInitiatingGlyph, HVFCoordinate SeparatorY, HVFCoordinate aThickness,
                                        const HVFRectangle& Limits, const HVFSeparatorDragCallback& aCallback = {})
        : HVFSeparatorDragOperation(false, aInitiatingGlyph, SeparatorY, aThickness, Limits, aCallback)
    {
    }
};

// Runs a drag of a vertical separator (moved along X) or a horizontal one to its end and returns the distance it
// moved: 0 when it was cancelled, with Escape or otherwise, so that whatever it sizes stays as it was.
HVFCoordinate HVFRunSeparatorDrag(bool Vertical, Glyph* aInitiatingGlyph, HVFCoordinate SeparatorPosition,
                                  HVFCoordinate Thickness, const HVFRectangle& Limits);
