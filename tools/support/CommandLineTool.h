// What the command-line tools that compile and run a model share: errors said on standard error, and a run whose
// every failure says why there and ends with the exit code 1.
#pragma once

#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_String.h"

#include <functional>

// Writes Text to standard error at once.
void HVTOOL_WriteError(const HVString& Text);

// Installs the reports that send what the libraries report (and go on from, or stop after with a cancellation),
// and the errors of code fragments, to standard error as well as to the debug log: at a command line nobody reads
// the log.
void HVTOOL_ReportErrorsOnStandardError();

// Runs Body and returns its exit code. A compile or run-time error of the language is written with its number and
// where it occurred, any other failure with its title and message, a cancellation as such; each then gives 1.
// Running out of memory is left to the tool's run, HVTOOL_RunTool, which names the step it happened in.
int HVTOOL_RunSayingWhyItFails(const char* ToolName, const std::function<int()>& Body);
