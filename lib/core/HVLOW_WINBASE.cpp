#include "lib/core/HVLOW_WINBASE.h"

#include "lib/core/HVLOW_WIN_Check.h"

using namespace HVLOW_WIN_Check;

namespace HVLOW_WINBASE {

HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                  LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                  DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    HANDLE Result = ::CreateFileA(lpFileName, dwDesiredAccess, dwShareMode, lpSecurityAttributes,
                                  dwCreationDisposition, dwFlagsAndAttributes, hTemplateFile);
    return Check(Result, Result == INVALID_HANDLE_VALUE, "CreateFile", nullptr, HVLOW_WIN_DontFlushDebugLog);
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    ClearLastError();
    return FailOnMinusOneWithError(::GetFileSize(hFile, lpFileSizeHigh), "GetFileSize");
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    ClearLastError();
    return FailOnMinusOneWithError(::SetFilePointer(hFile, lDistanceToMove, lpDistanceToMoveHigh, dwMoveMethod),
                                   "SetFilePointer");
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    ClearLastError();
    return FailOnZeroWithError(::GlobalUnlock(hMem), "GlobalUnlock");
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    HGLOBAL Result = ::GlobalFree(hMem);
    return Check(Result, Result != nullptr, "GlobalFree");
}

DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    DWORD Result = ::GetFullPathNameA(lpFileName, nBufferLength, lpBuffer, lpFilePart);
    if (Result > nBufferLength)
        HVLOW_WIN_ReportAPIFunctionFailure("GetFullPathName", "Buffer too small", 0);
    else if (Result == 0)
        HVLOW_WIN_ReportAPIFunctionFailure("GetFullPathName", nullptr, 0);
    return Result;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped)
{
    BOOL Result = ::ReadFile(hFile, lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped);
    if (Result == 0)
        HVLOW_WIN_ReportAPIFunctionFailure("ReadFile", nullptr, 0);
    else if (lpNumberOfBytesRead != nullptr and *lpNumberOfBytesRead != nNumberOfBytesToRead)
        HVLOW_WIN_ReportAPIFunctionFailure("ReadFile", "Attempt to read beyond end of file", 0);
    return Result;
}

BOOL CloseHandle(HANDLE hObject) { return FailOnZero(::CloseHandle(hObject), "CloseHandle"); }

HANDLE CreateFileMapping(HANDLE hFile, LPSECURITY_ATTRIBUTES lpAttributes, DWORD flProtect,
                         DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName)
{
    return FailOnZero(
        ::CreateFileMappingA(hFile, lpAttributes, flProtect, dwMaximumSizeHigh, dwMaximumSizeLow, lpName),
        "CreateFileMapping");
}

BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                   LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                   LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                   LPPROCESS_INFORMATION lpProcessInformation)
{
    return FailOnZero(::CreateProcessA(lpApplicationName, lpCommandLine, lpProcessAttributes, lpThreadAttributes,
                                       bInheritHandles, dwCreationFlags, lpEnvironment, lpCurrentDirectory,
                                       lpStartupInfo, lpProcessInformation),
                      "CreateProcess");
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime)
{
    return FailOnZero(::FileTimeToLocalFileTime(lpFileTime, lpLocalFileTime), "FileTimeToLocalFileTime");
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime)
{
    return FailOnZero(::FileTimeToSystemTime(lpFileTime, lpSystemTime), "FileTimeToSystemTime");
}

HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
    return FailOnZero(::FindResourceA(hModule, lpName, lpType), "FindResource");
}

BOOL FlushFileBuffers(HANDLE hFile) { return FailOnZero(::FlushFileBuffers(hFile), "FlushFileBuffers"); }

DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer)
{
    return FailOnZero(::GetCurrentDirectoryA(nBufferLength, lpBuffer), "GetCurrentDirectory");
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime)
{
    return FailOnZero(::GetFileTime(hFile, lpCreationTime, lpLastAccessTime, lpLastWriteTime), "GetFileTime");
}

DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    return FailOnZero(::GetModuleFileNameA(hModule, lpFilename, nSize), "GetModuleFileName");
}

HMODULE GetModuleHandle(LPCSTR lpModuleName)
{
    return FailOnZero(::GetModuleHandleA(lpModuleName), "GetModuleHandle");
}

DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer)
{
    return FailOnZero(::GetTempPathA(nBufferLength, lpBuffer), "GetTempPath");
}

BOOL GetVersionEx(LPOSVERSIONINFOA lpVersionInformation)
{
    return FailOnZero(::GetVersionExA(lpVersionInformation), "GetVersionEx");
}

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) { return FailOnZero(::GlobalAlloc(uFlags, dwBytes), "GlobalAlloc"); }

LPVOID GlobalLock(HGLOBAL hMem) { return FailOnZero(::GlobalLock(hMem), "GlobalLock"); }

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo)
{
    return FailOnZero(::LoadResource(hModule, hResInfo), "LoadResource");
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap)
{
    return FailOnZero(::MapViewOfFile(hFileMappingObject, dwDesiredAccess, dwFileOffsetHigh, dwFileOffsetLow,
                                      dwNumberOfBytesToMap),
                      "MapViewOfFile");
}

BOOL SetCurrentDirectory(LPCSTR lpPathName)
{
    return FailOnZero(::SetCurrentDirectoryA(lpPathName), "SetCurrentDirectory");
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo)
{
    return FailOnZero(::SizeofResource(hModule, hResInfo), "SizeofResource");
}

BOOL UnmapViewOfFile(LPCVOID lpBaseAddress) { return FailOnZero(::UnmapViewOfFile(lpBaseAddress), "UnmapViewOfFile"); }

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped)
{
    return FailOnZero(::WriteFile(hFile, lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped),
                      "WriteFile");
}

} // namespace HVLOW_WINBASE
