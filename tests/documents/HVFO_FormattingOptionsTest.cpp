/*
 * Checks how the formatting factory turns settings made level by level into shared style records.
 * The tests drive a factory on a canvas that counts font measurements: levels are pushed and
 * popped like nested elements, setters change the current one, and GetFormattingOptions returns a
 * handle to a style record and an id path. Comparing the addresses of records shows whether equal
 * styles share one, and comparing values shows what a child inherits. Pushes and pops must
 * balance, since a pop brings back the settings of the level outside. The last tests cover the
 * combining of block breaks and a collector of handles.
 */
#include "lib/core/HV_StringSubroutines.h"
#include "lib/documents/HVFO_FormattingOptions.h"

#include "HVFO_FormattingTestSupport.h"

#include <gtest/gtest.h>

#include <unordered_map>
#include <vector>

TEST(HVFO_FormattingOptions, AFreshFactoryGivesTheDefaults)
{
    FormattingTestCanvas Canvas;
    HVFO_FormattingOptionsFactory Factory(Canvas, false);
    const HVFO_FormattingOptions Options = Factory.GetFormattingOptions();
    const HVFO_FormattingOptions::OptionsRef1Type& Style = Options.GetStyle();
    EXPECT_EQ(Style.Font.GetFaceName(), HVString("Times New Roman"));
    EXPECT_EQ(Style.Font.GetPoints(), 12);
    EXPECT_EQ(Style.Font.GetWeight(), 400);
    EXPECT_FALSE(Style.Font.GetItalic());
    EXPECT_EQ(Style.TextColor, HVRColor(0, 0, 0));
    EXPECT_EQ(Style.BackgroundColor, HVRColor(255, 255, 255));
    EXPECT_DOUBLE_EQ(Style.BlockSpaceBefore, 2.1166666666666663);
    EXPECT_DOUBLE_EQ(Style.BlockSpaceAfter, 2.1166666666666663);
    EXPECT_EQ(Style.CellLeftMargin, 5);
    EXPECT_EQ(Style.CellRightMargin, 5);
    EXPECT_EQ(Style.CellTopMargin, 1);
    EXPECT_EQ(Style.CellBottomMargin, 1);
    EXPECT_EQ(Style.LineSpacing, 1.0);
    EXPECT_EQ(Options.GetIdPath().IdPath, HVString());
    // Interning measured the font on the canvas.
    EXPECT_GT(Style.FontMetrics.Height, 0);

    // The handle's own default holds the same values and has not been measured.
    const HVFO_FormattingOptions Default;
    // The fingerprints agree although one style has been measured and the other has not, so the
    // font metrics take no part in the fingerprint.
    EXPECT_EQ(Default.GetStyle().ComputeFingerprint(), Style.ComputeFingerprint());
    EXPECT_EQ(Default.GetStyle().FontMetrics.Height, 0);
}

TEST(HVFO_FormattingOptions, EqualStylesShareOneRecordMeasuredOnce)
{
    FormattingTestCanvas Canvas;
    HVFO_FormattingOptionsFactory Factory(Canvas, false);
    std::vector<HVFO_FormattingOptions> Made;
    for (int Element = 0; Element < 3; ++Element)
    {
        // A level of its own lets each pass start from the same outer style; without the pop the
        // second pass would build on the first.
        Factory.PushLevel();
        Factory.SetFontWeight(700, true);
        Factory.SetBlockLeftIndent(10, true);
        Made.push_back(Factory.GetFormattingOptions());
        Factory.PopLevel();
    }
    // Read before the plain outer style is asked for below: that request is the first for this
    // style and accounts for the one further measurement.
    const int Measured = Canvas.FontsMeasured;
    EXPECT_EQ(&Made[0].GetStyle(), &Made[1].GetStyle());
    EXPECT_EQ(&Made[0].GetStyle(), &Made[2].GetStyle());
    EXPECT_EQ(&Made[0].GetIdPath(), &Made[2].GetIdPath());
    EXPECT_NE(&Made[0].GetStyle(), &Factory.GetFormattingOptions().GetStyle());
    EXPECT_EQ(Canvas.FontsMeasured, Measured + 1);
}

