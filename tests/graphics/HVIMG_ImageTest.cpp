/*
 * Covers the image class from its making to its drawing: row layout and palettes, bodies shared
 * between copies until one is written, error codes turned into exceptions, conversions between 1,
 * 8 and 24 bits, resizing, drawing on a device, exchange with device-dependent bitmaps, and
 * progress reports. Most tests compute a source picture, run one operation on it and compare the
 * result with a second function that predicts each pixel. Picture coordinates count from the top,
 * while rows in memory count from the bottom.
 */
#include "ImageTestSupport.h"

#include "lib/graphics/HVIMG_Image.h"

#include "lib/gdi/HVR_Bitmap.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Map.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// A memory DC compatible with the screen with an image's DIB section selected, to draw on the image.
class ImageDC
{
public:
    explicit ImageDC(const HVIMG_Image& anImage) : DC(CreateCompatibleDC(nullptr))
    {
        // SelectObject hands back the bitmap that the new DC came with. It is kept because the
        // destructor has to put it back.
        Previous = SelectObject(DC, anImage.GetBitmapHandle());
    }
    ~ImageDC()
    {
        // The image's bitmap must be out of the DC before the DC is deleted. GDI also lets a
        // bitmap be selected into only one DC at a time, so tests keep an ImageDC in a block of
        // its own when something else uses the image afterwards.
        SelectObject(DC, Previous);
        DeleteDC(DC);
    }
    operator HDC() const { return DC; }

private:
    HDC DC;
    HGDIOBJ Previous;
};

// Each call builds a new image, so two results with the same colour are still different images to
// operator==.
HVIMG_Image MakeFilled(int Width, int Height, const TestColour& C)
{
    return MakeImage(Width, Height, [C](int, int) { return C; });
}

// RGBQUAD lists blue first, then green and red, the reverse of TestColour: {0, 0, 128, 0} is a
// dark red.
void SetPalette(HVIMG_Image& Image, std::vector<RGBQUAD> Colours)
{
    HVIMG_ThrowIfKitError(
        HVIMG_KitSetPalette(Image.GetWritableDescriptor(), Colours.data(), static_cast<int>(Colours.size())));
}

// Turns a code into the text of the exception it raises, checking title and file name on the way.
// A code that raises nothing gives "no exception", which then fails the caller's comparison with
// the wanted message.
HVString GetKitErrorMessage(int Code)
{
    try
    {
        HVIMG_ThrowIfKitError(Code);
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(HVString("Error processing bitmap image"), E.GetTitle());
        EXPECT_EQ(HVString("HVIMG_Image"), E.GetFileName());
        return E.GetMessage();
    }
    return "no exception";
}

// Rows are padded to a multiple of 4 bytes: 5 pixels of 8 bits take 5 bytes and become 8, 33
// single bits also take 5 and become 8, and 3 pixels of 24 bits take 9 and become 12.
TEST(Image, NewImagesHaveTheGreyRampAndPaddedRows)
{
    const HVIMG_Image Tiny(1, 1, 24);
    EXPECT_EQ(HVPoint2DInt32(1, 1), Tiny.GetSize());
    const HVIMG_Image Grey(5, 2, 8);
    EXPECT_EQ(8, Grey.GetDescriptor().RowBytes);
    EXPECT_EQ(256, Grey.GetDescriptor().NumColors);
    EXPECT_NE(0, Grey.GetDescriptor().Flags & kitGreyScale);
    EXPECT_EQ(200, Grey.GetDescriptor().Palette[200].rgbGreen);
    const HVIMG_Image Bits(33, 2, 1);
    EXPECT_EQ(8, Bits.GetDescriptor().RowBytes);
    EXPECT_EQ(2, Bits.GetDescriptor().NumColors);
    EXPECT_EQ(255, Bits.GetDescriptor().Palette[1].rgbRed);
    EXPECT_EQ(12, HVIMG_Image(3, 1, 24).GetDescriptor().RowBytes);
}

