/*
 * Output sinks whose body is shared by handles through a reference count, so copying a handle
 * copies no data and the last one to go deletes the body. The base body discards what it is given;
 * a string body appends to a string of the caller's, and a file body writes to a system file
 * handle it owns. File failures end in one of the three throwing helpers, which keep a full disk
 * apart from other write errors.
 */
#include "lib/core/HV_StreamSink.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_FileHandle.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"

#include <algorithm>

// ---- Bodies and handles ------------------------------------------------------------------------------------

void HVStreamSinkReference::Write(const void* /*Data*/, long /*NumBytes*/) {}

void HVStreamSinkReference::Flush() {}

// Also runs when a derived constructor throws, as the file sink's does when the file can't be
// opened; no handle has taken a share by then.
HVStreamSinkReference::~HVStreamSinkReference()
{
    HVAssert(ReferenceCount == 0);
}

void HVStreamSinkReference::Release()
{
    HVAssert(ReferenceCount > 0);
    if (--ReferenceCount == 0)
        delete this;
}

// The end itself doesn't count: with a size of 10, position 9 gives true and position 10 gives
// false.
bool HVSeekableStreamSinkReference::IsBeforeEnd()
{
    return GetPosition() < GetSize();
}

// A seekable body has to override this and the two queries below; reaching these versions is a
// programming error.
void HVSeekableStreamSinkReference::Seek(long /*Offset*/, int /*Origin*/)
{
    HVAssert(false);
}

long HVSeekableStreamSinkReference::GetPosition()
{
    HVAssert(false);
    return 0;
}

long HVSeekableStreamSinkReference::GetSize()
{
    HVAssert(false);
    return 0;
}

// An empty handle gets a body that discards writes rather than a null pointer, so copying and
// destroying it need no check.
HVStreamSink::HVStreamSink() : HVStreamSink(new HVStreamSinkReference) {}

HVStreamSink::HVStreamSink(const HVStreamSink& Other) : Body(Other.Body)
{
    Body->AddReference();
}

// Takes over a body fresh from new: the handle adds the share itself, and its destructor gives it
// back.
HVStreamSink::HVStreamSink(HVStreamSinkReference* aBody) : Body(aBody)
{
    Body->AddReference();
}

HVStreamSink& HVStreamSink::operator=(const HVStreamSink& Other)
{
    // Taking the new share first makes self-assignment harmless.
    Other.Body->AddReference();
    // With a single handle assigned to itself the count goes 1, 2, 1; releasing first would reach
    // 0 and delete the body still in use.
    Body->Release();
    Body = Other.Body;
    return *this;
}

HVStreamSink::~HVStreamSink()
{
    Body->Release();
}

// ---- String sink -------------------------------------------------------------------------------------------

namespace {

// Keeps only a pointer, so the string must outlive every handle that shares this body.
class HVStringStreamSinkReference : public HVStreamSinkReference
{
public:
    explicit HVStringStreamSinkReference(HVString& aTarget) : Target(&aTarget) {}

    void Write(const void* Data, long NumBytes) override
    {
        // Repeated small writes reuse the string's capacity.
        Target->ReplaceWithoutShrinking(Target->GetLength(), 0, static_cast<const char*>(Data), NumBytes);
    }

private:
    HVString* Target;
};

} // namespace

HVStreamSink HVCreateStringStreamSink(HVString& Target)
{
    return HVStreamSink(new HVStringStreamSinkReference(Target));
}

// ---- File sink ---------------------------------------------------------------------------------------------

void HVThrowCouldNotOpenFile(const HVString& FileName)
{
    throw HVException("Could not open file", "The file " + FileName + " could not be opened for output.");
}

void HVThrowFileWriteError(const HVString& FileName)
{
    throw HVException("Error writing to file", "An error occured while writing to the file " + FileName + ".");
}

void HVThrowDiskFull(const HVString& FileName)
{
    throw HVDiskFullException("Error writing to file",
                              "An error occured while writing to the file " + FileName + ".\n\nThe disk is full.");
}

namespace {

bool IsDiskFullError(unsigned long Error)
{
    return Error == ERROR_DISK_FULL or Error == ERROR_HANDLE_DISK_FULL;
}

} // namespace

