// Grids: the row and column structure with its focus indices, the lazy four-stage layout, the keys, clicks and
// separator drags of a 500 by 10 grid in a window, typing into its typed cells with their validation, and the
// simple grid's row commands with their question and notifications.
#include "lib/controls/HVF_GridGlyph.h"
#include "lib/controls/HVF_SimpleGridGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_StandardGridColumns.h"
#include "lib/controls/HVF_Validator.h"

#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Numeric.h"

#include "tests/controls/WindowTestSupport.h"
#include "tests/support/FailedAssertions.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The action fails the assertion with that condition.
void ExpectFailedAssertion(const char* Condition, const std::function<void()>& Action)
{
    const ExpectedAssertions AssertionsUnderTest;
    try
    {
        Action();
        ADD_FAILURE() << "no assertion " << Condition;
    }
    catch (const HVFailedAssertion& Failure)
    {
        EXPECT_NE(std::string(Failure.GetMessage().GetChars()).find(Condition), std::string::npos)
            << Failure.GetMessage().GetChars();
    }
}

HVString Numbered(const char* Text, int Number)
{
    return HVString(Text) + HVString(std::to_string(Number).c_str());
}

// ---- Structure and layout of the bare grid ------------------------------------------------------------------------

// A row that counts how often its cells are placed on screen.
class CountingRow : public HVFGridRow
{
public:
    int VisiblePlacements = 0;
    void PlaceCell(int, const HVFRectangle&, GridGlyph*, bool Visible) override { VisiblePlacements += Visible; }
};

class GridStructureTest : public ControlTest
{
protected:
    // Rows and columns of the base kind: headers 30 by 15.
    void AddColumns(int N)
    {
        for (int I = 0; I < N; ++I)
            Grid->InsertColumn(new HVFGridColumn, GridGlyph::acLast, 0);
    }
    CountingRow* AddRow(int LocationCode = GridGlyph::arLast, int LocationIndex = 0)
    {
        auto* Row = new CountingRow;
        Grid->InsertRow(Row, LocationCode, LocationIndex);
        return Row;
    }
    int IndexOf(const HVFGridRow* Row) const
    {
        for (int I = 0; I < Grid->GetNumRows(); ++I)
            if (Grid->GetRow(I) == Row)
                return I;
        return -1;
    }

    GridGlyph* Grid = new GridGlyph;
};

TEST_F(GridStructureTest, InsertionsAndDeletionsKeepTheFocusOnItsRow)
{
    EXPECT_EQ(Grid->GetFocusRowIndex(), 1);
    AddColumns(1);
    EXPECT_EQ(Grid->GetFocusColumnIndex(), 0);
    CountingRow* First = AddRow();
    EXPECT_EQ(Grid->GetFocusRowIndex(), 0);
    AddRow();
    AddRow();
    Grid->SetFocusCell(1, 0, false);
    // Where each location code puts a new row while the focus is on row 1 of 3 (and later of more).
    const struct
    {
        int Code;
        int Index;
        int Expected;
    } Locations[] = {{GridGlyph::arLast, 0, 3},          {GridGlyph::arFirst, 0, 0},
                     {GridGlyph::arBeforeFocus, 0, 1},   {GridGlyph::arBehindFocus, 0, 2},
                     {GridGlyph::arAtSpecificIndex, 2, 2}};
    for (const auto& L : Locations)
    {
        Grid->SetFocusCell(1, 0, false);
        CountingRow* Row = AddRow(L.Code, L.Index);
        EXPECT_EQ(IndexOf(Row), L.Expected) << L.Code;
        Grid->DeleteRow(IndexOf(Row));
    }
    // The focus index stays put on insertion, also before it, and follows its row on deletion above it.
    HVFGridRow* Focused = Grid->GetFocusRow();
    AddRow(GridGlyph::arFirst);
    EXPECT_EQ(Grid->GetFocusRowIndex(), 1);
    Grid->DeleteRow(0);
    Grid->DeleteRow(0);
    EXPECT_EQ(Grid->GetFocusRowIndex(), 0);
    EXPECT_EQ(Grid->GetFocusRow(), Focused);
    EXPECT_EQ(IndexOf(First), -1);
    // The last row going leaves no focus row; after deleting all rows the index is as at construction.
    Grid->DeleteRow(1);
    Grid->DeleteRow(0);
    EXPECT_EQ(Grid->GetFocusRowIndex(), -1);
    EXPECT_EQ(Grid->GetFocusRow(), nullptr);
    AddRow();
    AddRow();
    Grid->DeleteAllRows();
    EXPECT_EQ(Grid->GetNumRows(), 0);
    EXPECT_EQ(Grid->GetFocusRowIndex(), 1);
    delete Grid;
}

