#include "lib/graphics/HVIMGIO_PNG.h"

#include "lib/graphics/HVIMGIO_Decoding.h"
#include "lib/graphics/HVIMG_KitPNG.h"
#include "lib/graphics/HVIMG_KitPNGEncoder.h"

#include "lib/core/HV_ProgressReportService.h"

namespace
{

// The shortest data worth asking: the signature and the header chunk. Valid files can be much shorter than the
// 98 bytes that recognition once asked for.
constexpr int MinimumLength = 8 + 25;

} // namespace

bool HVIMGIO_IsPNGImage(const HVString& Data)
{
    return HVIMGIO_GetPNGImageInfo(Data).Recognised;
}

HVIMGIO_ImageInfo HVIMGIO_GetPNGImageInfo(const HVString& Data)
{
    return HVIMGIO_ReadImageInfo(Data, MinimumLength, HVIMG_KitReadPNGInfo);
}

HVIMG_Image HVIMGIO_LoadPNGImage(const HVString& Data)
{
    HV_ProgressReportService_Task Task("Loading PNG Format Image", 0);
    return HVIMGIO_DecodeImage(Data, HVIMG_KitReadPNGInfo, HVIMG_KitDecodePNG);
}

HVString HVIMGIO_EncodePNG(const HVIMG_Image& Image)
{
    HV_ProgressReportService_Task Task("Saving PNG Format Image", 0);
    return HVIMGIO_EncodeImage(Image, HVIMG_KitEncodePNG);
}
