// The steps that the image file readers and writers share: header information from a kit reader, decoding through
// the kit into an HVIMG_Image made once at its final size and depth, and encoding through a kit writer.
#pragma once

#include "lib/graphics/HVIMGIO_ImageInfo.h"
#include "lib/graphics/HVIMG_Image.h"

#include "lib/core/HV_String.h"

#include <functional>
#include <vector>

using HVIMGIO_KitInfoReader = int (*)(const unsigned char* Data, size_t Length, HVIMG_KitFileInfo& Info);
using HVIMGIO_KitDecoder = int (*)(const unsigned char* Data, size_t Length, HVIMG_KitImage& Image);
// Turns an image into the bytes of its file: 0 or a kit code.
using HVIMGIO_KitEncoder = std::function<int(const HVIMG_KitImage& Image, std::vector<unsigned char>& Out)>;

const unsigned char* HVIMGIO_GetBytes(const HVString& Data);
// The reader's information; not recognised when Data is shorter than MinimumLength.
HVIMGIO_ImageInfo HVIMGIO_ReadImageInfo(const HVString& Data, int MinimumLength, HVIMGIO_KitInfoReader Reader);
// Reads the header (its failure thrown through HVIMG_ThrowIfKitError), makes the image at the depth for the file's
// bits per pixel and lets the kit decode into it (its failure thrown the same way).
HVIMG_Image HVIMGIO_DecodeImage(const HVString& Data, HVIMGIO_KitInfoReader Reader, HVIMGIO_KitDecoder Decoder);
// The encoder's bytes for the image, a 1-bit image given to it as 8 bits; its failure thrown through
// HVIMG_ThrowIfKitError.
HVString HVIMGIO_EncodeImage(const HVIMG_Image& Image, const HVIMGIO_KitEncoder& Encoder);
