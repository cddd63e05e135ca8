/*
 * Lays out a scrollable table of cells with row and column headers, and keeps its sizes, focus
 * cell and scroll offsets as rows and columns come and go. A change clears validity flags;
 * UpdateLayout then redoes the stale stages in the order metrics, areas, positions, where each
 * stage makes the next one stale. The row and column objects store their own size and place, and
 * the rows supply the cell glyphs, which live in one inner container once added. Cell rectangles
 * already include the scroll offsets, so they are current only after the positions stage has run.
 */
#include "lib/controls/HVF_GridGlyph.h"

#include "lib/controls/HVF_ScrollBarGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

namespace {

// A hidden cell glyph lies here, outside every window, neither painted nor hit.
constexpr long HiddenCellX = 0x10000000;
// The arrays start with this many slots. Their length is the room, not the number of entries;
// NumRows and NumColumns count the slots in use.
constexpr int InitialRoom = 16;

// Makes room for one more entry: the room doubles when it is full.
template <class T>
void MakeRoomForOneMore(HVArray<T*>& Items, int Count)
{
    // A full array of 16 grows to 32. The lower bound matters for an array of length 0, which
    // doubling alone would leave at 0.
    if (Count == Items.GetLength())
        Items.Resize(std::max(InitialRoom, 2 * Items.GetLength()));
}

// Inserts Item at Index of the Count entries in use.
template <class T>
void InsertAt(HVArray<T*>& Items, int Count, int Index, T* Item)
{
    MakeRoomForOneMore(Items, Count);
    // Runs from the end downwards, so that no entry is overwritten before it has moved. With three
    // entries and Index 1, slot 2 moves to 3, slot 1 moves to 2, and slot 1 is free for the item.
    for (int I = Count; I > Index; --I)
        Items[I] = Items[I - 1];
    Items[Index] = Item;
}

// The widest and the tallest header of the items.
template <class T>
HVFPoint LargestHeaderSize(HVArray<T*>& Items, int Count)
{
    // Width and height are maximised separately, so they may come from different items: headers of
    // 40 by 15 and 30 by 20 give 40 by 20. Without items the result is 0 by 0.
    HVFPoint Largest(0, 0);
    for (int I = 0; I < Count; ++I)
    {
        const HVFPoint Header = Items[I]->GetHeaderSize();
        Largest = HVFPoint(std::max(Largest.X, Header.X), std::max(Largest.Y, Header.Y));
    }
    return Largest;
}

// Gives every item the header length across the axis and returns the sum of their lengths along it, with a
// separator between neighbours.
template <class T>
int SpreadHeaderLength(HVArray<T*>& Items, int Count, int T::*Across, int HeaderLength, int T::*Along,
                       long Separator)
{
    // Separators lie only between neighbours: lengths 40, 60 and 50 with a separator of 2 give 2 *
    // 2 + 150 = 154. The test for 0 items avoids a total of minus one separator.
    long Total = Count > 0 ? (Count - 1) * Separator : 0;
    for (int I = 0; I < Count; ++I)
    {
        Items[I]->*Across = HeaderLength;
        Total += Items[I]->*Along;
    }
    // The sum is built as a long and capped before it is narrowed to int, so very long tables end
    // at HVFUnboundedLength.
    return static_cast<int>(std::min<long>(Total, HVFUnboundedLength));
}

} // namespace

// ---- Rows and columns ---------------------------------------------------------------------------------------------

HVFGridRow::~HVFGridRow() = default;

// Also the starting height of a row, as InsertRow copies Y into Height. A row that keeps this
// default begins 15 high.
HVFPoint HVFGridRow::GetHeaderSize()
{
    return HVFPoint(30, 15);
}

void HVFGridRow::DrawHeader(HVFCanvas& /*Canvas*/)
{
}

// The three size queries go through GetCellGlyph. A cell without a glyph reports 0 by 0 here and
// as its minimum, so it never enlarges a row or column when sizes are fitted. Rows that paint
// their cells without glyphs have to report sizes themselves to be counted.
HVFPoint HVFGridRow::GetCellNaturalSize(int ColumnIndex)
{
    Glyph* Cell = GetCellGlyph(ColumnIndex);
    return Cell ? Cell->GetDesiredSize().Natural : HVFPoint(0, 0);
}

HVFPoint HVFGridRow::GetCellMinimumSize(int ColumnIndex)
{
    Glyph* Cell = GetCellGlyph(ColumnIndex);
    return Cell ? Cell->GetDesiredSize().Minimum : HVFPoint(0, 0);
}

// Without a glyph nothing limits the cell, hence the unbounded maximum in place of 0.
HVFPoint HVFGridRow::GetCellMaximumSize(int ColumnIndex)
{
    Glyph* Cell = GetCellGlyph(ColumnIndex);
    return Cell ? Cell->GetDesiredSize().Maximum : HVFPoint(HVFUnboundedLength, HVFUnboundedLength);
}

void HVFGridRow::PlaceCell(int /*ColumnIndex*/, const HVFRectangle& /*CellRectangle*/, GridGlyph* /*Grid*/,
                           bool /*Visible*/)
{
}

void HVFGridRow::DrawCell(HVFCanvas& /*Canvas*/, int /*ColumnIndex*/, const HVFRectangle& /*CellRectangle*/)
{
}

Glyph* HVFGridRow::GetCellGlyph(int /*ColumnIndex*/)
{
    return nullptr;
}

HVFGridColumn::~HVFGridColumn() = default;

