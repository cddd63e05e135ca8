// The grid's mouse handling, its separator drags, the row commands and the notifications it sends and stops.
#include "lib/controls/HVF_GridGlyph.h"

#include "lib/controls/HVF_GridInteractionQuery.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"
#include "lib/controls/HVF_SeparatorDragOperations.h"

#include "lib/gdi/HVR_Cursor.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>
#include <utility>

namespace {

using Query = HVFGridGlyph_ContainingGridInteractionQueryMessage;

bool IsInsideItem(int Class)
{
    // Relies on the order of PositionClassType: gzLeadingEdge to gzSeparator are the values 3 to 6
    // and must stay adjacent. The separator counts as part of the item before it, so a press on
    // the line between two cells still finds a cell.
    return Class >= GridGlyph::gzLeadingEdge and Class <= GridGlyph::gzSeparator;
}

// The grid wants the press, or nobody shall have it.
bool GridTakesIt(int Answer)
{
    // Both answers consume the message. Callers that need the difference test irHandledByGrid
    // themselves: it also gives the cell the keyboard focus on a double-click and shows the cross
    // cursor, while irSwallow does neither.
    return Answer == Query::irHandledByGrid or Answer == Query::irSwallow;
}

} // namespace

// ---- Hit testing --------------------------------------------------------------------------------------------------

GridGlyph::PositionClass GridGlyph::ClassifyColumnPosition(long X)
{
    // Without columns the lookup of the last column below would read index -1.
    if (NumColumns == 0 or X < RowHeaderArea.Origin.X)
        return {};
    // X is compared with positions from the last layout, so the layout must be up to date; HitTest
    // sees to that before it calls this.
    const long Zone = Cust_GetResizeZoneSize().X;
    const long Separator = Cust_GetCellSeparatorThickness().X;
    const HVFGridColumn* Last = Columns[NumColumns - 1];
    const long End = Last->X + Last->Width + Separator;
    // The resize zone goes on past the last separator, so that the last column can still be
    // grabbed when it is very narrow. With the last separator ending at 151 and a zone of 3,
    // positions 151 to 153 belong to it.
    if (X >= End)
        return X - End < Zone ? PositionClass{gzSeparator, NumColumns - 1} : PositionClass{};
    // The zone spreads to both sides of the border. With a border at 30 that is 2 thick, columns
    // starting at 32 and a zone of 3, positions up to 26 are header and 27 to 34 are border.
    if (AllowRowHeaderResize and ShowRowHeaders)
    {
        if (X < RowHeaderBorder.Origin.X - Zone)
            return {gzHeader, -1};
        // The first column's width caps the zone, so that the border does not reach over a column
        // narrower than the zone.
        if (X < ColumnHeaderArea.Origin.X + std::min<long>(Zone, Columns[0]->Width))
            return {gzHeaderBorder, -1};
    }
    else if (X < ColumnHeaderArea.Origin.X)
        return {gzHeader, -1};
    // Only the columns shown by the last layout are searched.
    for (int C = FirstVisibleColumn; C <= LastVisibleColumn and C < NumColumns; ++C)
    {
        const long Left = Columns[C]->X;
        const long Right = Left + Columns[C]->Width;
        // With a column at 100 that is 50 wide, a zone of 3 and a separator of 1: 100 to 102 is
        // the leading edge, 103 to 146 inside, 147 to 149 the trailing edge and 150 the separator.
        // The tests go from left to right, so each needs only an upper bound.
        if (AllowColumnResize)
        {
            // Capped by the width, so that a column 2 wide is all leading edge and its separator
            // keeps its own position.
            if (X < Left + std::min<long>(Zone, Columns[C]->Width))
                return {gzLeadingEdge, C};
            if (X < Right - Zone)
                return {gzInside, C};
            if (X < Right)
                return {gzTrailingEdge, C};
            if (X < Right + Separator)
                return {gzSeparator, C};
        }
        else if (X < Right + Separator)
            return {gzInside, C};
    }
    return {};
}

