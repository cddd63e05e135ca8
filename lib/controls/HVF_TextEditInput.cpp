// The editor's editing operations (caret movement, selection, typing, deletion, clipboard) and its answers to the
// user: keys, mouse selection with autoscrolling, the text cursor, focus changes, and the standard commands with
// their updates.
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gdi/HVR_Clipboard.h"
#include "lib/gdi/HVR_Cursor.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_MouseCapture.h"
#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_Timer.h"

#include <algorithm>
#include <cmath>

namespace {

// Mouse selection, program-wide: only one runs at a time.
class HVFTextEditGlyphAutorepeatTimer : public HVTimer
{
public:
    // 20 ticks a second.
    explicit HVFTextEditGlyphAutorepeatTimer(TextEditGlyph* aGlyph) : HVTimer(1000 / 20, Functor0()), Editor(aGlyph) {}
    // Lets GetAutorepeatGlyph name the editor whose drag is running.
    TextEditGlyph* GetEditor() const { return Editor; }
    void Tick() override { Editor->HandleAutorepeatTimer(); }

private:
    // Borrowed, not owned: the editor has to outlive the timer, or Tick would call into a dead
    // object.
    TextEditGlyph* Editor;
};

// Null when no drag is running; StartAutorepeatTimer creates it and StopAutorepeatTimer deletes
// it.
HVFTextEditGlyphAutorepeatTimer* AutorepeatTimer = nullptr;
// A press that gave an editable single-line field the focus selects everything; its drag is ignored.
bool SelectAllOnRelease = false;
// Timer ticks counted since the last autoscroll step, one counter for each axis; a press sets both
// to zero.
int VerticalStepCounter = 0;
int HorizontalStepCounter = 0;

// Tells words from gaps for the word moves. Spaces, punctuation and line ends all count as gap, so
// "a-b" is two words and "a_b" is one.
bool IsWordCharacter(char Ch)
{
    return HVLOW_IsAlphanumeric(Ch) or Ch == '_';
}

// The characters a key types: the printable ASCII characters and, so that accented letters and the euro sign of
// European keyboards can be typed, the upper half of the code page.
bool IsTypedCharacter(int Code)
{
    // Control codes below 32 and code 127 are left out, so they are never inserted as text.
    return (32 <= Code and Code <= 126) or (128 <= Code and Code <= 255);
}

} // namespace

// Turns the pointer's distance outside the text into a scrolling rate. Speed, in lines or columns
// a second, doubles with each further Unit, starting from 2 to the power BaseExponent. The caller
// then moves by Step once in TicksPerStep ticks.
void HVFTextEditAutoscrollStep(double Distance, double Unit, double BaseExponent, int& TicksPerStep, int& Step)
{
    // Has to agree with the interval given to the autorepeat timer, or the real speed differs from
    // the computed one.
    const double TicksPerSecond = 20;
    // The cap keeps the step within 500 a tick however far away the pointer is. Rounding up gives
    // at least 1 for a positive power, so the division below has a usable divisor.
    const double Speed = Ceiling(std::min(10000.0, std::pow(2.0, Distance / Unit + BaseExponent)));
    if (TicksPerSecond > Speed)
    {
        // Slower than the timer: single steps with ticks left out between them. With BaseExponent
        // 3 and half a Unit of distance, Speed is 12, and 20 / 12 rounds to 2, so one step is made
        // on every second tick.
        TicksPerStep = static_cast<int>(Round(TicksPerSecond / Speed));
        Step = 1;
    }
    else
    {
        TicksPerStep = 1;
        // At least as fast as the timer: a step on each tick, several lines or columns long. With
        // BaseExponent 3 and three Units of distance, Speed is 64, and 64 / 20 rounds to 3.
        Step = static_cast<int>(Round(Speed / TicksPerSecond));
    }
}

// ---- Caret movement ---------------------------------------------------------------------------------------------

void TextEditGlyph::FinishMove(bool Extend)
{
    MakeCaretVisible();
    // When extending, Anchor keeps its place, and the selection runs from there to the new caret.
    if (not Extend)
        CollapseSelection();
    UpdateScrollBar();
}

// Places the caret exactly and makes its x position the one that later vertical moves aim for.
// Line and Column are taken as given, so callers clamp them first.
void TextEditGlyph::MoveCaretTo(int Line, int Column, bool Extend)
{
    CaretLine = Line;
    CaretColumn = Column;
    DesiredCaretX = ColumnToX(CaretLine, CaretColumn);
    FinishMove(Extend);
}

