// Key translation: Win32 keyboard messages become the library's key codes, which every keyboard handler of the
// toolkit tests. Printable characters 32 to 255 stand for themselves; the other keys that have a library meaning
// get the codes 1 to 29 below. Codes 8, 9, 13 and 27 equal the ASCII control characters of their keys. With
// Control held, letters and digits arrive with their upper-case letter or digit code.
#pragma once

#include "lib/core/HV_Win32.h"

class HVFKeyMessage;

enum HVFKeyCode
{
    kcPageUp = 1,
    kcPageDown = 2,
    kcHome = 3,
    kcEnd = 4,
    kcInsert = 5,
    kcDelete = 6,
    kcShift = 7,
    kcBackspace = 8,
    kcTab = 9,
    kcControl = 10,
    kcLeft = 11,
    kcAlt = 12,
    kcReturn = 13,
    kcRight = 14,
    kcUp = 15,
    kcDown = 16,
    kcF1 = 17,
    kcF2 = 18,
    kcF3 = 19,
    kcF4 = 20,
    kcF5 = 21,
    kcF6 = 22,
    kcF7 = 23,
    kcF8 = 24,
    kcF9 = 25,
    kcF10 = 26,
    kcEscape = 27,
    kcF11 = 28,
    kcF12 = 29
};

// The state of the modifier keys while a message is being handled.
struct HVFKeyModifiers
{
    bool Shift = false;
    bool Control = false;
    bool Alt = false;
};

// Shift, Control and Alt (VK_MENU) as GetKeyState reports them: down when the high bit is set.
HVFKeyModifiers HVFGetKeyModifiers();

// Each fills KeyCode and the modifiers of Message and returns whether the key has a library meaning; the forms
// without modifiers read them with HVFGetKeyModifiers.
//
// A character of WM_CHAR or WM_SYSCHAR: 32 to 255 with Control up. Control characters, and characters typed with
// Control held, are not translated: the key-down message has carried them already. A character typed with Control
// and Alt both down comes from AltGr and is translated with both of them up.
bool HVFTranslateCharacterKey(unsigned Character, HVFKeyMessage& Message);
bool HVFTranslateCharacterKey(unsigned Character, const HVFKeyModifiers& Modifiers, HVFKeyMessage& Message);
// A virtual key of WM_KEYDOWN or WM_SYSKEYDOWN: letters and digits only with Control held, otherwise the keys
// that have a library code. Other keys arrive as characters through WM_CHAR.
bool HVFTranslateKeyDown(unsigned VirtualKey, HVFKeyMessage& Message);
bool HVFTranslateKeyDown(unsigned VirtualKey, const HVFKeyModifiers& Modifiers, HVFKeyMessage& Message);
// A virtual key of WM_KEYUP or WM_SYSKEYUP: letters and digits whatever the modifiers, the space bar as 32, and
// the keys that have a library code.
bool HVFTranslateKeyUp(unsigned VirtualKey, HVFKeyMessage& Message);
bool HVFTranslateKeyUp(unsigned VirtualKey, const HVFKeyModifiers& Modifiers, HVFKeyMessage& Message);
