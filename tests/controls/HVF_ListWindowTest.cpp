// A tree list and a check-box list in a window on the display, driven by input posted to it as a user's mouse and
// keys would send it: the node button, double-clicks and keys open, close and browse the tree; clicks and Space
// tick the boxes; a press that moves far enough starts a drag once; a resting pointer over a cut-off row gets its
// text as a tooltip.
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_StoredSetOfStringsListGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_NullContainerGlyph.h"
#include "lib/gui/HVF_TooltipsMessage.h"

#include "tests/controls/ListTestSupport.h"
#include "tests/controls/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class Recorder : public NullContainerGlyph
{
public:
    explicit Recorder(Glyph* Child) : NullContainerGlyph(Child) {}
    std::vector<std::string> Log;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        if (const std::string Sent = DescribeListNotification(Message); not Phase and not Sent.empty())
            Log.push_back(Sent);
    }
};

class ListWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        WindowTest::SetUp();
        Tree = new ListGlyph(1);
        AddOutline(*Tree, "Sources(Boiler(Stack Flue) Kiln) Pollutants(Dust Gas) "
                          "An_element_whose_name_is_far_too_long_for_the_list");
        // Tall enough for every row of the tree.
        const HVFPoint TreeSize(280, 180);
        Tree->SetDesiredSize(TreeSize, TreeSize, TreeSize);
        Checks = new StoredSetOfStringsListGlyph(0);
        Checks->AddString("Particulates", 0);
        Checks->AddString("Sulphur dioxide", 0);
        auto* Column = new ColumnGlyph();
        Column->Append(Tree);
        Column->Append(Checks);
        Content = new Recorder(Column);
        OpenWindow(Content, HVFRectangle(100, 100, 300, 300));
    }
    void TearDown() override
    {
        // A drag confines the pointer; a failed drag test must not leave it so.
        ClipCursor(nullptr);
        WindowTest::TearDown();
    }

    // A window point on a row of a list: X pixels into its row rectangle.
    static HVFPoint OnRow(ListGlyph* L, HVFListGlyphElement* E, int X)
    {
        const HVFRectangle R = L->GlyphToWindowCoords(L->GetElementRectangle(E));
        return HVFPoint(R.Origin.X + X, R.Origin.Y + R.Extent.Y / 2);
    }
    void Post(UINT Message, WPARAM Keys, const HVFPoint& P)
    {
        PostMouse(Message, P, Keys);
        PumpMessages();
    }
    HVFListGlyphElement* Row(ListGlyph* L, const std::string& Name) { return Find(*L, Name); }

    ListGlyph* Tree = nullptr;
    StoredSetOfStringsListGlyph* Checks = nullptr;
    Recorder* Content = nullptr;
};

TEST_F(ListWindowTest, TheNodeButtonDoubleClicksAndKeysBrowseTheTree)
{
    const std::string Long = "An_element_whose_name_is_far_too_long_for_the_list";
    // The node button sits left of the row.
    PostClickAt(OnRow(Tree, Row(Tree, "Sources"), -12));
    EXPECT_EQ(Rows(*Tree), ">Sources- Boiler+ Kiln Pollutants+ " + Long);
    EXPECT_TRUE(Content->Log.empty());
    // A click on the text focuses and selects; the keys go on from there.
    PostClickAt(OnRow(Tree, Row(Tree, "Boiler"), 10));
    EXPECT_EQ(Content->Log, std::vector<std::string>{"select 0"});
    PostKey(VK_RIGHT);
    PostKey(VK_RIGHT);
    PostKey(VK_DOWN);
    EXPECT_EQ(Rows(*Tree), "Sources- Boiler- Stack >Flue* Kiln Pollutants+ " + Long);
    PostKey(VK_LEFT);
    PostKey(VK_SUBTRACT, '-');
    EXPECT_EQ(Rows(*Tree), "Sources- >Boiler+* Kiln Pollutants+ " + Long);
    EXPECT_EQ(Content->Log, (std::vector<std::string>{"select 0", "select 1", "select 1", "select 1"}));
    // A double-click on a row opens it.
    const HVFPoint Pollutants = OnRow(Tree, Row(Tree, "Pollutants"), 10);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Pollutants);
    Post(WM_LBUTTONUP, 0, Pollutants);
    Post(WM_LBUTTONDBLCLK, MK_LBUTTON, Pollutants);
    Post(WM_LBUTTONUP, 0, Pollutants);
    EXPECT_EQ(Rows(*Tree), "Sources- Boiler+ Kiln >Pollutants-* Dust Gas " + Long);
}

TEST_F(ListWindowTest, ClicksAndSpaceTickTheBoxes)
{
    ListGlyph* List = Checks->GetList();
    PostClickAt(OnRow(List, List->GetFirstElement(), 12));
    EXPECT_EQ(Checks->GetState("Particulates"), 1);
    PostKey(VK_DOWN);
    PostKey(VK_SPACE, ' ');
    EXPECT_EQ(Checks->GetState("Sulphur dioxide"), 1);
    PostKey(VK_SPACE, ' ');
    EXPECT_EQ(Checks->GetState("Sulphur dioxide"), 0);
    EXPECT_EQ(Content->Log, (std::vector<std::string>{"state Particulates 1", "select 0", "select 1",
                                                       "state Sulphur dioxide 1", "state Sulphur dioxide 0"}));
}

TEST_F(ListWindowTest, APressThatMovesFarEnoughStartsOneDrag)
{
    TestElement* Pollutants = Find(*Tree, "Pollutants");
    const HVFPoint Start = OnRow(Tree, Pollutants, 10);
    const HVFPoint Screen = Tree->WindowToScreenCoords(Start);
    SetCursorPos(Screen.X, Screen.Y);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Start);
    // Within the threshold: nothing.
    SetCursorPos(Screen.X + 2, Screen.Y + 2);
    Post(WM_MOUSEMOVE, MK_LBUTTON, HVFPoint(Start.X + 2, Start.Y + 2));
    EXPECT_EQ(Pollutants->BeginDragCalls, 0);
    SetCursorPos(Screen.X + 30, Screen.Y);
    Post(WM_MOUSEMOVE, MK_LBUTTON, HVFPoint(Start.X + 30, Start.Y));
    Post(WM_MOUSEMOVE, MK_LBUTTON, HVFPoint(Start.X + 40, Start.Y));
    Post(WM_LBUTTONUP, 0, HVFPoint(Start.X + 40, Start.Y));
    EXPECT_EQ(Pollutants->BeginDragCalls, 1);
    EXPECT_FALSE(MouseIsCaptured());
}

TEST_F(ListWindowTest, ARestingPointerOverACutOffRowGetsItsText)
{
    HVFListGlyphElement* Long = Row(Tree, "An_element_whose_name_is_far_too_long_for_the_list");
    const HVFPoint Screen = Tree->WindowToScreenCoords(OnRow(Tree, Long, 20));
    SetCursorPos(Screen.X, Screen.Y);
    HVFTooltipsMessage Tooltip;
    Window->GetTopLevelGlyph()->Dispatch(Tooltip);
    ASSERT_TRUE(Tooltip.IsHandled());
    EXPECT_EQ(Tooltip.GetText(), "An_element_whose_name_is_far_too_long_for_the_list");
    // Over a row that fits, nothing.
    const HVFPoint Short = Tree->WindowToScreenCoords(OnRow(Tree, Row(Tree, "Sources"), 20));
    SetCursorPos(Short.X, Short.Y);
    HVFTooltipsMessage None;
    Window->GetTopLevelGlyph()->Dispatch(None);
    EXPECT_FALSE(None.IsHandled());
}

} // namespace
