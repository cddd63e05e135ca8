// Check boxes and radio buttons: a state bitmap from the metrics followed by a caption that may carry an "&"
// mnemonic. A click or Space toggles a check box through its two or three states; a radio button's click always
// sets it down. Only presses on the bitmap and the caption count, and Return is left to the dialog.
#pragma once

#include "lib/controls/HVF_ButtonGlyph.h"

#include "lib/gdi/HVR_Bitmap.h"

#include "lib/core/HV_String.h"

class CheckBoxGlyph : public ButtonGlyph
{
public:
    CheckBoxGlyph(const HVString& aText, bool ThreeState = false, int InitialState = stUp);

    // The bitmap of the current look: disabled before pressed before plain.
    virtual HVRBitmap GetBitmap();

    const HVString& GetText() const { return Text; }

    void ComputeDesiredSize() override;
    void Draw(HVFCanvas& Canvas) override;
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    void HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase) override;

    // Where the bitmap and the caption lie in the local box, and the area that takes presses.
    struct Geometry
    {
        HVFRectangle Bitmap;
        HVFRectangle Text;
        HVFRectangle Hit;
    };
    Geometry ComputeGeometry();

protected:
    // The state's bitmap in the look's row: Up, Down and Unknown follow each other in the metrics.
    HVRBitmap GetStateBitmap(int PlainUp, int PressedUp, int DisabledUp);

private:
    // The glyph-local point lies where a press counts.
    bool HitsControl(const HVFMouseMessage& Message);

    HVString Text;
};

// A check box whose click always sets it down; the exclusive group sets the others up. Its mnemonic presses it
// without a click, so that its group selects it.
class RadioButtonGlyph : public CheckBoxGlyph
{
public:
    explicit RadioButtonGlyph(const HVString& aText);

    int GetNextState() override;
    HVRBitmap GetBitmap() override;
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;
};
