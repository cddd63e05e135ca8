/*
 * Tests how a table block works out its column widths and row heights, splits between rows and
 * draws its cells. Each test writes a small table as markup, has it parsed at 10 points without
 * block spaces, and asks the block itself for ranges, a layout, a split or a rendering. Expected
 * numbers are in millimetres, with y growing upward from the bottom of the area. Those for text
 * rest on 2 mm for a character, 1 mm for a space and 4 mm for a line.
 */
#include "lib/documents/HVFO_Block_Table.h"

#include "lib/documents/HVFO_ContentArea.h"
#include "lib/documents/HVFO_ParseDocument.h"
#include "lib/documents/HVFO_RenderObject_Line.h"

#include "HVFO_LayoutTestSupport.h"

#include <memory>
#include <string>

namespace
{
// Members are built in the order declared: parsing uses Run's context and Block points into
// Parsed, so neither may move below its user.
struct TableFixture
{
    explicit TableFixture(const std::string& Table)
        : Parsed(HVFO_ParseDocument(ReadFormattedDocument(OneSection(Table, TenPointsNoSpaces)), Run.Context)),
          Block(dynamic_cast<HVFO_Block_Table*>(Parsed.GetSection(0).GetBlockStream().GetBlock(0)))
    {
        // A fatal assertion returns and so cannot stand in a constructor; a first block that is no
        // table gives null and is reported here.
        EXPECT_NE(Block, nullptr);
    }

    LayoutRun Run;
    HVFO_ParsedDocument Parsed;
    HVFO_Block_Table* Block;
};

// One cell to a row, its text r1, r2 and so on telling the rows apart. The attributes go into the
// tag as they are, quotes included.
std::string Rows(int Count, const char* CellAttributes)
{
    std::string Text;
    for (int i = 1; i <= Count; ++i)
        Text += std::string("<hvfo_row><hvfo_flowcell ") + CellAttributes + ">r" + std::to_string(i) +
                "</hvfo_flowcell></hvfo_row>";
    return Text;
}

// The rows of the two parts of a split at Height, or 0 and 0 when the table does not split.
std::pair<int, int> SplitRows(const std::string& Table, double Height)
{
    TableFixture Fixture(Table);
    HVFO_Block* First = nullptr;
    HVFO_Block* Second = nullptr;
    if (not Fixture.Block->TrySplit(100, Height, First, Second))
        return {0, 0};
    // After a successful split the caller owns both parts.
    std::unique_ptr<HVFO_Block> FirstPart(First);
    std::unique_ptr<HVFO_Block> SecondPart(Second);
    return {static_cast<HVFO_Block_Table*>(First)->GetNumRows(), static_cast<HVFO_Block_Table*>(Second)->GetNumRows()};
}
} // namespace

TEST(HVFO_Block_Table, ColumnLimitsComeFromTheCellsAndTheirSizes)
{
    // Content 40 to 100 mm in a cell over two columns with margins of 5 + 5: each column 25 to 55 mm.
    TableFixture Spanning("<hvfo_table><hvfo_row><hvfo_flowcell columnspan='2'>aaaaaaaaaaaaaaaaaaaa "
                          "aaaaaaaaaaaaaaaaaaaa aaaaaaaaa</hvfo_flowcell></hvfo_row></hvfo_table>");
    // Called for its effect: the column limits are worked out along with the table's range.
    Spanning.Block->GetWidthRange();
    for (int Column = 0; Column < 2; ++Column)
    {
        EXPECT_NEAR(Spanning.Block->GetColumn(Column).WidthLimits.Min, 25, 1e-6);
        EXPECT_NEAR(Spanning.Block->GetColumn(Column).WidthLimits.Max, 55, 1e-6);
    }
    // A fixed width ignores the content, margins included.
    TableFixture Fixed("<hvfo_table><hvfo_row><hvfo_flowcell width='30 mm'>aaaaaaaaaaaaaaaaaaaa</hvfo_flowcell>"
                       "</hvfo_row></hvfo_table>");
    // The 20 characters alone would need 40 mm.
    EXPECT_DOUBLE_EQ(Fixed.Block->GetWidthRange().Min, 30);
    EXPECT_DOUBLE_EQ(Fixed.Block->GetWidthRange().Max, 30);
}

TEST(HVFO_Block_Table, ExtraWidthGoesToTheColumnsByTheirFlexibility)
{
    struct Case
    {
        double Width;
        double First;
        double Second;
    };
    // The minimums add up to 100 and the maximums to 200. At 150 the extra 50 is shared evenly, as
    // both columns can grow by 50: 40 + 25 and 60 + 25. At 300 both stop at their maximum; at 50
    // neither goes below its minimum.
    for (const Case& C : {Case{150, 65, 85}, Case{300, 90, 110}, Case{50, 40, 60}})
    {
        TableFixture Fixture("<hvfo_table><hvfo_row><hvfo_flowcell min_width='40 mm' max_width='90 mm'>a"
                             "</hvfo_flowcell><hvfo_flowcell min_width='60 mm' max_width='110 mm'>b</hvfo_flowcell>"
                             "</hvfo_row></hvfo_table>");
        Fixture.Block->Layout(C.Width);
        EXPECT_DOUBLE_EQ(Fixture.Block->GetColumn(0).Width, C.First) << C.Width;
        EXPECT_DOUBLE_EQ(Fixture.Block->GetColumn(1).Width, C.Second) << C.Width;
    }
}

