#include "lib/core/HV_FileHandle.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"

#include <climits>
#include <utility>
#include <vector>

HVFileHandle::~HVFileHandle()
{
    if (IsOpen())
        ::CloseHandle(Handle);
}

HVFileHandle::HVFileHandle(HVFileHandle&& Other) noexcept : Handle(std::exchange(Other.Handle, INVALID_HANDLE_VALUE))
{
}

HVFileHandle& HVFileHandle::operator=(HVFileHandle&& Other) noexcept
{
    if (this != &Other)
    {
        if (IsOpen())
            ::CloseHandle(Handle);
        Handle = std::exchange(Other.Handle, INVALID_HANDLE_VALUE);
    }
    return *this;
}

HVFileHandle HVOpenFileToInspect(const char* Path)
{
    // Asking for the attributes alone, and sharing everything, no other program's open of the file conflicts; the
    // backup flag lets a folder be opened too.
    constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    return HVFileHandle(::CreateFileA(Path, FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool HVAreSameOpenFile(HANDLE First, HANDLE Second)
{
    BY_HANDLE_FILE_INFORMATION One, Other;
    return ::GetFileInformationByHandle(First, &One) and ::GetFileInformationByHandle(Second, &Other) and
           One.dwVolumeSerialNumber == Other.dwVolumeSerialNumber and One.nFileIndexHigh == Other.nFileIndexHigh and
           One.nFileIndexLow == Other.nFileIndexLow;
}

std::string HVGetFinalPath(HANDLE Handle)
{
    std::vector<char> Buffer(MAX_PATH + 1);
    DWORD Length = ::GetFinalPathNameByHandleA(Handle, Buffer.data(), static_cast<DWORD>(Buffer.size()),
                                               FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (Length >= Buffer.size())
    {
        // Length is the size needed, its terminating NUL included.
        Buffer.assign(Length + 1, '\0');
        Length = ::GetFinalPathNameByHandleA(Handle, Buffer.data(), static_cast<DWORD>(Buffer.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    if (Length == 0 or Length >= Buffer.size())
        return std::string();
    std::string Path(Buffer.data(), Length);
    // The system answers in the form that lifts the length limit; names are kept in the ordinary form, which
    // every call of this program takes.
    if (Path.compare(0, 8, "\\\\?\\UNC\\") == 0)
        return "\\\\" + Path.substr(8);
    if (Path.compare(0, 4, "\\\\?\\") == 0)
        return Path.substr(4);
    return Path;
}

void HVSeekFileHandle(HANDLE Handle, long Offset, int Origin)
{
    DWORD Method = FILE_BEGIN;
    switch (Origin)
    {
    case 0: Method = FILE_BEGIN; break;
    case 1: Method = FILE_CURRENT; break;
    case 2: Method = FILE_END; break;
    default: HVAssert(false); break;
    }
    HVLOW_WINBASE::SetFilePointer(Handle, Offset, nullptr, Method);
}

long HVGetFileHandlePosition(HANDLE Handle)
{
    return static_cast<long>(HVLOW_WINBASE::SetFilePointer(Handle, 0, nullptr, FILE_CURRENT));
}

long HVGetFileHandleSize(HANDLE Handle, const HVString& FileName)
{
    // Sizes are longs: a file of 2 GB or more is refused rather than measured short.
    DWORD High = 0;
    const DWORD Low = HVLOW_WINBASE::GetFileSize(Handle, &High);
    if (High != 0 or Low > static_cast<DWORD>(LONG_MAX))
        HVThrowFileTooLarge(FileName);
    return static_cast<long>(Low);
}

void HVThrowFileTooLarge(const HVString& FileName)
{
    throw HVException("File too large", "The file " + FileName + " is too large to be read or written.");
}
