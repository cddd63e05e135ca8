// A dialog window on the display with text fields, a multi-line and an auto-height editor and validated integer,
// real and date inputs, driven by input posted to the window as the system would deliver a user's keys and mouse:
// typing, selection by keyboard and mouse, the clipboard, the key table, characters typed with AltGr, and
// validation on Return and on a click of OK, with the refused input keeping the focus.
#include "lib/framework/HVF_DialogActionGlyph.h"

#include "lib/controls/HVF_FloatInputGlyph.h"
#include "lib/controls/HVF_IntegerInputGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_Validator.h"

#include "lib/gdi/HVR_Clipboard.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_NullContainerGlyph.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"

#include "lib/core/HV_CancelCurrentOperationException.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/TextEditTestSupport.h"
#include "tests/controls/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The dialog round the fields: Return, which no field takes, confirms, and the text changes are counted.
class DialogGlyph : public NullContainerGlyph
{
public:
    // Confirm is called for a Return key that comes back unhandled; it takes no arguments and
    // reports through its own side effects.
    DialogGlyph(Glyph* Child, const Functor0& aConfirm) : NullContainerGlyph(Child), Confirm(aConfirm) {}
    // Rises by one for each text change notification seen, from whichever field it comes, so
    // "Hello world" typed a character at a time adds 11.
    int TextChanges = 0;

    // The base class routes the message first. Counting only with Phase false keeps a notification
    // that passes through in both phases from being counted twice.
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        NullContainerGlyph::HandleNotificationMessage(Message, Phase);
        if (not Phase and dynamic_cast<HVFTextEditorTextChangeNotificationMessage*>(&Message))
            ++TextChanges;
    }
    // The base class gets the key first, so a field can take it. A multi-line editor uses Return
    // to break the line; only a Return still unhandled afterwards, and only with Phase true,
    // confirms the dialog.
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override
    {
        NullContainerGlyph::HandleDownKeyMessage(Message, Phase);
        if (Message.IsHandled() or not Phase or Message.KeyCode != kcReturn)
            return;
        // Marked before Confirm runs, so the key already counts as taken while validation puts up
        // a message or moves the focus.
        Message.SetHandled();
        Confirm();
    }

private:
    Functor0 Confirm;
};

// The three flags of HeldKeys stand for Shift, Control and Alt, in that order.
constexpr HeldKeys None{};
constexpr HeldKeys Shift{true, false, false};
constexpr HeldKeys Control{false, true, false};
constexpr HeldKeys ShiftControl{true, true, false};
constexpr HeldKeys Alt{false, false, true};
// Windows reports AltGr as Control and Alt held together, so there is no flag of its own for it.
constexpr HeldKeys AltGr{false, true, true};

// A key with the character its translation gives (0 for none) and the modifiers held.
struct Stroke
{
    // Zero stands for a character without a key; the key table test then posts the WM_CHAR alone.
    UINT VirtualKey;
    // The code that translation yields, not the letter on the key: with Control held, C gives 3, V
    // gives 22 and X gives 24, their places in the alphabet.
    unsigned Character;
    HeldKeys Keys;
};

