/*
 * Checks the canvas's mapping and its graphics state by recording the calls that reach the device.
 * Initialize derives the mapping from the canvas extent and the device area, and then sends the
 * complete default state. After that setters pass on changes alone, while popping or resetting a
 * state sends it whole again. Layers, clipping polygons and states are nested, and unbalanced
 * calls are tested both when the assertion throws and when it lets the caller continue. The last
 * test makes sure that a canvas of zero size survives the same calls.
 */
#include "CanvasTestSupport.h"

#include "lib/graphics/HVPIC_Canvas.h"

#include "lib/core/HV_Exception.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// What applying the default state sends, in its fixed order: the line width last, after the cap style.
const std::vector<std::string> DefaultStateCalls = {
    "LineColor #000000",    "TextColor #000000",     "BackgroundColor #ffffff", "Font Times New Roman 12",
    "HorizontalAlignment 0", "VerticalAlignment 0",  "LineAlignment 3",         "BackgroundMode 1",
    "Brush",                "ObjectName ",           "ObjectCategory ",         "AttributeRecord",
    "LineCapStyle 0",       "LineWidth 0"};

// Describes a device for one test. The ratio of the device area to the canvas extent sets the
// resolution, so 100 mm on 1000 units means 10 units per millimetre.
RecordingCanvas::DeviceSetup Device(HVPoint2DDouble CanvasExtent, HVRectangleDouble DeviceArea,
                                    int Kind = HVPICCanvas::dkScreen, int OptionFlags = 0)
{
    RecordingCanvas::DeviceSetup Setup;
    Setup.CanvasExtent = CanvasExtent;
    Setup.DeviceArea = DeviceArea;
    Setup.Kind = Kind;
    Setup.OptionFlags = OptionFlags;
    return Setup;
}

} // namespace

// The canvas is mapped with a margin of 0.01 mm on every side, so 100.02 x 50.02 mm fill the
// device. This keeps the canvas's own edges just inside the device's.
TEST(HVPIC_Canvas, InitializeMapsTheCanvasAreaAndItsMarginOntoTheDevice)
{
    RecordingCanvas Canvas;   // 100 x 50 mm on 1000 x 500 units, Y down
    Canvas.Initialize();
    const HVCGAffineTransformation& T = Canvas.GetCanvasToDevice();
    // About 9.998 units per millimetre, a little less than the nominal 10.
    const double SX = 1000 / 100.02, SY = 500 / 50.02;
    const HVPoint2DDouble LowerLeft = T.TransformPoint(HVPoint2DDouble(0, 0));
    EXPECT_NEAR(0.01 * SX, LowerLeft.X, 1e-9);
    // Y points down on the device, so the canvas's lower edge lies near 500 and its upper edge
    // near 0.
    EXPECT_NEAR(500 - 0.01 * SY, LowerLeft.Y, 1e-9);
    const HVPoint2DDouble UpperRight = T.TransformPoint(HVPoint2DDouble(100, 50));
    EXPECT_NEAR(1000 - 0.01 * SX, UpperRight.X, 1e-9);
    EXPECT_NEAR(0.01 * SY, UpperRight.Y, 1e-9);
    const HVPoint2DDouble Back = Canvas.GetDeviceToCanvas().TransformPoint(UpperRight);
    EXPECT_NEAR(100, Back.X, 1e-9);
    EXPECT_NEAR(50, Back.Y, 1e-9);

    // The nominal resolution ignores the margin and is exactly 10, unlike the scale of the
    // mapping.
    EXPECT_EQ(HVPoint2DDouble(10, 10), Canvas.GetDeviceUnitsPerMillimeter());
    const HVRectangleDouble& Visible = Canvas.GetVisibleArea();
    EXPECT_NEAR(-0.01, Visible.Origin.X, 1e-9);
    EXPECT_NEAR(-0.01, Visible.Origin.Y, 1e-9);
    EXPECT_NEAR(100.02, Visible.Extent.X, 1e-9);
    EXPECT_NEAR(50.02, Visible.Extent.Y, 1e-9);
    EXPECT_EQ(HVRectangleDouble(0, 0, 100, 50), Canvas.GetCanvasArea());
}

