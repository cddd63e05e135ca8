// Assertions that carry the condition's text, the source file's base name and the line, and the fatal report.
#pragma once

class HVString;
class HVException;

// Base name of a source path without directory or extension: "lib/core/HV_String.cpp" gives "HV_String".
// Kept in a static buffer per call site, built on the first failure only.
const char* HVSourceBaseName(const char* Path);

#define HVAssert(Condition) \
    do { if (!(Condition)) HVHandleBadAssert(#Condition, HVSourceBaseName(__FILE__), __LINE__); } while (0)

// Asserts with a condition text given explicitly (when the text the user sees must be fixed).
#define HVAssertText(Condition, Text) \
    do { if (!(Condition)) HVHandleBadAssert(Text, HVSourceBaseName(__FILE__), __LINE__); } while (0)

// The target of every failed assertion: logs, then acts on the assertion mode
// (0 continue, 1 run time's assert, 2 box and exit 3, 3 throw HVFailedAssertion, an HVException).
void HVHandleBadAssert(const char* Condition, const char* FileName, int Line);
void LogBadAssert(const char* Condition, const char* FileName, int Line);
void HVSetBadAssertMode(int Mode);
int HVGetBadAssertMode();
void HVSetBadAssertLogging(bool Log);
void HVCauseAssertionFailure();

// Told of every failed assertion in mode 3 before it throws, so that one which a caller catches still shows: the
// test programs fail the running test in it.
using HVFailedAssertionObserver = void (*)(const char* Condition, const char* FileName, int Line);
// Installs Observer (null for none); returns the one before.
HVFailedAssertionObserver HVSetFailedAssertionObserver(HVFailedAssertionObserver Observer);

// Shows a system-modal "Fatal Error" box, logs, and exits with code 1.
[[noreturn]] void HVReportAndTerminate(const char* Text);
[[noreturn]] void HVReportAndTerminate(const HVString& Text);
[[noreturn]] void HVReportAndTerminate(const HVException& E);

inline bool HVXor(bool A, bool B) { return A != B; }
