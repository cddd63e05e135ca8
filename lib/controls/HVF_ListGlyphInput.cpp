// The user's side of the list: focus and selection, the focus moves of the controllers, keyboard, mouse, wheel,
// command and query handling, the selection-change notification with its delay, and the drag autoscroll.
#include "lib/controls/HVF_ListGlyph.h"

#include "lib/controls/HVF_AppWideDragOperation.h"
#include "lib/controls/HVF_ListGlyphController.h"
#include "lib/controls/HVF_MouseWheelScroll.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"

#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_TooltipsMessage.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>
#include <cstdlib>

// ---- Focus and selection ------------------------------------------------------------------------------------------

HVFListGlyphElement* ListGlyph::GetFocusElement() const
{
    // With no elements FI refers to nothing, so null is returned without a lookup; callers must
    // expect it.
    return NE == 0 ? nullptr : GetElementAt(FI, stVisible);
}

void ListGlyph::SetFocusIndex(int NewFI)
{
    HVAssertText(0 <= NewFI and NewFI < NE, "(0 <= NewFI) and (NewFI < NE)");
    // The range is tested again after the assertion, so where assertions do not stop the program a
    // bad index leaves the focus as it was.
    if (NewFI < 0 or NewFI >= NE)
        return;
    FI = NewFI;
    MakeIndexVisible(NewFI);
    Invalidate();
}

void ListGlyph::SetFocusElement(HVFListGlyphElement* Element)
{
    // An element under a closed parent is not a visible member, so the focus stays where it was.
    // Open the way to it first, as ShowAndSelectElement does.
    const bool Visible = IsMember(Element, stVisible);
    HVAssertText(Visible, "IsMember (Element, stVisible)");
    if (Visible)
        SetFocusIndex(GetElementIndex(Element, stVisible));
}

void ListGlyph::FocusFirstElement()
{
    if (IsEmpty())
        return;
    SetFocusIndex(0);
    SelectElement(First, true);
}

void ListGlyph::SelectElement(HVFListGlyphElement* Element, bool DeselectOthers)
{
    const bool Member = IsMember(Element, stAll);
    HVAssertText(Member, "IsMember (Element, stAll)");
    if (not Member)
        return;
    // Set even when the element was selected already: the input handlers then report a click on
    // the selected row as well.
    SelectionChanged = true;
    if (DeselectOthers)
        DeselectAllElements();
    // Must follow the deselection, which clears this element's flag along with the rest.
    Element->Selected = true;
    Invalidate();
}

void ListGlyph::DeselectAllElements()
{
    SelectionChanged = true;
    // Walks with stAll and not stVisible, so that no selected element is left behind under a
    // closed parent.
    for (HVFListGlyphElement* E = First; E; E = GetNextElement(E, stAll))
        E->Selected = false;
    Invalidate();
}

void ListGlyph::SelectFocusElement(bool DeselectOthers)
{
    if (HVFListGlyphElement* Focus = GetFocusElement())
        SelectElement(Focus, DeselectOthers);
}

void ListGlyph::SelectFirstElement()
{
    FocusFirstElement();
    SelectFocusElement(true);
}

void ListGlyph::ShowAndSelectElement(HVFListGlyphElement* Element, bool Notify)
{
    if (Element == nullptr)
        return;
    // Showing comes first because SetFocusElement refuses an element that is not visible, and the
    // selection is then taken from the focus.
    ShowElement(Element);
    SetFocusElement(Element);
    SelectFocusElement(true);
    if (Notify)
        SendSelectionChangeNotification();
}

// ---- Notifications ------------------------------------------------------------------------------------------------

void ListGlyph::SendSelectionChangeNotification()
{
    NotifySelectionChange(HVFListSelectionChangeNotificationMessage::scProgram);
}

void ListGlyph::NotifySelectionChange(int Cause)
{
    // Keyboard browsing reports nothing while keys repeat: the key release starts the delay.
    if (NotificationDelay != 0 and Cause == HVFListSelectionChangeNotificationMessage::scKeyboard)
    {
        PendingKeyNotification = true;
        return;
    }
    HVFListSelectionChangeNotificationMessage Change(this, Cause);
    Dispatch(Change);
}

