// The drawn push buttons: a raised 3-D frame that sinks while the button is down or held, a face in the button
// colour, a focus rectangle while the button lies on the focus path, an optional tooltip, and a content the kind
// draws: a caption with an "&" mnemonic (dialog buttons) or a bitmap resource (toolbar, scroll-bar, caption and
// calendar arrows). The callback kinds call a bound callback on every click.
#pragma once

#include "lib/controls/HVF_ButtonGlyph.h"

#include "lib/gui/HVF_ButtonBitmap.h"

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_String.h"

class StandardButtonGlyph : public ButtonGlyph
{
public:
    // No autorepeat.
    StandardButtonGlyph(int aToggleMode, int aInitialState);

    // Space between the inner face and the content, per side.
    virtual HVFPoint GetContentMargin() = 0;
    // Inset of the focus rectangle from the inner face.
    virtual HVFPoint GetFocusMargin() = 0;
    // Sets the desired size to the content's size.
    virtual void ComputeContentSize() = 0;
    // Paints the content; the glyph's box is the content box while it runs.
    virtual void DrawContent(HVFCanvas& Canvas) = 0;

    // An empty text answers no tooltip query.
    void SetTooltipText(const HVString& aText) { TooltipText = aText; }
    const HVString& GetTooltipText() const { return TooltipText; }

    // The content's size grown by the frame and the content margin on every side.
    void ComputeDesiredSize() override;
    void Draw(HVFCanvas& Canvas) override;
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;

    // The thickness of the raised frame, whatever frame is drawn.
    static constexpr int FrameThickness = 2;

private:
    HVString TooltipText;
};

// A caption with an optional "&" mnemonic, drawn in the control font. Its mnemonic focuses and clicks it.
class StandardTextButtonGlyph : public StandardButtonGlyph
{
public:
    StandardTextButtonGlyph(const HVString& aText, int aToggleMode, int aInitialState);
    // Cancels the click its mnemonic queued.
    ~StandardTextButtonGlyph() override;

    const HVString& GetText() const { return Text; }
    // Repaints; no relayout.
    void SetText(const HVString& aText);
    // 0 left, 1 centre (the default), 2 right.
    void SetAlignment(int anAlignment) { Alignment = anAlignment; }
    // Whether the button may grow wider than its caption; true by default.
    void SetStretchableWidth(bool Stretchable) { StretchableWidth = Stretchable; }

    HVFPoint GetContentMargin() override;
    HVFPoint GetFocusMargin() override;
    void ComputeContentSize() override;
    void DrawContent(HVFCanvas& Canvas) override;
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;

private:
    HVString Text;
    int Alignment = 1;
    bool StretchableWidth = true;
};

// A bitmap resource authored on the see-through key colour and shown on the button face. Clicking it leaves the
// focus where it is.
class StandardBitmapButtonGlyph : public StandardButtonGlyph
{
public:
    StandardBitmapButtonGlyph(const HVString& BitmapName, int aToggleMode, int aInitialState);

    // Stretched over the content box (the default), or centred at its own size.
    void SetStretchBitmap(bool Stretch) { StretchBitmap = Stretch; }

    HVFPoint GetContentMargin() override;
    HVFPoint GetFocusMargin() override;
    void ComputeContentSize() override;
    void DrawContent(HVFCanvas& Canvas) override;

private:
    // The pressed look comes from the frame and the offset; both faces show the same image.
    HVFButtonBitmap UpFace;
    HVFButtonBitmap DownFace;
    bool StretchBitmap = true;
};

// Each click first calls the callback, then changes the state and notifies as every button does.
class CallbackTextButtonGlyph : public StandardTextButtonGlyph
{
public:
    CallbackTextButtonGlyph(const HVString& aText, const Functor0& aCallback, int aToggleMode = tmOneState,
                            int aInitialState = stUp);
    void Click() override;

private:
    Functor0 Callback;
};

class CallbackStandardBitmapButtonGlyph : public StandardBitmapButtonGlyph
{
public:
    CallbackStandardBitmapButtonGlyph(const HVString& BitmapName, const Functor0& aCallback,
                                      int aToggleMode = tmOneState, int aInitialState = stUp);
    void Click() override;

private:
    Functor0 Callback;
};
