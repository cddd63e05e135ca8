// Errors and warnings meant for the user. The class library only routes a report: HVReportError hands it to one
// replaceable report function. The default one logs the report and shows a message box; the GUI application
// installs its own reporter while it runs, and each test program installs one that never shows a box.
#pragma once

class HVException;
class HVString;

enum ReportErrorLevelType : int
{
    rlError = 0,
    rlWarning = 1
};

using HVReportErrorFunction = void (*)(const HVException& E, ReportErrorLevelType Level);

// Passes E and Level to the current report function. Reports are delivered at once, in the order made.
void HVReportError(const HVException& E, ReportErrorLevelType Level);
// Reports an HVException made of Title and Message (no source file).
void HVReportError(const HVString& Title, const HVString& Message, ReportErrorLevelType Level);

// Installs ReportFun, which must not be null; returns the function that was in use, so that a caller can put it
// back.
HVReportErrorFunction HVSetReportErrorFunction(HVReportErrorFunction ReportFun);
// Installs HVDefaultReportError again.
void HVResetReportErrorFunction();

// Writes the report block to HVDebugLog: three empty lines, the "*****  ERROR *****" or "*****  WARNING *****"
// heading, then the title and the message, each followed by an empty line.
void HVLogReport(const HVException& E, ReportErrorLevelType Level);

// The default report function: logs the report, flushes the log, and shows a task-modal warning box without
// owner whose caption is E's title and whose text is E's message.
void HVDefaultReportError(const HVException& E, ReportErrorLevelType Level);
