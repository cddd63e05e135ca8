#include "lib/core/HVLOW_WINBASE.h"

#include "lib/core/HVLOW_WIN_Check.h"
#include "lib/core/HV_CodePageNames.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace HVLOW_WIN_Check;

namespace {

// A path that a wide call gives, asked again with a larger buffer until it fits. Call takes the buffer's size in
// characters and the buffer, and returns the path's length, or the size it needs when it does not fit; 0 is a
// failure, reported under FunctionName.
template <class WideCall> std::wstring AskForWidePath(const char* FunctionName, WideCall Call)
{
    std::wstring Path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD Length = FailOnZero(Call(static_cast<DWORD>(Path.size()), &Path[0]), FunctionName);
        if (Length < Path.size())
        {
            Path.resize(Length);
            return Path;
        }
        Path.assign(Length, L'\0');
    }
}

// The path in the code page. The "A" calls would give a best fit of a path the code page cannot hold, which names
// another file or folder: that is a failure of FunctionName, whose message names the path.
HVString PathInCodePage(const char* FunctionName, const std::wstring& Path)
{
    HVString Text;
    if (not HVCodePageFromWide(Path, Text))
        HVLOW_WIN_ReportAPIFunctionFailure(FunctionName, HVExplainNameOutsideCodePage(Path).GetChars(), 0);
    return Text;
}

// Path in the caller's buffer as the "A" calls give it: its length when it fits with its NUL, else the size the
// buffer needs, NUL included.
DWORD CopyPath(const HVString& Path, DWORD nBufferLength, LPSTR lpBuffer)
{
    const auto Length = static_cast<DWORD>(Path.GetLength());
    if (Length >= nBufferLength)
        return Length + 1;
    std::memcpy(lpBuffer, Path.GetChars(), Length + 1);
    return Length;
}

} // namespace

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
    // The current directory that a relative name is completed with is the system's wide one.
    const std::wstring Name = HVWideFromCodePage(lpFileName, static_cast<int>(std::strlen(lpFileName)));
    const std::wstring Path = AskForWidePath("GetFullPathName", [&](DWORD Size, LPWSTR Buffer) {
        return ::GetFullPathNameW(Name.c_str(), Size, Buffer, nullptr);
    });
    const DWORD Result = CopyPath(PathInCodePage("GetFullPathName", Path), nBufferLength, lpBuffer);
    if (Result > nBufferLength)
        HVLOW_WIN_ReportAPIFunctionFailure("GetFullPathName", "Buffer too small", 0);
    if (lpFilePart)
    {
        char* LastSeparator = std::strrchr(lpBuffer, '\\');
        *lpFilePart = LastSeparator and LastSeparator[1] ? LastSeparator + 1 : nullptr;
    }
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
    const std::wstring Path = AskForWidePath("GetCurrentDirectory", ::GetCurrentDirectoryW);
    return CopyPath(PathInCodePage("GetCurrentDirectory", Path), nBufferLength, lpBuffer);
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime)
{
    return FailOnZero(::GetFileTime(hFile, lpCreationTime, lpLastAccessTime, lpLastWriteTime), "GetFileTime");
}

DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    // The call fills a buffer that is too small and returns its size: twice that is asked next.
    const std::wstring Path = AskForWidePath("GetModuleFileName", [&](DWORD Size, LPWSTR Buffer) {
        const DWORD Length = ::GetModuleFileNameW(hModule, Buffer, Size);
        return Length == Size ? 2 * Size : Length;
    });
    const HVString Text = PathInCodePage("GetModuleFileName", Path);
    if (nSize == 0)
        return 0;
    // A name longer than the buffer is cut to it, and the result is the buffer's size, as the system does.
    const DWORD Length = std::min(static_cast<DWORD>(Text.GetLength()), nSize - 1);
    std::memcpy(lpFilename, Text.GetChars(), Length);
    lpFilename[Length] = '\0';
    return Length < static_cast<DWORD>(Text.GetLength()) ? nSize : Length;
}

HMODULE GetModuleHandle(LPCSTR lpModuleName)
{
    return FailOnZero(::GetModuleHandleA(lpModuleName), "GetModuleHandle");
}

DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer)
{
    const std::wstring Path = AskForWidePath("GetTempPath", ::GetTempPathW);
    return CopyPath(PathInCodePage("GetTempPath", Path), nBufferLength, lpBuffer);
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
