// Wrappers of the SHELL32 calls that the system makes; the library loads at the first call of one of them
// (HVLOW_LibraryProcedure.h).
#pragma once

#include "lib/core/HV_Win32.h"

#include <shellapi.h>

#undef ShellExecute

namespace HVLOW_SHELLAPI {

// Fails when the returned instance value, taken as unsigned, is 32 or less (the shell's error codes).
HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       INT nShowCmd);

// Unchecked pass-through: the words of a wide command line by the rules of the C run-time's argv, in one block to
// give back with LocalFree; null when it fails.
LPWSTR* CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs);

} // namespace HVLOW_SHELLAPI
