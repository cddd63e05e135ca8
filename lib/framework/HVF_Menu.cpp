#include "lib/framework/HVF_Menu.h"

#include "lib/gui/HVF_UncaughtException.h"
#include "lib/gui/HVF_Window.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

void (*HVFAddToMenuBarHook)(std::unique_ptr<HVFMenuElement> NewElement) = nullptr;

namespace {

// The main menus alive, for the system's notice that a bar is about to open a menu.
std::vector<HVFMainMenu*>& LiveMainMenus()
{
    static std::vector<HVFMainMenu*> Menus;
    return Menus;
}

struct MenuContentUpdate
{
    Functor0 Update;
    const void* Owner;
};

std::vector<MenuContentUpdate>& MenuContentUpdates()
{
    static std::vector<MenuContentUpdate> Updates;
    return Updates;
}

void RunMenuContentUpdates()
{
    // A copy: an update may register or remove others.
    const std::vector<MenuContentUpdate> Updates = MenuContentUpdates();
    for (const MenuContentUpdate& Entry : Updates)
    {
        try
        {
            Entry.Update();
        }
        catch (...)
        {
            // The menu opens all the same, showing the part as it was.
            HVFReportUncaughtException("RunMenuContentUpdates");
        }
    }
}

// The menus of the bar are the submenus reached from the root through groups only.
void AddToOutline(HVFMenuElement* Element, HVCRCHasher& Hasher, HVFMainMenu::BarOutline& Outline)
{
    Element->AddToChecksum(Hasher);
    if (auto* Submenu = dynamic_cast<HVFSubmenuParentMenuElement*>(Element))
    {
        Outline.Menus.push_back({Submenu, Submenu->GetMenuHandle(), HVFComputeMenuContentChecksum(Submenu)});
        return;
    }
    for (HVFMenuElement* Child = Element->GetFirstChild(); Child; Child = Child->GetNextSibling())
        AddToOutline(Child, Hasher, Outline);
}

HVFMainMenu::BarOutline GetOutline(HVFMenuElement* Root)
{
    HVFMainMenu::BarOutline Outline;
    HVCRCHasher Hasher;
    if (Root)
        AddToOutline(Root, Hasher, Outline);
    Outline.Checksum = Hasher.GetCRC();
    return Outline;
}

// The position of the item that opens the popup, or -1.
int FindPopupPosition(HMENU Bar, HMENU Popup)
{
    const int Count = HVLOW_WINUSER::GetMenuItemCount(Bar);
    for (int Position = 0; Position < Count; ++Position)
        if (HVLOW_WINUSER::GetSubMenu(Bar, Position) == Popup)
            return Position;
    return -1;
}

} // namespace

HVFMenu::~HVFMenu() = default;

void HVFMenu::RebuildElementTree()
{
    // The old tree goes first, so that the new one gets its command IDs back.
    Root.reset();
    Root = std::make_unique<HVFRootGroupMenuElement>(nullptr);
    BuildMenu(Root.get());
}

HMENU HVFMenu::CreateNativeMenu()
{
    const HMENU MenuBar = HVLOW_WINUSER::CreateMenu();
    if (Root)
        Root->AppendToNativeMenu(MenuBar);
    return MenuBar;
}

HVFMainMenu::HVFMainMenu(HVFWindow* anAssociatedWindow) : AssociatedWindow(anAssociatedWindow)
{
    LiveMainMenus().push_back(this);
}

HVFMainMenu::~HVFMainMenu()
{
    std::vector<HVFMainMenu*>& Menus = LiveMainMenus();
    Menus.erase(std::remove(Menus.begin(), Menus.end(), this), Menus.end());
}

void HVFMainMenu::InstallNativeMenu()
{
    HVAssert(AssociatedWindow);
    if (not AssociatedWindow)
        return;
    const HWND Window = AssociatedWindow->GetWindowHandle();
    const HMENU Old = HVLOW_WINUSER::GetMenu(Window);
    // The new bar replaces the old one in one step, so the window's frame changes once.
    HVLOW_WINUSER::SetMenu(Window, CreateNativeMenu());
    if (Old)
        HVLOW_WINUSER::DestroyMenu(Old);
    NoteInstalled();
}

void HVFMainMenu::NoteInstalled()
{
    InstalledChecksum = HVFComputeMenuChecksum(GetRoot());
    InstalledOutline = GetOutline(GetRoot());
}

void HVFMainMenu::RefreshIfChanged()
{
    const uint32_t Checksum = HVFComputeMenuChecksum(GetRoot());
    if (Checksum == InstalledChecksum)
        return;
    if (RebuildChangedPopups())
        InstalledChecksum = Checksum;
    else
        InstallNativeMenu();
}