TEST_F(GridStructureTest, BadIndicesAndCodesFailTheirAssertions)
{
    AddColumns(2);
    AddRow();
    ExpectFailedAssertion("LocationIndex <= NumRows", [&] { AddRow(GridGlyph::arAtSpecificIndex, 5); });
    ExpectFailedAssertion("LocationCode == acAtSpecificIndex",
                          [&] { Grid->InsertColumn(new HVFGridColumn, 9, 0); });
    ExpectFailedAssertion("0 <= RowIndex and RowIndex < NumRows", [&] { Grid->DeleteRow(1); });
    ExpectFailedAssertion("NewColumnWidth >= 0", [&] { Grid->SetColumnWidth(0, -1); });
    ExpectFailedAssertion("aFocusRowIndex >= 0 and aFocusRowIndex < NumRows",
                          [&] { Grid->SetFocusCell(3, 0, false); });
    delete Grid;
}

TEST_F(GridStructureTest, TheStagesLayOutHeadersCellsAndBars)
{
    AddColumns(3);
    for (int I = 0; I < 4; ++I)
        AddRow();
    Show(Grid, 300, 200);
    Grid->UpdateLayout();
    // Frame style 3 is 2 pixels; header borders and separators 2: columns of 30 start after 30 + 2 of row headers.
    EXPECT_EQ(Grid->GetColumnHeaderArea(), HVFRectangle(2 + 32, 2, 300 - 4 - 32, 15));
    EXPECT_EQ(Grid->GetRowHeaderArea(), HVFRectangle(2, 2 + 17, 30, 200 - 4 - 17));
    EXPECT_EQ(Grid->GetCellsArea(), HVFRectangle(34, 19, 3 * 30 + 2 * 2, 4 * 15 + 3 * 2));
    EXPECT_EQ(Grid->GetCellRectangle(1, 2), HVFRectangle(34 + 64, 19 + 17, 30, 15));
    // Everything fits: no bars.
    EXPECT_EQ(Grid->GetVerticalScrollBar()->GetBoundingBox().Extent.X, 0);
    // The desired size counts the bars and their gaps always, and ten rows of no height without a sizing row.
    const HVFDesiredSize& Size = Grid->GetDesiredSize();
    EXPECT_EQ(Size.Natural, HVFPoint(30 + 94 + 2 + 4 + 4 + 16, 66 + 15 + 2 + 4 + 4 + 16));
    EXPECT_EQ(Size.Minimum, HVFPoint(30 + 30 + 2 + 4 + 4 + 16, 15 + 15 + 2 + 4 + 4 + 16));

    // Hidden headers take no room, and their border counts as nothing.
    Grid->SetShowRowHeaders(false);
    Grid->SetShowColumnHeaders(false);
    Grid->UpdateLayout();
    EXPECT_EQ(Grid->GetCellsArea().Origin, HVFPoint(2, 2));
    EXPECT_EQ(Grid->GetRowHeaderWidth(), 0);
    // Shown again, the width stays 0 until it is set.
    Grid->SetShowRowHeaders(true);
    Grid->UpdateLayout();
    EXPECT_EQ(Grid->GetRowHeaderWidth(), 0);
    Grid->SetRowHeaderWidth(40);
    Grid->UpdateLayout();
    EXPECT_EQ(Grid->GetCellsArea().Origin.X, 2 + 40 + 2);
}

TEST_F(GridStructureTest, ScrollingShowsTheFocusCellAndFollowsTheBars)
{
    AddColumns(10);
    std::vector<CountingRow*> Rows;
    for (int I = 0; I < 500; ++I)
        Rows.push_back(AddRow());
    Show(Grid, 200, 150);
    // Insertions and the host's layout ran no stage yet.
    EXPECT_EQ(Rows[0]->VisiblePlacements, 0);
    Grid->UpdateLayout();
    EXPECT_GT(Grid->GetLastVisibleRow(), 0);
    EXPECT_LT(Grid->GetLastVisibleRow(), 10);
    EXPECT_GT(Grid->GetVerticalScrollBar()->GetBoundingBox().Extent.X, 0);
    // Only the visible band was placed.
    EXPECT_EQ(Rows[0]->VisiblePlacements, Grid->GetLastVisibleColumn() + 1);
    EXPECT_EQ(Rows[400]->VisiblePlacements, 0);

    // The last cell scrolled into view: its bottom-right corner meets the view's.
    Grid->SetFocusCell(499, 9, true);
    Grid->UpdateLayout();
    const HVFRectangle Cell = Grid->GetCellRectangle(499, 9);
    const HVFRectangle& RowHeaders = Grid->GetRowHeaderArea();
    const HVFRectangle& Columns = Grid->GetColumnHeaderArea();
    EXPECT_EQ(Cell.Origin.Y + Cell.Extent.Y, RowHeaders.Origin.Y + RowHeaders.Extent.Y);
    EXPECT_EQ(Cell.Origin.X + Cell.Extent.X, Columns.Origin.X + Columns.Extent.X);
    EXPECT_EQ(Grid->GetLastVisibleRow(), 499);
    EXPECT_EQ(Grid->GetVerticalScrollBar()->GetSliderPosition(), Grid->GetVerticalScrollOffset());
    EXPECT_GT(Rows[499]->VisiblePlacements, 0);

    // The bar moves the rows; what lies beyond the end is clamped.
    Grid->GetVerticalScrollBar()->SetSliderPosition(17 * 10, true);
    Grid->UpdateLayout();
    EXPECT_EQ(Grid->GetVerticalScrollOffset(), 170);
    EXPECT_EQ(Grid->GetFirstVisibleRow(), 10);
    EXPECT_EQ(Host->Notifications, std::vector<std::string>{});
    Grid->SetFocusCell(0, 0, true);
    Grid->UpdateLayout();
    EXPECT_EQ(Grid->GetVerticalScrollOffset(), 0);
    EXPECT_EQ(Grid->GetHorizontalScrollOffset(), 0);
}

