// Painting a tree on a canvas: every drawable glyph is clipped to its box minus its drawable descendants, so each
// pixel is painted by the top-most drawable glyph only; the focus flag follows the focus path.
#include "lib/gui/HVF_Glyph.h"

#include "lib/gui/HVF_Canvas.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_Win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fills what its clip leaves of its box with its colour, as a Draw override that paints only its own pixels
// does, and notes whether it was drawn on the focus path.
class FillGlyph : public RecordingGlyph
{
public:
    FillGlyph(const std::string& Name, CallLog& Log, COLORREF aColour, bool aDrawable)
        : RecordingGlyph(Name, Log), Colour(aColour), Drawable(aDrawable)
    {
    }
    bool IsDrawable() override { return Drawable; }
    void Draw(HVFCanvas& Canvas) override
    {
        OnFocusPath = Canvas.IsOnFocusPath();
        ++Draws;
        if (not Drawable)
            return;
        if (PushClip(Canvas, ClipToBoundingBoxExcludingDescendants))
            Canvas.FillRectangle(GetLocalBoundingBox(), HVRColor::FromCOLORREF(Colour));
        // The clip stays pushed: Paint pops it.
    }
    COLORREF Colour;
    bool Drawable;
    bool OnFocusPath = false;
    int Draws = 0;
};

// A 100 by 60 memory bitmap for the canvas.
class PaintingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DC = CreateCompatibleDC(nullptr);
        BITMAPINFO Info = {};
        Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
        Info.bmiHeader.biWidth = 100;
        Info.bmiHeader.biHeight = -60;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        void* Bits = nullptr;
        Bitmap = CreateDIBSection(DC, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
        Old = SelectObject(DC, Bitmap);
        PatBlt(DC, 0, 0, 100, 60, WHITENESS);

        // Root (drawable, grey) holds Panel (not drawable) with Left (red) and Right (blue) side by side.
        Root = new FillGlyph("R", Log, RGB(128, 128, 128), true);
        Panel = new FillGlyph("P", Log, 0, false);
        Left = new FillGlyph("L", Log, RGB(255, 0, 0), true);
        Right = new FillGlyph("B", Log, RGB(0, 0, 255), true);
        Root->AddChild(Panel);
        Panel->AddChild(Left);
        Panel->AddChild(Right);
        Root->Place(0, 0, 100, 60);
        Panel->Place(10, 10, 80, 40);
        Left->Place(10, 10, 30, 40);
        Right->Place(50, 10, 40, 40);
    }
    void TearDown() override
    {
        delete Root;
        SelectObject(DC, Old);
        DeleteObject(Bitmap);
        DeleteDC(DC);
    }
    COLORREF Pixel(int X, int Y) { return GetPixel(DC, X, Y); }

    CallLog Log;
    HDC DC = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
    FillGlyph *Root = nullptr, *Panel = nullptr, *Left = nullptr, *Right = nullptr;
};

TEST_F(PaintingTest, DrawableDescendantsAreCutOutOfTheClip)
{
    HVFCanvas Canvas(DC, CreateRectRgn(0, 0, 100, 60), false);
    EXPECT_TRUE(Panel->ExcludeDrawableDescendants(Canvas, Panel->GetBoundingBox()));
    Canvas.ApplyClip();
    EXPECT_FALSE(Canvas.IsRectangleVisible(10, 10, 30, 40, false));
    EXPECT_FALSE(Canvas.IsRectangleVisible(50, 10, 40, 40, false));
    EXPECT_TRUE(Canvas.IsRectangleVisible(40, 10, 10, 40, false));
    // When nothing is left of the clip the answer is false.
    HVFCanvas Narrow(DC, CreateRectRgn(12, 12, 20, 20), false);
    EXPECT_FALSE(Panel->ExcludeDrawableDescendants(Narrow, Panel->GetBoundingBox()));
}

TEST_F(PaintingTest, EachPixelIsPaintedByTheTopMostDrawableGlyph)
{
    Root->SetFocusChild(Panel);
    Panel->SetFocusChild(Right);
    {
        HVFCanvas Canvas(DC, nullptr, true);
        Root->Paint(Canvas);
        EXPECT_EQ(Canvas.GetClipStackDepth(), 0);
    }
    EXPECT_EQ(Pixel(5, 5), RGB(128, 128, 128));
    EXPECT_EQ(Pixel(45, 30), RGB(128, 128, 128));
    EXPECT_EQ(Pixel(20, 30), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(89, 49), RGB(0, 0, 255));
    EXPECT_TRUE(Right->OnFocusPath);
    EXPECT_FALSE(Left->OnFocusPath);
    EXPECT_TRUE(Panel->OnFocusPath);
}

TEST_F(PaintingTest, GlyphsOutsideTheClipAreNotDrawn)
{
    HVFCanvas Canvas(DC, CreateRectRgn(55, 20, 60, 25), false);
    Root->Paint(Canvas);
    EXPECT_EQ(Left->Draws, 0);
    EXPECT_EQ(Right->Draws, 1);
    EXPECT_EQ(Pixel(57, 22), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(20, 30), RGB(255, 255, 255));
}

} // namespace
