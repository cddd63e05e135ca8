// Wrapper of the SHELL32 call that the system makes; the library loads at its first call (HVLOW_LibraryProcedure.h).
#pragma once

#include "lib/core/HV_Win32.h"

#include <shellapi.h>

#undef ShellExecute

namespace HVLOW_SHELLAPI {

// Fails when the returned instance value, taken as unsigned, is 32 or less (the shell's error codes).
HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       INT nShowCmd);

} // namespace HVLOW_SHELLAPI
