// Helpers of the control tests that need a window on the display: a top-level window round a tree, and the keys
// and mouse messages a user's input would post to it, with the modifier keys held in the keyboard state.
#pragma once

#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/support/TestSupport.h"

#include <memory>

class TestWindow : public HVFWindow
{
public:
    using HVFWindow::HVFWindow;
    HWND GetParentWindowHandle() override { return nullptr; }
};

// Handles everything posted so far.
inline void PumpMessages()
{
    MSG Message;
    while (PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE))
        if (Message.message != WM_QUIT)
            DispatchMessageA(&Message);
}

// The modifier keys held while a key is posted.
struct HeldKeys
{
    bool Shift = false;
    bool Control = false;
    bool Alt = false;
};

inline void HoldKeys(const HeldKeys& Keys)
{
    BYTE State[256] = {};
    State[VK_SHIFT] = Keys.Shift ? 0x80 : 0;
    State[VK_CONTROL] = Keys.Control ? 0x80 : 0;
    State[VK_MENU] = Keys.Alt ? 0x80 : 0;
    SetKeyboardState(State);
}

// A test of controls in a focused window on the display; it skips without one.
class WindowTest : public ControlTest
{
protected:
    // Shows Content as the window's tree at the rectangle (screen coordinates) and gives the window the focus.
    void OpenWindow(Glyph* Content, const HVFRectangle& Placement)
    {
        Window = new TestWindow(std::make_unique<TopLevelGlyph>(Content));
        Window->Create(Placement);
        // Shown first and focused afterwards, as the program's dialogs are: a window activated as it appears waits
        // for a window manager when it closes, which a virtual display does not have.
        Window->Show(SW_SHOWNA);
        Window->SetFocus();
        Handle = Window->GetWindowHandle();
        PumpMessages();
    }
    void TearDown() override
    {
        HoldKeys(HeldKeys());
        if (Handle and IsWindow(Handle))
            DestroyWindow(Handle);
        PumpMessages();
        ControlTest::TearDown();
    }

    // A key as the system delivers it: the key-down, the character its translation gives (none for 0) and the
    // key-up, with the modifiers held meanwhile. Alt alone makes them system keys.
    void PostKey(UINT VirtualKey, unsigned Character = 0, const HeldKeys& Keys = HeldKeys())
    {
        HoldKeys(Keys);
        const bool System = Keys.Alt and not Keys.Control;
        PostMessageA(Handle, System ? WM_SYSKEYDOWN : WM_KEYDOWN, VirtualKey, 1);
        if (Character)
            PostMessageA(Handle, System ? WM_SYSCHAR : WM_CHAR, Character, 1);
        PostMessageA(Handle, System ? WM_SYSKEYUP : WM_KEYUP, VirtualKey, 0xC0000001);
        PumpMessages();
        HoldKeys(HeldKeys());
    }
    void PostMouse(UINT Message, const HVFPoint& P, WPARAM Keys)
    {
        PostMessageA(Handle, Message, Keys, MAKELPARAM(P.X, P.Y));
    }
    void PostClickAt(const HVFPoint& P, WPARAM Keys = 0)
    {
        PostMouse(WM_LBUTTONDOWN, P, MK_LBUTTON | Keys);
        PostMouse(WM_LBUTTONUP, P, Keys);
        PumpMessages();
    }
    // The end of the focus path.
    Glyph* Focused()
    {
        Glyph* G = Window->GetTopLevelGlyph();
        while (G->GetFocusChild())
            G = G->GetFocusChild();
        return G;
    }

    HVFWindow* Window = nullptr;
    HWND Handle = nullptr;
};
