#include "lib/framework/HVF_MenuBarClicks.h"

#include "lib/gui/HVF_Hook.h"

#include "lib/core/HV_Win32.h"

#include <cstring>

namespace {

HHOOK MessageFilter = nullptr;
HVFHookID WindowHook = nullptr;
// In the menu session under way, a button has gone up over a title of the bar.
bool ReleasedOverTitle = false;
// Escape has since closed the one menu open and left the keyboard on the bar.
bool BackOnBarByEscape = false;

// The window whose menu is open.
HWND MenuOwner(const MSG& Message)
{
    GUITHREADINFO Thread{};
    Thread.cbSize = sizeof Thread;
    return ::GetGUIThreadInfo(::GetCurrentThreadId(), &Thread) and Thread.hwndMenuOwner ? Thread.hwndMenuOwner
                                                                                        : Message.hwnd;
}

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

// The clicks and keys of an open menu, before its loop acts on them.
LRESULT CALLBACK FilterMenuMessage(int Code, WPARAM WParam, LPARAM LParam)
{
    const auto* Message = reinterpret_cast<const MSG*>(LParam);
    if (Code == MSGF_MENU)
        switch (Message->message)
        {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // A key of any other kind hands the bar on to the keyboard, as the system has it.
            BackOnBarByEscape = Message->wParam == VK_ESCAPE and ReleasedOverTitle and CountOpenMenus() == 1;
            break;
        case WM_LBUTTONUP:
        {
            const bool OverTitle = IsOverTitle(MenuOwner(*Message), Message->pt);
            const bool Keep = BackOnBarByEscape and OverTitle;
            BackOnBarByEscape = false;
            if (Keep)
                return TRUE;
            ReleasedOverTitle = ReleasedOverTitle or OverTitle;
            break;
        }
        default:
            break;
        }
    return ::CallNextHookEx(MessageFilter, Code, WParam, LParam);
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
    if (WindowHook)
        return;
    WindowHook = HVFInstallRawMessageHook(HVFRawMessageHookCallback(&SeeWindowMessage));
    // Without the filter, clicks after Escape keep the system's behaviour.
    MessageFilter = ::SetWindowsHookExA(WH_MSGFILTER, &FilterMenuMessage, nullptr, ::GetCurrentThreadId());
}

void HVFRemoveMenuBarClicks()
{
    if (not WindowHook)
        return;
    HVFRemoveRawMessageHook(WindowHook);
    WindowHook = nullptr;
    if (MessageFilter)
        ::UnhookWindowsHookEx(MessageFilter);
    MessageFilter = nullptr;
    ReleasedOverTitle = false;
    BackOnBarByEscape = false;
}
