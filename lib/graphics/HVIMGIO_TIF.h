// TIFF files held in memory: recognition, header information and decoding of uncompressed images in strips, in
// either byte order. LZW-compressed files are refused.
#pragma once

#include "lib/graphics/HVIMGIO_ImageInfo.h"
#include "lib/graphics/HVIMG_Image.h"

#include "lib/core/HV_String.h"

// True when Data has more than 35 bytes and starts with a TIFF header and a readable first directory.
bool HVIMGIO_IsTIFImage(const HVString& Data);
// Width, height and bits per pixel (bits per sample times samples per pixel).
HVIMGIO_ImageInfo HVIMGIO_GetTIFImageInfo(const HVString& Data);
// The decoded image: 1 bit for 1-bit files, 8 bits for 2 to 8 bits per pixel and for 16 bits per pixel (the high
// byte of each 16-bit grey sample), 24 bits above. An LZW-compressed file throws "Error loading image", other
// compressed files "Unreadable compression scheme".
HVIMG_Image HVIMGIO_LoadTIFImage(const HVString& Data);
