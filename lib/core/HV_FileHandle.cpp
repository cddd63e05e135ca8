#include "lib/core/HV_FileHandle.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HV_Debug.h"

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

long HVGetFileHandleSize(HANDLE Handle)
{
    return static_cast<long>(HVLOW_WINBASE::GetFileSize(Handle, nullptr));
}
