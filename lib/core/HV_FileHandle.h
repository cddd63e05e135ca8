// Open files by their system handles: a handle that closes itself, opening a file only to look at it, and
// positioning within an open file, shared by the file sinks and sources.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <string>

// Closes the system's file handle when it goes out of scope.
class HVFileHandle
{
public:
    explicit HVFileHandle(HANDLE aHandle = INVALID_HANDLE_VALUE) : Handle(aHandle) {}
    ~HVFileHandle();
    HVFileHandle(HVFileHandle&& Other) noexcept;
    HVFileHandle& operator=(HVFileHandle&& Other) noexcept;

    bool IsOpen() const { return Handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return Handle; }

private:
    HANDLE Handle;
};

// Opens the file or folder Path leads to (through links) to look at it: its attributes, its identity and its final
// path, never its contents; another program that has it open, however unshared, does not stop this. The handle is
// not open when nothing of that name can be reached; GetLastError then says why. Never throws.
HVFileHandle HVOpenFileToInspect(const char* Path);

// The two open handles refer to one file: it is known by its volume and its index on it, which every name of it
// shares. False when the system cannot tell.
bool HVAreSameOpenFile(HANDLE First, HANDLE Second);

// The path of the file the open handle refers to, with every link followed: a drive path or a network path as
// they are written, without the "\\?\" prefix. Empty when the system cannot tell.
std::string HVGetFinalPath(HANDLE Handle);

// Origin 0 counts from the start, 1 from the current position, 2 from the end.
void HVSeekFileHandle(HANDLE Handle, long Offset, int Origin);
long HVGetFileHandlePosition(HANDLE Handle);
// Throws for a file of 2 GB or more, naming it.
long HVGetFileHandleSize(HANDLE Handle, const HVString& FileName);
// Throws "File too large" for a file that holds more than this program can read or write, naming it.
[[noreturn]] void HVThrowFileTooLarge(const HVString& FileName);
