// The standard workspace: the application's workspace, one overlapped pane (HVF_OverlappedWorkspacePaneGlyph.h)
// inside an edge container, a "&Window" menu on the main menu bar with the size commands, the navigation commands
// and one entry per open view, the keys F6 and Shift+F6 to step through the views, and the pane's maximized state
// remembered in the configuration folder "HVFStandardWorkspaceConfiguration" (the first run starts maximized).
//
// The view list of the menu follows the views at every idle step: it is rebuilt whenever the titles of the views,
// in the order they were added, change. Without a main menu the workspace works the same, without a menu.
#pragma once

#include "lib/framework/HVF_WorkspaceGlyph.h"

#include <cstdint>

class EdgeContainerGlyph;
class HVFGroupMenuElement;
class HVFMenu;
class HVFSubmenuParentMenuElement;
class OverlappedWorkspacePaneGlyph;

class StandardWorkspaceGlyph : public WorkspaceGlyph
{
public:
    // No pane and no menu until initialized and installed.
    StandardWorkspaceGlyph() = default;
    // Cancels the idle refresh; takes the "&Window" menu off the main menu.
    ~StandardWorkspaceGlyph() override;

    // Makes the pane with its remembered maximized state and queues the idle refresh of the view list.
    void Initialize() override;
    // Next, previous and the views of the menu.
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    // F6 and Shift+F6, on the way back up, so that a focused control that uses F6 comes first.
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    // Builds the "&Window" menu.
    void Cust_InstalledAsClient() override;
    // Stores the maximized state.
    void Cust_SaveUserConfiguration() override;
    // Items of pane kind 0 and 1 go to the pane.
    void AddItem(WorkspaceItemGlyph* Item) override;
    // The one pane, for all three.
    WorkspacePaneGlyph* GetActivePane() override;
    WorkspacePaneGlyph* GetNextPane() override;
    WorkspacePaneGlyph* GetPreviousPane() override;
    HVReadOnlyIterator<WorkspacePaneGlyph*> GetPaneIterator() override;

    void BuildWindowMenu();
    // "&Restore" and "Ma&ximize".
    virtual void Cust_AddWindowMenuSizeCommands(HVFGroupMenuElement* Group);
    // "&Next View\tF6" and "&Previous View\tShift+F6".
    virtual void Cust_AddWindowMenuNavigationCommands(HVFGroupMenuElement* Group);
    // Nothing: the idle refresh fills the view list.
    virtual void Cust_AddWindowMenuItemCommands(HVFGroupMenuElement* Group);

    OverlappedWorkspacePaneGlyph* GetPane() const { return Pane; }
    // Null without a main menu, and until installed.
    HVFSubmenuParentMenuElement* GetWindowMenu() const { return WindowMenu; }
    // The idle refresh of the view list: rebuilt when the titles changed.
    void RefreshViewList();

private:
    bool IsItemOfThisWorkspace(WorkspaceItemGlyph* Item);

    EdgeContainerGlyph* Edges = nullptr;
    OverlappedWorkspacePaneGlyph* Pane = nullptr;
    HVFSubmenuParentMenuElement* WindowMenu = nullptr;
    HVFGroupMenuElement* SizeGroup = nullptr;
    HVFGroupMenuElement* NavigationGroup = nullptr;
    HVFGroupMenuElement* ViewListGroup = nullptr;
    uint32_t TitleChecksum = 0;
    // The main menu that holds the "&Window" menu.
    HVFMenu* MenuOwner = nullptr;
};