// A cell that counts how often cells are measured; its value is a number kept in it.
class MeasuredCell : public DrawableGlyph
{
public:
    static int Measurements;
    int Value = 0;
    void ComputeDesiredSize() override
    {
        ++Measurements;
        DesiredSize = HVFDesiredSize(HVFPoint(40, 18), HVFPoint(10, 18), HVFPoint(400, 18));
    }
};
int MeasuredCell::Measurements = 0;

class MeasuredColumn : public HVFStandardGridColumn<int>
{
public:
    MeasuredColumn() : HVFStandardGridColumn<int>("Measured") {}
    Glyph* CreateCellGlyph() override { return new MeasuredCell; }
    int GetCellValue(Glyph* Cell) override { return static_cast<MeasuredCell*>(Cell)->Value; }
    void SetCellValue(Glyph* Cell, const int& Value) override { static_cast<MeasuredCell*>(Cell)->Value = Value; }
};

TEST_F(GridStructureTest, ALongGridMeasuresOnlyTheRowsItShows)
{
    delete Grid;
    MeasuredColumn Columns[2];
    auto* Standard = new StandardGridGlyph(1);
    Grid = Standard;
    for (MeasuredColumn& Column : Columns)
        Standard->AddColumn(&Column);
    MeasuredCell::Measurements = 0;
    for (int I = 0; I < 500; ++I)
        Standard->InsertRowWithHeader("Row", GridGlyph::arLast, 0);
    // The sizing row's two cells decide every row's height.
    EXPECT_LE(MeasuredCell::Measurements, 4);
    EXPECT_EQ(Grid->GetRowHeight(499), std::max<int>(18, Standard->GetStandardRow(0)->GetHeaderSize().Y));
    Show(Grid, 300, 200);
    Grid->UpdateLayout();
    const int Shown = Grid->GetLastVisibleRow() + 1;
    EXPECT_LT(Shown, 12);
    EXPECT_LE(MeasuredCell::Measurements, 4 + 2 * Shown);
    Standard->SetCellValue(300, Columns[1], 7);
    EXPECT_EQ(Standard->GetCellValue(300, Columns[1]), 7);
    EXPECT_EQ(Standard->GetCellValue(299, Columns[1]), 0);
    delete Host;
    Host = nullptr;
}

TEST_F(GridStructureTest, MovingTheFocusRowSwapsAndStopsAtTheEdges)
{
    AddColumns(1);
    CountingRow* A = AddRow();
    CountingRow* B = AddRow();
    Show(Grid, 200, 150);
    Grid->MoveFocusRow(0);
    EXPECT_EQ(Grid->GetRow(0), A);
    Grid->MoveFocusRow(1);
    EXPECT_EQ(Grid->GetRow(0), B);
    EXPECT_EQ(Grid->GetFocusRow(), A);
    EXPECT_EQ(Grid->GetFocusRowIndex(), 1);
    Grid->MoveFocusRow(1);
    EXPECT_EQ(Grid->GetRow(1), A);
}

TEST_F(GridStructureTest, HitTestDividesCellsHeadersAndSeparators)
{
    AddColumns(3);
    for (int I = 0; I < 3; ++I)
        AddRow();
    for (int C = 0; C < 3; ++C)
        Grid->SetColumnWidth(C, 40);
    Show(Grid, 300, 200);
    Grid->UpdateLayout();
    const long X0 = Grid->GetColumnHeaderArea().Origin.X;  // left edge of column 0
    const long X1 = X0 + 42;                                // of column 1
    const long End = X0 + 3 * 42;                           // right of the last separator
    const long HeaderY = Grid->GetColumnHeaderArea().Origin.Y + 5;
    const long RowY = Grid->GetRowHeaderArea().Origin.Y + 7;
    const long Bottom = RowY - 7 + 3 * 17;
    const struct
    {
        long X, Y;
        int Kind, Column, Row;
    } Cases[] = {
        {X1 + 20, HeaderY, GridGlyph::ghColumnHeader, 1, -1},
        {X1 + 2, HeaderY, GridGlyph::ghColumnSeparator, 0, -1},   // near the left edge: the one before
        {X0 + 10, HeaderY, GridGlyph::ghColumnHeader, 0, -1},     // the first column has none before it
        {X1 + 39, HeaderY, GridGlyph::ghColumnSeparator, 1, -1},  // near the right edge
        {End + 2, HeaderY, GridGlyph::ghColumnSeparator, 2, -1},  // just past the last column
        {End + 6, HeaderY, GridGlyph::ghNone, -1, -1},
        {X1 + 20, RowY, GridGlyph::ghCell, 1, 0},
        {X0 + 1, RowY + 17, GridGlyph::ghCell, 0, 1},             // the border zone reaching into column 0
        {X1 + 20, Bottom + 2, GridGlyph::ghNone, -1, -1},         // no zone below the last row
        {10, RowY, GridGlyph::ghRowHeader, -1, 0},
        {X0 - 3, RowY, GridGlyph::ghRowHeaderBorder, -1, -1},
    };
    for (const auto& C : Cases)
    {
        const GridGlyph::HitTestResult Hit = Grid->HitTest(HVFPoint(C.X, C.Y));
        EXPECT_EQ(Hit.Kind, C.Kind) << C.X << "," << C.Y;
        EXPECT_EQ(Hit.ColumnIndex, C.Column) << C.X << "," << C.Y;
        EXPECT_EQ(Hit.RowIndex, C.Row) << C.X << "," << C.Y;
    }
    // Without column resizing the whole width and its separator are inside.
    Grid->SetAllowColumnResize(false);
    EXPECT_EQ(Grid->HitTest(HVFPoint(X1 + 2, HeaderY)).Kind, GridGlyph::ghColumnHeader);
    EXPECT_EQ(Grid->HitTest(HVFPoint(X1 + 41, HeaderY)).ColumnIndex, 1);
}

