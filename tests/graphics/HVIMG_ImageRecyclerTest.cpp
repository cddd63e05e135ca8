#include "lib/graphics/HVIMG_ImageRecycler.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
bool AllPixelsZero(const HVIMG_Image& Image)
{
    for (int Y = 0; Y < Image.GetHeight(); ++Y)
        for (int X = 0; X < 3 * Image.GetWidth(); ++X)
            if (Image.GetRow(Y)[X] != 0)
                return false;
    return true;
}
} // namespace

TEST(ImageRecycler, ReusesOnlyImagesNobodyElseHolds)
{
    HVIMG_ImageRecycler Recycler(2);
    HVIMG_Image First = Recycler.Take(5, 3);
    EXPECT_EQ(First.GetSize(), HVPoint2DInt32(5, 3));
    EXPECT_EQ(First.GetBitsPerPixel(), 24);
    EXPECT_TRUE(AllPixelsZero(First));
    // Drawn on through its memory, as GDI draws on it; a writable row would copy the body the recycler shares.
    std::memset(First.GetDescriptor().GetRow(1), 0xAB, 15);

    // Held: the next image is another one, and the held one keeps its pixels.
    HVIMG_Image Second = Recycler.Take(5, 3);
    EXPECT_NE(Second.GetBitmapHandle(), First.GetBitmapHandle());
    EXPECT_EQ(First.GetRow(1)[7], 0xAB);

    // Let go of: its memory comes back, as a new image would be.
    const HBITMAP FirstMemory = First.GetBitmapHandle();
    First = Second;
    const HVIMG_Image Again = Recycler.Take(5, 3);
    EXPECT_EQ(Again.GetBitmapHandle(), FirstMemory);
    EXPECT_TRUE(AllPixelsZero(Again));
}

TEST(ImageRecycler, KeepsAtMostItsLimitAndOnlyTheSizeAskedFor)
{
    HVIMG_ImageRecycler Recycler(1);
    HVIMG_Image Kept = Recycler.Take(4, 4);
    const HBITMAP KeptMemory = Kept.GetBitmapHandle();
    // Beyond the limit: made for the caller alone, never handed out again.
    HVIMG_Image Extra = Recycler.Take(4, 4);
    EXPECT_FALSE(Extra.IsShared());
    Kept = Extra = HVIMG_Image(1, 1, 24);
    EXPECT_EQ(Recycler.Take(4, 4).GetBitmapHandle(), KeptMemory);
    // Another size: a new image of that size.
    EXPECT_EQ(Recycler.Take(6, 2).GetSize(), HVPoint2DInt32(6, 2));
}
