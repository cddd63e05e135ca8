/*
 * Tests recognising, decoding, encoding, fitting and saving JPEG images. As the format loses
 * detail, decoded pictures are compared with a function that gives the expected colour at a
 * position, within a tolerance chosen for the case. What the encoder wrote is checked in two ways:
 * CountComponents reads the frame header directly, and the decoder loads the data back. Saved
 * files are compared byte for byte with the encoder's output for the same quality.
 */
#include "ImageTestSupport.h"

#include "lib/graphics/HVIMGIO_JPG.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_StreamSource.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

// The number of components that the frame header of JPEG data declares, 0 when there is none.
int CountComponents(const HVString& Data)
{
    // Bytes are read as unsigned, since a signed char holding 0xFF would compare as -1.
    const unsigned char* P = reinterpret_cast<const unsigned char*>(Data.GetChars());
    for (int i = 2; i + 9 < Data.GetLength(); ++i)
    {
        // 0xC0 starts a baseline frame and 0xC2 a progressive one. Marker, length, precision,
        // height and width take 2 + 2 + 1 + 2 + 2 = 9 bytes, so the component count is at i + 9.
        // The search goes byte by byte and takes the first match.
        if (P[i] == 0xFF and (P[i + 1] == 0xC0 or P[i + 1] == 0xC2))
            return P[i + 9];
    }
    return 0;
}

// The grey of ImageMagick's grey colour space: Rec. 709 luma.
TestColour SmoothLuma(int X, int Y)
{
    const TestColour C = SmoothPicture(X, Y);
    // The weights add up to 10,000 and the 5000 rounds to the nearest level: (100, 200, 50) gives
    // 1,684,100 / 10,000 = 168.
    const int Level = (2126 * C.R + 7152 * C.G + 722 * C.B + 5000) / 10000;
    return TestColour{Level, Level, Level};
}

class JPGDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(JPGDecoding, GivesThePictureWithinTheLossOfCompression)
{
    CheckDecoding(GetParam(), HVIMGIO_GetJPGImageInfo, HVIMGIO_LoadJPGImage);
}

// The last number is the tolerance. The two depths are the file's and the decoded image's.
INSTANTIATE_TEST_SUITE_P(ColourGreyAndProgressive, JPGDecoding,
                         ::testing::Values(DecodeCase{"IMG_JPGCOLOUR", 24, 24, 16, 16, SmoothPicture, 6},
                                           DecodeCase{"IMG_JPGPROGRESSIVE", 24, 24, 16, 16, SmoothPicture, 6},
                                           DecodeCase{"IMG_JPGGREY", 8, 8, 16, 16, SmoothLuma, 6}));

TEST(JPGImage, GreyFilesDecodeUnderTheGreyRamp)
{
    const HVIMG_Image Grey = HVIMGIO_LoadJPGImage(LoadTestImage("IMG_JPGGREY"));
    EXPECT_NE(0, Grey.GetDescriptor().Flags & kitGreyScale);
}

TEST(JPGImage, RecognisesJPEGDataOfAtLeast40Bytes)
{
    const HVString Data = LoadTestImage("IMG_JPGCOLOUR");
    EXPECT_TRUE(HVIMGIO_IsJPGImage(Data));
    // The same data, cut to one byte below the limit.
    EXPECT_FALSE(HVIMGIO_IsJPGImage(Data.GetLeft(39)));
    EXPECT_FALSE(HVIMGIO_IsJPGImage(LoadTestImage("IMG_PNG24")));
}

TEST(JPGImage, EncodesColourImagesWithThreeComponents)
{
    const HVIMG_Image Image = MakeImage(16, 16, SmoothPicture);
    const HVString Data = HVIMGIO_EncodeJPG(Image, 90);
    EXPECT_EQ(3, CountComponents(Data));
    const HVIMG_Image Decoded = HVIMGIO_LoadJPGImage(Data);
    EXPECT_EQ(24, Decoded.GetBitsPerPixel());
    EXPECT_TRUE(ShowsPicture(Decoded, SmoothPicture, 8));
}

TEST(JPGImage, EncodesGreyImagesWithOneComponent)
{
    HVIMG_Image Grey(20, 10, 8);
    for (int Y = 0; Y < 10; ++Y)
    {
        unsigned char* Row = Grey.GetWritableDescriptor().GetRow(Y);
        // The largest level is 19 x 12 = 228, so the ramp does not wrap around.
        for (int X = 0; X < 20; ++X)
            Row[X] = static_cast<unsigned char>(X * 12);
    }
    const HVString Data = HVIMGIO_EncodeJPG(Grey, 95);
    EXPECT_EQ(1, CountComponents(Data));
    const HVIMG_Image Decoded = HVIMGIO_LoadJPGImage(Data);
    EXPECT_EQ(8, Decoded.GetBitsPerPixel());
    EXPECT_TRUE(ShowsPicture(Decoded, [](int X, int) { return TestColour{X * 12, X * 12, X * 12}; }, 4));
}

