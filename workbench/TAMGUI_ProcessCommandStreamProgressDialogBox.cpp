#include "workbench/TAMGUI_ProcessCommandStreamProgressDialogBox.h"

#include "workbench/TAMGUI_Application.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"
#include "workbench/TAMGUI_WorkProgress.h"

#include "language/compiler/TAM_FileScrambling.h"
#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Report.h"

#include "lib/framework/HVF_ConfigurationFile.h"
#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_MessageDialogBoxes.h"
#include "lib/framework/HVF_ProgressIndicatorDialogBox.h"

#include "lib/gui/HVF_DeferredAction.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_CommandLine.h"
#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_TextOutputFile.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include <windows.h>

namespace {

bool BatchMode = false;
bool BatchRunFailed = false;

// In a batch run every reported error goes to the log, and an error fails the run.
void LogBatchError(const HVException& E, ReportErrorLevelType Level)
{
    HVLogReport(E, Level);
    HVDebugLog.Flush();
    if (Level == rlError)
        BatchRunFailed = true;
}

// The option that makes a run a batch run. The run is unattended from the moment the option is seen, before its
// file name is looked for: a missing name is an error of the batch run, which goes to the log.
class ControlStreamCommandLineElement : public HVOneParameterFlagCommandLineElement
{
public:
    ControlStreamCommandLineElement() : HVOneParameterFlagCommandLineElement("controlstream", "") {}