void ListGlyph::StartNotificationDelayTimer()
{
    // The old timer is destroyed before the new one is made, so two never run side by side and
    // each key release begins the full delay again.
    DelayTimer.reset();
    DelayTimer = std::make_unique<HVFListGlyphChangeNotificationDelayTimer>(
        this, HVFListSelectionChangeNotificationMessage::scKeyboard, NotificationDelay);
}

void ListGlyph::StopNotificationDelayTimer()
{
    DelayTimer.reset();
}

HVTimer* ListGlyph::GetNotificationDelayTimer() const
{
    return DelayTimer.get();
}

void ListGlyph::ReportPendingSelectionChange()
{
    // A change may be waiting in two places: in the flag while the key is still down, or in the
    // timer after its release. Both are settled here, and with neither nothing is sent.
    if (not PendingKeyNotification and not DelayTimer)
        return;
    PendingKeyNotification = false;
    HandleNotificationDelayExpired(HVFListSelectionChangeNotificationMessage::scKeyboard);
}

void ListGlyph::HandleNotificationDelayExpired(int Cause)
{
    // Stopped before the dispatch, so a receiver that causes a new delay keeps its timer. When the
    // call comes from the timer's Tick, this deletes that timer.
    StopNotificationDelayTimer();
    HVFListSelectionChangeNotificationMessage Change(this, Cause);
    Dispatch(Change);
}

HVFListGlyphChangeNotificationDelayTimer::HVFListGlyphChangeNotificationDelayTimer(ListGlyph* aList, int aCause,
                                                                                   unsigned Delay)
    : HVTimer(static_cast<int>(Delay), Functor0()), List(aList), Cause(aCause)
{
}

void HVFListGlyphChangeNotificationDelayTimer::Tick()
{
    // The list deletes this timer before it notifies: nothing here may be touched after the call.
    ListGlyph* Owner = List;
    const int TheCause = Cause;
    Owner->HandleNotificationDelayExpired(TheCause);
}

// ---- Focus moves --------------------------------------------------------------------------------------------------

void ListGlyph::MoveFocusUp(bool SameLevel)
{
    // The search starts one row up and takes the first row of the focus's depth. From row 5 at
    // depth 1, with rows 4 and 3 at depth 2 and row 2 at depth 1, the focus goes to 2.
    if (SameLevel)
        MoveFocusToMatch(ClampFocusIndex(FI - 1), -1, &IsAtFocusLevel);
    else
        SetFocusIndex(ClampFocusIndex(FI - 1));
}

void ListGlyph::MoveFocusDown(bool SameLevel)
{
    // When no row below has the focus's depth, the search finds nothing and the focus stays.
    if (SameLevel)
        MoveFocusToMatch(ClampFocusIndex(FI + 1), 1, &IsAtFocusLevel);
    else
        SetFocusIndex(ClampFocusIndex(FI + 1));
}

void ListGlyph::MoveFocusPageUp(bool SameLevel)
{
    // Moves by PS - 1 rows, but by at least one, so a PS of 1 or less still moves the focus. With
    // FI 20 and PS 10 the start is 11.
    const int Start = ClampFocusIndex(FI - std::max(PS - 1, 1));
    if (not SameLevel)
    {
        SetFocusIndex(Start);
        return;
    }
    const int Old = FI;
    // Searches back towards the old focus, so the move is at most a page. From start 11, with rows
    // 11 and 12 at other depths and 13 at the focus's, the focus goes to 13.
    MoveFocusToMatch(Start, 1, &IsAtFocusLevel);
    // The search got back to the old focus, which matches its own depth. Only then is a longer
    // move tried, beyond the page, so the focus does not get stuck in front of a long run of other
    // depths.
    if (FI == Old)
        MoveFocusToMatch(Start, -1, &IsAtFocusLevel);
}

