/*
 * Builds trees of menu elements in memory, turns them into native menus and compares a text
 * picture of those menus with the one expected. Elements come from a root aimed at a target glyph;
 * the answers set on that target decide which items are greyed or checked. A change to the tree
 * reaches a native menu only when the bar is built again or when the popup is updated as if it
 * were opening, so the tests change, update and then describe, in that order. Commands are routed
 * by item ID alone and need no native menu.
 */
#include "lib/framework/HVF_Menu.h"
#include "lib/framework/HVF_MenuElements.h"

#include "tests/core/FailedAssertion.h"
#include "tests/framework/MenuTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Adds nothing but a type of its own. The routing test compares the recorded type name with this
// one, so a message sent on as its base type would be noticed.
class CutCommand : public HVFCutCommandMessage
{
};

// A menu whose tree the test builds, aimed at a glyph tree without a window.
class TestMenu : public HVFMenu
{
public:
    // Must be set before the element tree is built, because calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(HVFRootGroupMenuElement*)> Build;
    void BuildMenu(HVFRootGroupMenuElement* Root) override { Build(Root); }
};

// Shares one command target and the cleanup of native bars among the tests. The roots are locals
// of each test and are gone before TearDown runs, so the bars outlive the elements they were built
// from.
class MenuElementsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // DestroyMenu also destroys the submenus attached to a menu, so it is enough to keep the
        // bars and not the popups.
        for (HMENU Menu : Built)
            DestroyMenu(Menu);
    }

    // A root aimed at the test's target.
    std::unique_ptr<HVFRootGroupMenuElement> NewRoot()
    {
        // The root is given the address of a glyph inside the fixture, which outlives every root
        // made in a test body.
        return std::make_unique<HVFRootGroupMenuElement>(&Target.Top);
    }

    // Fills a new bar on each call and leaves the earlier ones alive until TearDown. A test may
    // therefore build the same tree twice and compare the results.
    HMENU Build(HVFMenuElement* Root)
    {
        const HMENU Bar = CreateMenu();
        Built.push_back(Bar);
        Root->AppendToNativeMenu(Bar);
        return Bar;
    }

    // The empty functor gives the item no command and no update message, so it stays enabled when
    // its popup is updated.
    static std::unique_ptr<HVFMenuElement> Item(const char* Text)
    {
        return std::make_unique<HVFStandardTextMenuElement>(Text, Functor0());
    }

    // Holds the answers given to update messages and the list of commands received, so it must be
    // set up before a popup is updated.
    CommandTarget Target;
    std::vector<HMENU> Built;
};

// The tree mixes filled and empty groups on two levels, to show that emptiness is judged by the
// items below an element and not by whether it has children.
TEST_F(MenuElementsTest, SeparatedGroupsSetOffTheirNonEmptyChildrenAndEmptySubmenusAreLeftOut)
{
    auto Root = NewRoot();
    // The parent owns the new element; the pointer returned is only for reaching it later, and it
    // is good until the element or its tree is deleted.
    auto* File = HVFAppendNewMenuElement<HVFSubmenuParentMenuElement>(Root.get(), "&File");
    auto* First = HVFAppendNewMenuElement<HVFSeparatedGroupMenuElement>(File);
    auto* A = HVFAppendNewMenuElement<HVFGroupMenuElement>(First);
    A->AppendElement(Item("A1"));
    A->AppendElement(Item("A2"));
    First->AppendElement(std::make_unique<HVFGroupMenuElement>());   // empty: no separator of its own
    auto* B = HVFAppendNewMenuElement<HVFGroupMenuElement>(First);
    B->AppendElement(Item("B1"));
    auto* Second = HVFAppendNewMenuElement<HVFSeparatedGroupMenuElement>(File);
    auto* C = HVFAppendNewMenuElement<HVFGroupMenuElement>(Second);
    C->AppendElement(Item("C1"));
    auto* Empty = HVFAppendNewMenuElement<HVFSubmenuParentMenuElement>(Root.get(), "&Empty");
    // This group is a child of the submenu but holds no item, so the submenu still counts as empty
    // and does not appear on the first bar.
    auto* Later = HVFAppendNewMenuElement<HVFGroupMenuElement>(Empty);

    HMENU Bar = Build(Root.get());
    // No separator at the top, one between the groups of a group, and exactly one between two separated groups.
    EXPECT_EQ(DescribeMenu(Bar), "&File >");
    // If the empty group between A and B counted, two separators would follow A2. The second
    // separated group starts with C1 and brings one separator before it, not one from each group.
    EXPECT_EQ(DescribeMenu(FindPopup(Bar, "&File")), "A1 | A2 | --- | B1 | --- | C1");

    // The submenu comes back once a child gains an item.
    Later->AppendElement(Item("L1"));
    // The first bar was built without the empty submenu, so a new bar is needed for it to appear.
    Bar = Build(Root.get());
    EXPECT_EQ(DescribeMenu(Bar), "&File > | &Empty >");
    EXPECT_EQ(DescribeMenu(FindPopup(Bar, "&Empty")), "L1");
}