// InsertColumn takes the starting width of the column from X, so a column that keeps this default
// begins 30 wide.
HVFPoint HVFGridColumn::GetHeaderSize()
{
    return HVFPoint(30, 15);
}

void HVFGridColumn::DrawHeader(HVFCanvas& /*Canvas*/)
{
}

// ---- Construction -------------------------------------------------------------------------------------------------

GridGlyph::GridGlyph()
    : Columns(InitialRoom), Rows(InitialRoom), CellContainer(new OrganizationalGlyph()),
      VerticalScrollBar(new VerticalScrollBarGlyph(1, 1, 1, 0, true)),
      HorizontalScrollBar(new HorizontalScrollBarGlyph(1, 1, 1, 0, true))
{
    // The grid has three direct children: the two scroll bars and the container. Cell glyphs
    // become children of the container, which ArrangeAreas places over the cells alone.
    AddChild(VerticalScrollBar);
    AddChild(HorizontalScrollBar);
    AddChild(CellContainer);
    // The grid itself is the end of the focus path until a cell control takes the focus.
    SetFocusChild(nullptr);
}

GridGlyph::~GridGlyph()
{
    // Cells that were never shown are not in the cell container yet.
    for (int I = 0; I < NumRows; ++I)
        for (int Column = 0; Column < NumColumns; ++Column)
            if (Glyph* Cell = Rows[I]->GetCellGlyph(Column); Cell and Cell->GetParent() == nullptr)
                delete Cell;
    // The rows go after the loop above, because that loop asks them for their cells. Rows and
    // columns that the grid does not own are left to their owner.
    if (OwnsRows)
        for (int I = 0; I < NumRows; ++I)
            delete Rows[I];
    if (OwnsColumns)
        for (int I = 0; I < NumColumns; ++I)
            delete Columns[I];
}

// A grid may supply a model row here that is not among its rows. It then takes part in
// AutosizeColumnWidth and in the desired height, so that a grid still without rows gets sensible
// sizes. Null means there is none.
HVFGridRow* GridGlyph::GetSizingRow()
{
    return nullptr;
}

HVFPoint GridGlyph::Cust_GetCellSeparatorThickness()
{
    return HVFGetSizeMetric(smSpacing2);
}

HVFPoint GridGlyph::Cust_GetHeaderBorderThickness()
{
    return HVFGetSizeMetric(smSpacing2);
}

HVFPoint GridGlyph::Cust_GetScrollBarSeparation()
{
    return HVFGetSizeMetric(smSpacing4);
}

HVFPoint GridGlyph::Cust_GetResizeZoneSize()
{
    return HVFGetSizeMetric(smSpacing4);
}

// ---- Rows and columns in and out ----------------------------------------------------------------------------------

int GridGlyph::ResolveLocation(int LocationCode, int LocationIndex, int Count, int FocusIndex, bool ForRows)
{
    int Index = LocationIndex;
    switch (LocationCode)
    {
    case acLast:
        Index = Count;
        break;
    case acFirst:
        Index = 0;
        break;
    // Inserting at the index of the focus row pushes that row back by one. With five entries and
    // the focus at 2, before gives 2, behind gives 3 and last gives 5. An empty list gives 0, as
    // the focus index then names no entry.
    case acBeforeFocus:
        Index = Count == 0 ? 0 : FocusIndex;
        break;
    case acBehindFocus:
        Index = Count == 0 ? 0 : FocusIndex + 1;
        break;
    default:
        if (ForRows)
            HVAssertText(LocationCode == arAtSpecificIndex, "LocationCode == arAtSpecificIndex");
        else
            HVAssertText(LocationCode == acAtSpecificIndex, "LocationCode == acAtSpecificIndex");
        break;
    }
    if (ForRows)
        HVAssertText(Index <= Count, "LocationIndex <= NumRows");
    else
        HVAssertText(Index <= Count, "LocationIndex <= NumColumns");
    // Count itself is a valid result and means appending. The clamp keeps the later InsertAt
    // inside the entries in use, whatever index came in.
    return std::max(0, std::min(Index, Count));
}

int GridGlyph::InsertColumn(HVFGridColumn* aColumn, int LocationCode, int LocationIndex)
{
    const int Index = ResolveLocation(LocationCode, LocationIndex, NumColumns, FocusColumnIndex, false);
    InsertAt(Columns, NumColumns, Index, aColumn);
    ++NumColumns;
    // The width starts from the header alone; cells count only when AutosizeColumnWidth is called.
    aColumn->Width = static_cast<int>(aColumn->GetHeaderSize().X);
    // The first column brings a valid focus index, whatever value was left over from the time
    // without columns.
    if (NumColumns == 1)
        FocusColumnIndex = 0;
    // The totals are not adjusted here: the next UpdateLayout or ComputeDesiredSize measures the
    // columns again, so a run of insertions costs one measurement.
    ColumnMetricsValid = false;
    InvalidateMetrics();
    return Index;
}

int GridGlyph::InsertRow(HVFGridRow* aRow, int LocationCode, int LocationIndex)
{
    const int Index = ResolveLocation(LocationCode, LocationIndex, NumRows, FocusRowIndex, true);
    InsertAt(Rows, NumRows, Index, aRow);
    ++NumRows;
    aRow->Height = static_cast<int>(aRow->GetHeaderSize().Y);
    if (NumRows == 1)
        FocusRowIndex = 0;
    RowMetricsValid = false;
    InvalidateMetrics();
    return Index;
}

bool GridGlyph::CanInsertRows()
{
    return false;
}

