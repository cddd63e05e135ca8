#include "lib/core/HV_TextOutputFile.h"

#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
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

HVFileSetWriter::~HVFileSetWriter()
{
    for (const Member& File : Members)
        if (not File.NewPath.empty() and not File.InPlace)
            HVSaveTarget::DeleteNewFile(File.NewPath);
}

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
    HVSaveTarget Target = HVSaveTarget::ToReplace(Name);
    const std::string NewPath = Target.CreateNewFile();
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
    HVSaveTarget Target = HVSaveTarget::ToRemove(Name);
    if (Target.Exists() and not Find(Target.GetPath()))
        Members.push_back(Member{std::move(Target), std::string()});
}

void HVFileSetWriter::Commit()
{
    // Each file is put in place by a rename, never by a copy, which would leave neither file when it failed
    // half-way. One rename over the old file is all or nothing; a set of files moves the old ones aside first, so
    // that every step after can be undone.
    if (Members.size() == 1)
    {
        const Member& File = Members.front();
        if (File.NewPath.empty())
            File.Target.Remove();
        else
            File.Target.PutInPlace(File.NewPath, File.Target.Exists());
        Members.clear();
        return;
    }
    try
    {
        for (Member& File : Members)
            if (File.Target.Exists())
                File.AsidePath = File.Target.MoveAside();
        for (Member& File : Members)
            if (not File.NewPath.empty())
            {
                File.Target.PutInPlace(File.NewPath, false);
                File.InPlace = true;
            }
    }
    catch (HVException& Failure)
    {
        RollBack(Failure);
        throw;
    }
    for (const Member& File : Members)
        if (not File.AsidePath.empty())
            ::DeleteFileA(File.AsidePath.c_str());
    Members.clear();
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
