#include "lib/framework/HVF_Menu.h"
#include "lib/framework/HVF_MenuElements.h"

#include "tests/core/FailedAssertion.h"
#include "tests/framework/MenuTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CutCommand : public HVFCutCommandMessage
{
};

// A menu whose tree the test builds, aimed at a glyph tree without a window.
class TestMenu : public HVFMenu
{
public:
    std::function<void(HVFRootGroupMenuElement*)> Build;
    void BuildMenu(HVFRootGroupMenuElement* Root) override { Build(Root); }
};

class MenuElementsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (HMENU Menu : Built)
            DestroyMenu(Menu);
    }

    // A root aimed at the test's target.
    std::unique_ptr<HVFRootGroupMenuElement> NewRoot()
    {
        return std::make_unique<HVFRootGroupMenuElement>(&Target.Top);
    }

    HMENU Build(HVFMenuElement* Root)
    {
        const HMENU Bar = CreateMenu();
        Built.push_back(Bar);
        Root->AppendToNativeMenu(Bar);
        return Bar;
    }

    static HVFMenuElement* Item(const char* Text)
    {
        return new HVFStandardTextMenuElement(Text, Functor0());
    }

    CommandTarget Target;
    std::vector<HMENU> Built;
};

TEST_F(MenuElementsTest, SeparatedGroupsSetOffTheirNonEmptyChildrenAndEmptySubmenusAreLeftOut)
{
    auto Root = NewRoot();
    auto* File = new HVFSubmenuParentMenuElement("&File");
    Root->AppendElement(File);
    auto* First = new HVFSeparatedGroupMenuElement;
    File->AppendElement(First);
    auto* A = new HVFGroupMenuElement;
    First->AppendElement(A);
    A->AppendElement(Item("A1"));
    A->AppendElement(Item("A2"));
    First->AppendElement(new HVFGroupMenuElement);   // empty: no separator of its own
    auto* B = new HVFGroupMenuElement;
    First->AppendElement(B);
    B->AppendElement(Item("B1"));
    auto* Second = new HVFSeparatedGroupMenuElement;
    File->AppendElement(Second);
    auto* C = new HVFGroupMenuElement;
    Second->AppendElement(C);
    C->AppendElement(Item("C1"));
    auto* Empty = new HVFSubmenuParentMenuElement("&Empty");
    Root->AppendElement(Empty);
    auto* Later = new HVFGroupMenuElement;
    Empty->AppendElement(Later);

    HMENU Bar = Build(Root.get());
    // No separator at the top, one between the groups of a group, and exactly one between two separated groups.
    EXPECT_EQ(DescribeMenu(Bar), "&File >");
    EXPECT_EQ(DescribeMenu(FindPopup(Bar, "&File")), "A1 | A2 | --- | B1 | --- | C1");

    // The submenu comes back once a child gains an item.
    Later->AppendElement(Item("L1"));
    Bar = Build(Root.get());
    EXPECT_EQ(DescribeMenu(Bar), "&File > | &Empty >");
    EXPECT_EQ(DescribeMenu(FindPopup(Bar, "&Empty")), "L1");
}

