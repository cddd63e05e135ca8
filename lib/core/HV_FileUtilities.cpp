/*
 * Answers questions about files on disk, reads them whole, searches folders for them and asks the
 * system for its directories. Existence and times are found by opening the file for reading,
 * whereas the read-only attribute and the identity come from HVOpenFileToInspect, which works on
 * files other programs hold open. HVFileHandle owns the handles opened here, so they are closed on
 * each return and throw. The yes-or-no tests take a file that cannot be opened as a no, while
 * HVGetFileTime throws.
 */
#include "lib/core/HV_FileUtilities.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileHandle.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_Win32.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Opens the file for reading as the existence test does; a failure is returned, never reported.
HANDLE OpenForReading(const HVFileName& File)
{
    // Sharing only reading, this fails while another program has the file open for writing;
    // without the backup flag it fails for folders. HVDoesFileExist answers false for both.
    return HVLOW_WINBASE::CreateFileA(File.GetName().GetChars(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

} // namespace

// The device test comes first, so a device is not opened; the temporary handle closes again at the
// end of the statement.
bool HVDoesFileExist(const HVFileName& File)
{
    // A device opens in every folder, but it is no file.
    return HVGetDeviceOfFileName(File).IsNull() and HVFileHandle(OpenForReading(File)).IsOpen();
}

bool HVDoesFileExist(const HVString& File)
{
    return HVDoesFileExist(HVFileName(File));
}

bool HVIsFileReadable(const HVFileName& File)
{
    try
    {
        HVCreateFileStreamSource(File, 0);
        return true;
    }
    catch (const HVException&)
    {
        return false;
    }
}

bool HVIsFileReadable(const HVString& File)
{
    return HVIsFileReadable(HVFileName(File));
}

HVString HVReadFileContents(const HVFileName& File)
{
    return HVReadStreamContents(HVCreateFileStreamSource(File, 0));
}

HVString HVReadFileContents(const HVString& File)
{
    return HVReadFileContents(HVFileName(File));
}

bool HVIsFileReadOnly(const HVFileName& File)
{
    // False also when the file cannot be reached, so it does not prove that the file can be
    // written.
    const HVFileHandle Handle = HVOpenFileToInspect(File.GetName().GetChars());
    BY_HANDLE_FILE_INFORMATION Information;
    return Handle.IsOpen() and ::GetFileInformationByHandle(Handle.Get(), &Information) and
           (Information.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}

bool HVAreSameFile(const HVFileName& First, const HVFileName& Second)
{
    // Both handles stay open through the comparison, so that neither file can go and leave its
    // index to another in between. A missing file is not the same even as itself.
    const HVFileHandle One = HVOpenFileToInspect(First.GetName().GetChars());
    const HVFileHandle Other = HVOpenFileToInspect(Second.GetName().GetChars());
    return One.IsOpen() and Other.IsOpen() and HVAreSameOpenFile(One.Get(), Other.Get());
}

HVReadOnlyIterator<HVString> HVIterateFileLines(const HVFileName& File)
{
    return HVIterateLines(HVReadFileContents(File), '\n');
}

bool HVFindFileInDirectory(const HVString& Directory, const HVFileName& File, HVFileName& Found)
{
    // The separator added below would turn an empty Directory into the root of the current drive.
    if (Directory.IsNull())
        return false;
    HVString Path = Directory;
    if (Directory.GetLastChar() != '/' and Directory.GetLastChar() != '\\')
        Path += "\\";
    const HVFileName Candidate(Path + File.GetName());
    if (not HVDoesFileExist(Candidate))
        return false;
    Found = Candidate;
    return true;
}

// The first folder that has the file wins. When none has it, Found is still File as given.
bool HVFindFileInDirectories(const HVFileName& File, HVReadOnlyIterator<HVString> Directories, HVFileName& Found)
{
    Found = File;
    // Every folder would have the device: the search would find it in the first one.
    HVRefuseDeviceName(File);
    // An absolute name is accepted without looking whether the file exists.
    if (File.IsPathAbsolute())
        return true;
    for (; Directories.IsValid(); Directories.Advance())
        if (HVFindFileInDirectory(*Directories, File, Found))
            return true;
    return false;
}

HVPointInTime HVGetFileTime(const HVFileName& File, int Which, int Mode)
{
    // A device opens, but has no times: the system's refusal would not say why.
    HVRefuseDeviceName(File);
    const HVFileHandle Handle(OpenForReading(File));
    if (not Handle.IsOpen())
        throw HVException("Error getting file access time",
                          "The file " + File.GetName() + " could not be accessed.");
    FILETIME Times[3];
    // The constants serve as indices into Times, so they must stay within 0 to 2, with creation
    // lowest and last write highest for the range test below.
    HVLOW_WINBASE::GetFileTime(Handle.Get(), &Times[HVFileCreationTime], &Times[HVFileLastAccessTime],
                               &Times[HVFileLastWriteTime]);
    const bool KnownTime = Which >= HVFileCreationTime and Which <= HVFileLastWriteTime;
    HVAssertText(KnownTime, "false");
    // Where the assertion does not throw, this keeps Which from indexing outside Times.
    if (not KnownTime)
        return HVPointInTime();
    return HVFileTimeToPointInTime(Times[Which], Mode);
}

HVPointInTime HVGetFileModificationTime(const HVFileName& File, int Mode)
{
    return HVGetFileTime(File, HVFileLastWriteTime, Mode);
}

HVPointInTime HVGetFileModificationTime(const HVString& File, int Mode)
{
    return HVGetFileModificationTime(HVFileName(File), Mode);
}

HVPointInTime HVFileTimeToPointInTime(const _FILETIME& Time, int Mode)
{
    const bool KnownMode = Mode == HVFileTimeLocal or Mode == HVFileTimeUTC;
    HVAssertText(KnownMode, "false");
    if (not KnownMode)
        return HVPointInTime();
    FILETIME Converted = Time;
    if (Mode == HVFileTimeLocal)
        HVLOW_WINBASE::FileTimeToLocalFileTime(&Time, &Converted);
    SYSTEMTIME Fields;
    HVLOW_WINBASE::FileTimeToSystemTime(&Converted, &Fields);

    // File times start in 1601, inside the calendar, but a file system can hold times far beyond its last year;
    // such a time must not stop the program.
    HVDate Date = HVDate::GetLatestLegalDate();
    if (HVDate::IsLegalDate(Fields.wDay, Fields.wMonth, Fields.wYear))
        Date.SetDMY(Fields.wDay, Fields.wMonth, Fields.wYear);
    return HVPointInTime(HVTime(Fields.wHour, Fields.wMinute, Fields.wSecond, Fields.wMilliseconds), Date);
}

namespace {

// A directory asked of the system with a 4096-character buffer, and asked again with the size it reports when
// that is not enough; ends in '\'.
template <class SystemCall>
HVString AskForDirectory(SystemCall Ask)
{
    constexpr DWORD InitialSize = 4096;
    std::vector<char> Buffer(InitialSize);
    DWORD Length = Ask(InitialSize, Buffer.data());
    // A call that succeeds returns the length without the NUL, which is below the size given. A
    // path of 5000 characters first returns 5001, then 5000 with a buffer of 5001.
    if (Length >= InitialSize)
    {
        // Length is the size needed, its terminating NUL included.
        Buffer.assign(Length, '\0');
        Length = Ask(Length, Buffer.data());
    }
    // The directory can change between the two calls and Length again be a size needed, larger
    // than the buffer; the zero-filled buffer then bounds the text through strlen.
    HVString Directory(Buffer.data(), static_cast<int>(std::min<size_t>(Length, std::strlen(Buffer.data()))));
    if (Directory.IsNull() or Directory.GetLastChar() != '\\')
        Directory += "\\";
    return Directory;
}

} // namespace

HVString HVGetCurrentDirectory()
{
    return AskForDirectory([](DWORD Size, char* Text) { return HVLOW_WINBASE::GetCurrentDirectory(Size, Text); });
}

// The current directory belongs to the whole process: relative names stand for other files
// afterwards.
void HVSetCurrentDirectory(const HVString& Directory)
{
    HVLOW_WINBASE::SetCurrentDirectory(Directory.GetChars());
}

HVString HVGetTempDirectory()
{
    return AskForDirectory([](DWORD Size, char* Text) { return HVLOW_WINBASE::GetTempPath(Size, Text); });
}

bool HVIsLegalFileNameCharacter(char Ch)
{
    const auto Code = static_cast<unsigned char>(Ch);
    return Code >= 32 and Code <= 126 and std::strchr("\"*/:<>?\\|", Ch) == nullptr;
}

// Characters are dropped, not replaced, so different texts can end alike ("a/b" and "ab" both give
// "ab") and the result can be empty. Letters outside ASCII go too.
HVString HVRemoveIllegalFileNameCharacters(const HVString& Text)
{
    HVString Result(Text.GetLength());
    for (int i = 0; i < Text.GetLength(); ++i)
        if (HVIsLegalFileNameCharacter(Text[i]))
            Result += Text[i];
    return Result;
}
