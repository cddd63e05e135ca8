#include "lib/core/HV_SaveJournal.h"

#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_SaveJournalPlan.h"
#include "lib/core/HV_Win32.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool SameName(const std::string& Left, const std::string& Right)
{
    return lstrcmpiA(Left.c_str(), Right.c_str()) == 0;
}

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

// Removes a file of the journal's naming, whatever the system made of its permissions.
bool RemoveOwnFile(const std::string& Path)
{
    if (not Exists(Path))
        return true;
    ::SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
    const bool Removed = ::DeleteFileA(Path.c_str()) or not Exists(Path);
    HVSaveStepTaken();
    return Removed;
}

// Renames a file of the journal's naming onto a name in its folder.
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

std::string NameIn(const std::string& Path)
{
    return Path.substr(HVSaveJournal::FolderOf(Path).size());
}

// The lock a save holds on its journal while it runs: one byte beyond anything a journal holds, so that it bars
// no read of the journal.
bool Lock(HANDLE File)
{
    OVERLAPPED Place = {};
    Place.Offset = static_cast<DWORD>(HVLargestSaveJournal);
    return ::LockFileEx(File, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &Place);
}

// The names the open file has: 0 once all are removed, or when the system cannot tell.
DWORD NamesOf(HANDLE File)
{
    BY_HANDLE_FILE_INFORMATION Information;
    return ::GetFileInformationByHandle(File, &Information) ? Information.nNumberOfLinks : 0;
}

// The path leads to the open file.
bool LeadsTo(const std::string& Path, HANDLE File)
{
    const HVFileHandle There = HVOpenFileToInspect(Path.c_str());
    return There.IsOpen() and HVAreSameOpenFile(There.Get(), File);
}

// The file open at File is the one of its name in Folder, not one that a link of that name leads to, nor one with
// other names.
bool IsAtItsName(HANDLE File, const std::string& Folder, const std::string& Name)
{
    const std::string Final = HVGetFinalPath(File);
    const std::string FinalFolder = HVSaveJournal::FolderOf(Final);
    if (Final.empty() or not SameName(Final.substr(FinalFolder.size()), Name) or NamesOf(File) != 1)
        return false;
    const HVFileHandle FolderHandle = HVOpenFileToInspect(Folder.empty() ? "." : Folder.c_str());
    return FolderHandle.IsOpen() and LeadsTo(FinalFolder, FolderHandle.Get());
}

// A number for a new set that no other set shares by chance.
std::string NewSetNumber(const std::string& Path)
{
    static std::atomic<unsigned long long> Sets(0);
    LARGE_INTEGER Counter;
    ::QueryPerformanceCounter(&Counter);
    unsigned long long Number = static_cast<unsigned long long>(Counter.QuadPart) ^ ::GetTickCount64() ^
                                (static_cast<unsigned long long>(::GetCurrentProcessId()) << 40) ^
                                (++Sets * 0x9E3779B97F4A7C15ull);
    for (const unsigned char Character : Path)
        Number = (Number ^ Character) * 1099511628211ull;
    Number ^= Number >> 30;
    Number *= 0xBF58476D1CE4E5B9ull;
    Number ^= Number >> 27;
    Number *= 0x94D049BB133111EBull;
    Number ^= Number >> 31;
    char Text[20];
    std::snprintf(Text, sizeof Text, "%016llX", Number);
    return Text;
}

// Takes the steps Plan still calls for in Folder, forward (the set was decided) or back; false when one failed.
// Each step is taken only when what it works on is still there, so that a journal carried out in part, and cut
// short again, is carried out again the same way.
bool CarryOut(const std::string& Folder, const HVSaveJournalPlan& Plan, bool Forward)
{
    bool AllDone = true;
    for (const auto& [Name, Files] : Plan.Targets)
    {
        const std::string Target = Folder + Name;
        if (Forward)
        {
            // Every new file was complete before the renames began: the one not yet in place goes there.
            if (not Files.NewFiles.empty() and Exists(Folder + Files.NewFiles.back()))
                AllDone &= MoveOver(Folder + Files.NewFiles.back(), Target);
            if (not Files.Aside.empty())
                AllDone &= RemoveOwnFile(Folder + Files.Aside);
        }
        // The old file goes back over whatever the set put in its place.
        else if (not Files.Aside.empty() and Exists(Folder + Files.Aside))
            AllDone &= MoveOver(Folder + Files.Aside, Target);
        for (const std::string& NewFile : Files.NewFiles)
            AllDone &= RemoveOwnFile(Folder + NewFile);
    }
    return AllDone;
}

