/*
 * Translates key and mouse input into operations on a list glyph. The controllers hold no browsing
 * state of their own: focus, selection and scroll position all live in the list, and each handler
 * reads or changes them through it. A handler marks the message handled only when it acted, so an
 * unmarked message tells the caller that the input meant nothing here. The indent-level variant
 * intercepts the unmodified movement keys and passes every other key to the regular controller.
 */
#include "lib/controls/HVF_ListGlyphController.h"

#include "lib/controls/HVF_ListGlyph.h"

#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"

namespace {

// Modifier patterns (Shift, Ctrl, Alt): 0 up, 1 down, 2 either.
bool NoModifier(const HVFKeyMessage& M)
{
    return M.ModifiersMatch(0, 0, 0);
}

bool OnlyControl(const HVFKeyMessage& M)
{
    return M.ModifiersMatch(0, 1, 0);
}

} // namespace

// ---- Regular controller -------------------------------------------------------------------------------------------

HVFListGlyphController* HVFRegularListGlyphController::Clone()
{
    return new HVFRegularListGlyphController(List);
}

// Works in two stages: movement and scrolling keys need an exact modifier state, and whatever they
// leave unclaimed is tried as a tree key. A plain "*" therefore first reaches the default case,
// which clears Acted, and then opens all elements in the second stage.
void HVFRegularListGlyphController::HandleDownKeyMessage(HVFDownKeyMessage& Message)
{
    ListGlyph& L = *List;
    // Selects whatever has the focus at the time of the call, so it must run after the focus move.
    const auto Select = [&L] { L.SelectFocusElement(true); };
    const char Key = Message.KeyCode;
    bool Acted = true;
    if (NoModifier(Message))
    {
        switch (Key)
        {
        case kcPageUp: L.MoveFocusPageUp(false); Select(); break;
        case kcPageDown: L.MoveFocusPageDown(false); Select(); break;
        case kcHome: L.MoveFocusHome(false); Select(); break;
        case kcEnd: L.MoveFocusEnd(false); Select(); break;
        case kcUp: L.MoveFocusUp(false); Select(); break;
        case kcDown: L.MoveFocusDown(false); Select(); break;
        // Left never closes: on a top-level element it only selects it again.
        case kcLeft: L.MoveFocusToParent(); Select(); break;
        case kcRight:
            // Right takes two presses to enter a closed node: the first opens it and leaves focus
            // and selection alone, the second finds it open and moves to its first child.
            if (HVFListGlyphElement* Focus = L.GetFocusElement(); Focus->IsClosed())
            {
                L.TryOpenElement(Focus);
                L.MakeSubtreeVisible(Focus);
            }
            else
            {
                L.MoveFocusToFirstChild();
                Select();
            }
            break;
        default: Acted = false;
        }
    }
    else if (OnlyControl(Message))
    {
        // With Ctrl the same keys scroll the page and select nothing.
        switch (Key)
        {
        case kcPageUp: L.ScrollPageUp(); break;
        case kcPageDown: L.ScrollPageDown(); break;
        case kcHome: L.ScrollToTop(); break;
        case kcEnd: L.ScrollToBottom(); break;
        case kcUp: L.ScrollUp(1); break;
        case kcDown: L.ScrollDown(1); break;
        default: Acted = false;
        }
    }
    else
        Acted = false;

    // The tree keys, with Shift either way ("=" and "_" are the unshifted and shifted plus and minus keys).
    if (not Acted)
    {
        Acted = true;
        HVFListGlyphElement* Focus = L.GetFocusElement();
        // Space needs Ctrl up, while the other tree keys accept Ctrl either way; Alt must be up
        // for all of them.
        if (Key == ' ' and Message.ModifiersMatch(2, 0, 0))
        {
            L.ToggleElement(Focus);
            L.MakeSubtreeVisible(Focus);
        }
        else if (not Message.ModifiersMatch(2, 2, 0))
            Acted = false;
        else if (Key == '*')
            L.OpenAllElements();
        else if (Key == '+' or Key == '=')
        {
            L.TryOpenElement(Focus);
            L.MakeSubtreeVisible(Focus);
        }
        else if (Key == '-' or Key == '_')
            L.TryCloseElement(Focus);
        else if (Key == '/')
            L.CloseAllElements();
        else
            Acted = false;
    }
    if (Acted)
        Message.SetHandled();
}

void HVFRegularListGlyphController::HandleElementLeftDown(HVFLeftDownMouseMessage& Message,
                                                          HVFListGlyphElement* Element)
{
    if (not Message.ModifiersMatch(0, 0, 0))
        return;
    // The focus has to move first, because the selection call takes its element from the focus.
    List->SetFocusElement(Element);
    List->SelectFocusElement(true);
    Message.SetHandled();
}

void HVFRegularListGlyphController::HandleElementLeftDoubleClick(HVFLeftDoubleClickMouseMessage& Message,
                                                                 HVFListGlyphElement* Element)
{
    if (not Message.ModifiersMatch(0, 0, 0))
        return;
    // Toggling comes first so that the scrolling takes newly opened rows into account.
    List->ToggleElement(Element);
    List->MakeSubtreeVisible(Element);
    Message.SetHandled();
}

void HVFRegularListGlyphController::HandleElementRightDown(HVFRightDownMouseMessage&, HVFListGlyphElement*)
{
}

// ---- Maintain-indent-level controller -----------------------------------------------------------------------------

HVFListGlyphController* HVFMaintainIndentLevelListGlyphController::Clone()
{
    return new HVFMaintainIndentLevelListGlyphController(List);
}

// Passing true makes each move look for an element at the focus element's depth instead of the
// adjacent row or page.
void HVFMaintainIndentLevelListGlyphController::HandleDownKeyMessage(HVFDownKeyMessage& Message)
{
    if (NoModifier(Message))
    {
        ListGlyph& L = *List;
        bool Acted = true;
        switch (Message.KeyCode)
        {
        case kcPageUp: L.MoveFocusPageUp(true); break;
        case kcPageDown: L.MoveFocusPageDown(true); break;
        case kcHome: L.MoveFocusHome(true); break;
        case kcEnd: L.MoveFocusEnd(true); break;
        case kcUp: L.MoveFocusUp(true); break;
        case kcDown: L.MoveFocusDown(true); break;
        default: Acted = false;
        }
        if (Acted)
        {
            L.SelectFocusElement(true);
            Message.SetHandled();
            // Without this return the regular controller would move the focus a second time, by
            // rows.
            return;
        }
    }
    HVFRegularListGlyphController::HandleDownKeyMessage(Message);
}
