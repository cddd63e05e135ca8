/*
 * Starts the application, builds its main window, runs its message loops and shuts it down again.
 * HVFRunApplication calls Run on the one registered application object and turns what escapes into
 * a fatal error report or a quiet end. Run alternates numbered initialization stages with the
 * steps of making, opening and showing the window, so the order of its calls is part of the
 * contract. Message loops can nest: a shared depth counter and one exit flag per depth decide
 * which loop ends. Queued actions run whenever no message is waiting, and a failure in one is
 * reported without stopping the rest. The toolkit reaches the application through a services
 * object installed while the application object lives.
 */
#include "lib/framework/HVF_Application.h"

#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_Debug.h"
#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_Help.h"
#include "lib/framework/HVF_HelpDialogBox.h"
#include "lib/framework/HVF_InstanceCount.h"
#include "lib/framework/HVF_Menu.h"
#include "lib/framework/HVF_MenuElements.h"
#include "lib/framework/HVF_Plugins.h"
#include "lib/framework/HVF_Tooltips.h"
#include "lib/framework/HVPU_PhysicalUnits.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_BorderGlyph.h"
#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_EdgeContainerGlyph.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_MessageHookGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_UncaughtException.h"
#include "lib/gui/HVF_WindowKinds.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Initialization.h"
#include "lib/core/HV_ScopeGuard.h"

#include <exception>
#include <memory>
#include <new>
#include <typeinfo>
#include <utility>

namespace {

// Passed to the Counted member of each HVFApplication. The constructor and IsValid both require it
// to be exactly 1.
uint16_t NumApplicationInstances = 0;
// Set only by a constructor that found itself to be the single instance, and cleared by that
// object's destructor; null at other times.
HVFApplication* TheApplication = nullptr;
// The report function that InstallErrorReporter replaced. Null stands for the built-in reporter,
// which RemoveErrorReporter brings back with a reset instead of a set.
HVReportErrorFunction ReportFunctionBeforeMainLoop = nullptr;

const char* const OutOfMemoryText =
    "Out Of Memory\n\nA request to the operating system for a block of memory failed.  There are several possible "
    "causes of this problem.\n\n- The paging file on your computer may not be large enough.  Try changing the "
    "virtual memory settings of your computer to increase the maximum paging file size.  Note: the paging file is "
    "also referred to as the swap file.\n\n- You have request that this program perform an operation that uses "
    "excessive memory.  Modify your request so that less memory is needed.\n\n- There may be a bug in this "
    "program.  Contact the program developers.";

// BugText("bad_cast") gives "bad_cast Exception Thrown", a blank line and then the advice to
// contact the developers.
HVString BugText(const char* ExceptionName)
{
    return HVString(ExceptionName) +
           " Exception Thrown\n\nThis is due to a bug in this program.  Contact the program developers.";
}

// The framework's stage callbacks come before the derived application's: help, then the help dialog's clean-up,
// then the plug-ins, then the physical units' defaults, then the tooltips' clean-up, then the debug keys. Registered
// once, however many application objects a test program makes.
void RegisterFrameworkStageCallbacks()
{
    static bool Registered = false;
    if (Registered)
        return;
    Registered = true;
    HVRegisterInitializationCallback(&HVF_Help_Stage);
    HVRegisterInitializationCallback(&HVF_HelpDialog_Stage);
    HVRegisterInitializationCallback(&HVF_PLUGIN_Stage);
    HVRegisterInitializationCallback(&HVPU_PhysicalUnitsStage);
    HVRegisterInitializationCallback(&HVFTooltipStage);
    HVRegisterInitializationCallback(&HVF_Debug_Stage);
}

// Both ends are included: PerformStages(0, 2) performs stages 0, 1 and 2 in that order. An
// exception from a stage leaves the later ones undone.
void PerformStages(int First, int Last)
{
    for (int Stage = First; Stage <= Last; ++Stage)
        HVPerformInitializationStage(Stage);
}

// While the main loop runs: log the report, then show it; the program goes on.
void ReportErrorWhileRunning(const HVException& E, ReportErrorLevelType Level)
{
    try
    {
        HVDebugLog << NewLine << NewLine << NewLine << "Error Occurred" << NewLine << "Name = '" << E.GetTitle()
                   << "'" << NewLine << "Description = '" << E.GetMessage() << "'" << NewLine << NewLine;
        // Flushed before the message box opens, so the entry is written even if the program ends
        // while the box is up.
        HVDebugLog.Flush();
    }
    catch (...)
    {
        // A log that cannot be written does not stop the report.
    }
    // An unknown level fails the assertion; should execution continue, it is shown with the icon
    // of an error, 3, since only rlWarning selects 2.
    const bool KnownLevel = Level == rlError or Level == rlWarning;
    HVAssertText(KnownLevel, "false");
    const int IconType = Level == rlWarning ? 2 : 3;
    // Showing the box can itself throw. A cancellation counts as the user having dismissed it;
    // with any other failure the message goes to HVFReportFatalError, so that it is not lost.
    try
    {
        HVFShowMessageBox(E.GetMessage(), E.GetTitle(), IconType, 0, false);
    }
    catch (const HVCancelCurrentOperationException&)
    {
    }
    catch (...)
    {
        HVFReportFatalError(E.GetMessage());
    }
}

// What the toolkit asks of the application, answered by the application and the framework's modules.
class ApplicationServices : public HVFApplicationServices
{
public:
    // Keeps a reference, not a copy. The application owns this object through its Services member,
    // so the reference stays valid for as long as the object exists.
    explicit ApplicationServices(HVFApplication& anApplication) : Application(anApplication) {}