// Covers the ways an item gets its state: an answer of true or false, no answer at all, no update
// message, an enable query, and a toggle whose answer also carries the mark.
TEST_F(MenuElementsTest, OpeningAPopupAsksTheFocusPathForEachItemsState)
{
    auto Root = NewRoot();
    auto* Popup = HVFAppendNewMenuElement<HVFSubmenuParentMenuElement>(Root.get(), "&Edit");
    // The state follows from the type of the update message in the last argument, not from the
    // command that the item sends.
    Popup->AppendElement(std::make_unique<HVFStandardTextMenuElement>("Answered", std::make_unique<CutCommand>(),
                                                                      std::make_unique<HVFCutCommandUpdateMessage>()));
    Popup->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "Refused", std::make_unique<HVFCopyCommandMessage>(), std::make_unique<HVFCopyCommandUpdateMessage>()));
    Popup->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "Unanswered", std::make_unique<HVFPasteCommandMessage>(), std::make_unique<HVFPasteCommandUpdateMessage>()));
    Popup->AppendElement(std::make_unique<HVFStandardTextMenuElement>("Plain", Functor0()));
    bool QueryAnswer = false;
    auto Query = [&QueryAnswer](bool& Enabled) { Enabled = QueryAnswer; };
    // The enable query is made from an object and a member function, so the lambda is wrapped in a
    // small class. The lambda refers to QueryAnswer itself, so a later change of that variable
    // counts without a new menu.
    struct QueryHolder
    {
        std::function<void(bool&)> Run;
        void Call(bool& Enabled) { Run(Enabled); }
    } Holder{Query};
    Popup->AppendElement(std::make_unique<HVFStandardTextMenuElement>("Queried", Functor0(),
                                                                      HVFMenuEnableQuery(&Holder, &QueryHolder::Call)));
    Popup->AppendElement(
        std::make_unique<HVFStandardToggleTextMenuElement>("Toggle", std::make_unique<HVFDeleteCommandMessage>(),
                                                           std::make_unique<HVFStandardToggleCommandUpdateMessage>()));
    // The paste update message is given no answer on purpose; its item must come out grey just as
    // the refused one does. For the toggle the second value is the check mark.
    Target.Answering->Answer<HVFCutCommandUpdateMessage>(true);
    Target.Answering->Answer<HVFCopyCommandUpdateMessage>(false);
    Target.Answering->Answer<HVFStandardToggleCommandUpdateMessage>(true, true);

    const HMENU Menu = FindPopup(Build(Root.get()), "&Edit");
    ASSERT_NE(Menu, nullptr);
    // Stands for the opening of the popup. The answers are asked for here, so they have to be in
    // place by now.
    HVFUpdateSubmenu(Menu);
    EXPECT_EQ(DescribeMenu(Menu),
              "Answered | Refused [grey] | Unanswered [grey] | Plain | Queried [grey] | Toggle [checked]");

    // An answer clears the mark; a toggle nobody answers keeps its mark, greyed.
    Target.Answering->Answer<HVFStandardToggleCommandUpdateMessage>(true, false);
    HVFUpdateSubmenu(Menu);
    EXPECT_EQ(DescribeMenu(Menu), "Answered | Refused [grey] | Unanswered [grey] | Plain | Queried [grey] | Toggle");
    // A second target without any answers is needed, since the first one already answers the
    // toggle's update message.
    CommandTarget Silent;
    auto SilentRoot = std::make_unique<HVFRootGroupMenuElement>(&Silent.Top);
    auto* SilentPopup = HVFAppendNewMenuElement<HVFSubmenuParentMenuElement>(SilentRoot.get(), "&Silent");
    auto* Toggle = HVFAppendNewMenuElement<HVFStandardToggleTextMenuElement>(
        SilentPopup, "Toggle", std::make_unique<HVFDeleteCommandMessage>(),
        std::make_unique<HVFStandardToggleCommandUpdateMessage>());
    const HMENU SilentMenu = FindPopup(Build(SilentRoot.get()), "&Silent");
    // The mark is put on the native item directly, by its ID, so that the update has something to
    // keep: with no answer the item turns grey and the mark is left alone.
    CheckMenuItem(SilentMenu, Toggle->GetID(), MF_BYCOMMAND | MF_CHECKED);
    HVFUpdateSubmenu(SilentMenu);
    EXPECT_EQ(DescribeMenu(SilentMenu), "Toggle [grey] [checked]");

    // Only the variable changes; the same popup asks again at the next update and Queried loses
    // its grey.
    QueryAnswer = true;
    HVFUpdateSubmenu(Menu);
    EXPECT_EQ(DescribeMenu(Menu), "Answered | Refused [grey] | Unanswered [grey] | Plain | Queried | Toggle");

    // A handle the menus do not know is ignored.
    const HMENU Foreign = CreatePopupMenu();
    HVFUpdateSubmenu(Foreign);
    DestroyMenu(Foreign);
}

