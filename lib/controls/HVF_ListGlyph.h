// ListGlyph: the toolkit's one list control, a flat list or a tree of HVFListGlyphElements shown as rows of one
// common height inside a frame, with a vertical and a horizontal scroll bar shown when needed. In tree mode each
// level is indented, closed and open nodes show a node bitmap and thin lines join parents and children.
//
// The list keeps, under every change of the tree (insertion, removal, opening, closing), the number of visible rows
// (NE), the focus row (FI), the top row (TI) and the widest row (MaxWidth) consistent, and derives the scroll bars
// from them. Every index is a visible index: the position of an element among the elements whose ancestors are all
// open, in pre-order. Drawing visits only the rows of the page.
//
// The user's side: one focus element and any number of selected ones (the controllers select the focus element
// alone); keys and presses go first to the focus element or the element under the pointer, then to a replaceable
// controller; a selection change is reported to the ancestors with HVFListSelectionChangeNotificationMessage, after
// a delay for keyboard browsing when one is set. The open, selected and focus state can be saved in a registry
// folder and restored into a rebuilt list, matching elements by their keys.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"
#include "lib/controls/HVF_DragOperation.h"
#include "lib/controls/HVF_ListGlyphElement.h"

#include "lib/gdi/HVR_Color.h"

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_Timer.h"

#include <memory>

class HVFListGlyphController;
class HVFListGlyphChangeNotificationDelayTimer;
class HVFListGlyphNodeBitmapSet;
class HVFMouseMessage;
class HVRegistryFolder;
class HorizontalScrollBarGlyph;
class ScrollBarGlyph;
class VerticalScrollBarGlyph;

class ListGlyph : public ControlGlyph
{
public:
    // Whether a walk visits every element or only the visible ones.
    enum SearchType
    {
        stAll = 0,
        stVisible = 1
    };
    // Where a point lies relative to an element's row (ClassifyPoint).
    enum HitZone
    {
        hzElement = 0,       // on the row, right of its indentation
        hzNodeButton = 1,    // on the node bitmap column
        hzIndentation = 2,   // left of that
        hzBeyondRight = 3,   // on the vertical bar
        hzBeyondLeft = 4     // on the frame
    };
    // What RestoreState does to elements without a saved record.
    enum RestorePolicy
    {
        rpOpen = 0,
        rpClose = 1,
        rpLeave = 2
    };
    // The band of the element area that autoscrolls while something is dragged over it.
    enum AutoscrollEdge
    {
        aeTop = 0,
        aeBottom = 1,
        aeLeft = 2,
        aeRight = 3,
        aeNone = 4
    };
    // A condition on an element for the searches of the focus moves.
    using ElementPredicate = HVFunctor<bool(HVFListGlyphElement*, ListGlyph*)>;

    // TreeMode 1 makes a tree; any other value a flat list. Empty, the Win95 node bitmaps, the regular controller,
    // both bars hidden after the first layout.
    explicit ListGlyph(int aTreeMode);
    // Stops its timers and destroys the elements and the controller.
    ~ListGlyph() override;

    // ---- Virtual operations of the list ----

    virtual HVRColor Cust_GetBackgroundColor();
    virtual HVRColor Cust_GetTreeLineColor();

    // ---- Settings ----

    // 0 no node bitmaps, 1 plain, 2 Win95, 3 subtle; another value leaves the set. No repaint, no remeasuring.
    void SetNodeBitmapStyle(int Style);
    void SetShowTreeLines(bool Show) { ShowTreeLines = Show; }
    // 0 the regular controller, 1 the one that keeps the focus on the focus element's level ("Type == 0 or Type ==
    // 1").
    void SetControllerType(int Type);
    // The selection follows the pointer; a release reports it.
    void SetTrackMouseMode(bool Track) { TrackMouse = Track; }
    // Keyboard selection changes are reported this long after the last key release; 0 reports each at once.
    void SetSelectionChangeNotificationDelay(unsigned Milliseconds) { NotificationDelay = Milliseconds; }
    ScrollBarGlyph* GetVerticalScrollBar() const;
    ScrollBarGlyph* GetHorizontalScrollBar() const;
    // The node bitmap of the current set; only while a set is in use.
    const HVRTransparentBitmap& GetNodeBitmap(const ElementDrawState& State) const;
    HVFListGlyphNodeBitmapSet* GetNodeBitmapSet() const { return NodeBitmapSet; }
    HVFListGlyphController* GetController() const { return Controller.get(); }
    bool IsTreeMode() const { return TreeMode == 1; }

