/*
 * Lays out, splits, draws and exports a table whose rows hold cells with streams of blocks. The
 * reader's calls fill shared rows, and FinishTable then fixes the number of columns. Measuring
 * goes from the cells' contents to column limits, from those to column widths, and from these to
 * row heights, so each step relies on the one before it. A table too wide for its place can be
 * divided into column parts with rows of their own, stacked or handed to the caller. A split by
 * height instead makes two tables that look at separate ranges of the same rows.
 */
#include "lib/documents/HVFO_Block_Table.h"

#include "lib/core/HV_Debug.h"
#include "lib/documents/HVFO_ContentArea.h"
#include "lib/documents/HVFO_DistributeBlockStream.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_ExportDocumentToHTML_ExportContext.h"
#include "lib/documents/HVFO_RenderObject_Line.h"
#include "lib/graphics/HVCG_Line.h"

#include <algorithm>

namespace
{
// Cell borders are drawn over the contents, on the overlay layer.
constexpr int BorderLayer = 1;

// The HTML word of a justification code, or null for the first word (the default); any other code is a
// consistency failure.
const char* HTMLWord(int Code, const char* const (&Words)[3])
{
    // The justification codes come from formatting options, so the range is checked before the
    // code indexes the array of three words.
    if (Code < 0 or Code > 2)
    {
        HVAssertText(false, "false");
        return nullptr;
    }
    return Code == 0 ? nullptr : Words[Code];
}

HVCGLine Segment(double X1, double Y1, double X2, double Y2)
{
    // A segment prefix and two points: the line keeps no room for more.
    HVCGLine Line(3);
    Line.BeginSegment();
    Line.AddPoint(HVPoint2DDouble(X1, Y1));
    Line.AddPoint(HVPoint2DDouble(X2, Y2));
    Line.EndSegment();
    return Line;
}
} // namespace

// The rows are held by a shared pointer, so this runs when the last table using them goes, be it
// the whole or a part split off by height. Comparing neighbours is enough to find repeats, because
// AddCell puts the entries of one cell side by side and makes a new cell for each call.
HVFO_Block_Table::RowStorage::~RowStorage()
{
    for (RowInfoStruct& R : Rows)
        for (size_t i = 0; i < R.Cells.size(); ++i)
            // A spanning cell fills several entries; it is deleted at its first.
            if (i == 0 or R.Cells[i] != R.Cells[i - 1])
                delete R.Cells[i];
}

// Until the table is laid out its height range is 0 to unbounded; LayoutForWidth replaces it.
HVFO_Block_Table::HVFO_Block_Table(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions)
    : HVFO_Block(aContext, anOptions), Storage(std::make_shared<RowStorage>()), TableHeightRange(0, HVFO_Unbounded)
{
}

// Makes a part of Count rows from aFirstRow on for Split. The rows are shared, not copied, while
// the columns are copied with the limits and widths already worked out. SharesCells then stops the
// part from measuring its columns again or dividing them. Split sets the height range afterwards.
HVFO_Block_Table::HVFO_Block_Table(const HVFO_Block_Table& Whole, int aFirstRow, int Count)
    : HVFO_Block(Whole),
      Storage(Whole.Storage),
      FirstRow(aFirstRow),
      NumRows(Count),
      Columns(Whole.Columns),
      SharesCells(true)
{
}

HVFO_Block_Table::~HVFO_Block_Table() = default;

// Opens a row for AddCell, which adds to the last row in the storage. Rows are expected in order,
// with FinishTable called once they are all in.
void HVFO_Block_Table::BeginRow(const HVFO_FormattingOptions& RowOptions)
{
    RowInfoStruct R;
    R.Options = RowOptions;
    Storage->Rows.push_back(R);
    ++NumRows;
    RowOpen = true;
}

void HVFO_Block_Table::AddCell(const HVFO_BlockStream& Stream, int ColumnSpan,
                               const HVFO_FormattingOptions& CellOptions, const HVFO_CellSize& Size)
{
    HVAssertText(RowOpen, "CurrentRow");
    HVAssertText(ColumnSpan > 0, "ColumnSpan > 0");
    if (not RowOpen or ColumnSpan <= 0)
        return;
    RowInfoStruct& R = Storage->Rows.back();
    CellInfoStruct* Cell = new CellInfoStruct{Stream, ColumnSpan, CellOptions, Size};
    // The cell is entered once for each column it covers, so that an index into Cells is a column
    // number. A cell of span 1 followed by one of span 2 gives the entries A, B, B: NumCells is 2,
    // NumColumnsSpanned is 3, and GetCell finds B at columns 1 and 2.
    R.Cells.insert(R.Cells.end(), static_cast<size_t>(ColumnSpan), Cell);
    ++R.NumCells;
    R.NumColumnsSpanned += ColumnSpan;
}