void ListGlyph::MoveFocusPageDown(bool SameLevel)
{
    // The mirror of MoveFocusPageUp: with FI 20 and PS 10 the search runs from 29 back up to 20,
    // and goes on below 29 only if it found nothing but the old focus.
    const int Start = ClampFocusIndex(FI + std::max(PS - 1, 1));
    if (not SameLevel)
    {
        SetFocusIndex(Start);
        return;
    }
    const int Old = FI;
    MoveFocusToMatch(Start, -1, &IsAtFocusLevel);
    if (FI == Old)
        MoveFocusToMatch(Start, 1, &IsAtFocusLevel);
}

void ListGlyph::MoveFocusHome(bool SameLevel)
{
    // Searching down from the first row reaches the old focus at the latest, so a match is found.
    // The list must not be empty; the key handler returns before this for an empty one.
    if (SameLevel)
        MoveFocusToMatch(0, 1, &IsAtFocusLevel);
    else
        SetFocusIndex(0);
}

void ListGlyph::MoveFocusEnd(bool SameLevel)
{
    if (SameLevel)
        MoveFocusToMatch(NE - 1, -1, &IsAtFocusLevel);
    else
        SetFocusIndex(NE - 1);
}

HVFListGlyphElement* ListGlyph::FindElement(HVFListGlyphElement* Start, int Direction,
                                            const ElementPredicate& Predicate)
{
    // Start is a visible member: its neighbours are found without the membership walk.
    for (HVFListGlyphElement* E = Start; E;)
    {
        if (Predicate(E, this))
            return E;
        if (Direction == 1)
            E = GetNextElement(E, stVisible);
        else if (HVFListGlyphElement* Previous = GetPreviousSibling(E))
            E = GetLastDescendant(Previous, stVisible);
        else
            E = E->Parent;
    }
    return nullptr;
}

void ListGlyph::MoveFocusToMatch(int StartIndex, int Direction, const ElementPredicate& Predicate)
{
    HVFListGlyphElement* Start = GetElementAt(StartIndex, stVisible);
    // The focus changes only after the search is over, so IsAtFocusLevel compares with the old
    // focus throughout.
    if (HVFListGlyphElement* Found = FindElement(Start, Direction, Predicate))
        SetFocusIndex(GetElementIndex(Found, stVisible));
}

bool ListGlyph::IsAtFocusLevel(HVFListGlyphElement* Element, ListGlyph* List)
{
    HVFListGlyphElement* Focus = List->GetFocusElement();
    return Focus and List->GetElementDepth(Element) == List->GetElementDepth(Focus);
}

void ListGlyph::MoveFocusToParent()
{
    HVFListGlyphElement* Focus = GetFocusElement();
    HVAssertText(Focus, "FocusElement");
    // A top-level element has no parent and keeps the focus. The parent of a visible element is
    // itself visible, so SetFocusElement accepts it.
    if (Focus and Focus->Parent)
        SetFocusElement(Focus->Parent);
}

void ListGlyph::MoveFocusToFirstChild()
{
    HVFListGlyphElement* Focus = GetFocusElement();
    HVAssertText(Focus, "FocusElement");
    if (Focus == nullptr)
        return;
    TryOpenElement(Focus);
    // Both conditions are tested after the attempt to open, which may have created the children,
    // or may have left the element closed or without any.
    if (Focus->FirstChild and Focus->IsOpen())
        SetFocusElement(Focus->FirstChild);
}

// ---- Keys ---------------------------------------------------------------------------------------------------------

void ListGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ControlGlyph::HandleDownKeyMessage(Message, Phase);
    // The base class goes first and may handle the key. Past this test the list is not empty, so
    // the focus element used below exists.
    if (Message.IsHandled() or not Phase or not IsEnabled() or IsEmpty())
        return;
    // Cleared so that only changes made by this key are reported, not those left over from calls
    // by the program.
    SelectionChanged = false;
    // An element that acts on a key reports its own changes.
    GetFocusElement()->HandleDownKeyMessage(Message, *this);
    if (Message.IsHandled())
        return;
    Controller->HandleDownKeyMessage(Message);
    if (SelectionChanged)
        NotifySelectionChange(HVFListSelectionChangeNotificationMessage::scKeyboard);
}

