/*
 * Checks how label glyphs measure themselves, paint, and offer their text as a tooltip. Most tests
 * put a label in a layout host, give it a box of known size and then compare sizes, painted pixels
 * or a tooltip message with values derived from the measured text extent. Expectations are
 * computed from that extent and not written as pixel counts, so they hold for whatever font the
 * metrics supply. The metrics have to be loaded before a label is measured, which the fixture
 * does.
 */
#include "lib/gui/HVF_LabelGlyph.h"

#include "lib/gui/HVF_TooltipsMessage.h"
#include "tests/gui/CaptionTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A stored label whose tooltip answer can be asked for at any mouse position.
class ProbedLabel : public StoredLabelGlyph
{
public:
    explicit ProbedLabel(const HVString& Text, HVFPoint aMargin = HVFPoint(0, 0))
        : StoredLabelGlyph(Text), Margin(aMargin)
    {
    }
    HVFPoint GetMargin() override { return Margin; }
    int GetHorizontalAlignment() override { return Alignment; }

    // The result is the message's own handled flag, which stays set until a reset, so a message
    // that was answered once cannot be used for a second probe that expects false.
    bool Probe(HVFTooltipsMessage& Message, HVFPoint MouseLocal)
    {
        AnswerTooltipQuery(Message, MouseLocal);
        return Message.IsHandled();
    }

    HVFPoint Margin;
    int Alignment = 0;
};

class LabelTest : public ::testing::Test
{
protected:
    // Runs before each test body, because the font lookups assert while the metrics are released.
    LabelTest() { HVFRefreshMetrics(); }
};

TEST_F(LabelTest, DesiredSizeIsTheTextExtentWithMarginsAndEmptyLabelsAreOneBlank)
{
    const HVFPoint Text = LabelTextExtent("Name:");
    const HVFPoint Blank = LabelTextExtent(" ");

    StoredLabelGlyph Stored("Name:");
    Stored.ComputeDesiredSizes();
    EXPECT_EQ(Stored.GetDesiredSize().Natural, Text);
    EXPECT_EQ(Stored.GetDesiredSize().Minimum, Text);
    EXPECT_EQ(Stored.GetDesiredSize().Maximum.Y, Text.Y);
    // A stored label may grow sideways without a practical limit but keeps its height; the inline
    // label below has its text extent as maximum in both directions.
    EXPECT_GE(Stored.GetDesiredSize().Maximum.X, HVFStretchableLength);

    ProbedLabel Margined("Name:", HVFPoint(3, 2));
    Margined.ComputeDesiredSizes();
    // The margin counts on both sides: 2 * 3 = 6 across and 2 * 2 = 4 down.
    EXPECT_EQ(Margined.GetDesiredSize().Minimum, HVFPoint(Text.X + 6, Text.Y + 4));

    InlineStoredLabelGlyph Inline("Name:");
    Inline.ComputeDesiredSizes();
    EXPECT_EQ(Inline.GetDesiredSize().Maximum, Text);

    StoredLabelGlyph Empty("");
    Empty.ComputeDesiredSizes();
    EXPECT_EQ(Empty.GetDesiredSize().Natural, Blank);
    EXPECT_GT(Blank.Y, 0);

    // An ampersand is measured as a character, not as a mnemonic mark.
    StoredLabelGlyph Ampersand("&&&");
    Ampersand.ComputeDesiredSizes();
    EXPECT_EQ(Ampersand.GetDesiredSize().Natural, LabelTextExtent("&&&"));
}

TEST_F(LabelTest, SetTextKeepsTheDesiredSizeUntilTheNextLayout)
{
    StoredLabelGlyph* Label = new StoredLabelGlyph("Short");
    LayoutHost Host(Label);
    Host.LayOut(200, 30);
    const HVFDesiredSize Before = Label->GetDesiredSize();
    Label->SetText("A much longer text than before");
    EXPECT_EQ(Label->GetText(), HVString("A much longer text than before"));
    // Only a new layout would measure the longer text, so the old size must still be reported
    // here.
    EXPECT_EQ(Label->GetDesiredSize(), Before);
}

