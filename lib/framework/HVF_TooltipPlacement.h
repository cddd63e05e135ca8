// Where a tooltip window goes on the screen. A tooltip either sits under the pointer, centred on it and clear of
// the cursor image, or is placed so that its text starts exactly at a point a glyph asked for (a cut-off label
// shows its whole text right over the cut one).
#pragma once

#include "lib/gui/HVF_Geometry.h"

// The one-pixel outline around the tooltip's text.
constexpr int HVFTooltipFrameStyle = 1;

// The requested position that means "at the pointer".
const HVFPoint HVFTooltipAtPointer(-999999, -999999);

// Space between the tooltip window's edge and its text, on each side: the size metric smSpacing2 plus the
// thickness of the one-pixel frame.
HVFPoint HVFGetTooltipMargin();

struct HVFTooltipPlacementInputs
{
    HVFPoint TextExtent;                            // the text's size in the tooltip font
    HVFPoint RequestedPosition = HVFTooltipAtPointer;  // screen point where the text starts
    HVFPoint PointerPosition;                       // screen
    HVFPoint CursorSize;                            // the system cursor's size
    HVFRectangle Screen;
    HVFPoint Margin;                                // HVFGetTooltipMargin
    HVFPoint Spacing;                               // the size metric smSpacing2
};

// The tooltip window's screen rectangle: the text plus the margin on every side.
// Under the pointer, R is the square of twice the cursor size centred on the pointer: the tooltip is centred
// horizontally on the pointer with its top Spacing.Y above R's bottom; when that would reach below the screen it
// goes above the pointer instead (its bottom Spacing.Y below R's top). It is then moved the least distance that
// keeps it on the screen, the left and top edges winning when it is larger. A requested position is kept exactly.
HVFRectangle HVFPlaceTooltip(const HVFTooltipPlacementInputs& Inputs);
