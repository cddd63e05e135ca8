// The grid's drawing, its focus cell and the keys that move it.
#include "lib/controls/HVF_GridGlyph.h"

#include "lib/controls/HVF_GridInteractionQuery.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

namespace {

using MoveAction = bool (GridGlyph::*)();

// One key's actions for no modifier, Shift, Control, and Control with Shift; null does nothing.
struct KeyActions
{
    // The map lists each key once, and HandleNavigationKey stops at the first entry whose code
    // matches.
    char KeyCode;
    // Indexed by the result of ModifierColumn, so the order here and the numbers returned there
    // must change together.
    MoveAction Actions[4];
};

// Where Shift has no meaning of its own, the plain action is repeated, since a null entry would
// leave the key unhandled. Only Tab and Return turn back with Shift, and with Control they have no
// action.
const KeyActions KeyMap[] = {
    {kcUp, {&GridGlyph::MoveFocusUp, &GridGlyph::MoveFocusUp, &GridGlyph::MoveFocusPageUp,
            &GridGlyph::MoveFocusPageUp}},
    {kcDown, {&GridGlyph::MoveFocusDown, &GridGlyph::MoveFocusDown, &GridGlyph::MoveFocusPageDown,
              &GridGlyph::MoveFocusPageDown}},
    {kcLeft, {&GridGlyph::MoveFocusLeft, &GridGlyph::MoveFocusLeft, &GridGlyph::MoveFocusPageLeft,
              &GridGlyph::MoveFocusPageLeft}},
    {kcRight, {&GridGlyph::MoveFocusRight, &GridGlyph::MoveFocusRight, &GridGlyph::MoveFocusPageRight,
               &GridGlyph::MoveFocusPageRight}},
    {kcPageUp, {&GridGlyph::MoveFocusPageUp, &GridGlyph::MoveFocusPageUp, &GridGlyph::MoveFocusToFirstRow,
                &GridGlyph::MoveFocusToFirstRow}},
    {kcPageDown, {&GridGlyph::MoveFocusPageDown, &GridGlyph::MoveFocusPageDown, &GridGlyph::MoveFocusToLastRow,
                  &GridGlyph::MoveFocusToLastRow}},
    {kcHome, {&GridGlyph::MoveFocusToFirstColumn, &GridGlyph::MoveFocusToFirstColumn,
              &GridGlyph::MoveFocusToFirstCell, &GridGlyph::MoveFocusToFirstCell}},
    {kcEnd, {&GridGlyph::MoveFocusToLastColumn, &GridGlyph::MoveFocusToLastColumn, &GridGlyph::MoveFocusToLastCell,
             &GridGlyph::MoveFocusToLastCell}},
    {kcTab, {&GridGlyph::MoveFocusToNextCell, &GridGlyph::MoveFocusToPreviousCell, nullptr, nullptr}},
    {kcReturn, {&GridGlyph::MoveFocusToNextRow, &GridGlyph::MoveFocusToPreviousRow, nullptr, nullptr}},
};

// The column of KeyActions for the modifiers; -1 for any other combination (Alt never matches).
int ModifierColumn(const HVFKeyMessage& Message)
{
    // The arguments stand for Shift, Control and Alt in that order. Alt is 0 in all four tests, so
    // Control with Shift gives 3, but the same keys with Alt fall through to -1.
    if (Message.ModifiersMatch(0, 0, 0))
        return 0;
    if (Message.ModifiersMatch(1, 0, 0))
        return 1;
    if (Message.ModifiersMatch(0, 1, 0))
        return 2;
    if (Message.ModifiersMatch(1, 1, 0))
        return 3;
    return -1;
}

// A character (not one of the library's key codes below 32) typed with Alt and without Control, which would be
// AltGr.
bool IsMnemonicKey(const HVFKeyMessage& Message)
{
    // The cast keeps characters above 127 in the test where char is signed: code 0xE4 would
    // otherwise read as -28 and count as less than 32.
    return static_cast<unsigned char>(Message.KeyCode) >= 32 and Message.ModifiersMatch(2, 0, 1);
}

} // namespace

// ---- Colours ------------------------------------------------------------------------------------------------------

HVRColor GridGlyph::Cust_GetHeaderBorderColor()
{
    return HVFGetColorMetric(cm3DDarkShadow);
}

