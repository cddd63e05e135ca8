// Reporting an exception that nobody caught where the toolkit calls back into the program from the message loop
// (window procedure, deferred actions): the report is made and the program goes on, since no exception may unwind
// through the system's frames or end the loop.
#pragma once

// Call only inside a catch block. A cancelled operation is ignored. Any other exception is logged after the line
// "Uncaught exception in function " and FunctionName, then reported as an error; an exception that is not an
// HVException is reported as "Unknown exception type thrown". While a report is being shown (its box runs a
// message loop that may fail again), further failures go to the log only.
void HVFReportUncaughtException(const char* FunctionName);
