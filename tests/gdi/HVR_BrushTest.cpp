/*
 * Checks who owns the Win32 brush behind a brush object and what it paints. GetObjectType tells
 * whether a raw handle is still alive after the objects around it have gone, and filling a small
 * canvas and reading a pixel shows the colour or pattern.
 */
#include "lib/gdi/HVR_Brush.h"

#include "lib/gdi/HVR_Bitmap.h"
#include "tests/core/FailedAssertion.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

void Fill(const MemoryCanvas& Canvas, const HVRBrush& Brush)
{
    const RECT All = {0, 0, 8, 8};
    FillRect(Canvas.Get(), &All, Brush.GetHandle());
}

TEST(HVRBrushTest, SolidBrushIsDeletedOnceWithItsLastHandle)
{
    // The optional lets the first handle be destroyed at a chosen moment, while the copy made from
    // it is still alive.
    std::optional<HVRBrush> First(HVRBrush(HVRColor::Olive));
    const HBRUSH Handle = First->GetHandle();
    {
        const HVRBrush Copy = *First;
        EXPECT_EQ(Copy, *First);
        First.reset();
        EXPECT_EQ(GetObjectType(Handle), static_cast<DWORD>(OBJ_BRUSH));
        MemoryCanvas Canvas(8, 8, HVRColor::White);
        Fill(Canvas, Copy);
        EXPECT_EQ(Canvas.Pixel(4, 4), HVRColor::Olive);
    }
    EXPECT_EQ(GetObjectType(Handle), 0u);
}

TEST(HVRBrushTest, EqualityIsTheSameWin32Brush)
{
    const HVRBrush A(HVRColor::Red);
    const HVRBrush B(HVRColor::Red);
    // Equal colours are not enough: each construction from a colour makes a Win32 brush of its
    // own.
    EXPECT_NE(A, B);
    HVRBrush C(HVRColor::Blue);
    C = A;
    EXPECT_EQ(C, A);
    EXPECT_EQ(HVRBrush(), HVRBrush(HVRBrush::sbWhite));
}

TEST(HVRBrushTest, StockCodesAreWindowsStockBrushesThatAreNeverDeleted)
{
    // The order must match StockBrushCode, since Code is both the enumerator and the index here.
    const int WindowsIds[] = {BLACK_BRUSH, DKGRAY_BRUSH, GRAY_BRUSH, LTGRAY_BRUSH, NULL_BRUSH, WHITE_BRUSH};
    for (int Code = 0; Code < HVRBrush::sbNumberOfStockBrushes; ++Code)
    {
        const HBRUSH Stock = static_cast<HBRUSH>(GetStockObject(WindowsIds[Code]));
        {
            const HVRBrush Brush(static_cast<HVRBrush::StockBrushCode>(Code));
            EXPECT_EQ(Brush.GetHandle(), Stock) << Code;
            EXPECT_EQ(HVRBrush(WindowsIds[Code]).GetHandle(), Stock) << Code;
        }
        EXPECT_EQ(GetObjectType(Stock), static_cast<DWORD>(OBJ_BRUSH)) << Code;
    }

    MemoryCanvas Canvas(8, 8, HVRColor::Yellow);
    // The null brush paints nothing, so the yellow stays.
    Fill(Canvas, HVRBrush(HVRBrush::sbNull));
    EXPECT_EQ(Canvas.Pixel(4, 4), HVRColor::Yellow);

    // The count is one past the last valid code.
    EXPECT_EQ(FailedAssertion([] { HVRBrush(HVRBrush::sbNumberOfStockBrushes); }),
              "StockBrushCode < HVRBrush::sbNumberOfStockBrushes");
}

TEST(HVRBrushTest, PatternBrushesTakeAnEightByEightBitmap)
{
    std::optional<HVRBitmap> Pattern(
        PaintedBitmap(8, 8, [](int X, int Y) { return (X + Y) % 2 ? HVRColor::Navy : HVRColor::Lime; }));
    const HVRBrush Brush(*Pattern);
    Pattern.reset();   // the brush keeps its own copy of the pattern
    MemoryCanvas Canvas(8, 8, HVRColor::White);
    Fill(Canvas, Brush);
    EXPECT_EQ(Canvas.Pixel(0, 0), HVRColor::Lime);
    EXPECT_EQ(Canvas.Pixel(1, 0), HVRColor::Navy);
    // 7 + 6 = 13 is odd, hence navy.
    EXPECT_EQ(Canvas.Pixel(7, 6), HVRColor::Navy);

    EXPECT_EQ(FailedAssertion([] { HVRBrush(HVRBitmap::CreateMonochrome(16, 16)); }),
              "aBitmap.GetSize() == HVRBitmap::PointType (8, 8)");
}

} // namespace
