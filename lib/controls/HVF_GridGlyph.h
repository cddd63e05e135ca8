// GridGlyph: the spreadsheet control. A table of rows and columns whose cells are ordinary glyphs (text fields,
// drop-downs, number inputs), under a row of column headers and beside a column of row headers, with two scroll
// bars. Rows and columns are objects of their own (HVFGridRow, HVFGridColumn) that know their header and, for a
// row, its cells; each keeps the rectangle of its header cell in the grid's local coordinates. The cell glyphs are
// children of one container glyph placed over the cells area, never of the grid itself.
//
// The grid has one focus cell even while no cell control holds the keyboard focus: the grid itself can hold the
// focus and move the focus cell with the keys; typing on the focus cell hands the focus to the cell's control,
// which the grid asks first with the containing-grid interaction queries.
//
// Layout is lazy, in four stages: column metrics, row metrics, areas, positions. Setters and insertions only mark
// stages out of date and repaint, so that a series of edits costs one layout at the next paint, and the positions
// stage places on screen only the cells that can be seen; the others are moved far outside every window.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"

#include "lib/gdi/HVR_Color.h"
#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HV_Array.h"

class HVFCanvas;
class HorizontalScrollBarGlyph;
class VerticalScrollBarGlyph;
class GridGlyph;

// One row: its header, and the cells the grid shows in it. X, Y, Width, Height are the row header's rectangle:
// Height is the row's height, Width the row-header width.
class HVFGridRow
{
public:
    HVFGridRow() = default;
    HVFGridRow(const HVFGridRow&) = delete;
    HVFGridRow& operator=(const HVFGridRow&) = delete;
    virtual ~HVFGridRow();

    // Width 30, height 15 here.
    virtual HVFPoint GetHeaderSize();
    // Inside the row's header rectangle; nothing here.
    virtual void DrawHeader(HVFCanvas& Canvas);
    // The cell glyph's desired sizes, which must be computed; (0, 0), or unbounded for the maximum, without one.
    virtual HVFPoint GetCellNaturalSize(int ColumnIndex);
    virtual HVFPoint GetCellMinimumSize(int ColumnIndex);
    virtual HVFPoint GetCellMaximumSize(int ColumnIndex);
    // Gives the cell its rectangle (grid-local) when Visible; nothing here.
    virtual void PlaceCell(int ColumnIndex, const HVFRectangle& CellRectangle, GridGlyph* Grid, bool Visible);
    // Cells that are no glyphs draw here; nothing here.
    virtual void DrawCell(HVFCanvas& Canvas, int ColumnIndex, const HVFRectangle& CellRectangle);
    virtual Glyph* GetCellGlyph(int ColumnIndex);

    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// One column: its header. Width is the column's width, Height the column-header height.
class HVFGridColumn
{
public:
    HVFGridColumn() = default;
    HVFGridColumn(const HVFGridColumn&) = delete;
    HVFGridColumn& operator=(const HVFGridColumn&) = delete;
    virtual ~HVFGridColumn();

