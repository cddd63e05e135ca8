// The main of every test program: no message box may ever block a run, so failed assertions throw (and fail the
// running test), error reports only go to the debug log, and the program's instance handle is set as the Windows
// entry point would set it.
//
// Besides GoogleTest's own flags it takes --leave_out=PATTERNS, tests left out of this run on top of any filter given
// (as GoogleTest filters name them, separated by ':'). A run that skips a test and fails none exits with
// WORKBENCH_SKIPPED_TESTS_EXIT_CODE, which ctest counts as skipped, not passed; it names the skipped tests last.
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Adds the patterns to the negative part of GoogleTest's filter.
void LeaveOut(const std::string& Patterns)
{
    std::string Filter = GTEST_FLAG_GET(filter);
    Filter += Filter.find('-') == std::string::npos ? "-" : ":";
    GTEST_FLAG_SET(filter, Filter + Patterns);
}

// Takes --leave_out=PATTERNS out of the arguments that GoogleTest left.
void ApplyLeaveOut(int& argc, char** argv)
{
    const char* const Flag = "--leave_out=";
    int Kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], Flag, std::strlen(Flag)) == 0)
            LeaveOut(argv[i] + std::strlen(Flag));
        else
            argv[Kept++] = argv[i];
    }
    argc = Kept;
}

void PrintSkippedTests(const ::testing::UnitTest& Run)
{
    std::printf("\n%d test%s skipped:\n", Run.skipped_test_count(), Run.skipped_test_count() == 1 ? "" : "s");
    for (int i = 0; i < Run.total_test_suite_count(); ++i)
    {
        const ::testing::TestSuite& Suite = *Run.GetTestSuite(i);
        for (int j = 0; j < Suite.total_test_count(); ++j)
        {
            const ::testing::TestInfo& Test = *Suite.GetTestInfo(j);
            const ::testing::TestResult& Result = *Test.result();
            if (not Result.Skipped())
                continue;
            std::string Reason;
            for (int k = 0; k < Result.total_part_count(); ++k)
                if (Result.GetTestPartResult(k).skipped())
                    Reason = Result.GetTestPartResult(k).message();
            std::replace(Reason.begin(), Reason.end(), '\n', ' ');
            std::printf("Skipped test: %s.%s: %s\n", Suite.name(), Test.name(), Reason.c_str());
        }
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    HVSetBadAssertMode(3);
    WatchFailedAssertions();
    HVSetReportErrorFunction(HVLogReport);
    HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr));
    ::testing::InitGoogleTest(&argc, argv);
    ApplyLeaveOut(argc, argv);
    const int Result = RUN_ALL_TESTS();
    const ::testing::UnitTest& Run = *::testing::UnitTest::GetInstance();
    if (Result != 0 or Run.skipped_test_count() == 0)
        return Result;
    PrintSkippedTests(Run);
    return WORKBENCH_SKIPPED_TESTS_EXIT_CODE;
}
