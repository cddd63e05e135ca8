/*
 * Checks bitmaps and transparent bitmaps by their pixels: small pictures with known colour edges
 * are built, copied, masked, stretched or drawn, and then single pixels on both sides of each edge
 * are read. PixelOf reads a bitmap by selecting it into a memory device context for the length of
 * one expression, since GDI lets a bitmap be selected into one device context at a time. What is
 * drawn to a device context goes to a MemoryCanvas and is read from its memory. Sharing between
 * copies is checked through equality and the reference count.
 */
#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_TransparentBitmap.h"

#include "lib/core/HV_Exception.h"
#include "tests/core/FailedAssertion.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// 10 x 10: the left half red, the right half blue.
HVRBitmap RedBlueBitmap()
{
    // Columns 0 to 4 are red and 5 to 9 blue. The tests below aim at this edge, where a shift by
    // one pixel changes the colour.
    return PaintedBitmap(10, 10, [](int X, int) { return X < 5 ? HVRColor::Red : HVRColor::Blue; });
}

TEST(HVRBitmapTest, NewBitmapsHaveTheirSizeAndFormat)
{
    // A default bitmap is a real one of 1 x 1 pixel and one bit, not an empty handle, so its size
    // can be asked for.
    const HVRBitmap Empty;
    EXPECT_EQ(Empty.GetSize(), HVRBitmap::PointType(1, 1));
    EXPECT_TRUE(Empty.IsMonochrome());

    const HVRBitmap Mono = HVRBitmap::CreateMonochrome(12, 7);
    EXPECT_EQ(Mono.GetSize(), HVRBitmap::PointType(12, 7));
    EXPECT_EQ(Mono.GetBitsPerPixel(), 1);

    // A null device context stands for the screen here. A new memory device context would not do
    // as the model: it holds a monochrome bitmap, and so would give another one.
    const HVRBitmap Screen = HVRBitmap::CreateCompatible(nullptr, 5, 6);
    EXPECT_EQ(Screen.GetSize(), HVRBitmap::PointType(5, 6));
    EXPECT_FALSE(Screen.IsMonochrome());
    EXPECT_EQ(Screen.GetWidth(), 5);
}

TEST(HVRBitmapTest, LoadsResourcesByName)
{
    const HVRBitmap Loaded("GDITEST_Bitmap");
    EXPECT_EQ(Loaded.GetSize(), HVRBitmap::PointType(3, 2));
    EXPECT_EQ(PixelOf(Loaded, 0, 0), HVRColor::Red);
    EXPECT_EQ(PixelOf(Loaded, 2, 0), HVRColor::Blue);
    // Blue above and magenta below in the same column show that the rows are not upside down.
    EXPECT_EQ(PixelOf(Loaded, 2, 1), HVRColor::Magenta);

    bool Found = false;
    const HVRBitmap Tried = HVRBitmap::TryLoad("GDITEST_Bitmap", Found);
    EXPECT_TRUE(Found);
    EXPECT_EQ(Tried.GetSize(), HVRBitmap::PointType(3, 2));

    // Found is still true from the call before, so TryLoad must also write it on failure. The
    // result is then the same 1 x 1 size as a default bitmap, where the constructor throws
    // instead.
    const HVRBitmap Missing = HVRBitmap::TryLoad("GDITEST_NoSuchBitmap", Found);
    EXPECT_FALSE(Found);
    EXPECT_EQ(Missing.GetSize(), HVRBitmap::PointType(1, 1));

    // Loading by name reports a missing resource as a failed call.
    EXPECT_THROW(HVRBitmap("GDITEST_NoSuchBitmap"), HVException);
}

TEST(HVRBitmapTest, CopiesShareUntilOneChangesItsPixels)
{
    HVRBitmap Original = RedBlueBitmap();
    HVRBitmap Copy = Original;
    EXPECT_EQ(Copy, Original);
    // Both variables hold one body. The count falls back to 1 below, once ReplaceColor has given
    // Copy a body of its own.
    EXPECT_EQ(Original.GetReference()->GetReferenceCount(), 2);

    // The split must come before the pixels are changed, or the red of Original would turn to lime
    // as well.
    Copy.ReplaceColor(HVRColor::Red, HVRColor::Lime);
    EXPECT_NE(Copy, Original);
    EXPECT_EQ(Original.GetReference()->GetReferenceCount(), 1);
    EXPECT_EQ(PixelOf(Copy, 0, 0), HVRColor::Lime);
    EXPECT_EQ(PixelOf(Copy, 9, 9), HVRColor::Blue);
    EXPECT_EQ(PixelOf(Original, 0, 0), HVRColor::Red);

    // Assignment takes the new body before letting go of the old one, itself included.
    Copy = Copy;
    // Copy lets go of its lime body and shares the red and blue one again.
    Copy = Original;
    EXPECT_EQ(Copy, Original);
    EXPECT_EQ(PixelOf(Copy, 0, 0), HVRColor::Red);
}

