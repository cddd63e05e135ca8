/*
 * Checks how a border glyph sizes itself around a child and an optional caption, places both,
 * paints the frame and routes the caption's mnemonic. Most tests put the border in a LayoutHost,
 * lay it out at a fixed size and compare ComputeRectangles or painted pixels with sums built from
 * the measured caption. Caption sizes depend on the font, so expected values are written in terms
 * of the label's extent and not as plain numbers. The size test skips the host and calls
 * ComputeDesiredSizes directly.
 */
#include "lib/gui/HVF_BorderGlyph.h"

#include "lib/gui/HVF_Mnemonic.h"
#include "tests/gui/CaptionTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class BorderTest : public ::testing::Test
{
protected:
    // Runs ahead of each test body, so the metrics read there, such as cmDefaultBackground, are up
    // to date.
    BorderTest() { HVFRefreshMetrics(); }
};

struct BorderRectangles
{
    HVFRectangle Frame, Child, CaptionText, Caption;
};

BorderRectangles RectanglesOf(BorderGlyph& Border)
{
    BorderRectangles R;
    Border.ComputeRectangles(R.Frame, R.Child, R.CaptionText, R.Caption);
    return R;
}

TEST_F(BorderTest, CaptionedGroupBoxSizesAndSplitsItsBox)
{
    const HVFPoint Label = LabelTextExtent("&Group");
    const HVFPoint Thickness = HVFCanvas::GetFrameThickness(3);
    // The literals further down (120, 10, 280 and 6) contain this thickness of 2, so the test
    // stops here if it differs.
    ASSERT_EQ(Thickness, HVFPoint(2, 2));
    SizedGlyph* Child = new SizedGlyph(HVFPoint(100, 50));
    BorderGlyph* Border = new BorderGlyph(Child, "&Group", BorderGlyph::lpTopLeft, 8, 4, 3);
    LayoutHost Host(Border);
    Host.LayOut(300, 200);

    const HVFDesiredSize& Size = Border->GetDesiredSize();
    // Width is the larger of child plus margins plus frame, 100 + 2 * 8 + 2 * 2 = 120, and 24 plus
    // the caption text. Height counts both margins of 4, the bottom frame of 2, the caption and
    // the child; the top frame adds nothing because it lies within the caption's height.
    EXPECT_EQ(Size.Natural, HVFPoint(std::max(120L, 24L + Label.X), 2 * 4 + 2 + Label.Y + 50));

    // The part of the caption's height not covered by the frame line, split evenly above and below
    // it. With a label 13 high, D is 11 and the frame starts at row 5 with height 195, still
    // ending at 200.
    const long D = Label.Y - Thickness.Y;
    const BorderRectangles R = RectanglesOf(*Border);
    // The frame line runs through the middle of the caption.
    EXPECT_EQ(R.Frame, HVFRectangle(0, D / 2, 300, 200 - D / 2));
    // The caption box is the text plus 4 on each side. It starts 8 from the left, which puts the
    // text itself at 12.
    EXPECT_EQ(R.Caption, HVFRectangle(8, 0, Label.X + 8, Label.Y));
    EXPECT_EQ(R.CaptionText, HVFRectangle(12, 0, Label.X, Label.Y));
    // Left is frame 2 plus margin 8 and width is 300 - 2 * 10. The top margin of 4 counts from
    // below the caption, and the bottom gives up margin 4 plus frame 2.
    EXPECT_EQ(Child->GetBoundingBox(), HVFRectangle(10, Label.Y + 4, 280, 200 - Label.Y - 4 - 6));
}

