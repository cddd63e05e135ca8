#include "lib/controls/HVF_WindowDrags.h"

#include "lib/controls/HVF_RectangleDragOperations.h"

#include "lib/gdi/HVR_Cursor.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"
#include "lib/gui/HVF_WindowDragService.h"

namespace {

// The drag's result: the window moves once, after the drag, unless it was cancelled.
class WindowPlacer
{
public:
    explicit WindowPlacer(HVFWindow& aWindow) : Window(aWindow) {}
    void Place(HVFCoordinate X, HVFCoordinate Y, HVFCoordinate Width, HVFCoordinate Height, bool Cancelled)
    {
        if (not Cancelled)
            Window.Move(HVFRectangle(X, Y, Width, Height), true);
    }

private:
    HVFWindow& Window;
};

class WindowDrags : public HVFWindowDragService
{
public:
    void BeginPositionDrag(HVFWindow& Window) override { HVFBeginWindowPositionDrag(Window); }
    void BeginSizeDrag(HVFWindow& Window) override { HVFBeginWindowSizeDrag(Window); }
};

} // namespace

HVFRectangle HVFGetWindowMoveBounds(const HVFRectangle& WindowRectangle, const HVFRectangle& WorkArea)
{
    // 16 pixels stay inside on the left, right and bottom; the top edge, and with it the caption, stays in the work
    // area so that the window can always be taken again.
    const HVFPoint Keep = HVFGetSizeMetric(smSpacing16);
    const HVFPoint Size = WindowRectangle.Extent;
    return HVFRectangle(WorkArea.Origin.X - Size.X + Keep.X, WorkArea.Origin.Y,
                        WorkArea.Extent.X + 2 * (Size.X - Keep.X), WorkArea.Extent.Y + Size.Y - Keep.Y);
}

void HVFBeginWindowPositionDrag(HVFWindow& Window)
{
    const HVFRectangle Rectangle = Window.GetWindowRectangle();
    const HVFPoint Thickness = HVFGetSizeMetric(smSpacing4);
    WindowPlacer Placer(Window);
    HVFRectangleLocationDragOperation Drag(Window.GetTopLevelGlyph(), Rectangle, Thickness.X, Thickness.Y,
                                           HVFGetWindowMoveBounds(Rectangle, HVFGetAreaMetric(amWorkArea)),
                                           HVFRectangleDragCallback(&Placer, &WindowPlacer::Place));
    Drag.Run();
}

void HVFBeginWindowSizeDrag(HVFWindow& Window)
{
    const HVFRectangle Rectangle = Window.GetWindowRectangle();
    const HVFPoint Corner = HVFGetSizeMetric(smResizeCornerSize);
    const HVFPoint Cursor = HVRGetCursorPosition();
    const unsigned EdgeCode = HVFRectangleSizeDragOperation::GetEdgeCode(Rectangle, Corner.X, Corner.Y, Cursor.X,
                                                                         Cursor.Y);
    const HVFPoint Thickness = HVFGetSizeMetric(smSpacing4);
    TopLevelGlyph* Top = Window.GetTopLevelGlyph();
    const HVFPoint Minimum = Top->GetDesiredSize().Minimum;
    // Edges stay in the work area, or where they already are outside it.
    const HVFRectangle Bounds = HVFRectangle::GetUnion(HVFGetAreaMetric(amWorkArea), Rectangle);
    WindowPlacer Placer(Window);
    HVFRectangleSizeDragOperation Drag(Top, Rectangle, EdgeCode, Thickness.X, Thickness.Y, Minimum.X, Minimum.Y,
                                       Bounds, HVFRectangleDragCallback(&Placer, &WindowPlacer::Place));
    Drag.Run();
}

void HVFInstallWindowDrags()
{
    static WindowDrags Drags;
    if (HVFGetWindowDragService() == nullptr)
        HVFInstallWindowDragService(&Drags);
}
