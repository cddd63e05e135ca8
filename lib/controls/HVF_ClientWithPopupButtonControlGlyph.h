// ClientWithPopupButtonControlGlyph: a control made of any client glyph (typically a read-only display of a value)
// followed by a small button. The button, a double click on the client or Alt+Space starts an editing operation
// that a subclass supplies, usually a modal dialog; a change notification follows unless the operation was
// cancelled. The workbench's editor of a set of choices is built on it.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"

class StandardBitmapButtonGlyph;

class ClientWithPopupButtonControlGlyph : public ControlGlyph
{
public:
    // FocusMode 0: the client is the focus child and keeps its focus on click; 1: the button is the focus child and
    // takes the focus on click instead of the client.
    explicit ClientWithPopupButtonControlGlyph(int aFocusMode);

    Glyph* GetClient() const { return Client; }
    Glyph* GetPopupButton() const { return PopupButton; }

    // ---- Virtual operations of the control ----

    // PerformPopup, then the change notification; a cancelled operation ends silently.
    virtual void Popup();
    virtual Glyph* CreateClient() = 0;
    // The editing operation; throws HVCancelCurrentOperationException when the user cancels.
    virtual void PerformPopup() = 0;
    // A one-state bitmap button without stretching, with the tooltip of GetPopupButtonTooltip.
    virtual Glyph* CreatePopupButton();
    virtual HVString GetPopupButtonTooltip();
    virtual void SendChangeNotification();

    // ---- Glyph operations ----

    // Makes the button and the client and sets up the focus by the focus mode ("false" for another mode).
    void Initialize() override;
    void ComputeDesiredSize() override;
    void Layout() override;
    void Draw(HVFCanvas& Canvas) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    // In a grid cell a double click is the control's, so that it reaches the control and starts the operation.
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;
    void BeginKeyboardEntry() override;

private:
    // The three areas, in local coordinates: the button at the right, the gap before it and the client.
    struct Areas
    {
        HVFRectangle Button;
        HVFRectangle Gap;
        HVFRectangle Client;
    };
    Areas ComputeAreas() const;

    Glyph* PopupButton = nullptr;
    Glyph* Client = nullptr;
    int FocusMode;
    int ButtonSeparation;
};
