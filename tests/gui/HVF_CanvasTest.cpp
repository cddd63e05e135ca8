/*
 * Checks the drawing canvas against real pixels: its pens, fonts, shapes, pictures, text and
 * clipping are drawn into a small memory bitmap that the tests read back. The fixture fills the
 * bitmap with a paper colour, so any other colour counts as ink. Calls take coordinates relative
 * to the canvas origin, while Pixel reads device positions, so tests that move the origin add it
 * to their expected points. The canvas keeps the context's drawing state while it exists and gives
 * the old objects back when destroyed.
 */
#include "lib/gui/HVF_Canvas.h"

#include "lib/core/HV_Exception.h"
#include "lib/graphics/HVIMG_Image.h"
#include "lib/gui/HVF_Metrics.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

namespace {

// A canvas drawing on a 60 x 40 memory bitmap of a colour no metric has.
class CanvasTest : public ::testing::Test
{
protected:
    static constexpr int Width = 60;
    static constexpr int Height = 40;
    const HVRColor Paper = HVRColor(0x12, 0x34, 0x56);

    CanvasTest() { HVFRefreshMetrics(); }

    void SetUp() override
    {
        // The bitmap comes first, since the canvas draws on its context.
        Target.reset(new MemoryCanvas(Width, Height, Paper));
        Canvas.reset(new HVFCanvas(Target->Get(), nullptr, false));
    }
    void TearDown() override
    {
        // The canvas goes first: its destructor selects the old pen and font back into the
        // context, which must still exist then.
        Canvas.reset();
        Target.reset();
    }

    HVRColor Pixel(int X, int Y) const { return Target->Pixel(X, Y); }
    static HVRColor Metric(HVFColorMetric Key) { return HVFGetColorMetric(Key); }

    // Every pixel not of the paper colour.
    int CountInk() const
    {
        int Count = 0;
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X)
                Count += Pixel(X, Y) != Paper;
        return Count;
    }
    // Pixels are listed row by row, so two results can be compared as a whole or index by index.
    std::vector<HVRColor> AllPixels() const
    {
        std::vector<HVRColor> Result;
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X)
                Result.push_back(Pixel(X, Y));
        return Result;
    }
    // Clears the bitmap and returns the pixels that Draw leaves.
    template <class DrawFunction>
    std::vector<HVRColor> PixelsAfter(DrawFunction Draw)
    {
        // The fill goes through the canvas, so it covers the bitmap just as long as the origin is
        // 0 and no clip is applied. What Draw leaves also stays in the bitmap, where later Pixel
        // and CountInk calls see it.
        Canvas->FillRectangle(HVFRectangle(0, 0, Width, Height), Paper);
        Draw();
        return AllPixels();
    }

    // Declared before Canvas, so destruction in reverse order also removes the canvas first.
    std::unique_ptr<MemoryCanvas> Target;
    std::unique_ptr<HVFCanvas> Canvas;
};

// ---- State ---------------------------------------------------------------------------------------------------------

