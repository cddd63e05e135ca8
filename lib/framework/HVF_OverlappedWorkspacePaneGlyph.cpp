/*
 * Shows workspace items as overlapping windows in a scrolling pane, or each filling the viewport
 * when maximized. The pane keeps two orders of the same items: ItemList for stepping to the next
 * or previous one, and the background's children for stacking, first child on top. An item's
 * rectangle lives in its registry folder, in background coordinates, and the background reads it
 * from there to measure and place its children, so a completed drag ends by writing it. Requests
 * from an item's border arrive as notifications, which start a drag or toggle the maximized state.
 */
#include "lib/framework/HVF_OverlappedWorkspacePaneGlyph.h"

#include "lib/framework/HVF_WorkspaceCommands.h"
#include "lib/framework/HVF_WorkspaceItemGlyph.h"

#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_WindowBorderGlyph.h"

#include "lib/gdi/HVR_Cursor.h"
#include "lib/gdi/HVR_DeviceContext.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_GeometryRegistryItems.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Registry.h"

#include <algorithm>

namespace {

const char* const PaneInfoKey = "OverlappedPaneInfo";
const char* const LayoutKey = "Layout";

// Shared by all overlapped panes, so new items continue one cascade whichever pane they open in.
// PlaceNewItem advances it and starts it over when an item would not fit.
HVFPoint CascadeOffset;

// Null passes through quietly, which covers an empty pane or a click beside the items; a child of
// another type asserts and also yields null.
WorkspaceItemGlyph* AsItem(Glyph* G)
{
    auto* Item = dynamic_cast<WorkspaceItemGlyph*>(G);
    HVAssertText(G == nullptr or Item != nullptr, "dynamic_cast <WorkspaceItemGlyph*> (Child)");
    return Item;
}

HVFPoint Minus(const HVFPoint& A, const HVFPoint& B)
{
    return HVFPoint(A.X - B.X, A.Y - B.Y);
}

} // namespace

HVFPoint HVFGetWorkspaceCascadeOffset()
{
    return CascadeOffset;
}

void HVFSetWorkspaceCascadeOffset(const HVFPoint& Offset)
{
    CascadeOffset = Offset;
}

// ---- Background ---------------------------------------------------------------------------------------------------

void OverlappedWorkspacePaneBackgroundGlyph::DrawChildren(HVFCanvas& Canvas)
{
    // Activation brings an item up, but a new item that did not take the focus may lie above the active one.
    if (Glyph* Active = FocusChild; Active and Active != FirstChild)
    {
        // The first child is the topmost one. Active is held in a local and made the focus child
        // again after the move, so the reordering leaves the focus child as it was.
        MoveChildToFront(Active, 0);
        SetFocusChild(Active);
    }
    // Paints from top to bottom: once an item is drawn, its box is cut out of the clip so that
    // lower ones cannot paint over it. Only the focus child can count as on the focus path, and
    // the canvas gets its former flag back after the loop.
    const bool OnFocusPath = Canvas.IsOnFocusPath();
    for (Glyph* Child = FirstChild; Child; Child = Child->GetNextSibling())
    {
        Canvas.SetOnFocusPath(OnFocusPath and Child == FocusChild);
        Child->Paint(Canvas);
        const HVFRectangle& Box = Child->GetBoundingBox();
        if (not Canvas.ExcludeClipRectangle(Box.Origin.X, Box.Origin.Y, Box.Extent.X, Box.Extent.Y, false))
            break;
        Canvas.ApplyClip();
    }
    Canvas.SetOnFocusPath(OnFocusPath);
}

