// The debug log: the program-wide text formatter HVDebugLog, whose sink writes to the log file while it is open
// and drops everything otherwise. Assertion failures, error reports, fatal reports and API failure reports all
// write their blocks here.
#pragma once

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_TextStreamFormatter.h"

// The sink behind HVDebugLog.
class HVDebugStreamSinkReference : public HVStreamSinkReference
{
public:
    HVDebugStreamSinkReference();
    ~HVDebugStreamSinkReference() override;

    // To the log file while it is open; otherwise the bytes are dropped.
    void Write(const void* Data, long NumBytes) override;
    void Flush() override;

    // Does nothing when the file is open. A non-empty FileName replaces the stored name. An existing file is
    // truncated. When the file cannot be created, returns quietly and the log stays closed.
    void OpenFile(const HVString& FileName);
    // Writes the trailer and closes the file, when it is open.
    void CloseFile();
    bool IsFileOpen() const { return FileOpen; }
    const HVString& GetLogFileName() const { return LogFileName; }

private:
    HVString LogFileName;
    bool FileOpen = false;
    HVStreamSink FileSink;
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
