// PNG files held in memory: recognition, header information, decoding and encoding.
#pragma once

#include "lib/graphics/HVIMGIO_ImageInfo.h"
#include "lib/graphics/HVIMG_Image.h"

#include "lib/core/HV_String.h"

// True when Data starts with a PNG signature and a readable header.
bool HVIMGIO_IsPNGImage(const HVString& Data);
// Width, height and bits per pixel (bit depth times samples per pixel).
HVIMGIO_ImageInfo HVIMGIO_GetPNGImageInfo(const HVString& Data);
// The decoded image: 1 bit for 1-bit files, 8 bits for 2 to 8 bits per pixel, 24 bits above.
HVIMG_Image HVIMGIO_LoadPNGImage(const HVString& Data);
// The bytes of a PNG file of the image: 1-bit images as 8 bits, grey images grey, the others RGB.
HVString HVIMGIO_EncodePNG(const HVIMG_Image& Image);
