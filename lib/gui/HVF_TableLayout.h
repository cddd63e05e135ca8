// A grid of cells, each holding at most one glyph. Every row is as high and every column as wide as its most
// demanding cell; free height and width are shared among rows and columns by their desired sizes. Inside its cell a
// glyph keeps its natural size (shrunk only to fit) and is aligned, with spacing round it.
//
// Alignment and spacing are settled per cell from five levels, each overriding only the fields it sets: built-in
// defaults, the table-wide record, the column's, the row's and the cell's.
#pragma once

#include "lib/gui/HVF_Glyph.h"

#include "lib/core/HV_Array.h"

class TableLayoutGlyph : public OrganizationalGlyph
{
public:
    // Values of a field that a level leaves to the levels below it.
    static constexpr int NotSetAlignment = 3;
    static constexpr int NotSetSpacing = -9999999;

    // Options: rows of a label and an input, centred vertically and without horizontal spacing.
    static constexpr int LabelInputRows = 0x1;

    // Alignment and spacing of a cell, at one level.
    struct InfoStruct
    {
        int HorizontalAlignment = NotSetAlignment;  // 0 left, 1 centre, 2 right
        int VerticalAlignment = NotSetAlignment;    // 0 top, 1 centre, 2 bottom
        // Pixels between the cell's edge and its glyph's area.
        int TopSpacing = NotSetSpacing;
        int BottomSpacing = NotSetSpacing;
        int LeftSpacing = NotSetSpacing;
        int RightSpacing = NotSetSpacing;

        // Replaces each field that Other sets.
        void Apply(const InfoStruct& Other);
    };
    using ColumnInfoStruct = InfoStruct;
    using RowInfoStruct = InfoStruct;
    struct CellInfoStruct : InfoStruct
    {
        // Null for an empty cell; a child of the table.
        Glyph* CellGlyph = nullptr;
    };

    // An empty table (0 rows, 0 columns) with room reserved for NumRows x NumColumns.
    TableLayoutGlyph(int NumRows, int NumColumns, int Options = 0);
    ~TableLayoutGlyph() override;

    int GetNumRows() const { return NumRows; }
    int GetNumColumns() const { return NumColumns; }

    // Grows the table to include the cell, destroys the glyph in it and puts aGlyph (may be null) there. The
    // caller requests the re-layout.
    void SetCellGlyph(int Row, int Column, Glyph* aGlyph);
    Glyph* GetCellGlyph(int Row, int Column) const;

    InfoStruct& AccessTableInfo() { return TableInfo; }
    // Grow the table to include the column, or the row.
    ColumnInfoStruct& AccessColumnInfo(int Column);
    RowInfoStruct& AccessRowInfo(int Row);
    // The merged record of a cell; every field is set.
    InfoStruct GetEffectiveCellInfo(int Row, int Column) const;
    // Left and top aligned, 4 pixels above and below, 8 left and right, from the size metrics of the first call.
    static const InfoStruct& GetDefaultCellInfo();

    void ComputeDesiredSize() override;
    void Layout() override;

private:
    // Each row's heights and each column's widths.
    struct Requirements
    {
        HVArray<long> RowNatural, RowMinimum, RowMaximum;
        HVArray<long> ColumnNatural, ColumnMinimum, ColumnMaximum;
    };

    void GrowToInclude(int Row, int Column);
    Requirements ComputeRowAndColumnSizes() const;

    int NumRows = 0;
    int NumColumns = 0;
    InfoStruct TableInfo;
    HVAutosizeArray<ColumnInfoStruct> Columns;
    HVAutosizeArray<RowInfoStruct> Rows;
    HVArray2D<CellInfoStruct> Cells;
};