// ---- A 500 by 10 standard grid in a window ------------------------------------------------------------------------

// Records what reaches the grid's container: "grid" for a grid change, the class otherwise.
class Recorder : public NullContainerGlyph
{
public:
    explicit Recorder(Glyph* Child) : NullContainerGlyph(Child) {}
    std::vector<std::string> Log;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        if (Phase)
            return;
        Log.push_back(dynamic_cast<HVFGridChangeNotificationMessage*>(&Message) ? "grid" : typeid(Message).name());
    }
};

// The columns of the pollutant pages: a pollutant to choose, nine flow rates between 0 and 1000.
struct PollutantColumns
{
    PollutantColumns() : Pollutant("Pollutant", "Dust")
    {
        for (const char* Name : {"Dust", "Lead", "Sulphur dioxide"})
            Pollutant.AddChoice(Name);
        for (int I = 1; I <= 9; ++I)
            Flows.push_back(std::make_unique<HVF_StandardGridColumn_FloatInput>(
                Numbered("Flow ", I), 1.5, 4, 0.0, 1000.0));
    }
    void AddTo(StandardGridGlyph* Grid)
    {
        Grid->AddColumn(&Pollutant);
        for (auto& Flow : Flows)
            Grid->AddColumn(Flow.get());
    }
    HVF_StandardGridColumn_StringOneOf Pollutant;
    std::vector<std::unique_ptr<HVF_StandardGridColumn_FloatInput>> Flows;
};

class GridWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        WindowTest::SetUp();
        Grid = new StandardGridGlyph(0);
        Columns.AddTo(Grid);
        for (int I = 0; I < 500; ++I)
            Grid->InsertRowWithHeader(Numbered("Stack ", I + 1), GridGlyph::arLast, 0);
        Content = new Recorder(Grid);
        OpenWindow(Content, HVFRectangle(100, 100, 640, 360));
        Grid->SetFocus();
        PumpMessages();
    }
    void TearDown() override
    {
        ClipCursor(nullptr);
        WindowTest::TearDown();
    }

    // A key sent to the grid as the window sends it down the focus path; true when something took it.
    bool Press(char Code, bool Shift = false, bool Control = false, bool Alt = false)
    {
        HVFDownKeyMessage M(Code, Shift, Control, Alt);
        Grid->Dispatch(M);
        return M.IsHandled();
    }
    std::pair<int, int> FocusCell() const { return {Grid->GetFocusRowIndex(), Grid->GetFocusColumnIndex()}; }
    // The middle of a cell, in window coordinates.
    HVFPoint CellPoint(int Row, int Column)
    {
        Grid->UpdateLayout();
        const HVFRectangle R = Grid->GlyphToWindowCoords(Grid->GetCellRectangle(Row, Column));
        return HVFPoint(R.Origin.X + R.Extent.X / 2, R.Origin.Y + R.Extent.Y / 2);
    }
    Glyph* Cell(int Row, int Column) { return Grid->GetStandardRow(Row)->GetCellGlyph(Column); }

    PollutantColumns Columns;
    StandardGridGlyph* Grid = nullptr;
    Recorder* Content = nullptr;
};