    // Width 30, height 15 here.
    virtual HVFPoint GetHeaderSize();
    virtual void DrawHeader(HVFCanvas& Canvas);

    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

class GridGlyph : public ControlGlyph
{
public:
    // Where a column or a row is inserted; rows use the same values with the prefix ar.
    enum ColumnLocationType
    {
        acLast = 0,
        acFirst = 1,
        acBeforeFocus = 2,
        acBehindFocus = 3,
        acAtSpecificIndex = 4
    };
    enum RowLocationType
    {
        arLast = 0,
        arFirst = 1,
        arBeforeFocus = 2,
        arBehindFocus = 3,
        arAtSpecificIndex = 4
    };
    // What sizes a row or a column when it is autosized.
    enum AutosizeModeType
    {
        asHeader = 0,
        asCells = 1,
        asHeaderAndCells = 2
    };
    // What lies under a point (HitTest).
    enum HitKindType
    {
        ghNone = 0,
        ghCell = 1,
        ghRowHeader = 2,
        ghColumnHeader = 3,
        ghRowHeaderBorder = 4,
        ghColumnSeparator = 5,
        ghColumnHeaderBorder = 6,
        ghRowSeparator = 7
    };
    struct HitTestResult
    {
        int Kind = ghNone;
        int ColumnIndex = -1;
        int RowIndex = -1;
    };
    // Where a position lies along one axis (ClassifyColumnPosition, ClassifyRowPosition).
    enum PositionClassType
    {
        gzOutside = 0,
        gzHeader = 1,
        gzHeaderBorder = 2,
        gzLeadingEdge = 3,
        gzInside = 4,
        gzTrailingEdge = 5,
        gzSeparator = 6
    };
    struct PositionClass
    {
        int Class = gzOutside;
        int Index = -1;
    };

    // Automatic desired size, focus on click, frame style 3; the two scroll bars and the cell container.
    GridGlyph();
    // Deletes the rows and columns it owns; the cell glyphs go with the cell container.
    ~GridGlyph() override;

    // ---- Structure (HVF_GridGlyph.cpp) ----

    // A row used only to measure cells, never shown; none here.
    virtual HVFGridRow* GetSizingRow();
    // Insert at the location and return the index used.
    virtual int InsertColumn(HVFGridColumn* aColumn, int LocationCode, int LocationIndex);
    virtual int InsertRow(HVFGridRow* aRow, int LocationCode, int LocationIndex);
    virtual bool CanInsertRows();
    // Makes and inserts a row; a grid that can insert rows implements it.
    virtual void InsertNewRow(int LocationCode, int LocationIndex);
    // Tells the ancestors that the grid's content changed.
    virtual void SendGridChangeNotification();
    virtual HVFPoint Cust_GetCellSeparatorThickness();
    virtual HVFPoint Cust_GetHeaderBorderThickness();
    virtual HVFPoint Cust_GetScrollBarSeparation();
    virtual HVFPoint Cust_GetResizeZoneSize();

    int GetNumColumns() const { return NumColumns; }
    int GetNumRows() const { return NumRows; }
    int GetFocusRowIndex() const { return FocusRowIndex; }
    int GetFocusColumnIndex() const { return FocusColumnIndex; }
    HVFGridRow* GetRow(int RowIndex) const;
    HVFGridColumn* GetColumn(int ColumnIndex) const;
    // The row at the focus index, or null when that is no row.
    HVFGridRow* GetFocusRow() const;
    void DeleteRow(int RowIndex);
    void DeleteFocusRow();
    void DeleteAllRows();
    // Swaps the focus row with the one above (0) or below (1), and shows the focus cell.
    void MoveFocusRow(int Direction);

    int GetColumnWidth(int ColumnIndex) const;
    void SetColumnWidth(int ColumnIndex, int NewColumnWidth);
    int GetRowHeight(int RowIndex) const;
    void SetRowHeight(int RowIndex, int NewRowHeight);
    int GetRowHeaderWidth() const { return RowHeaderWidth; }
    void SetRowHeaderWidth(int NewRowHeaderWidth);
    int GetColumnHeaderHeight() const { return ColumnHeaderHeight; }
    void SetColumnHeaderHeight(int NewColumnHeaderHeight);
    void AutosizeRowHeight(int RowIndex, int Mode);
    void AutosizeColumnWidth(int ColumnIndex, int Mode);
    void AutosizeColumnWidths(int Mode);
    void SetShowRowHeaders(bool Show);
    void SetShowColumnHeaders(bool Show);
    void SetOwnsColumns(bool Owns) { OwnsColumns = Owns; }
    void SetShowFocusWhenInactive(bool Show);
    bool GetShowFocusWhenInactive() const { return ShowFocusWhenInactive; }
    void SetEmphasizeFocusFrame(bool Emphasize);
    void SetAllowDeletingLastRow(bool Allow) { AllowDeletingLastRow = Allow; }
    bool GetAllowDeletingLastRow() const { return AllowDeletingLastRow; }
    void SetAllowRowResize(bool Allow) { AllowRowResize = Allow; }
    void SetAllowColumnResize(bool Allow) { AllowColumnResize = Allow; }
    void SetAllowRowHeaderResize(bool Allow) { AllowRowHeaderResize = Allow; }
    void SetAllowColumnHeaderResize(bool Allow) { AllowColumnHeaderResize = Allow; }

