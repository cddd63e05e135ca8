#include "lib/core/HV_FileHandle.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FilePermissions.h"
#include "lib/core/HV_TextOutputFile.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The size of a file, read from its directory entry.
unsigned long SizeOf(const std::string& Path)
{
    WIN32_FILE_ATTRIBUTE_DATA Data;
    if (not GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &Data))
        return ~0UL;
    return Data.nFileSizeLow;
}

// The identifier of the user this program runs as, in its text form.
std::string CurrentUser()
{
    HANDLE Token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &Token);
    char Buffer[256];
    DWORD Size = 0;
    GetTokenInformation(Token, TokenUser, Buffer, sizeof Buffer, &Size);
    CloseHandle(Token);
    char* Text = nullptr;
    ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(Buffer)->User.Sid, &Text);
    const std::string User = Text ? Text : "";
    LocalFree(Text);
    return User;
}

} // namespace

TEST(HVTextOutputFileStream, CreatesOrTruncatesTheFileAtOnce)
{
    HVTemporaryFile File("text_output");
    File.WriteAll("old contents");
    {
        HVTextOutputFileStream Out(File.GetName());
        EXPECT_EQ(SizeOf(File.GetPath()), 0u);   // the file is not shared, so only its size can be seen
    }
    EXPECT_EQ(File.ReadAll(), "");

    {
        HVTextOutputFileStream Out(HVFileName(File.GetName()), 0);
        Out << "line " << 1 << NewLine << SetWidth(3) << 7 << NewLine;
    }
    EXPECT_EQ(File.ReadAll(), "line 1\n  7\n");
}

TEST(HVTextOutputFileStream, AFileThatCannotBeCreatedIsReported)
{
    const HVString Name("no_such_folder_hv\\out.txt");
    ExpectHVException([&] { HVTextOutputFileStream Out(Name); }, "Could not open file",
                      "The file " + Name + " could not be opened for output.");
}

TEST(HVWriteFileContents, ReplacesTheWholeFileAndLeavesNothingBeside)
{
    HVTemporaryFolder Folder("write_contents");
    const std::string Path = Folder / "data.bin";
    const std::string Binary("a\r\nb\0c", 6);

    HVWriteFileContents(HVString(Binary.data(), static_cast<int>(Binary.size())), Path.c_str());
    EXPECT_EQ(HVTestFileContents(Path), Binary);
    HVWriteFileContents("xy", HVString(Path.c_str()));
    EXPECT_EQ(HVTestFileContents(Path), "xy");
    HVWriteFileContents("", HVFileName(Path.c_str()));
    EXPECT_EQ(HVTestFileContents(Path), "");
    EXPECT_EQ(Folder.GetFileNames(), std::vector<std::string>{"data.bin"});
}

// What the system reports of a folder's files, in order, from when the watch begins: the action and the name.
class HVFolderChanges
{
public:
    explicit HVFolderChanges(const std::string& Folder)
        : Folder(CreateFileA(Folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr)),
          Done(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        Ask();
    }
    ~HVFolderChanges()
    {
        CancelIo(Folder.Get());
        DWORD Size = 0;
        GetOverlappedResult(Folder.Get(), &Pending, &Size, TRUE);
        CloseHandle(Done);
    }
    HVFolderChanges(const HVFolderChanges&) = delete;
    HVFolderChanges& operator=(const HVFolderChanges&) = delete;

