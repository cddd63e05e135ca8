// The string query, the string choice and the text report on the display, driven by posted input.
#include "lib/framework/HVF_SimpleDialogBoxes.h"

#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"
#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"

#include "lib/gdi/HVR_Clipboard.h"

#include "tests/framework/DialogTestSupport.h"

#include <string>

namespace {

// Adds to the dialog fixture a way to find the list in the topmost string choice and to press one
// of its rows through posted mouse messages.
class SimpleDialogBoxesTest : public DialogTest
{
protected:
    // The list of the string choice on top, and a press of the left button on its element at Index (two presses,
    // the second a double click, when Double is set).
    static ListGlyph* ChoiceList()
    {
        // The cast yields null when the topmost dialog is of another kind, and callers get a null
        // list instead of a bad pointer.
        auto* Choice = dynamic_cast<HVFSimpleListSelectionDialogBox*>(TopDialog());
        return Choice ? Choice->GetList() : nullptr;
    }

    static void PressElement(int Index, bool Double)
    {
        ListGlyph* List = ChoiceList();
        // A fatal assertion returns from this helper only, not from the step that called it; it
        // also needs the helper to return void.
        ASSERT_NE(List, nullptr);
        const HVFRectangle Row = List->GetElementRectangle(List->GetElementAt(Index, ListGlyph::stAll));
        ASSERT_GT(Row.Extent.Y, 0);
        const HVFRectangle& Box = List->GetBoundingBox();
        // The row's rectangle is relative to the list, so the list's origin is added to get a
        // point in the window: 8 pixels in from the row's left edge and halfway down it.
        const LPARAM Point =
            MAKELPARAM(Box.Origin.X + Row.Origin.X + 8, Box.Origin.Y + Row.Origin.Y + Row.Extent.Y / 2);
        const HWND Window = TopHandle();
        // Posting only queues the messages. The dialog handles them after the calling step
        // returns, so their effect can be checked in a later step or once the dialog has closed.
        PostMessageA(Window, WM_LBUTTONDOWN, MK_LBUTTON, Point);
        PostMessageA(Window, WM_LBUTTONUP, 0, Point);
        if (not Double)
            return;
        // Windows delivers the second press of a double click as WM_LBUTTONDBLCLK in place of a
        // second WM_LBUTTONDOWN. Posting it directly makes the test independent of the system's
        // double-click time.
        PostMessageA(Window, WM_LBUTTONDBLCLK, MK_LBUTTON, Point);
        PostMessageA(Window, WM_LBUTTONUP, 0, Point);
    }
};

TEST_F(SimpleDialogBoxesTest, AStringQueryShowsItsTextAndReturnTakesTheEditedOne)
{
    HVFSimpleStringQueryDialogBox Query("Rename", "&New name:", "Scrubber");
    // The steps run in order while the dialog is open. The result is false when the dialog was
    // accepted and true when it was cancelled, as the Escape case below shows.
    EXPECT_FALSE(OpenPlaying(Query, {[] {
                                         // The initial text is selected: typing replaces it.
                                         Type("Filter 2");
                                     },
                                     [] { Key(VK_RETURN); }}));
    EXPECT_EQ(Query.GetString(), "Filter 2");

    HVFSimpleStringQueryDialogBox Cancelled("Rename", "&New name:", "Scrubber");
    EXPECT_TRUE(OpenPlaying(Cancelled, {[] { Type("x"); }, [] { Key(VK_ESCAPE); }}));
}

TEST_F(SimpleDialogBoxesTest, AStringChoiceTakesTheFirstStringUnlessAnotherIsChosen)
{
    const char* const Pollutants[] = {"SO2", "NOx", "PM&10"};
    HVFSimpleStringSelectionDialogBox First("Pollutant", "none");
    for (const char* P : Pollutants)
        First.AddString(P);
    EXPECT_FALSE(OpenPlaying(First, {[] {
                                         // The list has the keyboard, so that the arrows move in it.
                                         EXPECT_EQ(Focused(), ChoiceList());
                                         Key(VK_RETURN);
                                     }}));
    EXPECT_EQ(First.GetSelectedString(), "SO2");

    // A press picks the string, OK takes it; the ampersand of a string is part of it.
    HVFSimpleStringSelectionDialogBox Last("Pollutant", "none");
    for (const char* P : Pollutants)
        Last.AddString(P);
    EXPECT_FALSE(OpenPlaying(Last, {[] { PressElement(2, false); }, [] { Key(VK_RETURN); }}));
    EXPECT_EQ(Last.GetSelectedString(), "PM&10");

    // A double click chooses at once.
    HVFSimpleStringSelectionDialogBox Double("Pollutant", "none");
    for (const char* P : Pollutants)
        Double.AddString(P);
    // No Return follows here: the double click alone has to close the dialog, with element 1, NOx,
    // as the result.
    EXPECT_FALSE(OpenPlaying(Double, {[] { PressElement(1, true); }}));
    EXPECT_EQ(Double.GetSelectedString(), "NOx");

    HVFSimpleStringSelectionDialogBox Cancelled("Pollutant", "none");
    Cancelled.AddString("SO2");
    EXPECT_TRUE(OpenPlaying(Cancelled, {[] { Key(VK_DOWN); }, [] { Key(VK_ESCAPE); }}));
    // After a cancel the result is the string given to the constructor, although the list held an
    // entry and a key was pressed in it.
    EXPECT_EQ(Cancelled.GetSelectedString(), "none");
}

TEST_F(SimpleDialogBoxesTest, ALongStringChoiceFitsTheScreenAndScrolls)
{
    HVFSimpleStringSelectionDialogBox Choice("Slot", HVString());
    // With 300 entries the list is meant to be taller than the screen, so the window must be
    // limited to the work area and the list must scroll.
    for (int Index = 0; Index < 300; ++Index)
        Choice.AddString(("Slot number " + std::to_string(Index)).c_str());
    EXPECT_FALSE(OpenPlaying(Choice, {[&] {
                                          RECT Window;
                                          GetWindowRect(TopHandle(), &Window);
                                          const HVFRectangle& Work = HVFGetAreaMetric(amWorkArea);
                                          EXPECT_LE(Window.bottom - Window.top, Work.Extent.Y);
                                          // A width above zero shows that the scroll bar has been
                                          // given room in the layout.
                                          EXPECT_GT(ChoiceList()->GetVerticalScrollBar()->GetBoundingBox().Extent.X,
                                                    0);
                                          Key(VK_END);
                                      },
                                      [&] {
                                          // The last string scrolled into view.
                                          EXPECT_GT(ChoiceList()->GetTopIndex(), 0);
                                          Key(VK_RETURN);
                                      }}));
    EXPECT_EQ(Choice.GetSelectedString(), "Slot number 299");
}

// Builds a report of Count identical lines, each ended by a newline. The lines are wide so that
// the text, not the row of buttons, sets the dialog's width.
std::string Lines(int Count)
{
    std::string Text;
    for (int Line = 0; Line < Count; ++Line)
        Text += "a line of the report, wider than the row of buttons below the report however they are drawn\n";
    return Text;
}

TEST_F(SimpleDialogBoxesTest, AReportOf26LinesKeepsRoomForTheScrollBar)
{
    // The natural width of the report's dialog.
    auto ReportWidth = [&](const std::string& Text) {
        HVFSimpleTextReportDialogBox Report(Text.c_str(), "Report", false);
        HVFCoordinate Width = 0;
        OpenPlaying(Report, {[&] {
                        // The width is read while the dialog is open and kept in a captured local,
                        // then Return closes the dialog.
                        Width = Report.GetTopLevelGlyph()->GetDesiredSize().Natural.X;
                        Key(VK_RETURN);
                    }});
        return Width;
    };
    // Both reports hold the same line text, so their widths can differ only through the number of
    // lines: the 26th line adds the 16 units of the scroll bar.
    EXPECT_EQ(ReportWidth(Lines(26)) - ReportWidth(Lines(25)), 16);
}

TEST_F(SimpleDialogBoxesTest, AReportDropsCarriageReturnsAndCopiesTheSelectionOrElseEverything)
{
    HVFSimpleTextReportDialogBox Report("one\ttab\r\ntwo\r\n", "Report", true);
    // The tab becomes four spaces and each carriage return goes, while the newlines stay.
    EXPECT_EQ(Report.GetText(), "one    tab\ntwo\n");
    EXPECT_FALSE(OpenPlaying(Report, {[&] {
                                          // The focus starts on OK, the default button.
                                          EXPECT_EQ(Focused(), Button("&OK"));
                                          Click(Button("&Copy to Clipboard"));
                                      },
                                      [&] {
                                          // Nothing was selected when the button was clicked, so
                                          // the whole text was copied, in its converted form.
                                          EXPECT_EQ(HVRGetClipboardText(), "one    tab\ntwo\n");
                                          // An anchor at 4 and a caret at 7 select characters 4 to
                                          // 6. In the converted first line the spaces stand at 3
                                          // to 6, so the selection is exactly three spaces.
                                          Report.GetTextField()->SetAnchor(4);
                                          Report.GetTextField()->SetCaretColumn(7, true);
                                          Type("C", HeldKeys{false, false, true});
                                      },
                                      [&] {
                                          EXPECT_EQ(HVRGetClipboardText(), "   ");
                                          // Return would press the focused button again.
                                          Click(Button("&OK"));
                                      }}));
}

} // namespace
