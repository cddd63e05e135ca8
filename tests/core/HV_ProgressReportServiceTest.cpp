/*
 * Drives the progress service with a clock moved by hand and a display that records its calls as
 * text, then compares the recorded lines with the expected ones. The fixture installs both before
 * a test and removes them afterwards. Tasks are scoped objects, and their beginning and end matter
 * as much as their steps: either can refresh the display, and the end of the last one leads to its
 * hiding. With an erase delay of 0 that happens at once; with 100 it waits for a timer, so those
 * tests also pump the message loop in real time.
 */
#include "lib/core/HV_ProgressReportService.h"

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_TextStreamParser.h"
#include "lib/core/HV_Timer.h"
#include "lib/core/HV_Win32.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The clock the service reads, moved by hand.
uint32_t Now = 0;
uint32_t ReadClock() { return Now; }

// Writes every call it receives as a line of text.
class RecordingDisplay : public HV_ProgressReportService_DisplayHook
{
public:
    std::vector<std::string> Calls;

    void Show(bool Determinate) override { Calls.push_back(Determinate ? "Show determinate" : "Show indeterminate"); }
    void Hide() override { Calls.push_back("Hide"); }
    void Update(const HV_ProgressReportService_Task& Task, bool Determinate, double Fraction) override
    {
        // Text past 199 characters would be cut off, so task names in these tests have to stay
        // short.
        char Text[200];
        std::snprintf(Text, sizeof Text, "Update %s %s %.2f", Task.GetName().GetChars(),
                      Determinate ? "determinate" : "indeterminate", Fraction);
        Calls.push_back(Text);
    }
};

using Calls = std::vector<std::string>;

class HVProgressReportTest : public ::testing::Test
{
protected:
    RecordingDisplay Display;

    void SetUp() override
    {
        // Now is shared by the tests and moved by them, so it is set back for each one.
        Now = 1000000;
        PreviousClock = HVSetTickCountFunction(&ReadClock);
        // Without a delay, Hide is already recorded when the block of the last task ends, and a
        // test can compare the calls right after it.
        HV_ProgressReportService_SetEraseDelay(0);
        HV_ProgressReportService_InstallDisplayHook(&Display);
    }
    void TearDown() override
    {
        // The display is a member of the fixture and must be removed before it is destroyed. A
        // test that has already removed its display makes this call run with none installed.
        HV_ProgressReportService_RemoveDisplayHook();
        HV_ProgressReportService_SetEraseDelay(100);
        HVSetTickCountFunction(PreviousClock);
    }

private:
    HVTickCountFunction PreviousClock = nullptr;
};

} // namespace

TEST(HVProgressReportWithoutDisplay, TasksAreMerelyCounters)
{
    auto* Outer = new HV_ProgressReportService_Task("Outer", 10);
    auto* Inner = new HV_ProgressReportService_Task("Inner", 0);
    Outer->Step();
    Outer->SetDone(7);
    Inner->SetTotal(3);
    // SetDone replaces the count rather than adding to it: Step made it 1, then it became 7.
    EXPECT_EQ(Outer->GetDone(), 7);
    EXPECT_EQ(Inner->GetTotal(), 3);
    delete Outer;   // out of order, which only a display would mind
    delete Inner;
}

TEST_F(HVProgressReportTest, ShortOutermostTaskNeverShowsTheDisplay)
{
    {
        HV_ProgressReportService_Task Task("Quick", 10);
        Now += 60;
        Task.SetDone(5);
        Now += 30;
        Task.SetDone(10);
    }
    // The last call comes 60 + 30 = 90 ms after the task began, too early for a first refresh. A
    // display that was not shown is not hidden either.
    EXPECT_EQ(Display.Calls, Calls{});
}

TEST_F(HVProgressReportTest, RefreshesAtMostEveryTenthOfASecond)
{
    {
        HV_ProgressReportService_Task Task("Compiling", 10);
        Now += 150;
        Task.SetDone(5);
        Now += 50;
        Task.Step();   // 50 ms after the last refresh: not yet
        Now += 60;
        Task.Step();
        Task.SetTotal(14);   // shown at the next refresh only
        Now += 101;
        // 101 ms after the refresh at 7 / 10, the count is still 7 but the total is now 14, which
        // gives 0.50.
        Task.SetDone(7);
    }
    EXPECT_EQ(Display.Calls, (Calls{"Show determinate", "Update Compiling determinate 0.50",
                                    "Update Compiling determinate 0.70", "Update Compiling determinate 0.50", "Hide"}));
}

