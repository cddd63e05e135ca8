// A framed secondary window on the display, driven by input posted to it as a user's mouse and keys would send it:
// its caption buttons, buttons, check boxes and radio group respond, Tab moves the focus, mnemonics act, a
// toolbar button sends its command; and the window's move and size drags.
#include "lib/controls/HVF_CheckBoxGlyph.h"
#include "lib/controls/HVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_ToolbarGlyph.h"
#include "lib/controls/HVF_WindowBorderGlyph.h"
#include "lib/controls/HVF_WindowDrags.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/WindowTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/gallery/GalleryKeyboardGlyph.h"

#include <gtest/gtest.h>


namespace {

// Records what the controls send up to the window's content.
class Recorder : public NullContainerGlyph
{
public:
    explicit Recorder(Glyph* Child) : NullContainerGlyph(Child) {}
    std::vector<std::string> Log;
    GlyphNames Name;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        // Releases are logged in one phase only, so that a message passing through both isn't
        // logged twice.
        if (Phase)
            return;
        // An entry is the word up, the button's name and its state after the release, as in "up
        // Wrap 1" for a check box that is now down.
        if (auto* Up = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message))
            Log.push_back("up " + Name(Up->GetButton()) + " " + std::to_string(Up->GetButton()->GetState()));
    }
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override
    {
        // The command is taken in the opposite phase from the notifications and marked handled
        // here, at the content.
        if (Phase and dynamic_cast<HVFAddCommandMessage*>(&Message))
        {
            Log.push_back("command Add");
            Message.SetHandled();
        }
    }
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override
    {
        // Answers the toolbar's query whether Add is available. The toolbar test relies on this
        // answer to find the button enabled.
        if (auto* Update = dynamic_cast<HVFAddCommandUpdateMessage*>(&Message); Update and Phase)
        {
            Update->Enabled = true;
            Message.SetHandled();
        }
    }
};

class ControlWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // Skipping here leaves the glyph pointers null; the test body doesn't run after a skip in
        // SetUp.
        SKIP_WITHOUT_DISPLAY();
        ControlTest::SetUp();
        OK = new StandardTextButtonGlyph("&OK", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
        Cancel = new StandardTextButtonGlyph("&Cancel", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
        Wrap = new CheckBoxGlyph("&Word wrap", false, ButtonGlyph::stUp);
        // The alternatives are indexed in the order they are added: Left is 0, Right is 1 and also
        // the group's last child.
        Group = new ExclusiveAlternativeControlGroupGlyph();
        Group->AddButton("&Left", nullptr);
        Group->AddButton("&Right", nullptr);
        Toolbar = new ToolbarGlyph(ToolbarGlyph::ButtonActive_Ancestors);
        Toolbar->AddStandardButton(ToolbarGlyph::sbAdd);
        auto* Column = new ColumnGlyph();
        // The order in the column is the order Tab follows, so KeysMoveTheFocusAndPressControls
        // depends on it: from OK to Cancel, then Wrap, then the group.
        for (Glyph* G : std::initializer_list<Glyph*>{Toolbar, OK, Cancel, Wrap, Group})
            Column->Append(G);
        // The recorder encloses the keyboard glyph and the column, so what the controls send up
        // passes through it.
        Content = new Recorder(new GalleryKeyboardGlyph(Column));
        // Only these three get names. A release of another button, such as a radio button, is
        // logged with "?" in place of the name.
        Content->Name.Add(OK, "OK");
        Content->Name.Add(Cancel, "Cancel");
        Content->Name.Add(Wrap, "Wrap");
        Border = new WindowBorderGlyph(Content, new HVFWindowBorderGlyphOptionsSet());
        // The drag test computes its cursor positions and expected rectangles from this origin and
        // size.
        OpenWindow(Border, HVFRectangle(100, 100, 300, 300));
    }

    // Posted as the system would; handled when the queue is pumped.
    void PostClick(const Glyph* G)
    {
        const HVFRectangle Box = G->GetBoundingBox();
        // Near the left edge and halfway down: a box at (10, 40) that is 20 high is clicked at
        // (14, 50).
        PostClickAt(HVFPoint(Box.Origin.X + 4, Box.Origin.Y + Box.Extent.Y / 2));
    }

    StandardTextButtonGlyph* OK = nullptr;
    StandardTextButtonGlyph* Cancel = nullptr;
    CheckBoxGlyph* Wrap = nullptr;
    ExclusiveAlternativeControlGroupGlyph* Group = nullptr;
    ToolbarGlyph* Toolbar = nullptr;
    Recorder* Content = nullptr;
    WindowBorderGlyph* Border = nullptr;
};

