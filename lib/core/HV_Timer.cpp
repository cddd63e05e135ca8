#include "lib/core/HV_Timer.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Initialization.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_Win32.h"

#include <exception>
#include <new>

namespace {

using TimerMap = HVMap<uintptr_t, HVTimer*>;

// Every live timer under its current system timer id; exists from stage 1 to stage 11.
TimerMap* IdToHVTimerMapping = nullptr;

// Timers are created only after stage 1, so this registration need not come before any other.
const int StageCallbackIndex = HVRegisterInitializationCallback(&HVTimerStage);

// Set while a failed tick is being reported. The report may show a box whose modal loop ticks the same timer
// again; a failure meanwhile goes to the log only, so a timer that fails at every tick cannot pile up boxes.
bool ReportingTickFailure = false;

void ReportTickFailure(const HVException& E)
{
    try
    {
        if (ReportingTickFailure)
        {
            HVLogReport(E, rlError);
            return;
        }
        ReportingTickFailure = true;
        HVReportError(E, rlError);
        ReportingTickFailure = false;
    }
    catch (...)
    {
        // The report itself failed; it must not unwind through the system's dispatch either.
        ReportingTickFailure = false;
    }
}

} // namespace

// The system calls this for every tick of every timer. Nothing may unwind out of it into the system's frames.
struct HVTimerProcedure
{
    static void CALLBACK Call(HWND /*hWnd*/, UINT /*Message*/, UINT_PTR idEvent, DWORD /*Time*/)
    {
        try
        {
            HVTimer::DispatchSystemTick(idEvent);
        }
        catch (const HVCancelCurrentOperationException&)
        {
        }
        catch (const HVException& E)
        {
            ReportTickFailure(E);
        }
        catch (const std::bad_alloc&)
        {
            ReportTickFailure(HVMakeOutOfMemoryException());
        }
        catch (const std::exception& E)
        {
            ReportTickFailure(HVException("Unknown exception type thrown", E.what()));
        }
        catch (...)
        {
            ReportTickFailure(HVException("Unknown exception type thrown",
                                          "A timer raised an error of an unknown kind; the program goes on."));
        }
    }
};

HVTimer::HVTimer(int PeriodMilliseconds, const Functor0& aCallback)
    : FirstDelay(0), Period(PeriodMilliseconds), Callback(aCallback)
{
    Start(Period);
}

HVTimer::HVTimer(int FirstDelayMilliseconds, int PeriodMilliseconds, const Functor0& aCallback)
    : FirstDelay(FirstDelayMilliseconds), Period(PeriodMilliseconds), Callback(aCallback)
{
    Start(FirstDelay != 0 ? FirstDelay : Period);
}

HVTimer::~HVTimer()
{
    // A destructor cannot pass a failure on; the wrapper has logged it already.
    try
    {
        Stop();
    }
    catch (...)
    {
    }
}

void HVTimer::Tick()
{
}

void HVTimer::Start(int Milliseconds)
{
    HVAssert(IdToHVTimerMapping);
    const UINT Interval = Milliseconds > 0 ? static_cast<UINT>(Milliseconds) : 0;
    SystemTimerId = HVLOW_WINUSER::SetTimer(nullptr, 0, Interval, &HVTimerProcedure::Call);
    if (IdToHVTimerMapping)
        IdToHVTimerMapping->InsertOrReplace(SystemTimerId, this);
}

void HVTimer::Stop()
{
    if (SystemTimerId == 0)
        return;
    const uintptr_t Id = SystemTimerId;
    SystemTimerId = 0;
    if (IdToHVTimerMapping and IdToHVTimerMapping->ContainsKey(Id))
        IdToHVTimerMapping->Remove(Id);
    HVLOW_WINUSER::KillTimer(nullptr, Id);
}

void HVTimer::DispatchSystemTick(uintptr_t SystemTimerId)
{
    // A tick queued before its timer was stopped may still arrive; it belongs to no one and is dropped.
    HVTimer* Timer = FindTimer(SystemTimerId);
    if (Timer)
        Timer->DispatchTick();
}

void HVTimer::DispatchTick()
{
    if (FirstDelay != 0)
    {
        FirstDelay = 0;
        Stop();
        Start(Period);
    }
    if (Callback)
        Callback();
    Tick();   // may delete this timer: nothing follows
}

HVTimer* HVTimer::FindTimer(uintptr_t SystemTimerId)
{
    HVTimer* Timer = nullptr;
    if (IdToHVTimerMapping)
        IdToHVTimerMapping->Lookup(SystemTimerId, Timer);
    return Timer;
}

int HVTimer::CountTimers()
{
    return IdToHVTimerMapping ? IdToHVTimerMapping->CountElements() : 0;
}

void HVTimerStage(unsigned Stage)
{
    (void)StageCallbackIndex;
    if (Stage == 1)
    {
        HVAssert(IdToHVTimerMapping == NULL);
        if (not IdToHVTimerMapping)
            IdToHVTimerMapping = new TimerMap(19);
    }
    else if (Stage == 11)
    {
        delete IdToHVTimerMapping;
        IdToHVTimerMapping = nullptr;
    }
}