void TextEditGlyph::MoveLeft(bool Extend)
{
    // Stops at column 0 and does not go on to the previous line.
    MoveCaretTo(CaretLine, std::max(0, CaretColumn - 1), Extend);
}

void TextEditGlyph::MoveRight(bool Extend)
{
    // ClampColumn decides how far right the caret may go; the move does not continue on the next
    // line.
    MoveCaretTo(CaretLine, ClampColumn(CaretColumn + 1), Extend);
}

// Moves by whole lines and leaves DesiredCaretX alone. A caret that passes through a short line
// therefore returns to its old x position on the next long one.
void TextEditGlyph::MoveCaretLines(int Delta, bool Extend)
{
    CaretLine = ClampLine(CaretLine + Delta);
    CaretColumn = XToColumn(CaretLine, DesiredCaretX);
    FinishMove(Extend);
}

void TextEditGlyph::MoveLineUp(bool Extend)
{
    MoveCaretLines(-1, Extend);
}

void TextEditGlyph::MoveLineDown(bool Extend)
{
    MoveCaretLines(1, Extend);
}

void TextEditGlyph::MovePageUp(bool Extend)
{
    // A page move keeps one line of the old page in view: with LinesPerPage 10 the caret and
    // TopLine both move by 9. The lower limit of 1 keeps the caret moving when just one line fits.
    const int Step = LinesPerPage - 1 > 0 ? LinesPerPage - 1 : 1;
    CaretLine = std::max(0, CaretLine - Step);
    CaretColumn = XToColumn(CaretLine, DesiredCaretX);
    // With one line to a page this leaves TopLine where it is, and the MakeCaretVisible call in
    // FinishMove has to bring the caret's line into view.
    TopLine = ClampTopLine(TopLine - LinesPerPage + 1);
    FinishMove(Extend);
}

void TextEditGlyph::MovePageDown(bool Extend)
{
    const int Step = LinesPerPage - 1 > 0 ? LinesPerPage - 1 : 1;
    // The last line is the limit, so a page move near the end goes as far as there are lines.
    CaretLine = std::min(GetNumLines() - 1, CaretLine + Step);
    CaretColumn = XToColumn(CaretLine, DesiredCaretX);
    TopLine = ClampTopLine(TopLine + LinesPerPage - 1);
    FinishMove(Extend);
}

void TextEditGlyph::MoveToLineStart(bool Extend)
{
    MoveCaretTo(CaretLine, 0, Extend);
}

void TextEditGlyph::MoveToLineEnd(bool Extend)
{
    MoveCaretTo(CaretLine, Buffer->GetLineLength(CaretLine), Extend);
}

void TextEditGlyph::MoveToTextStart(bool Extend)
{
    MoveCaretTo(0, 0, Extend);
}

void TextEditGlyph::MoveToLastLine(bool Extend)
{
    // The target is column 0 of the last line, not the end of its text.
    MoveCaretTo(GetNumLines() - 1, 0, Extend);
}

// Works on character indexes in the whole text, so a line end is crossed like any other gap. In
// "foo  bar", mode 0 goes from 0 to 5, the start of the next word; mode 1 goes from 3 to 8, the
// end of the next word.
void TextEditGlyph::MoveWordRight(bool Extend, int Mode)
{
    HVAssertText(Mode == 0 or Mode == 1, "false");
    const HVString& Text = GetText();
    const int Length = Text.GetLength();
    int P = GetCaretIndex();
    // Mode 0 crosses the rest of this word, then the gap; mode 1 the gap, then the next word.
    const bool SkipWordFirst = Mode == 0;
    // The bound is tested before the character is read, so a caret at the end of the text stays
    // there.
    while (P < Length and IsWordCharacter(Text[P]) == SkipWordFirst)
        ++P;
    while (P < Length and IsWordCharacter(Text[P]) != SkipWordFirst)
        ++P;
    const LineColumnIndex To = Buffer->CharacterIndexToLineColumn(P);
    MoveCaretTo(To.Line, To.Column, Extend);
}