    // The changes up to the first that Ends accepts, which is the last; all of them when none comes within a minute.
    std::vector<std::pair<DWORD, std::string>> Until(const std::function<bool(DWORD, const std::string&)>& Ends)
    {
        std::vector<std::pair<DWORD, std::string>> Seen;
        for (;;)
        {
            DWORD Size = 0;
            if (not Asked or WaitForSingleObject(Done, 60000) != WAIT_OBJECT_0 or
                not GetOverlappedResult(Folder.Get(), &Pending, &Size, FALSE) or Size == 0)
                return Seen;
            for (size_t At = 0;;)
            {
                const auto* Change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(Records + At);
                const std::wstring Wide(Change->FileName, Change->FileNameLength / sizeof(WCHAR));
                Seen.emplace_back(Change->Action, std::string(Wide.begin(), Wide.end()));
                if (Ends(Seen.back().first, Seen.back().second))
                    return Seen;
                if (Change->NextEntryOffset == 0)
                    break;
                At += Change->NextEntryOffset;
            }
            Ask();
        }
    }

private:
    void Ask()
    {
        ResetEvent(Done);
        Pending = OVERLAPPED{};
        Pending.hEvent = Done;
        Asked = ReadDirectoryChangesW(Folder.Get(), Records, sizeof Records, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME,
                                      nullptr, &Pending, nullptr) or GetLastError() == ERROR_IO_PENDING;
    }

    HVFileHandle Folder;
    HANDLE Done;
    OVERLAPPED Pending{};
    bool Asked = false;
    alignas(DWORD) BYTE Records[65536];
};

// A file saved where there was none has its name only once it is whole: a program that opens it by its name never
// finds it empty or part-written.
TEST(HVWriteFileContents, ANewFileHasItsNameOnlyOnceItIsWhole)
{
    HVTemporaryFolder Folder("named_when_whole");
    HVFolderChanges Changes(Folder / "");
    HVWriteFileContents("contents", (Folder / "case.nam").c_str());
    const auto Seen = Changes.Until([](DWORD Action, const std::string& Name) {
        return Action == FILE_ACTION_RENAMED_NEW_NAME and Name == "case.nam";
    });
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.back(), std::make_pair(DWORD(FILE_ACTION_RENAMED_NEW_NAME), std::string("case.nam")));
    for (const auto& [Action, Name] : Seen)
        EXPECT_TRUE(Name != "case.nam" or Action == FILE_ACTION_RENAMED_NEW_NAME) << "action " << Action << " on " << Name;
}

TEST(HVWriteFileContents, AFailedSaveKeepsTheOldContents)
{
    HVTemporaryFolder Folder("write_fails");
    const std::string Path = Folder / "kept.txt";
    HVWriteFileContents("old", Path.c_str());

    // Another program holds the file open without sharing it.
    HANDLE Holder = CreateFileA(Path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Holder, INVALID_HANDLE_VALUE);
    ExpectHVException([&] { HVWriteFileContents("new", Path.c_str()); }, "Could not replace file",
                      HVString(("The file " + Path + " could not be replaced.\n\nAnother program may be using it.")
                                   .c_str()));
    CloseHandle(Holder);
    EXPECT_EQ(HVTestFileContents(Path), "old");
    EXPECT_EQ(Folder.GetFileNames(), std::vector<std::string>{"kept.txt"});

    const std::string Missing = Folder / "missing\\x.txt";
    ExpectHVException([&] { HVWriteFileContents("new", Missing.c_str()); }, "Could not open file",
                      HVString(("The file " + Missing + " could not be opened for output.\n\nIts folder does not exist.")
                                   .c_str()));
}

