// Key translation: which Win32 keys and characters become library key codes, with which modifiers.
#include "lib/gui/HVF_KeyTranslation.h"

#include "lib/gui/HVF_Message.h"

#include <gtest/gtest.h>

namespace {

// Selects which of the three translation functions a table row is given to.
enum class Source
{
    Character,
    KeyDown,
    KeyUp
};

// One row of the table. KeyCode is compared only when Translated is true, so refused keys carry a
// 0 there.
struct KeyCase
{
    const char* Name;
    Source From;
    unsigned Key;
    HVFKeyModifiers Modifiers;
    bool Translated;
    int KeyCode;
};

// The fields are in the order Shift, Control, Alt.
constexpr HVFKeyModifiers None = {false, false, false};
constexpr HVFKeyModifiers Shift = {true, false, false};
constexpr HVFKeyModifiers Control = {false, true, false};
constexpr HVFKeyModifiers ControlShift = {true, true, false};
constexpr HVFKeyModifiers Alt = {false, false, true};

// The rows show how a key press is shared out so that it yields one message. A plain letter or
// space is refused as a key down and accepted as a character; with Control the letter is accepted
// as a key down and its character refused. Key up has no character counterpart, so letters, digits
// and space are translated there directly.
const KeyCase Cases[] = {
    {"letter key down without Control comes as a character", Source::KeyDown, 'A', Shift, false, 0},
    {"shifted letter character", Source::Character, 'A', Shift, true, 65},
    {"Control+A key down", Source::KeyDown, 'A', Control, true, 65},
    {"Control+Shift+7 key down", Source::KeyDown, '7', ControlShift, true, '7'},
    {"Control+A character 1", Source::Character, 1, Control, false, 0},
    {"character typed with Control", Source::Character, 'a', Control, false, 0},
    {"control character", Source::Character, 31, None, false, 0},
    {"space character", Source::Character, ' ', None, true, 32},
    {"top character", Source::Character, 255, Alt, true, 255},
    {"beyond a byte", Source::Character, 256, None, false, 0},
    {"space key up", Source::KeyUp, VK_SPACE, None, true, 32},
    {"space key down comes as a character", Source::KeyDown, VK_SPACE, None, false, 0},
    {"letter key up without modifiers", Source::KeyUp, 'Q', None, true, 'Q'},
    {"digit key up with Alt", Source::KeyUp, '3', Alt, true, '3'},
    {"F11", Source::KeyDown, VK_F11, None, true, kcF11},
    {"F12 up", Source::KeyUp, VK_F12, None, true, kcF12},
    {"Escape", Source::KeyDown, VK_ESCAPE, None, true, 27},
    {"F1 with Shift", Source::KeyDown, VK_F1, Shift, true, kcF1},
    {"F10", Source::KeyDown, VK_F10, None, true, kcF10},
    {"Page Up", Source::KeyDown, VK_PRIOR, None, true, kcPageUp},
    {"Alt key itself", Source::KeyDown, VK_MENU, Alt, true, kcAlt},
    {"Delete with Control", Source::KeyDown, VK_DELETE, Control, true, kcDelete},
    {"Return", Source::KeyUp, VK_RETURN, None, true, 13},
    {"a key without library meaning", Source::KeyDown, VK_NUMLOCK, None, false, 0},
    {"an OEM key up", Source::KeyUp, VK_OEM_1, Shift, false, 0},
};

TEST(HVFKeyTranslation, TranslatesTheTableOfKeys)
{
    for (const KeyCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A fresh message per row keeps the result of one key from passing for that of the next.
        HVFDownKeyMessage Message(0, false, false, false);
        bool Translated = false;
        switch (Case.From)
        {
        case Source::Character:
            Translated = HVFTranslateCharacterKey(Case.Key, Case.Modifiers, Message);
            break;
        case Source::KeyDown:
            Translated = HVFTranslateKeyDown(Case.Key, Case.Modifiers, Message);
            break;
        case Source::KeyUp:
            Translated = HVFTranslateKeyUp(Case.Key, Case.Modifiers, Message);
            break;
        }
        // A mismatch ends the whole test here, so the rows after it are not tried.
        ASSERT_EQ(Translated, Case.Translated);
        if (not Translated)
            continue;
        // The cast keeps codes above 127 in the range 0 to 255, so the row with 255 cannot compare
        // as a negative number.
        EXPECT_EQ(static_cast<unsigned char>(Message.KeyCode), Case.KeyCode);
        EXPECT_EQ(Message.Shift, Case.Modifiers.Shift);
        EXPECT_EQ(Message.Control, Case.Modifiers.Control);
        EXPECT_EQ(Message.Alt, Case.Modifiers.Alt);
    }
}

// AltGr holds Control and Alt down: the characters it types on European keyboards are ordinary characters, while
// Control alone still keeps its characters for the key-down message.
TEST(HVFKeyTranslation, CharactersTypedWithAltGrArriveWithoutControlAndAlt)
{
    const HVFKeyModifiers AltGr = {false, true, true};
    const HVFKeyModifiers ShiftAltGr = {true, true, true};
    // 0x80 adds a code above 127 to the ASCII characters.
    const unsigned Characters[] = {'@', '{', '[', '\\', 0x80};
    for (unsigned Character : Characters)
    {
        SCOPED_TRACE(Character);
        HVFDownKeyMessage Message(0, false, false, false);
        ASSERT_TRUE(HVFTranslateCharacterKey(Character, AltGr, Message));
        EXPECT_EQ(static_cast<unsigned char>(Message.KeyCode), Character);
        EXPECT_FALSE(Message.Control);
        EXPECT_FALSE(Message.Alt);
    }
    HVFDownKeyMessage Message(0, false, false, false);
    ASSERT_TRUE(HVFTranslateCharacterKey('|', ShiftAltGr, Message));
    // Only Control and Alt are dropped for AltGr; a Shift held with them still reaches the
    // message.
    EXPECT_TRUE(Message.Shift);
    // The control character of Control+Alt+A is not a character.
    EXPECT_FALSE(HVFTranslateCharacterKey(1, AltGr, Message));
}

// Uses the overloads without a modifier argument, which take the modifiers from the calling
// thread's keyboard state. SetKeyboardState fills that table, where the high bit 0x80 of an entry
// means the key is down.
TEST(HVFKeyTranslation, ReadsTheModifiersFromTheKeyboardState)
{
    BYTE State[256] = {};
    State[VK_SHIFT] = 0x80;
    ASSERT_TRUE(SetKeyboardState(State));
    // Control and Alt start as true, so finding them false below proves that the translation
    // overwrites them instead of leaving them alone.
    HVFDownKeyMessage Message(0, false, true, true);
    EXPECT_TRUE(HVFTranslateCharacterKey('A', Message));
    EXPECT_TRUE(Message.Shift);
    EXPECT_FALSE(Message.Control);
    EXPECT_FALSE(Message.Alt);

    State[VK_SHIFT] = 0;
    State[VK_CONTROL] = 0x80;
    ASSERT_TRUE(SetKeyboardState(State));
    // With Control down the same key is tried both ways: its control character 1 is refused and
    // the key down of 'A' is accepted.
    EXPECT_FALSE(HVFTranslateCharacterKey(1, Message));
    EXPECT_TRUE(HVFTranslateKeyDown('A', Message));
    EXPECT_TRUE(Message.Control);

    // Releases all keys again, as the state belongs to the thread and a held Control would reach
    // tests that run later. The cast is needed because SetKeyboardState takes a pointer to
    // non-const bytes.
    const BYTE Released[256] = {};
    ASSERT_TRUE(SetKeyboardState(const_cast<BYTE*>(Released)));
}

} // namespace
