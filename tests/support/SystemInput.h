// Input as the user gives it: through the system's input queue, so it reaches the window under the pointer or the
// one with the keyboard focus, in this process or another, just as the mouse and the keyboard would.
#pragma once

#include "lib/core/HV_Win32.h"

#include <initializer_list>
#include <iterator>
#include <vector>

// The pointer moves to the point (screen coordinates), and the left button goes down and up there.
inline void ClickAt(POINT Point)
{
    SetCursorPos(Point.x, Point.y);
    INPUT Inputs[2] = {};
    Inputs[0].type = Inputs[1].type = INPUT_MOUSE;
    Inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    Inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, Inputs, sizeof(INPUT));
}

// The keys go down in order and up in the reverse order: {VK_MENU, 'F'} is Alt+F.
inline void PressKeys(std::initializer_list<WORD> Keys)
{
    std::vector<INPUT> Inputs;
    for (WORD Key : Keys)
    {
        INPUT Down = {};
        Down.type = INPUT_KEYBOARD;
        Down.ki.wVk = Key;
        Inputs.push_back(Down);
    }
    for (auto Key = std::rbegin(Keys); Key != std::rend(Keys); ++Key)
    {
        INPUT Up = {};
        Up.type = INPUT_KEYBOARD;
        Up.ki.wVk = *Key;
        Up.ki.dwFlags = KEYEVENTF_KEYUP;
        Inputs.push_back(Up);
    }
    SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
}
