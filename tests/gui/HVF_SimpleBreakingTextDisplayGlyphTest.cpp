/*
 * Checks how a text display chooses its size in its different sizing modes and how it paints the
 * wrapped result. The fixture loads the metrics first, then measures text with the label font, so
 * expectations follow the fonts and screen of the machine instead of fixed pixel counts. Most
 * tests set up a display, have its sizes computed through the fixture and compare natural, minimum
 * and maximum. The last one lays out a display in a host and looks for its pixels.
 */
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"

#include "lib/core/HV_Exception.h"
#include "tests/gui/CaptionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

namespace {

class BreakingTextTest : public ::testing::Test
{
protected:
    BreakingTextTest()
    {
        // The metrics must be loaded before the line height is measured, since the measurement
        // uses the label font from them.
        HVFRefreshMetrics();
        LineHeight = Wrapped("x", 1000).Y;
    }

    static HVFPoint Wrapped(const HVString& Text, long Width)
    {
        return HVFCanvas::MeasureWordBreakText(Text, HVFGetFontMetric(fmLabel), Width);
    }
    // Computes afresh on each call, so a test can change a setting and ask again.
    static HVFDesiredSize SizeOf(SimpleBreakingTextDisplayGlyph& Display)
    {
        Display.ComputeDesiredSizes();
        return Display.GetDesiredSize();
    }
    // Joins the words with single spaces and leaves none at the end: three give "word word word".
    static HVString Words(int Count)
    {
        HVString Text;
        for (int i = 0; i < Count; ++i)
            Text += i ? " word" : "word";
        return Text;
    }
    static const HVFRectangle& WorkArea() { return HVFGetAreaMetric(amWorkArea); }

