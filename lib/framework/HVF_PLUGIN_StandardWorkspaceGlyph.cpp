/*
 * Runs a workspace with a single overlapped pane and keeps a menu of its open views up to date.
 * Initialize makes the pane and registers RefreshViewList as a callback; Cust_InstalledAsClient
 * builds the menu whose last group that callback fills. Choosing an entry sends a command message
 * back to the workspace, which activates the view after checking that it is still open. The menu
 * belongs to the main menu while the workspace keeps plain pointers into it, so the destructor has
 * to settle both the callbacks and the menu.
 */
#include "lib/framework/HVF_PLUGIN_StandardWorkspaceGlyph.h"

#include "lib/framework/HVF_MainMenu.h"
#include "lib/framework/HVF_MenuElements.h"
#include "lib/framework/HVF_OverlappedWorkspacePaneGlyph.h"
#include "lib/framework/HVF_WorkspaceCommands.h"
#include "lib/framework/HVF_WorkspaceItemGlyph.h"

#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_EdgeContainerGlyph.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StringStream.h"

#include <memory>
#include <utility>

namespace {

const char* const ConfigurationFolderName = "HVFStandardWorkspaceConfiguration";
const char* const InitialMaximizeStateKey = "InitialMaximizeState";

// Views up to this number get a numbered mnemonic in the view list.
constexpr int NumberedViews = 9;

} // namespace

StandardWorkspaceGlyph::~StandardWorkspaceGlyph()
{
    // Both registrations hold a pointer to this workspace and are keyed by it, so they must go
    // before the object does.
    HVFCancelQueuedActions(this);
    HVFRemoveMenuContentUpdates(this);
    // The menu would otherwise offer views that are gone.
    if (WindowMenu and MenuOwner == HVF_PLUGIN_AppMainMenu::GetInstance())
        delete WindowMenu;
}

void StandardWorkspaceGlyph::Initialize()
{
    WorkspaceGlyph::Initialize();
    // Registered twice on purpose: the repeating callback keeps the list current over time, and
    // the menu content update refreshes it when menus bring their contents up to date. Both are
    // registered under this workspace, the key by which the destructor removes them.
    HVFQueueRepeatingCallbackAction(Functor0(this, &StandardWorkspaceGlyph::RefreshViewList), this);
    HVFAddMenuContentUpdate(Functor0(this, &StandardWorkspaceGlyph::RefreshViewList), this);
    Pane = new OverlappedWorkspacePaneGlyph();
    Pane->SetContainingWorkspace(this);
    Edges = new EdgeContainerGlyph(Pane);
    SetChild(Edges);
    const HVRegistryFolder* Configuration =
        HVGetApplicationConfigurationRegistry()->GetOrCreateSubFolder(ConfigurationFolderName);
    Pane->SetMaximized(Configuration->GetBool(InitialMaximizeStateKey, true));
}

void StandardWorkspaceGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    WorkspaceGlyph::HandleCommandMessage(Message, Phase);
    // The base class goes first, and what it has handled is left alone.
    if (Message.IsHandled() or Phase)
        return;
    if (dynamic_cast<HVFNextWorkspaceItemCommandMessage*>(&Message))
        ActivateNextItem();
    else if (dynamic_cast<HVFPreviousWorkspaceItemCommandMessage*>(&Message))
        ActivatePreviousItem();
    else if (auto* Select = dynamic_cast<HVFSelectWorkspaceItemToggleCommandMessage*>(&Message))
    {
        // An entry chosen just before the menu caught up with a closed view names nothing any more.
        if (IsItemOfThisWorkspace(Select->GetItem()))
            ActivateItem(Select->GetItem());
    }
    else
        return;
    // Also reached when the chosen view is gone: the outdated command is used up here without
    // effect.
    Message.SetHandled();
}

void StandardWorkspaceGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    WorkspaceGlyph::HandleUpdateMessage(Message, Phase);
    if (Message.IsHandled() or Phase)
        return;
    // Stepping is offered only where it leads somewhere else: if the next view is the active one
    // itself, the command is disabled. The same holds for the previous view.
    if (auto* Next = dynamic_cast<HVFNextWorkspaceItemCommandUpdateMessage*>(&Message))
        Next->Enabled = GetActiveItem() != GetNextItem();
    else if (auto* Previous = dynamic_cast<HVFPreviousWorkspaceItemCommandUpdateMessage*>(&Message))
        Previous->Enabled = GetActiveItem() != GetPreviousItem();
    else if (auto* Select = dynamic_cast<HVFSelectWorkspaceItemToggleCommandUpdateMessage*>(&Message))
    {
        Select->Enabled = true;
        // Compares pointers without reading the view, so the check mark can be worked out even for
        // an entry whose view has closed.
        Select->Checked = Select->GetItem() == GetActiveItem();
    }
    else
        return;
    Message.SetHandled();
}

void StandardWorkspaceGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    WorkspaceGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or not Phase or Message.KeyCode != kcF6)
        return;
    // F6 alone steps forward and Shift+F6 back; with other modifiers the key stays unhandled and
    // can serve someone else.
    if (Message.ModifiersMatch(0, 0, 0))
        ActivateNextItem();
    else if (Message.ModifiersMatch(1, 0, 0))
        ActivatePreviousItem();
    else
        return;
    Message.SetHandled();
}

void StandardWorkspaceGlyph::Cust_InstalledAsClient()
{
    WorkspaceGlyph::Cust_InstalledAsClient();
    BuildWindowMenu();
}

void StandardWorkspaceGlyph::Cust_SaveUserConfiguration()
{
    WorkspaceGlyph::Cust_SaveUserConfiguration();
    HVGetApplicationConfigurationRegistry()
        ->GetOrCreateSubFolder(ConfigurationFolderName)
        ->SetBool(InitialMaximizeStateKey, Pane->IsMaximized());
}

void StandardWorkspaceGlyph::AddItem(WorkspaceItemGlyph* Item)
{
    const int Kind = Item->Cust_GetPaneKind();
    // The kind is checked but does not choose a place, as both kinds go to the one pane. The pane
    // exists only after Initialize, so items cannot be added earlier.
    HVAssertText(Kind == 0 or Kind == 1, "false");
    Pane->AddItem(Item);
}

WorkspacePaneGlyph* StandardWorkspaceGlyph::GetActivePane()
{
    return Pane;
}

WorkspacePaneGlyph* StandardWorkspaceGlyph::GetNextPane()
{
    return Pane;
}

WorkspacePaneGlyph* StandardWorkspaceGlyph::GetPreviousPane()
{
    return Pane;
}

HVReadOnlyIterator<WorkspacePaneGlyph*> StandardWorkspaceGlyph::GetPaneIterator()
{
    // Walks the children of the edge container, so it too needs Initialize to have run.
    return HVReadOnlyIterator<WorkspacePaneGlyph*>(new WorkspaceChildIteratorReference<WorkspacePaneGlyph*>(Edges));
}

void StandardWorkspaceGlyph::BuildWindowMenu()
{
    HVF_PLUGIN_AppMainMenu* MainMenu = HVF_PLUGIN_AppMainMenu::GetInstance();
    // The group pointers then stay null, which RefreshViewList tests before it touches the list.
    if (MainMenu == nullptr)
        return;
    // Built whole before the workspace points into it: a menu an exception dropped leaves nothing behind.
    auto Menu = std::make_unique<HVFSubmenuParentMenuElement>("&Window");
    auto* Groups = HVFAppendNewMenuElement<HVFSeparatedGroupMenuElement>(Menu.get());
    auto* Size = HVFAppendNewMenuElement<HVFGroupMenuElement>(Groups);
    auto* Navigation = HVFAppendNewMenuElement<HVFGroupMenuElement>(Groups);
    auto* ViewList = HVFAppendNewMenuElement<HVFGroupMenuElement>(Groups);
    Cust_AddWindowMenuSizeCommands(Size);
    Cust_AddWindowMenuNavigationCommands(Navigation);
    Cust_AddWindowMenuItemCommands(ViewList);
    // Taken before the move, which leaves Menu empty.
    HVFSubmenuParentMenuElement* Built = Menu.get();
    MainMenu->InsertElement(std::move(Menu), msMenuBarLast, HVFMenuElement::apLastChild);
    WindowMenu = Built;
    SizeGroup = Size;
    NavigationGroup = Navigation;
    ViewListGroup = ViewList;
    // Remembered so that the destructor deletes the menu only while this main menu is still the
    // current one; otherwise WindowMenu may point to something already deleted along with its
    // owner.
    MenuOwner = MainMenu;
}

