// Files for the tests that run a program of the project: reading and writing whole files, and the folder of the
// running test program, beside which the programs it starts are built; a scratch folder removed whole.
#pragma once

#include "lib/core/HV_Win32.h"

#include "tests/support/AwaitState.h"

#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& Path, const std::string& Bytes)
{
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

inline bool FileExists(const std::string& Path)
{
    return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// With its trailing separator.
inline std::string ProgramFolder()
{
    char Path[MAX_PATH];
    GetModuleFileNameA(nullptr, Path, MAX_PATH);
    std::string Folder = Path;
    return Folder.substr(0, Folder.find_last_of("\\/") + 1);
}

// This run's turn at a file beside the test program, which the code under test looks for there, for as long as it
// lives: runs of one program side by side (each perhaps with a wine server of its own) would otherwise replace or
// remove the file under one another. The turn is a lock on a file of the name with ".turn" added, which every wine
// server and the system see alike; another run's turn is waited for, as long as it runs a test.
class ProgramFolderTurn
{
public:
    explicit ProgramFolderTurn(const std::string& Name)
        : Lock(CreateFileA((ProgramFolder() + Name + ".turn").c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        // A wine server does not wait for a lock that a run of another server holds: it refuses at once.
        Taken = Lock != INVALID_HANDLE_VALUE and AwaitState(600000, [this] {
                    OVERLAPPED Start{};
                    return LockFileEx(Lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &Start) != 0;
                });
    }
    ~ProgramFolderTurn()
    {
        if (Lock != INVALID_HANDLE_VALUE)
            CloseHandle(Lock);
    }
    ProgramFolderTurn(const ProgramFolderTurn&) = delete;
    ProgramFolderTurn& operator=(const ProgramFolderTurn&) = delete;

    bool IsTaken() const { return Taken; }

private:
    HANDLE Lock;
    bool Taken = false;
};

// Removes the folder (given with its trailing separator) with everything in it.
inline void RemoveFolder(const std::string& Folder)
{
    WIN32_FIND_DATAA Found;
    HANDLE Search = FindFirstFileA((Folder + "*").c_str(), &Found);
    if (Search != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::string Name = Found.cFileName;
            if (Name == "." or Name == "..")
                continue;
            if (Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolder(Folder + Name + "\\");
            else
                DeleteFileA((Folder + Name).c_str());
        } while (FindNextFileA(Search, &Found));
        FindClose(Search);
    }
    RemoveDirectoryA(Folder.c_str());
}