    HVString GetApplicationName() override { return HVFApplicationMetrics::GetInstance()->GetApplicationName(); }
    HVString GetMainIconName() override { return HVFApplicationMetrics::GetInstance()->GetMainIconName(); }
    HVFWindow* GetMainWindow() override { return Application.GetMainWindow(); }
    EdgeContainerGlyph* GetEdgeContainerGlyph() override { return Application.GetEdgeContainerGlyph(); }
    void RunModalMessageLoop() override { Application.RunModalMessageLoop(); }
    void ExitMessageLoop() override { Application.ExitMessageLoop(); }
    // The toolkit can ask for these stages while the main window closes, and Run asks again after
    // the loop. The application's own flag makes the second request do nothing.
    void PerformMainWindowClosingStages() override { Application.PerformMainWindowClosingStages(); }
    void NoteMainWindowDestroyed() override { Application.NoteMainWindowDestroyed(); }
    bool RouteMenuCommand(unsigned long MenuID) override { return HVFRouteMenuCommand(MenuID); }
    void UpdateSubmenu(HMENU Menu) override { HVFUpdateSubmenu(Menu); }
    void InitMenu(HMENU Menu) override { HVFRefreshMenuBarAsItOpens(Menu); }
    void TrackTooltip(int X, int Y, TopLevelGlyph* TopLevel) override { HVFTrackTooltip(X, Y, TopLevel); }
    bool IsHelpAvailable() override { return HVF_Help_IsHelpAvailable(); }
    void ShowHelpTopics(HVReadOnlyIterator<HVF_Help_TopicType> Topics) override { HVF_Help_ShowTopics(Topics); }
    void ShowHelpContents() override { HVF_Help_ShowContents(); }
    int ShowMessageBox(const HVString& Message, const HVString& Title, int IconType, int InitiallySelectedButton,
                       bool ShowCancelButton) override
    {
        return HVFShowMessageBox(Message, Title, IconType, InitiallySelectedButton, ShowCancelButton);
    }
    int AskYesOrNo(const HVString& Message, const HVString& Title, int InitiallySelectedButton,
                   bool ShowCancelButton) override
    {
        return HVFAskYesOrNo(Message, Title, InitiallySelectedButton, ShowCancelButton);
    }
    void ShowErrorMessageBox(const HVString& Title, const HVString& Message, HVReadOnlyIterator<Glyph*> InvalidGlyphs,
                             int IconType, int InitiallySelectedButton) override
    {
        HVFShowErrorMessageBox(Title, Message, InvalidGlyphs, IconType, InitiallySelectedButton);
    }

private:
    HVFApplication& Application;
};

} // namespace