void ListGlyph::HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase)
{
    // Clearing the flag first makes the timer start once, even if the same release arrives here
    // again in the other phase.
    if (PendingKeyNotification)
    {
        PendingKeyNotification = false;
        StartNotificationDelayTimer();
    }
    ControlGlyph::HandleUpKeyMessage(Message, Phase);
}

// ---- Mouse --------------------------------------------------------------------------------------------------------

template <class MouseMessage, class ElementPress>
void ListGlyph::HandlePress(MouseMessage& Message, bool ToggleOnNodeButton, ElementPress Press)
{
    // A press on no element is marked handled and changes neither focus nor selection.
    const PointerHit Hit = HitTest(Message);
    if (Hit.Element == nullptr)
    {
        Message.SetHandled();
        return;
    }
    SelectionChanged = false;
    switch (Hit.Zone)
    {
    case hzElement:
        // X is made relative to the row while Y stays in list coordinates: with a row starting at
        // 40 and the pointer at 55, the element gets X 15.
        Press(Hit.Element, static_cast<int>(Hit.Point.X - GetElementRectangle(Hit.Element).Origin.X),
              static_cast<int>(Hit.Point.Y));
        break;
    case hzNodeButton:
        // The press is used up on the button even when it does not toggle, so it reaches neither
        // the element nor the controller.
        if (ToggleOnNodeButton)
        {
            ToggleElement(Hit.Element);
            MakeSubtreeVisible(Hit.Element);
        }
        Message.SetHandled();
        break;
    default: Message.SetHandled();
    }
    // Sent once, after the press has done its work, however many selection calls it made.
    if (SelectionChanged)
        NotifySelectionChange(HVFListSelectionChangeNotificationMessage::scMouse);
}

void ListGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (Message.IsHandled() or not Phase or not IsEnabled() or IsEmpty())
        return;
    HandlePress(Message, true, [&](HVFListGlyphElement* Element, int X, int Y) {
        // Held for a possible drag.
        CaptureMouse();
        // The element is asked before the controller, so a row that marks the press handled
        // replaces the usual focus and selection.
        Element->HandleLeftDownMouseMessage(Message, X, Y, *this);
        if (not Message.IsHandled())
            Controller->HandleElementLeftDown(Message, Element);
    });
}

void ListGlyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    if (Message.IsHandled() or not Phase or not IsEnabled() or IsEmpty())
        return;
    // The press before it has toggled a node button already.
    HandlePress(Message, false, [&](HVFListGlyphElement* Element, int X, int Y) {
        CaptureMouse();
        Element->HandleLeftDoubleClickMouseMessage(Message, X, Y, *this);
        if (not Message.IsHandled())
            Controller->HandleElementLeftDoubleClick(Message, Element);
    });
}

void ListGlyph::HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleRightDownMouseMessage(Message, Phase);
    if (Message.IsHandled() or not Phase or not IsEnabled() or IsEmpty())
        return;
    // Unlike the left button, a right press does not capture the mouse, so moving on with it
    // starts no drag, and a node button is not toggled.
    HandlePress(Message, false, [&](HVFListGlyphElement* Element, int X, int Y) {
        Element->HandleRightDownMouseMessage(Message, X, Y, *this);
        if (not Message.IsHandled())
            Controller->HandleElementRightDown(Message, Element);
    });
}

ListGlyph::PointerHit ListGlyph::HitTest(const HVFMouseMessage& Message) const
{
    PointerHit Hit;
    Hit.Point = WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
    const int X = static_cast<int>(Hit.Point.X), Y = static_cast<int>(Hit.Point.Y);
    Hit.Element = GetElementAtPoint(X, Y);
    // Zone is worked out only for an element that was hit, so callers must test Element before
    // they rely on Zone.
    if (Hit.Element)
        Hit.Zone = ClassifyPoint(X, Y, Hit.Element);
    return Hit;
}

