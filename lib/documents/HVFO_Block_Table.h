// HVFO_Block_Table: a block made of rows of cells. Each cell holds its own block stream, so a cell may contain
// paragraphs and further tables; cells may span several columns. Column widths come from the widths of the cells'
// contents and the cells' size attributes, row heights from the contents laid out at those widths; extra width and
// height are shared out in proportion to how much each column or row can grow. A table taller than the room left
// splits between rows, keeping at least three rows on each side.
//
// Where the content must keep within its width (paper), a table given less than its narrowest is read in parts of
// its columns, one after the other, each naming the rows again; a column wider than the page is narrowed to it,
// its words breaking.
//
// The parts of a split see the rows of the table that was split: they must not outlive it.
#pragma once

#include "lib/documents/HVFO_Block.h"
#include "lib/documents/HVFO_BlockStream.h"
#include "lib/documents/HVFO_FormattingOptions.h"
#include "lib/documents/HVFO_ParseDocument_StandardOptions.h"
#include "lib/documents/HVFO_Range.h"

#include <cstdint>
#include <memory>
#include <vector>

class HVFO_Block_Table : public HVFO_Block
{
public:
    struct CellInfoStruct
    {
        HVFO_BlockStream BlockStream;
        int32_t ColumnSpan;
        HVFO_FormattingOptions Options;
        HVFO_CellSize Size;
    };

    struct RowInfoStruct
    {
        int32_t NumCells = 0;
        int32_t NumColumnsSpanned = 0;
        // One entry per column: a cell spanning N columns fills N consecutive entries.
        std::vector<CellInfoStruct*> Cells;
        HVFO_FormattingOptions Options;
        HVFO_Range HeightRange;
        // The height given to the row when rendered.
        double Height = 0;
    };

    struct ColumnInfoStruct
    {
        HVFO_Range WidthLimits;
        double Width = 0;
    };

    HVFO_Block_Table(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions);
    ~HVFO_Block_Table() override;

    // Building, row by row.
    void BeginRow(const HVFO_FormattingOptions& RowOptions);
    // ColumnSpan above 0.
    void AddCell(const HVFO_BlockStream& Stream, int ColumnSpan, const HVFO_FormattingOptions& CellOptions,
                 const HVFO_CellSize& Size);
    void EndRow();
    void FinishTable();

    int GetNumRows() const { return NumRows; }
    int GetNumColumns() const { return static_cast<int>(Columns.size()); }
    const RowInfoStruct& GetRow(int RowIndex) const;
    const ColumnInfoStruct& GetColumn(int ColumnIndex) const { return Columns.at(static_cast<size_t>(ColumnIndex)); }
    // The cell covering the column in that row, or null when the row covers fewer columns.
    CellInfoStruct* GetCell(int RowIndex, int ColumnIndex) const;

    void ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary) override;
    // An HTML table of the rows and cells, each cell's blocks inside it.
    void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) override;
    void CollectFormattingOptions(HVFO_FormattingOptionsCollector& Collector) override;

protected:
    HVFO_Range ComputeWidthRange() override;
    HVFO_Range ComputeHeightRange() override;
    void CreateRenderObjects(HVFO_ContentArea& Area) override;
    bool Split(double Height, bool Forced, HVFO_Block*& First, HVFO_Block*& Second) override;
    void LayoutForWidth(double ContentWidth) override;
    // The column parts for the width (MakeColumnParts).
    bool DivideWidth(double ContentWidth, std::vector<std::unique_ptr<HVFO_Block>>& Parts) override;

private:
    // The rows and cells, shared with the parts of splits, which see a range of the rows each: splitting a long
    // table page after page then costs time in proportion to the rows placed, not to the rows left.
    struct RowStorage
    {
        RowStorage() = default;
        RowStorage(const RowStorage&) = delete;
        RowStorage& operator=(const RowStorage&) = delete;
        ~RowStorage();

        std::vector<RowInfoStruct> Rows;
    };

    // A part of Whole: rows FirstRow .. FirstRow + Count - 1 of its storage.
    HVFO_Block_Table(const HVFO_Block_Table& Whole, int aFirstRow, int Count);

    RowInfoStruct& Row(int RowIndex) const { return Storage->Rows[static_cast<size_t>(FirstRow + RowIndex)]; }
    // Each distinct cell of the row, left to right.
    template <class F>
    void ForEachCell(const RowInfoStruct& R, F Visit) const;
    double GetSpannedWidth(const RowInfoStruct& R, int FirstColumn, int Span) const;
    void ComputeColumnLimits();
    void AllocateColumnWidths(double Width);
    // Gives the widest columns less than their narrowest, the same width each, so that the table takes Width.
    void NarrowWidestColumns(double Width);
    void ComputeRowHeights();
    void AllocateRowHeights(double Height);
    void RenderCell(HVFO_ContentArea& CellArea, CellInfoStruct& Cell) const;
    // Tables of the columns side by side that fit the width, to be read one after the other; none when the table
    // cannot be divided or would be one part. Each after the first repeats the first column, the rows' names,
    // when that leaves two thirds of the width; a column wider than the room beside them counts as that wide, to
    // be narrowed to it.
    std::vector<std::unique_ptr<HVFO_Block_Table>> MakeColumnParts(double ContentWidth);
    // A table of these columns of every row, in this order, its cells sharing the contents of these. The columns
    // keep their limits: a cell spanning columns of other parts as well asks for its share of these only.
    std::unique_ptr<HVFO_Block_Table> MakeColumnPart(const std::vector<int>& PartColumns) const;
    // The room between two column parts stacked in the table's place: that between two tables.
    double GetSpaceBetweenParts() const;

    std::shared_ptr<RowStorage> Storage;
    int FirstRow = 0;
    int NumRows = 0;
    std::vector<ColumnInfoStruct> Columns;
    HVFO_Range TableHeightRange;
    bool RowOpen = false;
    // The parts of a split neither own the cells nor compute the column limits again.
    bool SharesCells = false;
    // A table of some columns of another, made by MakeColumnParts: it is not divided again.
    bool IsColumnPart = false;
    // Laid out narrower than its narrowest where it must keep within its width, but not placed part by part (in a
    // cell or a line): its column parts stand one above the other in its place.
    std::vector<std::unique_ptr<HVFO_Block_Table>> StackedParts;
};
