/*
 * Keeps the system caret in step with one record: focus and paint notifications each set a flag
 * and call HVFUpdateSystemCaret, which creates or destroys the caret accordingly.
 */
#include "lib/gui/HVF_Caret.h"

#include "lib/core/HVLOW_WINUSER.h"

namespace {

struct HVFSystemCaret
{
    HWND AssociatedWindow = nullptr;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool Shown = false;
    bool Enabled = true;
    // False at the start, so no caret shows before a paint has ended.
    bool NotPainting = false;
};

HVFSystemCaret Caret;

void HideCaret()
{
    HVLOW_WINUSER::HideCaret(Caret.AssociatedWindow);
    HVLOW_WINUSER::DestroyCaret();
    Caret.Shown = false;
}

} // namespace

void HVFSystemCaretFocusLost()
{
    Caret.Enabled = false;
    HVFUpdateSystemCaret();
}

void HVFSystemCaretBeginPaint()
{
    Caret.NotPainting = false;
    HVFUpdateSystemCaret();
}

void HVFSystemCaretEndPaint()
{
    Caret.NotPainting = true;
    HVFUpdateSystemCaret();
}

void HVFUpdateSystemCaret()
{
    if (Caret.Enabled and Caret.NotPainting)
    {
        // A caret needs an owner window; while none is recorded there is nothing to show.
        if (Caret.AssociatedWindow == nullptr)
            return;
        // The old caret is destroyed first, so that the new one takes the size now in the record.
        if (Caret.Shown)
            HideCaret();
        HVLOW_WINUSER::CreateCaret(Caret.AssociatedWindow, nullptr, Caret.Width, Caret.Height);
        HVLOW_WINUSER::SetCaretPos(Caret.X, Caret.Y);
        HVLOW_WINUSER::ShowCaret(Caret.AssociatedWindow);
        Caret.Shown = true;
    }
    else if (Caret.Shown)
        HideCaret();
}
