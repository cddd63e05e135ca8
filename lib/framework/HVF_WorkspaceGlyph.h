// The workspace: the main window's content area in which the views (HVF_WorkspaceItemGlyph.h) live, organised in
// panes that each hold items and know which of them is active. WorkspaceGlyph is the protocol that views and the
// view manager use - add, detach, close and delete an item, ask for and change the active item and pane, iterate
// over all items - and forwards almost everything to the pane that holds the item or to the active pane.
// WorkspacePaneGlyph is the abstract pane. The concrete ones are the overlapped pane
// (HVF_OverlappedWorkspacePaneGlyph.h) and the standard workspace (HVF_PLUGIN_StandardWorkspaceGlyph.h).
//
// Items are created only by their owners; the workspace knows no kinds of documents.
#pragma once

#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Iterator.h"

class HVFWindowBorderGlyphOptionsSet;
class WorkspaceItemGlyph;
class WorkspacePaneGlyph;

// The orders in which item iterators visit the items.
enum WorkspaceItemOrder
{
    // The stacking order, from the top item down.
    Order_TopToBottom = 0,
    // The pane's item list: the order of addition, unless items were moved to its start or end.
    Order_ItemList = 1
};

class WorkspaceGlyph : public NullContainerGlyph
{
public:
    // Carries the help topic "Workspace".
    WorkspaceGlyph();

    // Re-layouts inside the workspace stop at it.
    bool IsLayoutRoot() override;

    // ---- Hooks of the workspace plug-in ----

    // Installed as the main window's client and initialized; nothing here.
    virtual void Cust_InstalledAsClient();
    // At shut-down, while the window still exists; nothing here.
    virtual void Cust_SaveUserConfiguration();

    // ---- Items ----

    // Chooses a pane for an initialized item and hands it over.
    virtual void AddItem(WorkspaceItemGlyph* Item) = 0;
    // Takes the item out of its pane without destroying it; the pane focuses its new active item.
    virtual void DetachItem(WorkspaceItemGlyph* Item);
    // Deletes the item when its Cust_CanClose allows.
    virtual void CloseItem(WorkspaceItemGlyph* Item);
    // Detaches, then destroys the item, so the focus never rests on a destroyed view.
    virtual void DeleteItem(WorkspaceItemGlyph* Item);
    // Of the active pane; null without one.
    virtual WorkspaceItemGlyph* GetActiveItem();
    virtual WorkspaceItemGlyph* GetNextItem();
    virtual WorkspaceItemGlyph* GetPreviousItem();
    virtual void ActivateItem(WorkspaceItemGlyph* Item);
    virtual void ActivateNextItem();
    virtual void ActivatePreviousItem();

    // ---- Panes ----

    virtual WorkspacePaneGlyph* GetActivePane() = 0;
    virtual WorkspacePaneGlyph* GetNextPane() = 0;
    virtual WorkspacePaneGlyph* GetPreviousPane() = 0;
    // Gives the pane the focus.
    virtual void ActivatePane(WorkspacePaneGlyph* Pane);
    virtual void ActivateNextPane();
    virtual void ActivatePreviousPane();
    virtual HVReadOnlyIterator<WorkspacePaneGlyph*> GetPaneIterator() = 0;
    // Every item of every pane, pane by pane, in the order (WorkspaceItemOrder) within each pane.
    virtual HVReadOnlyIterator<WorkspaceItemGlyph*> GetItemIterator(int Order);

    // The first of three hooks that shape an item's frame (then the pane's, then the item's own); nothing here.
    virtual void Cust_SetupItemBorderOptions(HVFWindowBorderGlyphOptionsSet* Options);
};

class WorkspacePaneGlyph : public DrawableGlyph
{
public:
    // The workspace that made the pane ("ContainingWorkspace"); set once ("aWorkspace").
    WorkspaceGlyph* GetContainingWorkspace() const;
    void SetContainingWorkspace(WorkspaceGlyph* aWorkspace);