TEST(HVFO_FormattingOptions, StylesThatOnlyShareAFingerprintKeepRecordsOfTheirOwn)
{
    // Two link targets whose styles share a fingerprint, found among numbered ones.
    HVString FirstTarget, SecondTarget;
    {
        // A search by birthday collision: n targets make about n² / 2 pairs, so if the 32-bit
        // fingerprints spread evenly, the first match is expected near 80,000 targets, and
        // 2,000,000 would give some 465 pairs. The loop stops at the first.
        std::unordered_map<uint32_t, HVString> Seen;
        // Only the link target of this probe changes, so the two styles found differ in nothing
        // else and match what the factory builds from its defaults.
        HVFO_FormattingOptions::OptionsRef1Type Probe;
        for (int i = 0; i < 2000000 and FirstTarget.IsNull(); ++i)
        {
            Probe.LinkTarget = "#target" + HVToString(i, HVString());
            // When the fingerprint is already a key, emplace keeps the earlier entry and returns
            // an iterator to it, which is how the earlier target is recovered.
            const auto Inserted = Seen.emplace(Probe.ComputeFingerprint(), Probe.LinkTarget);
            if (not Inserted.second)
            {
                FirstTarget = Inserted.first->second;
                SecondTarget = Probe.LinkTarget;
            }
        }
        ASSERT_TRUE(FirstTarget.IsNotNull());
    }
    FormattingTestCanvas Canvas;
    HVFO_FormattingOptionsFactory Factory(Canvas, false);
    Factory.SetLinkTarget(FirstTarget, true);
    const HVFO_FormattingOptions First = Factory.GetFormattingOptions();
    Factory.SetLinkTarget(SecondTarget, true);
    const HVFO_FormattingOptions Second = Factory.GetFormattingOptions();
    // Confirms that the factory's styles collide just as the probe's did; otherwise the different
    // addresses below would be no proof.
    ASSERT_EQ(First.GetStyle().ComputeFingerprint(), Second.GetStyle().ComputeFingerprint());
    EXPECT_NE(&First.GetStyle(), &Second.GetStyle());
    EXPECT_EQ(First.GetStyle().LinkTarget, FirstTarget);
    EXPECT_EQ(Second.GetStyle().LinkTarget, SecondTarget);
    // Each is still found again.
    Factory.SetLinkTarget(FirstTarget, true);
    // The lookup has two candidates under one fingerprint and must pick by the whole style, or the
    // second record could come back for the first target.
    EXPECT_EQ(&Factory.GetFormattingOptions().GetStyle(), &First.GetStyle());

    // Id paths are fingerprinted by their CRC-32, which "{plumless}" and "{buckeroo}" share.
    Factory.PushLevel();
    Factory.AddId("plumless");
    const HVFO_FormattingOptions OneId = Factory.GetFormattingOptions();
    // Takes the first id off again; left in place, the next path would be "{plumless}{buckeroo}",
    // which is not the colliding one.
    Factory.PopLevel();
    Factory.PushLevel();
    Factory.AddId("buckeroo");
    EXPECT_EQ(Factory.GetFormattingOptions().GetIdPath().IdPath, HVString("{buckeroo}"));
    EXPECT_EQ(OneId.GetIdPath().IdPath, HVString("{plumless}"));
    Factory.PopLevel();
}