TEST(Image, RefusesEmptySizesAndOtherDepths)
{
    const ExpectedAssertions AssertionsUnderTest;
    EXPECT_THROW(HVIMG_Image(0, 5, 24), HVException);
    EXPECT_THROW(HVIMG_Image(5, 0, 24), HVException);
    try
    {
        HVIMG_Image(5, 5, 16);
        FAIL() << "a 16-bit image was made";
    }
    catch (const HVException& E)
    {
        // The title carries the text of the condition that failed, which shows that the depth was
        // refused and not the size.
        EXPECT_TRUE(E.GetTitle().Contains("IsLegalVictorBitsPerPixel (BitsPerPixel)")) << E.GetTitle().GetChars();
    }
}

TEST(Image, CopiesShareTheBodyUntilWritten)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVIMG_Image A = MakeFilled(4, 3, {1, 2, 3});
    const HVIMG_Image B = A;
    HVIMG_Image C(2, 2, 8);
    EXPECT_TRUE(A == B);
    EXPECT_EQ(A.Hash(), B.Hash());
    EXPECT_EQ(A.Hash(), HVHash(B));
    // Equality asks whether two images share a body, not whether their pixels match: this one has
    // the same size and colour and is still unequal.
    EXPECT_FALSE(A == MakeFilled(4, 3, {1, 2, 3}));
    C = A;
    EXPECT_TRUE(C == A);
    // As map keys, images that share a body are one key.
    HVMap<HVIMG_Image, int> Uses(101);
    ++Uses[A];
    ++Uses[B];
    ++Uses[MakeFilled(4, 3, {1, 2, 3})];
    // A and B are one key, counted twice, and the separately made image is the other. C shares A's
    // body by now, so looking it up finds the count of 2.
    EXPECT_EQ(2, Uses.CountElements());
    EXPECT_EQ(2, Uses[C]);

    // Asking for a writable row gives A a body of its own first. Without that step the 99 would
    // show up in B and C as well, which must keep the 3, the blue value stored first in each
    // pixel.
    A.GetWritableRow(1)[0] = 99;
    EXPECT_FALSE(A == B);
    EXPECT_EQ(99, A.GetRow(1)[0]);
    EXPECT_EQ(3, B.GetRow(1)[0]);
    EXPECT_EQ(3, C.GetRow(1)[0]);
    // Writing an unshared image keeps its body.
    const HVIMG_Image Before = A;
    A = Before;
    // GetWritableRow refuses an 8-bit image; the tests below reach such rows through the writable
    // descriptor. Row 3 is one past the end of an image 3 rows high.
    EXPECT_THROW(HVIMG_Image(2, 2, 8).GetWritableRow(0), HVException);
    EXPECT_THROW(A.GetRow(3), HVException);
}

TEST(Image, RowZeroIsTheBottomRow)
{
    HVIMG_Image Image = MakeFilled(3, 2, {0, 0, 0});
    {
        ImageDC DC(Image);
        SetPixel(DC, 0, 0, RGB(10, 20, 30));   // the top left pixel of the picture
    }
    EXPECT_EQ(TestColour({10, 20, 30}), GetPictureColour(Image, 0, 0));
    // With a height of 2, the top row of the picture is row 1 in memory. Its bytes run blue,
    // green, red, so byte 0 is 30 and byte 2 is 10.
    EXPECT_EQ(30, Image.GetRow(1)[0]);
    EXPECT_EQ(10, Image.GetRow(1)[2]);
}

TEST(Image, KitCodesBecomeMessages)
{
    EXPECT_NO_THROW(HVIMG_ThrowIfKitError(0));
    EXPECT_EQ(HVString("Range error"), GetKitErrorMessage(-1));
    EXPECT_EQ(HVString("Insufficient memory for function"), GetKitErrorMessage(-14));
    EXPECT_EQ(HVString("Expanded memory manager error"), GetKitErrorMessage(-24));
    EXPECT_EQ(HVString("Unreadable BMP format"), GetKitErrorMessage(-27));
    EXPECT_EQ(HVString("Unreadable JPEG format"), GetKitErrorMessage(-43));
    EXPECT_EQ(HVString("Can't append an Intel-type TIF to a Motorola-type TIF"), GetKitErrorMessage(-69));
    // Numbers between the known codes, one just beyond -69 and a positive one have no text of
    // their own. They must still throw, with the general message.
    for (int Unknown : {-7, -28, -29, -30, -35, -36, -70, 5})
        EXPECT_EQ(HVString("Unknown error in Victor image processing library"), GetKitErrorMessage(Unknown));
}

