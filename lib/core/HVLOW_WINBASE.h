// Error-checking wrappers of the KERNEL32 calls that the system makes. Each has the Win32 function's name
// (without the character-set suffix), its parameters and its result; a call that fails by that function's own
// rule is reported through HVLOW_WIN_ReportAPIFunctionFailure, which throws HVException.
//
// The calls that give a path (GetCurrentDirectory, GetFullPathName, GetModuleFileName, GetTempPath) ask the wide
// call and give its path in the code page exactly: a path with characters the code page lacks, which the "A" call
// would map to others (HV_CodePageNames.h), is a failure whose message names it.
#pragma once

#include "lib/core/HV_Win32.h"

namespace HVLOW_WINBASE {

// Fails on INVALID_HANDLE_VALUE. Reports without flushing the debug log, whose own file is opened here.
HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                  LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                  DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// Both fail on 0xFFFFFFFF only with an error code: a size or position whose low word is 0xFFFFFFFF is valid.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
// 0 without an error code means the block is now unlocked.
BOOL GlobalUnlock(HGLOBAL hMem);
// Fails when the block is given back (a non-null result).
HGLOBAL GlobalFree(HGLOBAL hMem);
// Fails with "Buffer too small" when the name does not fit nBufferLength.
DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart);
// Fails also when fewer bytes than requested were read: "Attempt to read beyond end of file".
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);

// The following fail on 0.
BOOL CloseHandle(HANDLE hObject);
HANDLE CreateFileMapping(HANDLE hFile, LPSECURITY_ATTRIBUTES lpAttributes, DWORD flProtect,
                         DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName);
BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                   LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                   LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                   LPPROCESS_INFORMATION lpProcessInformation);
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
BOOL FlushFileBuffers(HANDLE hFile);
DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer);
BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                 LPFILETIME lpLastWriteTime);
DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
HMODULE GetModuleHandle(LPCSTR lpModuleName);
DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer);
BOOL GetVersionEx(LPOSVERSIONINFOA lpVersionInformation);
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
LPVOID GlobalLock(HGLOBAL hMem);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap);
BOOL SetCurrentDirectory(LPCSTR lpPathName);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped);

// Unchecked pass-throughs. CreateFileA and FindResourceA are the unchecked forms, for probing whether a file
// can be opened or a resource exists. The command line is the wide one: the 8-bit form maps characters that the
// code page lacks to others (HV_CodePageNames.h).
using ::CreateFileA;
using ::FindResourceA;
using ::FreeResource;
using ::GetCommandLineW;
using ::GetLocalTime;
using ::GetSystemTime;
using ::GetTickCount;
using ::LockResource;
using ::MulDiv;

} // namespace HVLOW_WINBASE
