// The application object without its stages: message loops and idle steps, the main window's chain and client,
// the title, and the error reporter of the main loop. Whole runs are in HVF_ApplicationRunTest.cpp.
#include "lib/framework/HVF_Application.h"

#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_EdgeContainerGlyph.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_NullContainerGlyph.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_WindowKinds.h"

#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"

#include "tests/core/FailedAssertion.h"
#include "tests/core/HVLOW_WIN_TestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class TestApplication : public HVFApplication
{
public:
    // Replaces the idle step when set.
    std::function<bool()> IdleStep;
    bool PerformIdleStep() override { return IdleStep ? IdleStep() : HVFApplication::PerformIdleStep(); }
};

// Runs a function as a deferred action. Deferred actions run in cycles that window messages begin, so queueing one
// also sends a message to a window of the library, as happens when a program queues work while handling input.
class Deferred
{
public:
    Deferred(std::function<void()> aBody, HWND CycleWindow) : Body(std::move(aBody))
    {
        HVFQueueCallbackAction(Functor0(this, &Deferred::Run));
        PostMessageA(CycleWindow, WM_NULL, 0, 0);
    }

private:
    void Run() { Body(); }
    std::function<void()> Body;
};

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HVFRefreshMetrics();
        HVFInitializeActionQueue();
        CycleWindow = new HVFTransientWindow(std::make_unique<TopLevelGlyph>(new NullDrawableGlyph));
        CycleWindow->Create(HVFRectangle(0, 0, 10, 10));
    }
    void TearDown() override
    {
        CycleWindow->Destroy();
        HVFFreeActionQueue();
        MSG Left;
        while (PeekMessageA(&Left, nullptr, 0, 0, PM_REMOVE))
        {
        }
    }

    static void DispatchWaitingMessages()
    {
        MSG Message;
        while (PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&Message);
    }

    // Queues the function; the object lives until the test ends.
    void Later(std::function<void()> Body)
    {
        Actions.push_back(std::make_unique<Deferred>(std::move(Body), CycleWindow->GetWindowHandle()));
    }

    // Registered for the test's time, so that no default metrics object comes to stay.
    HVFApplicationMetrics Metrics;
    TestApplication Application;
    HVFWindow* CycleWindow = nullptr;
    std::vector<std::unique_ptr<Deferred>> Actions;
    std::vector<std::string> Trace;
};

TEST_F(ApplicationTest, ExitMessageLoopEndsTheInnermostLoopOnly)
{
    Later([&] {
        Trace.push_back("outer " + std::to_string(Application.GetNumberMessageLoopsActive()));
        Later([&] {
            Trace.push_back("inner " + std::to_string(Application.GetNumberMessageLoopsActive()));
            Application.ExitMessageLoop();
        });
        Application.RunModalMessageLoop();
        Trace.push_back("back " + std::to_string(Application.GetNumberMessageLoopsActive()));
        Later([&] { Application.ExitMessageLoop(); });
    });
    Application.RunMessageLoop(nullptr);
    EXPECT_EQ(Trace, (std::vector<std::string>{"outer 1", "inner 2", "back 1"}));
    EXPECT_EQ(Application.GetNumberMessageLoopsActive(), 0);
}

TEST_F(ApplicationTest, AQuitMessageTakenInAModalLoopEndsThatLoopOnly)
{
    Later([&] {
        PostQuitMessage(0);
        Application.RunModalMessageLoop();
        Trace.push_back("modal loop ended at " + std::to_string(Application.GetNumberMessageLoopsActive()));
        Later([&] {
            Trace.push_back("outer loop still runs");
            PostQuitMessage(0);
        });
    });
    Application.RunMessageLoop(nullptr);
    EXPECT_EQ(Trace, (std::vector<std::string>{"modal loop ended at 1", "outer loop still runs"}));
    EXPECT_EQ(Application.GetNumberMessageLoopsActive(), 0);
}

