// TAMGUI_WorkProgress: the progress box of work that runs on the window's one thread: objects loading, an action
// running with the report it shows, the case being saved. The box shows only once the work has run for half a
// second, so that quick work does not flash it; while it shows, its bar follows the work and the windows beneath it
// repaint, so that no menu or dialog that closed as the work began stays drawn on them. Nothing else runs between
// the work's steps: no input, and none of the work queued for idle steps, which would read the case half-changed.
//
// Work inside other work (objects an action loads) adds to the outer work's box instead of showing a second one.
// The language tells the innermost work of its steps (TAMGUI_InstallWorkProgressHooks).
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

    // The line the box shows above its bar.
    void SetLabel(const HVString& Label);
    // A step of the work, which is Fraction done (0 to 1; below 0 when unknown, the bar stays where it is). Costs a
    // look at the clock, but when the box is due to show or to refresh.
    void Step(double Fraction = -1.0);
    // Closes the box now (it waits out its minimum display time first).
    void Finish();

    // The innermost work running, or null.
    static TAMGUI_WorkProgress* GetCurrent();

private:
    void Show();
    void Refresh();

    HVString Title;
    double MinimumDisplaySeconds;
    HVStopwatch SinceStart;
    HVIntervalCheck RefreshInterval;
    std::unique_ptr<HVFProgressIndicatorDialogBox> Box;
    HVString Label;
    double Fraction = 0.0;
    TAMGUI_WorkProgress* Outer;
};

// A step of the innermost work, which goes on with what Label says; nothing when no work runs.
void TAMGUI_StepCurrentWork(const HVString& Label);

// Stage 3: the language's loop and save steps step the innermost work.
void TAMGUI_InstallWorkProgressHooks(unsigned Stage);
