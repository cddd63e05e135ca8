// Helpers of the tests that drive a window on the display with posted input: a top-level window of its own, the
// message pump, and a key as the system posts it.
#pragma once

#include "lib/gui/HVF_Window.h"

#include "lib/core/HV_Win32.h"

class TestWindow : public HVFWindow
{
public:
    using HVFWindow::HVFWindow;
    HWND GetParentWindowHandle() override { return nullptr; }
};

// Handles every message waiting in the queue.
inline void PumpMessages()
{
    MSG Message;
    while (PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE))
        if (Message.message != WM_QUIT)
            DispatchMessageA(&Message);
}

// Key down, its character when it makes one, key up; handled when the queue is pumped.
inline void PostKey(HWND Window, UINT VirtualKey, char Character = 0)
{
    PostMessageA(Window, WM_KEYDOWN, VirtualKey, 1);
    if (Character)
        PostMessageA(Window, WM_CHAR, static_cast<unsigned char>(Character), 1);
    PostMessageA(Window, WM_KEYUP, VirtualKey, 0xC0000001);
    PumpMessages();
}
