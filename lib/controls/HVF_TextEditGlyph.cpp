// The editor's text, state changes, geometry, drawing, caret, scrolling and saved configuration. Editing and the
// handling of input are in HVF_TextEditInput.cpp.
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/controls/HVF_MouseWheelScroll.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_GeometryRegistryItems.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_Timer.h"

#include <algorithm>

namespace {

// Columns beyond a line's end, in virtual space, stop here: a position read from a saved configuration must not
// make pixel sums overflow or the column search run for ages.
constexpr int MaxVirtualColumn = 32767;

// The caret that blinks, at most one in the program. A system setting of no blinking (a period that is not
// positive) keeps the caret shown without a timer.
class HVFTextEditGlyphCaretBlinkTimer : public HVTimer
{
public:
    // The callback is empty because the work is done in the Tick override.
    explicit HVFTextEditGlyphCaretBlinkTimer(int Period) : HVTimer(Period, Functor0()) {}
    void Tick() override;
};

// The editor that has the blinking caret, not owned. It can be set while BlinkTimer is null,
// namely when the system setting asks for no blinking.
TextEditGlyph* BlinkGlyph = nullptr;
HVFTextEditGlyphCaretBlinkTimer* BlinkTimer = nullptr;
// Shared by all editors; Draw shows a caret only when this is true and the editor is on the focus
// path.
bool CaretVisiblePhase = true;

// Forgets the editor as well as the timer and repaints nothing, so a caller that wants the caret
// gone from the screen must invalidate it first.
void DeleteBlinkTimer()
{
    delete BlinkTimer;
    BlinkTimer = nullptr;
    BlinkGlyph = nullptr;
}

void HVFTextEditGlyphCaretBlinkTimer::Tick()
{
    // Only the phase changes here. The repaint of the caret's rectangle then draws the text with
    // or without the inverted pixels.
    CaretVisiblePhase = not CaretVisiblePhase;
    if (BlinkGlyph)
        BlinkGlyph->InvalidateCaretRectangle();
}

} // namespace

// ---- Measuring --------------------------------------------------------------------------------------------------

TextEditGlyph::Measure::Measure(TextEditGlyph& Editor) : Font(Editor.Cust_GetFont(1)), ScreenDC(HVFGetScreenDC())
{
    // All measures come from the font of style 1. DrawLine also advances by these widths for other
    // styles, so their fonts need matching character widths or the text drifts away from the
    // caret.
    const HDC DC = ScreenDC.GetHDC();
    const HVRFontMetrics Metrics = Font.GetFontMetrics(DC);
    Height = static_cast<int>(Metrics.Height);
    Ascent = static_cast<int>(Metrics.Ascent);
    ExternalLeading = static_cast<int>(Metrics.ExternalLeading);
    MaxCharWidth = static_cast<int>(Metrics.MaximumCharacterWidth);
    Widths = Font.GetCharacterWidths(DC);
}

// ---- Construction -----------------------------------------------------------------------------------------------

TextEditGlyph::TextEditGlyph(int aSizeMode) : Buffer(std::make_unique<HVFTextEditBuffer>()), SizeMode(aSizeMode)
{
    if (SizeMode == esmMultiLine)
        Options = eoVirtualSpace;
    // The bar must stay the first child, since GetScrollBar takes it from FirstChild.
    auto* Bar = new VerticalScrollBarGlyph(1, 1, 1, 0, true);
    AddChild(Bar);
    Bar->SetNotifyWhileDragging(true);
    // The editor ends the focus path: keys and commands are its own, not its scroll bar's.
    SetFocusChild(nullptr);
}

// Both timers are shared and could otherwise still call into this editor after it is gone.
TextEditGlyph::~TextEditGlyph()
{
    // Nothing is repainted here: the tree round the editor is going away.
    if (BlinkGlyph == this)
        DeleteBlinkTimer();
    if (GetAutorepeatGlyph() == this)
        StopAutorepeatTimer();
}

void TextEditGlyph::Initialize()
{
    ControlGlyph::Initialize();
    // Recorded before the change is handled, so that the text present at the start does not count
    // as a changed line count and request a relayout.
    if (SizeMode == esmAutoHeight)
        LastLineCount = Buffer->GetNumLines();
    HandleStateChange(cbEverything, csInitialization, cdInitialization);
}

// ---- Text and modes ---------------------------------------------------------------------------------------------

void TextEditGlyph::SetText(const HVString& aText)
{
    // Before initialization only the text is stored; Initialize handles it later together with
    // everything else.
    if (not IsInitialized())
    {
        Buffer->SetText(aText);
        return;
    }
    BeginStateChange();
    Buffer->SetText(aText);
    // The old positions may lie beyond the end of the new text, so they are reset before the
    // scroll bar and the change handling use them.
    TopLine = Anchor = CaretLine = CaretColumn = DesiredCaretX = ScrollX = 0;
    UpdateScrollBar();
    EndStateChange(csProgram, cdSetText);
}

bool TextEditGlyph::HasSelection() const
{
    // There is no separate selection flag: the selection is whatever lies between the anchor and
    // the caret.
    return GetCaretIndex() != Anchor;
}

void TextEditGlyph::GetSelectionRange(int& Start, int& End) const
{
    // The caret may stand on either side of the anchor. The range includes Start but not End, so
    // with the anchor at 8 and the caret at 3 it covers characters 3 to 7.
    const int Caret = GetCaretIndex();
    Start = std::min(Caret, Anchor);
    End = std::max(Caret, Anchor);
}

