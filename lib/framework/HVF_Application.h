// HVFApplication: the one object that owns the run of the program. The Windows entry point hands control to it; it
// drives the thirteen initialization stages, builds the main window's glyph chain and pumps Windows messages in a
// main loop, inside which dialogs, drags and wizards run nested loops, each with its own exit flag. Whenever the
// input queue is empty a loop runs queued deferred actions, one per idle step, looking at the queue again between
// two of them. While the main loop runs, errors reported through HVReportError are logged and shown in a message
// box, and the program goes on.
//
// The framework never builds an application of its own: a program derives from HVFApplication and defines exactly
// one static object of its class. Everything else start-up needs is hooked into the stages by other modules,
// mostly through plug-ins (HVF_Plugins.h). Every step of Run and of the loops is a virtual operation called through
// the object, so an override takes effect everywhere.
//
// The main window's glyph chain, from the window inwards: the main application window, its top-level glyph, a
// message hook glyph, a border of one pixel, an edge container into which bars dock, and the client - at first a
// placeholder that SetClient replaces once.
#pragma once

#include "lib/framework/HVF_InstanceCount.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <memory>

class EdgeContainerGlyph;
class Glyph;
class HVFApplicationServices;
class HVFWindow;
class MessageHookGlyph;
class TopLevelGlyph;

class HVFApplication
{
public:
    // Registers the one application ("NumApplicationInstances == 1"), installs its services for the toolkit and,
    // the first time, the framework's stage callbacks, so that they come before any the derived class registers.
    HVFApplication();
    HVFApplication(const HVFApplication&) = delete;
    HVFApplication& operator=(const HVFApplication&) = delete;
    virtual ~HVFApplication();

    // ---- Virtual operations ----

    // The start-up and shut-down sequence; the exit code.
    virtual int Run(int ShowCode);
    // The debug log goes to the executable's path with the extension "log".
    virtual void OpenLogFile();
    // While the main loop runs, reported errors are logged and shown in a box; removing puts the report function
    // of before back.
    virtual void InstallErrorReporter();
    virtual void RemoveErrorReporter();
    // Builds the glyph chain and the window object through the factory operations below ("IsValid()").
    virtual void CreateMainWindow();
    // Creates the native window and gives it the keyboard focus.
    virtual void OpenMainWindow();
    // Sets the default title, shows the window and notes it shown.
    virtual void ShowMainWindow(int ShowCode);
    virtual Glyph* CreateEdgeContainerGlyph(Glyph* Client);
    // No frame and an inner margin of half the pane separation less one on each axis.
    virtual Glyph* CreateBorderGlyph(Glyph* Content);
    virtual Glyph* CreateMessageHookGlyph(Glyph* Content);
    virtual TopLevelGlyph* CreateMainTopLevelGlyph(Glyph* Content);
    virtual HVFWindow* CreateMainApplicationWindow(std::unique_ptr<TopLevelGlyph> TopLevel);
    // Creates the native window at the window class's default position and size.
    virtual void CreateMainWindowHandle(HVFWindow* Window);
    virtual void FocusMainWindow(HVFWindow* Window);
    // Keeps a title already set; otherwise the application's name and version text.
    virtual void SetDefaultMainWindowTitle();
    virtual void PrepareToShowMainWindow(HVFWindow* Window);
    virtual void ShowNativeWindow(HVFWindow* Window, int ShowCode);
    // After the main loop, before stage 9.
    virtual void PrepareToTerminate();
    virtual void PrepareMainMessageLoop();
    // The first idle cycle, then the main loop level.
    virtual void RunMainMessageLoop();
    // One loop level: idle processing, then the next message, until the level's exit flag is set or the quit
    // message is taken. Filter null pumps every window's messages.
    virtual void RunMessageLoop(HWND Filter);
    virtual void FinishMainMessageLoop();
    virtual int GetExitCode();
    // Idle steps while no message for the filter is waiting and work remains. An exception escaping a step is
    // reported, and the steps go on.
    virtual void RunIdleProcessing(HWND Filter);
    // Runs the next queued deferred action; true while work remains.
    virtual bool PerformIdleStep();
    // Takes and dispatches the next message for the filter, waiting for one; false for the quit message.
    virtual bool ProcessNextMessage(HWND Filter);
    // Idle processing once, then every message already waiting for the window (null: all windows); false as soon
    // as the quit message was taken.
    virtual bool ProcessPendingMessages(HVFWindow* Window);
    // The same for every window, up to the first input (keys, mouse, menu and window commands), which stays
    // waiting: after a box closed, the windows beneath repaint, while what the user typed meanwhile runs only once
    // the command that opened the box has acted on its answer.
    virtual bool ProcessPendingMessagesBeforeInput();
    // Repaints every window of the program whose picture is out of date and takes no other message: work that
    // runs long on this thread keeps its windows drawn, and nothing of the user's or of the idle steps runs inside it.
    void ProcessPaintMessages();
    // Waits until a message is waiting for this thread or Seconds have passed, leaving the processor to others.
    static void WaitForMessage(double Seconds);
    virtual Glyph* CreateDefaultClientGlyph();