    // Something inside must be shown: the workspace activates the pane.
    void MakeDescendantVisible(Glyph* aDescendant) override;

    // Adds an initialized item on top.
    virtual void AddItem(WorkspaceItemGlyph* Item) = 0;
    // Removes the item without destroying it and focuses the pane's new active item.
    virtual void RemoveItem(WorkspaceItemGlyph* Item) = 0;
    virtual int CountItems() = 0;
    virtual WorkspaceItemGlyph* GetActiveItem() = 0;
    // The item after, or before, the active one in the pane's item list, wrapping round; null without items.
    virtual WorkspaceItemGlyph* GetNextItem() = 0;
    virtual WorkspaceItemGlyph* GetPreviousItem() = 0;
    virtual void MoveItemToListStart(WorkspaceItemGlyph* Item) = 0;
    virtual void MoveItemToListEnd(WorkspaceItemGlyph* Item) = 0;
    // Gives the item the focus.
    virtual void ActivateItem(WorkspaceItemGlyph* Item);
    virtual void ActivateNextItem();
    virtual void ActivatePreviousItem();
    virtual HVIterator<WorkspaceItemGlyph*> GetItemIterator(int Order) = 0;
    // The second hook that shapes an item's frame; nothing here.
    virtual void Cust_SetupItemBorderOptions(HVFWindowBorderGlyphOptionsSet* Options);

private:
    WorkspaceGlyph* ContainingWorkspace = nullptr;
};

// Over the children of a glyph, each of which must be a T ("dynamic_cast <T> (CurrentChild)"): the panes of a
// workspace, the items of a pane from the top down.
template <class T>
class WorkspaceChildIteratorReference : public HVIteratorReference<T>
{
public:
    explicit WorkspaceChildIteratorReference(Glyph* aParent) : Parent(aParent) { Restart(); }

    bool Advance() override
    {
        HVAssertText(IsValid(), "IsValid ()");
        if (CurrentChild)
            CurrentChild = CurrentChild->GetNextSibling();
        Take();
        return IsValid();
    }
    using HVIteratorReference<T>::Advance;
    bool IsValid() const override { return CurrentChild != nullptr; }
    void Restart() override
    {
        CurrentChild = Parent->GetFirstChild();
        Take();
    }
    HVAdvanceOnlyIteratorReference* Clone() const override { return new WorkspaceChildIteratorReference(*this); }
    T* GetCurrent() override
    {
        HVAssertText(IsValid(), "IsValid ()");
        return &Current;
    }

private:
    void Take()
    {
        Current = CurrentChild ? dynamic_cast<T>(CurrentChild) : nullptr;
        HVAssertText(CurrentChild == nullptr or Current != nullptr, "dynamic_cast <T> (CurrentChild)");
    }

    Glyph* Parent;
    Glyph* CurrentChild = nullptr;
    T Current = nullptr;
};

// Behind WorkspaceGlyph::GetItemIterator: the panes' item iterators one after another, skipping empty panes.
class WorkspaceItemIteratorReference : public HVIteratorReference<WorkspaceItemGlyph*>
{
public:
    // Restarts at once.
    WorkspaceItemIteratorReference(const HVReadOnlyIterator<WorkspacePaneGlyph*>& aPaneIter, int anOrder);

    bool Advance() override;
    using HVIteratorReference<WorkspaceItemGlyph*>::Advance;
    bool IsValid() const override;
    void Restart() override;
    HVAdvanceOnlyIteratorReference* Clone() const override;
    WorkspaceItemGlyph** GetCurrent() override;

private:
    // Moves on from the pane iterator's position to the first pane with items.
    void EnterPaneWithItems();

    HVReadOnlyIterator<WorkspacePaneGlyph*> PaneIter;
    HVIterator<WorkspaceItemGlyph*> PaneItemIter;
    int Order;
};