TEST(HVFO_FormattingOptions, LocalValuesStayWithTheirElementAndLevelsRestore)
{
    FormattingTestCanvas Canvas;
    HVFO_FormattingOptionsFactory Factory(Canvas, false);
    Factory.PushLevel();   // the parent
    // The second argument of a setter says whether the value also goes to the levels inside: false
    // keeps the 7 for this element, true hands the 3 on.
    Factory.SetBlockLeftIndent(7, false);
    Factory.SetBlockRightIndent(3, true);
    const HVFO_FormattingOptions Parent = Factory.GetFormattingOptions();
    EXPECT_EQ(Parent.GetStyle().BlockLeftIndent, 7);
    EXPECT_EQ(Parent.GetStyle().BlockRightIndent, 3);

    Factory.PushLevel();   // a child without attributes
    const HVFO_FormattingOptions Child = Factory.GetFormattingOptions();
    EXPECT_EQ(Child.GetStyle().BlockLeftIndent, 0);
    EXPECT_EQ(Child.GetStyle().BlockRightIndent, 3);
    Factory.SetBlockLeftIndent(20, true);
    Factory.PopLevel();

    EXPECT_EQ(&Factory.GetFormattingOptions().GetStyle(), &Parent.GetStyle());
    Factory.PushLevel();
    // A second child starts from what the parent hands on, 0, and not from the parent's own 7 or
    // its sibling's 20.
    EXPECT_EQ(Factory.GetBlockLeftIndent(), 0);
    Factory.PopLevel();
    Factory.PopLevel();
    EXPECT_EQ(Factory.GetBlockRightIndent(), 0);
}

TEST(HVFO_FormattingOptions, EveryLevelGetsTheRecordOfItsOwnStyle)
{
    // The parent's record is current when a child begins and again when it ends; the child must still get the
    // style it inherits, whichever kind of value the parent set for itself alone.
    using Factory = HVFO_FormattingOptionsFactory;
    // Each case changes another part of the parent's style for the parent alone; the last changes
    // nothing, so there the parent and the inherited style are one and the same.
    const struct
    {
        const char* Kind;
        void (*SetLocal)(Factory&);
    } Cases[] = {
        {"length", [](Factory& F) { F.SetBlockLeftIndent(7, false); }},
        {"colour", [](Factory& F) { F.SetTextColor(HVRColor(200, 0, 0), false); }},
        {"font", [](Factory& F) { F.SetFontWeight(700, false); }},
        {"none", [](Factory&) {}},
    };
    for (const auto& Case : Cases)
    {
        FormattingTestCanvas Canvas;
        Factory F(Canvas, false);
        F.PushLevel();   // the parent
        F.SetBlockRightIndent(3, true);
        // Taken before the local setting, so it holds exactly what the children should get; after
        // SetLocal the current record is the parent's own.
        const HVFO_FormattingOptions Inherited = F.GetFormattingOptions();
        Case.SetLocal(F);
        const HVFO_FormattingOptions Parent = F.GetFormattingOptions();

        F.PushLevel();   // a child without attributes has the inherited style
        EXPECT_EQ(&F.GetFormattingOptions().GetStyle(), &Inherited.GetStyle()) << Case.Kind;
        F.PushLevel();   // a grandchild with an inherited value of its own
        F.SetBlockRightIndent(9, true);
        const HVFO_FormattingOptions Grandchild = F.GetFormattingOptions();
        // The parent's local indent of 7 or weight of 700 must not come through two levels, while
        // the grandchild's own 9 shows.
        EXPECT_EQ(Grandchild.GetStyle().BlockRightIndent, 9) << Case.Kind;
        EXPECT_EQ(Grandchild.GetStyle().BlockLeftIndent, 0) << Case.Kind;
        EXPECT_EQ(Grandchild.GetStyle().Font.GetWeight(), 400) << Case.Kind;
        F.PushLevel();   // whose child inherits it
        EXPECT_EQ(&F.GetFormattingOptions().GetStyle(), &Grandchild.GetStyle()) << Case.Kind;
        F.PopLevel();
        F.PopLevel();
        EXPECT_EQ(&F.GetFormattingOptions().GetStyle(), &Inherited.GetStyle()) << Case.Kind;
        F.PopLevel();
        EXPECT_EQ(&F.GetFormattingOptions().GetStyle(), &Parent.GetStyle()) << Case.Kind;
        F.PopLevel();
        EXPECT_EQ(F.GetFormattingOptions().GetStyle().BlockRightIndent, 0) << Case.Kind;
    }
}

