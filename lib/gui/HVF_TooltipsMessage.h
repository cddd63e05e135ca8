// The tooltip query. The application's tooltip machinery sends it to the glyphs under a resting mouse pointer; a
// glyph that has something to say fills in the text and, when it wants, the hover delay, the tooltip's screen
// position and its font, and marks the message handled. Most glyphs answer in the second pass, so that the
// innermost glyph with a tooltip wins. The tooltip is shown only when the message comes back handled.
#pragma once

#include "lib/gdi/HVR_ConcreteFont.h"
#include "lib/gui/HVF_Geometry.h"
#include "lib/gui/HVF_Message.h"

#include "lib/core/HV_String.h"

class HVFTooltipsMessage : public HVFGenericMessage
{
public:
    // No text, the standard delay, at the pointer, in the tooltip font.
    HVFTooltipsMessage();

    // Travels to the glyphs under the pointer, as mouse messages do.
    HVFMessageRouter& GetDefaultRouter() override;
    // Also forgets the answer.
    void Reset() override;

    void SetText(const HVString& aText) { Text = aText; }
    const HVString& GetText() const { return Text; }
    // Milliseconds the pointer rests before the tooltip shows; the time metric tmTooltipDelay by default.
    void SetDelay(int aDelay) { Delay = aDelay; }
    int GetDelay() const { return Delay; }
    // The tooltip's top-left corner in screen coordinates; without one it shows at the pointer.
    void SetPosition(const HVFPoint& aPosition);
    bool HasPosition() const { return PositionSet; }
    const HVFPoint& GetPosition() const { return Position; }
    // The font metric fmTooltip by default.
    void SetFont(const HVRConcreteFont& aFont);
    bool HasFont() const { return FontSet; }
    HVRConcreteFont GetFont() const;

private:
    HVString Text;
    int Delay;
    HVFPoint Position;
    bool PositionSet = false;
    HVRConcreteFont Font;
    bool FontSet = false;
};