// Each test gets a fresh dialog in a real window, posts input to its Handle, pumps the messages
// and then reads the fields, the focus, the counters and the recorded message boxes. No test calls
// the editors' key or mouse handlers directly.
class TextEditWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // Must stay first: without a display no window can be opened, so nothing below may run.
        SKIP_WITHOUT_DISPLAY();
        ControlTest::SetUp();
        Single = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        Other = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        Multi = new TextEditGlyph(TextEditGlyph::esmMultiLine);
        // Four lines high on purpose: the page rows of the key table expect steps of three lines.
        Multi->SetDesiredSizeInCharacters(20, 4, false, true);
        Auto = new TextEditGlyph(TextEditGlyph::esmAutoHeight);
        // Starts at 5 and takes 0 to 10; the cases with 12 and the wording of its refusal depend
        // on these limits.
        Integer = new IntegerInputGlyph(5, 0, 10, 2);
        Real = new FloatInputGlyph(2.5, 4, 0, 100, false);
        Date = new ValidatedTextEditGlyph(TextEditGlyph::esmSingleLine);
        // Installed before the text is set, so the function is already in place for the starting
        // date, which has to be one it accepts.
        Date->SetValidationFunction(Dates.Function());
        Date->SetText("January 1 2000");
        OK = new CallbackTextButtonGlyph("OK", Functor0(this, &TextEditWindowTest::Confirm));
        auto* Column = new ColumnGlyph(HVFAlignStart);
        // The order here is the order of the Tab key: the clipboard test tabs from Single and
        // expects to land in Other. The list type is spelled out because the pointers have
        // different types and no common one could be deduced.
        for (Glyph* G : std::initializer_list<Glyph*>{Single, Other, Multi, Auto, Integer, Real, Date, OK})
            Column->Append(G);
        // Return and the OK button end in the same Confirm, so both ways of confirming move the
        // same counters.
        Dialog = new DialogGlyph(new DialogActionGlyph(Column), Functor0(this, &TextEditWindowTest::Confirm));
        OpenWindow(Dialog, HVFRectangle(100, 100, 420, 420));
    }

    // What a dialog does on OK: validate, and stay open when an input is refused.
    void Confirm()
    {
        // Every validation that passes adds one to Accepted and every cancelled one adds one to
        // Refused. Other exceptions are not caught, so an unexpected failure does not pass for a
        // refusal.
        try
        {
            HVFValidateGlyph(Dialog);
            ++Accepted;
        }
        catch (const HVCancelCurrentOperationException&)
        {
            ++Refused;
        }
    }

    void Post(const Stroke& S) { PostKey(S.VirtualKey, S.Character, S.Keys); }
    // Characters as typing them delivers them.
    void Type(const std::string& Text)
    {
        // The cast matters for codes above 127: a signed char such as 0xE9 would be sign-extended
        // into a different WPARAM. The 1 is the repeat count. Only WM_CHAR is posted, with no key
        // down before it.
        for (char Ch : Text)
            PostMessageA(Handle, WM_CHAR, static_cast<unsigned char>(Ch), 1);
        PumpMessages();
    }
    // The window point of a text position, half a line down.
    HVFPoint PointOf(TextEditGlyph* Edit, int Line, int Column)
    {
        const HVFRectangle Text = Edit->GlyphToWindowCoords(Edit->ComputeAreas().Text);
        return HVFPoint(Text.Origin.X + Edit->ColumnToX(Line, Column) - Edit->GetScrollX(),
                        Text.Origin.Y + (Line - Edit->GetTopLine()) * Edit->Cust_GetLineHeight() + 3);
    }
    // Press, optional move with the button held, and release; the pointer rests where the release is, so that
    // the selection's autoscroll finds it there.
    void PostDrag(const HVFPoint& From, const HVFPoint& To, WPARAM Keys = 0)
    {
        // SetCursorPos wants screen coordinates while the posted messages carry window
        // coordinates, hence the conversion for the real pointer only.
        const HVFPoint Screen = Window->GetTopLevelGlyph()->WindowToScreenCoords(To);
        SetCursorPos(Screen.X, Screen.Y);
        // The button flag is set on the press and the move but not on the release, since Windows
        // reports the state after the event. Keys adds modifiers such as MK_SHIFT to all of them.
        PostMouse(WM_LBUTTONDOWN, From, MK_LBUTTON | Keys);
        if (From != To)
            PostMouse(WM_MOUSEMOVE, To, MK_LBUTTON | Keys);
        PostMouse(WM_LBUTTONUP, To, Keys);
        PumpMessages();
    }
    // A drag whose ends coincide: press and release with no move between them.
    void PostClick(const HVFPoint& P, WPARAM Keys = 0) { PostDrag(P, P, Keys); }
    // Aims at the middle of the glyph's bounding box. On a field that lacks the focus this selects
    // the text, so typing straight afterwards replaces it.
    void PostClick(const Glyph* G)
    {
        const HVFRectangle Box = G->GetBoundingBox();
        PostClick(HVFPoint(Box.Origin.X + Box.Extent.X / 2, Box.Origin.Y + Box.Extent.Y / 2));
    }
    // Focuses the field and replaces its text by typing.
    void Retype(TextEditGlyph* Field, const std::string& Text)
    {
        Field->SetFocus();
        // Home and Shift+End select one line, which is the whole text only in a single-line field.
        // The first character typed then replaces the selection.
        PostKey(VK_HOME);
        PostKey(VK_END, 0, Shift);
        Type(Text);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // wrong text in the field.
        ASSERT_EQ(Field->GetText(), Text.c_str());
    }
    // Goes round HVRGetClipboardText to see the bytes as other programs would, with their CR LF
    // line ends. Gives an empty string when the clipboard cannot be opened or holds no text.
    static std::string RawClipboardText()
    {
        std::string Text;
        if (OpenClipboard(nullptr))
        {
            if (HANDLE Data = GetClipboardData(CF_TEXT))
            {
                // The characters are copied into the string before the unlock, as the pointer is
                // good only while the block is locked. The block belongs to the clipboard and must
                // not be freed here.
                Text = static_cast<const char*>(GlobalLock(Data));
                GlobalUnlock(Data);
            }
            CloseClipboard();
        }
        return Text;
    }

    // Collects in Boxes the message boxes that validation asks for, with title, message and blamed
    // glyphs, where the tests read them.
    RecordingServices Services;
    // Holds the check behind the Date field; its Date member is the last date accepted.
    DateCheck Dates;
    TextEditGlyph* Single = nullptr;
    TextEditGlyph* Other = nullptr;
    TextEditGlyph* Multi = nullptr;
    TextEditGlyph* Auto = nullptr;
    IntegerInputGlyph* Integer = nullptr;
    FloatInputGlyph* Real = nullptr;
    ValidatedTextEditGlyph* Date = nullptr;
    CallbackTextButtonGlyph* OK = nullptr;
    DialogGlyph* Dialog = nullptr;
    // Counts of Confirm's outcomes; tests compare them to learn whether a Return or a click
    // confirmed exactly once.
    int Accepted = 0;
    int Refused = 0;
};