HVRColor GridGlyph::Cust_GetFocusFrameColor()
{
    return HVFGetColorMetric(cm3DDarkShadow);
}

HVRColor GridGlyph::Cust_GetBackgroundColor()
{
    return HVFGetColorMetric(cmDefaultBackground);
}

HVRColor GridGlyph::Cust_GetSeparatorShadowColor()
{
    return HVFGetColorMetric(cm3DShadow);
}

HVRColor GridGlyph::Cust_GetSeparatorHighlightColor()
{
    return HVFGetColorMetric(cm3DLight);
}

// ---- Focus cell ---------------------------------------------------------------------------------------------------

void GridGlyph::SetFocusCell(int aFocusRowIndex, int aFocusColumnIndex, bool MakeVisible)
{
    HVAssertText(aFocusRowIndex >= 0 and aFocusRowIndex < NumRows, "aFocusRowIndex >= 0 and aFocusRowIndex < NumRows");
    HVAssertText(aFocusColumnIndex >= 0 and aFocusColumnIndex < NumColumns,
                 "aFocusColumnIndex >= 0 and aFocusColumnIndex < NumColumns");
    // An index out of range leaves the focus cell, the scroll position and the keyboard focus as
    // they were.
    if (aFocusRowIndex < 0 or aFocusRowIndex >= NumRows or aFocusColumnIndex < 0 or aFocusColumnIndex >= NumColumns)
        return;
    // Moving away from the cell whose control holds the focus gives the focus back to the grid; the control of
    // the new cell keeps it when it already holds it (a field shown because it took the focus).
    if (GetFocusChild() and (aFocusRowIndex != FocusRowIndex or aFocusColumnIndex != FocusColumnIndex) and
        CellContainer->GetFocusChild() != Rows[aFocusRowIndex]->GetCellGlyph(aFocusColumnIndex))
        ReleaseCellFocus();
    // The indices change only after the release above, so the old cell is still the focus cell
    // while its control gives up the focus. They must be set before the scrolling below, which
    // works on the focus cell.
    FocusRowIndex = aFocusRowIndex;
    FocusColumnIndex = aFocusColumnIndex;
    if (MakeVisible)
    {
        UpdateLayout();
        ScrollFocusCellIntoView();
    }
    // Redraws even when the indices stay the same, because DrawChildren draws the focus frame from
    // them and from the focus state.
    Invalidate();
}

// Expects a cell that has a glyph. The redraw is needed because DrawChildren draws a thinner frame
// once the cell itself holds the focus.
void GridGlyph::GiveCellKeyboardFocus(Glyph* aCellGlyph)
{
    aCellGlyph->SetFocus();
    Invalidate();
}

// Returns true at the first row as well, so HandleNavigationKey marks the key handled and an arrow
// at the edge does not travel on. The other three arrow moves do the same.
bool GridGlyph::MoveFocusUp()
{
    if (FocusRowIndex > 0)
        SetFocusCell(FocusRowIndex - 1, FocusColumnIndex, true);
    return true;
}

bool GridGlyph::MoveFocusDown()
{
    if (FocusRowIndex + 1 < NumRows)
        SetFocusCell(FocusRowIndex + 1, FocusColumnIndex, true);
    return true;
}

bool GridGlyph::MoveFocusLeft()
{
    if (FocusColumnIndex > 0)
        SetFocusCell(FocusRowIndex, FocusColumnIndex - 1, true);
    return true;
}

bool GridGlyph::MoveFocusRight()
{
    if (FocusColumnIndex + 1 < NumColumns)
        SetFocusCell(FocusRowIndex, FocusColumnIndex + 1, true);
    return true;
}

// Finds the row or column one visible page away from the focus cell. With rows 30 high and 100
// visible, going down from row 0 passes distances 0, 30, 60 and 90 and stops at row 4, the first
// at 100 or more. Near the edge it stops at the first or last index.
int GridGlyph::FindPageTarget(bool Vertical, int Direction)
{
    UpdateLayout();
    const int Count = Vertical ? NumRows : NumColumns;
    const int Focus = Vertical ? FocusRowIndex : FocusColumnIndex;
    const long Visible = Vertical ? RowHeaderArea.Extent.Y : ColumnHeaderArea.Extent.X;
    // Only differences of these positions are used, so an offset common to all rows or columns
    // cancels out.
    const auto Position = [&](int Index) -> long { return Vertical ? Rows[Index]->Y : Columns[Index]->X; };
    int I = Focus;
    // Multiplying by Direction makes the distance positive both ways. The distance starts at 0, so
    // while anything is visible the focus moves at least one step, even past a row taller than the
    // page.
    while (I + Direction >= 0 and I + Direction < Count and (Position(I) - Position(Focus)) * Direction < Visible)
        I += Direction;
    return I;
}

