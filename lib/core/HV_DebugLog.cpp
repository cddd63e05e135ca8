#include "lib/core/HV_DebugLog.h"

#include "lib/core/HVLOW_WINUSER.h"

#include <new>

namespace {

// Settings of the debug log, fixed for the program.
constexpr bool OpenLogFileAtStartUp = false;
constexpr bool WriteLogFileThrough = false;

const char LogHeading[] = "\nDebugging log\n\n\n";
const char LogTrailer[] = "\n\nEnd of debugging log\n\n";

// The formatter lives in storage that is constant-initialised, so HVDebugLog refers to it from the start of the
// program; the formatter object itself is built by the first HVDebugInitializer and destroyed by the last.
union DebugLogStorage
{
    constexpr DebugLogStorage() : Unused() {}
    ~DebugLogStorage() {}
    char Unused;
    HVTextStreamFormatter Formatter;
};

DebugLogStorage Storage;
int NumInitializers = 0;
HVDebugStreamSinkReference* DebugSink = nullptr;   // owned by the formatter's sink handle

} // namespace

HVTextStreamFormatter& HVDebugLog = Storage.Formatter;

// ---- The sink ----------------------------------------------------------------------------------------------

HVDebugStreamSinkReference::HVDebugStreamSinkReference() : LogFileName("debug.log") {}

HVDebugStreamSinkReference::~HVDebugStreamSinkReference() = default;

void HVDebugStreamSinkReference::Write(const void* Data, long NumBytes)
{
    if (FileOpen)
        FileSink->Write(Data, NumBytes);
}

void HVDebugStreamSinkReference::Flush()
{
    if (FileOpen)
        FileSink->Flush();
}

void HVDebugStreamSinkReference::OpenFile(const HVString& FileName)
{
    if (FileOpen)
        return;
    if (FileName.IsNotNull())
        LogFileName = FileName;
    try
    {
        FileSink = HVCreateFileStreamSink(LogFileName, WriteLogFileThrough ? HVFileSinkWriteThrough : 0);
        FileSink->Write(LogHeading, sizeof LogHeading - 1);
    }
    catch (...)
    {
        // Logging is a help, never a reason to fail: without a usable file the log stays closed.
        FileSink = HVStreamSink();
        return;
    }
    FileOpen = true;
}

void HVDebugStreamSinkReference::CloseFile()
{
    if (not FileOpen)
        return;
    FileOpen = false;
    try
    {
        FileSink->Write(LogTrailer, sizeof LogTrailer - 1);
    }
    catch (...)
    {
        // The file is closed below in any case; there is nowhere left to report to.
    }
    FileSink = HVStreamSink();
}

// ---- Life of the log -----------------------------------------------------------------------------------------

HVDebugInitializer::HVDebugInitializer()
{
    if (NumInitializers++ == 0)
    {
        DebugSink = new HVDebugStreamSinkReference;
        new (&Storage.Formatter) HVTextStreamFormatter(HVStreamSink(DebugSink));
        if (OpenLogFileAtStartUp)
            DebugSink->OpenFile(HVString());
    }
}

HVDebugInitializer::~HVDebugInitializer()
{
    if (--NumInitializers == 0)
    {
        DebugSink->CloseFile();
        DebugSink = nullptr;
        Storage.Formatter.~HVTextStreamFormatter();
    }
}

void HVOpenDebugLogFile(const HVString& FileName)
{
    HVDebugInitializer KeepLogAlive;
    DebugSink->OpenFile(FileName);
}

void HVCloseDebugLogFile()
{
    HVDebugInitializer KeepLogAlive;
    DebugSink->CloseFile();
}

void LogReportAndTerminate(const char* Text)
{
    HVDebugInitializer KeepLogAlive;
    HVDebugLog << NewLine << NewLine << NewLine;
    HVDebugLog << "HVReportAndTerminate" << NewLine;
    HVDebugLog << "    Fatal Error Occurred - Application Terminating" << NewLine;
    HVDebugLog << "    ErrorMessage = '" << Text << "'" << NewLine;
    HVDebugLog << NewLine;
    HVDebugLog.Flush();
}

// ---- Beeps and test hooks --------------------------------------------------------------------------------------

void HVDebugBeep()
{
    HVLOW_WINUSER::MessageBeep(0xFFFFFFFF);
}

void HVBeep()
{
    HVLOW_WINUSER::MessageBeep(MB_OK);
}

void HVMainTestFunction(HVTextStreamFormatter& Formatter)
{
    Formatter << NewLine << NewLine << NewLine << "Entering HVMainTestFunction" << NewLine;
    Formatter << NewLine << NewLine << NewLine << NewLine << "Leaving HVMainTestFunction" << NewLine << NewLine;
}
