// Hyperlinks: their size round the text and underline, activation by a release over the link or by the release of
// Space or Return, the consumed key press, the disabled link, and URL links that open only what cannot start a
// program.
#include "lib/controls/HVF_HyperlinkGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_LabelGlyph.h"

#include "lib/core/HV_Exception.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class CountingLink : public HyperlinkGlyph
{
public:
    using HyperlinkGlyph::HyperlinkGlyph;
    int Activations = 0;
    void Activate() override { ++Activations; }
};

class HyperlinkTest : public ControlTest
{
protected:
    // Two links, one above the other.
    void ShowLinks(HyperlinkGlyph* First, HyperlinkGlyph* Second)
    {
        auto* Column = new ColumnGlyph(HVFAlignStart);
        Column->Append(First);
        Column->Append(Second);
        Show(Column, 300, 100);
    }
};

TEST_F(HyperlinkTest, ALinkIsAsLargeAsItsTextAndUnderline)
{
    auto* Link = new CountingLink("Visit the site");
    auto* Empty = new CountingLink("");
    ShowLinks(Link, Empty);
    const HVFPoint Text = HVFMeasureTextOnScreen(HVFGetFontMetric(fmLabel), "Visit the site");
    const HVFPoint Size(Text.X + 2, Text.Y + 3);
    EXPECT_EQ(Link->GetDesiredSize(), HVFDesiredSize(Size, Size, Size));
    // An empty text is sized for one space, still underlined.
    const HVFPoint Space = HVFMeasureTextOnScreen(HVFGetFontMetric(fmLabel), " ");
    EXPECT_EQ(Empty->GetDesiredSize().Natural, HVFPoint(Space.X + 2, Space.Y + 3));
}

TEST_F(HyperlinkTest, ClicksAndKeysActivateOnTheirRelease)
{
    auto* Link = new CountingLink("Help");
    auto* Other = new CountingLink("Other");
    ShowLinks(Other, Link);
    const HVFRectangle Box = Link->GetBoundingBox();
    const int X = Box.Origin.X + 3, Y = Box.Origin.Y + 3;

    // The press is taken but gives no focus; the release activates.
    Other->SetFocus();
    EXPECT_TRUE(Mouse<HVFLeftDownMouseMessage>(X, Y));
    EXPECT_EQ(Other->GetParent()->GetFocusChild(), Other);
    EXPECT_EQ(Link->Activations, 0);
    EXPECT_TRUE(Mouse<HVFLeftUpMouseMessage>(X, Y));
    EXPECT_EQ(Link->Activations, 1);

    // Return and Space: the press is consumed, so that a dialog's default button does not take it; the release
    // activates.
    Link->SetFocus();
    for (char Code : {static_cast<char>(kcReturn), ' '})
    {
        EXPECT_TRUE(Key<HVFDownKeyMessage>(Code));
        EXPECT_EQ(Link->Activations, Code == ' ' ? 2 : 1);
        EXPECT_TRUE(Key<HVFUpKeyMessage>(Code));
    }
    EXPECT_EQ(Link->Activations, 3);
    EXPECT_FALSE(Key<HVFDownKeyMessage>('a'));

    // Disabled: no clicks and no keys, and still the pointing hand.
    Link->SetEnabled(false);
    EXPECT_FALSE(Mouse<HVFLeftDownMouseMessage>(X, Y));
    EXPECT_FALSE(Mouse<HVFLeftUpMouseMessage>(X, Y));
    EXPECT_FALSE(Key<HVFDownKeyMessage>(kcReturn));
    EXPECT_FALSE(Key<HVFUpKeyMessage>(kcReturn));
    EXPECT_EQ(Link->Activations, 3);
    EXPECT_TRUE(Mouse<HVFSetCursorMouseMessage>(X, Y));
}

TEST_F(HyperlinkTest, AURLLinkRefusesWhatCouldStartAProgram)
{
    for (const char* URI : {"file:C:/windows/notepad.exe", "C:\\windows\\system32\\cmd.exe", "javascript:alert(1)"})
    {
        URLLinkGlyph Link("Run it", URI);
        EXPECT_EQ(Link.GetURIText(), URI);
        try
        {
            Link.Activate();
            ADD_FAILURE() << URI << " was handed to the shell";
        }
        catch (const HVException& Refusal)
        {
            EXPECT_EQ(Refusal.GetTitle(), "Document not opened") << URI;
        }
    }
}

} // namespace
