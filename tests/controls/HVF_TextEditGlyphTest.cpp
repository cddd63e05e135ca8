// The text editor without a window: its sizes in the three size modes, state changes and their notifications,
// scrolling by wheel and scroll bar, the mouse-selection autoscroll, the saved configuration, commands and their
// updates, and what it draws.
#include "lib/controls/HVF_ScrollBarGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gdi/HVR_Clipboard.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_GeometryRegistryItems.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_KeyTranslation.h"

#include "lib/core/HV_Registry.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The host owns the editor, so replacing or deleting the host ends the life of the editor too.
class TextEditTest : public ControlTest
{
protected:
    // A new host in place of the last one.
    TextEditGlyph* ShowEdit(int SizeMode, const char* Text, int Width = 200, int Height = 100)
    {
        // The old host goes first, and with it the editor returned by the last call; a test must
        // be done with that pointer before calling again.
        delete Host;
        Host = nullptr;
        auto* Edit = new TextEditGlyph(SizeMode);
        // The text is set before the first layout, so the first sizes already follow it.
        Edit->SetText(Text);
        Show(Edit, Width, Height);
        return Edit;
    }
    // The gap that the font wants between lines. The last line does without it, which is why the
    // expected heights subtract it once.
    int ExternalLeading() { return HVFGetFontMetric(fmField).GetExternalLeading(HVFGetScreenDC().GetHDC()); }
    // A key as the window sends it, down the focus path.
    bool Press(TextEditGlyph* Edit, char Code, bool Shift = false, bool Control = false, bool Alt = false)
    {
        Edit->SetFocus();
        return Key<HVFDownKeyMessage>(Code, Shift, Control, Alt);
    }
    // Counts the notifications since the host was made, so the expected numbers add up over a
    // test.
    int TextChanges()
    {
        int Count = 0;
        for (const std::string& N : Host->Notifications)
            Count += N == "other";
        return Count;
    }
};

TEST_F(TextEditTest, NaturalSizesFollowTheLinesAndTheFrame)
{
    TextEditGlyph* Edit = ShowEdit(TextEditGlyph::esmSingleLine, "");
    const int LineHeight = Edit->Cust_GetLineHeight();
    // Two margins of 2 and a frame of 2 on each side.
    EXPECT_EQ(Edit->GetDesiredSize().Natural.Y, LineHeight - ExternalLeading() + 4 + 4);
    // A single-line editor cannot grow in height, while its natural width is already unbounded.
    EXPECT_EQ(Edit->GetDesiredSize().Maximum.Y, Edit->GetDesiredSize().Natural.Y);
    EXPECT_GE(Edit->GetDesiredSize().Natural.X, HVFUnboundedLength);
    // Zero characters is allowed and gives the width for one, unlike zero lines, which fails an
    // assertion below.
    EXPECT_EQ(Edit->GetWidthForCharacters(0), Edit->GetWidthForCharacters(1));
    // A further line costs the full line height, because the external leading is dropped once, on
    // the last line.
    EXPECT_EQ(Edit->GetHeightForLines(2) - Edit->GetHeightForLines(1), LineHeight);
    EXPECT_EQ(FailedAssertion([&] { Edit->GetHeightForLines(0); }), "0 < NumLines");
    EXPECT_EQ(FailedAssertion([&] { Edit->GetWidthForCharacters(-1); }), "0 <= NumChars");

    Edit->SetDesiredSizeInCharacters(5, 2, true, false);
    // The desired size is worked out again in a layout, so one must run before the new size is
    // read.
    Host->LayOut(200, 100);
    const HVFDesiredSize& Fixed = Edit->GetDesiredSize();
    EXPECT_EQ(Fixed.Natural, HVFPoint(Edit->GetWidthForCharacters(5), Edit->GetHeightForLines(2)));
    // The width is now fixed at five characters, while the height may stretch beyond its two
    // lines.
    EXPECT_EQ(Fixed.Maximum.X, Fixed.Natural.X);
    EXPECT_GE(Fixed.Maximum.Y, HVFStretchableLength);

    // Multi-line editors grow without bound.
    TextEditGlyph* Multi = ShowEdit(TextEditGlyph::esmMultiLine, "a\nb\nc");
    // Two line feeds make three lines; the 8 is the margins and frame, 4 + 4. LineHeight was taken
    // from the first editor, which no longer exists.
    EXPECT_EQ(Multi->GetDesiredSize().Natural.Y, 3 * LineHeight - ExternalLeading() + 8);
    EXPECT_EQ(Multi->GetDesiredSize().Maximum.Y, HVFUnboundedLength);
    EXPECT_TRUE(Multi->GetVirtualSpaceMode());
}

