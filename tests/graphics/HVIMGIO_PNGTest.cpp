#include "ImageTestSupport.h"

#include "lib/graphics/HVIMGIO_PNG.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

namespace
{

class PNGDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(PNGDecoding, GivesTheStoredPicture)
{
    CheckDecoding(GetParam(), HVIMGIO_GetPNGImageInfo, HVIMGIO_LoadPNGImage);
}

INSTANTIATE_TEST_SUITE_P(
    EveryColourTypeAndDepth, PNGDecoding,
    ::testing::Values(DecodeCase{"IMG_PNG1", 1, 1, 11, 3, BilevelPicture, 0},
                      DecodeCase{"IMG_PNGG2", 2, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_PNGG4", 4, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_PNGG8", 8, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_PNGG16", 16, 24, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_PNGGA", 16, 24, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_PNGP4", 4, 8, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_PNGP8", 8, 8, 11, 3, ManyPicture, 0},
                      DecodeCase{"IMG_PNG24", 24, 24, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_PNG32", 32, 24, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_PNG48", 48, 24, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_PNG64", 64, 24, 11, 3, ColourPicture, 0}));

INSTANTIATE_TEST_SUITE_P(
    FiltersAndInterlacing, PNGDecoding,
    ::testing::Values(DecodeCase{"IMG_PNGFILTERS", 24, 24, 16, 12, PhotoPicture, 0},
                      DecodeCase{"IMG_PNGPHOTO", 24, 24, 16, 12, PhotoPicture, 0},
                      DecodeCase{"IMG_PNGPHOTOI", 24, 24, 16, 12, PhotoPicture, 0},
                      DecodeCase{"IMG_PNG1I", 1, 1, 11, 3, BilevelPicture, 0}));

TEST(PNGImage, GreyImagesCarryTheGreyRampAndPaletteImagesTheirPalette)
{
    const HVIMG_Image Grey = HVIMGIO_LoadPNGImage(LoadTestImage("IMG_PNGG4"));
    EXPECT_NE(0, Grey.GetDescriptor().Flags & kitGreyScale);
    EXPECT_EQ(170, GetPictureIndex(Grey, 1, 1));
    const HVIMG_Image Palette = HVIMGIO_LoadPNGImage(LoadTestImage("IMG_PNGP4"));
    EXPECT_EQ(0, Palette.GetDescriptor().Flags & kitGreyScale);
    EXPECT_EQ(6, Palette.GetDescriptor().NumColors);
}

TEST(PNGImage, NeedsMoreThan97Bytes)
{
    EXPECT_FALSE(HVIMGIO_IsPNGImage(LoadTestImage("IMG_PNGSIZE97")));
    EXPECT_TRUE(HVIMGIO_IsPNGImage(LoadTestImage("IMG_PNGSIZE98")));
    // Decoding itself takes the short file.
    EXPECT_EQ(HVPoint2DInt32(1, 1), HVIMGIO_LoadPNGImage(LoadTestImage("IMG_PNGSIZE97")).GetSize());
    EXPECT_FALSE(HVIMGIO_IsPNGImage(LoadTestImage("IMG_JPGCOLOUR")));
}

TEST(PNGImage, DamagedDataIsAnUnreadablePNG)
{
    HVString Data = LoadTestImage("IMG_PNGPHOTO");
    // A changed pixel byte breaks the image data's checksum.
    Data[Data.GetLength() - 30] = static_cast<char>(Data[Data.GetLength() - 30] ^ 0x55);
    try
    {
        HVIMGIO_LoadPNGImage(Data);
        FAIL() << "damaged data was decoded";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(HVString("Error processing bitmap image"), E.GetTitle());
        EXPECT_EQ(HVString("Unreadable PNG format"), E.GetMessage());
    }
}

} // namespace