HVString TextEditGlyph::GetSelectedText() const
{
    int Start, End;
    GetSelectionRange(Start, End);
    return HVString(GetText().GetChars() + Start, End - Start);
}

void TextEditGlyph::SetReadOnlyMode(bool ReadOnly)
{
    // The exclusive or flips the bit, so it may run only when the mode really differs; otherwise
    // setting read-only twice would turn it off again.
    if (GetReadOnlyMode() != ReadOnly)
        Options ^= eoReadOnly;
}

void TextEditGlyph::ToggleOverwriteMode()
{
    Options ^= eoOverwrite;
    // Brings the caret back in its visible phase, so that its new width shows at once.
    RestartCaretBlink();
}

// ---- State changes ----------------------------------------------------------------------------------------------

void TextEditGlyph::BeginStateChange()
{
    // There is one snapshot, so these brackets must not be nested: an inner call would overwrite
    // the outer values and clear the modified flag, and the outer end would miss changes.
    Before.TopLine = TopLine;
    Before.Anchor = Anchor;
    Before.CaretLine = CaretLine;
    Before.CaretColumn = CaretColumn;
    Before.ScrollX = ScrollX;
    Before.Options = Options;
    Buffer->ClearModified();
    Cust_PrepareForStateChange();
}

void TextEditGlyph::EndStateChange(int ChangeSource, int ChangeDetail)
{
    // Collects one bit for each kind of difference from the snapshot. When nothing differs,
    // HandleStateChange is not called, so there is neither a repaint nor a notification.
    int ChangeMask = 0;
    if (Buffer->IsModified())
        ChangeMask |= cbText;
    // Compared by line and column rather than by character index, so a move within virtual space,
    // past the end of a line, counts as well.
    if (CaretLine != Before.CaretLine or CaretColumn != Before.CaretColumn)
        ChangeMask |= cbCaret;
    if (TopLine != Before.TopLine or ScrollX != Before.ScrollX)
        ChangeMask |= cbScroll;
    if (Anchor != Before.Anchor)
        ChangeMask |= cbAnchor;
    if ((Options & eoOverwrite) != (Before.Options & eoOverwrite))
        ChangeMask |= cbOverwriteMode;
    if (ChangeMask != 0)
        HandleStateChange(ChangeMask, ChangeSource, ChangeDetail);
}

void TextEditGlyph::Cust_PrepareForStateChange()
{
}

void TextEditGlyph::HandleStateChange(int ChangeMask, int ChangeSource, int /*ChangeDetail*/)
{
    // Any change repaints the whole editor; only a changed text goes further.
    Invalidate();
    if ((ChangeMask & cbText) == 0)
        return;
    // Texts set by the program or at initialization are not announced.
    if (ChangeSource == csKeyboard or ChangeSource == csMouse or ChangeSource == csCommand)
        SendTextChangeNotification();
    if (SizeMode == esmAutoHeight)
    {
        // The height depends on the line count alone, so typing within a line needs no relayout,
        // while going from 3 lines to 4 asks for one.
        if (Buffer->GetNumLines() != LastLineCount)
            RequestRelayout();
        LastLineCount = Buffer->GetNumLines();
    }
}

void TextEditGlyph::SendTextChangeNotification()
{
    // The message lives on the stack, so a receiver must not keep a pointer to it.
    HVFTextEditorTextChangeNotificationMessage Notification(this);
    Dispatch(Notification);
}

// ---- Customisation defaults -------------------------------------------------------------------------------------

int TextEditGlyph::Cust_GetLeftMargin()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing2).X);
}

int TextEditGlyph::Cust_GetRightMargin()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing2).X);
}

int TextEditGlyph::Cust_GetTopMargin()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing2).Y);
}

int TextEditGlyph::Cust_GetBottomMargin()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing2).Y);
}

int TextEditGlyph::Cust_GetLineHeight()
{
    return Cust_GetFont(1).GetLineSpacing(HVFGetScreenDC().GetHDC());
}

int TextEditGlyph::Cust_GetVerticalScrollBarPolicy()
{
    return sbWhenNeeded;
}

// An override must return a positive number: 0 stands for the end of a line, and a negative value
// marks the same style inside the selection.
int TextEditGlyph::Cust_GetCharacterStyle(int /*CharacterIndex*/)
{
    return 1;
}

HVRColor TextEditGlyph::Cust_GetTextColor(int /*Style*/)
{
    return HVFGetColorMetric(cmFieldText);
}

HVRColor TextEditGlyph::Cust_GetBackgroundColor(int /*Style*/)
{
    return HVFGetColorMetric(cmFieldBackground);
}

HVRConcreteFont TextEditGlyph::Cust_GetFont(int /*Style*/)
{
    return HVFGetFontMetric(fmField);
}

int TextEditGlyph::Cust_GetMinimumAutosizeLines()
{
    return 1;
}

// Used in auto-height mode only. A text of 25 lines gets the height of 10, and the rest is reached
// by scrolling.
int TextEditGlyph::Cust_GetMaximumAutosizeLines()
{
    return 10;
}

// ---- Sizes ------------------------------------------------------------------------------------------------------

HVFPoint TextEditGlyph::GetFrameThickness() const
{
    return HVFCanvas::GetFrameThickness(GetFrameStyle());
}