void GridGlyph::InsertNewRow(int /*LocationCode*/, int /*LocationIndex*/)
{
    // Goes with CanInsertRows answering false. A grid that answers true there needs its own
    // version of this method too.
    HVAssertText(false, "false");
}

HVFGridRow* GridGlyph::GetRow(int RowIndex) const
{
    HVAssertText(RowIndex >= 0 and RowIndex < NumRows, "RowIndex >= 0 and RowIndex < NumRows");
    return Rows[RowIndex];
}

HVFGridColumn* GridGlyph::GetColumn(int ColumnIndex) const
{
    HVAssertText(ColumnIndex >= 0 and ColumnIndex < NumColumns, "ColumnIndex >= 0 and ColumnIndex < NumColumns");
    return Columns[ColumnIndex];
}

HVFGridRow* GridGlyph::GetFocusRow() const
{
    // The focus index may lie outside the rows, for instance while there are none; callers then
    // get null and have to check for it.
    return FocusRowIndex >= 0 and FocusRowIndex < NumRows ? Rows[FocusRowIndex] : nullptr;
}

// The focus path runs from the grid through the cell container to a cell. The focus is released
// first, then the container forgets its focus child, so the path no longer leads into a cell.
void GridGlyph::ReleaseCellFocus()
{
    if (Glyph* Focused = GetFocusChild())
        Focused->ReleaseFocus();
    CellContainer->SetFocusChild(nullptr);
}

// Deletes the cells of a row whether or not the grid owns the row itself. The row must still be
// alive at the start, since it is asked for its cells. Neither the array nor NumRows is touched;
// that is up to the caller.
void GridGlyph::DeleteRowObject(HVFGridRow* Row)
{
    for (int Column = 0; Column < NumColumns; ++Column)
        if (Glyph* Cell = Row->GetCellGlyph(Column))
        {
            // A cell that was never added to the container has no place there to give up. One that
            // was added leaves before it is deleted, so that the container does not keep a pointer
            // to it.
            if (Cell->GetParent() == CellContainer)
                CellContainer->RemoveChild(Cell);
            delete Cell;
        }
    if (OwnsRows)
        delete Row;
}

void GridGlyph::DeleteRow(int RowIndex)
{
    HVAssertText(0 <= RowIndex and RowIndex < NumRows, "0 <= RowIndex and RowIndex < NumRows");
    if (RowIndex < 0 or RowIndex >= NumRows)
        return;
    // Kept aside because the loop below overwrites its slot.
    HVFGridRow* Row = Rows[RowIndex];
    for (int I = RowIndex; I < NumRows - 1; ++I)
        Rows[I] = Rows[I + 1];
    --NumRows;
    DeleteRowObject(Row);
    const bool WasFocusRow = RowIndex == FocusRowIndex;
    if (WasFocusRow and GetFocusChild())
        ReleaseCellFocus();
    // Keeps the focus on the same row when an earlier one goes: with the focus at 3, deleting row
    // 1 makes it 2. When the focus row goes, its successor takes over under the same index, except
    // at the end, where NumRows, already lowered, equals RowIndex and the row before takes over.
    // Deleting the sole row gives -1, which InsertRow sets back to 0.
    if (RowIndex < FocusRowIndex or (WasFocusRow and RowIndex == NumRows))
        --FocusRowIndex;
    RowMetricsValid = false;
    InvalidateMetrics();
}

void GridGlyph::DeleteFocusRow()
{
    HVAssertText(NumRows > 0, "NumRows > 0");
    if (NumRows > 0)
        DeleteRow(FocusRowIndex);
}

void GridGlyph::DeleteAllRows()
{
    for (int RowIndex = 0; RowIndex < NumRows; ++RowIndex)
        DeleteRowObject(Rows[RowIndex]);
    if (GetFocusChild())
        ReleaseCellFocus();
    // The array still holds the old pointers; with the count at 0 no loop over the rows reaches
    // them.
    NumRows = 0;
    VerticalScrollOffset = 0;
    FocusRowIndex = 1;
    RowMetricsValid = false;
    InvalidateMetrics();
}

void GridGlyph::MoveFocusRow(int Direction)
{
    if (NumRows == 0 or NumColumns == 0)
        return;
    HVAssertText(Direction == 0 or Direction == 1, "false");
    // Direction 0 moves the focus row up, 1 moves it down. At either end there is no neighbour:
    // nothing is swapped, but the focus cell is still scrolled into view.
    const int Other = Direction == 0 ? FocusRowIndex - 1 : FocusRowIndex + 1;
    if ((Direction == 0 or Direction == 1) and Other >= 0 and Other < NumRows)
    {
        std::swap(Rows[FocusRowIndex], Rows[Other]);
        // The focus index follows the row, so the same row stays in focus at its new place.
        FocusRowIndex = Other;
    }
    // Clearing this one flag is enough: UpdateRowMetrics clears AreasValid, and ArrangeAreas
    // clears PositionsValid. The layout has to run before the scrolling, which reads the row
    // positions that PositionCells stores.
    RowMetricsValid = false;
    UpdateLayout();
    ScrollFocusCellIntoView();
    Invalidate();
}

// ---- Sizes --------------------------------------------------------------------------------------------------------

void GridGlyph::InvalidateMetrics()
{
    // Covers the later two stages only. A caller that changes the size, number or headers of rows
    // or columns clears ColumnMetricsValid or RowMetricsValid itself.
    AreasValid = false;
    PositionsValid = false;
    Invalidate();
}

int GridGlyph::GetColumnWidth(int ColumnIndex) const
{
    return GetColumn(ColumnIndex)->Width;
}