// A save onto a disk that fills up fails saying so, names the file asked for, and leaves it as it was, with nothing
// beside it; one the disk takes in parts replaces it whole.
TEST(HVWriteFileContents, ADiskThatFillsUpLeavesTheOldFile)
{
    HVTemporaryFolder Folder("write_full");
    const std::string Path = Folder / "kept.txt";
    HVWriteFileContents("old", Path.c_str());
    const HVString Text("the new contents of the file");
    const auto Save = [&](unsigned long Room, unsigned long Chunk, unsigned long Error) {
        HVWriteFileContents(Text, HVFileName(Path.c_str()), [=](const HVFileName& NewFile) {
            return HVStreamSink(new HVFillingDiskFile(NewFile, Room, Chunk, Error));
        });
    };
    const HVString Named = ("An error occured while writing to the file " + Path + ".").c_str();

    for (unsigned long Error : {0ul, static_cast<unsigned long>(ERROR_GEN_FAILURE)})
    {
        const HVWriteFailure Failure = HVWriteFailureOf([&] { Save(10, 1000, Error); });
        EXPECT_EQ(Failure.Title, HVString("Error writing to file"));
        EXPECT_EQ(Failure.Message, Named + "\n\nThe disk is full.");
        EXPECT_TRUE(Failure.DiskFull);
        EXPECT_EQ(HVTestFileContents(Path), "old");
        EXPECT_EQ(Folder.GetFileNames(), std::vector<std::string>{"kept.txt"});
    }

    const HVWriteFailure Failure = HVWriteFailureOf([&] { Save(0, 1000, ERROR_ACCESS_DENIED); });
    EXPECT_EQ(Failure.Message, Named);
    EXPECT_FALSE(Failure.DiskFull);
    EXPECT_EQ(HVTestFileContents(Path), "old");
    EXPECT_EQ(Folder.GetFileNames(), std::vector<std::string>{"kept.txt"});

    Save(1000, 5, 0);
    EXPECT_EQ(HVTestFileContents(Path), Text.GetChars());
    EXPECT_EQ(Folder.GetFileNames(), std::vector<std::string>{"kept.txt"});
}

// Files saved as one replace their old ones together at Commit: a set that fails on one of its files, or is given
// up before Commit, leaves every old file as it was and nothing beside them.
TEST(HVFileSetWriter, ReplacesItsFilesTogetherOrNone)
{
    HVTemporaryFolder Folder("write_set");
    const std::string First = Folder / "page-001.jpg";
    const std::string Second = Folder / "page-002.jpg";
    HVWriteFileContents("old 1", First.c_str());
    HVWriteFileContents("old 2", Second.c_str());
    const std::vector<std::string> Names{"page-001.jpg", "page-002.jpg"};
    const auto OldFilesStay = [&] {
        EXPECT_EQ(HVTestFileContents(First), "old 1");
        EXPECT_EQ(HVTestFileContents(Second), "old 2");
        EXPECT_EQ(Folder.GetFileNames(), Names);
    };

    {
        // The disk fills up on the second file.
        unsigned long Room = 12;
        HVFileSetWriter Files([&](const HVFileName& NewFile) {
            const unsigned long Left = Room;
            Room = 0;
            return HVStreamSink(new HVFillingDiskFile(NewFile, Left, 1000, 0));
        });
        Files.Write("new page 1", HVFileName(First.c_str()));
        EXPECT_TRUE(HVWriteFailureOf([&] { Files.Write("new page 2", HVFileName(Second.c_str())); }).DiskFull);
    }
    OldFilesStay();

    {
        HVFileSetWriter Files;
        Files.Write("new page 1", HVFileName(First.c_str()));
        Files.Write("new page 2", HVFileName(Second.c_str()));
        EXPECT_EQ(HVTestFileContents(First), "old 1");   // not before Commit
    }
    OldFilesStay();

    HVFileSetWriter Files;
    Files.Write("new page 1", HVFileName(First.c_str()));
    Files.Write("new page 2", HVFileName(Second.c_str()));
    Files.Commit();
    EXPECT_EQ(HVTestFileContents(First), "new page 1");
    EXPECT_EQ(HVTestFileContents(Second), "new page 2");
    EXPECT_EQ(Folder.GetFileNames(), Names);
}