TEST(HVFO_FormattingOptions, AFontSetForChildrenStaysApartFromTheElementsOwnFontChanges)
{
    // Setting the font for the element and its children leaves both styles with one changed font; a change for the
    // element alone must not reach the children, nor any change reach the parent.
    FormattingTestCanvas Canvas;
    HVFO_FormattingOptionsFactory Factory(Canvas, false);
    Factory.PushLevel();
    // The order matters: after the italic for the element alone, its font and the children's font
    // differ, so the typeface must be put into each. Copying the element's font to the children
    // would carry the italic along.
    Factory.SetFontWeight(700, true);
    Factory.SetFontItalic(true, false);
    Factory.SetFontTypeface("Arial", true);
    const HVFO_FormattingOptions::OptionsRef1Type& Own = Factory.GetFormattingOptions().GetStyle();
    EXPECT_EQ(Own.Font.GetWeight(), 700);
    EXPECT_TRUE(Own.Font.GetItalic());
    EXPECT_EQ(Own.Font.GetFaceName(), HVString("Arial"));
    Factory.PushLevel();
    const HVFO_FormattingOptions::OptionsRef1Type& Child = Factory.GetFormattingOptions().GetStyle();
    EXPECT_EQ(Child.Font.GetWeight(), 700);
    EXPECT_FALSE(Child.Font.GetItalic());
    EXPECT_EQ(Child.Font.GetFaceName(), HVString("Arial"));
    Factory.SetFontHeight(20, true);
    Factory.PopLevel();
    EXPECT_EQ(Factory.GetFormattingOptions().GetStyle().Font.GetPoints(), 12);
    Factory.PopLevel();
    const HVFO_FormattingOptions::OptionsRef1Type& After = Factory.GetFormattingOptions().GetStyle();
    EXPECT_EQ(After.Font.GetWeight(), 400);
    EXPECT_EQ(After.Font.GetFaceName(), HVString("Times New Roman"));
}

TEST(HVFO_FormattingOptions, IdPathsNestOutermostFirst)
{
    FormattingTestCanvas Canvas;
    HVFO_FormattingOptionsFactory Factory(Canvas, false);
    Factory.PushLevel();
    Factory.AddId("outer");
    EXPECT_EQ(Factory.GetFormattingOptions().GetIdPath().IdPath, HVString("{outer}"));
    Factory.PushLevel();
    Factory.AddId("inner");
    EXPECT_EQ(Factory.GetFormattingOptions().GetIdPath().IdPath, HVString("{outer}{inner}"));
    Factory.PushLevel();   // an element without an id inside the inner one
    EXPECT_EQ(Factory.GetFormattingOptions().GetIdPath().IdPath, HVString("{outer}{inner}"));
    Factory.PopLevel();
    Factory.PopLevel();
    EXPECT_EQ(Factory.GetFormattingOptions().GetIdPath().IdPath, HVString("{outer}"));
    Factory.PopLevel();
    EXPECT_EQ(Factory.GetFormattingOptions().GetIdPath().IdPath, HVString());
}

TEST(HVFO_FormattingOptions, TextExportLayoutLocksTheFont)
{
    FormattingTestCanvas Canvas;
    HVFO_FormattingOptionsFactory Factory(Canvas, true);
    Factory.PushLevel();
    Factory.SetFontTypeface("Arial", true);
    Factory.SetFontHeight(18, true);
    Factory.SetFontWeight(700, true);
    Factory.SetFontItalic(true, false);
    Factory.SetFontUnderline(true, true);
    Factory.SetLineVerticalAlignment(1, true);
    Factory.SetBlockLeftIndent(4, true);
    const HVFO_FormattingOptions::OptionsRef1Type& Style = Factory.GetFormattingOptions().GetStyle();
    EXPECT_EQ(Style.Font.GetFaceName(), HVString("Courier New"));
    EXPECT_EQ(Style.Font.GetPoints(), 10);
    EXPECT_EQ(Style.Font.GetWeight(), 400);
    EXPECT_FALSE(Style.Font.GetItalic());
    EXPECT_EQ(Style.FontUnderline, 0);
    EXPECT_EQ(Style.LineVerticalAlignment, 0);
    // Block geometry is not part of the lock: the indent still takes effect, while the font and
    // the line alignment keep their values.
    EXPECT_EQ(Style.BlockLeftIndent, 4);
}