// Takes one line spacing per line but leaves out the external leading below the last. With a
// spacing of 16 and a leading of 1, three lines need 47 pixels plus margins and frame.
int TextEditGlyph::GetHeightForLines(int NumLines)
{
    HVAssertText(0 < NumLines, "0 < NumLines");
    const Measure M(*this);
    return Cust_GetTopMargin() + Cust_GetBottomMargin() + 2 * static_cast<int>(GetFrameThickness().Y) +
           NumLines * Cust_GetLineHeight() - M.ExternalLeading;
}

// Counts every character at the width of the widest, so any text of that length fits. Zero
// characters get the width of one.
int TextEditGlyph::GetWidthForCharacters(int NumChars)
{
    HVAssertText(0 <= NumChars, "0 <= NumChars");
    const Measure M(*this);
    return Cust_GetLeftMargin() + Cust_GetRightMargin() + 2 * static_cast<int>(GetFrameThickness().X) +
           std::max(NumChars, 1) * M.MaxCharWidth;
}

namespace {

// Natural = minimum = maximum, each axis stretchable unless fixed.
void SetFixedOrStretchableSize(ControlGlyph& Control, int Width, int Height, bool FixedWidth, bool FixedHeight)
{
    const HVFPoint Size(Width, Height);
    HVFDesiredSize Desired(Size, Size, Size);
    if (not FixedWidth)
        Desired.MakeStretchableX();
    if (not FixedHeight)
        Desired.MakeStretchableY();
    Control.SetDesiredSize(Desired.Natural, Desired.Minimum, Desired.Maximum);
}

} // namespace

void TextEditGlyph::SetDesiredSizeInCharacters(int NumChars, int NumLines, bool FixedWidth, bool FixedHeight)
{
    SetAutoDesiredSizeMode(false);
    SetFixedOrStretchableSize(*this, GetWidthForCharacters(NumChars), GetHeightForLines(NumLines), FixedWidth,
                              FixedHeight);
}

// The text is only a sample for the width and is not stored. MakeCaretVisible keeps one widest
// character free beside the caret, so a caret at the end of a text this wide still scrolls the
// line a little.
void TextEditGlyph::SetDesiredSizeForText(const HVString& Text, int NumLines, bool FixedWidth, bool FixedHeight)
{
    SetAutoDesiredSizeMode(false);
    const int Width = Cust_GetLeftMargin() + Cust_GetRightMargin() + 2 * static_cast<int>(GetFrameThickness().X) +
                      static_cast<int>(MeasureText(Text).X);
    SetFixedOrStretchableSize(*this, Width, GetHeightForLines(NumLines), FixedWidth, FixedHeight);
}

HVFPoint TextEditGlyph::MeasureText(const HVString& Text)
{
    return HVFMeasureTextOnScreen(Cust_GetFont(1), Text);
}

void TextEditGlyph::ComputeDesiredSize()
{
    if (KeepExplicitDesiredSize())
        return;
    const Measure M(*this);
    const HVFPoint Frame = GetFrameThickness();
    const long FrameW = Cust_GetLeftMargin() + Cust_GetRightMargin() + 2 * Frame.X;
    const long FrameH = Cust_GetTopMargin() + Cust_GetBottomMargin() + 2 * Frame.Y;
    const long LineHeight = Cust_GetLineHeight();
    int Lines = Buffer->GetNumLines();
    // Other modes use the full line count for their natural height.
    if (SizeMode == esmAutoHeight)
    {
        // The minimum wins when the two limits conflict.
        Lines = std::min(Lines, Cust_GetMaximumAutosizeLines());
        Lines = std::max(Lines, Cust_GetMinimumAutosizeLines());
    }
    // With a line height of 16, a leading of 1 and 25 lines cut to 10, the height is 159 plus
    // FrameH.
    const HVFPoint Natural(FrameW + HVFUnboundedLength, LineHeight * Lines - M.ExternalLeading + FrameH);
    // Room for one widest character and one line.
    HVFPoint Minimum(FrameW + M.MaxCharWidth, LineHeight - M.ExternalLeading + FrameH);
    HVFPoint Maximum = Natural;
    if (SizeMode == esmAutoHeight)
    {
        // Minimum, natural and maximum heights are now equal, so in this mode the line count alone
        // sets the height.
        Minimum.Y = Natural.Y;
        // The count this size was computed for, against which HandleStateChange compares the next
        // one.
        LastLineCount = Buffer->GetNumLines();
    }
    if (SizeMode == esmMultiLine)
        Maximum.Y = HVFUnboundedLength;
    DesiredSize = HVFDesiredSize(Natural, Minimum, Maximum);
}

// ---- Positions and pixels ---------------------------------------------------------------------------------------

int TextEditGlyph::LineColumnToIndex(int Line, int Column) const
{
    LineColumnIndex Position;
    Position.Line = std::max(0, std::min(Line, Buffer->GetNumLines() - 1));
    // A column in virtual space maps to the end of its line: column 12 on a line of 5 characters
    // gives the index after the fifth. Negative columns are not caught here.
    Position.Column = std::min(Column, Buffer->GetLineLength(Position.Line));
    return Buffer->LineColumnToCharacterIndex(Position);
}

// Builds a Measure for a single conversion; code that already has one uses the overload below.
int TextEditGlyph::ColumnToX(int Line, int Column)
{
    return ColumnToX(Measure(*this), Line, Column);
}

