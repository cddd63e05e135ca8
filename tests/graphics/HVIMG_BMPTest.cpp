/*
 * Checks the BMP reader against resources of different depths and header kinds. The parameterised
 * test compares the reported information and the decoded picture of each file; the single tests
 * then look at palettes and indices, at telling bitmaps from other data, at completing a bare DIB
 * with a file header, and at the exceptions for data that cannot be read. Several of them cut the
 * file header off a stored file to get a bare DIB.
 */
#include "ImageTestSupport.h"

#include "lib/graphics/HVIMG_BMP.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

namespace
{

const TestColour Palette2[4] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {200, 210, 220}};

// Gives diagonal stripes: pixel (7, 2) has index 9 % 4 = 1 and so the colour {40, 50, 60}.
TestColour TwoBitPicture(int X, int Y)
{
    return Palette2[(X + Y) % 4];
}

class BMPDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(BMPDecoding, GivesTheStoredPicture)
{
    CheckDecoding(GetParam(), HVIMG_GetBMPImageInfo, HVIMG_LoadBMPImage);
}

// After the resource name come the depth in the file, the depth of the decoded image, width,
// height, expected picture and tolerance. Images are made at 1, 8 or 24 bits, so 2-bit and 4-bit
// files widen to 8, and 16-bit and 32-bit files to 24.
INSTANTIATE_TEST_SUITE_P(
    EveryDepth, BMPDecoding,
    ::testing::Values(DecodeCase{"IMG_BMP1", 1, 1, 11, 3, BilevelPicture, 0},
                      DecodeCase{"IMG_BMP2", 2, 8, 11, 3, TwoBitPicture, 0},
                      DecodeCase{"IMG_BMP4", 4, 8, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_BMPCORE", 4, 8, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_BMP8", 8, 8, 11, 3, ManyPicture, 0},
                      DecodeCase{"IMG_BMP8SHORT", 8, 8, 11, 3, ManyPicture, 0},
                      // 5-6-5 bit fields keep 5 or 6 bits of each channel.
                      DecodeCase{"IMG_BMP16", 16, 24, 11, 3, ColourPicture, 4},
                      DecodeCase{"IMG_BMP24", 24, 24, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_BMP24TOPDOWN", 24, 24, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_BMP32", 32, 24, 11, 3, ColourPicture, 0}));

TEST(BMPImage, KeepsStoredIndicesAndPalettes)
{
    const HVIMG_Image Two = HVIMG_LoadBMPImage(LoadTestImage("IMG_BMP2"));
    EXPECT_EQ(4, Two.GetDescriptor().NumColors);
    EXPECT_EQ(0, Two.GetDescriptor().Flags & kitGreyScale);
    for (int Y = 0; Y < 3; ++Y)
    {
        for (int X = 0; X < 11; ++X)
            EXPECT_EQ((X + Y) % 4, GetPictureIndex(Two, X, Y));
    }
    const HVIMG_Image Short = HVIMG_LoadBMPImage(LoadTestImage("IMG_BMP8SHORT"));
    // ManyPicture gives each of the 11 x 3 pixels its own colour, hence 33 entries; pixel (7, 2)
    // must keep index 29.
    EXPECT_EQ(33, Short.GetDescriptor().NumColors);
    EXPECT_EQ(11 * 2 + 7, GetPictureIndex(Short, 7, 2));
    const HVIMG_Image Core = HVIMG_LoadBMPImage(LoadTestImage("IMG_BMPCORE"));
    EXPECT_EQ(16, Core.GetDescriptor().NumColors);
    EXPECT_EQ((5 + 2 * 1) % 6, GetPictureIndex(Core, 5, 1));
    const HVIMG_Image One = HVIMG_LoadBMPImage(LoadTestImage("IMG_BMP1"));
    EXPECT_EQ(2, One.GetDescriptor().NumColors);
}

