/*
 * Gives readers one interface over bytes from mapped files, files read by system calls, strings
 * and resources of the executable. The factories build a body for the kind wanted and wrap it in a
 * handle; handles add and release shares, and the last release deletes the body. Opening happens
 * in the body's constructor and fails by exception, so a handle that a factory returns has its
 * content ready. Sources held in memory keep their own position, moved by Read and Seek between 0
 * and the size, while the unmapped file leaves its position to the system. Resources are copied
 * into a string and then read as a string source.
 */
#include "lib/core/HV_StreamSource.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_FileHandle.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>
#include <cstring>
#include <new>

// ---- Bodies and handles ------------------------------------------------------------------------------------

void HVStreamSourceReference::Read(void* /*Buffer*/, long /*NumBytes*/)
{
    // In the base class IsDataAvailable is false, so any Read that ends up here fails the
    // assertion; Buffer is left as it was.
    HVAssert(IsDataAvailable ());
}

bool HVStreamSourceReference::IsDataAvailable()
{
    return false;
}

void HVStreamSourceReference::Skip(long NumBytes)
{
    // Read and dropped through a fixed buffer, so a count taken from damaged input cannot make us allocate.
    char Scratch[1024];
    // A zero or negative count reads nothing.
    while (NumBytes > 0)
    {
        // A skip of 2500 bytes becomes reads of 1024, 1024 and 452.
        long Chunk = std::min<long>(NumBytes, sizeof Scratch);
        Read(Scratch, Chunk);
        NumBytes -= Chunk;
    }
}

HVStreamSourceReference::~HVStreamSourceReference()
{
    // Bodies are deleted through Release, not directly. A body whose constructor throws also
    // arrives here with a count of 0, since no handle has taken a share yet.
    HVAssert(ReferenceCount == 0);
}

void HVStreamSourceReference::Release()
{
    HVAssert(ReferenceCount > 0);
    // The count starts at 0 and the first handle makes it 1, so 0 here means that no handle is
    // left. It is a plain int: handles to one body must not be copied or dropped by several
    // threads at once. Nothing may touch a member after the delete.
    if (--ReferenceCount == 0)
        delete this;
}

bool HVSeekableStreamSourceReference::IsDataAvailable()
{
    // At position 3 of a 3-byte source this is false; an empty source has no data from the start.
    return GetPosition() < GetSize();
}

void HVSeekableStreamSourceReference::Skip(long NumBytes)
{
    // Moves without reading, so the target is judged by the subclass's Seek: the sources held in
    // memory assert on a skip past the end and stay where they are, whereas a Read that far
    // throws.
    Seek(NumBytes, 1);
}

void HVSeekableStreamSourceReference::Seek(long /*Offset*/, int /*Origin*/)
{
    // Reached when a subclass leaves the method out, or when a default-constructed handle is used
    // before a real source is assigned to it.
    HVAssert(false);
}

long HVSeekableStreamSourceReference::GetPosition()
{
    HVAssert(false);
    return 0;
}

long HVSeekableStreamSourceReference::GetSize()
{
    HVAssert(false);
    return 0;
}

const char* HVSeekableStreamSourceReference::GetDataPointer()
{
    // Null tells the caller to fetch the bytes with Read instead.
    return nullptr;
}

HVStreamSource::HVStreamSource(const HVStreamSource& Other) : Body(Other.Body)
{
    Body->AddReference();
}

HVStreamSource::HVStreamSource(HVStreamSourceReference* aBody) : Body(aBody)
{
    // A new body has a count of 0, so this share makes it 1. Body must not be null: no handle
    // operation tests for it.
    Body->AddReference();
}

HVStreamSource& HVStreamSource::operator=(const HVStreamSource& Other)
{
    // Taking the new share first makes self-assignment harmless.
    Other.Body->AddReference();
    Body->Release();
    Body = Other.Body;
    return *this;
}

HVStreamSource::~HVStreamSource()
{
    Body->Release();
}

// The placeholder owns a real base body rather than a null pointer, so copying, assigning and
// destroying it work as for any other handle.
HVSeekableStreamSource::HVSeekableStreamSource() : HVStreamSource(new HVSeekableStreamSourceReference) {}

// ---- Positions shared by the sources held in memory ----------------------------------------------------------

