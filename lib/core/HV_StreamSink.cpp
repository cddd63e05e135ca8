#include "lib/core/HV_StreamSink.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_FileHandle.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"

// ---- Bodies and handles ------------------------------------------------------------------------------------

void HVStreamSinkReference::Write(const void* /*Data*/, long /*NumBytes*/) {}

void HVStreamSinkReference::Flush() {}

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

bool HVSeekableStreamSinkReference::IsBeforeEnd()
{
    return GetPosition() < GetSize();
}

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

HVStreamSink::HVStreamSink() : HVStreamSink(new HVStreamSinkReference) {}

HVStreamSink::HVStreamSink(const HVStreamSink& Other) : Body(Other.Body)
{
    Body->AddReference();
}

HVStreamSink::HVStreamSink(HVStreamSinkReference* aBody) : Body(aBody)
{
    Body->AddReference();
}

HVStreamSink& HVStreamSink::operator=(const HVStreamSink& Other)
{
    // Taking the new share first makes self-assignment harmless.
    Other.Body->AddReference();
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

namespace {

class HVFileStreamSinkReference : public HVSeekableStreamSinkReference
{
public:
    // Creates or truncates the file; throws "Could not open file" when that fails for any reason.
    HVFileStreamSinkReference(const HVFileName& aName, int Options) : Name(aName)
    {
        DWORD Flags = FILE_FLAG_SEQUENTIAL_SCAN;
        if (Options & HVFileSinkWriteThrough)
            Flags |= FILE_FLAG_WRITE_THROUGH;
        if (Options & HVFileSinkTemporary)
            Flags |= FILE_ATTRIBUTE_TEMPORARY;
        try
        {
            Handle = HVLOW_WINBASE::CreateFile(Name.GetName().GetChars(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                               Flags, nullptr);
        }
        catch (...)
        {
            throw HVException("Could not open file",
                              "The file " + Name.GetName() + " could not be opened for output.");
        }
    }

    ~HVFileStreamSinkReference() override
    {
        if (Handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(Handle);
    }

    void Write(const void* Data, long NumBytes) override
    {
        try
        {
            DWORD Written = 0;
            HVLOW_WINBASE::WriteFile(Handle, Data, static_cast<DWORD>(NumBytes), &Written, nullptr);
        }
        catch (...)
        {
            ThrowWriteError();
        }
    }

    void Flush() override
    {
        try
        {
            HVLOW_WINBASE::FlushFileBuffers(Handle);
        }
        catch (...)
        {
            ThrowWriteError();
        }
    }

    void Seek(long Offset, int Origin) override { HVSeekFileHandle(Handle, Offset, Origin); }
    long GetPosition() override { return HVGetFileHandlePosition(Handle); }
    long GetSize() override { return HVGetFileHandleSize(Handle, Name.GetName()); }

private:
    [[noreturn]] void ThrowWriteError() const
    {
        throw HVException("Error writing to file",
                          "An error occured while writing to the file " + Name.GetName() + ".");
    }

    HANDLE Handle = INVALID_HANDLE_VALUE;
    HVFileName Name;   // as the caller named the file, for messages
};

} // namespace

HVSeekableStreamSink HVCreateFileStreamSink(const HVFileName& Name, int Options)
{
    return HVSeekableStreamSink(new HVFileStreamSinkReference(Name, Options));
}

HVSeekableStreamSink HVCreateFileStreamSink(const HVString& Name, int Options)
{
    return HVCreateFileStreamSink(HVFileName(Name), Options);
}
