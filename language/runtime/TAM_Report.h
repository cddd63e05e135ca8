// Program report output: the text that a program's write statements produce between BeginReport and EndReport
// becomes a report, one section of the report XML dialect:
//
//     <section>
//     <title> Emission Summary </title>
//     ...what the program wrote...
//     </section>
//
// It is written to a report file (by default "Report", the next number whose file is not there yet and ".yam" in
// the current folder) and handed to the host, or shown at once in the host's report dialog. One report is
// captured at a time. The title is escaped for XML; what the program writes is report XML already.
#pragma once

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Functor.h"
#include "lib/core/HV_String.h"

// Starts capturing the language's output into a new report titled "Untitled", without a file name, with the
// display method back at 0 (file). Called during a capture, it discards what was captured and starts again with
// those defaults.
void TAMBeginReport();
// Ends the capture, if one runs: the language's output goes where it went before, and the captured text, wrapped
// as a report section with its title, is shown (display method 1) or written to its file and handed to the host's
// report-written callback. File errors pass to the caller, with the capture already ended.
void TAMEndReport();
void TAMSetReportTitle(const HVString& Title);
void TAMSetReportFileName(const HVString& Name);
// The folder of report files whose name is relative; empty (the start) is the current folder. The host points it
// elsewhere while it runs actions whose reports are not the user's to keep, such as the pages of its help.
void TAMSetReportFolder(const HVString& Folder);
const HVString& TAMGetReportFolder();
// Applies the format specification to the language's output formatter; it stays in force after the report.
void TAMSetReportFormatOptions(const HVString& Options);

// The system-hook key of the report display method: 0 write to a file (the default), 1 show in a dialog.
constexpr long TAMReportDisplayMethodHookKey = 3320395;
// -1 queries; 0 and 1 are stored; anything else, which only a faulty TAM program can pass, is refused and leaves
// the method as it was. Returns the display method.
long TAMReportDisplayMethodHook(long Value);
// Registers the hook above at initialisation stage 3.
void TAMReportStageCallback(unsigned Stage);

// What the host does with a finished report, given the report's title and its wrapped text. The language cannot
// show anything itself, so the host installs these at start-up; tests install their own.
using TAMReportCallback = HVFunctor<void(const HVString& Title, const HVString& Report)>;
// Receives every report once its file is written; the workbench opens a report view on it.
void TAMSetReportWrittenCallback(const TAMReportCallback& Callback);
// Shows a report in a modal dialog titled with the report's title and returns when the user closes it (display
// method 1); nothing is written then. Without one installed, such a report goes to its file like any other, so
// that a program run without a user interface loses nothing.
void TAMSetReportDialogCallback(const TAMReportCallback& Callback);

// Writes a report file: the text as the whole contents of the file Name. Without one installed, report files are
// written at once (HVWriteFileContents); a host that puts a run's reports in place only once the whole run has
// succeeded installs one that holds them back.
using TAMReportFileWriter = HVFunctor<void(const HVString& Text, const HVFileName& Name)>;
void TAMSetReportFileWriter(const TAMReportFileWriter& Writer);

// The host's main window title; the host does nothing with it.
void TAMSetGUIMainWindowTitle(const HVString& Title);
