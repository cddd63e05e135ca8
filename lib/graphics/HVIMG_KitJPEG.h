// The kit's JPEG reader, over stb_image's baseline and progressive decoder: grey files give 8-bit images with the
// grey ramp, colour files 24-bit images.
#pragma once

#include "lib/graphics/HVIMG_Kit.h"

// Reads the frame header: 0 with the size and bits per pixel (8 for one component, 24 for colour), or kitBadJPEG
// when the data is no JPEG file or too short for the pixels it announces (kitNoMemory when it announces more than a
// file may).
int HVIMG_KitReadJPEGInfo(const unsigned char* Data, size_t Length, HVIMG_KitFileInfo& Info);
// Decodes the file into Image, allocated with the file's size at 8 bits for a grey file and 24 bits for colour.
int HVIMG_KitDecodeJPEG(const unsigned char* Data, size_t Length, HVIMG_KitImage& Image);