TEST_F(TextEditTest, AnAutoHeightEditGrowsToTenLinesThenScrolls)
{
    auto* Edit = new TextEditGlyph(TextEditGlyph::esmAutoHeight);
    // The column gives the editor the height it asks for. Placed directly in the host it would
    // fill the host's height and its growth could not be seen.
    auto* Column = new ColumnGlyph(HVFAlignStart);
    Column->Append(Edit);
    Show(Column, 200, 400);
    const int LineHeight = Edit->Cust_GetLineHeight();
    // This includes frame and margins, so the later heights need just the line heights added.
    const int OneLine = Edit->GetBoundingBox().Extent.Y;
    Edit->SetFocus();
    for (int Line = 2; Line <= 11; ++Line)
    {
        Key<HVFDownKeyMessage>(kcReturn, false, false, false);
        // The host lays out as a window's root would after a relayout request.
        Host->LayOut(200, 400);
        const int Lines = std::min(Line, 10);
        EXPECT_EQ(Edit->GetBoundingBox().Extent.Y, OneLine + (Lines - 1) * LineHeight) << Line << " lines";
    }
    // The scroll bar takes up width once the text has more lines than the editor shows; its
    // document size is counted in lines.
    EXPECT_GT(Edit->GetScrollBar()->GetBoundingBox().Extent.X, 0);
    EXPECT_EQ(Edit->GetScrollBar()->GetDocumentSize(), 11);
    // Typing on a line changes no height.
    Key<HVFDownKeyMessage>('x');
    // The character goes onto the last line, so the count stays at 11.
    EXPECT_EQ(Edit->GetNumLines(), 11);
    // The x, then nine line feeds.
    for (int Line = 0; Line < 10; ++Line)
        Key<HVFDownKeyMessage>(kcBackspace);
    // Nine of the ten line feeds are gone, leaving 11 - 9 = 2 lines. The layout must run before
    // the height and the scroll bar can follow.
    Host->LayOut(200, 400);
    EXPECT_EQ(Edit->GetNumLines(), 2);
    EXPECT_EQ(Edit->GetBoundingBox().Extent.Y, OneLine + LineHeight);
    EXPECT_EQ(Edit->GetScrollBar()->GetBoundingBox().Extent.X, 0);
}

TEST_F(TextEditTest, UserChangesNotifyAndProgramChangesDoNot)
{
    TextEditGlyph* Edit = ShowEdit(TextEditGlyph::esmSingleLine, "abc");
    Edit->SetFocus();
    // End and then Shift+Left select the "c".
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcEnd));
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcLeft, true));
    // Moving the caret and selecting are not changes of the text, so they are not counted.
    EXPECT_EQ(TextChanges(), 0);
    // Typing over the selection removes "c" and inserts "d", yet it is announced once, as a single
    // change.
    EXPECT_TRUE(Key<HVFDownKeyMessage>('d'));
    EXPECT_EQ(Edit->GetText(), "abd");
    EXPECT_EQ(TextChanges(), 1);

    // The program's text resets caret, selection and scroll, and is not announced.
    Edit->SetText("new text");
    EXPECT_EQ(TextChanges(), 1);
    EXPECT_EQ(Edit->GetCaretColumn(), 0);
    EXPECT_FALSE(Edit->HasSelection());
    EXPECT_EQ(Edit->GetScrollX(), 0);

    // A key without effect is not handled and changes nothing.
    EXPECT_FALSE(Key<HVFDownKeyMessage>(kcF5));
    EXPECT_FALSE(Key<HVFDownKeyMessage>(kcTab));
    // With Alt held, a letter is not typed.
    EXPECT_FALSE(Key<HVFDownKeyMessage>('a', false, false, true));
    // Return is the dialog's in a single-line field.
    EXPECT_FALSE(Key<HVFDownKeyMessage>(kcReturn));
    EXPECT_EQ(Edit->GetText(), "new text");

    // A disabled editor takes no keys.
    Edit->SetEnabled(false);
    EXPECT_FALSE(Key<HVFDownKeyMessage>('z'));
    EXPECT_EQ(Edit->GetText(), "new text");
}

