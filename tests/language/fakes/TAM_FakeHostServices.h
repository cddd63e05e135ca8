// Stand-ins for the program's services that the runtime's host, report and state built-ins call before the
// program object, the report module and the command-stream module exist: they keep what they were given, so that
// tests can see what the built-ins passed on.
#pragma once

#include "lib/core/HV_String.h"

#include <vector>

// A finished report, as the report module hands it to the host.
struct FakeReport
{
    HVString Title;
    HVString Text;   // the wrapped report section
    HVString FileName;
};
// The reports the stand-in report module finished, oldest first. It writes no files.
std::vector<FakeReport>& FakeGetFinishedReports();

// A command file the stand-in command-stream module was asked to run, with the text it read from it.
struct FakeCommandFileRun
{
    HVString FileName;
    bool ShowProgress;
    HVString Text;
};
std::vector<FakeCommandFileRun>& FakeGetCommandFileRuns();