TEST_F(CanvasTest, PenIsMadeAgainOnlyOnAChangeAndTheContextGetsItsOwnBack)
{
    // A separate context is used because the fixture's canvas has already selected its own pen
    // into Target.
    MemoryCanvas Other(4, 4, Paper);
    const HGDIOBJ OwnPen = GetCurrentObject(Other.Get(), OBJ_PEN);
    {
        HVFCanvas C(Other.Get(), nullptr, true);
        EXPECT_TRUE(C.IsOnFocusPath());
        const HGDIOBJ Black = GetCurrentObject(Other.Get(), OBJ_PEN);
        EXPECT_NE(Black, OwnPen);
        // Black and solid are the starting values, so setting them again must leave the very same
        // pen handle selected.
        C.SetPenColor(HVRColor::Black);
        C.SetPenStyle(HVFCanvas::psSolid);
        EXPECT_EQ(GetCurrentObject(Other.Get(), OBJ_PEN), Black);
        C.SetPenColor(HVRColor::Red);
        LOGPEN Pen;
        ASSERT_NE(GetObjectA(GetCurrentObject(Other.Get(), OBJ_PEN), sizeof(Pen), &Pen), 0);
        EXPECT_EQ(Pen.lopnColor, HVRColor::Red.GetCOLORREF());
        // Changing one attribute builds a new pen that has to keep the other: dashed, and still
        // red.
        C.SetPenStyle(HVFCanvas::psDash);
        ASSERT_NE(GetObjectA(GetCurrentObject(Other.Get(), OBJ_PEN), sizeof(Pen), &Pen), 0);
        EXPECT_EQ(Pen.lopnStyle, static_cast<UINT>(PS_DASH));
        EXPECT_EQ(Pen.lopnColor, HVRColor::Red.GetCOLORREF());
    }
    // Read after the inner scope has closed, when the destructor of C has run.
    EXPECT_EQ(GetCurrentObject(Other.Get(), OBJ_PEN), OwnPen);
    EXPECT_EQ(GetCurrentObject(Other.Get(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
}

TEST_F(CanvasTest, FontColoursAndBackgroundModeReachTheContext)
{
    const HDC DC = Target->Get();
    // The constructor already selected the system font metric, with no SetFont call.
    EXPECT_EQ(GetCurrentObject(DC, OBJ_FONT), HVFGetFontMetric(fmSystem).GetHandle());
    Canvas->SetFont(HVFGetFontMetric(fmLargeHeading));
    EXPECT_EQ(GetCurrentObject(DC, OBJ_FONT), HVFGetFontMetric(fmLargeHeading).GetHandle());

    Canvas->SetTextColor(HVRColor::Red);
    Canvas->SetBackgroundColor(HVRColor::Green);
    EXPECT_EQ(Canvas->GetTextColor(), HVRColor::Red);
    EXPECT_EQ(Canvas->GetBackgroundColor(), HVRColor::Green);

    EXPECT_FALSE(Canvas->IsBackgroundTransparent());
    Canvas->SetTransparentBackground(true);
    EXPECT_TRUE(Canvas->IsBackgroundTransparent());
    // The mode is read from the context too, so the canvas's own flag and the device cannot drift
    // apart unnoticed.
    EXPECT_EQ(GetBkMode(DC), TRANSPARENT);
    Canvas->SetTransparentBackground(false);
    EXPECT_EQ(GetBkMode(DC), OPAQUE);
}

// ---- Lines and areas -----------------------------------------------------------------------------------------------

TEST_F(CanvasTest, DrawingIsRelativeToTheOrigin)
{
    Canvas->SetOrigin(HVFPoint(20, 10));
    // Two pixels from the origin at (20, 10) cover columns 20 and 21 and rows 10 and 11.
    Canvas->FillRectangle(HVFRectangle(0, 0, 2, 2), HVRColor::Red);
    EXPECT_EQ(Pixel(20, 10), HVRColor::Red);
    EXPECT_EQ(Pixel(21, 11), HVRColor::Red);
    EXPECT_EQ(Pixel(22, 11), Paper);
    EXPECT_EQ(Pixel(19, 10), Paper);

    Canvas->SetPenColor(HVRColor::Blue);
    Canvas->DrawLine(0, 5, 3, 5);
    EXPECT_EQ(Pixel(20, 15), HVRColor::Blue);
    EXPECT_EQ(Pixel(22, 15), HVRColor::Blue);
    EXPECT_EQ(Pixel(23, 15), Paper);   // the end pixel is left out
}

TEST_F(CanvasTest, OutlineLiesJustInsideTheRectangle)
{
    Canvas->SetPenColor(HVRColor::Red);
    // The right column is 5 + 10 - 1 = 14 and the bottom row 5 + 8 - 1 = 12; the position plus the
    // extent is already outside.
    Canvas->DrawRectangleOutline(5, 5, 10, 8);
    for (const HVFPoint& P : {HVFPoint(5, 5), HVFPoint(14, 5), HVFPoint(14, 12), HVFPoint(5, 12), HVFPoint(9, 12)})
        EXPECT_EQ(Pixel(P.X, P.Y), HVRColor::Red) << P.X << ", " << P.Y;
    for (const HVFPoint& P : {HVFPoint(15, 5), HVFPoint(5, 13), HVFPoint(9, 8)})
        EXPECT_EQ(Pixel(P.X, P.Y), Paper) << P.X << ", " << P.Y;
}

TEST_F(CanvasTest, FillsEraseAndInversion)
{
    Canvas->FillRectangle(HVFRectangle(0, 0, 2, 1), HVRBrush(HVRColor::Green));
    EXPECT_EQ(Pixel(1, 0), HVRColor::Green);
    EXPECT_EQ(Pixel(2, 0), Paper);

    Canvas->SetBackgroundColor(HVRColor::Yellow);
    // Erasing takes no colour of its own but uses the background colour set just before.
    Canvas->EraseRectangle(HVFRectangle(5, 5, 1, 1));
    EXPECT_EQ(Pixel(5, 5), HVRColor::Yellow);

    Canvas->InvertRectangle(10, 10, 1, 1);
    // The inverse of the paper colour, channel by channel: 0xFF - 0x12 = 0xED, 0xFF - 0x34 = 0xCB,
    // 0xFF - 0x56 = 0xA9.
    EXPECT_EQ(Pixel(10, 10), HVRColor(0xED, 0xCB, 0xA9));
}

TEST_F(CanvasTest, RectanglesBeyondTheDeviceRangeAreClampedAndPicturesStartingThereSkipped)
{
    // The rectangle runs from -40000 to 10000 and so covers the bitmap. Cut to 16 bits, -40000
    // would turn into 25536 and the fill would miss it; clamping keeps the visible part right.
    Canvas->FillRectangle(HVFRectangle(-40000, 0, 50000, Height), HVRColor::Red);
    EXPECT_EQ(CountInk(), Width * Height);

    const HVRBitmap Green = PaintedBitmap(2, 2, [](int, int) { return HVRColor::Green; });
    // This picture would end at x = 10 and cover the pixel tested. Clamping its start would change
    // the scaling, so it is left out entirely.
    Canvas->DrawBitmap(Green, -40000, 0, 40010, 10);
    EXPECT_EQ(Pixel(0, 0), HVRColor::Red);
    // Here the start is in range but the far edge is not, and the picture is skipped as well.
    Canvas->DrawBitmap(Green, 0, 0, 100000, 10);
    EXPECT_EQ(Pixel(0, 0), HVRColor::Red);
    Canvas->DrawCharacters("WWW", 3, -40000, 0);
    EXPECT_EQ(CountInk(), Width * Height);
}

// ---- Pictures ------------------------------------------------------------------------------------------------------

TEST_F(CanvasTest, BitmapsDrawAtTheirOwnOrAGivenSize)
{
    const HVRBitmap Green = PaintedBitmap(2, 2, [](int, int) { return HVRColor::Green; });
    Canvas->SetOrigin(HVFPoint(10, 10));
    // A size of 0 by 0 means the bitmap's own 2 by 2, hence 4 pixels.
    Canvas->DrawBitmap(Green, 0, 0, 0, 0);
    EXPECT_EQ(CountInk(), 4);
    // Stretched to 4 by 3, it adds 12 pixels; with the origin at (10, 10) the last one is (23,
    // 12).
    Canvas->DrawBitmap(Green, 10, 0, 4, 3);
    EXPECT_EQ(CountInk(), 4 + 12);
    EXPECT_EQ(Pixel(23, 12), HVRColor::Green);

    const HVRBitmap Spotted =
        PaintedBitmap(2, 1, [](int X, int) { return X == 0 ? HVRColor::Red : HVRColor::TransparentKey; });
    // The right pixel has the key colour, so the paper must show through there.
    Canvas->DrawTransparentBitmap(HVRTransparentBitmap(Spotted, HVRColor::TransparentKey), 0, 20, 0, 0);
    EXPECT_EQ(Pixel(10, 30), HVRColor::Red);
    EXPECT_EQ(Pixel(11, 30), Paper);
}

TEST_F(CanvasTest, ImagesDrawAtTheirDeviceRectangle)
{
    HVIMG_Image Image(2, 1, 24);
    unsigned char* Row = Image.GetWritableRow(0);
    // Each pixel is stored blue first, so the bytes 0, 0, 255 make red.
    const unsigned char BlueGreenRed[6] = {0, 0, 255, 0, 255, 0};   // red, then lime
    std::copy(BlueGreenRed, BlueGreenRed + 6, Row);
    Canvas->SetOrigin(HVFPoint(10, 10));
    Canvas->DrawImage(Image, 1, 1, 0, 0);
    EXPECT_EQ(Pixel(11, 11), HVRColor::Red);
    EXPECT_EQ(Pixel(12, 11), HVRColor::Lime);
    EXPECT_EQ(CountInk(), 2);
    // An image starting outside the device range is skipped, so the count stays at 2.
    Canvas->DrawImage(Image, -40000, 0, 0, 0);
    EXPECT_EQ(CountInk(), 2);
}

TEST_F(CanvasTest, CopyToBitmapTakesTheAreaAtTheOrigin)
{
    // Drawn while the origin is still 0, so (12, 7) is a device position.
    Canvas->FillRectangle(HVFRectangle(12, 7, 1, 1), HVRColor::Red);
    Canvas->SetOrigin(HVFPoint(10, 5));
    // With the origin at (10, 5) the area starts at device (11, 6). The red pixel at (12, 7)
    // therefore lands at (1, 1) in the copy.
    const HVRBitmap Copy = Canvas->CopyToBitmap(1, 1, 3, 2);
    EXPECT_EQ(Copy.GetSize(), HVRBitmap::PointType(3, 2));
    EXPECT_EQ(PixelOf(Copy, 1, 1), HVRColor::Red);
    EXPECT_EQ(PixelOf(Copy, 0, 0), Paper);
}

TEST_F(CanvasTest, FocusRectangleDrawnTwiceLeavesNothing)
{
    Canvas->DrawFocusRectangle(5, 5, 10, 10, HVRColor::Black, HVRColor::White);
    EXPECT_GT(CountInk(), 0);
    // An identical second call must undo the first, so a focus mark can be removed without
    // repainting what is under it.
    Canvas->DrawFocusRectangle(5, 5, 10, 10, HVRColor::Black, HVRColor::White);
    EXPECT_EQ(CountInk(), 0);
}

// ---- Frames and rules ----------------------------------------------------------------------------------------------

TEST_F(CanvasTest, FrameThicknessesAndRuleHeights)
{
    const ExpectedAssertions AssertionsUnderTest;
    // Indexed by frame style; the thickness is the same in both directions. The rule heights below
    // are indexed by rule style in the same way.
    const long Frames[] = {0, 1, 1, 2, 1, 2, 2, 2, 10};
    for (int Style = 0; Style <= 8; ++Style)
        EXPECT_EQ(HVFCanvas::GetFrameThickness(Style), HVFPoint(Frames[Style], Frames[Style])) << Style;
    const long Rules[] = {0, 1, 2, 2, 2, 10};
    for (int Style = 0; Style <= 5; ++Style)
        EXPECT_EQ(HVFCanvas::GetRuleThickness(Style), Rules[Style]) << Style;
    // 9 and 6 are the first values past the known styles; an unknown style must fail and not
    // return a thickness.
    EXPECT_THROW(HVFCanvas::GetFrameThickness(9), HVException);
    EXPECT_THROW(HVFCanvas::GetRuleThickness(6), HVException);
}

// The look of a one-pixel ring in an edge frame. None is used for the inner ring of frames that
// are just one pixel thick.
enum Ring
{
    None,
    Raised,
    Sunken
};

TEST_F(CanvasTest, EdgeFramesDrawTheirRingsInTheThreeDColours)
{
    // The colours of the bottom-right and the top-left sides of each ring.
    auto RingColors = [](Ring Kind, bool Outer, HVRColor& First, HVRColor& Second) {
        // The same kind of ring has different colours outside and inside. A raised outer ring
        // pairs dark shadow with highlight, a raised inner one shadow with light, so a double ring
        // shows four colours.
        if (Outer)
        {
            First = Metric(Kind == Raised ? cm3DDarkShadow : cm3DHighlight);
            Second = Metric(Kind == Raised ? cm3DHighlight : cm3DShadow);
        }
        else
        {
            First = Metric(Kind == Raised ? cm3DShadow : cm3DLight);
            Second = Metric(Kind == Raised ? cm3DLight : cm3DDarkShadow);
        }
    };
    // Styles 2 and 4 have a single ring, 3 and 5 repeat the same kind, and 6 and 7 set opposite
    // kinds against each other.
    const struct
    {
        int Style;
        Ring Outer;
        Ring Inner;
    } Cases[] = {{2, Sunken, None},   {3, Sunken, Sunken}, {4, Raised, None},
                 {5, Raised, Raised}, {6, Sunken, Raised}, {7, Raised, Sunken}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Style);
        // From the second round on the origin is still (3, 2), so the fill starts there; that
        // still covers the pixels checked below.
        Canvas->FillRectangle(HVFRectangle(0, 0, Width, Height), Paper);
        Canvas->SetOrigin(HVFPoint(3, 2));
        Canvas->DrawFrame(HVFRectangle(2, 3, 10, 10), Case.Style);   // device pixels 5 to 14
        HVRColor First, Second;
        RingColors(Case.Outer, true, First, Second);
        EXPECT_EQ(Pixel(14, 9), First);
        EXPECT_EQ(Pixel(9, 14), First);
        // The bottom-left and top-right corners belong to the bottom and right sides. Just the
        // top-left corner has the other colour, so the order in which the sides are drawn matters.
        EXPECT_EQ(Pixel(5, 14), First);
        EXPECT_EQ(Pixel(14, 5), First);
        EXPECT_EQ(Pixel(5, 9), Second);
        EXPECT_EQ(Pixel(9, 5), Second);
        EXPECT_EQ(Pixel(5, 5), Second);
        if (Case.Inner == None)
        {
            EXPECT_EQ(Pixel(13, 9), Paper);
            EXPECT_EQ(Pixel(6, 9), Paper);
        }
        else
        {
            // First and Second are reused for the inner ring, which lies one pixel further in, at
            // 6 and 13.
            RingColors(Case.Inner, false, First, Second);
            EXPECT_EQ(Pixel(13, 9), First);
            EXPECT_EQ(Pixel(9, 13), First);
            EXPECT_EQ(Pixel(6, 9), Second);
            EXPECT_EQ(Pixel(9, 6), Second);
        }
        // The inner 6 x 6 is left alone, and nothing lies outside the rectangle.
        for (int Y = 7; Y <= 12; ++Y)
            for (int X = 7; X <= 12; ++X)
                ASSERT_EQ(Pixel(X, Y), Paper) << X << ", " << Y;
        EXPECT_EQ(Pixel(15, 9), Paper);
        EXPECT_EQ(Pixel(4, 9), Paper);
    }
}

TEST_F(CanvasTest, EdgeFramesOfOnePixelHeightAreALightRowAndEmptyOnesNothing)
{
    for (int Style = 2; Style <= 7; ++Style)
    {
        SCOPED_TRACE(Style);
        Canvas->FillRectangle(HVFRectangle(0, 0, Width, Height), Paper);
        Canvas->DrawFrame(HVFRectangle(5, 5, 10, 1), Style);
        // One row has no room for separate top and bottom sides, so these styles all draw it in
        // the light colour, whichever rings they normally have.
        EXPECT_EQ(Pixel(5, 5), Metric(cm3DLight));
        EXPECT_EQ(Pixel(14, 5), Metric(cm3DLight));
        // Ten pixels are the full width of the row and nothing more.
        EXPECT_EQ(CountInk(), 10);
        Canvas->FillRectangle(HVFRectangle(0, 0, Width, Height), Paper);
        // A width or height of 0 must draw nothing at all, not even a stray line.
        Canvas->DrawFrame(HVFRectangle(5, 5, 0, 10), Style);
        Canvas->DrawFrame(HVFRectangle(5, 5, 10, 0), Style);
        EXPECT_EQ(CountInk(), 0);
    }
}

TEST_F(CanvasTest, LineAndBandFrames)
{
    // Style 1 is a single line: columns and rows 2 and 6 are drawn, and (3, 3) is already inside.
    Canvas->DrawFrame(HVFRectangle(2, 2, 5, 5), 1);
    EXPECT_EQ(Pixel(2, 2), Metric(cm3DDarkShadow));
    EXPECT_EQ(Pixel(6, 6), Metric(cm3DDarkShadow));
    EXPECT_EQ(Pixel(3, 3), Paper);

    // Style 8 is a solid band 10 thick. In a square of 30 that fills columns 20 to 29 and 40 to
    // 49, leaving a hole of 10 by 10.
    Canvas->DrawFrame(HVFRectangle(20, 5, 30, 30), 8);
    EXPECT_EQ(Pixel(20, 20), HVRColor::Blue);
    EXPECT_EQ(Pixel(29, 20), HVRColor::Blue);
    EXPECT_EQ(Pixel(30, 20), Paper);
    EXPECT_EQ(Pixel(49, 20), HVRColor::Blue);
    EXPECT_EQ(Pixel(35, 14), HVRColor::Blue);
    EXPECT_EQ(Pixel(35, 15), Paper);

    // Counted beforehand because the two frames above are still in the bitmap; style 0 must add
    // nothing to them.
    const int InkBefore = CountInk();
    Canvas->DrawFrame(HVFRectangle(0, 0, 50, 30), 0);
    EXPECT_EQ(CountInk(), InkBefore);
}

TEST_F(CanvasTest, SolidFrameWithUnequalThicknessShrinksTheExtraOutlinesOneWay)
{
    // The smaller thickness, 1, gives the number of full outlines, and the frame then moves in by
    // one pixel. The remaining 3 - 1 = 2 outlines both keep columns 6 and 23, while their rows go
    // from 6 and 23 to 7 and 22. The sides therefore end up 2 thick, the top and bottom 3.
    Canvas->DrawSolidFrame(HVFRectangle(5, 5, 20, 20), HVRColor::Red, 1, 3);
    // One full outline, then two that shrink only vertically.
    for (int X : {5, 6, 23, 24})
        EXPECT_EQ(Pixel(X, 15), HVRColor::Red) << X;
    for (int X : {7, 22})
        EXPECT_EQ(Pixel(X, 15), Paper) << X;
    for (int Y : {5, 6, 7, 22, 23, 24})
        EXPECT_EQ(Pixel(15, Y), HVRColor::Red) << Y;
    for (int Y : {8, 21})
        EXPECT_EQ(Pixel(15, Y), Paper) << Y;
}

TEST_F(CanvasTest, HorizontalRulesDrawTheirRows)
{
    const ExpectedAssertions AssertionsUnderTest;
    // The arguments are left, right, top and style. The right end is left out, so the rule covers
    // columns 5 to 14; style 3 puts a shadow row above a highlight row.
    Canvas->DrawHorizontalRule(5, 15, 10, 3);
    EXPECT_EQ(Pixel(5, 10), Metric(cm3DShadow));
    EXPECT_EQ(Pixel(14, 10), Metric(cm3DShadow));
    EXPECT_EQ(Pixel(15, 10), Paper);
    EXPECT_EQ(Pixel(5, 11), Metric(cm3DHighlight));
    EXPECT_EQ(Pixel(5, 12), Paper);

    // Style 4 also has two rows but starts with the light one, with dark shadow beneath.
    Canvas->DrawHorizontalRule(20, 25, 5, 4);
    EXPECT_EQ(Pixel(20, 5), Metric(cm3DLight));
    EXPECT_EQ(Pixel(20, 6), Metric(cm3DDarkShadow));

    // Style 5 is ten rows high, from 10 to 19.
    Canvas->DrawHorizontalRule(30, 35, 10, 5);
    EXPECT_EQ(Pixel(30, 10), HVRColor::Blue);
    EXPECT_EQ(Pixel(30, 19), HVRColor::Blue);
    EXPECT_EQ(Pixel(30, 20), Paper);

    EXPECT_THROW(Canvas->DrawHorizontalRule(0, 5, 0, 6), HVException);
}

// ---- Text ----------------------------------------------------------------------------------------------------------

class CanvasTextTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        // The base call creates the canvas that the next lines configure.
        CanvasTest::SetUp();
        Canvas->SetFont(HVFGetFontMetric(fmAnsiVariable));
        Canvas->SetTextColor(HVRColor::Black);
        // With an opaque background the character cells would be filled too, and CountInk would
        // see more than the letters.
        Canvas->SetTransparentBackground(true);
    }
};

