// The string query, the string choice and the text report on the display, driven by posted input.
#include "lib/framework/HVF_SimpleDialogBoxes.h"

#include "lib/controls/HVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"

#include "lib/gdi/HVR_Clipboard.h"

#include "tests/framework/DialogTestSupport.h"

#include <string>

namespace {

using SimpleDialogBoxesTest = DialogTest;

TEST_F(SimpleDialogBoxesTest, AStringQueryShowsItsTextAndReturnTakesTheEditedOne)
{
    HVFSimpleStringQueryDialogBox Query("Rename", "&New name:", "Scrubber");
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
    EXPECT_FALSE(OpenPlaying(First, {[] { Key(VK_RETURN); }}));
    EXPECT_EQ(First.GetSelectedString(), "SO2");

    HVFSimpleStringSelectionDialogBox Last("Pollutant", "none");
    for (const char* P : Pollutants)
        Last.AddString(P);
    EXPECT_FALSE(OpenPlaying(Last, {[] {
                                        // The ampersand of a string is shown, not taken as a mnemonic.
                                        auto* Choices = dynamic_cast<ExclusiveAlternativeControlGroupGlyph*>(
                                            Focused()->GetParent());
                                        ASSERT_NE(Choices, nullptr);
                                        Click(Choices->GetLastChild());
                                    },
                                    [] { Key(VK_RETURN); }}));
    EXPECT_EQ(Last.GetSelectedString(), "PM&10");

    HVFSimpleStringSelectionDialogBox Cancelled("Pollutant", "none");
    Cancelled.AddString("SO2");
    EXPECT_TRUE(OpenPlaying(Cancelled, {[] { Key(VK_ESCAPE); }}));
    EXPECT_EQ(Cancelled.GetSelectedString(), "none");
}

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
                        Width = Report.GetTopLevelGlyph()->GetDesiredSize().Natural.X;
                        Key(VK_RETURN);
                    }});
        return Width;
    };
    EXPECT_EQ(ReportWidth(Lines(26)) - ReportWidth(Lines(25)), 16);
}

TEST_F(SimpleDialogBoxesTest, AReportDropsCarriageReturnsAndCopiesTheSelectionOrElseEverything)
{
    HVFSimpleTextReportDialogBox Report("one\ttab\r\ntwo\r\n", "Report", true);
    EXPECT_EQ(Report.GetText(), "one    tab\ntwo\n");
    EXPECT_FALSE(OpenPlaying(Report, {[&] {
                                          // The focus starts on OK, the default button.
                                          EXPECT_EQ(Focused(), Button("&OK"));
                                          Click(Button("&Copy to Clipboard"));
                                      },
                                      [&] {
                                          EXPECT_EQ(HVRGetClipboardText(), "one    tab\ntwo\n");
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