TEST(HVFO_FormattingOptions, FewColourScreensStoreTheirNearestColours)
{
    // 255 + 200 + 200 = 655 is at least 384, so the canvas gives white as the nearest colour,
    // which differs from the pink and makes the mapping visible.
    const HVRColor Pink(255, 200, 200);
    // The mapping needs both conditions, a screen and few colours: the printer case keeps its pink
    // although the canvas reports few colours.
    const struct
    {
        int Kind;
        bool ManyColours;
        HVRColor Stored;
    } Cases[] = {
        {HVPICCanvas::dkScreen, false, FormattingTestCanvas::Nearest(Pink)},
        {HVPICCanvas::dkScreen, true, Pink},
        {HVPICCanvas::dkPrinter, false, Pink},
    };
    for (const auto& Case : Cases)
    {
        FormattingTestCanvas Canvas(Case.Kind, Case.ManyColours);
        HVFO_FormattingOptionsFactory Factory(Canvas, false);
        Factory.SetTextColor(Pink, true);
        Factory.SetBackgroundColor(Pink, true);
        Factory.SetCellTopBorderColor(Pink, true);
        const HVFO_FormattingOptions::OptionsRef1Type& Style = Factory.GetFormattingOptions().GetStyle();
        EXPECT_EQ(Style.TextColor, Case.Stored) << Case.Kind;
        EXPECT_EQ(Style.BackgroundColor, Case.Stored) << Case.Kind;
        EXPECT_EQ(Style.CellTopBorderColor, Case.Stored) << Case.Kind;
    }
}

TEST(HVFO_FormattingOptions, RecordsOutliveTheirFactory)
{
    FormattingTestCanvas Canvas;
    HVFO_FormattingOptions Kept;
    {
        HVFO_FormattingOptionsFactory Factory(Canvas, false);
        Factory.SetLinkTarget("#results", true);
        Factory.AddId("results");
        Kept = Factory.GetFormattingOptions();
    }
    const HVFO_FormattingOptions Copy = Kept;
    EXPECT_EQ(Copy.GetStyle().LinkTarget, HVString("#results"));
    EXPECT_EQ(Copy.GetIdPath().IdPath, HVString("{results}"));
    // Kept and Copy are the two holders: copying a handle adds a reference instead of a second
    // record, and the factory gave up its own references when it went.
    EXPECT_EQ(Copy.GetStyle().ReferenceCount, 2);
}

TEST(HVFO_FormattingOptions, NeverWinsOtherwiseTheLargerBreak)
{
    // Rows are the first break, columns the second. 1 wins over every other value, as in [5][1] =
    // 1; otherwise the larger number stays, as in [2][4] = 4, so the order of the two does not
    // matter.
    const int Expected[6][6] = {{0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}, {2, 1, 2, 3, 4, 5},
                                {3, 1, 3, 3, 4, 5}, {4, 1, 4, 4, 4, 5}, {5, 1, 5, 5, 5, 5}};
    for (int First = 0; First < 6; ++First)
        for (int Second = 0; Second < 6; ++Second)
            EXPECT_EQ(HVFO_CombineBlockBreaks(First, Second), Expected[First][Second]) << First << " " << Second;
}

TEST(HVFO_FormattingOptions, TheCollectorKeepsTheOrderAdded)
{
    FormattingTestCanvas Canvas;
    HVFO_FormattingOptionsFactory Factory(Canvas, false);
    HVFO_FormattingOptionsCollector Collector;
    for (int i = 0; i < 40; ++i)
    {
        // A different indent on each pass gives each handle its own style, so a swapped or
        // repeated entry would show.
        Factory.SetBlockLeftIndent(i, true);
        Collector.Add(Factory.GetFormattingOptions());
    }
    int Expected = 0;
    for (HVReadOnlyIterator<HVFO_FormattingOptions> Each = Collector.GetReadOnlyIterator(); Each.IsValid();
         Each.Advance())
        EXPECT_EQ(Each->GetStyle().BlockLeftIndent, Expected++);
    // The loop alone would also pass for a collector that lost its last entries or held none.
    EXPECT_EQ(Expected, 40);
}