TEST_F(GridWindowTest, EveryNavigationKeyMovesTheFocusCell)
{
    const int Step = Grid->GetRowHeight(0) + 2;
    Grid->UpdateLayout();
    // Page keys stop at the first row a view's height or more away.
    const int PageRows = (static_cast<int>(Grid->GetRowHeaderArea().Extent.Y) + Step - 1) / Step;
    const int PageColumns = (static_cast<int>(Grid->GetColumnHeaderArea().Extent.X) + Grid->GetColumnWidth(1) + 1) /
                            (Grid->GetColumnWidth(1) + 2);
    enum
    {
        None,
        Shift,
        Ctrl,
        CtrlShift,
        Alt
    };
    const struct
    {
        int StartRow, StartColumn;
        char Key;
        int Modifiers;
        int Row, Column;
        bool Handled;
    } Cases[] = {
        {250, 5, kcUp, None, 249, 5, true},
        {250, 5, kcUp, Shift, 249, 5, true},
        {250, 5, kcDown, None, 251, 5, true},
        {250, 5, kcLeft, None, 250, 4, true},
        {250, 5, kcRight, None, 250, 6, true},
        {250, 5, kcUp, Ctrl, 250 - PageRows, 5, true},
        {250, 5, kcDown, CtrlShift, 250 + PageRows, 5, true},
        {250, 5, kcPageUp, None, 250 - PageRows, 5, true},
        {250, 5, kcPageDown, Shift, 250 + PageRows, 5, true},
        {250, 1, kcRight, Ctrl, 250, std::min(9, 1 + PageColumns), true},
        {250, 9, kcLeft, Ctrl, 250, std::max(0, 9 - PageColumns), true},
        {250, 5, kcPageUp, Ctrl, 0, 5, true},
        {250, 5, kcPageDown, Ctrl, 499, 5, true},
        {250, 5, kcHome, None, 250, 0, true},
        {250, 5, kcEnd, None, 250, 9, true},
        {250, 5, kcHome, Ctrl, 0, 0, true},
        {250, 5, kcEnd, CtrlShift, 499, 9, true},
        {250, 5, kcTab, None, 250, 6, true},
        {250, 9, kcTab, None, 251, 0, true},
        {250, 5, kcTab, Shift, 250, 4, true},
        {250, 0, kcTab, Shift, 249, 9, true},
        {250, 5, kcReturn, None, 251, 5, true},
        {250, 5, kcReturn, Shift, 249, 5, true},
        // At the edges: arrows and Return are consumed without a move, Tab goes on to the enclosing glyphs.
        {0, 0, kcUp, None, 0, 0, true},
        {0, 0, kcLeft, None, 0, 0, true},
        {0, 0, kcReturn, Shift, 0, 0, true},
        {0, 0, kcTab, Shift, 0, 0, false},
        {499, 9, kcDown, None, 499, 9, true},
        {499, 9, kcReturn, None, 499, 9, true},
        {499, 9, kcTab, None, 499, 9, false},
        // Nothing for these.
        {250, 5, kcTab, Ctrl, 250, 5, false},
        {250, 5, kcReturn, Ctrl, 250, 5, false},
        {250, 5, kcDown, Alt, 250, 5, false},
    };
    for (const auto& C : Cases)
    {
        Grid->SetFocusCell(C.StartRow, C.StartColumn, true);
        const bool Handled = Press(C.Key, C.Modifiers == Shift or C.Modifiers == CtrlShift,
                                   C.Modifiers == Ctrl or C.Modifiers == CtrlShift, C.Modifiers == Alt);
        const std::string Where = std::to_string(C.Key) + "/" + std::to_string(C.Modifiers) + " from " +
                                  std::to_string(C.StartRow) + "," + std::to_string(C.StartColumn);
        EXPECT_EQ(FocusCell(), std::make_pair(C.Row, C.Column)) << Where;
        EXPECT_EQ(Handled, C.Handled) << Where;
        // The grid keeps the keyboard focus, and the focus cell is in view.
        EXPECT_EQ(Focused(), Grid) << Where;
        Grid->UpdateLayout();
        EXPECT_GE(C.Row, Grid->GetFirstVisibleRow()) << Where;
        EXPECT_LE(C.Row, Grid->GetLastVisibleRow()) << Where;
    }
    // Keys change no values.
    EXPECT_EQ(Content->Log, std::vector<std::string>{});
}

TEST_F(GridWindowTest, OnlyTheVisibleCellsAreOnScreen)
{
    Grid->UpdateLayout();
    const HVFRectangle Window = Grid->GetBoundingBox();
    EXPECT_TRUE(Window.ContainsRectangle(Cell(0, 0)->GetBoundingBox()));
    EXPECT_GE(Cell(400, 3)->GetBoundingBox().Origin.X, 0x10000000);
    Press(kcEnd, false, true);
    Grid->UpdateLayout();
    EXPECT_TRUE(Window.ContainsRectangle(Cell(499, 9)->GetBoundingBox()));
    EXPECT_GE(Cell(0, 0)->GetBoundingBox().Origin.X, 0x10000000);
}

