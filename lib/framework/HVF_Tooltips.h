// The tooltip manager: one state machine for the whole program (HVF_TooltipStateMachine.h) with the timer, hook and
// window it drives. As the pointer moves over a window, the glyph under it is asked with an HVFTooltipsMessage
// whether it wants a tooltip, and with what text, where, in which font and after what delay. When the pointer
// rests over such a glyph for the delay while its window has the keyboard focus, a small topmost window shows the
// text; it goes when the pointer leaves the glyph, and at once on any key, button, focus or menu event.
#pragma once

#include "lib/framework/HVF_TooltipStateMachine.h"

#include "lib/gdi/HVR_ConcreteFont.h"
#include "lib/gui/HVF_Glyph.h"

class HVFWindow;
class TopLevelGlyph;

// The window's mouse-move handler calls it with the pointer in the window's client coordinates, before the move
// itself is dispatched, while no glyph holds the mouse capture.
void HVFTrackTooltip(int X, int Y, TopLevelGlyph* TopLevel);

HVFTooltipState HVFGetTooltipState();
// The window showing the tooltip, or null.
HVFWindow* HVFGetTooltipWindow();

// Drops a pending or shown tooltip with its timer, hook and window, back to the start: done after the main loop,
// before the timers and hooks are freed.
void HVFResetTooltips();
// The stage callback of the tooltips: the reset at stage 9.
void HVFTooltipStage(unsigned Stage);

// What the tooltip window shows: the text centred in the tooltip font over the tooltip background, in a one-pixel
// frame.
class HVFTooltipDisplayGlyph : public DrawableGlyph
{
public:
    HVFTooltipDisplayGlyph(const HVString& aText, const HVRConcreteFont& aFont);
    void ComputeDesiredSize() override;
    void Draw(HVFCanvas& Canvas) override;
    const HVString& GetText() const { return Text; }

private:
    HVString Text;
    HVRConcreteFont Font;
};
