// HVFStandardDialogBox: the dialog almost every dialog derives from. A client column the subclass fills, an optional
// scroller round it, a row or column of buttons at one of seven placements, a default button, Return and Escape,
// and the OK / Cancel / Apply protocol: OK validates the controls, moves their values out and closes; Apply does the
// same but stays open; Cancel closes without taking anything, so that Open throws the cancel exception.
//
// DialogBoxManagerGlyph, the root of the content, binds buttons to actions, handles Return and Escape and gives
// Tab and mnemonics their dialog meaning (it is a DialogActionGlyph). DialogBoxButtonFrameGlyph is the thin frame
// round each button that shows, in black, which button Return presses: the focused dialog button, or else the
// default button.
#pragma once

#include "lib/framework/HVF_DialogActionGlyph.h"
#include "lib/framework/HVF_DialogBox.h"

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_Map.h"

class AlignmentGlyph;
class ButtonGlyph;
class ColumnGlyph;
class HVFNotificationMessage;
class HVFStandardDialogBox;
class ScrollingContainerGlyph;

class DialogBoxManagerGlyph : public DialogActionGlyph
{
public:
    DialogBoxManagerGlyph(Glyph* aContent, HVFStandardDialogBox* aDialog);

    // Stores the action of the button, replacing an earlier one; the button becomes the registered default when
    // IsDefault is set or none is registered yet.
    void BindButton(ButtonGlyph* Button, const Functor0& Action, bool IsDefault);
    bool IsBound(ButtonGlyph* Button) const { return Actions.ContainsKey(Button); }
    ButtonGlyph* GetRegisteredDefaultButton() const { return DefaultButton; }
    // The first button on the focus path when it is a bound one (a focused dialog button acts as default), else the
    // registered default.
    ButtonGlyph* GetCurrentDefaultButton();
    // Once ("ClientControlScroller == NULL").
    void SetClientControlScroller(ScrollingContainerGlyph* Scroller);
    HVFStandardDialogBox* GetDialog() const { return Dialog; }

    // Also scrolls a control of the client into view: its row of the client column, then the control itself.
    void FocusControl(ControlGlyph* Control) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    void HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;

private:
    // Second pass, not handled, and the dialog uses Return and Escape.
    bool TakesDialogKeys(const HVFMessage& Message, bool Phase);
    // Return, down and up, goes on to the current default button, so that the button sees a whole press and acts
    // on the release; true for Return.
    bool RouteReturnKey(HVFKeyMessage& Message);

    HVFStandardDialogBox* Dialog;
    ButtonGlyph* DefaultButton = nullptr;
    ScrollingContainerGlyph* ClientControlScroller = nullptr;
    HVMap<ButtonGlyph*, Functor0> Actions;
};

// One button of the button area in a frame of one pixel: black round the button Return would press, in the
// background colour round the others. A button is at least as wide as the system's dialogs make theirs; in a row
// of buttons it keeps its natural width, however wide the dialog is made: the glue beside the row takes the spare
// width.
class DialogBoxButtonFrameGlyph : public DrawableGlyph
{
public:
    DialogBoxButtonFrameGlyph(DialogBoxManagerGlyph* aManager, ButtonGlyph* aButton, Glyph* aChild,
                              bool aKeepNaturalWidth);

    ButtonGlyph* GetButton() const { return Button; }
    bool IsFramingCurrentDefault();

    void ComputeDesiredSize() override;
    void Layout() override;
    void Draw(HVFCanvas& Canvas) override;
    // The black frame follows the focus: this frame and the default button's repaint.
    void HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase) override;

private:
    DialogBoxManagerGlyph* Manager;
    ButtonGlyph* Button;
    bool KeepNaturalWidth;
};

class HVFStandardDialogBox : public HVFDialogBox
{
public:
    enum ButtonPlacementType
    {
        bpBelowLeft = 0,
        bpBelowCentered = 1,
        bpBelowRight = 2,
        bpAboveLeft = 3,
        bpAboveCentered = 4,
        bpAboveRight = 5,
        bpRightTop = 6
    };

    HVFStandardDialogBox(int aMode, const HVString& aTitle, int aButtonPlacement, bool aScrollable);
    ~HVFStandardDialogBox() override;