// Mirrors MoveWordRight by looking at the character before P. In "foo  bar" from index 8, mode 0
// stops at 5, the start of the word, and mode 1 stops at 3, the end of the word before.
void TextEditGlyph::MoveWordLeft(bool Extend, int Mode)
{
    HVAssertText(Mode == 0 or Mode == 1, "false");
    const HVString& Text = GetText();
    int P = GetCaretIndex();
    // Mode 0 crosses the gap, then the previous word; mode 1 the rest of this word, then the gap.
    const bool SkipWordFirst = Mode == 1;
    while (P > 0 and IsWordCharacter(Text[P - 1]) == SkipWordFirst)
        --P;
    while (P > 0 and IsWordCharacter(Text[P - 1]) != SkipWordFirst)
        --P;
    const LineColumnIndex To = Buffer->CharacterIndexToLineColumn(P);
    MoveCaretTo(To.Line, To.Column, Extend);
}

// Serves the sideways autoscroll: the caret moves by Delta columns within the line's text, and
// FinishMove scrolls the view after it.
void TextEditGlyph::MoveCaretColumns(int Delta, bool Extend)
{
    // Never into virtual space, whatever the mode.
    MoveCaretTo(CaretLine, std::max(0, std::min(CaretColumn + Delta, Buffer->GetLineLength(CaretLine))), Extend);
}

// Unlike MoveCaretLines, this does not call MakeCaretVisible. A drag uses it while the pointer is
// beside the text, so mouse moves change the line and the scrolling is left to the timer.
void TextEditGlyph::SetCaretLine(int Line, bool Extend)
{
    CaretLine = ClampLine(Line);
    CaretColumn = XToColumn(CaretLine, DesiredCaretX);
    if (not Extend)
        CollapseSelection();
}

// The counterpart for a pointer above or below the text: the line stays and the column follows.
// DesiredCaretX is set too, so the timer's line steps continue at this column.
void TextEditGlyph::SetCaretColumn(int Column, bool Extend)
{
    CaretColumn = ClampColumn(Column);
    DesiredCaretX = ColumnToX(CaretLine, CaretColumn);
    if (not Extend)
        CollapseSelection();
}

// ---- Selection --------------------------------------------------------------------------------------------------

void TextEditGlyph::SelectAll()
{
    // The selection runs backwards, with the anchor at the end of the text and the caret at its
    // start, so making the caret visible shows the beginning of the text.
    Anchor = GetText().GetLength();
    CaretLine = CaretColumn = DesiredCaretX = 0;
    MakeCaretVisible();
    UpdateScrollBar();
}

void TextEditGlyph::CollapseSelection()
{
    // A selection is the range between Anchor and the caret, so putting both at the same index
    // empties it.
    Anchor = ClampCharacterIndex(GetCaretIndex());
}

void TextEditGlyph::SetAnchor(int CharacterIndex)
{
    Anchor = ClampCharacterIndex(CharacterIndex);
}

// ---- Typing and deleting ----------------------------------------------------------------------------------------

void TextEditGlyph::FinishEdit(int CaretIndex)
{
    // Edits work with character indexes. The buffer may have different lines after Replace, so
    // line and column are worked out anew from the index.
    const LineColumnIndex Caret = Buffer->CharacterIndexToLineColumn(CaretIndex);
    CaretLine = Caret.Line;
    CaretColumn = Caret.Column;
    DesiredCaretX = ColumnToX(CaretLine, CaretColumn);
    // A deletion may have removed lines, which can leave the old TopLine beyond what the shorter
    // text allows.
    TopLine = ClampTopLine(TopLine);
    FinishMove(false);
}

// Replaces the selection if there is one, else inserts at the caret. Overwrite mode replaces a
// character only without a selection and before the line's end; at the end the character is
// inserted, so the line break is kept.
void TextEditGlyph::InsertCharacter(char Ch)
{
    // The buffer separates lines with '\n', so a carriage return is stored as one.
    if (Ch == '\r')
        Ch = '\n';
    const HVString Typed(Ch);
    const int LineLength = Buffer->GetLineLength(CaretLine);
    int Start, End;
    GetSelectionRange(Start, End);
    if (Start != End)
        Buffer->Replace(Start, End - Start, Typed);
    else if (LineLength < CaretColumn and Ch != '\n')
    {
        // The gap between the line end and a caret in virtual space is filled, so the character lands there.
        const int Spaces = CaretColumn - LineLength;
        // For "abc" with the caret at column 5, Start is 3 and two spaces are needed. The text
        // becomes "abc  x", Start moves to 5, and the caret ends up at 6, just behind the new
        // character.
        Buffer->Replace(Start, 0, HVString(' ', Spaces) + Typed);
        Start += Spaces;
    }
    else if (GetOverwriteMode() and CaretColumn < LineLength)
        Buffer->Replace(Start, 1, Typed);
    else
        Buffer->Replace(Start, 0, Typed);
    FinishEdit(Start + 1);
}

