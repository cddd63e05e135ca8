// Check boxes, radio buttons and exclusive groups: states and their bitmaps, where presses count, Return left to
// the dialog, mnemonics, and the group's selection, client states and arrow keys.
#include "lib/controls/HVF_CheckBoxGlyph.h"
#include "lib/controls/HVF_ExclusiveAlternativeControlGroupGlyph.h"

#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Mnemonic.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

namespace {

// Drives check boxes and groups of radio buttons with simulated clicks, keys and mnemonic queries,
// then compares states, bitmaps and the host's notification log. The check box tests each show a
// single box. The group tests share ShowGroup, which builds three alternatives with two check
// boxes as clients and collects the radio buttons in order, so that later steps can address them
// by index. A client's enabled state shows which alternative is selected.
class CheckBoxTest : public ControlTest
{
};

TEST_F(CheckBoxTest, AThreeStateBoxCyclesWithItsBitmaps)
{
    auto* Box = new CheckBoxGlyph("&Hidden files", true, ButtonGlyph::stUp);
    Show(Box, 200, 20);
    // Each click shows the next state, so the third one brings the box back to up.
    const HVFBitmapMetric Expected[] = {bmCheckBoxDown, bmCheckBoxUnknown, bmCheckBoxUp};
    for (HVFBitmapMetric Bitmap : Expected)
    {
        Click(5, 10);
        EXPECT_EQ(Box->GetBitmap(), HVFGetBitmapMetric(Bitmap));
    }
    Mouse<HVFLeftDownMouseMessage>(5, 10);
    // A held press shows the pressed form of the present state; the state itself changes only with
    // the release.
    EXPECT_EQ(Box->GetBitmap(), HVFGetBitmapMetric(bmCheckBoxUpPressed));
    Mouse<HVFLeftUpMouseMessage>(5, 10);
    Box->SetEnabled(false);
    // The release above completed a fourth click, from up to down, hence the disabled form of the
    // down bitmap.
    EXPECT_EQ(Box->GetBitmap(), HVFGetBitmapMetric(bmCheckBoxDownDisabled));
}

TEST_F(CheckBoxTest, PressesCountOnlyOnBitmapAndCaption)
{
    auto* Box = new CheckBoxGlyph("Box", false, ButtonGlyph::stUp);
    Show(Box, 400, 20);
    const CheckBoxGlyph::Geometry G = Box->ComputeGeometry();
    EXPECT_EQ(G.Text.Origin.X, 8 + G.Bitmap.Extent.X);
    // Right of the caption and its 2-pixel margin: nothing.
    EXPECT_FALSE(Click(static_cast<int>(G.Text.Origin.X + G.Text.Extent.X + 3), 10));
    EXPECT_EQ(Box->GetState(), ButtonGlyph::stUp);
    // One pixel past the caption is still inside the margin and counts, while the three pixels
    // tried before were outside.
    EXPECT_TRUE(Click(static_cast<int>(G.Text.Origin.X + G.Text.Extent.X + 1), 10));
    EXPECT_EQ(Box->GetState(), ButtonGlyph::stDown);
    // The width stretches; the height is fixed.
    EXPECT_GE(Box->GetDesiredSize().Maximum.X, HVFStretchableLength);
    EXPECT_EQ(Box->GetDesiredSize().Minimum.Y, Box->GetDesiredSize().Maximum.Y);
}

TEST_F(CheckBoxTest, ReturnIsLeftToTheDialogSpaceToggles)
{
    auto* Box = new CheckBoxGlyph("Box", false, ButtonGlyph::stUp);
    Show(Box, 200, 20);
    // Both halves of the key must stay unhandled. The plain button takes Return, so the check box
    // has to exclude it explicitly.
    EXPECT_FALSE(Key<HVFDownKeyMessage>(kcReturn));
    EXPECT_FALSE(Key<HVFUpKeyMessage>(kcReturn));
    EXPECT_TRUE(Key<HVFDownKeyMessage>(' '));
    EXPECT_TRUE(Key<HVFUpKeyMessage>(' '));
    EXPECT_EQ(Box->GetState(), ButtonGlyph::stDown);
}

TEST_F(CheckBoxTest, AMnemonicTogglesAtOnce)
{
    auto* Box = new CheckBoxGlyph("&Word wrap", false, ButtonGlyph::stUp);
    Show(Box, 200, 20);
    Host->Name.Add(Box, "W");
    // The lower-case letter matches the capital marked by the ampersand in the caption.
    HVFMnemonicQueryMessage Query('w');
    Host->Dispatch(Query);
    EXPECT_EQ(Query.GetHandlingGlyph(), Box);
    EXPECT_EQ(Box->GetState(), ButtonGlyph::stDown);
    // The toggle sends only the click notification; there is no press before it.
    EXPECT_EQ(Host->Notifications, std::vector<std::string>{"up W"});
}

// Builds the group and keeps pointers to its clients and radio buttons for the tests. A null
// ClientOfA stands for X, whereas a null ClientOfB really gives B no client.
class GroupTest : public ControlTest
{
protected:
    // "A" with client X, "B" without, "C" with client Y, as a dialog lays them out.
    void ShowGroup(Glyph* ClientOfA, Glyph* ClientOfB)
    {
        Group = new ExclusiveAlternativeControlGroupGlyph();
        X = new CheckBoxGlyph("X", false, ButtonGlyph::stUp);
        Y = new CheckBoxGlyph("Y", false, ButtonGlyph::stUp);
        Group->AddButton("&A", ClientOfA ? ClientOfA : X);
        Group->AddButton("&B", ClientOfB);
        Group->AddButton("&C", Y);
        Show(Group, 200, 200);
        // The group's children are not only radio buttons, so the cast picks those out; Radios
        // then follows the order of the alternatives.
        for (Glyph* G = Group->GetFirstChild(); G; G = G->GetNextSibling())
            if (auto* Radio = dynamic_cast<RadioButtonGlyph*>(G))
            {
                Radios.push_back(Radio);
                // Skipping one character drops the ampersand, so "&A" is logged as "A".
                Host->Name.Add(Radio, Radio->GetText().GetChars() + 1);
            }
    }
    void ClickRadio(int Index)
    {
        const HVFRectangle Box = Radios[Index]->GetBoundingBox();
        Click(static_cast<int>(Box.Origin.X + 3), static_cast<int>(Box.Origin.Y + Box.Extent.Y / 2));
    }

