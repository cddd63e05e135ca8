// A read-only text of any length, broken into lines at word boundaries. What matters is how it chooses its own
// width: a message of a few words should not make a screen-wide box, and a long one should neither become a narrow
// column nor run off the screen. A sizing mode picks the policy; the widths are fractions of the desktop work area.
#pragma once

#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_ConcreteFont.h"
#include "lib/gui/HVF_Glyph.h"

#include "lib/core/HV_String.h"

class SimpleBreakingTextDisplayGlyph : public DrawableGlyph
{
public:
    // Sizing modes.
    enum SizingModeType
    {
        // A width balanced to the text's length, widened while the text is too tall for the work area.
        smBalanced = 0,
        // As wide as the widest line between line feeds, so that nothing wraps.
        smWidestLine = 1,
        // A fixed number of lines high, any width.
        smFixedLines = 2
    };

    explicit SimpleBreakingTextDisplayGlyph(const HVString& aText);

    // The setters store only: the caller re-lays out when needed.
    void SetFont(const HVRConcreteFont& aFont) { Font = aFont; }
    const HVRConcreteFont& GetFont() const { return Font; }
    HVRColor GetBackgroundColor() const { return BackgroundColor; }
    HVRColor GetTextColor() const { return TextColor; }
    void SetSizingMode(int aSizingMode) { SizingMode = aSizingMode; }
    // 0 left, 1 centre, 2 right.
    void SetTextAlignment(int anAlignment) { TextAlignment = anAlignment; }
    void SetMaximumWidthFraction(float aFraction) { MaximumWidthFraction = aFraction; }
    // Both stretchable flags; the vertical one alone.
    void SetStretchable(bool Stretchable);
    void SetVerticallyStretchable(bool Stretchable) { VerticallyStretchable = Stretchable; }

    void ComputeDesiredSize() override;
    // Wrapped at the box's actual width; ampersands show as they are.
    void Draw(HVFCanvas& Canvas) override;

private:
    // The wrapped text's size for the balanced and widest-line modes.
    HVFPoint ComputeBalancedSize();
    HVFPoint ComputeWidestLineSize();
    // The width the balanced mode tries first.
    long ComputeBalancedStartingWidth(long PreferredWidth);

    HVString Text;
    HVRConcreteFont Font;
    HVRColor BackgroundColor;
    HVRColor TextColor;
    float PreferredWidthFraction = 0.35f;
    float MaximumWidthFraction = 0.8f;
    float MaximumHeightFraction = 0.8f;
    int SizingMode = smBalanced;
    // The lines the fixed-lines mode reserves.
    int NumberOfLines = 1;
    bool VerticallyStretchable = true;
    bool HorizontallyStretchable = true;
    int TextAlignment = 0;
};
