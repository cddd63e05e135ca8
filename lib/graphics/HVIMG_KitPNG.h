// The kit's PNG reader: every colour type and bit depth of the format, filtered rows, Adam7 interlacing, data
// inflated with zlib. Alpha and the ancillary chunks are not used: an image shows its colour samples.
#pragma once

#include "lib/graphics/HVIMG_Kit.h"

// Reads the signature and the IHDR chunk: 0 and the size and bits per pixel (bit depth times samples per pixel),
// or kitBadPNG when the data is no PNG file or holds too little compressed data for the pixels it announces
// (kitNoMemory when it announces more than a file may).
int HVIMG_KitReadPNGInfo(const unsigned char* Data, size_t Length, HVIMG_KitFileInfo& Info);
// Decodes the file into Image, allocated with the file's size at 1 bit for a 1-bit file, 8 bits for 2 to 8 bits and
// 24 bits above. Grey samples of 2 and 4 bits become grey levels of the grey ramp; palette images keep their
// indices and the file's palette; 16-bit samples keep their high byte.
int HVIMG_KitDecodePNG(const unsigned char* Data, size_t Length, HVIMG_KitImage& Image);
