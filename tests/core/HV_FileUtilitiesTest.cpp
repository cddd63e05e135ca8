/*
 * Checks the file helpers against real files on disk. A test makes files with known bytes in a
 * TemporaryFolder, calls a helper and compares the result; the folder is removed when the test
 * ends. Files, times and attributes are set up through Win32 directly, so the expected state does
 * not depend on the helpers being checked. The current directory belongs to the whole process, so
 * the tests that change it also put it back.
 */
#include "lib/core/HV_FileUtilities.h"

#include "lib/core/HV_List.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_Win32.h"
#include "tests/core/FailedAssertion.h"
#include "tests/core/HV_IOTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A folder of its own in the temporary folder, with files and sub-folders made on request; removed with the object.
class TemporaryFolder
{
public:
    // The process id keeps test processes that run side by side apart. Two objects alive in one
    // process would share one folder, so a test makes a single one. GetTempPathA gives a path that
    // ends in '\', so the name is added without a separator.
    TemporaryFolder()
    {
        char Temp[MAX_PATH];
        GetTempPathA(MAX_PATH, Temp);
        Path = std::string(Temp) + "hv_fu_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(Path.c_str(), nullptr);
    }
    // Windows removes a directory only when it is empty, so the files go first, then the
    // sub-folders from the newest to the oldest, which takes nested ones before their parents.
    // Anything not made through MakeFile or MakeFolder has to be deleted by the test, or the
    // folder stays behind.
    ~TemporaryFolder()
    {
        for (auto File = Files.rbegin(); File != Files.rend(); ++File)
            DeleteFileA(File->c_str());
        for (auto Folder = Folders.rbegin(); Folder != Folders.rend(); ++Folder)
            RemoveDirectoryA(Folder->c_str());
        RemoveDirectoryA(Path.c_str());
    }
    // A copy would remove the same folder a second time, and perhaps while the other object still
    // needs it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The path of Name inside the folder, with '\' between.
    std::string operator/(const std::string& Name) const { return Path + "\\" + Name; }
    const std::string& GetPath() const { return Path; }

