// A menu: an element tree (HVF_MenuElements.h) and the native menu bar built from it. The main window's menu
// keeps the checksum of the tree it last installed and rebuilds the bar only when the tree's content changed; the
// enabled and checked states never enter it, since they are set as each popup opens. When only what some menus of
// the bar hold changed, just their popups are built again and the bar is drawn anew, which places their titles again:
// a new bar makes the window lay out and paint its frame and client area anew, which costs far more.
#pragma once

#include "lib/framework/HVF_MenuElements.h"

#include <cstdint>
#include <memory>
#include <vector>

class HVFWindow;

class HVFMenu
{
public:
    HVFMenu() = default;
    HVFMenu(const HVFMenu&) = delete;
    HVFMenu& operator=(const HVFMenu&) = delete;
    // Deletes the tree.
    virtual ~HVFMenu();
    // Fills a new, empty root.
    virtual void BuildMenu(HVFRootGroupMenuElement* Root) = 0;

    // Replaces the tree by a new root without target, filled by BuildMenu.
    void RebuildElementTree();
    // A new native menu bar showing the tree.
    HMENU CreateNativeMenu();
    HVFRootGroupMenuElement* GetRoot() const { return Root.get(); }

private:
    std::unique_ptr<HVFRootGroupMenuElement> Root;
};

// The menu bar of a window.
class HVFMainMenu : public HVFMenu
{
public:
    explicit HVFMainMenu(HVFWindow* anAssociatedWindow);
    ~HVFMainMenu() override;
    void SetAssociatedWindow(HVFWindow* aWindow) { AssociatedWindow = aWindow; }
    HVFWindow* GetAssociatedWindow() const { return AssociatedWindow; }
    // Replaces the window's native menu by one built now ("AssociatedWindow").
    void InstallNativeMenu();
    // Installs the native menu again when the tree's checksum differs from the installed one's.
    void RefreshIfChanged();
    // The same as the system opens a menu of the bar: the system holds the bar already, so it keeps its handle and
    // takes the tree's items in place of its own.
    void RefreshAsMenuOpens();

    // The bar without what its menus hold, and each menu of it with the checksum of its content.
    struct BarOutline
    {
        struct Menu
        {
            HVFSubmenuParentMenuElement* Element;
            HMENU Popup; // null when the menu held nothing and so is not on the bar
            uint32_t ContentChecksum;
        };
        uint32_t Checksum = 0;
        std::vector<Menu> Menus;
    };

private:
    // Builds again the popups whose content changed, when the bar itself stays as it is; false when the bar would
    // change, which takes a new one.
    bool RebuildChangedPopups();
    // Notes the tree as the one the bar shows now.
    void NoteInstalled();

    HVFWindow* AssociatedWindow;
    unsigned long InstalledChecksum = 0;
    BarOutline InstalledOutline;
};

// Parts of the menu tree that follow the program's state (the open views, the model's reports) are brought up to
// date by their modules at idle moments. A module registers that update here as well, under an owner key: it runs
// as the system opens a menu of the bar, so that a menu opened before the next idle moment (keys typed ahead of the
// program) shows the state as it is. Owners remove theirs as they go.
void HVFAddMenuContentUpdate(const Functor0& Update, const void* Owner);
void HVFRemoveMenuContentUpdates(const void* Owner);

// WM_INITMENU of Bar: when it is the bar of a main menu's window, the registered content updates run and the main
// menu brings the bar up to date (RefreshAsMenuOpens). Other menus are left alone.
void HVFRefreshMenuBarAsItOpens(HMENU Bar);

// Appends an element as the last child of the main menu's bar, set while the main menu exists: modules that add
// a whole menu of their own reach the main menu through it without linking to it. Null when there is none.
extern void (*HVFAddToMenuBarHook)(std::unique_ptr<HVFMenuElement> NewElement);
