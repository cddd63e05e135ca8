// The red tint: what the child paints is tinted in place, more strongly in green and blue on few colours.
#include "lib/gui/HVF_RedTintContainerGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/graphics/HVIMG_Image.h"

#include "tests/gdi/GdiTestSupport.h"
#include "tests/gui/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class WhiteGlyph : public DrawableGlyph
{
public:
    void ComputeDesiredSize() override { DesiredSize = HVFDesiredSize({10, 10}, {0, 0}, {100, 100}); }
    void Draw(HVFCanvas& Canvas) override { Canvas.FillRectangle(GetLocalBoundingBox(), HVRColor::White); }
};

TEST(RedTintContainerGlyph, TintsWhatTheChildPaints)
{
    HVFRefreshMetrics();
    LayoutHost Host(new RedTintContainerGlyph(new WhiteGlyph()));
    Host.LayOut(6, 4);
    MemoryCanvas Target(8, 6, HVRColor(1, 2, 3));
    HVFCanvas Canvas(Target.Get(), nullptr, false);
    Host.Paint(Canvas);
    EXPECT_EQ(HVRColor(255, 127, 127), Target.Pixel(0, 0));
    EXPECT_EQ(HVRColor(255, 127, 127), Target.Pixel(5, 3));
    EXPECT_EQ(HVRColor(1, 2, 3), Target.Pixel(6, 3));

    // Squeezed to nothing it paints nothing and does not fail.
    Host.LayOut(0, 4);
    Host.Paint(Canvas);
}

TEST(RedTintContainerGlyph, OnFewColoursDarkensGreenAndBlueMore)
{
    HVIMG_Image Image(1, 1, 24);
    unsigned char* Pixel = Image.GetWritableRow(0);
    Pixel[0] = Pixel[1] = Pixel[2] = 255;
    RedTintContainerGlyph::TintRed(Image, true);
    EXPECT_EQ(63, Image.GetRow(0)[0]);
    EXPECT_EQ(63, Image.GetRow(0)[1]);
    EXPECT_EQ(255, Image.GetRow(0)[2]);
}

} // namespace