// The size is the units per millimetre divided by 3.77, never below 1, and rounded on screens. At
// 254 units per inch this is 10 / 3.77 = 2.65, which a screen rounds to 3 and a memory bitmap
// keeps. At 25.4 it would be 0.27 and is raised to 1.
TEST(HVPIC_Canvas, ImagePixelsAreAtLeastOneDeviceUnitAndWholeOnScreens)
{
    struct Case
    {
        int Kind;
        double UnitsPerInch;
        double Expected;
    } Cases[] = {{HVPICCanvas::dkScreen, 96, 1},          {HVPICCanvas::dkPrinter, 600, 600 / 25.4 / 3.77},
                 {HVPICCanvas::dkScreen, 254, 3},         {HVPICCanvas::dkMemoryBitmap, 254, 254 / 25.4 / 3.77},
                 {HVPICCanvas::dkPrinter, 25.4, 1}};
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.UnitsPerInch);
        // 254 mm are 10 inches, so a device area of ten times the units per inch gives the wanted
        // resolution.
        RecordingCanvas Canvas(Device(HVPoint2DDouble(254, 254),
                                      HVRectangleDouble(0, 0, 10 * C.UnitsPerInch, 10 * C.UnitsPerInch), C.Kind));
        Canvas.Initialize();
        // Y points down on the device, so an image pixel's Y size is negative.
        EXPECT_NEAR(C.Expected, Canvas.GetDeviceUnitsPerImagePixel().X, 1e-9);
        EXPECT_NEAR(-C.Expected, Canvas.GetDeviceUnitsPerImagePixel().Y, 1e-9);
    }
}

TEST(HVPIC_Canvas, InitializeAppliesTheDefaultStateInItsOrder)
{
    RecordingCanvas Canvas;
    EXPECT_TRUE(Canvas.Log.empty());   // nothing reaches the device before Initialize
    Canvas.Initialize();
    // Compares the whole log, so an additional, missing or reordered call fails as well.
    EXPECT_EQ(DefaultStateCalls, Canvas.Log);
    EXPECT_EQ(1, Canvas.GetStateStackHeight());
    EXPECT_EQ(150.0, Canvas.GetLineLabelSpacing());
    EXPECT_FALSE(Canvas.IsDashed());
    EXPECT_TRUE(Canvas.IsBrushSolidColor());
}

// Setting a value that is already current must not reach the device, whether it was set just
// before or is the default. Of the twelve calls below seven remain.
TEST(HVPIC_Canvas, SettersPassOnlyChangesToTheDevice)
{
    RecordingCanvas Canvas;
    Canvas.Initialize();
    Canvas.ClearLog();
    Canvas.SetLineColor(HVRColor::Red);
    Canvas.SetLineColor(HVRColor::Red);
    Canvas.SetLineWidth(0.5);
    Canvas.SetLineWidth(0.5);
    Canvas.SetFont(HVRAbstractFont(0, 12, FW_NORMAL, false, 0));   // equal to the default
    Canvas.SetFont(HVRAbstractFont(1, 10, FW_BOLD, false, 0));
    Canvas.SetHorizontalAlignment(0);
    Canvas.SetVerticalAlignment(2);
    Canvas.SetObjectName("Stack 1");
    Canvas.SetObjectName("Stack 1");
    Canvas.SetBackgroundMode(HVPICCanvas::bmOpaque);
    Canvas.SetLineCapStyle(2);
    // The width is sent in device units: 0.5 mm at 10 units per millimetre is 5.
    const std::vector<std::string> Expected = {"LineColor #ff0000",   "LineWidth 5",       "Font Arial 10",
                                               "VerticalAlignment 2", "ObjectName Stack 1", "BackgroundMode 0",
                                               "LineCapStyle 2"};
    EXPECT_EQ(Expected, Canvas.Log);

    // Dash patterns, smoothing and labels are the canvas's own business.
    Canvas.ClearLog();
    Canvas.SetDashPattern(HVPICDashLinePattern(1));
    EXPECT_TRUE(Canvas.IsDashed());
    Canvas.SetDashPattern(HVPICDashLinePattern(0));
    EXPECT_FALSE(Canvas.IsDashed());
    Canvas.EnableLineLabels("Label", 40);
    Canvas.DisableLineLabels();
    Canvas.SetSolidLines();
    EXPECT_TRUE(Canvas.Log.empty());
}

// The fill colour is set through the brush, so the decision to skip must look at the current brush
// and not at the last fill colour.
TEST(HVPIC_Canvas, FillColourSkipsTheBrushOnlyWhileTheSameSolidColourIsSet)
{
    RecordingCanvas Canvas;
    Canvas.Initialize();
    Canvas.ClearLog();
    Canvas.SetFillColor(HVRColor::White);   // the default brush is white already
    EXPECT_EQ(0, Canvas.Count("Brush"));
    Canvas.SetFillColor(HVRColor::Red);
    Canvas.SetFillColor(HVRColor::Red);
    EXPECT_EQ(1, Canvas.Count("Brush"));
    Canvas.SetBrush(HVRBrush(HVRBrush::sbGray));
    EXPECT_FALSE(Canvas.IsBrushSolidColor());
    // Red was the last fill colour, but the gray brush has replaced it since, so it has to be sent
    // again. The count runs on from above: red, gray and red make 3.
    Canvas.SetFillColor(HVRColor::Red);
    EXPECT_EQ(3, Canvas.Count("Brush"));
    EXPECT_TRUE(Canvas.IsBrushSolidColor());
}