void HVFMainMenu::RefreshAsMenuOpens()
{
    const uint32_t Checksum = HVFComputeMenuChecksum(GetRoot());
    if (Checksum == InstalledChecksum or not AssociatedWindow)
        return;
    if (RebuildChangedPopups())
    {
        InstalledChecksum = Checksum;
        return;
    }
    // A new bar would leave the system's menu loop with a destroyed one: the bar takes the new items instead.
    const HWND Window = AssociatedWindow->GetWindowHandle();
    const HMENU Bar = HVLOW_WINUSER::GetMenu(Window);
    // Deleting an item destroys its popup; the submenus' elements build theirs anew.
    while (HVLOW_WINUSER::GetMenuItemCount(Bar) > 0)
        HVLOW_WINUSER::DeleteMenu(Bar, 0, MF_BYPOSITION);
    if (GetRoot())
        GetRoot()->AppendToNativeMenu(Bar);
    HVLOW_WINUSER::DrawMenuBar(Window);
    NoteInstalled();
}

bool HVFMainMenu::RebuildChangedPopups()
{
    if (not AssociatedWindow)
        return false;
    const HMENU Bar = HVLOW_WINUSER::GetMenu(AssociatedWindow->GetWindowHandle());
    BarOutline Outline = GetOutline(GetRoot());
    if (not Bar or Outline.Checksum != InstalledOutline.Checksum or
        Outline.Menus.size() != InstalledOutline.Menus.size())
        return false;
    // The same menus, each still holding the popup it was installed with (a menu made anew has none yet).
    for (size_t Index = 0; Index < Outline.Menus.size(); ++Index)
    {
        const BarOutline::Menu& Installed = InstalledOutline.Menus[Index];
        if (Outline.Menus[Index].Element != Installed.Element or Outline.Menus[Index].Popup != Installed.Popup)
            return false;
        // A menu that held nothing is not on the bar: given items, it needs a place there.
        if (not Installed.Popup and Outline.Menus[Index].ContentChecksum != Installed.ContentChecksum)
            return false;
    }
    for (size_t Index = 0; Index < Outline.Menus.size(); ++Index)
    {
        BarOutline::Menu& Menu = Outline.Menus[Index];
        if (Menu.ContentChecksum == InstalledOutline.Menus[Index].ContentChecksum)
            continue;
        const int Position = FindPopupPosition(Bar, Menu.Popup);
        if (Position < 0)
            return false;
        // A menu left empty leaves the bar. The popups rebuilt so far stay: the new bar builds them again.
        Menu.Popup = Menu.Element->BuildPopup();
        if (not Menu.Popup)
            return false;
        // Deleting the item destroys the old popup.
        HVLOW_WINUSER::DeleteMenu(Bar, static_cast<UINT>(Position), MF_BYPOSITION);
        HVLOW_WINUSER::InsertMenu(Bar, static_cast<UINT>(Position), MF_BYPOSITION | MF_POPUP | MF_STRING,
                                  reinterpret_cast<UINT_PTR>(Menu.Popup), Menu.Element->GetText().GetChars());
    }
    // The system places the titles of a bar only when it is drawn: until then an item put in anew has no place on
    // it, so a click on its title finds nothing and its menu opens at the window's corner.
    HVLOW_WINUSER::DrawMenuBar(AssociatedWindow->GetWindowHandle());
    InstalledOutline = std::move(Outline);
    return true;
}

void HVFAddMenuContentUpdate(const Functor0& Update, const void* Owner)
{
    MenuContentUpdates().push_back({Update, Owner});
}

void HVFRemoveMenuContentUpdates(const void* Owner)
{
    std::vector<MenuContentUpdate>& Updates = MenuContentUpdates();
    Updates.erase(std::remove_if(Updates.begin(), Updates.end(),
                                 [Owner](const MenuContentUpdate& Entry) { return Entry.Owner == Owner; }),
                  Updates.end());
}

void HVFRefreshMenuBarAsItOpens(HMENU Bar)
{
    if (not Bar)
        return;
    for (HVFMainMenu* Menu : LiveMainMenus())
    {
        HVFWindow* Window = Menu->GetAssociatedWindow();
        if (Window and Window->GetWindowHandle() and HVLOW_WINUSER::GetMenu(Window->GetWindowHandle()) == Bar)
        {
            RunMenuContentUpdates();
            Menu->RefreshAsMenuOpens();
            return;
        }
    }
}
