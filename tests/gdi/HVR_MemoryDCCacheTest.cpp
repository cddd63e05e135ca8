#include "lib/gdi/HVR_MemoryDCCache.h"

#include <gtest/gtest.h>

namespace {

// A kept context comes back as a new one: its colours and brush the defaults again, and the bitmap that was drawn
// from it free to be selected into another context. Contexts held at once are distinct.
TEST(HVRMemoryDCCacheTest, AKeptContextComesBackAsNew)
{
    const HBITMAP Bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    const HDC First = HVRTakeMemoryDC(nullptr);
    const HDC Second = HVRTakeMemoryDC(nullptr);
    EXPECT_NE(First, Second);
    SelectObject(First, Bitmap);
    SelectObject(First, GetStockObject(BLACK_BRUSH));
    SetTextColor(First, RGB(1, 2, 3));
    SetBkColor(First, RGB(4, 5, 6));
    HVRGiveBackMemoryDC(First);
    HVRGiveBackMemoryDC(Second);

    const HDC Again = HVRTakeMemoryDC(nullptr);
    EXPECT_EQ(Again, First);
    EXPECT_EQ(GetTextColor(Again), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(Again), RGB(255, 255, 255));
    EXPECT_EQ(GetCurrentObject(Again, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_NE(GetCurrentObject(Again, OBJ_BITMAP), Bitmap);
    const HDC Other = CreateCompatibleDC(nullptr);
    EXPECT_NE(SelectObject(Other, Bitmap), nullptr);
    DeleteDC(Other);
    HVRGiveBackMemoryDC(Again);
    DeleteObject(Bitmap);
}

} // namespace
