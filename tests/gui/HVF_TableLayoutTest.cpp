// Table layout: growing to include a cell, replacing cell glyphs, merging alignment and spacing over five levels,
// row and column requirements, and glyphs kept at their natural size and aligned inside their cells.
#include "lib/gui/HVF_TableLayout.h"

#include "lib/gui/HVF_Metrics.h"

#include "tests/gui/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr long U = HVFUnboundedLength;

class TableLayoutTest : public ::testing::Test
{
protected:
    // The default spacings come from the size metrics.
    static void SetUpTestSuite() { HVFRefreshMetrics(); }
};

TEST_F(TableLayoutTest, NewTableIsEmptyWhateverItsCapacity)
{
    // The two numbers only reserve room. Rows and columns come into being when a cell is set.
    auto* Table = new TableLayoutGlyph(5, 7);
    LayoutHost Host(Table);
    Host.LayOut(100, 100);
    EXPECT_EQ(0, Table->GetNumRows());
    EXPECT_EQ(0, Table->GetNumColumns());
    EXPECT_EQ(HVFDesiredSize(), Table->GetDesiredSize());
}

TEST_F(TableLayoutTest, SettingACellGrowsTheTableAndEmptyCellsRequireTheirSpacing)
{
    auto* Table = new TableLayoutGlyph(0, 0);
    auto* Cell = new SizedGlyph({30, 10});
    // Row and column count from 0, so cell (2, 3) makes three rows and four columns. The cells
    // created on the way hold no glyph.
    Table->SetCellGlyph(2, 3, Cell);
    EXPECT_EQ(3, Table->GetNumRows());
    EXPECT_EQ(4, Table->GetNumColumns());
    EXPECT_EQ(Cell, Table->GetCellGlyph(2, 3));
    EXPECT_EQ(nullptr, Table->GetCellGlyph(0, 0));
    LayoutHost Host(Table);
    Host.LayOut(200, 100);
    // Three columns of 16 and one of 30 + 16; two rows of 8 and one of 10 + 8; empty cells make them rigid.
    EXPECT_EQ(HVFDesiredSize(HVFPoint(94, 34), HVFPoint(94, 34), HVFPoint(94, 34)), Table->GetDesiredSize());
}

TEST_F(TableLayoutTest, ReplacingACellGlyphDestroysTheOldOne)
{
    auto* Table = new TableLayoutGlyph(1, 1);
    LayoutHost Host(Table);
    bool OldDestroyed = false;
    auto* Old = new SizedGlyph({10, 10});
    Old->Destroyed = &OldDestroyed;
    Table->SetCellGlyph(0, 0, Old);
    // Putting the same glyph in again keeps it.
    Table->SetCellGlyph(0, 0, Old);
    EXPECT_FALSE(OldDestroyed);
    // Setting the same glyph twice must neither delete it nor link it a second time.
    EXPECT_EQ(1, Table->CountNumberOfChildren());
    auto* New = new SizedGlyph({10, 10});
    Table->SetCellGlyph(0, 0, New);
    EXPECT_TRUE(OldDestroyed);
    EXPECT_EQ(New, Table->GetFirstChild());
    // A null glyph empties the cell and takes New out of the table's children.
    Table->SetCellGlyph(0, 0, nullptr);
    EXPECT_EQ(0, Table->CountNumberOfChildren());
}

TEST_F(TableLayoutTest, EachLevelOverridesOnlyTheFieldsItSets)
{
    auto* Table = new TableLayoutGlyph(2, 2);
    LayoutHost Host(Table);
    // The capacity alone leaves the table empty. Filling the last cell gives it the two rows and
    // columns whose settings are changed below.
    Table->SetCellGlyph(1, 1, new SizedGlyph({1, 1}));
    Table->AccessTableInfo().TopSpacing = 1;
    // Column 1 and row 1 meet in cell (1, 1) and disagree on the horizontal alignment only. That
    // shows both the precedence and that a field the row leaves unset falls through to the column.
    Table->AccessColumnInfo(1).HorizontalAlignment = 2;
    Table->AccessColumnInfo(1).VerticalAlignment = 2;
    Table->AccessRowInfo(1).HorizontalAlignment = 1;
    Table->AccessRowInfo(1).TopSpacing = 3;

    const TableLayoutGlyph::InfoStruct Cell = Table->GetEffectiveCellInfo(1, 1);
    EXPECT_EQ(1, Cell.HorizontalAlignment);  // row over column
    EXPECT_EQ(2, Cell.VerticalAlignment);    // column, the row leaves it
    EXPECT_EQ(3, Cell.TopSpacing);           // row over table
    EXPECT_EQ(4, Cell.BottomSpacing);        // defaults
    EXPECT_EQ(8, Cell.LeftSpacing);
    EXPECT_EQ(8, Cell.RightSpacing);
    const TableLayoutGlyph::InfoStruct Other = Table->GetEffectiveCellInfo(0, 0);
    // Cell (0, 0) lies outside row 1 and column 1, so it sees only the table's top spacing of 1
    // over the defaults.
    EXPECT_EQ(0, Other.HorizontalAlignment);
    EXPECT_EQ(1, Other.TopSpacing);
}

