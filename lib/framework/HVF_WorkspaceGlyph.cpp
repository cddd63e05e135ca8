/*
 * Routes item and pane requests to the object that can carry them out. A request about a given
 * item goes to the pane that item names as its own, a request without an item goes to the active
 * pane, and activation ends in a SetFocus call on the pane or the item. Removal runs from the
 * close question through detaching to destruction. The iterator at the end joins the panes' own
 * item iterators into one sequence, keeping a pane position and an item position in step.
 */
#include "lib/framework/HVF_WorkspaceGlyph.h"

#include "lib/framework/HVF_WorkspaceItemGlyph.h"

#include "lib/core/HV_Debug.h"

// ---- WorkspaceGlyph -----------------------------------------------------------------------------------------------

WorkspaceGlyph::WorkspaceGlyph()
{
    AddHelpTopic("Workspace", 0);
}

bool WorkspaceGlyph::IsLayoutRoot()
{
    return true;
}

void WorkspaceGlyph::Cust_InstalledAsClient()
{
}

void WorkspaceGlyph::Cust_SaveUserConfiguration()
{
}

void WorkspaceGlyph::DetachItem(WorkspaceItemGlyph* Item)
{
    // The item's own pane is asked, which need not be the active one. GetContainingPane asserts a
    // pane, so the item must have been added first.
    Item->GetContainingPane()->RemoveItem(Item);
}

void WorkspaceGlyph::CloseItem(WorkspaceItemGlyph* Item)
{
    // A refusal leaves the item in its pane. After a yes the item is destroyed, so the caller must
    // not use the pointer again.
    if (Item->Cust_CanClose())
        DeleteItem(Item);
}

void WorkspaceGlyph::DeleteItem(WorkspaceItemGlyph* Item)
{
    DetachItem(Item);
    delete Item;
}

WorkspaceItemGlyph* WorkspaceGlyph::GetActiveItem()
{
    WorkspacePaneGlyph* Pane = GetActivePane();
    return Pane ? Pane->GetActiveItem() : nullptr;
}

WorkspaceItemGlyph* WorkspaceGlyph::GetNextItem()
{
    WorkspacePaneGlyph* Pane = GetActivePane();
    return Pane ? Pane->GetNextItem() : nullptr;
}

WorkspaceItemGlyph* WorkspaceGlyph::GetPreviousItem()
{
    WorkspacePaneGlyph* Pane = GetActivePane();
    return Pane ? Pane->GetPreviousItem() : nullptr;
}

void WorkspaceGlyph::ActivateItem(WorkspaceItemGlyph* Item)
{
    Item->GetContainingPane()->ActivateItem(Item);
}

void WorkspaceGlyph::ActivateNextItem()
{
    if (WorkspacePaneGlyph* Pane = GetActivePane())
        Pane->ActivateNextItem();
}

void WorkspaceGlyph::ActivatePreviousItem()
{
    if (WorkspacePaneGlyph* Pane = GetActivePane())
        Pane->ActivatePreviousItem();
}

void WorkspaceGlyph::ActivatePane(WorkspacePaneGlyph* Pane)
{
    Pane->SetFocus();
}

void WorkspaceGlyph::ActivateNextPane()
{
    if (WorkspacePaneGlyph* Pane = GetNextPane())
        ActivatePane(Pane);
}

void WorkspaceGlyph::ActivatePreviousPane()
{
    if (WorkspacePaneGlyph* Pane = GetPreviousPane())
        ActivatePane(Pane);
}

HVReadOnlyIterator<WorkspaceItemGlyph*> WorkspaceGlyph::GetItemIterator(int Order)
{
    HVAssertText(Order == Order_TopToBottom or Order == Order_ItemList, "false");
    return HVReadOnlyIterator<WorkspaceItemGlyph*>(new WorkspaceItemIteratorReference(GetPaneIterator(), Order));
}

void WorkspaceGlyph::Cust_SetupItemBorderOptions(HVFWindowBorderGlyphOptionsSet* /*Options*/)
{
}

