// Moving and sizing a native window through its self-drawn frame: a rectangle drag on the window's top-level
// glyph, after which the window is moved or resized once, unless the drag was cancelled. Both keep the window
// reachable: a moved window keeps its top edge in the work area and at least 16 pixels of it on screen on every
// other side, and a sized window stays within the work area (or where it already was) and above its top-level
// glyph's minimum size.
#pragma once

#include "lib/gui/HVF_Geometry.h"

class HVFWindow;

void HVFBeginWindowPositionDrag(HVFWindow& Window);
void HVFBeginWindowSizeDrag(HVFWindow& Window);

// Where a window of the rectangle may go (screen coordinates): the bounds of its move drag.
HVFRectangle HVFGetWindowMoveBounds(const HVFRectangle& WindowRectangle, const HVFRectangle& WorkArea);

// Makes the two drags the windows' answer to move and size requests (HVFWindowDragService); once is enough.
void HVFInstallWindowDrags();