void ListGlyph::FollowPointer(const HVFMouseMessage& Message)
{
    const PointerHit Hit = HitTest(Message);
    // Off the rows, or beyond either end of one, the focus and selection stay as they last were.
    if (Hit.Element == nullptr or Hit.Zone == hzBeyondLeft or Hit.Zone == hzBeyondRight)
        return;
    SetFocusIndex(GetElementIndex(Hit.Element, stVisible));
    SelectElement(Hit.Element, true);
}

void ListGlyph::HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleMoveMouseMessage(Message, Phase);
    // Moves and releases are acted on when Phase is false, presses and keys when it is true.
    if (Message.IsHandled() or Phase or not IsEnabled())
        return;
    if (HaveCapturedMouse())
    {
        const HVFPoint Cursor = GetCursorPosition();
        const HVFPoint Start = GetCaptureStartPosition();
        const HVFPoint Threshold = HVFGetSizeMetric(smDragThreshold);
        // The drag begins once either direction reaches its threshold. With 4 by 4, a move of 3
        // and 3 does nothing yet, while 4 and 0 starts it.
        if (std::labs(Cursor.X - Start.X) < Threshold.X and std::labs(Cursor.Y - Start.Y) < Threshold.Y)
            return;
        // The press has just made the element under it the focus element: the drag starts from it.
        ReleaseMouse();
        // The capture is given up before Cust_BeginDrag, so later moves do not find it and start
        // the drag a second time.
        Message.SetHandled();
        if (HVFListGlyphElement* Focus = GetFocusElement())
            Focus->Cust_BeginDrag();
        return;
    }
    // Tracking moves the focus and the selection without reporting them; the release reports.
    if (TrackMouse)
        FollowPointer(Message);
}

void ListGlyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftUpMouseMessage(Message, Phase);
    if (Message.IsHandled() or Phase or not IsEnabled())
        return;
    // A captured release only ends a press that never became a drag; the press has already
    // reported its change.
    if (HaveCapturedMouse())
    {
        ReleaseMouse();
        Message.SetHandled();
        return;
    }
    if (not TrackMouse)
        return;
    FollowPointer(Message);
    Message.SetHandled();
    // Tracking marked nothing as reported, so the release sends the selection as the last followed
    // row left it.
    NotifySelectionChange(HVFListSelectionChangeNotificationMessage::scMouse);
}

void ListGlyph::HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleWheelMouseMessage(Message, Phase);
    if (Message.IsHandled() or Phase or not IsEnabled() or IsEmpty())
        return;
    // Three rows for each wheel line, kept below PS so that some rows stay in view, but at least
    // one. With NumLines 3 and PS 20 it scrolls 9 rows, with PS 6 it scrolls 5, and with PS 1
    // still 1.
    const int Lines = std::max(1, std::min(3 * Message.NumLines, PS - 1));
    if (Message.Downward)
        ScrollDown(Lines);
    else
        ScrollUp(Lines);
    Message.SetHandled();
}

void ListGlyph::HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleMiddleDownMouseMessage(Message, Phase);
    if (Message.IsHandled() or Phase or not IsEnabled() or IsEmpty())
        return;
    HVFRunMouseWheelScroll(this, HVFWheelScrollCallback(this, &ListGlyph::ScrollByWheel), wsVertical, wsWholeUnits,
                           4.0, 99999.0);
    Message.SetHandled();
}

// ---- Commands, updates, notifications and queries -----------------------------------------------------------------

void ListGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    ControlGlyph::HandleCommandMessage(Message, Phase);
    if (Message.IsHandled() or Phase or not IsEnabled())
        return;
    // An empty list has no focus element, and the command then passes on unhandled.
    if (HVFListGlyphElement* Focus = GetFocusElement())
        Focus->HandleCommandMessage(Message, *this);
}

void ListGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    ControlGlyph::HandleUpdateMessage(Message, Phase);
    if (Message.IsHandled() or Phase or not IsEnabled())
        return;
    if (HVFListGlyphElement* Focus = GetFocusElement())
        Focus->HandleUpdateMessage(Message, *this);
}

void ListGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    ControlGlyph::HandleNotificationMessage(Message, Phase);
    auto* Bar = dynamic_cast<HVFScrollBarChangeNotificationMessage*>(&Message);
    // The cast gives null for other kinds of notification, which are left unhandled for others to
    // receive.
    if (Message.IsHandled() or IsEmpty() or Bar == nullptr)
        return;
    // Only the list's own two bars are served. The vertical slider position becomes the top index,
    // clamped first; a horizontal change needs just a repaint. A bar that is neither leaves the
    // message unhandled.
    if (Bar->GetScrollBar() == GetVerticalScrollBar())
        SetTopIndex(ClampTopIndex(Bar->GetScrollBar()->GetSliderPosition()));
    else if (Bar->GetScrollBar() == GetHorizontalScrollBar())
        Invalidate();
    else
        return;
    Message.SetHandled();
}

void ListGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    ControlGlyph::HandleGenericMessage(Message, Phase);
    if (Message.IsHandled() or not Phase or not IsEnabled())
        return;
    if (auto* Tooltip = dynamic_cast<HVFTooltipsMessage*>(&Message))
    {
        // The tooltip query is answered for the present cursor position, and the element gets its
        // whole row rectangle to work out where its text lies.
        const HVFPoint Cursor = GetCursorPosition();
        const int X = static_cast<int>(Cursor.X), Y = static_cast<int>(Cursor.Y);
        if (HVFListGlyphElement* Element = GetElementAtPoint(X, Y))
        {
            const HVFRectangle R = GetElementRectangle(Element);
            Element->HandleTooltipsMessage(*Tooltip, X, Y, static_cast<int>(R.Origin.X), static_cast<int>(R.Origin.Y),
                                           static_cast<int>(R.Extent.X), static_cast<int>(R.Extent.Y), *this);
        }
    }
    else if (auto* Drag = dynamic_cast<HVFDragOperationMessage*>(&Message))
    {
        const HVFPoint P = ScreenToGlyphCoords(Drag->GetPoint());
        const int X = static_cast<int>(P.X), Y = static_cast<int>(P.Y);
        // Done before the row is looked up, so the list also scrolls while the pointer is on no
        // element or on a row that refuses the drop.
        UpdateAutoscroll(X, Y);
        HVFListGlyphElement* Element = GetElementAtPoint(X, Y);
        if (Element == nullptr or ClassifyPoint(X, Y, Element) != hzElement)
            return;
        Element->HandleDragOperationMessage(*Drag);
        // An element that left the query unhandled gets no frame, so the feedback marks only rows
        // that accept the drop.
        if (not Drag->IsHandled())
            return;
        const HVFRectangle ElementRect = GetElementRectangle(Element);
        HVAssertText(ElementRect.Extent.X > 0, "ElementRect.Extent.X > 0");
        const HVFPoint Frame = HVFGetSizeMetric(smSpacing2);
        // The context may be null, in which case the drop is still accepted but no frame is drawn.
        // The frame is given in screen coordinates.
        if (Drag->GetContext())
            Drag->GetContext()->AddDottedFrame(GlyphToScreenCoords(ElementRect), Frame.X, Frame.Y);
    }
}

// ---- Drag autoscroll ----------------------------------------------------------------------------------------------

int ListGlyph::GetAutoscrollEdge(int X, int Y) const
{
    const HVFRectangle A = GetElementArea();
    if (not A.ContainsPoint(HVFPoint(X, Y)))
        return aeNone;
    const HVFPoint Band = HVFGetSizeMetric(smAutoscrollEdgeSize);
    // Top and bottom are tested before left and right, so a corner scrolls vertically. In an area
    // from 0 to 100 with a band of 10, Y 10 is still top, Y 90 is already bottom, and between them
    // X decides.
    if (Y - A.Origin.Y <= Band.Y)
        return aeTop;
    if (A.Origin.Y + A.Extent.Y - Y <= Band.Y)
        return aeBottom;
    if (X - A.Origin.X <= Band.X)
        return aeLeft;
    if (A.Origin.X + A.Extent.X - X <= Band.X)
        return aeRight;
    return aeNone;
}

