/*
 * Keeps a grid in which every row holds one glyph per column, and postpones the costly work on
 * those glyphs. Inserting a row locks the column set, creates and inserts the row, fills it with
 * cells from the columns, optionally copies the focus row's values, and takes the height from the
 * header and a separate sizing row. The new cells stay unmeasured and outside the grid's container
 * until a size query or their first showing. All columns must therefore be added before the first
 * row or the first request for the sizing row.
 */
#include "lib/controls/HVF_StandardGridGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include <algorithm>

namespace {

// Room round a header text: twice the 12 and the 4 spacing.
HVFPoint HeaderMargin()
{
    return HVFPoint(2 * HVFGetSizeMetric(smSpacing12).X, 2 * HVFGetSizeMetric(smSpacing4).Y);
}

HVFPoint MeasureHeader(const HVString& Text)
{
    const HVFPoint Extent = HVFMeasureTextOnScreen(HVFGetFontMetric(fmControl), Text);
    const HVFPoint Margin = HeaderMargin();
    return HVFPoint(Extent.X + Margin.X, Extent.Y + Margin.Y);
}

void DrawHeaderText(HVFCanvas& Canvas, const HVString& Text, const HVFRectangle& R, int HorizontalAlignment)
{
    Canvas.SetTextColor(HVFGetColorMetric(cmButtonText));
    Canvas.SetFont(HVFGetFontMetric(fmControl));
    // The background mode is put back afterwards for whoever draws next; the text colour and font
    // set above stay on the canvas.
    const bool WasTransparent = Canvas.IsBackgroundTransparent();
    Canvas.SetTransparentBackground(true);
    Canvas.DrawTextInRectangle(Text, R.Origin.X, R.Origin.Y, R.Extent.X, R.Extent.Y, HorizontalAlignment, 1);
    Canvas.SetTransparentBackground(WasTransparent);
}

} // namespace

// ---- Rows ---------------------------------------------------------------------------------------------------------

HVFStandardGridRow::HVFStandardGridRow(int NumColumns, const HVString& aHeaderText)
    : HeaderText(aHeaderText), Cells(NumColumns, nullptr)
{
}

HVFPoint HVFStandardGridRow::GetHeaderSize()
{
    // A negative width marks the size as not yet measured. The header text is fixed at
    // construction, so the stored size cannot go stale.
    if (HeaderSize.X < 0)
        HeaderSize = MeasureHeader(HeaderText);
    return HeaderSize;
}

void HVFStandardGridRow::MeasureCells()
{
    if (CellsMeasured)
        return;
    // Set once for the whole row and not reset by SetCellGlyph, so a cell put in after this point
    // is not measured here. Empty slots are skipped, as a row starts with null in each.
    CellsMeasured = true;
    for (int Column = 0; Column < Cells.GetLength(); ++Column)
        if (Cells[Column])
            Cells[Column]->ComputeDesiredSizes();
}

// This and the two queries below share MeasureCells: whichever is asked first measures the whole
// row, and later ones find the flag set.
HVFPoint HVFStandardGridRow::GetCellNaturalSize(int ColumnIndex)
{
    MeasureCells();
    return HVFGridRow::GetCellNaturalSize(ColumnIndex);
}

HVFPoint HVFStandardGridRow::GetCellMinimumSize(int ColumnIndex)
{
    MeasureCells();
    return HVFGridRow::GetCellMinimumSize(ColumnIndex);
}

HVFPoint HVFStandardGridRow::GetCellMaximumSize(int ColumnIndex)
{
    MeasureCells();
    return HVFGridRow::GetCellMaximumSize(ColumnIndex);
}

void HVFStandardGridRow::DrawHeader(HVFCanvas& Canvas)
{
    HVFRectangle R(X, Y, Width, Height);
    // HeaderMargin is the total for both sides, so each side gives up half. With a spacing metric
    // of 12 the margin is 24, and the text starts 12 in from the left edge.
    R.DeflateHorizontally(HeaderMargin().X / 2);
    DrawHeaderText(Canvas, HeaderText, R, 0);
}

