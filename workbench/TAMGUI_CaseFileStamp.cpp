#include "workbench/TAMGUI_CaseFileStamp.h"

#include "lib/core/HV_FileHandle.h"
#include "lib/core/HV_ProgressReportService.h"
#include "lib/core/HV_StreamSink.h"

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
    // Held only while it is read, and open to every other use meanwhile: a program that replaces the file then is
    // not refused for it.
    constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HVFileHandle File(::CreateFileA(Name.GetName().GetChars(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION Information;
    if (not File.IsOpen() or not ::GetFileInformationByHandle(File.Get(), &Information))
        return TAMGUI_CaseFileStamp();
    TAMGUI_CaseFileStamp Stamp;
    Stamp.OfAFile = true;
    Stamp.Size = Join(Information.nFileSizeHigh, Information.nFileSizeLow);
    // The digest tells a change that keeps the size. A case of some ten megabytes takes a while: a step a block.
    HVCRCHasher Digest;
    std::vector<char> Block(1 << 16);
    HV_ProgressReportService_Task Progress("Reading " + Name.GetBaseNameAndExtension(),
                                           static_cast<int>(Stamp.Size / Block.size()) + 1);
    DWORD Read = 0;
    while (::ReadFile(File.Get(), Block.data(), static_cast<DWORD>(Block.size()), &Read, nullptr) and Read > 0)
    {
        Digest.AddBytes(Block.data(), static_cast<int>(Read));
        Progress.Step();
    }
    Stamp.Digest = Digest.GetCRC();
    return Stamp;
}

bool TAMGUI_CaseFileStamp::operator==(const TAMGUI_CaseFileStamp& Other) const
{
    return OfAFile == Other.OfAFile and Size == Other.Size and Digest == Other.Digest;
}