TEST_F(BorderTest, CaptionPositionsPlaceTheCaptionAtTheirEdgeAndCorner)
{
    const HVFPoint Label = LabelTextExtent("Caption");
    // Includes the 4 pixels kept free on both sides of the text.
    const long Width = Label.X + 8;
    struct Case
    {
        // Values from lpBottomLeft upwards are treated as bottom positions in the loop, so the
        // check depends on the top positions having smaller values.
        int Position;
        long X;
        long Y;
    };
    // Corner positions keep 8 from the side. For a caption box 60 wide in a width of 400, centre
    // gives 170 and right gives 332.
    for (const Case& C : {Case{BorderGlyph::lpTopCenter, (400 - Width) / 2, 0},
                          Case{BorderGlyph::lpTopRight, 400 - 8 - Width, 0},
                          Case{BorderGlyph::lpBottomLeft, 8, 150 - Label.Y},
                          Case{BorderGlyph::lpBottomCenter, (400 - Width) / 2, 150 - Label.Y},
                          Case{BorderGlyph::lpBottomRight, 400 - 8 - Width, 150 - Label.Y}})
    {
        BorderGlyph* Border = new BorderGlyph(new SizedGlyph(HVFPoint(50, 50)), "Caption", C.Position, 0, 0, 1);
        LayoutHost Host(Border);
        Host.LayOut(400, 150);
        const BorderRectangles R = RectanglesOf(*Border);
        EXPECT_EQ(R.Caption, HVFRectangle(C.X, C.Y, Width, Label.Y)) << C.Position;
        // The child keeps clear of the caption at the caption's edge.
        if (C.Position >= BorderGlyph::lpBottomLeft)
            EXPECT_LE(R.Child.Origin.Y + R.Child.Extent.Y, C.Y) << C.Position;
        else
            EXPECT_GE(R.Child.Origin.Y, Label.Y) << C.Position;
    }
}

TEST_F(BorderTest, NeverNarrowerThanItsCornersAndCaption)
{
    BorderGlyph Captioned(new SizedGlyph(HVFPoint(10, 10)), "Wide caption", 0, 0, 0, 3);
    Captioned.ComputeDesiredSizes();
    // The fixed child needs just 10 + 2 * 2 = 14, so the caption decides. The maximum is raised as
    // well, or it would fall below the minimum.
    const long Least = 24 + LabelTextExtent("Wide caption").X;
    EXPECT_EQ(Captioned.GetDesiredSize().Natural.X, Least);
    EXPECT_EQ(Captioned.GetDesiredSize().Minimum.X, Least);
    EXPECT_EQ(Captioned.GetDesiredSize().Maximum.X, Least);

    // Without a caption or a frame the child's size passes through, at least 24 wide.
    const HVFDesiredSize ChildSize(HVFPoint(10, 30), HVFPoint(5, 20), HVFPoint(HVFUnboundedLength, 40));
    BorderGlyph Bare(new SizedGlyph(ChildSize.Natural, ChildSize.Minimum, ChildSize.Maximum), "", 0, 0, 0, 0);
    Bare.ComputeDesiredSizes();
    // Natural and minimum widths rise to 24, while the unbounded maximum stays exactly unbounded
    // and the heights are unchanged.
    EXPECT_EQ(Bare.GetDesiredSize(),
              HVFDesiredSize(HVFPoint(24, 30), HVFPoint(24, 20), HVFPoint(HVFUnboundedLength, 40)));

    SunkenBorderGlyph Sunken(new SizedGlyph(HVFPoint(100, 50)));
    Sunken.ComputeDesiredSizes();
    // The sunken frame takes 2 pixels on each side: 100 + 4 and 50 + 4.
    EXPECT_EQ(Sunken.GetDesiredSize().Natural, HVFPoint(104, 54));
}