void OverlappedWorkspacePaneBackgroundGlyph::ComputeDesiredSize()
{
    // Maximized items take the viewport's size in Layout, so their stored rectangles must not
    // count here; otherwise a large one could bring up scroll bars.
    if (Pane->IsMaximized())
    {
        DesiredSize = HVFDesiredSize(HVFPoint(1, 1), HVFPoint(1, 1), HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
        return;
    }
    HVFRectangle Union(0, 0, 0, 0);
    for (Glyph* Child = FirstChild; Child; Child = Child->GetNextSibling())
        Union = HVFRectangle::GetUnion(Union, OverlappedWorkspacePaneGlyph::GetItemLayout(AsItem(Child)));
    DesiredSize = HVFDesiredSize(Union.Extent, Union.Extent, HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
}

void OverlappedWorkspacePaneBackgroundGlyph::Layout()
{
    const HVFPoint Viewport = Pane->GetScroller()->GetViewportSize();
    for (Glyph* Child = FirstChild; Child; Child = Child->GetNextSibling())
        PlaceChild(Child, Pane->IsMaximized() ? HVFRectangle(HVFPoint(0, 0), Viewport)
                                              : OverlappedWorkspacePaneGlyph::GetItemLayout(AsItem(Child)));
}

// Does nothing while Phase is set, or when the item hit is already the focus child. An item that
// does not activate on client clicks ignores a press inside its client glyph and reacts to one
// elsewhere in its box, such as the caption.
void OverlappedWorkspacePaneBackgroundGlyph::ActivateItemAt(int X, int Y, bool Phase)
{
    if (Phase)
        return;
    WorkspaceItemGlyph* Item = AsItem(FindChildAtPoint(X, Y));
    if (Item == nullptr or Item == FocusChild)
        return;
    Glyph* Client = Item->GetClientGlyph();
    if (not Item->Cust_ActivateOnClientClick() and Client and Client->BoundingBoxContains(X, Y))
        return;
    Pane->ActivateItem(Item);
}

void OverlappedWorkspacePaneBackgroundGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    ActivateItemAt(Message.X, Message.Y, Phase);
    OrganizationalGlyph::HandleLeftDownMouseMessage(Message, Phase);
}

void OverlappedWorkspacePaneBackgroundGlyph::HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase)
{
    ActivateItemAt(Message.X, Message.Y, Phase);
    OrganizationalGlyph::HandleRightDownMouseMessage(Message, Phase);
}

void OverlappedWorkspacePaneBackgroundGlyph::HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message,
                                                                          bool Phase)
{
    ActivateItemAt(Message.X, Message.Y, Phase);
    OrganizationalGlyph::HandleMiddleDownMouseMessage(Message, Phase);
}

// ---- Size drag ----------------------------------------------------------------------------------------------------

OverlappedWorkspacePaneRectangleSizeDragOperation::OverlappedWorkspacePaneRectangleSizeDragOperation(
    OverlappedWorkspacePaneGlyph* aPane, WorkspaceItemGlyph* anItem, const HVFRectangle& Rectangle, unsigned EdgeCode,
    const HVFPoint& Thickness, const HVFPoint& MinimumSize, const HVFRectangle& Bounds)
    : HVFRectangleSizeDragOperation(anItem, Rectangle, EdgeCode, Thickness.X, Thickness.Y, MinimumSize.X,
                                    MinimumSize.Y, Bounds),
      Pane(aPane), Item(anItem)
{
}

// A cancelled drag leaves the stored layout as it was; otherwise the final rectangle, in screen
// coordinates, becomes the item's new layout.
void OverlappedWorkspacePaneRectangleSizeDragOperation::Cust_DragFinished(bool aCancelled)
{
    HVFRectangleSizeDragOperation::Cust_DragFinished(aCancelled);
    if (not aCancelled)
        Pane->MoveItemToScreenRectangle(Item, GetCurrentRectangle());
}

// ---- Pane ---------------------------------------------------------------------------------------------------------

OverlappedWorkspacePaneGlyph::OverlappedWorkspacePaneGlyph()
    : Background(new OverlappedWorkspacePaneBackgroundGlyph(this)),
      Scroller(new ScrollingContainerGlyph(Background, 0, 0, sbWhenNeeded, sbWhenNeeded, 3,
                                           HVFGetSizeMetric(smScrollBarGap)))
{
    // Re-layouts for the items travel up to the workspace, which is the layout root.
    Scroller->SetLayoutRootMode(false);
    Scroller->SetBackgroundColor(HVFGetColorMetric(cmDefaultBackground));
    AddChild(Scroller);
    UpdateScrollerFrame();
}

OverlappedWorkspacePaneGlyph::~OverlappedWorkspacePaneGlyph() = default;

void OverlappedWorkspacePaneGlyph::Draw(HVFCanvas& Canvas)
{
    // The clip confines the drawing to the rim that the scroller leaves free. Layout deflates by
    // the same half separation: with a separation of 6 the frame is 3 wide and the scroller starts
    // 3 in.
    PushClip(Canvas, ClipExcludingDescendants);
    const HVFPoint Half = HVFGetSizeMetric(smPaneSeparation);
    Canvas.DrawSolidFrame(GetLocalBoundingBox(), HVFGetColorMetric(cmDefaultBackground), Half.X / 2, Half.Y / 2);
}