TEST_F(GridWindowTest, TypingEntersTheCellAndTheValueIsChecked)
{
    Grid->SetFocusCell(3, 2, true);
    // A modifier alone leaves the focus with the grid.
    Press(kcShift, true);
    EXPECT_EQ(Focused(), Grid);
    // A digit typed on the focus cell replaces the field's text.
    PostKey('7', '7');
    PostKey('5', '5');
    EXPECT_EQ(Focused(), Cell(3, 2));
    EXPECT_DOUBLE_EQ(Grid->GetCellValue(3, *Columns.Flows[1]), 75.0);
    // One grid change per edit, and none of the field's own notifications.
    EXPECT_EQ(Content->Log, (std::vector<std::string>{"grid", "grid"}));
    // Tab leaves the field for the next cell; the grid takes the focus back.
    PostKey(VK_TAB, '\t');
    EXPECT_EQ(FocusCell(), std::make_pair(3, 3));
    EXPECT_EQ(Focused(), Grid);

    // A value out of range shows, and validation refuses it.
    PostKey('2', '2');
    PostKey('0', '0');
    PostKey('0', '0');
    PostKey('0', '0');
    EXPECT_EQ(Focused(), Cell(3, 3));
    EXPECT_THROW(Grid->Validate(), HVFValidationFailureException);
    PostKey(VK_BACK, '\b');
    EXPECT_NO_THROW(Grid->Validate());
    EXPECT_DOUBLE_EQ(Grid->GetCellValue(3, *Columns.Flows[2]), 200.0);

    // A letter on a choice cell picks by its first letter.
    Grid->SetFocusCell(4, 0, true);
    EXPECT_EQ(Focused(), Grid);
    PostKey('S', 's');
    EXPECT_EQ(Grid->GetCellValue(4, Columns.Pollutant), HVString("Sulphur dioxide"));
    Grid->SetCellValue(5, Columns.Pollutant, HVString("Lead"));
    EXPECT_EQ(Grid->GetCellValue(5, Columns.Pollutant), HVString("Lead"));
}

// A letter typed with Alt is the dialog's mnemonic: the grid leaves it to the glyphs above, whether the grid or a
// cell's control holds the focus, and no cell changes or takes the focus for it.
TEST_F(GridWindowTest, ALetterTypedWithAltIsLeftToTheDialog)
{
    Grid->SetFocusCell(4, 0, true);
    const HVString Pollutant = Grid->GetCellValue(4, Columns.Pollutant);
    EXPECT_FALSE(Press('s', false, false, true));
    EXPECT_EQ(Focused(), Grid);
    EXPECT_EQ(Grid->GetCellValue(4, Columns.Pollutant), Pollutant);
    // As the window delivers it, a character of WM_SYSCHAR.
    PostKey('S', 's', HeldKeys{false, false, true});
    EXPECT_EQ(Focused(), Grid);
    EXPECT_EQ(Grid->GetCellValue(4, Columns.Pollutant), Pollutant);

    Grid->SetFocusCell(4, 1, true);
    PostKey('7', '7');
    ASSERT_EQ(Focused(), Cell(4, 1));
    EXPECT_FALSE(Press('n', false, false, true));
    PostKey('N', 'n', HeldKeys{false, false, true});
    EXPECT_EQ(Focused(), Cell(4, 1));
    EXPECT_DOUBLE_EQ(Grid->GetCellValue(4, *Columns.Flows[0]), 7.0);
    // Neither key made a grid change; the digit made one.
    EXPECT_EQ(Content->Log, (std::vector<std::string>{"grid"}));
}

// A letter typed at once, before any layout, on the focus cell of a row just added at the end, out of view: the
// cell is shown and takes it.
TEST_F(GridWindowTest, AKeyTypedAtOnceIntoANewRowEntersIt)
{
    Grid->InsertRowWithHeader("Stack 501", GridGlyph::arLast, 0);
    Grid->SetFocusCell(500, 0, false);
    EXPECT_TRUE(Press('l'));
    EXPECT_EQ(Grid->GetCellValue(500, Columns.Pollutant), HVString("Lead"));
    Grid->UpdateLayout();
    EXPECT_LE(500, Grid->GetLastVisibleRow());
}

TEST_F(GridWindowTest, AClickMovesTheFocusCellAndADoubleClickEntersTheCell)
{
    Grid->UpdateLayout();
    PostClickAt(CellPoint(2, 4));
    EXPECT_EQ(FocusCell(), std::make_pair(2, 4));
    EXPECT_EQ(Focused(), Grid);
    const HVFPoint P = CellPoint(2, 4);
    PostMouse(WM_LBUTTONDBLCLK, P, MK_LBUTTON);
    PostMouse(WM_LBUTTONUP, P, 0);
    PumpMessages();
    EXPECT_EQ(Focused(), Cell(2, 4));
    // A click elsewhere gives the focus back to the grid.
    PostClickAt(CellPoint(1, 1));
    EXPECT_EQ(FocusCell(), std::make_pair(1, 1));
    EXPECT_EQ(Focused(), Grid);
}

// The drag's loop, played by a script.
class GridDragTest : public GridWindowTest
{
protected:
    void SetUp() override
    {
        GridWindowTest::SetUp();
        if (not Grid)
            return;
        Previous = HVFInstallApplicationServices(&Loop);
    }
    void TearDown() override
    {
        if (Grid)
            HVFInstallApplicationServices(Previous);
        GridWindowTest::TearDown();
    }
    // Presses on the separator right of column 1 in the header, moves the pointer by DX, then releases the
    // button or cancels with Escape.
    void DragSeparator(int DX, bool Cancel)
    {
        Grid->UpdateLayout();
        const long SeparatorX = Grid->GetCellRectangle(0, 1).Origin.X + Grid->GetColumnWidth(1) + 1;
        const HVFPoint Press =
            Grid->GlyphToWindowCoords(HVFPoint(SeparatorX, Grid->GetColumnHeaderArea().Origin.Y + 5));
        const HVFPoint Screen = Grid->WindowToScreenCoords(Press);
        SetCursorPos(Screen.X, Screen.Y);
        Loop.Script = [&] {
            SetCursorPos(Screen.X + DX, Screen.Y);
            HVFMoveMouseMessage Move(Press.X + DX, Press.Y, false, false, false);
            Window->GetTopLevelGlyph()->Dispatch(Move);
            if (Cancel)
                HVFRunRawMessageHooks(HVFRawMessage{Handle, WM_KEYDOWN, VK_ESCAPE, 0});
            else
            {
                HVFLeftUpMouseMessage Up(Press.X + DX, Press.Y, false, false, false);
                Window->GetTopLevelGlyph()->Dispatch(Up);
            }
        };
        HVFLeftDownMouseMessage Down(Press.X, Press.Y, false, false, false);
        Window->GetTopLevelGlyph()->Dispatch(Down);
    }

