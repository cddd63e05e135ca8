/*
 * Turns a failed assertion into an optional log block followed by the action that the current mode
 * selects, and ends the process on fatal errors. The mode, the logging switch and the observer are
 * process-wide and changed without a lock. Modes 1 and 2 and the fatal report set the mode to 0
 * before they show anything, so a failure during the report does not start a second one.
 */
#include "lib/core/HV_Debug.h"

#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Constant initialisers make these three usable by assertions that fail in static constructors.
int BadAssertMode = 1;
bool LogBadAsserts = true;
HVFailedAssertionObserver FailedAssertionObserver = nullptr;

HVString AssertionText(const char* Condition, const char* FileName, int Line)
{
    // The longest int, "-2147483648", takes 11 characters and the terminator.
    char LineText[16];
    std::snprintf(LineText, sizeof LineText, "%d", Line);
    return HVString("Assertion failed: ") + Condition + ", file " + FileName + ", line " + LineText;
}

} // namespace

const char* HVSourceBaseName(const char* Path)
{
    // Called only on failure; a small ring of buffers keeps results alive across nested failures.
    static char Buffers[4][64];
    static int Next = 0;
    const char* Start = Path;
    for (const char* p = Path; *p; ++p)
        if (*p == '/' || *p == '\\')
            Start = p + 1;
    // Searched from Start, so a dot in a folder's name cuts nothing: "a.b/c" gives "c".
    const char* Dot = std::strrchr(Start, '.');
    size_t N = Dot ? static_cast<size_t>(Dot - Start) : std::strlen(Start);
    char* Buffer = Buffers[Next];
    // A result stays valid for three further calls; the fourth overwrites it.
    Next = (Next + 1) % 4;
    if (N >= sizeof Buffers[0])
        N = sizeof Buffers[0] - 1;
    std::memcpy(Buffer, Start, N);
    Buffer[N] = '\0';
    return Buffer;
}

void HVSetBadAssertMode(int Mode) { BadAssertMode = Mode; }
int HVGetBadAssertMode() { return BadAssertMode; }
void HVSetBadAssertLogging(bool Log) { LogBadAsserts = Log; }

HVFailedAssertionObserver HVSetFailedAssertionObserver(HVFailedAssertionObserver Observer)
{
    const HVFailedAssertionObserver Previous = FailedAssertionObserver;
    FailedAssertionObserver = Observer;
    return Previous;
}

void LogBadAssert(const char* Condition, const char* FileName, int Line)
{
    // An assertion may fail before this file's statics are set up or after they are gone.
    HVDebugInitializer KeepLogAlive;
    HVDebugLog << NewLine << NewLine << NewLine;
    HVDebugLog << "In function LogBadAssert" << NewLine;
    HVDebugLog << "    Assertion failed" << NewLine;
    HVDebugLog << "    Condition = '" << Condition << "'" << NewLine;
    HVDebugLog << "    FileName = '" << FileName << "'" << NewLine;
    HVDebugLog << "    Line = '" << Line << "'" << NewLine;
    HVDebugLog << NewLine;
    // Flushed now because modes 1 and 2 may end the process next.
    HVDebugLog.Flush();
}

void HVHandleBadAssert(const char* Condition, const char* FileName, int Line)
{
    if (LogBadAsserts)
        LogBadAssert(Condition, FileName, Line);
    switch (BadAssertMode)
    {
    case 0:
        return;
    case 1:
        // Stays 0 if _assert returns, so later failures are at most logged.
        BadAssertMode = 0;
        _assert(Condition, FileName, Line);
        return;
    case 2:
    {
        HVString Text = AssertionText(Condition, FileName, Line);
        // The box runs a message loop, in which window code may fail another assertion.
        BadAssertMode = 0;
        MessageBoxA(nullptr, Text.GetChars(), "Assertion Failed", MB_TASKMODAL | MB_ICONERROR);
        ExitProcess(3);
    }
    case 3:
    {
        HVString Text = AssertionText(Condition, FileName, Line);
        if (FailedAssertionObserver)
            FailedAssertionObserver(Condition, FileName, Line);
        // The mode stays 3, so later failures throw too.
        throw HVFailedAssertion(Text, Text, FileName, Line);
    }
    default:
        return;
    }
}

void HVCauseAssertionFailure()
{
    volatile int X = 0;
    HVHandleBadAssert("X == 1", "HV_Debug", __LINE__);
    (void)X;
}

void HVReportAndTerminate(const char* Text)
{
    BadAssertMode = 0;
    MessageBoxA(nullptr, Text, "Fatal Error", MB_SYSTEMMODAL | MB_ICONERROR);
    try
    {
        LogReportAndTerminate(Text);
    }
    catch (...)
    {
        // The process ends in any case; a log that cannot be written must not stop that.
    }
    // No stack unwinding happens here, so destructors of live locals do not run.
    ExitProcess(1);
}

void HVReportAndTerminate(const HVString& Text) { HVReportAndTerminate(Text.GetChars()); }
void HVReportAndTerminate(const HVException& E) { HVReportAndTerminate(E.GetMessage().GetChars()); }