void GridGlyph::SetColumnWidth(int ColumnIndex, int NewColumnWidth)
{
    HVAssertText(ColumnIndex >= 0 and ColumnIndex < NumColumns, "ColumnIndex >= 0 and ColumnIndex < NumColumns");
    HVAssertText(NewColumnWidth >= 0, "NewColumnWidth >= 0");
    if (ColumnIndex < 0 or ColumnIndex >= NumColumns)
        return;
    // The index is tested and the width limited once more after the assertions, so a bad argument
    // cannot reach the array or store a negative width even if the assertion returns.
    Columns[ColumnIndex]->Width = std::max(0, NewColumnWidth);
    ColumnMetricsValid = RowMetricsValid = false;
    InvalidateMetrics();
}

int GridGlyph::GetRowHeight(int RowIndex) const
{
    return GetRow(RowIndex)->Height;
}

void GridGlyph::SetRowHeight(int RowIndex, int NewRowHeight)
{
    HVAssertText(RowIndex >= 0 and RowIndex < NumRows, "RowIndex >= 0 and RowIndex < NumRows");
    HVAssertText(NewRowHeight >= 0, "NewRowHeight >= 0");
    if (RowIndex < 0 or RowIndex >= NumRows)
        return;
    Rows[RowIndex]->Height = std::max(0, NewRowHeight);
    ColumnMetricsValid = RowMetricsValid = false;
    InvalidateMetrics();
}

void GridGlyph::SetRowHeaderWidth(int NewRowHeaderWidth)
{
    HVAssertText(NewRowHeaderWidth >= 0, "NewRowHeaderWidth >= 0");
    // While row headers are shown, a width set here stays in force, since UpdateRowMetrics
    // measures the headers only when the stored width is -1.
    RowHeaderWidth = std::max(0, NewRowHeaderWidth);
    ColumnMetricsValid = RowMetricsValid = false;
    InvalidateMetrics();
}

void GridGlyph::SetColumnHeaderHeight(int NewColumnHeaderHeight)
{
    HVAssertText(NewColumnHeaderHeight >= 0, "NewColumnHeaderHeight >= 0");
    ColumnHeaderHeight = std::max(0, NewColumnHeaderHeight);
    ColumnMetricsValid = RowMetricsValid = false;
    InvalidateMetrics();
}

void GridGlyph::SetShowRowHeaders(bool Show)
{
    ShowRowHeaders = Show;
    ColumnMetricsValid = RowMetricsValid = false;
    InvalidateMetrics();
}

void GridGlyph::SetShowColumnHeaders(bool Show)
{
    ShowColumnHeaders = Show;
    ColumnMetricsValid = RowMetricsValid = false;
    InvalidateMetrics();
}

void GridGlyph::SetShowFocusWhenInactive(bool Show)
{
    // Affects painting alone, so no layout stage is made stale.
    ShowFocusWhenInactive = Show;
    Invalidate();
}

void GridGlyph::SetEmphasizeFocusFrame(bool Emphasize)
{
    EmphasizeFocusFrame = Emphasize;
    Invalidate();
}

void GridGlyph::AutosizeRowHeight(int RowIndex, int Mode)
{
    HVFGridRow* Row = GetRow(RowIndex);
    long Height = 0;
    if (Mode == asHeader or Mode == asHeaderAndCells)
        Height = Row->GetHeaderSize().Y;
    // The tallest cell counts, together with the header if the mode includes it: a header of 15
    // and cells of 20 and 18 give 20. For asCells without any columns the height becomes 0.
    if (Mode == asCells or Mode == asHeaderAndCells)
        for (int Column = 0; Column < NumColumns; ++Column)
            Height = std::max(Height, Row->GetCellNaturalSize(Column).Y);
    SetRowHeight(RowIndex, static_cast<int>(Height));
}

void GridGlyph::AutosizeColumnWidth(int ColumnIndex, int Mode)
{
    HVFGridColumn* Column = GetColumn(ColumnIndex);
    long Width = 0;
    if (Mode == asHeader or Mode == asHeaderAndCells)
        Width = Column->GetHeaderSize().X;
    if (Mode == asCells or Mode == asHeaderAndCells)
    {
        // Looks at every row, so the cost grows with the table; AutosizeColumnWidths repeats it
        // for each column.
        for (int Row = 0; Row < NumRows; ++Row)
            Width = std::max(Width, Rows[Row]->GetCellNaturalSize(ColumnIndex).X);
        if (HVFGridRow* Sizing = GetSizingRow())
            Width = std::max(Width, Sizing->GetCellNaturalSize(ColumnIndex).X);
    }
    SetColumnWidth(ColumnIndex, static_cast<int>(Width));
}

void GridGlyph::AutosizeColumnWidths(int Mode)
{
    for (int Column = 0; Column < NumColumns; ++Column)
        AutosizeColumnWidth(Column, Mode);
}

// ---- Cell glyphs --------------------------------------------------------------------------------------------------

void GridGlyph::AddCellGlyph(Glyph* aCellGlyph, bool MeasureNow)
{
    CellContainer->AddChild(aCellGlyph);
    // The first child would become the container's focus child: the focus enters a cell only when it is given.
    if (CellContainer->GetFocusChild() == aCellGlyph and GetFocusChild() != CellContainer)
        CellContainer->SetFocusChild(nullptr);
    // Unplaced until it can be seen.
    aCellGlyph->MoveSubtreeBy(HVFPoint(HiddenCellX - aCellGlyph->GetBoundingBox().Origin.X, 0));
    // Measuring can be put off, but GetCellNaturalSize reads the desired size of the glyph, so it
    // has to be computed before the cell can count in an autosize.
    if (MeasureNow)
        aCellGlyph->ComputeDesiredSizes();
}

