// Byte sources: where every reader takes its bytes from. HVStreamSource is a one-pointer handle over a counted
// body that is deleted when its last handle goes. Seekable sources know their size and position and may expose
// all their bytes in memory at once. Files are read by memory mapping.
#pragma once

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_String.h"

class HVFileName;

// The counted body. The base class never has data.
class HVStreamSourceReference
{
public:
    HVStreamSourceReference() = default;
    HVStreamSourceReference(const HVStreamSourceReference&) = delete;
    HVStreamSourceReference& operator=(const HVStreamSourceReference&) = delete;

    // Copies the next NumBytes bytes into Buffer and moves past them.
    virtual void Read(void* Buffer, long NumBytes);
    // True while bytes remain.
    virtual bool IsDataAvailable();
    // Moves past NumBytes bytes.
    virtual void Skip(long NumBytes);
    virtual ~HVStreamSourceReference();

    void AddReference() { ++ReferenceCount; }
    // Deletes the body when the last handle lets go.
    void Release();

private:
    int ReferenceCount = 0;
};

// A source with a size and a position. Subclasses supply Seek, GetPosition and GetSize.
class HVSeekableStreamSourceReference : public HVStreamSourceReference
{
public:
    bool IsDataAvailable() override;
    void Skip(long NumBytes) override;
    // Origin 0 counts from the start, 1 from the current position, 2 from the end.
    virtual void Seek(long Offset, int Origin);
    virtual long GetPosition();
    virtual long GetSize();
    // All the source's bytes when they are held in memory, else null. Valid while the body lives.
    virtual const char* GetDataPointer();
};

class HVStreamSource
{
public:
    HVStreamSource(const HVStreamSource& Other);
    // Takes a share of a freshly created body.
    explicit HVStreamSource(HVStreamSourceReference* Body);
    HVStreamSource& operator=(const HVStreamSource& Other);
    ~HVStreamSource();

    // Readers call the body's operations directly.
    HVStreamSourceReference* operator->() const { return Body; }
    HVStreamSourceReference* GetReference() const { return Body; }

protected:
    HVStreamSourceReference* Body;
};

class HVSeekableStreamSource : public HVStreamSource
{
public:
    // An empty placeholder, to be assigned later.
    HVSeekableStreamSource();
    explicit HVSeekableStreamSource(HVSeekableStreamSourceReference* Body) : HVStreamSource(Body) {}

    HVSeekableStreamSourceReference* operator->() const
    {
        return static_cast<HVSeekableStreamSourceReference*>(Body);
    }
    HVSeekableStreamSourceReference* GetReference() const { return operator->(); }
};

// What opening an empty file as a mapped source throws ("File is empty", naming it): readers for which an empty
// file is an empty text catch it.
class HVEmptyFileException : public HVException
{
public:
    using HVException::HVException;
};

// Options of the file source (bits).
constexpr int HVFileSourceRandomAccess = 1;   // the random-access hint instead of the sequential one
constexpr int HVFileSourceNotMapped = 2;      // read with system read calls instead of memory mapping

// Opens the file for reading, shared for reading only. A failure is the system's report with the line
// "This error occurred while attempting to open file <name> for reading." added. The name of a device is refused
// (HV_DeviceNames.h), and so is an empty file, which cannot be mapped: HVEmptyFileException.
HVSeekableStreamSource HVCreateFileStreamSource(const HVFileName& Name, int Options = 0);
HVSeekableStreamSource HVCreateFileStreamSource(const HVString& Name, int Options = 0);
// A source over its own copy of Text.
HVSeekableStreamSource HVCreateStringStreamSource(const HVString& Text);

// The bytes of the named resource of the executable (RCDATA, then BITMAP, then STRING); when EndMarker is not
// empty, the text is cut at its last occurrence. Throws "Function FindResource failed." when there is none.
HVString HVLoadResourceText(const HVString& ResourceName, const HVString& EndMarker);
bool HVIsResourceAvailable(const HVString& ResourceName);
// A string source over HVLoadResourceText (ResourceName, EndMarker).
HVSeekableStreamSource HVCreateResourceStreamSource(const HVString& ResourceName, const HVString& EndMarker);

// All the bytes of a source that stands at position 0.
HVString HVReadStreamContents(HVSeekableStreamSource Source);
