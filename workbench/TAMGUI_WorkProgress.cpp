#include "workbench/TAMGUI_WorkProgress.h"

#include "language/runtime/TAM_CoreServices.h"

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_ProgressIndicatorDialogBox.h"

#include "lib/core/HV_ProgressReportService.h"

#include <algorithm>

namespace {

// Work that ends sooner shows no box; longer work shows it within half a second of the command that began it.
constexpr double BoxDelaySeconds = 0.25;
// As often as the box itself refreshes.
constexpr double RefreshSeconds = 0.075;

TAMGUI_WorkProgress* Current = nullptr;

void StepCurrentWork(double Fraction)
{
    if (Current)
        Current->Step(Fraction);
}

// Only painting: no box offers Cancel, and the idle steps' work (the views' rebuilds among it) and the user's input
// must wait for the work's end. A paint that itself takes long (a view laying out a report) steps progress in
// turn: it is not painted into again meanwhile.
void PaintWindows()
{
    static bool Painting = false;
    if (Painting)
        return;
    Painting = true;
    try
    {
        HVFGetApplication()->ProcessPaintMessages();
    }
    catch (...)
    {
        Painting = false;
        throw;
    }
    Painting = false;
}

// The progress service's display: it refreshes at most ten times a second while the libraries' long work steps its
// tasks. The share a task has done is the share of the innermost work's stage done. Outside any work it does
// nothing: painting from there could land inside a window's own paint.
class ServiceDisplay : public HV_ProgressReportService_DisplayHook
{
public:
    void Show(bool) override {}
    void Hide() override {}
    void Update(const HV_ProgressReportService_Task&, bool Determinate, double Fraction) override
    {
        if (Current)
            Current->Step(Determinate ? Fraction : -1.0);
    }
};

ServiceDisplay TheServiceDisplay;

} // namespace

TAMGUI_WorkProgress::TAMGUI_WorkProgress(const HVString& aTitle, double aMinimumDisplaySeconds)
    : Title(aTitle), MinimumDisplaySeconds(aMinimumDisplaySeconds), RefreshInterval(RefreshSeconds),
      Outer(Current)
{
    Current = this;
    SinceStart.Start();
}

TAMGUI_WorkProgress::~TAMGUI_WorkProgress()
{
    Current = Outer;
    try
    {
        Finish();
    }
    catch (...)
    {
        // A box that fails to close leaves nothing the work could still report.
    }
}

TAMGUI_WorkProgress* TAMGUI_WorkProgress::GetCurrent()
{
    return Current;
}

TAMGUI_WorkProgress& TAMGUI_WorkProgress::Outermost()
{
    TAMGUI_WorkProgress* Work = this;
    while (Work->Outer)
        Work = Work->Outer;
    return *Work;
}

void TAMGUI_WorkProgress::SetLabel(const HVString& aLabel)
{
    TAMGUI_WorkProgress& Shown = Outermost();
    Shown.Label = aLabel;
    Shown.Fraction = -1.0;
    if (Shown.Box)
    {
        Shown.Box->SetPrimaryLabel(aLabel);
        Shown.Box->SetFractionUnknown();
    }
}

void TAMGUI_WorkProgress::Step(double aFraction)
{
    // Inner work steps the stage that the outermost work's box shows.
    TAMGUI_WorkProgress& Shown = Outermost();
    if (aFraction >= 0.0)
        Shown.Fraction = aFraction > 1.0 ? 1.0 : aFraction;
    if (not Shown.RefreshInterval.HasElapsed())
        return;
    if (not Shown.Box and Shown.SinceStart.GetElapsedSeconds() >= BoxDelaySeconds)
        Shown.Show();
    else
        Shown.Refresh();
}

void TAMGUI_WorkProgress::Finish()
{
    const std::unique_ptr<HVFProgressIndicatorDialogBox> Closing = std::move(Box);
    if (Closing)
        Closing->Close();
}

void TAMGUI_WorkProgress::Show()
{
    auto Opened = std::make_unique<HVFProgressIndicatorDialogBox>(Title, false);
    Opened->SetMinimumDisplayTime(MinimumDisplaySeconds);
    Opened->Open();
    Opened->SetPrimaryLabel(Label);
    Box = std::move(Opened);
    Refresh();
}

// Before the box shows, only the windows beneath: what closed as the work began goes from them at once.
void TAMGUI_WorkProgress::Refresh()
{
    if (Box and Fraction >= 0.0)
        Box->SetFractionDone(Fraction);
    else if (Box)
        Box->SetFractionUnknown();
    HVStopwatch Painting;
    Painting.Start();
    PaintWindows();
    // Painting takes at most a third of the work's time: windows that are slow to paint are painted less often.
    RefreshInterval = HVIntervalCheck(std::max(RefreshSeconds, 2 * Painting.GetElapsedSeconds()));
}

void TAMGUI_StepCurrentWork(const HVString& Label)
{
    if (not Current)
        return;
    Current->SetLabel(Label);
    Current->Step();
}

void TAMGUI_InstallWorkProgressHooks(unsigned Stage)
{
    if (Stage == 3)
    {
        TAMWorkStepCallbackFun = &StepCurrentWork;
        HV_ProgressReportService_InstallDisplayHook(&TheServiceDisplay);
    }
    else if (Stage == 8)
        HV_ProgressReportService_RemoveDisplayHook();
}
