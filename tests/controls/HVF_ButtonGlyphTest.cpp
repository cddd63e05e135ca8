// Push-button behaviour: states and toggle modes, the press and release protocol with the mouse and the keys,
// autorepeat, the control base's focus on click and its answers to a containing grid.
#include "lib/controls/HVF_ButtonGlyph.h"
#include "lib/controls/HVF_GridInteractionQuery.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_KeyTranslation.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

namespace {

// A bare button of a fixed size.
class TestButton : public ButtonGlyph
{
public:
    using ButtonGlyph::ButtonGlyph;
    // All three sizes are equal, so a wider row cannot stretch the button and a point at x = 60 is
    // surely outside it.
    void ComputeDesiredSize() override { DesiredSize = HVFDesiredSize(HVFPoint(40, 20), HVFPoint(40, 20), HVFPoint(40, 20)); }
    // Optional flag of the test, set by the destructor; the variable it points to must outlive the
    // button.
    bool* Destroyed = nullptr;
    ~TestButton() override
    {
        if (Destroyed)
            *Destroyed = true;
    }
};

class ButtonTest : public ControlTest
{
protected:
    // The button at (0, 0, 40, 20) in a row 100 wide.
    TestButton* ShowButton(int ToggleMode, int State = ButtonGlyph::stUp, int Autorepeat = 0)
    {
        auto* Button = new TestButton(ToggleMode, State, Autorepeat);
        auto* Row = new RowGlyph();
        Row->Append(Button);
        Show(Row, 100, 20);
        // The name is what the host's log shows, as in "down B" for a press and "up B" for a
        // click.
        Host->Name.Add(Button, "B");
        return Button;
    }
};

TEST_F(ButtonTest, ClicksFollowTheToggleModes)
{
    // States after each of three clicks, starting from up: 0 is up, 1 down and 2 unknown. A
    // one-state button stays up, yet it reports its clicks like the others.
    const struct
    {
        int Mode;
        std::vector<int> States;
    } Cases[] = {{ButtonGlyph::tmOneState, {0, 0, 0}},
                 {ButtonGlyph::tmTwoState, {1, 0, 1}},
                 {ButtonGlyph::tmThreeState, {1, 2, 0}}};
    for (const auto& Case : Cases)
    {
        TestButton* Button = ShowButton(Case.Mode);
        for (int Expected : Case.States)
        {
            EXPECT_TRUE(Click(10, 10));
            EXPECT_EQ(Button->GetState(), Expected) << Case.Mode;
        }
        EXPECT_EQ(Host->Notifications, (std::vector<std::string>{"down B", "up B", "down B", "up B", "down B", "up B"}));
        EXPECT_FALSE(Button->GetPressedLook());
        EXPECT_FALSE(MouseIsCaptured());
        // Each mode gets a new host, so the log compared above holds only that mode's six entries.
        delete Host;
        Host = nullptr;
    }
}

TEST_F(ButtonTest, AReleaseOutsideIsNoClick)
{
    TestButton* Button = ShowButton(ButtonGlyph::tmTwoState);
    Mouse<HVFLeftDownMouseMessage>(10, 10);
    EXPECT_TRUE(Button->GetPressedLook());
    // The capture keeps mouse moves coming to the button after the pointer has left it, which the
    // next steps depend on.
    EXPECT_TRUE(Button->HaveCapturedMouse());
    Mouse<HVFMoveMouseMessage>(60, 10);
    EXPECT_FALSE(Button->GetPressedLook());
    // Back in, the pressed look returns while the capture holds.
    Mouse<HVFMoveMouseMessage>(30, 10);
    EXPECT_TRUE(Button->GetPressedLook());
    Mouse<HVFMoveMouseMessage>(60, 10);
    // The button still handles the outside release, since that ends the capture, but the state
    // stays up and no "up B" is sent.
    EXPECT_TRUE(Mouse<HVFLeftUpMouseMessage>(60, 10));
    EXPECT_EQ(Button->GetState(), ButtonGlyph::stUp);
    EXPECT_EQ(Host->Notifications, std::vector<std::string>{"down B"});
    EXPECT_FALSE(MouseIsCaptured());
}

TEST_F(ButtonTest, CancelPressOnLeaveAbandonsThePress)
{
    TestButton* Button = ShowButton(ButtonGlyph::tmOneState);
    Button->SetCancelPressOnLeave(true);
    Mouse<HVFLeftDownMouseMessage>(10, 10);
    // Leaving gives up the capture at once, unlike the default mode, where the press waits for the
    // pointer to return. Coming back therefore does not bring the pressed look back.
    Mouse<HVFMoveMouseMessage>(60, 10);
    EXPECT_FALSE(MouseIsCaptured());
    Mouse<HVFMoveMouseMessage>(10, 10);
    EXPECT_FALSE(Button->GetPressedLook());
    // The release of the abandoned press is swallowed without a click.
    EXPECT_TRUE(Mouse<HVFLeftUpMouseMessage>(10, 10));
    EXPECT_EQ(Host->Notifications, std::vector<std::string>{"down B"});
}

TEST_F(ButtonTest, ADisabledButtonIgnoresPressesAndKeys)
{
    TestButton* Button = ShowButton(ButtonGlyph::tmTwoState);
    Button->SetEnabled(false);
    // A false result means the press was left unhandled, not swallowed, so it remains open to
    // others.
    EXPECT_FALSE(Mouse<HVFLeftDownMouseMessage>(10, 10));
    EXPECT_FALSE(Mouse<HVFLeftUpMouseMessage>(10, 10));
    Button->SetFocus();
    EXPECT_FALSE(Key<HVFDownKeyMessage>(' '));
    EXPECT_FALSE(Key<HVFUpKeyMessage>(' '));
    EXPECT_TRUE(Host->Notifications.empty());
    EXPECT_FALSE(MouseIsCaptured());
}

TEST_F(ButtonTest, SpaceAndReturnPressOnKeyDownAndClickOnKeyUp)
{
    TestButton* Button = ShowButton(ButtonGlyph::tmTwoState);
    Button->SetFocus();
    // Each key makes one full click, so the two-state button goes down with the space and up again
    // with Return.
    for (char KeyCode : {' ', static_cast<char>(kcReturn)})
    {
        EXPECT_TRUE(Key<HVFDownKeyMessage>(KeyCode));
        EXPECT_TRUE(Button->GetPressedLook());
        EXPECT_TRUE(Key<HVFUpKeyMessage>(KeyCode));
        EXPECT_FALSE(Button->GetPressedLook());
    }
    EXPECT_EQ(Button->GetState(), ButtonGlyph::stUp);
    EXPECT_EQ(Host->Notifications, (std::vector<std::string>{"down B", "up B", "down B", "up B"}));
    // A key-up without its key-down clicks nothing.
    EXPECT_TRUE(Key<HVFUpKeyMessage>(' '));
    EXPECT_EQ(Host->Notifications.size(), 4u);
    EXPECT_FALSE(Key<HVFDownKeyMessage>('x'));
}

TEST_F(ButtonTest, AutorepeatRunsWhileHeldInsideAndStopsWithTheButton)
{
    TestButton* Button = ShowButton(ButtonGlyph::tmOneState, ButtonGlyph::stUp, 1);
    Mouse<HVFLeftDownMouseMessage>(10, 10);
    EXPECT_EQ(HVFGetAutorepeatingButton(), Button);
    // Leaving the button stops the repeat although the mouse button is still held.
    Mouse<HVFMoveMouseMessage>(60, 10);
    EXPECT_EQ(HVFGetAutorepeatingButton(), nullptr);
    Mouse<HVFLeftUpMouseMessage>(60, 10);

    Mouse<HVFLeftDownMouseMessage>(10, 10);
    // Exactly one timer drives the repeat, so the count of 0 after the deletion below proves that
    // the button's own timer is gone.
    EXPECT_EQ(HVTimer::CountTimers(), 1);
    // Destroyed while repeating: no tick may reach it afterwards.
    bool Destroyed = false;
    Button->Destroyed = &Destroyed;
    // Deleting the host destroys the row and the button in it. The button has to withdraw from the
    // autorepeat, its timer and the mouse capture by then, or a later tick or mouse message would
    // reach freed memory.
    delete Host;
    Host = nullptr;
    EXPECT_TRUE(Destroyed);
    EXPECT_EQ(HVFGetAutorepeatingButton(), nullptr);
    EXPECT_EQ(HVTimer::CountTimers(), 0);
    EXPECT_FALSE(MouseIsCaptured());
}

TEST_F(ButtonTest, ConstructionChecksTheInitialState)
{
    const ExpectedAssertions AssertionsUnderTest;
    // The mode limits the initial state: down is refused for one state and unknown for two, while
    // three states accept unknown.
    EXPECT_THROW(TestButton(ButtonGlyph::tmOneState, ButtonGlyph::stDown, 0), HVException);
    EXPECT_THROW(TestButton(ButtonGlyph::tmTwoState, ButtonGlyph::stUnknown, 0), HVException);
    EXPECT_NO_THROW(TestButton(ButtonGlyph::tmThreeState, ButtonGlyph::stUnknown, 0));
}

TEST_F(ButtonTest, PressesFocusEnabledControlsUnlessTheyOptOut)
{
    auto* Button = new TestButton(ButtonGlyph::tmOneState, ButtonGlyph::stUp, 0);
    auto* Other = new TestButton(ButtonGlyph::tmOneState, ButtonGlyph::stUp, 0);
    auto* Row = new RowGlyph();
    Row->Append(Button);
    Row->Append(Other);
    Show(Row, 100, 20);
    // The focus starts on the other button, so the click has to move it for the check to pass.
    Other->SetFocus();
    Click(10, 10);
    EXPECT_EQ(Host->GetFirstChild()->GetFocusChild(), Button);
    Other->SetFocusOnClickMode(false);
    // The second button spans x = 40 to 80, so this click hits it; having opted out, it leaves the
    // focus where it was.
    Click(50, 10);
    EXPECT_EQ(Host->GetFirstChild()->GetFocusChild(), Button);
}

TEST_F(ButtonTest, AControlAnswersAContainingGrid)
{
    TestButton* Button = ShowButton(ButtonGlyph::tmOneState);
    using Query = HVFGridGlyph_ContainingGridInteractionQueryMessage;
    // Keys: a navigation key goes to the grid, any other focuses the control and starts entry.
    HVFDownKeyMessage Arrow(kcDown, false, false, false);
    // The query wraps the original key message and travels to the control in its place; the
    // control's decision is read from Answer afterwards.
    HVFGridGlyph_ContainingGridInteractionQueryKeyMessage ArrowQuery(Arrow);
    Host->Dispatch(ArrowQuery);
    EXPECT_EQ(ArrowQuery.Answer, Query::irHandledByGrid);
    HVFDownKeyMessage Letter('a', false, false, false);
    HVFGridGlyph_ContainingGridInteractionQueryKeyMessage LetterQuery(Letter);
    Host->Dispatch(LetterQuery);
    EXPECT_EQ(LetterQuery.Answer, Query::irHandledByControl);
    EXPECT_TRUE(LetterQuery.IsHandled());
    // A button always takes presses.
    HVFLeftDownMouseMessage Press(10, 10, false, false, false);
    HVFGridGlyph_ContainingGridInteractionQueryMouseMessage PressQuery(Press);
    Host->Dispatch(PressQuery);
    // The answer alone does not tell who gave it, so the handling glyph is checked as well.
    EXPECT_EQ(PressQuery.Answer, Query::irHandledByControl);
    EXPECT_EQ(PressQuery.GetHandlingGlyph(), Button);
}

TEST(GridNavigationKeyTest, OnlyTheKeysThatMoveTheFocusCell)
{
    // Runs through every nonzero code without modifiers, so a key wrongly added to the navigation
    // set fails as surely as one missing from the ten listed. The comparison uses the int Code
    // because the cast can turn codes above 127 negative.
    for (int Code = 1; Code < 256; ++Code)
    {
        HVFDownKeyMessage Key(static_cast<char>(Code), false, false, false);
        const bool Expected = Code == kcPageUp or Code == kcPageDown or Code == kcHome or Code == kcEnd or
                              Code == kcTab or Code == kcLeft or Code == kcReturn or Code == kcRight or
                              Code == kcUp or Code == kcDown;
        EXPECT_EQ(IsGridNavigationKey(Key), Expected) << Code;
    }
}

} // namespace