TEST_F(TextEditWindowTest, TypingSelectingAndTheClipboard)
{
    PostClick(Single);
    EXPECT_EQ(Focused(), Single);
    Type("Hello world");
    EXPECT_EQ(Single->GetText(), "Hello world");
    // One notification per character: "Hello world" has 11.
    EXPECT_EQ(Dialog->TextChanges, 11);

    // Select the second word by keys and copy it; Tab to the next field and paste it there.
    PostKey(VK_HOME);
    // From column 0 Ctrl+Right goes to column 6, the start of "world"; Shift+End then extends the
    // selection to column 11.
    PostKey(VK_RIGHT, 0, Control);
    PostKey(VK_END, 0, Shift);
    EXPECT_EQ(Single->GetSelectedText(), "world");
    Post({'C', 3, Control});
    EXPECT_EQ(HVRGetClipboardText(), "world");
    PostKey(VK_TAB);
    EXPECT_EQ(Focused(), Other);
    Post({'V', 22, Control});
    EXPECT_EQ(Other->GetText(), "world");

    // Cut by Shift+Delete, paste by Shift+Insert, delete by keys.
    PostKey(VK_LEFT, 0, Shift);
    // The paste left the caret at column 5, so two steps left select columns 3 to 5, "ld".
    PostKey(VK_LEFT, 0, Shift);
    PostKey(VK_DELETE, 0, Shift);
    EXPECT_EQ(Other->GetText(), "wor");
    EXPECT_EQ(HVRGetClipboardText(), "ld");
    PostKey(VK_HOME);
    PostKey(VK_INSERT, 0, Shift);
    EXPECT_EQ(Other->GetText(), "ldwor");
    // The paste at the start left the caret at column 2 of "ldwor". Backspace takes the "d",
    // giving "lwor" with the caret at 1, and Delete takes the "w" after it.
    PostKey(VK_BACK);
    PostKey(VK_DELETE);
    EXPECT_EQ(Other->GetText(), "lor");

    // Lines of a multi-line editor go out with CR LF and come back with line feeds.
    PostClick(PointOf(Multi, 0, 0));
    Type("one");
    Post({VK_RETURN, '\r', None});
    Type("two");
    EXPECT_EQ(Multi->GetText(), "one\ntwo");
    PostKey(VK_HOME, 0, Control);
    // Ctrl+End goes to the start of the last line, not to its end, so this selects only "one" and
    // the line break; the Shift+End that follows adds "two".
    PostKey(VK_END, 0, ShiftControl);
    PostKey(VK_END, 0, Shift);
    EXPECT_EQ(Multi->GetSelectedText(), "one\ntwo");
    PostKey(VK_INSERT, 0, Control);
    EXPECT_EQ(RawClipboardText(), "one\r\ntwo");
    // Again two keys are needed to reach the end of the text, which also drops the selection, so
    // that Return and the paste add to the text instead of replacing it.
    PostKey(VK_END, 0, Control);
    PostKey(VK_END);
    Post({VK_RETURN, '\r', None});
    Post({'V', 22, Control});
    EXPECT_EQ(Multi->GetText(), "one\ntwo\none\ntwo");
    Post({'X', 24, Control});
    EXPECT_EQ(Multi->GetText(), "one\ntwo\none\ntwo");   // nothing selected: nothing cut
}