TEST_F(TableLayoutTest, LabelInputRowsAreCentredAndTight)
{
    auto* Table = new TableLayoutGlyph(1, 1, TableLayoutGlyph::LabelInputRows);
    LayoutHost Host(Table);
    // Setting a null glyph still creates the cell, so there is a cell (0, 0) to ask about.
    Table->SetCellGlyph(0, 0, nullptr);
    const TableLayoutGlyph::InfoStruct Cell = Table->GetEffectiveCellInfo(0, 0);
    EXPECT_EQ(1, Cell.VerticalAlignment);
    EXPECT_EQ(0, Cell.LeftSpacing);
    EXPECT_EQ(0, Cell.RightSpacing);
    // The style removes the spacing at the sides only; the one above stays at its default of 4.
    EXPECT_EQ(4, Cell.TopSpacing);
}

TEST_F(TableLayoutTest, RowTakesTheSmallestMaximumButNeverBelowItsNatural)
{
    struct
    {
        // The second glyph's maximum height, before the row's spacing of 4 above and 4 below is
        // added. 17 gives 25, which becomes the row's maximum. 7 gives 15, less than the natural
        // height of 18 that the first glyph needs, so the maximum is raised to 18.
        long SecondMaximum;
        HVFDesiredSize Expected;
    } Cases[] = {
        // Cell requirements, spacing included: naturals 18 and 12, maxima unbounded and 25 (or 15).
        {17, HVFDesiredSize(HVFPoint(0, 18), HVFPoint(0, 8), HVFPoint(0, 25))},
        {7, HVFDesiredSize(HVFPoint(0, 18), HVFPoint(0, 8), HVFPoint(0, 18))},
    };
    for (const auto& C : Cases)
    {
        auto* Table = new TableLayoutGlyph(1, 2);
        LayoutHost Host(Table);
        // Without side spacing both columns are 0 wide, and the expected sizes show the row's
        // height alone.
        Table->AccessTableInfo().LeftSpacing = 0;
        Table->AccessTableInfo().RightSpacing = 0;
        Table->SetCellGlyph(0, 0, new SizedGlyph({0, 10}, {0, 0}, {0, U}));
        Table->SetCellGlyph(0, 1, new SizedGlyph({0, 4}, {0, 0}, {0, C.SecondMaximum}));
        Host.LayOut(10, 30);
        EXPECT_EQ(C.Expected, Table->GetDesiredSize());
    }
}

TEST_F(TableLayoutTest, GlyphKeepsItsNaturalSizeAlignedInItsCell)
{
    struct
    {
        // The glyph gets its position from the space left over. Of 60 x 20, the spacing leaves 44
        // x 12, so a 30 x 10 glyph has 14 x 2 to spare. Start puts it at (8, 4), centre adds half
        // of that for (15, 5), and end adds all of it for (22, 6).
        int HorizontalAlignment, VerticalAlignment;
        HVFRectangle Expected;
    } Cases[] = {
        {0, 0, HVFRectangle(8, 4, 30, 10)},
        {1, 1, HVFRectangle(15, 5, 30, 10)},
        {2, 2, HVFRectangle(22, 6, 30, 10)},
    };
    for (const auto& C : Cases)
    {
        auto* Table = new TableLayoutGlyph(1, 1);
        LayoutHost Host(Table);
        auto* Cell = new SizedGlyph({30, 10}, {0, 0}, {U, U});
        Table->SetCellGlyph(0, 0, Cell);
        // The column supplies one direction and the row the other, so the cell's alignment is
        // merged from two levels.
        Table->AccessColumnInfo(0).HorizontalAlignment = C.HorizontalAlignment;
        Table->AccessRowInfo(0).VerticalAlignment = C.VerticalAlignment;
        // The cell is stretched to 60 x 20: the glyph is not.
        Host.LayOut(60, 20);
        EXPECT_EQ(C.Expected, Cell->GetBoundingBox());
    }
}

TEST_F(TableLayoutTest, GlyphWiderThanItsCellTakesTheCellWidth)
{
    for (int Alignment = 0; Alignment < 3; ++Alignment)
    {
        auto* Table = new TableLayoutGlyph(1, 2);
        LayoutHost Host(Table);
        // The minimum width of 24 lets this column shrink, while the 10 x 10 glyph beside it keeps
        // its column at 26 with spacing. Of the 82 pixels, 56 are therefore left here.
        auto* Wide = new SizedGlyph({50, 10}, {24, 10}, {50, 10});
        Table->SetCellGlyph(0, 0, new SizedGlyph({10, 10}));
        Table->SetCellGlyph(0, 1, Wide);
        Table->AccessColumnInfo(1).HorizontalAlignment = Alignment;
        // Column 1 needs 66 but gets 56: 40 after spacing.
        Host.LayOut(82, 18);
        // The glyph starts at 26 + 8 = 34 and fills the 40 pixels, less than its natural 50. With
        // no space to spare, all three alignments must give the same box.
        EXPECT_EQ(HVFRectangle(34, 4, 40, 10), Wide->GetBoundingBox()) << Alignment;
    }
}

} // namespace
