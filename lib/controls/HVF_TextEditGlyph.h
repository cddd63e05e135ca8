// TextEditGlyph: the toolkit's text editor control. It edits the text of an HVFTextEditBuffer in one of three size
// modes (a single-line field, a multi-line editor of unbounded height, a multi-line field whose height follows its
// line count) and draws everything itself: the frame, the text in runs of equal character style, the selection
// and its own blinking caret. Its only child is a vertical scroll bar, shown when needed; horizontal scrolling
// follows the caret and has no bar. There is no word wrapping and no undo.
//
// Every operation that may change the text, the caret, the anchor, the scrolling or the overwrite mode runs
// between BeginStateChange and EndStateChange; what changed reaches HandleStateChange, which repaints and, for
// changes the user made, tells the ancestors with HVFTextEditorTextChangeNotificationMessage.
//
// The selection runs from the anchor (a character index) to the caret (a line and a column, which may stand
// beyond the end of its line in virtual-space mode). Line ends are single line feeds; the clipboard gets carriage
// return and line feed.
//
// Field dialogs, slot editors, read-only texts and the validated inputs are built on it, mostly by overriding the
// Cust_ operations.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"
#include "lib/controls/HVF_TextEditBuffer.h"

#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_ConcreteFont.h"
#include "lib/gdi/HVR_DeviceContext.h"

#include <memory>

class HVFCanvas;
class HVRegistryFolder;
class VerticalScrollBarGlyph;

// The scroll, caret, selection and overwrite mode kept in the user configuration.
struct TextEditUserState
{
    int TopLine = 0;
    int CaretLine = 0;
    int CaretColumn = 0;
    int AnchorLine = 0;
    int AnchorColumn = 0;
    int ScrollX = 0;
    unsigned Options = 0;
};

class TextEditGlyph : public ControlGlyph
{
public:
    enum SizeModeType
    {
        esmSingleLine = 0,   // one line as typed; Return is left to the dialog
        esmMultiLine = 1,    // any number of lines, virtual-space mode on, unbounded height
        esmAutoHeight = 2    // any number of lines, the height follows the line count within limits
    };
    // Bits of Options.
    enum OptionBits
    {
        eoOverwrite = 1,
        eoReadOnly = 2,
        eoVirtualSpace = 4   // the caret may stand beyond the end of its line
    };
    // Bits of a state change's mask: what changed.
    enum ChangeBits
    {
        cbText = 1,
        cbCaret = 2,
        cbScroll = 4,
        cbAnchor = 8,
        cbOverwriteMode = 16,
        cbEverything = -1
    };
    // Who made a change.
    enum ChangeSourceType
    {
        csKeyboard = 0,
        csMouse = 1,   // mouse, wheel and scroll bar
        csCommand = 2,   // command messages and focus changes
        csProgram = 3,
        csInitialization = 4
    };
    // What was done, for subclasses.
    enum ChangeDetailType
    {
        cdInitialization = 0,
        cdTyping = 1,   // a character, or Return
        cdPaste = 2,
        cdSetText = 3,
        cdDeletion = 4,   // Delete, Backspace, cut
        cdCaretMovement = 5,   // by keys, or the end of a mouse selection
        cdScrolling = 6,
        cdSelectAll = 7,
        cdUserConfiguration = 10,
        cdNoTextChange = 12   // copy, overwrite mode, a key without effect
    };

    // The rectangles of the glyph, in glyph coordinates. No horizontal bar is ever shown, so its area and the
    // corner are empty.
    struct Areas
    {
        HVFRectangle Box;
        HVFRectangle Content;
        HVFRectangle Text;
        HVFRectangle HorizontalBar;
        HVFRectangle VerticalBar;
        HVFRectangle Corner;
    };
    // Where a point lies relative to the text area, on each axis: inside (with the coordinate relative to the text
    // area), before it or after it (with the distance in pixels).
    enum HitZone
    {
        hzInside = 0,
        hzBefore = 1,
        hzAfter = 2
    };
    struct HitTestResult
    {
        int XZone = hzInside;
        int YZone = hzInside;
        long X = 0;
        long Y = 0;
        bool IsInside() const { return XZone == hzInside and YZone == hzInside; }
    };

