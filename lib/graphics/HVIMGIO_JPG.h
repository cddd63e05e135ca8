// JPEG files held in memory: recognition, header information and decoding; and JPEG encoding of images.
#pragma once

#include "lib/graphics/HVIMGIO_ImageInfo.h"
#include "lib/graphics/HVIMG_Image.h"

#include "lib/core/HV_String.h"

class HVFileName;
class HVFileSetWriter;

// True when Data has at least 40 bytes and starts with a JPEG signature and a readable frame header.
bool HVIMGIO_IsJPGImage(const HVString& Data);
// Width, height and bits per pixel (8 for grey, 24 for colour).
HVIMGIO_ImageInfo HVIMGIO_GetJPGImageInfo(const HVString& Data);
// The decoded image: 8 bits with the grey ramp for grey files, 24 bits for colour.
HVIMG_Image HVIMGIO_LoadJPGImage(const HVString& Data);

// The bytes of a JPEG file of the image at Quality 1 to 100. A 1-bit image is converted to 8 bits first; an 8-bit
// image with the grey ramp gives a one-component grey file, any other image a three-component colour file.
HVString HVIMGIO_EncodeJPG(const HVIMG_Image& Image, int Quality);
// The image at a size a JPEG file holds: reduced, its proportions kept, when a side is longer than 65,535 pixels;
// otherwise the image itself.
HVIMG_Image HVIMGIO_FitJPGSize(const HVIMG_Image& Image);
// Encodes the image and writes the file; a failure names the file in its message.
void HVIMGIO_SaveJPGFile(const HVIMG_Image& Image, const HVFileName& FileName, int Quality);
// The same into a set of files saved together: the file takes its place when the set is committed.
void HVIMGIO_SaveJPGFile(const HVIMG_Image& Image, const HVFileName& FileName, int Quality, HVFileSetWriter& Files);
