/*
 * Finds the decoder for image data whose format the caller may not know. Loading goes over one
 * table of formats twice, first for the entry named by the hint and then for every entry, so a
 * wrong hint does not prevent loading. The information query keeps its own list of functions in
 * another order, so a new format has to be added in both places.
 */
#include "lib/graphics/HVIMGIO_Utils.h"

#include "lib/graphics/HVIMGIO_JPG.h"
#include "lib/graphics/HVIMGIO_PNG.h"
#include "lib/graphics/HVIMGIO_TIF.h"
#include "lib/graphics/HVIMG_BMP.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StreamSource.h"

namespace
{

// Load is called only after Recognises has accepted the same data.
struct Format
{
    int Hint;
    bool (*Recognises)(const HVString& Data);
    HVIMG_Image (*Load)(const HVString& Data);
};

// In the order in which data of no hinted format is tried.
const Format Formats[] = {{fhBMP, HVIMG_IsBMPImage, HVIMG_LoadBMPImage},
                          {fhJPG, HVIMGIO_IsJPGImage, HVIMGIO_LoadJPGImage},
                          {fhTIF, HVIMGIO_IsTIFImage, HVIMGIO_LoadTIFImage},
                          {fhPNG, HVIMGIO_IsPNGImage, HVIMGIO_LoadPNGImage}};

} // namespace

HVIMGIO_ImageInfo HVIMGIO_GetImageInfo(const HVString& Data)
{
    for (HVIMGIO_ImageInfo (*GetInfo)(const HVString&) :
         {HVIMG_GetBMPImageInfo, HVIMGIO_GetPNGImageInfo, HVIMGIO_GetJPGImageInfo, HVIMGIO_GetTIFImageInfo})
    {
        const HVIMGIO_ImageInfo Info = GetInfo(Data);
        if (Info.Recognised)
            return Info;
    }
    return HVIMGIO_ImageInfo();
}

HVIMG_Image HVIMGIO_LoadImage(const HVString& Data, int FormatHint)
{
    // The hint only changes the order. PNG data hinted as fhJPG fails the test here and is found
    // by the second loop; fhNone matches no entry and goes straight there.
    for (const Format& F : Formats)
    {
        // An exception from Load goes to the caller; no other format is tried once one has
        // recognised the data.
        if (F.Hint == FormatHint and F.Recognises(Data))
            return F.Load(Data);
    }
    for (const Format& F : Formats)
    {
        if (F.Recognises(Data))
            return F.Load(Data);
    }
    throw HVException("Error loading image",
                      "An attempt was made to load an image that is stored in an unrecognized format.  The following "
                      "formats are recognized...\n"
                      "BMP (1, 4, 8, 16, 24, & 32-bit)\n"
                      "JPG (8 & 24-bit)\n"
                      "PNG (1, 4, 8, 16, 24, 32, & 64-bit)\n"
                      "TIF (1, 8, & 24-bit, uncompressed)",
                      "HVIMGIO_Utils", __LINE__);
}

HVIMG_Image HVIMGIO_LoadImageFromResource(const HVString& ResourceName, int FormatHint)
{
    return HVIMGIO_LoadImage(HVLoadResourceText(ResourceName, ""), FormatHint);
}