// ---- Life ---------------------------------------------------------------------------------------------------------

HVFApplication::HVFApplication()
    : Counted(NumApplicationInstances), Services(std::make_unique<ApplicationServices>(*this))
{
    // A second application object fails here and returns before it registers anything, so the
    // first one stays the registered application and its services stay installed.
    HVAssertText(NumApplicationInstances == 1, "NumApplicationInstances == 1");
    if (NumApplicationInstances != 1)
        return;
    TheApplication = this;
    // The services installed until now are kept, so that the destructor can put them back.
    PreviousServices = HVFInstallApplicationServices(Services.get());
    RegisterFrameworkStageCallbacks();
}

HVFApplication::~HVFApplication()
{
    // An object that never became the registered application has nothing to undo.
    if (TheApplication != this)
        return;
    TheApplication = nullptr;
    // Restores the earlier services only if this object's are still the current ones; a later
    // installation is left alone. It must happen in the destructor's body, because the Services
    // member is destroyed right after it and the toolkit would keep a dangling pointer.
    if (&HVFGetApplicationServices() == Services.get())
        HVFInstallApplicationServices(PreviousServices);
}

bool HVFApplication::IsValid() const
{
    return NumApplicationInstances == 1;
}

HVFApplication* HVFGetApplication()
{
    return TheApplication;
}

// ---- Run ----------------------------------------------------------------------------------------------------------

int HVFApplication::Run(int ShowCode)
{
    // The log is opened first so that the stages can already write to it. Nothing in this sequence
    // catches exceptions: a failure skips the remaining steps and goes to the caller.
    OpenLogFile();
    PerformStages(0, 2);
    CreateMainWindow();
    // Stage 3 runs when the window object and its glyph tree exist but the native window does not.
    // Stage 4 follows once the handle exists, still before the window is shown.
    HVPerformInitializationStage(3);
    OpenMainWindow();
    HVPerformInitializationStage(4);
    ShowMainWindow(ShowCode);
    // Stages 5 and 6 find the window on screen, but the main loop and its error reporter have not
    // started.
    PerformStages(5, 6);
    PrepareMainMessageLoop();
    RunMainMessageLoop();
    FinishMainMessageLoop();
    PrepareToTerminate();
    // A loop ended by a quit message that did not come from closing the main window has not run them yet; stage 9
    // needs them done.
    PerformMainWindowClosingStages();
    // The last stages run after the loop has ended and its error reporter has been removed.
    PerformStages(9, stDeinitializeDefinition);
    return GetExitCode();
}

void HVFApplication::OpenLogFile()
{
    // The log lies beside the program under the same name: an executable Draw.exe writes Draw.log.
    HVFileName LogFile = HVGetExecutableFileName();
    LogFile.SetExtension("log");
    HVOpenDebugLogFile(LogFile.GetAbsoluteName());
}

void HVFApplication::InstallErrorReporter()
{
    // Must be paired with RemoveErrorReporter. Calling it twice in a row would save
    // ReportErrorWhileRunning itself as the earlier function and lose the real one.
    ReportFunctionBeforeMainLoop = HVSetReportErrorFunction(&ReportErrorWhileRunning);
}

void HVFApplication::RemoveErrorReporter()
{
    if (ReportFunctionBeforeMainLoop)
        HVSetReportErrorFunction(ReportFunctionBeforeMainLoop);
    else
        HVResetReportErrorFunction();
    ReportFunctionBeforeMainLoop = nullptr;
}

// Does nothing here. Run calls it after the main loop is finished and before the closing stages
// are made up for.
void HVFApplication::PrepareToTerminate()
{
}

void HVFApplication::PrepareMainMessageLoop()
{
    InstallErrorReporter();
}

void HVFApplication::RunMainMessageLoop()
{
    // Empties the action queue before the first message is fetched, so actions queued during
    // start-up come before any waiting input.
    RunFirstIdleCycle();
    RunMessageLoop(nullptr);
}

void HVFApplication::RunFirstIdleCycle()
{
    HVFBeginActionQueueCycle();
    // Unlike RunIdleProcessing this does not look for messages between steps. A step that threw
    // still counts as true, so one failure does not leave the rest of the queue undone.
    while (PerformIdleStepReportingFailure())
    {
    }
}