int TextEditGlyph::ColumnToX(const Measure& M, int Line, int Column) const
{
    // Adds up the widths of the characters before the column, and counts each column past the end
    // as a space. With letters 7 wide and a space of 4, column 5 on the line "ab" is at 14 + 3 * 4
    // = 26. Horizontal scrolling is not included.
    const int Length = Buffer->GetLineLength(Line);
    const char* Characters = Buffer->GetLineStart(Line);
    int X = 0;
    for (int i = 0; i < std::min(Column, Length); ++i)
        X += M.Width(Characters[i]);
    if (Column > Length)
        X += (Column - Length) * M.Width(' ');
    return X;
}

int TextEditGlyph::XToColumn(int Line, long X)
{
    return XToColumn(Measure(*this), Line, X);
}

int TextEditGlyph::XToColumn(const Measure& M, int Line, long X) const
{
    // Finds the character whose cell holds X, then rounds to the nearer edge. With characters 8
    // wide, 11 gives column 1, 13 gives column 2, and the tie at 12 gives column 1.
    if (X <= 0)
        return 0;
    const int Length = Buffer->GetLineLength(Line);
    const char* Characters = Buffer->GetLineStart(Line);
    // Every step advances, even in a font that would report a character without width.
    const auto Width = [&](int i) { return std::max(1, M.Width(i < Length ? Characters[i] : ' ')); };
    const int Limit = GetVirtualSpaceMode() ? MaxVirtualColumn : Length;
    int i = 0;
    long Left = 0;
    long Right = Width(0);
    while (Right < X and i < Limit)
    {
        ++i;
        Left = Right;
        Right += Width(i);
    }
    // The nearer boundary; a tie keeps the left one.
    if (Right - X < X - Left)
        ++i;
    // Rounding can go one past the limit. On a line of 3 characters 8 wide, without virtual space,
    // an X of 100 stops the loop at 3 and rounds to 4, which is cut back to 3.
    return std::min(i, Limit);
}

LineColumnIndex TextEditGlyph::PointToLineColumn(long X, long Y)
{
    LineColumnIndex Position;
    // X and Y are relative to the text area. The division truncates towards zero, so a Y less than
    // a line above the area still gives the top line.
    Position.Line = ClampLine(static_cast<int>(Y / Cust_GetLineHeight()) + TopLine);
    Position.Column = XToColumn(Position.Line, X + ScrollX);
    return Position;
}

TextEditGlyph::HitTestResult TextEditGlyph::HitTest(long X, long Y)
{
    const Measure M(*this);
    const int LeftMargin = Cust_GetLeftMargin();
    HVFRectangle Test = ComputeAreas().Text;
    // Reaches to the bottom of the last line that fits whole; a partly visible line below it
    // counts as outside.
    Test.Extent.Y = M.Height + Cust_GetLineHeight() * (LinesPerPage - 1);
    // The width of one widest character at the right edge counts as outside, the same strip that
    // MakeCaretVisible keeps free.
    Test.Extent.X -= M.MaxCharWidth;
    Test.ExtendLeft(LeftMargin);
    // On one axis: the offset from the area's start inside it, else the distance outside.
    const auto Classify = [](long Offset, long Extent, int& Zone, long& Value) {
        // An offset equal to the extent still counts as inside.
        Zone = Offset < 0 ? hzBefore : Offset > Extent ? hzAfter : hzInside;
        Value = Zone == hzBefore ? -Offset : Zone == hzAfter ? Offset - Extent : Offset;
    };
    HitTestResult Result;
    Classify(X - Test.Origin.X, Test.Extent.X, Result.XZone, Result.X);
    Classify(Y - Test.Origin.Y, Test.Extent.Y, Result.YZone, Result.Y);
    // Inside, X is relative to the text area rather than to the margin before it.
    if (Result.XZone == hzInside)
        Result.X -= LeftMargin;
    // A point in the left margin is inside with a negative X: 1 pixel into a margin of 4 gives -3.
    return Result;
}

TextEditGlyph::Areas TextEditGlyph::ComputeAreas()
{
    // Works inwards from the box: the frame comes off first, then the scroll bar, then the
    // margins. Nothing is cached, so the result follows the current text and bounding box on every
    // call.
    const Measure M(*this);
    Areas A;
    A.Box = GetLocalBoundingBox();
    HVFRectangle Inner = A.Box;
    const HVFPoint Frame = GetFrameThickness();
    Inner.Deflate(Frame.X, Frame.Y);
    // The height of all lines decides whether the vertical bar is needed. The width is a token
    // one, as there is no horizontal bar; long lines scroll with the caret instead.
    const HVFPoint Needed(1 + Cust_GetLeftMargin() + Cust_GetRightMargin(),
                          Cust_GetLineHeight() * Buffer->GetNumLines() - M.ExternalLeading + Cust_GetTopMargin() +
                              Cust_GetBottomMargin());
    HVFSplitAreaForScrollBars(Inner, Needed, HVFGetSizeMetric(smScrollBarThickness),
                              Cust_GetVerticalScrollBarPolicy(), sbNever, A.Content, A.VerticalBar,
                              A.HorizontalBar);
    A.Text = A.Content;
    A.Text.ShrinkLeft(Cust_GetLeftMargin());
    A.Text.ShrinkRight(Cust_GetRightMargin());
    A.Text.ShrinkTop(Cust_GetTopMargin());
    A.Text.ShrinkBottom(Cust_GetBottomMargin());
    return A;
}

