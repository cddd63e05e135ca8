// Files for the tests that run a program of the project: reading and writing whole files, and the folder of the
// running test program, beside which the programs it starts are built; a scratch folder removed whole.
#pragma once

#include "lib/core/HV_Win32.h"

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
