#include "lib/core/HVLOW_LibraryProcedure.h"

#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_String.h"

FARPROC HVLOW_GetLibraryProcedure(const char* LibraryName, const char* ProcedureName)
{
    // From the system folder only: a file of that name in the folder of a user's case must not be loaded instead.
    HMODULE Library = ::LoadLibraryExA(LibraryName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (Library == nullptr)
    {
        const HVString Message = HVString("The system library ") + LibraryName + " could not be loaded.";
        HVLOW_WIN_ReportAPIFunctionFailure(ProcedureName, Message.GetChars(), 0);
    }
    FARPROC Procedure = ::GetProcAddress(Library, ProcedureName);
    if (Procedure == nullptr)
    {
        const HVString Message = HVString("The system library ") + LibraryName + " has no procedure " +
                                 ProcedureName + ".";
        HVLOW_WIN_ReportAPIFunctionFailure(ProcedureName, Message.GetChars(), 0);
    }
    return Procedure;
}