    // A new text button "&OK" ("OK" without mnemonics) when Button is null; the action PerformOK when none is
    // given. Returns the button.
    ButtonGlyph* AddOKButton(ButtonGlyph* Button = nullptr, bool IsDefault = false, Functor0 Action = Functor0());
    // The same with "&Cancel" and PerformCancel.
    ButtonGlyph* AddCancelButton(ButtonGlyph* Button = nullptr, bool IsDefault = false,
                                 Functor0 Action = Functor0());
    // The same with "&Apply" and PerformApply.
    ButtonGlyph* AddApplyButton(ButtonGlyph* Button = nullptr, bool IsDefault = false, Functor0 Action = Functor0());
    ButtonGlyph* AddTextButton(const HVString& Caption, bool IsDefault, const Functor0& Action);
    // Puts the button in the button area, 8 pixels from the one before; it becomes the default button when
    // IsDefault is set or it is the first.
    ButtonGlyph* AddButton(ButtonGlyph* Button, bool IsDefault, const Functor0& Action);
    // The manager's registered default button ("DialogBoxManager": the content must exist).
    ButtonGlyph* GetDefaultButton();
    // Cust_ChangesApplied: a cancellation is swallowed, an error reported; anything else passes on.
    void NotifyChangesApplied();
    void SetButtonMnemonics(bool Mnemonics) { ButtonMnemonics = Mnemonics; }

    int GetButtonPlacement() const { return ButtonPlacement; }
    DialogBoxManagerGlyph* GetDialogBoxManager() const { return DialogBoxManager; }
    ColumnGlyph* GetClientColumn() const { return ClientColumn; }
    ScrollingContainerGlyph* GetClientScroller() const { return ClientScroller; }
    bool WereChangesApplied() const { return Applied; }

    // ---- Overrides of the dialog box ----

    void Cust_SetupBorderOptions(HVFWindowBorderGlyphOptionsSet& Options) override;
    Glyph* CreateContentGlyph() override;
    // Cust_DialogOpening, then Cust_TransferDataToControls.
    void Cust_ContentsCreated() override;
    // PerformCancel.
    void Cancel() override;

    // ---- Virtual operations of the standard dialog, in the order subclasses know them ----

    // Validate, take the values, close, let the closing be handled, then Cust_ChangesApplied.
    virtual void PerformOK();
    // Cust_DialogCancelled, close cancelled, let the closing be handled; Cust_ChangesApplied only after an Apply.
    virtual void PerformCancel();
    // Validate, take the values and Cust_ChangesApplied; the dialog stays open.
    virtual void PerformApply();
    virtual void Cust_CreateClientGlyphs(ColumnGlyph* Client) = 0;
    virtual ColumnGlyph* CreateClientColumn();
    virtual Glyph* Cust_WrapClient(Glyph* Client);
    // Loads the values into the controls before the window exists; nothing here.
    virtual void Cust_TransferDataToControls();
    // Stores the controls' values after validation; nothing here.
    virtual void Cust_TransferDataFromControls();
    // Validates the content; a refused input shows the error box and throws the cancel exception.
    virtual void ValidateClient();
    virtual void Cust_ChangesApplied();
    virtual void Cust_DialogOpening();
    virtual void Cust_DialogCancelled();
    // The notifications the manager did not consume; nothing here.
    virtual void Cust_HandleNotificationMessage(HVFNotificationMessage& Message);
    // OK as the default, then Cancel.
    virtual void Cust_CreateButtons();
    virtual DialogBoxManagerGlyph* CreateDialogBoxManagerGlyph(Glyph* Content);
    virtual Glyph* CreateButtonAreaMargin(Glyph* ButtonArea);
    virtual ScrollingContainerGlyph* CreateClientControlScroller(Glyph* Client);
    // The first navigable control, or the default button when that control is a dialog button.
    virtual ControlGlyph* Cust_GetInitialFocusGlyph();
    virtual HVFPoint Cust_GetButtonSpacing();
    virtual int Cust_GetClientScrollerFrameStyle();

protected:
    // Lets the messages already waiting be handled, the dialog's closing included, up to the first input: the
    // command that opened the dialog acts on its answer before the user's next command runs.
    static void ProcessPendingMessages();

private:
    // A standard caption with or without its mnemonic.
    HVString StandardCaption(const char* Caption) const;
    ButtonGlyph* AddStandardButton(ButtonGlyph* Button, const char* Caption, bool IsDefault, const Functor0& Action);

    int ButtonPlacement;
    AlignmentGlyph* ButtonContainer = nullptr;
    ButtonGlyph* DefaultButton = nullptr;
    DialogBoxManagerGlyph* DialogBoxManager = nullptr;
    ColumnGlyph* ClientColumn = nullptr;
    ScrollingContainerGlyph* ClientScroller = nullptr;
    bool Scrollable;
    bool ButtonMnemonics = true;
    bool Applied = false;
};