TEST(Image, ConversionsThatChangeNothingShareTheSource)
{
    const HVIMG_Image Colour = MakeFilled(3, 3, {1, 2, 3});
    const HVIMG_Image Grey(3, 3, 8);
    // Each source already has the depth or size asked for, so the result must be the same body and
    // not an equal copy. The method arguments make no difference here.
    EXPECT_TRUE(Colour.ConvertTo24Bits() == Colour);
    EXPECT_TRUE(Grey.ConvertTo8Bits(2) == Grey);
    EXPECT_TRUE(Grey.ConvertFrom1Bit() == Grey);
    EXPECT_TRUE(Colour.Resize(3, 3, 2) == Colour);
}

// Builds two identical rows, so tests may read either one. The highest bit of a byte is the
// leftmost pixel: 0xA0 is 1010 0000 and sets columns 0 and 2, and 0x40 is 0100 0000 and sets
// column 9, the second pixel of the second byte.
HVIMG_Image MakeOneBit(std::vector<RGBQUAD> Palette)
{
    HVIMG_Image Image(10, 2, 1);
    for (int Y = 0; Y < 2; ++Y)
    {
        unsigned char* Row = Image.GetWritableDescriptor().GetRow(Y);
        Row[0] = 0xA0, Row[1] = 0x40;   // set bits at columns 0, 2 and 9
    }
    SetPalette(Image, Palette);
    return Image;
}

TEST(Image, OneBitImagesConvertToWhatTheyShow)
{
    // Black and white: set bits 255, clear bits 0, under the grey ramp.
    const HVIMG_Image Plain = MakeOneBit({{0, 0, 0, 0}, {255, 255, 255, 0}}).ConvertFrom1Bit();
    EXPECT_EQ(8, Plain.GetBitsPerPixel());
    EXPECT_NE(0, Plain.GetDescriptor().Flags & kitGreyScale);
    EXPECT_EQ(255, GetPictureIndex(Plain, 2, 0));
    EXPECT_EQ(0, GetPictureIndex(Plain, 1, 0));
    // White on black stays white on black, and a colour palette keeps its colours.
    const HVIMG_Image Inverse = MakeOneBit({{255, 255, 255, 0}, {0, 0, 0, 0}}).ConvertTo8Bits(0);
    // Column 9 is a set bit, which this palette shows as black, so it becomes 0; the clear bit in
    // column 8 shows as white and becomes 255.
    EXPECT_EQ(0, GetPictureIndex(Inverse, 9, 1));
    EXPECT_EQ(255, GetPictureIndex(Inverse, 8, 1));
    const HVIMG_Image Coloured = MakeOneBit({{0, 0, 128, 0}, {0, 255, 255, 0}}).ConvertTo24Bits();
    EXPECT_EQ(TestColour({255, 255, 0}), GetPictureColour(Coloured, 0, 0));
    EXPECT_EQ(TestColour({128, 0, 0}), GetPictureColour(Coloured, 1, 0));
}

TEST(Image, EightBitImagesConvertTo24BitsThroughTheirPalette)
{
    HVIMG_Image Image(4, 1, 8);
    SetPalette(Image, {{1, 2, 3, 0}, {4, 5, 6, 0}});
    unsigned char* Row = Image.GetWritableDescriptor().GetRow(0);
    Row[0] = 0, Row[1] = 1, Row[2] = 1, Row[3] = 0;
    const HVIMG_Image Wide = Image.ConvertTo24Bits();
    EXPECT_EQ(24, Wide.GetBitsPerPixel());
    // Index 1 holds blue 4, green 5 and red 6, which reads as {6, 5, 4} in the red-first order of
    // TestColour.
    EXPECT_EQ(TestColour({6, 5, 4}), GetPictureColour(Wide, 1, 0));
    EXPECT_EQ(TestColour({3, 2, 1}), GetPictureColour(Wide, 3, 0));
}

TEST(Image, ReducesToTheImagesOwnColoursWhenThereAreFewEnough)
{
    const HVIMG_Image Reduced = MakeImage(11, 3, ManyPicture).ConvertTo8Bits(0);
    // The 33 pixels have 33 different colours, which fit into 256 entries, so nothing has to be
    // approximated and the picture must come back exactly.
    EXPECT_EQ(33, Reduced.GetDescriptor().NumColors);
    EXPECT_TRUE(ShowsPicture(Reduced, ManyPicture));
    EXPECT_EQ(0, Reduced.GetDescriptor().Flags & kitGreyScale);
}