    // ---- Tree edits ----

    // Appends a new top-level element, which may bring an open subtree.
    void AddElement(HVFListGlyphElement* NewElement);
    // Appends NewElement as the last child of a member ("IsMember (ExistingElement, stAll)").
    void AddChildElement(HVFListGlyphElement* ExistingElement, HVFListGlyphElement* NewElement);
    // Unlinks a member with its subtree ("IsMember (RemovedElement, stAll)"); the caller owns it afterwards. A
    // parent left without children is closed.
    void RemoveElement(HVFListGlyphElement* RemovedElement);
    // RemoveElement, then destroys the element, also when the removal fails.
    void DeleteElement(HVFListGlyphElement* Element);
    // Destroys every element; the next element added fixes the row height again.
    void RemoveAllElements();

    // ---- Opening and closing ----

    // Opens a closed member, making its children first when they come on demand ("IsMember (OpenedElement,
    // stAll)", "OpenedElement->IsClosed()", "OpenedElement->FirstChild").
    void OpenElement(HVFListGlyphElement* OpenedElement);
    // Closes an open member ("IsMember (ClosedElement, stAll)", "ClosedElement->FirstChild",
    // "ClosedElement->IsOpen()"): a focus or top row inside its subtree moves to it.
    void CloseElement(HVFListGlyphElement* ClosedElement);
    void TryOpenElement(HVFListGlyphElement* Element);
    void TryCloseElement(HVFListGlyphElement* Element);
    void ToggleElement(HVFListGlyphElement* Element);
    // Every element, in pre-order: opening all opens also the children that opening makes.
    void SetAllElementsOpen(bool OpenAll);
    void OpenAllElements() { SetAllElementsOpen(true); }
    void CloseAllElements() { SetAllElementsOpen(false); }
    void OpenAncestors(HVFListGlyphElement* Element);

    // ---- Walks and queries ----

    HVFListGlyphElement* GetFirstElement() const { return First; }
    // The pre-order successor of a non-null element ("Element"), null at the end.
    HVFListGlyphElement* GetNextElement(HVFListGlyphElement* Element, int aSearchType) const;
    // The pre-order predecessor; null for the first element and for a non-member.
    HVFListGlyphElement* GetPreviousElement(HVFListGlyphElement* Element, int aSearchType) const;
    bool IsMember(HVFListGlyphElement* Element, int aSearchType) const;
    // The element Index steps from the first; null for an empty list ("Element" when the walk ends early).
    HVFListGlyphElement* GetElementAt(int Index, int aSearchType) const;
    // The number of steps from the first element ("SearchElement" when it is not met).
    int GetElementIndex(HVFListGlyphElement* SearchElement, int aSearchType) const;
    bool IsElementVisible(HVFListGlyphElement* Element) const;
    int GetElementDepth(HVFListGlyphElement* Element) const;
    // The rows of the open subtree below the element (0 for a closed one); for null, NE.
    int CountVisibleDescendants(HVFListGlyphElement* Element) const;
    bool IsEmpty() const { return NE == 0; }
    int GetNumVisibleElements() const { return NE; }
    int GetPageSize() const { return PS; }
    int GetFocusIndex() const { return FI; }
    int GetTopIndex() const { return TI; }
    int GetElementHeight() const { return ElementHeight; }
    int GetMaxWidth() const { return MaxWidth; }
    // Left of an element's row, from the element area's left edge.
    int GetElementIndentation(HVFListGlyphElement* Element) const;
    // The widest row of the element and its descendants (of all elements for null); with VisibleOnly a closed
    // element's children are not looked at.
    int ComputeMaximumWidth(HVFListGlyphElement* Element, bool VisibleOnly);
    // The width that shows every element, open or not, without horizontal scrolling.
    int GetFullWidth();
    // The local box less the frame and the bars that show.
    HVFRectangle GetElementArea() const;
    // The row rectangle (local) of an element shown on the current page; (0, 0, 0, 0) otherwise.
    HVFRectangle GetElementRectangle(HVFListGlyphElement* Element) const;
    // The element of the row at a local point, or null.
    HVFListGlyphElement* GetElementAtPoint(int X, int Y) const;
    int ClassifyPoint(int X, int Y, HVFListGlyphElement* Element) const;

