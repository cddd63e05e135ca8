// Positioning within an open file, shared by the file sinks and sources.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

// Origin 0 counts from the start, 1 from the current position, 2 from the end.
void HVSeekFileHandle(HANDLE Handle, long Offset, int Origin);
long HVGetFileHandlePosition(HANDLE Handle);
// Throws for a file of 2 GB or more, naming it.
long HVGetFileHandleSize(HANDLE Handle, const HVString& FileName);
