/*
 * Counts draws and notes whether the canvas was on the focus path.
 */
#include "tests/gui/LayoutTestSupport.h"

#include "lib/gui/HVF_Canvas.h"

void SizedGlyph::Draw(HVFCanvas& Canvas)
{
    ++Draws;
    DrawnOnFocusPath = Canvas.IsOnFocusPath();
}