    // Runs the layout stages that are out of date.
    void UpdateLayout();
    // Adjusts the scroll offsets so that the cell can be seen; stage 4 clamps them.
    void ScrollCellIntoView(int aRowIndex, int aColumnIndex);
    void ScrollFocusCellIntoView();
    int GetHorizontalScrollOffset() const { return HorizontalScrollOffset; }
    int GetVerticalScrollOffset() const { return VerticalScrollOffset; }
    int GetFirstVisibleRow() const { return FirstVisibleRow; }
    int GetLastVisibleRow() const { return LastVisibleRow; }
    int GetFirstVisibleColumn() const { return FirstVisibleColumn; }
    int GetLastVisibleColumn() const { return LastVisibleColumn; }

    // A cell glyph becomes a child of the cell container, out of sight; its desired sizes are computed now, or,
    // without MeasureNow, by its row before it is first shown. Removing does not delete it.
    void AddCellGlyph(Glyph* aCellGlyph, bool MeasureNow = true);
    void RemoveCellGlyph(Glyph* aCellGlyph);
    // Places a cell glyph on the cell rectangle (grid-local); a hidden one is moved far outside every window.
    void PlaceCellGlyph(Glyph* aCellGlyph, const HVFRectangle& CellRectangle);
    void HideCellGlyph(Glyph* aCellGlyph);
    Glyph* GetCellContainer() const { return CellContainer; }
    VerticalScrollBarGlyph* GetVerticalScrollBar() const { return VerticalScrollBar; }
    HorizontalScrollBarGlyph* GetHorizontalScrollBar() const { return HorizontalScrollBar; }

    // The areas of the last layout, grid-local.
    const HVFRectangle& GetInnerRectangle() const { return InnerRectangle; }
    const HVFRectangle& GetCellsArea() const { return CellsArea; }
    const HVFRectangle& GetRowHeaderArea() const { return RowHeaderArea; }
    const HVFRectangle& GetColumnHeaderArea() const { return ColumnHeaderArea; }
    const HVFRectangle& GetRowHeaderBorder() const { return RowHeaderBorder; }
    const HVFRectangle& GetColumnHeaderBorder() const { return ColumnHeaderBorder; }
    // The cell's rectangle from the current positions, grid-local.
    HVFRectangle GetCellRectangle(int RowIndex, int ColumnIndex) const;

    void ComputeDesiredSize() override;
    // Only marks the areas out of date: the stages run when they are needed.
    void Layout() override;

    // ---- Drawing, focus cell and keys (HVF_GridGlyphNavigation.cpp) ----