void HVFO_Block_Table::EndRow()
{
    RowOpen = false;
}

// Has to run after the last row and before any measuring, since the columns do not exist until
// then. The widest row decides their number: rows spanning 3 and 5 columns make 5, and the shorter
// row simply has no cell in the last two. Limits and widths set earlier are lost.
void HVFO_Block_Table::FinishTable()
{
    InvalidateMeasurements();
    int NumColumns = 0;
    for (int i = 0; i < NumRows; ++i)
        NumColumns = std::max(NumColumns, static_cast<int>(Row(i).NumColumnsSpanned));
    Columns.assign(static_cast<size_t>(NumColumns), ColumnInfoStruct());
}

const HVFO_Block_Table::RowInfoStruct& HVFO_Block_Table::GetRow(int RowIndex) const
{
    HVAssert(RowIndex >= 0 and RowIndex < NumRows);
    return Row(RowIndex);
}

// Gives null for a column past the row's last cell, which is normal in a row shorter than the
// widest; a row index out of range is a consistency failure. For a spanning cell, each of its
// columns gives the same pointer.
HVFO_Block_Table::CellInfoStruct* HVFO_Block_Table::GetCell(int RowIndex, int ColumnIndex) const
{
    const RowInfoStruct& R = GetRow(RowIndex);
    if (ColumnIndex < 0 or ColumnIndex >= static_cast<int>(R.Cells.size()))
        return nullptr;
    return R.Cells[static_cast<size_t>(ColumnIndex)];
}

// Visits each cell once, with its first column, by stepping over the further entries of a spanning
// cell. The loop moves on only because AddCell refuses spans below 1.
template <class F>
void HVFO_Block_Table::ForEachCell(const RowInfoStruct& R, F Visit) const
{
    for (size_t Column = 0; Column < R.Cells.size(); Column += static_cast<size_t>(R.Cells[Column]->ColumnSpan))
        Visit(*R.Cells[Column], static_cast<int>(Column));
}

double HVFO_Block_Table::GetSpannedWidth(const RowInfoStruct&, int FirstColumn, int Span) const
{
    double Width = 0;
    // The bound on the column count keeps a span from reading past the columns.
    for (int c = FirstColumn; c < FirstColumn + Span and c < GetNumColumns(); ++c)
        Width += Columns[static_cast<size_t>(c)].Width;
    return Width;
}

void HVFO_Block_Table::ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary)
{
    HVFO_Block::ResolveFixupText(Dictionary);
    for (int i = 0; i < NumRows; ++i)
        ForEachCell(Row(i), [&Dictionary](CellInfoStruct& Cell, int) { Cell.BlockStream.ResolveFixupText(Dictionary); });
}

// Writes the rows and cells as the reader filled them, whatever the layout did: a table stacked in
// column parts still comes out as one HTML table.
void HVFO_Block_Table::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext)
{
    static const char* const Horizontal[] = {"left", "center", "right"};
    // HTML calls the middle "middle".
    static const char* const Vertical[] = {"top", "middle", "bottom"};
    HVTextStreamFormatter& Out = ExportContext.Output;
    const char* const Alignment = HTMLWord(GetStyle().BlockJustification, Horizontal);
    Out << "<div align=\"" << (Alignment ? Alignment : "left") << "\">";
    WriteHTMLAnchors(ExportContext);
    Out << "<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\">" << NewLine;
    for (int i = 0; i < NumRows; ++i)
    {
        // The row states left and top, which are the words for code 0; that is why a cell with
        // that code can leave its align and valign out.
        Out << "<tr align=\"left\" valign=\"top\">";
        ForEachCell(Row(i), [&](CellInfoStruct& Cell, int) {
            const auto& Style = Cell.Options.GetStyle();
            Out << "<td";
            if (Cell.ColumnSpan > 1)
                Out << " colspan=\"" << Cell.ColumnSpan << "\"";
            if (const char* Word = HTMLWord(Style.BlockJustification, Horizontal))
                Out << " align=\"" << Word << "\"";
            if (const char* Word = HTMLWord(Style.BlockVerticalJustification, Vertical))
                Out << " valign=\"" << Word << "\"";
            Out << " bgcolor=\"" << HVRColor::ToText(Style.BackgroundColor) << "\">";
            for (int b = 0; b < Cell.BlockStream.GetNumBlocks(); ++b)
                Cell.BlockStream.GetBlock(b)->WriteHTMLBlock(ExportContext);
            Out << "</td>";
        });
        Out << " </tr>" << NewLine;
    }
    Out << "</table>" << NewLine << "</div>" << NewLine;
}