// Says once for each, in a warning, that the journals named in Folder were left as they are.
void ReportForeignJournals(const std::string& Folder, const std::vector<std::string>& Names)
{
    static std::mutex Guard;
    static std::set<std::string, HVSaveJournalPlan::NameOrder> Reported;
    std::vector<std::string> New;
    {
        const std::lock_guard<std::mutex> Lock(Guard);
        for (const std::string& Name : Names)
            if (Reported.insert(FullPath(Folder + Name)).second)
                New.push_back(Name);
    }
    if (New.empty())
        return;
    std::string Listed = New.front();
    for (size_t Index = 1; Index < New.size() and Index < 5; ++Index)
        Listed += (Index + 1 == New.size() ? " and " : ", ") + New[Index];
    if (New.size() > 5)
        Listed += " and " + std::to_string(New.size() - 5) + " more";
    const bool One = New.size() == 1;
    const std::string Message = "The folder " + FullPath(Folder.empty() ? "." : Folder) + " holds " + Listed +
                                ", named as this program's save journals are, but not written by it or not of a " +
                                "form it can carry out. " + (One ? "It was left as it is" : "They were left as they are") +
                                ", and no file " + (One ? "it names" : "they name") + " was touched.";
    HVReportError(HVException("Save journal left as it is", Message.c_str()), rlWarning);
}

} // namespace

// One journal on the disk, held open and locked: a running save's, made by Create, or an ended save's, taken up
// by Open for its steps to be carried out.
class HVSaveJournalFile
{
public:
    enum class Opening
    {
        Taken,
        Gone,
        // Held by a running save, or being carried out by another.
        Busy,
        // Not a journal this program may take up: a link or a file with other names, or one it cannot read.
        Unfit
    };

    // Makes a new journal in Folder whose first records are FirstRecords; null when the system will not make one
    // (GetLastError says why).
    static std::unique_ptr<HVSaveJournalFile> Create(const std::string& Folder, const std::string& FirstRecords);
    Opening Open(const std::string& aPath);

    const std::string& GetFolder() const { return Folder; }
    const std::string& GetPath() const { return Path; }
    HANDLE GetHandle() const { return Handle.Get(); }

    // What the journal says: what this program recorded in a journal it made, what an opened one holds.
    HVSaveJournalPlan::Reading Read(HVSaveJournalPlan& Plan) const;

    bool Append(const std::string& Record);
    // Puts what it holds on the disk.
    bool Flush() { return ::FlushFileBuffers(Handle.Get()); }
    // Its name still leads to it: no other program has removed it.
    bool IsStillNamed() const { return NamesOf(Handle.Get()) > 0; }
    // A free name of the journal's naming beside the file TargetName in its folder, recorded as new or aside.
    std::string NameBeside(const std::string& TargetName, bool Aside);
    // Empties and removes the journal, and lets it go. A save that takes it up meanwhile finds nothing to do.
    void Remove();

private:
    std::string Folder;
    std::string Path;
    // "hvXXXX", shared by the names of its files.
    std::string Stem;
    HVFileHandle Handle;
    std::string Text;
    bool TooLarge = false;
    unsigned NextNumber = 1;
};

