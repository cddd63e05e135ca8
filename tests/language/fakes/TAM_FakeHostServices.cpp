#include "tests/language/fakes/TAM_FakeHostServices.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_Report.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_SlotMember.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_FormatSpecification.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_TextOutputFile.h"

// ---- Program report output: captures as the real module does, and hands each report to the test ----------------

namespace
{
struct ReportState
{
    HVString Title;
    HVString FileName;
    HVString Body;
    HVStreamSink SavedSink;
    bool Open = false;
    long DisplayMethod = 0;
};

ReportState& GetReportState()
{
    static ReportState State;
    return State;
}
}

std::vector<FakeReport>& FakeGetFinishedReports()
{
    static std::vector<FakeReport> Reports;
    return Reports;
}

void TAMBeginReport()
{
    ReportState& State = GetReportState();
    State.Title = "Untitled";
    State.FileName = HVString();
    State.DisplayMethod = 0;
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
    if (!State.Open)
        return;
    State.Open = false;
    TAMSetOutputSink(State.SavedSink);
    const bool PlainTitle = State.Title.IsNull() or State.DisplayMethod == 1;
    const HVString TitleLine = PlainTitle ? HVString("<title>Report</title>") : "<title> " + State.Title + " </title>";
    FakeGetFinishedReports().push_back(
        {State.Title, "<section>\n" + TitleLine + "\n" + State.Body + "\n</section>\n", State.FileName});
}

void TAMSetReportTitle(const HVString& Title) { GetReportState().Title = Title; }
void TAMSetReportFileName(const HVString& Name) { GetReportState().FileName = Name; }
void TAMSetReportFormatOptions(const HVString& Options) { TAMGetOutputFormatter() << HVSetFormat(Options); }

long TAMReportDisplayMethodHook(long Value)
{
    long& Method = GetReportState().DisplayMethod;
    if (Value == 0 or Value == 1)
        Method = Value;
    return Method;
}

void TAMSetGUIMainWindowTitle(const HVString&) {}

// ---- The caching-level hook of the run-time library --------------------------------------------------------------

long TAMSlotCachingLevelHook(long Value)
{
    if (Value >= 0 and Value <= 2)
        SlotClassMemberInfo::SetCachingLevel(static_cast<int>(Value));
    return SlotClassMemberInfo::GetCachingLevel();
}

// ---- State files: written as the program writes instances; read files are kept for the test ---------------------

void TAMProgram::SaveStateToFile(const HVFileName& Name)
{
    HVStringStream State;
    const HVArray<InstanceVMT*> Instances = InstanceVMT::GetRegisteredInstances();
    for (int Index = 0; Index < Instances.GetLength(); ++Index)
        Instances[Index]->WriteCommandStream(State);
    HVWriteFileContents(State, Name);
}

std::vector<FakeCommandFileRun>& FakeGetCommandFileRuns()
{
    static std::vector<FakeCommandFileRun> Runs;
    return Runs;
}

void ProcessTAMCommandsFromFile(const HVFileName& Name, bool ShowProgress)
{
    if (!HVIsFileReadable(Name))
        TAMRaiseCompilerError(118, TAMNoLine, TAMNoColumn, Name.GetName(), "input");
    FakeGetCommandFileRuns().push_back({Name.GetName(), ShowProgress, HVReadFileContents(Name)});
}