// A loop inside a task that counts something else checks in: the display refreshes when due, with the task's count
// as it stands; with no task running a check-in does nothing.
TEST_F(HVProgressReportTest, ACheckInRefreshesWhenDueWithoutChangingTheCount)
{
    HV_ProgressReportService_CheckIn();
    {
        HV_ProgressReportService_Task Task("Laying out", 4);
        Task.Step();
        Now += 150;
        HV_ProgressReportService_CheckIn();
        Now += 50;
        HV_ProgressReportService_CheckIn();   // 50 ms after the last refresh: not yet
        Now += 60;
        HV_ProgressReportService_CheckIn();
        EXPECT_EQ(Task.GetDone(), 1);
    }
    Now += 200;
    HV_ProgressReportService_CheckIn();
    // The check-ins at 150 ms and 260 ms draw 1 / 4 = 0.25; the one between them is too early.
    // Those before and after the task add nothing, though 200 ms had passed before the last.
    EXPECT_EQ(Display.Calls, (Calls{"Show determinate", "Update Laying out determinate 0.25",
                                    "Update Laying out determinate 0.25", "Hide"}));
}

TEST_F(HVProgressReportTest, FractionIsClampedAndZeroForIndeterminateTasks)
{
    struct Case
    {
        int Total;
        int Done;
        const char* Expected;
    };
    // 25 / 10 is cut to 1 and -3 / 10 raised to 0. A total of zero or less makes the task
    // indeterminate, and its fraction stays 0 whatever the count.
    const Case Cases[] = {
        {10, 25, "Update Task determinate 1.00"},
        {10, -3, "Update Task determinate 0.00"},
        {4, 1, "Update Task determinate 0.25"},
        {0, 5, "Update Task indeterminate 0.00"},
        {-1, 5, "Update Task indeterminate 0.00"},
    };
    for (const Case& C : Cases)
    {
        Display.Calls.clear();
        {
            HV_ProgressReportService_Task Task("Task", C.Total);
            Now += 200;
            Task.SetDone(C.Done);
        }
        const char* Shown = C.Total > 0 ? "Show determinate" : "Show indeterminate";
        EXPECT_EQ(Display.Calls, (Calls{Shown, C.Expected, "Hide"})) << C.Total << " " << C.Done;
    }
}

TEST_F(HVProgressReportTest, DisplayShowsTheInnermostTaskThenTheOuterOneAgain)
{
    auto Outer = std::make_unique<HV_ProgressReportService_Task>("Loading", 4);
    Now += 150;
    {
        HV_ProgressReportService_Task Inner("Reading file", 0);   // refreshes at its beginning
        Now += 120;
        Inner.SetDone(30);
        Now += 120;
    }   // its end refreshes with the outer task
    Now += 20;
    Outer->Step();   // too soon after that refresh
    Now += 100;
    // Both steps count although the first drew nothing, so this one, 120 ms after the refresh at
    // Inner's end, shows 2 / 4 = 0.50.
    Outer->Step();
    Outer.reset();
    // Show appears once, with the mode of the task that was innermost then. The later change to a
    // determinate task reaches the display through Update alone.
    EXPECT_EQ(Display.Calls, (Calls{"Show indeterminate", "Update Reading file indeterminate 0.00",
                                    "Update Reading file indeterminate 0.00", "Update Loading determinate 0.00",
                                    "Update Loading determinate 0.50", "Hide"}));
}

TEST_F(HVProgressReportTest, ExceptionFromTheDisplayReachesTheCaller)
{
    class FailingDisplay : public RecordingDisplay
    {
    public:
        void Show(bool) override { throw HVException("Display failed", "The display could not be shown."); }
    } Failing;
    // The service takes one display at a time, so the fixture's own has to go first.
    HV_ProgressReportService_RemoveDisplayHook();
    HV_ProgressReportService_InstallDisplayHook(&Failing);
    {
        HV_ProgressReportService_Task Task("Task", 10);
        Now += 200;
        EXPECT_THROW(Task.SetDone(1), HVException);
        // The count changes before the refresh is tried, so the exception does not undo it.
        EXPECT_EQ(Task.GetDone(), 1);
    }
    // Failing is destroyed when the test body ends, before TearDown runs, so it must be removed
    // here.
    HV_ProgressReportService_RemoveDisplayHook();
}

