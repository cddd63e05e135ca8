#include "workbench/TAMGUI_ProcessCommandStreamProgressDialogBox.h"

#include "workbench/TAMGUI_Application.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "language/compiler/TAM_FileScrambling.h"
#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_CoreServices.h"

#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_MessageDialogBoxes.h"
#include "lib/framework/HVF_ProgressIndicatorDialogBox.h"

#include "lib/gui/HVF_DeferredAction.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_CommandLine.h"
#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_StringStream.h"

#include <memory>

#include <windows.h>

namespace {

HVFinalTextCommandLineElement ProgramOrReportArgument("tamgui.gam");
HVSimpleFlagCommandLineElement OpenReportFlag("r", false);
HVOneParameterFlagCommandLineElement ControlStreamOption("controlstream", "");

HVFileName CommandLineReportFile;
TAMGUI_DataFileImportFunction DataFileImport = nullptr;
bool BatchRunFailed = false;

void Beep()
{
    MessageBeep(MB_OK);
}

// Holds the compile progress box while the program compiles and receives the language's progress notifications;
// puts the language's callback of before back when it goes, however the compilation ends.
class CompileProgressCallbackAdaptorClass
{
public:
    CompileProgressCallbackAdaptorClass()
        : Box(std::make_unique<HVFProgressIndicatorDialogBox>("Compiling TAM Program", true)),
          SavedCallback(TAMCompileProgressCallback)
    {
        Box->Open();
        TAMCompileProgressCallback = Functor0(this, &CompileProgressCallbackAdaptorClass::ReportProgress);
    }
    ~CompileProgressCallbackAdaptorClass() { TAMCompileProgressCallback = SavedCallback; }
    CompileProgressCallbackAdaptorClass(const CompileProgressCallbackAdaptorClass&) = delete;
    CompileProgressCallbackAdaptorClass& operator=(const CompileProgressCallbackAdaptorClass&) = delete;

    void Finish()
    {
        TAMCompileProgressCallback = SavedCallback;
        Box->Close();
    }

    void ReportProgress()
    {
        if (not Box->IsRefreshDue())
            return;
        const long Total = TAMGetCompileProgressTotal();
        const float Fraction = Total < 1 ? 0.0f : static_cast<float>(TAMGetCompileProgressDone()) / Total;
        Box->SetFractionDone(Fraction);
        HVString Label;
        if (TAMGetCompileProgressName().IsNotNull())
        {
            HVStringStream Text;
            Text << "Compiling " << TAMGetCompileProgressName() << ", line " << TAMGetCompileProgressLine();
            Label = Text;
        }
        Box->SetPrimaryLabel(Label);
        Box->ProcessMessages();
    }

private:
    std::unique_ptr<HVFProgressIndicatorDialogBox> Box;
    Functor0 SavedCallback;
};

// The "Loading Objects" box while an object file's commands run with progress shown. It shows only once a load
// has run for LoadingBoxDelaySeconds: a quick load (the library at start-up) would otherwise flash the box and then
// wait out its minimum display time, which would make every start-up last a second longer than its work.
constexpr double LoadingBoxDelaySeconds = 0.5;

struct ObjectLoadingProgressState
{
    bool Loading = false;
    HVStopwatch SinceStart;
    std::unique_ptr<HVFProgressIndicatorDialogBox> Box;
};

ObjectLoadingProgressState ObjectLoading;

void StartObjectLoadingProgress()
{
    HVAssertText(not ObjectLoading.Loading, "ProgressIndicatorDialogBox == NULL");
    ObjectLoading.Loading = true;
    ObjectLoading.SinceStart.Reset();
    ObjectLoading.SinceStart.Start();
}

void StopObjectLoadingProgress()
{
    HVAssertText(ObjectLoading.Loading, "ProgressIndicatorDialogBox != NULL");
    ObjectLoading.Loading = false;
    ObjectLoading.SinceStart.Stop();
    // Taken first, so that a failing close still leaves no box behind for the next load.
    const std::unique_ptr<HVFProgressIndicatorDialogBox> Box = std::move(ObjectLoading.Box);
    if (Box)
        Box->Close();
}

void UpdateObjectLoadingProgress(double Fraction)
{
    if (not ObjectLoading.Loading)
        return;
    if (not ObjectLoading.Box)
    {
        if (ObjectLoading.SinceStart.GetElapsedSeconds() < LoadingBoxDelaySeconds)
            return;
        auto Box = std::make_unique<HVFProgressIndicatorDialogBox>("Loading Objects", false);
        Box->SetMinimumDisplayTime(1.0);
        Box->Open();
        ObjectLoading.Box = std::move(Box);
    }
    if (not ObjectLoading.Box->IsRefreshDue())
        return;
    ObjectLoading.Box->SetFractionDone(Fraction);
    ObjectLoading.Box->ProcessMessages();
}

void InitializeLanguage()
{
    TAMSetOutputSink(HVDebugLog.GetSink());
    TAMLoadUnitsDatabase();
    TAMInitRuntimeLibrary();
    TAMRegisterUserOptionHooks();
    TAMSetBeepCallback(&Beep);
}

// A report file named on the command line that cannot be read is an ordinary error: the workbench goes on.
void OpenCommandLineReport()
{
    try
    {
        TAMGUI_ViewManagerGlyph::GetInstance()->OpenReportFile(CommandLineReportFile, HVString());
    }
    catch (const HVException& E)
    {
        HVReportError(E, rlError);
    }
}

// Logs a failure of the batch and marks the run failed; the batch goes on.
void ReportBatchFailure(const HVException& E)
{
    BatchRunFailed = true;
    const HVList<Glyph*> NoInvalidGlyphs;
    HVFShowErrorMessageBox(E.GetTitle(), E.GetMessage(), NoInvalidGlyphs.GetReadOnlyIterator(),
                           HVFMessageDialogBox::itError, HVFMessageDialogBox::sbOK);
}

void ImportDataFile(const HVFileName& DataFile)
{
    if (not DataFileImport)
        throw HVException("Import not available",
                          "The control-technology data file '" + DataFile.GetName() +
                              "' cannot be imported: this workbench has no import of control-technology data files.");
    DataFileImport(DataFile);
}

} // namespace