void HVFO_Block_Table::CollectFormattingOptions(HVFO_FormattingOptionsCollector& Collector)
{
    Collector.Add(GetOptions());
    for (int i = 0; i < NumRows; ++i)
    {
        const RowInfoStruct& R = Row(i);
        Collector.Add(R.Options);
        ForEachCell(R, [&Collector](CellInfoStruct& Cell, int) {
            Collector.Add(Cell.Options);
            for (int b = 0; b < Cell.BlockStream.GetNumBlocks(); ++b)
                Cell.BlockStream.GetBlock(b)->CollectOptions(Collector);
        });
    }
}

// Works out how narrow and how wide each column may be, as the largest demand of any cell in it. A
// cell of span 2 with a minimum of 100 asks 50 of each column; if another cell needs 80 in the
// first, the minimums become 80 and 50, and the spanning cell gets 130.
void HVFO_Block_Table::ComputeColumnLimits()
{
    for (ColumnInfoStruct& Column : Columns)
        Column.WidthLimits = HVFO_Range(0, 0);
    for (int i = 0; i < NumRows; ++i)
        ForEachCell(Row(i), [this](CellInfoStruct& Cell, int FirstColumn) {
            const HVFO_Range Content = Cell.BlockStream.GetWidthRange();
            const auto& Style = Cell.Options.GetStyle();
            // The tiny addition leaves room for rounding when ComputeRowHeights takes the margins
            // off the column width again, so that a word that just fits does not break.
            const double Margins = Style.CellLeftMargin + Style.CellRightMargin + 1e-8;
            double WMin = Cell.Size.HasMinWidth ? Cell.Size.MinWidth : Content.Min + Margins;
            double WMax = Cell.Size.HasMaxWidth ? Cell.Size.MaxWidth : Content.Max + Margins;
            // A size set on the cell may put the maximum below the minimum; raising it keeps each
            // column's limits in order, which the check at the end and the sharing out of widths
            // rely on.
            WMax = std::max(WMax, WMin);
            // A spanning cell asks for an equal share of each of its columns.
            WMin /= Cell.ColumnSpan;
            WMax /= Cell.ColumnSpan;
            for (int c = FirstColumn; c < FirstColumn + Cell.ColumnSpan and c < GetNumColumns(); ++c)
            {
                HVFO_Range& Limits = Columns[static_cast<size_t>(c)].WidthLimits;
                Limits.Min = std::max(Limits.Min, WMin);
                Limits.Max = std::max(Limits.Max, WMax);
            }
        });
    for (const ColumnInfoStruct& Column : Columns)
        HVAssertText(Column.WidthLimits.Min <= Column.WidthLimits.Max,
                     "ColumnWidthLimits.Min <= ColumnWidthLimits.Max");
}

HVFO_Range HVFO_Block_Table::ComputeWidthRange()
{
    // The parts keep the limits they were given. Measured again from their own cells they could
    // differ from the whole: a part may lack the row with the widest word, or hold a spanning cell
    // with fewer of its columns to share the demand.
    if (not SharesCells and not IsColumnPart)
        ComputeColumnLimits();
    HVFO_Range Width(0, 0);
    for (const ColumnInfoStruct& Column : Columns)
    {
        Width.Min += Column.WidthLimits.Min;
        Width.Max += Column.WidthLimits.Max;
    }
    return Width;
}

HVFO_Range HVFO_Block_Table::ComputeHeightRange()
{
    return TableHeightRange;
}

