#include "lib/core/HV_FileName.h"
#include "lib/core/HV_TextOutputFile.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A folder of its own, so a test can see every file left in it.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const char* Tag)
    {
        char Temp[MAX_PATH];
        GetTempPathA(MAX_PATH, Temp);
        Path = std::string(Temp) + "hv_out_" + std::to_string(GetCurrentProcessId()) + "_" + Tag + "\\";
        CreateDirectoryA(Path.c_str(), nullptr);
    }
    ~TemporaryFolder()
    {
        for (const std::string& Name : GetFileNames())
            DeleteFileA((Path + Name).c_str());
        RemoveDirectoryA(Path.c_str());
    }

    std::string operator/(const char* Name) const { return Path + Name; }

    std::vector<std::string> GetFileNames() const
    {
        std::vector<std::string> Names;
        WIN32_FIND_DATAA Found;
        HANDLE Search = FindFirstFileA((Path + "*").c_str(), &Found);
        if (Search == INVALID_HANDLE_VALUE)
            return Names;
        do
        {
            if (not(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                Names.push_back(Found.cFileName);
        } while (FindNextFileA(Search, &Found));
        FindClose(Search);
        return Names;
    }

private:
    std::string Path;
};

std::string Contents(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// The size of a file, read from its directory entry.
unsigned long SizeOf(const std::string& Path)
{
    WIN32_FILE_ATTRIBUTE_DATA Data;
    if (not GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &Data))
        return ~0UL;
    return Data.nFileSizeLow;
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
    TemporaryFolder Folder("write_contents");
    const std::string Path = Folder / "data.bin";
    const std::string Binary("a\r\nb\0c", 6);

    HVWriteFileContents(HVString(Binary.data(), static_cast<int>(Binary.size())), Path.c_str());
    EXPECT_EQ(Contents(Path), Binary);
    HVWriteFileContents("xy", HVString(Path.c_str()));
    EXPECT_EQ(Contents(Path), "xy");
    HVWriteFileContents("", HVFileName(Path.c_str()));
    EXPECT_EQ(Contents(Path), "");
    EXPECT_EQ(Folder.GetFileNames(), std::vector<std::string>{"data.bin"});
}

TEST(HVWriteFileContents, AFailedSaveKeepsTheOldContents)
{
    TemporaryFolder Folder("write_fails");
    const std::string Path = Folder / "kept.txt";
    HVWriteFileContents("old", Path.c_str());

    // Another program holds the file open without sharing it.
    HANDLE Holder = CreateFileA(Path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Holder, INVALID_HANDLE_VALUE);
    ExpectHVException([&] { HVWriteFileContents("new", Path.c_str()); }, "Could not open file",
                      HVString(("The file " + Path + " could not be opened for output.").c_str()));
    CloseHandle(Holder);
    EXPECT_EQ(Contents(Path), "old");
    EXPECT_EQ(Folder.GetFileNames(), std::vector<std::string>{"kept.txt"});

    const std::string Missing = Folder / "missing\\x.txt";
    ExpectHVException([&] { HVWriteFileContents("new", Missing.c_str()); }, "Could not open file",
                      HVString(("The file " + Missing + " could not be opened for output.").c_str()));
}

// A save onto a disk that fills up fails saying so, names the file asked for, and leaves it as it was, with nothing
// beside it; one the disk takes in parts replaces it whole.
TEST(HVWriteFileContents, ADiskThatFillsUpLeavesTheOldFile)
{
    TemporaryFolder Folder("write_full");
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
        EXPECT_EQ(Contents(Path), "old");
        EXPECT_EQ(Folder.GetFileNames(), std::vector<std::string>{"kept.txt"});
    }

    const HVWriteFailure Failure = HVWriteFailureOf([&] { Save(0, 1000, ERROR_ACCESS_DENIED); });
    EXPECT_EQ(Failure.Message, Named);
    EXPECT_FALSE(Failure.DiskFull);
    EXPECT_EQ(Contents(Path), "old");
    EXPECT_EQ(Folder.GetFileNames(), std::vector<std::string>{"kept.txt"});

    Save(1000, 5, 0);
    EXPECT_EQ(Contents(Path), Text.GetChars());
    EXPECT_EQ(Folder.GetFileNames(), std::vector<std::string>{"kept.txt"});
}

// Files saved as one replace their old ones together at Commit: a set that fails on one of its files, or is given
// up before Commit, leaves every old file as it was and nothing beside them.
TEST(HVFileSetWriter, ReplacesItsFilesTogetherOrNone)
{
    TemporaryFolder Folder("write_set");
    const std::string First = Folder / "page-001.jpg";
    const std::string Second = Folder / "page-002.jpg";
    HVWriteFileContents("old 1", First.c_str());
    HVWriteFileContents("old 2", Second.c_str());
    const std::vector<std::string> Names{"page-001.jpg", "page-002.jpg"};
    const auto OldFilesStay = [&] {
        EXPECT_EQ(Contents(First), "old 1");
        EXPECT_EQ(Contents(Second), "old 2");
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
        EXPECT_EQ(Contents(First), "old 1");   // not before Commit
    }
    OldFilesStay();

    HVFileSetWriter Files;
    Files.Write("new page 1", HVFileName(First.c_str()));
    Files.Write("new page 2", HVFileName(Second.c_str()));
    Files.Commit();
    EXPECT_EQ(Contents(First), "new page 1");
    EXPECT_EQ(Contents(Second), "new page 2");
    EXPECT_EQ(Folder.GetFileNames(), Names);
}