TEST_F(TextEditWindowTest, TheMouseSelects)
{
    Multi->SetText("alpha beta\ngamma delta");
    PostClick(PointOf(Multi, 0, 6));
    EXPECT_EQ(Focused(), Multi);
    EXPECT_EQ(Multi->GetCaretColumn(), 6);
    // Column 6 of the first line is the "b" of "beta" and column 5 of the second is the end of
    // "gamma"; the line break between them counts as selected.
    PostDrag(PointOf(Multi, 0, 6), PointOf(Multi, 1, 5));
    EXPECT_EQ(Multi->GetSelectedText(), "beta\ngamma");
    // Shift extends from the anchor.
    PostClick(PointOf(Multi, 1, 11), MK_SHIFT);
    EXPECT_EQ(Multi->GetSelectedText(), "beta\ngamma delta");

    // The first click into an unfocused field selects its text and starts no drag; the next places the caret.
    Single->SetText("abc def");
    // Had this started a drag, only columns 2 to 4, "c ", would be selected instead of the whole
    // text.
    PostDrag(PointOf(Single, 0, 2), PointOf(Single, 0, 4));
    EXPECT_EQ(Focused(), Single);
    EXPECT_EQ(Single->GetSelectedText(), "abc def");
    PostClick(PointOf(Single, 0, 2));
    EXPECT_FALSE(Single->HasSelection());
    EXPECT_EQ(Single->GetCaretColumn(), 2);
}

// One row of the key table: the editor with its text, caret and anchor, the keys, and what follows.
struct KeyRow
{
    const char* Name;
    // An index into the Editors array of the key table test, so both must keep the same order.
    int Editor;   // 0 single-line, 1 multi-line (virtual space), 2 auto-height
    const char* Text;
    int Line, Column;               // the caret
    int AnchorLine, AnchorColumn;   // the anchor; -1 for none
    // Only the Overwrite and ReadOnly bits are applied; both are set or cleared for every row.
    int Options;                    // of TextEditGlyph
    std::vector<Stroke> Keys;
    const char* ExpectedText;
    int ExpectedLine, ExpectedColumn;
    // An empty string demands that nothing is selected after the keys.
    const char* ExpectedSelection;
    const char* ExpectedClipboard;   // null: not checked
};

const int Overwrite = TextEditGlyph::eoOverwrite;
const int ReadOnly = TextEditGlyph::eoReadOnly;
const char* const FiveLines = "a\nbb\nccc\ndd\ne";
// "alpha" ends at column 5 and "beta" starts at column 6. That tells Control from Alt: from column
// 0 Ctrl+Right stops at 6 and Alt+Right at 5; from column 8 Ctrl+Left stops at 6 and Alt+Left at
// 5.
const char* const Words = "alpha beta";

