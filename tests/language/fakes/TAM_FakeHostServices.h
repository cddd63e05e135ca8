// What the stand-in program's state-file services were given, so that tests can see what the built-ins passed
// on.
#pragma once

#include "lib/core/HV_String.h"

#include <vector>

// A command file the stand-in command-stream module was asked to run, with the text it read from it.
struct FakeCommandFileRun
{
    HVString FileName;
    bool ShowProgress;
    HVString Text;
};
std::vector<FakeCommandFileRun>& FakeGetCommandFileRuns();