// The same search along the other axis. There is no early exit for a grid without rows: its column
// headers must still be found, so that columns can be clicked and resized in an empty grid.
GridGlyph::PositionClass GridGlyph::ClassifyRowPosition(long Y)
{
    if (Y < ColumnHeaderArea.Origin.Y)
        return {};
    const long Zone = Cust_GetResizeZoneSize().Y;
    const long Separator = Cust_GetCellSeparatorThickness().Y;
    if (AllowColumnHeaderResize and ShowColumnHeaders)
    {
        if (Y < ColumnHeaderBorder.Origin.Y - Zone)
            return {gzHeader, -1};
        if (Y < RowHeaderArea.Origin.Y + Zone)
            return {gzHeaderBorder, -1};
    }
    else if (Y < RowHeaderArea.Origin.Y)
        return {gzHeader, -1};
    // LastVisibleRow starts at 0, so in a grid without rows it is the test against NumRows that
    // keeps the loop from reading Rows[0].
    for (int R = FirstVisibleRow; R <= LastVisibleRow and R < NumRows; ++R)
    {
        const long Top = Rows[R]->Y;
        const long Bottom = Top + Rows[R]->Height;
        if (AllowRowResize)
        {
            if (Y < Top + Zone)
                return {gzLeadingEdge, R};
            if (Y < Bottom - Zone)
                return {gzInside, R};
            if (Y < Bottom)
                return {gzTrailingEdge, R};
            if (Y < Bottom + Separator)
                return {gzSeparator, R};
        }
        else if (Y < Bottom + Separator)
            return {gzInside, R};
    }
    // Below the last row's separator nothing is hit; no resize zone follows it as one does after
    // the last column.
    return {};
}

// Classifies the point along each axis and combines the two. In the cells area both axes must name
// an item; elsewhere a header border comes first, then the column-header band, then the row-header
// band.
GridGlyph::HitTestResult GridGlyph::HitTest(const HVFPoint& P)
{
    // The areas and the item positions are computed lazily, so a point tested after an edit but
    // before the next paint would otherwise meet the old layout.
    UpdateLayout();
    if (not InnerRectangle.ContainsPoint(P))
        return {};
    const PositionClass CX = ClassifyColumnPosition(P.X);
    const PositionClass CY = ClassifyRowPosition(P.Y);
    if (CellsArea.ContainsPoint(P))
    {
        if (NumRows == 0 or NumColumns == 0)
            return {};
        // The header-border zone that reaches into the first row or column belongs to its cells.
        const bool ColumnHit = IsInsideItem(CX.Class) or CX.Class == gzHeaderBorder;
        const bool RowHit = IsInsideItem(CY.Class) or CY.Class == gzHeaderBorder;
        if (not ColumnHit or not RowHit)
            return {};
        return {ghCell, CX.Class == gzHeaderBorder ? 0 : CX.Index, CY.Class == gzHeaderBorder ? 0 : CY.Index};
    }
    // Where the zones of both borders cross, the row-header border wins because it is tested
    // first.
    if (CX.Class == gzHeaderBorder)
        return {ghRowHeaderBorder, -1, -1};
    if (CY.Class == gzHeaderBorder)
        return {ghColumnHeaderBorder, -1, -1};
    // In a header band a press near an item's leading edge grabs the separator before it; (kind, index).
    const auto InHeader = [](const PositionClass& Along, int HeaderKind, int SeparatorKind) -> std::pair<int, int> {
        // A separator carries the index of the item before it, which is the one a drag resizes:
        // the trailing edge of item 2 and the leading edge of item 3 both give separator 2. Item 0
        // has no separator before it, so its leading edge counts as header.
        switch (Along.Class)
        {
        case gzInside:
            return {HeaderKind, Along.Index};
        case gzTrailingEdge:
        case gzSeparator:
            return {SeparatorKind, Along.Index};
        case gzLeadingEdge:
            return Along.Index == 0 ? std::make_pair(HeaderKind, 0) : std::make_pair(SeparatorKind, Along.Index - 1);
        default:
            return {ghNone, -1};
        }
    };
    // In the corner where the two header bands meet, CX is gzHeader as well; InHeader then takes
    // its default case and the result is ghNone.
    if (CY.Class == gzHeader)
    {
        const auto [Kind, Column] = InHeader(CX, ghColumnHeader, ghColumnSeparator);
        return {Kind, Column, -1};
    }
    if (CX.Class == gzHeader)
    {
        const auto [Kind, Row] = InHeader(CY, ghRowHeader, ghRowSeparator);
        return {Kind, -1, Row};
    }
    return {};
}

