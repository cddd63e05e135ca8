// The kit's BMP reader: Windows and OS/2 bitmap files of 1, 2, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or
// top-down, with BI_RGB or BI_BITFIELDS pixels. Run-length and other compressed bitmaps are refused.
#pragma once

#include "lib/graphics/HVIMG_Kit.h"

// Reads the file and info headers: 0 and the size and bits per pixel, or kitBadBMP when the data is no BMP file
// or cannot hold the pixels it announces (kitDIBCompressed for a compressed bitmap, kitNoMemory when it announces
// more than a file may).
int HVIMG_KitReadBMPInfo(const unsigned char* Data, size_t Length, HVIMG_KitFileInfo& Info);
// Decodes the file into Image, allocated with the file's size at 1 bit for a 1-bit file, 8 bits for 2 to 8 bits and
// 24 bits above: pixels and, up to 8 bits, the file's palette.
int HVIMG_KitDecodeBMP(const unsigned char* Data, size_t Length, HVIMG_KitImage& Image);