// Chooses the form of the table for this width. Old column parts go first, so a table laid out
// again with more room returns to one piece. If the columns cannot be narrowed enough and can be
// grouped, the parts are laid out one above the other; otherwise the widths are set, and then the
// row heights that depend on them.
void HVFO_Block_Table::LayoutForWidth(double ContentWidth)
{
    StackedParts.clear();
    if (Context->KeepsWithinWidth() and not SharesCells and ContentWidth < GetWidthRange().Min - 1e-6)
        StackedParts = MakeColumnParts(ContentWidth);
    if (StackedParts.empty())
    {
        AllocateColumnWidths(ContentWidth);
        ComputeRowHeights();
        return;
    }
    TableHeightRange = HVFO_Range(0, 0);
    for (size_t i = 0; i < StackedParts.size(); ++i)
    {
        HVFO_Block_Table& Part = *StackedParts[i];
        // This does not divide again, since MakeColumnParts returns nothing for a column part.
        Part.Layout(ContentWidth);
        // The space stands between parts only: parts of height 40 and 60 with a space of 10 take
        // 110. CreateRenderObjects cuts the same space, and the two must agree.
        const double Space = i > 0 ? GetSpaceBetweenParts() : 0;
        TableHeightRange.Min += Part.TableHeightRange.Min + Space;
        TableHeightRange.Max += Part.TableHeightRange.Max + Space;
    }
}

double HVFO_Block_Table::GetSpaceBetweenParts() const
{
    return GetStyle().BlockSpaceAfter + GetStyle().BlockSpaceBefore;
}

// Shares the width among the columns in proportion to how far each can grow. With limits 50 to 100
// and 50 to 200 and a width of 160, the extra is 60 of a flex of 200, so the columns get 65 and
// 95. Below the minimum the columns are narrowed if content keeps within its width; otherwise they
// stay at their minimums and the table is wider than its place. The small tolerances also keep a
// flex near zero from being divided by.
void HVFO_Block_Table::AllocateColumnWidths(double Width)
{
    const HVFO_Range Range = GetWidthRange();
    const double Flex = Range.Max - Range.Min;
    if (Context->KeepsWithinWidth() and Width < Range.Min - 5e-6)
        NarrowWidestColumns(Width);
    else if (Flex < 5e-6 or Width <= Range.Min + 5e-6)
        for (ColumnInfoStruct& Column : Columns)
            Column.Width = Column.WidthLimits.Min;
    else if (Width <= Range.Max - 5e-6)
    {
        const double Extra = Width - Range.Min;
        HVAssertText(0 < Extra, "0 < ExtraWidthAboveMinToAllocate");
        for (ColumnInfoStruct& Column : Columns)
            Column.Width =
                Column.WidthLimits.Min + (Column.WidthLimits.Max - Column.WidthLimits.Min) * Extra / Flex;
    }
    else
        // A table never grows wider than its maximum.
        for (ColumnInfoStruct& Column : Columns)
            Column.Width = Column.WidthLimits.Max;
}

// Takes the shortage from the widest columns and leaves narrow ones alone. For minimums 20, 50 and
// 90 and a width of 100, the first share is 33.3, so 20 stays; the remaining 80 gives a share of
// 40, which 50 exceeds, and the widths become 20, 40 and 40.
void HVFO_Block_Table::NarrowWidestColumns(double Width)
{
    // The narrowest widths from the smallest up: each column that fits an equal share of what the narrower ones
    // leave keeps its width, and the rest share what remains.
    std::vector<double> Narrowest;
    for (const ColumnInfoStruct& Column : Columns)
        Narrowest.push_back(Column.WidthLimits.Min);
    std::sort(Narrowest.begin(), Narrowest.end());
    // A negative width counts as none, so no column gets a negative width.
    double Left = std::max(0.0, Width);
    double Share = Left;
    for (size_t i = 0; i < Narrowest.size(); ++i)
    {
        Share = Left / static_cast<double>(Narrowest.size() - i);
        if (Narrowest[i] > Share)
            break;
        Left -= Narrowest[i];
    }
    for (ColumnInfoStruct& Column : Columns)
        Column.Width = std::min(Column.WidthLimits.Min, Share);
}

