// Program report output: the text that a program's write statements produce between BeginReport and EndReport
// becomes a report, written to a report file and handed to the host, or shown at once in a dialog. Declared here
// with the operations the runtime's report built-ins call; the report module implements them.
#pragma once

#include "lib/core/HV_String.h"

// Starts capturing the language's output into a new report titled "Untitled", without a file name, with the
// display method back at 0 (file). Called during a capture, it starts the capture again with those defaults.
void TAMBeginReport();
// Ends the capture, if one runs: the language's output goes where it went before, and the captured text, wrapped
// as a report section with its title, is shown (display method 1) or written to its file (by default "Report",
// a running number and ".yam") and handed to the host's report callback. File errors pass to the caller.
void TAMEndReport();
void TAMSetReportTitle(const HVString& Title);
void TAMSetReportFileName(const HVString& Name);
// Applies the format specification to the language's output formatter; it stays in force after the report.
void TAMSetReportFormatOptions(const HVString& Options);

// The system-hook key of the report display method: 0 write to a file (the default), 1 show in a dialog.
constexpr long TAMReportDisplayMethodHookKey = 3320395;
// -1 queries; 0 and 1 are stored; anything else is refused. Returns the display method.
long TAMReportDisplayMethodHook(long Value);

// The host's main window title; the host does nothing with it.
void TAMSetGUIMainWindowTitle(const HVString& Title);
