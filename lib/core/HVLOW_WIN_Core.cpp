#include "lib/core/HVLOW_WIN_Core.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_String.h"

#include <cstdio>
#include <new>

namespace {

HINSTANCE ProgramInstanceHandle = nullptr;
HWND ProgramMainWindowHandle = nullptr;

// What a failure report does after logging: 0 throws HVException (the mode the program runs in), 1 shows a box
// and ends the process with exit code 3.
const int FailureReportMode = 0;

constexpr UINT ExitCodeAfterFailureBox = 3;

// The handles are read by code that cannot go on without them; a box says which one the program forgot to set.
void ShowHandleNotSet(const char* Text)
{
    ::MessageBoxA(nullptr, Text, "Error", MB_OK);
}

// The system's text for an error code, or an empty string when the system has none.
HVString SystemErrorText(DWORD ErrorCode)
{
    // Inserts are ignored: some system texts hold "%1" places that no argument would fill.
    char* Buffer = nullptr;
    DWORD Length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, ErrorCode, LANG_USER_DEFAULT, reinterpret_cast<char*>(&Buffer), 0,
                                    nullptr);
    HVString Text;
    if (Length != 0 and Buffer != nullptr)
        Text = HVString(Buffer, static_cast<int>(Length));
    if (Buffer != nullptr)
        ::LocalFree(Buffer);
    return Text;
}

HVString FailureMessage(const char* FunctionName, const char* aMessage)
{
    if (aMessage != nullptr)
        return aMessage;
    DWORD ErrorCode = ::GetLastError();
    if (ErrorCode != 0)
    {
        HVString Text = SystemErrorText(ErrorCode);
        if (Text.IsNotNull())
            return Text;
        char CodeText[64];
        std::snprintf(CodeText, sizeof CodeText, " failed with error code %lu.\n",
                      static_cast<unsigned long>(ErrorCode));
        return HVString("A call to the Microsoft Windows function \"") + FunctionName + "\"" + CodeText;
    }
    return HVString("A call to the Microsoft Windows function \"") + FunctionName + "\" failed.\n";
}

// Logged before anything is thrown, so the log keeps the failure even when a caller swallows it. The log file is
// itself written through the wrappers: when writing it fails, that nested report must neither recurse into the
// log nor take the place of the failure being reported, so it is dropped here.
void WriteFailureToDebugLog(const HVString& Title, const HVString& Message, bool Flush)
{
    static bool WritingToLog = false;
    if (WritingToLog)
        return;
    WritingToLog = true;
    try
    {
        HVDebugLog << NewLine << NewLine << NewLine;
        HVDebugLog << "In function HVLOW_WIN_ReportAPIFunctionFailure" << NewLine;
        HVDebugLog << "    API Function Failure Error" << NewLine;
        HVDebugLog << "    Name = '" << Title << "'" << NewLine;
        HVDebugLog << "    Message = '" << Message << "'" << NewLine;
        HVDebugLog << NewLine;
        if (Flush)
            HVDebugLog.Flush();
    }
    catch (const HVException&)
    {
        // The log could not be written; the failure is still reported to the caller below.
    }
    WritingToLog = false;
}

} // namespace

void HVLOW_WIN_SetProgramInstanceHandle(HINSTANCE aHandle) { ProgramInstanceHandle = aHandle; }

HINSTANCE HVLOW_WIN_GetProgramInstanceHandle()
{
    if (ProgramInstanceHandle == nullptr)
        ShowHandleNotSet("Program instance handle not set in module HVLOW_WIN_Core.");
    return ProgramInstanceHandle;
}

void HVLOW_WIN_SetProgramMainWindowHandle(HWND aHandle) { ProgramMainWindowHandle = aHandle; }

HWND HVLOW_WIN_GetProgramMainWindowHandle()
{
    if (ProgramMainWindowHandle == nullptr)
        ShowHandleNotSet("Program main window handle not set in module HVLOW_WIN_Core.");
    return ProgramMainWindowHandle;
}

void HVLOW_WIN_ReportAPIFunctionFailure(const char* FunctionName, const char* aMessage, int Flags)
{
    // The error code is read first, before anything else can change it.
    const DWORD ErrorCode = ::GetLastError();
    // The system had not the memory for the call: a shortage as every other, which the caller reports as one.
    if (aMessage == nullptr and (ErrorCode == ERROR_NOT_ENOUGH_MEMORY or ErrorCode == ERROR_OUTOFMEMORY) and
        FailureReportMode == 0)
        throw std::bad_alloc();
    HVString Message = FailureMessage(FunctionName, aMessage);
    HVString Title = HVString("Function ") + FunctionName + " failed.";

    WriteFailureToDebugLog(Title, Message, (Flags & HVLOW_WIN_DontFlushDebugLog) == 0);

    switch (FailureReportMode)
    {
    case 0:
        throw HVException(Title, Message, HVSourceBaseName(__FILE__), __LINE__);
    case 1:
        ::MessageBoxA(nullptr, Message.GetChars(), Title.GetChars(), MB_TASKMODAL | MB_ICONERROR);
        ::ExitProcess(ExitCodeAfterFailureBox);
    default:
        HVAssert(false);
    }
}
