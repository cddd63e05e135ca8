/*
 * Checks the bitmap helpers by painting small images pixel by pixel, running one helper on them
 * and reading single pixels back. The first two tests place a source in a destination by a
 * position number, plain and with a see-through key colour; the others look at a new bitmap made
 * from a source, framed or with a disabled look. Marker pixels in known places show where the
 * source landed and that pixels beside it were left alone.
 */
#include "lib/gdi/HVR_BitmapUtils.h"

#include "tests/core/FailedAssertion.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Blue, with a red top-left pixel and a lime pixel at (2, 2).
HVRBitmap Marked(int Size)
{
    return PaintedBitmap(Size, Size, [](int X, int Y) {
        if (X == 0 and Y == 0)
            return HVRColor::Red;
        return X == 2 and Y == 2 ? HVRColor::Lime : HVRColor::Blue;
    });
}

TEST(HVRBitmapUtilsTest, AlignedCopyPlacesTheSourceAtEachPosition)
{
    struct Case
    {
        int SourceSize;
        int Position;
        int X, Y;   // the destination pixel of the source's top-left
    };
    const Case Cases[] = {
        {10, 0, 0, 0}, {10, 1, 2, 0}, {10, 2, 5, 0}, {10, 3, 0, 2}, {10, 4, 2, 2},
        {10, 5, 5, 2}, {10, 6, 0, 5}, {10, 7, 2, 5}, {10, 8, 5, 5},
    };
    for (const Case& C : Cases)
    {
        HVRBitmap Destination = HVRBitmap::CreateFilled(15, 15, HVRColor::White);
        // Positions count row by row over a grid of three columns and three rows. With 15 against
        // 10 the free space is 5, so the offsets are 0, 5 / 2 = 2 and 5: position 5 is the last
        // column of the middle row, (5, 2).
        HVRCopyBitmapAligned(Destination, Marked(C.SourceSize), C.Position);
        EXPECT_EQ(PixelOf(Destination, C.X, C.Y), HVRColor::Red) << C.Position;
        EXPECT_EQ(PixelOf(Destination, C.X + 2, C.Y + 2), HVRColor::Lime) << C.Position;
        // At X 0 the destination has no pixel further left to look at.
        if (C.X > 0)
        {
            EXPECT_EQ(PixelOf(Destination, C.X - 1, C.Y), HVRColor::White) << C.Position;
        }
    }

    // A larger source centred starts at (-2, -2): its pixel (2, 2) lands on the destination's corner.
    HVRBitmap Destination = HVRBitmap::CreateFilled(15, 15, HVRColor::White);
    HVRCopyBitmapAligned(Destination, Marked(20), 4);
    EXPECT_EQ(PixelOf(Destination, 0, 0), HVRColor::Lime);
    EXPECT_EQ(PixelOf(Destination, 14, 14), HVRColor::Blue);

    // Position 9 is one past the last and must be refused.
    EXPECT_EQ(FailedAssertion([&] { HVRCopyBitmapAligned(Destination, Marked(4), 9); }), "false");
}

TEST(HVRBitmapUtilsTest, TransparentAlignedCopyKeepsTheDestinationUnderTheKey)
{
    const HVRBitmap Source = PaintedBitmap(4, 4, [](int X, int Y) {
        return X >= 1 and X <= 2 and Y >= 1 and Y <= 2 ? HVRColor::Red : HVRColor::TransparentKey;
    });
    HVRBitmap Destination = HVRBitmap::CreateFilled(8, 8, HVRColor::Green);
    // Centring puts the 4 x 4 source at (2, 2), so its red pixels 1..2 land on 3..4, and its
    // key-coloured corners fall on 2 and 5, where the green must remain.
    HVRCopyBitmapAlignedTransparent(Destination, Source, 4, HVRColor::TransparentKey);
    EXPECT_EQ(PixelOf(Destination, 2, 2), HVRColor::Green);
    EXPECT_EQ(PixelOf(Destination, 3, 3), HVRColor::Red);
    EXPECT_EQ(PixelOf(Destination, 4, 4), HVRColor::Red);
    EXPECT_EQ(PixelOf(Destination, 5, 5), HVRColor::Green);
    EXPECT_EQ(PixelOf(Source, 0, 0), HVRColor::TransparentKey);
}

TEST(HVRBitmapUtilsTest, FrameIsOneBlackPixelRoundTheImage)
{
    const HVRBitmap Framed = HVRFrameBitmap(HVRBitmap::CreateFilled(3, 2, HVRColor::Yellow));
    EXPECT_EQ(Framed.GetSize(), HVRBitmap::PointType(5, 4));
    for (int X = 0; X < 5; ++X)
    {
        EXPECT_EQ(PixelOf(Framed, X, 0), HVRColor::Black);
        EXPECT_EQ(PixelOf(Framed, X, 3), HVRColor::Black);
    }
    EXPECT_EQ(PixelOf(Framed, 0, 1), HVRColor::Black);
    EXPECT_EQ(PixelOf(Framed, 1, 1), HVRColor::Yellow);
    EXPECT_EQ(PixelOf(Framed, 3, 2), HVRColor::Yellow);
    EXPECT_EQ(PixelOf(Framed, 4, 2), HVRColor::Black);
}

TEST(HVRBitmapUtilsTest, DisabledLookEmbossesTheShape)
{
    // A 2 x 2 black square at (2, 2) on white, and a shape pixel in the last column.
    const HVRBitmap Source = PaintedBitmap(6, 6, [](int X, int Y) {
        const bool InSquare = X >= 2 and X <= 3 and Y >= 2 and Y <= 3;
        return InSquare or (X == 5 and Y == 0) ? HVRColor::Black : HVRColor::White;
    });
    // The expected values fit a comparison of each pixel with its lower right neighbour:
    // background before shape gives dark grey, as at (1, 1); shape before background or the edge
    // gives white, as at (3, 3) and (5, 0); two alike give light grey, as at (2, 2).
    const HVRBitmap Disabled = HVRCreateDisabledBitmap(Source, HVRColor::White);
    EXPECT_EQ(Disabled.GetSize(), HVRBitmap::PointType(6, 6));
    struct Case
    {
        int X, Y;
        HVRColor Expected;
    };
    const Case Cases[] = {
        {1, 1, HVRColor::DarkGray},  {1, 2, HVRColor::DarkGray},  {2, 1, HVRColor::DarkGray},
        {2, 3, HVRColor::White},     {3, 2, HVRColor::White},     {3, 3, HVRColor::White},
        {5, 0, HVRColor::White},     {4, 0, HVRColor::LightGray}, {2, 2, HVRColor::LightGray},
        {0, 0, HVRColor::LightGray}, {5, 5, HVRColor::LightGray}, {4, 4, HVRColor::LightGray},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(PixelOf(Disabled, C.X, C.Y), C.Expected) << C.X << "," << C.Y;

    // A one-pixel image has no neighbours to compare.
    EXPECT_EQ(PixelOf(HVRCreateDisabledBitmap(HVRBitmap::CreateFilled(1, 1, HVRColor::Red), HVRColor::White), 0, 0),
              HVRColor::White);
}

} // namespace