void HVFApplication::FinishMainMessageLoop()
{
    RemoveErrorReporter();
}

int HVFApplication::GetExitCode()
{
    // The exit code here is 0 however the loop ended.
    HVAssertText(IsValid(), "IsValid()");
    return 0;
}

void HVFApplication::PerformMainWindowClosingStages()
{
    // Once, also when a first close failed after them and the user closes again.
    if (ClosingStagesPerformed)
        return;
    // Set before the stages run, so a call made from inside a stage, or after one has thrown, does
    // not start them again.
    ClosingStagesPerformed = true;
    PerformStages(7, 8);
}

// ---- Main window --------------------------------------------------------------------------------------------------

void HVFApplication::CreateMainWindow()
{
    HVAssertText(IsValid(), "IsValid()");
    // The tree is built from the inside out: client, edge container, border, message hook,
    // top-level glyph. Each step takes the previous glyph as its content.
    DefaultClient = CreateDefaultClientGlyph();
    Client = DefaultClient;
    Glyph* Edges = CreateEdgeContainerGlyph(Client);
    // If the creating method returns some other kind of glyph, the cast gives null and
    // EdgeContainer stays null, though the glyph still takes its place in the tree. HookGlyph is
    // treated the same way.
    EdgeContainer = dynamic_cast<EdgeContainerGlyph*>(Edges);
    Glyph* Border = CreateBorderGlyph(Edges);
    Glyph* Hooks = CreateMessageHookGlyph(Border);
    HookGlyph = dynamic_cast<MessageHookGlyph*>(Hooks);
    MainTopLevelGlyph = CreateMainTopLevelGlyph(Hooks);
    // A window that cannot be made deletes the tree it was given: nothing may point into it afterwards.
    const auto ForgetTreeOnFailure = HVOnUnwinding([this] { NoteMainWindowDestroyed(); });
    // Ownership of the whole tree passes to the window here. The glyph pointers kept by the
    // application do not own anything and must not be deleted through.
    MainWindow = CreateMainApplicationWindow(std::unique_ptr<TopLevelGlyph>(MainTopLevelGlyph));
}

void HVFApplication::OpenMainWindow()
{
    // The native window must exist before it can take the focus.
    CreateMainWindowHandle(MainWindow);
    FocusMainWindow(MainWindow);
}

void HVFApplication::ShowMainWindow(int ShowCode)
{
    // The title is set before the window is shown, so it never appears untitled. This works
    // because OpenMainWindow has already made the handle that ApplyTitle needs.
    SetDefaultMainWindowTitle();
    PrepareToShowMainWindow(MainWindow);
    ShowNativeWindow(MainWindow, ShowCode);
    NoteWindowShown(MainWindow);
}

Glyph* HVFApplication::CreateEdgeContainerGlyph(Glyph* aClient)
{
    return new EdgeContainerGlyph(aClient);
}

Glyph* HVFApplication::CreateBorderGlyph(Glyph* Content)
{
    const HVFPoint Separation = HVFGetSizeMetric(smPaneSeparation);
    // The border takes half the pane separation less one pixel on each axis: a separation of 8
    // gives 8 / 2 - 1 = 3.
    return new BorderGlyph(Content, HVString(), BorderGlyph::lpTopLeft, static_cast<int>(Separation.X / 2 - 1),
                           static_cast<int>(Separation.Y / 2 - 1), 0);
}

Glyph* HVFApplication::CreateMessageHookGlyph(Glyph* Content)
{
    return new MessageHookGlyph(Content);
}

TopLevelGlyph* HVFApplication::CreateMainTopLevelGlyph(Glyph* Content)
{
    return new MainApplicationTopLevelGlyph(Content);
}

HVFWindow* HVFApplication::CreateMainApplicationWindow(std::unique_ptr<TopLevelGlyph> TopLevel)
{
    return new HVFMainApplicationWindow(std::move(TopLevel));
}

void HVFApplication::CreateMainWindowHandle(HVFWindow* Window)
{
    // An empty rectangle: the window class's default position and size.
    Window->Create(HVFRectangle(0, 0, 0, 0));
}

