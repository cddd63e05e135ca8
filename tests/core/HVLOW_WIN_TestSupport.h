// Helpers of the Win32 wrapper tests: catching the report of a failed call, and reading back the debug log.
#pragma once

#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

// The HVException that Action throws, if any.
template <class Action> std::optional<HVException> CaughtException(Action&& Run)
{
    try
    {
        Run();
    }
    catch (const HVException& E)
    {
        return E;
    }
    return std::nullopt;
}

// The title of the HVException that Action throws, or an empty text when it throws none.
template <class Action> std::string ThrownTitle(Action&& Run)
{
    std::optional<HVException> E = CaughtException(Run);
    return E ? E->GetTitle().GetChars() : "";
}

// A unique file name in the temporary folder; the file is deleted with the object.
class HVLOW_TemporaryFile
{
public:
    HVLOW_TemporaryFile()
    {
        char Folder[MAX_PATH];
        char Name[MAX_PATH];
        ::GetTempPathA(MAX_PATH, Folder);
        ::GetTempFileNameA(Folder, "hvl", 0, Name);
        Path = Name;
    }
    ~HVLOW_TemporaryFile() { ::DeleteFileA(Path.c_str()); }
    HVLOW_TemporaryFile(const HVLOW_TemporaryFile&) = delete;
    HVLOW_TemporaryFile& operator=(const HVLOW_TemporaryFile&) = delete;

    const char* GetPath() const { return Path.c_str(); }

    std::string ReadAll() const
    {
        std::ifstream In(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

private:
    std::string Path;
};

// Sends the debug log to a file of its own while it lives; Finish closes the log and returns what was written
// between the log's heading and its trailer.
class HVLOW_DebugLogCapture
{
public:
    HVLOW_DebugLogCapture()
    {
        HVCloseDebugLogFile();
        HVOpenDebugLogFile(File.GetPath());
    }
    ~HVLOW_DebugLogCapture() { HVCloseDebugLogFile(); }
    HVLOW_DebugLogCapture(const HVLOW_DebugLogCapture&) = delete;
    HVLOW_DebugLogCapture& operator=(const HVLOW_DebugLogCapture&) = delete;

    std::string Finish()
    {
        HVCloseDebugLogFile();
        const std::string Heading = "\nDebugging log\n\n\n";
        const std::string Trailer = "\n\nEnd of debugging log\n\n";
        std::string Text = File.ReadAll();
        if (Text.compare(0, Heading.size(), Heading) != 0 or Text.size() < Heading.size() + Trailer.size() or
            Text.compare(Text.size() - Trailer.size(), Trailer.size(), Trailer) != 0)
            return "unexpected log file: " + Text;
        return Text.substr(Heading.size(), Text.size() - Heading.size() - Trailer.size());
    }

private:
    HVLOW_TemporaryFile File;
};

// The block that a failure report writes, for a given title and message.
inline std::string HVLOW_FailureLogBlock(const std::string& Title, const std::string& Message)
{
    return "\n\n\nIn function HVLOW_WIN_ReportAPIFunctionFailure\n"
           "    API Function Failure Error\n"
           "    Name = '" + Title + "'\n"
           "    Message = '" + Message + "'\n"
           "\n";
}