TAMGUI_StartupFiles TAMGUI_ChooseProgramListOrReport(const HVString& Argument, bool OpenAsReport)
{
    TAMGUI_StartupFiles Files;
    if (HVFileName(Argument).GetExtension() == ".yam" or OpenAsReport)
    {
        Files.ReportFileName = Argument;
        Files.ProgramListFileName = "tamgui.gam";
    }
    else
        Files.ProgramListFileName = Argument;
    return Files;
}

void TAMGUI_CompileProgramAndInitialize(const HVString& ProgramListFileName)
{
    if (TAMApplyFileScramblingFlags(ProgramListFileName))
        throw HVCancelCurrentOperationException();
    InitializeLanguage();
    TAMProgram& Program = TAMGetProgram();
    Program.SetProgramListFile(ProgramListFileName);
    CompileProgressCallbackAdaptorClass Progress;
    Program.CompileProgram();
    Progress.Finish();
    Program.ExecuteAction("InitializeGUI");
    TAMGUI_ViewManagerGlyph::GetInstance()->FinishStartup();
    HVFGetApplication()->SetTitle(TAMGUI_GetTitleBase());
}

void TAMGUI_InstallObjectLoadingProgress(unsigned Stage)
{
    if (Stage != 3)
        return;
    TAMProcessCommandStreamProgressStartCallback = HVFunctor<void()>(&StartObjectLoadingProgress);
    TAMProcessCommandStreamProgressUpdateCallback = HVFunctor<void(double)>(&UpdateObjectLoadingProgress);
    TAMProcessCommandStreamProgressStopCallback = HVFunctor<void()>(&StopObjectLoadingProgress);
}

void TAMGUI_PerformWorkbenchStartup(unsigned Stage)
{
    if (Stage != 5)
        return;
    const bool Batch = ControlStreamOption.GetValue();
    if (Batch)
    {
        // Nobody answers a box in a batch run: errors and failed assertions go to the log and end in the exit code.
        HVFSetUnattendedMode(true);
        HVSetBadAssertMode(3);
    }
    const TAMGUI_StartupFiles Files =
        TAMGUI_ChooseProgramListOrReport(ProgramOrReportArgument.GetText(), OpenReportFlag.GetValue());
    CommandLineReportFile = Files.ReportFileName;
    TAMGUI_CompileProgramAndInitialize(Files.ProgramListFileName);
    if (Batch)
        TAMGUI_RunControlStreamBatch(ControlStreamOption.GetParameter());
    HVFQueueCallbackAction(Functor0(&OpenCommandLineReport));
}

void TAMGUI_RunControlStreamBatch(const HVFileName& DataFile)
{
    HVDebugLog << "Batch run: importing the control-technology data file '" << DataFile.GetName() << "'" << NewLine;
    try
    {
        ImportDataFile(DataFile);
    }
    catch (const HVException& E)
    {
        ReportBatchFailure(E);
    }
    HVDebugLog << "Batch run: running the control-technology analysis" << NewLine;
    try
    {
        TAMGetProgram().ExecuteAction("MenuAction32");
    }
    catch (const HVException& E)
    {
        ReportBatchFailure(E);
    }
    HVDebugLog << (BatchRunFailed ? "Batch run: failed" : "Batch run: done") << NewLine;
    HVDebugLog.Flush();
    throw HVCancelCurrentOperationException();
}

bool TAMGUI_DidBatchRunFail()
{
    return BatchRunFailed;
}

void TAMGUI_SetDataFileImport(TAMGUI_DataFileImportFunction Import)
{
    DataFileImport = Import;
}
