#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "workbench/TAMGUI_Application.h"
#include "workbench/TAMGUI_ClassBrowser.h"
#include "workbench/TAMGUI_CommandMessages.h"
#include "workbench/TAMGUI_GlobalsBrowser.h"
#include "workbench/TAMGUI_ObjectBrowser.h"
#include "workbench/TAMGUI_ObjectClipboard.h"
#include "workbench/TAMGUI_ReportView.h"
#include "workbench/TAMRPT_ReportDisplayGlyph.h"

#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Report.h"

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_Menu.h"
#include "lib/framework/HVF_PLUGIN_WorkspacePlugin.h"
#include "lib/framework/HVF_WorkspaceGlyph.h"

#include "lib/gui/HVF_DeferredAction.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"

#include <memory>

namespace {

TAMGUI_ViewManagerGlyph* TAMGUI_ViewManagerInstance = nullptr;

void ShowWrittenReport(const HVString& Title, const HVString& Report)
{
    TAMGUI_ViewManagerGlyph::GetInstance()->ShowTextView(Title, Report);
}

// Answers an update message of one user option: enabled, checked when the option has that value.
template <class UpdateMessage>
bool AnswerOptionUpdate(HVFUpdateMessage& Message, long Option)
{
    auto* Update = dynamic_cast<UpdateMessage*>(&Message);
    if (not Update)
        return false;
    Update->Enabled = true;
    Update->Checked = Update->GetValue() == Option;
    Update->SetHandled();
    return true;
}

template <class UpdateMessage>
bool AnswerEnabled(HVFUpdateMessage& Message)
{
    auto* Update = dynamic_cast<UpdateMessage*>(&Message);
    if (not Update)
        return false;
    Update->Enabled = true;
    Update->SetHandled();
    return true;
}

} // namespace

TAMGUI_ViewManagerGlyph::ActiveControlInterface::~ActiveControlInterface() = default;

TAMGUI_ViewManagerGlyph::TAMGUI_ViewManagerGlyph()
{
    TAMGUI_SetCaseFileName(HVFileName("Unnamed.nam"));
    HVAssertText(TAMGUI_ViewManagerInstance == nullptr, "TAMGUI_ViewManagerInstance == NULL");
    TAMGUI_ViewManagerInstance = this;
    HVFQueueRepeatingCallbackAction(Functor0(this, &TAMGUI_ViewManagerGlyph::RefreshReportsMenu), this);
    HVFAddMenuContentUpdate(Functor0(this, &TAMGUI_ViewManagerGlyph::RefreshReportsMenu), this);
}

TAMGUI_ViewManagerGlyph::~TAMGUI_ViewManagerGlyph()
{
    HVFCancelQueuedActions(this);
    HVFRemoveMenuContentUpdates(this);
    TAMSetReportWrittenCallback(TAMReportCallback());
    TAMSetReportDialogCallback(TAMReportCallback());
    if (TAMGUI_ViewManagerInstance == this)
        TAMGUI_ViewManagerInstance = nullptr;
    for (auto Type = ViewTypes.GetReadOnlyIterator(); Type.IsValid(); Type.Advance())
        delete *Type;
}

TAMGUI_ViewManagerGlyph* TAMGUI_ViewManagerGlyph::GetInstance()
{
    HVAssertText(TAMGUI_ViewManagerInstance, "TAMGUI_ViewManagerInstance");
    return TAMGUI_ViewManagerInstance;
}

void TAMGUI_ViewManagerGlyph::Initialize()
{
    HVAssertText(not IsInitialized(), "not IsInitialized()");
    NullContainerGlyph::Initialize();
    CreateViewTypes();
    CreateMenus();
    TAMSetReportWrittenCallback(TAMReportCallback(&ShowWrittenReport));
    TAMSetReportDialogCallback(TAMReportCallback(&TAMRPT_ShowReportDialog));
}

void TAMGUI_ViewManagerGlyph::FinishStartup()
{
    // The boxes of start-up run idle steps while the model compiles and loads its objects: a standard view opened
    // there would show a case not yet loaded, and would take the idle steps that bring the Reports menu up to date.
    // So the Reports menu lists the model's reports before the user can open it, and the main loop's first idle
    // step opens the standard view.
    ReportsMenuRefreshStopped = false;
    RefreshReportsMenu();
    HVFQueueCallbackAction(Functor0(this, &TAMGUI_ViewManagerGlyph::OpenStandardView), this, false);
}

void TAMGUI_ViewManagerGlyph::OpenStandardView()
{
    OpenView(TAMGUI_ObjectBrowserViewType::GetInstance());
}

void TAMGUI_ViewManagerGlyph::CreateViewTypes()
{
    ViewTypes.Append(new TAMGUI_ClassBrowserViewType);
    ViewTypes.Append(new TAMGUI_ObjectBrowserViewType);
    ViewTypes.Append(new TAMGUI_ReportViewType);
    TAMGUI_AppendGlobalsBrowserViewTypes(ViewTypes);
}

// ---- Views --------------------------------------------------------------------------------------------------------