    // ---- Scrolling: indices are visible indices ----

    // "(0 <= NewTI) and (NewTI <= HVMax (0, NE-PS))"
    void SetTopIndex(int NewTI);
    int ClampTopIndex(int Index) const;
    int ClampFocusIndex(int Index) const;
    // "(0 <= ElementIndex) and (ElementIndex < NE)": a row above the page becomes the first, one below it the last.
    void MakeIndexVisible(int ElementIndex);
    void MakeElementVisible(HVFListGlyphElement* Element);
    // The element shown with as much of its open subtree below it as fits.
    void MakeSubtreeVisible(HVFListGlyphElement* Element);
    // Opens the ancestors and scrolls the element into the page.
    void ShowElement(HVFListGlyphElement* Element);
    void ScrollUp(int Lines);
    void ScrollDown(int Lines);
    void ScrollPageUp();
    void ScrollPageDown();
    void ScrollToTop();
    void ScrollToBottom();
    // By the horizontal bar's line, which notifies and so repaints the list.
    void ScrollLeft();
    void ScrollRight();
    // Down for positive amounts, up for negative ones, truncated toward zero: the wheel-button autoscroll.
    void ScrollByLines(double Lines);
    void UpdateScrollBars();

    // ---- Focus and selection ----

    // The visible element at FI; null for an empty list.
    HVFListGlyphElement* GetFocusElement() const;
    // "(0 <= NewFI) and (NewFI < NE)"; scrolls the row into the page.
    void SetFocusIndex(int NewFI);
    // "IsMember (Element, stVisible)"
    void SetFocusElement(HVFListGlyphElement* Element);
    // The first row focused and selected alone; nothing on an empty list.
    void FocusFirstElement();
    // "IsMember (Element, stAll)". Every selection operation counts as a change, whether or not a flag changed.
    void SelectElement(HVFListGlyphElement* Element, bool DeselectOthers);
    void DeselectAllElements();
    void SelectFocusElement(bool DeselectOthers);
    void SelectFirstElement();
    // Opens the ancestors, scrolls the element into the page, focuses and selects it alone; nothing for null.
    void ShowAndSelectElement(HVFListGlyphElement* Element, bool Notify);
    // Selection and focus operations report nothing themselves: the input handlers report what they changed, and
    // applications call this.
    void SendSelectionChangeNotification();
    // A keyboard change with a delay set waits for the key release and the delay; everything else goes at once.
    void NotifySelectionChange(int Cause);
    void StartNotificationDelayTimer();
    void StopNotificationDelayTimer();
    bool HasPendingKeyNotification() const { return PendingKeyNotification; }
    // The running delay timer, or null.
    HVTimer* GetNotificationDelayTimer() const;
    // A keyboard change still waiting for its key release or its delay is reported now; nothing when none waits.
    // Whoever moves the keyboard elsewhere calls it first, so that what follows the selection is up to date.
    void ReportPendingSelectionChange();

    // ---- Focus moves of the controllers ----