// Only the row changes. At the first row the target is the focus row itself, and the key still
// counts as handled.
bool GridGlyph::MoveFocusPageUp()
{
    SetFocusCell(FindPageTarget(true, -1), FocusColumnIndex, true);
    return true;
}

bool GridGlyph::MoveFocusPageDown()
{
    SetFocusCell(FindPageTarget(true, 1), FocusColumnIndex, true);
    return true;
}

bool GridGlyph::MoveFocusPageLeft()
{
    SetFocusCell(FocusRowIndex, FindPageTarget(false, -1), true);
    return true;
}

bool GridGlyph::MoveFocusPageRight()
{
    SetFocusCell(FocusRowIndex, FindPageTarget(false, 1), true);
    return true;
}

bool GridGlyph::MoveFocusToFirstRow()
{
    SetFocusCell(0, FocusColumnIndex, true);
    return true;
}

bool GridGlyph::MoveFocusToLastRow()
{
    SetFocusCell(NumRows - 1, FocusColumnIndex, true);
    return true;
}

bool GridGlyph::MoveFocusToFirstColumn()
{
    SetFocusCell(FocusRowIndex, 0, true);
    return true;
}

bool GridGlyph::MoveFocusToLastColumn()
{
    SetFocusCell(FocusRowIndex, NumColumns - 1, true);
    return true;
}

bool GridGlyph::MoveFocusToFirstCell()
{
    SetFocusCell(0, 0, true);
    return true;
}

bool GridGlyph::MoveFocusToLastCell()
{
    SetFocusCell(NumRows - 1, NumColumns - 1, true);
    return true;
}

// Walks the cells row by row: with 3 rows of 4 columns, (0, 3) goes to (1, 0), and (2, 3) has no
// successor, so LeaveAfterLastCell decides the result.
bool GridGlyph::MoveFocusToNextCell()
{
    if (FocusColumnIndex < NumColumns - 1)
        SetFocusCell(FocusRowIndex, FocusColumnIndex + 1, true);
    else if (FocusRowIndex < NumRows - 1)
        SetFocusCell(FocusRowIndex + 1, 0, true);
    else
        return LeaveAfterLastCell();
    return true;
}

// The reverse walk of MoveFocusToNextCell: (1, 0) goes to the last column of row 0, and (0, 0)
// ends in LeaveBeforeFirstCell.
bool GridGlyph::MoveFocusToPreviousCell()
{
    if (FocusColumnIndex > 0)
        SetFocusCell(FocusRowIndex, FocusColumnIndex - 1, true);
    else if (FocusRowIndex > 0)
        SetFocusCell(FocusRowIndex - 1, NumColumns - 1, true);
    else
        return LeaveBeforeFirstCell();
    return true;
}

// Stays in the same column and does not wrap to the top of the next one; at the last row
// LeaveAfterLastRow decides whether the key is consumed.
bool GridGlyph::MoveFocusToNextRow()
{
    if (FocusRowIndex < NumRows - 1)
        SetFocusCell(FocusRowIndex + 1, FocusColumnIndex, true);
    else
        return LeaveAfterLastRow();
    return true;
}

bool GridGlyph::MoveFocusToPreviousRow()
{
    if (FocusRowIndex > 0)
        SetFocusCell(FocusRowIndex - 1, FocusColumnIndex, true);
    else
        return LeaveBeforeFirstRow();
    return true;
}

// Takes the focus back from a cell's control but keeps the focus indices, so the same cell stays
// the focus cell. The result travels through the move method to HandleNavigationKey, where false
// leaves the key unhandled.
bool GridGlyph::LeaveGrid(bool ConsumeKey)
{
    if (GetFocusChild())
        ReleaseCellFocus();
    return ConsumeKey;
}

// False lets Tab go on past the grid; LeaveBeforeFirstCell does the same for Shift with Tab.
bool GridGlyph::LeaveAfterLastCell()
{
    return LeaveGrid(false);
}