// A popup built before its children changed, opened before the menu was rebuilt (keys typed ahead of an idle
// moment): it shows the children as they are now, every item with its state, and its submenus work.
TEST_F(MenuElementsTest, APopupBuiltBeforeItsChildrenChangedIsFilledAnewAsItOpens)
{
    auto Root = NewRoot();
    auto* Window = HVFAppendNewMenuElement<HVFSubmenuParentMenuElement>(Root.get(), "&Window");
    auto* Views = HVFAppendNewMenuElement<HVFGroupMenuElement>(Window);
    Window->AppendElement(Item("&Close All"));
    // Built while Views is empty, so the popup starts with one item. The same handle is used
    // through the whole test, and the bar is never built again.
    const HMENU Menu = FindPopup(Build(Root.get()), "&Window");
    ASSERT_NE(Menu, nullptr);
    HVFUpdateSubmenu(Menu);
    EXPECT_EQ(DescribeMenu(Menu), "&Close All");

    // These calls change the element tree only. The native popup still shows the old item until it
    // is updated.
    Views->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "&1 Standard View", std::make_unique<CutCommand>(), std::make_unique<HVFCutCommandUpdateMessage>()));
    Views->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "&2 Report", std::make_unique<HVFCopyCommandMessage>(), std::make_unique<HVFCopyCommandUpdateMessage>()));
    auto* Arrange = HVFAppendNewMenuElement<HVFSubmenuParentMenuElement>(Views, "&Arrange");
    Arrange->AppendElement(Item("&Tile"));
    Target.Answering->Answer<HVFCutCommandUpdateMessage>(true);
    Target.Answering->Answer<HVFCopyCommandUpdateMessage>(false);
    HVFUpdateSubmenu(Menu);
    EXPECT_EQ(DescribeMenu(Menu), "&1 Standard View | &2 Report [grey] | &Arrange > | &Close All");
    // This submenu did not exist when the bar was built, so its native popup can only come from
    // the refill of its parent.
    const HMENU ArrangeMenu = FindPopup(Menu, "&Arrange");
    ASSERT_NE(ArrangeMenu, nullptr);
    HVFUpdateSubmenu(ArrangeMenu);
    EXPECT_EQ(DescribeMenu(ArrangeMenu), "&Tile");

    // A view closed: its item leaves the popup, whose own handle stays.
    delete Views->GetFirstChild();
    HVFUpdateSubmenu(Menu);
    EXPECT_EQ(DescribeMenu(Menu), "&2 Report [grey] | &Arrange > | &Close All");
    // The bar still refers to the old handle, so a refill has to empty and fill that popup and
    // must not put a new one in its place.
    EXPECT_EQ(Window->GetMenuHandle(), Menu);
}

