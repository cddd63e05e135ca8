/*
 * Supplies the behaviour controls share: taking the focus on a press, repainting on focus changes,
 * keeping an explicit desired size and settling with a containing grid who handles a key or a
 * press. The grid asks through query messages, and the answer depends mainly on whether the
 * control already has the focus.
 */
#include "lib/controls/HVF_ControlGlyph.h"

#include "lib/controls/HVF_GridInteractionQuery.h"

#include "lib/gui/HVF_Caret.h"
#include "lib/gui/HVF_StoredDesiredSize.h"

void ControlGlyph::SetAutoDesiredSizeMode(bool Mode)
{
    // Only stores the mode; it takes effect the next time a ComputeDesiredSize asks
    // KeepExplicitDesiredSize.
    if (AutoDesiredSizeMode != Mode)
        AutoDesiredSizeMode = Mode;
}

void ControlGlyph::SetFocusOnClickMode(bool Mode)
{
    if (FocusOnClickMode != Mode)
        FocusOnClickMode = Mode;
}

void ControlGlyph::BeginKeyboardEntry()
{
}

void ControlGlyph::SetFrameStyle(int Style)
{
    // The field is four bits wide, so 17 is stored as 1.
    FrameStyle = static_cast<unsigned>(Style) & 15;
}

void ControlGlyph::SetDesiredSize(const HVFPoint& Natural, const HVFPoint& Minimum, const HVFPoint& Maximum)
{
    // Switched off along with storing the sizes, or the next ComputeDesiredSize would replace them
    // with computed ones.
    AutoDesiredSizeMode = false;
    HVFChangeStoredDesiredSize(DesiredSize, [&](HVFDesiredSize& Size) { Size = HVFDesiredSize(Natural, Minimum, Maximum); });
}

bool ControlGlyph::KeepExplicitDesiredSize()
{
    if (AutoDesiredSizeMode)
        return false;
    HVFRestoreStoredDesiredSize(DesiredSize);
    return true;
}

void ControlGlyph::FocusOnClick(bool Phase)
{
    if (not Phase and FocusOnClickMode and IsEnabled())
        SetFocus();
}

void ControlGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    FocusOnClick(Phase);
    DrawableGlyph::HandleLeftDownMouseMessage(Message, Phase);
}

void ControlGlyph::HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase)
{
    FocusOnClick(Phase);
    DrawableGlyph::HandleRightDownMouseMessage(Message, Phase);
}

void ControlGlyph::HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase)
{
    FocusOnClick(Phase);
    DrawableGlyph::HandleMiddleDownMouseMessage(Message, Phase);
}

void ControlGlyph::HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase)
{
    DrawableGlyph::HandleFocusChangeMessage(Message, Phase);
    if (Phase)
        return;
    // The caret is given up only on loss; the repaint below follows both gain and loss.
    if (not Message.Gaining)
        HVFSystemCaretFocusLost();
    Invalidate();
}

void ControlGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    using Query = HVFGridGlyph_ContainingGridInteractionQueryMessage;
    if (not Message.IsHandled())
    {
        if (auto* KeyQuery = dynamic_cast<HVFGridGlyph_ContainingGridInteractionQueryKeyMessage*>(&Message);
            KeyQuery and not Phase)
        {
            // The order matters: a focused control gets even the navigation keys, such as those
            // that move within a text. Without the focus those stay with the grid, and any other
            // key moves the focus here and begins entry.
            if (HasFocus())
                KeyQuery->Answer = Query::irHandledByControl;
            else if (IsGridNavigationKey(KeyQuery->GetKeyMessage()))
                KeyQuery->Answer = Query::irHandledByGrid;
            else
            {
                SetFocus();
                BeginKeyboardEntry();
                KeyQuery->Answer = Query::irHandledByControl;
            }
            Message.SetHandled();
            return;
        }
        if (auto* MouseQuery = dynamic_cast<HVFGridGlyph_ContainingGridInteractionQueryMouseMessage*>(&Message);
            MouseQuery and Phase)
        {
            // A press on a control without the focus goes to the grid; once the control has the
            // focus, it handles presses itself.
            MouseQuery->Answer = HasFocus() ? Query::irHandledByControl : Query::irHandledByGrid;
            Message.SetHandled();
            return;
        }
    }
    DrawableGlyph::HandleGenericMessage(Message, Phase);
}
