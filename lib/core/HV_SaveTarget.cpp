#include "lib/core/HV_SaveTarget.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileHandle.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_Win32.h"


namespace {

[[noreturn]] void RefuseToOpen(const HVFileName& Name, const HVString& Reason)
{
    throw HVException("Could not open file",
                      "The file " + Name.GetName() + " could not be opened for output.\n\n" + Reason);
}

// Why the system would not make a file, where the user can do something about it.
[[noreturn]] void ThrowCouldNotMake(const HVFileName& Name, DWORD Error)
{
    if (Error == ERROR_DISK_FULL or Error == ERROR_HANDLE_DISK_FULL)
        throw HVDiskFullException("Could not open file", "The file " + Name.GetName() +
                                                             " could not be opened for output.\n\nThe disk is full: "
                                                             "it has no room for another file.");
    if (Error == ERROR_FILENAME_EXCED_RANGE)
        RefuseToOpen(Name, "The path of its folder is too long for a file to be saved there.");
    HVThrowCouldNotOpenFile(Name.GetName());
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
    Handle = HVOpenFileToInspect(Name.GetName().GetChars());
    if (not Handle.IsOpen())
    {
        const DWORD Error = ::GetLastError();
        if (Error == ERROR_FILE_NOT_FOUND or Error == ERROR_PATH_NOT_FOUND)
            return false;
        ThrowCouldNotMake(Name, Error);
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
    if (not Target.Existing)
        return Target;
    if (Information.nNumberOfLinks > 1)
        RefuseToOpen(Name, "The file has other names (hard links), which would keep the old contents: a save "
                           "would part them from it.");
    // The file a link leads to is the one written; the link stays.
    Target.Path = HVGetFinalPath(Handle.Get());
    if (Target.Path.empty())
        HVThrowCouldNotOpenFile(Name.GetName());
    Target.Permissions = HVFilePermissions::Of(Target.Path);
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
        ThrowCouldNotMake(Name, ::GetLastError());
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
    ThrowCouldNotMake(Name, Error);
}

void HVSaveTarget::PutInPlace(const std::string& NewPath, bool OverOld) const
{
    // Over no other file than the old one: whatever else is at the path now is not this save's to replace.
    if (not ::MoveFileExA(NewPath.c_str(), Path.c_str(),
                          MOVEFILE_WRITE_THROUGH | (OverOld ? MOVEFILE_REPLACE_EXISTING : 0)))
        ThrowFailedStep("Could not replace file", Name, "replaced", ::GetLastError());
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
