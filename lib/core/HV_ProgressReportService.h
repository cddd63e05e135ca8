// Progress of long operations, reported without knowing who shows it. An operation keeps an
// HV_ProgressReportService_Task alive for the duration of its work and updates the task's done count. Tasks
// nest: an operation that calls another opens an inner task, and the display shows the innermost one. Tasks end
// in the reverse order of their beginning; they may live on the heap.
//
// The service draws nothing itself: it drives one installed display and keeps it calm. It refreshes at most ten
// times a second; an outermost task that ends within 0.1 second of its start never makes the display appear; and
// when the last task ends the display is erased only after the erase delay (100 milliseconds, on a timer), so
// back-to-back operations do not make it flicker. With no display installed tasks are plain counters.
//
//     HV_ProgressReportService_Task Task("Reading " + Name, NumLines);
//     for (...) { ...; Task.Step(); }
#pragma once

#include "lib/core/HV_String.h"

class HV_ProgressReportService_Task;

// What shows the progress. The service calls Show when the display should appear (Determinate: the task shown has
// a total above 0), Update with the innermost task and its fraction done (0 to 1; 0 for an indeterminate task),
// and Hide when it should go. An exception it throws passes to the caller of the task operation, except while a
// task ends in its destructor, which reports it instead.
class HV_ProgressReportService_DisplayHook
{
public:
    virtual void Show(bool Determinate) = 0;
    virtual void Hide() = 0;
    virtual void Update(const HV_ProgressReportService_Task& Task, bool Determinate, double Fraction) = 0;

protected:
    // The service never owns or deletes a display.
    ~HV_ProgressReportService_DisplayHook() = default;
};

class HV_ProgressReportService_Task
{
public:
    // Begins the task, with nothing done yet. A Total of 0 or less makes it indeterminate.
    HV_ProgressReportService_Task(const HVString& Name, int Total);
    // Ends the task; it must be the innermost one that is still running.
    ~HV_ProgressReportService_Task();
    HV_ProgressReportService_Task(const HV_ProgressReportService_Task&) = delete;
    HV_ProgressReportService_Task& operator=(const HV_ProgressReportService_Task&) = delete;

    // Stores the amount done and refreshes the display when a refresh is due.
    void SetDone(int Done);
    // Stores the amount of work; the display follows at the next refresh.
    void SetTotal(int Total);
    // One more unit done.
    void Step() { SetDone(Done + 1); }

    const HVString& GetName() const { return Name; }
    int GetTotal() const { return Total; }
    int GetDone() const { return Done; }

private:
    HVString Name;
    int Total;
    int Done = 0;
    bool OnTaskStack = false;   // begun while a display was installed, so it ends on the task stack

    friend class HV_ProgressReportService;
};

// A long loop that keeps no task of its own (it runs inside another's: the rows of a table laid out) checks in: the
// display refreshes when a refresh is due, as at a step of the innermost task, whose count stays as it is. Nothing
// while no task runs; otherwise it costs one look at the clock.
void HV_ProgressReportService_CheckIn();

// Installs the display; none may be installed yet ("DisplayHook == NULL"). The caller keeps ownership.
void HV_ProgressReportService_InstallDisplayHook(HV_ProgressReportService_DisplayHook* Display);
// Erases the display when it is shown and uninstalls it; from then on tasks are plain counters again.
void HV_ProgressReportService_RemoveDisplayHook();
// Milliseconds between the end of the last task and the erasing of the display (100 at first); 0 erases at once.
void HV_ProgressReportService_SetEraseDelay(int Milliseconds);

// The stage callback of the service, registered at static initialisation: stage 9 drops a pending delayed erase,
// without hiding the display, before the timers go.
void HV_ProgressReportServiceStage(unsigned Stage);