// Measures each cell's content at the width its columns now have, so the column widths must be set
// first. Cells of 20 to 40 and 30 to 35 make a row of 30 to 35: the tallest minimum and the
// smallest maximum.
void HVFO_Block_Table::ComputeRowHeights()
{
    TableHeightRange = HVFO_Range(0, 0);
    for (int i = 0; i < NumRows; ++i)
    {
        RowInfoStruct& R = Row(i);
        double RMin = 0;
        double RMax = HVFO_Unbounded;
        ForEachCell(R, [this, &R, &RMin, &RMax](CellInfoStruct& Cell, int FirstColumn) {
            const auto& Style = Cell.Options.GetStyle();
            const double CW =
                GetSpannedWidth(R, FirstColumn, Cell.ColumnSpan) - Style.CellLeftMargin - Style.CellRightMargin;
            const HVFO_Range Content = Cell.BlockStream.GetHeightRange(CW, false, false);
            const double Margins = Style.CellTopMargin + Style.CellBottomMargin;
            double HMin = Cell.Size.HasMinHeight ? Cell.Size.MinHeight : Content.Min + Margins;
            double HMax = Cell.Size.HasMaxHeight ? Cell.Size.MaxHeight : Content.Max + Margins;
            HMax = std::max(HMax, HMin);
            // A row grows only as far as its least stretchable cell allows.
            RMin = std::max(RMin, HMin);
            RMax = std::min(RMax, HMax);
        });
        // One cell's maximum may lie below another's minimum; the minimum then wins, and the row
        // does not stretch.
        R.HeightRange = HVFO_Range(RMin, std::max(RMax, RMin));
        TableHeightRange.Min += R.HeightRange.Min;
        TableHeightRange.Max += R.HeightRange.Max;
    }
}

// Spreads the height over the rows as AllocateColumnWidths does the width. Rows of 20 to 20 and 20
// to 60 in a height of 60 have an extra of 20 and a flex of 40, so they become 20 and 40. The
// heights are stored in the shared rows, which is harmless between the two parts of a split
// because their row ranges do not overlap.
void HVFO_Block_Table::AllocateRowHeights(double Height)
{
    const double Flex = TableHeightRange.Max - TableHeightRange.Min;
    for (int i = 0; i < NumRows; ++i)
    {
        RowInfoStruct& R = Row(i);
        if (Flex < 5e-6 or Height <= TableHeightRange.Min + 5e-6)
            R.Height = R.HeightRange.Min;
        else if (Height <= TableHeightRange.Max - 5e-6)
        {
            const double Extra = Height - TableHeightRange.Min;
            HVAssertText(0 < Extra, "0 < ExtraHeightAboveMinToAllocate");
            R.Height = R.HeightRange.Min + (R.HeightRange.Max - R.HeightRange.Min) * Extra / Flex;
        }
        else
            R.Height = R.HeightRange.Max;
    }
}

void HVFO_Block_Table::RenderCell(HVFO_ContentArea& CellArea, CellInfoStruct& Cell) const
{
    const auto& Style = Cell.Options.GetStyle();
    CellArea.SetBackgroundColor(Style.BackgroundColor);

    // The borders are worked out from the full cell before the margins are cut off, so they run
    // along its outer edges. Y grows upwards here: the top border lies at Y + H.
    const double X = 0;
    const double Y = 0;
    const double W = CellArea.GetFreeWidth();
    const double H = CellArea.GetFreeHeight();
    const HVRectangleDouble R(X, Y, W, H);
    const struct
    {
        double Thickness;
        HVRColor Color;
        double X1, Y1, X2, Y2;
    } Borders[] = {
        {Style.CellLeftBorderThickness, Style.CellLeftBorderColor, X, Y, X, Y + H},
        {Style.CellRightBorderThickness, Style.CellRightBorderColor, X + W, Y, X + W, Y + H},
        {Style.CellTopBorderThickness, Style.CellTopBorderColor, X, Y + H, X + W, Y + H},
        {Style.CellBottomBorderThickness, Style.CellBottomBorderColor, X, Y, X + W, Y},
    };
    for (const auto& Border : Borders)
        if (Border.Thickness > 1e-6)
            CellArea.AddRenderObject(
                std::make_unique<HVFO_RenderObject_Line>(Cell.Options, R,
                                                         Segment(Border.X1, Border.Y1, Border.X2, Border.Y2),
                                                         Border.Thickness, Border.Color),
                BorderLayer);

    CellArea.CutTop(Style.CellTopMargin);
    CellArea.CutBottom(Style.CellBottomMargin);
    CellArea.CutLeft(Style.CellLeftMargin);
    CellArea.CutRight(Style.CellRightMargin);

    HVFO_DistributeBlockStream_Options Options;
    Options.SetVerticalAllocation(HVFO_DistributeBlockStream_Options::VerticalAllocation_Maximize);
    int Justification = Style.BlockVerticalJustification;
    if (Justification < 0 or Justification > 2)
    {
        HVAssertText(false, "false");
        Justification = 0;
    }
    Options.SetVerticalJustification(Justification);
    Options.SetIncludeFirstSpaceBefore(false);
    HVFO_DistributeBlockStream(Context, Cell.BlockStream, &CellArea, Options);
}