void OverlappedWorkspacePaneGlyph::ComputeDesiredSize()
{
    // None of the three sizes depends on the items, so adding, moving or resizing one does not
    // change what the pane asks of its parent.
    DesiredSize = HVFDesiredSize(HVFPoint(HVFUnboundedLength, HVFUnboundedLength), HVFPoint(0, 0),
                                 HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
}

void OverlappedWorkspacePaneGlyph::Layout()
{
    const HVFPoint Separation = HVFGetSizeMetric(smPaneSeparation);
    HVFRectangle Box = GetLocalBoundingBox();
    Box.Deflate(Separation.X / 2, Separation.Y / 2);
    PlaceChild(Scroller, Box);
}

void OverlappedWorkspacePaneGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    WorkspacePaneGlyph::HandleCommandMessage(Message, Phase);
    if (Message.IsHandled() or Phase)
        return;
    if (dynamic_cast<HVFRestoreCommandMessage*>(&Message))
    {
        SetMaximized(false);
        Message.SetHandled();
    }
    else if (dynamic_cast<HVFMaximizeCommandMessage*>(&Message))
    {
        SetMaximized(true);
        Message.SetHandled();
    }
}

void OverlappedWorkspacePaneGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    WorkspacePaneGlyph::HandleUpdateMessage(Message, Phase);
    if (Message.IsHandled() or Phase)
        return;
    if (auto* Restore = dynamic_cast<HVFRestoreCommandUpdateMessage*>(&Message))
    {
        // An empty pane disables both commands; with items, exactly one of the two is enabled,
        // according to Maximized.
        Restore->Enabled = Maximized and CountItems() > 0;
        Message.SetHandled();
    }
    else if (auto* Maximize = dynamic_cast<HVFMaximizeCommandUpdateMessage*>(&Message))
    {
        Maximize->Enabled = not Maximized and CountItems() > 0;
        Message.SetHandled();
    }
}

void OverlappedWorkspacePaneGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    WorkspacePaneGlyph::HandleNotificationMessage(Message, Phase);
    if (Message.IsHandled() or Phase)
        return;
    if (dynamic_cast<HVFContainerSizeDragRequestNotificationMessage*>(&Message))
    {
        Message.SetHandled();
        BeginSizeDrag(FindItemAbove(Message.GetDispatchingGlyph()));
    }
    else if (dynamic_cast<HVFContainerPositionDragRequestNotificationMessage*>(&Message))
    {
        Message.SetHandled();
        BeginMoveDrag(FindItemAbove(Message.GetDispatchingGlyph()));
    }
    else if (dynamic_cast<HVFContainerToggleMaximizeRequestNotificationMessage*>(&Message))
    {
        Message.SetHandled();
        ToggleMaximized();
    }
}

void OverlappedWorkspacePaneGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    WorkspacePaneGlyph::HandleGenericMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    if (auto* Move = dynamic_cast<HVFWorkspaceItemPositionDragOperationMessage*>(&Message))
        HandleItemMove(*Move);
}

// Walks up from the sender, itself included, to the nearest item, since a border notification may
// come from a glyph nested within it. Finding none asserts.
WorkspaceItemGlyph* OverlappedWorkspacePaneGlyph::FindItemAbove(Glyph* Sender)
{
    for (Glyph* G = Sender; G; G = G->GetParent())
        if (auto* Item = dynamic_cast<WorkspaceItemGlyph*>(G))
            return Item;
    HVAssertText(false, "Item");
    return nullptr;
}

// The order matters: the layout is in the registry before the item joins the background, because
// the background takes the rectangle from there. An item whose folder already holds pane
// information is not placed anew and keeps its old position.
void OverlappedWorkspacePaneGlyph::AddItem(WorkspaceItemGlyph* Item)
{
    Item->EnsureInitialized();
    ItemList.Append(Item);
    Item->SetContainingPane(this);
    Item->UpdateBorderOptions();
    if (not Item->GetItemFolder()->IsSubFolder(PaneInfoKey))
        PlaceNewItem(Item);
    Background->AddChild(Item, false);
    UpdateScrollerFrame();
    Item->RequestRelayout();
    if (Item->Cust_ActivateOnClientClick())
    {
        Background->SetFocusChild(nullptr);
        ActivateItem(Item);
    }
    // Only a laid-out item can be scrolled to.
    if (Item->GetBoundingBox().Origin.X != Glyph::UnplacedCoordinate)
        Scroller->MakeChildVisible(Item, 0, 0);
    AssertInvariant();
}