TEST(BMPImage, RecognisesFilesAndBareDIBsOfAtLeast40Bytes)
{
    const HVString File = LoadTestImage("IMG_BMP24");
    EXPECT_TRUE(HVIMG_IsBMPImage(File));
    // A BITMAPINFOHEADER alone takes 40 bytes, so 39 are refused although they start like a proper
    // file.
    EXPECT_FALSE(HVIMG_IsBMPImage(File.GetLeft(39)));
    // The BITMAPFILEHEADER takes 14 bytes; what follows it is the DIB.
    const HVString Bare = File.GetRight(File.GetLength() - 14);
    EXPECT_TRUE(HVIMG_IsBMPImage(Bare));
    // Long enough and starting with the right two letters, this still fails because no valid
    // header follows.
    EXPECT_FALSE(HVIMG_IsBMPImage("BM and then nothing that makes a bitmap header at all"));
    const HVIMGIO_ImageInfo None = HVIMG_GetBMPImageInfo(HVString('x', 100));
    EXPECT_FALSE(None.Recognised);
    EXPECT_EQ(0, None.Width);
    EXPECT_EQ(0, None.Height);
}

TEST(BMPImage, AddsAFileHeaderToABareDIB)
{
    // An 8-bit DIB whose header counts no colours in use: the full table of 256 entries.
    const HVString File = LoadTestImage("IMG_BMP8");
    const HVString Bare = File.GetRight(File.GetLength() - 14);
    const HVString Completed = HVIMG_AddBMPFileHeader(Bare);
    ASSERT_EQ(Bare.GetLength() + 14, Completed.GetLength());
    EXPECT_EQ(File.GetLeft(14), Completed.GetLeft(14));
    EXPECT_EQ(HVString("BM"), Completed.GetLeft(2));
    // The offset of the pixel data is stored at byte 10, low byte first. Reading through unsigned
    // char keeps bytes of 128 and more from turning negative before they are combined.
    const unsigned char* Offset = reinterpret_cast<const unsigned char*>(Completed.GetChars()) + 10;
    // The pixels start after 14 bytes of file header, 40 of DIB header and 256 x 4 of palette: 14
    // + 40 + 1024 = 1078.
    EXPECT_EQ(1078, Offset[0] | Offset[1] << 8 | Offset[2] << 16 | Offset[3] << 24);
    // A whole file, and data that is no DIB, stay as they are.
    EXPECT_EQ(File, HVIMG_AddBMPFileHeader(File));
    EXPECT_EQ(HVString("short"), HVIMG_AddBMPFileHeader("short"));
    EXPECT_TRUE(ShowsPicture(HVIMG_LoadBMPImage(Bare), ManyPicture));
}

TEST(BMPImage, LoadsBitmapResources)
{
    // The bare DIB of a bitmap resource; one of them lists only the 33 colours it uses.
    EXPECT_TRUE(ShowsPicture(HVIMG_LoadBMPImageFromResource("IMG_DIB4"), ColourPicture));
    EXPECT_TRUE(ShowsPicture(HVIMG_LoadBMPImageFromResource("IMG_DIB8SHORT"), ManyPicture));
}

TEST(BMPImage, RefusesCompressedAndDamagedBitmaps)
{
    // Run-length data is refused before an image is made for the size it announces.
    const HVString RLE = LoadTestImage("IMG_BMP8RLE");
    EXPECT_FALSE(HVIMG_IsBMPImage(RLE));
    try
    {
        HVIMG_LoadBMPImage(RLE);
        FAIL() << "a run-length bitmap was decoded";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(HVString("Error processing bitmap image"), E.GetTitle());
        EXPECT_EQ(HVString("Device independent bitmap is compressed"), E.GetMessage());
    }
    try
    {
        // 20 bytes cannot hold the header, so the general message for an unreadable file is
        // expected and not the one about compression.
        HVIMG_LoadBMPImage(HVString('x', 20));
        FAIL() << "no bitmap was decoded";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(HVString("Unreadable BMP format"), E.GetMessage());
    }
}

} // namespace
