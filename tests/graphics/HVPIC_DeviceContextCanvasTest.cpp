/*
 * Draws through a device context canvas onto small in-memory surfaces and checks the result by
 * reading back pixels, the bounds of the inked area and the GDI objects selected in the DC.
 * Positions go in as millimetres with Y pointing up and come out as pixels with Y pointing down,
 * so the expected numbers follow from the scale of each surface. Lines, polygons, text, clipping,
 * transparent layers and images are covered in turn. The later tests turn to limits: sizes and
 * coordinates beyond the device range, the state in which the DC is handed back, and input that is
 * empty or not a number.
 */
#include "CanvasTestSupport.h"

#include "lib/graphics/HVPIC_DeviceContextCanvas.h"

#include "lib/core/HV_Exception.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// 200 x 100 pixels declared as 50 x 25 mm: 4 pixels per millimetre, so canvas point (X, Y) mm is about pixel
// (4X, 100 - 4Y).
struct Page : MemoryCanvas
{
    // Backed by an image unless told otherwise, because transparent layers take effect only on a
    // canvas that has a backing image.
    explicit Page(SurfaceType Surface = BackedImage)
        : MemoryCanvas(200, 100, HVPICCanvas::dkMemoryBitmap, HVPoint2DDouble(50, 25), Surface)
    {
    }
};

HVCGLine Segment(double X1, double Y1, double X2, double Y2)
{
    HVCGLine Line;
    Line.BeginSegment();
    Line.AddPoint(X1, Y1);
    Line.AddPoint(X2, Y2);
    Line.EndSegment();
    return Line;
}

// X and Y name the lower left corner, since canvas Y points up: Box(5, 5, 10, 10) covers pixel
// rows 100 - 4 * 15 = 40 to 100 - 4 * 5 = 80.
HVCGPolygon Box(double X, double Y, double W, double H)
{
    return HVCGPolygon(HVRectangleDouble(X, Y, W, H));
}

// Comparing this handle before and after a drawing call tells whether the canvas has put another
// pen into the DC.
HGDIOBJ CurrentPen(HDC DC)
{
    return GetCurrentObject(DC, OBJ_PEN);
}

} // namespace

TEST(HVPIC_DeviceContextCanvas, AnAssumedExtentSetsTheScaleAndTheFontResolution)
{
    // 600 pixels over 25.4 mm, which is one inch, make 600 units per inch, and that is the font
    // resolution expected below.
    MemoryCanvas Canvas(600, 600, HVPICCanvas::dkMemoryBitmap, HVPoint2DDouble(25.4, 25.4));
    HVPICDeviceContextCanvas& C = Canvas.Canvas();
    EXPECT_EQ(600, C.GetFontResolution());
    EXPECT_EQ(HVPoint2DDouble(25.4, 25.4), C.GetCanvasAreaExtent());
    EXPECT_NEAR(600 / 25.4, C.GetDeviceUnitsPerMillimeter().X, 1e-9);
    // The device clipping area reaches 10 mm (236.22 units) beyond the device area on every side.
    const HVRectangleDouble& Visible = C.GetVisibleArea();
    // The origin of the visible area is its lower left corner, so it maps to the largest device Y:
    // 600 + 236.22 = 836.22. The opposite corner maps to -236.22.
    const HVPoint2DDouble From = C.GetCanvasToDevice().TransformPoint(Visible.Origin);
    const HVPoint2DDouble To = C.GetCanvasToDevice().TransformPoint(
        HVPoint2DDouble(Visible.Origin.X + Visible.Extent.X, Visible.Origin.Y + Visible.Extent.Y));
    EXPECT_NEAR(-236.22, From.X, 0.01);
    EXPECT_NEAR(836.22, From.Y, 0.01);
    EXPECT_NEAR(836.22, To.X, 0.01);
    EXPECT_NEAR(-236.22, To.Y, 0.01);
    EXPECT_EQ(HVPICCanvas::dkMemoryBitmap, C.GetDeviceKind());
    EXPECT_TRUE(C.HasCapability(HVPICCanvas::capDrawBitmaps));
    EXPECT_FALSE(C.HasCapability(2));
}