// True keeps Return in the grid, so at the last row it is consumed without moving the focus cell.
bool GridGlyph::LeaveAfterLastRow()
{
    return LeaveGrid(true);
}

bool GridGlyph::LeaveBeforeFirstCell()
{
    return LeaveGrid(false);
}

bool GridGlyph::LeaveBeforeFirstRow()
{
    return LeaveGrid(true);
}

// ---- Keys ---------------------------------------------------------------------------------------------------------

void GridGlyph::HandleNavigationKey(HVFKeyMessage& Message)
{
    const int Column = ModifierColumn(Message);
    if (Column < 0)
        return;
    for (const KeyActions& Entry : KeyMap)
        if (Entry.KeyCode == Message.KeyCode)
        {
            // A null action or a move that returns false leaves the message unhandled, so it can
            // go on to others.
            if (Entry.Actions[Column] and (this->*Entry.Actions[Column])())
                Message.SetHandled();
            return;
        }
}

// Gives one of the AnswerType values, or -1 when the focus cell has no glyph. The focus indices
// must name an existing cell.
int GridGlyph::QueryCell(HVFKeyMessage& Message)
{
    return HVFAskCellControl<HVFGridGlyph_ContainingGridInteractionQueryKeyMessage>(
        Rows[FocusRowIndex]->GetCellGlyph(FocusColumnIndex), Message);
}

void GridGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    // The base class goes first, and a key it has handled reaches neither the cell nor the
    // navigation. The tests that follow also keep QueryCell from indexing an empty grid or a focus
    // cell of -1.
    ControlGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or not IsEnabled() or NumRows == 0 or NumColumns == 0 or FocusRowIndex < 0 or
        FocusColumnIndex < 0)
        return;
    if (Phase)
    {
        // In this phase the grid acts on the key without asking the cell; the question is asked
        // only in the other phase.
        HandleNavigationKey(Message);
        return;
    }
    // A modifier pressed alone would otherwise scroll the focus cell into view and be put to its
    // control as a question.
    if (Message.KeyCode == kcShift or Message.KeyCode == kcControl or Message.KeyCode == kcAlt)
        return;
    // A character typed with Alt is a mnemonic of the dialog: it neither enters the cell nor moves the focus into
    // it, and goes on to the dialog unhandled.
    if (IsMnemonicKey(Message))
        return;
    // A cell joins the grid when it is first shown: the focus cell of a row added since the last layout, or one out
    // of view, is shown before it is asked, so that a key typed at once into it is not lost.
    UpdateLayout();
    ScrollFocusCellIntoView();
    // The scrolling may have moved other cells into view, so a second layout is needed before the
    // cell is asked.
    UpdateLayout();
    switch (QueryCell(Message))
    {
    case HVFGridGlyph_ContainingGridInteractionQueryMessage::irHandledByGrid:
        // The key may still end unhandled, as Control with Tab does, whose action is null.
        HandleNavigationKey(Message);
        break;
    case HVFGridGlyph_ContainingGridInteractionQueryMessage::irSwallow:
        Message.SetHandled();
        break;
    // Covers irHandledByControl and the -1 of a cell without a glyph: the message stays unhandled
    // and goes on its way.
    default:
        break;
    }
}

void GridGlyph::HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase)
{
    ControlGlyph::HandleFocusChangeMessage(Message, Phase);
    // The focus leaves the grid for another glyph of the window: no cell keeps a focus path inside it.
    if (Phase and not Message.Gaining and Message.WithinWindow)
    {
        // Both links of the path are cut, from the container to the cell and from the grid to the
        // container. When the focus goes outside the window they are kept.
        CellContainer->SetFocusChild(nullptr);
        SetFocusChild(nullptr);
    }
}

void GridGlyph::MakeDescendantVisible(Glyph* aDescendant)
{
    // Climbs from the glyph to the direct child of CellContainer that holds it, since only such a
    // child can equal a cell's glyph in the search below. A null argument ends the climb at once.
    Glyph* Cell = aDescendant;
    while (Cell and Cell->GetParent() != CellContainer)
        Cell = Cell->GetParent();
    // The grid's own scroll bars lie outside the cells.
    if (Cell == nullptr)
        return;
    for (int R = 0; R < NumRows; ++R)
        for (int C = 0; C < NumColumns; ++C)
            if (Rows[R]->GetCellGlyph(C) == Cell)
            {
                SetFocusCell(R, C, true);
                // SetFocusCell scrolls after its own layout, so the cells are laid out again for
                // the new position.
                UpdateLayout();
                return;
            }
}

