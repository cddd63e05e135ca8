// Moving and sizing a window with the mouse. A window frame asks its top-level glyph for a move or size drag; the
// top-level glyph turns the request into a command that the tree may take first, and otherwise asks its window.
// The drags themselves are drag operations of the controls library, above this one: the window reaches them
// through this service, which the controls library installs when the first window border is built. Without it a
// request does nothing.
#pragma once

class HVFWindow;

class HVFWindowDragService
{
public:
    virtual ~HVFWindowDragService();
    // Each runs its drag to its end and then moves or resizes the window, unless the drag was cancelled.
    virtual void BeginPositionDrag(HVFWindow& Window) = 0;
    virtual void BeginSizeDrag(HVFWindow& Window) = 0;
};

// Installs Service (not owned; null removes it) and returns the one installed before.
HVFWindowDragService* HVFInstallWindowDragService(HVFWindowDragService* Service);
HVFWindowDragService* HVFGetWindowDragService();