    // Automatic desired size, focus on click, frame style 3, an empty text and a hidden vertical scroll bar.
    explicit TextEditGlyph(int aSizeMode);
    // Stops the caret blink and the mouse selection when they serve this editor.
    ~TextEditGlyph() override;

    // ---- Text, selection and modes ----

    const HVString& GetText() const { return Buffer->GetText(); }
    // Replaces the whole text. Once the glyph is initialized the caret goes to the start with no selection and no
    // scroll, and the change repaints without a notification.
    void SetText(const HVString& aText);
    const HVFTextEditBuffer& GetBuffer() const { return *Buffer; }
    int GetNumLines() const { return Buffer->GetNumLines(); }
    bool HasSelection() const;
    HVString GetSelectedText() const;
    // The smaller and the larger of the caret's index and the anchor.
    void GetSelectionRange(int& Start, int& End) const;
    bool GetReadOnlyMode() const { return (Options & eoReadOnly) != 0; }
    // Changes the bit only; repaints nothing.
    void SetReadOnlyMode(bool ReadOnly);
    bool GetOverwriteMode() const { return (Options & eoOverwrite) != 0; }
    // Shows the caret at once in its new shape.
    void ToggleOverwriteMode();
    bool GetVirtualSpaceMode() const { return (Options & eoVirtualSpace) != 0; }
    int GetSizeMode() const { return SizeMode; }

    int GetCaretLine() const { return CaretLine; }
    int GetCaretColumn() const { return CaretColumn; }
    int GetAnchor() const { return Anchor; }
    int GetDesiredCaretX() const { return DesiredCaretX; }
    int GetTopLine() const { return TopLine; }
    int GetScrollX() const { return ScrollX; }
    int GetLinesPerPage() const { return LinesPerPage; }

    // ---- State changes ----

    // Records the state and clears the buffer's modified flag.
    void BeginStateChange();
    // Calls HandleStateChange with what differs from the record, when anything does.
    void EndStateChange(int ChangeSource, int ChangeDetail);

    // ---- Sizes ----

    // Fixes the desired size to NumChars characters of the widest kind by NumLines lines; an axis that is not
    // fixed may stretch.
    void SetDesiredSizeInCharacters(int NumChars, int NumLines, bool FixedWidth, bool FixedHeight);
    // The same, as wide as Text.
    void SetDesiredSizeForText(const HVString& Text, int NumLines, bool FixedWidth, bool FixedHeight);
    int GetHeightForLines(int NumLines);
    // NumChars 0 counts as one character.
    int GetWidthForCharacters(int NumChars);
    HVFPoint MeasureText(const HVString& Text);

    // ---- Positions and pixels ----

    // The index of a line and column, the line limited to the text and the column to the line's end.
    int LineColumnToIndex(int Line, int Column) const;
    // Pixel offsets from the line start, unscrolled; columns beyond the line end count a space each.
    int ColumnToX(int Line, int Column);
    // The column whose boundary is nearest to X (ties go left); beyond the line end only in virtual-space mode.
    int XToColumn(int Line, long X);
    // A point relative to the text area's top left.
    LineColumnIndex PointToLineColumn(long X, long Y);
    // A point in glyph coordinates.
    HitTestResult HitTest(long X, long Y);
    Areas ComputeAreas();
    // Clipped to the text area: empty when the caret line is scrolled out of view.
    HVFRectangle GetCaretRectangle();

    // ---- Scrolling ----

    VerticalScrollBarGlyph* GetScrollBar() const;
    void SetTopLine(int Line);
    void ScrollUp(int Lines);
    void ScrollDown(int Lines);
    // Restarts the caret blink and scrolls so that the caret line and the remembered caret position show.
    void MakeCaretVisible();
    // Places the scroll bar and gives it the line count, page and top line.
    void UpdateScrollBar();
    int ClampTopLine(int Line) const;
    int ClampLine(int Line) const;
    // For the caret's line.
    int ClampColumn(int Column) const;
    int ClampCharacterIndex(int Index) const;
    int ClampScrollX(int X) const;

