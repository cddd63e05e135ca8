// Drag cursors: a cursor of the system's cursor size showing the dragged thing in a black frame with a can-drop
// or no-drop sign over its bottom centre. Pixels of the transparent key colour (#FF00FF) in the image or the sign
// let the screen show through. The signs are the bitmap resources "HVR_DragCanDropBitmap" and
// "HVR_DragNoDropBitmap", loaded on first use.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_Cursor.h"

// The drag cursor of the image with the overlay over it. Its hot spot is its centre; it is destroyed with its last
// handle.
HVRCursor HVRCreateDragCursor(const HVRBitmap& Image, const HVRBitmap& Overlay);
HVRCursor HVRCreateDragCanDropCursor(const HVRBitmap& Image);
HVRCursor HVRCreateDragNoDropCursor(const HVRBitmap& Image);
