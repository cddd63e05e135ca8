#include "lib/core/HV_ProgressReportService.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Functor.h"
#include "lib/core/HV_Initialization.h"
#include "lib/core/HV_Stack.h"
#include "lib/core/HV_Timer.h"

class HV_ProgressReportService_Manager_DelayedEraseTimer;

namespace {

// Null while no display is installed. A plain pointer, tested first on every path: progress calls sit in inner
// loops, and without a display they must cost next to nothing.
HV_ProgressReportService_DisplayHook* DisplayHook = nullptr;

} // namespace

// The service's state and its operations; the tasks and the delayed-erase timer call in here.
class HV_ProgressReportService
{
public:
    static void Begin(HV_ProgressReportService_Task* Task);
    static void End(HV_ProgressReportService_Task* Task);
    static void SetDone(HV_ProgressReportService_Task* Task, int Done);
    static void CheckIn()
    {
        if (DisplayHook and not State().TaskStack.IsEmpty())
            RefreshIfDue();
    }
    static void Erase();
    static void DropDelayedErase();
    static void SetEraseDelay(int Milliseconds) { State().EraseDelay = Milliseconds; }

private:
    struct StateType
    {
        HVStack<HV_ProgressReportService_Task*, 20> TaskStack;
        HVIntervalCheck RefreshCheck{0.1};
        bool DisplayShown = false;
        int EraseDelay = 100;
        HV_ProgressReportService_Manager_DelayedEraseTimer* EraseTimer = nullptr;
    };

    // Made on first use. The refresh check is consulted only while tasks run, and the first task restarts it.
    static StateType& State()
    {
        static StateType TheState;
        return TheState;
    }

    static void Refresh();
    static void RefreshIfDue()
    {
        if (State().RefreshCheck.HasElapsed())
            Refresh();
    }

    friend void HV_ProgressReportServiceStage(unsigned Stage);
};

// Erases the display at its first tick; erasing deletes this timer, the last thing its tick does.
class HV_ProgressReportService_Manager_DelayedEraseTimer : public HVTimer
{
public:
    explicit HV_ProgressReportService_Manager_DelayedEraseTimer(int Milliseconds) : HVTimer(Milliseconds, Functor0())
    {
    }
    void Tick() override { HV_ProgressReportService::Erase(); }
};

void HV_ProgressReportService::Begin(HV_ProgressReportService_Task* Task)
{
    StateType& S = State();
    if (S.TaskStack.IsEmpty())
    {
        // Back to back with an operation whose display is still up: keep it up.
        DropDelayedErase();
        // A new outermost task never refreshes at once, so a short one never shows the display.
        S.RefreshCheck.Restart();
    }
    S.TaskStack.Push(Task);
    Task->OnTaskStack = true;
    RefreshIfDue();
}

void HV_ProgressReportService::End(HV_ProgressReportService_Task* Task)
{
    StateType& S = State();
    HVAssertText(not S.TaskStack.IsEmpty() and S.TaskStack.Top() == Task, "TaskStack.Top() == Task");
    if (S.TaskStack.IsEmpty() or S.TaskStack.Top() != Task)
        return;
    S.TaskStack.Pop();
    Task->OnTaskStack = false;
    if (DisplayHook == nullptr)
        return;
    if (not S.TaskStack.IsEmpty())
        RefreshIfDue();
    else if (S.DisplayShown)
    {
        if (S.EraseDelay > 0)
        {
            if (S.EraseTimer == nullptr)
                S.EraseTimer = new HV_ProgressReportService_Manager_DelayedEraseTimer(S.EraseDelay);
        }
        else
            Erase();
    }
}

void HV_ProgressReportService::SetDone(HV_ProgressReportService_Task* Task, int Done)
{
    Task->Done = Done;
    if (DisplayHook and not State().TaskStack.IsEmpty())
        RefreshIfDue();
}

void HV_ProgressReportService::Refresh()
{
    StateType& S = State();
    HVAssert(not S.TaskStack.IsEmpty());
    if (S.TaskStack.IsEmpty() or DisplayHook == nullptr)
        return;
    S.RefreshCheck.Restart();
    const HV_ProgressReportService_Task& Task = *S.TaskStack.Top();
    const bool Determinate = Task.Total > 0;
    if (not S.DisplayShown)
    {
        // The kind of display is chosen at the first refresh after it was last hidden.
        S.DisplayShown = true;
        DisplayHook->Show(Determinate);
    }
    double Fraction = 0.0;
    if (Determinate)
    {
        Fraction = static_cast<double>(Task.Done) / Task.Total;
        if (Fraction < 0.0)
            Fraction = 0.0;
        else if (Fraction > 1.0)
            Fraction = 1.0;
    }
    DisplayHook->Update(Task, Determinate, Fraction);
}

void HV_ProgressReportService::Erase()
{
    StateType& S = State();
    DropDelayedErase();
    if (S.DisplayShown)
    {
        S.DisplayShown = false;
        if (DisplayHook)
            DisplayHook->Hide();
    }
}

void HV_ProgressReportService::DropDelayedErase()
{
    StateType& S = State();
    delete S.EraseTimer;
    S.EraseTimer = nullptr;
}

// ---- Tasks ------------------------------------------------------------------------------------------------------

HV_ProgressReportService_Task::HV_ProgressReportService_Task(const HVString& aName, int aTotal)
    : Name(aName), Total(aTotal)
{
    if (DisplayHook)
        HV_ProgressReportService::Begin(this);
}

HV_ProgressReportService_Task::~HV_ProgressReportService_Task()
{
    // A task begun while a display was installed leaves the stack even when the display has gone since.
    if (not OnTaskStack)
        return;
    // A destructor cannot pass a failure of the display on: it is reported, and a cancel is moot now that the
    // task is over.
    try
    {
        HV_ProgressReportService::End(this);
    }
    catch (const HVCancelCurrentOperationException&)
    {
    }
    catch (const HVException& E)
    {
        HVReportError(E, rlError);
    }
    catch (...)
    {
        HVReportError("Unknown exception type thrown", "The progress display failed while a task ended.", rlError);
    }
}

void HV_ProgressReportService_Task::SetDone(int aDone)
{
    if (DisplayHook == nullptr)
        Done = aDone;
    else
        HV_ProgressReportService::SetDone(this, aDone);
}

void HV_ProgressReportService_Task::SetTotal(int aTotal)
{
    Total = aTotal;
}

void HV_ProgressReportService_CheckIn()
{
    HV_ProgressReportService::CheckIn();
}

// ---- Installation and stages ------------------------------------------------------------------------------------

void HV_ProgressReportService_InstallDisplayHook(HV_ProgressReportService_DisplayHook* Display)
{
    HVAssert(DisplayHook == NULL);
    DisplayHook = Display;
}

void HV_ProgressReportService_RemoveDisplayHook()
{
    if (DisplayHook == nullptr)
        return;
    HV_ProgressReportService::Erase();
    DisplayHook = nullptr;
}

void HV_ProgressReportService_SetEraseDelay(int Milliseconds)
{
    HV_ProgressReportService::SetEraseDelay(Milliseconds);
}

namespace {

// Stage 9 comes before the timers go at stage 11, so this registration need not come before any other.
const int StageCallbackIndex = HVRegisterInitializationCallback(&HV_ProgressReportServiceStage);

} // namespace

void HV_ProgressReportServiceStage(unsigned Stage)
{
    (void)StageCallbackIndex;
    if (Stage == 9)
        HV_ProgressReportService::DropDelayedErase();
}