    // SameLevel false moves by rows; true searches for the nearest element at the focus element's depth.
    void MoveFocusUp(bool SameLevel);
    void MoveFocusDown(bool SameLevel);
    void MoveFocusPageUp(bool SameLevel);
    void MoveFocusPageDown(bool SameLevel);
    void MoveFocusHome(bool SameLevel);
    void MoveFocusEnd(bool SameLevel);
    // From Start (inclusive) over visible elements, forwards for Direction 1 and backwards otherwise: the first
    // element for which the predicate holds, or null.
    HVFListGlyphElement* FindElement(HVFListGlyphElement* Start, int Direction, const ElementPredicate& Predicate);
    // Focuses what FindElement finds from the row at StartIndex; the focus stays when nothing is found.
    void MoveFocusToMatch(int StartIndex, int Direction, const ElementPredicate& Predicate);
    static bool IsAtFocusLevel(HVFListGlyphElement* Element, ListGlyph* List);
    // "FocusElement"
    void MoveFocusToParent();
    // "FocusElement": opens the focus element when it can and focuses its first child.
    void MoveFocusToFirstChild();

    // ---- Saved state ----

    void SaveState(HVRegistryFolder& Folder);
    // Policy (RestorePolicy) applies to elements without a saved record and to a folder without saved state.
    void RestoreState(HVRegistryFolder& Folder, int Policy);

    // ---- Drag autoscroll ----

    // Starts, keeps or stops the autoscroll for a local point.
    void UpdateAutoscroll(int X, int Y);
    int GetAutoscrollEdge(int X, int Y) const;

    // ---- Glyph operations ----

    void Draw(HVFCanvas& Canvas) override;
    void ComputeDesiredSize() override;
    void Layout() override;
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;
    void HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase) override;
    void HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase) override;
    void HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase) override;
    void HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    void HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase) override;

    // The delay timer's tick: the timer goes, then the notification.
    void HandleNotificationDelayExpired(int Cause);

private:
    // A mouse press as the left, double-click and right presses share it; Press handles the element zone.
    template <class MouseMessage, class ElementPress>
    void HandlePress(MouseMessage& Message, bool ToggleOnNodeButton, ElementPress Press);
    // The element under a mouse message's point (null for none), the zone of the point, and the point in list
    // coordinates.
    struct PointerHit
    {
        HVFPoint Point;
        HVFListGlyphElement* Element = nullptr;
        int Zone = hzBeyondLeft;
    };
    PointerHit HitTest(const HVFMouseMessage& Message) const;
    // Under TrackMouse: the element under the message's point gets the focus and is selected alone.
    void FollowPointer(const HVFMouseMessage& Message);
    void ScrollByWheel(double, double DY) { ScrollByLines(DY); }
    // Opening and closing without the membership check, for walks that visit members only.
    void OpenMember(HVFListGlyphElement* OpenedElement);
    void CloseMember(HVFListGlyphElement* ClosedElement);
    void DrawTreeLines(HVFCanvas& Canvas, HVFListGlyphElement* Element, long X, long Y);
    // The frame thickness of the control's frame style.
    HVFPoint GetFrameThickness() const;
    bool IsVerticalBarShown() const;
    bool IsHorizontalBarShown() const;
    int GetHorizontalScroll() const;
    int GetIndentationAtDepth(int Depth) const;
    // The top-level ancestor of an element (the element itself at the top level).
    static HVFListGlyphElement* GetRoot(HVFListGlyphElement* Element);
    // The last element of the element's subtree in pre-order, over open elements only or all.
    static HVFListGlyphElement* GetLastDescendant(HVFListGlyphElement* Element, int aSearchType);
    // The element before Element among its siblings (or the top-level elements), or null.
    HVFListGlyphElement* GetPreviousSibling(HVFListGlyphElement* Element) const;
    // Asserts membership with the text the operations quote.
    bool AssertMember(HVFListGlyphElement* Element, const char* Text) const;

    // Bookkeeping of the edits: the row height every element must have; rows shown or hidden at Position (the
    // focus and top rows follow their elements, or go to Replacement when theirs went); the repaint after.
    void CheckRowHeight(HVFListGlyphElement* NewElement);
    // A linked element's row height checked and, when it shows (at Position; -1 when it does not), its rows
    // counted and measured.
    void ElementAdded(HVFListGlyphElement* NewElement, int Position);
    // Deletes every element, without any bookkeeping.
    void DestroyElements();
    void RowsInserted(int Position, int Count);
    void RowsRemoved(int Position, int Count, int Replacement);
    void RowsChanged();
    // The widest row. Each shown row's width is measured when it comes into view (added or opened) and noted in
    // the element; WidestCount counts the shown rows noted at MaxWidth, and only when the last of them goes (removed
    // or closed away) are the shown rows measured again. So collapsing measures nothing, and equally wide rows do not
    // make every collapse measure the whole tree.
    void NoteRowWidth(HVFListGlyphElement* Element, int Depth, int FrameX);
    void MeasureShownRows(HVFListGlyphElement* Element, bool IncludeElement);
    void ForgetShownRows(HVFListGlyphElement* Element, bool IncludeElement);
    void MeasureAllShownRows();

    // The visible index of an element, or -1 when it is not a visible member.
    int FindVisibleIndex(HVFListGlyphElement* Element) const;
    // Rows inserted before the index hint move it; rows removed around it drop it.
    void NoteRowsInserted(int Index, int Count);
    void NoteRowsRemoved(int Index, int Count);

    HVFListGlyphElement* First = nullptr;
    HVFListGlyphElement* Last = nullptr;
    int NE = 0;
    int PS = 1;
    int FI = 0;
    int TI = 0;
    int ElementHeight = 1;
    int MaxWidth = 1;
    int WidestCount = 0;
    int TreeMode;
    int Margin;
    int IndentStep;
    bool ShowTreeLines = true;
    bool TrackMouse = false;
    bool PendingKeyNotification = false;
    bool SelectionChanged = false;
    HVFListGlyphNodeBitmapSet* NodeBitmapSet = nullptr;   // shared, not owned
    std::unique_ptr<HVFListGlyphController> Controller;
    unsigned NotificationDelay = 0;
    std::unique_ptr<HVFListGlyphChangeNotificationDelayTimer> DelayTimer;

    // The last visible element whose index was looked up, and that index: successive look-ups walk from it
    // instead of from the first element, so that browsing and building large trees stay proportional to the
    // distance moved. Kept right by every change of the visible rows.
    mutable HVFListGlyphElement* HintElement = nullptr;
    mutable int HintIndex = 0;
};