void HVFStandardGridRow::PlaceCell(int ColumnIndex, const HVFRectangle& CellRectangle, GridGlyph* Grid, bool Visible)
{
    Glyph* Cell = GetCellGlyph(ColumnIndex);
    if (Cell == nullptr)
        return;
    if (Visible)
    {
        // A cell joins the grid's cell container when it is first shown, so that a long grid's layout never
        // measures the cells it does not show.
        MeasureCells();
        // A missing parent marks a cell that has not joined the container. While it has a parent,
        // showing it again only places it and does not add it twice.
        if (Cell->GetParent() == nullptr)
            Grid->AddCellGlyph(Cell, false);
        Grid->PlaceCellGlyph(Cell, CellRectangle);
    }
    else
        Grid->HideCellGlyph(Cell);
}

void HVFStandardGridRow::DrawCell(HVFCanvas& /*Canvas*/, int /*ColumnIndex*/, const HVFRectangle& /*CellRectangle*/)
{
    // The cell glyphs paint themselves as children of the grid's cell container.
}

// An index out of range gives null, just like an empty slot, so PlaceCell and the value copying
// skip both in the same way.
Glyph* HVFStandardGridRow::GetCellGlyph(int ColumnIndex)
{
    return ColumnIndex >= 0 and ColumnIndex < Cells.GetLength() ? Cells[ColumnIndex] : nullptr;
}

HVString HVFStandardGridRow::GetHeaderText()
{
    return HeaderText;
}

// Only stores the pointer: a glyph already in the slot is not deleted, so a caller that replaces
// one must deal with the old one.
void HVFStandardGridRow::SetCellGlyph(int ColumnIndex, Glyph* aCellGlyph)
{
    Cells[ColumnIndex] = aCellGlyph;
}

// ---- Columns ------------------------------------------------------------------------------------------------------

HVFPoint HVFStandardGridColumnBase::GetHeaderSize()
{
    return MeasureHeader(HeaderText);
}

void HVFStandardGridColumnBase::DrawHeader(HVFCanvas& Canvas)
{
    DrawHeaderText(Canvas, HeaderText, HVFRectangle(X, Y, Width, Height), 1);
}

// ---- Grid ---------------------------------------------------------------------------------------------------------

StandardGridGlyph::StandardGridGlyph(int aNewRowsStartEmpty) : NewRowsStartEmpty(aNewRowsStartEmpty)
{
    SetOwnsColumns(false);
}

StandardGridGlyph::~StandardGridGlyph()
{
    // The sizing row is never inserted into the grid, so it is freed here, while the base class
    // can still supply the column count the loop needs.
    DeleteSizingRow();
}

void StandardGridGlyph::DeleteSizingRow()
{
    if (SizingRow == nullptr)
        return;
    // The cells go before the row, since they are reached through it. Deleting a null slot is
    // harmless.
    for (int Column = 0; Column < GetNumColumns(); ++Column)
        delete SizingRow->GetCellGlyph(Column);
    delete SizingRow;
    SizingRow = nullptr;
}

HVFGridRow* StandardGridGlyph::GetSizingRow()
{
    if (SizingRow == nullptr)
    {
        // The sizing row gets its cells once and is kept until the grid is destroyed, so a column
        // added later would have no cell in it.
        NewColumnLock = true;
        SizingRow = CreateRow(GetNumColumns(), "XXXXXXX");
        for (int Column = 0; Column < GetNumColumns(); ++Column)
        {
            Glyph* Cell = GetStandardColumn(Column)->CreateCellGlyph();
            Cell->ComputeDesiredSizes();
            SizingRow->SetCellGlyph(Column, Cell);
        }
    }
    return SizingRow;
}

int StandardGridGlyph::InsertColumn(HVFGridColumn* aColumn, int LocationCode, int LocationIndex)
{
    return GridGlyph::InsertColumn(aColumn, LocationCode, LocationIndex);
}

int StandardGridGlyph::InsertRow(HVFGridRow* aRow, int LocationCode, int LocationIndex)
{
    return GridGlyph::InsertRow(aRow, LocationCode, LocationIndex);
}

bool StandardGridGlyph::CanInsertRows()
{
    return true;
}

void StandardGridGlyph::InsertNewRow(int LocationCode, int LocationIndex)
{
    InsertRowWithHeader(HVString(""), LocationCode, LocationIndex);
}

