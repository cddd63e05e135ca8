/*
 * Draws through a section canvas, which presents a rectangle of a parent canvas as a canvas of its
 * own, and checks what arrives at the parent. Initialize pushes a state and a clipping polygon on
 * the parent; the destructor pops both, so a section must end before the parent is used with its
 * own settings again. In between, settings, text, symbols and layers pass through to the parent,
 * with positions shifted into the section's rectangle. One test uses real pixels to show that the
 * clipping holds.
 */
#include "CanvasTestSupport.h"

#include "lib/graphics/HVPIC_CanvasSectionCanvas.h"
#include "lib/graphics/HVPIC_Symbol.h"

#include <gtest/gtest.h>

namespace
{

// Builds a line with a single segment of two points, given in the section's own millimetres.
HVCGLine Segment(double X1, double Y1, double X2, double Y2)
{
    HVCGLine Line;
    Line.BeginSegment();
    Line.AddPoint(X1, Y1);
    Line.AddPoint(X2, Y2);
    Line.EndSegment();
    return Line;
}

// Given as origin and extent, so it spans 20 to 70 in X and 40 to 70 in Y on the page.
const HVRectangleDouble TheSection(20, 40, 50, 30);

} // namespace

// The section's area with its 0.01 mm margin, 50.02 x 30.02 mm, is what fits the rectangle
// exactly. The section's own (0, 0) therefore lands about 0.01 inside the corner, near 20.01.
TEST(HVPIC_CanvasSectionCanvas, TheSectionMapsOntoItsRectangleOfTheParentsDevice)
{
    MillimetreCanvas Page(HVPoint2DDouble(200, 100));   // device units read as page millimetres
    HVPIC_CanvasSectionCanvas Section(Page, TheSection);
    Section.Initialize();
    EXPECT_EQ(HVPoint2DDouble(50, 30), Section.GetCanvasAreaExtent());
    // The parent draws with default settings, clipped to the section.
    EXPECT_EQ("PushClip (20, 40) (70, 40) (70, 70) (20, 70) (20, 40)", Page.Log.back());
    // One state is the page's own, the other was pushed by the section.
    EXPECT_EQ(2, Page.GetStateStackHeight());

    Page.ClearLog();
    Section.DrawPolyline(Segment(-0.01, -0.01, 50.01, 30.01));
    Section.DrawPolyline(Segment(0, 0, 50, 30));
    ASSERT_EQ(2u, Page.Polylines.size());
    EXPECT_EQ("(20, 40) (70, 70)", FormatLine(Page.Polylines[0]));
    const PointList Inside = PointsOf(Page.Polylines[1])[0];
    EXPECT_GT(Inside[0].X, 20);
    EXPECT_LT(Inside[0].X, 20.02);
    EXPECT_LT(Inside[1].Y, 70);
    EXPECT_GT(Inside[1].Y, 69.98);

    // The section's own visible area reaches 10 mm beyond it; the parent's clipping polygon does the rest.
    Page.ClearLog();
    // The visible area ends at 60, so the line is cut from 80 to 60 and lands at 20 + 60 = 80 on
    // the page. The left end at -5 is within the 10 mm and becomes 15.
    Section.DrawPolyline(Segment(-5, 10, 80, 10));
    const PointList Line = PointsOf(Page.Polylines[0])[0];
    EXPECT_NEAR(15, Line[0].X, 0.02);
    EXPECT_NEAR(80, Line[1].X, 0.02);
}

// The section covers 10 to 30 mm across and 5 to 15 mm up the page. At 4 pixels per millimetre
// that is columns 40 to 120 and, counted from the top of 100 rows, rows 40 to 80.
TEST(HVPIC_CanvasSectionCanvas, NothingDrawnThroughTheSectionLeavesIt)
{
    MemoryCanvas Page(200, 100, HVPICCanvas::dkMemoryBitmap, HVPoint2DDouble(50, 25));   // 4 pixels per mm
    {
        HVPIC_CanvasSectionCanvas Section(Page.Canvas(), HVRectangleDouble(10, 5, 20, 10));
        Section.Initialize();
        Section.SetLineWidth(1);
        Section.DrawPolyline(Segment(-5, 5, 25, 5));
        Section.DrawPolyline(Segment(10, -5, 10, 15));
    }
    const HVRectangleInt32 Ink = Page.InkBounds();
    // Without any ink the bounds below would say nothing about clipping.
    ASSERT_GT(Ink.Extent.X, 0);
    EXPECT_GE(Ink.Origin.X, 40);
    EXPECT_LE(Ink.Origin.X + Ink.Extent.X, 120);
    EXPECT_GE(Ink.Origin.Y, 40);
    EXPECT_LE(Ink.Origin.Y + Ink.Extent.Y, 80);
    // Section Y 5 is page Y 10, which is row 100 - 40 = 60.
    EXPECT_EQ(HVRColor::Black, Page.Pixel(41, 60));   // the horizontal line, cut at the section's left edge
}