    // ---- User configuration ----

    TextEditUserState CaptureUserState() const;
    // Takes the overwrite mode and the nearest valid positions of the record.
    void ApplyUserState(const TextEditUserState& State);
    // ApplyUserState as a state change of the program.
    void RestoreUserState(const TextEditUserState& State);

    // ---- Editing (the operations change state without the protocol; their callers wrap them) ----

    // Every movement ends by bringing the caret into view and, unless Extend, collapsing the selection.
    void MoveCaretTo(int Line, int Column, bool Extend);
    void MoveLeft(bool Extend);
    void MoveRight(bool Extend);
    void MoveLineUp(bool Extend);
    void MoveLineDown(bool Extend);
    void MovePageUp(bool Extend);
    void MovePageDown(bool Extend);
    void MoveToLineStart(bool Extend);
    void MoveToLineEnd(bool Extend);
    void MoveToTextStart(bool Extend);
    // Column 0 of the last line.
    void MoveToLastLine(bool Extend);
    // Mode 0: to the start of the next (previous) word; mode 1: to the end of the word (of the previous word).
    void MoveWordRight(bool Extend, int Mode);
    void MoveWordLeft(bool Extend, int Mode);
    void MoveCaretLines(int Delta, bool Extend);
    void MoveCaretColumns(int Delta, bool Extend);
    // Without scrolling.
    void SetCaretLine(int Line, bool Extend);
    void SetCaretColumn(int Column, bool Extend);
    // The anchor at the end, the caret at the start: the view goes to the top of the text.
    void SelectAll();
    void CollapseSelection();
    void SetAnchor(int CharacterIndex);
    // Types one character over the selection, or at the caret by the insert, overwrite and virtual-space rules.
    void InsertCharacter(char Ch);
    // Replaces the selection, or inserts at the caret; the caret ends after the text.
    void InsertText(const HVString& Text);
    void DeleteForward();
    // In virtual space without a selection only the caret moves left.
    void DeleteBackward();
    void Backspace() { DeleteBackward(); }
    void Copy();
    void Cut();
    void Paste();

    // ---- Program-wide caret blink: at most one caret blinks ----

    static void StartCaretBlink(TextEditGlyph* aGlyph);
    static void StopCaretBlink();
    // Shows the caret at once and starts the period anew, when a caret blinks.
    static void RestartCaretBlink();
    // The editor whose caret blinks, and whether it shows now.
    static TextEditGlyph* GetCaretBlinkGlyph();
    static bool IsCaretVisiblePhase();
    // Schedules the caret's pixels for repainting.
    void InvalidateCaretRectangle();

    // ---- Program-wide mouse selection ----

    static void StartAutorepeatTimer(TextEditGlyph* aGlyph);
    static void StopAutorepeatTimer();
    static TextEditGlyph* GetAutorepeatGlyph();

    // ---- Overrides ----

    void Initialize() override;
    void Draw(HVFCanvas& Canvas) override;
    void ComputeDesiredSize() override;
    void Layout() override;
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;
    void HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase) override;
    void HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase) override;
    void HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase) override;
    void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase) override;
    void HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    // Selects the whole text.
    void BeginKeyboardEntry() override;

    // ---- Virtual operations of the editor ----

    // The seven "UserConfiguration_" items.
    virtual void SaveUserConfiguration(HVRegistryFolder& Folder);
    virtual void RestoreUserConfiguration(HVRegistryFolder& Folder);
    // One tick of mouse selection, 20 a second while the button is held.
    virtual void HandleAutorepeatTimer();
    // Called at the start of every state change; nothing here.
    virtual void Cust_PrepareForStateChange();
    // Repaints; tells the ancestors of text changes the user made; redoes the layout when an auto-height edit's
    // line count changed.
    virtual void HandleStateChange(int ChangeMask, int ChangeSource, int ChangeDetail);
    virtual void SendTextChangeNotification();
    virtual int Cust_GetLeftMargin();
    virtual int Cust_GetRightMargin();
    virtual int Cust_GetTopMargin();
    virtual int Cust_GetBottomMargin();
    virtual int Cust_GetLineHeight();
    virtual int Cust_GetVerticalScrollBarPolicy();
    // A positive style number for the character: 1 is the normal style, which every measurement uses.
    virtual int Cust_GetCharacterStyle(int CharacterIndex);
    virtual HVRColor Cust_GetTextColor(int Style);
    virtual HVRColor Cust_GetBackgroundColor(int Style);
    virtual HVRConcreteFont Cust_GetFont(int Style);
    virtual int Cust_GetMinimumAutosizeLines();
    virtual int Cust_GetMaximumAutosizeLines();

    // The wheel-button autoscroll's callback: whole lines of DY.
    void ScrollByWheelDelta(double DX, double DY);