TEST(HVRBitmapTest, ACopyOfABitmapInAnotherFormatCanStillBeDrawnOn)
{
    // A 24-bit DIB section, as images give them, on a 32-bit screen: its writable copy must be selectable.
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = 4;
    Info.bmiHeader.biHeight = 4;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 24;
    void* Bits = nullptr;
    HVRBitmap Original(CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0));
    // The red goes in before the copy is made, so that ReplaceColor below has to split a shared
    // 24-bit body and keep its picture.
    Original.BlitFrom(HVRBitmap::CreateFilled(4, 4, HVRColor::Red), SRCCOPY);
    HVRBitmap Copy = Original;
    Copy.ReplaceColor(HVRColor::Red, HVRColor::Lime);
    EXPECT_EQ(PixelOf(Copy, 2, 2), HVRColor::Lime);
    EXPECT_EQ(PixelOf(Original, 2, 2), HVRColor::Red);
}

TEST(HVRBitmapTest, FilledBitmapsAndMasks)
{
    const HVRBitmap Filled = HVRBitmap::CreateFilled(4, 3, HVRColor::Orange);
    // The two pixels are opposite corners, so a fill that stops short on either side is noticed.
    EXPECT_EQ(PixelOf(Filled, 0, 0), HVRColor::Orange);
    EXPECT_EQ(PixelOf(Filled, 3, 2), HVRColor::Orange);
    for (HVRColor Color : {HVRColor::Black, HVRColor::White})
        EXPECT_EQ(PixelOf(HVRBitmap::CreateFilled(2, 2, Color), 1, 1), Color);

    const HVRBitmap Source = RedBlueBitmap();
    // The mask is white where the source has the given colour and black elsewhere.
    const HVRBitmap Mask = Source.CreateMask(HVRColor::Blue);
    EXPECT_TRUE(Mask.IsMonochrome());
    EXPECT_EQ(PixelOf(Mask, 0, 0), HVRColor::Black);
    EXPECT_EQ(PixelOf(Mask, 9, 0), HVRColor::White);

    // With a colour that does not occur, the whole row must be black: neither red nor blue may
    // count as a near match.
    const HVRBitmap Absent = Source.CreateMask(HVRColor::Lime);
    for (int X = 0; X < 10; ++X)
        EXPECT_EQ(PixelOf(Absent, X, 5), HVRColor::Black) << X;
}

TEST(HVRBitmapTest, DrawCopiesAtNaturalSizeOrStretches)
{
    const HVRBitmap Bitmap = RedBlueBitmap();
    // A width or height of 0 stands for the bitmap's own. At natural size the picture covers 2 to
    // 11, so x 6 shows source column 4 (red), x 7 column 5 (blue) and x 12 the canvas. At 20 x 20
    // it covers 2 to 21: x 11 is (11 - 2) / 2 = column 4 and x 12 is column 5, while 22 lies
    // outside.
    struct Case
    {
        int Width, Height;
        int X, Y;
        HVRColor Expected;
    };
    // Drawn at (2, 2) on white.
    const Case Cases[] = {
        {0, 0, 6, 2, HVRColor::Red},      {0, 0, 7, 2, HVRColor::Blue},  {0, 0, 12, 2, HVRColor::White},
        {10, 0, 11, 11, HVRColor::Blue},  {0, 10, 12, 12, HVRColor::White},
        {20, 20, 11, 2, HVRColor::Red},   {20, 20, 12, 2, HVRColor::Blue}, {20, 20, 21, 21, HVRColor::Blue},
        {20, 20, 22, 22, HVRColor::White},
    };
    for (const Case& C : Cases)
    {
        // A white canvas for each case, so that pixels left by an earlier size cannot pass for a
        // result.
        MemoryCanvas Canvas(30, 30, HVRColor::White);
        Bitmap.Draw(Canvas.Get(), 2, 2, C.Width, C.Height, SRCCOPY);
        EXPECT_EQ(Canvas.Pixel(C.X, C.Y), C.Expected) << C.Width << "x" << C.Height << " at " << C.X << "," << C.Y;
    }
}