TEST_F(CanvasTextTest, TextWiderThanItsRectangleStartsAtTheLeftEdgeAndIsCut)
{
    const HVString Wide("WWWWWWWWWWWWWWWWWWWW");
    // The last two arguments are the horizontal and vertical alignment. Centring text that is too
    // wide would push its start left of the rectangle and hide the first letters, so it has to
    // match the left-aligned result.
    const auto Centred = PixelsAfter([&] { Canvas->DrawTextInRectangle(Wide, 5, 5, 20, 20, 1, 1); });
    const auto Left = PixelsAfter([&] { Canvas->DrawTextInRectangle(Wide, 5, 5, 20, 20, 0, 1); });
    EXPECT_EQ(Centred, Left);
    EXPECT_GT(CountInk(), 0);
    // Column 25 is 5 + 20, the first one past the rectangle, so ink there would mean the text was
    // not cut.
    for (int Y = 0; Y < Height; ++Y)
        EXPECT_EQ(Pixel(25, Y), Paper) << Y;

    // Narrow text does move when centred.
    const auto NarrowCentred = PixelsAfter([&] { Canvas->DrawTextInRectangle(HVString("i"), 5, 5, 50, 20, 1, 0); });
    const auto NarrowLeft = PixelsAfter([&] { Canvas->DrawTextInRectangle(HVString("i"), 5, 5, 50, 20, 0, 0); });
    EXPECT_NE(NarrowCentred, NarrowLeft);
}

