/*
 * Joins the kit's JPEG reader, decoder and encoder to HVString data and HVIMG_Image. Recognising
 * data means reading its header, so asking whether it is a JPEG takes the same work as asking for
 * its size. Saving encodes the whole image in memory before anything is written. The save
 * functions do not shrink an image that is too large; callers do that first with
 * HVIMGIO_FitJPGSize.
 */
#include "lib/graphics/HVIMGIO_JPG.h"

#include "lib/graphics/HVIMGIO_Decoding.h"
#include "lib/graphics/HVIMG_KitJPEG.h"
#include "lib/graphics/HVIMG_KitJPEGEncoder.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_ProgressReportService.h"
#include "lib/core/HV_TextOutputFile.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr int MinimumLength = 40;

} // namespace

bool HVIMGIO_IsJPGImage(const HVString& Data)
{
    return HVIMGIO_GetJPGImageInfo(Data).Recognised;
}

HVIMGIO_ImageInfo HVIMGIO_GetJPGImageInfo(const HVString& Data)
{
    return HVIMGIO_ReadImageInfo(Data, MinimumLength, HVIMG_KitReadJPEGInfo);
}

HVIMG_Image HVIMGIO_LoadJPGImage(const HVString& Data)
{
    HV_ProgressReportService_Task Task("Loading JPG Format Image", 0);
    return HVIMGIO_DecodeImage(Data, HVIMG_KitReadJPEGInfo, HVIMG_KitDecodeJPEG);
}

HVString HVIMGIO_EncodeJPG(const HVIMG_Image& Image, int Quality)
{
    HV_ProgressReportService_Task Task("Saving JPG Format Image", 0);
    HVAssert(1 <= Quality and Quality <= 100);
    return HVIMGIO_EncodeImage(Image, [Quality](const HVIMG_KitImage& Pixels, std::vector<unsigned char>& Bytes) {
        return HVIMG_KitEncodeJPEG(Pixels, Quality, Bytes);
    });
}

HVIMG_Image HVIMGIO_FitJPGSize(const HVIMG_Image& Image)
{
    const int Longest = std::max(Image.GetWidth(), Image.GetHeight());
    if (Longest <= HVIMG_KitLargestJPEGSide)
        return Image;
    // An image of 131,070 x 1,000 pixels gives 0.5 and becomes 65,535 x 500.
    const double Scale = static_cast<double>(HVIMG_KitLargestJPEGSide) / Longest;
    // Truncation could bring a thin side to 0, which Resize does not accept: 100,000 x 1 gives
    // 0.65 for the height, raised to 1.
    const auto Fitted = [Scale](int Side) {
        return std::max(1, std::min(HVIMG_KitLargestJPEGSide, static_cast<int>(Side * Scale)));
    };
    // Method 2 resizes in 24 bits, so a reduced grey or 1-bit image comes back as a 24-bit one.
    return Image.Resize(Fitted(Image.GetWidth()), Fitted(Image.GetHeight()), 2);
}

void HVIMGIO_SaveJPGFile(const HVIMG_Image& Image, const HVFileName& FileName, int Quality)
{
    HVFileSetWriter File;
    HVIMGIO_SaveJPGFile(Image, FileName, Quality, File);
    // An exception from encoding or writing leaves before this line, so the file does not take its
    // place.
    File.Commit();
}

void HVIMGIO_SaveJPGFile(const HVIMG_Image& Image, const HVFileName& FileName, int Quality, HVFileSetWriter& Files)
{
    try
    {
        Files.Write(HVIMGIO_EncodeJPG(Image, Quality), FileName);
    }
    catch (HVException& E)
    {
        E.AppendMessage("This error occurred while saving to file '" + FileName.GetName() + "'.");
        // The bare throw passes on the same exception object, with the file name now in its
        // message.
        throw;
    }
}
