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
    HVSaveTarget Target = LookAt(Name, &HVSaveTarget::ToReplace);
    // The set's journal begins with the first file it writes.
    BeginJournalBeside(Target);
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
    HVSaveTarget Target = LookAt(Name, &HVSaveTarget::ToRemove);
    if (Target.Exists() and not Find(Target.GetPath()))
        Members.push_back(Member{std::move(Target), std::string()});
}

HVSaveTarget HVFileSetWriter::LookAt(const HVFileName& Name, HVSaveTarget (*Look)(const HVFileName&))
{
    // What a save cut short left in the folder of the name, or in the folder its link leads to, is finished or
    // undone before the set looks at the file there.
    EnterFolder(HVSaveJournal::FullFolderOf(Name.GetName().GetChars()));
    HVSaveTarget Target = Look(Name);
    if (EnterFolder(HVSaveJournal::FullFolderOf(Target.GetPath())))
        Target = Look(Name);
    return Target;
}

bool HVFileSetWriter::EnterFolder(const std::string& Folder)
{
    for (const std::string& Earlier : Folders)
        if (lstrcmpiA(Earlier.c_str(), Folder.c_str()) == 0)
            return false;
    Folders.push_back(Folder);
    HVSaveJournal::Recover(Folder);
    return true;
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
    // A set that only removes files begins it here.
    BeginJournalBeside(First.Target);
    // Every folder of the set has its journal before the set takes the turns of them all at once.
    for (const Member& File : Members)
        if (not Journal->Cover(File.Target.GetPath()))
            File.Target.RefuseNewFile(::GetLastError());
    // No other save into those folders, nor the finishing of one cut short, renames files meanwhile.
    const std::vector<std::string> JournalFolders = Journal->GetFolders();
    const HVSaveTurn Turn(JournalFolders);
    for (const std::string& Folder : JournalFolders)
        HVSaveJournal::Recover(Folder);
    // Each file is put in place by a rename, never by a copy, which would leave neither file when it failed
    // half-way. One rename over the old file is all or nothing; a set of files moves the old ones aside first, so
    // that every step after can be undone, and only then decides for the new ones.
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
    try
    {
        for (Member& File : Members)
            if (File.Target.Exists())
            {
                File.AsidePath =
                    File.Target.MoveAside([this](const std::string& Beside) { return Journal->NameAside(Beside); });
                HVSaveStepTaken();
            }
        if (not Journal->RecordCommit())
            ThrowCommitRefused();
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
        RollBack(Failure);
        throw;
    }
    Members.clear();
    // The old files moved aside go with the journal.
    EndJournal();
}

void HVFileSetWriter::ThrowCommitRefused() const
{
    const HVSaveTarget& First = Members.front().Target;
    const std::string& Removed = Journal->GetRemovedJournal();
    if (Removed.empty())
        First.RefuseNewFile(::GetLastError());
    throw HVException("Could not replace file", "The file " + First.GetName().GetName() +
                                                    " could not be replaced: another program removed " +
                                                    HVString(Removed.c_str()) +
                                                    ", which this program keeps while it saves, meanwhile.");
}

void HVFileSetWriter::BeginJournalBeside(const HVSaveTarget& Target)
{
    if (Journal)
        return;
    Journal = HVSaveJournal::Begin(HVSaveJournal::FullFolderOf(Target.GetPath()));
    if (not Journal)
        Target.RefuseNewFile(::GetLastError());
}

void HVFileSetWriter::EndJournal()
{
    Journal.reset();
    Folders.clear();
}

void HVFileSetWriter::RollBack(HVException& Failure)
{
    bool AllBack = true;
    // A file the set made where there was none goes back to its own name first, for the journal to remove: a save
    // cut short from here on finishes the set, and once the set records that it undoes its renames, it never has to
    // remove a file of the user's name.
    for (auto File = Members.rbegin(); File != Members.rend(); ++File)
        if (File->InPlace and File->AsidePath.empty())
        {
            File->InPlace = not ::MoveFileExA(File->Target.GetPath().c_str(), File->NewPath.c_str(), 0);
            HVSaveStepTaken();
            if (File->InPlace)
            {
                AllBack = false;
                Failure.AppendMessage("The new file " + File->Target.GetName().GetName() +
                                      " could not be removed again.");
            }
        }
    Journal->RecordRollBack();
    for (auto File = Members.rbegin(); File != Members.rend(); ++File)
    {
        if (File->AsidePath.empty())
            continue;
        if (not File->Target.PutBack(File->AsidePath))
        {
            AllBack = false;
            Failure.AppendMessage("The earlier contents of " + File->Target.GetName().GetName() + " are kept in " +
                                  HVString(File->AsidePath.c_str()) + ".");
            continue;
        }
        HVSaveStepTaken();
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
