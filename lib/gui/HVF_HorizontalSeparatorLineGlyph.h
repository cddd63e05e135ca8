// A horizontal rule with space above and below, as wide as its row lets it be; the space is painted in the
// background colour given.
#pragma once

#include "lib/gui/HVF_Glyph.h"

#include "lib/gdi/HVR_Color.h"

class HorizontalSeparatorLineGlyph : public DrawableGlyph
{
public:
    // RuleStyle is a canvas rule style, 0 to 5.
    HorizontalSeparatorLineGlyph(int aRuleStyle, int aSpaceAbove, int aSpaceBelow, HVRColor aBackground);

    void ComputeDesiredSize() override;
    // A box lower than the spaces moves the rule up, never out of the box's bottom.
    void Draw(HVFCanvas& Canvas) override;

private:
    int RuleStyle;
    int SpaceAbove;
    int SpaceBelow;
    HVRColor Background;
};