HVFRectangle TextEditGlyph::GetCaretRectangle()
{
    const Measure M(*this);
    const HVFRectangle TextArea = ComputeAreas().Text;
    HVFRectangle Caret;
    Caret.Origin.X = TextArea.Origin.X + ColumnToX(M, CaretLine, CaretColumn) - ScrollX;
    Caret.Origin.Y = TextArea.Origin.Y + (CaretLine - TopLine) * Cust_GetLineHeight();
    // In overwrite mode the caret covers the character it would replace, or the width of a space
    // at the end of the line and beyond.
    if (GetOverwriteMode())
    {
        const int Length = Buffer->GetLineLength(CaretLine);
        Caret.Extent.X = M.Width(CaretColumn < Length ? Buffer->GetCharacter(CaretLine, CaretColumn) : ' ');
    }
    else
        Caret.Extent.X = HVFGetSizeMetric(smSpacing2).X;
    Caret.Extent.Y = M.Height;
    // A caret scrolled out of view gives an empty rectangle, which the callers test for before
    // using it.
    return HVFRectangle::GetIntersection(Caret, TextArea);
}

// ---- Layout -----------------------------------------------------------------------------------------------------

void TextEditGlyph::Layout()
{
    const Measure M(*this);
    const Areas A = ComputeAreas();
    // The last line needs only the height of the font, not the full spacing. An area 50 high with
    // a font height of 15 and a spacing of 16 gives 35 / 16 + 1 = 3 lines, the last ending at 47.
    // The result is at least 1, however small the area.
    LinesPerPage = static_cast<int>(std::max(0L, A.Text.Extent.Y - M.Height) / Cust_GetLineHeight()) + 1;
    // Needs the new LinesPerPage: in an editor that has grown, the old top line could leave empty
    // space below the text.
    TopLine = ClampTopLine(TopLine);
    UpdateScrollBar();
}

VerticalScrollBarGlyph* TextEditGlyph::GetScrollBar() const
{
    auto* Bar = dynamic_cast<VerticalScrollBarGlyph*>(FirstChild);
    HVAssertText(Bar, "dynamic_cast <VerticalScrollBarGlyph*> (Child)");
    return Bar;
}

void TextEditGlyph::UpdateScrollBar()
{
    // Must run after any change of the line count or the top line. Whether the bar is needed
    // follows from the areas, so its place is set again each time.
    const Areas A = ComputeAreas();
    VerticalScrollBarGlyph* Bar = GetScrollBar();
    PlaceChild(Bar, A.VerticalBar);
    const int NumLines = Buffer->GetNumLines();
    // Clamped here too, since a deletion can shorten the text without anyone touching TopLine.
    TopLine = ClampTopLine(TopLine);
    // The page is never larger than the range: 3 lines in an editor with room for 10 give a page
    // of 3.
    Bar->SetSizesAndPosition(NumLines, std::min(LinesPerPage, NumLines), 1, TopLine, false);
}

// ---- Drawing ----------------------------------------------------------------------------------------------------

bool TextEditGlyph::IsInSelection(int CharacterIndex, int SelectionStart, int SelectionEnd) const
{
    // The end is excluded, so nothing is selected when both ends are equal.
    return SelectionStart <= CharacterIndex and CharacterIndex < SelectionEnd;
}

int TextEditGlyph::GetCharacterDisplayStyle(int CharacterIndex, int SelectionStart, int SelectionEnd)
{
    // The length is tested first, which keeps the index within the text.
    if (CharacterIndex >= GetText().GetLength() or GetText()[CharacterIndex] == '\n')
        return 0;
    const int Style = Cust_GetCharacterStyle(CharacterIndex);
    return IsInSelection(CharacterIndex, SelectionStart, SelectionEnd) ? -Style : Style;
}

void TextEditGlyph::ApplyCharacterStyle(HVFCanvas& Canvas, int Style, HVRColor BaseText, HVRColor BaseBackground)
{
    const int Magnitude = std::abs(Style);
    Canvas.SetFont(Cust_GetFont(Magnitude));
    // A disabled editor uses one pair of colours for everything, so neither styles nor the
    // selection show except through the fonts.
    if (not IsEnabled())
    {
        Canvas.SetTextColor(BaseText);
        Canvas.SetBackgroundColor(BaseBackground);
    }
    else if (Style < 0 and Canvas.IsOnFocusPath())
    {
        Canvas.SetTextColor(HVFGetColorMetric(cmSelectionText));
        Canvas.SetBackgroundColor(HVFGetColorMetric(cmSelectionBackground));
    }
    else
    {
        Canvas.SetTextColor(Cust_GetTextColor(Magnitude));
        Canvas.SetBackgroundColor(Cust_GetBackgroundColor(Magnitude));
    }
}

