// Helpers of the input and output tests: files in the system's temporary folder that the tests read and write
// without going through the library under test, and a check of the exception an action throws.
#pragma once

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class HVTemporaryFile
{
public:
    explicit HVTemporaryFile(const char* Tag)
    {
        char Folder[MAX_PATH];
        GetTempPathA(MAX_PATH, Folder);
        Path = std::string(Folder) + "hv_io_" + std::to_string(GetCurrentProcessId()) + "_" + Tag + ".tmp";
        DeleteFileA(Path.c_str());
    }
    ~HVTemporaryFile() { DeleteFileA(Path.c_str()); }
    HVTemporaryFile(const HVTemporaryFile&) = delete;
    HVTemporaryFile& operator=(const HVTemporaryFile&) = delete;

    HVString GetName() const { return HVString(Path.c_str()); }
    const std::string& GetPath() const { return Path; }

    bool Exists() const { return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    std::string ReadAll() const
    {
        std::ifstream In(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    void WriteAll(const std::string& Bytes) const
    {
        std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    }

private:
    std::string Path;
};

// A folder of its own, so a test can see every file left in it.
class HVTemporaryFolder
{
public:
    explicit HVTemporaryFolder(const char* Tag)
    {
        char Temp[MAX_PATH];
        GetTempPathA(MAX_PATH, Temp);
        Path = std::string(Temp) + "hv_out_" + std::to_string(GetCurrentProcessId()) + "_" + Tag + "\\";
        CreateDirectoryA(Path.c_str(), nullptr);
    }
    ~HVTemporaryFolder()
    {
        for (const std::string& Name : GetFileNames())
        {
            SetFileAttributesA((Path + Name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA((Path + Name).c_str());
        }
        for (const std::string& Name : GetFolderNames())
            RemoveDirectoryA((Path + Name).c_str());
        RemoveDirectoryA(Path.c_str());
    }

    std::string operator/(const char* Name) const { return Path + Name; }

    // Sorted.
    std::vector<std::string> GetFileNames() const { return GetNames(false); }
    std::vector<std::string> GetFolderNames() const { return GetNames(true); }

private:
    std::vector<std::string> GetNames(bool Folders) const
    {
        std::vector<std::string> Names;
        WIN32_FIND_DATAA Found;
        HANDLE Search = FindFirstFileA((Path + "*").c_str(), &Found);
        if (Search == INVALID_HANDLE_VALUE)
            return Names;
        do
        {
            const std::string Name = Found.cFileName;
            if (((Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == Folders and Name != "." and Name != "..")
                Names.push_back(Name);
        } while (FindNextFileA(Search, &Found));
        FindClose(Search);
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    std::string Path;
};

inline std::string HVTestFileContents(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// Expects Action to throw HVException with this title and message.
template <class Action>
void ExpectHVException(Action&& Run, const HVString& Title, const HVString& Message)
{
    try
    {
        Run();
        ADD_FAILURE() << "no exception; expected " << Title.GetChars();
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), Title);
        EXPECT_EQ(E.GetMessage(), Message);
    }
}

// A file on a disk that fills up: the system takes at most Chunk bytes a write and Room bytes in all; after that a
// write takes nothing, and fails with Error unless Error is 0.
class HVFillingDiskFile : public HVFileStreamSinkReference
{
public:
    HVFillingDiskFile(const HVFileName& Name, unsigned long aRoom, unsigned long aChunk, unsigned long anError)
        : HVFileStreamSinkReference(Name, 0), Room(aRoom), Chunk(aChunk), Error(anError)
    {
    }

protected:
    unsigned long WriteOnce(const void* Data, unsigned long NumBytes, unsigned long& Written) override
    {
        if (Room == 0)
        {
            Written = 0;
            return Error;
        }
        const unsigned long Result =
            HVFileStreamSinkReference::WriteOnce(Data, std::min({NumBytes, Room, Chunk}), Written);
        Room -= Written;
        return Result;
    }

private:
    unsigned long Room;
    const unsigned long Chunk;
    const unsigned long Error;
};

// How a write failed: the exception's title and message, and whether it was an HVDiskFullException.
struct HVWriteFailure
{
    HVString Title;
    HVString Message;
    bool DiskFull = false;
};

template <class Action>
HVWriteFailure HVWriteFailureOf(Action&& Run)
{
    try
    {
        Run();
        ADD_FAILURE() << "the write did not fail";
    }
    catch (const HVDiskFullException& E)
    {
        return {E.GetTitle(), E.GetMessage(), true};
    }
    catch (const HVException& E)
    {
        return {E.GetTitle(), E.GetMessage(), false};
    }
    return {};
}
