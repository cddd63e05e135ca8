/*
 * Turns mouse and key messages into presses and clicks of a button and tells its ancestors about
 * both. A left down or double click goes through BeginPress, which captures the mouse; holding
 * that capture is what tells the move and left-up handlers that a press is still alive. Keys take
 * no capture, so there PressedLook carries the press from key down to key up. Both ways end in
 * Click, which stores the next state and sends the release notification; its receiver may destroy
 * the button, so Click comes last.
 */
#include "lib/controls/HVF_ButtonGlyph.h"

#include "lib/controls/HVF_Autorepeat.h"
#include "lib/controls/HVF_GridInteractionQuery.h"

#include "lib/gui/HVF_KeyTranslation.h"

#include "lib/core/HV_Debug.h"

namespace {

using ButtonAutorepeat = HVFAutorepeat<ButtonGlyph>;

} // namespace

ButtonGlyph* HVFGetAutorepeatingButton()
{
    return ButtonAutorepeat::GetTarget();
}

void ButtonGlyph::RepeatPress()
{
    // BeginPress has already sent the first press, so mode 2 closes that one before opening the
    // next: press, release, press, and a final click sends the last release. Mode 1 sends press
    // after press.
    if (AutorepeatMode == 2)
    {
        NotifyRelease();
        // A receiver may have destroyed the button, and with it the autorepeat.
        if (HVFGetAutorepeatingButton() != this)
            return;
    }
    NotifyPress();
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
        ButtonAutorepeat::Stop();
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
    // For a one-state button the next state is up again, yet SetState still repaints and notifies,
    // which is how a push button reports its click.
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
    // The press above went out at once and the first tick waits for the autorepeat delay, so a
    // short click sends a single press.
    if (AutorepeatMode != 0)
        ButtonAutorepeat::Start(this, &ButtonGlyph::RepeatPress);
    return true;
}

void ButtonGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    // Tested before the base handler, so that a disabled button does not reach it.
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
            ButtonAutorepeat::Stop();
        SetPressedLook(false);
        // Without the capture the later left up finds no press and makes no click. When the
        // capture is kept, moving back shows the button pressed again and a release there still
        // clicks, but the autorepeat stays stopped.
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
    ButtonAutorepeat::Stop();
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
    // A key released here without having been pressed here, for instance because the focus arrived
    // in between, is no click.
    if (PressedLook)
    {
        SetPressedLook(false);
        Click();
    }
}
