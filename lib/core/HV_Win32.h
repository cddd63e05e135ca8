// The one way our code includes the Win32 headers.
// <windows.h> maps names such as GetMessage to GetMessageA with macros; our own classes use some of those names
// (HVException::GetMessage, the wrappers of HVLOW_WIN_Core), so the macros are removed here and Win32 functions
// with a character-set form are called by their explicit "A" names.
#pragma once

#include <windows.h>

#undef GetMessage
// The language's objects and types answer GetClassInfo.
#undef GetClassInfo

// Names of the error-checking wrappers (HVLOW_WINBASE, HVLOW_WINGDI, HVLOW_WINUSER): without these the wrappers
// would be declared as, and callers would silently reach, the unchecked "A" functions.
#undef CreateFile
#undef CreateFileMapping
#undef CreateProcess
#undef FindResource
#undef GetCurrentDirectory
#undef GetFullPathName
#undef GetModuleFileName
#undef GetModuleHandle
#undef GetTempPath
#undef GetVersionEx
#undef SetCurrentDirectory

#undef CreateDC
#undef CreateFontIndirect
#undef CreateIC
#undef ExtTextOut
#undef GetCharWidth
#undef GetObject
#undef GetTextExtentPoint32
#undef GetTextMetrics
#undef StartDoc
#undef TextOut

#undef AppendMenu
#undef CreateWindowEx
#undef DrawText
#undef InsertMenu
#undef LoadBitmap
#undef LoadCursor
#undef LoadIcon
#undef PostMessage
#undef RegisterClass
#undef RegisterWindowMessage
#undef SetWindowLongPtr
#undef SetWindowText
#undef SystemParametersInfo