// One line in runs of equal display style. Only the characters that reach into the text area are drawn: a run
// starting far left of the canvas, as in a long line scrolled to its end, would not be drawn at all, and one
// running far right would hand the system more text than it draws.
void TextEditGlyph::DrawLine(HVFCanvas& Canvas, const Measure& M, int Line, long Y, const HVFRectangle& TextArea,
                             int SelectionStart, int SelectionEnd, HVRColor BaseText, HVRColor BaseBackground)
{
    const char* Characters = Buffer->GetLineStart(Line);
    const int Length = Buffer->GetLineLength(Line);
    const int LineStart = LineColumnToIndex(Line, 0);
    const long Left = TextArea.Origin.X;
    const long Right = TextArea.Origin.X + TextArea.Extent.X;
    // Left of the text area when the line is scrolled.
    long X = Left - ScrollX;
    int i = 0;
    // With characters 8 wide and a ScrollX of 20, the first two end left of the area and are
    // skipped; the third starts 4 pixels before it and is cut by the clip rectangle.
    while (i < Length and X + M.Width(Characters[i]) <= Left)
        X += M.Width(Characters[i++]);
    // No character of a line has style 0, so the first run always sets its font and colours.
    int AppliedStyle = 0;
    while (i < Length and X < Right)
    {
        const int Style = GetCharacterDisplayStyle(LineStart + i, SelectionStart, SelectionEnd);
        const long RunX = X;
        int End = i;
        // Takes at least one character, since the first one matches its own style, and this keeps
        // the outer loop moving. An override of Cust_GetCharacterStyle must therefore give the
        // same answer each time it is asked about an index.
        while (End < Length and X < Right and
               GetCharacterDisplayStyle(LineStart + End, SelectionStart, SelectionEnd) == Style)
            X += M.Width(Characters[End++]);
        if (Style != AppliedStyle)
        {
            ApplyCharacterStyle(Canvas, Style, BaseText, BaseBackground);
            AppliedStyle = Style;
        }
        // Baselines line up across the styles' fonts.
        const int Offset =
            std::abs(Style) == 1 ? 0 : M.Ascent - Cust_GetFont(std::abs(Style)).GetAscent(M.ScreenDC.GetHDC());
        // Drawn from RunX, because X already stands at the end of the run.
        Canvas.DrawCharacters(Characters + i, End - i, RunX, Y + Offset);
        i = End;
    }
    // The rest of the line takes the selection colour when its line feed is selected, so a
    // selected empty line is visible too. The last line has no line feed and never gets it.
    if (X < Right)
    {
        const int LineFeed = LineStart + Length;
        const bool SelectedLineEnd = IsEnabled() and Line < Buffer->GetNumLines() - 1 and
                                     IsInSelection(LineFeed, SelectionStart, SelectionEnd) and
                                     Canvas.IsOnFocusPath();
        // Text that ends left of the area must not make the fill start there.
        const long From = std::max(X, Left);
        Canvas.FillRectangle(HVFRectangle(From, Y, Right - From, Cust_GetLineHeight()),
                             SelectedLineEnd ? HVFGetColorMetric(cmSelectionBackground) : BaseBackground);
    }
}

void TextEditGlyph::Draw(HVFCanvas& Canvas)
{
    const Areas A = ComputeAreas();
    const Measure M(*this);
    int SelectionStart, SelectionEnd;
    GetSelectionRange(SelectionStart, SelectionEnd);
    Canvas.DrawFrame(A.Box, GetFrameStyle());
    const bool Enabled = IsEnabled();
    const HVRColor Background = Enabled ? Cust_GetBackgroundColor(1) : HVFGetColorMetric(cmDefaultBackground);
    const HVRColor Text = Enabled ? Cust_GetTextColor(1) : HVFGetColorMetric(cm3DShadow);

    // Opaque text cells; the area is filled first, since lines may be spaced wider than the font is high.
    const bool WasTransparent = Canvas.IsBackgroundTransparent();
    Canvas.SetTransparentBackground(false);
    Canvas.SetFont(M.Font);
    Canvas.SetTextColor(Text);
    Canvas.SetBackgroundColor(Background);
    Canvas.PushClip();
    Canvas.IntersectClipRectangle(A.Text.Origin.X, A.Text.Origin.Y, A.Text.Extent.X, A.Text.Extent.Y, true);
    Canvas.ApplyClip();
    Canvas.FillRectangle(A.Text, Background);
    const int LineHeight = Cust_GetLineHeight();
    long Y = A.Text.Origin.Y;
    // A last line that fits only in part is drawn as well and cut by the clip rectangle.
    for (int Line = TopLine; Line < Buffer->GetNumLines() and Y < A.Text.Origin.Y + A.Text.Extent.Y; ++Line, Y += LineHeight)
        DrawLine(Canvas, M, Line, Y, A.Text, SelectionStart, SelectionEnd, Text, Background);
    Canvas.PopClip();
    Canvas.ApplyClip();
    Canvas.SetTransparentBackground(WasTransparent);

    // The margins.
    Canvas.PushClip();
    // The text area is taken out of the clip region, so that filling the content area paints the
    // margins without covering the text.
    Canvas.ExcludeClipRectangle(A.Text.Origin.X, A.Text.Origin.Y, A.Text.Extent.X, A.Text.Extent.Y, true);
    Canvas.ApplyClip();
    Canvas.FillRectangle(A.Content, Background);
    Canvas.PopClip();
    Canvas.ApplyClip();

    // Inverted pixels, so that the caret shows on any colour.
    const HVFRectangle Caret = GetCaretRectangle();
    if (Canvas.IsOnFocusPath() and Caret.Extent.X > 0 and Caret.Extent.Y > 0 and CaretVisiblePhase and
        not GetReadOnlyMode())
        Canvas.InvertRectangle(Caret.Origin.X, Caret.Origin.Y, Caret.Extent.X, Caret.Extent.Y);
}

// ---- Caret blink ------------------------------------------------------------------------------------------------

void TextEditGlyph::InvalidateCaretRectangle()
{
    const HVFRectangle Caret = GetCaretRectangle();
    if (Caret.Extent.X < 1 or Caret.Extent.Y < 1)
        return;
    const HVFRectangle R = GlyphToWindowCoords(Caret);
    InvalidateWindowRectangle(R.Origin.X, R.Origin.Y, R.Extent.X, R.Extent.Y);
}