// Inserts like InsertCharacter but pays no attention to overwrite mode, so pasting does not
// replace the text after the caret unless it is selected.
void TextEditGlyph::InsertText(const HVString& Text)
{
    const int LineLength = Buffer->GetLineLength(CaretLine);
    int Start, End;
    GetSelectionRange(Start, End);
    // Text that begins with a line break gets no padding, since the spaces would only trail at the
    // end of the old line. IsNotNull is asked before Text[0] is read.
    if (Start != End)
        Buffer->Replace(Start, End - Start, Text);
    else if (LineLength >= CaretColumn or (Text.IsNotNull() and Text[0] == '\n'))
        Buffer->Replace(Start, 0, Text);
    else
    {
        const int Spaces = CaretColumn - LineLength;
        Buffer->Replace(Start, 0, HVString(' ', Spaces) + Text);
        Start += Spaces;
    }
    // Start already includes the padding, so the caret lands behind the inserted text.
    FinishEdit(Start + Text.GetLength());
}

// Removes the selection, or else the character after the caret; at the end of the text nothing is
// removed. Cut relies on the first case.
void TextEditGlyph::DeleteForward()
{
    int Start, End;
    GetSelectionRange(Start, End);
    if (Start != End)
        Buffer->Replace(Start, End - Start, HVString());
    else if (Start < GetText().GetLength())
        Buffer->Replace(Start, 1, HVString());
    FinishEdit(Start);
}

void TextEditGlyph::DeleteBackward()
{
    if (not HasSelection() and CaretColumn > Buffer->GetLineLength(CaretLine))
    {
        // Backspace walks back through virtual space without deleting.
        MoveLeft(false);
        return;
    }
    int Start, End;
    GetSelectionRange(Start, End);
    if (Start != End)
        Buffer->Replace(Start, End - Start, HVString());
    else if (Start > 0)
        Buffer->Replace(--Start, 1, HVString());
    // Start was lowered before the single character was removed, so it is already the caret's new
    // place.
    FinishEdit(Start);
}

// ---- Clipboard --------------------------------------------------------------------------------------------------

void TextEditGlyph::Copy()
{
    // Without a selection the clipboard keeps what it holds.
    if (HasSelection())
        HVRSetClipboardText(GetSelectedText());
}

void TextEditGlyph::Cut()
{
    if (not HasSelection())
        return;
    // The text has to be copied first, because DeleteForward removes it and collapses the
    // selection.
    HVRSetClipboardText(GetSelectedText());
    DeleteForward();
}

void TextEditGlyph::Paste()
{
    if (HVRIsClipboardTextAvailable())
        InsertText(HVRGetClipboardText());
}

// ---- Keys -------------------------------------------------------------------------------------------------------

void TextEditGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ControlGlyph::HandleDownKeyMessage(Message, Phase);
    // Any key ends the select-all state of a press, so if the button is still down the drag
    // extends the selection from then on.
    SelectAllOnRelease = false;
    if (Message.IsHandled() or not Phase or not IsEnabled())
        return;
    // Begin and End form a pair around the action, so there must be no return between them.
    // HandleKey reports the kind of change through Detail, which stays cdNoTextChange if the key
    // does nothing here.
    BeginStateChange();
    int Detail = cdNoTextChange;
    HandleKey(Message, Detail);
    EndStateChange(csKeyboard, Detail);
}