HVFileStreamSinkReference::HVFileStreamSinkReference(const HVFileName& aName, int Options)
    : Handle(INVALID_HANDLE_VALUE), Name(aName)
{
    DWORD Flags = FILE_FLAG_SEQUENTIAL_SCAN;
    if (Options & HVFileSinkWriteThrough)
        Flags |= FILE_FLAG_WRITE_THROUGH;
    if (Options & HVFileSinkTemporary)
        Flags |= FILE_ATTRIBUTE_TEMPORARY;
    // Checked before the open, since CREATE_ALWAYS empties an existing file at once, and outside
    // the try, so that its own exception reaches the caller unchanged.
    HVRefuseDeviceName(Name);
    try
    {
        Handle = HVLOW_WINBASE::CreateFile(Name.GetName().GetChars(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, Flags,
                                           nullptr);
    }
    catch (const HVException&)
    {
        HVThrowCouldNotOpenFile(Name.GetName());
    }
}

// The result of closing is dropped; a caller that must hear of a late write failure calls Flush
// first.
HVFileStreamSinkReference::~HVFileStreamSinkReference()
{
    if (Handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(Handle);
}

// Writing and flushing call the system unchecked: the reason of a failure decides the error, and the debug log,
// which writes through a file sink too, is not written from inside one of its own writes.
void HVFileStreamSinkReference::Write(const void* Data, long NumBytes)
{
    // The system may take less than it was offered, so the rest is offered again. If 60 of 100
    // bytes go through and the next call fails for the other 40, that is reported as a full disk.
    const char* Next = static_cast<const char*>(Data);
    bool TakenInPart = false;
    while (NumBytes > 0)
    {
        unsigned long Written = 0;
        const unsigned long Error = WriteOnce(Next, static_cast<unsigned long>(NumBytes), Written);
        if (Error != ERROR_SUCCESS)
        {
            // Once the system has stopped short, its refusal of the rest is the disk's limit, whatever it calls it
            // (a file-size limit comes back as a general failure).
            if (TakenInPart or IsDiskFullError(Error))
                HVThrowDiskFull(Name.GetName());
            HVThrowFileWriteError(Name.GetName());
        }
        // Success with nothing written would otherwise repeat this loop without end.
        if (Written == 0)
            HVThrowDiskFull(Name.GetName());
        // Keeps a count above what was asked for from moving Next past the data and NumBytes below
        // zero.
        Written = std::min(Written, static_cast<unsigned long>(NumBytes));
        TakenInPart = true;
        Next += Written;
        NumBytes -= static_cast<long>(Written);
    }
}

unsigned long HVFileStreamSinkReference::WriteOnce(const void* Data, unsigned long NumBytes, unsigned long& Written)
{
    DWORD Count = 0;
    const BOOL Succeeded = ::WriteFile(Handle, Data, NumBytes, &Count, nullptr);
    Written = Count;
    return Succeeded ? ERROR_SUCCESS : ::GetLastError();
}

// Data the system had only cached is forced out here, so a full disk may show up now although each
// Write succeeded.
void HVFileStreamSinkReference::Flush()
{
    if (::FlushFileBuffers(Handle))
        return;
    if (IsDiskFullError(::GetLastError()))
        HVThrowDiskFull(Name.GetName());
    HVThrowFileWriteError(Name.GetName());
}

void HVFileStreamSinkReference::Seek(long Offset, int Origin)
{
    HVSeekFileHandle(Handle, Offset, Origin);
}

long HVFileStreamSinkReference::GetPosition()
{
    return HVGetFileHandlePosition(Handle);
}

long HVFileStreamSinkReference::GetSize()
{
    return HVGetFileHandleSize(Handle, Name.GetName());
}

HVSeekableStreamSink HVCreateFileStreamSink(const HVFileName& Name, int Options)
{
    return HVSeekableStreamSink(new HVFileStreamSinkReference(Name, Options));
}

HVSeekableStreamSink HVCreateFileStreamSink(const HVString& Name, int Options)
{
    return HVCreateFileStreamSink(HVFileName(Name), Options);
}
