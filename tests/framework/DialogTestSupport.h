// Helpers of the dialog tests. A modal dialog runs its own loop inside Open, so a test plays the user's part with a
// script of steps queued before it opens: each step runs as a deferred action of the innermost loop once the input
// the step before posted has been handled, and may check what it sees and post more input - keys, characters and
// clicks go straight to the window of the dialog on top, as the system would deliver them. Nothing depends on the
// real pointer or on which window the system activates, since other programs share the display.
#pragma once

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_DialogBox.h"

#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"
#include "lib/gui/HVF_WindowKinds.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Timer.h"

#include "tests/controls/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class DialogTestApplication : public HVFApplication
{
};

// A window of the program that is not a dialog, at the rectangle, with the content (nothing by default).
inline HVFWindow* OpenPlainWindow(const HVFRectangle& Placement, Glyph* Content = new NullDrawableGlyph)
{
    auto* Window = new TestWindow(std::make_unique<TopLevelGlyph>(Content));
    Window->Create(Placement);
    return Window;
}

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        HVFRefreshMetrics();
        HVFInitializeActionQueue();
        // The carets of text fields blink on timers.
        HVTimerStage(1);
        CycleWindow = new HVFTransientWindow(std::make_unique<TopLevelGlyph>(new NullDrawableGlyph));
        CycleWindow->Create(HVFRectangle(0, 0, 10, 10));
        CycleHandle = CycleWindow->GetWindowHandle();
        // Only a broken test gets here: the dialogs still open are cancelled one by one, so that the run ends.
        Watchdog = SetTimer(nullptr, 0, WatchdogMilliseconds, &CancelOpenDialogs);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        KillTimer(nullptr, Watchdog);
        EXPECT_FALSE(WatchdogFired) << "a dialog was left open and had to be cancelled";
        WatchdogFired = false;
        HoldKeys(HeldKeys());
        if (IsWindow(CycleHandle))
            CycleWindow->Destroy();
        HVFFreeActionQueue();
        HVTimerStage(11);
        MSG Left;
        while (PeekMessageA(&Left, nullptr, 0, 0, PM_REMOVE))
            if (Left.message != WM_QUIT)
                DispatchMessageA(&Left);
    }

    // ---- The script ----

    // Queues the steps; the first runs at the next idle step of a loop.
    void Play(std::vector<std::function<void()>> Steps)
    {
        for (auto& Step : Steps)
            Pending.push_back(std::move(Step));
        QueueNextStep();
    }
    // Opens the dialog with the steps playing; true when it ended cancelled. Every step must have run.
    bool OpenPlaying(HVFDialogBox& Dialog, std::vector<std::function<void()>> Steps)
    {
        Play(std::move(Steps));
        bool Cancelled = false;
        try
        {
            Dialog.Open();
        }
        catch (const HVCancelCurrentOperationException&)
        {
            Cancelled = true;
        }
        EXPECT_TRUE(Pending.empty()) << Pending.size() << " steps did not run";
        return Cancelled;
    }
    bool StepsDone() const { return Pending.empty(); }

    // ---- The dialogs on screen ----

    // The dialog whose window is the newest.
    static HVFDialogBox* TopDialog()
    {
        for (HVReadOnlyIterator<HVFWindow*> W = HVFGetWindowIterator(); W.IsValid(); W.Advance())
            if (HVFDialogBox* Dialog = HVFDialogBox::GetDialogOfWindow(*W))
                return Dialog;
        return nullptr;
    }
    static HWND TopHandle()
    {
        HVFDialogBox* Dialog = TopDialog();
        return Dialog and Dialog->GetWindow() ? Dialog->GetWindow()->GetWindowHandle() : nullptr;
    }
    // The end of the top dialog's focus path.
    static Glyph* Focused()
    {
        Glyph* G = TopDialog()->GetTopLevelGlyph();
        while (G->GetFocusChild())
            G = G->GetFocusChild();
        return G;
    }
    // The first text button of the top dialog with the caption, or null.
    static StandardTextButtonGlyph* Button(const char* Caption)
    {
        HVFDialogBox* Dialog = TopDialog();
        return Dialog ? FindButton(Dialog->GetContentGlyph(), Caption) : nullptr;
    }
    static StandardTextButtonGlyph* FindButton(Glyph* G, const char* Caption)
    {
        if (auto* Text = dynamic_cast<StandardTextButtonGlyph*>(G); Text and Text->GetText() == Caption)
            return Text;
        for (Glyph* Child = G->GetFirstChild(); Child; Child = Child->GetNextSibling())
            if (StandardTextButtonGlyph* Found = FindButton(Child, Caption))
                return Found;
        return nullptr;
    }

    // ---- Input to the top dialog ----
    //
    // The modifiers a step holds last are held while all of the step's input is handled: input that needs
    // different modifiers goes in steps of its own.

    // A key as the system delivers it; the loop's translation adds the character a key-down gives.
    static void Key(UINT VirtualKey, const HeldKeys& Keys = HeldKeys())
    {
        HoldKeys(Keys);
        const bool System = Keys.Alt and not Keys.Control;
        PostMessageA(TopHandle(), System ? WM_SYSKEYDOWN : WM_KEYDOWN, VirtualKey, 1);
        PostMessageA(TopHandle(), System ? WM_SYSKEYUP : WM_KEYUP, VirtualKey, 0xC0000001);
    }
    // Characters as typing them delivers them; with Alt held, as system characters.
    static void Type(const std::string& Text, const HeldKeys& Keys = HeldKeys())
    {
        HoldKeys(Keys);
        for (char Ch : Text)
            PostMessageA(TopHandle(), Keys.Alt ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(Ch), 1);
    }
    // A press and release of the left button in the middle of the glyph.
    static void Click(const Glyph* G)
    {
        const HVFRectangle& Box = G->GetBoundingBox();
        const LPARAM Point = MAKELPARAM(Box.Origin.X + Box.Extent.X / 2, Box.Origin.Y + Box.Extent.Y / 2);
        PostMessageA(TopHandle(), WM_LBUTTONDOWN, MK_LBUTTON, Point);
        PostMessageA(TopHandle(), WM_LBUTTONUP, 0, Point);
    }
    // The window's close button, or Alt+F4.
    static void CloseTop() { PostMessageA(TopHandle(), WM_CLOSE, 0, 0); }

    // Registered for the test's time, so that no default metrics object comes to stay.
    HVFApplicationMetrics Metrics;
    DialogTestApplication Application;
    HVFWindow* CycleWindow = nullptr;
    HWND CycleHandle = nullptr;

private:
    static constexpr UINT WatchdogMilliseconds = 30000;

    void QueueNextStep()
    {
        if (Pending.empty())
            return;
        HVFQueueCallbackAction(Functor0(this, &DialogTest::RunNextStep));
        // Deferred actions run in cycles that window messages begin.
        PostMessageA(CycleHandle, WM_NULL, 0, 0);
    }
    void RunNextStep()
    {
        HoldKeys(HeldKeys());
        std::function<void()> Step = std::move(Pending.front());
        Pending.pop_front();
        // Queued first: a step that opens a modal dialog plays the next steps inside it.
        QueueNextStep();
        Step();
    }
    // Cancels the dialog on top, whose loop is the innermost; the next one goes at the next firing.
    static void CALLBACK CancelOpenDialogs(HWND, UINT, UINT_PTR, DWORD)
    {
        if (HWND Top = TopHandle())
        {
            WatchdogFired = true;
            PostMessageA(Top, WM_CLOSE, 0, 0);
        }
    }

    std::deque<std::function<void()>> Pending;
    UINT_PTR Watchdog = 0;
    static inline bool WatchdogFired = false;
};