TEST_F(TextEditTest, TheWheelScrollsThreeLinesANotchWithinAPage)
{
    // At 100 lines the text's end does not limit the cases below: the furthest scrolls by 19 lines
    // with 20 on a page.
    std::string Text = "0";
    for (int Line = 1; Line < 100; ++Line)
        Text += "\n" + std::to_string(Line);
    TextEditGlyph* Edit = ShowEdit(TextEditGlyph::esmMultiLine, Text.c_str());
    const int LineHeight = Edit->Cust_GetLineHeight();
    struct Case
    {
        int LinesPerPage;
        int Notches;
        int Scrolled;
    };
    // A notch asks for three lines, and the total is capped at a page less one line, but at least
    // one. Ten notches ask for 30 and get 20 - 1 = 19; three notches on a two-line page ask for 9
    // and get 1; a one-line page still moves by 1.
    for (const Case& C : {Case{1, 1, 1}, Case{20, 1, 3}, Case{20, 10, 19}, Case{2, 3, 1}})
    {
        // Room for exactly that many lines: the last needs only the font height.
        const int Height = Edit->GetHeightForLines(C.LinesPerPage);
        Host->LayOut(200, Height);
        ASSERT_EQ(Edit->GetLinesPerPage(), C.LinesPerPage);
        // The last case left the text scrolled, and the expected values count from the top.
        Edit->SetTopLine(0);
        HVFWheelMouseMessage Wheel(5, 5, false, false, false, true, C.Notches);
        Host->Dispatch(Wheel);
        EXPECT_TRUE(Wheel.IsHandled());
        EXPECT_EQ(Edit->GetTopLine(), C.Scrolled) << C.LinesPerPage << " lines per page, " << C.Notches;
        // The slider's position is the index of the top line, so the two must agree after a
        // scroll.
        EXPECT_EQ(Edit->GetScrollBar()->GetSliderPosition(), C.Scrolled);
    }
    // Upwards, and the scroll bar scrolls the text too; scrolling never moves the caret.
    HVFWheelMouseMessage Up(5, 5, false, false, false, false, 1);
    Host->Dispatch(Up);
    EXPECT_EQ(Edit->GetTopLine(), 0);
    // This goes the other way: the slider moves first and the editor has to follow.
    Edit->GetScrollBar()->SetSliderPosition(7, true);
    EXPECT_EQ(Edit->GetTopLine(), 7);
    EXPECT_EQ(Edit->GetCaretLine(), 0);
    EXPECT_EQ(LineHeight, Edit->Cust_GetLineHeight());

    Edit->SetEnabled(false);
    // A disabled editor must leave the top line at 7, where the scroll bar put it.
    HVFWheelMouseMessage Ignored(5, 5, false, false, false, true, 1);
    Host->Dispatch(Ignored);
    EXPECT_EQ(Edit->GetTopLine(), 7);
}