TEST(HVPIC_DeviceContextCanvas, WithoutAnAssumedExtentTheDeviceGivesTheSize)
{
    const ExpectedAssertions AssertionsUnderTest;
    MemoryCanvas Canvas(100, 50, HVPICCanvas::dkScreen, HVPoint2DDouble(0, 0));
    HDC DC = Canvas.GetDC();
    // Millimetres per pixel as the device reports them; the extent of the canvas must be its pixel
    // size times these factors.
    const double MX = static_cast<double>(GetDeviceCaps(DC, HORZSIZE)) / GetDeviceCaps(DC, HORZRES);
    const double MY = static_cast<double>(GetDeviceCaps(DC, VERTSIZE)) / GetDeviceCaps(DC, VERTRES);
    EXPECT_NEAR(100 * MX, Canvas.Canvas().GetCanvasAreaExtent().X, 1e-9);
    EXPECT_NEAR(50 * MY, Canvas.Canvas().GetCanvasAreaExtent().Y, 1e-9);
    EXPECT_EQ(0, Canvas.Canvas().GetFontResolution());

    // When the size is taken from the device, an area even one pixel wider than the device is
    // refused.
    const long TooWide = GetDeviceCaps(DC, HORZRES) + 1;
    EXPECT_THROW(HVPICDeviceContextCanvas(DC, HVRectangleInt32(0, 0, TooWide, 10), HVPICCanvas::dkScreen,
                                          HVPoint2DDouble(0, 0)),
                 HVException);
    // An assumed extent has to be given in both directions or in neither; zero in just one of them
    // is an error.
    EXPECT_THROW(HVPICDeviceContextCanvas(DC, HVRectangleInt32(0, 0, 10, 10), HVPICCanvas::dkScreen,
                                          HVPoint2DDouble(0, 5)),
                 HVException);
}

TEST(HVPIC_DeviceContextCanvas, LinesAreDrawnWithTheLineColourAndWidth)
{
    Page P;
    HVPICCanvas& C = P.Canvas();
    C.SetLineColor(HVRColor::Red);
    C.DrawPolyline(Segment(5, 12.5, 45, 12.5));
    // 12.5 mm is row 100 - 4 * 12.5 = 50. The default line is thin enough to leave row 48 white.
    EXPECT_EQ(HVRColor::Red, P.Pixel(100, 50));
    EXPECT_EQ(HVRColor::White, P.Pixel(100, 48));

    C.SetLineWidth(1.0);   // 4 pixels
    C.DrawPolyline(Segment(5, 20, 45, 20));
    // Four pixels centred on row 20 cover about rows 18 to 22, so 19 and 21 are well inside and 25
    // is well outside, whichever way the edges round.
    EXPECT_EQ(HVRColor::Red, P.Pixel(100, 19));
    EXPECT_EQ(HVRColor::Red, P.Pixel(100, 21));
    EXPECT_EQ(HVRColor::White, P.Pixel(100, 25));

    // Segments of one point draw nothing.
    HVCGLine Dots;
    Dots.BeginSegment();
    Dots.AddPoint(10, 5);
    Dots.EndSegment();
    C.SetLineColor(HVRColor::Blue);
    C.DrawPolyline(Dots);
    EXPECT_EQ(0, P.CountPixels(HVRColor::Blue));
}

// Setting a colour or width only records it; the pen is made when something is drawn, and only if
// the settings then differ from those of the selected pen. The handle therefore stays the same
// after a change that is taken back before the next line, and differs after a new width.
TEST(HVPIC_DeviceContextCanvas, PensAreMadeOnlyForChangedSettings)
{
    Page P;
    HVPICCanvas& C = P.Canvas();
    C.SetLineColor(HVRColor::Red);
    C.DrawPolyline(Segment(5, 5, 10, 5));
    const HGDIOBJ First = CurrentPen(P.GetDC());
    C.SetLineColor(HVRColor::Blue);
    C.SetLineColor(HVRColor::Red);   // the pending colour is the realised one again
    C.DrawPolyline(Segment(5, 6, 10, 6));
    EXPECT_EQ(First, CurrentPen(P.GetDC()));
    C.SetLineWidth(0.5);
    C.DrawPolyline(Segment(5, 7, 10, 7));
    EXPECT_NE(First, CurrentPen(P.GetDC()));
}

TEST(HVPIC_DeviceContextCanvas, CapStylesShapeTheEndsOfWideLines)
{
    // A 2 mm (8 pixel) line from pixel 40 to 80 on row 50: flat ends stop at its end points, square and round ends
    // reach 4 pixels beyond.
    const struct
    {
        int CapStyle;
        bool ReachesBeyond;
    } Cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.CapStyle);
        Page P;
        HVPICCanvas& C = P.Canvas();
        C.SetLineCapStyle(Case.CapStyle);
        C.SetLineWidth(2.0);
        C.DrawPolyline(Segment(10, 12.5, 20, 12.5));
        // No colour was set, so this also shows that lines are black by default.
        EXPECT_EQ(HVRColor::Black, P.Pixel(60, 50));
        // Pixel 37 is 3 left of the start at 40 and pixel 82 is 2 right of the end at 80, both
        // within the 4 pixels that a square or round end adds.
        EXPECT_EQ(Case.ReachesBeyond, P.Pixel(37, 50) == HVRColor::Black);
        EXPECT_EQ(Case.ReachesBeyond, P.Pixel(82, 50) == HVRColor::Black);
    }
}