void HVFApplication::FocusMainWindow(HVFWindow* Window)
{
    Window->SetFocus();
}

void HVFApplication::SetDefaultMainWindowTitle()
{
    // Only a title that was never set is replaced, by the application's name, a space and its
    // version text. A title given earlier through SetTitle is kept and merely applied.
    if (Title.IsNull())
    {
        HVFApplicationMetrics* Metrics = HVFApplicationMetrics::GetInstance();
        Title = Metrics->GetApplicationName() + " " + Metrics->GetVersionText();
    }
    ApplyTitle();
}

void HVFApplication::PrepareToShowMainWindow(HVFWindow* /*Window*/)
{
}

void HVFApplication::ShowNativeWindow(HVFWindow* Window, int ShowCode)
{
    Window->Show(ShowCode);
    Window->Update();
}

Glyph* HVFApplication::CreateDefaultClientGlyph()
{
    // A placeholder that fills the client's place until SetClient replaces it.
    return new NullDrawableGlyph;
}

void HVFApplication::SetClient(Glyph* aNewClient)
{
    // The client can be set once for each main window: the placeholder must still be there, and
    // this method uses it up. A second call fails the assertion and changes nothing.
    HVAssertText(DefaultClient != nullptr, "DefaultClient != NULL");
    HVAssertText(aNewClient != nullptr, "aNewClient != NULL");
    if (DefaultClient == nullptr or aNewClient == nullptr)
        return;
    if (Glyph* Parent = DefaultClient->GetParent())
    {
        // Read before the tree changes, because the placeholder's focus could no longer be
        // determined once it is deleted.
        const bool HadFocus = Parent->GetFocusChild() == DefaultClient;
        // Inserting before the placeholder and only then deleting it gives the new client the same
        // position among its siblings.
        Parent->InsertChildBefore(aNewClient, DefaultClient);
        if (HadFocus)
            Parent->SetFocusChild(aNewClient);
        Parent->DeleteChild(DefaultClient);
        // Without a native window there is nothing to lay out yet, so no request is made.
        if (MainWindow and MainWindow->GetWindowHandle())
            Parent->RequestRelayout();
    }
    else
        delete DefaultClient;
    // Cleared on both paths, since the placeholder has been deleted either way.
    DefaultClient = nullptr;
    Client = aNewClient;
}

void HVFApplication::WrapClient(Glyph* Container, int Mode)
{
    HVAssertText(Container, "G");
    HVAssertText(Client, "Client");
    // Mode 0 is the only one accepted; another value leaves the tree untouched.
    HVAssertText(Mode == 0, "false");
    if (Container == nullptr or Client == nullptr or Mode != 0)
        return;
    // The Client member is not changed: it goes on pointing to the inner glyph, not to the
    // container around it.
    Container->ContainExistingGlyph(Client);
    if (MainWindow and MainWindow->GetWindowHandle())
        Container->RequestRelayout();
}

void HVFApplication::NoteMainWindowDestroyed()
{
    // Only forgets the pointers and deletes nothing, as the tree belonged to the window.
    // Afterwards SetClient and WrapClient refuse to work, and titles are stored without being
    // applied.
    MainWindow = nullptr;
    MainTopLevelGlyph = nullptr;
    EdgeContainer = nullptr;
    HookGlyph = nullptr;
    DefaultClient = nullptr;
    Client = nullptr;
}

// ---- Title --------------------------------------------------------------------------------------------------------

HVString HVFApplication::GetFullTitle() const
{
    return TitlePrefix + Title + TitleSuffix;
}

void HVFApplication::SetTitle(const HVString& aTitle)
{
    // Stored even when there is no window yet; ShowMainWindow applies it later.
    Title = aTitle;
    ApplyTitle();
}

void HVFApplication::ApplyTitle()
{
    if (MainWindow and MainWindow->GetWindowHandle())
        MainWindow->SetTitle(GetFullTitle());
}

void HVFApplication::NoteWindowShown(HVFWindow* /*Window*/)
{
}

// ---- Message loops ------------------------------------------------------------------------------------------------

