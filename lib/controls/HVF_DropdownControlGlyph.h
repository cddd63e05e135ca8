// DropdownControlGlyph: the base of every control that shows a value in a field and offers a choice in a window
// that drops down under it (the string-choice drop-down, the date drop-down with its calendar). The base owns the
// arrow button, opens a short-lived bordered top-most window with the subclass's chooser in it, places that window
// below or above the control inside the screen, closes it on accept, cancel, a press anywhere else, the wheel, a
// system key or the loss of the focus, and tells the control's ancestors when the value changed. What the value is,
// how the chooser is built and how a choice becomes the value are the subclasses' part.
//
// The keyboard focus stays with the control's window while the drop-down is open: keys reach the control, which
// passes them on to the chooser, and the drop-down window never takes the focus or the activation. So opening
// cannot look like a loss of the focus, and any real loss of the focus cancels.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"
#include "lib/controls/HVF_WindowBorderGlyph.h"

#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_WindowKinds.h"

class StandardBitmapButtonGlyph;
class DropdownControlGlyph;

// The drop-down's window: its tree paints as focused, although the keyboard focus stays with the control's window.
class HVFDropdownWindow : public HVFTransientWindow
{
public:
    using HVFTransientWindow::HVFTransientWindow;
    bool HasFocus() override;
};

// The root of the drop-down's tree: the notifications of the chooser become the control's choices.
class DropdownListTopLevelGlyph : public TopLevelGlyph
{
public:
    DropdownListTopLevelGlyph(Glyph* aChild, DropdownControlGlyph* aControl) : TopLevelGlyph(aChild), Control(aControl)
    {
    }
    DropdownControlGlyph* GetControl() const { return Control; }
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;

private:
    DropdownControlGlyph* Control;
};

// The drop-down's border options; owned by the border glyph of the open window.
class HVFDropdownWindowBorderOptionsSet : public HVFWindowBorderGlyphOptionsSet
{
};

// The close after a choice, run from the deferred action queue: 1 accepts, 2 cancels.
class HVFDropdownQueuedActionReference : public HVFQueuedActionReference
{
public:
    HVFDropdownQueuedActionReference(DropdownControlGlyph* aControl, int anAction) : Control(aControl), Action(anAction)
    {
    }
    // Any other action code asserts "false".
    void Run() override;

private:
    DropdownControlGlyph* Control;
    int Action;
};

// The value of a drop-down control changed.
class HVFDropdownControlChangeNotificationMessage : public HVFControlChangeNotificationMessage
{
public:
    using HVFControlChangeNotificationMessage::HVFControlChangeNotificationMessage;
};

class DropdownControlGlyph : public ControlGlyph
{
public:
    // What a notification from inside the open drop-down means (ClassifyDropdownNotification).
    enum DropdownChoice
    {
        dcTakeValue = 0,        // make the chooser's value the control's, stay open
        dcAccept = 1,           // take the value and close
        dcCancel = 2,           // restore the remembered value and close
        dcNotOfInterest = 3
    };

    // Automatic desired size, focus on click, frame style 3, and the arrow button as the only child: the subclass
    // adds its client glyph at the head.
    DropdownControlGlyph();
    // Closes an open drop-down first.
    ~DropdownControlGlyph() override;

    // ---- Virtual operations of the drop-down ----

    // CloseDropdown, the client refocused in focus-on-click mode, a repaint and the change notification.
    virtual void AcceptAndCloseDropdown();
    // The remembered value back, CloseDropdown, the client refocused; no notification.
    virtual void CancelAndCloseDropdown();
    // A DropdownChoice for a notification that reached the drop-down's top-level glyph; dcNotOfInterest here.
    virtual int ClassifyDropdownNotification(HVFNotificationMessage& Message, bool Phase);
    // The chooser shown in the window; owned by the window's tree.
    virtual Glyph* CreateDropdownClient() = 0;
    virtual void TakeValueFromDropdown() = 0;
    // Keeps the current value for a cancel.
    virtual void RememberValue() = 0;
    virtual void RestoreRememberedValue() = 0;
    // Whether the window border lets the user resize the window: false.
    virtual bool Cust_AllowDropdownResizing();
    // The gap between the frame and the client glyph: smSpacing1.
    virtual HVFPoint Cust_GetClientMargin();
    // Dispatches an HVFDropdownControlChangeNotificationMessage from the control.
    virtual void SendDropdownChangeNotification();

    // ---- Opening and closing ----

    void OpenDropdown();
    // Cancels the control's queued closes, removes its hook and destroys the window with its tree.
    void CloseDropdown();
    bool IsDropdownOpen() const { return DropdownWindow != nullptr; }
    HVFDropdownWindow* GetDropdownWindow() const { return DropdownWindow; }
    Glyph* GetClientGlyph() const { return FirstChild; }
    StandardBitmapButtonGlyph* GetArrowButton() const;

    // ---- Glyph operations ----

    void Draw(HVFCanvas& Canvas) override;
    void ComputeDesiredSize() override;
    void Layout() override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    // The control's setting, and the client's too when it is a control.
    void SetFocusOnClickMode(bool Mode) override;

private:
    // The inner rectangle less the button's part: where the client sits with its margin round it.
    HVFRectangle GetClientArea() const;
    HVFRectangle GetButtonArea() const;
    // Refocuses the client after a close in focus-on-click mode, and repaints.
    void RefocusAfterClose();
    // Raw window messages while open: presses elsewhere, system keys and the wheel cancel.
    void OutsideClickHook(const HVFRawMessage& Message, bool& Consumed);

    HVFDropdownWindow* DropdownWindow = nullptr;
    HVFDropdownWindowBorderOptionsSet* DropdownOptions = nullptr;
    // The raw hook group of the open drop-down.
    HVFHookID HookID = nullptr;
    // A cancel caused by the focus leaving the control must not pull the focus back.
    bool LosingFocus = false;
};

// Where a drop-down window goes: Screen and Control in screen coordinates, FrameSize what the window frame adds
// to a client area, Desired the desired size of the window's content. Below the control when there is room, else
// above; at least as wide as the control where the content allows; never wider than the screen, never taller than
// the larger free space, and pushed left to stay on the screen.
HVFRectangle HVFPlaceDropdownWindow(const HVFRectangle& Screen, const HVFRectangle& Control, const HVFPoint& FrameSize,
                                    const HVFDesiredSize& Desired);