// A push returns the new height of the stack, here 2, 3 and 4. Popping to that number removes the
// pushed state too, so popping 2 leaves a height of 1.
TEST(HVPIC_Canvas, PopRestoresThePushedStateAndAppliesItWhole)
{
    RecordingCanvas Canvas;
    Canvas.Initialize();
    EXPECT_EQ(2, Canvas.PushGraphicsState());
    Canvas.SetLineColor(HVRColor::Red);
    EXPECT_EQ(3, Canvas.PushGraphicsState());
    Canvas.SetLineColor(HVRColor::Blue);
    EXPECT_EQ(4, Canvas.PushGraphicsState());

    // 0 pops only the top; the restored state goes to the device whole, even though nothing changed.
    Canvas.ClearLog();
    Canvas.PopGraphicsState(0);
    EXPECT_EQ(3, Canvas.GetStateStackHeight());
    std::vector<std::string> Expected = DefaultStateCalls;
    // The push copied the blue state, so the pop brings back blue and the other settings are still
    // the defaults.
    Expected[0] = "LineColor #0000ff";
    EXPECT_EQ(Expected, Canvas.Log);

    // The number a push returned undoes that push and every later one.
    Canvas.ClearLog();
    Canvas.PopGraphicsState(2);
    EXPECT_EQ(1, Canvas.GetStateStackHeight());
    EXPECT_EQ(HVRColor::Black, Canvas.GetLineColor());
    EXPECT_EQ(DefaultStateCalls, Canvas.Log);
}

// Valid numbers run from 2 to the current height, besides 0 for the top. With a height of 2, the
// number 1 would remove the base state and 3 names a push that was never made.
TEST(HVPIC_Canvas, TheBaseStateCannotBePopped)
{
    const ExpectedAssertions AssertionsUnderTest;
    RecordingCanvas Canvas;
    Canvas.Initialize();
    EXPECT_THROW(Canvas.PopGraphicsState(0), HVException);
    Canvas.PushGraphicsState();
    EXPECT_THROW(Canvas.PopGraphicsState(1), HVException);
    EXPECT_THROW(Canvas.PopGraphicsState(3), HVException);
    EXPECT_EQ(2, Canvas.GetStateStackHeight());

    // When the assertion lets the caller go on, the stack is left as it was.
    ScopedAssertMode Continue(0);
    Canvas.PopGraphicsState(1);
    EXPECT_EQ(2, Canvas.GetStateStackHeight());
}

// An opacity of 99.995 counts as opaque, like 100. The canvas must remember for each open layer
// whether the device knows it, since the three End calls look alike and just the middle one, for
// 50, may be passed on.
TEST(HVPIC_Canvas, OnlyTranslucentLayersReachTheDevice)
{
    const ExpectedAssertions AssertionsUnderTest;
    RecordingCanvas Canvas;
    Canvas.Initialize();
    Canvas.ClearLog();
    Canvas.BeginTransparentLayer(100);
    Canvas.BeginTransparentLayer(50);
    Canvas.BeginTransparentLayer(99.995);
    Canvas.EndTransparentLayer();
    Canvas.EndTransparentLayer();
    Canvas.EndTransparentLayer();
    EXPECT_EQ((std::vector<std::string>{"BeginLayer 50", "EndLayer"}), Canvas.Log);

    // All three layers are closed by now, so another End has no partner.
    EXPECT_THROW(Canvas.EndTransparentLayer(), HVException);
    EXPECT_THROW(Canvas.BeginTransparentLayer(120), HVException);

    // Past the assertion an opacity out of range is clamped: 120 opens no device layer, -5 opens one at 0.
    ScopedAssertMode Continue(0);
    Canvas.ClearLog();
    Canvas.BeginTransparentLayer(120);
    Canvas.EndTransparentLayer();
    Canvas.BeginTransparentLayer(-5);
    Canvas.EndTransparentLayer();
    Canvas.EndTransparentLayer();   // nothing open: nothing happens
    EXPECT_EQ((std::vector<std::string>{"BeginLayer 0", "EndLayer"}), Canvas.Log);
}