TEST(HVRBitmapTest, BlitFromCopiesRectanglesAndConvertsMonochrome)
{
    HVRBitmap Target = HVRBitmap::CreateFilled(10, 10, HVRColor::White);
    // A 4 x 4 block goes to (2, 3), taken from source column 3 and row 0. It covers columns 2 to 5
    // and rows 3 to 6, so target x 3 shows source 3 + (3 - 2) = 4. The pixels at (1, 3) and (5, 7)
    // lie just outside and stay white.
    Target.BlitFrom(RedBlueBitmap(), SRCCOPY, HVRColor::Black, HVRColor::White, HVRBrush(), 2, 3, 4, 4, 3, 0);
    EXPECT_EQ(PixelOf(Target, 1, 3), HVRColor::White);
    EXPECT_EQ(PixelOf(Target, 3, 3), HVRColor::Red);    // source x 4
    EXPECT_EQ(PixelOf(Target, 4, 6), HVRColor::Blue);   // source x 5
    EXPECT_EQ(PixelOf(Target, 5, 7), HVRColor::White);

    // A bitmap copied onto itself.
    Target.BlitFrom(Target, SRCCOPY, HVRColor::Black, HVRColor::White, HVRBrush(), 0, 0, 2, 2, 3, 3);
    // The red comes from (3, 3), checked above. Source and target are one bitmap, which GDI cannot
    // select into two device contexts at once, so this case cannot be handled like a copy between
    // two bitmaps.
    EXPECT_EQ(PixelOf(Target, 0, 0), HVRColor::Red);

    // A monochrome source's 0 bits take the text colour, its 1 bits the background colour.
    const HVRBitmap Mask = RedBlueBitmap().CreateMask(HVRColor::Blue);
    HVRBitmap Colored = HVRBitmap::CreateScreenCompatible(10, 10);
    // The mask is black, bit 0, over the red half and white, bit 1, over the blue half, so the
    // left becomes navy and the right yellow.
    Colored.BlitFrom(Mask, SRCCOPY, HVRColor::Navy, HVRColor::Yellow);
    EXPECT_EQ(PixelOf(Colored, 0, 0), HVRColor::Navy);
    EXPECT_EQ(PixelOf(Colored, 9, 0), HVRColor::Yellow);

    // The rectangle covers columns and rows 1 and 2, so (3, 3) is the first pixel beyond its
    // corner and keeps its navy.
    Colored.PatternBlt(PATCOPY, HVRBrush(HVRColor::Teal), 1, 1, 2, 2);
    EXPECT_EQ(PixelOf(Colored, 2, 2), HVRColor::Teal);
    EXPECT_EQ(PixelOf(Colored, 3, 3), HVRColor::Navy);
    // Without a rectangle the brush fills the whole bitmap, up to the last corner.
    Colored.PatternBlt(PATCOPY, HVRBrush(HVRColor::Rose));
    EXPECT_EQ(PixelOf(Colored, 9, 9), HVRColor::Rose);
}

TEST(HVRBitmapTest, CreateResizedSharesOrStretches)
{
    const HVRBitmap Source = RedBlueBitmap();
    // At an unchanged size no new bitmap is made: the result equals the source, as a copy that
    // shares does.
    EXPECT_EQ(HVRBitmap::CreateResized(Source, 10, 10, nullptr), Source);

    const HVRBitmap Wide = HVRBitmap::CreateResized(Source, 20, 5, nullptr);
    EXPECT_EQ(Wide.GetSize(), HVRBitmap::PointType(20, 5));
    // Twice the width moves the colour edge from column 5 to column 10: column 9 comes from source
    // column 4 and column 10 from 5.
    EXPECT_EQ(PixelOf(Wide, 9, 4), HVRColor::Red);
    EXPECT_EQ(PixelOf(Wide, 10, 0), HVRColor::Blue);
}