void TextEditGlyph::StartCaretBlink(TextEditGlyph* aGlyph)
{
    // Clears BlinkGlyph too, so the new editor is stored only afterwards. The previous editor is
    // not repainted here; StopCaretBlink does that.
    DeleteBlinkTimer();
    BlinkGlyph = aGlyph;
    const int Period = HVFGetTimeMetric(tmCaretBlinkTime);
    if (Period > 0)
        BlinkTimer = new HVFTextEditGlyphCaretBlinkTimer(Period);
    CaretVisiblePhase = true;
    aGlyph->InvalidateCaretRectangle();
}

void TextEditGlyph::StopCaretBlink()
{
    if (BlinkGlyph == nullptr)
        return;
    TextEditGlyph* Glyph = BlinkGlyph;
    // Set before the invalidation, so that the repaint leaves the caret out.
    CaretVisiblePhase = false;
    Glyph->InvalidateCaretRectangle();
    DeleteBlinkTimer();
}

void TextEditGlyph::RestartCaretBlink()
{
    // Restarts the caret of whichever editor is blinking. The pointer is passed by value, so it
    // survives being cleared in StartCaretBlink.
    if (BlinkGlyph)
        StartCaretBlink(BlinkGlyph);
}

TextEditGlyph* TextEditGlyph::GetCaretBlinkGlyph()
{
    return BlinkGlyph;
}

bool TextEditGlyph::IsCaretVisiblePhase()
{
    return CaretVisiblePhase;
}

// ---- Scrolling --------------------------------------------------------------------------------------------------

int TextEditGlyph::ClampTopLine(int Line) const
{
    // With 30 lines and 10 per page the last top line is 20; a text shorter than a page always
    // stays at 0.
    return std::max(0, std::min(Line, std::max(0, Buffer->GetNumLines() - LinesPerPage)));
}

int TextEditGlyph::ClampLine(int Line) const
{
    return std::max(0, std::min(Line, Buffer->GetNumLines() - 1));
}

int TextEditGlyph::ClampColumn(int Column) const
{
    // The limit depends on CaretLine, so the line must be set and clamped before the column.
    const int Limit = GetVirtualSpaceMode() ? MaxVirtualColumn : Buffer->GetLineLength(CaretLine);
    return std::max(0, std::min(Column, Limit));
}

int TextEditGlyph::ClampCharacterIndex(int Index) const
{
    // The length itself is allowed: it is the position after the last character.
    return std::max(0, std::min(Index, GetText().GetLength()));
}

int TextEditGlyph::ClampScrollX(int X) const
{
    // There is no upper limit, so a short line can be scrolled out of view altogether.
    return std::max(0, X);
}

void TextEditGlyph::SetTopLine(int Line)
{
    // The scrolling methods pass unchecked lines, so stepping past either end just stops there.
    TopLine = ClampTopLine(Line);
    UpdateScrollBar();
}

void TextEditGlyph::ScrollUp(int Lines)
{
    SetTopLine(TopLine - Lines);
}

void TextEditGlyph::ScrollDown(int Lines)
{
    SetTopLine(TopLine + Lines);
}

void TextEditGlyph::MakeCaretVisible()
{
    RestartCaretBlink();
    // Without a width there has been no useful layout, and the page size and visible width below
    // would mean nothing.
    if (BoundingBox.Extent.X <= 0)
        return;
    if (CaretLine < TopLine)
        SetTopLine(CaretLine);
    else if (CaretLine > TopLine + LinesPerPage - 1)
        SetTopLine(CaretLine - LinesPerPage + 1);

    // One character of the widest kind stays free right of the caret.
    const Measure M(*this);
    // The column is not looked at, so callers must bring DesiredCaretX up to date first.
    const int X = DesiredCaretX;
    if (X < ScrollX)
        ScrollX = X;
    else
    {
        const long BarWidth = GetScrollBar()->GetBoundingBox().Extent.X;
        const long Visible = BoundingBox.Extent.X - Cust_GetLeftMargin() - Cust_GetRightMargin() -
                             2 * GetFrameThickness().X - BarWidth;
        // With 200 pixels visible, a widest character of 12 and X = 250, ScrollX goes from 0 to
        // 62, which puts the caret at 188 with 12 pixels free to its right.
        if (ScrollX + Visible - M.MaxCharWidth < X)
            ScrollX = static_cast<int>(X + M.MaxCharWidth - Visible);
    }
}

void TextEditGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    ControlGlyph::HandleNotificationMessage(Message, Phase);
    auto* Change = dynamic_cast<HVFScrollBarChangeNotificationMessage*>(&Message);
    // Notifications from other scroll bars are left alone.
    if (Message.IsHandled() or Change == nullptr or Change->GetScrollBar() != GetScrollBar())
        return;
    BeginStateChange();
    SetTopLine(Change->GetScrollBar()->GetSliderPosition());
    Message.SetHandled();
    EndStateChange(csMouse, cdScrolling);
}

void TextEditGlyph::HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleWheelMouseMessage(Message, Phase);
    if (Message.IsHandled() or Phase or not IsEnabled())
        return;
    BeginStateChange();
    // Three lines per unit, but at most a page less one line, so that one line stays in view for
    // orientation, and at least one. With NumLines 1, a page of 10 scrolls by 3 and a page of 3 by
    // 2.
    const int Lines = std::max(1, std::min(3 * Message.NumLines, LinesPerPage - 1));
    if (Message.Downward)
        ScrollDown(Lines);
    else
        ScrollUp(Lines);
    // Set even when the text is already at its end and nothing moves.
    Message.SetHandled();
    EndStateChange(csMouse, cdScrolling);
}