TEST_F(HVProgressReportTest, SecondDisplayCannotBeInstalled)
{
    RecordingDisplay Other;
    EXPECT_EQ(FailedAssertion([&] { HV_ProgressReportService_InstallDisplayHook(&Other); }), "DisplayHook == NULL");
}

TEST_F(HVProgressReportTest, TextStreamParserReportsItsPositionAsATask)
{
    {
        HVAbstractTextStreamParser Parser(HVString('x', 1000), "", 0);
        // The clock stands still in this loop, so nothing is drawn. 250 of 1000 characters give
        // the 0.25 expected below.
        for (int i = 0; i < 250; ++i)
            Parser.Advance();
        Now += 150;
        Parser.UpdateProgress();
        // With a task of its own, Quiet would be the innermost one, and its UpdateProgress, 150 ms
        // later, would add a line to the calls.
        HVAbstractTextStreamParser Quiet("abc", "", HVAbstractTextStreamParser::NoProgressTask);
        Now += 150;
        Quiet.Advance();
        Quiet.UpdateProgress();
    }
    EXPECT_EQ(Display.Calls,
              (Calls{"Show determinate", "Update Reading internal data determinate 0.25", "Hide"}));
}

// The erase that follows the last task runs on a timer, inside the message loop.
class HVProgressReportDelayedEraseTest : public HVProgressReportTest
{
protected:
    void SetUp() override
    {
        // Timers are started before the service is set up and ended after it is torn down, so the
        // erase timer has them for its whole life.
        HVTimerStage(1);
        HVProgressReportTest::SetUp();
        // Must follow the base SetUp, which sets the delay to 0.
        HV_ProgressReportService_SetEraseDelay(100);
    }
    void TearDown() override
    {
        HVProgressReportTest::TearDown();
        HVTimerStage(11);
    }

    // Runs the message loop until the display has been hidden, or for Milliseconds of real time.
    void PumpForUpTo(DWORD Milliseconds)
    {
        // Real time, not Now. The unsigned difference stays right even when the tick count wraps
        // around to 0.
        const DWORD Start = GetTickCount();
        while (GetTickCount() - Start < Milliseconds and
               (Display.Calls.empty() or Display.Calls.back() != "Hide"))
        {
            MSG Message;
            // Peeking does not block, so the time limit holds when no message comes; an empty
            // queue is waited on for at most 10 ms at a time.
            if (PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&Message);
            else
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }

    // The 150 ms make Step show the display at 1 / 2 = 0.50. The task ends on return, which leaves
    // the erase pending.
    void RunShownTask(const char* Name)
    {
        HV_ProgressReportService_Task Task(Name, 2);
        Now += 150;
        Task.Step();
    }
};

TEST_F(HVProgressReportDelayedEraseTest, DisplayIsErasedOnlyAfterTheDelay)
{
    RunShownTask("First");
    EXPECT_EQ(HVTimer::CountTimers(), 1);
    EXPECT_EQ(Display.Calls.back(), "Update First determinate 0.50");
    PumpForUpTo(10000);
    EXPECT_EQ(Display.Calls.back(), "Hide");
    EXPECT_EQ(HVTimer::CountTimers(), 0);   // the erase timer deleted itself
}

TEST_F(HVProgressReportDelayedEraseTest, BackToBackOperationsKeepTheDisplayUp)
{
    RunShownTask("First");
    Now += 50;
    RunShownTask("Second");   // its beginning cancels the pending erase
    // One timer, not two: the erase left by the first task is gone and the second has started its
    // own.
    EXPECT_EQ(HVTimer::CountTimers(), 1);
    PumpForUpTo(10000);
    EXPECT_EQ(Display.Calls, (Calls{"Show determinate", "Update First determinate 0.50",
                                    "Update Second determinate 0.50", "Hide"}));
}

TEST_F(HVProgressReportDelayedEraseTest, StageNineDropsThePendingEraseWithoutHiding)
{
    RunShownTask("First");
    HV_ProgressReportServiceStage(9);
    EXPECT_EQ(HVTimer::CountTimers(), 0);
    // Three times the erase delay, so a timer still alive would have hidden the display by now.
    PumpForUpTo(300);
    EXPECT_EQ(Display.Calls.back(), "Update First determinate 0.50");
}