// A save finishes or undoes only what ended saves left in its folder: the new files of a save still running (here
// another set of the same program, which holds its journal open as another program would) stay, and so do files of
// the save's naming that no journal names.
TEST(HVFileSetWriter, LeavesTheFilesOfARunningSaveAndFilesItCannotProveItsOwn)
{
    HVTemporaryFolder Folder("set_running");
    const std::vector<std::string> Foreign{"hv0001.tmp", "hv1234-1.tmp", "hvABCD.journal"};
    for (const std::string& Name : Foreign)
        HVWriteFileContents(("not of this save: " + Name).c_str(), (Folder / Name.c_str()).c_str());
    HVWriteFileContents("old 1", (Folder / "page-001.jpg").c_str());

    HVFileSetWriter Running;
    Running.Write("new 1", HVFileName((Folder / "page-001.jpg").c_str()));
    const std::vector<std::string> WhileRunning = Folder.GetFileNames();
    ASSERT_EQ(WhileRunning.size(), Foreign.size() + 3) << "the running save has a journal and a new file";

    HVWriteFileContents("other", (Folder / "other.txt").c_str());
    std::vector<std::string> Expected = WhileRunning;
    Expected.push_back("other.txt");
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Folder.GetFileNames(), Expected);

    Running.Commit();
    EXPECT_EQ(HVTestFileContents(Folder / "page-001.jpg"), "new 1");
    Expected = Foreign;
    Expected.insert(Expected.end(), {"other.txt", "page-001.jpg"});
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Folder.GetFileNames(), Expected);
    for (const std::string& Name : Foreign)
        EXPECT_EQ(HVTestFileContents(Folder / Name.c_str()), "not of this save: " + Name);
}

// What the user set on a file holds: a read-only file, a folder and a file with other names (hard links) are refused
// before anything is written, saying why; the file stays as it was and nothing is left beside it. A set refuses to
// remove a read-only file or a folder alike.
TEST(HVFileSetWriter, RefusesWhatTheUserSetOnTheFile)
{
    struct Refusal
    {
        const char* What;
        std::function<void(const std::string& Path, const std::string& Other)> Prepare;
        const char* Reason;
        bool RefusedAsRemoval;
    };
    const auto WriteOld = [](const std::string& Path) { HVWriteFileContents("old", Path.c_str()); };
    const std::vector<Refusal> Refusals{
        {"read-only",
         [&](const std::string& Path, const std::string&) {
             WriteOld(Path);
             SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_READONLY);
         },
         "The file is read-only.", true},
        {"folder", [](const std::string& Path, const std::string&) { CreateDirectoryA(Path.c_str(), nullptr); },
         "It is a folder.", true},
        {"hard link",
         [&](const std::string& Path, const std::string& Other) {
             WriteOld(Path);
             CreateHardLinkA(Other.c_str(), Path.c_str(), nullptr);
         },
         "The file has other names (hard links), which would keep the old contents: a save would part them from it.",
         false},
    };
    for (const Refusal& Case : Refusals)
    {
        SCOPED_TRACE(Case.What);
        HVTemporaryFolder Folder("refusals");
        const std::string Path = Folder / "case.nam";
        Case.Prepare(Path, Folder / "other name.nam");
        const std::vector<std::string> Files = Folder.GetFileNames();
        const std::vector<std::string> Folders = Folder.GetFolderNames();
        const std::string Expected = "The file " + Path + " could not be opened for output.\n\n" + Case.Reason;
        ExpectHVException([&] { HVWriteFileContents("new", Path.c_str()); }, "Could not open file", Expected.c_str());
        HVFileSetWriter Set;
        if (Case.RefusedAsRemoval)
            ExpectHVException([&] { Set.Remove(HVFileName(Path.c_str())); }, "Could not open file", Expected.c_str());
        EXPECT_EQ(Folder.GetFileNames(), Files);
        EXPECT_EQ(Folder.GetFolderNames(), Folders);
        if (not Files.empty())
        {
            EXPECT_EQ(HVTestFileContents(Path), "old");
        }
    }
}

