#include "lib/core/HV_SaveTarget.h"

#include "lib/core/HV_CodePageNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileHandle.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_SaveJournal.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_Win32.h"


namespace {

// The longest name of a file in a folder, and the longest path that the system's calls take, its NUL aside.
constexpr int LongestFileName = 255;
constexpr size_t LongestPath = MAX_PATH - 1;

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

[[noreturn]] void RefuseToOpen(const HVFileName& Name, const HVString& Reason)
{
    const HVString File = Name.GetName().IsNull() ? HVString("The file") : "The file " + Name.GetName();
    throw HVException("Could not open file", File + " could not be opened for output.\n\n" + Reason);
}

[[noreturn]] void RefuseTooLong(const HVFileName& Name)
{
    RefuseToOpen(Name, "The path of its folder is too long for a file to be saved there.");
}

// The folder of the file at Path, "." for a name without one.
std::string FolderOf(const std::string& Path)
{
    const std::string Folder = HVSaveJournal::FolderOf(Path);
    return Folder.empty() ? std::string(".") : Folder;
}

// Why the system would not open the file Name, or make a new file for it in Folder (empty when no file was to be
// made), where the user can do something about it.
[[noreturn]] void ThrowCouldNotOpen(const HVFileName& Name, DWORD Error, const std::string& Folder = std::string())
{
    if (Error == ERROR_DISK_FULL or Error == ERROR_HANDLE_DISK_FULL)
        throw HVDiskFullException("Could not open file", "The file " + Name.GetName() +
                                                             " could not be opened for output.\n\nThe disk is full: "
                                                             "it has no room for another file.");
    if (Error == ERROR_FILENAME_EXCED_RANGE)
        RefuseTooLong(Name);
    // The system's answer for links that lead to one another without end.
    if (Error == ERROR_CANT_RESOLVE_FILENAME)
        RefuseToOpen(Name, "It is a symbolic link in a loop of links, which lead to no file.");
    if (not Folder.empty() and Error == ERROR_PATH_NOT_FOUND)
        RefuseToOpen(Name, "Its folder does not exist.");
    if (not Folder.empty() and Error == ERROR_ACCESS_DENIED)
    {
        if (HVIsFileReadOnly(HVFileName(Folder.c_str())))
            RefuseToOpen(Name, "Its folder is read-only: no file can be made there.");
        RefuseToOpen(Name, "This user may not make files in its folder, which may belong to another user or be on a "
                           "read-only disk.");
    }
    HVThrowCouldNotOpenFile(Name.GetName());
}

// Names the system cannot keep a file under, refused for what they are rather than for what the system then says.
void RefuseUnusableName(const HVFileName& Name)
{
    if (Name.GetName().IsNull())
        RefuseToOpen(Name, "Its name is empty.");
    if (Name.GetBaseNameAndExtension().GetLength() > LongestFileName)
        RefuseToOpen(Name, "Its name is too long: the name of a file may have at most 255 characters.");
}

// The length of the full path of the file at Path, the current folder put before a relative one; 0 when the
// system cannot tell.
size_t FullPathLength(const std::string& Path)
{
    const std::wstring Wide = HVWideFromCodePage(Path.c_str(), static_cast<int>(Path.size()));
    const DWORD Needed = ::GetFullPathNameW(Wide.c_str(), 0, nullptr, nullptr);
    return Needed == 0 ? 0 : Needed - 1;
}

// True when the folder has an entry of that name, which may be one that opens no file: a symbolic link to a file
// that does not exist, which Windows lists as a reparse point and wine leaves out of its listing (its look-up then
// ends on "no more files" rather than "not found").
bool IsNameListed(const HVFileName& Name)
{
    WIN32_FIND_DATAA Entry;
    const HANDLE Found = ::FindFirstFileA(Name.GetName().GetChars(), &Entry);
    if (Found != INVALID_HANDLE_VALUE)
    {
        ::FindClose(Found);
        return true;
    }
    const DWORD Error = ::GetLastError();
    return Error != ERROR_FILE_NOT_FOUND and Error != ERROR_PATH_NOT_FOUND;
}

// True when a name under which no file opens is taken all the same: by a symbolic link to a file that does not
// exist (yet). The probe makes a file of that name when there is no link, and it goes again as it is closed; a
// program that opened it meanwhile would find an empty file where the save is to put a whole one, so the probe runs
// only for a name the folder lists.
bool IsLinkToNoFile(const HVFileName& Name)
{
    if (not IsNameListed(Name))
        return false;
    const HVFileHandle Probe(::CreateFileA(Name.GetName().GetChars(), DELETE, ShareAll, nullptr, CREATE_NEW,
                                           FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return not Probe.IsOpen() and ::GetLastError() == ERROR_FILE_EXISTS;
}

// The path of the file that the link Name leads to, which does not exist: the system tells it only of an open
// file, so the file is made through the link and, as long as it is the empty file just made, removed again.
std::string PathThroughLink(const HVFileName& Name)
{
    const HVFileHandle Made(::CreateFileA(Name.GetName().GetChars(), FILE_READ_ATTRIBUTES | DELETE, ShareAll, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (not Made.IsOpen())
    {
        const DWORD Error = ::GetLastError();
        if (Error == ERROR_FILE_NOT_FOUND or Error == ERROR_PATH_NOT_FOUND)
            RefuseToOpen(Name, "It is a symbolic link to a file in a folder that does not exist.");
        RefuseToOpen(Name, "It is a symbolic link to a file that does not exist, and that file could not be made.");
    }
    const std::string Path = HVGetFinalPath(Made.Get());
    // A file that is not empty was made there by another program meanwhile: it stays, as the file to replace.
    BY_HANDLE_FILE_INFORMATION Information;
    if (::GetFileInformationByHandle(Made.Get(), &Information) and Information.nFileSizeHigh == 0 and
        Information.nFileSizeLow == 0)
    {
        FILE_DISPOSITION_INFO Remove = {TRUE};
        ::SetFileInformationByHandle(Made.Get(), FileDispositionInfo, &Remove, sizeof Remove);
    }
    if (Path.empty())
        HVThrowCouldNotOpenFile(Name.GetName());
    return Path;
}

// A step of putting files in place that the system refused: Done says what could not be done to the file.
[[noreturn]] void ThrowFailedStep(const HVString& Title, const HVFileName& Name, const HVString& Done, DWORD Error)
{
    HVString Message = "The file " + Name.GetName() + " could not be " + Done + ".";
    // The system refuses to rename or delete a file in use with one of these (wine: access denied over it).
    if (Error == ERROR_SHARING_VIOLATION or Error == ERROR_LOCK_VIOLATION or Error == ERROR_ACCESS_DENIED)
        Message += "\n\nAnother program may be using it.";
    throw HVException(Title, Message);
}

bool IsTaken(DWORD Error)
{
    return Error == ERROR_FILE_EXISTS or Error == ERROR_ALREADY_EXISTS;
}

// Names beside the file at Path, from NextName (empty when it has none: it leaves the error for GetLastError), until
// Take accepts one, which is returned; empty when Take fails for another reason than the name being taken (it leaves
// the error for GetLastError) or after as many names as there are of the save's naming.
template <class Action>
std::string TakeNameBeside(const std::string& Path, const HVNameBeside& NextName, Action&& Take)
{
    for (unsigned Tries = 0; Tries < 0x10000; ++Tries)
    {
        const std::string Candidate = NextName(Path);
        if (Candidate.empty())
            return std::string();
        if (Take(Candidate))
            return Candidate;
        if (not IsTaken(::GetLastError()))
            return std::string();
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return std::string();
}

// Opens the file Name leads to for a look and refuses a folder or a read-only file; false when there is none.
bool Inspect(const HVFileName& Name, HVFileHandle& Handle, BY_HANDLE_FILE_INFORMATION& Information)
{
    RefuseUnusableName(Name);
    Handle = HVOpenFileToInspect(Name.GetName().GetChars());
    if (not Handle.IsOpen())
    {
        const DWORD Error = ::GetLastError();
        if (Error == ERROR_FILE_NOT_FOUND or Error == ERROR_PATH_NOT_FOUND)
            return false;
        ThrowCouldNotOpen(Name, Error);
    }
    if (not ::GetFileInformationByHandle(Handle.Get(), &Information))
        HVThrowCouldNotOpenFile(Name.GetName());
    if (Information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RefuseToOpen(Name, "It is a folder.");
    if (Information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        RefuseToOpen(Name, "The file is read-only.");
    return true;
}

} // namespace

HVSaveTarget::HVSaveTarget(const HVFileName& aName) : Name(aName), Path(aName.GetName().GetChars()) {}

HVSaveTarget HVSaveTarget::ToReplace(const HVFileName& Name)
{
    HVSaveTarget Target(Name);
    HVFileHandle Handle;
    BY_HANDLE_FILE_INFORMATION Information;
    Target.Existing = Inspect(Name, Handle, Information);
    // A relative name can reach further than the system's calls do: the file would be saved, and then neither
    // opened nor saved again by its full path.
    if (FullPathLength(Target.Path) > LongestPath)
        RefuseTooLong(Name);
    if (not Target.Existing and IsLinkToNoFile(Name))
    {
        // The file a link leads to is the one written, made when it does not exist; the link stays.
        Target.Path = PathThroughLink(Name);
        Target.Existing = Inspect(Name, Handle, Information);
    }
    if (Target.Existing)
    {
        if (Information.nNumberOfLinks > 1)
            RefuseToOpen(Name, "The file has other names (hard links), which would keep the old contents: a save "
                               "would part them from it.");
        // The file a link leads to is the one written; the link stays.
        Target.Path = HVGetFinalPath(Handle.Get());
        if (Target.Path.empty())
            HVThrowCouldNotOpenFile(Name.GetName());
        Target.Permissions = HVFilePermissions::Of(Target.Path);
    }
    // The same for the path a link leads to.
    if (FullPathLength(Target.Path) > LongestPath)
        RefuseTooLong(Name);
    return Target;
}

HVSaveTarget HVSaveTarget::ToRemove(const HVFileName& Name)
{
    HVSaveTarget Target(Name);
    HVFileHandle Handle;
    BY_HANDLE_FILE_INFORMATION Information;
    Target.Existing = Inspect(Name, Handle, Information);
    return Target;
}

std::string HVSaveTarget::CreateNewFile(const HVNameBeside& NextName) const
{
    const std::string NewPath = TakeNameBeside(
        Path, NextName, [&](const std::string& Candidate) { return Permissions.CreateFileWithThem(Candidate).IsOpen(); });
    if (NewPath.empty())
        ThrowCouldNotOpen(Name, ::GetLastError(), FolderOf(Path));
    // A system may make the file with rules of its own (the folder's, or the user's umask): the old file's are given
    // to it once more, and when it still does not show them, no save can keep them.
    if (Permissions.AreKnown() and not Permissions.AreThoseOf(NewPath) and
        not(Permissions.GiveTo(NewPath) and Permissions.AreThoseOf(NewPath)))
    {
        DeleteNewFile(NewPath);
        RefuseToOpen(Name, "The new file could not be given the permissions of the file it replaces; the file may "
                           "belong to another user.");
    }
    return NewPath;
}

std::string HVSaveTarget::MoveAside(const HVNameBeside& NextName) const
{
    const std::string Aside = TakeNameBeside(Path, NextName, [&](const std::string& Candidate) {
        return ::MoveFileExA(Path.c_str(), Candidate.c_str(), MOVEFILE_WRITE_THROUGH);
    });
    if (not Aside.empty())
        return Aside;
    const DWORD Error = ::GetLastError();
    if (Error == ERROR_FILE_NOT_FOUND)
        return std::string();
    ThrowFailedStep("Could not replace file", Name, "replaced", Error);
}

void HVSaveTarget::RefuseNewFile(unsigned long Error) const
{
    ThrowCouldNotOpen(Name, Error, FolderOf(Path));
}

void HVSaveTarget::PutInPlace(const std::string& NewPath, bool OverOld) const
{
    // Over no other file than the old one: whatever else is at the path now is not this save's to replace.
    if (::MoveFileExA(NewPath.c_str(), Path.c_str(), MOVEFILE_WRITE_THROUGH | (OverOld ? MOVEFILE_REPLACE_EXISTING : 0)))
        return;
    const DWORD Error = ::GetLastError();
    if (::GetFileAttributesA(NewPath.c_str()) == INVALID_FILE_ATTRIBUTES)
        throw HVException("Could not replace file", "The file " + Name.GetName() +
                                                        " could not be replaced: another program removed its new "
                                                        "contents, saved beside it as " +
                                                        HVString(NewPath.c_str()) + ", meanwhile.");
    ThrowFailedStep("Could not replace file", Name, "replaced", Error);
}

void HVSaveTarget::Remove() const
{
    if (not ::DeleteFileA(Path.c_str()))
        ThrowFailedStep("Could not remove file", Name, "removed", ::GetLastError());
}

void HVSaveTarget::DeleteNewFile(const std::string& NewPath)
{
    ::SetFileAttributesA(NewPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(NewPath.c_str());
}

bool HVSaveTarget::PutBack(const std::string& Aside) const
{
    return ::MoveFileExA(Aside.c_str(), Path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}
