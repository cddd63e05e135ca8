/*
 * Draws a stored picture into the object's place on a page. The placed area becomes a section of
 * the page canvas, the style's colours and font are set on that section, and the picture then
 * draws itself into it.
 */
#include "lib/documents/HVFO_RenderObject_Picture.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/graphics/HVPIC_Canvas.h"
#include "lib/graphics/HVPIC_CanvasSectionCanvas.h"

HVFO_RenderObject_Picture::HVFO_RenderObject_Picture(const HVFO_FormattingOptions& anOptions,
                                                     const HVRectangleDouble& anArea,
                                                     const HV_CountedPtr<const HVPICPicture>& aPicture)
    : HVFO_RenderObject(anOptions, anArea), Picture(aPicture)
{
}

void HVFO_RenderObject_Picture::Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const
{
    HVAssertText(not Picture.IsNull(), "Picture");
    if (Picture.IsNull())
        return;

    // The state is pushed as the lambda's capture is initialised, so it is saved before the
    // section is made, and it is popped even when the picture's drawing throws.
    const auto Restore = HVOnScopeExit(
        [&Canvas, State = Canvas.PushGraphicsState()] { PopGraphicsStateQuietly(Canvas, State); });
    // The section canvas brackets its own state and clipping on the page canvas, so it goes before the page
    // canvas's state is popped.
    HVPIC_CanvasSectionCanvas Section(Canvas, GetPlacedArea(OffsetX, OffsetY));
    Section.Initialize();
    Section.SetBackgroundColor(GetStyle().BackgroundColor);
    Section.SetTextColor(GetStyle().TextColor);
    // Lines take the text colour, as the style's colours used here are only background and text.
    Section.SetLineColor(GetStyle().TextColor);
    Section.SetFont(GetStyle().Font);
    Picture->Draw(Section);
}
