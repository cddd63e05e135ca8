// Procedures of the system libraries that the program needs only on a user's command: the common dialogs, the
// shell and the print spooler. They are looked up at their first call instead of being imported, so that starting
// the program does not load those libraries (and the ones they load in turn), which under wine took a large share
// of the start-up.
#pragma once

#include "lib/core/HV_Win32.h"

// The procedure ProcedureName of the system library LibraryName, loaded from the system folder. A library
// or procedure that cannot be found is reported as a failure of the procedure (HVLOW_WIN_ReportAPIFunctionFailure).
FARPROC HVLOW_GetLibraryProcedure(const char* LibraryName, const char* ProcedureName);

// A procedure looked up at its first call and kept: with
//     HVLOW_LibraryProcedure<decltype(::ShellExecuteA)> ShellExecuteProcedure("shell32.dll", "ShellExecuteA");
// ShellExecuteProcedure()(...) calls it. Constant-initialised, so usable from any static initialiser.
template <class Procedure> class HVLOW_LibraryProcedure
{
public:
    constexpr HVLOW_LibraryProcedure(const char* aLibraryName, const char* aProcedureName)
        : LibraryName(aLibraryName), ProcedureName(aProcedureName)
    {
    }
    Procedure* operator()()
    {
        if (not Found)
            Found = reinterpret_cast<Procedure*>(
                reinterpret_cast<void*>(HVLOW_GetLibraryProcedure(LibraryName, ProcedureName)));
        return Found;
    }

private:
    const char* LibraryName;
    const char* ProcedureName;
    Procedure* Found = nullptr;
};