void GridGlyph::RemoveCellGlyph(Glyph* aCellGlyph)
{
    CellContainer->RemoveChild(aCellGlyph);
}

// CellRectangle is in the coordinates of the grid, while PlaceChild is given the distance from the
// container's origin: a cell at X 130 with CellsArea at 100 is placed at 30. ArrangeAreas must
// have run, as it sets CellsArea.
void GridGlyph::PlaceCellGlyph(Glyph* aCellGlyph, const HVFRectangle& CellRectangle)
{
    CellContainer->PlaceChild(aCellGlyph, CellRectangle.Origin.X - CellsArea.Origin.X,
                              CellRectangle.Origin.Y - CellsArea.Origin.Y, CellRectangle.Extent.X,
                              CellRectangle.Extent.Y);
}

void GridGlyph::HideCellGlyph(Glyph* aCellGlyph)
{
    const long X = aCellGlyph->GetBoundingBox().Origin.X;
    // MoveSubtreeBy takes a distance, not a place, hence the difference. A glyph that is already
    // hidden is not moved again, so repeated calls do no harm. The vertical position stays as it
    // was.
    if (X != HiddenCellX)
        aCellGlyph->MoveSubtreeBy(HVFPoint(HiddenCellX - X, 0));
}

// ---- Layout -------------------------------------------------------------------------------------------------------

HVFPoint GridGlyph::GetShownHeaderBorderThickness()
{
    // The border beside hidden headers takes no room. Sizes and areas both use this version, so
    // that they agree.
    const HVFPoint Border = Cust_GetHeaderBorderThickness();
    return HVFPoint(ShowRowHeaders ? Border.X : 0, ShowColumnHeaders ? Border.Y : 0);
}

// The order is fixed: the areas need the totals and header sizes, and the positions need the areas
// and the scroll bars. After a new column width all later stages run; after scrolling only
// PositionCells does. With nothing stale the call costs four tests.
void GridGlyph::UpdateLayout()
{
    if (not ColumnMetricsValid)
        UpdateColumnMetrics();
    if (not RowMetricsValid)
        UpdateRowMetrics();
    if (not AreasValid)
        ArrangeAreas();
    if (not PositionsValid)
        PositionCells();
}

void GridGlyph::UpdateColumnMetrics()
{
    const HVFPoint Largest = LargestHeaderSize(Columns, NumColumns);
    // -1 stands for a height not yet chosen. The tallest header then decides, and since the result
    // is stored, a taller header added later does not raise it.
    if (ColumnHeaderHeight == -1)
        ColumnHeaderHeight = static_cast<int>(Largest.Y);
    if (not ShowColumnHeaders)
        ColumnHeaderHeight = 0;
    WidestColumnHeader = static_cast<int>(Largest.X);
    // Two results in one pass: each column gets the common header height, and the widths are
    // summed with their separators.
    TotalColumnsWidth = SpreadHeaderLength(Columns, NumColumns, &HVFGridColumn::Height, ColumnHeaderHeight,
                                           &HVFGridColumn::Width, Cust_GetCellSeparatorThickness().X);
    ColumnMetricsValid = true;
    // ArrangeAreas uses both the total and the header height, so areas arranged before are stale.
    AreasValid = false;
}

void GridGlyph::UpdateRowMetrics()
{
    const HVFPoint Largest = LargestHeaderSize(Rows, NumRows);
    if (RowHeaderWidth == -1)
        RowHeaderWidth = static_cast<int>(Largest.X);
    if (not ShowRowHeaders)
        RowHeaderWidth = 0;
    TallestRowHeader = static_cast<int>(Largest.Y);
    // The mirror image of the columns: here the width is shared by the row headers and the heights
    // are summed.
    TotalRowsHeight = SpreadHeaderLength(Rows, NumRows, &HVFGridRow::Width, RowHeaderWidth, &HVFGridRow::Height,
                                         Cust_GetCellSeparatorThickness().Y);
    RowMetricsValid = true;
    AreasValid = false;
}

