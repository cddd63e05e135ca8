/*
 * Turns Win32 virtual keys and characters into library key messages. Each public translator has
 * two forms: the short one samples the modifier keys and passes them to the long one, which
 * decides from its arguments alone. A match goes through Accept, the one place that writes the
 * message; a rejected key returns false and leaves the message as it was. Key-down and key-up
 * share one lookup table, while characters are tested by range.
 */
#include "lib/gui/HVF_KeyTranslation.h"

#include "lib/gui/HVF_Message.h"

#include "lib/core/HVLOW_WINUSER.h"

namespace {

struct VirtualKeyCode
{
    unsigned VirtualKey;
    HVFKeyCode Code;
};

// Each virtual key appears once, so the order of the entries does not affect the search. Letters,
// digits and the space bar are absent: the translators deal with them before they come here.
constexpr VirtualKeyCode LibraryKeys[] = {
    {VK_PRIOR, kcPageUp},   {VK_NEXT, kcPageDown},   {VK_HOME, kcHome},     {VK_END, kcEnd},
    {VK_INSERT, kcInsert},  {VK_DELETE, kcDelete},   {VK_SHIFT, kcShift},   {VK_BACK, kcBackspace},
    {VK_TAB, kcTab},        {VK_CONTROL, kcControl}, {VK_LEFT, kcLeft},     {VK_MENU, kcAlt},
    {VK_RETURN, kcReturn},  {VK_RIGHT, kcRight},     {VK_UP, kcUp},         {VK_DOWN, kcDown},
    {VK_F1, kcF1},          {VK_F2, kcF2},           {VK_F3, kcF3},         {VK_F4, kcF4},
    {VK_F5, kcF5},          {VK_F6, kcF6},           {VK_F7, kcF7},         {VK_F8, kcF8},
    {VK_F9, kcF9},          {VK_F10, kcF10},         {VK_ESCAPE, kcEscape}, {VK_F11, kcF11},
    {VK_F12, kcF12},
};

// Win32 numbers these keys by their upper-case ASCII codes, so character literals serve as bounds.
// The numeric keypad's digits have other codes and fail the test.
bool IsLetterOrDigit(unsigned VirtualKey)
{
    return (VirtualKey >= 'A' and VirtualKey <= 'Z') or (VirtualKey >= '0' and VirtualKey <= '9');
}

bool IsDown(int VirtualKey)
{
    // Only the high bit counts; the low bit of the state tells whether the key is toggled.
    return (HVLOW_WINUSER::GetKeyState(VirtualKey) & 0x8000) != 0;
}

// Stores the code and the modifiers; true for convenience.
bool Accept(unsigned Code, const HVFKeyModifiers& Modifiers, HVFKeyMessage& Message)
{
    // Where char is signed, codes above 127 turn negative: 233 is stored as -23. Compare such
    // codes through unsigned char.
    Message.KeyCode = static_cast<char>(Code);
    Message.Shift = Modifiers.Shift;
    Message.Control = Modifiers.Control;
    Message.Alt = Modifiers.Alt;
    return true;
}

bool TranslateLibraryKey(unsigned VirtualKey, const HVFKeyModifiers& Modifiers, HVFKeyMessage& Message)
{
    for (const VirtualKeyCode& Key : LibraryKeys)
        if (Key.VirtualKey == VirtualKey)
            return Accept(Key.Code, Modifiers, Message);
    return false;
}

} // namespace

HVFKeyModifiers HVFGetKeyModifiers()
{
    HVFKeyModifiers Modifiers;
    Modifiers.Shift = IsDown(VK_SHIFT);
    Modifiers.Control = IsDown(VK_CONTROL);
    Modifiers.Alt = IsDown(VK_MENU);
    return Modifiers;
}

bool HVFTranslateCharacterKey(unsigned Character, HVFKeyMessage& Message)
{
    return HVFTranslateCharacterKey(Character, HVFGetKeyModifiers(), Message);
}

bool HVFTranslateCharacterKey(unsigned Character, const HVFKeyModifiers& Modifiers, HVFKeyMessage& Message)
{
    // Codes below 32 would collide with library codes: the character 9 of the Tab key equals
    // kcTab, and would deliver that key a second time. The upper bound keeps the code within the
    // one byte of KeyCode.
    if (Character < 32 or Character > 255)
        return false;
    // AltGr, which types @ { [ \ and the euro sign on European keyboards, holds Control and Alt down together.
    // The character it makes is an ordinary one: Control and Alt went into making it.
    if (Modifiers.Control and Modifiers.Alt)
    {
        HVFKeyModifiers Spent = Modifiers;
        Spent.Control = Spent.Alt = false;
        return Accept(Character, Spent, Message);
    }
    // This must come after the test for both keys, or it would reject AltGr characters too. Alt
    // alone passes and stays set in the message.
    if (Modifiers.Control)
        return false;
    return Accept(Character, Modifiers, Message);
}

bool HVFTranslateKeyDown(unsigned VirtualKey, HVFKeyMessage& Message)
{
    return HVFTranslateKeyDown(VirtualKey, HVFGetKeyModifiers(), Message);
}

bool HVFTranslateKeyDown(unsigned VirtualKey, const HVFKeyModifiers& Modifiers, HVFKeyMessage& Message)
{
    // Without Control a letter falls through to the table, finds no entry and gives false, leaving
    // it to the character message.
    if (Modifiers.Control and IsLetterOrDigit(VirtualKey))
        return Accept(VirtualKey, Modifiers, Message);
    return TranslateLibraryKey(VirtualKey, Modifiers, Message);
}

bool HVFTranslateKeyUp(unsigned VirtualKey, HVFKeyMessage& Message)
{
    return HVFTranslateKeyUp(VirtualKey, HVFGetKeyModifiers(), Message);
}

bool HVFTranslateKeyUp(unsigned VirtualKey, const HVFKeyModifiers& Modifiers, HVFKeyMessage& Message)
{
    // No character message follows a release, so printable keys are reported here. The codes can
    // differ from the press: an unshifted A key goes down as character 97 but comes up as 65.
    if (IsLetterOrDigit(VirtualKey))
        return Accept(VirtualKey, Modifiers, Message);
    if (VirtualKey == VK_SPACE)
        return Accept(' ', Modifiers, Message);
    return TranslateLibraryKey(VirtualKey, Modifiers, Message);
}