TEST(HVPIC_DeviceContextCanvas, PolygonsAreFilledWithTheBrushAndOutlinedOnRequest)
{
    Page P;
    HVPICCanvas& C = P.Canvas();
    C.SetLineColor(HVRColor::Red);
    C.DrawPolyline(Segment(1, 1, 2, 1));   // realises the red pen
    const HGDIOBJ Pen = CurrentPen(P.GetDC());
    const int RedPixels = P.CountPixels(HVRColor::Red);
    C.SetFillColor(HVRColor::Blue);
    C.FillPolygon(Box(5, 5, 10, 10), false);   // pixels 20..60 across, 40..80 down
    EXPECT_EQ(HVRColor::Blue, P.Pixel(40, 60));
    EXPECT_EQ(RedPixels, P.CountPixels(HVRColor::Red));   // no outline
    // Filling without an outline must leave the line pen selected, or the next line would be drawn
    // with the wrong one.
    EXPECT_EQ(Pen, CurrentPen(P.GetDC()));

    C.FillPolygon(Box(30, 5, 10, 10), true);
    EXPECT_EQ(HVRColor::Blue, P.Pixel(140, 60));
    // The box spans pixels 120 to 160 across, so this strip crosses only its upper and lower
    // edges. The first inked row in it is the top outline, found without relying on how that edge
    // rounds.
    EXPECT_EQ(HVRColor::Red, P.Pixel(140, P.InkBounds(HVRectangleInt32(130, 0, 20, 100)).Origin.Y));

    // Outlines of three points or fewer enclose nothing.
    C.SetFillColor(HVRColor::Green);
    C.FillPolygon(MakePolygon({{HVPoint2DDouble(1, 20), HVPoint2DDouble(4, 20)}}), true);
    EXPECT_EQ(0, P.CountPixels(HVRColor::Green));
}

TEST(HVPIC_DeviceContextCanvas, AnInvertedPolygonFillsEverythingOutsideItsOutlines)
{
    Page P;
    HVPICCanvas& C = P.Canvas();
    C.SetFillColor(HVRColor::Blue);
    // The final true makes the polygon inverted. Its outline covers pixels 40 to 160 across and 20
    // to 80 down: the centre must stay white while points near two opposite corners of the page
    // turn blue.
    C.FillPolygon(MakePolygon({{HVPoint2DDouble(10, 5), HVPoint2DDouble(40, 5), HVPoint2DDouble(40, 20),
                                HVPoint2DDouble(10, 20)}},
                              true),
                  false);
    EXPECT_EQ(HVRColor::White, P.Pixel(100, 50));
    EXPECT_EQ(HVRColor::Blue, P.Pixel(1, 1));
    EXPECT_EQ(HVRColor::Blue, P.Pixel(198, 98));
}

TEST(HVPIC_DeviceContextCanvas, TextBlocksHangFromTheirAnchorByTheAlignments)
{
    Page P;
    HVPICCanvas& C = P.Canvas();
    C.SetFont(HVRAbstractFont(1, 20, FW_BOLD, false, 0));
    C.SetHorizontalAlignment(1);
    C.SetVerticalAlignment(1);
    C.DrawText("Hi", HVPoint2DDouble(25, 12.5));   // pixel (100, 50)
    const HVRectangleInt32 Ink = P.InkBounds();
    ASSERT_GT(Ink.Extent.X, 0);
    // The ink is only roughly centred, because the alignment works on the text cell. That cell
    // also holds side bearings and room for descenders, which "Hi" lacks, so the vertical
    // tolerance is the wider one.
    EXPECT_NEAR(100, Ink.Origin.X + Ink.Extent.X / 2.0, 3);
    EXPECT_NEAR(50, Ink.Origin.Y + Ink.Extent.Y / 2.0, 5);
}