// ---- Drawing ------------------------------------------------------------------------------------------------------

void GridGlyph::Draw(HVFCanvas& Canvas)
{
    // The areas, the visible ranges and the row and column positions read below are results of the
    // layout, so it must come first.
    UpdateLayout();
    const HVFPoint Separator = Cust_GetCellSeparatorThickness();
    const HVFPoint Border = GetShownHeaderBorderThickness();
    const HVRColor Shadow = Cust_GetSeparatorShadowColor();
    const HVRColor Light = Cust_GetSeparatorHighlightColor();
    const HVRColor Background = Cust_GetBackgroundColor();
    const HVRColor BorderColor = Cust_GetHeaderBorderColor();
    const bool WasTransparent = Canvas.IsBackgroundTransparent();
    Canvas.SetTransparentBackground(true);
    for (const HVFRectangle* Area :
         {&HorizontalBarGap, &VerticalBarGap, &ScrollBarCorner, &BottomEmptyArea, &RightEmptyArea})
        Canvas.FillRectangle(*Area, Background);

    const auto ClipTo = [&](const HVFRectangle& R) {
        Canvas.PushClip();
        // Each ClipTo needs its PopClip, or the narrower clip would also cut off what is drawn
        // afterwards.
        Canvas.IntersectClipRectangle(R.Origin.X, R.Origin.Y, R.Extent.X, R.Extent.Y, true);
        Canvas.ApplyClip();
    };
    const auto PopClip = [&] {
        Canvas.PopClip();
        Canvas.ApplyClip();
    };

    ClipTo(FrameRectangle);
    Canvas.FillRectangle(RowHeaderArea, Background);
    Canvas.FillRectangle(ColumnHeaderArea, Background);
    // Each separator: its first half in the shadow colour, the rest in the highlight; all shadows first.
    const long HalfX = Separator.X / 2;
    // A thickness of 3 gives a shadow of 1 and a highlight of 2 beginning 1 further on; a
    // thickness of 1 gives a shadow of 0 and leaves the whole line to the highlight.
    const long HalfY = Separator.Y / 2;
    // Without rows the column lines end with the header instead of running on into the empty area.
    const long LineHeight = ColumnHeaderHeight + (NumRows > 0 ? CellsArea.Extent.Y + Border.Y + Separator.Y : 0);
    const long LineWidth = RowHeaderWidth + (NumColumns > 0 ? CellsArea.Extent.X + Border.X + Separator.X : 0);
    // Two passes over both directions let the highlights lie on top of the shadows wherever lines
    // cross.
    for (int Half = 0; Half < 2; ++Half)
    {
        const HVRColor Color = Half == 0 ? Shadow : Light;
        for (int C = FirstVisibleColumn; C <= LastVisibleColumn and C < NumColumns; ++C)
        {
            const long Right = Columns[C]->X + Columns[C]->Width;
            // A column scrolled so far that its right edge lies before the header border would
            // draw its line across the row headers.
            if (Right < RowHeaderBorder.Origin.X)
                continue;
            const HVFRectangle Line = Half == 0 ? HVFRectangle(Right, ColumnHeaderArea.Origin.Y, HalfX, LineHeight)
                                                : HVFRectangle(Right + HalfX, ColumnHeaderArea.Origin.Y,
                                                               Separator.X - HalfX, LineHeight);
            Canvas.FillRectangle(Line, Color);
        }
        for (int R = FirstVisibleRow; R <= LastVisibleRow and R < NumRows; ++R)
        {
            const long Bottom = Rows[R]->Y + Rows[R]->Height;
            if (Bottom < ColumnHeaderBorder.Origin.Y)
                continue;
            const HVFRectangle Line = Half == 0 ? HVFRectangle(RowHeaderArea.Origin.X, Bottom, LineWidth, HalfY)
                                                : HVFRectangle(RowHeaderArea.Origin.X, Bottom + HalfY, LineWidth,
                                                               Separator.Y - HalfY);
            Canvas.FillRectangle(Line, Color);
        }
    }
    PopClip();

    ClipTo(ColumnHeaderArea);
    for (int C = FirstVisibleColumn; C <= LastVisibleColumn and C < NumColumns; ++C)
        Columns[C]->DrawHeader(Canvas);
    PopClip();
    ClipTo(RowHeaderArea);
    for (int R = FirstVisibleRow; R <= LastVisibleRow and R < NumRows; ++R)
        Rows[R]->DrawHeader(Canvas);
    PopClip();
    // The clip keeps partly scrolled cells from painting over the headers.
    ClipTo(CellsArea);
    for (int R = FirstVisibleRow; R <= LastVisibleRow and R < NumRows; ++R)
        for (int C = FirstVisibleColumn; C <= LastVisibleColumn and C < NumColumns; ++C)
            Rows[R]->DrawCell(Canvas, C, GetCellRectangle(R, C));
    PopClip();

    Canvas.FillRectangle(HeaderCorner, Background);
    // The borders come after the headers and cells, so they cover the separator lines that run
    // through them.
    Canvas.FillRectangle(RowHeaderBorder, BorderColor);
    Canvas.FillRectangle(ColumnHeaderBorder, BorderColor);
    // The two border lines meet in the corner.
    HVFRectangle CornerRight = HeaderCorner;
    // With a corner 50 wide and a border of 2, cutting 48 from the left leaves the strip of 2 at
    // the right edge.
    CornerRight.ShrinkLeft(HeaderCorner.Extent.X - Border.X);
    HVFRectangle CornerBottom = HeaderCorner;
    CornerBottom.ShrinkTop(HeaderCorner.Extent.Y - Border.Y);
    Canvas.FillRectangle(CornerRight, BorderColor);
    Canvas.FillRectangle(CornerBottom, BorderColor);
    Canvas.DrawFrame(FrameRectangle, GetFrameStyle());
    Canvas.SetTransparentBackground(WasTransparent);
}