// ---- Clicks -------------------------------------------------------------------------------------------------------

void GridGlyph::HandleCellClick(int /*X*/, int /*Y*/, int RowIndex, int ColumnIndex)
{
    HVAssertText(RowIndex >= 0 and RowIndex < NumRows, "RowIndex >= 0 and RowIndex < NumRows");
    HVAssertText(ColumnIndex >= 0 and ColumnIndex < NumColumns, "ColumnIndex >= 0 and ColumnIndex < NumColumns");
    SetFocusCell(RowIndex, ColumnIndex, true);
}

void GridGlyph::HandleRowHeaderClick(int /*X*/, int /*Y*/, int RowIndex)
{
    // Without a column there is no cell that could take the focus.
    if (NumRows == 0 or NumColumns == 0)
        return;
    HVAssertText(RowIndex >= 0 and RowIndex < NumRows, "RowIndex >= 0 and RowIndex < NumRows");
    // Keeps the focus column and changes only the row; a negative focus column becomes column 0.
    SetFocusCell(RowIndex, std::max(0, FocusColumnIndex), true);
}

void GridGlyph::HandleColumnHeaderClick(int /*X*/, int /*Y*/, int ColumnIndex)
{
    if (NumRows == 0 or NumColumns == 0)
        return;
    HVAssertText(ColumnIndex >= 0 and ColumnIndex < NumColumns, "ColumnIndex >= 0 and ColumnIndex < NumColumns");
    // Mirrors the row-header click: the focus row stays, and a negative one becomes row 0.
    SetFocusCell(std::max(0, FocusRowIndex), ColumnIndex, true);
}

// Reads Rows without a check, so the indices must come from a ghCell hit, as they do in the
// handlers below.
int GridGlyph::QueryCell(HVFMouseMessage& Message, int RowIndex, int ColumnIndex)
{
    return HVFAskCellControl<HVFGridGlyph_ContainingGridInteractionQueryMouseMessage>(Rows[RowIndex]->GetCellGlyph(ColumnIndex),
                                                                           Message);
}

void GridGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    // The base class goes first, and whatever it marks handled is left alone. The other mouse
    // handlers keep the same order.
    ControlGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (Message.IsHandled() or not IsEnabled())
        return;
    // Message positions are in window coordinates, while HitTest expects grid-local ones.
    const HitTestResult Hit = HitTest(WindowToGlyphCoords(HVFPoint(Message.X, Message.Y)));
    if (Hit.Kind == ghNone)
        return;
    if (Hit.Kind == ghCell)
    {
        // With Phase set, a press on a cell is consumed without another click or query; the work
        // is done in the call with Phase clear.
        if (Phase)
            Message.SetHandled();
        else
        {
            // The focus cell moves before the control is asked, so the control answers as part of
            // the new focus cell. Any answer but the two that GridTakesIt accepts leaves the
            // message unhandled.
            HandleCellClick(Message.X, Message.Y, Hit.RowIndex, Hit.ColumnIndex);
            if (GridTakesIt(QueryCell(Message, Hit.RowIndex, Hit.ColumnIndex)))
                Message.SetHandled();
        }
        return;
    }
    if (Phase)
        return;
    switch (Hit.Kind)
    {
    case ghRowHeader:
        HandleRowHeaderClick(Message.X, Message.Y, Hit.RowIndex);
        break;
    case ghColumnHeader:
        HandleColumnHeaderClick(Message.X, Message.Y, Hit.ColumnIndex);
        break;
    case ghRowHeaderBorder:
        DragRowHeaderBorder();
        break;
    case ghColumnSeparator:
        DragColumnSeparator(Hit.ColumnIndex);
        break;
    case ghColumnHeaderBorder:
        DragColumnHeaderBorder();
        break;
    case ghRowSeparator:
        DragRowSeparator(Hit.RowIndex);
        break;
    default:
        break;
    }
    // A drag runs to its end inside the switch, so the new size is already set when the press is
    // marked handled.
    Message.SetHandled();
}

void GridGlyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    if (Message.IsHandled() or not IsEnabled())
        return;
    // Only cells react to a double-click here; on headers and separators the message stays
    // unhandled.
    const HitTestResult Hit = HitTest(WindowToGlyphCoords(HVFPoint(Message.X, Message.Y)));
    if (Hit.Kind != ghCell)
        return;
    Glyph* Cell = Rows[Hit.RowIndex]->GetCellGlyph(Hit.ColumnIndex);
    if (Phase)
    {
        if (Cell)
            GiveCellKeyboardFocus(Cell);
        return;
    }
    // With Phase clear the cell's control decides: irHandledByGrid moves the keyboard focus into
    // the cell and consumes the message, irSwallow only consumes it.
    const int Answer = QueryCell(Message, Hit.RowIndex, Hit.ColumnIndex);
    if (Answer == Query::irHandledByGrid)
        GiveCellKeyboardFocus(Cell);
    if (GridTakesIt(Answer))
        Message.SetHandled();
}

void GridGlyph::HandleOtherButtonDown(HVFMouseMessage& Message, bool Phase)
{
    if (Message.IsHandled())
        return;
    // Unlike the left button, a right or middle press on a disabled grid is consumed and goes no
    // further.
    if (not IsEnabled())
    {
        Message.SetHandled();
        return;
    }
    const HitTestResult Hit = HitTest(WindowToGlyphCoords(HVFPoint(Message.X, Message.Y)));
    if (Hit.Kind != ghCell)
        return;
    if (Phase)
    {
        Message.SetHandled();
        return;
    }
    HandleCellClick(Message.X, Message.Y, Hit.RowIndex, Hit.ColumnIndex);
    if (GridTakesIt(QueryCell(Message, Hit.RowIndex, Hit.ColumnIndex)))
        Message.SetHandled();
}

void GridGlyph::HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleRightDownMouseMessage(Message, Phase);
    HandleOtherButtonDown(Message, Phase);
}

void GridGlyph::HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleMiddleDownMouseMessage(Message, Phase);
    HandleOtherButtonDown(Message, Phase);
}

// Neither moves the focus cell nor touches the headers: it only passes the question to the cell
// under the mouse, and only with Phase clear.
void GridGlyph::LetCellDecide(HVFMouseMessage& Message, bool Phase)
{
    if (Message.IsHandled() or not IsEnabled() or Phase)
        return;
    const HitTestResult Hit = HitTest(WindowToGlyphCoords(HVFPoint(Message.X, Message.Y)));
    if (Hit.Kind == ghCell and GridTakesIt(QueryCell(Message, Hit.RowIndex, Hit.ColumnIndex)))
        Message.SetHandled();
}

void GridGlyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftUpMouseMessage(Message, Phase);
    LetCellDecide(Message, Phase);
}

void GridGlyph::HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleMoveMouseMessage(Message, Phase);
    LetCellDecide(Message, Phase);
}

void GridGlyph::HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleSetCursorMouseMessage(Message, Phase);
    if (Message.IsHandled() or not IsEnabled() or Phase)
        return;
    const HitTestResult Hit = HitTest(WindowToGlyphCoords(HVFPoint(Message.X, Message.Y)));
    switch (Hit.Kind)
    {
    case ghCell:
    {
        const int Answer = QueryCell(Message, Hit.RowIndex, Hit.ColumnIndex);
        // The cross shows only where the grid would take the press itself; for irSwallow the
        // cursor is left as it is.
        if (Answer == Query::irHandledByGrid)
            HVRSetCursor(HVFGetCursorMetric(cmThickCrossCursor));
        if (GridTakesIt(Answer))
            Message.SetHandled();
        break;
    }
    case ghRowHeader:
    case ghColumnHeader:
        HVRSetCursor(HVFGetCursorMetric(cmThickCrossCursor));
        break;
    case ghRowHeaderBorder:
    case ghColumnSeparator:
        HVRSetCursor(HVFGetCursorMetric(cmResizePaneEWCursor));
        break;
    case ghColumnHeaderBorder:
    case ghRowSeparator:
        HVRSetCursor(HVFGetCursorMetric(cmResizePaneNSCursor));
        break;
    default:
        break;
    }
}

