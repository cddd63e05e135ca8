// The kit's bridge from device-dependent bitmaps to its images.
#pragma once

#include "lib/graphics/HVIMG_Kit.h"

// Allocates Image and fills it with a copy of a device-dependent bitmap, which must not be selected into a device
// context. BitsPerPixel 1, 8 or 24 sets the image's depth; 0 takes the bitmap's own, raised to 8 between 2 and 8
// bits and to 24 above 8. An image of 8 bits or fewer gets the bitmap's colour table, or the system's default
// palette for a bitmap without one. kitBadHandle when the bitmap cannot be read.
int HVIMG_KitImageFromBitmap(HBITMAP Bitmap, int BitsPerPixel, HVIMG_KitImage& Image);
