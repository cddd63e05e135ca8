/*
 * Decides when a tooltip waits, shows and hides, and carries out each step through the effects
 * object it is given. The caller reports answers, timer firings and dismissing messages, and each
 * is handled according to the current state. The timer runs only while waiting or in grace, and
 * the hook is installed only while waiting or showing, so each transition must start and stop
 * exactly what differs between its two states.
 */
#include "lib/framework/HVF_TooltipStateMachine.h"

#include "lib/gui/HVF_Hook.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Win32.h"

HVFTooltipEffects::~HVFTooltipEffects() = default;

HVFTooltipStateMachine::HVFTooltipStateMachine(HVFTooltipEffects& anEffects, int aGraceDelay)
    : Effects(anEffects), GraceDelay(aGraceDelay)
{
}

void HVFTooltipStateMachine::NewAnswer(int Delay)
{
    switch (State)
    {
    case tsIdle:
    case tsDismissed:
        Effects.StartTimer(Delay);
        Effects.InstallHook();
        State = tsWaiting;
        break;
    case tsWaiting:
        Effects.DeleteTimer();
        Effects.StartTimer(Delay);
        break;
    case tsShowing:
        // Hidden and shown again to bring up the new answer; the hook stays installed and no timer
        // is running.
        Effects.HideTooltip();
        Effects.ShowTooltip();
        break;
    case tsGrace:
        // Within the grace period the next tooltip appears at once, and Delay is not used.
        Effects.ShowTooltip();
        Effects.DeleteTimer();
        Effects.InstallHook();
        State = tsShowing;
        break;
    }
}

void HVFTooltipStateMachine::SameAnswer(int Delay)
{
    switch (State)
    {
    case tsWaiting:
        // Each move restarts the wait, so the tooltip shows only once the pointer rests.
        Effects.DeleteTimer();
        Effects.StartTimer(Delay);
        break;
    case tsShowing:
    // Moving on over the same target does not bring a dismissed tooltip back; that takes a new
    // answer.
    case tsDismissed:
        break;
    case tsIdle:
    case tsGrace:
        Unexpected();
        break;
    }
}

void HVFTooltipStateMachine::NoAnswer()
{
    switch (State)
    {
    case tsWaiting:
        Effects.DeleteTimer();
        Effects.RemoveHook();
        State = tsIdle;
        break;
    case tsShowing:
        Effects.HideTooltip();
        Effects.StartTimer(GraceDelay);
        Effects.RemoveHook();
        State = tsGrace;
        break;
    case tsIdle:
    case tsDismissed:
    case tsGrace:
        break;
    }
}

void HVFTooltipStateMachine::TimerFired(bool WindowHasFocus)
{
    switch (State)
    {
    case tsWaiting:
        Effects.DeleteTimer();
        // Tooltips show only over the active window.
        if (WindowHasFocus)
        {
            Effects.ShowTooltip();
            State = tsShowing;
        }
        else
        {
            Effects.RemoveHook();
            // Dismissed and not idle, because further moves over the same target arrive as
            // SameAnswer, which idle does not expect.
            State = tsDismissed;
        }
        break;
    case tsGrace:
        Effects.DeleteTimer();
        State = tsIdle;
        break;
    case tsIdle:
    case tsShowing:
    case tsDismissed:
        Unexpected();
        break;
    }
}

void HVFTooltipStateMachine::DismissingMessage()
{
    switch (State)
    {
    case tsWaiting:
        Effects.DeleteTimer();
        Effects.RemoveHook();
        State = tsDismissed;
        break;
    case tsShowing:
        Effects.HideTooltip();
        Effects.RemoveHook();
        State = tsDismissed;
        break;
    case tsIdle:
    case tsDismissed:
    case tsGrace:
        Unexpected();
        break;
    }
}

void HVFTooltipStateMachine::Unexpected()
{
    // The state and the effects are left as they were.
    HVAssert(false);
}

bool HVFIsTooltipDismissingMessage(unsigned Message, unsigned MouseWheelMessage)
{
    // The wheel message is a parameter and so cannot be a case label, which must be a constant.
    if (Message == MouseWheelMessage or HVFIsModeEndingMessage(Message))
        return true;
    switch (Message)
    {
    case WM_KEYDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCMBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMOUSEMOVE:
        return true;
    default:
        return false;
    }
}