    int Match(const TokenArray& Tokens, int NumTokens, int Index) override
    {
        try
        {
            const int Taken = HVOneParameterFlagCommandLineElement::Match(Tokens, NumTokens, Index);
            if (GetValue())
                TAMGUI_EnterBatchMode();
            return Taken;
        }
        catch (const HVException&)
        {
            if (GetValue())
                TAMGUI_EnterBatchMode();
            throw;
        }
    }
};

HVFinalTextCommandLineElement ProgramOrReportArgument("tamgui.gam");
HVSimpleFlagCommandLineElement OpenReportFlag("r", false);
ControlStreamCommandLineElement ControlStreamOption;

HVFileName CommandLineReportFile;
TAMGUI_DataFileImportFunction DataFileImport = nullptr;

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

// The "Loading Objects" box while an object file's commands run with progress shown: it shows once a load has run
// for half a second (a quick load, the library's at start-up, would otherwise flash the box and then wait out its
// minimum display time, which would make every start-up last a second longer than its work), and then stays at
// least a second. A file's execute command may load another file: each load is work inside the one around it.
std::vector<std::unique_ptr<TAMGUI_WorkProgress>> ObjectLoading;

void StartObjectLoadingProgress()
{
    // Work that loads a file (an open, an action) names its stage itself; a load on its own says what it does.
    const bool OnItsOwn = TAMGUI_WorkProgress::GetCurrent() == nullptr;
    ObjectLoading.push_back(std::make_unique<TAMGUI_WorkProgress>("Loading Objects", 1.0));
    if (OnItsOwn)
        ObjectLoading.back()->SetLabel("Loading objects from a state file");
}

void StopObjectLoadingProgress()
{
    HVAssertText(not ObjectLoading.empty(), "ProgressIndicatorDialogBox != NULL");
    if (ObjectLoading.empty())
        return;
    // Taken first, so that a failing close still leaves no box behind for the next load.
    const std::unique_ptr<TAMGUI_WorkProgress> Loading = std::move(ObjectLoading.back());
    ObjectLoading.pop_back();
    Loading->Finish();
}

void UpdateObjectLoadingProgress(double Fraction)
{
    if (not ObjectLoading.empty())
        ObjectLoading.back()->Step(Fraction);
}

// A code fragment that fails has written its error and its text to the log. The user sees the error in a box; a
// batch run, which nobody watches, fails.
void ShowCodeFragmentError(const HVString& Title, const HVString& Message)
{
    if (BatchMode)
    {
        BatchRunFailed = true;
        return;
    }
    const HVList<Glyph*> NoInvalidGlyphs;
    HVFShowErrorMessageBox(Title, Message, NoInvalidGlyphs.GetReadOnlyIterator(), HVFMessageDialogBox::itError,
                           HVFMessageDialogBox::sbOK);
}

void InitializeLanguage()
{
    TAMSetOutputSink(HVDebugLog.GetSink());
    TAMLoadUnitsDatabase();
    TAMInitRuntimeLibrary();
    TAMRegisterUserOptionHooks();
    TAMSetBeepCallback(&Beep);
    TAMSetCodeFragmentErrorCallback(&ShowCodeFragmentError);
}

// A report file named on the command line that cannot be read ends the run: the fatal-error box shows the error
// (in a batch run the log does), the run ends with exit code 1 and the shut-down stages do not run.
void OpenCommandLineReport()
{
    try
    {
        TAMGUI_ViewManagerGlyph::GetInstance()->OpenReportFile(CommandLineReportFile, HVString());
    }
    catch (const HVException& E)
    {
        HVFReportFatalError(E.GetMessage());
    }
}

void ImportDataFile(const HVFileName& DataFile)
{
    if (not DataFileImport)
        throw HVException("Import not available",
                          "The control-technology data file '" + DataFile.GetName() +
                              "' cannot be imported: this workbench has no import of control-technology data files.");
    DataFileImport(DataFile);
}

// One step of the batch run, which What names ("import ..."); false when it failed. Its error is logged; a code
// fragment's error has been logged by the language already and ends the step with the cancel exception.
template <class Step>
bool RunBatchStep(const HVString& What, Step&& Run)
{
    try
    {
        Run();
        return true;
    }
    catch (const HVException& E)
    {
        HVReportError(E, rlError);
    }
    catch (const std::bad_alloc&)
    {
        HVException E = HVMakeOutOfMemoryException();
        E.AppendMessage("This error occurred while attempting to " + What + ".");
        HVReportError(E, rlError);
    }
    catch (const HVCancelCurrentOperationException&)
    {
        BatchRunFailed = true;
        HVDebugLog << "Batch run: stopped by the error of the model above" << NewLine;
    }
    return false;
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
    const TAMGUI_StartupFiles Files =
        TAMGUI_ChooseProgramListOrReport(ProgramOrReportArgument.GetText(), OpenReportFlag.GetValue());
    CommandLineReportFile = Files.ReportFileName;
    TAMGUI_CompileProgramAndInitialize(Files.ProgramListFileName);
    if (ControlStreamOption.GetValue())
        TAMGUI_RunControlStreamBatch(ControlStreamOption.GetParameter());
    HVFQueueCallbackAction(Functor0(&OpenCommandLineReport));
}

void TAMGUI_RunControlStreamBatch(const HVFileName& DataFile)
{
    TAMGUI_EnterBatchMode();
    // A report shown in a dialog would wait for a person: the reports of a batch run go to their files.
    TAMSetReportDialogCallback(TAMReportCallback());
    // The reports of a run replace the old ones only once the whole run has succeeded: a run that fails half-way
    // keeps the reports of the last one that did not.
    HVFileSetWriter Reports;
    TAMSetReportFileWriter(TAMReportFileWriter(&Reports, &HVFileSetWriter::Write));
    const auto WriteReportsAtOnce = HVOnScopeExit([] { TAMSetReportFileWriter(TAMReportFileWriter()); });
    HVDebugLog << "Batch run: importing the control-technology data file '" << DataFile.GetName() << "'" << NewLine;
    // An analysis of a case that the file did not make, or made only in part, would report on the wrong data.
    if (RunBatchStep("import the control-technology data file '" + DataFile.GetName() + "'",
                     [&] { ImportDataFile(DataFile); }) and
        not BatchRunFailed)
    {
        HVDebugLog << "Batch run: running the control-technology analysis" << NewLine;
        if (RunBatchStep("run the control-technology analysis",
                         [] { TAMGetProgram().ExecuteAction("MenuAction32"); }) and
            not BatchRunFailed)
            RunBatchStep("write the reports", [&] { Reports.Commit(); });
    }
    else
        HVDebugLog << "Batch run: the import failed; the analysis does not run" << NewLine;
    HVDebugLog << (BatchRunFailed ? "Batch run: failed" : "Batch run: done") << NewLine;
    HVDebugLog.Flush();
    throw HVCancelCurrentOperationException();
}

void TAMGUI_EnterBatchMode()
{
    if (BatchMode)
        return;
    BatchMode = true;
    HVFSetUnattendedMode(true);
    // The run ends at start-up: its settings are never written back.
    HVFSetConfigurationSavedAtEnd(false);
    HVSetBadAssertMode(3);
    HVSetReportErrorFunction(&LogBatchError);
}

bool TAMGUI_IsBatchCommandLine(const wchar_t* CommandLine)
{
    // Characters beyond ASCII are letters of a word here: none of them makes up the option or parts words.
    const auto IsSeparator = [](wchar_t Ch) { return Ch == L'"' or (Ch < 128 and HVLOW_IsWhitespace(char(Ch))); };
    const auto IsSameLetter = [](wchar_t Ch, char Letter) {
        return Ch < 128 and HVLOW_ToLowerCase(char(Ch)) == Letter;
    };
    static const char Option[] = "-controlstream";
    const size_t OptionLength = sizeof Option - 1;
    const wchar_t* P = CommandLine;
    while (*P)
    {
        while (*P and IsSeparator(*P))
            ++P;
        const wchar_t* Start = P;
        while (*P and not IsSeparator(*P))
            ++P;
        size_t Length = static_cast<size_t>(P - Start);
        if (Length > 0 and Start[Length - 1] == L'+')
            --Length;
        if (Length == OptionLength and std::equal(Start, Start + Length, Option, IsSameLetter))
            return true;
    }
    return false;
}

bool TAMGUI_DidBatchRunFail()
{
    return BatchRunFailed;
}

void TAMGUI_SetDataFileImport(TAMGUI_DataFileImportFunction Import)
{
    DataFileImport = Import;
}
