// StandardGridGlyph: the grid the rest of the system uses. Its rows hold one cell glyph per column and a header
// text; its columns know their header text, how to make a cell glyph, and how to copy a value from one cell to
// another. Typed columns (HVFStandardGridColumn<T>) also read and write a cell's value, so the grid's owner adds
// its columns once, then inserts rows and reads or writes cells through the columns. The columns belong to the
// owner; the rows to the grid, which makes them itself.
//
// The column set is locked once the first row is made (or the sizing row, which measures cells for the grid's
// desired size): every row has a cell for every column.
#pragma once

#include "lib/controls/HVF_GridGlyph.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_String.h"


class HVFStandardGridRow : public HVFGridRow
{
public:
    HVFStandardGridRow(int NumColumns, const HVString& aHeaderText);

    // The header text in the control font, plus the header margin; measured once.
    HVFPoint GetHeaderSize() override;
    // The cells are measured when first asked, or before they are first shown: a long grid measures only the
    // rows it shows.
    HVFPoint GetCellNaturalSize(int ColumnIndex) override;
    HVFPoint GetCellMinimumSize(int ColumnIndex) override;
    HVFPoint GetCellMaximumSize(int ColumnIndex) override;
    // Left-aligned inside the margin, centred vertically.
    void DrawHeader(HVFCanvas& Canvas) override;
    void PlaceCell(int ColumnIndex, const HVFRectangle& CellRectangle, GridGlyph* Grid, bool Visible) override;
    void DrawCell(HVFCanvas& Canvas, int ColumnIndex, const HVFRectangle& CellRectangle) override;
    Glyph* GetCellGlyph(int ColumnIndex) override;
    virtual HVString GetHeaderText();

    // Not owned: the grid deletes the cell glyphs, which join its cell container when first shown
    // ("Index >= 0 and Index < N").
    void SetCellGlyph(int ColumnIndex, Glyph* aCellGlyph);

private:
    void MeasureCells();

    HVString HeaderText;
    HVArray<Glyph*> Cells;
    HVFPoint HeaderSize{-1, -1};
    bool CellsMeasured = false;
};

class HVFStandardGridColumnBase : public HVFGridColumn
{
public:
    explicit HVFStandardGridColumnBase(const HVString& aHeaderText) : HeaderText(aHeaderText) {}

    HVFPoint GetHeaderSize() override;
    // Centred in the header rectangle.
    void DrawHeader(HVFCanvas& Canvas) override;
    virtual void CopyCellValue(Glyph* SourceCell, Glyph* TargetCell) = 0;
    // A new cell glyph for this column, showing the column's initial value.
    virtual Glyph* CreateCellGlyph() = 0;

    const HVString& GetHeaderText() const { return HeaderText; }
    // -1 until the column is added to a grid.
    int GetColumnIndex() const { return ColumnIndex; }
    void SetColumnIndex(int anIndex) { ColumnIndex = anIndex; }

private:
    HVString HeaderText;
    int ColumnIndex = -1;
};

template <class T>
class HVFStandardGridColumn : public HVFStandardGridColumnBase
{
public:
    using HVFStandardGridColumnBase::HVFStandardGridColumnBase;

    void CopyCellValue(Glyph* SourceCell, Glyph* TargetCell) override
    {
        SetCellValue(TargetCell, GetCellValue(SourceCell));
    }
    virtual T GetCellValue(Glyph* Cell) = 0;
    virtual void SetCellValue(Glyph* Cell, const T& Value) = 0;
};

class StandardGridGlyph : public GridGlyph
{
public:
    // NewRowsStartEmpty 0: a new row copies the values of the focus row; otherwise its cells keep their columns'
    // initial values. The columns are not owned.
    explicit StandardGridGlyph(int aNewRowsStartEmpty);
    // Deletes the sizing row and its cells.
    ~StandardGridGlyph() override;

    // Made on first demand, with a header of seven capital X and a fresh cell per column; locks the columns.
    HVFGridRow* GetSizingRow() override;
    int InsertColumn(HVFGridColumn* aColumn, int LocationCode, int LocationIndex) override;
    int InsertRow(HVFGridRow* aRow, int LocationCode, int LocationIndex) override;
    bool CanInsertRows() override;
    // A row with an empty header.
    void InsertNewRow(int LocationCode, int LocationIndex) override;
    // Appends the column ("not NewColumnLock").
    virtual void AddColumn(HVFStandardGridColumnBase* aColumn);
    // Makes a row with a cell per column (copying the focus row's values when new rows do) and inserts it at the
    // location, as tall as its header and the sizing row's cells, which every column makes alike; returns it.
    virtual HVFStandardGridRow* InsertRowWithHeader(const HVString& HeaderText, int LocationCode, int LocationIndex);
    virtual HVFStandardGridRow* CreateRow(int NumberOfColumns, const HVString& HeaderText);

    HVFStandardGridRow* GetStandardRow(int RowIndex) const;
    // Null without a valid focus row.
    HVFStandardGridRow* GetFocusStandardRow() const;
    // Empty without a focus row.
    HVString GetFocusRowHeaderText() const;
    Glyph* GetCellGlyph(int RowIndex, const HVFStandardGridColumnBase& Column) const;

    // The typed value of a cell.
    template <class T>
    T GetCellValue(int RowIndex, HVFStandardGridColumn<T>& Column) const
    {
        return Column.GetCellValue(GetCellGlyph(RowIndex, Column));
    }
    template <class T>
    void SetCellValue(int RowIndex, HVFStandardGridColumn<T>& Column, const T& Value)
    {
        Column.SetCellValue(GetCellGlyph(RowIndex, Column), Value);
    }

private:
    HVFStandardGridColumnBase* GetStandardColumn(int ColumnIndex) const;
    // Deletes the sizing row's cells, which no container owns.
    void DeleteSizingRow();

    bool NewColumnLock = false;
    int NewRowsStartEmpty;
    HVFStandardGridRow* SizingRow = nullptr;
};
