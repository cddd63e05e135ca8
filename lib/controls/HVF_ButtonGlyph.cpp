#include "lib/controls/HVF_ButtonGlyph.h"

#include "lib/controls/HVF_GridInteractionQuery.h"

#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Timer.h"

namespace {

// Repeats the press notification of a held button: first after the autorepeat delay, then at its interval.
class HVFButtonAutorepeatTimer : public HVTimer
{
public:
    explicit HVFButtonAutorepeatTimer(ButtonGlyph* aButton)
        : HVTimer(HVFGetTimeMetric(tmAutorepeatDelay), HVFGetTimeMetric(tmAutorepeatInterval), Functor0()),
          Button(aButton)
    {
    }
    ButtonGlyph* GetButton() const { return Button; }
    void Tick() override;

private:
    ButtonGlyph* Button;
};

HVFButtonAutorepeatTimer* RunningTimer = nullptr;

void StopAutorepeat()
{
    delete RunningTimer;
    RunningTimer = nullptr;
}

void StartAutorepeat(ButtonGlyph* Button)
{
    StopAutorepeat();
    RunningTimer = new HVFButtonAutorepeatTimer(Button);
}

void HVFButtonAutorepeatTimer::Tick()
{
    ButtonGlyph* Target = Button;
    if (Target->GetAutorepeatMode() == 2)
    {
        Target->NotifyRelease();
        // A receiver may have destroyed the button, and with it this timer.
        if (RunningTimer != this)
            return;
    }
    Target->NotifyPress();
}

} // namespace

ButtonGlyph* HVFGetAutorepeatingButton()
{
    return RunningTimer ? RunningTimer->GetButton() : nullptr;
}

ButtonGlyph::ButtonGlyph(int aToggleMode, int aInitialState, int aAutorepeatMode)
    : State(aInitialState), ToggleMode(aToggleMode), AutorepeatMode(aAutorepeatMode)
{
    HVAssertText(aInitialState == stUp or ToggleMode != tmOneState,
                 "(aInitialState == stUp) or (ToggleMode != tmOneState)");
    HVAssertText(aInitialState != stUnknown or ToggleMode == tmThreeState,
                 "(aInitialState != stUnknown) or (ToggleMode == tmThreeState)");
}

ButtonGlyph::~ButtonGlyph()
{
    // A tick must never reach a destroyed button.
    if (HVFGetAutorepeatingButton() == this)
        StopAutorepeat();
}

int ButtonGlyph::GetNextState()
{
    switch (ToggleMode)
    {
    case tmTwoState:
        return State == stUp ? stDown : stUp;
    case tmThreeState:
        return State == stUp ? stDown : State == stDown ? stUnknown : stUp;
    default:
        return stUp;
    }
}

void ButtonGlyph::Click()
{
    SetState(GetNextState(), true);
}

void ButtonGlyph::SetState(int aState, bool Notify)
{
    State = aState;
    Invalidate();
    // Last: a receiver may destroy the button.
    if (Notify)
        NotifyRelease();
}

void ButtonGlyph::SetPressedLook(bool Pressed)
{
    PressedLook = Pressed;
    Invalidate();
}

void ButtonGlyph::NotifyPress()
{
    HVFButtonDownNotificationMessage Notification(this);
    Dispatch(Notification);
}

void ButtonGlyph::NotifyRelease()
{
    HVFButtonUpNotificationMessage Notification(this);
    Dispatch(Notification);
}

void ButtonGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    // A button in a grid cell always takes the presses.
    if (auto* Query = dynamic_cast<HVFGridGlyph_ContainingGridInteractionQueryMouseMessage*>(&Message);
        Query and Phase and not Message.IsHandled())
    {
        Query->Answer = HVFGridGlyph_ContainingGridInteractionQueryMessage::irHandledByControl;
        Message.SetHandled();
        return;
    }
    ControlGlyph::HandleGenericMessage(Message, Phase);
}

bool ButtonGlyph::BeginPress(HVFMouseMessage& Message)
{
    if (not IsEnabled())
        return false;
    CaptureMouse();
    SetPressedLook(true);
    Message.SetHandled();
    NotifyPress();
    if (AutorepeatMode != 0)
        StartAutorepeat(this);
    return true;
}

void ButtonGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    if (Message.IsHandled() or not IsEnabled())
        return;
    ControlGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (not Message.IsHandled())
        BeginPress(Message);
}

void ButtonGlyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase)
{
    // As a press, but the focus stays where it is.
    Glyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    if (not Message.IsHandled())
        BeginPress(Message);
}

void ButtonGlyph::HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleMoveMouseMessage(Message, Phase);
    if (Message.IsHandled() or not HaveCapturedMouse())
        return;
    if (BoundingBoxContains(Message.X, Message.Y))
        SetPressedLook(true);
    else
    {
        if (HVFGetAutorepeatingButton() == this)
            StopAutorepeat();
        SetPressedLook(false);
        if (CancelPressOnLeave)
            ReleaseMouse();
    }
    Message.SetHandled();
}

void ButtonGlyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftUpMouseMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    StopAutorepeat();
    if (not HaveCapturedMouse())
    {
        // The release of an abandoned press is swallowed.
        if (IsEnabled())
            Message.SetHandled();
        return;
    }
    ReleaseMouse();
    SetPressedLook(false);
    Message.SetHandled();
    if (BoundingBoxContains(Message.X, Message.Y))
        Click();
}

void ButtonGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ControlGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or not IsEnabled() or (Message.KeyCode != ' ' and Message.KeyCode != kcReturn))
        return;
    SetPressedLook(true);
    Message.SetHandled();
    NotifyPress();
}

void ButtonGlyph::HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase)
{
    ControlGlyph::HandleUpKeyMessage(Message, Phase);
    if (Message.IsHandled() or not IsEnabled() or (Message.KeyCode != ' ' and Message.KeyCode != kcReturn))
        return;
    Message.SetHandled();
    if (PressedLook)
    {
        SetPressedLook(false);
        Click();
    }
}