    virtual HVRColor Cust_GetHeaderBorderColor();
    virtual HVRColor Cust_GetFocusFrameColor();
    virtual HVRColor Cust_GetBackgroundColor();
    virtual HVRColor Cust_GetSeparatorShadowColor();
    virtual HVRColor Cust_GetSeparatorHighlightColor();
    // The focus-movement actions: true when the key is consumed.
    virtual bool MoveFocusUp();
    virtual bool MoveFocusDown();
    virtual bool MoveFocusLeft();
    virtual bool MoveFocusRight();
    virtual bool MoveFocusPageUp();
    virtual bool MoveFocusPageDown();
    virtual bool MoveFocusPageLeft();
    virtual bool MoveFocusPageRight();
    virtual bool MoveFocusToFirstRow();
    virtual bool MoveFocusToLastRow();
    virtual bool MoveFocusToFirstColumn();
    virtual bool MoveFocusToLastColumn();
    virtual bool MoveFocusToFirstCell();
    virtual bool MoveFocusToLastCell();
    virtual bool MoveFocusToNextCell();
    virtual bool MoveFocusToPreviousCell();
    virtual bool MoveFocusToNextRow();
    virtual bool MoveFocusToPreviousRow();
    // Leaving the grid past its ends: Tab and Shift+Tab go on to the enclosing glyphs, Return is consumed.
    virtual bool LeaveAfterLastCell();
    virtual bool LeaveAfterLastRow();
    virtual bool LeaveBeforeFirstCell();
    virtual bool LeaveBeforeFirstRow();

    void SetFocusCell(int aFocusRowIndex, int aFocusColumnIndex, bool MakeVisible);
    // Runs the action the key and its modifiers stand for; marks the message handled when it consumed the key.
    void HandleNavigationKey(HVFKeyMessage& Message);
    void GiveCellKeyboardFocus(Glyph* aCellGlyph);

    void Draw(HVFCanvas& Canvas) override;
    void DrawChildren(HVFCanvas& Canvas) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    void HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase) override;
    void MakeDescendantVisible(Glyph* aDescendant) override;

    // ---- Mouse, row commands and notifications (HVF_GridGlyphInput.cpp) ----

    virtual void HandleCellClick(int X, int Y, int RowIndex, int ColumnIndex);
    virtual void HandleRowHeaderClick(int X, int Y, int RowIndex);
    virtual void HandleColumnHeaderClick(int X, int Y, int ColumnIndex);
    virtual void DragRowHeaderBorder();
    virtual void DragColumnHeaderBorder();
    virtual void DragRowSeparator(int RowIndex);
    virtual void DragColumnSeparator(int ColumnIndex);

    // Grid-local points.
    HitTestResult HitTest(const HVFPoint& P);
    PositionClass ClassifyColumnPosition(long X);
    PositionClass ClassifyRowPosition(long Y);

    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;
    void HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase) override;
    void HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase) override;
    void HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase) override;
    void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase) override;
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;

protected:
    // The four layout stages.
    virtual void UpdateColumnMetrics();
    virtual void UpdateRowMetrics();
    virtual void ArrangeAreas();
    virtual void PositionCells();

    // The stages from the column or row metrics on are out of date; repaints.
    void InvalidateMetrics();