void HVFO_Block_Table::CreateRenderObjects(HVFO_ContentArea& Area)
{
    // Column parts are drawn at their minimum heights, so height beyond the table's minimum is
    // left unused below them.
    if (not StackedParts.empty())
    {
        for (size_t i = 0; i < StackedParts.size(); ++i)
        {
            HVFO_Block_Table& Part = *StackedParts[i];
            if (i > 0)
                Area.CutTop(GetSpaceBetweenParts());
            Part.CreateRenderObjects(*Area.AddTopArea(Part.TableHeightRange.Min));
        }
        return;
    }
    AllocateRowHeights(Area.GetFreeHeight());
    for (int i = 0; i < NumRows; ++i)
    {
        const RowInfoStruct& R = Row(i);
        HVFO_ContentArea* RowArea = Area.AddTopArea(R.Height);
        RowArea->SetIdPath(R.Options.GetIdPath().IdPath);
        ForEachCell(R, [this, &R, RowArea](CellInfoStruct& Cell, int FirstColumn) {
            // A table wider than its area, at its columns' smallest widths, runs past the area's right edge as a
            // word wider than its line does: each cell keeps the width its content was measured for, instead of
            // being squeezed over its neighbours with its text cut.
            const double Width = GetSpannedWidth(R, FirstColumn, Cell.ColumnSpan);
            HVRectangleDouble Strip = RowArea->CutLeft(Width);
            // The strip cut off may be narrower than asked for once the row's area runs out; the
            // full width is put back so that the cell matches its measurement.
            Strip.Extent.X = Width;
            HVFO_ContentArea* CellArea = RowArea->AddChildArea(Strip);
            CellArea->SetIdPath(Cell.Options.GetIdPath().IdPath);
            RenderCell(*CellArea, Cell);
        });
    }
}

// Hands the column parts to the caller as blocks of their own, which it then owns. False means
// that nothing was added and the table stays whole.
bool HVFO_Block_Table::DivideWidth(double ContentWidth, std::vector<std::unique_ptr<HVFO_Block>>& Parts)
{
    for (auto& Part : MakeColumnParts(ContentWidth))
        Parts.push_back(std::move(Part));
    return not Parts.empty();
}

std::vector<std::unique_ptr<HVFO_Block_Table>> HVFO_Block_Table::MakeColumnParts(double ContentWidth)
{
    std::vector<std::unique_ptr<HVFO_Block_Table>> Parts;
    // A part already is as narrow as the division could make it.
    if (SharesCells or IsColumnPart)
        return Parts;
    // Called for what it does on the way: it brings the columns' limits up to date, and the
    // grouping below reads them.
    GetWidthRange();
    const int N = GetNumColumns();
    auto Narrowest = [this](int Column) { return Columns[static_cast<size_t>(Column)].WidthLimits.Min; };
    // The first column names the rows again when it leaves two thirds of the width to the others and no cell of it
    // spans into the next.
    bool RepeatFirst = N > 1 and Narrowest(0) <= ContentWidth / 3;
    for (int i = 0; i < NumRows and RepeatFirst; ++i)
    {
        const RowInfoStruct& R = Row(i);
        RepeatFirst = R.Cells.empty() or R.Cells[0]->ColumnSpan == 1;
    }
    // A column wider than the room beside the rows' names takes that room, its words breaking.
    const double Room = ContentWidth - (RepeatFirst ? Narrowest(0) : 0);
    auto Takes = [&](int Column) { return std::min(Narrowest(Column), Room); };
    std::vector<std::vector<int>> Groups;
    for (int Column = 0; Column < N;)
    {
        std::vector<int> Group;
        double Width = 0;
        if (RepeatFirst and Column > 0)
        {
            Group.push_back(0);
            Width = Narrowest(0);
        }
        const size_t Own = Group.size();
        // At least one column of its own.
        while (Column < N and (Group.size() == Own or Width + Takes(Column) <= ContentWidth + 1e-6))
        {
            Width += Takes(Column);
            Group.push_back(Column++);
        }
        Groups.push_back(Group);
    }
    // One group would be the same table again, and a table without columns has none; an empty
    // result tells the callers to go on with the whole.
    if (Groups.size() < 2)
        return Parts;
    for (const std::vector<int>& Group : Groups)
        Parts.push_back(MakeColumnPart(Group));
    return Parts;
}