TEST_F(TextEditTest, MouseSelectionAutoscrollSpeedsUpWithTheDistance)
{
    struct Case
    {
        double Distance;
        double Unit;
        double Exponent;
        int TicksPerStep;
        int Step;
    };
    // The speed is 2 to the power of Exponent + Distance / Unit, in steps a second, and the ticks
    // come 20 a second. At distance 12 it is 2^(3 + 2) = 32 a second, faster than the ticks, so
    // one tick moves 32 / 20 = 1.6, rounded to 2. At 16 a second, 20 / 16 = 1.25 ticks round to 1.
    // The cap gives 10000 / 20 = 500.
    const Case Cases[] = {
        {0, 6, 3, 2, 1},       // 8 lines a second: Round (2.5) goes down to 2 ticks
        {6, 6, 3, 1, 1},       // 16
        {12, 6, 3, 1, 2},      // 32
        {0, 8, 4, 1, 1},       // columns: 16 a second
        {1000, 6, 3, 1, 500},  // capped at 10000 a second
    };
    for (const Case& C : Cases)
    {
        // Both results start at 0, which no case expects, so a value that the function fails to
        // set shows up.
        int Ticks = 0, Step = 0;
        HVFTextEditAutoscrollStep(C.Distance, C.Unit, C.Exponent, Ticks, Step);
        EXPECT_EQ(Ticks, C.TicksPerStep) << C.Distance;
        EXPECT_EQ(Step, C.Step) << C.Distance;
    }
}

TEST_F(TextEditTest, APressPlacesTheCaretAndADragSelects)
{
    TextEditGlyph* Edit = ShowEdit(TextEditGlyph::esmMultiLine, "alpha beta\ngamma");
    const HVFRectangle Text = Edit->ComputeAreas().Text;
    const int LineHeight = Edit->Cust_GetLineHeight();
    // Turns a line and column into a point in the host. It does not subtract a scroll position, so
    // it holds while the text is unscrolled; the 2 keeps the point inside the line instead of on
    // its upper edge.
    const auto PointAt = [&](int Line, int Column) {
        return HVFPoint(Text.Origin.X + Edit->ColumnToX(Line, Column), Text.Origin.Y + Line * LineHeight + 2);
    };
    // Column 6 is just before "beta", and column 3 of the second line is just after "gam".
    HVFPoint From = PointAt(0, 6);
    HVFPoint To = PointAt(1, 3);
    EXPECT_TRUE(Mouse<HVFLeftDownMouseMessage>(From.X, From.Y));
    // The capture lasts from press to release, so the moves of a drag reach the editor wherever
    // the mouse goes. The autorepeat glyph is set and cleared along with it.
    EXPECT_EQ(HVFGetCaptureGlyph(), Edit);
    EXPECT_EQ(TextEditGlyph::GetAutorepeatGlyph(), Edit);
    Mouse<HVFMoveMouseMessage>(To.X, To.Y);
    Mouse<HVFLeftUpMouseMessage>(To.X, To.Y);
    EXPECT_EQ(HVFGetCaptureGlyph(), nullptr);
    EXPECT_EQ(TextEditGlyph::GetAutorepeatGlyph(), nullptr);
    EXPECT_EQ(Edit->GetSelectedText(), "beta\ngam");

    // Shift extends from the anchor.
    const HVFPoint Further = PointAt(1, 5);
    // The message is built by hand because Shift has to be set. The anchor is still before "beta",
    // so the selection grows from there to the end of "gamma".
    HVFLeftDownMouseMessage ShiftPress(Further.X, Further.Y, true, false, false);
    Host->Dispatch(ShiftPress);
    Mouse<HVFLeftUpMouseMessage>(Further.X, Further.Y);
    EXPECT_EQ(Edit->GetSelectedText(), "beta\ngamma");

    // Copying the mouse's selection with the keys works in a read-only editor too.
    Edit->SetReadOnlyMode(true);
    Edit->SetFocus();
    // Copying leaves the text alone and so stays available, while the two keys below are refused:
    // typing, and also moving the caret.
    EXPECT_TRUE(Key<HVFDownKeyMessage>('C', false, true));
    EXPECT_EQ(HVRGetClipboardText(), "beta\ngamma");
    EXPECT_FALSE(Key<HVFDownKeyMessage>('x'));
    EXPECT_FALSE(Key<HVFDownKeyMessage>(kcLeft));
    EXPECT_EQ(Edit->GetText(), "alpha beta\ngamma");
}