// The item leaves both the list and the background before the invariant is checked. Afterwards the
// focus goes to the item that is active now; an emptied pane has none.
void OverlappedWorkspacePaneGlyph::RemoveItem(WorkspaceItemGlyph* Item)
{
    ItemList.Remove(Item);
    Background->RemoveChild(Item);
    UpdateScrollerFrame();
    Background->RequestRelayout();
    AssertInvariant();
    if (WorkspaceItemGlyph* Active = GetActiveItem())
        Active->SetFocus();
}

int OverlappedWorkspacePaneGlyph::CountItems()
{
    return ItemList.CountElements();
}

// Falls back to the topmost child when no child has the focus, so a pane with items has an active
// one; an empty pane gives null.
WorkspaceItemGlyph* OverlappedWorkspacePaneGlyph::GetActiveItem()
{
    Glyph* Active = Background->GetFocusChild();
    return AsItem(Active ? Active : Background->GetFirstChild());
}

// Steps through ItemList, not the stacking order: activation changes the latter, so repeated
// stepping through it would swing between two items. After the last item it wraps to the first, so
// a lone item is its own successor.
WorkspaceItemGlyph* OverlappedWorkspacePaneGlyph::GetNextItem()
{
    WorkspaceItemGlyph* Active = GetActiveItem();
    if (Active == nullptr)
        return nullptr;
    const int Index = ItemList.GetIndexOf(Active);
    return Index + 1 < ItemList.CountElements() ? ItemList.GetElement(Index + 1) : ItemList.GetFirst();
}

WorkspaceItemGlyph* OverlappedWorkspacePaneGlyph::GetPreviousItem()
{
    WorkspaceItemGlyph* Active = GetActiveItem();
    if (Active == nullptr)
        return nullptr;
    const int Index = ItemList.GetIndexOf(Active);
    return Index > 0 ? ItemList.GetElement(Index - 1) : ItemList.GetLast();
}

// Changes the order used for stepping and list iteration; the stacking is untouched.
void OverlappedWorkspacePaneGlyph::MoveItemToListStart(WorkspaceItemGlyph* anExistingItem)
{
    HVAssertText(ItemList.Contains(anExistingItem), "ItemList.Contains (anExistingItem)");
    ItemList.Remove(anExistingItem);
    ItemList.Prepend(anExistingItem);
}

void OverlappedWorkspacePaneGlyph::MoveItemToListEnd(WorkspaceItemGlyph* anExistingItem)
{
    HVAssertText(ItemList.Contains(anExistingItem), "ItemList.Contains (anExistingItem)");
    ItemList.Remove(anExistingItem);
    ItemList.Append(anExistingItem);
}

// Raises the item before the base activates it, and repaints the background only if the order
// changed. ItemList keeps its order.
void OverlappedWorkspacePaneGlyph::ActivateItem(WorkspaceItemGlyph* Item)
{
    if (Background->GetFirstChild() != Item)
    {
        Background->MoveChildToFront(Item, 0);
        Background->Invalidate();
    }
    WorkspacePaneGlyph::ActivateItem(Item);
}

HVIterator<WorkspaceItemGlyph*> OverlappedWorkspacePaneGlyph::GetItemIterator(int Order)
{
    if (Order == Order_ItemList)
        return ItemList.GetIterator();
    HVAssertText(Order == Order_TopToBottom, "Order == Order_TopToBottom");
    return HVIterator<WorkspaceItemGlyph*>(new WorkspaceChildIteratorReference<WorkspaceItemGlyph*>(Background));
}

// The base fills the options first and the pane then overrides them. Maximized items lose frame,
// thickness and padding to leave more room for their content, but keep the caption and the
// maximize button for getting back.
void OverlappedWorkspacePaneGlyph::Cust_SetupItemBorderOptions(HVFWindowBorderGlyphOptionsSet* Options)
{
    WorkspacePaneGlyph::Cust_SetupItemBorderOptions(Options);
    Options->SetShowCaption(true);
    if (Maximized)
    {
        Options->SetFrameStyle(0);
        Options->SetBorderThickness(0, 0);
        Options->SetBorderPadding(0, 0);
    }
    else
    {
        const HVFPoint Thickness = HVFGetSizeMetric(smSpacing1);
        const HVFPoint Padding = HVFGetSizeMetric(smSpacing4);
        Options->SetFrameStyle(5);
        Options->SetBorderThickness(Thickness.X, Thickness.Y);
        Options->SetBorderPadding(Padding.X, Padding.Y);
    }
    Options->SetShowMaximizeButton(true);
    Options->SetMaximized(Maximized);
}

