#include "lib/core/HV_TextOutputFile.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

HVTextOutputFileStream::HVTextOutputFileStream(const HVFileName& Name, int Options)
    : HVTextStreamFormatter(HVCreateFileStreamSink(Name, Options))
{
}

HVTextOutputFileStream::HVTextOutputFileStream(const HVString& NameText, int Options)
    : HVTextOutputFileStream(HVFileName(NameText), Options)
{
}

namespace {

// The messages of the file sink, naming the file the caller asked for rather than the new file beside it.
[[noreturn]] void ThrowCouldNotOpen(const HVFileName& Name)
{
    throw HVException("Could not open file", "The file " + Name.GetName() + " could not be opened for output.");
}

[[noreturn]] void ThrowWriteError(const HVFileName& Name)
{
    throw HVException("Error writing to file",
                      "An error occured while writing to the file " + Name.GetName() + ".");
}

} // namespace

void HVWriteFileContents(const HVString& Text, const HVFileName& Name)
{
    HVWriteFileContents(Text, Name, HVFileSinkFactory());
}

void HVWriteFileContents(const HVString& Text, const HVFileName& Name, const HVFileSinkFactory& CreateSink)
{
    // The new file is made in the target's folder, so that replacing the old one is a rename on the same volume.
    const HVString Folder = Name.GetDirectory().IsNull() ? HVString(".") : Name.GetDirectory();
    char NewPath[MAX_PATH];
    if (GetTempFileNameA(Folder.GetChars(), "hv", 0, NewPath) == 0)
        ThrowCouldNotOpen(Name);

    HVStreamSink Sink;
    try
    {
        Sink = CreateSink ? CreateSink(HVFileName(NewPath)) : HVCreateFileStreamSink(HVFileName(NewPath));
    }
    catch (const HVException&)
    {
        DeleteFileA(NewPath);
        ThrowCouldNotOpen(Name);
    }
    try
    {
        Sink->Write(Text.GetChars(), Text.GetLength());
        Sink->Flush();
        Sink = HVStreamSink();   // closes the new file
    }
    catch (const HVException&)
    {
        Sink = HVStreamSink();
        DeleteFileA(NewPath);
        ThrowWriteError(Name);
    }

    if (not MoveFileExA(NewPath, Name.GetName().GetChars(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
    {
        DeleteFileA(NewPath);
        ThrowCouldNotOpen(Name);
    }
}

void HVWriteFileContents(const HVString& Text, const HVString& NameText)
{
    HVWriteFileContents(Text, HVFileName(NameText));
}

