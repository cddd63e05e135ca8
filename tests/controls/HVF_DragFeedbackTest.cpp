// Feedback pictures of drags: equality, bounding boxes, the dotted frame and drawing by inversion.
#include "lib/controls/HVF_DragFeedback.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DragFeedbackTest, PicturesWithoutShapesHaveNoBox)
{
    HVFDragOperationDrawingContext Empty, OtherEmpty, ClipOnly;
    EXPECT_TRUE(Empty == OtherEmpty);
    // With no shape to enclose, the box is empty and lies far off at (-9999, -9999).
    EXPECT_EQ(Empty.GetBoundingBox(), HVFRectangle(-9999, -9999, 0, 0));
    // A clip limits drawing but isn't a shape, so it leaves the box empty; it still counts when
    // pictures are compared.
    ClipOnly.AddClip(HVFRectangle(0, 0, 50, 50));
    EXPECT_EQ(ClipOnly.GetBoundingBox(), HVFRectangle(-9999, -9999, 0, 0));
    EXPECT_TRUE(Empty != ClipOnly);
}

TEST(DragFeedbackTest, EqualityFollowsShapesInOrder)
{
    HVFDragOperationDrawingContext A, B, C;
    A.AddFillDottedArea(1, 2, 3, 4);
    A.AddLine(1, 2, 3, 4, 1);
    B.AddFillDottedArea(1, 2, 3, 4);
    B.AddLine(1, 2, 3, 4, 1);
    // The same two shapes as in A, added the other way round, make a different picture.
    C.AddLine(1, 2, 3, 4, 1);
    C.AddFillDottedArea(1, 2, 3, 4);
    EXPECT_TRUE(A == B);
    EXPECT_TRUE(A != C);
    // Same numbers, different kinds of shape.
    HVFDragOperationDrawingContext Area, Clip;
    Area.AddFillDottedArea(1, 2, 3, 4);
    Clip.AddClip(HVFRectangle(1, 2, 3, 4));
    EXPECT_TRUE(Area != Clip);
    A.Clear();
    EXPECT_TRUE(A == HVFDragOperationDrawingContext());
}

TEST(DragFeedbackTest, BoundingBoxIsTheUnionOfShapes)
{
    HVFDragOperationDrawingContext Line;
    // The box reaches the line's width of 3 beyond both end points: left 4 - 3 = 1, top 10 - 3 =
    // 7, width 6 + 6 = 12, height 10 + 6 = 16.
    Line.AddLine(10, 10, 4, 20, 3);
    EXPECT_EQ(Line.GetBoundingBox(), HVFRectangle(1, 7, 12, 16));

    HVFDragOperationDrawingContext Mixed;
    // The clip at the origin doesn't extend the box. The two areas span 10 to 40 across and 10 to
    // 25 down.
    Mixed.AddClip(HVFRectangle(0, 0, 5, 5));
    Mixed.AddFillDottedArea(10, 20, 5, 5);
    Mixed.AddFillDottedArea(30, 10, 10, 2);
    EXPECT_EQ(Mixed.GetBoundingBox(), HVFRectangle(10, 10, 30, 15));
}

TEST(DragFeedbackTest, DottedFrameIsFourBandsInside)
{
    HVFDragOperationDrawingContext Frame, Expected;
    // Sides 3 wide, top and bottom 2 high. The right band starts at 110 - 3 = 107 and the bottom
    // one at 70 - 2 = 68. Top and bottom run only between the sides, 100 - 6 = 94 wide, so no
    // corner is inverted twice. Equality follows order, so the bands are expected as right, left,
    // bottom, top.
    Frame.AddDottedFrame(HVFRectangle(10, 20, 100, 50), 3, 2);
    Expected.AddFillDottedArea(107, 20, 3, 50);
    Expected.AddFillDottedArea(10, 20, 3, 50);
    Expected.AddFillDottedArea(13, 68, 94, 2);
    Expected.AddFillDottedArea(13, 20, 94, 2);
    EXPECT_TRUE(Frame == Expected);

    // Narrower than both sides: top and bottom bands get no width.
    HVFDragOperationDrawingContext Narrow, NarrowExpected;
    // The right band starts at 5 - 4 = 1 and overlaps the left one. The width between them would
    // be 5 - 8 = -3 and is held at 0.
    Narrow.AddDottedFrame(HVFRectangle(0, 0, 5, 30), 4, 4);
    NarrowExpected.AddFillDottedArea(1, 0, 4, 30);
    NarrowExpected.AddFillDottedArea(0, 0, 4, 30);
    NarrowExpected.AddFillDottedArea(4, 26, 0, 4);
    NarrowExpected.AddFillDottedArea(4, 0, 0, 4);
    EXPECT_TRUE(Narrow == NarrowExpected);
}

// A 16 x 16 white bitmap selected into a memory device context.
class MemoryCanvas
{
public:
    MemoryCanvas()
    {
        DC = CreateCompatibleDC(nullptr);
        BITMAPINFO Info = {};
        Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
        Info.bmiHeader.biWidth = 16;
        // A negative height makes the bitmap top-down, with row 0 at the top.
        Info.bmiHeader.biHeight = -16;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Bitmap = CreateDIBSection(DC, &Info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        Old = SelectObject(DC, Bitmap);
        PatBlt(DC, 0, 0, 16, 16, WHITENESS);
    }
    ~MemoryCanvas()
    {
        // A bitmap must not be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(DC, Old);
        DeleteObject(Bitmap);
        DeleteDC(DC);
    }
    COLORREF At(int X, int Y) const { return GetPixel(DC, X, Y); }

    HDC DC;

private:
    HBITMAP Bitmap;
    HGDIOBJ Old;
};

TEST(DragFeedbackTest, DrawingTwiceRestoresThePixels)
{
    MemoryCanvas Canvas;
    HVFDragOperationDrawingContext Picture;
    Picture.AddClip(HVFRectangle(0, 0, 8, 16));
    Picture.AddFillDottedArea(0, 0, 16, 16);
    // The area covers all 16 columns, but the clip lets only the left 8 through.
    Picture.DrawOn(Canvas.DC);
    // Every other pixel inverted by light grey; the clip keeps the right half white.
    EXPECT_EQ(Canvas.At(0, 0), RGB(0x3F, 0x3F, 0x3F));
    EXPECT_EQ(Canvas.At(1, 0), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(Canvas.At(1, 1), RGB(0x3F, 0x3F, 0x3F));
    EXPECT_EQ(Canvas.At(12, 0), RGB(0xFF, 0xFF, 0xFF));
    // Removes any clip region from the device context, so the second drawing starts like the
    // first. GetPixel also fails outside a clip region, and the loop reads the whole bitmap.
    SelectClipRgn(Canvas.DC, nullptr);
    // Applying the same exclusive or again cancels the first, which is how feedback is erased
    // without saving what was beneath it.
    Picture.DrawOn(Canvas.DC);
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 16; ++X)
            ASSERT_EQ(Canvas.At(X, Y), RGB(0xFF, 0xFF, 0xFF)) << X << "," << Y;
}

} // namespace