const std::vector<KeyRow>& KeyTable()
{
    static const std::vector<KeyRow> Rows = {
        {"Left", 0, Words, 0, 3, -1, 0, 0, {{VK_LEFT, 0, None}}, Words, 0, 2, "", nullptr},
        {"Shift+Left", 0, Words, 0, 3, -1, 0, 0, {{VK_LEFT, 0, Shift}}, Words, 0, 2, "p", nullptr},
        {"Left at the line start stays", 1, FiveLines, 1, 0, -1, 0, 0, {{VK_LEFT, 0, None}}, FiveLines, 1, 0, "", nullptr},
        {"Right", 0, Words, 0, 3, -1, 0, 0, {{VK_RIGHT, 0, None}}, Words, 0, 4, "", nullptr},
        {"Right at the end of a field stays", 0, "ab", 0, 2, -1, 0, 0, {{VK_RIGHT, 0, None}}, "ab", 0, 2, "", nullptr},
        {"Right into virtual space", 1, "ab", 0, 2, -1, 0, 0, {{VK_RIGHT, 0, None}}, "ab", 0, 3, "", nullptr},
        {"Ctrl+Right", 0, Words, 0, 0, -1, 0, 0, {{VK_RIGHT, 0, Control}}, Words, 0, 6, "", nullptr},
        {"Alt+Right", 0, Words, 0, 0, -1, 0, 0, {{VK_RIGHT, 0, Alt}}, Words, 0, 5, "", nullptr},
        {"Ctrl+Left", 0, Words, 0, 8, -1, 0, 0, {{VK_LEFT, 0, Control}}, Words, 0, 6, "", nullptr},
        {"Alt+Left", 0, Words, 0, 8, -1, 0, 0, {{VK_LEFT, 0, Alt}}, Words, 0, 5, "", nullptr},
        {"Shift+Ctrl+Right", 0, Words, 0, 0, -1, 0, 0, {{VK_RIGHT, 0, ShiftControl}}, Words, 0, 6, "alpha ", nullptr},
        {"Ctrl+Right crosses lines", 1, "ab\ncd", 0, 1, -1, 0, 0, {{VK_RIGHT, 0, Control}}, "ab\ncd", 1, 0, "", nullptr},
        {"Home", 0, Words, 0, 7, -1, 0, 0, {{VK_HOME, 0, None}}, Words, 0, 0, "", nullptr},
        {"Shift+Home", 0, Words, 0, 5, -1, 0, 0, {{VK_HOME, 0, Shift}}, Words, 0, 0, "alpha", nullptr},
        {"End", 0, Words, 0, 2, -1, 0, 0, {{VK_END, 0, None}}, Words, 0, 10, "", nullptr},
        {"Ctrl+Home", 1, FiveLines, 3, 1, -1, 0, 0, {{VK_HOME, 0, Control}}, FiveLines, 0, 0, "", nullptr},
        {"Ctrl+End goes to the last line's start", 1, FiveLines, 1, 1, -1, 0, 0, {{VK_END, 0, Control}}, FiveLines, 4, 0, "", nullptr},
        {"Ctrl+PageUp", 1, FiveLines, 3, 1, -1, 0, 0, {{VK_PRIOR, 0, Control}}, FiveLines, 0, 0, "", nullptr},
        {"Ctrl+PageDown", 1, FiveLines, 1, 1, -1, 0, 0, {{VK_NEXT, 0, Control}}, FiveLines, 4, 0, "", nullptr},
        {"PageDown by a page less a line", 1, FiveLines, 0, 0, -1, 0, 0, {{VK_NEXT, 0, None}}, FiveLines, 3, 0, "", nullptr},
        {"PageUp", 1, FiveLines, 4, 0, -1, 0, 0, {{VK_PRIOR, 0, None}}, FiveLines, 1, 0, "", nullptr},
        {"Down", 1, FiveLines, 1, 1, -1, 0, 0, {{VK_DOWN, 0, None}}, FiveLines, 2, 1, "", nullptr},
        {"Shift+Up", 1, FiveLines, 2, 1, -1, 0, 0, {{VK_UP, 0, Shift}}, FiveLines, 1, 1, "b\nc", nullptr},
        {"Up and Down keep the remembered x", 2, "a long line\nabc\na long line", 0, 10, -1, 0, 0,
         {{VK_DOWN, 0, None}, {VK_DOWN, 0, None}}, "a long line\nabc\na long line", 2, 10, "", nullptr},
        {"a short line takes the caret to its end", 2, "a long line\nabc", 0, 10, -1, 0, 0, {{VK_DOWN, 0, None}},
         "a long line\nabc", 1, 3, "", nullptr},
        {"typing", 0, "ac", 0, 1, -1, 0, 0, {{'B', 'b', None}}, "abc", 0, 2, "", nullptr},
        {"typing over the selection", 0, Words, 0, 6, 0, 10, 0, {{'G', 'g', None}}, "alpha g", 0, 7, "", nullptr},
        {"Insert, then typing overwrites", 0, "xyz", 0, 0, -1, 0, 0, {{VK_INSERT, 0, None}, {'A', 'a', None}}, "ayz", 0, 1, "", nullptr},
        {"overwrite mode at a line end inserts", 0, "xyz", 0, 3, -1, 0, Overwrite, {{'A', 'a', None}}, "xyza", 0, 4, "", nullptr},
        {"typing in virtual space fills the gap", 1, "ab", 0, 3, -1, 0, 0, {{'C', 'c', None}}, "ab c", 0, 4, "", nullptr},
        {"Backspace in virtual space only moves", 1, "ab", 0, 3, -1, 0, 0, {{VK_BACK, 8, None}}, "ab", 0, 2, "", nullptr},
        {"Return in virtual space ends the line", 1, "ab", 0, 5, -1, 0, 0, {{VK_RETURN, '\r', None}}, "ab\n", 1, 0, "", nullptr},
        {"Shift+Return too", 1, "ab", 0, 1, -1, 0, 0, {{VK_RETURN, '\r', Shift}}, "a\nb", 1, 0, "", nullptr},
        {"Return in a single-line field is the dialog's", 0, "ab", 0, 1, -1, 0, 0, {{VK_RETURN, '\r', None}}, "ab", 0, 1, "", nullptr},
        {"Backspace", 0, "abc", 0, 2, -1, 0, 0, {{VK_BACK, 8, None}}, "ac", 0, 1, "", nullptr},
        {"Backspace joins lines", 1, "ab\ncd", 1, 0, -1, 0, 0, {{VK_BACK, 8, None}}, "abcd", 0, 2, "", nullptr},
        {"Delete", 0, "abc", 0, 1, -1, 0, 0, {{VK_DELETE, 0, None}}, "ac", 0, 1, "", nullptr},
        {"Delete at a line end joins lines", 1, "ab\ncd", 0, 2, -1, 0, 0, {{VK_DELETE, 0, None}}, "abcd", 0, 2, "", nullptr},
        {"Delete removes the selection", 0, Words, 0, 0, 0, 6, 0, {{VK_DELETE, 0, None}}, "beta", 0, 0, "", nullptr},
        {"Shift+Delete cuts", 0, Words, 0, 0, 0, 6, 0, {{VK_DELETE, 0, Shift}}, "beta", 0, 0, "", "alpha "},
        {"Ctrl+X cuts", 0, Words, 0, 6, 0, 10, 0, {{'X', 24, Control}}, "alpha ", 0, 6, "", "beta"},
        {"Ctrl+C copies", 0, Words, 0, 6, 0, 10, 0, {{'C', 3, Control}}, Words, 0, 6, "beta", "beta"},
        {"Ctrl+Insert copies", 0, Words, 0, 0, 0, 5, 0, {{VK_INSERT, 0, Control}}, Words, 0, 0, "alpha", "alpha"},
        {"Ctrl+V pastes", 0, "ab", 0, 1, -1, 0, 0, {{'V', 22, Control}}, "aPb", 0, 2, "", "P"},
        {"Shift+Insert pastes over the selection", 0, "abc", 0, 0, 0, 2, 0, {{VK_INSERT, 0, Shift}}, "Pc", 0, 1, "", "P"},
        {"pasting at a virtual caret fills the gap", 1, "ab", 0, 4, -1, 0, 0, {{'V', 22, Control}}, "ab  P", 0, 5, "", "P"},
        {"letters of the clipboard keys are typed without Control", 0, "", 0, 0, -1, 0, 0,
         {{'C', 'c', None}, {'V', 'V', Shift}, {'X', 'x', None}}, "cVx", 0, 3, "", "P"},
        {"Tab is not typed", 0, "ab", 0, 1, -1, 0, 0, {{VK_TAB, '\t', None}}, "ab", 0, 1, "", nullptr},
        {"Alt with a letter is not typed", 0, "ab", 0, 1, -1, 0, 0, {{'Q', 'q', Alt}}, "ab", 0, 1, "", nullptr},
        {"accented letters are typed", 0, "caf", 0, 3, -1, 0, 0, {{0, 0xE9, None}}, "caf\xE9", 0, 4, "", nullptr},
        {"read-only: caret keys do nothing", 1, FiveLines, 1, 0, -1, 0, ReadOnly, {{VK_DOWN, 0, None}, {VK_END, 0, None}},
         FiveLines, 1, 0, "", nullptr},
        {"read-only: typing and deleting do nothing", 1, FiveLines, 1, 0, -1, 0, ReadOnly,
         {{'Z', 'z', None}, {VK_DELETE, 0, None}, {VK_BACK, 8, None}, {'V', 22, Control}}, FiveLines, 1, 0, "", "P"},
        {"read-only: Ctrl+C still copies", 1, FiveLines, 1, 2, 0, 0, ReadOnly, {{'C', 3, Control}}, FiveLines, 1, 2,
         "a\nbb", "a\nbb"},
    };
    return Rows;
}