private:
    // The index a location code gives with Count items; asserts the code and the index.
    int ResolveLocation(int LocationCode, int LocationIndex, int Count, int FocusIndex, bool ForRows);
    // Deletes the row's cell glyphs, in the cell container or not yet, and the row when the grid owns it.
    void DeleteRowObject(HVFGridRow* Row);
    // The leaving actions: the focus goes back to the grid; the key is consumed or goes on.
    bool LeaveGrid(bool ConsumeKey);
    // Releases the focus of the cell control that holds it inside the grid, so that it goes back to the grid.
    void ReleaseCellFocus();
    // The header border thickness, 0 on an axis whose headers are hidden.
    HVFPoint GetShownHeaderBorderThickness();
    // Sets one scroll bar from the content length, the visible length and the offset, which it clamps.
    void UpdateScrollBar(bool Vertical, int Total, long Visible, int& Offset);
    // Moves the focus cell for the page keys: along rows (Vertical) or columns, by Direction -1 or +1.
    int FindPageTarget(bool Vertical, int Direction);
    // Asks the focus cell's control (key) or the cell under the mouse whether it wants the message; its answer.
    int QueryCell(HVFKeyMessage& Message);
    int QueryCell(HVFMouseMessage& Message, int RowIndex, int ColumnIndex);
    // A release or a move over a cell: the grid takes it when the cell's control says so.
    void LetCellDecide(HVFMouseMessage& Message, bool Phase);
    // The shared part of the right and middle button presses.
    void HandleOtherButtonDown(HVFMouseMessage& Message, bool Phase);
    // Runs a separator drag and returns the distance moved; 0 when it was cancelled.
    long RunSeparatorDrag(bool Vertical, long Start, long Thickness, const HVFRectangle& Limits);
    HVFRectangle GetInnerRectangleOnScreen();

    int NumColumns = 0;
    int NumRows = 0;
    int FocusColumnIndex = 1;
    int FocusRowIndex = 1;
    HVArray<HVFGridColumn*> Columns;
    HVArray<HVFGridRow*> Rows;
    bool OwnsRows = true;
    bool OwnsColumns = true;
    int NumRowsInNaturalHeight = 10;
    Glyph* CellContainer;
    int ColumnHeaderHeight = -1;
    int RowHeaderWidth = -1;
    int TotalColumnsWidth = 0;
    int TotalRowsHeight = 0;
    int WidestColumnHeader = 0;
    int TallestRowHeader = 0;
    bool AllowRowResize = false;
    bool AllowColumnResize = true;
    bool AllowRowHeaderResize = true;
    bool AllowColumnHeaderResize = false;
    bool ShowRowHeaders = true;
    bool ShowColumnHeaders = true;
    bool ShowFocusWhenInactive = false;
    bool EmphasizeFocusFrame = false;
    bool AllowDeletingLastRow = true;
    int HorizontalScrollOffset = 0;
    int VerticalScrollOffset = 0;
    int FirstVisibleRow = 0;
    int FirstVisibleColumn = 0;
    int LastVisibleRow = 0;
    int LastVisibleColumn = 0;
    VerticalScrollBarGlyph* VerticalScrollBar;
    HorizontalScrollBarGlyph* HorizontalScrollBar;
    HVFRectangle FrameRectangle;
    HVFRectangle InnerRectangle;
    HVFRectangle VerticalScrollBarArea;
    HVFRectangle HorizontalScrollBarArea;
    HVFRectangle VerticalBarGap;
    HVFRectangle HorizontalBarGap;
    HVFRectangle ScrollBarCorner;
    HVFRectangle HeaderCorner;
    HVFRectangle RowHeaderArea;
    HVFRectangle ColumnHeaderArea;
    HVFRectangle RowHeaderBorder;
    HVFRectangle ColumnHeaderBorder;
    HVFRectangle RightEmptyArea;
    HVFRectangle BottomEmptyArea;
    HVFRectangle CellsViewport;
    HVFRectangle CellsArea;
    bool ColumnMetricsValid = false;
    bool RowMetricsValid = false;
    bool AreasValid = false;
    bool PositionsValid = false;
};

// ---- Row commands and the grid's notification ----------------------------------------------------------------------

// Insert a new row before the focus row, delete the focus row, move it up or down. The grid on the focus path
// answers them and their update messages.
class HVFGridInsertRowCommandMessage : public HVFStandardCommandMessage {};
class HVFGridDeleteRowCommandMessage : public HVFStandardCommandMessage {};
class HVFGridMoveRowUpCommandMessage : public HVFStandardCommandMessage {};
class HVFGridMoveRowDownCommandMessage : public HVFStandardCommandMessage {};
class HVFGridInsertRowCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFGridDeleteRowCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFGridMoveRowUpCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFGridMoveRowDownCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};

// Something in the grid changed: a cell's value, or its rows. The cells' own notifications stop at the grid.
class HVFGridChangeNotificationMessage : public HVFControlChangeNotificationMessage
{
public:
    explicit HVFGridChangeNotificationMessage(GridGlyph* aGrid) : HVFControlChangeNotificationMessage(aGrid) {}
    GridGlyph* GetGrid() const { return static_cast<GridGlyph*>(GetControl()); }
};