TEST(Image, ReducesManyColoursToAChosenPalette)
{
    // Each of the 32 x 32 pixels gets a different colour. That makes 1024, too many for 256
    // entries, so the result can only be close and is compared with a tolerance of 12.
    auto Ramp = [](int X, int Y) { return TestColour{X * 8, Y * 8, (X + Y) * 4}; };
    const HVIMG_Image Reduced = MakeImage(32, 32, Ramp).ConvertTo8Bits(0);
    EXPECT_LE(Reduced.GetDescriptor().NumColors, 256);
    EXPECT_TRUE(ShowsPicture(Reduced, Ramp, 12));
}

TEST(Image, ReducesToTheColourCube)
{
    const HVIMG_Image Reduced = MakeImage(11, 3, ColourPicture).ConvertTo8Bits(1);
    const HVIMG_KitImage& K = Reduced.GetDescriptor();
    // Six levels for each of three channels make 6 x 6 x 6 = 216 entries. Entry 100 has blue 51 x
    // 4 = 204, green 51 x (16 % 6) = 204 and red 51 x 2 = 102.
    EXPECT_EQ(216, K.NumColors);
    // Entry k: blue 51 x (k mod 6), green 51 x ((k div 6) mod 6), red 51 x (k div 36).
    EXPECT_EQ(51 * (100 % 6), K.Palette[100].rgbBlue);
    EXPECT_EQ(51 * (100 / 6 % 6), K.Palette[100].rgbGreen);
    EXPECT_EQ(51 * (100 / 36), K.Palette[100].rgbRed);
    // Green 128 lies nearest to 153 of the cube; the other colours are on it.
    EXPECT_TRUE(ShowsPicture(Reduced, [](int X, int Y) {
        const TestColour C = ColourPicture(X, Y);
        // The neighbouring levels of 128 are 102 and 153, at distances of 26 and 25, so the upper
        // one wins.
        return C.G == 128 ? TestColour{0, 153, 0} : C;
    }));
}

// The mean colour of an image.
TestColour GetMeanColour(const HVIMG_Image& Image)
{
    long Sum[3] = {0, 0, 0};
    for (int Y = 0; Y < Image.GetHeight(); ++Y)
    {
        for (int X = 0; X < Image.GetWidth(); ++X)
        {
            const TestColour C = GetPictureColour(Image, X, Y);
            Sum[0] += C.R, Sum[1] += C.G, Sum[2] += C.B;
        }
    }
    const long N = static_cast<long>(Image.GetWidth()) * Image.GetHeight();
    // Integer division drops the fraction, so a channel can come out up to 1 too low; the
    // tolerance of 3 in the dithering test leaves room for that.
    return TestColour{static_cast<int>(Sum[0] / N), static_cast<int>(Sum[1] / N), static_cast<int>(Sum[2] / N)};
}

TEST(Image, DitheringKeepsTheMeanColour)
{
    // Dithering mixes palette colours so that an area looks right on average. That is why the mean
    // over 1600 pixels is checked and not the single pixel.
    const TestColour Wanted{100, 180, 30};
    for (int Method : {2, 3})
    {
        const HVIMG_Image Reduced = MakeFilled(40, 40, Wanted).ConvertTo8Bits(Method);
        const TestColour Mean = GetMeanColour(Reduced);
        EXPECT_NEAR(Wanted.R, Mean.R, 3) << Method;
        EXPECT_NEAR(Wanted.G, Mean.G, 3) << Method;
        EXPECT_NEAR(Wanted.B, Mean.B, 3) << Method;
        // The source has one colour only, so more than 200 entries show that the palette is not
        // drawn up from the colours of the image.
        EXPECT_GT(Reduced.GetDescriptor().NumColors, 200) << Method;
    }
    // The fixed palette holds the static colours of Windows exactly.
    EXPECT_TRUE(ShowsPicture(MakeFilled(8, 8, {192, 220, 192}).ConvertTo8Bits(3), [](int, int) {
        return TestColour{192, 220, 192};
    }));
}

