#include "workbench/TAMGUI_CaseFileStamp.h"

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_FileHandle.h"

#include <vector>

namespace {

std::uint64_t Join(DWORD High, DWORD Low)
{
    return (std::uint64_t(High) << 32) | Low;
}

} // namespace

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
    Stamp.LastWriteTime = Join(Information.ftLastWriteTime.dwHighDateTime, Information.ftLastWriteTime.dwLowDateTime);
    // The digest tells a change that keeps the size and falls within one tick of the file system's clock.
    HVCRCHasher Digest;
    std::vector<char> Block(1 << 16);
    DWORD Read = 0;
    while (::ReadFile(File.Get(), Block.data(), static_cast<DWORD>(Block.size()), &Read, nullptr) and Read > 0)
        Digest.AddBytes(Block.data(), static_cast<int>(Read));
    Stamp.Digest = Digest.GetCRC();
    return Stamp;
}

bool TAMGUI_CaseFileStamp::operator==(const TAMGUI_CaseFileStamp& Other) const
{
    return OfAFile == Other.OfAFile and Size == Other.Size and LastWriteTime == Other.LastWriteTime and
           Digest == Other.Digest;
}