TEST(HVPIC_DeviceContextCanvas, LinesOfATextBlockFollowTheLineAlignment)
{
    // Two lines, the first the shorter, centred on pixel (100, 50).
    for (int LineAlignment : {3, 0})
    {
        SCOPED_TRACE(LineAlignment);
        Page P;
        HVPICCanvas& C = P.Canvas();
        C.SetFont(HVRAbstractFont(1, 14, FW_BOLD, false, 0));
        C.SetHorizontalAlignment(1);
        C.SetVerticalAlignment(1);
        C.SetLineAlignment(LineAlignment);
        C.DrawText("HH\nHHHHHH", HVPoint2DDouble(25, 12.5));
        // The block is centred on row 50, so the upper half of the page holds the first line and
        // the lower half the second.
        const HVRectangleInt32 Upper = P.InkBounds(HVRectangleInt32(0, 0, 200, 50));
        const HVRectangleInt32 Lower = P.InkBounds(HVRectangleInt32(0, 50, 200, 50));
        ASSERT_GT(Upper.Extent.X, 0);
        // Makes sure that each half really caught its own line; without that the comparisons below
        // would say nothing about alignment.
        ASSERT_GT(Lower.Extent.X, Upper.Extent.X);
        if (LineAlignment == 3)
        {
            EXPECT_NEAR(100, Upper.Origin.X + Upper.Extent.X / 2.0, 3);
            EXPECT_NEAR(100, Lower.Origin.X + Lower.Extent.X / 2.0, 3);
        }
        else
        {
            // Both lines start at the block's left edge, half the block's width left of the anchor.
            const double BlockWidth = C.GetTextExtent("HHHHHH").X * C.GetDeviceUnitsPerMillimeter().X;
            // Both lines begin with the same letter, so its side bearing cancels out and one pixel
            // of tolerance is enough.
            EXPECT_NEAR(Upper.Origin.X, Lower.Origin.X, 1);
            EXPECT_NEAR(100 - BlockWidth / 2, Lower.Origin.X, 3);
        }
    }
}

TEST(HVPIC_DeviceContextCanvas, TextTurnsWithTheFontsEscapement)
{
    Page P;
    HVPICCanvas& C = P.Canvas();
    // The last argument turns the text by 90 degrees, so six letters that would run across now run
    // upward. GDI turns text only in scalable fonts such as Arial.
    C.SetFont(HVRAbstractFont("Arial", 14, FW_BOLD, false, 90));
    C.DrawText("HHHHHH", HVPoint2DDouble(25, 2));
    const HVRectangleInt32 Ink = P.InkBounds();
    EXPECT_GT(Ink.Extent.Y, 2 * Ink.Extent.X);
}

TEST(HVPIC_DeviceContextCanvas, TextBlocksMeasureTheirLinesLessTheLastLeading)
{
    Page P;
    HVPICCanvas& C = P.Canvas();
    const double UnitsPerMillimetre = C.GetDeviceUnitsPerMillimeter().Y;
    auto Height = [&](const char* Text) { return C.GetTextExtent(Text).Y * UnitsPerMillimetre; };
    // A block leaves out the leading of 4 after its last line, so adding it gives the full step
    // from line to line. If "a" measures 16, the step is 20, two lines measure 36 and three
    // measure 56.
    const double LineHeight = Height("a") + 4;
    EXPECT_NEAR(2 * LineHeight - 4, Height("a\nb"), 1e-9);
    // A line break at the very end does not start another line.
    EXPECT_NEAR(Height("ab"), Height("ab\n"), 1e-9);
    EXPECT_NEAR(3 * LineHeight - 4, Height("a\n\nb"), 1e-9);   // the empty line is as high as "X"
    // The width is that of the widest line, wherever it stands in the block.
    EXPECT_EQ(C.GetTextExtent("abc").X, C.GetTextExtent("abc\na").X);
    EXPECT_EQ(HVPoint2DDouble(0, 0), C.GetTextExtent(""));

    // The outline grows by the margin to the sides and by the margin less 2 above and below.
    const HVRectangleDouble Exact = C.GetTextOutline("abc", HVPoint2DDouble(20, 10), 0).GetBounds();
    const HVRectangleDouble Grown = C.GetTextOutline("abc", HVPoint2DDouble(20, 10), 5 / 4.0).GetBounds();
    const double PerMillimetreX = C.GetDeviceUnitsPerMillimeter().X;
    // A margin of 5 / 4 mm is 5 pixels: 2 * 5 = 10 more in width and 2 * (5 - 2) = 6 more in
    // height.
    EXPECT_NEAR(10, (Grown.Extent.X - Exact.Extent.X) * PerMillimetreX, 0.01);
    EXPECT_NEAR(6, (Grown.Extent.Y - Exact.Extent.Y) * UnitsPerMillimetre, 0.01);
    // Unlike the text extent, the outline keeps the leading below the last line, so a single line
    // is a full LineHeight high.
    EXPECT_NEAR(LineHeight, Exact.Extent.Y * UnitsPerMillimetre, 0.05);
}