namespace {

WorkspaceGlyph& GetWorkspace()
{
    WorkspaceGlyph* Workspace = HVFGetWorkspace();
    HVAssertText(Workspace, "Workspace");
    return *Workspace;
}

} // namespace

void TAMGUI_ViewManagerGlyph::OpenView(TAMGUI_ViewType* Type)
{
    HVAssertText(Type, "ViewType");
    CommitActiveControl();
    AddView(Type->CreateViewGlyph(this));
}

void TAMGUI_ViewManagerGlyph::AddView(TAMGUI_ViewGlyph* View)
{
    std::unique_ptr<TAMGUI_ViewGlyph> NotYetShown(View);
    View->EnsureInitialized();
    WorkspaceGlyph& Workspace = GetWorkspace();
    Views.Append(NotYetShown.release());
    Workspace.AddItem(View);
}

void TAMGUI_ViewManagerGlyph::RemoveView(TAMGUI_ViewGlyph* View)
{
    CommitActiveControl();
    Views.Remove(View);
    GetWorkspace().DeleteItem(View);
}

void TAMGUI_ViewManagerGlyph::CloseView(TAMGUI_ViewGlyph* View)
{
    CommitActiveControl();
    RemoveView(View);
}

HVReadOnlyIterator<TAMGUI_ViewGlyph*> TAMGUI_ViewManagerGlyph::GetViewIterator() const
{
    return Views.GetReadOnlyIterator();
}

// ---- Commands -----------------------------------------------------------------------------------------------------

void TAMGUI_ViewManagerGlyph::SetUserOption(long& Option, int Value)
{
    CommitActiveControl();
    Option = Value;
    // The options live in the configuration, not in the case: the views show the case anew, and the case has
    // nothing new to save.
    ScheduleRefresh();
}

void TAMGUI_ViewManagerGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleCommandMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    if (dynamic_cast<HVFCloseWindowCommandMessage*>(&Message))
    {
        // Not marked handled: the window closes unless the question throws. A value still in an editor counts as
        // a change, so it is stored first and the question asks about it.
        CommitActiveControl();
        AskToSaveOnClose();
        return;
    }
    if (PerformCommand(Message))
        Message.SetHandled();
}

bool TAMGUI_ViewManagerGlyph::PerformCommand(HVFCommandMessage& Message)
{
    if (auto* UserLevel = dynamic_cast<TAMGUI_SetUserLevelCommandMessage*>(&Message))
        SetUserOption(TAMUserLevel, UserLevel->GetValue());
    else if (auto* ReportLevel = dynamic_cast<TAMGUI_SetReportLevelCommandMessage*>(&Message))
        SetUserOption(TAMReportLevel, ReportLevel->GetValue());
    else if (auto* WarningLevel = dynamic_cast<TAMGUI_SetWarningLevelCommandMessage*>(&Message))
        SetUserOption(TAMWarningLevel, WarningLevel->GetValue());
    else if (auto* Order = dynamic_cast<TAMGUI_SetSlotDisplayOrderCommandMessage*>(&Message))
        SetUserOption(TAMSlotDisplayOrder, Order->GetValue());
    else if (auto* CreateView = dynamic_cast<TAMGUI_CreateViewCommandMessage*>(&Message))
        OpenView(CreateView->GetViewType());
    else if (auto* Action = dynamic_cast<TAMGUI_TAMMenuCommandMessage*>(&Message))
        RunMenuAction(Action->GetActionName());
    else if (auto* Report = dynamic_cast<TAMGUI_DisplayReportCommandMessage*>(&Message))
        CreateLibraryReport(Report->GetIndex());
    else if (auto* Help = dynamic_cast<TAMGUI_ShowHelpCommandMessage*>(&Message))
        ShowHelpTopic(Help->GetTopic());
    else if (dynamic_cast<TAMGUI_NewCommandMessage*>(&Message))
        NewCase();
    else if (dynamic_cast<TAMGUI_OpenCommandMessage*>(&Message))
        OpenFile();
    else if (dynamic_cast<TAMGUI_SaveCommandMessage*>(&Message))
        SaveCase();
    else if (dynamic_cast<TAMGUI_SaveAsCommandMessage*>(&Message))
        SaveCaseAs();
    else
        return false;
    return true;
}

void TAMGUI_ViewManagerGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleUpdateMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    if (AnswerOptionUpdate<TAMGUI_SetUserLevelCommandUpdateMessage>(Message, TAMUserLevel) or
        AnswerOptionUpdate<TAMGUI_SetReportLevelCommandUpdateMessage>(Message, TAMReportLevel) or
        AnswerOptionUpdate<TAMGUI_SetWarningLevelCommandUpdateMessage>(Message, TAMWarningLevel) or
        AnswerOptionUpdate<TAMGUI_SetSlotDisplayOrderCommandUpdateMessage>(Message, TAMSlotDisplayOrder))
        return;
    if (auto* Action = dynamic_cast<TAMGUI_TAMMenuCommandUpdateMessage*>(&Message))
    {
        Action->Enabled = Action->GetText().IsNull();
        Action->SetHandled();
        return;
    }
    AnswerEnabled<TAMGUI_CreateViewCommandUpdateMessage>(Message) or AnswerEnabled<TAMGUI_NewCommandUpdateMessage>(Message) or AnswerEnabled<TAMGUI_OpenCommandUpdateMessage>(Message) or
        AnswerEnabled<TAMGUI_SaveCommandUpdateMessage>(Message) or
        AnswerEnabled<TAMGUI_SaveAsCommandUpdateMessage>(Message);
}

