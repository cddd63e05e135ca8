// The kit's colour-depth conversions. Each fills Target, allocated beforehand with Source's size and the new depth
// (and its grey-ramp palette), and leaves Source unchanged.
#pragma once

#include "lib/graphics/HVIMG_Kit.h"

// Ways of reducing a 24-bit image to 8 bits.
enum HVIMG_KitReduction
{
    krChosenPalette = 0,   // up to 256 colours chosen for the image (its own colours when it has no more than 256)
    krColourCube = 1,      // the 216-colour cube, nearest colour
    krDitheredCube = 2,    // the 216-colour cube with error diffusion
    krDitheredFixed = 3,   // the fixed palette (the 20 static colours of Windows and the cube) with error diffusion
    krGrey = 4             // 256 grey levels
};

// 1 to 8 bits. A black-and-white or other grey palette becomes the grey levels of its two entries, with the grey
// ramp; a colour palette is kept, pixels becoming its indices 0 and 1.
int HVIMG_KitConvert1To8(const HVIMG_KitImage& Source, HVIMG_KitImage& Target);
// 8 to 24 bits through the palette.
int HVIMG_KitConvert8To24(const HVIMG_KitImage& Source, HVIMG_KitImage& Target);
// 24 to 8 bits by one of the reductions above.
int HVIMG_KitConvert24To8(const HVIMG_KitImage& Source, HVIMG_KitImage& Target, HVIMG_KitReduction Method);
