/*
 * Drives a canvas that records its device calls and compares them with worked-out positions, so
 * the tests pin down what a drawing call goes through between the caller and the device.
 * Coordinates enter in millimetres, may be clipped, culled, smoothed, dashed or cut around text,
 * and leave in device units. Hooks attached to a canvas record the same calls in millimetres,
 * which shows at what stage they are consulted. Tests on a RecordingCanvas call Initialize and
 * then ClearLog where they compare the whole log, because initialising sends the default state to
 * the device. The expected strings depend on the fixed size of the test devices and on their text
 * measure of 10 x 20 units per character.
 */
#include "CanvasTestSupport.h"

#include "lib/graphics/HVPIC_Canvas.h"
#include "lib/graphics/HVPIC_Symbol.h"

#include "lib/core/HV_Exception.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

// Turns each inner list into one segment of the line, so a test can write a line of several pieces
// as nested braces. The points of a segment must be added between its BeginSegment and EndSegment.
HVCGLine MakeLine(const std::vector<PointList>& Segments)
{
    HVCGLine Line(0);
    for (const PointList& Segment : Segments)
    {
        Line.BeginSegment();
        for (const HVPoint2DDouble& P : Segment)
            Line.AddPoint(P);
        Line.EndSegment();
    }
    return Line;
}

// Reduces a line to the X of each segment's first point, in drawing order. A segment without
// points must not occur, because front() on an empty list is undefined.
std::vector<double> SegmentStartsX(const HVCGLine& Line)
{
    std::vector<double> Starts;
    for (const PointList& Segment : PointsOf(Line))
        Starts.push_back(Segment.front().X);
    return Starts;
}

} // namespace

// The visible area is the canvas plus 0.01 mm on every side, so a line from -50 to 150 is cut at
// -0.01 and 100.01 and not at 0 and 100.
TEST(HVPIC_CanvasDrawing, LinesAreClippedToTheVisibleAreaOfferedToHooksAndMapped)
{
    RecordingCanvas Canvas;   // 100 x 50 mm, 10 units per millimetre, Y down
    Canvas.Initialize();
    Canvas.ClearLog();
    RecordingHook First, Second;
    // The hooks are declared before the scopes that refer to them, so they are destroyed after
    // them. Two are attached to show that the first does not keep the line from the second.
    ScopedHook HookFirst(Canvas, First), HookSecond(Canvas, Second);
    Canvas.DrawPolyline(MakeLine({{HVPoint2DDouble(-50, 25), HVPoint2DDouble(150, 25)}}));
    // Hooks get the line after clipping but before the mapping, hence still in millimetres.
    EXPECT_EQ((std::vector<std::string>{"Polyline (-0.01, 25) (100.01, 25)"}), First.Log);
    EXPECT_EQ(First.Log, Second.Log);
    // The margin makes the scale 1000 / 100.02, so the cut ends land exactly on the device's
    // edges: (-0.01 + 0.01) gives 0 and (100.01 + 0.01) gives 1000. Y 25 is the middle of the area
    // and stays in the middle at 250.
    EXPECT_EQ((std::vector<std::string>{"Polyline (0, 250) (1000, 250)"}), Canvas.Log);

    // A line wholly outside still passes the hooks and reaches the device, empty.
    Canvas.ClearLog();
    Canvas.DrawPolyline(MakeLine({{HVPoint2DDouble(-50, 80), HVPoint2DDouble(150, 80)}}));
    EXPECT_EQ("Polyline ", First.Log.back());
    ASSERT_EQ(1u, Canvas.Polylines.size());
    EXPECT_TRUE(Canvas.Polylines[0].IsEmpty());
}

// The transformation set by the caller is applied before the usual path of a polyline: with CX 10
// and CY 5 the point (10, 0) becomes (20, 5). The log is compared whole without clearing it first,
// so a MillimetreCanvas must start with an empty log.
TEST(HVPIC_CanvasDrawing, LinesInUserCoordinatesGoThroughTheStatesTransformation)
{
    MillimetreCanvas Canvas;
    HVCGAffineTransformation Shift;
    Shift.CX = 10;
    Shift.CY = 5;
    Canvas.SetTransformation(Shift);
    Canvas.DrawPolylineInUserCoordinates(MakeLine({{HVPoint2DDouble(0, 0), HVPoint2DDouble(10, 0)}}));
    EXPECT_EQ((std::vector<std::string>{"Polyline (10, 5) (20, 5)"}), Canvas.Log);
}