void GridGlyph::ArrangeAreas()
{
    const HVFPoint Separation = Cust_GetScrollBarSeparation();
    const long Thickness = HVFGetSizeMetric(smScrollBarThickness).X;
    const long Frame = HVFCanvas::GetFrameThickness(GetFrameStyle()).X;
    const HVFPoint Border = GetShownHeaderBorderThickness();
    const HVFRectangle Local = GetLocalBoundingBox();
    FrameRectangle = InnerRectangle = Local;
    InnerRectangle.Deflate(Frame, Frame);
    // The size at which everything would show without scroll bars. The split below compares it
    // with the room there is and returns a band with an extent for each bar that is needed.
    const HVFPoint Wanted(TotalColumnsWidth + Border.X + RowHeaderWidth + 2 * Frame,
                          TotalRowsHeight + Border.Y + ColumnHeaderHeight + 2 * Frame);
    HVFRectangle Content, VerticalBand, HorizontalBand;
    HVFSplitAreaForScrollBars(Local, Wanted, HVFPoint(Thickness + Separation.X, Thickness + Separation.Y),
                              sbWhenNeeded, sbWhenNeeded, Content, VerticalBand, HorizontalBand);
    // Starts from empty rectangles, because a bar that is not needed is then placed with no size,
    // and PositionCells tells from the extent whether a bar is shown.
    VerticalScrollBarArea = VerticalBarGap = HorizontalScrollBarArea = HorizontalBarGap = HVFRectangle();
    if (VerticalBand.Extent.X > 0)
    {
        VerticalScrollBarArea = VerticalBand;
        VerticalScrollBarArea.ShrinkLeft(Separation.X);
        // The band holds the gap and then the bar. The gap is limited to the band, so that it does
        // not reach past it when the grid is very narrow.
        VerticalBarGap = HVFRectangle(VerticalBand.Origin.X, VerticalBand.Origin.Y,
                                      std::min(Separation.X, VerticalBand.Extent.X), VerticalBand.Extent.Y);
        InnerRectangle.ShrinkRight(VerticalBand.Extent.X);
        FrameRectangle.ShrinkRight(VerticalBand.Extent.X);
    }
    if (HorizontalBand.Extent.Y > 0)
    {
        HorizontalScrollBarArea = HorizontalBand;
        HorizontalScrollBarArea.ShrinkTop(Separation.Y);
        HorizontalBarGap = HVFRectangle(HorizontalBand.Origin.X, HorizontalBand.Origin.Y, HorizontalBand.Extent.X,
                                        std::min(Separation.Y, HorizontalBand.Extent.Y));
        InnerRectangle.ShrinkBottom(HorizontalBand.Extent.Y);
        FrameRectangle.ShrinkBottom(HorizontalBand.Extent.Y);
    }
    // The square where both bands meet. It has an area only when both bars are shown, as either
    // extent is 0 otherwise.
    ScrollBarCorner = HVFRectangle(VerticalBand.Origin.X, HorizontalBand.Origin.Y, VerticalBand.Extent.X,
                                   HorizontalBand.Extent.Y);

    const HVFRectangle& Inner = InnerRectangle;
    // Includes the borders, so its extent is also the distance from the inner edge to the first
    // cell in both directions.
    HeaderCorner = HVFRectangle(Inner.Origin.X, Inner.Origin.Y, RowHeaderWidth + Border.X,
                                ColumnHeaderHeight + Border.Y);
    // In a grid smaller than its headers the rest would be negative; it is held at 0 here and in
    // the areas below.
    RowHeaderArea = HVFRectangle(Inner.Origin.X, Inner.Origin.Y + HeaderCorner.Extent.Y, RowHeaderWidth,
                                 std::max(0L, Inner.Extent.Y - HeaderCorner.Extent.Y));
    ColumnHeaderArea = HVFRectangle(Inner.Origin.X + HeaderCorner.Extent.X, Inner.Origin.Y,
                                    std::max(0L, Inner.Extent.X - HeaderCorner.Extent.X), ColumnHeaderHeight);
    // Starts higher than the row headers by the thickness of the other border, so the piece where
    // the two borders cross belongs to this one. The column header border begins to the right of
    // it.
    RowHeaderBorder = HVFRectangle(RowHeaderArea.Origin.X + RowHeaderArea.Extent.X, RowHeaderArea.Origin.Y - Border.Y,
                                   Border.X, RowHeaderArea.Extent.Y + Border.Y);
    ColumnHeaderBorder = HVFRectangle(ColumnHeaderArea.Origin.X, ColumnHeaderArea.Origin.Y + ColumnHeaderArea.Extent.Y,
                                      ColumnHeaderArea.Extent.X, Border.Y);
    RightEmptyArea = Inner;
    RightEmptyArea.ShrinkLeft(HeaderCorner.Extent.X + TotalColumnsWidth);
    BottomEmptyArea = Inner;
    BottomEmptyArea.ShrinkTop(HeaderCorner.Extent.Y + TotalRowsHeight);
    // Ends where the empty area on the right begins, so the two do not overlap in the lower right
    // corner.
    BottomEmptyArea.Extent.X = std::max(0L, std::min(RightEmptyArea.Origin.X, Inner.Origin.X + Inner.Extent.X) -
                                                Inner.Origin.X);
    CellsViewport = HVFRectangle(ColumnHeaderArea.Origin.X, RowHeaderArea.Origin.Y, ColumnHeaderArea.Extent.X,
                                 RowHeaderArea.Extent.Y);
    // The viewport is all the room beside the headers, and the cells area is the part that rows
    // and columns fill. With 300 of room and columns of 154 in all, the area is 154 wide; with
    // columns of 500 it stays at 300.
    CellsArea = CellsViewport;
    CellsArea.Extent.X =
        std::max(0L, std::min<long>(CellsViewport.Extent.X, RightEmptyArea.Origin.X - CellsViewport.Origin.X));
    CellsArea.Extent.Y =
        std::max(0L, std::min<long>(CellsViewport.Extent.Y, BottomEmptyArea.Origin.Y - CellsViewport.Origin.Y));

    PlaceChild(CellContainer, CellsArea);
    PlaceChild(VerticalScrollBar, VerticalScrollBarArea);
    PlaceChild(HorizontalScrollBar, HorizontalScrollBarArea);
    AreasValid = true;
    // The cells area may have moved or changed size, so the cells have to be positioned again.
    PositionsValid = false;
}

