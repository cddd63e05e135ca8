// Glue, the null drawable glyph, margins and desired-size modification: stored sizes that survive re-layouts and
// changes while marked not computed, glue sharing a row's spare width, margins round a child, and the flags that
// replace parts of a child's desired size.
#include "lib/gui/HVF_Glue.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_DesiredSizeModificationGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include "tests/gdi/GdiTestSupport.h"
#include "tests/gui/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_Exception.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

namespace {

// Used in expected maxima as an ordinary number: the margin test adds to it and expects U + 16.
constexpr long U = HVFUnboundedLength;

// The order is natural, minimum, maximum, the same as in the three-argument glue constructor:
// HorizontalGlueGlyph(5, 2, 9) gives widths 5, 2 and 9.
HVFDesiredSize Size(HVFPoint Natural, HVFPoint Minimum, HVFPoint Maximum)
{
    return HVFDesiredSize(Natural, Minimum, Maximum);
}

// A single length fixes all three values along the glue's own direction, and no length gives 0
// that may stretch without limit. Across that direction the glue asks for 0 and accepts any
// length.
TEST(Glue, ReportsItsStoredSizeAfterEveryRelayout)
{
    struct
    {
        Glyph* Glue;
        HVFDesiredSize Expected;
    } Cases[] = {
        {new HorizontalGlueGlyph(), Size({0, 0}, {0, 0}, {U, U})},
        {new HorizontalGlueGlyph(12), Size({12, 0}, {12, 0}, {12, U})},
        {new HorizontalGlueGlyph(5, 2, 9), Size({5, 0}, {2, 0}, {9, U})},
        {new VerticalGlueGlyph(), Size({0, 0}, {0, 0}, {U, U})},
        {new VerticalGlueGlyph(7), Size({0, 7}, {0, 7}, {U, 7})},
    };
    for (const auto& C : Cases)
    {
        LayoutHost Host(C.Glue);
        Host.LayOut(30, 30);
        EXPECT_EQ(C.Expected, C.Glue->GetDesiredSize());
        // Marking turns the natural width into its bit complement, so 12 becomes -13. The second
        // layout has to bring the stored value back, and its other box size must not leak into the
        // result.
        C.Glue->MarkDesiredSizeInvalid();
        Host.LayOut(40, 40);
        EXPECT_EQ(C.Expected, C.Glue->GetDesiredSize());
    }
}

// The three glyphs take 60 of 101 pixels, which leaves 41 for two glues. The odd pixel goes to the
// first one: Middle starts at 20 + 21 = 41 and ends at 61, and Right starts at 61 + 20 = 81.
TEST(Glue, StretchableGlueTakesTheSpareWidthBetweenFixedGlyphs)
{
    auto* Row = new RowGlyph();
    auto* Left = new SizedGlyph({20, 10});
    auto* Middle = new SizedGlyph({20, 10});
    auto* Right = new SizedGlyph({20, 10});
    Row->Append(Left);
    Row->Append(new HorizontalGlueGlyph());
    Row->Append(Middle);
    Row->Append(new HorizontalGlueGlyph());
    Row->Append(Right);
    LayoutHost Host(Row);
    Host.LayOut(101, 10);
    EXPECT_EQ(0, Left->GetBoundingBox().Origin.X);
    EXPECT_EQ(41, Middle->GetBoundingBox().Origin.X);
    EXPECT_EQ(81, Right->GetBoundingBox().Origin.X);
}

TEST(NullDrawableGlyph, IsOnePixelNaturallyAndFillsItsBoxWithTheBackground)
{
    HVFRefreshMetrics();
    auto* Filler = new NullDrawableGlyph();
    LayoutHost Host(Filler);
    Host.LayOut(6, 4);
    EXPECT_EQ(Size({1, 1}, {0, 0}, {U, U}), Filler->GetDesiredSize());

    // The bitmap is larger than the 6 by 4 box and has a colour of its own, so painting past the
    // box would show.
    MemoryCanvas Target(8, 6, HVRColor(1, 2, 3));
    HVFCanvas Canvas(Target.Get(), nullptr, false);
    Filler->Paint(Canvas);
    const HVRColor Background = HVFGetColorMetric(cmDefaultBackground);
    // The box covers x 0 to 5 and y 0 to 3. The first two pixels are its opposite corners, the
    // last two lie just beyond its right and bottom edges.
    EXPECT_EQ(Background, Target.Pixel(0, 0));
    EXPECT_EQ(Background, Target.Pixel(5, 3));
    EXPECT_EQ(HVRColor(1, 2, 3), Target.Pixel(6, 3));
    EXPECT_EQ(HVRColor(1, 2, 3), Target.Pixel(5, 4));
}

TEST(NullDrawableGlyph, SettersKeepTheSizeMarkedUntilItIsComputed)
{
    HVFRefreshMetrics();
    auto* Filler = new NullDrawableGlyph();
    LayoutHost Host(Filler);
    Host.LayOut(6, 4);
    Filler->MarkDesiredSizeInvalid();
    // The natural width also carries the mark, so a width set now must come out of the next
    // computation as 30 and not as its complement, -31. The minimum is left alone and stays 0.
    Filler->SetNaturalWidth(30);
    Filler->SetNaturalHeight(20);
    Filler->SetMaximumWidth(40);
    Filler->SetMaximumHeight(50);
    Host.LayOut(6, 4);
    EXPECT_EQ(Size({30, 20}, {0, 0}, {40, 50}), Filler->GetDesiredSize());
}

// The point gives the margin on both sides of each axis, so widths grow by 16 and heights by 8. An
// unbounded maximum gets no special treatment and becomes U + 16.
TEST(MarginGlyph, AddsTheMarginsAndPlacesTheChildInside)
{
    auto* Child = new SizedGlyph({100, 20}, {50, 10}, {U, 30});
    auto* Margin = new MarginGlyph(Child, HVFPoint(8, 4));
    LayoutHost Host(Margin);
    Host.LayOut(200, 50);
    EXPECT_EQ(Size({116, 28}, {66, 18}, {U + 16, 38}), Margin->GetDesiredSize());
    // The child gets the whole inside, 200 - 16 by 50 - 8, even though 42 is more than its maximum
    // height of 30.
    EXPECT_EQ(HVFRectangle(8, 4, 184, 42), Child->GetBoundingBox());
    // Smaller than the margins: the child shrinks to nothing at the margins' corner.
    Host.LayOut(10, 5);
    // 10 - 16 and 5 - 8 are negative; the lengths are cut off at 0.
    EXPECT_EQ(HVFRectangle(8, 4, 0, 0), Child->GetBoundingBox());
}

TEST(MarginGlyph, TakesEachSideOnItsOwn)
{
    auto* Child = new SizedGlyph({10, 10});
    // The order is top, bottom, left, right: the width is 10 + 3 + 4 = 17, the height 10 + 1 + 2 =
    // 13, and the child starts at (3, 1).
    auto* Margin = new MarginGlyph(Child, 1, 2, 3, 4);
    LayoutHost Host(Margin);
    Host.LayOut(17, 13);
    EXPECT_EQ(HVFPoint(17, 13), Margin->GetDesiredSize().Natural);
    EXPECT_EQ(HVFRectangle(3, 1, 10, 10), Child->GetBoundingBox());
    auto* Child2 = new SizedGlyph({10, 10});
    // With two numbers the vertical margin comes first, the reverse of the HVFPoint form, where X
    // is the horizontal one.
    LayoutHost Host2(new MarginGlyph(Child2, 2, 5));
    Host2.LayOut(20, 14);
    EXPECT_EQ(HVFRectangle(5, 2, 10, 10), Child2->GetBoundingBox());
}

TEST(MarginGlyph, ChildUnlinkedFromOutsideIsReportedNotFollowed)
{
    const ExpectedAssertions AssertionsUnderTest;
    auto* Child = new SizedGlyph({10, 10});
    auto* Margin = new MarginGlyph(Child, 1, 1);
    auto* Modification = new DesiredSizeModificationGlyph(new SizedGlyph({10, 10}), 0);
    auto* Column = new ColumnGlyph();
    Column->Append(Margin);
    Column->Append(Modification);
    LayoutHost Host(Column);
    // RemoveChild only unlinks, so the test deletes the child itself, while DeleteAllChildren
    // below also destroys. Both ways of losing the child must end in an exception when the size is
    // computed.
    Margin->RemoveChild(Child);
    delete Child;
    Modification->DeleteAllChildren();
    EXPECT_THROW(Margin->ComputeDesiredSize(), HVException);
    EXPECT_THROW(Modification->ComputeDesiredSize(), HVException);
}

// Lengths without a flag pass through from the child unchanged. Each row lists the flags and the
// complete size expected, so a flag that touched another length would fail too.
TEST(DesiredSizeModificationGlyph, ReplacesTheChosenLengths)
{
    using G = DesiredSizeModificationGlyph;
    // The child: natural 40 x 20, minimum 10 x 5, maximum 100 x 60.
    struct
    {
        int Flags;
        HVFDesiredSize Expected;
    } Cases[] = {
        {0, Size({40, 20}, {10, 5}, {100, 60})},
        // No stretching either way.
        {G::MaximumWidthIsChildNatural | G::MaximumHeightIsChildNatural, Size({40, 20}, {10, 5}, {40, 20})},
        // Shrinks to nothing both ways.
        {G::MinimumWidthIsZero | G::MinimumHeightIsZero, Size({40, 20}, {0, 0}, {100, 60})},
        {G::MaximumWidthIsUnbounded, Size({40, 20}, {10, 5}, {U, 60})},
        {G::MinimumWidthIsChildNatural | G::MinimumHeightIsChildNatural, Size({40, 20}, {40, 20}, {100, 60})},
        {G::MaximumHeightIsUnbounded, Size({40, 20}, {10, 5}, {100, U})},
        // The child's natural wins over zero and over keeping the own value.
        {G::MinimumWidthIsChildNatural | G::MinimumWidthIsZero | G::KeepOwnMinimumWidth,
         Size({40, 20}, {40, 5}, {100, 60})},
        // Own values are every length 1 until set.
        {G::KeepOwnMinimumWidth | G::KeepOwnMinimumHeight, Size({40, 20}, {1, 1}, {100, 60})},
    };
    for (const auto& C : Cases)
    {
        auto* Child = new SizedGlyph({40, 20}, {10, 5}, {100, 60});
        auto* Modification = new DesiredSizeModificationGlyph(Child, C.Flags);
        LayoutHost Host(Modification);
        Host.LayOut(70, 30);
        EXPECT_EQ(C.Expected, Modification->GetDesiredSize()) << C.Flags;
        // The flags change only the size reported to the parent. The child fills the whole 70 by
        // 30 box even in the row where the maximum is 40 by 20.
        EXPECT_EQ(HVFRectangle(0, 0, 70, 30), Child->GetBoundingBox());
    }
}

TEST(DesiredSizeModificationGlyph, OwnValuesSetWhileMarkedAreUsedByTheNextComputation)
{
    const ExpectedAssertions AssertionsUnderTest;
    using G = DesiredSizeModificationGlyph;
    auto* Child = new SizedGlyph({40, 20}, {10, 5}, {100, 60});
    // With all six flags set, nothing of the child's size is used.
    auto* Modification = new DesiredSizeModificationGlyph(
        Child, G::KeepOwnMinimumWidth | G::KeepOwnNaturalWidth | G::KeepOwnMaximumWidth | G::KeepOwnMinimumHeight |
                   G::KeepOwnNaturalHeight | G::KeepOwnMaximumHeight);
    // A new glyph counts as not computed, so these setters already run on a marked size.
    // SetFixedWidth makes the natural, minimum and maximum width 25; SetHeight takes them in that
    // order.
    Modification->SetFixedWidth(25);
    Modification->SetHeight(8, 6, 9);
    LayoutHost Host(Modification);
    Host.LayOut(70, 30);
    EXPECT_EQ(Size({25, 8}, {25, 6}, {25, 9}), Modification->GetDesiredSize());

    Modification->MarkDesiredSizeInvalid();
    Modification->SetWidth(30, 20, 50);
    // Only the natural and maximum height change here; the minimum of 6 from the earlier SetHeight
    // must survive into the second result.
    Modification->SetNaturalHeight(7);
    Modification->SetMaximumHeight(12);
    // Still marked: reading it fails until it is computed again.
    EXPECT_THROW(Modification->GetDesiredSize(), HVException);
    Host.LayOut(70, 30);
    EXPECT_EQ(Size({30, 7}, {20, 6}, {50, 12}), Modification->GetDesiredSize());
}

} // namespace
