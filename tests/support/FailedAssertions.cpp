/*
 * Turns a failed assertion into a failure of the running GoogleTest test, through an observer that
 * stays quiet while an ExpectedAssertions scope is open.
 */
#include "tests/support/FailedAssertions.h"

#include "lib/core/HV_Debug.h"

#include <gtest/gtest.h>

namespace {

// A count rather than a flag, so an inner scope's end leaves an outer one in force.
int ExpectedDepth = 0;

void FailRunningTest(const char* Condition, const char* FileName, int Line)
{
    if (ExpectedDepth == 0)
        ADD_FAILURE() << "Assertion failed: " << Condition << ", file " << FileName << ", line " << Line
                      << " (an assertion is no way to refuse input: report a clear error instead)";
}

} // namespace

void WatchFailedAssertions()
{
    HVSetFailedAssertionObserver(FailRunningTest);
}

ExpectedAssertions::ExpectedAssertions()
{
    ++ExpectedDepth;
}

ExpectedAssertions::~ExpectedAssertions()
{
    --ExpectedDepth;
}
