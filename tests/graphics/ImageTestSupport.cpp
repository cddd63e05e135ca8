/*
 * Makes, reads and compares the pictures of the image tests. A picture is a formula for the colour
 * at a position counted from the top, while images store their bottom row first, so the pixel
 * helpers turn Y round. CheckDecoding ties them together: it loads a resource, checks its header,
 * decodes it and compares the pixels with the formula.
 */
#include "ImageTestSupport.h"

#include "lib/core/HV_StreamSource.h"

#include <gtest/gtest.h>

#include <cstdlib>

std::ostream& operator<<(std::ostream& Out, const TestColour& C)
{
    return Out << "(" << C.R << ", " << C.G << ", " << C.B << ")";
}

TestColour ColourPicture(int X, int Y)
{
    // Position (10, 2) gives 14 % 6 = 2, red. X and Y must not be negative, since % would then
    // give a negative index.
    static const TestColour Colours[6] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},
                                          {0, 128, 0}, {0, 0, 255},     {255, 255, 0}};
    return Colours[(X + 2 * Y) % 6];
}

TestColour GreyPicture(int X, int Y)
{
    const int Level = 85 * ((X + Y) % 4);
    return TestColour{Level, Level, Level};
}

TestColour BilevelPicture(int X, int Y)
{
    // Column 10 is the last of 11, so each row ends in white, in the second byte of a 1-bit row.
    const int Level = (X + 3 * Y) % 4 == 0 or X == 10 ? 255 : 0;
    return TestColour{Level, Level, Level};
}

TestColour ManyPicture(int X, int Y)
{
    // Red depends on X alone and green on Y alone, so no two positions share a colour. Within 11 x
    // 3 the channels stay below 256.
    return TestColour{X * 20, Y * 80 + 5, X * Y * 37 % 256};
}

TestColour PhotoPicture(int X, int Y)
{
    // Blue can go below zero, where % keeps the sign: at (15, 11) it is -23, and adding 256 before
    // the second % gives 233.
    return TestColour{(X * X * 3 + Y * 7) % 256, (X * 16 + Y * Y * 5) % 256, ((255 - X * 9 - Y * 13) % 256 + 256) % 256};
}

TestColour SmoothPicture(int X, int Y)
{
    return TestColour{X * 16, Y * 16, 128};
}

HVString LoadTestImage(const char* ResourceName)
{
    return HVLoadResourceText(ResourceName, "");
}

TestColour GetPictureColour(const HVIMG_Image& Image, int X, int Y)
{
    const unsigned char* Row = Image.GetRow(Image.GetHeight() - 1 - Y);
    // 24-bit pixels are stored as blue, green, red.
    if (Image.GetBitsPerPixel() == 24)
        return TestColour{Row[3 * X + 2], Row[3 * X + 1], Row[3 * X]};
    const RGBQUAD& P = Image.GetDescriptor().Palette[GetPictureIndex(Image, X, Y)];
    return TestColour{P.rgbRed, P.rgbGreen, P.rgbBlue};
}

int GetPictureIndex(const HVIMG_Image& Image, int X, int Y)
{
    const unsigned char* Row = Image.GetRow(Image.GetHeight() - 1 - Y);
    // The leftmost pixel is the highest bit: X = 10 is bit 5 of byte 1.
    return Image.GetBitsPerPixel() == 1 ? (Row[X / 8] >> (7 - X % 8) & 1) : Row[X];
}

::testing::AssertionResult ShowsPicture(const HVIMG_Image& Image, const TestPicture& Picture, int Tolerance)
{
    // Walks the image's own size, so a wrong size goes unnoticed here and an empty image passes;
    // callers check the size themselves.
    for (int Y = 0; Y < Image.GetHeight(); ++Y)
    {
        for (int X = 0; X < Image.GetWidth(); ++X)
        {
            const TestColour Got = GetPictureColour(Image, X, Y), Wanted = Picture(X, Y);
            if (std::abs(Got.R - Wanted.R) > Tolerance or std::abs(Got.G - Wanted.G) > Tolerance or
                std::abs(Got.B - Wanted.B) > Tolerance)
            {
                return ::testing::AssertionFailure()
                       << "pixel (" << X << ", " << Y << ") is " << Got << ", wanted " << Wanted;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

HVIMG_Image MakeImage(int Width, int Height, const TestPicture& Picture)
{
    HVIMG_Image Image(Width, Height, 24);
    for (int Y = 0; Y < Height; ++Y)
    {
        unsigned char* Row = Image.GetWritableRow(Height - 1 - Y);
        for (int X = 0; X < Width; ++X)
        {
            const TestColour C = Picture(X, Y);
            // The cast keeps the low 8 bits, so a picture must stay within 0 to 255 or the image
            // will not match it.
            Row[3 * X] = static_cast<unsigned char>(C.B);
            Row[3 * X + 1] = static_cast<unsigned char>(C.G);
            Row[3 * X + 2] = static_cast<unsigned char>(C.R);
        }
    }
    return Image;
}

std::ostream& operator<<(std::ostream& Out, const DecodeCase& C)
{
    // Lets the test framework print a case by its resource name.
    return Out << C.Resource;
}

void CheckDecoding(const DecodeCase& C, HVIMGIO_ImageInfo (*GetInfo)(const HVString&),
                   HVIMG_Image (*Load)(const HVString&))
{
    SCOPED_TRACE(C.Resource);
    const HVString Data = LoadTestImage(C.Resource);
    const HVIMGIO_ImageInfo Info = GetInfo(Data);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(Info.Recognised);
    EXPECT_EQ(C.Width, Info.Width);
    EXPECT_EQ(C.Height, Info.Height);
    EXPECT_EQ(C.FileBitsPerPixel, Info.BitsPerPixel);
    const HVIMG_Image Image = Load(Data);
    EXPECT_EQ(C.Depth, Image.GetBitsPerPixel());
    // Fatal, because the pixel comparison means nothing on an image of another size.
    ASSERT_EQ(HVPoint2DInt32(C.Width, C.Height), Image.GetSize());
    EXPECT_TRUE(ShowsPicture(Image, C.Picture, C.Tolerance));
}
