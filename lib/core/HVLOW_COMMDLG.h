// Wrappers of the COMDLG32 common dialogs that the system uses. The library loads at the first call of one of them
// (HVLOW_LibraryProcedure.h).
#pragma once

#include "lib/core/HV_Win32.h"

#include <commdlg.h>

#undef PageSetupDlg
#undef PrintDlg

namespace HVLOW_COMMDLG {

// Both return the dialog's result. A zero result without an extended error means the user cancelled and is simply
// returned; a zero result with one (for example no printer installed) is reported as a failure of the function,
// with a message that says what went wrong and names the extended error code.
BOOL PageSetupDlg(LPPAGESETUPDLGA lppsd);
BOOL PrintDlg(LPPRINTDLGA lppd);

// Unchecked pass-throughs: the file dialogs tell cancel from failure through CommDlgExtendedError. They are the
// wide forms: the 8-bit ones map a chosen name's characters that the code page lacks to others, which name
// another file (HV_CodePageNames.h).
DWORD CommDlgExtendedError();
BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn);

} // namespace HVLOW_COMMDLG