TEST(Image, ReducesToGreyLevels)
{
    const HVIMG_Image Grey = MakeImage(11, 3, ManyPicture).ConvertTo8Bits(4);
    EXPECT_NE(0, Grey.GetDescriptor().Flags & kitGreyScale);
    EXPECT_TRUE(ShowsPicture(Grey, [](int X, int Y) {
        const TestColour C = ManyPicture(X, Y);
        // The weights add up to 100 and the division truncates: {90, 60, 30} gives 6570 / 100 =
        // 65, the grey that the smoothing test below expects.
        const int Level = (30 * C.R + 59 * C.G + 11 * C.B) / 100;
        return TestColour{Level, Level, Level};
    }));
}

TEST(Image, BadConversionMethodsAreCallerErrors)
{
    const ExpectedAssertions AssertionsUnderTest;
    const HVIMG_Image Colour = MakeFilled(3, 3, {1, 2, 3});
    EXPECT_THROW(Colour.ConvertTo8Bits(5), HVException);
    // The target size differs from the 3 x 3 source on purpose, since a resize to the same size
    // just shares the source.
    EXPECT_THROW(Colour.Resize(6, 6, 3), HVException);
    EXPECT_THROW(Colour.Resize(0, 6, 0), HVException);
}

TEST(Image, ResizesByPickingTheNearestPixel)
{
    const HVIMG_Image Source = MakeImage(11, 3, ColourPicture);
    EXPECT_TRUE(ShowsPicture(Source.Resize(22, 9, 0), [](int X, int Y) { return ColourPicture(X / 2, Y / 3); }));
    // The source pixel under the centre of each target pixel is taken. From 11 columns to 4, the
    // formula picks columns 1, 4, 6 and 9, and the single target row takes the middle row of
    // three.
    EXPECT_TRUE(ShowsPicture(Source.Resize(4, 1, 0), [](int X, int) { return ColourPicture((2 * X + 1) * 11 / 8, 1); }));
    // Palette images keep their depth and palette.
    const HVIMG_Image Palette = MakeOneBit({{0, 0, 128, 0}, {0, 255, 255, 0}});
    const HVIMG_Image Larger = Palette.Resize(20, 4, 0);
    EXPECT_EQ(1, Larger.GetBitsPerPixel());
    // At twice the width, column 5 comes from source column 2, a set bit, and column 3 from column
    // 1, a clear one.
    EXPECT_EQ(TestColour({255, 255, 0}), GetPictureColour(Larger, 5, 3));
    EXPECT_EQ(TestColour({128, 0, 0}), GetPictureColour(Larger, 3, 3));
}

TEST(Image, ResizesBySmoothingAt24Bits)
{
    for (int Method : {1, 2})
    {
        // A uniform colour stays uniform, at any depth of the source.
        const HVIMG_Image Grey = MakeFilled(7, 5, {90, 60, 30}).ConvertTo8Bits(4);
        const HVIMG_Image Scaled = Grey.Resize(13, 3, Method);
        EXPECT_EQ(24, Scaled.GetBitsPerPixel());
        EXPECT_TRUE(ShowsPicture(Scaled, [](int, int) { return TestColour{65, 65, 65}; }));
        // Halving a checkerboard of single pixels gives its mean, not some of its pixels.
        const HVIMG_Image Checker =
            MakeImage(16, 16, [](int X, int Y) { return (X + Y) % 2 ? TestColour{200, 0, 100} : TestColour{0, 100, 0}; });
        // Each target pixel covers two pixels of either colour, so red is (200 + 0) / 2 = 100 and
        // green and blue are 50. Picking single pixels would return one of the two colours
        // instead.
        EXPECT_TRUE(ShowsPicture(Checker.Resize(8, 8, Method), [](int, int) { return TestColour{100, 50, 50}; }, 1));
        // Enlarging interpolates between neighbours.
        const HVIMG_Image Pair = MakeImage(2, 1, [](int X, int) { return X ? TestColour{200, 200, 200} : TestColour{0, 0, 0}; });
        const HVIMG_Image Wide = Pair.Resize(4, 1, Method);
        EXPECT_EQ(TestColour({0, 0, 0}), GetPictureColour(Wide, 0, 0));
        // The centre of target column 1 falls a quarter of the way from the first source pixel to
        // the second, giving 200 / 4 = 50. The centres of the outer columns lie beyond the source
        // centres and take the edge colours unchanged.
        EXPECT_EQ(TestColour({50, 50, 50}), GetPictureColour(Wide, 1, 0));
        EXPECT_EQ(TestColour({150, 150, 150}), GetPictureColour(Wide, 2, 0));
        EXPECT_EQ(TestColour({200, 200, 200}), GetPictureColour(Wide, 3, 0));
    }
}