// Builds a table of the given columns through the same calls the reader uses, so the part has rows
// and cell records of its own and does not depend on the whole's storage. A cell spanning columns
// 1 to 3 gets span 2 in a part of columns 0, 1 and 2, and span 1 in the part that holds column 3.
std::unique_ptr<HVFO_Block_Table> HVFO_Block_Table::MakeColumnPart(const std::vector<int>& PartColumns) const
{
    auto Part = std::make_unique<HVFO_Block_Table>(Context, GetOptions());
    for (int i = 0; i < NumRows; ++i)
    {
        const RowInfoStruct& R = Row(i);
        // A cell spans as many of the part's columns as it covers of them, next to each other.
        std::vector<std::pair<CellInfoStruct*, int>> Cells;
        for (const int Column : PartColumns)
        {
            CellInfoStruct* Cell = GetCell(i, Column);
            if (not Cell)
                continue;
            if (not Cells.empty() and Cells.back().first == Cell)
                ++Cells.back().second;
            else
                Cells.emplace_back(Cell, 1);
        }
        // A row of none of these columns would be an empty row of unbounded height.
        if (Cells.empty())
            continue;
        Part->BeginRow(R.Options);
        for (const auto& [Cell, Span] : Cells)
            Part->AddCell(Cell->BlockStream, Span, Cell->Options, Cell->Size);
        Part->EndRow();
    }
    Part->FinishTable();
    // This has to follow FinishTable, which resets the columns. The limits of the whole are the
    // ones the grouping was made with. The positions match because the widest row has a cell in
    // every column, so the part has as many columns as the group.
    for (size_t i = 0; i < Part->Columns.size(); ++i)
        Part->Columns[i].WidthLimits = Columns[static_cast<size_t>(PartColumns[i])].WidthLimits;
    Part->IsColumnPart = true;
    return Part;
}

// Divides the table between two rows so that the first part's minimum height stays below Height.
// On success the caller receives two new tables; on false, First and Second are left as they were.
bool HVFO_Block_Table::Split(double Height, bool Forced, HVFO_Block*& First, HVFO_Block*& Second)
{
    // Its parts stand one above the other in a place that does not split.
    if (not StackedParts.empty())
        return false;
    // The leading rows that fit: a row after which no height is left does not count.
    int K = 0;
    // With rows of 20 and a height of 60, what is left goes 40, 20, 0, so K is 2: the row that
    // uses up the height exactly goes to the rest.
    for (double Left = Height; K < NumRows; ++K)
    {
        Left -= Row(K).HeightRange.Min;
        if (Left <= 0)
            break;
    }
    // Even a forced split needs one row that fits, since a row itself is not divided.
    if (K < 1)
        return false;
    int Rest = NumRows - K;
    // A table that fits as a whole is not expected here; there would be no second part to make.
    HVAssertText(Rest > 0, "NumRows2 > 0");
    if (Rest <= 0)
        return false;
    if (not Forced)
    {
        // Three rows at least on each side: rows move back to the rest, and a table of fewer than six rows
        // never splits.
        if (Rest < 3)
        {
            // Of 7 rows with 5 fitting, the rest would have 2, so one row moves over and the parts
            // have 4 and 3. Of 5 rows with 3 fitting, K falls to 2 and the split is refused.
            K -= 3 - Rest;
            Rest = 3;
        }
        if (K < 3)
            return false;
    }
    // The parts see ranges of the same rows, laid out as they are; the rest's height is what the first leaves.
    HVFO_Range FirstHeight(0, 0);
    for (int i = 0; i < K; ++i)
    {
        FirstHeight.Min += Row(i).HeightRange.Min;
        FirstHeight.Max += Row(i).HeightRange.Max;
    }
    // Both parts start from this table's own first row, so a part of an earlier split can be split
    // again.
    auto* Head = new HVFO_Block_Table(*this, FirstRow, K);
    auto* Tail = new HVFO_Block_Table(*this, FirstRow + K, Rest);
    Head->TableHeightRange = FirstHeight;
    Tail->TableHeightRange =
        HVFO_Range(TableHeightRange.Min - FirstHeight.Min, TableHeightRange.Max - FirstHeight.Max);
    First = Head;
    Second = Tail;
    return true;
}
