// What a piece of the program that mends the system's menus sees of them: the Win32 messages its windows receive
// (through a raw message hook) and the clicks and keys of an open menu, which reach the menu's own message loop and
// which a message filter of the thread sees first. The menu watches of the main menu (shared access keys, clicks on
// the bar after Escape) each hold one for as long as they are installed.
#pragma once

#include "lib/gui/HVF_Hook.h"

#include "lib/core/HV_Win32.h"

// Sees a message of an open menu before the menu does; true keeps it from the menu.
using HVFMenuMessageFilter = bool (*)(const MSG& Message);

class HVFMenuWatch
{
public:
    HVFMenuWatch(const HVFRawMessageHookCallback& WindowMessages, HVFMenuMessageFilter MenuMessages);
    ~HVFMenuWatch();
    HVFMenuWatch(const HVFMenuWatch&) = delete;
    HVFMenuWatch& operator=(const HVFMenuWatch&) = delete;

private:
    HVFHookID WindowHook;
    HVFMenuMessageFilter MenuMessages;
};

// The window whose menu is open: the thread's menu owner, else the window the message went to.
HWND HVFGetMenuOwner(const MSG& Message);