// The selection of a list changed; sent to its ancestors.
class HVFListSelectionChangeNotificationMessage : public HVFControlChangeNotificationMessage
{
public:
    enum Cause
    {
        scMouse = 0,
        scKeyboard = 1,
        scProgram = 2
    };
    HVFListSelectionChangeNotificationMessage(ListGlyph* aList, int aCause)
        : HVFControlChangeNotificationMessage(aList), TheCause(aCause)
    {
    }
    ListGlyph* GetListGlyph() const { return static_cast<ListGlyph*>(GetControl()); }
    int GetCause() const { return TheCause; }

private:
    int TheCause;
};

// The list's delay before a keyboard selection change is reported; one-shot: the list deletes it at its tick.
class HVFListGlyphChangeNotificationDelayTimer : public HVTimer
{
public:
    HVFListGlyphChangeNotificationDelayTimer(ListGlyph* aList, int aCause, unsigned Delay);
    void Tick() override;

private:
    ListGlyph* List;
    int Cause;
};

// Scrolls a list while something is dragged over an edge band of its element area: first after the autorepeat
// delay, then at the autorepeat interval. At most one runs in the program; it watches the drag and stops when the
// drag ends or the pointer leaves the list's element area.
class HVFListGlyphAutoscrollTimer : public HVTimer, public HVFDragOperationHookInterface
{
public:
    // "aeTop <= aAutoscrollEdge and aAutoscrollEdge <= aeRight"; becomes the running autoscroll.
    HVFListGlyphAutoscrollTimer(ListGlyph* aList, int aAutoscrollEdge);
    ~HVFListGlyphAutoscrollTimer() override;

    // Deletes the running autoscroll, if any.
    static void Stop();
    static HVFListGlyphAutoscrollTimer* GetRunning();
    ListGlyph* GetList() const { return List; }
    int GetEdge() const { return Edge; }

    void Tick() override;
    void HandleDragFinished(bool Cancelled) override;
    void HandleDragMouseMoved(const HVFPoint& CursorPosition) override;

private:
    ListGlyph* List;
    int Edge;
};