void OverlappedWorkspacePaneGlyph::SetMaximized(bool State)
{
    // Set first, because the frame update below reads it, as does Cust_SetupItemBorderOptions.
    // Sizes measured in the other mode no longer hold, so the borders and the background are
    // marked for measuring again.
    Maximized = State;
    UpdateScrollerFrame();
    for (HVReadOnlyIterator<WorkspaceItemGlyph*> It = ItemList.GetReadOnlyIterator(); It.IsValid(); It.Advance())
    {
        (*It)->UpdateBorderOptions();
        (*It)->GetBorderGlyph()->MarkDesiredSizeInvalid();
    }
    Background->MarkDesiredSizeInvalid();
    if (IsInitialized())
        RequestRelayout();
}

void OverlappedWorkspacePaneGlyph::ToggleMaximized()
{
    SetMaximized(not Maximized);
}

HVFRectangle OverlappedWorkspacePaneGlyph::GetItemLayout(WorkspaceItemGlyph* Item)
{
    HVRegistryFolder* Folder = Item->GetItemFolder();
    if (not Folder->IsSubFolder(PaneInfoKey))
        return HVFRectangle(0, 0, 0, 0);
    return HVFRegGetRectangle(Folder->GetExistingSubFolder(PaneInfoKey), LayoutKey, HVFRectangle(0, 0, 0, 0));
}

void OverlappedWorkspacePaneGlyph::SetItemLayout(WorkspaceItemGlyph* Item, const HVFRectangle& Layout)
{
    HVFRegSetRectangle(Item->GetItemFolder()->GetOrCreateSubFolder(PaneInfoKey), LayoutKey, Layout);
}

// Converts from screen to window to background coordinates; the last step accounts for scrolling,
// since the background moves inside the viewport. The rectangle is both stored, for later layouts,
// and applied at once.
void OverlappedWorkspacePaneGlyph::MoveItemToScreenRectangle(WorkspaceItemGlyph* Item,
                                                             const HVFRectangle& ScreenRectangle)
{
    const HVFRectangle Layout = Background->WindowToGlyphCoords(ScreenToWindowCoords(ScreenRectangle));
    SetItemLayout(Item, Layout);
    Background->PlaceChild(Item, Layout);
    Item->RequestRelayout();
}

void OverlappedWorkspacePaneGlyph::PlaceNewItem(WorkspaceItemGlyph* Item)
{
    const HVFPoint Viewport = Scroller->GetViewportSize();
    const HVFPoint ClientOrigin = Scroller->GetClientOrigin();
    // Negating the client origin gives the visible part: a background whose origin is at (-30,
    // -50) shows from (30, 50).
    const HVFRectangle Visible(HVFPoint(-ClientOrigin.X, -ClientOrigin.Y), Viewport);
    Item->ComputeDesiredSizes();
    const HVFPoint Minimum = Item->GetDesiredSize().Minimum;
    // Two thirds of the viewport, but no less than the item's minimum: a viewport of 900 by 600
    // and a minimum of 700 by 150 give 700 by 400.
    const HVFPoint Size(std::max(Minimum.X, 2 * Viewport.X / 3), std::max(Minimum.Y, 2 * Viewport.Y / 3));
    HVFRectangle Layout(HVFPoint(Visible.Origin.X + CascadeOffset.X, Visible.Origin.Y + CascadeOffset.Y), Size);
    // When the item would stick out of the visible part, the cascade restarts at its top-left
    // corner. With items of 600 by 400 in a viewport of 900 by 600 and a step of 44, offsets from
    // 0 to 176 fit, while 220 + 400 exceeds 600. An item larger than the viewport is put at the
    // corner every time.
    if (not Visible.ContainsRectangle(Layout))
    {
        Layout.Origin = Visible.Origin;
        CascadeOffset = HVFPoint(0, 0);
    }
    HVR_DeviceContext ScreenDC = HVFGetScreenDC();
    // The offset advances after use, also after a restart, so the next item does not land exactly
    // on this one.
    const long Step = 2 * HVFGetFontMetric(fmCaption).GetHeight(ScreenDC.GetHDC());
    CascadeOffset = HVFPoint(CascadeOffset.X + Step, CascadeOffset.Y + Step);
    HVFRegSetRectangle(Item->GetItemFolder()->CreateSubFolder(PaneInfoKey), LayoutKey, Layout);
}