TEST_F(BorderTest, DrawsTheFrameWithAGapForTheCaptionAndLeavesTheChildAlone)
{
    // A colour unlike the background metric, so a pixel that was left untouched can be told from
    // one painted as background.
    const HVRColor Paper(0x12, 0x34, 0x56);
    const HVRColor Background = HVFGetColorMetric(cmDefaultBackground);
    const HVFPoint Label = LabelTextExtent("Group");
    BorderGlyph* Border = new BorderGlyph(new SizedGlyph(HVFPoint(40, 40)), "Group", 0, 6, 6, 1);
    LayoutHost Host(Border);
    Host.LayOut(200, 120);
    MemoryCanvas Target(200, 120, Paper);
    PaintTree(Host, Target);

    const BorderRectangles R = RectanglesOf(*Border);
    const long LineY = R.Frame.Origin.Y;
    // Frame style 1 is a one-pixel line in a colour other than the background.
    const HVRColor Line = Target.Pixel(2, LineY);
    // The sample at x = 2 lies left of the caption box, which begins at 8, so it is on the frame
    // line.
    EXPECT_NE(Line, Background);
    EXPECT_EQ(Target.Pixel(R.Caption.Origin.X + R.Caption.Extent.X + 4, LineY), Line);
    // In the caption's gap, left of the text: background, no line.
    EXPECT_EQ(Target.Pixel(R.Caption.Origin.X + 1, LineY), Background);
    // The child's box is not painted over.
    const HVFRectangle& Child = Border->GetFirstChild()->GetBoundingBox();
    EXPECT_EQ(Target.Pixel(Child.Origin.X + 5, Child.Origin.Y + 5), Paper);
    // This point is inside the frame but left of the child, which starts at frame 1 plus margin 6.
    // The margin is the border's to paint.
    EXPECT_EQ(Target.Pixel(R.Frame.Origin.X + 3, R.Frame.Origin.Y + Label.Y), Background);
}

TEST_F(BorderTest, BoxSmallerThanTheMinimumDrawsTheFrameAtTheMinimumClippedToTheBox)
{
    const HVRColor Paper(0x12, 0x34, 0x56);
    BorderGlyph* Border = new BorderGlyph(new SizedGlyph(HVFPoint(4, 4)), "", 0, 0, 0, 1);
    LayoutHost Host(AtOffset(Border, 5, 5));
    // With the offset of 5, a host of 15 by 15 leaves the border a box of 10 by 10, narrower than
    // its least width of 24.
    Host.LayOut(10 + 5, 10 + 5);
    const BorderRectangles R = RectanglesOf(*Border);
    // The width is kept at 24, while the height of 10 is used as given because the child and frame
    // need just 4 + 2 = 6.
    EXPECT_EQ(R.Frame, HVFRectangle(0, 0, 24, 10));
    MemoryCanvas Target(40, 20, Paper);
    PaintTree(Host, Target);
    // The frame's left edge shows; nothing is drawn right of the box.
    EXPECT_NE(Target.Pixel(5, 8), Paper);
    // Column 15 is the first one past the box. The frame reaches on to column 28, so its
    // horizontal lines would show here without clipping.
    for (int Y = 0; Y < 20; ++Y)
        EXPECT_EQ(Target.Pixel(15, Y), Paper) << Y;
}

TEST_F(BorderTest, CaptionMnemonicMovesTheFocusIntoTheFramedChild)
{
    SizedGlyph* Child = new SizedGlyph(HVFPoint(10, 10));
    BorderGlyph* Border = new BorderGlyph(Child, "&Options", 0, 0, 0, 3);
    LayoutHost Host(Border);
    Host.LayOut(100, 100);

    // The lower-case letter must match the capital O marked in the caption.
    HVFMnemonicQueryMessage Match('o');
    Host.Dispatch(Match);
    ASSERT_TRUE(Match.IsHandled());
    EXPECT_EQ(Match.GetHandlingGlyph(), Border);
    // Answering the query also moves the focus, so dispatching this message has a side effect on
    // the border.
    EXPECT_EQ(Border->GetFocusChild(), Child);

    // The letter p does occur in "Options" but has no ampersand before it, so it must not match.
    HVFMnemonicQueryMessage Other('p');
    Host.Dispatch(Other);
    EXPECT_FALSE(Other.IsHandled());
}

} // namespace
