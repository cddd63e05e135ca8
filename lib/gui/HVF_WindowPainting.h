// Painting a window's glyph tree: on the window's device context, or off-screen, band by band through a bitmap the
// width of the painted rectangle, each band copied to the window in one piece. The clip region is in window client
// coordinates; it is taken over and deleted.
#pragma once

#include "lib/core/HV_Win32.h"

class TopLevelGlyph;

// The context comes from GetDC (UseWindowDC) or BeginPaint and is released also when painting throws.
void HVFPaintTopLevelGlyph(HWND Window, TopLevelGlyph* TopLevel, HRGN ClipRegion, bool Focus, bool UseWindowDC);
// Paints the client rectangle (left, top, right, bottom) off-screen and copies it to the window. What was drawn is
// copied also when painting is cancelled or fails with an HVException, which then passes on; the bands below are
// then left as they were.
void HVFPaintTopLevelGlyphOffscreen(HWND Window, TopLevelGlyph* TopLevel, int Left, int Top, int Right, int Bottom,
                                   HRGN ClipRegion, bool Focus, bool UseWindowDC);
// Copies the rectangle of the memory context (same logical coordinates) onto the window.
void HVFCopyBitmapToWindow(HWND Window, int Left, int Top, int Width, int Height, HDC MemoryDC, bool UseWindowDC);