TEST(JPGImage, EncodesAColourPaletteWithThreeComponents)
{
    // This image has 8 bits per pixel like the grey one above, so the colours of the palette, not
    // the depth, must decide the number of components.
    const HVIMG_Image Palette = MakeImage(16, 16, SmoothPicture).ConvertTo8Bits(1);
    EXPECT_EQ(3, CountComponents(HVIMGIO_EncodeJPG(Palette, 80)));
}

TEST(JPGImage, ConvertsOneBitImagesFirst)
{
    HVIMG_Image OneBit(9, 4, 1);
    for (int Y = 0; Y < 4; ++Y)
    {
        unsigned char* Row = OneBit.GetWritableDescriptor().GetRow(Y);
        // Nine pixels need two bytes, leftmost pixel in the top bit: 0xF8 is 11111000, and the
        // ninth pixel is the top bit of the second byte.
        Row[0] = 0xF8, Row[1] = 0x00;   // the left five columns white
    }
    const HVString Data = HVIMGIO_EncodeJPG(OneBit, 100);
    EXPECT_EQ(1, CountComponents(Data));
    // The jump from white to black lies inside an 8-pixel block, and the tolerance is wider than
    // the 4 used for the soft ramp above.
    EXPECT_TRUE(ShowsPicture(HVIMGIO_LoadJPGImage(Data),
                             [](int X, int) { return X < 5 ? TestColour{255, 255, 255} : TestColour{0, 0, 0}; },
                             16));
}

TEST(JPGImage, EveryQualityKeepsTheSize)
{
    // 37 = 4 x 8 + 5 and 21 = 2 x 8 + 5, so the blocks at the right and bottom edges are only
    // partly filled.
    const HVIMG_Image Image = MakeImage(37, 21, PhotoPicture);   // sides that are no multiple of a block
    for (int Quality : {1, 50, 100})
    {
        const HVString Data = HVIMGIO_EncodeJPG(Image, Quality);
        EXPECT_EQ(HVPoint2DInt32(37, 21), HVIMGIO_LoadJPGImage(Data).GetSize()) << Quality;
    }
    EXPECT_LT(HVIMGIO_EncodeJPG(Image, 1).GetLength(), HVIMGIO_EncodeJPG(Image, 100).GetLength());
}

// A JPEG file holds sides of up to 65,535 pixels: a longer image is fitted to that, its proportions kept, and then
// encodes; one that fits is left as it is.
TEST(JPGImage, ImagesAreFittedToTheSizeAJPEGFileHolds)
{
    struct Case
    {
        int Width, Height, FittedWidth, FittedHeight;
    };
    // The short side is cut down, not rounded: 2 x 65535 / 70000 = 1.87 and 3 x 65535 / 131070 =
    // 1.5 both become 1.
    for (const Case& C : {Case{70000, 2, 65535, 1}, Case{3, 131070, 1, 65535}})
    {
        HVIMG_Image Image(C.Width, C.Height, 8);
        Image.ClearPixels();
        const HVIMG_Image Fitted = HVIMGIO_FitJPGSize(Image);
        EXPECT_EQ(HVPoint2DInt32(C.FittedWidth, C.FittedHeight), Fitted.GetSize()) << C.Width << " x " << C.Height;
        EXPECT_EQ(Fitted.GetSize(), HVIMGIO_LoadJPGImage(HVIMGIO_EncodeJPG(Fitted, 90)).GetSize());
    }
    // Exactly at the limit, so the image must come back unchanged.
    const HVIMG_Image Fits(65535, 1, 24);
    EXPECT_TRUE(HVIMGIO_FitJPGSize(Fits) == Fits);
}

TEST(JPGImage, QualityOutsideOneToHundredIsACallerError)
{
    const ExpectedAssertions AssertionsUnderTest;
    const HVIMG_Image Image = MakeImage(4, 4, SmoothPicture);
    // 0 and 101 are the nearest values outside the range; 1 and 100 are accepted in the test of
    // qualities above.
    EXPECT_THROW(HVIMGIO_EncodeJPG(Image, 0), HVException);
    EXPECT_THROW(HVIMGIO_EncodeJPG(Image, 101), HVException);
}

TEST(JPGImage, SavesFilesAndNamesTheFileInErrors)
{
    const HVIMG_Image Image = MakeImage(16, 16, SmoothPicture);
    const HVFileName Name("hvimg_test_saved.jpg");
    HVIMGIO_SaveJPGFile(Image, Name, 90);
    EXPECT_EQ(HVIMGIO_EncodeJPG(Image, 90), HVReadStreamContents(HVCreateFileStreamSource(Name)));
    std::remove("hvimg_test_saved.jpg");

    const HVFileName Unwritable("no_such_folder_hvimg/saved.jpg");
    try
    {
        HVIMGIO_SaveJPGFile(Image, Unwritable, 90);
        FAIL() << "a file was written into a missing folder";
    }
    catch (const HVException& E)
    {
        // The file name is looked for inside the message, so the text describing the cause may
        // vary.
        EXPECT_TRUE(E.GetMessage().Contains("This error occurred while saving to file 'no_such_folder_hvimg/saved.jpg'."))
            << E.GetMessage().GetChars();
    }
}

} // namespace