TEST_F(TextEditWindowTest, TheKeyTable)
{
    // In the order of KeyRow::Editor: 0 single-line, 1 multi-line, 2 auto-height.
    TextEditGlyph* const Editors[] = {Single, Multi, Auto};
    // PageUp and PageDown step a page less one line of the four-line editor.
    ASSERT_EQ(Multi->GetLinesPerPage(), 4);
    for (const KeyRow& Row : KeyTable())
    {
        SCOPED_TRACE(Row.Name);
        TextEditGlyph* Edit = Editors[Row.Editor];
        // The editors are shared by all rows, so text, modes, caret and selection are set anew
        // each time and nothing carries over from the row before.
        Edit->SetText(Row.Text);
        Edit->SetReadOnlyMode((Row.Options & ReadOnly) != 0);
        // The mode can only be toggled here, so it is compared first. The row that presses Insert
        // leaves Single overwriting, and the next row has to switch it back.
        if (Edit->GetOverwriteMode() != ((Row.Options & Overwrite) != 0))
            Edit->ToggleOverwriteMode();
        Edit->BeginStateChange();
        // The first move sets the anchor without extending, the second extends from it to the
        // caret. With anchor 10 and caret 6 in "alpha beta" this selects "beta". Without an anchor
        // the second move extends nothing.
        if (Row.AnchorLine >= 0)
            Edit->MoveCaretTo(Row.AnchorLine, Row.AnchorColumn, false);
        Edit->MoveCaretTo(Row.Line, Row.Column, Row.AnchorLine >= 0);
        Edit->EndStateChange(TextEditGlyph::csProgram, TextEditGlyph::cdCaretMovement);
        // Gives every row a known clipboard: pasting rows insert "P", and a row that expects "P"
        // without pasting shows that its keys left the clipboard alone.
        HVRSetClipboardText("P");
        // Focused by call, not by click, since a click would move the caret or select the text
        // just set up.
        Edit->SetFocus();
        ASSERT_EQ(Focused(), Edit);

        for (const Stroke& S : Row.Keys)
        {
            if (S.VirtualKey)
                Post(S);
            else
            {
                PostMessageA(Handle, WM_CHAR, S.Character, 1);
                PumpMessages();
            }
        }
        EXPECT_EQ(Edit->GetText(), Row.ExpectedText);
        EXPECT_EQ(Edit->GetCaretLine(), Row.ExpectedLine);
        EXPECT_EQ(Edit->GetCaretColumn(), Row.ExpectedColumn);
        EXPECT_EQ(Edit->GetSelectedText(), Row.ExpectedSelection);
        if (Row.ExpectedClipboard)
        {
            EXPECT_EQ(HVRGetClipboardText(), Row.ExpectedClipboard);
        }
    }
}

