#include "lib/framework/HVF_Menu.h"

#include "lib/gui/HVF_Window.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"

#include <memory>

void (*HVFAddToMenuBarHook)(std::unique_ptr<HVFMenuElement> NewElement) = nullptr;

namespace {

void AddSubtreeToChecksum(HVFMenuElement* Element, HVCRCHasher& Hasher)
{
    Element->AddToChecksum(Hasher);
    for (HVFMenuElement* Child = Element->GetFirstChild(); Child; Child = Child->GetNextSibling())
        AddSubtreeToChecksum(Child, Hasher);
}

} // namespace

uint32_t HVFComputeMenuChecksum(HVFMenuElement* Root)
{
    HVCRCHasher Hasher;
    if (Root)
        AddSubtreeToChecksum(Root, Hasher);
    return Hasher.GetCRC();
}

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
    InstalledChecksum = HVFComputeMenuChecksum(GetRoot());
}

void HVFMainMenu::RefreshIfChanged()
{
    if (HVFComputeMenuChecksum(GetRoot()) != InstalledChecksum)
        InstallNativeMenu();
}
