/*
 * Keeps one process-wide map from numbers to callbacks, so a key must be removed before it can be
 * registered again.
 */
#include "language/runtime/TAM_SystemHooks.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Map.h"

namespace
{
// Created on first use, so that registrations from static initialisers find it.
HVMap<long, TAMSystemHookCallback>& GetHookCallbacks()
{
    static HVMap<long, TAMSystemHookCallback> HookCallbacks(23);
    return HookCallbacks;
}
}

void TAMRegisterSystemHook(long Key, TAMSystemHookCallback Callback)
{
    HVAssert(!GetHookCallbacks().ContainsKey(Key));
    GetHookCallbacks().Insert(Key, Callback);
}

void TAMUnregisterSystemHook(long Key)
{
    if (GetHookCallbacks().ContainsKey(Key))
        GetHookCallbacks().Remove(Key);
}

TAMSystemHookCallback TAMFindSystemHook(long Key)
{
    // Null is the answer for a key without a callback, so callers must test the result before
    // calling it.
    TAMSystemHookCallback Callback = nullptr;
    GetHookCallbacks().Lookup(Key, Callback);
    return Callback;
}