// A Commit that fails on any file puts every file it had moved back in place: the folder ends as it was, whether
// the failure comes while the old files go aside (another program holds one of them) or while the new files go in
// place (a folder has taken the place of a new one meanwhile). A set that succeeds replaces its files and removes
// those it gives up.
TEST(HVFileSetWriter, ACommitThatFailsPutsEveryOldFileBack)
{
    HVTemporaryFolder Folder("set_rollback");
    const auto Page = [&](int Number) { return Folder / ("page-00" + std::to_string(Number) + ".jpg").c_str(); };
    for (int Number = 1; Number <= 4; ++Number)
        HVWriteFileContents(("old page " + std::to_string(Number)).c_str(), Page(Number).c_str());
    const std::vector<std::string> OldNames = Folder.GetFileNames();
    const auto OldFilesStay = [&] {
        EXPECT_EQ(Folder.GetFileNames(), OldNames);
        EXPECT_EQ(Folder.GetFolderNames(), std::vector<std::string>{});
        for (int Number = 1; Number <= 4; ++Number)
            EXPECT_EQ(HVTestFileContents(Page(Number)), "old page " + std::to_string(Number));
    };
    const auto WriteNewSet = [&](HVFileSetWriter& Files, int Last) {
        for (int Number = 1; Number <= Last; ++Number)
            Files.Write(("new page " + std::to_string(Number)).c_str(), HVFileName(Page(Number).c_str()));
        for (int Number = Last + 1; Number <= 4; ++Number)
            Files.Remove(HVFileName(Page(Number).c_str()));
    };

    {
        HANDLE Holder = CreateFileA(Page(3).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(Holder, INVALID_HANDLE_VALUE);
        HVFileSetWriter Files;
        WriteNewSet(Files, 3);
        ExpectHVException([&] { Files.Commit(); }, "Could not replace file",
                          ("The file " + Page(3) +
                           " could not be replaced.\n\nAnother program may be using it.\n\nNone of the files saved "
                           "with it were replaced.")
                              .c_str());
        CloseHandle(Holder);
    }
    OldFilesStay();

    {
        HVFileSetWriter Files;
        WriteNewSet(Files, 4);
        Files.Write("new page 5", HVFileName(Page(5).c_str()));
        CreateDirectoryA(Page(5).c_str(), nullptr);
        try
        {
            Files.Commit();
            ADD_FAILURE() << "the set was put in place over a folder";
        }
        catch (const HVException& E)
        {
            EXPECT_EQ(E.GetTitle(), HVString("Could not replace file"));
            const std::string Message = E.GetMessage().GetChars();
            EXPECT_EQ(Message.rfind("The file " + Page(5) + " could not be replaced.", 0), 0u) << Message;
            EXPECT_NE(Message.find("\n\nNone of the files saved with it were replaced."), std::string::npos);
        }
        RemoveDirectoryA(Page(5).c_str());
    }
    OldFilesStay();

    HVFileSetWriter Files;
    WriteNewSet(Files, 2);
    Files.Commit();
    EXPECT_EQ(Folder.GetFileNames(), (std::vector<std::string>{"page-001.jpg", "page-002.jpg"}));
    EXPECT_EQ(HVTestFileContents(Page(1)), "new page 1");
    EXPECT_EQ(HVTestFileContents(Page(2)), "new page 2");
}

// The saved file has the permissions the old one had, as the system shows them: here a file that grants its owner
// less than the folder gives a new file, and no one else anything.
TEST(HVWriteFileContents, TheNewFileTakesTheOldOnesPermissions)
{
    HVTemporaryFolder Folder("permissions");
    const std::string Path = Folder / "private.nam";
    const std::string Plain = Folder / "plain.nam";
    HVWriteFileContents("old", Path.c_str());
    HVWriteFileContents("plain", Plain.c_str());
    // The user may read and write; the system, everything.
    PSECURITY_DESCRIPTOR Private = nullptr;
    const std::string List = "D:P(A;;FRFW;;;" + CurrentUser() + ")(A;;FA;;;SY)";
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorA(List.c_str(), SDDL_REVISION_1, &Private, nullptr));
    ASSERT_TRUE(SetFileSecurityA(Path.c_str(), DACL_SECURITY_INFORMATION, Private));
    LocalFree(Private);
    const HVFilePermissions Before = HVFilePermissions::Of(Path);
    ASSERT_TRUE(Before.AreKnown());
    ASSERT_FALSE(Before.AreThoseOf(Plain)) << "the test needs permissions other than a new file's";

    HVWriteFileContents("new", Path.c_str());
    EXPECT_EQ(HVTestFileContents(Path), "new");
    EXPECT_TRUE(Before.AreThoseOf(Path));
    EXPECT_EQ(Folder.GetFileNames(), (std::vector<std::string>{"plain.nam", "private.nam"}));
}