TEST_F(ControlWindowTest, ClicksReachButtonsCheckBoxesAndTheRadioGroup)
{
    PostClick(Cancel);
    PostClick(Wrap);
    PostClick(Group->GetLastChild());
    // Cancel is a one-state button and is up again (0) after its release, while the check box and
    // the radio button stay down (1).
    EXPECT_EQ(Content->Log, (std::vector<std::string>{"up Cancel 0", "up Wrap 1", "up ? 1"}));
    EXPECT_EQ(Group->GetSelectedIndex(), 1);
    // The press focused each control that takes the focus on click.
    EXPECT_EQ(Focused(), Group->GetLastChild());
}

TEST_F(ControlWindowTest, KeysMoveTheFocusAndPressControls)
{
    PostClick(OK);
    // The click was only needed to put the focus on OK, so its own log entry is dropped.
    Content->Log.clear();
    PostKey(VK_TAB);
    EXPECT_EQ(Focused(), Cancel);
    // Space presses the focused control: first Cancel, then, one Tab further, the check box.
    PostKey(VK_SPACE, ' ');
    PostKey(VK_TAB);
    PostKey(VK_SPACE, ' ');
    EXPECT_EQ(Content->Log, (std::vector<std::string>{"up Cancel 0", "up Wrap 1"}));
    // Return is the dialog's, not the check box's.
    PostKey(VK_RETURN, '\r');
    EXPECT_EQ(Content->Log.size(), 2u);
    // Into the group, and Down selects the next alternative.
    PostKey(VK_TAB);
    // Down both moves the focus within the group and changes the selection.
    PostKey(VK_DOWN);
    EXPECT_EQ(Group->GetSelectedIndex(), 1);
    EXPECT_EQ(Focused(), Group->GetLastChild());
}

TEST_F(ControlWindowTest, MnemonicsFocusAndClick)
{
    // The letter is posted as a bare character without Alt. The final 1 is the repeat count of the
    // key message.
    PostMessageA(Handle, WM_CHAR, 'c', 1);
    PumpMessages();
    EXPECT_EQ(Focused(), Cancel);
    // The click comes at the next idle step.
    EXPECT_TRUE(Content->Log.empty());
    // Focus and click are separate steps: the focus has moved once the messages are pumped, but
    // the release is logged only after this cycle.
    RunIdleCycle();
    EXPECT_EQ(Content->Log, std::vector<std::string>{"up Cancel 0"});
    PostMessageA(Handle, WM_CHAR, 'w', 1);
    PostMessageA(Handle, WM_CHAR, 'r', 1);
    PumpMessages();
    // The check box and the radio button are checked without a RunIdleCycle call in the test,
    // unlike the push button above.
    EXPECT_EQ(Wrap->GetState(), ButtonGlyph::stDown);
    EXPECT_EQ(Group->GetSelectedIndex(), 1);
}

TEST_F(ControlWindowTest, AToolbarButtonSendsItsCommand)
{
    // The button's enabled state comes from the recorder's answer to the update message, so an
    // idle cycle has to run before the button is checked and clicked.
    RunIdleCycle();
    Glyph* Add = Toolbar;
    // Follows the first children down to the innermost glyph. The toolbar holds a single button,
    // and the cast below confirms that the walk ended on it.
    while (Add->GetFirstChild())
        Add = Add->GetFirstChild();
    ASSERT_NE(dynamic_cast<ButtonGlyph*>(Add), nullptr);
    EXPECT_TRUE(Add->IsEnabled());
    PostClick(Add);
    EXPECT_EQ(Content->Log, std::vector<std::string>{"command Add"});
}

