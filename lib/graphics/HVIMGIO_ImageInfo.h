// What an image file's header says, as the information functions of every format return it.
#pragma once

#include "lib/graphics/HVIMG_Kit.h"

struct HVIMGIO_ImageInfo
{
    long Width = 0;          // pixels
    long Height = 0;         // pixels
    long BitsPerPixel = 0;   // as stored in the file
    bool Recognised = false; // the data is of the format asked for; the other fields mean nothing otherwise
};

// The information of a header the kit read (Recognised), or of none (everything 0) when Code is not 0.
inline HVIMGIO_ImageInfo HVIMGIO_MakeImageInfo(int Code, const HVIMG_KitFileInfo& Kit)
{
    HVIMGIO_ImageInfo Info;
    if (Code == kitOK)
    {
        Info.Width = Kit.Width;
        Info.Height = Kit.Height;
        Info.BitsPerPixel = Kit.BitsPerPixel;
        Info.Recognised = true;
    }
    return Info;
}
