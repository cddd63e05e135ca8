// Input as the user gives it: through the system's input queue, so it reaches the window under the pointer or the
// one with the keyboard focus, in this process or another, just as the mouse and the keyboard would.
#pragma once

#include "lib/core/HV_Win32.h"

#include <initializer_list>
#include <iterator>
#include <vector>

// The pointer moves to the point (screen coordinates) on the display too. The system skips a move to where it last
// put the pointer itself, but on a display shared with earlier programs the pointer may since lie elsewhere: so it
// goes next to the point first.
inline void PlacePointer(POINT Point)
{
    SetCursorPos(Point.x + 1, Point.y + 1);
    SetCursorPos(Point.x, Point.y);
}

// The pointer moves to the point (screen coordinates), and the left button goes down and up there. The presses carry
// the point themselves: a program that reports the pointer's earlier motion late can move it back, and a press
// without a point goes where the pointer is when the system takes it.
inline void ClickAt(POINT Point)
{
    SetCursorPos(Point.x, Point.y);
    INPUT Inputs[2] = {};
    for (INPUT& Input : Inputs)
    {
        Input.type = INPUT_MOUSE;
        Input.mi.dx = MulDiv(Point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        Input.mi.dy = MulDiv(Point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    Inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
    Inputs[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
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