TEST_F(MenuElementsTest, OpeningAPopupAsksTheFocusPathForEachItemsState)
{
    auto Root = NewRoot();
    auto* Popup = new HVFSubmenuParentMenuElement("&Edit");
    Root->AppendElement(Popup);
    Popup->AppendElement(new HVFStandardTextMenuElement("Answered", new CutCommand, new HVFCutCommandUpdateMessage));
    Popup->AppendElement(new HVFStandardTextMenuElement("Refused", new HVFCopyCommandMessage,
                                                        new HVFCopyCommandUpdateMessage));
    Popup->AppendElement(new HVFStandardTextMenuElement("Unanswered", new HVFPasteCommandMessage,
                                                        new HVFPasteCommandUpdateMessage));
    Popup->AppendElement(new HVFStandardTextMenuElement("Plain", Functor0()));
    bool QueryAnswer = false;
    auto Query = [&QueryAnswer](bool& Enabled) { Enabled = QueryAnswer; };
    struct QueryHolder
    {
        std::function<void(bool&)> Run;
        void Call(bool& Enabled) { Run(Enabled); }
    } Holder{Query};
    Popup->AppendElement(
        new HVFStandardTextMenuElement("Queried", Functor0(), HVFMenuEnableQuery(&Holder, &QueryHolder::Call)));
    Popup->AppendElement(new HVFStandardToggleTextMenuElement("Toggle", new HVFDeleteCommandMessage,
                                                              new HVFStandardToggleCommandUpdateMessage));
    Target.Answering->Answer<HVFCutCommandUpdateMessage>(true);
    Target.Answering->Answer<HVFCopyCommandUpdateMessage>(false);
    Target.Answering->Answer<HVFStandardToggleCommandUpdateMessage>(true, true);

    const HMENU Menu = FindPopup(Build(Root.get()), "&Edit");
    ASSERT_NE(Menu, nullptr);
    HVFUpdateSubmenu(Menu);
    EXPECT_EQ(DescribeMenu(Menu),
              "Answered | Refused [grey] | Unanswered [grey] | Plain | Queried [grey] | Toggle [checked]");

    // An answer clears the mark; a toggle nobody answers keeps its mark, greyed.
    Target.Answering->Answer<HVFStandardToggleCommandUpdateMessage>(true, false);
    HVFUpdateSubmenu(Menu);
    EXPECT_EQ(DescribeMenu(Menu), "Answered | Refused [grey] | Unanswered [grey] | Plain | Queried [grey] | Toggle");
    CommandTarget Silent;
    auto SilentRoot = std::make_unique<HVFRootGroupMenuElement>(&Silent.Top);
    auto* SilentPopup = new HVFSubmenuParentMenuElement("&Silent");
    SilentRoot->AppendElement(SilentPopup);
    auto* Toggle = new HVFStandardToggleTextMenuElement("Toggle", new HVFDeleteCommandMessage,
                                                        new HVFStandardToggleCommandUpdateMessage);
    SilentPopup->AppendElement(Toggle);
    const HMENU SilentMenu = FindPopup(Build(SilentRoot.get()), "&Silent");
    CheckMenuItem(SilentMenu, Toggle->GetID(), MF_BYCOMMAND | MF_CHECKED);
    HVFUpdateSubmenu(SilentMenu);
    EXPECT_EQ(DescribeMenu(SilentMenu), "Toggle [grey] [checked]");

    QueryAnswer = true;
    HVFUpdateSubmenu(Menu);
    EXPECT_EQ(DescribeMenu(Menu), "Answered | Refused [grey] | Unanswered [grey] | Plain | Queried | Toggle");

    // A handle the menus do not know is ignored.
    const HMENU Foreign = CreatePopupMenu();
    HVFUpdateSubmenu(Foreign);
    DestroyMenu(Foreign);
}

TEST_F(MenuElementsTest, AChosenItemSendsItsCommandAlongTheFocusPathThenRunsItsSelectAction)
{
    auto Root = NewRoot();
    std::vector<std::string> Order;
    struct Action
    {
        std::vector<std::string>* Order;
        CommandAnsweringGlyph* Answering;
        void Run() { Order->push_back("action after " + std::to_string(Answering->Received.size()) + " command"); }
    } Selected{&Order, Target.Answering};
    auto* Element = new HVFStandardTextMenuElement("Cut", new CutCommand, nullptr);
    Root->AppendElement(Element);
    auto* Both = new HVFStandardTextMenuElement("Both", Functor0(&Selected, &Action::Run));
    Root->AppendElement(Both);

    EXPECT_TRUE(HVFRouteMenuCommand(Element->GetID()));
    ASSERT_EQ(Target.Answering->Received.size(), 1u);
    EXPECT_EQ(Target.Answering->Received[0], typeid(CutCommand).name());
    // The same message object goes out again on the next choice.
    EXPECT_TRUE(HVFRouteMenuCommand(Element->GetID()));
    EXPECT_EQ(Target.Answering->Received.size(), 2u);

    EXPECT_TRUE(HVFRouteMenuCommand(Both->GetID()));
    EXPECT_EQ(Order, std::vector<std::string>{"action after 2 command"});
}

TEST_F(MenuElementsTest, IDsOfDestroyedItemsAreReusedMostRecentFirstAndStaleOnesAreIgnored)
{
    auto Root = NewRoot();
    HVFSelectableMenuElement* Items[3];
    for (HVFSelectableMenuElement*& Element : Items)
    {
        Element = new HVFSelectableMenuElement;
        Root->AppendElement(Element);
    }
    const unsigned long Second = Items[1]->GetID();
    const unsigned long Third = Items[2]->GetID();
    EXPECT_NE(Items[0]->GetID(), 0u);
    delete Items[1];
    delete Items[2];
    // A command for an item that went before the native menu was rebuilt.
    EXPECT_FALSE(HVFRouteMenuCommand(Third));

    auto* Next = new HVFSelectableMenuElement;
    auto* After = new HVFSelectableMenuElement;
    Root->AppendElement(Next);
    Root->AppendElement(After);
    EXPECT_EQ(Next->GetID(), Third);
    EXPECT_EQ(After->GetID(), Second);
}

