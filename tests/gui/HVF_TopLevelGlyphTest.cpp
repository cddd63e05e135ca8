// The top-level glyph without a window: shortcuts that ask before they act, window commands and notifications,
// and layout to the client rectangle.
#include "lib/gui/HVF_TopLevelGlyph.h"

#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_StandardMessages.h"
#include "lib/gui/HVF_WindowKinds.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

// The class name of a message, short: "Copy?" for an update, "Copy!" for a command, "DownKey" for others.
std::string ShortName(const HVFMessage& M)
{
    // The text of typeid depends on the compiler: MSVC writes "class HVFDownKeyMessage", GCC
    // "17HVFDownKeyMessage". Cutting through the first "HVF" removes either prefix and leaves
    // "DownKeyMessage".
    std::string Name = typeid(M).name();
    const size_t At = Name.find("HVF");
    Name = At == std::string::npos ? Name : Name.substr(At + 3);
    const size_t Suffix = Name.find("CommandUpdateMessage");
    if (Suffix != std::string::npos)
        return Name.substr(0, Suffix) + "?";
    const size_t Command = Name.find("CommandMessage");
    if (Command != std::string::npos)
        return Name.substr(0, Command) + "!";
    // The bare "Message" has to be tried last, because the update and command names contain it
    // too. A name without it stays whole, since substr then gets npos as its length.
    const size_t Plain = Name.find("Message");
    return Name.substr(0, Plain);
}

// Puts one recording child under a top-level glyph and keeps a trace of what reaches the child, as
// short names separated by spaces. The child also plays the part of a glyph that knows some
// commands: it answers an update query only if the test has listed it.
class TopLevelGlyphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Child = new RecordingGlyph("C", Log);
        // A message can visit the child in two phases. Only the visit with Phase false is noted,
        // so one dispatch leaves one name in the trace.
        Child->OnVisit = [this](HVFMessage& M, bool Phase) {
            if (Phase)
                return;
            if (not Received.empty())
                Received += ' ';
            Received += ShortName(M);
            // The child knows the commands in EnabledCommands.
            if (auto* Update = dynamic_cast<HVFStandardCommandUpdateMessage*>(&M))
                if (EnabledCommands.find(ShortName(M)) != std::string::npos)
                {
                    // Both are set: Enabled is the answer, and the handled mark shows that
                    // somebody gave one. A command that is not listed leaves the query unhandled.
                    Update->Enabled = true;
                    Update->SetHandled();
                }
        };
        Top = new TopLevelGlyph(Child);
    }
    // The child was handed to Top on construction, so only Top is deleted here.
    void TearDown() override { delete Top; }

    // A key as the window would send it.
    bool PressKey(char KeyCode, bool Shift, bool Control, bool Alt)
    {
        HVFDownKeyMessage Key(KeyCode, Shift, Control, Alt);
        Top->Dispatch(Key);
        return Key.IsHandled();
    }

    CallLog Log;
    RecordingGlyph* Child = nullptr;
    TopLevelGlyph* Top = nullptr;
    std::string Received;
    // Searched as plain text for the short name with its question mark, so "Print?" is not found
    // inside "PrintPreview?".
    std::string EnabledCommands;
};

// One key press and its outcome. Received is the whole trace expected at the child, beginning with
// the key itself.
struct ShortcutCase
{
    char KeyCode;
    bool Shift, Control, Alt;
    bool Handled;
    const char* Received;
};

// The trace shows the order: the key goes through the tree first, then the update query, and the
// command follows only after the query was answered with enabled.
TEST_F(TopLevelGlyphTest, ShortcutsAskTheFocusPathBeforeSendingTheCommand)
{
    EnabledCommands = "Copy? Paste? Cut? SelectAll? Print? PageSetup? PrintPreview?";
    // Shift turns Ctrl+P from Print into PageSetup, while Ctrl+C stays Copy with it. Ctrl+P with
    // Alt sends no query and stays unhandled, as do plain C, Delete and Escape.
    const ShortcutCase Cases[] = {
        {'C', false, true, false, true, "DownKey Copy? Copy!"},
        {'C', true, true, false, true, "DownKey Copy? Copy!"},
        {'c', false, true, false, true, "DownKey Copy? Copy!"},
        {'P', false, true, false, true, "DownKey Print? Print!"},
        {'P', true, true, false, true, "DownKey PageSetup? PageSetup!"},
        {'P', false, true, true, false, "DownKey"},
        {'W', false, true, false, true, "DownKey PrintPreview? PrintPreview!"},
        {'A', false, true, false, true, "DownKey SelectAll? SelectAll!"},
        {'X', true, true, false, true, "DownKey Cut? Cut!"},
        {'V', false, true, false, true, "DownKey Paste? Paste!"},
        {kcInsert, true, false, false, true, "DownKey Paste? Paste!"},
        {kcInsert, false, true, false, true, "DownKey Copy? Copy!"},
        {kcDelete, true, false, false, true, "DownKey Cut? Cut!"},
        {kcDelete, false, false, false, false, "DownKey"},
        {'C', false, false, false, false, "DownKey"},
        {kcEscape, false, false, false, false, "DownKey"},
    };
    for (const ShortcutCase& Case : Cases)
    {
        SCOPED_TRACE(std::string(1, Case.KeyCode) + (Case.Shift ? " shift" : "") + (Case.Control ? " ctrl" : "") +
                     (Case.Alt ? " alt" : ""));
        // The trace grows with each dispatch, so every row starts from an empty one.
        Received.clear();
        EXPECT_EQ(PressKey(Case.KeyCode, Case.Shift, Case.Control, Case.Alt), Case.Handled);
        EXPECT_EQ(Received, Case.Received);
    }
}

