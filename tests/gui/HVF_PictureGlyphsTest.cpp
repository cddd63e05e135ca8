// Pictures: an image at its own size with the uncovered part in the background, a bitmap with see-through
// pixels, and the frames of an animation turning round.
#include "lib/gui/HVF_AnimationDisplayGlyph.h"
#include "lib/gui/HVF_BitmapGlyph.h"
#include "lib/gui/HVF_ImageDisplayGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

#include "tests/gdi/GdiTestSupport.h"
#include "tests/gui/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_Exception.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

namespace {

// Fills the targets before painting, so a pixel that still has this colour was not painted.
const HVRColor Untouched(1, 2, 3);

TEST(ImageDisplayGlyph, ShowsTheImageAtItsSizeAndTheBackgroundAroundIt)
{
    // The expected background is read from the colour metrics, so these are loaded before anything
    // is painted or compared.
    HVFRefreshMetrics();
    HVIMG_Image Image(3, 2, 24);
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 3; ++X)
        {
            // At 24 bits a pixel takes three bytes in the order blue, green, red, so setting the
            // third byte to 200 gives the colour (200, 0, 0) expected below.
            unsigned char* Pixel = Image.GetWritableRow(Y) + 3 * X;
            Pixel[0] = 0, Pixel[1] = 0, Pixel[2] = 200;
        }
    auto* Display = new ImageDisplayGlyph(Image, 0);
    LayoutHost Host(Display);
    Host.LayOut(6, 5);
    EXPECT_EQ(HVFDesiredSize({3, 2}, {3, 2}, {3, 2}), Display->GetDesiredSize());
    MemoryCanvas Target(8, 8, Untouched);
    HVFCanvas Canvas(Target.Get(), nullptr, false);
    Display->Paint(Canvas);
    // The four pixels sit on the edges: (2, 1) is the last of the 3 x 2 image, (3, 1) the first
    // beside it, (5, 4) the last of the 6 x 5 box and (6, 4) the first outside, which must stay
    // unpainted.
    EXPECT_EQ(HVRColor(200, 0, 0), Target.Pixel(2, 1));
    EXPECT_EQ(HVFGetColorMetric(cmDefaultBackground), Target.Pixel(3, 1));
    EXPECT_EQ(HVFGetColorMetric(cmDefaultBackground), Target.Pixel(5, 4));
    EXPECT_EQ(Untouched, Target.Pixel(6, 4));

    auto* Stretched = new ImageDisplayGlyph(Image, ImageDisplayGlyph::opStretch);
    LayoutHost StretchHost(Stretched);
    StretchHost.LayOut(6, 5);
    EXPECT_LE(HVFStretchableLength, Stretched->GetDesiredSize().Maximum.Y);
}

TEST(BitmapGlyph, ShowsTheBackgroundThroughTransparentPixels)
{
    HVFRefreshMetrics();
    const HVRBitmap Picture =
        PaintedBitmap(2, 1, [](int X, int) { return X == 0 ? HVRColor::Red : HVRColor(255, 0, 255); });
    // Magenta is named as the transparent colour, so the second pixel must show the background
    // instead of its own colour.
    auto* Shown = new BitmapGlyph(HVRTransparentBitmap(Picture, HVRColor(255, 0, 255)), false);
    LayoutHost Host(Shown);
    Host.LayOut(2, 1);
    EXPECT_EQ(HVFDesiredSize({2, 1}, {2, 1}, {2, 1}), Shown->GetDesiredSize());
    MemoryCanvas Target(4, 4, Untouched);
    HVFCanvas Canvas(Target.Get(), nullptr, false);
    Shown->Paint(Canvas);
    EXPECT_EQ(HVRColor::Red, Target.Pixel(0, 0));
    EXPECT_EQ(HVFGetColorMetric(cmDefaultBackground), Target.Pixel(1, 0));
}

TEST(AnimationDisplayGlyph, FramesTurnRoundAndIndicesAreChecked)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVFRefreshMetrics();
    HVArray<HVRBitmap> Frames(3);
    // Each frame gets its own red value, 0, 10 or 20, so a painted pixel tells which frame it came
    // from.
    for (int i = 0; i < 3; ++i)
        Frames[i] = HVRBitmap::CreateFilled(4, 3, HVRColor(10 * i, 0, 0));
    auto* Animation = new AnimationDisplayGlyph(Frames.GetReadOnlyIterator(3));
    LayoutHost Host(Animation);
    Host.LayOut(4, 3);
    EXPECT_EQ(HVFPoint(4, 3), Animation->GetDesiredSize().Natural);
    // Index 2 is the last of three frames, so the next step wraps to 0.
    Animation->SetFrameIndex(2);
    Animation->NextFrame();
    EXPECT_EQ(0, Animation->GetFrameIndex());
    // 3 is one past the end. The refused call must leave the current index as it was.
    EXPECT_THROW(Animation->SetFrameIndex(3), HVException);
    EXPECT_EQ(0, Animation->GetFrameIndex());

    Animation->SetFrameIndex(1);
    MemoryCanvas Target(4, 3, Untouched);
    HVFCanvas Canvas(Target.Get(), nullptr, false);
    Animation->Paint(Canvas);
    EXPECT_EQ(HVRColor(10, 0, 0), Target.Pixel(3, 2));
}

} // namespace