void StandardWorkspaceGlyph::Cust_AddWindowMenuSizeCommands(HVFGroupMenuElement* Group)
{
    Group->AppendElement(HVFMakeCommandMenuItem<HVFRestoreCommandMessage, HVFRestoreCommandUpdateMessage>("&Restore"));
    Group->AppendElement(
        HVFMakeCommandMenuItem<HVFMaximizeCommandMessage, HVFMaximizeCommandUpdateMessage>("Ma&ximize"));
}

void StandardWorkspaceGlyph::Cust_AddWindowMenuNavigationCommands(HVFGroupMenuElement* Group)
{
    // The keys named after the tab are acted on in HandleDownKeyMessage, so a change of shortcut
    // has to be made in both places.
    Group->AppendElement(
        HVFMakeCommandMenuItem<HVFNextWorkspaceItemCommandMessage, HVFNextWorkspaceItemCommandUpdateMessage>(
            "&Next View\tF6"));
    Group->AppendElement(
        HVFMakeCommandMenuItem<HVFPreviousWorkspaceItemCommandMessage, HVFPreviousWorkspaceItemCommandUpdateMessage>(
            "&Previous View\tShift+F6"));
}

void StandardWorkspaceGlyph::Cust_AddWindowMenuItemCommands(HVFGroupMenuElement* /*Group*/)
{
}

void StandardWorkspaceGlyph::RefreshViewList()
{
    // This runs very often, so the titles are boiled down to a checksum and the entries are
    // rebuilt only when it differs. The item list order does not depend on which view is active,
    // so switching views neither renumbers nor rebuilds the entries.
    HVCRCHasher Hasher;
    for (HVReadOnlyIterator<WorkspaceItemGlyph*> It = GetItemIterator(Order_ItemList); It.IsValid(); It.Advance())
        Hasher.Add((*It)->Cust_GetTitle());
    if (Hasher.GetCRC() == TitleChecksum)
        return;
    TitleChecksum = Hasher.GetCRC();
    if (ViewListGroup == nullptr)
        return;
    // Relies on an entry taking itself out of the group when deleted; the next call then returns
    // the following entry, and null ends the loop.
    while (HVFMenuElement* Entry = ViewListGroup->GetFirstChild())
        delete Entry;
    int Number = 0;
    for (HVReadOnlyIterator<WorkspaceItemGlyph*> It = GetItemIterator(Order_ItemList); It.IsValid(); It.Advance())
    {
        HVStringStream Caption(64);
        // Two views titled "Map" and "Log" become "&1 Map" and "&2 Log". The count goes on past
        // nine, so the tenth view and those after it show their title alone.
        if (++Number <= NumberedViews)
            Caption << "&" << Number << " ";
        Caption << (*It)->Cust_GetTitle();
        // The messages carry a plain pointer to the view and do not keep it alive, hence the check
        // in HandleCommandMessage before a view is activated.
        ViewListGroup->AppendElement(std::make_unique<HVFStandardToggleTextMenuElement>(
            Caption, std::make_unique<HVFSelectWorkspaceItemToggleCommandMessage>(*It),
            std::make_unique<HVFSelectWorkspaceItemToggleCommandUpdateMessage>(*It)));
    }
}

bool StandardWorkspaceGlyph::IsItemOfThisWorkspace(WorkspaceItemGlyph* Item)
{
    // Only compares addresses and never reads through Item, so it may be given a pointer to a view
    // that has been deleted.
    for (HVReadOnlyIterator<WorkspaceItemGlyph*> It = GetItemIterator(Order_ItemList); It.IsValid(); It.Advance())
        if (*It == Item)
            return true;
    return false;
}
