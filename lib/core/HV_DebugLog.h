// The debug log: the program-wide text formatter HVDebugLog, whose sink writes to the log file and to a terminal
// window while they are open, and drops everything otherwise. Assertion failures, error reports, fatal reports
// and API failure reports all write their blocks here.
#pragma once

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_TextStreamFormatter.h"

class HVTerminalWindow;
struct HWND__;   // HWND, without the Win32 headers in every file that logs

// The sink behind HVDebugLog.
class HVDebugStreamSinkReference : public HVStreamSinkReference
{
public:
    HVDebugStreamSinkReference();
    ~HVDebugStreamSinkReference() override;

    // To the log file and to the terminal window while they are open; otherwise the bytes are dropped.
    void Write(const void* Data, long NumBytes) override;
    void Flush() override;

    // Does nothing when the file is open. A non-empty FileName replaces the stored name. An existing file is
    // truncated. When the file cannot be created, returns quietly and the log stays closed.
    void OpenFile(const HVString& FileName);
    // Writes the trailer and closes the file, when it is open.
    void CloseFile();
    bool IsFileOpen() const { return FileOpen; }
    const HVString& GetLogFileName() const { return LogFileName; }

    // Does nothing when the terminal is open. A non-empty Title replaces the stored title ("Debug Log" at first).
    // Opens a terminal window owned by Parent (may be null) with that title on a light yellow background. Closing
    // that window does not end the program. When the window cannot be made, the exception passes to the caller
    // and the terminal stays closed.
    void OpenTerminal(HWND__* Parent, const HVString& Title);
    // Destroys the terminal window, when it is open.
    void CloseTerminal();
    bool IsTerminalOpen() const { return TerminalOpen; }
    const HVString& GetTerminalTitle() const { return TerminalTitle; }
    // The open terminal window, or null.
    const HVTerminalWindow* GetTerminal() const { return Terminal; }

private:
    HVString LogFileName;
    bool FileOpen = false;
    HVStreamSink FileSink;

    HVString TerminalTitle;
    bool TerminalOpen = false;
    HVTerminalWindow* Terminal = nullptr;   // owned while TerminalOpen
    bool WritingToTerminal = false;         // a failure of the terminal itself is logged without it
};

// Makes sure the debug log exists before any static initialiser of a file that includes this header runs, and
// lives until the last of them has been destroyed; the last one closes the log.
class HVDebugInitializer
{
public:
    HVDebugInitializer();
    ~HVDebugInitializer();
    HVDebugInitializer(const HVDebugInitializer&) = delete;
    HVDebugInitializer& operator=(const HVDebugInitializer&) = delete;
};
static HVDebugInitializer HVDebugInitializerObject;

// The program-wide debug log.
extern HVTextStreamFormatter& HVDebugLog;

// Opens the log file (see HVDebugStreamSinkReference::OpenFile); the application passes the executable's path
// with the extension "log", an empty name keeps "debug.log".
void HVOpenDebugLogFile(const HVString& FileName);
void HVCloseDebugLogFile();

// Mirrors the log into a terminal window (see HVDebugStreamSinkReference::OpenTerminal); an empty title keeps
// "Debug Log".
void HVOpenDebugLogTerminal(HWND__* Parent, const HVString& Title);
void HVCloseDebugLogTerminal();
// The debug log's terminal window while it is open, else null.
const HVTerminalWindow* HVGetDebugLogTerminal();

// Writes the fatal report's block to HVDebugLog and flushes it; HVReportAndTerminate calls it before it ends the
// process.
void LogReportAndTerminate(const char* Text);

// The simple system beep.
void HVDebugBeep();
// The default system sound.
void HVBeep();

// A developer test hook: writes an entry and a leave line to Formatter.
void HVMainTestFunction(HVTextStreamFormatter& Formatter);

// A developer test hook: measures how long Function takes (an empty loop when it is not set), running it for about
// five seconds, and writes the statistics to Formatter. Pops all of Formatter's states first and leaves its
// attributes changed.
void HVTimingTest(HVTextStreamFormatter& Formatter, Functor0 Function);