    ScriptedLoop Loop;
    HVFApplicationServices* Previous = nullptr;
};

TEST_F(GridDragTest, ASeparatorDragResizesItsColumnAndEscapeLeavesItAsItWas)
{
    const int Width = Grid->GetColumnWidth(1);
    const int Other = Grid->GetColumnWidth(2);
    DragSeparator(30, true);
    EXPECT_EQ(Grid->GetColumnWidth(1), Width);
    EXPECT_EQ(Grid->GetColumnWidth(2), Other);
    DragSeparator(30, false);
    EXPECT_EQ(Grid->GetColumnWidth(1), Width + 30);
    EXPECT_EQ(Grid->GetColumnWidth(2), Other);
}

// ---- The simple grid's row commands -------------------------------------------------------------------------------

// The yes-or-no box, answered by the test.
class QuestionDouble : public HVFApplicationServices
{
public:
    std::vector<std::string> Questions;
    // 0 yes, 1 no, 2 cancel.
    int Answer = 0;
    int AskYesOrNo(const HVString& Message, const HVString& Title, int InitiallySelectedButton,
                   bool ShowCancelButton) override
    {
        Questions.push_back(std::string(Title.GetChars()) + ": " + Message.GetChars());
        EXPECT_EQ(InitiallySelectedButton, 0);
        EXPECT_TRUE(ShowCancelButton);
        if (Answer == 2)
            throw HVCancelCurrentOperationException();
        return Answer;
    }
};

class SimpleGridTest : public WindowTest
{
protected:
    void Open(int Options)
    {
        SKIP_WITHOUT_DISPLAY();
        Previous = HVFInstallApplicationServices(&Question);
        Simple = new SimpleGridGlyph(Options, SimpleGridGlyph::tpBelowGrid);
        Simple->EnsureInitialized();
        Grid = Simple->GetGrid();
        Columns.AddTo(Grid);
        Content = new Recorder(Simple);
        OpenWindow(Content, HVFRectangle(100, 100, 640, 360));
        RunIdleCycle();
    }
    void TearDown() override
    {
        if (Simple)
            HVFInstallApplicationServices(Previous);
        WindowTest::TearDown();
    }
    void ClickButton(ButtonGlyph* Button)
    {
        const HVFRectangle R = Button->GetBoundingBox();
        PostClickAt(HVFPoint(R.Origin.X + R.Extent.X / 2, R.Origin.Y + R.Extent.Y / 2));
        RunIdleCycle();
    }
    std::string Values()
    {
        std::string Text;
        for (int Row = 0; Row < Grid->GetNumRows(); ++Row)
            Text += std::string(Row ? " " : "") + Grid->GetCellValue(Row, Columns.Pollutant).GetChars() + "/" +
                    std::to_string(static_cast<int>(Grid->GetCellValue(Row, *Columns.Flows[0])));
        return Text;
    }

    QuestionDouble Question;
    HVFApplicationServices* Previous = nullptr;
    PollutantColumns Columns;
    SimpleGridGlyph* Simple = nullptr;
    StandardGridGlyph* Grid = nullptr;
    Recorder* Content = nullptr;
};

