#include "lib/core/HV_TextOutputFile.h"

#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_SaveJournal.h"
#include "lib/core/HV_SaveTarget.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <utility>

HVTextOutputFileStream::HVTextOutputFileStream(const HVFileName& Name, int Options)
    : HVTextStreamFormatter(HVCreateFileStreamSink(Name, Options))
{
}

HVTextOutputFileStream::HVTextOutputFileStream(const HVString& NameText, int Options)
    : HVTextOutputFileStream(HVFileName(NameText), Options)
{
}

struct HVFileSetWriter::Member
{
    HVSaveTarget Target;
    // The new file beside the target; empty for a file the set removes.
    std::string NewPath;
    // Where the old file waits while Commit puts a set in place.
    std::string AsidePath{};
    // The new file is at the target's name.
    bool InPlace = false;
};

HVFileSetWriter::HVFileSetWriter(HVFileSinkFactory aCreateSink) : CreateSink(std::move(aCreateSink)) {}

// The journal removes the new files not in place, as it would for a set cut short (HVSaveJournal::Close).
HVFileSetWriter::~HVFileSetWriter() = default;

HVFileSetWriter::Member* HVFileSetWriter::Find(const std::string& Path)
{
    for (Member& File : Members)
        if (lstrcmpiA(File.Target.GetPath().c_str(), Path.c_str()) == 0)
            return &File;
    return nullptr;
}

void HVFileSetWriter::Write(const HVString& Text, const HVFileName& Name)
{
    // The rename at Commit would put the new file onto the device, or fail without saying why.
    HVRefuseDeviceName(Name);
    EnterFolderOf(Name, true);
    HVSaveTarget Target = HVSaveTarget::ToReplace(Name);
    if (not Journal)
        Target.RefuseNewFile(JournalError);
    const std::string NewPath =
        Target.CreateNewFile([this](const std::string& Beside) { return Journal->NameNewFile(Beside); });
    HVSaveStepTaken();
    // A file written again gets the later text.
    if (Member* Earlier = Find(Target.GetPath()))
    {
        if (not Earlier->NewPath.empty())
            HVSaveTarget::DeleteNewFile(Earlier->NewPath);
        Members.erase(Members.begin() + (Earlier - Members.data()));
    }
    // From here on the set removes the new file, whatever goes wrong (its sink, made after, is closed before); the
    // errors name the file the caller asked for rather than the new one.
    Members.push_back(Member{std::move(Target), NewPath});
    const auto GiveUpThisFile = HVOnUnwinding([&] {
        HVSaveTarget::DeleteNewFile(NewPath);
        Members.pop_back();
    });

    HVStreamSink Sink;
    try
    {
        const HVFileName NewFile(NewPath.c_str());
        Sink = CreateSink ? CreateSink(NewFile) : HVCreateFileStreamSink(NewFile);
    }
    catch (const HVException&)
    {
        HVThrowCouldNotOpenFile(Name.GetName());
    }
    try
    {
        Sink->Write(Text.GetChars(), Text.GetLength());
        Sink->Flush();
        Sink = HVStreamSink();   // closes the new file
        HVSaveStepTaken();
    }
    catch (const HVDiskFullException&)
    {
        HVThrowDiskFull(Name.GetName());
    }
    catch (const HVException&)
    {
        HVThrowFileWriteError(Name.GetName());
    }
}

void HVFileSetWriter::Remove(const HVFileName& Name)
{
    EnterFolderOf(Name, false);
    HVSaveTarget Target = HVSaveTarget::ToRemove(Name);
    if (Target.Exists() and not Find(Target.GetPath()))
        Members.push_back(Member{std::move(Target), std::string()});
}

void HVFileSetWriter::EnterFolderOf(const HVFileName& Name, bool ToWrite)
{
    const std::string Folder = HVSaveJournal::FolderOf(Name.GetName().GetChars());
    bool Entered = false;
    for (const std::string& Earlier : Folders)
        Entered = Entered or lstrcmpiA(Earlier.c_str(), Folder.c_str()) == 0;
    // What a save cut short left there is finished or undone before this set looks at its files; the journal
    // begins with the first file the set writes.
    if (ToWrite and not Journal)
    {
        Journal = HVSaveJournal::Begin(Folder);
        if (not Journal)
            JournalError = ::GetLastError();
    }
    else if (not Entered)
        HVSaveJournal::Recover(Folder);
    if (not Entered)
        Folders.push_back(Folder);
}

