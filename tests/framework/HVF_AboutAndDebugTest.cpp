// The about box with the framework's default metrics, and the developer's debug tools: the debug keys, the debug
// command, the glyph browser and the test glyph.
#include "lib/framework/HVF_Debug.h"
#include "lib/framework/HVF_DebugGlyphBrowser.h"
#include "lib/framework/HVF_DebugTestGlyph.h"
#include "lib/framework/HVF_Menu.h"
#include "lib/framework/HVF_MenuElements.h"
#include "lib/framework/HVF_PLUGIN_AboutDialogBox.h"

#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_NullContainerGlyph.h"

#include "tests/framework/DialogTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The texts of the labels of a tree, in tree order.
void CollectLabels(Glyph* G, std::vector<std::string>& Texts)
{
    // A label's text is added before those of its children, and empty texts are added too, so
    // blank lines of a box show up in the list. The glyph passed in must not be null.
    if (auto* Label = dynamic_cast<StoredLabelGlyph*>(G))
        Texts.push_back(Label->GetText().GetChars());
    for (Glyph* Child = G->GetFirstChild(); Child; Child = Child->GetNextSibling())
        CollectLabels(Child, Texts);
}

using AboutBoxTest = DialogTest;

TEST_F(AboutBoxTest, TheDefaultMetricsFillTheBox)
{
    HVF_PLUGIN_AboutDialogBox About;
    EXPECT_EQ(About.GetTitleText(), "Generic Application 1.0");
    EXPECT_EQ(About.GetDescriptionText(), "Generic Application");
    std::vector<std::string> Lines;
    // The labels are collected inside the step, while the box is open with its content in place.
    // False is the result for a box closed with Return.
    EXPECT_FALSE(OpenPlaying(About, {[&] {
                                         EXPECT_EQ(TopDialog()->GetTitle(), "About Generic Application");
                                         CollectLabels(About.GetContentGlyph(), Lines);
                                         Key(VK_RETURN);
                                     }}));
    // No additional information: no line after the second empty one.
    EXPECT_EQ(Lines, (std::vector<std::string>{"", "Version 1.0, Build 1", ""}));
}

TEST_F(AboutBoxTest, ThePluginAnswersTheAboutCommandThroughTheMainWindowWithoutAMainMenu)
{
    // The plugin answers through the main window, so the window is there before the plugin's stage
    // runs and before the first message is dispatched.
    Application.CreateMainWindow();
    Application.OpenMainWindow();
    HVF_PLUGIN_AboutDialogBoxPlugin Plugin;
    Plugin.PerformStage(3);
    TopLevelGlyph* Main = Application.GetMainTopLevelGlyph();

    // The update message asks whether the command can be carried out now. Being handled is not
    // enough: it must also come back enabled.
    HVFAboutCommandUpdateMessage Update;
    Main->Dispatch(Update);
    EXPECT_TRUE(Update.IsHandled());
    EXPECT_TRUE(Update.Enabled);

    // Kept in a local because the box is gone by the time Dispatch returns.
    HVString Shown;
    Play({[&] {
        Shown = TopDialog()->GetTitle();
        Key(VK_ESCAPE);
    }});
    // Dispatching opens the box and comes back once it is closed, so the step with Escape has to
    // be waiting already.
    HVFAboutCommandMessage About;
    Main->Dispatch(About);
    EXPECT_TRUE(About.IsHandled());
    EXPECT_EQ(Shown, "About Generic Application");
    EXPECT_TRUE(StepsDone());
    Application.GetMainWindow()->Destroy();
}

// ---- The debug keys -----------------------------------------------------------------------------------------------

std::vector<std::unique_ptr<HVFMenuElement>> MenusAdded;

// Takes the place of the main menu's hook and takes over ownership of the menu. The hook is a
// plain function pointer that carries no state, hence the list outside the fixture, which TearDown
// has to empty.
void RecordMenu(std::unique_ptr<HVFMenuElement> Menu)
{
    MenusAdded.push_back(std::move(Menu));
}

class DebugTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // No main menu: a test of the main menu may have set the hook without the stages that clear it.
        HVFAddToMenuBarHook = nullptr;
        HVF_Debug_Stage(3);
    }
    void TearDown() override
    {
        // The counterpart of stage 3 in SetUp. It runs before the hook and the recorded menus are
        // cleared, and the base fixture goes last, in the reverse of the order in SetUp.
        HVF_Debug_Stage(12);
        HVFAddToMenuBarHook = nullptr;
        MenusAdded.clear();
        DialogTest::TearDown();
    }

    // F12 down and up with the modifiers, as a window sends them to its tree; whether each was taken.
    static std::pair<bool, bool> PressF12(Glyph& Target, bool Shift, bool Control, bool Alt)
    {
        // The release goes out even when the press was not taken, so that the two answers can be
        // told apart.
        HVFDownKeyMessage Down(kcF12, Shift, Control, Alt);
        Target.Dispatch(Down);
        HVFUpKeyMessage Up(kcF12, Shift, Control, Alt);
        Target.Dispatch(Up);
        return {Down.IsHandled(), Up.IsHandled()};
    }

    // Does not take F12 itself, as the press with all three modifiers shows, so a handled key is
    // the work of the debug tools.
    NullDrawableGlyph Target;
};

TEST_F(DebugTest, ControlAltF12AddsTheDebugMenuOnceAndOnlyWithAMainMenu)
{
    // Without a main menu nothing is added, but the key is taken.
    EXPECT_EQ(PressF12(Target, false, true, true), std::make_pair(true, true));
    EXPECT_TRUE(MenusAdded.empty());

    // The press without a hook has not used up the one time: the menu is still added now, and of
    // the two presses just one adds it.
    HVFAddToMenuBarHook = &RecordMenu;
    PressF12(Target, false, true, true);
    PressF12(Target, false, true, true);
    ASSERT_EQ(MenusAdded.size(), 1u);
    auto* Debug = dynamic_cast<HVFSubmenuParentMenuElement*>(MenusAdded.front().get());
    ASSERT_NE(Debug, nullptr);
    EXPECT_EQ(Debug->GetText(), "&Debug");
    std::vector<std::string> Items;
    // The first child of the parent element is the submenu, and its children are the items.
    // Elements that are neither a text nor a submenu are left out of the list.
    for (HVFMenuElement* E = Debug->GetFirstChild()->GetFirstChild(); E; E = E->GetNextSibling())
        if (auto* Text = dynamic_cast<HVFStandardTextMenuElement*>(E))
            Items.push_back(Text->GetText().GetChars());
        else if (auto* Submenu = dynamic_cast<HVFSubmenuParentMenuElement*>(E))
            Items.push_back(Submenu->GetText().GetChars());
    EXPECT_EQ(Items, (std::vector<std::string>{"&Display System Information", "&Glyph Browser",
                                               "&Execute Test Function", "&Send Debug Command",
                                               "Execute Ti&ming Function", "&Time Drawing Speed", "Error Generation"}));

    // Control, Shift and Alt together pass the key on.
    EXPECT_EQ(PressF12(Target, true, true, true), std::make_pair(false, false));
}

// A main window whose tree takes the debug command.
class CommandTaker : public NullDrawableGlyph
{
public:
    HVString Received;
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override
    {
        // Acts in just one of the two phases, so the command is recorded once, and leaves other
        // commands unhandled.
        if (auto* Command = dynamic_cast<HVF_Debug_ExecuteDebugCommandCommandMessage*>(&Message); Command and Phase)
        {
            Received = Command->GetCommand();
            Message.SetHandled();
        }
    }
};

// Replaces the answer to which window is the main one and passes the modal loop on to the real
// application, without which the query dialog could not run. Window has to be set before a command
// is sent.
class MainWindowServices : public HVFApplicationServices
{
public:
    HVFWindow* Window = nullptr;
    HVFWindow* GetMainWindow() override { return Window; }
    void RunModalMessageLoop() override { HVFGetApplication()->RunModalMessageLoop(); }
    void ExitMessageLoop() override { HVFGetApplication()->ExitMessageLoop(); }
};

