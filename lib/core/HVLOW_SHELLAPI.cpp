/*
 * Passes two shell calls on to procedures looked up at their first use. ShellExecute has its
 * result checked, while CommandLineToArgvW returns its result unchecked.
 */
#include "lib/core/HVLOW_SHELLAPI.h"

#include "lib/core/HVLOW_LibraryProcedure.h"
#include "lib/core/HVLOW_WIN_Check.h"

#include <cstdint>

namespace {

constexpr const char* ShellLibrary = "shell32.dll";
HVLOW_LibraryProcedure<decltype(::ShellExecuteA)> ShellExecuteProcedure(ShellLibrary, "ShellExecuteA");
HVLOW_LibraryProcedure<decltype(::CommandLineToArgvW)> CommandLineToArgvWProcedure(ShellLibrary,
                                                                                   "CommandLineToArgvW");

} // namespace

namespace HVLOW_SHELLAPI {

HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       INT nShowCmd)
{
    HINSTANCE Result = ShellExecuteProcedure()(hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
    // Success is a value above 32; the HINSTANCE is just a number here, not a module handle.
    return HVLOW_WIN_Check::Check(Result, reinterpret_cast<uintptr_t>(Result) <= 32, "ShellExecute");
}

LPWSTR* CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs)
{
    // Null on failure; otherwise the caller releases the array with LocalFree.
    return CommandLineToArgvWProcedure()(lpCmdLine, pNumArgs);
}

} // namespace HVLOW_SHELLAPI