// Checks properties of the smoothed curve instead of its points: it has clearly more of them than
// the 4 and 3 that went in, and it still begins and ends where the zigzag did.
TEST(HVPIC_CanvasDrawing, SmoothingReplacesTheLineByADenserOne)
{
    MillimetreCanvas Canvas;
    const HVCGLine Zigzag =
        MakeLine({{HVPoint2DDouble(10, 10), HVPoint2DDouble(30, 40), HVPoint2DDouble(50, 10),
                   HVPoint2DDouble(70, 40)}});
    Canvas.EnableSmoothing(HVCGSmoothingParameters(1.0, 3.0, 2.0, 0, 0));
    Canvas.DrawPolyline(Zigzag);
    Canvas.FillPolygon(MakePolygon({{HVPoint2DDouble(10, 10), HVPoint2DDouble(30, 40), HVPoint2DDouble(50, 10)}}),
                       false);
    ASSERT_EQ(1u, Canvas.Polylines.size());
    ASSERT_EQ(1u, Canvas.Fills.size());
    EXPECT_GT(Canvas.Polylines[0].GetSize(), 10);
    EXPECT_GT(Canvas.Fills[0].GetSize(), 10);
    // The smoothed line is read back in device units, which equal millimetres on this canvas, so
    // the ends can be compared with the input directly.
    const PointList Smoothed = PointsOf(Canvas.Polylines[0])[0];
    EXPECT_NEAR(10, Smoothed.front().X, 1e-6);
    EXPECT_NEAR(70, Smoothed.back().X, 1e-6);
}

// Text is tested by its distance from the centre of the visible area, not by its rectangle. It is
// dropped once that distance exceeds half the area's diagonal plus the estimated text width, so
// text starting outside may still be drawn if it could reach in.
TEST(HVPIC_CanvasDrawing, TextIsCulledByACircleAroundTheVisibleArea)
{
    RecordingCanvas Canvas;
    Canvas.Initialize();
    Canvas.ClearLog();
    RecordingHook Hook;
    ScopedHook Scope(Canvas, Hook);
    // "ab" is estimated 20 units = 2 mm wide; the visible area's centre is (50, 25).
    const double HalfDiagonal = 0.5 * std::sqrt(100.02 * 100.02 + 50.02 * 50.02);
    // The half diagonal is about 55.915 mm, which makes the reach about 57.915 mm.
    const double Reach = 2 + HalfDiagonal;
    // Just inside the circle at X of about 107.914, so it is drawn although its position lies
    // almost 8 mm beyond the right edge.
    Canvas.DrawText("ab", HVPoint2DDouble(50 + Reach - 0.001, 25));
    EXPECT_EQ(1u, Canvas.Texts.size());
    EXPECT_EQ(1u, Hook.Log.size());
    // The same distance plus 0.001 mm, measured downwards, falls outside the circle.
    Canvas.DrawText("ab", HVPoint2DDouble(50, 25 - Reach - 0.001));
    // A comparison with NaN is false, so the culling test has to be phrased so that such a
    // position is rejected and does not slip through.
    Canvas.DrawText("ab", HVPoint2DDouble(std::nan(""), 25));
    // Both counts are unchanged, so culled text is dropped before the hooks see it.
    EXPECT_EQ(1u, Canvas.Texts.size());
    EXPECT_EQ(1u, Hook.Log.size());
}

