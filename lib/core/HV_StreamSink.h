// Byte sinks: the destination behind every formatter. HVStreamSink is a one-pointer handle, copied freely and
// passed by value, over a counted body that does the writing and is deleted when its last handle goes.
#pragma once

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"

class HVString;

// The counted body. The base class is itself usable: it is the null sink, which discards everything.
class HVStreamSinkReference
{
public:
    HVStreamSinkReference() = default;
    HVStreamSinkReference(const HVStreamSinkReference&) = delete;
    HVStreamSinkReference& operator=(const HVStreamSinkReference&) = delete;

    // Appends NumBytes bytes to the sink.
    virtual void Write(const void* Data, long NumBytes);
    // Pushes whatever the sink holds to its final destination.
    virtual void Flush();
    virtual ~HVStreamSinkReference();

    void AddReference() { ++ReferenceCount; }
    // Deletes the body when the last handle lets go.
    void Release();
    int GetReferenceCount() const { return ReferenceCount; }

private:
    int ReferenceCount = 0;
};

// A sink with a byte position. Subclasses supply Seek, GetPosition and GetSize.
class HVSeekableStreamSinkReference : public HVStreamSinkReference
{
public:
    virtual bool IsBeforeEnd();
    // Origin 0 counts from the start, 1 from the current position, 2 from the end.
    virtual void Seek(long Offset, int Origin);
    virtual long GetPosition();
    virtual long GetSize();
};

class HVStreamSink
{
public:
    // A new null sink.
    HVStreamSink();
    HVStreamSink(const HVStreamSink& Other);
    // Takes a share of a freshly created body (used by the factories).
    explicit HVStreamSink(HVStreamSinkReference* Body);
    HVStreamSink& operator=(const HVStreamSink& Other);
    ~HVStreamSink();

    // Writers call Write and Flush on the body directly.
    HVStreamSinkReference* operator->() const { return Body; }
    HVStreamSinkReference* GetReference() const { return Body; }

protected:
    HVStreamSinkReference* Body;
};

class HVSeekableStreamSink : public HVStreamSink
{
public:
    explicit HVSeekableStreamSink(HVSeekableStreamSinkReference* Body) : HVStreamSink(Body) {}

    HVSeekableStreamSinkReference* operator->() const
    {
        return static_cast<HVSeekableStreamSinkReference*>(Body);
    }
    HVSeekableStreamSinkReference* GetReference() const { return operator->(); }
};

// What a file sink throws when the disk has no room for the rest of a write; titled as every write error, and the
// message says that the disk is full.
class HVDiskFullException : public HVException
{
public:
    using HVException::HVException;
};

// The errors of a file sink, naming the file: "Could not open file", "Error writing to file", and the latter as
// HVDiskFullException with the sentence "The disk is full." after it.
[[noreturn]] void HVThrowCouldNotOpenFile(const HVString& FileName);
[[noreturn]] void HVThrowFileWriteError(const HVString& FileName);
[[noreturn]] void HVThrowDiskFull(const HVString& FileName);

// The file sink. Its handle is the system's file handle, kept as a plain pointer so that this header does without
// the Win32 headers.
class HVFileStreamSinkReference : public HVSeekableStreamSinkReference
{
public:
    // Creates or truncates the file; throws "Could not open file" when that fails for any reason.
    HVFileStreamSinkReference(const HVFileName& aName, int Options);
    ~HVFileStreamSinkReference() override;

    // Every byte goes out or the write throws. A full disk makes the system take a write only in part: the rest is
    // written again, and when that makes no progress or fails, or the system says the disk is full, the write
    // throws HVDiskFullException; any other failure throws "Error writing to file".
    void Write(const void* Data, long NumBytes) override;
    void Flush() override;
    void Seek(long Offset, int Origin) override;
    long GetPosition() override;
    long GetSize() override;

protected:
    // One system write of at most NumBytes bytes: sets Written and returns 0, or returns the system's error code.
    // Tests override it to play a disk that fills.
    virtual unsigned long WriteOnce(const void* Data, unsigned long NumBytes, unsigned long& Written);

private:
    void* Handle;
    HVFileName Name;   // as the caller named the file, for messages
};

// Options of the file sink (bits).
constexpr int HVFileSinkWriteThrough = 1;   // every write reaches the disk before the call returns
constexpr int HVFileSinkTemporary = 2;      // the system may keep the file in memory

// Creates or truncates the file and opens it for writing, unshared. Throws HVException "Could not open file", or
// "Name of a device" for a name that stands for a device (HV_DeviceNames.h).
HVSeekableStreamSink HVCreateFileStreamSink(const HVFileName& Name, int Options = 0);
HVSeekableStreamSink HVCreateFileStreamSink(const HVString& Name, int Options = 0);
// A sink that appends to Target; the string must outlive every handle to the sink.
HVStreamSink HVCreateStringStreamSink(HVString& Target);
