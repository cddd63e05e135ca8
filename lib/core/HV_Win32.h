// The one way our code includes the Win32 headers.
// <windows.h> maps names such as GetMessage to GetMessageA with macros; our own classes use some of those names
// (HVException::GetMessage, the wrappers of HVLOW_WIN_Core), so the macros are removed here and Win32 functions
// with a character-set form are called by their explicit "A" names.
#pragma once

#include <windows.h>

#undef GetMessage