TEST_F(CanvasTextTest, MnemonicTextHidesTheAmpersandAndUnderlinesTheNextCharacter)
{
    const HVFRectangle Area(2, 2, 55, 30);
    auto Drawn = [&](const char* Text, bool ShowMnemonic) {
        return PixelsAfter([&] { Canvas->DrawSingleLineText(HVString(Text), Area, 0, 0, ShowMnemonic); });
    };
    // With mnemonics on, a doubled ampersand stands for one literal ampersand; with them off, one
    // is drawn as it is.
    EXPECT_EQ(Drawn("A&&B", true), Drawn("A&B", false));
    EXPECT_NE(Drawn("A&B", false), Drawn("AB", false));

    const auto Plain = Drawn("AB", false);
    const auto Underlined = Drawn("&AB", true);
    int Extra = 0;
    for (size_t i = 0; i < Plain.size(); ++i)
    {
        if (Plain[i] != Paper)
        {
            // The letters must sit in the same place with and without the mnemonic, so ink in the
            // plain text has to be ink here as well.
            ASSERT_NE(Underlined[i], Paper) << i;
        }
        // Counts pixels inked just in the mnemonic version, which is where the underline shows.
        Extra += Plain[i] == Paper and Underlined[i] != Paper;
    }
    EXPECT_GT(Extra, 0);
    // The call that takes a point must agree with the rectangle version aligned to the same
    // corner, (2, 2).
    EXPECT_EQ(Drawn("&AB", true), PixelsAfter([&] { Canvas->DrawMnemonicText(HVString("&AB"), 2, 2); }));
}

