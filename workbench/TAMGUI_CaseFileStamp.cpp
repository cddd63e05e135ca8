#include "workbench/TAMGUI_CaseFileStamp.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileHandle.h"
#include "lib/core/HV_ProgressReportService.h"
#include "lib/core/HV_StreamSink.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

std::uint64_t Join(DWORD High, DWORD Low)
{
    return (std::uint64_t(High) << 32) | Low;
}

// The file sink of a save, which counts and digests each byte as it goes to the file.
class RecordingSinkReference : public HVStreamSinkReference
{
public:
    RecordingSinkReference(const HVFileName& NewFile, std::shared_ptr<TAMGUI_CaseFileStamp::Recorder::Written> aBytes)
        : File(HVCreateFileStreamSink(NewFile)), Bytes(std::move(aBytes))
    {
        *Bytes = TAMGUI_CaseFileStamp::Recorder::Written();
    }

    void Write(const void* Data, long NumBytes) override
    {
        File->Write(Data, NumBytes);
        Bytes->Size += static_cast<std::uint64_t>(NumBytes);
        Bytes->Digest.AddBytes(Data, static_cast<int>(NumBytes));
    }

    void Flush() override { File->Flush(); }

private:
    HVStreamSink File;
    std::shared_ptr<TAMGUI_CaseFileStamp::Recorder::Written> Bytes;
};

} // namespace

TAMGUI_CaseFileStamp::Recorder::Recorder() : Bytes(std::make_shared<Written>()) {}

HVFileSinkFactory TAMGUI_CaseFileStamp::Recorder::GetSinkFactory() const
{
    return [Bytes = Bytes](const HVFileName& NewFile) {
        return HVStreamSink(new RecordingSinkReference(NewFile, Bytes));
    };
}

TAMGUI_CaseFileStamp TAMGUI_CaseFileStamp::Recorder::GetStamp(const HVFileName& Name) const
{
    WIN32_FILE_ATTRIBUTE_DATA Information;
    if (not ::GetFileAttributesExA(Name.GetName().GetChars(), GetFileExInfoStandard, &Information))
        return TAMGUI_CaseFileStamp();
    TAMGUI_CaseFileStamp Stamp;
    Stamp.OfAFile = true;
    Stamp.Size = Join(Information.nFileSizeHigh, Information.nFileSizeLow);
    if (Stamp.Size != Bytes->Size)
        return Take(Name);
    Stamp.Digest = Bytes->Digest.GetCRC();
    return Stamp;
}

TAMGUI_CaseFileStamp TAMGUI_CaseFileStamp::Take(const HVFileName& Name)
{
    bool Whole = false;
    return StampWhileReading(Name, [](const char*, int) {}, Whole);
}

TAMGUI_CaseFileStamp TAMGUI_CaseFileStamp::Read(const HVFileName& Name, HVString& Bytes)
{
    // Sized for the file as it is now, so that the text is not moved again and again as it grows.
    WIN32_FILE_ATTRIBUTE_DATA Information;
    const std::uint64_t Expected =
        ::GetFileAttributesExA(Name.GetName().GetChars(), GetFileExInfoStandard, &Information)
            ? Join(Information.nFileSizeHigh, Information.nFileSizeLow)
            : 0;
    // A text counts its characters in an int: a file that holds more is refused rather than read short.
    constexpr std::uint64_t Largest = INT_MAX - 16;
    if (Expected > Largest)
        HVThrowFileTooLarge(Name.GetName());
    HVString Read(static_cast<int>(Expected));
    bool Whole = false;
    const TAMGUI_CaseFileStamp Stamp = StampWhileReading(
        Name,
        [&](const char* Block, int Length) {
            if (static_cast<std::uint64_t>(Read.GetLength()) + Length > Largest)
                HVThrowFileTooLarge(Name.GetName());
            Read.ReplaceWithoutShrinking(Read.GetLength(), 0, Block, Length);
        },
        Whole);
    if (not Stamp.OfAFile or not Whole)
        throw HVException("Could not read file", "The file \"" + Name.GetName() +
                                                     "\" could not be read to its end.\n\nThis error occurred while "
                                                     "attempting to open a case.");
    Bytes = Read;
    return Stamp;
}

TAMGUI_CaseFileStamp TAMGUI_CaseFileStamp::StampWhileReading(const HVFileName& Name,
                                                             const std::function<void(const char*, int)>& Use,
                                                             bool& Whole)
{
    // Held only while it is read, and open to every other use meanwhile: a program that replaces the file then is
    // not refused for it.
    constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HVFileHandle File(::CreateFileA(Name.GetName().GetChars(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION Information;
    Whole = false;
    if (not File.IsOpen() or not ::GetFileInformationByHandle(File.Get(), &Information))
        return TAMGUI_CaseFileStamp();
    const std::uint64_t Size = Join(Information.nFileSizeHigh, Information.nFileSizeLow);
    // The digest tells a change that keeps the size. A case of some ten megabytes takes a while: a step a block.
    HVCRCHasher Digest;
    std::vector<char> Block(1 << 16);
    HV_ProgressReportService_Task Progress("Reading " + Name.GetBaseNameAndExtension(),
                                           static_cast<int>(Size / Block.size()) + 1);
    TAMGUI_CaseFileStamp Stamp;
    Stamp.OfAFile = true;
    DWORD Read = 0;
    while ((Whole = ::ReadFile(File.Get(), Block.data(), static_cast<DWORD>(Block.size()), &Read, nullptr)) and
           Read > 0)
    {
        Digest.AddBytes(Block.data(), static_cast<int>(Read));
        Use(Block.data(), static_cast<int>(Read));
        Stamp.Size += Read;
        Progress.Step();
    }
    Stamp.Digest = Digest.GetCRC();
    return Stamp;
}

bool TAMGUI_CaseFileStamp::operator==(const TAMGUI_CaseFileStamp& Other) const
{
    return OfAFile == Other.OfAFile and Size == Other.Size and Digest == Other.Digest;
}
