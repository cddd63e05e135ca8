#include "lib/framework/HVF_MenuBarClicks.h"

#include "lib/framework/HVF_MenuWatch.h"

#include "lib/core/HV_Win32.h"

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<HVFMenuWatch> Watch;
// In the menu session under way, a button has gone up over a title of the bar.
bool ReleasedOverTitle = false;
// Escape has since closed the one menu open and left the keyboard on the bar.
bool BackOnBarByEscape = false;

bool IsOverTitle(HWND Owner, POINT Point)
{
    const HMENU Bar = ::GetMenu(Owner);
    return Bar and ::MenuItemFromPoint(Owner, Bar, Point) >= 0;
}

// The menus that show now: the thread's visible menu windows.
int CountOpenMenus()
{
    int Count = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND Window, LPARAM Counted) -> BOOL {
            char Class[16] = "";
            ::GetClassNameA(Window, Class, sizeof Class);
            if (std::strcmp(Class, "#32768") == 0 and ::IsWindowVisible(Window))
                ++*reinterpret_cast<int*>(Counted);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Count));
    return Count;
}

// The clicks and keys of an open menu, before its loop acts on them; true keeps the message from it.
bool FilterMenuMessage(const MSG& Message)
{
    switch (Message.message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A key of any other kind hands the bar on to the keyboard, as the system has it.
        BackOnBarByEscape = Message.wParam == VK_ESCAPE and ReleasedOverTitle and CountOpenMenus() == 1;
        return false;
    case WM_LBUTTONUP:
    {
        const bool OverTitle = IsOverTitle(HVFGetMenuOwner(Message), Message.pt);
        const bool Keep = BackOnBarByEscape and OverTitle;
        BackOnBarByEscape = false;
        ReleasedOverTitle = ReleasedOverTitle or OverTitle;
        return Keep;
    }
    default:
        return false;
    }
}

// Each menu session starts afresh.
void SeeWindowMessage(const HVFRawMessage& Raw, bool& /*Consumed*/)
{
    if (Raw.Message != WM_ENTERMENULOOP)
        return;
    ReleasedOverTitle = false;
    BackOnBarByEscape = false;
}

} // namespace

void HVFInstallMenuBarClicks()
{
    if (not Watch)
        Watch = std::make_unique<HVFMenuWatch>(HVFRawMessageHookCallback(&SeeWindowMessage), &FilterMenuMessage);
}

void HVFRemoveMenuBarClicks()
{
    Watch.reset();
    ReleasedOverTitle = false;
    BackOnBarByEscape = false;
}
