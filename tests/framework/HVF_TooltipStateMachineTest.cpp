/*
 * Drives the tooltip state machine directly, with no window and no running clock: a test calls the
 * machine's event methods and reads back the effects it asked for as text. Each event passes
 * through the machine into a recorder, which keeps a log and three flags for what is alive at the
 * moment. Expected logs are compared as whole strings, so the order of effects matters as much as
 * their presence. The message filter is tested apart from the machine, as a plain function.
 */
#include "lib/framework/HVF_TooltipStateMachine.h"

#include "tests/core/FailedAssertion.h"

#include "lib/core/HV_Win32.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

constexpr int GraceDelay = 500;

// Records the effects in order and checks the bookkeeping the manager keeps: one timer, one hook, one window.
class RecordedEffects : public HVFTooltipEffects
{
public:
    void StartTimer(int Milliseconds) override
    {
        // Checked before the flag is set, so a second start without a delete between them fails. A
        // restart therefore has to log "no timer; timer 500; ".
        EXPECT_FALSE(TimerRunning);
        TimerRunning = true;
        Log += "timer " + std::to_string(Milliseconds) + "; ";
    }
    void DeleteTimer() override
    {
        EXPECT_TRUE(TimerRunning);
        TimerRunning = false;
        Log += "no timer; ";
    }
    void InstallHook() override
    {
        EXPECT_FALSE(HookInstalled);
        HookInstalled = true;
        Log += "hook; ";
    }
    void RemoveHook() override
    {
        EXPECT_TRUE(HookInstalled);
        HookInstalled = false;
        Log += "no hook; ";
    }
    void ShowTooltip() override
    {
        EXPECT_FALSE(Shown);
        Shown = true;
        Log += "show; ";
    }
    void HideTooltip() override
    {
        EXPECT_TRUE(Shown);
        Shown = false;
        Log += "hide; ";
    }

    // The log since the last call.
    std::string Take()
    {
        std::string Taken = Log;
        // Only the text starts afresh. The flags carry on, so a double start or double hide is
        // caught across several calls of Take.
        Log.clear();
        return Taken;
    }

    bool TimerRunning = false;
    bool HookInstalled = false;
    bool Shown = false;

private:
    std::string Log;
};

class TooltipStateMachineTest : public ::testing::Test
{
protected:
    // Timer, hook and window exist exactly in the states that own them.
    void ExpectResourcesMatchState()
    {
        // Waiting owns timer and hook, grace the timer alone, showing the hook and the window.
        // Idle and dismissed own nothing.
        const HVFTooltipState State = Machine.GetState();
        EXPECT_EQ(Effects.TimerRunning, State == tsWaiting or State == tsGrace);
        EXPECT_EQ(Effects.HookInstalled, State == tsWaiting or State == tsShowing);
        EXPECT_EQ(Effects.Shown, State == tsShowing);
    }

    // Rests over a target until its tooltip shows.
    void ShowOne(int Delay)
    {
        // Needs a state in which a new answer starts a wait, such as idle. From grace the tooltip
        // would show at once, and the timer event after it would fail an assertion.
        Machine.NewAnswer(Delay);
        Machine.TimerFired(true);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(Machine.GetState(), tsShowing);
        Effects.Take();
    }

    // Must stay declared before Machine: members are built in this order, and Machine's
    // initializer takes the recorder.
    RecordedEffects Effects;
    HVFTooltipStateMachine Machine{Effects, GraceDelay};
};

TEST_F(TooltipStateMachineTest, RestingOverATargetInTheActiveWindowShowsItsTooltip)
{
    Machine.NewAnswer(500);
    EXPECT_EQ(Effects.Take(), "timer 500; hook; ");
    EXPECT_EQ(Machine.GetState(), tsWaiting);
    Machine.TimerFired(true);
    EXPECT_EQ(Effects.Take(), "no timer; show; ");
    EXPECT_EQ(Machine.GetState(), tsShowing);
    ExpectResourcesMatchState();
}

TEST_F(TooltipStateMachineTest, MovingOverATargetRestartsTheWait)
{
    Machine.NewAnswer(500);
    // Each further move deletes the timer and starts it anew, while the hook stays installed and
    // so is logged once.
    Machine.SameAnswer(500);
    Machine.SameAnswer(500);
    EXPECT_EQ(Effects.Take(), "timer 500; hook; no timer; timer 500; no timer; timer 500; ");
    EXPECT_EQ(Machine.GetState(), tsWaiting);
    // Another target while waiting restarts with that target's delay.
    Machine.NewAnswer(100);
    EXPECT_EQ(Effects.Take(), "no timer; timer 100; ");
    ExpectResourcesMatchState();
}