namespace {

// The modifiers a key binding takes, as ModifiersMatch reads them: 0 up, 1 down, 2 either.
struct ModifierPattern
{
    int Shift, Control, Alt;
};
constexpr ModifierPattern AnyShift{2, 0, 0};
constexpr ModifierPattern ControlAnyShift{2, 1, 0};
constexpr ModifierPattern AltAnyShift{2, 0, 1};
constexpr ModifierPattern NoModifier{0, 0, 0};
constexpr ModifierPattern ShiftOnly{1, 0, 0};
constexpr ModifierPattern ControlOnly{0, 1, 0};

// The kinds of change the keys make.
constexpr int NoTextChange = TextEditGlyph::cdNoTextChange;
constexpr int CaretMovement = TextEditGlyph::cdCaretMovement;
constexpr int Pasting = TextEditGlyph::cdPaste;
constexpr int Deletion = TextEditGlyph::cdDeletion;
constexpr int Typing = TextEditGlyph::cdTyping;

// What a key with its modifiers does: the action, told whether Shift extends the selection, and the kind of
// change it makes.
struct KeyBinding
{
    enum Availability
    {
        // The default, which is ignored in read-only mode. The caret movement keys have it too.
        Editable,
        AlsoReadOnly,    // copying works in read-only mode too
        MultiLineOnly,   // Return makes a new line only where there can be more than one
    };
    int Key;
    ModifierPattern Modifiers;
    // A plain function pointer, which the table's lambdas convert to because they capture nothing.
    void (*Action)(TextEditGlyph& Editor, bool Extend);
    int Detail;
    Availability Where = Editable;
};

// Control goes to the start of a word, Alt to the end of one.
const KeyBinding KeyBindings[] = {
    {kcInsert, ControlOnly, [](TextEditGlyph& E, bool) { E.Copy(); }, NoTextChange, KeyBinding::AlsoReadOnly},
    {'C', ControlAnyShift, [](TextEditGlyph& E, bool) { E.Copy(); }, NoTextChange, KeyBinding::AlsoReadOnly},
    {'c', ControlAnyShift, [](TextEditGlyph& E, bool) { E.Copy(); }, NoTextChange, KeyBinding::AlsoReadOnly},
    {kcPageUp, ControlAnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveToTextStart(Extend); }, CaretMovement},
    {kcHome, ControlAnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveToTextStart(Extend); }, CaretMovement},
    {kcPageDown, ControlAnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveToLastLine(Extend); }, CaretMovement},
    {kcEnd, ControlAnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveToLastLine(Extend); }, CaretMovement},
    {kcPageUp, AnyShift, [](TextEditGlyph& E, bool Extend) { E.MovePageUp(Extend); }, CaretMovement},
    {kcPageDown, AnyShift, [](TextEditGlyph& E, bool Extend) { E.MovePageDown(Extend); }, CaretMovement},
    {kcHome, AnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveToLineStart(Extend); }, CaretMovement},
    {kcEnd, AnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveToLineEnd(Extend); }, CaretMovement},
    {kcLeft, AnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveLeft(Extend); }, CaretMovement},
    {kcRight, AnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveRight(Extend); }, CaretMovement},
    {kcLeft, ControlAnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveWordLeft(Extend, 0); }, CaretMovement},
    {kcRight, ControlAnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveWordRight(Extend, 0); }, CaretMovement},
    {kcLeft, AltAnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveWordLeft(Extend, 1); }, CaretMovement},
    {kcRight, AltAnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveWordRight(Extend, 1); }, CaretMovement},
    {kcUp, AnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveCaretLines(-1, Extend); }, CaretMovement},
    {kcDown, AnyShift, [](TextEditGlyph& E, bool Extend) { E.MoveCaretLines(1, Extend); }, CaretMovement},
    {kcInsert, NoModifier, [](TextEditGlyph& E, bool) { E.ToggleOverwriteMode(); }, NoTextChange},
    {kcInsert, ShiftOnly, [](TextEditGlyph& E, bool) { E.Paste(); }, Pasting},
    {'V', ControlAnyShift, [](TextEditGlyph& E, bool) { E.Paste(); }, Pasting},
    {'v', ControlAnyShift, [](TextEditGlyph& E, bool) { E.Paste(); }, Pasting},
    {kcDelete, NoModifier, [](TextEditGlyph& E, bool) { E.DeleteForward(); }, Deletion},
    {kcDelete, ShiftOnly, [](TextEditGlyph& E, bool) { E.Cut(); }, Deletion},
    {'X', ControlAnyShift, [](TextEditGlyph& E, bool) { E.Cut(); }, Deletion},
    {'x', ControlAnyShift, [](TextEditGlyph& E, bool) { E.Cut(); }, Deletion},
    {kcBackspace, NoModifier, [](TextEditGlyph& E, bool) { E.Backspace(); }, Deletion},
    {kcReturn, AnyShift, [](TextEditGlyph& E, bool) { E.InsertCharacter('\n'); }, Typing,
     KeyBinding::MultiLineOnly},
};