TEST_F(ApplicationTest, ExitingWithNoLoopRunningFailsAnAssertion)
{
    EXPECT_EQ(FailedAssertion([&] { Application.ExitMessageLoop(); }), "NumberMessageLoopsActive > 0");
}

TEST_F(ApplicationTest, IdleStepsRunDeferredActionsOneAtATimeOnlyWhileNoMessageWaits)
{
    Later([this] {
        Trace.push_back("action 1");
        PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
    });
    Later([this] { Trace.push_back("action 2"); });
    Later([this] { Trace.push_back("action 3"); });
    Application.RunIdleProcessing(nullptr);
    EXPECT_TRUE(Trace.empty());

    // The first action leaves a message waiting: the idle steps stop after it.
    DispatchWaitingMessages();
    Application.RunIdleProcessing(nullptr);
    EXPECT_EQ(Trace, std::vector<std::string>{"action 1"});
    DispatchWaitingMessages();
    Application.RunIdleProcessing(nullptr);
    EXPECT_EQ(Trace, (std::vector<std::string>{"action 1", "action 2", "action 3"}));
}

// What a closed box processes: the messages waiting before the user's next input, not that input nor what follows
// it, which wait for the loop of the command that opened the box.
TEST_F(ApplicationTest, ProcessingBeforeInputStopsAtTheFirstInputMessage)
{
    const HWND Window = CycleWindow->GetWindowHandle();
    for (const UINT Input : {WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN, WM_SYSCOMMAND, WM_COMMAND})
    {
        PostMessageA(Window, WM_USER, 0, 0);
        PostMessageA(Window, Input, 0, 0);
        PostMessageA(Window, WM_USER + 1, 0, 0);
        EXPECT_TRUE(Application.ProcessPendingMessagesBeforeInput());
        std::vector<UINT> Left;
        MSG Message;
        while (PeekMessageA(&Message, Window, 0, 0, PM_REMOVE))
            Left.push_back(Message.message);
        EXPECT_EQ(Left, (std::vector<UINT>{Input, WM_USER + 1})) << Input;
    }
}