TEST_F(SimpleGridTest, TheButtonsAddRemoveAndMoveRowsAndTellTheirContainer)
{
    Open(SimpleGridGlyph::sgAddRowButton | SimpleGridGlyph::sgRemoveRowButton | SimpleGridGlyph::sgMoveRowButtons);
    if (not Simple)
        return;
    // With no rows only adding is possible; a new row gets the columns' initial values.
    EXPECT_TRUE(Simple->GetAddRowButton()->IsEnabled());
    EXPECT_FALSE(Simple->GetRemoveRowButton()->IsEnabled());
    ClickButton(Simple->GetAddRowButton());
    EXPECT_EQ(Values(), "Dust/1");
    // A new row copies the focus row and takes its place.
    Grid->SetCellValue(0, Columns.Pollutant, HVString("Lead"));
    Grid->SetCellValue(0, *Columns.Flows[0], 40.0);
    ClickButton(Simple->GetAddRowButton());
    Grid->SetCellValue(0, *Columns.Flows[0], 7.0);
    EXPECT_EQ(Values(), "Lead/7 Lead/40");
    EXPECT_EQ(Grid->GetFocusRowIndex(), 0);
    // The focus on the first row: up is greyed, down moves it.
    EXPECT_FALSE(Simple->GetMoveRowUpButton()->IsEnabled());
    EXPECT_TRUE(Simple->GetMoveRowDownButton()->IsEnabled());
    ClickButton(Simple->GetMoveRowDownButton());
    EXPECT_EQ(Values(), "Lead/40 Lead/7");
    EXPECT_EQ(Grid->GetFocusRowIndex(), 1);
    EXPECT_FALSE(Simple->GetMoveRowDownButton()->IsEnabled());
    ClickButton(Simple->GetMoveRowUpButton());
    EXPECT_EQ(Values(), "Lead/7 Lead/40");
    EXPECT_EQ(Content->Log, (std::vector<std::string>{"grid", "grid", "grid", "grid"}));

    // Removing asks first: No and Cancel keep the row, Yes removes it.
    Question.Answer = 1;
    ClickButton(Simple->GetRemoveRowButton());
    Question.Answer = 2;
    ClickButton(Simple->GetRemoveRowButton());
    EXPECT_EQ(Values(), "Lead/7 Lead/40");
    Question.Answer = 0;
    ClickButton(Simple->GetRemoveRowButton());
    EXPECT_EQ(Values(), "Lead/40");
    EXPECT_EQ(Question.Questions,
              std::vector<std::string>(3, "Remove from table?: Remove current row from table?"));
    EXPECT_EQ(Content->Log.size(), 5u);
    ClickButton(Simple->GetRemoveRowButton());
    EXPECT_EQ(Grid->GetNumRows(), 0);
    EXPECT_FALSE(Simple->GetRemoveRowButton()->IsEnabled());
}

TEST_F(SimpleGridTest, KeepingOneRowGreysOutTheLastRemoval)
{
    Open(SimpleGridGlyph::sgRemoveRowButton | SimpleGridGlyph::sgKeepOneRow);
    if (not Simple)
        return;
    Grid->InsertRowWithHeader("Stack 1", GridGlyph::arLast, 0);
    Grid->InsertRowWithHeader("Stack 2", GridGlyph::arLast, 0);
    RunIdleCycle();
    EXPECT_TRUE(Simple->GetRemoveRowButton()->IsEnabled());
    ClickButton(Simple->GetRemoveRowButton());
    EXPECT_EQ(Question.Questions, std::vector<std::string>{"Remove from table?: Remove \"Stack 1\" from table?"});
    EXPECT_EQ(Grid->GetNumRows(), 1);
    EXPECT_FALSE(Simple->GetRemoveRowButton()->IsEnabled());
}

TEST_F(SimpleGridTest, BitmapButtonsShowTheirImagesAndSendTheRowCommands)
{
    Open(SimpleGridGlyph::sgAddRowButton | SimpleGridGlyph::sgRemoveRowButton | SimpleGridGlyph::sgMoveRowButtons |
         SimpleGridGlyph::sgBitmapButtons);
    if (not Simple)
        return;
    // A missing resource would leave a button no bigger than its frame.
    for (ButtonGlyph* Button : {Simple->GetAddRowButton(), Simple->GetRemoveRowButton(),
                                Simple->GetMoveRowUpButton(), Simple->GetMoveRowDownButton()})
    {
        EXPECT_NE(dynamic_cast<StandardBitmapButtonGlyph*>(Button), nullptr);
        EXPECT_GE(Button->GetDesiredSize().Natural.X, 16);
        EXPECT_GE(Button->GetDesiredSize().Natural.Y, 16);
    }
    ClickButton(Simple->GetAddRowButton());
    Grid->SetCellValue(0, *Columns.Flows[0], 40.0);
    ClickButton(Simple->GetAddRowButton());
    Grid->SetCellValue(0, *Columns.Flows[0], 7.0);
    EXPECT_EQ(Values(), "Dust/7 Dust/40");
    EXPECT_FALSE(Simple->GetMoveRowUpButton()->IsEnabled());
    ClickButton(Simple->GetMoveRowDownButton());
    EXPECT_EQ(Values(), "Dust/40 Dust/7");
    EXPECT_FALSE(Simple->GetMoveRowDownButton()->IsEnabled());
    ClickButton(Simple->GetMoveRowUpButton());
    EXPECT_EQ(Values(), "Dust/7 Dust/40");
    ClickButton(Simple->GetRemoveRowButton());
    EXPECT_EQ(Values(), "Dust/40");
    EXPECT_EQ(Question.Questions.size(), 1u);
    EXPECT_EQ(Content->Log.size(), 5u);
}

TEST(SimpleGridRowNames, TheQuestionQuotesAPlainHeaderOnly)
{
    const std::pair<const char*, const char*> Names[] = {
        {"", "current row"},         {"Stack 1", "\"Stack 1\""}, {"\"Kiln\"", "\"Kiln\""},
        {"'Flue", "'Flue"},          {"Flue'", "Flue'"},         {"A \"b\" c", "\"A \"b\" c\""},
    };
    for (const auto& [Header, Name] : Names)
        EXPECT_STREQ(SimpleGridGlyph::GetRowNameForQuestion(Header).GetChars(), Name) << Header;
}

} // namespace