// ---- WorkspacePaneGlyph -------------------------------------------------------------------------------------------

WorkspaceGlyph* WorkspacePaneGlyph::GetContainingWorkspace() const
{
    HVAssertText(ContainingWorkspace, "ContainingWorkspace");
    return ContainingWorkspace;
}

void WorkspacePaneGlyph::SetContainingWorkspace(WorkspaceGlyph* aWorkspace)
{
    HVAssertText(aWorkspace, "aWorkspace");
    ContainingWorkspace = aWorkspace;
}

void WorkspacePaneGlyph::MakeDescendantVisible(Glyph* aDescendant)
{
    DrawableGlyph::MakeDescendantVisible(aDescendant);
    GetContainingWorkspace()->ActivatePane(this);
}

void WorkspacePaneGlyph::ActivateItem(WorkspaceItemGlyph* Item)
{
    Item->SetFocus();
}

void WorkspacePaneGlyph::ActivateNextItem()
{
    if (WorkspaceItemGlyph* Item = GetNextItem())
        ActivateItem(Item);
}

void WorkspacePaneGlyph::ActivatePreviousItem()
{
    if (WorkspaceItemGlyph* Item = GetPreviousItem())
        ActivateItem(Item);
}

void WorkspacePaneGlyph::Cust_SetupItemBorderOptions(HVFWindowBorderGlyphOptionsSet* /*Options*/)
{
}

// ---- WorkspaceItemIteratorReference -------------------------------------------------------------------------------

WorkspaceItemIteratorReference::WorkspaceItemIteratorReference(const HVReadOnlyIterator<WorkspacePaneGlyph*>& aPaneIter,
                                                               int anOrder)
    : PaneIter(aPaneIter), Order(anOrder)
{
    // Rewinds the copied pane iterator, so the sequence begins at the first pane whatever position
    // the caller's iterator had.
    Restart();
}

void WorkspaceItemIteratorReference::EnterPaneWithItems()
{
    // The current pane is tested before any advance, so a caller that has finished a pane must
    // step past it first, or the same pane would be entered again.
    for (; PaneIter.IsValid(); PaneIter.Advance())
    {
        PaneItemIter = (*PaneIter)->GetItemIterator(Order);
        if (PaneItemIter.IsValid())
            return;
    }
    // No pane with items is left: both iterators are now at their end together, as IsValid
    // requires.
    PaneItemIter = HVIterator<WorkspaceItemGlyph*>();
}

void WorkspaceItemIteratorReference::Restart()
{
    PaneIter.Restart();
    EnterPaneWithItems();
}

bool WorkspaceItemIteratorReference::Advance()
{
    HVAssertText(PaneIter.IsValid(), "PaneIter");
    HVAssertText(PaneItemIter.IsValid(), "PaneItemIter");
    // With panes of 2, 0 and 1 items, the second Advance exhausts the first pane, steps to the
    // empty one, and EnterPaneWithItems goes on to the third. The third Advance finds no further
    // pane and returns false.
    if (not PaneItemIter.Advance())
    {
        PaneIter.Advance();
        EnterPaneWithItems();
    }
    return IsValid();
}

bool WorkspaceItemIteratorReference::IsValid() const
{
    HVAssertText(PaneItemIter.IsValid() == PaneIter.IsValid(), "PaneItemIter == PaneIter");
    return PaneIter.IsValid();
}

HVAdvanceOnlyIteratorReference* WorkspaceItemIteratorReference::Clone() const
{
    // Copying keeps the position of both iterators; the other constructor would restart at the
    // first item.
    return new WorkspaceItemIteratorReference(*this);
}

WorkspaceItemGlyph** WorkspaceItemIteratorReference::GetCurrent()
{
    HVAssertText(PaneIter.IsValid(), "PaneIter");
    HVAssertText(PaneItemIter.IsValid(), "PaneItemIter");
    return &*PaneItemIter;
}
