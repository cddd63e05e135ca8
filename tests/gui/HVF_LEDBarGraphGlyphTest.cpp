// The LED bar graph: its size from the segment metrics, the segments that fit centred in the box, and the lit
// ones rounded to the nearest segment.
#include "lib/gui/HVF_LEDBarGraphGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

#include "tests/gdi/GdiTestSupport.h"
#include "tests/gui/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The segments drawn across the middle row of a bar graph painted at Width: 'o' lit, '.' off, one letter per segment start.
std::string Segments(LEDBarGraphGlyph* Graph, LayoutHost& Host, int Width, double Fraction)
{
    Graph->SetFraction(Fraction);
    Host.LayOut(Width, 16);
    MemoryCanvas Target(Width, 16, HVRColor(1, 2, 3));
    HVFCanvas Canvas(Target.Get(), nullptr, false);
    Graph->Paint(Canvas);
    const HVRColor Off = HVFGetColorMetric(cm3DDarkShadow);
    std::string Result;
    HVRColor Previous = HVFGetColorMetric(cm3DShadow);
    // Inside the frame, whose shading may use the off colour too.
    for (int X = 4; X < Width - 4; ++X)
    {
        const HVRColor Pixel = Target.Pixel(X, 8);
        if ((Pixel == HVRColor::Lime or Pixel == Off) and Pixel != Previous)
            Result += Pixel == HVRColor::Lime ? 'o' : '.';
        Previous = Pixel;
    }
    return Result;
}

TEST(LEDBarGraphGlyph, SizeComesFromTheSegmentMetrics)
{
    HVFRefreshMetrics();
    auto* Graph = new LEDBarGraphGlyph();
    LayoutHost Host(Graph);
    Host.LayOut(326, 16);
    const HVFDesiredSize& Size = Graph->GetDesiredSize();
    EXPECT_EQ(HVFPoint(326, 16), Size.Natural);
    EXPECT_EQ(HVFPoint(86, 16), Size.Minimum);
    EXPECT_LE(HVFStretchableLength, Size.Maximum.X);
    EXPECT_EQ(16, Size.Maximum.Y);
}

TEST(LEDBarGraphGlyph, LightsTheNearestWholeSegment)
{
    HVFRefreshMetrics();
    auto* Graph = new LEDBarGraphGlyph();
    LayoutHost Host(Graph);
    EXPECT_EQ(std::string(20, 'o') + std::string(20, '.'), Segments(Graph, Host, 326, 0.5));
    EXPECT_EQ(std::string(40, '.'), Segments(Graph, Host, 326, 0.0125));
    EXPECT_EQ("o" + std::string(39, '.'), Segments(Graph, Host, 326, 0.0126));
    EXPECT_EQ(std::string(11, 'o'), Segments(Graph, Host, 100, 1.0));
    // Too small for one segment: frame and background only.
    EXPECT_EQ("", Segments(Graph, Host, 12, 1.0));
}

TEST(LEDBarGraphGlyph, SegmentsAreCentredAndHiddenWhenDisabled)
{
    HVFRefreshMetrics();
    auto* Graph = new LEDBarGraphGlyph();
    LayoutHost Host(Graph);
    Graph->SetFraction(1.0);
    Host.LayOut(100, 16);
    MemoryCanvas Target(100, 16, HVRColor(1, 2, 3));
    {
        HVFCanvas Canvas(Target.Get(), nullptr, false);
        Graph->Paint(Canvas);
    }
    // Inside the frame and inset (4 each side) 92 pixels hold 86 of segments: 3 spare on each side.
    EXPECT_EQ(HVFGetColorMetric(cm3DShadow), Target.Pixel(6, 8));
    EXPECT_EQ(HVRColor::Lime, Target.Pixel(7, 8));
    EXPECT_EQ(HVRColor::Lime, Target.Pixel(92, 8));
    EXPECT_EQ(HVFGetColorMetric(cm3DShadow), Target.Pixel(93, 8));

    Graph->SetEnabled(false);
    MemoryCanvas Disabled(100, 16, HVRColor(1, 2, 3));
    HVFCanvas Canvas(Disabled.Get(), nullptr, false);
    Graph->Paint(Canvas);
    EXPECT_EQ(HVFGetColorMetric(cm3DShadow), Disabled.Pixel(7, 8));
}

} // namespace