// Returns the first entry that fits both key and modifiers, or null. An entry that overlaps an
// earlier one for the same key would not be reached. Key codes are compared exactly, which is why
// letters are listed in both cases.
const KeyBinding* FindKeyBinding(const HVFDownKeyMessage& Message, int Key)
{
    for (const KeyBinding& Binding : KeyBindings)
        if (Binding.Key == Key and
            Message.ModifiersMatch(Binding.Modifiers.Shift, Binding.Modifiers.Control, Binding.Modifiers.Alt))
            return &Binding;
    return nullptr;
}

} // namespace

// A combination the key table does not list, nor a typed character, stays unhandled, so that it reaches the
// dialog and the other glyphs: Tab, Escape, the function keys, Return in a single-line field, Alt with letters.
void TextEditGlyph::HandleKey(HVFDownKeyMessage& Message, int& Detail)
{
    // Through a signed char a code such as 233 would arrive as -23 and fail the range test for
    // typed characters.
    const int Key = static_cast<unsigned char>(Message.KeyCode);
    const KeyBinding* Binding = FindKeyBinding(Message, Key);
    // Dropping the binding, rather than returning, lets the key take the same path as one that is
    // not in the table.
    if (Binding and Binding->Where == KeyBinding::MultiLineOnly and SizeMode == esmSingleLine)
        Binding = nullptr;
    if (GetReadOnlyMode() and not(Binding and Binding->Where == KeyBinding::AlsoReadOnly))
        return;
    if (Binding)
    {
        // Shift is passed to each action, but only the caret movements use it.
        Binding->Action(*this, Message.Shift);
        Detail = Binding->Detail;
    }
    else if (Message.ModifiersMatch(2, 0, 0) and IsTypedCharacter(Key))
    {
        InsertCharacter(static_cast<char>(Key));
        Detail = cdTyping;
    }
    else
        return;
    Message.SetHandled();
}

// ---- Mouse ------------------------------------------------------------------------------------------------------

void TextEditGlyph::StartAutorepeatTimer(TextEditGlyph* aGlyph)
{
    // Removes the timer of an earlier drag, so there is never more than one and none is leaked.
    StopAutorepeatTimer();
    AutorepeatTimer = new HVFTextEditGlyphAutorepeatTimer(aGlyph);
}

void TextEditGlyph::StopAutorepeatTimer()
{
    delete AutorepeatTimer;
    // A null pointer is how GetAutorepeatGlyph knows that no drag is running; it also makes a
    // second stop harmless.
    AutorepeatTimer = nullptr;
}

TextEditGlyph* TextEditGlyph::GetAutorepeatGlyph()
{
    return AutorepeatTimer ? AutorepeatTimer->GetEditor() : nullptr;
}

// Starts a mouse selection. The pass with Phase false only decides SelectAllOnRelease; the other
// pass captures the mouse, starts the timer and places the caret. The move, timer and release
// handlers then carry the drag on.
void TextEditGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    // Decided before the base class gives the focus.
    if (not Phase)
        SelectAllOnRelease = not HasFocus() and IsEnabled() and GetFocusOnClickMode() and not GetReadOnlyMode() and
                             SizeMode == esmSingleLine;
    ControlGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    if (IsEnabled())
    {
        // A press anywhere on the text and its margins counts. The hit test's narrower area, a character short of
        // the right edge, is for the drag's autoscroll: a third of a three-digit field would not take a click.
        const HVFPoint P = WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
        const Areas A = ComputeAreas();
        if (A.Content.ContainsPoint(P))
        {
            // With the capture, moves and the release reach this editor even when the pointer has
            // left it, which autoscrolling depends on.
            CaptureMouse();
            VerticalStepCounter = HorizontalStepCounter = 0;
            StartAutorepeatTimer(this);
            const LineColumnIndex At = PointToLineColumn(P.X - A.Text.Origin.X, P.Y - A.Text.Origin.Y);
            // Despite the flag's name, the selecting happens here on the press. The flag stays set
            // so that moves, ticks and the release leave that selection alone.
            if (SelectAllOnRelease)
                SelectAll();
            else
                MoveCaretTo(At.Line, At.Column, Message.ModifiersMatch(1, 0, 0));
            Invalidate();
        }
    }
    // The press is used up even if the editor is disabled or the content area was missed.
    Message.SetHandled();
}