TEST_F(CanvasTextTest, DisabledTextIsEmbossedAndLeavesTheStateAsItWas)
{
    // The colour and mode differ from what the fixture set, so a restore to fixed defaults would
    // not pass.
    Canvas->SetTextColor(HVRColor::Red);
    Canvas->SetTransparentBackground(false);
    Canvas->SetBackgroundColor(Paper);
    Canvas->DrawDisabledSingleLineText(HVString("HIH"), HVFRectangle(5, 5, 50, 30), 0, 0, false);
    bool SawHighlight = false, SawShadow = false;
    // Embossing shows in two colours, highlight and shadow. Both are looked for anywhere in the
    // bitmap, without relying on the font's exact shapes.
    for (const HVRColor& C : AllPixels())
    {
        SawHighlight |= C == Metric(cm3DHighlight);
        SawShadow |= C == Metric(cm3DShadow);
    }
    EXPECT_TRUE(SawHighlight);
    EXPECT_TRUE(SawShadow);
    EXPECT_EQ(Canvas->GetTextColor(), HVRColor::Red);
    EXPECT_FALSE(Canvas->IsBackgroundTransparent());
    // The context is asked as well, because restoring just the canvas's own flag would leave the
    // device in transparent mode.
    EXPECT_EQ(GetBkMode(Target->Get()), OPAQUE);
}