private:
    // The normal style's font on the screen, measured once for an operation.
    struct Measure
    {
        explicit Measure(TextEditGlyph& Editor);
        int Width(char Ch) const { return Widths[static_cast<unsigned char>(Ch)]; }

        HVRConcreteFont Font;
        HVR_DeviceContext ScreenDC;
        const int* Widths;
        int Height;
        int Ascent;
        int ExternalLeading;
        int MaxCharWidth;
    };
    // What BeginStateChange recorded.
    struct StateRecord
    {
        int TopLine = 0;
        int Anchor = 0;
        int CaretLine = 0;
        int CaretColumn = 0;
        int ScrollX = 0;
        int Options = 0;
    };

    int GetCaretIndex() const { return LineColumnToIndex(CaretLine, CaretColumn); }
    HVFPoint GetFrameThickness() const;
    int ColumnToX(const Measure& M, int Line, int Column) const;
    int XToColumn(const Measure& M, int Line, long X) const;
    // Ends a movement: into view, the selection collapsed unless Extend, the bar updated.
    void FinishMove(bool Extend);
    // Sets the caret to the position of an index after an edit and ends as every edit does.
    void FinishEdit(int CaretIndex);
    void HandleKey(HVFDownKeyMessage& Message, int& Detail);
    bool IsInSelection(int CharacterIndex, int SelectionStart, int SelectionEnd) const;
    int GetCharacterDisplayStyle(int CharacterIndex, int SelectionStart, int SelectionEnd);
    void ApplyCharacterStyle(HVFCanvas& Canvas, int Style, HVRColor BaseText, HVRColor BaseBackground);
    void DrawLine(HVFCanvas& Canvas, const Measure& M, int Line, long Y, const HVFRectangle& TextArea,
                  int SelectionStart, int SelectionEnd, HVRColor BaseText, HVRColor BaseBackground);

    std::unique_ptr<HVFTextEditBuffer> Buffer;
    int LinesPerPage = 1;
    int TopLine = 0;
    int Anchor = 0;
    int CaretLine = 0;
    int CaretColumn = 0;
    int LastLineCount = 1;
    int DesiredCaretX = 0;
    int ScrollX = 0;
    int Options = 0;
    int SizeMode;
    StateRecord Before;
};

// A text changed by the user (typing, pasting, deleting, a command), sent from the editor to its ancestors.
class HVFTextEditorTextChangeNotificationMessage : public HVFControlChangeNotificationMessage
{
public:
    explicit HVFTextEditorTextChangeNotificationMessage(TextEditGlyph* anEditor)
        : HVFControlChangeNotificationMessage(anEditor)
    {
    }
    TextEditGlyph* GetTextEditGlyph() const { return static_cast<TextEditGlyph*>(GetControl()); }
};

// The mouse-selection autoscroll: for a pointer Distance pixels outside the text area, with Unit the spacing that
// doubles the speed and BaseExponent the speed's exponent at the edge, the ticks (of 20 a second) between steps and
// the lines or columns of a step.
void HVFTextEditAutoscrollStep(double Distance, double Unit, double BaseExponent, int& TicksPerStep, int& Step);
