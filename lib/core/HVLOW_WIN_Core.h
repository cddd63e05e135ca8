// The lowest layer of the class library: the program's instance and main window handles, and the one routine
// that reports a failed Win32 call.
#pragma once

#include "lib/core/HV_Win32.h"

// Records the instance handle; the Windows entry point calls it before anything else.
void HVLOW_WIN_SetProgramInstanceHandle(HINSTANCE aHandle);
// The recorded instance handle; when none is recorded, says so in a message box and returns null.
HINSTANCE HVLOW_WIN_GetProgramInstanceHandle();

// Records the main window handle when the top-level application window is created.
void HVLOW_WIN_SetProgramMainWindowHandle(HWND aHandle);
// The recorded main window handle; when none is recorded, says so in a message box and returns null.
HWND HVLOW_WIN_GetProgramMainWindowHandle();

// Flag of HVLOW_WIN_ReportAPIFunctionFailure: write the report to the debug log without flushing it. The debug
// log's own file is opened through CreateFile, so that wrapper must not flush a log that is not ready yet.
constexpr int HVLOW_WIN_DontFlushDebugLog = 1;

// Reports the failure of the Win32 function FunctionName (named without the character-set suffix): logs a block
// to the debug log, then throws HVException titled "Function <name> failed.". The message is aMessage when given,
// else the system's text for GetLastError, else a fixed sentence naming the function. A function that failed for
// want of memory (ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY) throws std::bad_alloc instead, as an allocation does.
void HVLOW_WIN_ReportAPIFunctionFailure(const char* FunctionName, const char* aMessage, int Flags);
