#include "lib/core/HV_TextOutputFile.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_ScopeGuard.h"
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
        HVThrowCouldNotOpenFile(Name.GetName());
    // Whatever goes wrong from here on, the new file goes (its sink, made after this guard, is closed before it) and
    // the old one stays as it was; the errors name the file the caller asked for rather than the new one.
    HVUnlessDismissed RemoveNewFile([&] { DeleteFileA(NewPath); });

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

    // No copy in place of the rename: a copy onto the old file that fails half-way would leave neither.
    if (not MoveFileExA(NewPath, Name.GetName().GetChars(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        HVThrowCouldNotOpenFile(Name.GetName());
    RemoveNewFile.Dismiss();
}

void HVWriteFileContents(const HVString& Text, const HVString& NameText)
{
    HVWriteFileContents(Text, HVFileName(NameText));
}

