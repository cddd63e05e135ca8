// BMP data held in a string: recognition, header information and decoding into HVIMG_Image, for whole BMP files and
// for the bare DIBs (a BITMAPINFOHEADER, its colour table and the pixels) that bitmap resources hold.
#pragma once

#include "lib/graphics/HVIMGIO_ImageInfo.h"
#include "lib/graphics/HVIMG_Image.h"

#include "lib/core/HV_String.h"

// Data with a 14-byte BMP file header in front when it is a bare DIB with a 40-byte header and 1 to 32 bits per
// pixel; other data unchanged. The header's pixel offset skips the colour table (its used-colour count, or the full
// table up to 8 bits) and the three colour masks of a BI_BITFIELDS bitmap.
HVString HVIMG_AddBMPFileHeader(const HVString& Data);
// True when the data (at least 40 bytes) is a BMP file, or a bare DIB once completed by HVIMG_AddBMPFileHeader.
bool HVIMG_IsBMPImage(const HVString& Data);
// Width, height and bits per pixel of a BMP, as HVIMG_IsBMPImage recognises it; width and height 0 when it does not.
HVIMGIO_ImageInfo HVIMG_GetBMPImageInfo(const HVString& Data);
// The decoded image: 1 bit for 1-bit files, 8 bits for 2 to 8 bits, 24 bits above.
HVIMG_Image HVIMG_LoadBMPImage(const HVString& Data);
// HVIMG_LoadBMPImage of the executable's resource of that name (RCDATA, BITMAP or STRING).
HVIMG_Image HVIMG_LoadBMPImageFromResource(const HVString& ResourceName);