// The first label sits a third of the spacing along the line and the next ones a full spacing
// apart: 50, 200 and 350 for a spacing of 150. The next would be at 500, past the end at 400.
TEST(HVPIC_CanvasDrawing, LabelsAreRepeatedAlongEachSegmentAndLinesAvoidThem)
{
    MillimetreCanvas Canvas;   // 500 x 100 mm
    RecordingHook Hook;
    ScopedHook Scope(Canvas, Hook);
    Canvas.EnableLineLabels("L", 150);
    Canvas.DrawPolyline(MakeLine({{HVPoint2DDouble(0, 50), HVPoint2DDouble(400, 50)}}));
    // The hook is offered the whole line first and then the labels, so it never sees the gaps that
    // are cut for the text.
    EXPECT_EQ((std::vector<std::string>{"Polyline (0, 50) (400, 50)", "Text L (50, 50)", "Text L (200, 50)",
                                        "Text L (350, 50)"}),
              Hook.Log);
    // The labels are centred, and the alignments are given back afterwards.
    const std::vector<std::string> Aligned = {"HorizontalAlignment 1", "VerticalAlignment 1", "LineAlignment 1"};
    // Centring is set before the first label is drawn, so these three changes open the log.
    // Leaving them set would shift the caller's later text, which is why the old values 0 and 3
    // are checked next.
    EXPECT_EQ(Aligned, std::vector<std::string>(Canvas.Log.begin(), Canvas.Log.begin() + 3));
    EXPECT_EQ(0, Canvas.GetHorizontalAlignment());
    EXPECT_EQ(3, Canvas.GetLineAlignment());

    // The line is drawn after the labels and stops 1 mm short of each text block (10 x 20 mm on this device).
    ASSERT_EQ(1u, Canvas.Polylines.size());
    std::vector<PointList> Pieces = PointsOf(Canvas.Polylines[0]);
    ASSERT_EQ(4u, Pieces.size());
    // The order in which the cut pieces come back is not part of the contract, so they are sorted
    // from left to right before comparing.
    std::sort(Pieces.begin(), Pieces.end(),
              [](const PointList& A, const PointList& B) { return A.front().X < B.front().X; });
    // A label at 50 covers 45 to 55, and the 1 mm margin widens the gap to 44 to 56. The labels at
    // 200 and 350 give 194 to 206 and 344 to 356 in the same way.
    const double Ends[4][2] = {{0, 44}, {56, 194}, {206, 344}, {356, 400}};
    for (int i = 0; i < 4; ++i)
    {
        // The polygon operations perturb their input slightly.
        EXPECT_NEAR(Ends[i][0], Pieces[i].front().X, 1e-3);
        EXPECT_NEAR(Ends[i][1], Pieces[i].back().X, 1e-3);
    }
    size_t LastText = 0, Line = 0;
    for (size_t i = 0; i < Canvas.Log.size(); ++i)
    {
        // The blank after "Text" keeps TextColor entries from counting as drawn text.
        if (Canvas.Log[i].compare(0, 5, "Text ") == 0)
            LastText = i;
        if (Canvas.Log[i].compare(0, 8, "Polyline") == 0)
            Line = i;
    }
    // LastText holds the last label and Line the last polyline, so this proves that the line came
    // after every label.
    EXPECT_LT(LastText, Line);
}

// Distances start again at 0 on each segment, and a label is placed where the path is long enough
// to reach it. The first segment is 40 mm long and the third is a single point, so neither gets to
// the 50 mm of the first label.
TEST(HVPIC_CanvasDrawing, LabelsStartAgainOnEverySegmentAndNeedRoom)
{
    MillimetreCanvas Canvas;
    RecordingHook Hook;
    ScopedHook Scope(Canvas, Hook);
    Canvas.EnableLineLabels("L", 150);
    Canvas.DrawPolyline(MakeLine({{HVPoint2DDouble(0, 10), HVPoint2DDouble(40, 10)},
                                  {HVPoint2DDouble(0, 20), HVPoint2DDouble(30, 20), HVPoint2DDouble(30, 70)},
                                  {HVPoint2DDouble(5, 5)}}));
    // A third of the spacing from each segment's start, along its path across the corner.
    EXPECT_EQ((std::vector<std::string>{"Text L (30, 40)"}),
              std::vector<std::string>(Hook.Log.begin() + 1, Hook.Log.end()));
}