// With nothing listed the query comes back unanswered and no "Copy!" follows. The key still counts
// as handled: the shortcut was recognised, even if its command is not available.
TEST_F(TopLevelGlyphTest, ACommandNobodyEnablesIsNotSent)
{
    EXPECT_TRUE(PressKey('C', false, true, false));
    EXPECT_EQ(Received, "DownKey Copy?");
}

TEST_F(TopLevelGlyphTest, KeysHandledInTheTreeAreNotShortcuts)
{
    // The child takes the key itself. Copy is listed as enabled, so the absence of "Copy?" from
    // the trace can only come from the key having been handled.
    Child->HandleInPass = 1;
    EnabledCommands = "Copy?";
    EXPECT_TRUE(PressKey('C', false, true, false));
    EXPECT_EQ(Received, "DownKey");
}

// F1 alone, with Shift and with Control each pass the child unhandled and are then taken by the
// top-level glyph. Shift+F1 does not start the help mode here.
TEST_F(TopLevelGlyphTest, HelpKeysAreTakenEvenWithoutHelp)
{
    EXPECT_TRUE(PressKey(kcF1, false, false, false));
    EXPECT_TRUE(PressKey(kcF1, true, false, false));
    EXPECT_TRUE(PressKey(kcF1, false, true, false));
    EXPECT_FALSE(Top->IsWhatsThisHelpModeActive());
    EXPECT_EQ(Received, "DownKey DownKey DownKey");
}

// The request is dispatched at the child, not at Top, and comes out handled. The trace holds only
// the command that travels back down; the request itself is not noted as a visit to the child.
TEST_F(TopLevelGlyphTest, CloseRequestBecomesACloseCommandDownTheFocusPath)
{
    HVFContainerCloseRequestNotificationMessage Request;
    Child->Dispatch(Request);
    EXPECT_TRUE(Request.IsHandled());
    EXPECT_EQ(Received, "CloseWindow!");
}

// Counts its layouts and takes the size it is given.
class SizedGlyph : public OrganizationalGlyph
{
public:
    int Layouts = 0;
    // The maximum of 99 by 99 is smaller than the client rectangles used below, which shows that
    // the top-level glyph gives its content the full client area regardless.
    void ComputeDesiredSize() override { DesiredSize = HVFDesiredSize(HVFPoint(40, 30), HVFPoint(0, 0), HVFPoint(99, 99)); }
    void Layout() override { ++Layouts; }
};

// The layout counter goes 1, 1, 2: the first rectangle lays out, the same one again does not, and
// a width of 210 instead of 200 does.
TEST(TopLevelGlyphLayout, ClientRectangleLaysOutOnlyWhenItChanges)
{
    SizedGlyph* Content = new SizedGlyph;
    TopLevelGlyph Top(Content);
    Top.SetWindowSize(HVFRectangle(0, 0, 200, 100));
    EXPECT_EQ(Content->Layouts, 1);
    EXPECT_EQ(Content->GetBoundingBox(), HVFRectangle(0, 0, 200, 100));
    EXPECT_EQ(Top.GetDesiredSize(), Content->GetDesiredSize());
    Top.SetWindowSize(HVFRectangle(0, 0, 200, 100));
    EXPECT_EQ(Content->Layouts, 1);
    Top.SetWindowSize(HVFRectangle(0, 0, 210, 100));
    EXPECT_EQ(Content->Layouts, 2);
    EXPECT_EQ(Top.GetWindow(), nullptr);
}

// The child answers none of these queries, so an enabled answer comes from the top-level glyph.
// Copy is the counterexample: it stays unhandled, so the glyph does not simply enable whatever it
// is asked.
TEST(MainApplicationTopLevelGlyph, ExitAndPageSetupAreAlwaysEnabled)
{
    CallLog Log;
    MainApplicationTopLevelGlyph Top(new RecordingGlyph("C", Log));
    HVFExitCommandUpdateMessage Exit;
    Top.Dispatch(Exit);
    EXPECT_TRUE(Exit.IsHandled());
    EXPECT_TRUE(Exit.Enabled);
    HVFPageSetupCommandUpdateMessage PageSetup;
    Top.Dispatch(PageSetup);
    EXPECT_TRUE(PageSetup.Enabled);
    HVFCopyCommandUpdateMessage Copy;
    Top.Dispatch(Copy);
    EXPECT_FALSE(Copy.IsHandled());
}

} // namespace