TEST(HVPIC_DeviceContextCanvas, ClippingPolygonsNestAndPopExactly)
{
    const ExpectedAssertions AssertionsUnderTest;
    Page P;
    HVPICCanvas& C = P.Canvas();
    C.PushClippingPolygon(Box(10, 5, 10, 10));   // pixels 40..80 across, 40..80 down
    C.FillCanvasArea(HVRColor::Red);
    EXPECT_EQ(HVRColor::Red, P.Pixel(60, 60));
    EXPECT_EQ(HVRColor::White, P.Pixel(30, 60));
    // The square is 40 x 40 = 1600 pixels. One pixel of rounding on every side would give 42 * 42
    // = 1764, which the tolerance still admits.
    EXPECT_NEAR(1600, P.CountPixels(HVRColor::Red), 170);

    // A clip polygon that misses the device area clips everything away.
    C.PushClippingPolygon(Box(1000, 1000, 10, 10));
    C.FillCanvasArea(HVRColor::Blue);
    // An empty clip region must not be confused with having none, which would let the blue cover
    // the whole page.
    EXPECT_EQ(0, P.CountPixels(HVRColor::Blue));
    C.PopClippingPolygon();
    C.PopClippingPolygon();
    C.FillCanvasArea(HVRColor::Green);
    // After as many pops as pushes the whole page can be drawn on again, up to its last row and
    // column.
    EXPECT_EQ(200 * 100, P.CountPixels(HVRColor::Green));
    // Pops must match pushes; one too many is an error and not a silent no-op.
    EXPECT_THROW(C.PopClippingPolygon(), HVException);
}

TEST(HVPIC_DeviceContextCanvas, TransparentLayersBlendIntoTheBackingImage)
{
    Page P;
    HVPICCanvas& C = P.Canvas();
    C.SetFillColor(HVRColor::Red);
    C.BeginTransparentLayer(50);
    C.FillPolygon(Box(5, 5, 10, 10), false);
    EXPECT_EQ(HVRColor::White, P.Pixel(40, 60));   // drawn on the layer, not yet on the image
    C.EndTransparentLayer();
    // 50 percent of 255 is 127.5, cut to 127. Red over white keeps its red at 255, while green and
    // blue fall to 255 - 127 = 128.
    EXPECT_EQ(HVRColor(255, 128, 128), P.Pixel(40, 60));   // opacity 127 of 255
    EXPECT_EQ(HVRColor::White, P.Pixel(100, 60));

    // At 0 percent the layer's drawing is lost; a drawn pixel of the marker colour counts as untouched.
    C.BeginTransparentLayer(0);
    C.FillPolygon(Box(20, 5, 10, 10), false);
    C.EndTransparentLayer();
    // Pixels of the layer that still have the marker colour are taken as not drawn on, so a
    // polygon filled with that very colour vanishes when the layer ends.
    C.SetFillColor(HVPICDeviceContextCanvas::LayerMarkerColor);
    C.BeginTransparentLayer(50);
    C.FillPolygon(Box(35, 5, 10, 10), false);
    C.EndTransparentLayer();
    // Column 100 lies in the box drawn at 0 percent (pixels 80 to 120), column 160 in the one
    // drawn in the marker colour (140 to 180).
    EXPECT_EQ(HVRColor::White, P.Pixel(100, 60));
    EXPECT_EQ(HVRColor::White, P.Pixel(160, 60));

    // Without a backing image layers are ignored and drawing goes straight to the DC.
    Page Plain(MemoryCanvas::PlainImage);
    Plain.Canvas().SetFillColor(HVRColor::Red);
    Plain.Canvas().BeginTransparentLayer(50);
    Plain.Canvas().FillPolygon(Box(5, 5, 10, 10), false);
    Plain.Canvas().EndTransparentLayer();
    EXPECT_EQ(HVRColor::Red, Plain.Pixel(40, 60));
}

TEST(HVPIC_DeviceContextCanvas, ImagesAreAnchoredAndDrawnOnlyWithinTheDeviceRange)
{
    Page P;
    HVPICCanvas& C = P.Canvas();
    HVIMG_Image Red(4, 4, 24);
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 4; ++X)
        {
            unsigned char* Pixel = Red.GetWritableRow(Y) + 3 * X;
            // The three bytes of a pixel are blue, green and red in this order, so 255 in the last
            // makes it red.
            Pixel[0] = 0;
            Pixel[1] = 0;
            Pixel[2] = 255;
        }
    // A size that rounds to nothing means the image's own size, placed where the given size puts it.
    C.SetHorizontalAlignment(1);
    C.SetVerticalAlignment(1);
    C.DrawImage(Red, HVPoint2DDouble(25, 12.5), HVPoint2DDouble(0.1, 0.1));
    // 0.1 mm is 0.4 pixels and rounds to 0. Centring uses that tiny size, which moves the corner
    // by only 0.2 pixels, so the 4 x 4 image starts at (100, 50) and not at (98, 48).
    EXPECT_EQ(HVRectangleInt32(100, 50, 4, 4), P.InkBounds());

    // Stretched to 5 x 2.5 mm (20 x 10 pixels), hanging from its top left corner.
    C.SetHorizontalAlignment(0);
    C.SetVerticalAlignment(0);
    C.DrawImage(Red, HVPoint2DDouble(5, 20), HVPoint2DDouble(5, 2.5));
    // The searched area ends at column 60 and row 45, which keeps the first image at (100, 50) out
    // of the result.
    EXPECT_EQ(HVRectangleInt32(20, 20, 20, 10), P.InkBounds(HVRectangleInt32(0, 0, 60, 45)));
}