TEST(Image, DrawsAtNaturalSizeOrStretched)
{
    const HVIMG_Image Source = MakeImage(11, 3, ColourPicture);
    for (int Width : {0, 11})
    {
        HVIMG_Image Target = MakeFilled(20, 10, {7, 7, 7});
        {
            ImageDC DC(Target);
            // A width of 0 asks for the natural size, and the height is then ignored: although 5
            // is passed, the picture must still cover 3 rows, just as with an explicit 11 x 3.
            Source.Draw(DC, 2, 1, Width, Width == 0 ? 5 : 3);
        }
        EXPECT_TRUE(ShowsPicture(Target, [](int X, int Y) {
            return X >= 2 and X < 13 and Y >= 1 and Y < 4 ? ColourPicture(X - 2, Y - 1) : TestColour{7, 7, 7};
        })) << Width;
    }
    HVIMG_Image Target = MakeFilled(22, 6, {7, 7, 7});
    {
        ImageDC DC(Target);
        // This mode copies pixels without blending them, so doubling must give exact 2 x 2 blocks.
        SetStretchBltMode(DC, COLORONCOLOR);
        Source.Draw(DC, 0, 0, 22, 6);
    }
    EXPECT_TRUE(ShowsPicture(Target, [](int X, int Y) { return ColourPicture(X / 2, Y / 2); }));
}

// The device takes 16-bit coordinates, the source rectangle's too: an image longer than that in either direction
// is drawn from a copy no larger than the rectangle drawn, as stretching would show it. Red on the first half of its
// long side, blue on the second.
TEST(Image, ImagesBeyondTheDeviceRangeAreDrawnReduced)
{
    struct Case
    {
        int Width, Height;         // the image
        int DrawnWidth, DrawnHeight;
    };
    // The largest signed 16-bit value is 32767, so 32768 is the first length beyond it. The cases
    // cover both directions, and 40000 x 3 drawn at 10 x 6 shrinks one way while it grows the
    // other.
    for (const Case& C : {Case{65535, 1, 20, 1}, Case{65535, 1, 20, 4}, Case{40000, 3, 10, 6}, Case{1, 65535, 2, 20},
                          Case{32768, 2, 16, 2}})
    {
        const bool Wide = C.Width > C.Height;
        const HVIMG_Image Source = MakeImage(C.Width, C.Height, [&](int X, int Y) {
            // Doubling the coordinate avoids halving an odd length: of 65535 columns, those up to
            // 32767 are red and the rest blue.
            const bool First = Wide ? 2 * X < C.Width : 2 * Y < C.Height;
            return First ? TestColour{255, 0, 0} : TestColour{0, 0, 255};
        });
        HVIMG_Image Target = MakeFilled(30, 30, {7, 7, 7});
        {
            ImageDC DC(Target);
            SetStretchBltMode(DC, COLORONCOLOR);
            Source.Draw(DC, 1, 2, C.DrawnWidth, C.DrawnHeight);
        }
        EXPECT_TRUE(ShowsPicture(Target, [&](int X, int Y) {
            if (X < 1 or X >= 1 + C.DrawnWidth or Y < 2 or Y >= 2 + C.DrawnHeight)
                return TestColour{7, 7, 7};
            // The drawing starts at (1, 2), so that offset is taken off before the same halving is
            // applied to the drawn size. At a drawn width of 20, columns 1 to 10 are red and 11 to
            // 20 blue.
            const bool First = Wide ? 2 * (X - 1) < C.DrawnWidth : 2 * (Y - 2) < C.DrawnHeight;
            return First ? TestColour{255, 0, 0} : TestColour{0, 0, 255};
        })) << C.Width << " x " << C.Height << " drawn at " << C.DrawnWidth << " x " << C.DrawnHeight;
    }
}