    // ---- The main window ----

    // Null until CreateMainWindow and again once the native window is destroyed.
    HVFWindow* GetMainWindow() const { return MainWindow; }
    TopLevelGlyph* GetMainTopLevelGlyph() const { return MainTopLevelGlyph; }
    EdgeContainerGlyph* GetEdgeContainerGlyph() const { return EdgeContainer; }
    MessageHookGlyph* GetMessageHookGlyph() const { return HookGlyph; }
    Glyph* GetClient() const { return Client; }
    // Puts the new client in the placeholder's place (with the focus when the placeholder had it) and deletes the
    // placeholder: once only ("DefaultClient != NULL", "aNewClient != NULL").
    void SetClient(Glyph* aNewClient);
    // The container takes the client's place and adopts it; the client stays the client, so a second wrap goes
    // inside the first. Mode 0 is the only mode.
    void WrapClient(Glyph* Container, int Mode);
    // The window procedure's news that the main native window is being destroyed: the chain's glyphs go with it.
    void NoteMainWindowDestroyed();

    // ---- Loops ----

    // A nested loop for a modal dialog or drag; the nesting depth must be back as it was afterwards.
    void RunModalMessageLoop();
    // Ends the innermost running loop once the message being processed has been dealt with
    // ("NumberMessageLoopsActive > 0").
    void ExitMessageLoop();
    int GetNumberMessageLoopsActive() const { return NumberMessageLoopsActive; }

    // ---- Title ----

    HVString GetFullTitle() const;
    void SetTitle(const HVString& aTitle);
    // Sets the main window's text to the full title when the window exists.
    void ApplyTitle();

    // Called after the main window and after each dialog window is shown; does nothing.
    void NoteWindowShown(HVFWindow* Window);
    // Stages 7 and 8, once: the main window's top-level glyph runs them when the window closes, before it is
    // destroyed.
    void PerformMainWindowClosingStages();
    // Exactly one application object exists.
    bool IsValid() const;

private:
    // Whether the pending messages taken include the user's input or stop at the first of it, which stays waiting.
    enum class PendingInput
    {
        Process,
        Leave
    };
    // The two pending-message operations' common loop: idle processing once, then the messages waiting for the
    // filter; false as soon as the quit message was taken.
    bool ProcessWaitingMessages(HWND Filter, PendingInput Input);
    // What start-up queued for the main loop runs whole before the loop takes its first message, whatever input is
    // waiting already: keys typed and menus opened while the program started reach what start-up opened (the
    // workbench's first view), and what they open lies above it.
    void RunFirstIdleCycle();
    // PerformIdleStep; an exception escaping it is reported, and the steps go on (true).
    bool PerformIdleStepReportingFailure();

    HVFInstanceCount Counted;
    HVFWindow* MainWindow = nullptr;
    TopLevelGlyph* MainTopLevelGlyph = nullptr;
    EdgeContainerGlyph* EdgeContainer = nullptr;
    Glyph* DefaultClient = nullptr;
    Glyph* Client = nullptr;
    MessageHookGlyph* HookGlyph = nullptr;
    HVString TitlePrefix;
    HVString Title;
    HVString TitleSuffix;
    HVAutosizeArray<bool> ExitFlags;
    int NumberMessageLoopsActive = 0;
    bool ClosingStagesPerformed = false;
    std::unique_ptr<HVFApplicationServices> Services;
    HVFApplicationServices* PreviousServices = nullptr;
};

// The one application object, or null when none exists.
HVFApplication* HVFGetApplication();

// The entry point's work: records the instance handle, runs the application and turns whatever escapes into the
// exit code - 0 for a cancellation, a fatal-error report (exit code 1) for anything else. WinMain calls it.
int HVFRunApplication(HINSTANCE Instance, int ShowCode);