void HVFApplication::RunMessageLoop(HWND Filter)
{
    HVAssertText(IsValid(), "IsValid()");
    // The loop keeps its own depth in a local variable, because dispatching a message may run
    // another loop inside this one and change the shared counter. With the main loop at depth 1, a
    // dialog's loop runs at 2 and has its own flag.
    const int Level = ++NumberMessageLoopsActive;
    // An earlier loop at the same depth may have left its flag true, which would end this one at
    // once.
    ExitFlags[Level] = false;
    // The depth is restored also when an exception leaves the loop; otherwise later exit requests
    // would set the flag of a loop that is gone.
    const auto Leave = HVOnScopeExit([this] { --NumberMessageLoopsActive; });
    while (true)
    {
        RunIdleProcessing(Filter);
        // A deferred action may have ended the loop: the loop must not wait for input first.
        if (ExitFlags[Level])
            break;
        // False means that a quit message was fetched.
        if (not ProcessNextMessage(Filter))
            break;
        // The message just dispatched may have asked for the exit, for example a click on a
        // dialog's button.
        if (ExitFlags[Level])
            break;
    }
    HVAssertText(NumberMessageLoopsActive > 0, "NumberMessageLoopsActive > 0");
}

void HVFApplication::RunModalMessageLoop()
{
    // Loops started while this one ran must all have ended by the time it returns, so the depth
    // has to be back where it was.
    const int OldNumberMessageLoopsActive = NumberMessageLoopsActive;
    RunMessageLoop(nullptr);
    HVAssertText(OldNumberMessageLoopsActive == NumberMessageLoopsActive,
                 "OldNumberMessageLoopsActive == NumberMessageLoopsActive");
}

void HVFApplication::ExitMessageLoop()
{
    HVAssertText(NumberMessageLoopsActive > 0, "NumberMessageLoopsActive > 0");
    // Ends the innermost loop only, and not at once: the flag is looked at when the current
    // message or the run of idle steps has returned. At depth 2 it sets ExitFlags[2], and the loop
    // at depth 1 goes on.
    if (NumberMessageLoopsActive > 0)
        ExitFlags[NumberMessageLoopsActive] = true;
}

void HVFApplication::RunIdleProcessing(HWND Filter)
{
    MSG Message;
    // The message is only looked at, and stays queued for ProcessNextMessage. Checking before
    // every step lets a long queue of actions give way to input after at most one more action.
    while (not HVLOW_WINUSER::PeekMessageA(&Message, Filter, 0, 0, PM_NOREMOVE))
        if (not PerformIdleStepReportingFailure())
            return;
}

bool HVFApplication::PerformIdleStepReportingFailure()
{
    try
    {
        return PerformIdleStep();
    }
    catch (...)
    {
        // Reported, and the program goes on with the next step: the work queued after it must not wait for input
        // that may never come.
        HVFReportUncaughtException("RunIdleProcessing");
        // True means "try again", not "succeeded".
        return true;
    }
}

bool HVFApplication::PerformIdleStep()
{
    // The result tells the idle loops whether to go on: false ends them until the next round.
    return HVFRunNextQueuedAction();
}

bool HVFApplication::ProcessNextMessage(HWND Filter)
{
    MSG Message;
    // Waits until a message arrives. GetMessage gives zero only for WM_QUIT, which is what false
    // reports to the callers.
    if (not HVLOW_WINUSER::GetMessage(&Message, Filter, 0, 0))
        return false;
    // Must come before dispatching: it turns key presses into the character messages that text
    // input relies on.
    HVLOW_WINUSER::TranslateMessage(&Message);
    HVLOW_WINUSER::DispatchMessageA(&Message);
    return true;
}

namespace {

bool IsInput(UINT Message)
{
    // Commands count as input too, since menus and controls report the user's choices through
    // them. WM_LBUTTONDOWN and WM_CHAR fall in the ranges; WM_PAINT and WM_TIMER do not.
    return (Message >= WM_KEYFIRST and Message <= WM_KEYLAST) or
           (Message >= WM_MOUSEFIRST and Message <= WM_MOUSELAST) or
           (Message >= WM_NCMOUSEMOVE and Message <= WM_NCXBUTTONDBLCLK) or Message == WM_SYSCOMMAND or
           Message == WM_COMMAND;
}

} // namespace