namespace {

// The position that Seek (Offset, Origin) asks for, in a wide type so that no offset can wrap.
long long SeekTarget(long long Position, long long Size, long Offset, int Origin)
{
    // With Position 40, Size 100 and Offset -10 the origins 0, 1 and 2 give -10, 30 and 90. The
    // result is not limited here; the callers check it against the size.
    switch (Origin)
    {
    case 0: return Offset;
    case 1: return Position + Offset;
    case 2: return Size + Offset;
    default: HVAssert(false); return Position;
    }
}

// True when NumBytes bytes remain after Position; a negative count (damaged input) never fits.
bool BytesRemain(long Position, long Size, long NumBytes)
{
    // The count is compared with what is left instead of being added to Position, where a huge
    // count could overflow. At position 90 of 100 a count of 10 fits and 11 does not.
    return NumBytes >= 0 and Position >= 0 and Position <= Size and NumBytes <= Size - Position;
}

HVString OpeningContext(const HVFileName& Name)
{
    return "This error occurred while attempting to open file " + Name.GetName() + " for reading.";
}

DWORD AccessHint(int Options)
{
    return (Options & HVFileSourceRandomAccess) ? FILE_FLAG_RANDOM_ACCESS : FILE_FLAG_SEQUENTIAL_SCAN;
}

// ---- Memory-mapped file source -------------------------------------------------------------------------------

class HVMemoryMappedFileStreamSourceReference : public HVSeekableStreamSourceReference
{
public:
    HVMemoryMappedFileStreamSourceReference(const HVFileName& aName, int Options) : Name(aName)
    {
        // A destructor does not run for an object whose constructor throws, so this guard has to
        // give back whatever was opened before the failure.
        const auto CloseOnFailure = HVOnUnwinding([this] { Close(); });
        try
        {
            HVRefuseDeviceName(Name);
            // Sharing for reading only keeps others from opening the file for writing while it is
            // held, so the length taken below stays right for the life of the view.
            Handle = HVLOW_WINBASE::CreateFile(Name.GetName().GetChars(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | AccessHint(Options),
                                               nullptr);
            FileLength = HVGetFileHandleSize(Handle, Name.GetName());
            // The system refuses to map an empty file, and would say only that the file is "invalid".
            if (FileLength == 0)
                throw HVEmptyFileException("File is empty", "The file " + Name.GetName() + " is empty.");
            // The zero sizes here and in the next call mean the whole file.
            Mapping = HVLOW_WINBASE::CreateFileMapping(Handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
            View = static_cast<const char*>(HVLOW_WINBASE::MapViewOfFile(Mapping, FILE_MAP_READ, 0, 0, 0));
        }
        catch (HVException& E)
        {
            // The exception is changed in place and rethrown with a bare throw, which keeps its
            // type: callers can still catch HVEmptyFileException after the line is added.
            E.AppendMessage(OpeningContext(Name));
            throw;
        }
    }

    ~HVMemoryMappedFileStreamSourceReference() override { Close(); }

    void Read(void* Buffer, long NumBytes) override
    {
        // All or nothing: a request that does not fit throws before any byte is copied, and
        // Position stays where it was.
        if (not BytesRemain(Position, FileLength, NumBytes))
            throw HVException("Error reading file",
                              "An attempt was made to read past the end of file " + Name.GetName() + ".");
        std::memcpy(Buffer, View + Position, static_cast<size_t>(NumBytes));
        Position += NumBytes;
    }

    void Seek(long Offset, int Origin) override
    {
        long long NewPos = SeekTarget(Position, FileLength, Offset, Origin);
        // The end itself is a valid position. A target outside the file is asserted and otherwise
        // ignored, and the check also makes the cast back to long lossless.
        HVAssert((NewPos >= 0) and (NewPos <= FileLength));
        if ((NewPos >= 0) and (NewPos <= FileLength))
            Position = static_cast<long>(NewPos);
    }

    long GetPosition() override { return Position; }
    long GetSize() override { return FileLength; }
    // No terminating zero is promised after the last byte, so users must stop at GetSize.
    const char* GetDataPointer() override { return View; }

private:
    // Gives back the view, the mapping and the file in the reverse order of their opening. It must
    // cope with a constructor that stopped halfway, so each is tested first, and resetting them
    // makes a second call do nothing.
    void Close()
    {
        if (View)
            ::UnmapViewOfFile(View);
        if (Mapping)
            ::CloseHandle(Mapping);
        if (Handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(Handle);
        View = nullptr;
        Mapping = nullptr;
        Handle = INVALID_HANDLE_VALUE;
    }

    // The two kinds of handle have different empty values: CreateFile reports failure as
    // INVALID_HANDLE_VALUE, CreateFileMapping as null.
    HANDLE Handle = INVALID_HANDLE_VALUE;
    HANDLE Mapping = nullptr;
    const char* View = nullptr;
    long FileLength = 0;
    long Position = 0;
    HVFileName Name;
};

// ---- Plain file source ---------------------------------------------------------------------------------------

class HVFileStreamSourceReference : public HVSeekableStreamSourceReference
{
public:
    HVFileStreamSourceReference(const HVFileName& aName, int Options) : Name(aName)
    {
        // Opening the handle is the last step that can fail, so no guard is needed to close it. An
        // empty file opens normally here, unlike in the mapped source.
        try
        {
            HVRefuseDeviceName(Name);
            Handle = HVLOW_WINBASE::CreateFile(Name.GetName().GetChars(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                               OPEN_EXISTING, AccessHint(Options), nullptr);
        }
        catch (HVException& E)
        {
            E.AppendMessage(OpeningContext(Name));
            throw;
        }
        catch (const std::bad_alloc&)
        {
            // Caught ahead of the general handler so that a lack of memory is not reported as a
            // file that could not be opened.
            throw;
        }
        catch (...)
        {
            throw HVException("Could not open file",
                              "The file " + Name.GetName() + " could not be opened for reading.");
        }
    }

    ~HVFileStreamSourceReference() override
    {
        if (Handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(Handle);
    }

    void Read(void* Buffer, long NumBytes) override
    {
        // A short read fails too (the wrapper checks the count), and so does a negative count from damaged input.
        if (NumBytes < 0)
            ThrowReadError();
        try
        {
            DWORD Read = 0;
            // The test for a negative count must come first: -1 cast to DWORD would ask for
            // 4294967295 bytes.
            HVLOW_WINBASE::ReadFile(Handle, Buffer, static_cast<DWORD>(NumBytes), &Read, nullptr);
        }
        catch (const HVException&)
        {
            // Replaces the system's report by one that names the file.
            ThrowReadError();
        }
    }

    // The position lives in the system's handle, so there is no member to keep in step with Read.
    void Seek(long Offset, int Origin) override { HVSeekFileHandle(Handle, Offset, Origin); }
    long GetPosition() override { return HVGetFileHandlePosition(Handle); }
    long GetSize() override { return HVGetFileHandleSize(Handle, Name.GetName()); }

private:
    [[noreturn]] void ThrowReadError() const
    {
        throw HVException("Error reading from file",
                          "An error occured while reading from the file " + Name.GetName() + ".");
    }

    HANDLE Handle = INVALID_HANDLE_VALUE;
    HVFileName Name;
};

} // namespace

// ---- String source -------------------------------------------------------------------------------------------

namespace {

// Works on the string's length and not on its terminator, so zero bytes inside the text are read
// like any others.
class HVStringStreamSourceReference : public HVSeekableStreamSourceReference
{
public:
    explicit HVStringStreamSourceReference(const HVString& Text) : SourceString(Text) {}

    void Read(void* Buffer, long NumBytes) override
    {
        // Binary data read from a damaged or foreign text can ask for more than there is.
        if (not BytesRemain(Position, SourceString.GetLength(), NumBytes))
            throw HVException("Error reading text", "An attempt was made to read past the end of the text.");
        std::memcpy(Buffer, SourceString.GetChars() + Position, static_cast<size_t>(NumBytes));
        Position += NumBytes;
    }

    void Seek(long Offset, int Origin) override
    {
        long long NewPos = SeekTarget(Position, SourceString.GetLength(), Offset, Origin);
        bool Valid = 0 <= NewPos and NewPos <= SourceString.GetLength();
        HVAssertText(Valid, "0 <= Position and Position <= SourceString.GetLength()");
        if (Valid)
            Position = static_cast<long>(NewPos);
    }

    long GetPosition() override { return Position; }
    long GetSize() override { return SourceString.GetLength(); }
    const char* GetDataPointer() override { return SourceString.GetChars(); }

private:
    HVString SourceString;
    long Position = 0;
};

} // namespace

// ---- Factories -----------------------------------------------------------------------------------------------

HVSeekableStreamSource HVCreateFileStreamSource(const HVFileName& Name, int Options)
{
    // The choice also decides about empty files: the mapped source refuses them, the unmapped one
    // yields a source of size 0.
    if (Options & HVFileSourceNotMapped)
        return HVSeekableStreamSource(new HVFileStreamSourceReference(Name, Options));
    return HVSeekableStreamSource(new HVMemoryMappedFileStreamSourceReference(Name, Options));
}

HVSeekableStreamSource HVCreateFileStreamSource(const HVString& Name, int Options)
{
    return HVCreateFileStreamSource(HVFileName(Name), Options);
}

HVSeekableStreamSource HVCreateStringStreamSource(const HVString& Text)
{
    return HVSeekableStreamSource(new HVStringStreamSourceReference(Text));
}

// ---- Resources of the executable -----------------------------------------------------------------------------

namespace {

// The resource found under the first of the types RCDATA, BITMAP and STRING that has the name, or null.
HRSRC FindNamedResource(HMODULE Module, const HVString& ResourceName)
{
    // The order counts: a name present under two types is taken from the earlier one.
    for (LPCSTR Type : {RT_RCDATA, RT_BITMAP, RT_STRING})
        if (HRSRC Resource = HVLOW_WINBASE::FindResourceA(Module, ResourceName.GetChars(), Type))
            return Resource;
    return nullptr;
}

} // namespace

HVString HVLoadResourceText(const HVString& ResourceName, const HVString& EndMarker)
{
    HMODULE Module = HVLOW_WIN_GetProgramInstanceHandle();
    HRSRC Resource = FindNamedResource(Module, ResourceName);
    if (not Resource)
        throw HVException("Function FindResource failed.", "Error loading resource '" + ResourceName + "'.");
    DWORD Size = HVLOW_WINBASE::SizeofResource(Module, Resource);
    HGLOBAL Loaded = HVLOW_WINBASE::LoadResource(Module, Resource);
    const char* Bytes = static_cast<const char*>(HVLOW_WINBASE::LockResource(Loaded));
    // Built from the resource's size, because resource data need not end in a zero. The copy makes
    // the text independent of the module's memory.
    HVString Text(Bytes, static_cast<int>(Size));
    if (EndMarker.IsNotNull())
    {
        // The last occurrence: the text may mention the marker before its real end.
        int i = Text.FindIndexOfLastOccurence(EndMarker.GetChars());
        HVAssert(i != HV_NoMatch);
        // With the marker "END", "abcENDxEND" is cut at index 7 to "abcENDx". Without a marker in
        // it the text is returned whole, after the assertion.
        if (i != HV_NoMatch)
            Text = Text.GetLeft(i);
    }
    return Text;
}

bool HVIsResourceAvailable(const HVString& ResourceName)
{
    // Uses the same search as HVLoadResourceText, so true means that the name will be found there.
    return FindNamedResource(HVLOW_WIN_GetProgramInstanceHandle(), ResourceName) != nullptr;
}

HVSeekableStreamSource HVCreateResourceStreamSource(const HVString& ResourceName, const HVString& EndMarker)
{
    // The text is loaded during this call, so a missing resource throws here and not at the first
    // Read.
    return HVCreateStringStreamSource(HVLoadResourceText(ResourceName, EndMarker));
}

// ---- Whole contents ------------------------------------------------------------------------------------------

HVString HVReadStreamContents(HVSeekableStreamSource Source)
{
    constexpr long ChunkSize = 32768;
    // A negative size counts as empty.
    const long Size = std::max(0L, Source->GetSize());
    // Sized for the whole content up front, so the text is never reallocated while it grows.
    HVString Contents(static_cast<int>(Size <= INT_MAX - 16 ? Size + 16 : Size));
    char Buffer[ChunkSize];
    // Size covers the source from its start, so one already at position 10 would run out 10 bytes
    // early. A size of 70000 is read as 32768, 32768 and 4464 bytes.
    for (long Done = 0; Done < Size;)
    {
        long Chunk = std::min(ChunkSize, Size - Done);
        Source->Read(Buffer, Chunk);
        // Replace would see the room reserved above as waste and move the text to a smaller block
        // at the first chunk; this variant keeps it.
        Contents.ReplaceWithoutShrinking(Contents.GetLength(), 0, Buffer, Chunk);
        Done += Chunk;
    }
    return Contents;
}