TEST_F(TextEditTest, AnEditorDestroyedDuringASelectionStopsItsTimers)
{
    TextEditGlyph* Edit = ShowEdit(TextEditGlyph::esmMultiLine, "text");
    // The press starts a selection and with it the autorepeat timer; the button is not released
    // before the editor is destroyed.
    Mouse<HVFLeftDownMouseMessage>(10, 8);
    TextEditGlyph::StartCaretBlink(Edit);
    ASSERT_EQ(TextEditGlyph::GetAutorepeatGlyph(), Edit);
    // Counted while both timers run, so that the difference afterwards is exactly the editor's
    // two.
    const int Timers = HVTimer::CountTimers();
    delete Host;
    Host = nullptr;
    // Both glyphs are reached through static functions and outlast the host. Left uncleared, they
    // would point to a destroyed editor, and a timer could still call it.
    EXPECT_EQ(TextEditGlyph::GetAutorepeatGlyph(), nullptr);
    EXPECT_EQ(TextEditGlyph::GetCaretBlinkGlyph(), nullptr);
    EXPECT_EQ(HVTimer::CountTimers(), Timers - 2);
}

TEST_F(TextEditTest, TheConfigurationKeepsScrollCaretAndSelection)
{
    std::string Text;
    for (int Line = 0; Line < 30; ++Line)
        Text += "line " + std::to_string(Line) + "\n";
    TextEditGlyph* Edit = ShowEdit(TextEditGlyph::esmMultiLine, Text.c_str(), 200, 60);
    // Caret moves and mode switches are made between BeginStateChange and EndStateChange, which is
    // told the cause and the kind of change.
    Edit->BeginStateChange();
    Edit->MoveCaretTo(12, 3, false);
    Edit->MoveCaretTo(14, 2, true);
    Edit->ToggleOverwriteMode();
    Edit->EndStateChange(TextEditGlyph::csProgram, TextEditGlyph::cdCaretMovement);
    HVRegistryFolder Folder;
    Edit->SaveUserConfiguration(Folder);
    EXPECT_EQ(Folder.GetInt32("UserConfiguration_CaretLine", -1), 14);
    EXPECT_EQ(Folder.GetInt32("UserConfiguration_AnchorLine", -1), 12);
    EXPECT_EQ(Folder.GetInt32("UserConfiguration_AnchorColumn", -1), 3);
    EXPECT_EQ(HVFRegGetCoordinate(&Folder, "UserConfiguration_ScrollX", -1), 0);
    // The exact value is pinned because it is stored: with other bits, configurations saved
    // earlier would be read wrongly.
    EXPECT_EQ(Folder.GetUInt32("UserConfiguration_Options", 0), 5u);

    // These are taken now because the next ShowEdit destroys this editor.
    const int TopLine = Edit->GetTopLine();
    const HVString Selected = Edit->GetSelectedText();
    TextEditGlyph* Other = ShowEdit(TextEditGlyph::esmMultiLine, Text.c_str(), 200, 60);
    Other->RestoreUserConfiguration(Folder);
    EXPECT_EQ(Other->GetTopLine(), TopLine);
    // Without a top line above 0, the comparison before this would also pass in an editor that
    // restored nothing.
    EXPECT_GT(TopLine, 0);
    EXPECT_EQ(Other->GetCaretLine(), 14);
    EXPECT_EQ(Other->GetCaretColumn(), 2);
    EXPECT_EQ(Other->GetSelectedText(), Selected);
    EXPECT_TRUE(Other->GetOverwriteMode());

    // A configuration saved for a longer text lands on the nearest valid positions; items of another type read 0.
    Folder.SetInt32("UserConfiguration_CaretLine", 500);
    Folder.SetString("UserConfiguration_TopLine", "not a number");
    // A column far beyond the line, as a damaged file may hold, stops at a bound that keeps the arithmetic sound.
    Folder.SetInt32("UserConfiguration_CaretColumn", 2000000000);
    TextEditGlyph* Short = ShowEdit(TextEditGlyph::esmMultiLine, "a\nb\nc", 200, 60);
    Short->RestoreUserConfiguration(Folder);
    EXPECT_EQ(Short->GetCaretLine(), 2);
    EXPECT_EQ(Short->GetTopLine(), 0);
    // The bound is not the line's length, since a multi-line editor has virtual space and allows
    // columns past the end of a line.
    EXPECT_LE(Short->GetCaretColumn(), 32767);
    // An overflow while turning the huge column into a position could show up as a negative value.
    EXPECT_GE(Short->GetDesiredCaretX(), 0);
}

