#include "lib/core/HV_SaveJournal.h"

#include "lib/core/HV_Win32.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {

// The first line of every journal: a file of the journal's naming without it is not this program's.
const char JournalHeader[] = "HV save journal 1\r\n";
const char JournalExtension[] = ".journal";

// A file, not a folder, is at Path.
bool Exists(const std::string& Path)
{
    const DWORD Attributes = ::GetFileAttributesA(Path.c_str());
    return Attributes != INVALID_FILE_ATTRIBUTES and not(Attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Anything has the name.
bool IsTaken(const std::string& Path)
{
    return ::GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes a file the save made or moved aside, whatever the system made of its permissions.
bool RemoveFile(const std::string& Path)
{
    if (not Exists(Path))
        return true;
    ::SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
    const bool Removed = ::DeleteFileA(Path.c_str()) or not Exists(Path);
    HVSaveStepTaken();
    return Removed;
}

bool MoveOver(const std::string& From, const std::string& To)
{
    const bool Moved = ::MoveFileExA(From.c_str(), To.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    HVSaveStepTaken();
    return Moved;
}

std::string FullPath(const std::string& Path)
{
    const char* Name = Path.empty() ? "." : Path.c_str();
    std::vector<char> Buffer(MAX_PATH + 1);
    DWORD Length = ::GetFullPathNameA(Name, static_cast<DWORD>(Buffer.size()), Buffer.data(), nullptr);
    if (Length >= Buffer.size())
    {
        Buffer.assign(Length + 1, '\0');
        Length = ::GetFullPathNameA(Name, static_cast<DWORD>(Buffer.size()), Buffer.data(), nullptr);
    }
    return Length == 0 or Length >= Buffer.size() ? Path : std::string(Buffer.data(), Length);
}

bool IsHexDigit(char Character)
{
    return (Character >= '0' and Character <= '9') or (Character >= 'A' and Character <= 'F');
}

// "hvXXXX.journal", as Begin names a journal.
bool IsJournalName(const std::string& Name)
{
    return Name.size() == 6 + sizeof JournalExtension - 1 and Name.compare(0, 2, "hv") == 0 and
           IsHexDigit(Name[2]) and IsHexDigit(Name[3]) and IsHexDigit(Name[4]) and IsHexDigit(Name[5]) and
           Name.compare(6, std::string::npos, JournalExtension) == 0;
}

// What a journal says, each file by its target.
struct Plan
{
    struct File
    {
        // The new files made for it, the last the one to put in place.
        std::vector<std::string> NewFiles;
        std::string Aside;
        bool Removed = false;
    };
    std::map<std::string, File> Files;
    bool Committed = false;
    bool RollingBack = false;
};

Plan ReadPlan(const std::string& Text)
{
    Plan Result;
    size_t Start = sizeof JournalHeader - 1;
    while (Start < Text.size())
    {
        const size_t End = Text.find('\n', Start);
        // A record cut short by the end of the save was never acted on.
        if (End == std::string::npos)
            break;
        std::vector<std::string> Fields;
        for (size_t FieldStart = Start; FieldStart <= End;)
        {
            const size_t FieldEnd = std::min(Text.find('\t', FieldStart), End);
            Fields.push_back(Text.substr(FieldStart, FieldEnd - FieldStart));
            FieldStart = FieldEnd + 1;
        }
        Start = End + 1;
        const std::string& Kind = Fields[0];
        if (Kind == "commit")
            Result.Committed = true;
        else if (Kind == "rollback")
            Result.RollingBack = true;
        else if (Kind == "new" and Fields.size() == 3)
            Result.Files[Fields[2]].NewFiles.push_back(Fields[1]);
        else if (Kind == "aside" and Fields.size() == 3)
            Result.Files[Fields[2]].Aside = Fields[1];
        else if (Kind == "remove" and Fields.size() == 2)
            Result.Files[Fields[1]].Removed = true;
    }
    return Result;
}

// Takes the steps the plan still calls for; false when one failed. Each step is taken only when what it works on
// is still there, so that a journal carried out in part, and cut short again, is carried out again the same way.
bool CarryOut(const Plan& Journal)
{
    bool AllDone = true;
    const bool Forward = Journal.Committed and not Journal.RollingBack;
    for (const auto& [Target, File] : Journal.Files)
    {
        const std::string& Last = File.NewFiles.empty() ? std::string() : File.NewFiles.back();
        if (Forward)
        {
            // Every new file was complete before the renames began: the one not yet in place goes there.
            if (not Last.empty() and Exists(Last))
                AllDone &= MoveOver(Last, Target);
            if (File.Removed)
                AllDone &= RemoveFile(Target);
            if (not File.Aside.empty())
                AllDone &= RemoveFile(File.Aside);
        }
        else if (Journal.RollingBack)
        {
            if (not File.Aside.empty() and Exists(File.Aside))
                AllDone &= MoveOver(File.Aside, Target);
            // A new file in place where there was no old one: it goes again.
            else if (File.Aside.empty() and not Last.empty() and not Exists(Last) and Exists(Target))
                AllDone &= RemoveFile(Target);
        }
        for (const std::string& NewFile : File.NewFiles)
            AllDone &= RemoveFile(NewFile);
    }
    return AllDone;
}

std::string ReadWhole(HANDLE File)
{
    std::string Text;
    char Buffer[4096];
    DWORD Read = 0;
    while (::ReadFile(File, Buffer, sizeof Buffer, &Read, nullptr) and Read > 0)
        Text.append(Buffer, Read);
    return Text;
}

// Carries out the journal at Path when no save holds it and it is this program's; removes it when that is done.
void RecoverJournal(const std::string& Path)
{
    // Unshared: a save still running holds its journal open, and this open fails.
    HVFileHandle File(::CreateFileA(Path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (not File.IsOpen())
        return;
    const std::string Text = ReadWhole(File.Get());
    // A journal cut short before its first line holds nothing yet.
    const bool Ours = Text.compare(0, sizeof JournalHeader - 1, JournalHeader) == 0;
    if (not Ours and not Text.empty())
        return;
    if (Ours and not CarryOut(ReadPlan(Text)))
        return;
    File = HVFileHandle();
    ::DeleteFileA(Path.c_str());
    HVSaveStepTaken();
}

void RecoverUnderTurn(const std::string& Folder)
{
    WIN32_FIND_DATAA Found;
    const HANDLE Search = ::FindFirstFileA((Folder + "hv*" + JournalExtension).c_str(), &Found);
    if (Search == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> Journals;
    do
        if (not(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) and IsJournalName(Found.cFileName))
            Journals.push_back(Folder + Found.cFileName);
    while (::FindNextFileA(Search, &Found));
    ::FindClose(Search);
    for (const std::string& Journal : Journals)
        RecoverJournal(Journal);
}

} // namespace

std::string HVSaveJournal::FolderOf(const std::string& Path)
{
    const size_t Separator = Path.find_last_of("\\/:");
    return Separator == std::string::npos ? std::string() : Path.substr(0, Separator + 1);
}

HVSaveTurn::HVSaveTurn(const std::string& Folder)
{
    // A mutex name may not hold a backslash, and the system's names differ in letter case only: the name is a
    // digest of the folder's full path in capitals.
    std::string Key = FullPath(Folder);
    while (not Key.empty() and (Key.back() == '\\' or Key.back() == '/'))
        Key.pop_back();
    ::CharUpperBuffA(Key.data(), static_cast<DWORD>(Key.size()));
    unsigned long long Digest = 14695981039346656037ull;
    for (const unsigned char Character : Key)
        Digest = (Digest ^ Character) * 1099511628211ull;
    char Name[48];
    std::snprintf(Name, sizeof Name, "HVSaveTurn-%016llX", Digest);
    Mutex = ::CreateMutexA(nullptr, FALSE, Name);
    // A turn left by a program that was killed while it held it passes on as abandoned.
    if (Mutex)
        ::WaitForSingleObject(Mutex, INFINITE);
}

HVSaveTurn::~HVSaveTurn()
{
    if (Mutex)
    {
        ::ReleaseMutex(Mutex);
        ::CloseHandle(Mutex);
    }
}

HVSaveJournal::HVSaveJournal(std::string aFolder, std::string aPath, HVFileHandle aFile)
    : Folder(std::move(aFolder)), Path(std::move(aPath)), File(std::move(aFile))
{
    const size_t NameStart = FolderOf(Path).size();
    Stem = Path.substr(NameStart, 6);
}

std::unique_ptr<HVSaveJournal> HVSaveJournal::Begin(const std::string& Folder)
{
    const HVSaveTurn Turn(Folder);
    RecoverUnderTurn(Folder);
    static std::atomic<unsigned> Next(::GetTickCount() ^ (::GetCurrentProcessId() << 4));
    for (unsigned Tries = 0; Tries < 0x10000; ++Tries)
    {
        char Name[24];
        std::snprintf(Name, sizeof Name, "hv%04X%s", Next++ & 0xFFFFu, JournalExtension);
        const std::string Path = FullPath(Folder + Name);
        // Shared for reading and removing only: the save removes it by name while it holds it, and no other save
        // can open it to carry it out meanwhile.
        HVFileHandle File(::CreateFileA(Path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (not File.IsOpen())
        {
            const DWORD Error = ::GetLastError();
            if (Error == ERROR_FILE_EXISTS or Error == ERROR_ALREADY_EXISTS)
                continue;
            return nullptr;
        }
        std::unique_ptr<HVSaveJournal> Journal(new HVSaveJournal(FolderOf(Path), Path, std::move(File)));
        HVSaveStepTaken();
        if (not Journal->Append(JournalHeader))
        {
            const DWORD Error = ::GetLastError();
            Journal.reset();
            ::SetLastError(Error);
        }
        return Journal;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return nullptr;
}

void HVSaveJournal::Recover(const std::string& Folder)
{
    const HVSaveTurn Turn(Folder);
    RecoverUnderTurn(Folder);
}

HVSaveJournal::~HVSaveJournal()
{
    Close();
}

bool HVSaveJournal::Append(const std::string& Record)
{
    DWORD Written = 0;
    const bool Whole = ::WriteFile(File.Get(), Record.data(), static_cast<DWORD>(Record.size()), &Written, nullptr) and
                       Written == Record.size();
    if (Whole)
    {
        Recorded += Record;
        HVSaveStepTaken();
    }
    else if (::GetLastError() == ERROR_SUCCESS)
        // A short count is what a full disk gives.
        ::SetLastError(ERROR_DISK_FULL);
    return Whole;
}

std::string HVSaveJournal::NameBeside(const std::string& Target, const char* Kind)
{
    const std::string FullTarget = FullPath(Target);
    const std::string Beside = FolderOf(FullTarget);
    for (;;)
    {
        char Name[32];
        std::snprintf(Name, sizeof Name, "%s-%u.tmp", Stem.c_str(), NextNumber++);
        const std::string Candidate = Beside + Name;
        // A name of this naming that someone else has taken stays theirs.
        if (IsTaken(Candidate))
            continue;
        if (not Append(std::string(Kind) + "\t" + Candidate + "\t" + FullTarget + "\n"))
            return std::string();
        return Candidate;
    }
}

std::string HVSaveJournal::NameNewFile(const std::string& Target)
{
    return NameBeside(Target, "new");
}

std::string HVSaveJournal::NameAside(const std::string& Target)
{
    return NameBeside(Target, "aside");
}

bool HVSaveJournal::RecordRemove(const std::string& Target)
{
    return Append("remove\t" + FullPath(Target) + "\n");
}

bool HVSaveJournal::RecordCommit()
{
    // Past this record a save cut short is finished with the new files, which must be on the disk by then; the
    // record itself must be there before the first rename.
    return Append("commit\n") and ::FlushFileBuffers(File.Get());
}

void HVSaveJournal::RecordRollBack()
{
    // Whether or not the record reaches the disk, this save undoes its own.
    if (not Append("rollback\n"))
        Recorded += "rollback\n";
}

void HVSaveJournal::Close()
{
    if (Closed)
        return;
    Closed = true;
    if (not CarryOut(ReadPlan(Recorded)))
        return;
    // Removed by name while it is still held, so that no other save opens it in between.
    ::DeleteFileA(Path.c_str());
    File = HVFileHandle();
    HVSaveStepTaken();
}

void HVSaveStepTaken()
{
    static const long CutAt = [] {
        char Text[32];
        const DWORD Length = ::GetEnvironmentVariableA("WORKBENCH_CUT_SAVE_AT_STEP", Text, sizeof Text);
        return Length > 0 and Length < sizeof Text ? std::strtol(Text, nullptr, 10) : 0L;
    }();
    static std::atomic<long> Steps(0);
    if (CutAt > 0 and ++Steps == CutAt)
        ::TerminateProcess(::GetCurrentProcess(), 137);
}