TEST_F(TextEditWindowTest, CharactersTypedWithAltGrReachTheEditor)
{
    // Since AltGr arrives as Control and Alt, it must be told apart from Alt with a letter, which
    // the key table expects not to be typed.
    PostClick(Single);
    // German layout: AltGr+Q is @, AltGr+7 is {, AltGr+8 is [, AltGr+ß is \, AltGr+E is the euro sign.
    for (const Stroke& S : {Stroke{'Q', '@', AltGr}, Stroke{'7', '{', AltGr}, Stroke{'8', '[', AltGr},
                            Stroke{VK_OEM_4, '\\', AltGr}, Stroke{'E', 0x80, AltGr}})
        Post(S);
    // Five characters; the last, 0x80, is the euro sign in Windows code page 1252.
    EXPECT_EQ(Single->GetText(), "@{[\\\x80");
}

TEST_F(TextEditWindowTest, ValidatedInputsAcceptGoodTextsAndRefuseBadOnesKeepingTheFocus)
{
    // Good texts: Return confirms and the values are those typed. The first click into a field selects its text,
    // also at the field's right edge.
    const HVFRectangle Box = Integer->GetBoundingBox();
    // Five pixels inside the right edge, at mid-height, well past the single digit.
    PostClick(HVFPoint(Box.Origin.X + Box.Extent.X - 5, Box.Origin.Y + Box.Extent.Y / 2));
    EXPECT_EQ(Integer->GetSelectedText(), "5");
    // Replaces the selected "5". Had the click only placed the caret, the text would become "57",
    // which is outside the range.
    Type("7");
    PostClick(Real);
    Type("42.5");
    PostClick(Date);
    Type("Jan 5 1998");
    Post({VK_RETURN, '\r', None});
    EXPECT_EQ(Accepted, 1);
    EXPECT_TRUE(Services.Boxes.empty());
    EXPECT_EQ(Integer->GetValue(), 7);
    EXPECT_EQ(Real->GetValue(), 42.5);
    // HVDate takes day, month and year, so this is January 5.
    EXPECT_EQ(Dates.Date, HVDate(5, 1, 1998));

    struct BadText
    {
        ValidatedTextEditGlyph* Field;
        const char* Text;
        const char* Title;
        // Only the beginning is compared, as a message may go on after it.
        const char* MessageStart;
    };
    const BadText Cases[] = {
        {Integer, "12", "Integer out of range",
         "The number 12 is too large.  Please enter an integer between 0 and 10."},
        {Integer, "seven", "Cannot recognize number", "The text 'seven' cannot be recognized as an integer."},
        {Real, "150", "Number out of range", "The number 150 is too large.  Please enter an value between 0 and 100."},
        {Real, "4,5", "Cannot recognize number", "The text '4,5' cannot be recognized as a floating-point number."},
        {Date, "12/05/98", "Unrecognized date", "Test Application cannot interpret '12/05/98' as a date."},
        {Date, "December 31 1599", "Date out of range",
         "Please enter a date between January 1 1600 and December 31 2999."},
    };
    for (const BadText& Case : Cases)
    {
        SCOPED_TRACE(Case.Text);
        // Kept to put the field right at the end of the case. Otherwise the next case would have
        // two invalid fields, and the box might blame the earlier one.
        const HVString Good = Case.Field->GetText();
        Retype(Case.Field, Case.Text);
        EXPECT_FALSE(Case.Field->IsValid());
        // Confirmed by Return in the field, then by a click on OK, which takes the focus on its press.
        for (bool ByClick : {false, true})
        {
            // Emptied for each attempt, so that exactly one box must appear and index 0 is the one
            // just raised.
            Services.Boxes.clear();
            const int RefusedBefore = Refused;
            if (ByClick)
                PostClick(OK);
            else
                Post({VK_RETURN, '\r', None});
            EXPECT_EQ(Refused, RefusedBefore + 1);
            // An ASSERT, because the lines below index the first box.
            ASSERT_EQ(Services.Boxes.size(), 1u);
            EXPECT_EQ(Services.Boxes[0].Title, Case.Title);
            // A search backwards from position 0 can match only at the start, so 0 means that the
            // message begins with the text.
            EXPECT_EQ(Services.Boxes[0].Message.rfind(Case.MessageStart, 0), 0u) << Services.Boxes[0].Message;
            EXPECT_EQ(Services.Boxes[0].InvalidGlyphs, std::vector<Glyph*>{Case.Field});
            // A click on OK has moved the focus away, so here validation must bring it back to the
            // refused field.
            EXPECT_EQ(Focused(), Case.Field);
        }
        Retype(Case.Field, Good.GetChars());
    }
    // Typing "12" set the value to 1 on the way; it is 7 again only because each case typed the
    // good text back.
    EXPECT_EQ(Integer->GetValue(), 7);
    EXPECT_EQ(Real->GetValue(), 42.5);
    EXPECT_EQ(Dates.Date, HVDate(5, 1, 1998));
    // With every field put right the same button now confirms, making this the second acceptance
    // after the Return above.
    PostClick(OK);
    EXPECT_EQ(Accepted, 2);
}

} // namespace
