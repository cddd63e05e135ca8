/*
 * Exercises the calls that take image data without knowing its format beforehand: reading its size
 * and depth, loading it with or without a format hint, loading it from a resource, and the error
 * for data that no format takes. Test images come from resources, and a decoded image is compared
 * with a picture function that computes the expected colour of each pixel.
 */
#include "ImageTestSupport.h"

#include "lib/graphics/HVIMGIO_Utils.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

namespace
{

TEST(ImageFiles, InformationComesFromTheFormatThatRecognisesTheData)
{
    struct Case
    {
        const char* Resource;
        long Width, Height, BitsPerPixel;
    };
    for (const Case& C : {Case{"IMG_BMP8", 11, 3, 8}, Case{"IMG_PNGG16", 11, 3, 16}, Case{"IMG_JPGGREY", 16, 16, 8},
                          Case{"IMG_TIF48", 11, 3, 48}})
    {
        const HVIMGIO_ImageInfo Info = HVIMGIO_GetImageInfo(LoadTestImage(C.Resource));
        EXPECT_TRUE(Info.Recognised) << C.Resource;
        EXPECT_EQ(C.Width, Info.Width) << C.Resource;
        EXPECT_EQ(C.Height, Info.Height) << C.Resource;
        EXPECT_EQ(C.BitsPerPixel, Info.BitsPerPixel) << C.Resource;
    }
    // At 500 bytes the data is longer than a bitmap header, so its content and not its length has
    // to rule it out.
    EXPECT_FALSE(HVIMGIO_GetImageInfo(HVString('z', 500)).Recognised);
}

TEST(ImageFiles, LoadByHintOrByTryingEachFormat)
{
    // Five hints with four files make 20 loads: four without a hint, four with the right one and
    // twelve with a wrong one. A wrong hint must therefore not keep the other formats from being
    // tried.
    for (int Hint : {fhNone, fhBMP, fhJPG, fhTIF, fhPNG})
    {
        EXPECT_TRUE(ShowsPicture(HVIMGIO_LoadImage(LoadTestImage("IMG_PNG24"), Hint), ColourPicture)) << Hint;
        EXPECT_TRUE(ShowsPicture(HVIMGIO_LoadImage(LoadTestImage("IMG_BMP24"), Hint), ColourPicture)) << Hint;
        EXPECT_TRUE(ShowsPicture(HVIMGIO_LoadImage(LoadTestImage("IMG_TIF24BE"), Hint), ColourPicture)) << Hint;
        // JPEG is lossy, so this picture is compared with a tolerance of 6.
        EXPECT_TRUE(ShowsPicture(HVIMGIO_LoadImage(LoadTestImage("IMG_JPGCOLOUR"), Hint), SmoothPicture, 6)) << Hint;
    }
    EXPECT_TRUE(ShowsPicture(HVIMGIO_LoadImageFromResource("IMG_TIFG4", fhTIF), GreyPicture));
    // The bare DIB of a bitmap resource is recognised as BMP.
    EXPECT_TRUE(ShowsPicture(HVIMGIO_LoadImageFromResource("IMG_DIB4", fhNone), ColourPicture));
}

TEST(ImageFiles, UnrecognisedDataListsTheFormatsThatAre)
{
    try
    {
        HVIMGIO_LoadImage(HVString("GIF89a and so on, which no reader here takes at all"), fhNone);
        // FAIL records the failure and returns without throwing, so the catch block cannot swallow
        // it.
        FAIL() << "unrecognised data was decoded";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(HVString("Error loading image"), E.GetTitle());
        EXPECT_EQ(HVString("An attempt was made to load an image that is stored in an unrecognized format.  The "
                           "following formats are recognized...\n"
                           "BMP (1, 4, 8, 16, 24, & 32-bit)\n"
                           "JPG (8 & 24-bit)\n"
                           "PNG (1, 4, 8, 16, 24, 32, & 64-bit)\n"
                           "TIF (1, 8, & 24-bit, uncompressed)"),
                  E.GetMessage());
        EXPECT_EQ(HVString("HVIMGIO_Utils"), E.GetFileName());
    }
}

} // namespace