    // CreateDirectoryA makes the last level of a path only, so the parent of a nested folder must
    // be made first.
    std::string MakeFolder(const std::string& Name)
    {
        Folders.push_back(*this / Name);
        CreateDirectoryA(Folders.back().c_str(), nullptr);
        return Folders.back();
    }
    // Name may lead into a sub-folder, as "first\plant.tam" does, if MakeFolder has made that
    // folder before. The bytes are written as given, without line end translation, and an existing
    // file is replaced.
    std::string MakeFile(const std::string& Name, const std::string& Bytes)
    {
        Files.push_back(*this / Name);
        HANDLE File = CreateFileA(Files.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD Written = 0;
        WriteFile(File, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Written, nullptr);
        // The file was opened without sharing, so nothing else could open it until this handle is
        // closed.
        CloseHandle(File);
        return Files.back();
    }

private:
    std::string Path;
    std::vector<std::string> Files;
    std::vector<std::string> Folders;
};

// The fields are taken as UTC. A FILETIME counts steps of 100 nanoseconds, so the milliseconds are
// kept exactly.
FILETIME FileTimeOf(int Year, int Month, int Day, int Hour, int Minute, int Second, int Millisecond)
{
    SYSTEMTIME Fields = {};
    Fields.wYear = static_cast<WORD>(Year);
    Fields.wMonth = static_cast<WORD>(Month);
    Fields.wDay = static_cast<WORD>(Day);
    Fields.wHour = static_cast<WORD>(Hour);
    Fields.wMinute = static_cast<WORD>(Minute);
    Fields.wSecond = static_cast<WORD>(Second);
    Fields.wMilliseconds = static_cast<WORD>(Millisecond);
    FILETIME Time;
    SystemTimeToFileTime(&Fields, &Time);
    return Time;
}

// A null pointer leaves that time of the file as it is. ASSERT_NE can only be used in a function
// that returns void, so this helper cannot return a result.
void SetTimesOf(const std::string& Path, const FILETIME* Creation, const FILETIME* Access, const FILETIME* Write)
{
    HANDLE File = CreateFileA(Path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(File, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(File, Creation, Access, Write));
    CloseHandle(File);
}

// Takes the fields from the largest to the smallest, while HVDate wants the day first and
// HVPointInTime wants the time before the date.
HVPointInTime PointInTime(int Year, int Month, int Day, int Hour, int Minute, int Second, int Millisecond)
{
    return HVPointInTime(HVTime(Hour, Minute, Second, Millisecond), HVDate(Day, Month, Year));
}

// Copies the lines into a vector, so one comparison covers their number, order and text. An
// iterator that is not valid at the start gives an empty vector.
std::vector<std::string> Lines(HVReadOnlyIterator<HVString> Iterator)
{
    std::vector<std::string> Result;
    for (; Iterator.IsValid(); Iterator.Advance())
        Result.push_back(Iterator->GetChars());
    return Result;
}

} // namespace

TEST(HVFileUtilities, ExistenceReadabilityAndContents)
{
    TemporaryFolder Folder;
    const std::string Empty = Folder.MakeFile("empty.txt", "");
    const std::string LineEnd = Folder.MakeFile("crlf.txt", "\r\n");
    const std::string Text = Folder.MakeFile("text.txt", "model \"plant\"");
    const std::string SubFolder = Folder.MakeFolder("sub");
    const std::string Missing = Folder / "missing.txt";

    // An empty file exists but cannot be mapped, so it is neither readable nor read.
    EXPECT_TRUE(HVDoesFileExist(HVFileName(Empty.c_str())));
    EXPECT_FALSE(HVIsFileReadable(HVFileName(Empty.c_str())));
    EXPECT_THROW(HVReadFileContents(HVFileName(Empty.c_str())), HVException);

    EXPECT_TRUE(HVDoesFileExist(HVString(LineEnd.c_str())));
    EXPECT_TRUE(HVIsFileReadable(HVString(LineEnd.c_str())));
    // Both bytes of the line end come back unchanged.
    EXPECT_EQ(HVReadFileContents(HVString(LineEnd.c_str())), "\r\n");
    // A quoted name works as written.
    EXPECT_EQ(HVReadFileContents(HVFileName(("\"" + Text + "\"").c_str())), "model \"plant\"");

    // A folder is treated like a missing file: its name exists on disk, but not as a file.
    for (const std::string& Absent : {Missing, SubFolder})
    {
        EXPECT_FALSE(HVDoesFileExist(HVString(Absent.c_str()))) << Absent;
        EXPECT_FALSE(HVIsFileReadable(HVString(Absent.c_str()))) << Absent;
        EXPECT_THROW(HVReadFileContents(HVString(Absent.c_str())), HVException) << Absent;
    }

    // A file that another program writes without sharing cannot be opened for reading.
    HANDLE Writer = CreateFileA(Text.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Writer, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(HVDoesFileExist(HVString(Text.c_str())));
    EXPECT_FALSE(HVIsFileReadable(HVString(Text.c_str())));
    CloseHandle(Writer);
    EXPECT_TRUE(HVDoesFileExist(HVString(Text.c_str())));
}

// Names of one file, however written, are known as one: letter case, a relative name, another name (hard link);
// two files, a missing file or a folder and a file are not. Only a file marked read-only is read-only.
TEST(HVFileUtilities, NamesOfOneFileAndReadOnlyFiles)
{
    TemporaryFolder Folder;
    const std::string File = Folder.MakeFile("report.yam", "report");
    const std::string Other = Folder.MakeFile("other.yam", "report");
    const std::string Linked = Folder / "linked.yam";
    // A hard link is a second name for the same file, not a copy of it.
    ASSERT_TRUE(CreateHardLinkA(Linked.c_str(), File.c_str(), nullptr));
    const std::string SubFolder = Folder.MakeFolder("sub");
    const HVString Current = HVGetCurrentDirectory();
    HVSetCurrentDirectory(SubFolder.c_str());
    // Declared after Folder and so run before its destructor: Windows does not remove a directory
    // that is the current one of a process.
    const auto BackToCurrent = HVOnScopeExit([&] { HVSetCurrentDirectory(Current); });
    const auto Same = [](const std::string& First, const std::string& Second) {
        return HVAreSameFile(HVFileName(First.c_str()), HVFileName(Second.c_str()));
    };

    EXPECT_TRUE(Same(File, File));
    EXPECT_TRUE(Same(File, Folder / "REPORT.YAM"));
    // The current directory is "sub", so ".." leads back to the folder that holds the report.
    EXPECT_TRUE(Same(File, "..\\report.yam"));
    EXPECT_TRUE(Same(Linked, File));
    // Equal contents do not make two files one; both hold "report".
    EXPECT_FALSE(Same(File, Other));
    EXPECT_FALSE(Same(File, Folder / "missing.yam"));
    // Even equal names are not the same file when there is no file behind them.
    EXPECT_FALSE(Same(Folder / "missing.yam", Folder / "missing.yam"));
    EXPECT_FALSE(Same(SubFolder, File));

    EXPECT_FALSE(HVIsFileReadOnly(HVFileName(File.c_str())));
    EXPECT_FALSE(HVIsFileReadOnly(HVFileName((Folder / "missing.yam").c_str())));
    SetFileAttributesA(Other.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(HVIsFileReadOnly(HVFileName(Other.c_str())));
    // DeleteFileA fails on a read-only file, so the mark is taken off before Folder cleans up.
    SetFileAttributesA(Other.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Folder does not know of the link, which CreateHardLinkA made, so it is deleted here.
    DeleteFileA(Linked.c_str());
}

TEST(HVFileUtilities, FileLinesSplitAtLineFeeds)
{
    TemporaryFolder Folder;
    const std::string File = Folder.MakeFile("lines.txt", "first\r\nsecond\n\nlast\r\n");
    // Four line feeds give five lines. The '\r' before a line feed is dropped, two line feeds in a
    // row give an empty line, and so does the end of the text after the last one.
    EXPECT_EQ(Lines(HVIterateFileLines(HVFileName(File.c_str()))),
              (std::vector<std::string>{"first", "second", "", "last", ""}));
    // The missing file is reported by the call itself, before the iterator is used.
    EXPECT_THROW(HVIterateFileLines(HVFileName((Folder / "missing.txt").c_str())), HVException);
}

TEST(HVFileUtilities, FilesAreFoundAlongDirectoryListsInOrder)
{
    TemporaryFolder Folder;
    // The folders are made before the files that go into them.
    Folder.MakeFolder("lib");
    Folder.MakeFolder("first");
    Folder.MakeFolder("second");
    Folder.MakeFile("first\\plant.tam", "1");
    Folder.MakeFile("second\\plant.tam", "2");
    Folder.MakeFile("second\\units.tam", "3");

    HVList<HVString> Directories;
    Directories.Append("");                                        // skipped
    Directories.Append((Folder / "lib").c_str());                  // holds nothing
    Directories.Append((Folder.GetPath() + "/first/").c_str());    // ends in '/': no '\' added
    Directories.Append((Folder / "second").c_str());               // '\' added

    HVFileName Found;
    // Both "first" and "second" hold a plant.tam; the directory that comes earlier in the list
    // wins.
    EXPECT_TRUE(HVFindFileInDirectories(HVFileName("plant.tam"), Directories.GetReadOnlyIterator(), Found));
    EXPECT_EQ(Found.GetName(), (Folder.GetPath() + "/first/plant.tam").c_str());
    // This file is in the last directory only, so the search has to go on past the other entries.
    // Each call starts with a new iterator.
    EXPECT_TRUE(HVFindFileInDirectories(HVFileName("units.tam"), Directories.GetReadOnlyIterator(), Found));
    EXPECT_EQ(Found.GetName(), (Folder / "second\\units.tam").c_str());

    // Not found: Found keeps the name asked for.
    EXPECT_FALSE(HVFindFileInDirectories(HVFileName("none.tam"), Directories.GetReadOnlyIterator(), Found));
    EXPECT_EQ(Found.GetName(), "none.tam");
    // An absolute name is taken as found without looking at the disk.
    const HVFileName Absolute((Folder / "nowhere\\none.tam").c_str());
    // The iterator is empty, so no directory can have supplied the result.
    EXPECT_TRUE(HVFindFileInDirectories(Absolute, HVReadOnlyIterator<HVString>(), Found));
    EXPECT_EQ(Found.GetName(), Absolute.GetName());

    // One directory: nothing is set unless the file is there.
    Found = "unchanged";
    EXPECT_FALSE(HVFindFileInDirectory("", HVFileName("plant.tam"), Found));
    EXPECT_FALSE(HVFindFileInDirectory((Folder / "lib").c_str(), HVFileName("plant.tam"), Found));
    EXPECT_EQ(Found.GetName(), "unchanged");
    // HVFileName has already dropped the quotes, so they do not end up in the middle of the joined
    // path.
    EXPECT_TRUE(HVFindFileInDirectory((Folder / "second").c_str(), HVFileName("\"units.tam\""), Found));
    EXPECT_EQ(Found.GetName(), (Folder / "second\\units.tam").c_str());
}

TEST(HVFileUtilities, FileTimes)
{
    TemporaryFolder Folder;
    const std::string File = Folder.MakeFile("times.txt", "x");
    // The two times differ in every field, so a mix-up of access and write time would show. The
    // write time is a leap day with milliseconds.
    const FILETIME Access = FileTimeOf(2021, 6, 30, 23, 59, 58, 0);
    const FILETIME Write = FileTimeOf(2020, 2, 29, 12, 34, 56, 789);
    SetTimesOf(File, nullptr, &Access, &Write);
    const HVFileName Name(File.c_str());

    EXPECT_TRUE(HVGetFileTime(Name, HVFileLastWriteTime, HVFileTimeUTC) == PointInTime(2020, 2, 29, 12, 34, 56, 789));
    EXPECT_TRUE(HVGetFileTime(Name, HVFileLastAccessTime, HVFileTimeUTC) == PointInTime(2021, 6, 30, 23, 59, 58, 0));
    EXPECT_TRUE(HVGetFileModificationTime(HVString(File.c_str()), HVFileTimeUTC) ==
                PointInTime(2020, 2, 29, 12, 34, 56, 789));
    // The tests run with TZ=UTC: local time is UTC.
    EXPECT_TRUE(HVGetFileModificationTime(Name, HVFileTimeLocal) == PointInTime(2020, 2, 29, 12, 34, 56, 789));
    // The creation time was left as the system set it, so its value is unknown here; the call just
    // has to succeed.
    HVGetFileTime(Name, HVFileCreationTime, HVFileTimeUTC);

    // 3 is none of the three kinds of time used above, and 2 in the next line is neither UTC nor
    // local; each ends in an assertion that is always false.
    EXPECT_EQ(FailedAssertion([&] { HVGetFileTime(Name, 3, HVFileTimeUTC); }), "false");
    EXPECT_EQ(FailedAssertion([&] { HVFileTimeToPointInTime(Write, 2); }), "false");

    const std::string Missing = Folder / "missing.txt";
    // The name is given in quotes, but the message shows it without them.
    ExpectHVException([&] { HVGetFileModificationTime(HVString(("\"" + Missing + "\"").c_str()), HVFileTimeUTC); },
                      "Error getting file access time",
                      ("The file " + Missing + " could not be accessed.").c_str());
}

TEST(HVFileUtilities, FileTimesBeyondTheCalendarGiveItsLastDate)
{
    // Only the date is held to the last legal one; the time of day, 10:00, is kept. The second
    // case is the moment at which FILETIME starts to count, and it converts unchanged.
    EXPECT_TRUE(HVFileTimeToPointInTime(FileTimeOf(3000, 1, 1, 10, 0, 0, 0), HVFileTimeUTC) ==
                HVPointInTime(HVTime(10, 0, 0, 0), HVDate::GetLatestLegalDate()));
    EXPECT_TRUE(HVFileTimeToPointInTime(FileTimeOf(1601, 1, 1, 0, 0, 0, 0), HVFileTimeUTC) ==
                PointInTime(1601, 1, 1, 0, 0, 0, 0));
}

TEST(HVFileUtilities, CurrentAndTemporaryDirectoriesEndInOneBackslash)
{
    const HVString Original = HVGetCurrentDirectory();
    EXPECT_EQ(Original.GetLastChar(), '\\');

    TemporaryFolder Folder;
    HVSetCurrentDirectory(Folder.GetPath().c_str());
    EXPECT_EQ(HVGetCurrentDirectory(), (Folder.GetPath() + "\\").c_str());
    // The root directory already ends in '\', so no second one is added.
    HVSetCurrentDirectory("C:\\");
    EXPECT_EQ(HVGetCurrentDirectory(), "C:\\");
    EXPECT_THROW(HVSetCurrentDirectory((Folder / "missing").c_str()), HVException);
    // Original ends in '\', and so this also sets a directory written that way.
    HVSetCurrentDirectory(Original);

    char Temp[MAX_PATH];
    GetTempPathA(MAX_PATH, Temp);
    std::string Expected = Temp;
    // The expected text follows the same rule as the helper: one '\' at the end, added only where
    // it is missing.
    if (Expected.back() != '\\')
        Expected += '\\';
    EXPECT_EQ(HVGetTempDirectory(), Expected.c_str());
}

TEST(HVFileUtilities, IllegalFileNameCharactersAreRemoved)
{
    // Characters are taken out and nothing is put in their place: ':', '/' and '?' go, while the
    // blank stays.
    EXPECT_EQ(HVRemoveIllegalFileNameCharacters("Report: A/B?"), "Report AB");
    EXPECT_EQ(HVRemoveIllegalFileNameCharacters("a\"b*c/d:e<f>g?h\\i|j"), "abcdefghij");
    // The tab and the bytes 7F, 80 and E9 are removed, while '~', the last printable ASCII
    // character, stays. A hex escape runs on as long as hex digits follow, so what comes after
    // each one matters here.
    EXPECT_EQ(HVRemoveIllegalFileNameCharacters("tab\there\x7F\x80\xE9~ end"), "tabhere~ end");
    EXPECT_EQ(HVRemoveIllegalFileNameCharacters(""), "");
    EXPECT_TRUE(HVIsLegalFileNameCharacter(' '));
    EXPECT_TRUE(HVIsLegalFileNameCharacter('~'));
    EXPECT_FALSE(HVIsLegalFileNameCharacter('\0'));
    EXPECT_FALSE(HVIsLegalFileNameCharacter('\x1F'));
}