// Routes IDs directly, without building a native menu, and checks both what the target receives
// and when the select action runs.
TEST_F(MenuElementsTest, AChosenItemSendsItsCommandAlongTheFocusPathThenRunsItsSelectAction)
{
    auto Root = NewRoot();
    std::vector<std::string> Order;
    // Notes how many commands the target had received when the action ran, which makes the order
    // of the two visible in the text.
    struct Action
    {
        std::vector<std::string>* Order;
        CommandAnsweringGlyph* Answering;
        void Run() { Order->push_back("action after " + std::to_string(Answering->Received.size()) + " command"); }
    } Selected{&Order, Target.Answering};
    auto* Element =
        HVFAppendNewMenuElement<HVFStandardTextMenuElement>(Root.get(), "Cut", std::make_unique<CutCommand>(), nullptr);
    auto* Both =
        HVFAppendNewMenuElement<HVFStandardTextMenuElement>(Root.get(), "Both", Functor0(&Selected, &Action::Run));

    EXPECT_TRUE(HVFRouteMenuCommand(Element->GetID()));
    ASSERT_EQ(Target.Answering->Received.size(), 1u);
    EXPECT_EQ(Target.Answering->Received[0], typeid(CutCommand).name());
    // The same message object goes out again on the next choice.
    EXPECT_TRUE(HVFRouteMenuCommand(Element->GetID()));
    EXPECT_EQ(Target.Answering->Received.size(), 2u);

    EXPECT_TRUE(HVFRouteMenuCommand(Both->GetID()));
    // Both was given a functor and no command message, so choosing it adds nothing to the target's
    // list. The 2 in the text comes from the two earlier choices of Cut.
    EXPECT_EQ(Order, std::vector<std::string>{"action after 2 command"});
}

// Freed IDs come back last in, first out. Items[1] is deleted before Items[2], so the next new
// element gets the ID of Items[2] and the one after it that of Items[1].
TEST_F(MenuElementsTest, IDsOfDestroyedItemsAreReusedMostRecentFirstAndStaleOnesAreIgnored)
{
    auto Root = NewRoot();
    HVFSelectableMenuElement* Items[3];
    for (HVFSelectableMenuElement*& Element : Items)
    {
        Element = HVFAppendNewMenuElement<HVFSelectableMenuElement>(Root.get());
    }
    // The IDs are copied now because the elements are deleted before the comparison.
    const unsigned long Second = Items[1]->GetID();
    const unsigned long Third = Items[2]->GetID();
    EXPECT_NE(Items[0]->GetID(), 0u);
    delete Items[1];
    delete Items[2];
    // A command for an item that went before the native menu was rebuilt.
    EXPECT_FALSE(HVFRouteMenuCommand(Third));

    // The stale ID had to be tried before this line: once Next has taken it over, the same number
    // names a live element again.
    auto* Next = HVFAppendNewMenuElement<HVFSelectableMenuElement>(Root.get());
    auto* After = HVFAppendNewMenuElement<HVFSelectableMenuElement>(Root.get());
    EXPECT_EQ(Next->GetID(), Third);
    EXPECT_EQ(After->GetID(), Second);
}