TEST_F(CanvasTextTest, WordBreakTextWrapsToTheWidth)
{
    const HVString Text("one two three four five six");
    const HVRConcreteFont& Font = HVFGetFontMetric(fmAnsiVariable);
    // A width of 10000 is enough to keep the text on one line, which gives the reference width and
    // height.
    const HVFPoint OneLine = HVFCanvas::MeasureWordBreakText(Text, Font, 10000);
    // Half that width forces at least one break, yet still has room for the longest word, so the
    // result can stay within the limit.
    const HVFPoint Wrapped = HVFCanvas::MeasureWordBreakText(Text, Font, OneLine.X / 2);
    EXPECT_GT(OneLine.X, 0);
    EXPECT_GT(Wrapped.Y, OneLine.Y);
    EXPECT_LE(Wrapped.X, OneLine.X / 2);

    Canvas->DrawWordBreakText(Text, HVFRectangle(0, 0, Width, Height), 0);
    EXPECT_GT(CountInk(), 0);
}

// ---- Clipping ------------------------------------------------------------------------------------------------------

TEST_F(CanvasTest, PushIntersectAndPopRestoreTheRegion)
{
    const ExpectedAssertions AssertionsUnderTest;
    // Taken before clipping starts, to compare with once both pushes have been popped.
    const HVFRectangle Whole = Canvas->GetClipBox(false);
    Canvas->PushClip();
    EXPECT_EQ(Canvas->GetClipStackDepth(), 1);
    // The result tells whether an area is left to draw in. The false at the end selects device
    // coordinates, not ones relative to the origin.
    EXPECT_TRUE(Canvas->IntersectClipRectangle(10, 10, 20, 10, false));
    EXPECT_EQ(Canvas->GetClipBox(false), HVFRectangle(10, 10, 20, 10));
    Canvas->PushClip();
    // This rectangle does not touch the current clip, so the region becomes empty and the call
    // reports it.
    EXPECT_FALSE(Canvas->IntersectClipRectangle(40, 0, 5, 5, false));
    // Popping has to bring the region back even from empty, which could not be done by adding
    // rectangles again.
    Canvas->PopClip();
    EXPECT_EQ(Canvas->GetClipBox(false), HVFRectangle(10, 10, 20, 10));
    Canvas->PopClip();
    EXPECT_EQ(Canvas->GetClipStackDepth(), 0);
    EXPECT_EQ(Canvas->GetClipBox(false), Whole);
    // The stack is empty again, so one more pop has nothing to restore and must fail.
    EXPECT_THROW(Canvas->PopClip(), HVException);
}