void TextEditGlyph::HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleMoveMouseMessage(Message, Phase);
    // Only the editor that holds the capture follows the pointer, so moves without a pressed
    // button change nothing.
    if (Message.IsHandled() or SelectAllOnRelease or not IsEnabled() or HVFGetCaptureGlyph() != this)
        return;
    const HVFPoint P = WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
    const HitTestResult Hit = HitTest(P.X, P.Y);
    const bool InsideX = Hit.XZone == hzInside;
    const bool InsideY = Hit.YZone == hzInside;
    // Inside on both axes the caret follows the pointer directly. Outside on one axis, only the
    // other coordinate is followed here and the timer handles the rest; outside on both,
    // everything is left to the timer.
    if (InsideX and InsideY)
    {
        const LineColumnIndex At = PointToLineColumn(Hit.X, Hit.Y);
        MoveCaretTo(At.Line, At.Column, true);
    }
    else if (InsideY)
        SetCaretLine(PointToLineColumn(0, Hit.Y).Line, true);
    else if (InsideX)
        SetCaretColumn(XToColumn(CaretLine, Hit.X + ScrollX), true);
    Invalidate();
    Message.SetHandled();
}

// Runs on each tick of a drag, so the text goes on scrolling while the pointer rests outside and
// sends no moves. It asks for the current pointer position instead of using the last message.
void TextEditGlyph::HandleAutorepeatTimer()
{
    if (SelectAllOnRelease)
        return;
    const HVFPoint P = GetCursorPosition();
    const HitTestResult Hit = HitTest(P.X, P.Y);
    if (Hit.IsInside())
    {
        const LineColumnIndex At = PointToLineColumn(Hit.X, Hit.Y);
        MoveCaretTo(At.Line, At.Column, true);
    }
    // The farther outside the pointer, the faster the view follows.
    const auto Advance = [](long Distance, double Unit, double BaseExponent, int& Counter) {
        int TicksPerStep, Step;
        HVFTextEditAutoscrollStep(static_cast<double>(Distance), Unit, BaseExponent, TicksPerStep, Step);
        // Ticks are counted until a step is due; 0 tells the caller not to move yet.
        if (++Counter < TicksPerStep)
            return 0;
        Counter = 0;
        return Step;
    };
    // The axes are handled separately, so a pointer beyond a corner scrolls both ways.
    if (Hit.YZone != hzInside)
    {
        // Outside the text Hit.Y serves as the distance and YZone gives the direction. Exponent 3
        // starts the speed at 8 lines a second.
        const int Step = Advance(Hit.Y, static_cast<double>(HVFGetSizeMetric(smSpacing6).Y), 3, VerticalStepCounter);
        if (Step)
            MoveCaretLines(Hit.YZone == hzBefore ? -Step : Step, true);
    }
    if (Hit.XZone != hzInside)
    {
        // Exponent 4 starts at 16 columns a second, twice the vertical rate.
        const int Step =
            Advance(Hit.X, static_cast<double>(HVFGetSizeMetric(smSpacing8).X), 4, HorizontalStepCounter);
        if (Step)
            MoveCaretColumns(Hit.XZone == hzBefore ? -Step : Step, true);
    }
    Invalidate();
}

void TextEditGlyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftUpMouseMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    // Stopped before the capture is checked, so that no timer goes on running if the capture was
    // lost.
    StopAutorepeatTimer();
    if (not HaveCapturedMouse())
        return;
    ReleaseMouse();
    Message.SetHandled();
    if (SelectAllOnRelease)
    {
        // The selection made on the press is kept: the release point must not become the new caret
        // position.
        SelectAllOnRelease = false;
        return;
    }
    const HVFPoint P = WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
    const HitTestResult Hit = HitTest(P.X, P.Y);
    if (Hit.IsInside())
    {
        const LineColumnIndex At = PointToLineColumn(Hit.X, Hit.Y);
        // Takes in the last stretch between the latest move or tick and the release.
        MoveCaretTo(At.Line, At.Column, true);
    }
    // The moves and ticks only redraw, so the whole drag is reported here as one change by the
    // mouse.
    HandleStateChange(cbCaret | cbScroll | cbAnchor, csMouse, cdCaretMovement);
}

