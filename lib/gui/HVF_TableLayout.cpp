/*
 * Lays out glyphs in a grid whose rows and columns fit their most demanding cells. The table's
 * counts grow with the highest row and column touched, not with the room reserved. Measuring and
 * placing start from the same row and column requirements, worked out afresh from the cells'
 * desired sizes and merged spacing: ComputeDesiredSize adds them up, while Layout divides the
 * bounding box by them and aligns each glyph in its cell. A changed cell or spacing record
 * therefore shows only after the next re-layout.
 */
#include "lib/gui/HVF_TableLayout.h"

#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_SizeDistribution.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

void TableLayoutGlyph::InfoStruct::Apply(const InfoStruct& Other)
{
    // Alignment and spacing need different not-set values, since 3 is an ordinary spacing in
    // pixels.
    auto Take = [](int& Field, int Value, int NotSet) {
        if (Value != NotSet)
            Field = Value;
    };
    Take(HorizontalAlignment, Other.HorizontalAlignment, NotSetAlignment);
    Take(VerticalAlignment, Other.VerticalAlignment, NotSetAlignment);
    Take(TopSpacing, Other.TopSpacing, NotSetSpacing);
    Take(BottomSpacing, Other.BottomSpacing, NotSetSpacing);
    Take(LeftSpacing, Other.LeftSpacing, NotSetSpacing);
    Take(RightSpacing, Other.RightSpacing, NotSetSpacing);
}

TableLayoutGlyph::TableLayoutGlyph(int aNumRows, int aNumColumns, int Options)
    : Columns(aNumColumns), Rows(aNumRows), Cells(aNumRows, aNumColumns)
{
    if (Options & LabelInputRows)
    {
        // Set at the table level only, so a column, row or cell can still override these fields.
        TableInfo.VerticalAlignment = HVFAlignCenter;
        TableInfo.LeftSpacing = 0;
        TableInfo.RightSpacing = 0;
    }
}

TableLayoutGlyph::~TableLayoutGlyph() = default;

const TableLayoutGlyph::InfoStruct& TableLayoutGlyph::GetDefaultCellInfo()
{
    // Built on the first call and kept. Constructing a table does not read the metrics; the first
    // merge of a cell's record does.
    static const InfoStruct Defaults = [] {
        InfoStruct Info;
        Info.HorizontalAlignment = HVFAlignStart;
        Info.VerticalAlignment = HVFAlignStart;
        Info.TopSpacing = Info.BottomSpacing = int(HVFGetSizeMetric(smSpacing4).Y);
        Info.LeftSpacing = Info.RightSpacing = int(HVFGetSizeMetric(smSpacing8).X);
        return Info;
    }();
    return Defaults;
}

// Counts and capacity are separate. Touching row 4 of a table with room for 4 rows resizes the row
// records to 10 but makes NumRows 5; the other five are spare room that the layout loops do not
// visit.
void TableLayoutGlyph::GrowToInclude(int Row, int Column)
{
    if (Row < NumRows and Column < NumColumns)
        return;
    if (Column >= Columns.GetLength())
        Columns.Resize(2 * (Column + 1));
    if (Row >= Rows.GetLength())
        Rows.Resize(2 * (Row + 1));
    NumRows = std::max(NumRows, Row + 1);
    NumColumns = std::max(NumColumns, Column + 1);
    // A dimension that is still large enough keeps its capacity. The other gets twice the count
    // now needed, so adding rows one by one does not resize every time.
    if (Cells.GetNI() < NumRows or Cells.GetNJ() < NumColumns)
        Cells.Resize(Cells.GetNI() < NumRows ? 2 * NumRows : Cells.GetNI(),
                     Cells.GetNJ() < NumColumns ? 2 * NumColumns : Cells.GetNJ());
}

void TableLayoutGlyph::SetCellGlyph(int Row, int Column, Glyph* aGlyph)
{
    GrowToInclude(Row, Column);
    // Taken after the growth, because a resize may move the cells and leave an earlier reference
    // dangling.
    CellInfoStruct& Cell = Cells(Row, Column);
    // Putting a cell's glyph into the same cell again must not destroy it.
    if (Cell.CellGlyph == aGlyph)
        return;
    if (Cell.CellGlyph)
        DeleteChild(Cell.CellGlyph);
    if (aGlyph)
        AddChild(aGlyph, true);
    Cell.CellGlyph = aGlyph;
}

Glyph* TableLayoutGlyph::GetCellGlyph(int Row, int Column) const
{
    // Asking does not grow the table: a position beyond the counts reads as empty, even where room
    // is reserved.
    return Row < NumRows and Column < NumColumns ? Cells(Row, Column).CellGlyph : nullptr;
}

TableLayoutGlyph::ColumnInfoStruct& TableLayoutGlyph::AccessColumnInfo(int Column)
{
    // Including column 3 means including cell (0, 3), so a table without rows gets its first one
    // here.
    GrowToInclude(0, Column);
    return Columns[Column];
}

TableLayoutGlyph::RowInfoStruct& TableLayoutGlyph::AccessRowInfo(int Row)
{
    GrowToInclude(Row, 0);
    return Rows[Row];
}

TableLayoutGlyph::InfoStruct TableLayoutGlyph::GetEffectiveCellInfo(int Row, int Column) const
{
    // Applied from the most general level to the most specific, so the last one that sets a field
    // wins. A left spacing of 8 by default, 0 from the table, 12 from the column and unset in row
    // and cell comes out as 12.
    InfoStruct Info = GetDefaultCellInfo();
    Info.Apply(TableInfo);
    Info.Apply(Columns[Column]);
    Info.Apply(Rows[Row]);
    Info.Apply(Cells(Row, Column));
    return Info;
}