TEST(HVRTransparentBitmapTest, DrawLeavesTransparentPixelsOfTheTargetUntouched)
{
    // A magenta frame round a red and blue centre.
    const HVRBitmap Picture = PaintedBitmap(6, 6, [](int X, int Y) {
        // Rows and columns 0 and 5 form the frame. Inside it columns 1 and 2 are red, 3 and 4
        // blue.
        if (X == 0 or Y == 0 or X == 5 or Y == 5)
            return HVRColor::Magenta;
        return X < 3 ? HVRColor::Red : HVRColor::Blue;
    });
    const HVRTransparentBitmap Transparent(Picture, HVRColor::Magenta);
    EXPECT_EQ(Transparent.GetSize(), HVRBitmap::PointType(6, 6));
    EXPECT_EQ(PixelOf(Picture, 0, 0), HVRColor::Magenta);   // the caller's bitmap is not changed
    // The kept image is black where the picture was transparent. That blackening is done on a
    // separate body, which is why Picture still shows magenta.
    EXPECT_EQ(PixelOf(Transparent.GetImage(), 0, 0), HVRColor::Black);

    MemoryCanvas Canvas(20, 20, HVRColor::Green);
    // Drawing a monochrome mask depends on the text and background colours of the target. Two
    // unusual ones are set here to show that they neither tint the result nor are left changed
    // after Draw.
    SetBkColor(Canvas.Get(), HVRColor::Cyan.GetCOLORREF());
    SetTextColor(Canvas.Get(), HVRColor::Purple.GetCOLORREF());
    Transparent.Draw(Canvas.Get(), 1, 1, 0, 0);
    // Drawn at (1, 1), so canvas (1, 1) and (6, 6) are frame corners, (2, 3) is picture pixel (1,
    // 2), red, and (5, 3) is (4, 2), blue. (7, 7) lies outside the picture.
    EXPECT_EQ(Canvas.Pixel(1, 1), HVRColor::Green);
    EXPECT_EQ(Canvas.Pixel(2, 3), HVRColor::Red);
    EXPECT_EQ(Canvas.Pixel(5, 3), HVRColor::Blue);
    EXPECT_EQ(Canvas.Pixel(6, 6), HVRColor::Green);
    EXPECT_EQ(Canvas.Pixel(7, 7), HVRColor::Green);
    EXPECT_EQ(HVRColor::FromCOLORREF(GetBkColor(Canvas.Get())), HVRColor::Cyan);
    EXPECT_EQ(HVRColor::FromCOLORREF(GetTextColor(Canvas.Get())), HVRColor::Purple);

    // Stretched to twice the size: the frame is two pixels wide.
    Transparent.Draw(Canvas.Get(), 8, 8, 12, 12);
    // The picture now covers 8 to 19, clear of the first drawing. Canvas 9 is (9 - 8) / 2 = 0,
    // still frame, and 10 is picture pixel 1, red. At the other end 17 is pixel 4, blue, and 18 is
    // pixel 5, frame again.
    EXPECT_EQ(Canvas.Pixel(9, 9), HVRColor::Green);
    EXPECT_EQ(Canvas.Pixel(10, 10), HVRColor::Red);
    EXPECT_EQ(Canvas.Pixel(17, 17), HVRColor::Blue);
    EXPECT_EQ(Canvas.Pixel(18, 18), HVRColor::Green);
}

TEST(HVRTransparentBitmapTest, WithoutTheTransparentColourItDrawsOpaque)
{
    // Magenta does not occur in this picture, so there is nothing to leave out and each of its
    // pixels must reach the canvas.
    const HVRTransparentBitmap Transparent(RedBlueBitmap(), HVRColor::Magenta);
    EXPECT_FALSE(Transparent.IsFullyTransparent());
    MemoryCanvas Canvas(12, 12, HVRColor::Green);
    Transparent.Draw(Canvas.Get(), 0, 0, 0, 0);
    for (int X = 0; X < 10; ++X)
        EXPECT_EQ(Canvas.Pixel(X, 4), X < 5 ? HVRColor::Red : HVRColor::Blue) << X;
    // Column 10 is the first one to the right of the picture and keeps the canvas colour.
    EXPECT_EQ(Canvas.Pixel(10, 4), HVRColor::Green);
}

TEST(HVRTransparentBitmapTest, APictureTransparentEverywhereDrawsNothing)
{
    const HVRTransparentBitmap Clear(PaintedBitmap(5, 4, [](int, int) { return HVRColor::Magenta; }), HVRColor::Magenta);
    EXPECT_TRUE(Clear.IsFullyTransparent());
    MemoryCanvas Canvas(8, 8, HVRColor::Green);
    // The picture would cover columns 1 to 5 and rows 1 to 4, so row 2, read below, crosses it and
    // also shows the canvas on both sides.
    Clear.Draw(Canvas.Get(), 1, 1, 0, 0);
    for (int X = 0; X < 8; ++X)
        EXPECT_EQ(Canvas.Pixel(X, 2), HVRColor::Green) << X;
    // One opaque pixel is enough to be drawn.
    const HVRTransparentBitmap Dot(
        PaintedBitmap(5, 4, [](int X, int Y) { return X == 4 and Y == 3 ? HVRColor::Red : HVRColor::Magenta; }),
        HVRColor::Magenta);
    // The red pixel is the last one of the last row, so a test for full transparency that stops
    // early would miss it.
    EXPECT_FALSE(Dot.IsFullyTransparent());
    Dot.Draw(Canvas.Get(), 1, 1, 0, 0);
    // Picture pixel (4, 3) lands at (5, 4), because the drawing starts at (1, 1).
    EXPECT_EQ(Canvas.Pixel(5, 4), HVRColor::Red);
}

} // namespace