// Pages, printers and windows draw pictures through this canvas. Whatever the sizes of an image and of the place
// it is drawn at, it is drawn (reduced when the image is beyond the device range) or, when the size it would be
// drawn at is itself beyond the device range, skipped; no size fails. A size that rounds to nothing in one direction
// draws the image at its own size.
TEST(HVPIC_DeviceContextCanvas, ImagesOfExtremeSizesAreDrawnOrSkipped)
{
    struct Case
    {
        const char* What;
        int Width, Height;     // of the image
        double SizeX, SizeY;   // millimetres, 4 pixels each
        // Expected bounds of the drawn pixels; the empty rectangle means that the image is
        // skipped.
        HVRectangleInt32 Ink;
    };
    const HVRectangleInt32 Nothing(0, 0, 0, 0);
    // The anchor (5, 20) is pixel (20, 20) in each case. A size of 0.1 mm rounds to 0 pixels and
    // brings in the image's own size: 100 x 1 fits and is drawn, 65535 x 1 is beyond the range and
    // is skipped. 100000 mm would be 400000 pixels and is skipped too.
    const Case Cases[] = {
        {"a wide image on a line", 65535, 1, 40, 1, HVRectangleInt32(20, 20, 160, 4)},
        {"a wide image on less than a pixel", 65535, 1, 40, 0.1, Nothing},
        {"a tall image", 1, 65535, 1, 20, HVRectangleInt32(20, 20, 4, 80)},
        {"a long image within the range on less than a pixel", 100, 1, 40, 0.1, HVRectangleInt32(20, 20, 100, 1)},
        {"one pixel at its own size", 1, 1, 0.1, 0.1, HVRectangleInt32(20, 20, 1, 1)},
        {"one pixel stretched", 1, 1, 40, 20, HVRectangleInt32(20, 20, 160, 80)},
        {"a size beyond the device range", 2, 2, 100000, 1, Nothing},
    };
    struct Device
    {
        int Kind;
        MemoryCanvas::SurfaceType Surface;
    };
    // The outcome must not depend on the kind of device or surface, so each case runs on all three
    // combinations.
    for (const Device D : {Device{HVPICCanvas::dkMemoryBitmap, MemoryCanvas::BackedImage},
                           Device{HVPICCanvas::dkPrinter, MemoryCanvas::PlainImage},
                           Device{HVPICCanvas::dkScreen, MemoryCanvas::ScreenBitmap}})
        for (const Case& C : Cases)
        {
            MemoryCanvas Surface(200, 100, D.Kind, HVPoint2DDouble(50, 25), D.Surface);
            HVIMG_Image Black(C.Width, C.Height, 24);
            // Cleared pixels are black, so whatever is drawn counts as ink on the white surface.
            Black.ClearPixels();
            Surface.Canvas().DrawImage(Black, HVPoint2DDouble(5, 20), HVPoint2DDouble(C.SizeX, C.SizeY));
            EXPECT_EQ(C.Ink, Surface.InkBounds()) << C.What << " on a device of kind " << D.Kind;
        }
}