// While text clipping is open, lines are held back so that text drawn later can still cut them.
// Begin and End calls are counted, and the held lines are drawn when the count returns to zero.
TEST(HVPIC_CanvasDrawing, NestedTextClippingDrawsTheHeldLinesOnceAtTheOutermostEnd)
{
    // Must live for the whole test, because its last call raises an assertion on purpose.
    const ExpectedAssertions AssertionsUnderTest;
    MillimetreCanvas Canvas;
    Canvas.SetHorizontalAlignment(1);
    Canvas.SetVerticalAlignment(1);
    Canvas.ClearLog();
    Canvas.BeginTextAreaLineClipping();
    Canvas.SetLineColor(HVRColor::Red);
    Canvas.DrawPolyline(MakeLine({{HVPoint2DDouble(0, 50), HVPoint2DDouble(200, 50)}}));
    // The colour is changed after the line was handed over, so the test can tell whether the line
    // keeps the state it was drawn with.
    Canvas.SetLineColor(HVRColor::Blue);
    Canvas.BeginTextAreaLineClipping();
    Canvas.DrawText("TEXT", HVPoint2DDouble(100, 50));   // 40 x 20 mm on this device
    Canvas.EndTextAreaLineClipping();
    // The inner End leaves the count at one, so nothing may have been drawn yet.
    EXPECT_TRUE(Canvas.Polylines.empty());
    Canvas.EndTextAreaLineClipping();
    ASSERT_EQ(1u, Canvas.Polylines.size());
    // The text is centred on 100 and covers 80 to 120, so with the 1 mm margin the line stops at
    // 79 and resumes at 121. Popping the state afterwards sends 14 settings to the device, which
    // puts the polyline 14 entries before the last one.
    EXPECT_EQ("Polyline (0, 50) (79, 50) | (121, 50) (200, 50)", Canvas.Log[Canvas.Log.size() - 1 - 14]);
    // Drawn in the colour it was drawn with, inside a pushed state that is popped afterwards.
    EXPECT_EQ(HVRColor::Blue, Canvas.GetLineColor());
    EXPECT_EQ(1, Canvas.GetStateStackHeight());
    // Entries 0 and 1 are the caller's red and blue; entry 2 is the red set again for the held
    // line.
    EXPECT_EQ("LineColor #ff0000", Canvas.Entries("LineColor")[2]);

    // The count is already zero here, so one more End is an error.
    EXPECT_THROW(Canvas.EndTextAreaLineClipping(), HVException);
}

// With this option flag Begin holds nothing back, and the line reaches the device at once, before
// any End.
TEST(HVPIC_CanvasDrawing, TextClippingCanBeSwitchedOffByTheDevice)
{
    MillimetreCanvas Canvas(HVPoint2DDouble(500, 100), HVPICCanvas::ofNoTextAreaLineClipping);
    Canvas.BeginTextAreaLineClipping();
    Canvas.DrawPolyline(MakeLine({{HVPoint2DDouble(0, 50), HVPoint2DDouble(200, 50)}}));
    EXPECT_EQ(1u, Canvas.Polylines.size());
    Canvas.EndTextAreaLineClipping();
    Canvas.EndTextAreaLineClipping();   // no count is kept, so nothing is unbalanced
    EXPECT_EQ(1u, Canvas.Polylines.size());
}

// Pattern 1 gives dashes and gaps of 5 mm on this canvas. On a 23 mm line the third dash starts at
// 20 and is cut short at the end of the line.
TEST(HVPIC_CanvasDrawing, DashedLinesAreCutByTheCanvas)
{
    MillimetreCanvas Canvas;
    Canvas.SetDashPattern(HVPICDashLinePattern(1));
    Canvas.DrawPolyline(MakeLine({{HVPoint2DDouble(0, 10), HVPoint2DDouble(23, 10)}}));
    ASSERT_EQ(1u, Canvas.Polylines.size());
    EXPECT_EQ("(0, 10) (5, 10) | (10, 10) (15, 10) | (20, 10) (23, 10)", FormatLine(Canvas.Polylines[0]));

    MillimetreCanvas Solid(HVPoint2DDouble(500, 100), HVPICCanvas::ofNoDashPatterns);
    Solid.SetDashPattern(HVPICDashLinePattern(1));
    Solid.DrawPolyline(MakeLine({{HVPoint2DDouble(0, 10), HVPoint2DDouble(23, 10)}}));
    // With ofNoDashPatterns the canvas does not cut the line, and it arrives in one piece.
    EXPECT_EQ("(0, 10) (23, 10)", FormatLine(Solid.Polylines[0]));
}

