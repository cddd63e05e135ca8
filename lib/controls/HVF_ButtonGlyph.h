// ButtonGlyph: the push-button behaviour every button kind shares. A button has a state (up, down or the third
// state of a three-state button) and a toggle mode that decides what a click does to it. Pressing it captures the
// mouse and shows it pressed while the pointer stays on it; releasing it there is a click. Space and Return press
// a focused button. While held, an autorepeat button repeats its press notification.
//
// A press sends HVFButtonDownNotificationMessage, a completed click HVFButtonUpNotificationMessage, both to the
// button's ancestors. ButtonGlyph draws nothing: the drawn kinds derive from it.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"

class ButtonGlyph : public ControlGlyph
{
public:
    enum StateType
    {
        stUp = 0,
        stDown = 1,
        stUnknown = 2
    };
    enum ToggleModeType
    {
        tmOneState = 0,    // a push button: a click leaves it up
        tmTwoState = 1,    // a click toggles up and down
        tmThreeState = 2   // a click goes up, down, unknown, up
    };
    // Autorepeat modes: 0 none; 1 while held the press notification repeats; 2 while held a release and a press
    // notification repeat in pairs.

    // A one-state button starts up ("(aInitialState == stUp) or (ToggleMode != tmOneState)"), and only a
    // three-state button may start unknown ("(aInitialState != stUnknown) or (ToggleMode == tmThreeState)").
    ButtonGlyph(int aToggleMode, int aInitialState, int aAutorepeatMode);
    // Stops the autorepeat when it serves this button.
    ~ButtonGlyph() override;

    // SetState of the next state, with the release notification.
    virtual void Click();
    // The state a click leads to.
    virtual int GetNextState();

    int GetState() const { return State; }
    // Stores and repaints; with Notify, the release notification follows. Any state is accepted.
    void SetState(int aState, bool Notify);
    int GetToggleMode() const { return ToggleMode; }
    void SetToggleMode(int aToggleMode) { ToggleMode = aToggleMode; }
    int GetAutorepeatMode() const { return AutorepeatMode; }
    void SetAutorepeatMode(int aAutorepeatMode) { AutorepeatMode = aAutorepeatMode; }
    // A held button whose pointer leaves it lets go of the mouse and abandons the press.
    void SetCancelPressOnLeave(bool Cancel) { CancelPressOnLeave = Cancel; }
    bool GetPressedLook() const { return PressedLook; }
    // Stores the look and repaints, every time.
    void SetPressedLook(bool Pressed);

    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;
    void HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    void HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase) override;

    void NotifyPress();
    void NotifyRelease();
    // A tick of the autorepeat: the press, or in mode 2 a release and a press.
    void RepeatPress();

private:
    // The press of a left down or a double click: false when the button is disabled.
    bool BeginPress(HVFMouseMessage& Message);

    int State;
    int ToggleMode;
    int AutorepeatMode;
    bool CancelPressOnLeave = false;
    bool PressedLook = false;
};

// A press of the button began.
class HVFButtonDownNotificationMessage : public HVFNotificationMessage
{
public:
    explicit HVFButtonDownNotificationMessage(ButtonGlyph* aButton) : Button(aButton) {}
    ButtonGlyph* GetButton() const { return Button; }

private:
    ButtonGlyph* Button;
};

// A press of the button completed: the button's value may have changed.
class HVFButtonUpNotificationMessage : public HVFControlChangeNotificationMessage
{
public:
    explicit HVFButtonUpNotificationMessage(ButtonGlyph* aButton) : HVFControlChangeNotificationMessage(aButton) {}
    ButtonGlyph* GetButton() const { return static_cast<ButtonGlyph*>(GetControl()); }
};

// The button whose autorepeat is running, or null: at most one button repeats at a time.
ButtonGlyph* HVFGetAutorepeatingButton();