// Style 0 is used while maximized items fill the viewport; an emptied pane gets style 3 back even
// though Maximized stays set. The result depends on the item count, so this must run after each
// change to ItemList.
void OverlappedWorkspacePaneGlyph::UpdateScrollerFrame()
{
    Scroller->SetFrameStyle(Maximized and CountItems() > 0 ? 0 : 3);
}

HVFRectangle OverlappedWorkspacePaneGlyph::GetViewportScreenRectangle()
{
    Glyph* Viewport = Scroller->GetContaineeFrame();
    return Viewport->GlyphToScreenCoords(Viewport->GetLocalBoundingBox());
}

// The edges to drag follow from where the cursor is within the item's rectangle, so this has to
// run while the pointer is still near the spot that was pressed. The item's minimum size and the
// viewport are passed as the limits.
void OverlappedWorkspacePaneGlyph::BeginSizeDrag(WorkspaceItemGlyph* Item)
{
    const HVFPoint Cursor = HVRGetCursorPosition();
    const HVFRectangle ItemRectangle = Item->GlyphToScreenCoords(Item->GetLocalBoundingBox());
    const HVFPoint Corner = HVFGetSizeMetric(smResizeCornerSize);
    const unsigned EdgeCode =
        HVFRectangleSizeDragOperation::GetEdgeCode(ItemRectangle, Corner.X, Corner.Y, Cursor.X, Cursor.Y);
    OverlappedWorkspacePaneRectangleSizeDragOperation Drag(this, Item, ItemRectangle, EdgeCode,
                                                           HVFGetSizeMetric(smSpacing4),
                                                           Item->GetDesiredSize().Minimum,
                                                           GetViewportScreenRectangle());
    Drag.Run();
}

void OverlappedWorkspacePaneGlyph::BeginMoveDrag(WorkspaceItemGlyph* Item)
{
    // The grab point is recorded in the item's own coordinates, which lets HandleItemMove keep
    // that point under the pointer.
    HVFWorkspaceItemPositionDragOperationMessage Message(Item, Item->ScreenToGlyphCoords(HVRGetCursorPosition()));
    HVFStandardAppWideDragOperation Drag(&Message, Item);
    Drag.Run();
}

void OverlappedWorkspacePaneGlyph::HandleItemMove(HVFWorkspaceItemPositionDragOperationMessage& Message)
{
    const HVFPoint Pointer = Message.GetPoint();
    const HVFPoint InWindow = ScreenToWindowCoords(Pointer);
    if (not Scroller->GetContaineeFrame()->BoundingBoxContains(InWindow.X, InWindow.Y))
        return;
    auto* Item = AsItem(Message.GetItem());
    const HVFRectangle Viewport = GetViewportScreenRectangle();
    HVFRectangle Target = Viewport;
    if (not Maximized)
    {
        // Taking the grab offset off the pointer gives the corner, which is then kept from going
        // left of or above the background's origin. Pointer (340, 220) and offset (40, 10) give
        // (300, 210); with the origin at (320, 200) the result is (320, 210). The size comes from
        // the stored layout.
        const HVFPoint Origin = Background->GlyphToScreenCoords(HVFPoint(0, 0));
        const HVFPoint TopLeft = Minus(Pointer, Message.GetGrabOffset());
        Target = HVFRectangle(HVFPoint(std::max(TopLeft.X, Origin.X), std::max(TopLeft.Y, Origin.Y)),
                              GetItemLayout(Item).Extent);
    }
    switch (Message.GetOperation())
    {
    case HVFDragOperationMessage::opQuery:
    {
        // A query gives feedback only, a dotted frame clipped to the viewport; nothing is stored
        // until the drop.
        const HVFPoint Thickness = HVFGetSizeMetric(smSpacing4);
        Message.GetContext()->AddClip(Viewport);
        Message.GetContext()->AddDottedFrame(Target, Thickness.X, Thickness.Y);
        Message.SetCursor(HVFGetCursorMetric(cmDefaultCursor));
        break;
    }
    case HVFDragOperationMessage::opDrop:
        // Maximized, the item keeps filling the viewport.
        if (not Maximized)
            MoveItemToScreenRectangle(Item, Target);
        break;
    default:
        HVAssertText(false, "false");
        return;
    }
    Message.SetHandled();
}

// Each item must be both in ItemList and among the background's children, so the two have to
// change together; this compares just the counts.
void OverlappedWorkspacePaneGlyph::AssertInvariant()
{
    HVAssertText(ItemList.CountElements() == Background->CountNumberOfChildren(),
                 "ItemList.CountElements() == OverlappedWorkspacePaneBackground->CountNumberOfChildren()");
}