void HVFileSetWriter::Commit()
{
    if (Members.empty())
        return;
    const Member& First = Members.front();
    if (Members.size() == 1 and First.NewPath.empty())
    {
        // One file removed: nothing to journal.
        First.Target.Remove();
        Members.clear();
        EndJournal();
        return;
    }
    if (not Journal)
    {
        // A set that only removes files.
        Journal = HVSaveJournal::Begin(HVSaveJournal::FolderOf(First.Target.GetName().GetName().GetChars()));
        if (not Journal)
            First.Target.RefuseNewFile(::GetLastError());
    }
    // No other save into the folder, nor the finishing of one cut short, renames files meanwhile.
    const HVSaveTurn Turn(Journal->GetFolder());
    HVSaveJournal::Recover(Journal->GetFolder());
    // Each file is put in place by a rename, never by a copy, which would leave neither file when it failed
    // half-way. One rename over the old file is all or nothing; a set of files moves the old ones aside first, so
    // that every step after can be undone.
    if (Members.size() == 1)
    {
        Member& File = Members.front();
        File.Target.PutInPlace(File.NewPath, File.Target.Exists());
        File.InPlace = true;
        HVSaveStepTaken();
        Members.clear();
        EndJournal();
        return;
    }
    for (const Member& File : Members)
        if (File.NewPath.empty() and not Journal->RecordRemove(File.Target.GetPath()))
            File.Target.RefuseNewFile(::GetLastError());
    if (not Journal->RecordCommit())
    {
        const DWORD Error = ::GetLastError();
        Journal->RecordRollBack();
        Members.front().Target.RefuseNewFile(Error);
    }
    try
    {
        for (Member& File : Members)
            if (File.Target.Exists())
            {
                File.AsidePath =
                    File.Target.MoveAside([this](const std::string& Beside) { return Journal->NameAside(Beside); });
                HVSaveStepTaken();
            }
        for (Member& File : Members)
            if (not File.NewPath.empty())
            {
                File.Target.PutInPlace(File.NewPath, false);
                File.InPlace = true;
                HVSaveStepTaken();
            }
    }
    catch (HVException& Failure)
    {
        Journal->RecordRollBack();
        RollBack(Failure);
        throw;
    }
    Members.clear();
    // The old files moved aside go with the journal.
    EndJournal();
}

void HVFileSetWriter::EndJournal()
{
    Journal.reset();
    Folders.clear();
}

void HVFileSetWriter::RollBack(HVException& Failure)
{
    bool AllBack = true;
    for (auto File = Members.rbegin(); File != Members.rend(); ++File)
    {
        const HVString Name = File->Target.GetName().GetName();
        if (File->InPlace and File->AsidePath.empty())
        {
            // A file the set made where there was none goes again: back to its own name, for the set to remove.
            File->InPlace = not ::MoveFileExA(File->Target.GetPath().c_str(), File->NewPath.c_str(), 0);
            if (File->InPlace)
            {
                AllBack = false;
                Failure.AppendMessage("The new file " + Name + " could not be removed again.");
            }
        }
        if (File->AsidePath.empty())
            continue;
        if (not File->Target.PutBack(File->AsidePath))
        {
            AllBack = false;
            Failure.AppendMessage("The earlier contents of " + Name + " are kept in " +
                                  HVString(File->AsidePath.c_str()) + ".");
            continue;
        }
        File->AsidePath.clear();
        if (File->InPlace)
        {
            // The old file took the new one's place, and with it the new one is gone.
            File->InPlace = false;
            File->NewPath.clear();
        }
    }
    if (AllBack and Members.size() > 1)
        Failure.AppendMessage("None of the files saved with it were replaced.");
}

void HVWriteFileContents(const HVString& Text, const HVFileName& Name)
{
    HVWriteFileContents(Text, Name, HVFileSinkFactory());
}

void HVWriteFileContents(const HVString& Text, const HVFileName& Name, const HVFileSinkFactory& CreateSink)
{
    HVFileSetWriter File(CreateSink);
    File.Write(Text, Name);
    File.Commit();
}

void HVWriteFileContents(const HVString& Text, const HVString& NameText)
{
    HVWriteFileContents(Text, HVFileName(NameText));
}
