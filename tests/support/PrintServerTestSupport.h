// The test print server (scripts/print-server.sh, started by the test command): its default queue writes every job
// to one file, named by WORKBENCH_TEST_PRINT_OUTPUT. Tests that print read the job there; they take turns (the
// PRINTS flag of workbench_test).
#pragma once

#include "lib/core/HV_Win32.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// The job file's Unix path, or null when no test print server runs.
inline const char* GetTestPrintOutput()
{
    return std::getenv("WORKBENCH_TEST_PRINT_OUTPUT");
}

// The job file as wine names it.
inline std::string TestPrintOutputWinePath(const std::string& UnixPath)
{
    std::string WinePath = "Z:" + UnixPath;
    for (char& Ch : WinePath)
        if (Ch == '/')
            Ch = '\\';
    return WinePath;
}

// Removes the last job, so that the next one is seen arriving.
inline void ForgetPrintedJob(const std::string& UnixPath)
{
    ::DeleteFileA(TestPrintOutputWinePath(UnixPath).c_str());
}

// The job's PostScript once it is complete (ends with "%%EOF"); the server hands it on by itself, so this waits, at
// most thirty seconds. What is there, possibly nothing, when it does not complete.
inline std::string WaitForPrintedJob(const std::string& UnixPath)
{
    std::string Text;
    for (int Attempt = 0; Attempt < 300; ++Attempt)
    {
        Text.clear();
        if (FILE* File = std::fopen(TestPrintOutputWinePath(UnixPath).c_str(), "rb"))
        {
            char Buffer[4096];
            size_t N;
            while ((N = std::fread(Buffer, 1, sizeof Buffer, File)) > 0)
                Text.append(Buffer, N);
            std::fclose(File);
        }
        if (Text.find("%%EOF") != std::string::npos)
            break;
        ::Sleep(100);
    }
    return Text;
}

inline int CountLinesStartingWith(const std::string& Text, const std::string& Start)
{
    int Count = 0;
    for (size_t At = 0; At < Text.size(); At = Text.find('\n', At) + 1)
    {
        Count += Text.compare(At, Start.size(), Start) == 0;
        if (Text.find('\n', At) == std::string::npos)
            break;
    }
    return Count;
}
