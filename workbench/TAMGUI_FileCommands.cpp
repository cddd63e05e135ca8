// The File menu's case commands: New (the library file again), Open (an object file, or a report file into a
// report view), Save and Save as (the program's state as an object file), and the question "Save?" when a new case,
// an object file or the closing of the application would follow unsaved changes.
//
// The case's file is the one it was opened from or last saved to, as it was then (TAMGUI_CaseFileStamp): a save
// over that file once another program has changed it asks first.
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "workbench/TAMGUI_CaseFileStamp.h"
#include "workbench/TAMGUI_WorkProgress.h"

#include "language/compiler/TAM_ObjectFileSorter.h"
#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_StateSaver.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ProgramServices.h"

#include "lib/framework/HVF_FileNameQueryDialogBox.h"
#include "lib/framework/HVF_MessageDialogBoxes.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_StringStream.h"

#include <functional>
#include <new>

namespace {

HVFileName CaseFileName;
// The case's file as this workbench read or wrote it; the stamp of no file while the case has none.
TAMGUI_CaseFileStamp CaseFileStamp;

const char* const UnnamedCaseFileName = "Unnamed.nam";

// A case's file, once its load shows the box at all, shows it at least this long, so that it does not flash.
constexpr double LoadingBoxSeconds = 1.0;

// The first character that is not white space opens a report file. Only the file's beginning is read: a case is
// read once it is known to be one, under the progress box. An empty file is refused as such
// (HVEmptyFileException), as any unreadable one is.
bool IsReportFile(const HVFileName& Name)
{
    const HVSeekableStreamSource Source = HVCreateFileStreamSource(Name);
    char Block[4096];
    for (long Left = Source->GetSize(); Left > 0;)
    {
        const long Length = Left < long(sizeof Block) ? Left : long(sizeof Block);
        Source->Read(Block, Length);
        Left -= Length;
        for (long Index = 0; Index < Length; ++Index)
        {
            const char Ch = Block[Index];
            if (Ch == ' ' or Ch == '\t' or Ch == '\n' or Ch == '\r' or Ch == '\v' or Ch == '\f')
                continue;
            return Ch == '<';
        }
    }
    return false;
}

// The case as it is now, as a command stream that brings it back: every object and global variable, sorted so
// that it reloads.
HVString TakeCaseSnapshot()
{
    HVStringStream State;
    TAMGetProgram().WriteState(State);
    HVString Sorted;
    HVString Problem;
    if (TAMSortCommandStream(State, Sorted, Problem) == srSectionNotClosed)
        return State;
    return Sorted;
}

void SetCaseFile(const HVFileName& Name, const TAMGUI_CaseFileStamp& Stamp)
{
    CaseFileName = Name;
    CaseFileStamp = Stamp;
}

// Another program, another workbench on the same case say, has written the file since this one read or wrote it:
// a save would throw that away unseen. No ends the command and leaves the file as it is, and the case unsaved.
void ConfirmReplacingChangedFile(const HVFileName& Name)
{
    HVFYesOrNoDialogBox Question("The file \"" + Name.GetName() + "\" has been changed by another program since it "
                                 "was opened or saved.  Do you want to replace it with the current case?  What "
                                 "the other program saved in it will be lost.",
                                 "File Changed", HVFYesOrNoDialogBox::sbNo);
    Question.Open();
    if (not Question.IsYes())
        throw HVCancelCurrentOperationException();
}

// A save the system refuses (a read-only file, a full disk, too little memory) is the user's to mend, not a fault
// of the program: it is reported as such, and the command that asked for the save goes no further.
[[noreturn]] void ReportRefusedSave(const HVException& Refusal)
{
    HVReportError(Refusal, rlError);
    throw HVCancelCurrentOperationException();
}

} // namespace

const HVFileName& TAMGUI_GetCaseFileName()
{
    return CaseFileName;
}

void TAMGUI_SetCaseFileName(const HVFileName& Name)
{
    // Nothing is known of the file by that name.
    SetCaseFile(Name, TAMGUI_CaseFileStamp());
}

bool TAMGUI_IsUnnamedCase()
{
    return CaseFileName.GetBaseNameAndExtension().Compare(UnnamedCaseFileName, true) == 0;
}

void TAMGUI_ViewManagerGlyph::LoadObjectFile(const HVFileName& Name)
{
    LoadObjects(Name, [&Name] { TAMGetProgramServices().ProcessCommandsFromFile(Name, true); });
}

void TAMGUI_ViewManagerGlyph::LoadObjects(const HVFileName& Name, const std::function<void()>& Load)
{
    // A file that fails half-way must not leave half a case: the objects and values it set are put back as they
    // were, so that a later Save does not write a mixture of the two cases.
    TAMGUI_StepCurrentWork("Setting the current case aside");
    const HVString Before = TakeCaseSnapshot();
    const bool WasChanged = CaseChanged;
    TAMGUI_StepCurrentWork("Loading " + Name.GetBaseNameAndExtension());
    try
    {
        Load();
    }
    catch (...)
    {
        TAMGUI_StepCurrentWork("Putting the case back as it was");
        try
        {
            ProcessTAMCommandStream(Before, false);
        }
        catch (const HVException&)
        {
            // The file's own error is the one the user must see; a state just written reloads.
        }
        NotifyCaseChanged();
        CaseChanged = WasChanged;
        throw;
    }
    NotifyCaseChanged();
}

