// The system-hook table: numbered callbacks that the host and the language's own modules register, through which
// TAM code reads and sets values of the system it runs in (user level, caching level, report level ...).
#pragma once

using TAMSystemHookCallback = long (*)(long Value);

// Enters Callback under Key; asserts that Key is new.
void TAMRegisterSystemHook(long Key, TAMSystemHookCallback Callback);
// Removes the callback of Key, if any (used when a module shuts down, and by tests).
void TAMUnregisterSystemHook(long Key);
// The callback registered under Key, or null.
TAMSystemHookCallback TAMFindSystemHook(long Key);
