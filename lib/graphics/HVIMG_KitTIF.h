// The kit's TIFF reader: the first image of a file in either byte order, uncompressed, in strips; bilevel, grey,
// palette and RGB pixels of 1, 2, 4, 8 and 16 bits per sample. Extra samples (alpha) are not used.
#pragma once

#include "lib/graphics/HVIMG_Kit.h"

// Reads the header and the first directory: 0 with the size, bits per pixel (bits per sample times samples per
// pixel) and compression scheme, or kitBadTIF when the data is no TIFF file or, uncompressed, cannot hold the
// pixels it announces (kitNoMemory when it announces more than a file may).
int HVIMG_KitReadTIFInfo(const unsigned char* Data, size_t Length, HVIMG_KitFileInfo& Info);
// Decodes the first image into Image, allocated with the file's size at 1 bit for a 1-bit file, 8 bits for 2 to 8
// bits, 24 bits above, except 16 bits per pixel: a plain-memory image of 16-bit values whose high byte is the grey
// level. Grey samples of fewer than 8 bits become grey levels of the grey ramp; palette images keep their indices
// and the file's colour map.
int HVIMG_KitDecodeTIF(const unsigned char* Data, size_t Length, HVIMG_KitImage& Image);