// The window's own pump, as a progress box runs it: every message waiting for the window, input included; what
// waits for no window stays for the loop.
TEST_F(ApplicationTest, ProcessingPendingMessagesTakesTheWindowsInputToo)
{
    const HWND Window = CycleWindow->GetWindowHandle();
    PostMessageA(Window, WM_USER, 0, 0);
    PostMessageA(Window, WM_KEYDOWN, 0, 0);
    PostMessageA(Window, WM_USER + 1, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 2, 0, 0);
    EXPECT_TRUE(Application.ProcessPendingMessages(CycleWindow));
    MSG Message;
    EXPECT_FALSE(PeekMessageA(&Message, Window, 0, 0, PM_NOREMOVE)) << Message.message;
    EXPECT_TRUE(PeekMessageA(&Message, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
}

TEST_F(ApplicationTest, AnExceptionEscapingAnIdleStepIsReportedAndTheLoopGoesOn)
{
    struct Reports
    {
        static void Record(const HVException& E, ReportErrorLevelType) { Titles().push_back(E.GetTitle().GetChars()); }
        static std::vector<std::string>& Titles()
        {
            static std::vector<std::string> List;
            return List;
        }
    };
    const HVReportErrorFunction Previous = HVSetReportErrorFunction(&Reports::Record);
    Reports::Titles().clear();
    bool Failed = false;
    Application.IdleStep = [&]() -> bool {
        if (Failed)
            return Application.HVFApplication::PerformIdleStep();
        Failed = true;
        throw HVException("Idle failure", "An idle step failed.");
    };
    // The action queued behind the failing step still runs, with no further input.
    Later([&] { Application.ExitMessageLoop(); });
    Application.RunMessageLoop(nullptr);
    HVSetReportErrorFunction(Previous);
    EXPECT_EQ(Reports::Titles(), std::vector<std::string>{"Idle failure"});
}

TEST_F(ApplicationTest, ASecondApplicationObjectFailsAnAssertion)
{
    EXPECT_EQ(FailedAssertion([] { TestApplication Second; }), "NumApplicationInstances == 1");
    EXPECT_TRUE(Application.IsValid());
    EXPECT_EQ(HVFGetApplication(), &Application);
}

TEST_F(ApplicationTest, TheClientReplacesThePlaceholderOnceAndWrapsGoInsideEachOther)
{
    Application.CreateMainWindow();
    Glyph* Placeholder = Application.GetClient();
    ASSERT_NE(dynamic_cast<NullDrawableGlyph*>(Placeholder), nullptr);
    EdgeContainerGlyph* Edges = Application.GetEdgeContainerGlyph();
    ASSERT_NE(Edges, nullptr);
    EXPECT_EQ(Placeholder->GetParent(), Edges);
    EXPECT_EQ(Edges->GetFocusChild(), Placeholder);

    auto* Client = new NullDrawableGlyph;
    Application.SetClient(Client);
    EXPECT_EQ(Application.GetClient(), Client);
    EXPECT_EQ(Client->GetParent(), Edges);
    EXPECT_EQ(Edges->GetFocusChild(), Client);
    EXPECT_EQ(Edges->CountNumberOfChildren(), 1);
    auto* Late = new NullDrawableGlyph;
    EXPECT_EQ(FailedAssertion([&] { Application.SetClient(Late); }), "DefaultClient != NULL");
    delete Late;

    auto* Outer = new NullContainerGlyph;
    auto* Inner = new NullContainerGlyph;
    Application.WrapClient(Outer, 0);
    Application.WrapClient(Inner, 0);
    EXPECT_EQ(Outer->GetParent(), Edges);
    EXPECT_EQ(Inner->GetParent(), Outer);
    EXPECT_EQ(Client->GetParent(), Inner);
    EXPECT_EQ(Application.GetClient(), Client);
    auto* Unused = new NullContainerGlyph;
    EXPECT_EQ(FailedAssertion([&] { Application.WrapClient(Unused, 1); }), "false");
    delete Unused;

    // The window object owns the tree.
    delete Application.GetMainWindow();
}

TEST_F(ApplicationTest, TheTitleIsTheApplicationsNameAndVersionUnlessOneWasSet)
{
    SKIP_WITHOUT_DISPLAY();
    char Text[128] = "";
    Application.CreateMainWindow();
    Application.OpenMainWindow();
    const HWND Window = Application.GetMainWindow()->GetWindowHandle();
    Application.SetDefaultMainWindowTitle();
    GetWindowTextA(Window, Text, sizeof Text);
    EXPECT_STREQ(Text, "Generic Application 1.0");

    Application.SetTitle("Plant Study");
    Application.SetDefaultMainWindowTitle();
    GetWindowTextA(Window, Text, sizeof Text);
    EXPECT_STREQ(Text, "Plant Study");

    Application.GetMainWindow()->Destroy();
    EXPECT_EQ(Application.GetMainWindow(), nullptr);
    EXPECT_EQ(Application.GetClient(), nullptr);
}

TEST_F(ApplicationTest, WhileTheMainLoopRunsAReportedErrorIsLoggedAndTheProgramGoesOn)
{
    HVFSetUnattendedMode(true);
    HVLOW_DebugLogCapture Log;
    const HVReportErrorFunction Before = HVSetReportErrorFunction(&HVLogReport);
    Application.PrepareMainMessageLoop();
    HVReportError(HVException("Analysis failed", "The action could not run."), rlWarning);
    Application.FinishMainMessageLoop();
    // The report function of before is back.
    EXPECT_EQ(HVSetReportErrorFunction(Before), &HVLogReport);
    HVFSetUnattendedMode(false);
    const std::string Text = Log.Finish();
    EXPECT_NE(Text.find("\n\n\nError Occurred\nName = 'Analysis failed'\nDescription = 'The action could not run.'\n\n"),
              std::string::npos)
        << Text;
    // Unattended, the box goes to the log too.
    EXPECT_NE(Text.find("*****  WARNING *****\n\nAnalysis failed\n\nThe action could not run."), std::string::npos);
}

} // namespace
