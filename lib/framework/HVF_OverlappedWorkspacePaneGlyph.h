// The overlapped workspace pane: views overlap like windows on a desktop. The pane keeps its items in a stacking
// order with the active item on top, places new items in a cascade, lets the user move an item by its title bar and
// size it by its border, scrolls when items reach beyond the visible area, and has a maximized mode in which every
// item fills the visible area and only the top one shows.
//
// The tree below the pane: a scrolling container, its client the background, whose children are the items; the
// child order of the background is the stacking order (first child on top) and its focus child the active item.
// Where an item lies is kept as the rectangle "Layout" in the sub-folder "OverlappedPaneInfo" of the item's folder,
// in the background's coordinates; maximizing leaves it alone, so restoring shows every item where it was.
#pragma once

#include "lib/framework/HVF_WorkspaceGlyph.h"

#include "lib/controls/HVF_AppWideDragOperation.h"
#include "lib/controls/HVF_RectangleDragOperations.h"

#include "lib/core/HV_List.h"

class OverlappedWorkspacePaneGlyph;
class ScrollingContainerGlyph;

// The scrolled client of the pane; its children are the items.
class OverlappedWorkspacePaneBackgroundGlyph : public OrganizationalGlyph
{
public:
    explicit OverlappedWorkspacePaneBackgroundGlyph(OverlappedWorkspacePaneGlyph* aPane) : Pane(aPane) {}

    // Moves the active item to the top first, then paints from the top item down, each only where the items above
    // leave something to paint.
    void DrawChildren(HVFCanvas& Canvas) override;
    // As large as the union of the origin and the items' layouts; 1 x 1 when maximized.
    void ComputeDesiredSize() override;
    // Every item at its layout; when maximized, all at the origin as large as the viewport.
    void Layout() override;
    // A press on an item that is not active activates it, then goes on to what was pressed.
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase) override;
    void HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase) override;

private:
    void ActivateItemAt(int X, int Y, bool Phase);

    OverlappedWorkspacePaneGlyph* Pane;
};

// Carries an item while it is moved by its title bar.
class HVFWorkspaceItemPositionDragOperationMessage : public HVFDragOperationMessage
{
public:
    HVFWorkspaceItemPositionDragOperationMessage(Glyph* anItem, const HVFPoint& aGrabOffset)
        : Item(anItem), GrabOffset(aGrabOffset)
    {
    }
    Glyph* GetItem() const { return Item; }
    // Where the pointer was, relative to the item's top-left corner, when the move began.
    const HVFPoint& GetGrabOffset() const { return GrabOffset; }

private:
    Glyph* Item;
    HVFPoint GrabOffset;
};

// Sizes an item by its border; a finished drag stores the item's new layout.
class OverlappedWorkspacePaneRectangleSizeDragOperation : public HVFRectangleSizeDragOperation
{
public:
    OverlappedWorkspacePaneRectangleSizeDragOperation(OverlappedWorkspacePaneGlyph* aPane, WorkspaceItemGlyph* anItem,
                                                      const HVFRectangle& Rectangle, unsigned EdgeCode,
                                                      const HVFPoint& Thickness, const HVFPoint& MinimumSize,
                                                      const HVFRectangle& Bounds);

protected:
    void Cust_DragFinished(bool aCancelled) override;

private:
    OverlappedWorkspacePaneGlyph* Pane;
    WorkspaceItemGlyph* Item;
};

class OverlappedWorkspacePaneGlyph : public WorkspacePaneGlyph
{
public:
    // Not maximized, no items.
    OverlappedWorkspacePaneGlyph();
    ~OverlappedWorkspacePaneGlyph() override;

    // A thin frame round the scroller.
    void Draw(HVFCanvas& Canvas) override;
    // Takes whatever it gets.
    void ComputeDesiredSize() override;
    void Layout() override;
    // Restore and Maximize.
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    // Move, size and maximize requests of the items' frames.
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    // An item being moved: feedback while the pointer is over the viewport, and the drop.
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;

    void AddItem(WorkspaceItemGlyph* Item) override;
    void RemoveItem(WorkspaceItemGlyph* Item) override;
    int CountItems() override;
    // The background's focus child, else the top item, else null.
    WorkspaceItemGlyph* GetActiveItem() override;
    WorkspaceItemGlyph* GetNextItem() override;
    WorkspaceItemGlyph* GetPreviousItem() override;
    // "ItemList.Contains (anExistingItem)"
    void MoveItemToListStart(WorkspaceItemGlyph* anExistingItem) override;
    void MoveItemToListEnd(WorkspaceItemGlyph* anExistingItem) override;
    // Brings the item to the top, then gives it the focus.
    void ActivateItem(WorkspaceItemGlyph* Item) override;
    HVIterator<WorkspaceItemGlyph*> GetItemIterator(int Order) override;
    // The frame's look by the pane's state: frameless when maximized.
    void Cust_SetupItemBorderOptions(HVFWindowBorderGlyphOptionsSet* Options) override;

    bool IsMaximized() const { return Maximized; }
    void SetMaximized(bool State);
    void ToggleMaximized();

    OverlappedWorkspacePaneBackgroundGlyph* GetBackground() const { return Background; }
    ScrollingContainerGlyph* GetScroller() const { return Scroller; }
    // The item's layout in background coordinates; (0, 0, 0, 0) when it has none.
    static HVFRectangle GetItemLayout(WorkspaceItemGlyph* Item);
    static void SetItemLayout(WorkspaceItemGlyph* Item, const HVFRectangle& Layout);
    // Stores a rectangle in screen coordinates as the item's layout and lays the item out there.
    void MoveItemToScreenRectangle(WorkspaceItemGlyph* Item, const HVFRectangle& ScreenRectangle);

private:
    // The item whose part sent a notification: the first item above the sender.
    static WorkspaceItemGlyph* FindItemAbove(Glyph* Sender);
    // Gives a new item its layout in the cascade.
    void PlaceNewItem(WorkspaceItemGlyph* Item);
    // No frame round a maximized pane with items.
    void UpdateScrollerFrame();
    void BeginSizeDrag(WorkspaceItemGlyph* Item);
    void BeginMoveDrag(WorkspaceItemGlyph* Item);
    void HandleItemMove(HVFWorkspaceItemPositionDragOperationMessage& Message);
    HVFRectangle GetViewportScreenRectangle();
    void AssertInvariant();

    OverlappedWorkspacePaneBackgroundGlyph* Background;
    ScrollingContainerGlyph* Scroller;
    bool Maximized = false;
    HVList<WorkspaceItemGlyph*> ItemList;
};

// The cascade of newly placed items, shared by all overlapped panes: where the next item goes relative to the
// visible area's top-left corner.
HVFPoint HVFGetWorkspaceCascadeOffset();
void HVFSetWorkspaceCascadeOffset(const HVFPoint& Offset);