TEST(Image, DeviceDependentBitmapsRoundTrip)
{
    const HVIMG_Image Source = MakeImage(16, 12, PhotoPicture);
    HDC Screen = GetDC(nullptr);
    const HVRBitmap Bitmap = Source.CreateDeviceDependentBitmap(Screen);
    ReleaseDC(nullptr, Screen);
    EXPECT_EQ(HVPoint2DInt32(16, 12), Bitmap.GetSize());
    const HVIMG_Image Back = HVIMG_CreateImageFromBitmap(Bitmap, 24);
    EXPECT_EQ(24, Back.GetBitsPerPixel());
    EXPECT_TRUE(ShowsPicture(Back, PhotoPicture));
    // At the bitmap's own depth, which is above 8 bits here.
    EXPECT_TRUE(ShowsPicture(HVIMG_CreateImageFromBitmap(Bitmap, 0), PhotoPicture));

    // On a memory DC drawing into an image.
    HVIMG_Image Canvas(4, 4, 24);
    // A new memory DC holds a monochrome bitmap of one pixel until another is selected; Canvas
    // makes it a 24-bit DC. Canvas is declared first and so destroyed last, after the DC has let
    // go of its bitmap.
    ImageDC DC(Canvas);
    EXPECT_TRUE(ShowsPicture(HVIMG_CreateImageFromBitmap(Source.CreateDeviceDependentBitmap(DC), 24), PhotoPicture));
}

TEST(Image, MonochromeBitmapsBecomeOneBitImages)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVIMG_Image Source = MakeImage(11, 3, BilevelPicture);
    const HVRBitmap Colour = Source.CreateDeviceDependentBitmap(nullptr);
    HVRBitmap Mono = HVRBitmap::CreateMonochrome(11, 3);
    Mono.BlitFrom(Colour, SRCCOPY, HVRColor::Black, HVRColor::White);
    // A depth of 0 takes over the depth of the bitmap, here 1 bit. Asking for 8 bits below must
    // show the same picture, while 5 is no depth an image can have.
    const HVIMG_Image Image = HVIMG_CreateImageFromBitmap(Mono, 0);
    EXPECT_EQ(1, Image.GetBitsPerPixel());
    EXPECT_TRUE(ShowsPicture(Image, BilevelPicture));
    EXPECT_TRUE(ShowsPicture(HVIMG_CreateImageFromBitmap(Mono, 8), BilevelPicture));
    EXPECT_THROW(HVIMG_CreateImageFromBitmap(Mono, 5), HVException);
}

// Kept at namespace scope so that the progress hooks, which are lambdas without captures, can
// write to it.
std::vector<std::string> ProgressLog;

TEST(Image, LongKitOperationsReportProgress)
{
    ProgressLog.clear();
    HVIMG_KitAttach(HVIMG_KitProgressHooks{
        [](const char* Text, int Total) { ProgressLog.push_back(std::string(Text) + " " + std::to_string(Total)); },
        [] { ProgressLog.push_back("step"); }, [] { ProgressLog.push_back("end"); }});
    MakeFilled(3, 3, {1, 2, 3}).Resize(2, 2, 0);
    MakeFilled(3, 1, {1, 2, 3}).ConvertTo8Bits(4);
    HVIMG_KitDetach();
    // The same resize as before, now with the hooks detached, must add nothing to the log.
    MakeFilled(3, 3, {1, 2, 3}).Resize(2, 2, 0);
    // The total counts the rows of the result when resizing, 2 and not the 3 of the source, and
    // the single row of the image when converting to grey. One step follows for each row, then the
    // end.
    const std::vector<std::string> Wanted = {"Resizing Image 2", "step", "step", "end",
                                             "Converting Image to Grayscale 1", "step", "end"};
    EXPECT_EQ(Wanted, ProgressLog);

    // The image layer's own hooks, attached at stage 0, keep the kit's tasks on a stack.
    HVIMG_OnInitializationStage(0);
    EXPECT_NO_THROW(MakeFilled(30, 20, {1, 2, 3}).Resize(10, 10, 2));
    HVIMG_OnInitializationStage(12);
}

} // namespace