void TextEditGlyph::HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleSetCursorMouseMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    // During a drag the I-beam stays even when the pointer is outside the editor. Otherwise it is
    // set over the content only, and the message stays unhandled, so a later handler can still
    // choose another cursor.
    if (HaveCapturedMouse())
    {
        HVRSetCursor(HVFGetCursorMetric(cmIBeamCursor));
        Message.SetHandled();
    }
    else if (not Phase and
             ComputeAreas().Content.ContainsPoint(WindowToGlyphCoords(HVFPoint(Message.X, Message.Y))))
        HVRSetCursor(HVFGetCursorMetric(cmIBeamCursor));
}

// ---- Focus, commands and updates --------------------------------------------------------------------------------

void TextEditGlyph::HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase)
{
    // The message passes twice; the editor acts once.
    if (not Phase)
    {
        if (Message.Gaining)
            StartCaretBlink(this);
        else
        {
            StopCaretBlink();
            // Only a change of focus inside the window scrolls back; when the whole window loses
            // the focus, the view stays as it was.
            if (Message.WithinWindow)
            {
                // The lines go back to their starts; caret and selection stay.
                BeginStateChange();
                ScrollX = 0;
                UpdateScrollBar();
                EndStateChange(csCommand, cdScrolling);
            }
        }
    }
    ControlGlyph::HandleFocusChangeMessage(Message, Phase);
}

void TextEditGlyph::BeginKeyboardEntry()
{
    // Reported as a change by the program, which sets it apart from the user's Select All command.
    BeginStateChange();
    SelectAll();
    EndStateChange(csProgram, cdSelectAll);
}

void TextEditGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    ControlGlyph::HandleCommandMessage(Message, Phase);
    if (Message.IsHandled() or not Phase or not IsEnabled())
        return;
    BeginStateChange();
    int Detail = cdNoTextChange;
    // In read-only mode Cut, Paste and Delete stay unhandled, so they can go on to another
    // receiver.
    if (not GetReadOnlyMode())
    {
        if (dynamic_cast<HVFCutCommandMessage*>(&Message))
        {
            Cut();
            Detail = cdDeletion;
            Message.SetHandled();
        }
        else if (dynamic_cast<HVFPasteCommandMessage*>(&Message))
        {
            Paste();
            Detail = cdPaste;
            Message.SetHandled();
        }
        else if (dynamic_cast<HVFDeleteCommandMessage*>(&Message))
        {
            DeleteForward();
            Detail = cdDeletion;
            Message.SetHandled();
        }
    }
    // Copy and Select All leave the text unchanged, so they work in read-only mode too.
    if (dynamic_cast<HVFCopyCommandMessage*>(&Message))
    {
        Copy();
        Message.SetHandled();
    }
    else if (dynamic_cast<HVFSelectAllCommandMessage*>(&Message))
    {
        SelectAll();
        Detail = cdSelectAll;
        Message.SetHandled();
    }
    // Also reached for commands the editor does not know, because the BeginStateChange above needs
    // its counterpart.
    EndStateChange(csCommand, Detail);
}

void TextEditGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    ControlGlyph::HandleUpdateMessage(Message, Phase);
    // Null for updates that are not about a standard command; those are left alone.
    auto* Update = dynamic_cast<HVFStandardCommandUpdateMessage*>(&Message);
    if (Message.IsHandled() or not Phase or not IsEnabled() or Update == nullptr)
        return;
    // Sets the state and marks the message handled together, so that nobody else answers it again.
    const auto Answer = [&](bool Enabled) {
        Update->Enabled = Enabled;
        Message.SetHandled();
    };
    const bool Editable = not GetReadOnlyMode();
    if (dynamic_cast<HVFCutCommandUpdateMessage*>(Update) or dynamic_cast<HVFDeleteCommandUpdateMessage*>(Update))
    {
        // A read-only editor gives no answer rather than a disabled one, in line with
        // HandleCommandMessage, which lets these commands pass.
        if (Editable)
            Answer(HasSelection());
    }
    else if (dynamic_cast<HVFPasteCommandUpdateMessage*>(Update))
    {
        if (Editable)
            Answer(HVRIsClipboardTextAvailable());
    }
    else if (dynamic_cast<HVFCopyCommandUpdateMessage*>(Update))
        Answer(HasSelection());
    else if (dynamic_cast<HVFSelectAllCommandUpdateMessage*>(Update))
        Answer(true);
}
