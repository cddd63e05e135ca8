// HVFO_RenderObject_Text_PageRefFixup: the page number of a page reference. Its area was sized for a reserved text
// while the target's page was not yet known; once all pages are made, the distribution context sets the number,
// which is then aligned within that width the way its line is justified. It adds no word to the text export.
#pragma once

#include "lib/documents/HVFO_RenderObject.h"

class HVFO_RenderObject_Text_PageRefFixup : public HVFO_RenderObject
{
public:
    HVFO_RenderObject_Text_PageRefFixup(const HVFO_FormattingOptions& anOptions, const HVRectangleDouble& anArea,
                                        const HVString& aText, const HVString& aTargetPageId);

    void Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const override;

    const HVString& GetText() const { return Text; }
    // The id of the page referred to.
    const HVString& GetTarget() const { return TargetPageId; }
    // Replaces the text shown, with the target's page number once it is known.
    void SetText(const HVString& aText) { Text = aText; }

private:
    HVString Text;
    HVString TargetPageId;
};