TEST_F(TextEditTest, CommandsAndTheirUpdatesFollowTheSelectionAndMode)
{
    TextEditGlyph* Edit = ShowEdit(TextEditGlyph::esmSingleLine, "one two");
    Edit->SetFocus();
    // The message is taken by value, so a fresh one is sent for each question. "disabled" means
    // that the editor answered and refused; "unanswered" means that nothing handled the message.
    const auto Enabled = [&](auto Update) {
        Host->Dispatch(Update);
        return Update.IsHandled() ? (Update.Enabled ? "enabled" : "disabled") : "unanswered";
    };
    // With nothing selected, copying and cutting are answered but disabled.
    EXPECT_STREQ(Enabled(HVFCopyCommandUpdateMessage()), "disabled");
    EXPECT_STREQ(Enabled(HVFCutCommandUpdateMessage()), "disabled");
    EXPECT_STREQ(Enabled(HVFSelectAllCommandUpdateMessage()), "enabled");
    HVFSelectAllCommandMessage SelectAll;
    Host->Dispatch(SelectAll);
    EXPECT_EQ(Edit->GetSelectedText(), "one two");
    EXPECT_STREQ(Enabled(HVFCutCommandUpdateMessage()), "enabled");
    HVFCutCommandMessage Cut;
    Host->Dispatch(Cut);
    EXPECT_EQ(Edit->GetText(), "");
    EXPECT_TRUE(HVRIsClipboardTextAvailable());
    // Pasting is enabled because the cut has just put text on the clipboard, which is shared by
    // the whole system.
    EXPECT_STREQ(Enabled(HVFPasteCommandUpdateMessage()), "enabled");
    HVFPasteCommandMessage Paste;
    Host->Dispatch(Paste);
    EXPECT_EQ(Edit->GetText(), "one two");
    // Delete with nothing selected deletes at the caret.
    Edit->BeginStateChange();
    // After the paste the caret no longer stands at the start; moving it there gives the delete
    // command the "o" to remove.
    Edit->MoveToTextStart(false);
    Edit->EndStateChange(TextEditGlyph::csProgram, TextEditGlyph::cdCaretMovement);
    HVFDeleteCommandMessage Delete;
    Host->Dispatch(Delete);
    EXPECT_EQ(Edit->GetText(), "ne two");
    // The cut, the paste and the delete are one change each; selecting and moving the caret add
    // none.
    EXPECT_EQ(TextChanges(), 3);

    // Read-only: copying and selecting only; the editing commands are not even answered.
    Edit->SetReadOnlyMode(true);
    EXPECT_STREQ(Enabled(HVFCutCommandUpdateMessage()), "unanswered");
    EXPECT_STREQ(Enabled(HVFPasteCommandUpdateMessage()), "unanswered");
    EXPECT_STREQ(Enabled(HVFDeleteCommandUpdateMessage()), "unanswered");
    EXPECT_STREQ(Enabled(HVFSelectAllCommandUpdateMessage()), "enabled");
    HVFDeleteCommandMessage Refused;
    // Sending the command without asking first must not get round the read-only mode either.
    Host->Dispatch(Refused);
    EXPECT_FALSE(Refused.IsHandled());
    EXPECT_EQ(Edit->GetText(), "ne two");
}

// ---- Drawing ----------------------------------------------------------------------------------------------------