void StandardGridGlyph::AddColumn(HVFStandardGridColumnBase* aColumn)
{
    HVAssertText(not NewColumnLock, "not NewColumnLock");
    if (NewColumnLock)
        return;
    // The count before insertion is the index the new last column will have: with two columns
    // present, the third gets 2. Cell lookup by column relies on this number, so the column must
    // go in at the end.
    aColumn->SetColumnIndex(GetNumColumns());
    InsertColumn(aColumn, acLast, 0);
}

HVFStandardGridRow* StandardGridGlyph::InsertRowWithHeader(const HVString& HeaderText, int LocationCode,
                                                           int LocationIndex)
{
    NewColumnLock = true;
    // Taken before the insertion, so that a focus change caused by it cannot make the new row its
    // own source.
    HVFStandardGridRow* Source = GetFocusStandardRow();
    HVFStandardGridRow* Row = CreateRow(GetNumColumns(), HeaderText);
    const int Index = InsertRow(Row, LocationCode, LocationIndex);
    for (int Column = 0; Column < GetNumColumns(); ++Column)
    {
        HVFStandardGridColumnBase* StandardColumn = GetStandardColumn(Column);
        Glyph* Cell = StandardColumn->CreateCellGlyph();
        // With NewRowsStartEmpty 0 and a focus cell showing 2.5, the new cell shows 2.5 too.
        // Without a focus row, or where its slot is empty, the new cell keeps the column's initial
        // value.
        if (Source and NewRowsStartEmpty == 0)
            if (Glyph* SourceCell = Source->GetCellGlyph(Column))
                StandardColumn->CopyCellValue(SourceCell, Cell);
        Row->SetCellGlyph(Column, Cell);
    }
    // The tallest of the header and the sizing row's cells wins: a header of 21 and cells of 18
    // and 24 give 24. Asking the sizing row instead of the new row leaves the new cells unmeasured
    // until they are needed.
    long Height = Row->GetHeaderSize().Y;
    HVFGridRow* Sizing = GetSizingRow();
    for (int Column = 0; Column < GetNumColumns(); ++Column)
        Height = std::max(Height, Sizing->GetCellNaturalSize(Column).Y);
    SetRowHeight(Index, static_cast<int>(Height));
    return Row;
}

HVFStandardGridRow* StandardGridGlyph::CreateRow(int NumberOfColumns, const HVString& HeaderText)
{
    return new HVFStandardGridRow(NumberOfColumns, HeaderText);
}

HVFStandardGridColumnBase* StandardGridGlyph::GetStandardColumn(int ColumnIndex) const
{
    auto* Column = dynamic_cast<HVFStandardGridColumnBase*>(GetColumn(ColumnIndex));
    HVAssertText(Column != nullptr, "SGCB");
    return Column;
}

HVFStandardGridRow* StandardGridGlyph::GetStandardRow(int RowIndex) const
{
    HVAssertText(RowIndex < GetNumRows(), "RowIndex < NumRows");
    auto* Row = dynamic_cast<HVFStandardGridRow*>(GetRow(RowIndex));
    HVAssertText(Row != nullptr, "SGR");
    return Row;
}

// Having no focus row is a normal state and gives null without an assertion; a focus row of
// another type is a programming error.
HVFStandardGridRow* StandardGridGlyph::GetFocusStandardRow() const
{
    HVFGridRow* Row = GetFocusRow();
    if (Row == nullptr)
        return nullptr;
    auto* Standard = dynamic_cast<HVFStandardGridRow*>(Row);
    HVAssertText(Standard != nullptr, "SGR");
    return Standard;
}

HVString StandardGridGlyph::GetFocusRowHeaderText() const
{
    HVFStandardGridRow* Row = GetFocusStandardRow();
    return Row ? Row->GetHeaderText() : HVString("");
}

// The position comes from the index AddColumn stored in the column, so the column must have been
// added to this grid.
Glyph* StandardGridGlyph::GetCellGlyph(int RowIndex, const HVFStandardGridColumnBase& Column) const
{
    HVAssertText(Column.GetColumnIndex() < GetNumColumns(), "ColumnIndex < NumColumns");
    return GetStandardRow(RowIndex)->GetCellGlyph(Column.GetColumnIndex());
}