TableLayoutGlyph::Requirements TableLayoutGlyph::ComputeRowAndColumnSizes() const
{
    Requirements R{HVArray<long>(NumRows, 0),           HVArray<long>(NumRows, 0),
                   HVArray<long>(NumRows, HVFUnboundedLength), HVArray<long>(NumColumns, 0),
                   HVArray<long>(NumColumns, 0),        HVArray<long>(NumColumns, HVFUnboundedLength)};
    for (int i = 0; i < NumRows; ++i)
        for (int j = 0; j < NumColumns; ++j)
        {
            const InfoStruct Info = GetEffectiveCellInfo(i, j);
            const int H = Info.LeftSpacing + Info.RightSpacing;
            const int V = Info.TopSpacing + Info.BottomSpacing;
            // An empty cell is exactly its spacing, which usually makes its row and column rigid.
            const Glyph* CellGlyph = Cells(i, j).CellGlyph;
            const HVFDesiredSize Need = CellGlyph ? HVFDesiredSize(CellGlyph->GetDesiredSize(), H, V)
                                                  : HVFDesiredSize(HVFPoint(H, V), HVFPoint(H, V), HVFPoint(H, V));
            // The largest natural and minimum win, so every cell has enough; the smallest maximum
            // wins, so the least stretchable cell limits its row and column.
            R.RowNatural[i] = std::max(R.RowNatural[i], Need.Natural.Y);
            R.RowMinimum[i] = std::max(R.RowMinimum[i], Need.Minimum.Y);
            R.RowMaximum[i] = std::min(R.RowMaximum[i], Need.Maximum.Y);
            R.ColumnNatural[j] = std::max(R.ColumnNatural[j], Need.Natural.X);
            R.ColumnMinimum[j] = std::max(R.ColumnMinimum[j], Need.Minimum.X);
            R.ColumnMaximum[j] = std::min(R.ColumnMaximum[j], Need.Maximum.X);
        }
    // The smallest maximum can lie below the largest natural. Cells of natural 80, maximum 200 and
    // natural 50, maximum 60 give natural 80 and maximum 60, raised here to 80: the row has no
    // slack left to stretch.
    for (int i = 0; i < NumRows; ++i)
        R.RowMaximum[i] = std::max(R.RowMaximum[i], R.RowNatural[i]);
    for (int j = 0; j < NumColumns; ++j)
        R.ColumnMaximum[j] = std::max(R.ColumnMaximum[j], R.ColumnNatural[j]);
    return R;
}

namespace {

HVFCoordinate CappedTotal(const HVArray<long>& Lengths)
{
    // Several unbounded maxima total HVFUnboundedLength instead of overflowing.
    HVFCoordinate Total = 0;
    for (int k = 0; k < Lengths.GetLength(); ++k)
        Total = HVFCappedSum(Total, Lengths[k]);
    return Total;
}

} // namespace

void TableLayoutGlyph::ComputeDesiredSize()
{
    if (NumRows == 0 or NumColumns == 0)
    {
        DesiredSize = HVFDesiredSize();
        return;
    }
    const Requirements R = ComputeRowAndColumnSizes();
    DesiredSize = HVFDesiredSize(HVFPoint(CappedTotal(R.ColumnNatural), CappedTotal(R.RowNatural)),
                                 HVFPoint(CappedTotal(R.ColumnMinimum), CappedTotal(R.RowMinimum)),
                                 HVFPoint(CappedTotal(R.ColumnMaximum), CappedTotal(R.RowMaximum)));
}

void TableLayoutGlyph::Layout()
{
    if (NumRows == 0 or NumColumns == 0)
        return;
    const Requirements R = ComputeRowAndColumnSizes();
    HVArray<long> RowPosition, RowLength, ColumnPosition, ColumnLength, UnusedOffset, UnusedCrossLength;
    // The separation is 0 because spacing is already inside the rows and columns, and the cross
    // axis is a dummy of 1 whose results are ignored. Along the width, columns of natural 100 and
    // 50 with maxima 100 and 150 in a box of 200 have slacks 0 and 100, so the second takes all 50
    // spare pixels: both end 100 wide, at 0 and 100.
    HVFDistributeLengths(BoundingBox.Extent.Y, 1, NumRows, HVFAlignStart, 0, R.RowNatural, R.RowMinimum,
                         R.RowMaximum, HVArray<long>(NumRows, 1), RowPosition, RowLength, UnusedOffset,
                         UnusedCrossLength);
    HVFDistributeLengths(BoundingBox.Extent.X, 1, NumColumns, HVFAlignStart, 0, R.ColumnNatural, R.ColumnMinimum,
                         R.ColumnMaximum, HVArray<long>(NumColumns, 1), ColumnPosition, ColumnLength, UnusedOffset,
                         UnusedCrossLength);
    for (int i = 0; i < NumRows; ++i)
        for (int j = 0; j < NumColumns; ++j)
        {
            Glyph* CellGlyph = Cells(i, j).CellGlyph;
            if (not CellGlyph)
                continue;
            const InfoStruct Info = GetEffectiveCellInfo(i, j);
            HVFRectangle Cell(ColumnPosition[j], RowPosition[i], ColumnLength[j], RowLength[i]);
            Cell.ShrinkTop(Info.TopSpacing).ShrinkBottom(Info.BottomSpacing);
            Cell.ShrinkLeft(Info.LeftSpacing).ShrinkRight(Info.RightSpacing);
            // Never stretched: free space in stretchable rows and columns goes round the glyph.
            const HVFPoint& Natural = CellGlyph->GetDesiredSize().Natural;
            HVFRectangle Box(0, 0, Natural.X, Natural.Y);
            Box.AlignWithin(Cell, Info.HorizontalAlignment, Info.VerticalAlignment, 1);
            PlaceChild(CellGlyph, Box);
        }
}
