// Running TAM actions and code fragments, and the Reports menu: the view manager asks the model for its list of
// reports with a small generated fragment in every cycle of the action queue and keeps "&Reports" equal to it.
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "workbench/TAMGUI_CommandMessages.h"
#include "workbench/TAMGUI_CommandStreamText.h"
#include "workbench/TAMGUI_WorkProgress.h"

#include "language/compiler/TAM_Program.h"

#include "lib/framework/HVF_MenuElements.h"
#include "lib/framework/HVF_SimpleDialogBoxes.h"

#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StringStream.h"

#include <memory>

namespace {

// The action name last entered in "Run user-specified action".
HVString LastUserAction;

void ShowCursor(HVFCursorMetric Cursor)
{
    HVRSetCursor(HVFGetCursorMetric(Cursor));
    HVRApplyPendingCursor();
}

// The wait cursor while it lives; the default cursor again however the work ends.
class WaitCursor
{
public:
    WaitCursor() { ShowCursor(cmWaitCursor); }
    ~WaitCursor() { ShowCursor(cmDefaultCursor); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void TAMGUI_ViewManagerGlyph::RunActionWithWaitCursor(const HVString& Name)
{
    // A program brought up to date by the action may list its reports again.
    ReportsMenuRefreshStopped = false;
    const WaitCursor Wait;
    TAMGUI_WorkProgress Progress("Running TAM Action");
    Progress.SetLabel(Name);
    TAMGetProgram().ExecuteAction(Name);
}

void TAMGUI_ViewManagerGlyph::RunMenuAction(const HVString& Name)
{
    CommitActiveControl();
    const auto Notify = HVOnScopeExit([this] { NotifyCaseChanged(); });
    RunActionWithWaitCursor(Name);
}

void TAMGUI_ViewManagerGlyph::RunUserSpecifiedAction()
{
    HVFSimpleStringQueryDialogBox Query("Run user-specified action", "Enter the name of the action you wish to run",
                                        LastUserAction);
    Query.Open();
    LastUserAction = Query.GetString();
    // Like any other action the user runs: the pending edit first, and the case counts as changed afterwards.
    RunMenuAction(LastUserAction);
}

HVReadOnlyIterator<HVString> TAMGUI_GetLibraryReportList()
{
    auto* List = new HVAccumulatingIteratorReference<HVString>;
    HVReadOnlyIterator<HVString> Iterator(List);
    if (not TAMGetProgram().FindClass("ReportObject"))
        return Iterator;
    HVStringStream Source;
    Source << "var Count: integer;\n"
           << "Count := 0;\n"
           << "foreach Report in Library.Get_All_Library_Reports do \n"
           << "    try \n"
           << "        __SendString (Report.Name); \n"
           << "        __SendString (ToString (Count)); \n"
           << "    catch (Exception E) \n"
           << "    end try; \n"
           << "    Count := Count + 1;\n"
           << "end foreach; \n";
    // Read to the end of what was sent: no report name can end the list early.
    HVBinaryStreamParser Results = TAMGetProgram().ExecuteCodeFragment(Source);
    const HVList<HVString> Sent = TAMGUI_ReadAllSentStrings(Results);
    for (HVReadOnlyIterator<HVString> Text = Sent.GetReadOnlyIterator(); Text.IsValid(); Text.Advance())
        List->Append(*Text);
    return Iterator;
}

std::uint32_t TAMGUI_GetReportListCRC(HVReadOnlyIterator<HVString> ReportList)
{
    HVCRCHasher Hasher;
    for (; ReportList.IsValid(); ReportList.Advance())
        Hasher.Add(*ReportList);
    return Hasher.GetCRC();
}

void TAMGUI_ViewManagerGlyph::CreateLibraryReport(const HVString& Index)
{
    HVStringStream Source;
    Source << "var Count: integer;\n"
           << "Count := 0;\n"
           << "foreach Report in Library.Get_All_Library_Reports do\n"
           << "    if (ToString (Count) = '" << Index << "')\n"
           << "        Report.CreateReport;\n"
           << "    end if;\n"
           << "    Count := Count + 1;\n"
           << "end foreach;\n";
    TAMGetProgram().ExecuteCodeFragment(Source);
}

void TAMGUI_ViewManagerGlyph::RefreshReportsMenu()
{
    // A failed list is reported once: retrying in every cycle would stack one error box in the loop of the other.
    if (ReportsMenuRefreshStopped)
        return;
    ReportsMenuRefreshStopped = true;
    HVReadOnlyIterator<HVString> List;
    try
    {
        List = TAMGUI_GetLibraryReportList();
    }
    catch (const HVCancelCurrentOperationException&)
    {
        return;
    }
    catch (const HVException& E)
    {
        HVReportError(E, rlError);
        return;
    }
    ReportsMenuRefreshStopped = false;
    const std::uint32_t CRC = TAMGUI_GetReportListCRC(List);
    if (CRC == ReportsCRC)
        return;
    ReportsCRC = CRC;
    List.Restart();
    RebuildReportsMenu(List);
}

void TAMGUI_ViewManagerGlyph::RebuildReportsMenu(HVReadOnlyIterator<HVString> ReportList)
{
    if (not ReportsGroup)
        return;
    while (HVFMenuElement* Child = ReportsGroup->GetFirstChild())
        delete Child;
    for (; ReportList.IsValid(); ReportList.Advance())
    {
        const HVString Name = *ReportList;
        ReportList.Advance();
        HVAssertText(ReportList.IsValid(), "ReportIterator");
        if (not ReportList.IsValid())
            return;
        ReportsGroup->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
            Name, std::make_unique<TAMGUI_DisplayReportCommandMessage>(*ReportList), nullptr));
    }
}
