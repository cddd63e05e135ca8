// ControlGlyph: the base of every interactive control (buttons, check boxes, scroll bars, text fields, lists,
// drop-downs, grids). A control keeps three settings: whether its desired size follows its content or stays as
// set, whether a mouse press gives it the focus, and the canvas frame style drawn round the controls that draw a
// frame. A press of any mouse button focuses an enabled control; focus changes repaint it so that its focus mark
// follows; and a control in a grid cell answers the grid's questions about keys and presses.
//
// HVFControlChangeNotificationMessage is the base of the notifications a control sends its ancestors when its
// value changed.
#pragma once

#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_Message.h"

class ControlGlyph : public DrawableGlyph
{
public:
    // Automatic desired size, focus on click, frame style 3.
    ControlGlyph() : AutoDesiredSizeMode(true), FocusOnClickMode(true), FrameStyle(3) {}

    virtual void SetAutoDesiredSizeMode(bool Mode);
    virtual void SetFocusOnClickMode(bool Mode);
    // Called after the control took the focus because a containing grid handed it a key that starts entry; text
    // fields select their text. Nothing here.
    virtual void BeginKeyboardEntry();
    // Canvas frame style 0 to 8 (0 no frame); four bits are kept. No repaint, no relayout.
    virtual void SetFrameStyle(int Style);

    bool GetAutoDesiredSizeMode() const { return AutoDesiredSizeMode; }
    bool GetFocusOnClickMode() const { return FocusOnClickMode; }
    int GetFrameStyle() const { return FrameStyle; }
    // Fixes the desired size: the automatic mode goes off and the sizes stay until it is switched on again.
    void SetDesiredSize(const HVFPoint& Natural, const HVFPoint& Minimum, const HVFPoint& Maximum);

    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase) override;
    void HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase) override;
    void HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase) override;

protected:
    // Every control's ComputeDesiredSize starts with it: true when the size was set explicitly, which is then kept
    // (only its not-computed mark is undone).
    bool KeepExplicitDesiredSize();

private:
    // A press in the first pass focuses an enabled control whose focus-on-click mode is on.
    void FocusOnClick(bool Phase);

    // One byte, as every control carries them.
    bool AutoDesiredSizeMode : 1;
    bool FocusOnClickMode : 1;
    unsigned FrameStyle : 4;
};

// The control whose value changed; subclasses add a typed accessor and sometimes the value.
class HVFControlChangeNotificationMessage : public HVFNotificationMessage
{
public:
    explicit HVFControlChangeNotificationMessage(Glyph* aControl) : Control(aControl) {}
    Glyph* GetControl() const { return Control; }

private:
    Glyph* Control;
};
