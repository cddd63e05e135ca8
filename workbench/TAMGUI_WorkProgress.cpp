#include "workbench/TAMGUI_WorkProgress.h"

#include "language/runtime/TAM_CoreServices.h"

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_ProgressIndicatorDialogBox.h"

namespace {

// Work that ends sooner shows no box.
constexpr double BoxDelaySeconds = 0.5;
// As often as the box itself refreshes.
constexpr double RefreshSeconds = 0.075;

TAMGUI_WorkProgress* Current = nullptr;

void StepCurrentWork(double Fraction)
{
    if (Current)
        Current->Step(Fraction);
}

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

void TAMGUI_WorkProgress::SetLabel(const HVString& aLabel)
{
    if (Outer)
    {
        Outer->SetLabel(aLabel);
        return;
    }
    Label = aLabel;
    if (Box)
        Box->SetPrimaryLabel(Label);
}

void TAMGUI_WorkProgress::Step(double aFraction)
{
    if (Outer)
    {
        // The inner work's fraction is not the whole work's.
        Outer->Step();
        return;
    }
    if (aFraction >= 0.0)
        Fraction = aFraction > 1.0 ? 1.0 : aFraction;
    if (not Box)
    {
        if (SinceStart.GetElapsedSeconds() < BoxDelaySeconds)
            return;
        Show();
    }
    if (RefreshInterval.HasElapsed())
        Refresh();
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

void TAMGUI_WorkProgress::Refresh()
{
    Box->SetFractionDone(Fraction);
    // Only painting: the box offers no Cancel, and the idle steps' work (the views' rebuilds among it) must wait
    // for the work's end.
    RefreshInterval.Restart();
    HVFGetApplication()->ProcessPaintMessages();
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
        TAMWorkStepCallbackFun = &StepCurrentWork;
}