// ---- Separator drags ----------------------------------------------------------------------------------------------

HVFRectangle GridGlyph::GetInnerRectangleOnScreen()
{
    return GlyphToScreenCoords(InnerRectangle);
}

// Vertical describes the separator line, not its movement: true means an upright line dragged
// sideways, with Start and Thickness measured along X. Start and Limits are in screen coordinates,
// and the limits are cut to the screen.
long GridGlyph::RunSeparatorDrag(bool Vertical, long Start, long Thickness, const HVFRectangle& Limits)
{
    return HVFRunSeparatorDrag(Vertical, this, Start, Thickness,
                               HVFRectangle::GetIntersection(Limits, HVFGetAreaMetric(amScreen)));
}

void GridGlyph::DragRowHeaderBorder()
{
    const HVFRectangle Border = GlyphToScreenCoords(RowHeaderBorder);
    const long Moved = RunSeparatorDrag(true, Border.Origin.X, Border.Extent.X, GetInnerRectangleOnScreen());
    // A distance of 0 leaves the width and the layout alone. The result is held at 0 or more: a
    // width of 30 moved by -45 gives 0, not -15.
    if (Moved != 0)
        SetRowHeaderWidth(static_cast<int>(std::max(0L, RowHeaderWidth + Moved)));
}

// The same drag for a horizontal line, so positions and thickness are taken along Y.
void GridGlyph::DragColumnHeaderBorder()
{
    const HVFRectangle Border = GlyphToScreenCoords(ColumnHeaderBorder);
    const long Moved = RunSeparatorDrag(false, Border.Origin.Y, Border.Extent.Y, GetInnerRectangleOnScreen());
    if (Moved != 0)
        SetColumnHeaderHeight(static_cast<int>(std::max(0L, ColumnHeaderHeight + Moved)));
}

void GridGlyph::DragColumnSeparator(int ColumnIndex)
{
    HVAssertText(ColumnIndex >= 0 and ColumnIndex < NumColumns, "ColumnIndex >= 0 and ColumnIndex < NumColumns");
    // Repeats the asserted condition, so that a bad index ends here even if the assertion lets
    // execution go on.
    if (ColumnIndex < 0 or ColumnIndex >= NumColumns)
        return;
    const HVFGridColumn* Column = Columns[ColumnIndex];
    const HVFPoint Left = GlyphToScreenCoords(HVFPoint(Column->X, 0));
    const HVFRectangle Screen = HVFGetAreaMetric(amScreen);
    // From the column's left edge to the right edge of the screen.
    HVFRectangle Limits = GetInnerRectangleOnScreen();
    // The range may pass the grid's own right edge, so a column can be made wider than the grid
    // shows. With the column at 500 and a screen from 0 to 1920, the extent is 1420; a column that
    // starts beyond the screen gets 0.
    Limits.Extent.X = std::max(0L, Screen.Origin.X + Screen.Extent.X - Left.X);
    Limits.Origin.X = Left.X;
    const long Moved =
        RunSeparatorDrag(true, Left.X + Column->Width, Cust_GetCellSeparatorThickness().X, Limits);
    if (Moved != 0)
        SetColumnWidth(ColumnIndex, static_cast<int>(std::max(0L, Column->Width + Moved)));
}

// Works like the column drag, turned by a quarter: the line may move from the row's top edge down
// to the bottom of the screen, past the grid's lower edge.
void GridGlyph::DragRowSeparator(int RowIndex)
{
    HVAssertText(RowIndex >= 0 and RowIndex < NumRows, "RowIndex >= 0 and RowIndex < NumRows");
    if (RowIndex < 0 or RowIndex >= NumRows)
        return;
    const HVFGridRow* Row = Rows[RowIndex];
    const HVFPoint Top = GlyphToScreenCoords(HVFPoint(0, Row->Y));
    const HVFRectangle Screen = HVFGetAreaMetric(amScreen);
    HVFRectangle Limits = GetInnerRectangleOnScreen();
    Limits.Extent.Y = std::max(0L, Screen.Origin.Y + Screen.Extent.Y - Top.Y);
    Limits.Origin.Y = Top.Y;
    const long Moved = RunSeparatorDrag(false, Top.Y + Row->Height, Cust_GetCellSeparatorThickness().Y, Limits);
    if (Moved != 0)
        SetRowHeight(RowIndex, static_cast<int>(std::max(0L, Row->Height + Moved)));
}

