// The kit's JPEG writer: baseline JFIF files with the standard quantisation and Huffman tables.
#pragma once

#include "lib/graphics/HVIMG_Kit.h"

#include <vector>

// The longest side a JPEG file holds, in pixels.
constexpr int HVIMG_KitLargestJPEGSide = 65535;

// Encodes an 8- or 24-bit image at Quality 1 (smallest) to 100 (best) into Out. An 8-bit image with the grey-scale
// mark becomes a one-component grey JPEG; other 8-bit images (through their palette) and 24-bit images become
// three-component colour JPEGs without chroma subsampling. kitBitsPerPixel for other depths, kitRangeError for a
// side beyond HVIMG_KitLargestJPEGSide or a Quality outside 1 to 100.
int HVIMG_KitEncodeJPEG(const HVIMG_KitImage& Image, int Quality, std::vector<unsigned char>& Out);