TEST_F(CanvasTest, TheAppliedRegionLimitsDrawing)
{
    Canvas->SetOrigin(HVFPoint(10, 10));
    // With true the rectangle is relative to the origin: on the device it covers columns 10 to 29
    // and rows 10 to 14.
    EXPECT_TRUE(Canvas->IntersectClipRectangle(0, 0, 20, 5, true));
    EXPECT_EQ(Canvas->GetClipBox(true), HVFRectangle(0, 0, 20, 5));
    // Removes the right half, leaving device columns 10 to 19.
    EXPECT_TRUE(Canvas->ExcludeClipRectangle(10, 0, 10, 5, true));
    // Not applied yet: the whole bitmap still takes ink.
    EXPECT_TRUE(Canvas->IsRectangleVisible(30, 20, 5, 5, false));
    // Changes to the clip are collected by the canvas and reach the context here; the same
    // question about visibility gets the opposite answer afterwards.
    Canvas->ApplyClip();
    EXPECT_FALSE(Canvas->IsRectangleVisible(30, 20, 5, 5, false));
    EXPECT_TRUE(Canvas->IsRectangleVisible(0, 0, 1, 1, true));
    // The start of (-10, -10) cancels the origin, so the fill aims at the whole bitmap and the
    // clip alone reduces it to 10 by 5 pixels.
    Canvas->FillRectangle(HVFRectangle(-10, -10, Width, Height), HVRColor::Red);
    EXPECT_EQ(CountInk(), 10 * 5);
    EXPECT_EQ(Pixel(10, 10), HVRColor::Red);
    EXPECT_EQ(Pixel(20, 10), Paper);
}

TEST_F(CanvasTest, TheClipOffsetMovesTheRegionOnTheContext)
{
    // Off-screen painting: window area (20, 10, 5, 5) drawn into a bitmap whose origin is that area's corner.
    EXPECT_TRUE(Canvas->IntersectClipRectangle(20, 10, 5, 5, false));
    // Set before ApplyClip, which uses it to place the region on the context: (20, 10) moves to
    // (0, 0).
    Canvas->SetClipOffset(-20, -10);
    Canvas->ApplyClip();
    Canvas->FillRectangle(HVFRectangle(0, 0, Width, Height), HVRColor::Red);
    // The area of 5 by 5 survives the move complete. Without the offset the same count would
    // appear, but at (20, 10), which is why the two corners are checked too.
    EXPECT_EQ(CountInk(), 25);
    EXPECT_EQ(Pixel(0, 0), HVRColor::Red);
    EXPECT_EQ(Pixel(4, 4), HVRColor::Red);
}

} // namespace