TEST(HVPIC_DeviceContextCanvas, BitmapsBeyondTheSixteenBitRangeAreSkipped)
{
    // The viewport shows device coordinates 31950 to 32050 on the image, so placements near the limit are visible.
    HVIMG_Image Image(100, 100, 24);
    for (int Y = 0; Y < 100; ++Y)
        std::fill(Image.GetWritableRow(Y), Image.GetWritableRow(Y) + 300, 255);
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ Before = SelectObject(DC, Image.GetBitmapHandle());
    // Moves device coordinate 31950 to column 0 of the image, so that a 100 pixel wide image can
    // show what happens near 32000.
    SetViewportOrgEx(DC, -31950, 0, nullptr);
    {
        HVPICDeviceContextCanvas Canvas(DC, HVRectangleInt32(31950, 0, 100, 100), HVPICCanvas::dkMemoryBitmap,
                                        HVPoint2DDouble(25, 25));
        Canvas.Initialize();
        const HVRBitmap Black = HVRBitmap::CreateFilled(10, 10, HVRColor::Black);
        // The two placements differ by one pixel across: 31990 + 10 = 32000 is just too far, while
        // 31989 + 10 = 31999 is the last right edge allowed.
        HVPICCanvas::CallDeviceDrawBitmap(Canvas, Black, HVPoint2DDouble(31990, 10), HVPoint2DDouble(10, 10));
        HVPICCanvas::CallDeviceDrawBitmap(Canvas, Black, HVPoint2DDouble(31989, 30), HVPoint2DDouble(10, 10));
    }
    // GDI may hold back drawing calls in a batch, so they are flushed before the pixels are read
    // directly from the image's memory.
    GdiFlush();
    auto IsBlack = [&Image](int X, int Y)
    {
        // Image rows are stored from the bottom up, so row 99 is the top one.
        const unsigned char* P = Image.GetRow(99 - Y) + 3 * X;
        return P[0] == 0 and P[1] == 0 and P[2] == 0;
    };
    // Column 45 is device coordinate 31995, which lies inside both placements; only the rows tell
    // them apart.
    EXPECT_FALSE(IsBlack(45, 15));   // its right edge would be 32000
    EXPECT_TRUE(IsBlack(45, 35));    // its right edge is 31999
    SetViewportOrgEx(DC, 0, 0, nullptr);
    SelectObject(DC, Before);
    DeleteDC(DC);
}

TEST(HVPIC_DeviceContextCanvas, TheDeviceContextIsGivenBackAsItWas)
{
    for (bool WithClipRegion : {false, true})
    {
        SCOPED_TRACE(WithClipRegion);
        HVIMG_Image Image(100, 100, 24);
        HDC DC = CreateCompatibleDC(nullptr);
        HGDIOBJ BitmapBefore = SelectObject(DC, Image.GetBitmapHandle());
        // Every setting from here on differs from the default of a new DC, so a canvas that merely
        // reset the DC to defaults would be noticed below.
        HPEN Pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
        HBRUSH Brush = CreateSolidBrush(RGB(4, 5, 6));
        HFONT Font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ PenBefore = SelectObject(DC, Pen);
        HGDIOBJ BrushBefore = SelectObject(DC, Brush);
        HGDIOBJ FontBefore = SelectObject(DC, Font);
        SetTextColor(DC, RGB(7, 8, 9));
        SetBkColor(DC, RGB(10, 11, 12));
        SetBkMode(DC, OPAQUE);
        SetROP2(DC, R2_XORPEN);
        SetStretchBltMode(DC, HALFTONE);
        SetTextAlign(DC, TA_BASELINE);
        SetViewportOrgEx(DC, 3, 4, nullptr);
        if (WithClipRegion)
        {
            HRGN Region = CreateRectRgn(10, 10, 60, 70);
            SelectClipRgn(DC, Region);
            // SelectClipRgn works with a copy, so the region can be deleted at once.
            DeleteObject(Region);
        }
        {
            HVPICDeviceContextCanvas Canvas(DC, HVRectangleInt32(0, 0, 50, 50), HVPICCanvas::dkMemoryBitmap,
                                            HVPoint2DDouble(50, 50));
            Canvas.SetBackingImage(&Image);
            Canvas.Initialize();
            Canvas.SetLineCapStyle(2);
            Canvas.SetLineWidth(1);
            Canvas.DrawPolyline(Segment(1, 1, 40, 40));
            Canvas.SetFillColor(HVRColor::Red);
            Canvas.FillPolygon(Box(5, 5, 10, 10), true);
            Canvas.SetFont(HVRAbstractFont(2, 10, FW_NORMAL, true, 0));
            Canvas.SetBackgroundMode(HVPICCanvas::bmTransparent);
            Canvas.DrawText("text", HVPoint2DDouble(10, 30));
            Canvas.PushClippingPolygon(Box(0, 0, 20, 20));
            Canvas.BeginTransparentLayer(30);
            Canvas.DrawPolyline(Segment(1, 40, 40, 1));
            // Left open: the canvas closes what drawing that failed half-way would leave behind.
        }
        EXPECT_EQ(Pen, GetCurrentObject(DC, OBJ_PEN));
        EXPECT_EQ(Brush, GetCurrentObject(DC, OBJ_BRUSH));
        EXPECT_EQ(Font, GetCurrentObject(DC, OBJ_FONT));
        // The open layer must not leave a bitmap of its own selected in the DC.
        EXPECT_EQ(Image.GetBitmapHandle(), GetCurrentObject(DC, OBJ_BITMAP));
        EXPECT_EQ(RGB(7, 8, 9), GetTextColor(DC));
        EXPECT_EQ(RGB(10, 11, 12), GetBkColor(DC));
        EXPECT_EQ(OPAQUE, GetBkMode(DC));
        EXPECT_EQ(R2_XORPEN, GetROP2(DC));
        EXPECT_EQ(HALFTONE, GetStretchBltMode(DC));
        EXPECT_EQ(static_cast<UINT>(TA_BASELINE), GetTextAlign(DC));
        POINT Origin;
        GetViewportOrgEx(DC, &Origin);
        EXPECT_EQ(3, Origin.x);
        EXPECT_EQ(4, Origin.y);
        // GetClipRgn copies into a region that already exists, hence the empty one. It returns 1
        // when the DC has a clip region and 0 when it has none, so the canvas must not leave one
        // behind where there was none.
        HRGN Region = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(WithClipRegion ? 1 : 0, GetClipRgn(DC, Region));
        if (WithClipRegion)
        {
            RECT Bounds;
            GetRgnBox(Region, &Bounds);
            EXPECT_EQ(10, Bounds.left);
            EXPECT_EQ(70, Bounds.bottom);
        }
        DeleteObject(Region);
        // GDI objects must not be deleted while they are selected, so the earlier ones go back
        // into the DC first. The bitmap has to be released too before Image is destroyed.
        SelectObject(DC, PenBefore);
        SelectObject(DC, BrushBefore);
        SelectObject(DC, FontBefore);
        SelectObject(DC, BitmapBefore);
        DeleteObject(Pen);
        DeleteObject(Brush);
        DeleteObject(Font);
        DeleteDC(DC);
    }
}