bool HVFApplication::ProcessPendingMessages(HVFWindow* Window)
{
    // Without a window the filter is null, which takes in the messages of all windows of this
    // thread.
    return ProcessWaitingMessages(Window ? Window->GetWindowHandle() : nullptr, PendingInput::Process);
}

bool HVFApplication::ProcessPendingMessagesBeforeInput()
{
    // Lets painting, timers and the like catch up without acting on the user's keys and clicks;
    // these stay queued in their order.
    return ProcessWaitingMessages(nullptr, PendingInput::Leave);
}

void HVFApplication::ProcessPaintMessages()
{
    // A window that does not validate what it was asked to paint would be asked again at once: each window gets
    // its turns, and no more.
    constexpr int MostPaints = 64;
    // WM_PAINT stays pending until the window validates its update region, even with PM_REMOVE.
    // After 64 dispatches the method returns, whatever still waits to be painted.
    MSG Message;
    for (int Paint = 0; Paint < MostPaints and HVLOW_WINUSER::PeekMessageA(&Message, nullptr, WM_PAINT, WM_PAINT,
                                                                           PM_REMOVE);
         ++Paint)
        HVLOW_WINUSER::DispatchMessageA(&Message);
}

void HVFApplication::WaitForMessage(double Seconds)
{
    // Adding 0.5 rounds to the nearest millisecond: 0.0126 seconds is 12.6, and 13.1 is cut to 13.
    // Zero or a negative time becomes 0, which does not wait at all.
    const DWORD Milliseconds = Seconds > 0 ? static_cast<DWORD>(Seconds * 1000 + 0.5) : 0;
    // MWMO_INPUTAVAILABLE is needed because the idle loop has often peeked at messages already.
    // Without it the wait would ignore input that was seen but not removed. Nothing is dispatched
    // here.
    HVLOW_WINUSER::MsgWaitForMultipleObjectsEx(0, nullptr, Milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

bool HVFApplication::ProcessWaitingMessages(HWND Filter, PendingInput Input)
{
    // Queued actions run once, ahead of the messages; actions that those messages queue are left
    // for a later round.
    RunIdleProcessing(Filter);
    MSG Message;
    while (HVLOW_WINUSER::PeekMessageA(&Message, Filter, 0, 0, PM_NOREMOVE))
    {
        // Stops at the first input message, so whatever is queued behind it waits as well. The
        // result is still true, because nothing asked the program to quit.
        if (Input == PendingInput::Leave and IsInput(Message.message))
            break;
        // The peek has just found a message, so fetching it does not normally wait. False is
        // passed on only for a quit message.
        if (not ProcessNextMessage(Filter))
            return false;
    }
    return true;
}

// ---- Entry point --------------------------------------------------------------------------------------------------

int HVFRunApplication(HINSTANCE Instance, int ShowCode)
{
    HVLOW_WIN_SetProgramInstanceHandle(Instance);
    try
    {
        HVFApplication* Application = HVFGetApplication();
        HVAssertText(Application, "Application");
        // The application object must have been constructed before this call. Without one the
        // assertion fails and the exit code is 1.
        return Application ? Application->Run(ShowCode) : 1;
    }
    catch (const HVException& E)
    {
        HVFReportFatalError(E.GetMessage());
    }
    catch (const HVCancelCurrentOperationException&)
    {
        // A start-up that the user or the application cancelled ends quietly.
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        // Uses a ready-made literal, so this text needs no joining of strings while memory is
        // short.
        HVFReportFatalError(OutOfMemoryText);
    }
    catch (const std::bad_cast&)
    {
        HVFReportFatalError(BugText("bad_cast"));
    }
    catch (const std::bad_exception&)
    {
        HVFReportFatalError(BugText("bad_exception"));
    }
    catch (const std::bad_typeid&)
    {
        HVFReportFatalError(BugText("bad_typeid"));
    }
    catch (...)
    {
        // Standard exceptions without a handler of their own, such as std::runtime_error, also end
        // here, and their text is not shown.
        HVFReportFatalError("Unknown exception type thrown");
    }
}
