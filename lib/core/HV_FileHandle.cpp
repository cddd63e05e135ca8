#include "lib/core/HV_FileHandle.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"

#include <climits>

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
        throw HVException("File too large", "The file " + FileName + " is too large to be read or written.");
    return static_cast<long>(Low);
}