TEST(HVFO_Block_Table, TheLeastStretchableCellCapsItsRow)
{
    TableFixture Fixture("<hvfo_table><hvfo_row><hvfo_flowcell height='10 mm'>a</hvfo_flowcell>"
                         "<hvfo_flowcell min_height='5 mm' max_height='40 mm'>b</hvfo_flowcell></hvfo_row>"
                         "</hvfo_table>");
    // The first cell is fixed at 10, so the row neither shrinks to the second cell's 5 nor
    // stretches to its 40.
    const HVFO_Range Height = Fixture.Block->GetHeightRange(100);
    EXPECT_DOUBLE_EQ(Height.Min, 10);
    EXPECT_DOUBLE_EQ(Height.Max, 10);
}

TEST(HVFO_Block_Table, TablesSplitBetweenRowsKeepingThreeOnEachSide)
{
    const std::string SixRows = "<hvfo_table>" + Rows(6, "height='10 mm'") + "</hvfo_table>";
    EXPECT_EQ(SplitRows(SixRows, 35), std::make_pair(3, 3));
    // Four rows would fit but leave only two, so the fourth moves to the second part.
    EXPECT_EQ(SplitRows(SixRows, 45), std::make_pair(3, 3));
    // Only two rows fit, one short of the three needed.
    EXPECT_EQ(SplitRows(SixRows, 25), std::make_pair(0, 0));
    // Three rows fit, but two would be left.
    EXPECT_EQ(SplitRows("<hvfo_table>" + Rows(5, "height='10 mm'") + "</hvfo_table>", 35), std::make_pair(0, 0));
    const std::string TenRows = "<hvfo_table>" + Rows(10, "height='10 mm'") + "</hvfo_table>";
    EXPECT_EQ(SplitRows(TenRows, 35), std::make_pair(3, 7));
}

TEST(HVFO_Block_Table, ThePartsOfASplitDrawTheirOwnRows)
{
    TableFixture Fixture("<hvfo_table cell_margin='0 mm'>" + Rows(8, "height='10 mm'") + "</hvfo_table>");
    HVFO_Block* First = nullptr;
    HVFO_Block* Second = nullptr;
    ASSERT_TRUE(Fixture.Block->TrySplit(100, 45, First, Second));
    std::unique_ptr<HVFO_Block> FirstPart(First);
    std::unique_ptr<HVFO_Block> SecondPart(Second);
    // The rest is split again, as on the next page.
    HVFO_Block* Third = nullptr;
    HVFO_Block* Fourth = nullptr;
    EXPECT_DOUBLE_EQ(Second->GetHeightRange(100).Min, 40);
    // Two of the four rows fit into 25, so no parts come out and Second is still drawn whole
    // below.
    EXPECT_FALSE(Second->TrySplit(100, 25, Third, Fourth));
    HVFO_ContentArea Top(nullptr, HVRectangleDouble(0, 0, 100, 40), 0);
    First->Render(Top);
    // A word's y is the bottom of its line: r1 is at 40 - 4, and each further row lies 10 lower.
    EXPECT_EQ(WordsOfArea(Top), "r1(0,36) r2(0,26) r3(0,16) r4(0,6)");
    HVFO_ContentArea Bottom(nullptr, HVRectangleDouble(0, 0, 100, 40), 0);
    Second->Render(Bottom);
    EXPECT_EQ(WordsOfArea(Bottom), "r5(0,36) r6(0,26) r7(0,16) r8(0,6)");
}

TEST(HVFO_Block_Table, CellsDrawTheirContentWithinMarginsAndBordersOverIt)
{
    struct Case
    {
        const char* Thickness;
        size_t Borders;
    };
    for (const Case& C : {Case{"0.5 mm", 12}, Case{"0 mm", 0}})
    {
        TableFixture Fixture(std::string("<hvfo_table cell_margin='1 mm' cell_border_thickness='") + C.Thickness +
                             "'><hvfo_row><hvfo_flowcell>aa</hvfo_flowcell><hvfo_flowcell>b</hvfo_flowcell></hvfo_row>"
                             "<hvfo_row><hvfo_flowcell>c</hvfo_flowcell></hvfo_row></hvfo_table>");
        EXPECT_EQ(Fixture.Block->GetNumColumns(), 2);
        // The second row has one cell, so its place in the second column is empty.
        EXPECT_EQ(Fixture.Block->GetCell(1, 1), nullptr);
        // Columns of 6 and 4 mm, rows of 6 mm: content 4 mm and 1 mm margins.
        const HVFO_Range Width = Fixture.Block->GetWidthRange();
        EXPECT_NEAR(Width.Min, 10, 1e-6);
        HVFO_ContentArea Area(nullptr, HVRectangleDouble(0, 0, 10, Fixture.Block->GetHeightRange(10).Min), 0);
        Fixture.Block->Render(Area);
        // The same for both thicknesses: borders take no room from the content. The table is 12
        // high, so the first row's text is at 6 + 1, and b is at x = 6 + 1.
        EXPECT_EQ(WordsOfArea(Area), "aa(1,7) b(7,7) c(1,1)");
        const auto Borders = RenderObjectsIn<HVFO_RenderObject_Line>(Area);
        // Four lines for each of the three cells make 12; a thickness of zero draws none.
        EXPECT_EQ(Borders.size(), C.Borders) << C.Thickness;
        for (const auto& Border : Borders)
            EXPECT_DOUBLE_EQ(Border.first->GetWidth(), 0.5);
    }
}
