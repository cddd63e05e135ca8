/*
 * Runs the system's common dialogs through procedures that are looked up at their first use. The
 * two printing dialogs go through RunDialog, which asks for the extended error after a zero result
 * and hands a nonzero code to ReportDialogFailure. The file dialogs and the extended error query
 * are passed straight on, so their callers judge the result themselves. The extended error
 * describes the latest common dialog call, so it has to be read before another dialog runs.
 */
#include "lib/core/HVLOW_COMMDLG.h"

#include "lib/core/HVLOW_LibraryProcedure.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_String.h"

#include <cderr.h>
#include <cstdio>

namespace {

constexpr const char* CommonDialogsLibrary = "comdlg32.dll";
// decltype takes just the signature from the system header, so calls are type checked without a
// link to the library.
HVLOW_LibraryProcedure<decltype(::CommDlgExtendedError)> CommDlgExtendedErrorProcedure(CommonDialogsLibrary,
                                                                                       "CommDlgExtendedError");
HVLOW_LibraryProcedure<decltype(::GetOpenFileNameW)> GetOpenFileNameProcedure(CommonDialogsLibrary,
                                                                              "GetOpenFileNameW");
HVLOW_LibraryProcedure<decltype(::GetSaveFileNameW)> GetSaveFileNameProcedure(CommonDialogsLibrary,
                                                                              "GetSaveFileNameW");
// The A belongs to the exported name: GetProcAddress needs the exact spelling and knows nothing of
// the header's macros.
HVLOW_LibraryProcedure<decltype(::PageSetupDlgA)> PageSetupDlgProcedure(CommonDialogsLibrary, "PageSetupDlgA");
HVLOW_LibraryProcedure<decltype(::PrintDlgA)> PrintDlgProcedure(CommonDialogsLibrary, "PrintDlgA");

// What an extended error of the printing dialogs means to the user. The printer codes are the ones a real machine
// produces (no printer, a broken driver); the others are faults of the program or of the system.
const char* ExtendedErrorDescription(DWORD Code)
{
    switch (Code)
    {
    case PDERR_NODEVICES:
    case PDERR_NODEFAULTPRN:
        return "No printer is installed, or none is chosen as the default printer.";
    case PDERR_PRINTERNOTFOUND:
        return "The chosen printer could not be found.";
    case PDERR_LOADDRVFAILURE:
    case PDERR_SETUPFAILURE:
        return "The printer driver could not be loaded.";
    case PDERR_GETDEVMODEFAIL:
    case PDERR_CREATEICFAILURE:
        return "The printer driver could not set up the printer.";
    case PDERR_RETDEFFAILURE:
    case PDERR_DNDMMISMATCH:
    case PDERR_PARSEFAILURE:
    case PDERR_DEFAULTDIFFERENT:
        return "The printer settings passed to the dialog are not valid.";
    case CDERR_MEMALLOCFAILURE:
    case CDERR_MEMLOCKFAILURE:
        return "There is not enough memory to show the dialog.";
    default:
        return "The dialog could not be shown.";
    }
}

// Reports a failed dialog under FunctionName, with the description and the code of its extended error.
void ReportDialogFailure(const char* FunctionName, DWORD Code)
{
    // With eight hexadecimal digits the text takes 33 characters and the terminator. Shorter codes
    // are padded to four digits: 9 gives 0x0009.
    char CodeText[48];
    std::snprintf(CodeText, sizeof CodeText, " (common dialog error 0x%04lX)", static_cast<unsigned long>(Code));
    HVString Message = HVString(ExtendedErrorDescription(Code)) + CodeText;
    HVLOW_WIN_ReportAPIFunctionFailure(FunctionName, Message.GetChars(), 0);
}

// Run is looked up before this is entered, so a missing library or procedure is reported earlier,
// under its exported name instead of FunctionName.
template <class Dialog, class Arguments> BOOL RunDialog(Dialog Run, Arguments* lpArguments, const char* FunctionName)
{
    BOOL Result = Run(lpArguments);
    if (Result == 0)
    {
        DWORD Code = HVLOW_COMMDLG::CommDlgExtendedError();
        if (Code != 0)
            ReportDialogFailure(FunctionName, Code);
    }
    return Result;
}

} // namespace

namespace HVLOW_COMMDLG {

BOOL PageSetupDlg(LPPAGESETUPDLGA lppsd) { return RunDialog(PageSetupDlgProcedure(), lppsd, "PageSetupDlg"); }

BOOL PrintDlg(LPPRINTDLGA lppd) { return RunDialog(PrintDlgProcedure(), lppd, "PrintDlg"); }

DWORD CommDlgExtendedError() { return CommDlgExtendedErrorProcedure()(); }

BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn) { return GetOpenFileNameProcedure()(lpofn); }

BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn) { return GetSaveFileNameProcedure()(lpofn); }

} // namespace HVLOW_COMMDLG
