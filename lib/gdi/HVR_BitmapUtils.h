// Bitmap utilities: placing one bitmap inside another at one of nine positions, opaquely or with a colour
// see-through; a one-pixel black frame round a bitmap; and the embossed look of a disabled button image.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_Color.h"

// Positions in reading order: 0 top-left, 1 top-centre, 2 top-right, 3 middle-left, 4 centre, 5 middle-right,
// 6 bottom-left, 7 bottom-centre, 8 bottom-right. A source larger than the destination is clipped at its edges
// (centred positions start at a negative offset). Centring truncates toward zero.
void HVRCopyBitmapAligned(HVRBitmap& Destination, const HVRBitmap& Source, int Position);
// The same, leaving the destination's pixels unchanged where the source has the transparent colour.
void HVRCopyBitmapAlignedTransparent(HVRBitmap& Destination, const HVRBitmap& Source, int Position,
                                     HVRColor TransparentColor);

// A new bitmap two pixels wider and higher: the image inside a one-pixel black border.
HVRBitmap HVRFrameBitmap(const HVRBitmap& Image);

// A new bitmap of the source's size in the embossed disabled look. The source's shape is its pixels other than
// Background. The result is light grey, except that the shape's pixels whose lower-right neighbour is background
// (and those on the last row and column) turn white, and background pixels whose lower-right neighbour is in the
// shape turn dark grey.
HVRBitmap HVRCreateDisabledBitmap(const HVRBitmap& Source, HVRColor Background);
