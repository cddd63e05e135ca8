// TAMGUI_WorkProgress: the progress box of work that runs on the window's one thread: objects loading, an action
// running with the report it shows, the case being saved. The box shows only once the work has run for a quarter of
// a second, so that quick work does not flash it, and longer work has it within half a second of its command; it
// says which stage of the work runs and, when the stage can tell, how much of the stage is done. From the work's
// start the windows repaint, so that no menu or dialog that closed as the work began, nor a window that covered
// them meanwhile, stays drawn on them. Nothing else runs between
// the work's steps: no input, and none of the work queued for idle steps, which would read the case half-changed.
//
// Work inside other work (objects an action loads) adds to the outer work's box instead of showing a second one.
// Two kinds of steps reach the innermost work (TAMGUI_InstallWorkProgressHooks): the language's, from its loops and
// the objects a state file takes or a save writes, and the progress service's, from the libraries' long work (a
// report read and transformed, a file digested).
#pragma once

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_String.h"

#include <memory>

class HVFProgressIndicatorDialogBox;

class TAMGUI_WorkProgress
{
public:
    // The box, once it shows, stays at least MinimumDisplaySeconds.
    explicit TAMGUI_WorkProgress(const HVString& Title, double MinimumDisplaySeconds = 0.0);
    // Closes the box, however the work ended.
    ~TAMGUI_WorkProgress();
    TAMGUI_WorkProgress(const TAMGUI_WorkProgress&) = delete;
    TAMGUI_WorkProgress& operator=(const TAMGUI_WorkProgress&) = delete;

    // A new stage of the work, which the line above the bar names. How much of it is done is unknown (the box shows
    // no bar) until a step tells.
    void SetLabel(const HVString& Label);
    // A step of the current stage, which is Fraction done (0 to 1; below 0 when the step cannot tell, and the bar
    // stays as it is). Costs a look at the clock, but when the box is due to show or to refresh.
    void Step(double Fraction = -1.0);
    // Closes the box now (it waits out its minimum display time first).
    void Finish();

    // The innermost work running, or null.
    static TAMGUI_WorkProgress* GetCurrent();

private:
    TAMGUI_WorkProgress& Outermost();
    void Show();
    void Refresh();

    HVString Title;
    double MinimumDisplaySeconds;
    HVStopwatch SinceStart;
    HVIntervalCheck RefreshInterval;
    std::unique_ptr<HVFProgressIndicatorDialogBox> Box;
    HVString Label;
    // Below 0 while the stage has not told.
    double Fraction = -1.0;
    TAMGUI_WorkProgress* Outer;
};

// A new stage of the innermost work, which Label names; nothing when no work runs.
void TAMGUI_StepCurrentWork(const HVString& Label);

// Stage 3: the language's loop and save steps and the progress service's tasks step the innermost work; stage 8:
// the service's steps no longer reach the workbench, whose windows are about to go.
void TAMGUI_InstallWorkProgressHooks(unsigned Stage);
