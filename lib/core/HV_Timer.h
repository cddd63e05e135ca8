// HVTimer: a repeating timer that needs no window. It runs on a system thread timer, so its ticks arrive through
// whichever message loop is running when it dispatches WM_TIMER, the main loop or a nested modal one. A tick
// calls the bound callback, if any, and then the virtual Tick; subclasses pass an unbound callback and override
// Tick. A timer runs from its construction to its destruction. A one-shot timer deletes itself (or is deleted by
// its owner) at its first tick: nothing touches a timer once its Tick has returned, so deleting itself is the
// last thing a Tick may do. A callback must not delete its timer, since Tick follows it.
//
// An exception escaping a tick never unwinds through the system's dispatch: it is reported through the error
// report and the timer goes on; the cancel exception is dropped silently.
//
// Timers exist between initialization stages 1 and 11, while the map from system timer ids to timers does.
#pragma once

#include "lib/core/HV_Functor.h"

#include <cstdint>

class HVTimer
{
public:
    // Ticks every PeriodMilliseconds.
    HVTimer(int PeriodMilliseconds, const Functor0& Callback);
    // Ticks first after FirstDelayMilliseconds, then every PeriodMilliseconds.
    HVTimer(int FirstDelayMilliseconds, int PeriodMilliseconds, const Functor0& Callback);
    // Stops the system timer; a tick that was already queued for it is not dispatched.
    virtual ~HVTimer();
    HVTimer(const HVTimer&) = delete;
    HVTimer& operator=(const HVTimer&) = delete;

    // The work of a tick; empty here.
    virtual void Tick();

    // The id of the running system timer; it changes when the first delay gives way to the period.
    uintptr_t GetSystemTimerId() const { return SystemTimerId; }

    // The live timer under a system timer id, or null.
    static HVTimer* FindTimer(uintptr_t SystemTimerId);
    // How many timers are live.
    static int CountTimers();

private:
    void Start(int Milliseconds);
    void Stop();
    void DispatchTick();
    static void DispatchSystemTick(uintptr_t SystemTimerId);

    int FirstDelay;   // milliseconds before the first tick; 0 when there is none or once it has passed
    int Period;
    Functor0 Callback;
    uintptr_t SystemTimerId = 0;

    friend struct HVTimerProcedure;
};

// The stage callback of the timers, registered at static initialisation: stage 1 creates the map from system
// timer ids to timers, stage 11 deletes it.
void HVTimerStage(unsigned Stage);
