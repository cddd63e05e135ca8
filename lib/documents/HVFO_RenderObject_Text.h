// HVFO_RenderObject_Text: a word, or a line of preformatted text, in the style's font and text colour, standing on
// the lower edge of its area.
#pragma once

#include "lib/documents/HVFO_RenderObject.h"

class HVFO_RenderObject_Text : public HVFO_RenderObject
{
public:
    HVFO_RenderObject_Text(const HVFO_FormattingOptions& anOptions, const HVRectangleDouble& anArea,
                           const HVString& aText);

    void Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const override;
    // One word: the text at the placed area's lower-left corner.
    void CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Words, int& Count, double OffsetX,
                          double OffsetY) const override;

    const HVString& GetText() const { return Text; }

private:
    HVString Text;
};