// Apart from three pixel and object checks at most, the point is that no call throws: an exception
// that escapes would fail the test.
TEST(HVPIC_DeviceContextCanvas, DegenerateInputDrawsNothingAndDoesNotFail)
{
    // A device area without extent: nothing can be drawn on it.
    MemoryCanvas Empty(1, 1, HVPICCanvas::dkMemoryBitmap, HVPoint2DDouble(0, 0));
    HDC DC = Empty.GetDC();
    {
        // The device area is 0 x 0 pixels although the assumed extent is 10 x 10 mm, so the scale
        // must cope with a size of zero.
        HVPICDeviceContextCanvas Canvas(DC, HVRectangleInt32(0, 0, 0, 0), HVPICCanvas::dkMemoryBitmap,
                                        HVPoint2DDouble(10, 10));
        Canvas.Initialize();
        Canvas.FillCanvasArea(HVRColor::Red);
        Canvas.DrawPolyline(Segment(0, 0, 10, 10));
        Canvas.DrawText("text", HVPoint2DDouble(0, 0));
    }
    EXPECT_EQ(HVRColor::White, Empty.Pixel(0, 0));

    // Points that are no numbers or lie far away, and widths that are no numbers.
    Page P;
    HVPICCanvas& C = P.Canvas();
    const double NaN = std::nan("");
    // The width stays NaN for all that follows, so the next two lines combine it with an end point
    // that is NaN and with ends far outside the device range.
    C.SetLineWidth(NaN);
    C.DrawPolyline(Segment(NaN, 5, 20, 5));
    C.DrawPolyline(Segment(-1e300, 5, 1e300, 5));
    C.SetFillColor(HVRColor::Red);
    C.FillPolygon(MakePolygon({{HVPoint2DDouble(NaN, 0), HVPoint2DDouble(10, 0), HVPoint2DDouble(10, NaN)},
                               {HVPoint2DDouble(5, 5), HVPoint2DDouble(10, 5), HVPoint2DDouble(10, 10)}}),
                  false);
    // Pixel (36, 76) is canvas point (9, 6), inside the triangle (5, 5), (10, 5), (10, 10). The
    // outline with NaN points before it must not keep it from being filled.
    EXPECT_EQ(HVRColor::Red, P.Pixel(36, 76));   // the outline that has a shape is filled
    C.FillPolygon(MakePolygon({{HVPoint2DDouble(-1e300, -1e300), HVPoint2DDouble(1e300, -1e300),
                                HVPoint2DDouble(1e300, 1e300)}}),
                  false);
    // Even a clip outline with an infinite corner counts as a push, so the pop after it must find
    // its match. The same holds for the empty polygon at the end.
    C.PushClippingPolygon(MakePolygon({{HVPoint2DDouble(0, 0), HVPoint2DDouble(HUGE_VAL, 0),
                                        HVPoint2DDouble(0, 10)}}));
    C.PopClippingPolygon();
    C.FillPolygon(HVCGPolygon(), true);
    C.DrawText("text", HVPoint2DDouble(NaN, NaN));
    C.DrawImage(HVIMG_Image(2, 2, 24), HVPoint2DDouble(NaN, 1e300), HVPoint2DDouble(NaN, 5));
    C.PushClippingPolygon(HVCGPolygon());
    C.PopClippingPolygon();
}
