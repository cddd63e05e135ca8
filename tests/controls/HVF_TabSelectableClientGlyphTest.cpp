// Tabs: pages behind a row of tabs, switched by clicks, arrow keys and mnemonics; the row's geometry.
#include "lib/controls/HVF_TabSelectableClientGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Mnemonic.h"

#include "tests/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A page with a natural size of 100 x 60 that may shrink to 10 x 10 or stretch to 1000 x 1000, so
// the 300 x 200 host can fit it.
class Page : public DrawableGlyph
{
public:
    void ComputeDesiredSize() override { DesiredSize = HVFDesiredSize(HVFPoint(100, 60), HVFPoint(10, 10), HVFPoint(1000, 1000)); }
};

class TabTest : public ControlTest
{
protected:
    // Count may be 0 to 3, as there are three labels. Pages is appended to and not cleared, so a
    // test calls this once.
    void ShowTabs(int Count)
    {
        Tabs = new HVF_TabSelectableClientGlyph();
        const char* Labels[] = {"&General", "&Scrolling", "&About"};
        for (int Index = 0; Index < Count; ++Index)
        {
            // The page's position in Pages equals its tab index, which the tests use to pair the
            // two.
            Pages.push_back(new Page());
            Tabs->AddPage(Labels[Index], Pages.back());
        }
        Show(Tabs, 300, 200);
        Row = Tabs->GetTabRow();
    }
    // A page counts as hidden when its box starts left of 0 or has no width.
    bool Visible(Glyph* G) { return G->GetBoundingBox().Origin.X >= 0 and G->GetBoundingBox().Extent.X > 0; }
    void ClickTab(int Index)
    {
        // The drawn rectangle is in the row's coordinates and is larger for the selected tab; its
        // middle is converted to a window point.
        const HVFRectangle R = Row->GlyphToWindowCoords(Row->GetDrawnRectangle(Index));
        Click(static_cast<int>(R.Origin.X + R.Extent.X / 2), static_cast<int>(R.Origin.Y + R.Extent.Y / 2));
    }

    HVF_TabSelectableClientGlyph* Tabs = nullptr;
    HVF_TabSelectableClientGlyph_TabButtonGroup* Row = nullptr;
    std::vector<Glyph*> Pages;
};

TEST_F(TabTest, TheFirstPageShowsAndClicksSwitchPages)
{
    ShowTabs(3);
    // The first page added is selected without a click.
    EXPECT_EQ(Tabs->GetSelectedClient(), Pages[0]);
    EXPECT_TRUE(Visible(Pages[0]));
    EXPECT_FALSE(Visible(Pages[1]));
    ClickTab(2);
    EXPECT_EQ(Tabs->GetSelectedClient(), Pages[2]);
    EXPECT_EQ(Row->GetSelectedTabIndex(), 2);
    EXPECT_TRUE(Visible(Pages[2]));
    EXPECT_FALSE(Visible(Pages[0]));
    // The page took the focus; a click on the selected tab gives it to the row.
    EXPECT_EQ(Tabs->GetFirstChild()->GetFocusChild(), Pages[2]->GetParent());
    ClickTab(2);
    EXPECT_EQ(Tabs->GetFirstChild()->GetFocusChild(), Row);
}

TEST_F(TabTest, ArrowsStopAtTheEnds)
{
    ShowTabs(3);
    Row->SetFocus();
    // Left on the first tab is handled although the selection stays put.
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcLeft));
    EXPECT_EQ(Row->GetSelectedTabIndex(), 0);
    // Shift makes no difference to an arrow: this one goes from 0 to 1, the next to 2, and the
    // third stays at 2.
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcRight, true));
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcRight));
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcRight));
    EXPECT_EQ(Row->GetSelectedTabIndex(), 2);
    // With Ctrl the key is left unhandled and the last tab stays selected.
    EXPECT_FALSE(Key<HVFDownKeyMessage>(kcLeft, false, true));
    EXPECT_EQ(Tabs->GetSelectedClient(), Pages[2]);
}

TEST_F(TabTest, AMnemonicSelectsItsPageForTheFocus)
{
    ShowTabs(3);
    // The letter comes from "&About", the third label. The handler reported is the page, not the
    // row of tabs.
    HVFMnemonicQueryMessage Query('a');
    Host->Dispatch(Query);
    ASSERT_TRUE(Query.IsHandled());
    EXPECT_EQ(Query.GetHandlingGlyph(), Pages[2]);
    EXPECT_EQ(Row->GetSelectedTabIndex(), 2);
    // A disabled row ignores clicks, arrows and mnemonics.
    Row->SetEnabled(false);
    // This letter belongs to the first page, so a row that still answered would move the selection
    // from 2 to 0.
    HVFMnemonicQueryMessage Other('g');
    Host->Dispatch(Other);
    EXPECT_FALSE(Other.IsHandled());
    ClickTab(0);
    EXPECT_EQ(Row->GetSelectedTabIndex(), 2);
}

TEST_F(TabTest, TabsStandOnTheFrameLineAndTheSelectedOneRises)
{
    ShowTabs(2);
    HVR_DeviceContext ScreenDC = HVFGetScreenDC();
    const HVRConcreteFont& Font = HVFGetFontMetric(fmControl);
    // The tab heights build on the font height less its internal leading.
    const long A = Font.GetHeight(ScreenDC.GetHDC()) - Font.GetInternalLeading(ScreenDC.GetHDC());
    EXPECT_EQ(Row->GetBoundingBox().Extent.Y, 14 + A);
    const HVFRectangle First = Row->GetTab(0).Rectangle;
    const HVFRectangle Second = Row->GetTab(1).Rectangle;
    EXPECT_EQ(First.Origin, HVFPoint(5, 5));
    // The tab starts at 5 and is 8 + A high, so it ends at 13 + A, one above the row's bottom edge
    // at 14 + A.
    EXPECT_EQ(First.Extent.Y, 8 + A);
    EXPECT_EQ(Second.Origin.X, First.Origin.X + First.Extent.X);
    // The selected tab is drawn from Y = 3 to the row's bottom edge.
    const HVFRectangle Drawn = Row->GetDrawnRectangle(0);
    EXPECT_EQ(Drawn.Origin.Y, 3);
    EXPECT_EQ(Drawn.Origin.Y + Drawn.Extent.Y, Row->GetBoundingBox().Extent.Y);
    // An unselected tab is drawn in exactly its own rectangle, without the rise.
    EXPECT_EQ(Row->GetDrawnRectangle(1), Second);
}

TEST_F(TabTest, ARowWithoutTabsIgnoresInput)
{
    // The row exists even with no tabs, so it can take the focus and receive input with nothing to
    // select.
    ShowTabs(0);
    Row->SetFocus();
    EXPECT_NO_THROW(Click(20, 10));
    EXPECT_NO_THROW(Key<HVFDownKeyMessage>(kcRight));
    EXPECT_EQ(Tabs->GetSelectedClient(), nullptr);
}

} // namespace