void GridGlyph::UpdateScrollBar(bool Vertical, int Total, long Visible, int& Offset)
{
    // The two bars have different classes; the cast gives both branches the common base type.
    ScrollBarGlyph* Bar = Vertical ? static_cast<ScrollBarGlyph*>(VerticalScrollBar) : HorizontalScrollBar;
    // An empty table still gets a document of 1, and the page is held between 1 and the document,
    // so the bar never receives a size of 0.
    const int Document = std::max(1, Total);
    const int Page = static_cast<int>(std::min<long>(Document, std::max(1L, Visible)));
    const int Line = static_cast<int>(std::min<long>(HVFGetSizeMetric(smSpacing16).X, Document));
    // Offset belongs to the caller and is corrected in place. With a total of 154 and 100 visible
    // the largest offset is 54, so an 80 left over from a longer table becomes 54.
    Offset = std::min(std::max(0, Offset), Document - Page);
    // The bar is touched only when a value differs, since this runs at every positioning.
    if (Bar->GetDocumentSize() != Document or Bar->GetPageSize() != Page or Bar->GetLineSize() != Line or
        Bar->GetSliderPosition() != Offset)
        Bar->SetSizesAndPosition(Document, Page, Line, Offset, false);
}

void GridGlyph::PositionCells()
{
    // When everything fits there is nothing to scroll, and an old offset would push the first rows
    // out of sight.
    if (RowHeaderArea.Extent.Y >= TotalRowsHeight)
        VerticalScrollOffset = 0;
    if (ColumnHeaderArea.Extent.X >= TotalColumnsWidth)
        HorizontalScrollOffset = 0;
    // Comes before any position is computed, because it may still reduce the offset that the
    // positions start from.
    if (VerticalScrollBarArea.Extent.X > 0)
        UpdateScrollBar(true, TotalRowsHeight, RowHeaderArea.Extent.Y, VerticalScrollOffset);
    if (HorizontalScrollBarArea.Extent.Y > 0)
        UpdateScrollBar(false, TotalColumnsWidth, ColumnHeaderArea.Extent.X, HorizontalScrollOffset);

    const HVFPoint Separator = Cust_GetCellSeparatorThickness();
    const long ViewLeft = CellsViewport.Origin.X;
    const long ViewRight = ViewLeft + CellsViewport.Extent.X;
    FirstVisibleColumn = -1;
    LastVisibleColumn = -1;
    // Columns keep their scrolled place, so those to the left of the view get an X smaller than
    // ViewLeft. For a view from 100 to 180, an offset of 50 and widths 40, 60 and 50 with a
    // separator of 2, the columns start at 50, 92 and 154, and columns 1 and 2 are visible.
    long X = ColumnHeaderArea.Origin.X - HorizontalScrollOffset;
    for (int I = 0; I < NumColumns; ++I)
    {
        HVFGridColumn* Column = Columns[I];
        Column->X = static_cast<int>(X);
        Column->Y = static_cast<int>(ColumnHeaderArea.Origin.Y);
        if (X < ViewRight)
            LastVisibleColumn = I;
        // X now includes the separator behind the column, so a column also counts as visible when
        // merely that separator is in view.
        X += Column->Width + Separator.X;
        if (FirstVisibleColumn < 0 and ViewLeft < X)
            FirstVisibleColumn = I;
    }
    // Without columns the range becomes 0 to -1, which is empty for the test in the loop below.
    if (FirstVisibleColumn < 0)
        FirstVisibleColumn = 0;

    const long ViewTop = CellsViewport.Origin.Y;
    const long ViewBottom = ViewTop + CellsViewport.Extent.Y;
    FirstVisibleRow = -1;
    LastVisibleRow = -1;
    // The rows follow the same scheme as the columns, with the vertical offset.
    long Y = RowHeaderArea.Origin.Y - VerticalScrollOffset;
    for (int I = 0; I < NumRows; ++I)
    {
        HVFGridRow* Row = Rows[I];
        Row->X = static_cast<int>(RowHeaderArea.Origin.X);
        Row->Y = static_cast<int>(Y);
        if (Y < ViewBottom)
            LastVisibleRow = I;
        Y += Row->Height + Separator.Y;
        if (FirstVisibleRow < 0 and ViewTop < Y)
            FirstVisibleRow = I;
    }
    if (FirstVisibleRow < 0)
        FirstVisibleRow = 0;

    // Every cell is told where it is; only the visible band is placed on screen.
    for (int R = 0; R < NumRows; ++R)
    {
        const bool RowVisible = R >= FirstVisibleRow and R <= LastVisibleRow;
        for (int C = 0; C < NumColumns; ++C)
        {
            const bool Visible = RowVisible and C >= FirstVisibleColumn and C <= LastVisibleColumn;
            // Invisible cells are reported too, so that a row can hide a glyph that has just left
            // the view. GetCellRectangle relies on the positions stored by the two loops above.
            Rows[R]->PlaceCell(C, GetCellRectangle(R, C), this, Visible);
        }
    }
    PositionsValid = true;
}

// Indexes are not checked here; callers stay within the counts. The place already has the scroll
// offsets taken off, so it may lie outside the view.
HVFRectangle GridGlyph::GetCellRectangle(int RowIndex, int ColumnIndex) const
{
    const HVFGridRow* Row = Rows[RowIndex];
    const HVFGridColumn* Column = Columns[ColumnIndex];
    return HVFRectangle(Column->X, Row->Y, Column->Width, Row->Height);
}

// Merely marks the last two stages as stale; the next UpdateLayout does the work. The metrics stay
// valid, because header sizes and totals do not depend on the room given to the grid.
void GridGlyph::Layout()
{
    AreasValid = false;
    PositionsValid = false;
}

