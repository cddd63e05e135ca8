#include "lib/core/HV_DebugLog.h"

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_FormatSpecification.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_TerminalWindow.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Settings of the debug log, fixed for the program.
constexpr bool OpenLogFileAtStartUp = false;
constexpr bool OpenTerminalAtStartUp = false;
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

namespace {

// Writes to the log file, when it is open, through Use. A file that can take no more (a full disk) is given up:
// logging is a help, never a reason to fail.
template <class UseFunction> void UseLogFile(bool& FileOpen, HVStreamSink& FileSink, UseFunction Use)
{
    if (not FileOpen)
        return;
    try
    {
        Use(FileSink);
    }
    catch (const HVException&)
    {
        FileOpen = false;
        FileSink = HVStreamSink();
    }
}

} // namespace

HVDebugStreamSinkReference::HVDebugStreamSinkReference() : LogFileName("debug.log"), TerminalTitle("Debug Log") {}

HVDebugStreamSinkReference::~HVDebugStreamSinkReference()
{
    delete Terminal;
}

void HVDebugStreamSinkReference::Write(const void* Data, long NumBytes)
{
    UseLogFile(FileOpen, FileSink, [&](HVStreamSink& File) { File->Write(Data, NumBytes); });
    // The terminal is a view of the log: what goes wrong while drawing it is logged to the file (the report of
    // that failure comes back here and is not drawn again) and never reaches the writer.
    if (TerminalOpen and not WritingToTerminal)
    {
        WritingToTerminal = true;
        try
        {
            Terminal->Write(static_cast<const char*>(Data), static_cast<int>(NumBytes));
        }
        catch (...)
        {
        }
        WritingToTerminal = false;
    }
}

void HVDebugStreamSinkReference::Flush()
{
    UseLogFile(FileOpen, FileSink, [](HVStreamSink& File) { File->Flush(); });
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

void HVDebugStreamSinkReference::OpenTerminal(HWND__* Parent, const HVString& Title)
{
    if (TerminalOpen)
        return;
    if (Title.IsNotNull())
        TerminalTitle = Title;
    auto Window = std::make_unique<HVTerminalWindow>(Parent, SW_SHOWNORMAL);
    Window->SetQuitOnDestroy(false);
    Window->SetTitle(TerminalTitle);
    Window->SetBackgroundColor(255, 252, 200);
    Terminal = Window.release();
    TerminalOpen = true;
}

void HVDebugStreamSinkReference::CloseTerminal()
{
    if (not TerminalOpen)
        return;
    TerminalOpen = false;
    delete Terminal;
    Terminal = nullptr;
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
        if (OpenTerminalAtStartUp)
            DebugSink->OpenTerminal(nullptr, HVString());
    }
}

HVDebugInitializer::~HVDebugInitializer()
{
    if (--NumInitializers == 0)
    {
        DebugSink->CloseFile();
        DebugSink->CloseTerminal();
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

void HVOpenDebugLogTerminal(HWND__* Parent, const HVString& Title)
{
    HVDebugInitializer KeepLogAlive;
    DebugSink->OpenTerminal(Parent, Title);
}

void HVCloseDebugLogTerminal()
{
    HVDebugInitializer KeepLogAlive;
    DebugSink->CloseTerminal();
}

const HVTerminalWindow* HVGetDebugLogTerminal()
{
    HVDebugInitializer KeepLogAlive;
    return DebugSink->GetTerminal();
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

namespace {

// Seconds that N calls of Function take, or N rounds of an empty loop when Function is not set.
double TimeCalls(const Functor0& Function, long long N)
{
    HVStopwatch Stopwatch;
    Stopwatch.Start();
    if (Function)
        for (long long i = 0; i < N; ++i)
            Function();
    else
        for (volatile long long i = 0; i < N; i = i + 1)   // volatile, so the compiler keeps the empty rounds
            ;
    return Stopwatch.Stop();
}

// Calibration stops doubling here even if the clock shows no time passing.
constexpr long long MaxCalibrationCalls = 1LL << 40;

} // namespace

void HVTimingTest(HVTextStreamFormatter& Formatter, Functor0 Function)
{
    Formatter.PopAllStates();
    Formatter << SetWidth(10) << SetExponentSymbol(" x 10^");

    // Double the calls until they take a second, then run as many as should take five seconds.
    long long N = 1;
    double TotalTime = TimeCalls(Function, N);
    while (TotalTime < 1.0 and N < MaxCalibrationCalls)
    {
        N *= 2;
        TotalTime = TimeCalls(Function, N);
    }
    if (N > 1 and TotalTime > 0)
    {
        N = std::max(1LL, static_cast<long long>(N * 5.0 / TotalTime));
        TotalTime = TimeCalls(Function, N);
    }
    const double OverheadTime = TimeCalls(Functor0(), N) * 0.001;
    const double WorkTime = TotalTime - OverheadTime;

    Formatter << NewLine << NewLine << "               Timing Test Statistics" << NewLine << NewLine;
    Formatter << SetWidth(0) << SetGroupSize(3);
    Formatter << "Total number of iterations : " << N << NewLine << NewLine;
    Formatter << SetGroupSize(0) << HVSetNumDigitsPastDecimalPoint(3) << SetWidth(6);
    Formatter << "Total test time : " << TotalTime << " sec." << NewLine;
    Formatter << "Overhead time   : " << OverheadTime << " sec." << NewLine;
    Formatter << "Work time       : " << WorkTime << " sec." << NewLine << NewLine;
    Formatter << SetShowExponent(HVShowExponentAsNeeded) << SetPrecision(4);
    Formatter << "Time per iteration : " << WorkTime / static_cast<double>(N) << " sec." << NewLine << NewLine;
    Formatter << SetWidth(0) << HVSetFormat("#3,");
    Formatter << "Frequency : " << static_cast<double>(N) / WorkTime << " Hz." << NewLine << NewLine;
}
