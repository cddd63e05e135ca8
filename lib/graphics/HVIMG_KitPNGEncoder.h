// The kit's PNG writer: 8-bit grey or 8-bit-per-sample RGB files, every row filtered by its difference from the
// row above, the data in one IDAT chunk compressed with zlib.
#pragma once

#include "lib/graphics/HVIMG_Kit.h"

#include <vector>

// Encodes an 8- or 24-bit image into Out. An 8-bit image with the grey-scale mark becomes a grey PNG; other 8-bit
// images (through their palette) and 24-bit images become RGB PNGs. kitBitsPerPixel for other depths,
// kitPNGCompressor when zlib fails (out of memory).
int HVIMG_KitEncodePNG(const HVIMG_KitImage& Image, std::vector<unsigned char>& Out);