void GridGlyph::ScrollCellIntoView(int aRowIndex, int aColumnIndex)
{
    HVAssertText(aRowIndex >= 0 and aRowIndex < NumRows, "aRowIndex >= 0 and aRowIndex < NumRows");
    HVAssertText(aColumnIndex >= 0 and aColumnIndex < NumColumns, "aColumnIndex >= 0 and aColumnIndex < NumColumns");
    if (aRowIndex < 0 or aRowIndex >= NumRows or aColumnIndex < 0 or aColumnIndex >= NumColumns)
        return;
    // This is the place from the last positioning, so UpdateLayout has to come first if rows,
    // columns or offsets have changed since.
    const HVFRectangle Cell = GetCellRectangle(aRowIndex, aColumnIndex);
    const int OldHorizontal = HorizontalScrollOffset;
    const int OldVertical = VerticalScrollOffset;
    // Right edge first, then the left edge, so that the left edge wins for a cell wider than the view.
    const long ViewLeft = ColumnHeaderArea.Origin.X;
    const long ViewRight = ViewLeft + ColumnHeaderArea.Extent.X;
    long Left = Cell.Origin.X;
    long Right = Left + Cell.Extent.X;
    // Left is moved along with the offset, because the next test needs the new place. In a view
    // from 100 to 180, a cell from 110 to 210 first shifts by 30, putting Left at 80, then back by
    // 20: the offset grows by 10 and the cell starts at 100.
    if (Right > ViewRight)
    {
        HorizontalScrollOffset += static_cast<int>(Right - ViewRight);
        Left -= Right - ViewRight;
    }
    if (Left < ViewLeft)
        HorizontalScrollOffset -= static_cast<int>(ViewLeft - Left);
    const long ViewTop = RowHeaderArea.Origin.Y;
    const long ViewBottom = ViewTop + RowHeaderArea.Extent.Y;
    long Top = Cell.Origin.Y;
    long Bottom = Top + Cell.Extent.Y;
    if (Bottom > ViewBottom)
    {
        VerticalScrollOffset += static_cast<int>(Bottom - ViewBottom);
        Top -= Bottom - ViewBottom;
    }
    if (Top < ViewTop)
        VerticalScrollOffset -= static_cast<int>(ViewTop - Top);
    // Offsets affect neither metrics nor areas, so only the positions are redone. PositionCells
    // then brings the offsets within their limits.
    if (HorizontalScrollOffset != OldHorizontal or VerticalScrollOffset != OldVertical)
    {
        PositionsValid = false;
        Invalidate();
    }
}

void GridGlyph::ScrollFocusCellIntoView()
{
    // Either index may name no cell, for example in an empty grid; nothing is scrolled then.
    if (FocusRowIndex >= 0 and FocusColumnIndex >= 0 and FocusRowIndex < NumRows and FocusColumnIndex < NumColumns)
        ScrollCellIntoView(FocusRowIndex, FocusColumnIndex);
}

// ---- Desired size -------------------------------------------------------------------------------------------------

void GridGlyph::ComputeDesiredSize()
{
    if (KeepExplicitDesiredSize())
        return;
    long SizingHeight = 0;
    if (HVFGridRow* Sizing = GetSizingRow())
    {
        // The model row is as high as its header or its tallest cell, whichever is larger. Without
        // such a row the height stays 0.
        SizingHeight = Sizing->GetHeaderSize().Y;
        for (int Column = 0; Column < NumColumns; ++Column)
            SizingHeight = std::max(SizingHeight, Sizing->GetCellNaturalSize(Column).Y);
    }
    const long Separator = Cust_GetCellSeparatorThickness().Y;
    const long N = NumRowsInNaturalHeight;
    // With ten rows of 15 and a separator of 2 this is 9 * 2 + 150 = 168. It acts as a lower limit
    // for the natural height, so a grid with few rows still asks for room for
    // NumRowsInNaturalHeight model rows.
    const long TenRows = N > 0 ? (N - 1) * Separator + N * SizingHeight : 0;
    // The header sizes and totals used below come from these two calls, which may run here before
    // the first layout. They leave the areas stale for UpdateLayout.
    if (not ColumnMetricsValid)
        UpdateColumnMetrics();
    if (not RowMetricsValid)
        UpdateRowMetrics();
    const long Frame = HVFCanvas::GetFrameThickness(GetFrameStyle()).X;
    const HVFPoint Border = GetShownHeaderBorderThickness();
    const HVFPoint Separation = Cust_GetScrollBarSeparation();
    const long Thickness = HVFGetSizeMetric(smScrollBarThickness).X;
    // Room for a scroll bar and its gap is included whether or not a bar is needed at present.
    const long ExtraX = Border.X + 2 * Frame + Separation.X + Thickness;
    const long ExtraY = ColumnHeaderHeight + Border.Y + 2 * Frame + Separation.Y + Thickness;
    // Very large sums are reported as simply unbounded.
    const auto Bounded = [](long Length) { return Length > 0x1FFFFFFF ? HVFUnboundedLength : Length; };
    const HVFPoint Natural(Bounded(RowHeaderWidth + TotalColumnsWidth + ExtraX),
                           Bounded(std::max<long>(TotalRowsHeight, TenRows) + ExtraY));
    // Enough for the widest column header and one row. Natural can be smaller, for example when a
    // column with a header of 30 was set to a width of 10, so the minimum is held down to it.
    const HVFPoint Minimum(std::min(Natural.X, RowHeaderWidth + WidestColumnHeader + ExtraX),
                           std::min(Natural.Y, std::max<long>(TallestRowHeader, SizingHeight) + ExtraY));
    // The grid may grow without limit; room that the cells do not fill becomes the empty areas on
    // the right and at the bottom.
    DesiredSize = HVFDesiredSize(Natural, Minimum, HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
}
