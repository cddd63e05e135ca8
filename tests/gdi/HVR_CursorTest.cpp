/*
 * Checks cursors by taking them apart with GetIconInfo, and the pointer functions by asking
 * Windows for the current cursor and clip rectangle. Choosing a cursor leaves it pending and
 * applying it shows it, so the test of those two puts the arrow up in between. The drag cursor
 * tests compose a cursor from an image and look at its mask and colour bitmaps, at points worked
 * out from the system cursor size.
 */
#include "lib/gdi/HVR_Cursor.h"
#include "lib/gdi/HVR_CursorUtils.h"

#include "lib/core/HV_Exception.h"
#include "tests/core/FailedAssertion.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The parts of a cursor; the bitmaps are copies owned by this object.
struct CursorParts
{
    explicit CursorParts(HCURSOR Cursor) : Valid(GetIconInfo(Cursor, &Info) != FALSE) {}
    // A copy would make both destructors delete the same bitmaps.
    CursorParts(const CursorParts&) = delete;
    CursorParts& operator=(const CursorParts&) = delete;
    ~CursorParts()
    {
        if (Valid)
        {
            DeleteObject(Info.hbmMask);
            // A monochrome cursor has no colour bitmap; its mask holds both parts.
            if (Info.hbmColor)
                DeleteObject(Info.hbmColor);
        }
    }

    // Info must stay declared before Valid: members are initialised in this order, so the zeros
    // are in place before GetIconInfo fills them.
    ICONINFO Info{};
    bool Valid;
};