    long LineHeight;
};

TEST_F(BreakingTextTest, ShortTextStaysOneLineAtItsOwnWidth)
{
    SimpleBreakingTextDisplayGlyph Display("A short message.");
    const HVFDesiredSize Size = SizeOf(Display);
    EXPECT_EQ(Size.Natural.Y, LineHeight);
    EXPECT_LE(Size.Natural.X, LabelTextExtent("A short message.").X + 1);
    // Natural and minimum are equal and the maximum is unbounded: the display may grow in both
    // directions but not shrink below its text.
    EXPECT_EQ(Size.Minimum, Size.Natural);
    EXPECT_EQ(Size.Maximum, HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
}

TEST_F(BreakingTextTest, BalancedWidthsKeepLongTextsWithinTheWorkArea)
{
    // The factor is a float widened to double, and the cut to whole pixels makes that visible: for
    // a work area 1920 wide, 0.35f gives 671, where a double 0.35 would give 672.
    const long Preferred = long(WorkArea().Extent.X * double(0.35f));
    const long MaximumWidth = long(WorkArea().Extent.X * double(0.8f));
    const long MaximumHeight = long(WorkArea().Extent.Y * double(0.8f));

    // A text of about two preferred widths wraps to a balanced pair of lines, not one screen-wide line.
    const HVString TwoLines = Words(int(1.5 * Preferred / LabelTextExtent("word ").X));
    // The text is about 1.5 preferred widths long, so two even lines need about three quarters of
    // the preferred width each. That is why the width must lie strictly below it, while a third
    // line is still tolerated.
    SimpleBreakingTextDisplayGlyph Balanced(TwoLines);
    const HVFDesiredSize Two = SizeOf(Balanced);
    EXPECT_LT(Two.Natural.X, Preferred);
    EXPECT_GE(Two.Natural.Y, 2 * LineHeight);
    EXPECT_LE(Two.Natural.Y, 3 * LineHeight);

    // A line feed starts at the preferred width.
    SimpleBreakingTextDisplayGlyph Broken(TwoLines + "\nEnd.");
    EXPECT_LE(SizeOf(Broken).Natural.X, Preferred);

    // A text too tall at the preferred width widens until it fits the work area's height or its maximum width.
    const HVString Long = Words(int(3 * MaximumHeight / LineHeight * Preferred / LabelTextExtent("word ").X));
    // The rest of the test means something only if the text really is too tall at the preferred
    // width, so it stops here otherwise.
    ASSERT_GT(Wrapped(Long, Preferred).Y, MaximumHeight);
    SimpleBreakingTextDisplayGlyph Tall(Long);
    const HVFDesiredSize Widened = SizeOf(Tall);
    EXPECT_GT(Widened.Natural.X, Preferred);
    EXPECT_LE(Widened.Natural.X, MaximumWidth);
    // Either limit may end the widening. Three maximum heights of text at 0.35 of the width still
    // need about 1.3 at 0.8 (3 x 0.35 / 0.8), so here the width is expected to come close to its
    // maximum.
    EXPECT_TRUE(Widened.Natural.Y <= MaximumHeight or Widened.Natural.X > MaximumWidth * 9 / 10);
}

TEST_F(BreakingTextTest, WidestLineModeWrapsNothing)
{
    SimpleBreakingTextDisplayGlyph Display("First line\nThe second and longest line\nThird");
    Display.SetSizingMode(SimpleBreakingTextDisplayGlyph::smWidestLine);
    const HVFDesiredSize Size = SizeOf(Display);
    const long Widest = LabelTextExtent("The second and longest line").X;
    // Only the two line feeds break the text, so it is three lines high, and the longest line sets
    // the width with up to two spare pixels.
    EXPECT_EQ(Size.Natural.Y, 3 * LineHeight);
    EXPECT_GE(Size.Natural.X, Widest);
    EXPECT_LE(Size.Natural.X, Widest + 2);

    SimpleBreakingTextDisplayGlyph Empty("");
    Empty.SetSizingMode(SimpleBreakingTextDisplayGlyph::smWidestLine);
    EXPECT_EQ(SizeOf(Empty).Natural, Wrapped("", 2));
}

TEST_F(BreakingTextTest, NonStretchableDisplayKeepsItsNaturalSize)
{
    SimpleBreakingTextDisplayGlyph Display("Neither stretches nor shrinks");
    Display.SetSizingMode(SimpleBreakingTextDisplayGlyph::smWidestLine);
    Display.SetStretchable(false);
    const HVFDesiredSize Fixed = SizeOf(Display);
    EXPECT_EQ(Fixed.Maximum, Fixed.Natural);
    EXPECT_EQ(Fixed.Minimum, Fixed.Natural);

    // Relaxes the height alone: the maximum width stays at the natural width.
    Display.SetVerticallyStretchable(true);
    EXPECT_EQ(SizeOf(Display).Maximum, HVFPoint(Fixed.Natural.X, HVFUnboundedLength));
}

TEST_F(BreakingTextTest, FixedLinesModeReservesItsLinesAtAnyWidth)
{
    const ExpectedAssertions AssertionsUnderTest;
    SimpleBreakingTextDisplayGlyph Display(Words(500));
    Display.SetSizingMode(SimpleBreakingTextDisplayGlyph::smFixedLines);
    Display.SetStretchable(false);
    const HVFDesiredSize Size = SizeOf(Display);
    // The 500 words have no influence: one line is reserved, the width may be anything from 0 up,
    // and switching stretching off does not limit it.
    EXPECT_EQ(Size, HVFDesiredSize(HVFPoint(HVFUnboundedLength, LineHeight), HVFPoint(0, LineHeight),
                                   HVFPoint(HVFUnboundedLength, LineHeight)));

    SimpleBreakingTextDisplayGlyph Unknown("x");
    // The setter accepts the unknown mode; the error is raised when the sizes are computed.
    Unknown.SetSizingMode(3);
    EXPECT_THROW(Unknown.ComputeDesiredSizes(), HVException);
}

TEST_F(BreakingTextTest, DrawsTheWrappedTextOnItsBackground)
{
    // Differs from the background metric, so the corner checked at the end shows whether the
    // display painted its own background.
    const HVRColor Paper(0x12, 0x34, 0x56);
    SimpleBreakingTextDisplayGlyph* Display = new SimpleBreakingTextDisplayGlyph(Words(30));
    LayoutHost Host(Display);
    Host.LayOut(100, 10 * LineHeight);
    MemoryCanvas Target(100, 10 * LineHeight, Paper);
    PaintTree(Host, Target);
    // Ink on the first two lines: the text wrapped at the box's width.
    const HVRColor Background = HVFGetColorMetric(cmDefaultBackground);
    for (int Line = 0; Line < 2; ++Line)
    {
        int Ink = 0;
        for (int Y = Line * LineHeight; Y < (Line + 1) * LineHeight; ++Y)
            for (int X = 0; X < 100; ++X)
                Ink += Target.Pixel(X, Y) != Background;
        EXPECT_GT(Ink, 0) << Line;
    }
    EXPECT_EQ(Target.Pixel(99, 10 * LineHeight - 1), Background);
}

} // namespace
