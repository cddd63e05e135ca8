#include "lib/core/HV_TextOutputFile.h"

#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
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

struct HVFileSetWriter::NewFile
{
    std::string Path;   // beside the file it replaces
    HVFileName Name;
};

HVFileSetWriter::HVFileSetWriter(HVFileSinkFactory aCreateSink) : CreateSink(std::move(aCreateSink)) {}

HVFileSetWriter::~HVFileSetWriter()
{
    for (const NewFile& File : Written)
        DeleteFileA(File.Path.c_str());
}

void HVFileSetWriter::Write(const HVString& Text, const HVFileName& Name)
{
    // The rename at Commit would put the new file onto the device, or fail without saying why.
    HVRefuseDeviceName(Name);
    // The new file is made in the target's folder, so that replacing the old one is a rename on the same volume.
    const HVString Folder = Name.GetDirectory().IsNull() ? HVString(".") : Name.GetDirectory();
    char NewPath[MAX_PATH];
    if (GetTempFileNameA(Folder.GetChars(), "hv", 0, NewPath) == 0)
        HVThrowCouldNotOpenFile(Name.GetName());
    // From here on the set removes the new file, whatever goes wrong (its sink, made after, is closed before); the
    // errors name the file the caller asked for rather than the new one.
    Written.push_back(NewFile{NewPath, Name});

    HVStreamSink Sink;
    try
    {
        Sink = CreateSink ? CreateSink(HVFileName(NewPath)) : HVCreateFileStreamSink(HVFileName(NewPath));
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

void HVFileSetWriter::Commit()
{
    while (not Written.empty())
    {
        const NewFile& File = Written.front();
        // No copy in place of the rename: a copy onto the old file that fails half-way would leave neither.
        if (not MoveFileExA(File.Path.c_str(), File.Name.GetName().GetChars(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            HVThrowCouldNotOpenFile(File.Name.GetName());
        Written.erase(Written.begin());
    }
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