// The host painted into a memory bitmap.
class Painting
{
public:
    // Paints once, here; the counting functions then read that picture, so later changes to the
    // glyph do not show in it.
    Painting(Glyph* Root, int aWidth, int aHeight, bool OnFocusPath) : Width(aWidth), Height(aHeight)
    {
        ScreenDC = GetDC(nullptr);
        Memory = CreateCompatibleDC(ScreenDC);
        // The bitmap is made to match the screen, not the memory context: a new memory context
        // holds a monochrome bitmap, and one made to match it would have no colours.
        Bitmap = CreateCompatibleBitmap(ScreenDC, Width, Height);
        SelectObject(Memory, Bitmap);
        HVFCanvas Canvas(Memory, nullptr, OnFocusPath);
        Root->Paint(Canvas);
    }
    ~Painting()
    {
        // The context goes first, because a bitmap cannot be deleted while it is selected into
        // one.
        DeleteDC(Memory);
        DeleteObject(Bitmap);
        ReleaseDC(nullptr, ScreenDC);
    }
    // Counts the pixels that have exactly this colour; blended edges of smoothed text do not
    // match.
    int Count(const HVFRectangle& R, HVRColor Color) const
    {
        int N = 0;
        for (long Y = R.Origin.Y; Y < R.Origin.Y + R.Extent.Y; ++Y)
            for (long X = R.Origin.X; X < R.Origin.X + R.Extent.X; ++X)
                N += GetPixel(Memory, X, Y) == Color.GetCOLORREF();
        return N;
    }
    // This is the area less the matches, so the rectangle must lie inside the bitmap: pixels
    // outside it match nothing and would count as other colours.
    int CountOther(const HVFRectangle& R, HVRColor Color) const
    {
        return static_cast<int>(R.Extent.X * R.Extent.Y) - Count(R, Color);
    }

private:
    int Width;
    int Height;
    HDC ScreenDC;
    HDC Memory;
    HBITMAP Bitmap;
};

TEST_F(TextEditTest, TheSelectionShowsOnlyOnTheFocusPath)
{
    TextEditGlyph* Edit = ShowEdit(TextEditGlyph::esmMultiLine, "selected\nline", 120, 60);
    Edit->BeginStateChange();
    Edit->SelectAll();
    Edit->EndStateChange(TextEditGlyph::csProgram, TextEditGlyph::cdSelectAll);
    // This is the editor's whole box, frame included, so a count of 0 rules out the selection
    // colour anywhere in it.
    const HVFRectangle Text = Edit->GetLocalBoundingBox();
    const HVRColor Selection = HVFGetColorMetric(cmSelectionBackground);
    {
        const Painting Focused(Host, 120, 60, true);
        // The selected line feed's line end is highlighted to the right edge.
        const HVFRectangle Area = Edit->ComputeAreas().Text;
        // A 4 x 4 square in the upper right corner of the text area, beyond the end of the first
        // line's text; all 16 of its pixels must be highlighted.
        const HVFRectangle FirstLineEnd(Area.Origin.X + Area.Extent.X - 4, Area.Origin.Y, 4, 4);
        EXPECT_EQ(Focused.Count(FirstLineEnd, Selection), 16);
    }
    {
        const Painting Unfocused(Host, 120, 60, false);
        EXPECT_EQ(Unfocused.Count(Text, Selection), 0);
    }
    // Disabled: the default background, no selection.
    Edit->SetEnabled(false);
    // Painted as on the focus path, so the missing selection comes from the disabled state and not
    // from the focus.
    const Painting Disabled(Host, 120, 60, true);
    EXPECT_EQ(Disabled.Count(Text, Selection), 0);
    EXPECT_GT(Disabled.Count(Edit->ComputeAreas().Text, HVFGetColorMetric(cmDefaultBackground)), 0);
}

TEST_F(TextEditTest, ALineLongerThanTheDeviceRangeStillShowsWhenScrolledToItsEnd)
{
    // Tens of thousands of pixels wide: its start lies far outside what the system draws.
    const std::string Long(6000, 'W');
    TextEditGlyph* Edit = ShowEdit(TextEditGlyph::esmSingleLine, Long.c_str(), 200, 30);
    Edit->SetFocus();
    Key<HVFDownKeyMessage>(kcEnd);
    // The scroll position must be beyond 32767, the most a signed 16-bit coordinate holds, or the
    // test would not reach the case it is for.
    ASSERT_GT(Edit->GetScrollX(), 40000);
    const HVFRectangle Text = Edit->ComputeAreas().Text;
    const Painting Painted(Host, 200, 30, false);
    // Pixels other than the background mean that the visible end of the line was drawn. Painting
    // off the focus path keeps a selection from supplying them.
    EXPECT_GT(Painted.CountOther(Text, HVFGetColorMetric(cmFieldBackground)), 0);
}

} // namespace