// ---- Row commands and notifications -------------------------------------------------------------------------------

void GridGlyph::SendGridChangeNotification()
{
    // A local object that is gone once Dispatch has returned, so a receiver must not keep a
    // pointer to it.
    HVFGridChangeNotificationMessage Change(this);
    Dispatch(Change);
}

void GridGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    ControlGlyph::HandleCommandMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    // The command classes add no members; their type alone tells them apart, hence the chain of
    // casts. A command of another type returns before the notification and stays unhandled.
    if (dynamic_cast<HVFGridInsertRowCommandMessage*>(&Message))
    {
        // A command sent without asking first does what its update would allow, nothing more.
        if (CanInsertRows())
            InsertNewRow(arBeforeFocus, 0);
    }
    else if (dynamic_cast<HVFGridDeleteRowCommandMessage*>(&Message))
    {
        if (NumRows > 0)
            DeleteFocusRow();
    }
    else if (dynamic_cast<HVFGridMoveRowUpCommandMessage*>(&Message))
        MoveFocusRow(0);
    else if (dynamic_cast<HVFGridMoveRowDownCommandMessage*>(&Message))
        MoveFocusRow(1);
    else
        return;
    SendGridChangeNotification();
    Message.SetHandled();
}

void GridGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    ControlGlyph::HandleUpdateMessage(Message, Phase);
    auto* Update = dynamic_cast<HVFStandardCommandUpdateMessage*>(&Message);
    if (Message.IsHandled() or Update == nullptr)
        return;
    // With three rows, moving up is enabled for focus rows 1 and 2, moving down for 0 and 1.
    // Deleting needs one row, or two when the last row has to stay.
    bool Enabled;
    if (dynamic_cast<HVFGridInsertRowCommandUpdateMessage*>(Update))
        Enabled = CanInsertRows();
    else if (dynamic_cast<HVFGridDeleteRowCommandUpdateMessage*>(Update))
        Enabled = NumRows >= (AllowDeletingLastRow ? 1 : 2);
    else if (dynamic_cast<HVFGridMoveRowUpCommandUpdateMessage*>(Update))
        Enabled = NumRows >= 2 and FocusRowIndex > 0;
    else if (dynamic_cast<HVFGridMoveRowDownCommandUpdateMessage*>(Update))
        Enabled = NumRows >= 2 and FocusRowIndex < NumRows - 1;
    else
        return;
    // A disabled grid still answers, with Enabled false, and marks the message handled.
    Update->Enabled = Enabled and IsEnabled();
    Message.SetHandled();
}

void GridGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    ControlGlyph::HandleNotificationMessage(Message, Phase);
    auto* Change = dynamic_cast<HVFControlChangeNotificationMessage*>(&Message);
    if (Message.IsHandled() or Phase or Change == nullptr)
        return;
    // Scroll bars are sorted out before the cells, so that scrolling is never reported as a change
    // of the grid's content.
    if (Change->GetControl() == HorizontalScrollBar or Change->GetControl() == VerticalScrollBar)
    {
        const bool Vertical = Change->GetControl() == VerticalScrollBar;
        (Vertical ? VerticalScrollOffset : HorizontalScrollOffset) =
            static_cast<ScrollBarGlyph*>(Change->GetControl())->GetSliderPosition();
        // Scrolling changes no size, so only the positions stage has to run again; the metrics and
        // the areas stay valid.
        PositionsValid = false;
        Invalidate();
        Message.SetHandled();
        return;
    }
    // One grid change for any edit in any cell; the cells' own notifications end here.
    if (IsIndirectChildOf(Change->GetControl(), this))
    {
        // The new message names this grid as its control, so receivers learn which grid changed
        // but not which cell.
        SendGridChangeNotification();
        Message.SetHandled();
    }
}