// The dots follow each other every 2.2 mm, so a 4.3 mm line from 10.3 holds dots at 10.3 and 12.5;
// the next at 14.7 lies beyond 14.6.
TEST(HVPIC_CanvasDrawing, DotsThatFallOnOneDevicePositionAreMadeVisible)
{
    MillimetreCanvas Canvas;   // one device unit per millimetre: a 0.2 mm dot lies within one unit
    Canvas.SetDashPattern(HVPICDashLinePattern(3));
    Canvas.DrawPolyline(MakeLine({{HVPoint2DDouble(10.3, 10.5), HVPoint2DDouble(14.6, 10.5)}}));
    ASSERT_EQ(1u, Canvas.Polylines.size());
    const std::vector<PointList> Dots = PointsOf(Canvas.Polylines[0]);
    ASSERT_EQ(2u, Dots.size());   // at 10.3 and 12.5
    for (const PointList& Dot : Dots)
    {
        ASSERT_EQ(2u, Dot.size());
        // A dot whose ends fall on one device position is stretched by one unit in Y.
        EXPECT_NEAR(Dot[0].Y + 1.0, Dot[1].Y, 1e-9);
    }
    // Dashes long enough to show keep their points.
    Canvas.ClearLog();
    Canvas.SetDashPattern(HVPICDashLinePattern(1));
    Canvas.DrawPolyline(MakeLine({{HVPoint2DDouble(10.3, 10.5), HVPoint2DDouble(14.6, 10.5)}}));
    // The line is 4.3 mm long and the dash 5 mm, so a single dash covers it and its ends are not
    // moved.
    EXPECT_EQ("(10.3, 10.5) (14.6, 10.5)", FormatLine(Canvas.Polylines[0]));
}

// A solid outline goes to the device together with the fill in one call. A dashed one has to be
// cut first, so it becomes a plain fill followed by a separate polyline.
TEST(HVPIC_CanvasDrawing, DecoratedOutlinesAreDrawnApartFromTheFill)
{
    const HVCGPolygon Square = MakePolygon({{HVPoint2DDouble(10, 10), HVPoint2DDouble(30, 10),
                                             HVPoint2DDouble(30, 30), HVPoint2DDouble(10, 30)}});
    MillimetreCanvas Plain;
    Plain.FillPolygon(Square, true);
    EXPECT_EQ((std::vector<std::string>{"FillOutlined (10, 10) (30, 10) (30, 30) (10, 30) (10, 10)"}), Plain.Log);

    MillimetreCanvas Dashed;
    RecordingHook Hook;
    ScopedHook Scope(Dashed, Hook);
    Dashed.SetDashPattern(HVPICDashLinePattern(2));
    Dashed.FillPolygon(Square, true);
    ASSERT_EQ(2u, Dashed.Log.size());
    EXPECT_EQ("Fill (10, 10) (30, 10) (30, 30) (10, 30) (10, 10)", Dashed.Log[0]);
    // Dashes of 10 mm around the 80 mm outline; the last gap ends on the start, where an empty dash begins.
    EXPECT_EQ(std::vector<double>({10, 30, 30, 10, 10}), SegmentStartsX(Dashed.Polylines[0]));
    EXPECT_EQ(1u, Hook.Log.size());   // the outline is not offered again
}

// The fill reaches 10 mm beyond the canvas on every side, so 100 x 50 mm becomes 120 x 70 mm from
// (-10, -10). It sets its own brush, bypasses the hooks and then puts the caller's brush back.
TEST(HVPIC_CanvasDrawing, FillingTheCanvasAreaKeepsTheCallersBrush)
{
    RecordingCanvas Canvas;
    Canvas.Initialize();
    const HVRBrush Callers(HVRColor::Red);
    Canvas.SetBrush(Callers);
    Canvas.ClearLog();
    RecordingHook Hook;
    ScopedHook Scope(Canvas, Hook);
    Canvas.FillCanvasArea(HVRColor::Cream);
    const HVCGLine Grown = Canvas.GetCanvasToDevice().TransformLine(HVCGLine(HVRectangleDouble(-10, -10, 120, 70)));
    EXPECT_EQ((std::vector<std::string>{"Brush", "Fill " + FormatLine(Grown), "Brush"}), Canvas.Log);
    EXPECT_TRUE(Hook.Log.empty());
    EXPECT_TRUE(Canvas.GetBrush() == Callers);
    EXPECT_FALSE(Canvas.IsBrushSolidColor());

    RecordingCanvas::DeviceSetup Outline;
    Outline.Kind = HVPICCanvas::dkOutline;
    RecordingCanvas OutlineCanvas(Outline);
    OutlineCanvas.Initialize();
    OutlineCanvas.ClearLog();
    OutlineCanvas.FillCanvasArea(HVRColor::Cream);
    // An outline device gets no background at all, not even a change of brush.
    EXPECT_TRUE(OutlineCanvas.Log.empty());
}