void TAMGUI_ViewManagerGlyph::NewCase()
{
    CommitActiveControl();
    AskToSaveChanges("starting a new case");
    // Like Open: the case is new only once the library has loaded. It has no file, and counts as changed.
    {
        TAMGUI_WorkProgress Progress("Loading Objects", LoadingBoxSeconds);
        LoadObjectFile(HVFileName("Library.nam"));
    }
    TAMGUI_SetCaseFileName(HVFileName(UnnamedCaseFileName));
}

void TAMGUI_ViewManagerGlyph::OpenFile()
{
    CommitActiveControl();
    HVFFileNameQueryDialogBox Query;
    Query.SetQueryType(HVFFileNameQueryDialogBox::qtOpen);
    Query.SetRememberFolder(false);
    Query.AddFilter("All recognized files", "nam,yam", nullptr, true);
    Query.AddFilter("NAM files", "nam", nullptr, false);
    Query.AddFilter("Report files", "yam", nullptr, false);
    Query.SetTitle("Open file");
    Query.Open();
    const HVFileName Chosen(Query.GetFileName().GetAbsoluteName());
    if (IsReportFile(Chosen))
    {
        // A report is only viewed: the case and its file name stay as they are, so a later Save never writes the
        // case into the report.
        OpenReportFile(Chosen, HVString());
        return;
    }
    AskToSaveChanges("opening " + Chosen.GetBaseNameAndExtension());
    // From here on the work is long on a big case, and every stage of it shows in the box: the file read, the
    // current case set aside, the load.
    TAMGUI_WorkProgress Progress("Loading Objects", LoadingBoxSeconds);
    Progress.SetLabel("Reading " + Chosen.GetBaseNameAndExtension());
    // Read once: the stamp is of the very bytes that load, and a file another program writes meanwhile counts as
    // changed since.
    HVString Bytes;
    const TAMGUI_CaseFileStamp AsRead = TAMGUI_CaseFileStamp::Read(Chosen, Bytes);
    // The case takes the file's name only once the file has loaded: after a failed load Save still writes where
    // the case came from.
    LoadObjects(Chosen, [&] { ProcessTAMCommandsOfFile(Chosen, Bytes, true); });
    SetCaseFile(Chosen, AsRead);
    // The case is what its file holds: nothing to save.
    CaseChanged = false;
}

void TAMGUI_ViewManagerGlyph::SaveCase()
{
    CommitActiveControl();
    if (TAMGUI_IsUnnamedCase())
        SaveCaseAs();
    else
        WriteCaseFile(CaseFileName);
}

void TAMGUI_ViewManagerGlyph::SaveCaseAs()
{
    CommitActiveControl();
    HVFFileNameQueryDialogBox Query;
    Query.SetQueryType(HVFFileNameQueryDialogBox::qtSave);
    Query.SetRememberFolder(false);
    Query.SetFileName(CaseFileName);
    Query.AddFilter("NAM files", "nam", nullptr, true);
    Query.SetOmitAllFilesFilter(true);
    Query.SetDefaultExtension("nam");
    Query.SetTitle("Save as");
    Query.Open();
    WriteCaseFile(Query.GetFileName());
}

void TAMGUI_ViewManagerGlyph::WriteCaseFile(const HVFileName& Name)
{
    const bool ReplacesCaseFile = CaseFileStamp.IsOfAFile() and HVAreSameFile(Name, CaseFileName);
    const TAMGUI_CaseFileStamp Before = ReplacesCaseFile ? TAMGUI_CaseFileStamp::Take(Name) : TAMGUI_CaseFileStamp();
    if (Before.IsOfAFile() and Before != CaseFileStamp)
        ConfirmReplacingChangedFile(Name);
    const TAMGUI_CaseFileStamp::Recorder Written;
    try
    {
        TAMGUI_WorkProgress Progress("Saving Case");
        Progress.SetLabel(Name.GetBaseNameAndExtension());
        TAMSaveStateToFile(TAMGetProgram(), Name, Written.GetSinkFactory());
    }
    catch (const HVFailedAssertion&)
    {
        throw;
    }
    catch (const HVException& Refusal)
    {
        // The sorter complains only once the file is written: the file is then as this workbench wrote it.
        if (ReplacesCaseFile)
            if (const TAMGUI_CaseFileStamp After = TAMGUI_CaseFileStamp::Take(Name); After != Before)
                CaseFileStamp = After;
        ReportRefusedSave(Refusal);
    }
    catch (const std::bad_alloc&)
    {
        ReportRefusedSave(HVMakeOutOfMemoryException());
    }
    // Only a case written whole takes the file's name: after a refused Save as, Save still writes the case's own
    // file.
    SetCaseFile(Name, Written.GetStamp(Name));
    CaseChanged = false;
}

void TAMGUI_ViewManagerGlyph::AskToSaveOnClose()
{
    AskToSaveChanges("closing this application");
}

void TAMGUI_ViewManagerGlyph::AskToSaveChanges(const HVString& Before)
{
    if (not CaseChanged)
        return;
    HVFYesOrNoDialogBox Question("The current case has been changed, but the changes have not been saved.  Do you "
                                 "want to save the changes before " + Before + "?",
                                 "Save?", HVFYesOrNoDialogBox::sbYes, true);
    Question.Open();
    if (Question.IsYes())
        SaveCase();
}