TEST_F(ControlWindowTest, TheCloseButtonClosesTheWindow)
{
    PostClick(Border->GetCloseButton());
    EXPECT_FALSE(IsWindow(Handle));
}

TEST_F(ControlWindowTest, MoveAndSizeDragsMoveTheWindowUnlessCancelled)
{
    // Stands in for the application's message loop while a drag runs, so that the script supplies
    // the input a user would give in the middle of the drag.
    ScriptedLoop Loop;
    HVFApplicationServices* Previous = HVFInstallApplicationServices(&Loop);
    const auto Drag = [&](void (*Run)(HVFWindow&), int FromX, int FromY, int ToX, int ToY, bool Cancel) {
        // The drag function is given only the window, so the starting point has to be set as the
        // cursor position before it is called.
        SetCursorPos(FromX, FromY);
        Loop.Script = [&] {
            SetCursorPos(ToX, ToY);
            TopLevelGlyph* Top = Window->GetTopLevelGlyph();
            // The cursor is placed in screen coordinates, but mouse messages carry window
            // coordinates, so the target is converted before it is dispatched.
            const HVFPoint To = Top->ScreenToWindowCoords(HVFPoint(ToX, ToY));
            HVFMoveMouseMessage Move(To.X, To.Y, false, false, false);
            Top->Dispatch(Move);
            // A cancelled drag gets Escape through the raw message hooks and no button release;
            // otherwise the release ends the drag and keeps the result.
            if (Cancel)
                HVFRunRawMessageHooks(HVFRawMessage{Handle, WM_KEYDOWN, VK_ESCAPE, 0});
            else
            {
                HVFLeftUpMouseMessage Up(To.X, To.Y, false, false, false);
                Top->Dispatch(Up);
            }
        };
        Run(*Window);
    };
    // The cursor moves by (40, 40), yet after Escape the window must be back at (100, 100).
    Drag(HVFBeginWindowPositionDrag, 150, 110, 190, 150, true);
    EXPECT_EQ(Window->GetWindowRectangle(), HVFRectangle(100, 100, 300, 300));
    // The same movement, completed this time, takes the origin from (100, 100) to (140, 140) and
    // leaves the size alone.
    Drag(HVFBeginWindowPositionDrag, 150, 110, 190, 150, false);
    EXPECT_EQ(Window->GetWindowRectangle(), HVFRectangle(140, 140, 300, 300));
    // From the right edge: only the width changes.
    Drag(HVFBeginWindowSizeDrag, 438, 290, 478, 320, false);
    EXPECT_EQ(Window->GetWindowRectangle(), HVFRectangle(140, 140, 340, 300));
    // Loop is a local object, so the previous services must be back before it is destroyed, or the
    // installed pointer would dangle.
    HVFInstallApplicationServices(Previous);
    ClipCursor(nullptr);
}

TEST(WindowMoveBoundsTest, SixteenPixelsStayOnScreenAndTheTopEdgeInTheWorkArea)
{
    const HVFRectangle WorkArea(0, 0, 1000, 700);
    // For a box 300 wide and 200 high the leftmost origin is 16 - 300 = -284, the rightmost 1000 -
    // 16 = 984 and the lowest 700 - 16 = 684. The top may not go above 0.
    const HVFRectangle Bounds = HVFGetWindowMoveBounds(HVFRectangle(100, 100, 300, 200), WorkArea);
    // The origins the box may take: left -284 to 984, top 0 to 684.
    EXPECT_EQ(Bounds.Origin, HVFPoint(-284, 0));
    // The bounds enclose the whole box in all its positions, so the box's own size is taken off
    // the far edge to get the greatest origin.
    EXPECT_EQ(Bounds.Origin.X + Bounds.Extent.X - 300, 984);
    EXPECT_EQ(Bounds.Origin.Y + Bounds.Extent.Y - 200, 684);
}

} // namespace