// A symbol is judged by its position alone: at X 150 it is outside the 100 mm canvas and leaves no
// trace in the log or at the hook.
TEST(HVPIC_CanvasDrawing, SymbolsAreCulledByTheirPointAndBecomePointsOnOutlineDevices)
{
    RecordingCanvas Canvas;   // 10 units per millimetre: image pixels of 3 units
    Canvas.Initialize();
    Canvas.ClearLog();
    RecordingHook Hook;
    ScopedHook Scope(Canvas, Hook);
    const HVPICSymbol Symbol;
    Canvas.DrawSymbol(Symbol, HVPoint2DDouble(150, 25), 0);
    EXPECT_TRUE(Canvas.Log.empty());
    EXPECT_TRUE(Hook.Log.empty());
    Canvas.DrawSymbol(Symbol, HVPoint2DDouble(50, 25), 0);
    EXPECT_EQ((std::vector<std::string>{"Symbol Default Symbol (50, 25)"}), Hook.Log);
    ASSERT_EQ(1u, Canvas.Polylines.size());
    EXPECT_EQ(8, Canvas.Polylines[0].GetSize() - 1);
    EXPECT_EQ("LineWidth 1", Canvas.Log[0]);   // 0.1 mm

    RecordingCanvas::DeviceSetup Outline;
    Outline.Kind = HVPICCanvas::dkOutline;
    RecordingCanvas OutlineCanvas(Outline);
    OutlineCanvas.Initialize();
    OutlineCanvas.ClearLog();
    OutlineCanvas.DrawSymbol(Symbol, HVPoint2DDouble(50, 25), 0);
    // On an outline device the symbol is reduced to one point call, with no line settings before
    // it.
    EXPECT_EQ((std::vector<std::string>{"Point (500, 250)"}), OutlineCanvas.Log);
}

// The second image lies far to the right of the canvas and is still passed to the device and to
// the hook.
TEST(HVPIC_CanvasDrawing, ImagesAreMappedWithoutCulling)
{
    RecordingCanvas Canvas;
    Canvas.Initialize();
    Canvas.ClearLog();
    RecordingHook Hook;
    ScopedHook Scope(Canvas, Hook);
    const HVIMG_Image Image(4, 4, 24);
    Canvas.DrawImage(Image, HVPoint2DDouble(10, 20), HVPoint2DDouble(5, 4));
    Canvas.DrawImage(Image, HVPoint2DDouble(1000, 20), HVPoint2DDouble(5, 4));
    const HVCGAffineTransformation& T = Canvas.GetCanvasToDevice();
    // Expected values are computed with the canvas's own mapping, because its scale of 1000 /
    // 100.02 gives no round numbers.
    const std::string Size = FormatPoint(HVPoint2DDouble(T.TransformXLength(5), T.TransformYLength(4)));
    EXPECT_EQ("Image " + FormatPoint(T.TransformPoint(HVPoint2DDouble(10, 20))) + " " + Size, Canvas.Log[0]);
    EXPECT_EQ(2u, Canvas.Log.size());
    EXPECT_EQ((std::vector<std::string>{"Image (10, 20) (5, 4)", "Image (1000, 20) (5, 4)"}), Hook.Log);
}

// Sizes are divided by the exact 10 units per millimetre, not by the slightly smaller scale of the
// mapping: "abc" is 30 x 20 units and gives exactly 3 x 2 mm.
TEST(HVPIC_CanvasDrawing, MeasurementsComeBackInMillimetres)
{
    RecordingCanvas Canvas;   // 10 units per millimetre
    Canvas.Initialize();
    EXPECT_EQ(HVPoint2DDouble(3, 2), Canvas.GetTextExtent("abc"));
    const HVRFontMetrics M = Canvas.GetFontMetrics();
    EXPECT_DOUBLE_EQ(2.4, M.LineSpacing);
    EXPECT_DOUBLE_EQ(1.4, M.AscentMinusInternalLeading);
    EXPECT_DOUBLE_EQ(0.4, M.Descent);
    EXPECT_DOUBLE_EQ(1.0, M.MaximumCharacterWidth);
    EXPECT_DOUBLE_EQ(0.5, M.SpaceWidth);

    // The outline of a text is the device's, mapped back, grown by the margin.
    const HVRectangleDouble Outline = Canvas.GetTextOutline("ab", HVPoint2DDouble(50, 25), 1.0).GetBounds();
    EXPECT_NEAR(49, Outline.Origin.X, 0.01);
    EXPECT_NEAR(4, Outline.Extent.X, 0.01);
    EXPECT_NEAR(4, Outline.Extent.Y, 0.01);
}