TEST_F(LabelTest, InlineLabelIsCentredVerticallyInATallerBox)
{
    const HVRColor Paper(0x12, 0x34, 0x56);
    const HVRColor Ink(0xFF, 0x00, 0x00);
    struct RedInlineLabel : InlineStoredLabelGlyph
    {
        using InlineStoredLabelGlyph::InlineStoredLabelGlyph;
        HVRColor GetTextColor() override { return HVRColor(0xFF, 0x00, 0x00); }
    };
    LayoutHost Host(new RedInlineLabel("WWW"));
    Host.LayOut(100, 60);
    MemoryCanvas Target(100, 60, Paper);
    PaintTree(Host, Target);

    // Both start outside the box on the wrong side, so if no ink is found Top (60) stays above
    // Bottom (-1) and the assertion after the loop fails.
    int Top = 60, Bottom = -1;
    for (int Y = 0; Y < 60; ++Y)
        for (int X = 0; X < 100; ++X)
            if (Target.Pixel(X, Y) == Ink)
            {
                Top = std::min(Top, Y);
                Bottom = std::max(Bottom, Y);
            }
    ASSERT_LE(Top, Bottom);
    // The background fills the whole box; the ink sits round the middle.
    EXPECT_EQ(Target.Pixel(0, 0), HVFGetColorMetric(cmDefaultBackground));
    // The box is 60 high, so its middle is 30. Ink must lie on both sides of it, and a top above
    // 10 rules out text that merely starts at the upper edge.
    EXPECT_LT(Top, 30);
    EXPECT_GT(Bottom, 30);
    EXPECT_GT(Top, 10);
}

TEST_F(LabelTest, CutTextAnswersTheTooltipOverTheVisibleTextOnly)
{
    const HVString Text = "A label text that is cut off";
    const HVFPoint Extent = LabelTextExtent(Text);
    ProbedLabel* Label = new ProbedLabel(Text, HVFPoint(4, 2));
    LayoutHost Host(AtOffset(Label, 30, 20));
    const int HalfWidth = Extent.X / 2;
    // The offset (30, 20) and both margins (8, 4) are added to half the text's width and its full
    // height, so the text is cut in width only.
    Host.LayOut(HalfWidth + 8 + 30, Extent.Y + 4 + 20);

    HVFTooltipsMessage Message;
    ASSERT_TRUE(Label->Probe(Message, HVFPoint(10, 5)));
    EXPECT_EQ(Message.GetText(), Text);
    EXPECT_EQ(Message.GetDelay(), HVFGetTimeMetric(tmShortTooltipDelay));
    // The visible text's top-left corner; without a window, screen and window coordinates agree.
    ASSERT_TRUE(Message.HasPosition());
    // Offset plus margin gives (34, 22), wherever the mouse was inside the text.
    EXPECT_EQ(Message.GetPosition(), HVFPoint(30 + 4, 20 + 2));
    EXPECT_TRUE(Message.HasFont());

    // The margin of a cut label is not the text.
    HVFTooltipsMessage OverMargin;
    EXPECT_FALSE(Label->Probe(OverMargin, HVFPoint(1, 1)));
}

TEST_F(LabelTest, TextThatFitsOrIsEmptyAnswersNoTooltip)
{
    const HVFPoint Extent = LabelTextExtent("Fits");
    struct Case
    {
        const char* Text;
        int Alignment;
    };
    for (const Case& C : {Case{"Fits", 0}, Case{"Fits", 2}, Case{"", 0}})
    {
        ProbedLabel* Label = new ProbedLabel(C.Text);
        Label->Alignment = C.Alignment;
        LayoutHost Host(Label);
        Host.LayOut(Extent.X + 20, Extent.Y);
        HVFTooltipsMessage Message;
        // The box is 20 wider than the text, so the probes cross both the text and the blank space
        // beside it.
        for (int X = 0; X < Extent.X + 20; X += 3)
            EXPECT_FALSE(Label->Probe(Message, HVFPoint(X, 1))) << C.Text << " at " << X;
    }
}

} // namespace
