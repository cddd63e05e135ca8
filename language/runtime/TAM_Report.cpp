#include "language/runtime/TAM_Report.h"

#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_SystemHooks.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_FormatSpecification.h"
#include "lib/core/HV_Initialization.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/xml/HVXML_EscapeText.h"

namespace
{
enum ReportDisplayMethod
{
    rdmFile = 0,
    rdmDialog = 1
};

// The one report being captured, and what outlives it: the display method, the number of the last generated file
// name and the host's callbacks.
struct ReportState
{
    HVString Title;
    HVFileName FileName;
    HVString Folder;           // of relative file names; empty for the current folder
    HVString Body;             // the captured text, then the wrapped report
    HVStreamSink SavedSink;    // where the language's output went before the capture
    long DisplayMethod = rdmFile;
    bool Open = false;
    long Counter = 0;
    TAMReportCallback WrittenCallback;
    TAMReportCallback DialogCallback;
    TAMReportFileWriter FileWriter;
};

ReportState& GetReportState()
{
    static ReportState State;
    return State;
}

// Puts the report's outer section and title around the captured text.
void WrapReport(ReportState& State)
{
    // A dialog shows its title in its caption, so the section takes the generic one there.
    const bool GenericTitle = State.Title.IsNull() or State.DisplayMethod == rdmDialog;
    const HVString TitleLine = GenericTitle ? HVString("<title>Report</title>")
                                            : "<title> " + HVXML_EscapeText(State.Title, HVXML_EscapeElementContent)
                                                  + " </title>";
    const HVString Before = "<section>\n" + TitleLine + "\n";
    const HVString After = "\n</section>\n";
    // Wrapped where it lies: a report may run to many megabytes, and a copy of it would be written to fresh
    // memory, each page of which costs more to touch first than to move the text within its own block.
    HVString& Text = State.Body;
    Text.ReplaceWithoutShrinking(0, 0, Before.GetChars(), Before.GetLength());
    Text.ReplaceWithoutShrinking(Text.GetLength(), 0, After.GetChars(), After.GetLength());
}

// Where a report file of that name goes: into the report folder when the name is relative and a folder is set.
HVFileName PlaceInReportFolder(const ReportState& State, const HVFileName& Name)
{
    if (State.Folder.IsNull() or Name.IsPathAbsolute())
        return Name;
    return HVFileName(State.Folder + "\\" + Name.GetName());
}

void WriteReportFile(ReportState& State)
{
    // A generated name never takes the name of a report file that is there already, from an earlier run or
    // written by hand.
    if (State.FileName.IsNull())
        do
        {
            ++State.Counter;
            State.FileName = "Report" + HVToString(State.Counter, HVString()) + ".yam";
        } while (HVDoesFileExist(PlaceInReportFolder(State, State.FileName)));
    const HVFileName Name = PlaceInReportFolder(State, State.FileName);
    // The file ends with a line end that the report handed on has not: added at the end of the report and taken
    // off again, rather than a copy of the whole report made for it.
    HVString& Text = State.Body;
    Text.ReplaceWithoutShrinking(Text.GetLength(), 0, "\n", 1);
    const auto TakeOffLineEnd =
        HVOnScopeExit([&Text] { Text.ReplaceWithoutShrinking(Text.GetLength() - 1, 1, nullptr, 0); });
    if (State.FileWriter)
        State.FileWriter(Text, Name);
    else
        HVWriteFileContents(Text, Name);
}

const int ReportStageCallbackIndex = HVRegisterInitializationCallback(&TAMReportStageCallback);
}

void TAMBeginReport()
{
    ReportState& State = GetReportState();
    State.Title = "Untitled";
    State.FileName = HVFileName();
    State.DisplayMethod = rdmFile;
    State.Body = HVString();
    if (State.Open)
        return;
    State.Open = true;
    State.SavedSink = TAMGetOutputFormatter().GetSink();
    TAMSetOutputSink(HVCreateStringStreamSink(State.Body));
}

void TAMEndReport()
{
    ReportState& State = GetReportState();
    if (not State.Open)
        return;
    State.Open = false;
    TAMSetOutputSink(State.SavedSink);
    State.SavedSink = HVStreamSink();
    WrapReport(State);

    if (State.DisplayMethod == rdmDialog and State.DialogCallback)
    {
        State.DialogCallback(State.Title, State.Body);
        return;
    }
    WriteReportFile(State);
    if (State.WrittenCallback)
        State.WrittenCallback(State.Title, State.Body);
}

void TAMSetReportTitle(const HVString& Title)
{
    GetReportState().Title = Title;
}

void TAMSetReportFileName(const HVString& Name)
{
    GetReportState().FileName = Name;
}

void TAMSetReportFolder(const HVString& Folder)
{
    GetReportState().Folder = Folder;
}

const HVString& TAMGetReportFolder()
{
    return GetReportState().Folder;
}

void TAMSetReportFormatOptions(const HVString& Options)
{
    TAMGetOutputFormatter() << HVSetFormat(Options);
}

long TAMReportDisplayMethodHook(long Value)
{
    long& Method = GetReportState().DisplayMethod;
    if (Value == rdmFile or Value == rdmDialog)
        Method = Value;
    return Method;
}

void TAMReportStageCallback(unsigned Stage)
{
    if (Stage == 3)
        TAMRegisterSystemHook(TAMReportDisplayMethodHookKey, &TAMReportDisplayMethodHook);
}

void TAMSetReportWrittenCallback(const TAMReportCallback& Callback)
{
    GetReportState().WrittenCallback = Callback;
}

void TAMSetReportDialogCallback(const TAMReportCallback& Callback)
{
    GetReportState().DialogCallback = Callback;
}

void TAMSetReportFileWriter(const TAMReportFileWriter& Writer)
{
    GetReportState().FileWriter = Writer;
}

void TAMSetGUIMainWindowTitle(const HVString&)
{
}