std::unique_ptr<HVSaveJournalFile> HVSaveJournalFile::Create(const std::string& Folder,
                                                                 const std::string& FirstRecords)
{
    static std::atomic<unsigned> Next(::GetTickCount() ^ (::GetCurrentProcessId() << 4));
    for (unsigned Tries = 0; Tries < 0x10000; ++Tries)
    {
        char Name[24];
        std::snprintf(Name, sizeof Name, "hv%04X.journal", Next++ & 0xFFFFu);
        std::unique_ptr<HVSaveJournalFile> Journal(new HVSaveJournalFile);
        Journal->Path = FullPath(Folder + Name);
        Journal->Folder = HVSaveJournal::FolderOf(Journal->Path);
        Journal->Stem = std::string(Name, 6);
        // Shared for reading and removing: a save that looks for ended saves' journals opens it, and finds it locked.
        Journal->Handle = HVFileHandle(::CreateFileA(Journal->Path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                                     FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (not Journal->Handle.IsOpen())
        {
            const DWORD Error = ::GetLastError();
            if (Error == ERROR_FILE_EXISTS or Error == ERROR_ALREADY_EXISTS)
                continue;
            return nullptr;
        }
        HVSaveStepTaken();
        // A save of another wine server may take a journal begun an instant ago for one cut short as it was begun,
        // and remove it: the journal is this save's only once it holds the lock and is still there after its first
        // records.
        if (not Lock(Journal->Handle.Get()))
            continue;
        if (not Journal->Append(HVSaveJournalPlan::Header() + FirstRecords))
        {
            const DWORD Error = ::GetLastError();
            Journal->Remove();
            ::SetLastError(Error);
            return nullptr;
        }
        if (not Journal->IsStillNamed())
            continue;
        return Journal;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return nullptr;
}

HVSaveJournalFile::Opening HVSaveJournalFile::Open(const std::string& aPath)
{
    Path = aPath;
    Folder = HVSaveJournal::FolderOf(Path);
    const std::string Name = NameIn(Path);
    Stem = Name.substr(0, 6);
    Handle = HVFileHandle(
        ::CreateFileA(Path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, ShareAll, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (not Handle.IsOpen())
    {
        const DWORD Error = ::GetLastError();
        if (Error == ERROR_FILE_NOT_FOUND or Error == ERROR_PATH_NOT_FOUND)
            return Opening::Gone;
        // Within one server the sharing of a running save's journal may bar the open; across servers its lock does.
        return Error == ERROR_SHARING_VIOLATION ? Opening::Busy : Opening::Unfit;
    }
    if (not Lock(Handle.Get()))
        return Opening::Busy;
    // A journal that was removed while this save waited for it is done.
    if (not IsStillNamed())
        return Opening::Gone;
    if (not IsAtItsName(Handle.Get(), Folder, Name))
        return Opening::Unfit;
    LARGE_INTEGER Size;
    if (not ::GetFileSizeEx(Handle.Get(), &Size))
        return Opening::Unfit;
    // Larger than any save writes: not read, and so not taken for a journal.
    TooLarge = static_cast<unsigned long long>(Size.QuadPart) > HVLargestSaveJournal;
    if (TooLarge)
        return Opening::Taken;
    Text.resize(static_cast<size_t>(Size.QuadPart));
    DWORD Read = 0;
    size_t Done = 0;
    while (Done < Text.size() and
           ::ReadFile(Handle.Get(), &Text[Done], static_cast<DWORD>(Text.size() - Done), &Read, nullptr) and Read > 0)
        Done += Read;
    // Shorter than its size a moment ago: being written by something else.
    if (Done < Text.size())
        return Opening::Unfit;
    return Opening::Taken;
}

HVSaveJournalPlan::Reading HVSaveJournalFile::Read(HVSaveJournalPlan& Plan) const
{
    if (TooLarge)
    {
        Plan = HVSaveJournalPlan();
        return HVSaveJournalPlan::Reading::Foreign;
    }
    return Plan.Read(Text, NameIn(Path));
}

bool HVSaveJournalFile::Append(const std::string& Record)
{
    if (Text.size() + Record.size() > HVLargestSaveJournal)
    {
        ::SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    DWORD Written = 0;
    const bool Whole =
        ::WriteFile(Handle.Get(), Record.data(), static_cast<DWORD>(Record.size()), &Written, nullptr) and
        Written == Record.size();
    if (Whole)
    {
        Text += Record;
        HVSaveStepTaken();
    }
    else if (::GetLastError() == ERROR_SUCCESS)
        // A short count is what a full disk gives.
        ::SetLastError(ERROR_DISK_FULL);
    return Whole;
}

std::string HVSaveJournalFile::NameBeside(const std::string& TargetName, bool Aside)
{
    for (;;)
    {
        const std::string Name = HVSaveJournalOwnName(Stem, NextNumber++);
        // A name of this naming that someone else has taken stays theirs; nor may the new file be the target.
        if (SameName(Name, TargetName) or IsTaken(Folder + Name))
            continue;
        const std::string Record = Aside ? HVSaveJournalPlan::AsideRecord(Name, TargetName)
                                         : HVSaveJournalPlan::NewRecord(Name, TargetName);
        if (not Append(Record))
            return std::string();
        return Folder + Name;
    }
}

void HVSaveJournalFile::Remove()
{
    // Emptied first: a save of another wine server that took it up as this one let it go finds nothing to do.
    ::SetFilePointer(Handle.Get(), 0, nullptr, FILE_BEGIN);
    ::SetEndOfFile(Handle.Get());
    FILE_DISPOSITION_INFO Disposition = {TRUE};
    ::SetFileInformationByHandle(Handle.Get(), FileDispositionInfo, &Disposition, sizeof Disposition);
    Handle = HVFileHandle();
    HVSaveStepTaken();
}

namespace {

using JournalFile = std::unique_ptr<HVSaveJournalFile>;

// The plan of the journal taken up at Journal, when it is this program's; false otherwise.
bool ReadOurs(const HVSaveJournalFile& Journal, HVSaveJournalPlan& Plan)
{
    return Journal.Read(Plan) == HVSaveJournalPlan::Reading::Ours;
}

// Carries out a follower whose lead has ended: forward when its lead decided for the set, else back.
void RecoverFollower(HVSaveJournalFile& Follower, const HVSaveJournalPlan& Plan)
{
    bool Forward = false;
    HVSaveJournalFile Lead;
    switch (Lead.Open(Plan.Lead))
    {
    case HVSaveJournalFile::Opening::Gone:
        // A lead goes only after its followers: this one was never decided.
        break;
    case HVSaveJournalFile::Opening::Taken:
    {
        HVSaveJournalPlan LeadPlan;
        bool Named = false;
        if (ReadOurs(Lead, LeadPlan) and LeadPlan.SetNumber == Plan.SetNumber)
            for (const std::string& Path : LeadPlan.Followers)
                Named = Named or LeadsTo(Path, Follower.GetHandle());
        // A lead that does not name this follower leads a copy of it, or another set.
        Forward = Named and LeadPlan.Committed and not LeadPlan.RollingBack;
        break;
    }
    default:
        // The lead's save still runs, or its lead cannot be read: left for later.
        return;
    }
    if (CarryOut(Follower.GetFolder(), Plan, Forward))
        Follower.Remove();
}

// Carries out a lead and the followers it names that name it, then removes it when all is done.
void RecoverLead(HVSaveJournalFile& Lead, const HVSaveJournalPlan& Plan)
{
    const bool Forward = Plan.Committed and not Plan.RollingBack;
    bool AllDone = true;
    for (const std::string& Path : Plan.Followers)
    {
        HVSaveJournalFile Follower;
        const HVSaveJournalFile::Opening Opened = Follower.Open(Path);
        if (Opened == HVSaveJournalFile::Opening::Busy)
            AllDone = false;
        HVSaveJournalPlan FollowerPlan;
        // One that does not name this lead is another set's, or a copy's.
        if (Opened != HVSaveJournalFile::Opening::Taken or not ReadOurs(Follower, FollowerPlan) or
            FollowerPlan.SetNumber != Plan.SetNumber or not LeadsTo(FollowerPlan.Lead, Lead.GetHandle()))
            continue;
        if (CarryOut(Follower.GetFolder(), FollowerPlan, Forward))
            Follower.Remove();
        else
            AllDone = false;
    }
    AllDone &= CarryOut(Lead.GetFolder(), Plan, Forward);
    if (AllDone)
        Lead.Remove();
}

// Carries out the journals of ended saves in Folder; adds the names of those that are not this program's to
// Foreign.
void RecoverUnderTurn(const std::string& Folder, std::vector<std::string>& Foreign)
{
    WIN32_FIND_DATAA Found;
    const HANDLE Search = ::FindFirstFileA((Folder + "hv*.journal").c_str(), &Found);
    if (Search == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> Names;
    do
        if (not(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) and HVIsSaveJournalName(Found.cFileName))
            Names.push_back(Found.cFileName);
    while (::FindNextFileA(Search, &Found));
    ::FindClose(Search);
    // In one order, whatever order the system lists them in.
    std::sort(Names.begin(), Names.end());
    for (const std::string& Name : Names)
    {
        HVSaveJournalFile Journal;
        const HVSaveJournalFile::Opening Opened = Journal.Open(FullPath(Folder + Name));
        if (Opened == HVSaveJournalFile::Opening::Unfit)
            Foreign.push_back(Name);
        if (Opened != HVSaveJournalFile::Opening::Taken)
            continue;
        HVSaveJournalPlan Plan;
        switch (Journal.Read(Plan))
        {
        case HVSaveJournalPlan::Reading::Unbegun: Journal.Remove(); break;
        case HVSaveJournalPlan::Reading::Foreign: Foreign.push_back(Name); break;
        case HVSaveJournalPlan::Reading::Ours:
            if (Plan.Lead.empty())
                RecoverLead(Journal, Plan);
            else
                RecoverFollower(Journal, Plan);
            break;
        }
    }
}

// Recovers Folder under its turn, then makes a journal there whose first records are FirstRecords; says which
// journals it left as they are once the turn is given up.
JournalFile RecoverAndCreate(const std::string& Folder, const std::string& FirstRecords)
{
    std::vector<std::string> Foreign;
    JournalFile Journal;
    DWORD Error = ERROR_SUCCESS;
    {
        const HVSaveTurn Turn(Folder);
        RecoverUnderTurn(Folder, Foreign);
        if (not FirstRecords.empty())
        {
            Journal = HVSaveJournalFile::Create(Folder, FirstRecords);
            Error = ::GetLastError();
        }
    }
    ReportForeignJournals(Folder, Foreign);
    ::SetLastError(Error);
    return Journal;
}

} // namespace

std::string HVSaveJournal::FolderOf(const std::string& Path)
{
    const size_t Separator = Path.find_last_of("\\/:");
    return Separator == std::string::npos ? std::string() : Path.substr(0, Separator + 1);
}

std::string HVSaveJournal::FullFolderOf(const std::string& Path)
{
    return FolderOf(FullPath(Path));
}

HVSaveTurn::HVSaveTurn(const std::string& Folder) : HVSaveTurn(std::vector<std::string>{Folder}) {}

HVSaveTurn::HVSaveTurn(const std::vector<std::string>& Folders)
{
    // A mutex name may not hold a backslash, and the system's names differ in letter case only: each name is a
    // digest of the folder's full path in capitals.
    std::set<std::string> Names;
    for (const std::string& Folder : Folders)
    {
        std::string Key = FullPath(Folder);
        while (not Key.empty() and (Key.back() == '\\' or Key.back() == '/'))
            Key.pop_back();
        ::CharUpperBuffA(Key.data(), static_cast<DWORD>(Key.size()));
        unsigned long long Digest = 14695981039346656037ull;
        for (const unsigned char Character : Key)
            Digest = (Digest ^ Character) * 1099511628211ull;
        char Name[48];
        std::snprintf(Name, sizeof Name, "HVSaveTurn-%016llX", Digest);
        Names.insert(Name);
    }
    for (const std::string& Name : Names)
        if (const HANDLE Mutex = ::CreateMutexA(nullptr, FALSE, Name.c_str()))
        {
            // A turn left by a program that was killed while it held it passes on as abandoned.
            ::WaitForSingleObject(Mutex, INFINITE);
            Mutexes.push_back(Mutex);
        }
}

HVSaveTurn::~HVSaveTurn()
{
    for (auto Mutex = Mutexes.rbegin(); Mutex != Mutexes.rend(); ++Mutex)
    {
        ::ReleaseMutex(*Mutex);
        ::CloseHandle(*Mutex);
    }
}

HVSaveJournal::HVSaveJournal(std::unique_ptr<HVSaveJournalFile> aJournal, std::string aSetNumber)
    : Lead(std::move(aJournal)), SetNumber(std::move(aSetNumber))
{
}

std::unique_ptr<HVSaveJournal> HVSaveJournal::Begin(const std::string& Folder)
{
    const std::string SetNumber = NewSetNumber(FullPath(Folder));
    JournalFile Lead = RecoverAndCreate(Folder, HVSaveJournalPlan::SetRecord(SetNumber));
    if (not Lead)
        return nullptr;
    return std::unique_ptr<HVSaveJournal>(new HVSaveJournal(std::move(Lead), SetNumber));
}

void HVSaveJournal::Recover(const std::string& Folder)
{
    RecoverAndCreate(Folder, std::string());
}

HVSaveJournal::~HVSaveJournal()
{
    Close();
}

std::vector<std::string> HVSaveJournal::GetFolders() const
{
    std::vector<std::string> Folders{Lead->GetFolder()};
    for (const JournalFile& Follower : Followers)
        Folders.push_back(Follower->GetFolder());
    return Folders;
}

HVSaveJournalFile* HVSaveJournal::JournalIn(const std::string& Folder)
{
    if (SameName(Folder, Lead->GetFolder()))
        return Lead.get();
    for (const JournalFile& Follower : Followers)
        if (SameName(Folder, Follower->GetFolder()))
            return Follower.get();
    // The follower names its lead before the lead names it: a lead never names a follower that does not name it.
    JournalFile Follower = RecoverAndCreate(
        Folder, HVSaveJournalPlan::SetRecord(SetNumber) + HVSaveJournalPlan::FollowsRecord(Lead->GetPath()));
    if (not Follower)
        return nullptr;
    if (not Lead->Append(HVSaveJournalPlan::LeadsRecord(Follower->GetPath())))
    {
        const DWORD Error = ::GetLastError();
        Follower->Remove();
        ::SetLastError(Error);
        return nullptr;
    }
    Followers.push_back(std::move(Follower));
    return Followers.back().get();
}

bool HVSaveJournal::Cover(const std::string& Target)
{
    return JournalIn(FullFolderOf(Target)) != nullptr;
}

std::string HVSaveJournal::NameBeside(const std::string& Target, bool Aside)
{
    const std::string FullTarget = FullPath(Target);
    HVSaveJournalFile* Journal = JournalIn(FolderOf(FullTarget));
    return Journal ? Journal->NameBeside(NameIn(FullTarget), Aside) : std::string();
}

std::string HVSaveJournal::NameNewFile(const std::string& Target)
{
    return NameBeside(Target, false);
}

std::string HVSaveJournal::NameAside(const std::string& Target)
{
    return NameBeside(Target, true);
}

bool HVSaveJournal::RecordCommit()
{
    // Past this record a save cut short is finished with the new files, which must be on the disk by then, and so
    // must what every journal of the set says of them; the record itself must be there before the first rename.
    std::vector<HVSaveJournalFile*> Journals{Lead.get()};
    for (const JournalFile& Follower : Followers)
        Journals.push_back(Follower.get());
    for (HVSaveJournalFile* Journal : Journals)
        if (not Journal->IsStillNamed())
        {
            RemovedJournal = Journal->GetPath();
            ::SetLastError(ERROR_FILE_NOT_FOUND);
            return false;
        }
    for (const JournalFile& Follower : Followers)
        if (not Follower->Flush())
            return false;
    Committed = Lead->Append(HVSaveJournalPlan::CommitRecord());
    return Committed and Lead->Flush();
}

void HVSaveJournal::RecordRollBack()
{
    // Whether or not the record reaches the disk, this save undoes its own.
    RollingBack = true;
    // Before the decision there is nothing to record: a save cut short is undone.
    if (Committed)
        Lead->Append(HVSaveJournalPlan::RollBackRecord());
}

void HVSaveJournal::Close()
{
    if (Closed)
        return;
    Closed = true;
    HVSaveJournalPlan LeadPlan;
    Lead->Read(LeadPlan);
    // The record of a rollback that could not be written holds all the same.
    const bool Forward = LeadPlan.Committed and not LeadPlan.RollingBack and not RollingBack;
    bool AllDone = true;
    for (const JournalFile& Follower : Followers)
    {
        HVSaveJournalPlan Plan;
        Follower->Read(Plan);
        if (CarryOut(Follower->GetFolder(), Plan, Forward))
            Follower->Remove();
        else
            AllDone = false;
    }
    AllDone &= CarryOut(Lead->GetFolder(), LeadPlan, Forward);
    // A lead goes only after its followers, which would take it being gone for a set never decided.
    if (AllDone)
        Lead->Remove();
}

void HVSaveStepTaken()
{
    const auto FromEnvironment = [](const char* Name) {
        char Text[32];
        const DWORD Length = ::GetEnvironmentVariableA(Name, Text, sizeof Text);
        return Length > 0 and Length < sizeof Text ? std::strtol(Text, nullptr, 10) : 0L;
    };
    static const long CutAt = FromEnvironment("WORKBENCH_CUT_SAVE_AT_STEP");
    static const long HoldAt = FromEnvironment("WORKBENCH_HOLD_SAVE_AT_STEP");
    static std::atomic<long> Steps(0);
    if (CutAt <= 0 and HoldAt <= 0)
        return;
    const long Step = ++Steps;
    if (Step == CutAt)
        ::TerminateProcess(::GetCurrentProcess(), 137);
    if (Step == HoldAt)
    {
        char Said[48];
        const int Length = std::snprintf(Said, sizeof Said, "save held at step %ld\n", Step);
        DWORD Written = 0;
        ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), Said, static_cast<DWORD>(Length), &Written, nullptr);
        char Byte = 0;
        DWORD Read = 0;
        while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &Byte, 1, &Read, nullptr) and Read == 1 and Byte != '\n')
            ;
    }
}
