/*
 * Loads uncompressed TIFF data into an HVIMG_Image through the kit's reader. The header is read
 * first, and compressed files are turned away before any pixel memory is allocated. Data of 16
 * bits per pixel goes through a plain buffer and is narrowed, because an HVIMG_Image holds 1, 8 or
 * 24 bits; the other depths take the decoding path shared with the other formats.
 */
#include "lib/graphics/HVIMGIO_TIF.h"

#include "lib/graphics/HVIMGIO_Decoding.h"
#include "lib/graphics/HVIMG_KitTIF.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ProgressReportService.h"

#include <cstring>

namespace
{

constexpr int MinimumLength = 36;
constexpr int CompressionNone = 1;
constexpr int CompressionLZW = 5;

// A kit image in plain memory, freed however the reader ends.
struct PlainImage
{
    PlainImage() = default;
    // A copy would free the same kit memory a second time.
    PlainImage(const PlainImage&) = delete;
    PlainImage& operator=(const PlainImage&) = delete;
    ~PlainImage() { HVIMG_KitFree(Kit); }
    HVIMG_KitImage Kit;
};

// 16 bits per pixel: decoded at 16 bits, then narrowed to the high byte of each sample under the grey ramp.
HVIMG_Image LoadSixteenBitImage(const HVString& Data, const HVIMG_KitFileInfo& Info)
{
    PlainImage Wide;
    HVIMG_ThrowIfKitError(HVIMG_KitAllocatePlain(Wide.Kit, Info.Width, Info.Height, 16));
    HVIMG_ThrowIfKitError(HVIMG_KitDecodeTIF(HVIMGIO_GetBytes(Data), Data.GetLength(), Wide.Kit));
    HVIMG_Image Result(Info.Width, Info.Height, 8);
    // Result has a single reference here, so no duplicate is made and the rows written belong to
    // the image returned.
    HVIMG_KitImage& Narrow = Result.GetWritableDescriptor();
    for (int Y = 0; Y < Info.Height; ++Y)
    {
        const unsigned char* Source = Wide.Kit.GetRow(Y);
        unsigned char* Target = Narrow.GetRow(Y);
        for (int X = 0; X < Info.Width; ++X)
        {
            uint16_t Sample;
            // Copying the two bytes avoids reading them through a cast pointer, which the aliasing
            // rules forbid.
            std::memcpy(&Sample, Source + 2 * X, 2);
            // The low byte is dropped without rounding: 0x12FF gives 0x12.
            Target[X] = static_cast<unsigned char>(Sample >> 8);
        }
    }
    return Result;
}

} // namespace

bool HVIMGIO_IsTIFImage(const HVString& Data)
{
    return HVIMGIO_GetTIFImageInfo(Data).Recognised;
}

HVIMGIO_ImageInfo HVIMGIO_GetTIFImageInfo(const HVString& Data)
{
    return HVIMGIO_ReadImageInfo(Data, MinimumLength, HVIMG_KitReadTIFInfo);
}

HVIMG_Image HVIMGIO_LoadTIFImage(const HVString& Data)
{
    HV_ProgressReportService_Task Task("Loading TIF Format Image", 0);
    HVIMG_KitFileInfo Info;
    HVIMG_ThrowIfKitError(HVIMG_KitReadTIFInfo(HVIMGIO_GetBytes(Data), Data.GetLength(), Info));
    // LZW is tested ahead of the general check, which would otherwise report it with the kit's
    // less specific message.
    if (Info.Compression == CompressionLZW)
    {
        throw HVException("Error loading image", "This program cannot load TIFF images that use the LZW compression "
                                                 "scheme",
                          "HVIMGIO_TIF", __LINE__);
    }
    // Compressed data may announce any size: it is refused before anything is made for it.
    if (Info.Compression != CompressionNone)
        HVIMG_ThrowIfKitError(kitBadCompression);
    // The count is for the whole pixel: three samples of 16 bits make 48 and go to the general
    // path below.
    if (Info.BitsPerPixel == 16)
        return LoadSixteenBitImage(Data, Info);
    return HVIMGIO_DecodeImage(Data, HVIMG_KitReadTIFInfo, HVIMG_KitDecodeTIF);
}