TEST_F(MenuElementsTest, ElementsAreAddedAtTheFourPositions)
{
    auto Root = NewRoot();
    auto* Group = new HVFGroupMenuElement;
    Root->AppendElement(Group);
    auto* Middle = new HVFStandardTextMenuElement("Middle", Functor0());
    Group->AppendElement(Middle);
    Group->AddElement(new HVFStandardTextMenuElement("First", Functor0()), HVFMenuElement::apFirstChild);
    Group->AddElement(new HVFStandardTextMenuElement("Last", Functor0()), HVFMenuElement::apLastChild);
    Middle->AddElement(new HVFStandardTextMenuElement("Before", Functor0()), HVFMenuElement::apBefore);
    Middle->AddElement(new HVFStandardTextMenuElement("After", Functor0()), HVFMenuElement::apAfter);
    Group->AddElement(new HVFStandardTextMenuElement("Ahead", Functor0()), HVFMenuElement::apBefore);
    EXPECT_EQ(DescribeMenu(Build(Root.get())), "Ahead | First | Before | Middle | After | Last");
    EXPECT_EQ(Middle->GetRootElement(), Root.get());
    EXPECT_EQ(Middle->GetTargetGlyph(), &Target.Top);

    EXPECT_EQ(FailedAssertion([&] { Root->AddElement(new HVFSeparatorMenuElement, HVFMenuElement::apAfter); }),
              "Parent");
    EXPECT_EQ(FailedAssertion([&] { Group->AddElement(new HVFSeparatorMenuElement, 4); }), "false");
    HVFGroupMenuElement Loose;
    EXPECT_EQ(FailedAssertion([&] { Loose.GetRootElement(); }), "Root");

    // Deleting an element takes it out of its parent.
    delete Middle;
    EXPECT_EQ(DescribeMenu(Build(Root.get())), "Ahead | First | Before | After | Last");
}

TEST_F(MenuElementsTest, TheChecksumFollowsWhatTheMenuBarShowsButNotTheIDs)
{
    TestMenu First;
    TestMenu Second;
    HVFStandardTextMenuElement* Caption = nullptr;
    First.Build = [&](HVFRootGroupMenuElement* Root) {
        auto* Popup = new HVFSubmenuParentMenuElement("&Tools");
        Root->AppendElement(Popup);
        Caption = new HVFStandardTextMenuElement("Run", Functor0());
        Popup->AppendElement(Caption);
        Popup->AppendElement(new HVFSeparatorMenuElement);
    };
    Second.Build = [](HVFRootGroupMenuElement* Root) {
        auto* Popup = new HVFSubmenuParentMenuElement("&Tools");
        Root->AppendElement(Popup);
        Popup->AppendElement(new HVFStandardTextMenuElement("Run", Functor0()));
        Popup->AppendElement(new HVFSeparatorMenuElement);
    };
    First.RebuildElementTree();
    Second.RebuildElementTree();
    const uint32_t Original = HVFComputeMenuChecksum(First.GetRoot());
    EXPECT_EQ(Original, HVFComputeMenuChecksum(Second.GetRoot()));

    Caption->SetText("Run Again");
    EXPECT_NE(HVFComputeMenuChecksum(First.GetRoot()), Original);
    Caption->SetText("Run");
    EXPECT_EQ(HVFComputeMenuChecksum(First.GetRoot()), Original);

    // A different bound message is a different item.
    Caption->AddElement(new HVFStandardTextMenuElement("Cut", new CutCommand, nullptr), HVFMenuElement::apAfter);
    Second.GetRoot()->GetFirstChild()->GetFirstChild()->AddElement(
        new HVFStandardTextMenuElement("Cut", new CutCommand, nullptr), HVFMenuElement::apAfter);
    EXPECT_NE(HVFComputeMenuChecksum(First.GetRoot()), HVFComputeMenuChecksum(Second.GetRoot()));
}

} // namespace
