// The main of every test program: no message box may ever block a run, so failed assertions throw (and fail the
// running test), error reports only go to the debug log, and the program's instance handle is set as the Windows
// entry point would set it.
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    HVSetBadAssertMode(3);
    WatchFailedAssertions();
    HVSetReportErrorFunction(HVLogReport);
    HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