// The corner (10, 20) becomes (10 + 0.01, 50.01 - 20) = (10.01, 30.01). The polygon is sent
// closed, with its first point repeated at the end.
TEST(HVPIC_Canvas, ClippingPolygonsReachTheDeviceInDeviceUnits)
{
    RecordingCanvas Canvas(Device(HVPoint2DDouble(100, 50), HVRectangleDouble(0, 0, 100.02, 50.02)));
    Canvas.Initialize();   // 1 unit per millimetre, the canvas origin at (0.01, 50.01)
    Canvas.ClearLog();
    Canvas.PushClippingPolygon(HVCGPolygon(HVRectangleDouble(10, 20, 30, 10)));
    Canvas.PopClippingPolygon();
    EXPECT_EQ((std::vector<std::string>{"PushClip (10.01, 30.01) (40.01, 30.01) (40.01, 20.01) (10.01, 20.01) "
                                        "(10.01, 30.01)",
                                        "PopClip"}),
              Canvas.Log);
    // The visible area stays the device's.
    EXPECT_NEAR(100.02, Canvas.GetVisibleArea().Extent.X, 1e-9);
}

// With ofUnbounded the visible area is not used to drop or cut anything: a rectangle 10000 mm wide
// arrives with its corners intact, and text a million kilometres away... is still drawn.
TEST(HVPIC_Canvas, AnUnboundedCanvasNeitherCullsNorClips)
{
    RecordingCanvas Canvas(Device(HVPoint2DDouble(100, 50), HVRectangleDouble(0, 0, 100.02, 50.02),
                                  HVPICCanvas::dkScreen, HVPICCanvas::ofUnbounded));
    Canvas.Initialize();
    Canvas.ClearLog();
    HVCGLine Line(HVRectangleDouble(-5000, -5000, 10000, 10000));
    Canvas.DrawPolyline(Line);
    Canvas.DrawText("far away", HVPoint2DDouble(1e9, 1e9));
    ASSERT_EQ(1u, Canvas.Polylines.size());
    EXPECT_EQ(FormatLine(Canvas.GetCanvasToDevice().TransformLine(Line)), FormatLine(Canvas.Polylines[0]));
    EXPECT_EQ(1u, Canvas.Texts.size());
}

// The user transformation is the exception to the reset: colour and smoothing return to their
// defaults while the shift of 10 stays. The device gets the whole default state, as after a pop.
TEST(HVPIC_Canvas, ResettingTheStateKeepsTheUserTransformation)
{
    RecordingCanvas Canvas;
    Canvas.Initialize();
    HVCGAffineTransformation Shift;
    Shift.CX = 10;
    Canvas.SetTransformation(Shift);
    Canvas.SetLineColor(HVRColor::Red);
    Canvas.EnableSmoothing(HVCGSmoothingParameters(2, 5, 1, 0, 0));
    Canvas.ClearLog();
    Canvas.ResetGraphicsState();
    EXPECT_EQ(10, Canvas.GetTransformation().CX);
    EXPECT_EQ(HVRColor::Black, Canvas.GetLineColor());
    EXPECT_FALSE(Canvas.IsSmoothingEnabled());
    EXPECT_EQ(DefaultStateCalls, Canvas.Log);
}

// With an extent of zero there is no scale to compute, so the mapping and its inverse must avoid
// dividing by zero.
TEST(HVPIC_Canvas, ACanvasWithoutExtentShowsNothingAndDoesNotFail)
{
    RecordingCanvas Canvas(Device(HVPoint2DDouble(0, 0), HVRectangleDouble(20, 20, 0, 0)));
    Canvas.Initialize();
    EXPECT_EQ(HVRectangleDouble(0, 0, 0, 0), Canvas.GetVisibleArea());
    Canvas.ClearLog();
    // The shapes surround the canvas's single point, so they are not dropped merely for lying
    // elsewhere.
    Canvas.DrawPolyline(HVCGLine(HVRectangleDouble(-1, -1, 2, 2)));
    Canvas.FillPolygon(HVCGPolygon(HVRectangleDouble(-1, -1, 2, 2)), true);
    Canvas.DrawText("text", HVPoint2DDouble(30, 30));
    // A width that is not a number must pass without failing; nothing is checked about what the
    // device receives.
    Canvas.SetLineWidth(std::nan(""));
    const HVPoint2DDouble Extent = Canvas.GetTextExtent("text");
    // Measuring divides by the units per millimetre, which a device without size cannot supply, so
    // the result is checked to be finite.
    EXPECT_TRUE(std::isfinite(Extent.X) and std::isfinite(Extent.Y));
    // An empty polyline may reach the device, so the lines are checked for content and not for
    // their number.
    for (const HVCGLine& Line : Canvas.Polylines)
        EXPECT_TRUE(Line.IsEmpty());
    EXPECT_TRUE(Canvas.Texts.empty());
}