void ListGlyph::UpdateAutoscroll(int X, int Y)
{
    const int Edge = GetAutoscrollEdge(X, Y);
    if (Edge == aeNone)
    {
        HVFListGlyphAutoscrollTimer::Stop();
        return;
    }
    HVFListGlyphAutoscrollTimer* Running = HVFListGlyphAutoscrollTimer::GetRunning();
    // A timer already scrolling this list at this edge is left to run. Restarting it on every
    // query would begin its first delay again, and the list might not scroll while the pointer
    // moves.
    if (Running and Running->GetList() == this and Running->GetEdge() == Edge)
        return;
    HVFListGlyphAutoscrollTimer::Stop();
    // Not kept here: the constructor records the timer in RunningAutoscroll, and Stop deletes it.
    new HVFListGlyphAutoscrollTimer(this, Edge);
}

namespace {

// Shared by all lists. Since UpdateAutoscroll stops the old timer before making a new one, one
// list's scrolling ends when another's begins.
HVFListGlyphAutoscrollTimer* RunningAutoscroll = nullptr;

} // namespace

HVFListGlyphAutoscrollTimer::HVFListGlyphAutoscrollTimer(ListGlyph* aList, int aAutoscrollEdge)
    : HVTimer(HVFGetTimeMetric(tmAutorepeatDelay), HVFGetTimeMetric(tmAutorepeatInterval), Functor0()), List(aList),
      Edge(aAutoscrollEdge)
{
    HVAssertText(ListGlyph::aeTop <= aAutoscrollEdge and aAutoscrollEdge <= ListGlyph::aeRight,
                 "aeTop <= aAutoscrollEdge and aAutoscrollEdge <= aeRight");
    // The hook lets the timer hear of the drag's moves and its end, so that it can stop itself;
    // the destructor must remove it again.
    HVFDragOperation::AddHook(this);
    RunningAutoscroll = this;
}

HVFListGlyphAutoscrollTimer::~HVFListGlyphAutoscrollTimer()
{
    HVFDragOperation::RemoveHook(this);
    // Compared first, so that destroying a timer that is not the recorded one does not forget the
    // one that is.
    if (RunningAutoscroll == this)
        RunningAutoscroll = nullptr;
}

void HVFListGlyphAutoscrollTimer::Stop()
{
    // Does nothing when no timer runs, so callers need not ask first.
    delete RunningAutoscroll;
    RunningAutoscroll = nullptr;
}

HVFListGlyphAutoscrollTimer* HVFListGlyphAutoscrollTimer::GetRunning()
{
    return RunningAutoscroll;
}

void HVFListGlyphAutoscrollTimer::Tick()
{
    switch (Edge)
    {
    // Each tick scrolls a single step, so the speed comes from the timer's interval alone.
    case ListGlyph::aeTop: List->ScrollUp(1); break;
    case ListGlyph::aeBottom: List->ScrollDown(1); break;
    case ListGlyph::aeLeft: List->ScrollLeft(); break;
    case ListGlyph::aeRight: List->ScrollRight(); break;
    default: HVAssert(false);
    }
}

void HVFListGlyphAutoscrollTimer::HandleDragFinished(bool)
{
    // The scrolling ends however the drag ended. Stop deletes this very timer, so no member may be
    // used after it.
    Stop();
}

void HVFListGlyphAutoscrollTimer::HandleDragMouseMoved(const HVFPoint& CursorPosition)
{
    // Leaving the element area ends the scrolling at once, without waiting for a query to reach
    // the list. Here too the timer is deleted by Stop, which must stay the last step.
    if (not List->GetElementArea().ContainsPoint(List->ScreenToGlyphCoords(CursorPosition)))
        Stop();
}
