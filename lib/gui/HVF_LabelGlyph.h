// Labels: one line of text in a box. LabelGlyph takes its whole appearance (text, font, colours, margin,
// alignment, stretchability) from virtual operations that subclasses override; StoredLabelGlyph keeps its own text,
// and InlineStoredLabelGlyph is the stored label for rows of controls: centred vertically and not stretching.
//
// A label whose text is cut off by a box narrower than the text answers the tooltip query with the whole text.
#pragma once

#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_ConcreteFont.h"
#include "lib/gui/HVF_Glyph.h"

#include "lib/core/HV_String.h"

class HVFTooltipsMessage;

// The extent of one line of text in the font on the shared screen context, every character literal (an ampersand
// counts): how labels and captions measure what they show.
HVFPoint HVFMeasureTextOnScreen(const HVRConcreteFont& Font, const HVString& Text);

class LabelGlyph : public DrawableGlyph
{
public:
    LabelGlyph() = default;

    // ---- Appearance ----
    virtual HVString GetText();
    // The label font metric.
    virtual HVRConcreteFont GetFont();
    virtual HVRColor GetBackgroundColor();
    virtual HVRColor GetTextColor();
    // Between the box and the text, on each side: X left and right, Y above and below.
    virtual HVFPoint GetMargin();
    // 0 left, 1 centre, 2 right.
    virtual int GetHorizontalAlignment();
    // 0 top, 1 centre, 2 bottom.
    virtual int GetVerticalAlignment();
    virtual bool IsHorizontallyStretchable();
    virtual bool IsVerticallyStretchable();

    // The text's extent plus the margins: an empty text measures as one blank, so that an empty label is one line
    // high. Ampersands count as characters.
    void ComputeDesiredSize() override;
    void Draw(HVFCanvas& Canvas) override;
    // In the second pass, the tooltip query over cut-off text.
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;

protected:
    // Answers the tooltip query for the mouse at MouseLocal (glyph-local): the whole text, shown over the visible
    // text, when the mouse is over the visible text and the text is cut. Leaves the message alone otherwise.
    void AnswerTooltipQuery(HVFTooltipsMessage& Message, const HVFPoint& MouseLocal);
};

class StoredLabelGlyph : public LabelGlyph
{
public:
    explicit StoredLabelGlyph(const HVString& aText) : Text(aText) {}

    HVString GetText() override;
    // Repaints only: the desired size stays until the next re-layout, so a longer text may be cut until then.
    void SetText(const HVString& aText);

private:
    HVString Text;
};

class InlineStoredLabelGlyph : public StoredLabelGlyph
{
public:
    explicit InlineStoredLabelGlyph(const HVString& aText) : StoredLabelGlyph(aText) {}

    int GetVerticalAlignment() override;
    bool IsHorizontallyStretchable() override;
};