// Starting from Middle alone, the group grows to First, Middle, Last and then to First, Before,
// Middle, After, Last. Ahead is placed before the group itself and so becomes a child of the root.
TEST_F(MenuElementsTest, ElementsAreAddedAtTheFourPositions)
{
    auto Root = NewRoot();
    auto* Group = HVFAppendNewMenuElement<HVFGroupMenuElement>(Root.get());
    auto* Middle = HVFAppendNewMenuElement<HVFStandardTextMenuElement>(Group, "Middle", Functor0());
    Group->AddElement(std::make_unique<HVFStandardTextMenuElement>("First", Functor0()), HVFMenuElement::apFirstChild);
    Group->AddElement(std::make_unique<HVFStandardTextMenuElement>("Last", Functor0()), HVFMenuElement::apLastChild);
    Middle->AddElement(std::make_unique<HVFStandardTextMenuElement>("Before", Functor0()), HVFMenuElement::apBefore);
    Middle->AddElement(std::make_unique<HVFStandardTextMenuElement>("After", Functor0()), HVFMenuElement::apAfter);
    Group->AddElement(std::make_unique<HVFStandardTextMenuElement>("Ahead", Functor0()), HVFMenuElement::apBefore);
    EXPECT_EQ(DescribeMenu(Build(Root.get())), "Ahead | First | Before | Middle | After | Last");
    EXPECT_EQ(Middle->GetRootElement(), Root.get());
    EXPECT_EQ(Middle->GetTargetGlyph(), &Target.Top);

    // A sibling position needs a parent to insert into, and the root has none. The string compared
    // is the text of the condition that failed.
    EXPECT_EQ(FailedAssertion(
                  [&] { Root->AddElement(std::make_unique<HVFSeparatorMenuElement>(), HVFMenuElement::apAfter); }),
              "Parent");
    // The value 4 matches none of the four positions, so it ends in the assertion that is always
    // false.
    EXPECT_EQ(FailedAssertion([&] { Group->AddElement(std::make_unique<HVFSeparatorMenuElement>(), 4); }), "false");
    // An element outside a tree has no root above it to find, so asking for one fails the
    // assertion.
    HVFGroupMenuElement Loose;
    EXPECT_EQ(FailedAssertion([&] { Loose.GetRootElement(); }), "Root");

    // Deleting an element takes it out of its parent.
    delete Middle;
    EXPECT_EQ(DescribeMenu(Build(Root.get())), "Ahead | First | Before | After | Last");
}

// Both menus are alive at once, so their items cannot share IDs; equal checksums therefore show
// that the IDs are left out.
TEST_F(MenuElementsTest, TheChecksumFollowsWhatTheMenuBarShowsButNotTheIDs)
{
    TestMenu First;
    TestMenu Second;
    // Filled in while First builds its tree, so it may be used only after RebuildElementTree.
    HVFStandardTextMenuElement* Caption = nullptr;
    First.Build = [&](HVFRootGroupMenuElement* Root) {
        auto* Popup = HVFAppendNewMenuElement<HVFSubmenuParentMenuElement>(Root, "&Tools");
        Caption = HVFAppendNewMenuElement<HVFStandardTextMenuElement>(Popup, "Run", Functor0());
        Popup->AppendElement(std::make_unique<HVFSeparatorMenuElement>());
    };
    Second.Build = [](HVFRootGroupMenuElement* Root) {
        auto* Popup = HVFAppendNewMenuElement<HVFSubmenuParentMenuElement>(Root, "&Tools");
        Popup->AppendElement(std::make_unique<HVFStandardTextMenuElement>("Run", Functor0()));
        Popup->AppendElement(std::make_unique<HVFSeparatorMenuElement>());
    };
    First.RebuildElementTree();
    Second.RebuildElementTree();
    const uint32_t Original = HVFComputeMenuChecksum(First.GetRoot());
    EXPECT_EQ(Original, HVFComputeMenuChecksum(Second.GetRoot()));

    Caption->SetText("Run Again");
    EXPECT_NE(HVFComputeMenuChecksum(First.GetRoot()), Original);
    Caption->SetText("Run");
    // Setting the old text again brings the old value back: the checksum depends on what the tree
    // holds now and not on how often it changed.
    EXPECT_EQ(HVFComputeMenuChecksum(First.GetRoot()), Original);

    // A different bound message is a different item.
    Caption->AddElement(std::make_unique<HVFStandardTextMenuElement>("Cut", std::make_unique<CutCommand>(), nullptr),
                        HVFMenuElement::apAfter);
    // Goes from the root to the popup and then to its Run item, so that Cut lands in the same
    // place as in the first menu. Caption and message type are equal too; each item just has a
    // message object of its own.
    Second.GetRoot()->GetFirstChild()->GetFirstChild()->AddElement(
        std::make_unique<HVFStandardTextMenuElement>("Cut", std::make_unique<CutCommand>(), nullptr),
        HVFMenuElement::apAfter);
    EXPECT_NE(HVFComputeMenuChecksum(First.GetRoot()), HVFComputeMenuChecksum(Second.GetRoot()));
}

} // namespace
