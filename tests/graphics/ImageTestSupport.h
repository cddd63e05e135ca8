// Helpers of the image tests: the test images compiled into the test program, the pictures they show (by the
// formulas that made them, see images/make-images.sh), and pixel access by picture position.
#pragma once

#include "lib/graphics/HVIMGIO_ImageInfo.h"
#include "lib/graphics/HVIMG_Image.h"

#include "lib/core/HV_String.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

struct TestColour
{
    int R, G, B;
    bool operator==(const TestColour& Other) const { return R == Other.R and G == Other.G and B == Other.B; }
};
std::ostream& operator<<(std::ostream& Out, const TestColour& C);

// A picture: the colour at (X, Y), Y counted from the top.
using TestPicture = std::function<TestColour(int X, int Y)>;

// 11 x 3 pictures.
TestColour ColourPicture(int X, int Y);    // six colours, (X + 2Y) mod 6
TestColour GreyPicture(int X, int Y);      // grey 85 x ((X + Y) mod 4)
TestColour BilevelPicture(int X, int Y);   // white where (X + 3Y) mod 4 is 0 or X is 10
TestColour ManyPicture(int X, int Y);      // 33 colours
// 16 x 12 and 16 x 16.
TestColour PhotoPicture(int X, int Y);
TestColour SmoothPicture(int X, int Y);

// The bytes of a test image resource.
HVString LoadTestImage(const char* ResourceName);

// The colour of the pixel at picture position (X, Y), through the palette for 1- and 8-bit images.
TestColour GetPictureColour(const HVIMG_Image& Image, int X, int Y);
// The stored value (palette index or bit) at picture position (X, Y) of a 1- or 8-bit image.
int GetPictureIndex(const HVIMG_Image& Image, int X, int Y);

// Every pixel of the image shows the picture, each channel within Tolerance.
::testing::AssertionResult ShowsPicture(const HVIMG_Image& Image, const TestPicture& Picture, int Tolerance = 0);

// A 24-bit image filled from a picture.
HVIMG_Image MakeImage(int Width, int Height, const TestPicture& Picture);

// One test image: what its header says, what it decodes into and the picture it shows.
struct DecodeCase
{
    const char* Resource;
    int FileBitsPerPixel;
    int Depth;
    int Width;
    int Height;
    TestPicture Picture;
    int Tolerance;
};
std::ostream& operator<<(std::ostream& Out, const DecodeCase& C);

// Checks a format's information and decoding functions on a test image.
void CheckDecoding(const DecodeCase& C, HVIMGIO_ImageInfo (*GetInfo)(const HVString&),
                   HVIMG_Image (*Load)(const HVString&));