void TextEditGlyph::HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleMiddleDownMouseMessage(Message, Phase);
    // When all lines fit there is nothing to scroll, and the message stays unhandled.
    if (Message.IsHandled() or Phase or not IsEnabled() or LinesPerPage >= Buffer->GetNumLines())
        return;
    BeginStateChange();
    HVFRunMouseWheelScroll(this, HVFWheelScrollCallback(this, &TextEditGlyph::ScrollByWheelDelta), wsVertical,
                           wsWholeUnits, 4, 99999);
    Message.SetHandled();
    EndStateChange(csMouse, cdScrolling);
}

void TextEditGlyph::ScrollByWheelDelta(double /*DX*/, double DY)
{
    // A positive DY moves down; ScrollUp gets the amount without its sign.
    if (DY >= 0)
        ScrollDown(static_cast<int>(DY));
    else
        ScrollUp(static_cast<int>(-DY));
    // Repaints at each step, because the state change round the whole run reports only at its end.
    Invalidate();
}

// ---- User configuration -----------------------------------------------------------------------------------------

namespace {

// These names are the storage format: renaming one makes settings saved earlier read as their
// defaults.
const char* const TopLineKey = "UserConfiguration_TopLine";
const char* const CaretLineKey = "UserConfiguration_CaretLine";
const char* const CaretColumnKey = "UserConfiguration_CaretColumn";
const char* const AnchorLineKey = "UserConfiguration_AnchorLine";
const char* const AnchorColumnKey = "UserConfiguration_AnchorColumn";
const char* const ScrollXKey = "UserConfiguration_ScrollX";
const char* const OptionsKey = "UserConfiguration_Options";

} // namespace

TextEditUserState TextEditGlyph::CaptureUserState() const
{
    TextEditUserState State;
    State.TopLine = TopLine;
    State.CaretLine = CaretLine;
    State.CaretColumn = CaretColumn;
    // Stored as a line and column like the caret, although the editor itself keeps the anchor as a
    // character index.
    const LineColumnIndex AnchorPosition = Buffer->CharacterIndexToLineColumn(Anchor);
    State.AnchorLine = AnchorPosition.Line;
    State.AnchorColumn = AnchorPosition.Column;
    State.ScrollX = ScrollX;
    State.Options = static_cast<unsigned>(Options);
    return State;
}

void TextEditGlyph::ApplyUserState(const TextEditUserState& State)
{
    // Only the overwrite bit is taken from the saved options; read-only and virtual space stay as
    // the program set them.
    Options = (Options & ~eoOverwrite) | static_cast<int>(State.Options & eoOverwrite);
    TopLine = ClampTopLine(State.TopLine);
    // Before the column, whose limit is the length of this line.
    CaretLine = ClampLine(State.CaretLine);
    CaretColumn = ClampColumn(State.CaretColumn);
    ScrollX = ClampScrollX(State.ScrollX);
    // A saved negative column can give an index before the text, hence the second clamp.
    Anchor = ClampCharacterIndex(LineColumnToIndex(State.AnchorLine, State.AnchorColumn));
    DesiredCaretX = ColumnToX(CaretLine, CaretColumn);
    // May change the restored top line and ScrollX when they would leave the caret out of view.
    MakeCaretVisible();
    // Needed in any case, since MakeCaretVisible updates the bar only when it moves the top line.
    UpdateScrollBar();
}

void TextEditGlyph::RestoreUserState(const TextEditUserState& State)
{
    BeginStateChange();
    ApplyUserState(State);
    EndStateChange(csProgram, cdUserConfiguration);
}

void TextEditGlyph::SaveUserConfiguration(HVRegistryFolder& Folder)
{
    const TextEditUserState State = CaptureUserState();
    Folder.SetInt32(TopLineKey, State.TopLine);
    Folder.SetInt32(CaretLineKey, State.CaretLine);
    Folder.SetInt32(CaretColumnKey, State.CaretColumn);
    Folder.SetInt32(AnchorLineKey, State.AnchorLine);
    Folder.SetInt32(AnchorColumnKey, State.AnchorColumn);
    // Written through the coordinate helper, so it must be read back through its counterpart, as
    // RestoreUserConfiguration does.
    HVFRegSetCoordinate(&Folder, ScrollXKey, State.ScrollX);
    Folder.SetUInt32(OptionsKey, State.Options);
}

void TextEditGlyph::RestoreUserConfiguration(HVRegistryFolder& Folder)
{
    // Saved values are clamped to the current text as they are applied.
    const auto ToInt = [](long long Value) {
        // Cuts values to the range of int instead of letting them wrap: 3000000000 becomes
        // 2147483647, and as a caret line that is then clamped to the last line.
        return static_cast<int>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, Value)));
    };
    TextEditUserState State;
    // A missing entry reads as 0, so an empty folder puts the caret and the view at the start of
    // the text.
    State.TopLine = ToInt(Folder.GetInt32(TopLineKey, 0));
    State.CaretLine = ToInt(Folder.GetInt32(CaretLineKey, 0));
    State.CaretColumn = ToInt(Folder.GetInt32(CaretColumnKey, 0));
    State.AnchorLine = ToInt(Folder.GetInt32(AnchorLineKey, 0));
    State.AnchorColumn = ToInt(Folder.GetInt32(AnchorColumnKey, 0));
    State.ScrollX = ToInt(HVFRegGetCoordinate(&Folder, ScrollXKey, 0));
    State.Options = static_cast<unsigned>(Folder.GetUInt32(OptionsKey, 0));
    RestoreUserState(State);
}
