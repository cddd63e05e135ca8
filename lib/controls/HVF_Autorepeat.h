// Autorepeat while a button or a scroll-bar track is held: a timer whose first tick comes after the autorepeat
// delay and later ones at the autorepeat interval (time metrics), each calling a member function of its target.
// One autorepeat of each kind of target runs at a time: starting one ends the running one.
#pragma once

#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_Timer.h"

template <class Target>
class HVFAutorepeat
{
public:
    using TickFunction = void (Target::*)();

    static void Start(Target* aTarget, TickFunction Tick)
    {
        Stop();
        Running = new Timer(aTarget, Tick);
    }
    static void Stop()
    {
        delete Running;
        Running = nullptr;
    }
    // The target whose autorepeat runs, or null. A target being destroyed stops its own.
    static Target* GetTarget() { return Running ? Running->GetTarget() : nullptr; }

private:
    class Timer : public HVTimer
    {
    public:
        Timer(Target* aTarget, TickFunction aTick)
            : HVTimer(HVFGetTimeMetric(tmAutorepeatDelay), HVFGetTimeMetric(tmAutorepeatInterval), Functor0()),
              TheTarget(aTarget), TickOf(aTick)
        {
        }
        Target* GetTarget() const { return TheTarget; }
        // Last: the target may stop the autorepeat, and with it this timer.
        void Tick() override { (TheTarget->*TickOf)(); }

    private:
        Target* TheTarget;
        TickFunction TickOf;
    };

    static inline Timer* Running = nullptr;
};