// The section keeps no separate device settings: each setter called here changes the parent's
// current state, which is the one the section pushed.
TEST(HVPIC_CanvasSectionCanvas, SettingsGoToTheParentAndComeBackAfterwards)
{
    MillimetreCanvas Page(HVPoint2DDouble(200, 100));
    Page.SetLineColor(HVRColor::Blue);
    Page.SetLineWidth(0.3);
    {
        HVPIC_CanvasSectionCanvas Section(Page, TheSection);
        Section.Initialize();
        EXPECT_EQ(HVRColor::Black, Page.GetLineColor());   // the section starts from defaults
        Section.SetLineColor(HVRColor::Red);
        Section.SetLineWidth(0.5);
        Section.SetFont(HVRAbstractFont(1, 9, FW_BOLD, false, 0));
        EXPECT_EQ(HVRColor::Red, Page.GetLineColor());
        EXPECT_DOUBLE_EQ(0.5, Page.GetLineWidth());
        EXPECT_EQ(HVRAbstractFont(1, 9, FW_BOLD, false, 0), Page.GetFont());
        // Cleared as the last step in the block, so that the log holds just what the destructor
        // sends.
        Page.ClearLog();
    }
    // The destructor pops the clip and the state it pushed, which goes to the device whole.
    ASSERT_EQ(15u, Page.Log.size());
    EXPECT_EQ("PopClip", Page.Log[0]);
    EXPECT_EQ("LineColor #0000ff", Page.Log[1]);
    EXPECT_EQ(HVRColor::Blue, Page.GetLineColor());
    EXPECT_DOUBLE_EQ(0.3, Page.GetLineWidth());
    EXPECT_EQ(1, Page.GetStateStackHeight());
}

// The position (25, 15) is shifted by the section's origin to (45, 55), while the text size is
// taken from the parent without any change of scale.
TEST(HVPIC_CanvasSectionCanvas, TextAndMeasuresUseTheParentsDevice)
{
    MillimetreCanvas Page(HVPoint2DDouble(200, 100));
    HVPIC_CanvasSectionCanvas Section(Page, TheSection);
    Section.Initialize();
    Page.ClearLog();
    Section.DrawText("ab", HVPoint2DDouble(25, 15));
    ASSERT_EQ(1u, Page.Texts.size());
    EXPECT_NEAR(45, Page.TextPositions[0].X, 0.02);
    EXPECT_NEAR(55, Page.TextPositions[0].Y, 0.02);
    // 10 units per character on the parent's device, one unit per section millimetre.
    EXPECT_EQ(HVPoint2DDouble(20, 20), Section.GetTextExtent("ab"));
}

// The calls nest, so the first End closes the layer of 50 and the second the opaque one, which was
// never opened on the parent and sends nothing.
TEST(HVPIC_CanvasSectionCanvas, LayersOpenOnTheParentOnlyWhenTranslucent)
{
    MillimetreCanvas Page(HVPoint2DDouble(200, 100));
    HVPIC_CanvasSectionCanvas Section(Page, TheSection);
    Section.Initialize();
    Page.ClearLog();
    Section.BeginTransparentLayer(100);
    Section.BeginTransparentLayer(50);
    Section.EndTransparentLayer();
    Section.EndTransparentLayer();
    EXPECT_EQ((std::vector<std::string>{"BeginLayer 50", "EndLayer"}), Page.Log);
}

// The section takes over the parent's device kind but leaves the reduction to a point to the
// parent. The parent's hook therefore still sees a symbol, and the device a point.
TEST(HVPIC_CanvasSectionCanvas, PointsOnOutlineDevicesBecomeTheParentsSymbols)
{
    MillimetreCanvas Page(HVPoint2DDouble(200, 100), 0, HVPICCanvas::dkOutline);
    RecordingHook Hook;
    ScopedHook Scope(Page, Hook);
    HVPIC_CanvasSectionCanvas Section(Page, TheSection);
    Section.Initialize();
    EXPECT_EQ(HVPICCanvas::dkOutline, Section.GetDeviceKind());
    Page.ClearLog();
    // At the centre the 0.01 mm margin cancels out, so the position can be compared as exact text.
    Section.DrawSymbol(HVPICSymbol(), HVPoint2DDouble(25, 15), 0);   // the section's centre
    ASSERT_EQ(1u, Hook.Log.size());
    EXPECT_EQ("Symbol Default Symbol (45, 55)", Hook.Log[0]);
    EXPECT_EQ(1, Page.Count("Point (45, 55)"));
}
