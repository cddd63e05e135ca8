// The mouse capture: at most one glyph of all windows holds it, and every mouse message of its window goes to it
// until it lets go. Drags, buttons held down and scroll bars capture the mouse.
#pragma once

#include "lib/gui/HVF_Geometry.h"

class Glyph;

// aGlyph takes the capture; the cursor position (screen coordinates) is noted as where the capture began.
void HVFCaptureMouse(Glyph* aGlyph);
void HVFReleaseMouse();
// The glyph holding the capture, or null.
Glyph* HVFGetCaptureGlyph();
bool MouseIsCaptured();
// The cursor position in screen coordinates when the capture began ("MouseIsCaptured()").
HVFPoint HVFGetCaptureStartPosition();