TEST_F(TooltipStateMachineTest, AnInactiveWindowGetsNoTooltipUntilThePointerComesBack)
{
    Machine.NewAnswer(500);
    // False says the window is not active: the wait ends, timer and hook are released and nothing
    // shows.
    Machine.TimerFired(false);
    EXPECT_EQ(Effects.Take(), "timer 500; hook; no timer; no hook; ");
    EXPECT_EQ(Machine.GetState(), tsDismissed);
    Machine.SameAnswer(500);
    EXPECT_EQ(Effects.Take(), "");
    // Leaving the target and coming back starts a new wait.
    Machine.NoAnswer();
    EXPECT_EQ(Machine.GetState(), tsDismissed);
    Machine.NewAnswer(500);
    EXPECT_EQ(Machine.GetState(), tsWaiting);
    ExpectResourcesMatchState();
}

TEST_F(TooltipStateMachineTest, ADismissingMessageHidesTheTooltipForThatTarget)
{
    ShowOne(500);
    Machine.DismissingMessage();
    EXPECT_EQ(Effects.Take(), "hide; no hook; ");
    EXPECT_EQ(Machine.GetState(), tsDismissed);
    Machine.SameAnswer(500);
    EXPECT_EQ(Effects.Take(), "");
    // Another target brings a tooltip after its own delay.
    Machine.NewAnswer(300);
    EXPECT_EQ(Effects.Take(), "timer 300; hook; ");

    // A dismissing message while waiting cancels the wait.
    Machine.DismissingMessage();
    EXPECT_EQ(Effects.Take(), "no timer; no hook; ");
    EXPECT_EQ(Machine.GetState(), tsDismissed);
    ExpectResourcesMatchState();
}

TEST_F(TooltipStateMachineTest, TheNextTargetWithinTheGraceTimeShowsAtOnce)
{
    ShowOne(500);
    Machine.NoAnswer();
    // Grace needs a timer of its own but no hook, so one starts as the other goes.
    EXPECT_EQ(Effects.Take(), "hide; timer 500; no hook; ");
    EXPECT_EQ(Machine.GetState(), tsGrace);
    Machine.NewAnswer(500);
    // The 500 passed here starts no timer; only the grace timer is deleted.
    EXPECT_EQ(Effects.Take(), "show; no timer; hook; ");
    EXPECT_EQ(Machine.GetState(), tsShowing);

    // A different tooltip while one shows replaces it at once.
    Machine.NewAnswer(500);
    EXPECT_EQ(Effects.Take(), "hide; show; ");

    // After the grace time the next target waits again.
    Machine.NoAnswer();
    // In grace the timer leads to idle, even with the argument that shows a tooltip when waiting.
    Machine.TimerFired(true);
    EXPECT_EQ(Machine.GetState(), tsIdle);
    Effects.Take();
    Machine.NewAnswer(500);
    EXPECT_EQ(Effects.Take(), "timer 500; hook; ");
    ExpectResourcesMatchState();
}

TEST_F(TooltipStateMachineTest, EventsTheTableDoesNotAllowFailAnAssertion)
{
    // The helper returns the text of the condition that failed, here the literal false.
    EXPECT_EQ(FailedAssertion([&] { Machine.TimerFired(true); }), "false");
    EXPECT_EQ(FailedAssertion([&] { Machine.DismissingMessage(); }), "false");
    EXPECT_EQ(FailedAssertion([&] { Machine.SameAnswer(500); }), "false");
    // Works only if the three refused events left the machine idle.
    ShowOne(500);
    EXPECT_EQ(FailedAssertion([&] { Machine.TimerFired(true); }), "false");
    EXPECT_EQ(Machine.GetState(), tsShowing);
}

TEST(TooltipDismissingMessagesTest, KeysButtonsFocusMenusAndTheWheelDismiss)
{
    // The wheel's message number is an argument of the function, so the test picks its own.
    constexpr unsigned Wheel = 0xC123;
    for (unsigned Message : std::initializer_list<unsigned>{WM_KEYDOWN, WM_SYSKEYDOWN, WM_KILLFOCUS, WM_ACTIVATEAPP, WM_ACTIVATE, WM_INITMENU,
                             WM_INITMENUPOPUP, WM_LBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDBLCLK, WM_NCLBUTTONDOWN,
                             WM_NCRBUTTONDBLCLK, WM_NCMOUSEMOVE, Wheel})
        EXPECT_TRUE(HVFIsTooltipDismissingMessage(Message, Wheel)) << Message;
    // Near misses: releasing a key as against pressing it, gaining the focus as against losing it.
    for (unsigned Message : std::initializer_list<unsigned>{WM_MOUSEMOVE, WM_KEYUP, WM_CHAR, WM_PAINT, WM_TIMER, WM_SETFOCUS})
        EXPECT_FALSE(HVFIsTooltipDismissingMessage(Message, Wheel)) << Message;
}

} // namespace
