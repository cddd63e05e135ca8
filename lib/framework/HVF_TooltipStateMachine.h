// The states of the tooltip manager and what each event does in each of them, apart from the windows, timers and
// hooks it drives: those are the effects the manager supplies, so that the table can be followed on its own.
//
// A tooltip comes up only when the pointer has rested over a target for the target's delay while the target's
// window has the focus; it goes at once on any key, button or focus event and does not come back for that target
// until the pointer has met another target or none. Moving from one target to the next within the grace time
// after a tooltip went shows the next one without a delay.
#pragma once

enum HVFTooltipState
{
    tsIdle,        // nothing pending
    tsWaiting,     // a target is under the pointer: hover timer running, hook installed
    tsShowing,     // the tooltip is shown: hook installed
    tsDismissed,   // the current target's tooltip was dismissed; it stays away until another target is met
    tsGrace        // a tooltip just went because the pointer left its target: grace timer running
};

// What the state machine asks of the manager. The timer is one-shot and at most one exists.
class HVFTooltipEffects
{
public:
    virtual ~HVFTooltipEffects();
    virtual void StartTimer(int Milliseconds) = 0;
    virtual void DeleteTimer() = 0;
    virtual void InstallHook() = 0;
    virtual void RemoveHook() = 0;
    // Shows the tooltip of the answer stored last.
    virtual void ShowTooltip() = 0;
    virtual void HideTooltip() = 0;
};

class HVFTooltipStateMachine
{
public:
    // GraceDelay: how long after a tooltip goes the next one shows without a delay.
    HVFTooltipStateMachine(HVFTooltipEffects& anEffects, int aGraceDelay);

    HVFTooltipState GetState() const { return State; }

    // The glyph under the pointer answered with a tooltip other than the current one (a new glyph, or a changed
    // text, position or font); the manager has stored it.
    void NewAnswer(int Delay);
    // It answered with the current tooltip again: the pointer moved over the same target. Delay is the stored one.
    void SameAnswer(int Delay);
    // No glyph under the pointer wants a tooltip.
    void NoAnswer();
    // The timer ran out. WindowHasFocus: whether the current target's window has the keyboard focus.
    void TimerFired(bool WindowHasFocus);
    // The hook saw a key, button, focus, menu or wheel message.
    void DismissingMessage();

private:
    // An event the table does not allow in the current state.
    void Unexpected();

    HVFTooltipEffects& Effects;
    const int GraceDelay;
    HVFTooltipState State = tsIdle;
};

// Whether a raw window message dismisses a pending or shown tooltip: key downs, focus and activation changes,
// menus opening, every mouse button message in the client and non-client areas, the non-client mouse move and
// MouseWheelMessage (the wheel message's number on this system).
bool HVFIsTooltipDismissingMessage(unsigned Message, unsigned MouseWheelMessage);
