/*
 * Tests the TIFF decoder on stored pictures of several depths, both byte orders and both bilevel
 * interpretations. Decoding is lossless here, so the tables allow no difference. Recognising a
 * file and being able to load it are separate steps: compressed files are recognised as TIFF and
 * refused only on loading, with messages that the tests compare exactly.
 */
#include "ImageTestSupport.h"

#include "lib/graphics/HVIMGIO_TIF.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

namespace
{

// The expected picture for the white-is-zero file: black and white change places, so 0 becomes
// 255.
TestColour InvertedBilevelPicture(int X, int Y)
{
    const TestColour C = BilevelPicture(X, Y);
    return TestColour{255 - C.R, 255 - C.G, 255 - C.B};
}

class TIFDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(TIFDecoding, GivesTheStoredPicture)
{
    CheckDecoding(GetParam(), HVIMGIO_GetTIFImageInfo, HVIMGIO_LoadTIFImage);
}

// Grey of 16 bits loads as 8 bits here, whereas the colour files of 32 and 48 bits load as 24.
INSTANTIATE_TEST_SUITE_P(
    EveryKindAndDepth, TIFDecoding,
    ::testing::Values(DecodeCase{"IMG_TIF1", 1, 1, 11, 3, BilevelPicture, 0},
                      DecodeCase{"IMG_TIF1WHITE", 1, 1, 11, 3, InvertedBilevelPicture, 0},
                      DecodeCase{"IMG_TIFG2", 2, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_TIFG4", 4, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_TIFG8", 8, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_TIFG16LE", 16, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_TIFG16BE", 16, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_TIFGA", 16, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_TIF4PAL", 4, 8, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_TIF8PAL", 8, 8, 11, 3, ManyPicture, 0},
                      DecodeCase{"IMG_TIF32", 32, 24, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_TIF48", 48, 24, 11, 3, ColourPicture, 0}));

// Both files must give the same picture, so the byte order must not reach the pixels.
INSTANTIATE_TEST_SUITE_P(BothByteOrdersInStrips, TIFDecoding,
                         ::testing::Values(DecodeCase{"IMG_TIF24LE", 24, 24, 11, 3, ColourPicture, 0},
                                           DecodeCase{"IMG_TIF24BE", 24, 24, 11, 3, ColourPicture, 0}));

TEST(TIFImage, SixteenBitGreyKeepsTheHighByteUnderTheGreyRamp)
{
    const HVIMG_Image Image = HVIMGIO_LoadTIFImage(LoadTestImage("IMG_TIFG16BE"));
    EXPECT_NE(0, Image.GetDescriptor().Flags & kitGreyScale);
    // A white pixel: its high byte, 255, becomes the index.
    EXPECT_EQ(255, GetPictureIndex(Image, 3, 0));
}

TEST(TIFImage, BilevelImagesKeepTheirBitsUnderEitherPhotometricInterpretation)
{
    const HVIMG_Image BlackIsZero = HVIMGIO_LoadTIFImage(LoadTestImage("IMG_TIF1"));
    const HVIMG_Image WhiteIsZero = HVIMGIO_LoadTIFImage(LoadTestImage("IMG_TIF1WHITE"));
    // The two files show opposite colours according to the table above, yet their indexes agree.
    // The inversion therefore has to be in the palette, not in the pixel bits.
    for (int X = 0; X < 11; ++X)
        EXPECT_EQ(GetPictureIndex(BlackIsZero, X, 1), GetPictureIndex(WhiteIsZero, X, 1));
}

TEST(TIFImage, RefusesLZWCompressionAfterReadingTheHeader)
{
    const HVString Data = LoadTestImage("IMG_TIFLZW");
    EXPECT_TRUE(HVIMGIO_IsTIFImage(Data));
    try
    {
        HVIMGIO_LoadTIFImage(Data);
        FAIL() << "an LZW image was decoded";
    }
    catch (const HVException& E)
    {
        // LZW has its own title and message, unlike the general refusal in the next test, and the
        // exception also names its source.
        EXPECT_EQ(HVString("Error loading image"), E.GetTitle());
        EXPECT_EQ(HVString("This program cannot load TIFF images that use the LZW compression scheme"),
                  E.GetMessage());
        EXPECT_EQ(HVString("HVIMGIO_TIF"), E.GetFileName());
    }
}

TEST(TIFImage, RefusesOtherCompressionSchemes)
{
    const HVString Data = LoadTestImage("IMG_TIFPACKBITS");
    // Recognition does not depend on the compression scheme.
    EXPECT_TRUE(HVIMGIO_IsTIFImage(Data));
    try
    {
        HVIMGIO_LoadTIFImage(Data);
        FAIL() << "a compressed image was decoded";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(HVString("Error processing bitmap image"), E.GetTitle());
        EXPECT_EQ(HVString("Unreadable compression scheme"), E.GetMessage());
    }
}

TEST(TIFImage, NeedsMoreThan35Bytes)
{
    const HVString Data = LoadTestImage("IMG_TIFG8");
    // The header is intact, so the length alone must cause the refusal.
    EXPECT_FALSE(HVIMGIO_IsTIFImage(Data.GetLeft(35)));
    EXPECT_FALSE(HVIMGIO_IsTIFImage(LoadTestImage("IMG_PNG24")));
}

} // namespace