void GridGlyph::DrawChildren(HVFCanvas& Canvas)
{
    // The children are drawn first so that the focus frame lies over the cells' controls.
    ControlGlyph::DrawChildren(Canvas);
    if (NumRows == 0 or NumColumns == 0 or FocusRowIndex < 0 or FocusColumnIndex < 0 or FocusRowIndex >= NumRows or
        FocusColumnIndex >= NumColumns)
        return;
    const bool OnFocusPath = Canvas.IsOnFocusPath();
    // Off the focus path the frame appears only if ShowFocusWhenInactive is set and the grid is
    // enabled.
    if (not OnFocusPath and not(ShowFocusWhenInactive and IsEnabled()))
        return;
    Canvas.SetOrigin(BoundingBox.Origin);
    Canvas.PushClip();
    Canvas.IntersectClipRectangle(FrameRectangle.Origin.X, FrameRectangle.Origin.Y, FrameRectangle.Extent.X,
                                  FrameRectangle.Extent.Y, true);
    Canvas.ApplyClip();
    Glyph* Cell = Rows[FocusRowIndex]->GetCellGlyph(FocusColumnIndex);
    // True when the keys go to the grid itself and not to the control in the focus cell.
    const bool GridActive = OnFocusPath and (Cell == nullptr or not Cell->HasFocus());
    const HVFPoint Separator = Cust_GetCellSeparatorThickness();
    // With a separator of 2 the frame is 4 thick when the grid is active and emphasized, 3 when
    // just one of these holds, and 2 otherwise. With a separator of 1 the middle case rounds down
    // to 1.
    HVFPoint Thickness = Separator;
    if (GridActive and EmphasizeFocusFrame)
        Thickness = HVFPoint(2 * Separator.X, 2 * Separator.Y);
    else if (GridActive or EmphasizeFocusFrame)
        Thickness = HVFPoint(3 * Separator.X / 2, 3 * Separator.Y / 2);
    HVFRectangle Frame = GetCellRectangle(FocusRowIndex, FocusColumnIndex);
    // Growing the cell by one separator on each side puts the frame on the lines round the cell.
    Frame.Inflate(Separator.X, Separator.Y);
    Canvas.DrawSolidFrame(Frame, Cust_GetFocusFrameColor(), Thickness.X, Thickness.Y);
    Canvas.PopClip();
    Canvas.ApplyClip();
}
