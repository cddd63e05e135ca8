// Hyperlinks: one line of text in the link colours, underlined, under a pointing-hand cursor, that does something
// when it is clicked or when Space or Return is pressed while it has the focus. HyperlinkGlyph leaves what it does
// to Activate; URLLinkGlyph opens a URI through the system shell, which hands over only web and mail addresses and
// documents that are not programs.
//
// A press does not focus the link; a release over an enabled link activates it. The key acts on its release, and
// its press is consumed, so that a dialog's default button does not take it. A disabled link draws its text in the
// default text colour without the underline, takes no clicks and no keys, and keeps the pointing hand.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"

#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_ConcreteFont.h"

class HyperlinkGlyph : public ControlGlyph
{
public:
    explicit HyperlinkGlyph(const HVString& aText) : Text(aText) {}

    const HVString& GetText() const { return Text; }

    // As large as the text (a space when it is empty) and a pixel round it, and a pixel more in height for the
    // underline; the link never stretches.
    void ComputeDesiredSize() override;
    void Draw(HVFCanvas& Canvas) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;
    void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    void HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase) override;

    virtual void Activate() = 0;
    virtual bool GetUnderlineMode();
    virtual HVRColor Cust_GetBackgroundColor();
    virtual HVRColor Cust_GetTextColor();
    virtual const HVRConcreteFont& Cust_GetFont();

private:
    HVString Text;
};

class URLLinkGlyph : public HyperlinkGlyph
{
public:
    URLLinkGlyph(const HVString& aText, const HVString& aURIText) : HyperlinkGlyph(aText), URIText(aURIText) {}

    const HVString& GetURIText() const { return URIText; }
    // Asks the shell to open the URI; one that could start a program is refused with an HVException.
    void Activate() override;

private:
    HVString URIText;
};