TEST(HVRCursorTest, SystemAndResourceCursors)
{
    EXPECT_EQ(HVRCursor().GetHandle(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(HVRCursor::FromSystemCursor(IDC_WAIT).GetHandle(), LoadCursorA(nullptr, IDC_WAIT));

    const HVRCursor FromResource("GDITEST_Cursor");
    const CursorParts Parts(FromResource.GetHandle());
    ASSERT_TRUE(Parts.Valid);
    EXPECT_EQ(Parts.Info.xHotspot, 5u);
    EXPECT_EQ(Parts.Info.yHotspot, 7u);

    EXPECT_THROW(HVRCursor("GDITEST_NoSuchCursor"), HVException);
}

TEST(HVRCursorTest, OnlyTheLastCursorChosenIsShownOncePerMessage)
{
    const HVRCursor Wait = HVRCursor::FromSystemCursor(IDC_WAIT);
    const HVRCursor Cross = HVRCursor::FromSystemCursor(IDC_CROSS);
    const HVRCursor Arrow;

    HVRSetCursor(Wait);
    HVRSetCursor(Cross);
    // With the arrow shown here, the cross found below can only have come from
    // HVRApplyPendingCursor.
    SetCursor(Arrow.GetHandle());
    HVRApplyPendingCursor();
    EXPECT_EQ(GetCursor(), Cross.GetHandle());

    // Nothing is pending any more.
    SetCursor(Arrow.GetHandle());
    HVRApplyPendingCursor();
    EXPECT_EQ(GetCursor(), Arrow.GetHandle());
}

TEST(HVRCursorTest, ClipRectangleMustLieOnTheScreen)
{
    const HVPoint2DInt32 Screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Width 11 from 10 before the edge ends one pixel beyond it; the second rectangle does the
    // same downwards.
    EXPECT_EQ(FailedAssertion([&] { HVRClipCursor(HVRectangleInt32(Screen.X - 10, 0, 11, 10)); }),
              "R.Origin.X + R.Extent.X <= HVLOW_WINUSER::GetSystemMetrics (SM_CXSCREEN)");
    EXPECT_EQ(FailedAssertion([&] { HVRClipCursor(HVRectangleInt32(0, Screen.Y - 10, 10, 11)); }),
              "R.Origin.Y + R.Extent.Y <= HVLOW_WINUSER::GetSystemMetrics (SM_CYSCREEN)");
    EXPECT_EQ(FailedAssertion([&] { HVRClipCursor(HVRectangleInt32(-1, 0, 10, 10)); }),
              "R.Origin.X >= 0 and R.Origin.Y >= 0");
}

TEST(HVRCursorTest, ClipConfinesThePointerUntilReleased)
{
    SKIP_WITHOUT_DISPLAY();
    HVRClipCursor(HVRectangleInt32(10, 20, 30, 40));
    RECT Clip{};
    GetClipCursor(&Clip);
    // Released before the checks, so the pointer is not held while they run.
    HVRReleaseCursorClip();
    EXPECT_EQ(Clip.left, 10);
    EXPECT_EQ(Clip.top, 20);
    // Right and bottom are origin plus extent: 10 + 30 and 20 + 40.
    EXPECT_EQ(Clip.right, 40);
    EXPECT_EQ(Clip.bottom, 60);
}

TEST(HVRDragCursorTest, ImageInABlackFrameScaledToTheCursorSizeWithTheKeySeeThrough)
{
    // 10 x 10 grey with a see-through 4 x 4 centre; framed it is 12 x 12 with the centre at 4..7.
    const HVRBitmap Image = PaintedBitmap(10, 10, [](int X, int Y) {
        return X >= 3 and X <= 6 and Y >= 3 and Y <= 6 ? HVRColor::TransparentKey : HVRColor::Gray;
    });
    // A sign made only of the key colour adds nothing, so the result is the framed image alone.
    const HVRBitmap NoSign = HVRBitmap::CreateFilled(24, 24, HVRColor::TransparentKey);
    std::optional<HVRCursor> Cursor(HVRCreateDragCursor(Image, NoSign));
    const HCURSOR Handle = Cursor->GetHandle();
    const HVPoint2DInt32 Size = HVRGetSystemCursorSize();
    {
        const CursorParts Parts(Handle);
        ASSERT_TRUE(Parts.Valid);
        EXPECT_FALSE(Parts.Info.fIcon);
        EXPECT_EQ(Parts.Info.xHotspot, static_cast<DWORD>(Size.X / 2));
        EXPECT_EQ(Parts.Info.yHotspot, static_cast<DWORD>(Size.Y / 2));
        ASSERT_NE(Parts.Info.hbmColor, nullptr);
        // Copies of their own, since Parts deletes the originals.
        const HVRBitmap Color(static_cast<HBITMAP>(CopyImage(Parts.Info.hbmColor, IMAGE_BITMAP, 0, 0, 0)));
        const HVRBitmap Mask(static_cast<HBITMAP>(CopyImage(Parts.Info.hbmMask, IMAGE_BITMAP, 0, 0, 0)));
        EXPECT_EQ(Color.GetSize(), Size);
        // The frame's corner is opaque black; the image's centre shows the screen (mask white, colour black).
        EXPECT_EQ(PixelOf(Mask, 0, 0), HVRColor::Black);
        EXPECT_EQ(PixelOf(Color, 0, 0), HVRColor::Black);
        EXPECT_EQ(PixelOf(Mask, Size.X / 2, Size.Y / 2), HVRColor::White);
        EXPECT_EQ(PixelOf(Color, Size.X / 2, Size.Y / 2), HVRColor::Black);
        // With a 32 x 32 cursor this is (4, 16), which scales back to column 4 * 12 / 32 = 1 and
        // row 6 of the framed image: left of the see-through centre, just inside the frame.
        EXPECT_EQ(PixelOf(Mask, Size.X / 8, Size.Y / 2), HVRColor::Black);
        EXPECT_EQ(PixelOf(Color, Size.X / 8, Size.Y / 2), HVRColor::Gray);
    }
    // A cursor made by the program goes with its last handle; system cursors stay.
    Cursor.reset();
    EXPECT_FALSE(CursorParts(Handle).Valid);
    EXPECT_TRUE(CursorParts(LoadCursorA(nullptr, IDC_ARROW)).Valid);
}

TEST(HVRDragCursorTest, CanDropAndNoDropSignsComeFromTheResources)
{
    const HVRBitmap Image = HVRBitmap::CreateFilled(16, 16, HVRColor::Yellow);
    for (const HVRCursor& Cursor : {HVRCreateDragCanDropCursor(Image), HVRCreateDragNoDropCursor(Image)})
    {
        const CursorParts Parts(Cursor.GetHandle());
        ASSERT_TRUE(Parts.Valid);
        const HVRBitmap Mask(static_cast<HBITMAP>(CopyImage(Parts.Info.hbmMask, IMAGE_BITMAP, 0, 0, 0)));
        EXPECT_EQ(Mask.GetSize().X, HVRGetSystemCursorSize().X);
    }
}

} // namespace
