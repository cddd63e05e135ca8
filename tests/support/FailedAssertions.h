// In the test programs a failed assertion fails the running test, also when the code under test catches it: an
// assertion that damaged input reaches is a fault to mend as a clear error, never a way of refusing the input.
// Tests of the assertions themselves say so with a scope.
#pragma once

// Installs the check; the shared main does this before any test runs.
void WatchFailedAssertions();

// While one exists, failed assertions only throw (HVFailedAssertion) and do not fail the test.
class ExpectedAssertions
{
public:
    ExpectedAssertions();
    ~ExpectedAssertions();
    ExpectedAssertions(const ExpectedAssertions&) = delete;
    ExpectedAssertions& operator=(const ExpectedAssertions&) = delete;
};
