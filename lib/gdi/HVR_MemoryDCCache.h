// Memory device contexts of the screen, kept for reuse. Under some systems making a memory context is costly (wine
// makes a graphics context on the display server for each and reads the user's display settings anew), and
// drawing a page of a tree list or of the properties pane selects a few dozen icons into contexts of their own:
// a context taken from here and given back is made once.
#pragma once

#include "lib/core/HV_Win32.h"

// A memory device context compatible with ModelDC, or with the screen when ModelDC is null: a kept one when
// ModelDC is null or draws on the screen, else a new one. It has its first (1 x 1) bitmap selected, black text, a
// white background and the white brush, as a new context has. It goes back through HVRGiveBackMemoryDC.
HDC HVRTakeMemoryDC(HDC ModelDC);
// Gives back a context from HVRTakeMemoryDC: a kept one gets its first bitmap, the default colours and brush again
// (so whatever was selected in it is free) and waits for the next HVRTakeMemoryDC; any other is deleted.
void HVRGiveBackMemoryDC(HDC DC);