TEST_F(DebugTest, TheDebugCommandGoesToTheMainWindowAndACancelledOneNowhere)
{
    auto* Taker = new CommandTaker;
    MainWindowServices Services;
    Services.Window = OpenPlainWindow(HVFRectangle(10, 10, 50, 50), Taker);
    // The previous services are kept so that they can be put back before this local object goes
    // out of scope.
    HVFApplicationServices* Previous = HVFInstallApplicationServices(&Services);

    Play({[] { Type("refresh views"); }, [] { Key(VK_RETURN); }});
    HVF_Debug_SendDebugCommand();
    EXPECT_EQ(Taker->Received, "refresh views");
    EXPECT_EQ(HVF_Debug_GetLastDebugCommand(), "refresh views");

    // The query starts with the last command; cancelled, it leaves it and sends nothing.
    Taker->Received = HVString();
    Play({[&] {
              auto* Field = dynamic_cast<TextEditGlyph*>(Focused());
              ASSERT_NE(Field, nullptr);
              // The last command is offered for editing, and typing over it changes the field
              // alone: it is stored when the dialog is accepted.
              EXPECT_EQ(Field->GetText(), "refresh views");
              Type("other");
          },
          [] { Key(VK_ESCAPE); }});
    EXPECT_THROW(HVF_Debug_SendDebugCommand(), HVCancelCurrentOperationException);
    EXPECT_EQ(HVF_Debug_GetLastDebugCommand(), "refresh views");
    EXPECT_TRUE(Taker->Received.IsNull());

    // Put back before the window is destroyed, so that the installed services do not name a window
    // that is gone.
    HVFInstallApplicationServices(Previous);
    Services.Window->Destroy();
}

TEST_F(DebugTest, TheGlyphBrowserShowsTheDumpOfTheGlyphChosenInTheList)
{
    auto* Root = new ColumnGlyph(HVFAlignStart);
    Root->Append(new StoredLabelGlyph("first"));
    Root->Append(new StoredLabelGlyph("second"));
    // A tree as a window lays it out: its glyphs' sizes known.
    Root->ComputeDesiredSizes();
    GlyphBrowserDialogBox Browser(Root);
    GlyphBrowserManagerGlyph* Manager = nullptr;
    Glyph* FirstDisplay = nullptr;
    EXPECT_FALSE(OpenPlaying(Browser, {[&] {
                                           // The browser's manager is the first glyph in the
                                           // dialog's client column. It is fetched in a step, once
                                           // the dialog is open, and serves the second step as
                                           // well.
                                           Manager = dynamic_cast<GlyphBrowserManagerGlyph*>(
                                               Browser.GetClientColumn()->GetFirstChild());
                                           ASSERT_NE(Manager, nullptr);
                                           // The list has the focus, on the root's line.
                                           EXPECT_EQ(Focused(), Manager->GetGlyphList());
                                           // The class name is followed by further text, so just
                                           // the beginning is compared.
                                           EXPECT_TRUE(Manager->GetPropertiesTitle()->GetText().StartsWith(
                                               "Properties of ColumnGlyph "));
                                           // Remembered so that the next step can tell that
                                           // choosing another line put a new glyph into the
                                           // properties area and did not merely change the title.
                                           FirstDisplay = Manager->GetPropertiesArea()->GetClient();
                                           // Moves from the root's line to the next one, which
                                           // belongs to a label.
                                           Key(VK_DOWN);
                                       },
                                       [&] {
                                           EXPECT_TRUE(Manager->GetPropertiesTitle()->GetText().StartsWith(
                                               "Properties of StoredLabelGlyph "));
                                           EXPECT_NE(Manager->GetPropertiesArea()->GetClient(), FirstDisplay);
                                           Key(VK_RETURN);
                                       }}));
    // The browser shows the tree without owning it, so the test deletes it.
    delete Root;
}

TEST(DebugTestGlyph, ARightClickShrinksEveryLengthByOneAndALeftClickGrowsThemByTen)
{
    TestGlyph G;
    HVFRightDownMouseMessage Right(5, 5, false, false, false);
    G.Dispatch(Right);
    EXPECT_TRUE(Right.IsHandled());
    G.ComputeDesiredSizes();
    // The lengths start at 30, so one right click leaves 29 in both directions for minimum,
    // natural and maximum size alike.
    EXPECT_EQ(G.GetDesiredSize(), HVFDesiredSize(HVFPoint(29, 29), HVFPoint(29, 29), HVFPoint(29, 29)));
    HVFLeftDownMouseMessage Left(5, 5, false, false, false);
    G.Dispatch(Left);
    // Computed sizes are kept until they are marked invalid, so without this the second
    // computation could still answer 29. The left click then makes it 29 plus 10.
    G.MarkDesiredSizeInvalid();
    G.ComputeDesiredSizes();
    EXPECT_EQ(G.GetDesiredSize(), HVFDesiredSize(HVFPoint(39, 39), HVFPoint(39, 39), HVFPoint(39, 39)));
}

} // namespace
