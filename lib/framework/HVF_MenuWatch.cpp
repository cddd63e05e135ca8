#include "lib/framework/HVF_MenuWatch.h"

#include <algorithm>
#include <vector>

namespace {

// One filter of the thread serves every watch, newest first; it is there while any watch is.
HHOOK MessageFilter = nullptr;
std::vector<HVFMenuMessageFilter> Filters;

LRESULT CALLBACK FilterMenuMessage(int Code, WPARAM WParam, LPARAM LParam)
{
    if (Code == MSGF_MENU)
    {
        const MSG& Message = *reinterpret_cast<const MSG*>(LParam);
        // A filter may end its watch while it runs: the copy keeps the walk sound.
        const std::vector<HVFMenuMessageFilter> Current(Filters.rbegin(), Filters.rend());
        for (HVFMenuMessageFilter Filter : Current)
            if (Filter(Message))
                return TRUE;
    }
    return ::CallNextHookEx(MessageFilter, Code, WParam, LParam);
}

} // namespace

HVFMenuWatch::HVFMenuWatch(const HVFRawMessageHookCallback& WindowMessages, HVFMenuMessageFilter aMenuMessages)
    : WindowHook(HVFInstallRawMessageHook(WindowMessages)), MenuMessages(aMenuMessages)
{
    Filters.push_back(MenuMessages);
    // Without the filter, the open menus keep the system's behaviour.
    if (not MessageFilter)
        MessageFilter = ::SetWindowsHookExA(WH_MSGFILTER, &FilterMenuMessage, nullptr, ::GetCurrentThreadId());
}

HVFMenuWatch::~HVFMenuWatch()
{
    HVFRemoveRawMessageHook(WindowHook);
    const auto Mine = std::find(Filters.rbegin(), Filters.rend(), MenuMessages);
    if (Mine != Filters.rend())
        Filters.erase(std::next(Mine).base());
    if (Filters.empty() and MessageFilter)
    {
        ::UnhookWindowsHookEx(MessageFilter);
        MessageFilter = nullptr;
    }
}

HWND HVFGetMenuOwner(const MSG& Message)
{
    GUITHREADINFO Thread{};
    Thread.cbSize = sizeof Thread;
    return ::GetGUIThreadInfo(::GetCurrentThreadId(), &Thread) and Thread.hwndMenuOwner ? Thread.hwndMenuOwner
                                                                                        : Message.hwnd;
}