// ---- The case and the active control ------------------------------------------------------------------------------

void TAMGUI_ViewManagerGlyph::NotifyCaseChanged()
{
    CaseChanged = true;
    ScheduleRefresh();
}

void TAMGUI_ViewManagerGlyph::ScheduleRefresh()
{
    if (RefreshScheduled)
        return;
    RefreshScheduled = true;
    // Each goes to the head of the queue, so they run in the reverse order: the active view first, then the others
    // from the newest to the oldest, and last the clearing.
    HVFQueueCallbackAction(Functor0(this, &TAMGUI_ViewManagerGlyph::ClearRefreshScheduled), this, false);
    WorkspaceGlyph* Workspace = HVFGetWorkspace();
    WorkspaceItemGlyph* ActiveItem = Workspace ? Workspace->GetActiveItem() : nullptr;
    for (auto View = Views.GetReadOnlyIterator(); View.IsValid(); View.Advance())
        if (*View != ActiveItem)
            QueueRefresh(*View);
    if (auto* ActiveView = dynamic_cast<TAMGUI_ViewGlyph*>(ActiveItem))
        QueueRefresh(ActiveView);
}

void TAMGUI_ViewManagerGlyph::ClearRefreshScheduled()
{
    RefreshScheduled = false;
}

void TAMGUI_ViewManagerGlyph::QueueRefresh(TAMGUI_ViewGlyph* View)
{
    if (View->IsRefreshPending())
        return;
    HVFQueueCallbackAction(Functor0(View, &TAMGUI_ViewGlyph::Refresh), View, false);
    View->SetRefreshPending();
}

void TAMGUI_ViewManagerGlyph::SetActiveControl(ActiveControlInterface* Control)
{
    if (ActiveControl and ActiveControl != Control)
        CommitActiveControl();
    ActiveControl = Control;
}

bool TAMGUI_ViewManagerGlyph::IsActiveControl(ActiveControlInterface* PotentialActiveControl) const
{
    HVAssertText(PotentialActiveControl, "PotentialActiveControl");
    return PotentialActiveControl == ActiveControl;
}

void TAMGUI_ViewManagerGlyph::CommitActiveControl()
{
    if (not ActiveControl)
        return;
    ActiveControlInterface* Control = ActiveControl;
    // A refused input is dropped before the error goes on: the command that asked for the commit does not run.
    ActiveControl = nullptr;
    Control->ValidateEdit();
    Control->CommitEdit();
    NotifyCaseChanged();
}

void TAMGUI_ViewManagerGlyph::DiscardActiveControl()
{
    ActiveControl = nullptr;
    NotifyCaseChanged();
}

// ---- Reports and help ---------------------------------------------------------------------------------------------

void TAMGUI_ViewManagerGlyph::ShowReportView(const HVString& Title, const HVString& ReportText,
                                             const HVString& ElementId)
{
    AddView(new TAMGUI_ReportViewGlyph(this, Title, ReportText, ElementId));
}

void TAMGUI_ViewManagerGlyph::ShowTextView(const HVString& Title, const HVString& ReportText)
{
    ShowReportView(Title, ReportText, HVString());
}

void TAMGUI_ViewManagerGlyph::OpenReportFile(const HVFileName& Name, const HVString& ElementId)
{
    if (Name.IsNull())
        return;
    const HVString Text = HVReadFileContents(Name);
    ShowReportView(Name.GetBaseName(), Text, ElementId);
}

void TAMGUI_ViewManagerGlyph::ShowHelpTopic(const HVString& Topic)
{
    OpenReportFile(HVFileName("DRO User Guide.yam"), Topic);
}

void TAMGUI_ViewManagerGlyph::ShowGlobalDeclarations()
{
    // A model may ship without the file: then the command does nothing. A file that is there but cannot be read is
    // a failure the user hears of, as any command's.
    HVFileName Name("Globals.dat");
    Name.SetDirectory(HVFApplicationMetrics::GetInstance()->GetExecutableDirectory());
    if (not HVDoesFileExist(Name))
        return;
    const HVString Text = HVReadFileContents(Name);
    if (Text.IsNull())
        return;
    ShowTextView(TAMGUI_GetTitleBase() + " Global Declarations", Text);
}

// ---- Creation -----------------------------------------------------------------------------------------------------

void TAMGUI_ViewManagerStage(unsigned Stage)
{
    TAMGUI_ObjectClipboardStage(Stage);
    if (Stage != 3)
        return;
    auto* Manager = new TAMGUI_ViewManagerGlyph;
    HVFGetApplication()->WrapClient(Manager, 0);
    Manager->EnsureInitialized();
    // Docking the toolbar lays the window out again, which initializes what is not yet: only once the view manager
    // counts as initialized.
    Manager->CreateToolbar();
}