    ExclusiveAlternativeControlGroupGlyph* Group = nullptr;
    CheckBoxGlyph* X = nullptr;
    CheckBoxGlyph* Y = nullptr;
    std::vector<RadioButtonGlyph*> Radios;
};

TEST_F(GroupTest, TheSelectedAlternativeEnablesItsClient)
{
    ShowGroup(nullptr, nullptr);
    // The group selects its first alternative by itself, with no call from the test.
    EXPECT_EQ(Group->GetSelectedIndex(), 0);
    EXPECT_TRUE(X->IsEnabled());
    EXPECT_FALSE(Y->IsEnabled());
    // B has no client, so selecting it leaves both X and Y disabled.
    ClickRadio(1);
    EXPECT_EQ(Group->GetSelectedIndex(), 1);
    EXPECT_FALSE(X->IsEnabled());
    EXPECT_FALSE(Y->IsEnabled());
    // Selected on the press; the release reaches the ancestors as the change.
    EXPECT_EQ(Host->Notifications, (std::vector<std::string>{"down B", "up B"}));
    ClickRadio(2);
    EXPECT_TRUE(Y->IsEnabled());
    EXPECT_EQ(Radios[0]->GetState(), ButtonGlyph::stUp);
    EXPECT_EQ(Radios[1]->GetState(), ButtonGlyph::stUp);
    EXPECT_EQ(Radios[2]->GetState(), ButtonGlyph::stDown);
    // Disabling and enabling the group keeps the rule.
    Group->SetEnabled(false);
    // Enabling must apply the selection again; simply enabling all children would also wake X,
    // whose alternative is not selected.
    Group->SetEnabled(true);
    EXPECT_FALSE(X->IsEnabled());
    EXPECT_TRUE(Y->IsEnabled());
}

TEST_F(GroupTest, SharedAlternativesEnableTheClientThatFollows)
{
    ShowGroup(nullptr, ExclusiveAlternativeControlGroupGlyph::NextClientMarker);
    // B shares C's client Y; a gap of 8 stands above B.
    ClickRadio(1);
    EXPECT_TRUE(Y->IsEnabled());
    EXPECT_FALSE(X->IsEnabled());
    // The gap is measured from the bottom of the parent that holds X, not from X itself, to the
    // top of B.
    EXPECT_EQ(Radios[1]->GetBoundingBox().Origin.Y - (X->GetParent()->GetBoundingBox().Origin.Y +
                                                      X->GetParent()->GetBoundingBox().Extent.Y),
              8);
    EXPECT_EQ(Group->GetSelectedIndex(), 1);
    Group->SelectByIndex(0);
    EXPECT_EQ(Radios[0]->GetState(), ButtonGlyph::stDown);
}

TEST_F(GroupTest, ArrowsMoveToTheNearestEnabledAlternative)
{
    ShowGroup(nullptr, nullptr);
    // With B disabled, Down from index 0 has to pass over index 1 and land on 2; Up later makes
    // the same jump back.
    Radios[1]->SetEnabled(false);
    Radios[0]->SetFocus();
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcDown));
    EXPECT_EQ(Group->GetSelectedButton(), Radios[2]);
    EXPECT_EQ(Group->GetFocusChild(), Radios[2]);
    // At the end nothing changes, and the key is still taken.
    Host->Notifications.clear();
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcRight));
    EXPECT_EQ(Group->GetSelectedButton(), Radios[2]);
    EXPECT_TRUE(Host->Notifications.empty());
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcUp));
    EXPECT_EQ(Group->GetSelectedButton(), Radios[0]);
    // A move by arrow key reports a click without a press, and only for the newly selected button.
    EXPECT_EQ(Host->Notifications, std::vector<std::string>{"up A"});
}

TEST_F(GroupTest, ReselectingNotifiesNothingAndStrangersAreRefused)
{
    const ExpectedAssertions AssertionsUnderTest;
    ShowGroup(nullptr, nullptr);
    // A is already selected, so selecting it again changes nothing and must stay silent.
    Group->Select(Radios[0], true);
    EXPECT_TRUE(Host->Notifications.empty());
    RadioButtonGlyph Stranger("S");
    // The stranger was never added to the group, and index 5 lies beyond the valid 0 to 2; both
    // raise an exception.
    EXPECT_THROW(Group->Select(&Stranger, false), HVException);
    EXPECT_THROW(Group->SelectByIndex(5), HVException);
}

TEST_F(GroupTest, ARadioMnemonicSelectsWithoutAClick)
{
    ShowGroup(nullptr, nullptr);
    HVFMnemonicQueryMessage Query('c');
    Host->Dispatch(Query);
    EXPECT_EQ(Query.GetHandlingGlyph(), Radios[2]);
    EXPECT_EQ(Group->GetSelectedButton(), Radios[2]);
    // Only the press is reported here, the reverse of a check box, whose mnemonic reports only the
    // click.
    EXPECT_EQ(Host->Notifications, std::vector<std::string>{"down C"});
}

} // namespace
