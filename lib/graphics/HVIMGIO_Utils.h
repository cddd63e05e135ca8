// Image files of any supported format held in memory (BMP, JPEG, PNG, TIFF): recognition and decoding by format
// or by trying each.
#pragma once

#include "lib/graphics/HVIMGIO_ImageInfo.h"
#include "lib/graphics/HVIMG_Image.h"

#include "lib/core/HV_String.h"

// The second argument of HVIMGIO_LoadImage: the format to try first.
enum HVIMGIO_FormatHint
{
    fhNone = 0,
    fhBMP = 1,
    fhJPG = 2,
    fhTIF = 3,
    fhPNG = 4
};

// The information of the first format that recognises Data, trying BMP, PNG, JPEG and TIFF in that order; not
// recognised when none does.
HVIMGIO_ImageInfo HVIMGIO_GetImageInfo(const HVString& Data);
// Decodes Data as the hinted format when it is of that format, else as the first of BMP, JPEG, TIFF and PNG that
// recognises it. Data of no recognised format throws "Error loading image" listing the formats.
HVIMG_Image HVIMGIO_LoadImage(const HVString& Data, int FormatHint);
// HVIMGIO_LoadImage of the bytes of the executable's resource of that name.
HVIMG_Image HVIMGIO_LoadImageFromResource(const HVString& ResourceName, int FormatHint);
