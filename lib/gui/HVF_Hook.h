// Message hooks let a piece of the program see messages before anybody else, without being part of the tree that
// receives them. Drags, drop-downs, tooltips and the what's-this help mode install them for the time of a modal
// interaction. There are two chains, both global to the program, each with the newest hook first:
//
// - standard hooks see every library message as Glyph::Dispatch starts it, before any router; a hook that marks
//   the message handled stops it there;
// - raw hooks see every Win32 message of every library window first thing in the window procedure; a hook that
//   sets the consumed flag keeps the message from the window.
//
// Hooks are installed in groups: the first hook of a group is its own group id, later ones name the id returned
// by the first, and removing an id removes the whole group. A hook may install or remove hooks, and dispatch
// messages, while it runs; at most eight passes over one chain may be nested.
#pragma once

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_Win32.h"

class HVFMessage;

using HVFHookID = const void*;

// A Win32 message as the window procedure received it.
struct HVFRawMessage
{
    HWND WindowHandle;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
};

using HVFStandardMessageHookCallback = HVFunctor<void(HVFMessage&)>;
// Sets the flag to keep the message from its window; every raw hook sees the same flag.
using HVFRawMessageHookCallback = HVFunctor<void(const HVFRawMessage&, bool&)>;

// Puts a hook at the head of the chain, in the group HookID or, when HookID is null, in a new group; returns the
// group's id.
HVFHookID HVFInstallStandardMessageHook(const HVFStandardMessageHookCallback& Callback, HVFHookID HookID = nullptr);
// Removes every hook of the group; nothing when it has none.
void HVFRemoveStandardMessageHook(HVFHookID HookID);
// Calls the hooks from the newest to the oldest until one handles the message. Exceptions of hooks pass on.
void HVFRunStandardMessageHooks(HVFMessage& Message);

HVFHookID HVFInstallRawMessageHook(const HVFRawMessageHookCallback& Callback, HVFHookID RawHookID = nullptr);
void HVFRemoveRawMessageHook(HVFHookID RawHookID);
bool HVFAnyRawMessageHooks();
// Calls every hook, newest first; true when the consumed flag was set after any of them.
bool HVFRunRawMessageHooks(const HVFRawMessage& Message);

// Frees every hook of both chains, as the program ends.
void HVFFreeMessageHooks();

// Whether a Win32 message shows the user turning away from a modal interaction that a raw hook runs: a system key,
// the focus or the activation going elsewhere, a menu opening, or a press on a window's frame. Drags, the what's-
// this help mode and tooltips end on these, each with a few messages of its own.
bool HVFIsModeEndingMessage(UINT Message);
