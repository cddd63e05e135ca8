/*
 * Checks the glyph tree itself: linking, moving, wrapping and destroying children, and the state
 * that depends on the links, such as the focus child, the enabled flag, initialization and
 * coordinates. Many tests start from a root with the children A to D and compare the sibling order
 * as one string of names after an edit. A linked glyph is destroyed with its parent, so glyphs
 * made with new are deleted by a test only after it has unlinked them. Broken preconditions are
 * recognized by the text of the failed condition, so rewording such a condition in the glyph code
 * makes a test fail here.
 */
#include "lib/gui/HVF_Glyph.h"

#include "tests/core/FailedAssertion.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_StringStream.h"

#include <gtest/gtest.h>

namespace {

// A glyph whose initialization and validation are recorded in one shared order.
class OrderGlyph : public OrganizationalGlyph
{
public:
    // The order string is kept by reference and must outlive the glyph; the test declares it
    // before the glyphs for that reason.
    OrderGlyph(const std::string& aName, std::string& aOrder) : Name(aName), Order(aOrder) {}
    void Initialize() override
    {
        // The base call comes first because it asserts that the glyph is not yet initialized. A
        // second call therefore fails before anything is added to the order.
        Glyph::Initialize();
        Order += "I" + Name + " ";
    }
    // Notes only this glyph; the walk through the children belongs to Validate, which is what the
    // order test checks.
    void ValidateSelf() override { Order += "V" + Name + " "; }

private:
    std::string Name;
    std::string& Order;
};

// Gives each test a fresh tree and log. The four pointers are null until AddFourChildren or the
// test fills them, and they do not own the glyphs: after a child is deleted its pointer must not
// be used again.
class GlyphTreeTest : public ::testing::Test
{
protected:
    // R with the children A, B, C, D.
    void AddFourChildren()
    {
        // A is added first and so becomes the root's focus child, which several tests rely on.
        A = Tree.Add(Tree.Root, "A");
        B = Tree.Add(Tree.Root, "B");
        C = Tree.Add(Tree.Root, "C");
        D = Tree.Add(Tree.Root, "D");
    }

    RecordingTree Tree;
    RecordingGlyph* A = nullptr;
    RecordingGlyph* B = nullptr;
    RecordingGlyph* C = nullptr;
    RecordingGlyph* D = nullptr;
};

// The unread size is protected by its own values: the natural width 1 is stored as its complement,
// -2, which is below the minimum of 1, so the range check fails on the width.
TEST_F(GlyphTreeTest, NewGlyphIsDetachedUnplacedAndNotComputed)
{
    const Glyph G;
    EXPECT_EQ(G.GetParent(), nullptr);
    EXPECT_EQ(G.GetFirstChild(), nullptr);
    EXPECT_EQ(G.GetFocusChild(), nullptr);
    EXPECT_EQ(G.GetBoundingBox(), HVFRectangle(-9999999, -9999999, 0, 0));
    EXPECT_TRUE(G.IsEnabled());
    EXPECT_FALSE(G.IsInitialized());
    EXPECT_TRUE(G.GetHelpTopics().IsNull());
    // Every length 1 and the natural width inverted: other glyphs may not read it yet.
    EXPECT_EQ(FailedAssertion([&] { G.GetDesiredSize(); }), "Minimum.X <= Natural.X");
}

TEST_F(GlyphTreeTest, FirstChildBecomesFocusChildAndHeadOrTailInsertionKeepsIt)
{
    A = Tree.Add(Tree.Root, "A");
    EXPECT_EQ(Tree.Root->GetFocusChild(), A);
    B = Tree.Add(Tree.Root, "B");
    C = new RecordingGlyph("C", Tree.Log);
    // False inserts at the head instead of appending. A keeps the focus although it is no longer
    // the first child, so the focus child is a link of its own and not simply the head.
    Tree.Root->AddChild(C, false);
    EXPECT_EQ(ChildNames(Tree.Root), "C A B");
    EXPECT_EQ(Tree.Root->GetFocusChild(), A);
    EXPECT_EQ(B->GetParent(), Tree.Root);
    EXPECT_EQ(Tree.Root->CountNumberOfChildren(), 3);
    EXPECT_EQ(Tree.Root->GetLastChild(), B);
}

TEST_F(GlyphTreeTest, QueriesOfNeighboursAncestorsAndRoot)
{
    AddFourChildren();
    RecordingGlyph* Grandchild = Tree.Add(B, "B1");
    EXPECT_EQ(Tree.Root->GetChildAfter(B), C);
    EXPECT_EQ(Tree.Root->GetChildAfter(D), nullptr);
    EXPECT_EQ(Tree.Root->GetChildBefore(C), B);
    EXPECT_EQ(Tree.Root->GetChildBefore(A), nullptr);
    EXPECT_EQ(C->GetPreviousSibling(), B);
    EXPECT_EQ(A->GetPreviousSibling(), nullptr);
    EXPECT_EQ(Grandchild->GetRoot(), Tree.Root);
    // The child comes first in both ChildOf queries, the parent first in IsIndirectParentOf.
    EXPECT_TRUE(IsDirectChildOf(Grandchild, B));
    EXPECT_FALSE(IsDirectChildOf(Grandchild, Tree.Root));
    EXPECT_TRUE(IsIndirectChildOf(Grandchild, Tree.Root));
    EXPECT_TRUE(IsIndirectParentOf(Tree.Root, Grandchild));
    EXPECT_FALSE(IsIndirectChildOf(Tree.Root, Grandchild));
    // A glyph does not count as its own ancestor.
    EXPECT_FALSE(IsIndirectChildOf(B, B));

    EXPECT_EQ(FailedAssertion([&] { Tree.Root->GetChildAfter(Grandchild); }), "IsDirectChildOf (aChild, this)");
    EXPECT_EQ(FailedAssertion([&] { IsDirectChildOf(nullptr, B); }), "aParent != NULL and aChild != NULL");
    // The previous sibling is looked up through the parent, so asking the root for it fails rather
    // than returning null.
    EXPECT_EQ(FailedAssertion([&] { Tree.Root->GetPreviousSibling(); }), "Parent");
}

TEST_F(GlyphTreeTest, RemoveDeleteAndInsert)
{
    AddFourChildren();
    // Giving C the focus first lets the removal show that it clears the root's focus child instead
    // of passing the focus to a neighbour.
    Tree.Root->SetFocusChild(C);
    Tree.Root->RemoveChild(C);
    EXPECT_EQ(ChildNames(Tree.Root), "A B D");
    EXPECT_EQ(Tree.Root->GetFocusChild(), nullptr);
    EXPECT_EQ(C->GetParent(), nullptr);
    EXPECT_EQ(C->GetNextSibling(), nullptr);

    // RemoveChild leaves C alive and detached, so the same glyph can be linked again. The next
    // insertions cover the place before the head and the place after the tail.
    Tree.Root->InsertChildBefore(C, D);
    EXPECT_EQ(ChildNames(Tree.Root), "A B C D");
    RecordingGlyph* E = new RecordingGlyph("E", Tree.Log);
    Tree.Root->InsertChildBefore(E, A);
    RecordingGlyph* F = new RecordingGlyph("F", Tree.Log);
    Tree.Root->InsertChildAfter(F, D);
    EXPECT_EQ(ChildNames(Tree.Root), "E A B C D F");
    EXPECT_EQ(F->GetParent(), Tree.Root);
    // Inserting next to an existing child does not choose a focus child, even when there is none.
    EXPECT_EQ(Tree.Root->GetFocusChild(), nullptr);

    Tree.Root->DeleteChild(B);
    EXPECT_EQ(ChildNames(Tree.Root), "E A C D F");

    // This glyph lives on the stack and must never end up in the tree, which would delete it. The
    // calls below have to fail before they link anything, and the last check confirms that the
    // list is unchanged.
    RecordingGlyph Stranger("S", Tree.Log);
    EXPECT_EQ(FailedAssertion([&] { Tree.Root->RemoveChild(&Stranger); }), "PreceedingSibling");
    EXPECT_EQ(FailedAssertion([&] { Stranger.RemoveChild(A); }), "Child");
    EXPECT_EQ(FailedAssertion([&] { Tree.Root->InsertChildAfter(&Stranger, nullptr); }), "anExistingChild");
    EXPECT_EQ(FailedAssertion([&] { Tree.Root->InsertChildBefore(&Stranger, &Stranger); }), "PreceedingSibling");
    EXPECT_EQ(ChildNames(Tree.Root), "E A C D F");
}

TEST_F(GlyphTreeTest, DestroyingAGlyphDestroysItsSubtree)
{
    int Destroyed = 0;
    // Counts destructor calls in the test's own variable, so glyphs at every depth add to one
    // total.
    struct CountingGlyph : Glyph
    {
        explicit CountingGlyph(int& aCount) : Count(aCount) {}
        ~CountingGlyph() override { ++Count; }
        int& Count;
    };
    Glyph* Top = new CountingGlyph(Destroyed);
    Glyph* Middle = new CountingGlyph(Destroyed);
    Top->AddChild(Middle);
    Middle->AddChild(new CountingGlyph(Destroyed));
    Middle->AddChild(new CountingGlyph(Destroyed));
    Top->AddChild(new CountingGlyph(Destroyed));
    delete Top;
    // Top, Middle, Middle's two children and Top's second child make 5.
    EXPECT_EQ(Destroyed, 5);

    // Holder is a plain Glyph and is not counted; only its child raises the total to 6. Holder
    // itself stays usable, with its child and focus links cleared.
    Glyph Holder;
    Holder.AddChild(new CountingGlyph(Destroyed));
    Holder.DeleteAllChildren();
    EXPECT_EQ(Destroyed, 6);
    EXPECT_EQ(Holder.GetFirstChild(), nullptr);
    EXPECT_EQ(Holder.GetFocusChild(), nullptr);
}

TEST_F(GlyphTreeTest, MoveChildToFrontRotatesOrReinserts)
{
    AddFourChildren();
    // Mode 1 rotates the list: C and everything after it move ahead of A and B. No child is
    // unlinked on the way, so the focus stays with A.
    Tree.Root->MoveChildToFront(C, 1);
    EXPECT_EQ(ChildNames(Tree.Root), "C D A B");
    EXPECT_EQ(Tree.Root->GetLastChild(), B);
    EXPECT_EQ(Tree.Root->GetFocusChild(), A);

    // Mode 0 takes out just this child and puts it at the head: C D A B becomes A C D B.
    Tree.Root->MoveChildToFront(A, 0);
    EXPECT_EQ(ChildNames(Tree.Root), "A C D B");
    // Removing the focus child cleared it.
    EXPECT_EQ(Tree.Root->GetFocusChild(), nullptr);

    // The first child stays where it is, whatever the mode.
    Tree.Root->MoveChildToFront(A, 7);
    // Mode 7 passes here because a child that is already first returns before the mode is looked
    // at. For D the mode matters, and 2 runs into the assertion.
    EXPECT_EQ(ChildNames(Tree.Root), "A C D B");
    EXPECT_EQ(FailedAssertion([&] { Tree.Root->MoveChildToFront(D, 2); }), "false");
    RecordingGlyph Stranger("S", Tree.Log);
    EXPECT_EQ(FailedAssertion([&] { Tree.Root->MoveChildToFront(&Stranger, 0); }), "aChild->Parent == this");
}

// From the same start, mode 1 would give C D A B.
TEST_F(GlyphTreeTest, MoveChildToFrontModeZeroKeepsTheOtherOrder)
{
    AddFourChildren();
    Tree.Root->MoveChildToFront(C, 0);
    EXPECT_EQ(ChildNames(Tree.Root), "C A B D");
}

TEST_F(GlyphTreeTest, ContainingAGlyphAndUnwrappingRestoresTheShape)
{
    AddFourChildren();
    Tree.Root->SetFocusChild(B);
    // The box and size are set before wrapping because the wrapper has to take them over from B.
    B->Place(10, 20, 30, 40);
    const HVFDesiredSize Size(HVFPoint(5, 6), HVFPoint(1, 2), HVFPoint(50, 60));
    B->SetDesiredSize(Size);

    RecordingGlyph* Wrapper = new RecordingGlyph("W", Tree.Log);
    // The wrapper takes B's place among the siblings and in the focus path: the root's focus child
    // changes from B to the wrapper, whose own focus child is now B.
    Wrapper->ContainExistingGlyph(B);
    EXPECT_EQ(ChildNames(Tree.Root), "A W C D");
    EXPECT_EQ(ChildNames(Wrapper), "B");
    EXPECT_EQ(Wrapper->GetParent(), Tree.Root);
    EXPECT_EQ(B->GetParent(), Wrapper);
    EXPECT_EQ(Wrapper->GetFocusChild(), B);
    EXPECT_EQ(Tree.Root->GetFocusChild(), Wrapper);
    EXPECT_EQ(Wrapper->GetBoundingBox(), HVFRectangle(10, 20, 30, 40));
    EXPECT_EQ(Wrapper->GetDesiredSize(), Size);

    // Unwrapping reverses this: B returns to its place and gets the root's focus back. The wrapper
    // is left detached and empty, so the test has to delete it.
    Wrapper->UnwrapChildren();
    EXPECT_EQ(ChildNames(Tree.Root), "A B C D");
    EXPECT_EQ(B->GetParent(), Tree.Root);
    EXPECT_EQ(Tree.Root->GetFocusChild(), B);
    EXPECT_EQ(Wrapper->GetParent(), nullptr);
    EXPECT_EQ(Wrapper->GetFirstChild(), nullptr);
    EXPECT_EQ(Wrapper->GetNextSibling(), nullptr);
    EXPECT_EQ(Wrapper->GetFocusChild(), nullptr);
    delete Wrapper;

    // Wrapping the first child, unwrapping several children in place.
    RecordingGlyph* Head = new RecordingGlyph("H", Tree.Log);
    Head->ContainExistingGlyph(A);
    // With X behind A, unwrapping has to splice a run of two children into the wrapper's place,
    // giving A X B C D.
    Head->AddChild(new RecordingGlyph("X", Tree.Log));
    EXPECT_EQ(ChildNames(Tree.Root), "H B C D");
    Head->UnwrapChildren();
    EXPECT_EQ(ChildNames(Tree.Root), "A X B C D");
    // The child before B is X, the last of the run; its parent must have been changed as well as
    // its sibling links.
    EXPECT_EQ(Tree.Root->GetChildBefore(B)->GetParent(), Tree.Root);
    delete Head;

    RecordingGlyph Detached("Z", Tree.Log);
    EXPECT_EQ(FailedAssertion([&] { Detached.UnwrapChildren(); }), "Parent");
    EXPECT_EQ(FailedAssertion([&] { Detached.ContainExistingGlyph(nullptr); }), "anExistingGlyphToContain");
    RecordingGlyph Orphan("O", Tree.Log);
    EXPECT_EQ(FailedAssertion([&] { Detached.ContainExistingGlyph(&Orphan); }), "anExistingGlyphToContain->Parent");
}

// Appending goes through the kept last child: every edit that changes the tail must keep it, or a later append
// would link the new child in the wrong place.
TEST_F(GlyphTreeTest, EveryEditKeepsTheTailForLaterAppends)
{
    const auto Append = [this](Glyph* Parent, const char* Name) { return Tree.Add(Parent, Name); };
    AddFourChildren();
    // If the root still took D for its last child, E would be linked behind a removed glyph and be
    // missing from the list.
    Tree.Root->RemoveChild(D);
    Append(Tree.Root, "E");
    EXPECT_EQ(ChildNames(Tree.Root), "A B C E");
    delete D;

    // The rotation makes C E A B out of A B C E, so the tail changes from E to B.
    Tree.Root->MoveChildToFront(C, 1);
    Append(Tree.Root, "F");
    EXPECT_EQ(ChildNames(Tree.Root), "C E A B F");

    Glyph* G = new RecordingGlyph("G", Tree.Log);
    Tree.Root->InsertChildAfter(G, Tree.Root->GetLastChild());
    Append(Tree.Root, "H");
    EXPECT_EQ(ChildNames(Tree.Root), "C E A B F G H");

    RecordingGlyph* Wrapper = new RecordingGlyph("W", Tree.Log);
    // Wrapping the last child changes two tails: the wrapper becomes the root's last child and H
    // the wrapper's. One append to each parent checks both.
    Wrapper->ContainExistingGlyph(Tree.Root->GetLastChild());
    Append(Wrapper, "I");
    Append(Tree.Root, "J");
    EXPECT_EQ(ChildNames(Tree.Root), "C E A B F G W J");
    EXPECT_EQ(ChildNames(Wrapper), "H I");
    Glyph* J = Tree.Root->GetLastChild();
    // J has to go so that the wrapper is the root's last child again. Only then does unwrapping it
    // change the root's tail, to I.
    Tree.Root->RemoveChild(J);
    delete J;
    Wrapper->UnwrapChildren();
    Append(Tree.Root, "K");
    EXPECT_EQ(ChildNames(Tree.Root), "C E A B F G H I K");
    delete Wrapper;

    // A glyph without children that takes itself out leaves the sibling before it as the tail.
    RecordingGlyph* Empty = Append(Tree.Root, "L");
    // Unwrapping a glyph without children amounts to removing it, so the tail falls back from L to
    // K.
    Empty->UnwrapChildren();
    Append(Tree.Root, "M");
    EXPECT_EQ(ChildNames(Tree.Root), "C E A B F G H I K M");
    delete Empty;

    Append(Tree.Root, "N");
    Tree.Root->DeleteAllChildren();
    EXPECT_EQ(Tree.Root->GetLastChild(), nullptr);
    // Inserting at the head of an empty list must also set the tail, or P would not be linked
    // behind O.
    Tree.Root->AddChild(new RecordingGlyph("O", Tree.Log), false);
    Append(Tree.Root, "P");
    EXPECT_EQ(ChildNames(Tree.Root), "O P");
}

TEST_F(GlyphTreeTest, EnabledStateFollowsTheTreeDownwards)
{
    AddFourChildren();
    RecordingGlyph* B1 = Tree.Add(B, "B1");
    // B1 is disabled on its own before the root is, to show later that enabling the root does not
    // bring this earlier state back.
    B1->SetEnabled(false);
    Tree.Root->SetEnabled(false);
    for (Glyph* G : {static_cast<Glyph*>(A), static_cast<Glyph*>(B), static_cast<Glyph*>(B1)})
        EXPECT_FALSE(G->IsEnabled());

    // Children added to a disabled glyph, in any way, are disabled.
    RecordingGlyph* Added = Tree.Add(Tree.Root, "E");
    // The three new glyphs join by appending, by insertion and by wrapping, and each way has to
    // take over the disabled state.
    RecordingGlyph* Inserted = new RecordingGlyph("F", Tree.Log);
    Tree.Root->InsertChildAfter(Inserted, A);
    RecordingGlyph* Wrapper = new RecordingGlyph("W", Tree.Log);
    Wrapper->ContainExistingGlyph(C);
    EXPECT_FALSE(Added->IsEnabled());
    EXPECT_FALSE(Inserted->IsEnabled());
    EXPECT_FALSE(Wrapper->IsEnabled());

    // Enabling enables every descendant, whatever its state before.
    Tree.Root->SetEnabled(true);
    for (Glyph* G : {static_cast<Glyph*>(Added), static_cast<Glyph*>(B1), static_cast<Glyph*>(Wrapper),
                     static_cast<Glyph*>(C)})
        EXPECT_TRUE(G->IsEnabled());

    // The flag alone changes nothing below.
    Tree.Root->SetEnabledFlag(false);
    EXPECT_FALSE(Tree.Root->IsEnabled());
    EXPECT_TRUE(A->IsEnabled());
}

TEST_F(GlyphTreeTest, InitializationRunsOnceTopDownAndValidationChildrenFirst)
{
    std::string Order;
    OrderGlyph Top("T", Order);
    OrderGlyph* Left = new OrderGlyph("L", Order);
    Top.AddChild(Left);
    Left->AddChild(new OrderGlyph("L1", Order));
    Top.AddChild(new OrderGlyph("R", Order));

    // Initializing the subtree first shows that a glyph comes before its children, and that the
    // later call on Top skips L and L1 and adds only T and R.
    Left->EnsureInitialized();
    EXPECT_EQ(Order, "IL IL1 ");
    Top.EnsureInitialized();
    EXPECT_EQ(Order, "IL IL1 IT IR ");
    EXPECT_TRUE(Top.IsInitialized());
    Top.EnsureInitialized();
    EXPECT_EQ(Order, "IL IL1 IT IR ");
    // EnsureInitialized may be repeated freely, but calling Initialize directly on an initialized
    // glyph is an error.
    EXPECT_EQ(FailedAssertion([&] { Top.Initialize(); }), "not IsInitialized()");

    Order.clear();
    Top.Validate();
    // Validation visits a glyph after all its children, the reverse of initialization: L1 before
    // L, and T last.
    EXPECT_EQ(Order, "VL1 VL VR VT ");
}

TEST_F(GlyphTreeTest, BoundingBoxQueriesExcludeTheRightAndBottomEdges)
{
    AddFourChildren();
    Tree.Root->Place(0, 0, 100, 100);
    // A covers 10 to 29 on both axes and B covers 25 to 44, so they share 25 to 29. The point (30,
    // 30) is the first on the diagonal that belongs to B alone.
    A->Place(10, 10, 20, 20);
    B->Place(25, 25, 20, 20);
    EXPECT_TRUE(A->BoundingBoxContains(10, 10));
    EXPECT_TRUE(A->BoundingBoxContains(29, 29));
    EXPECT_FALSE(A->BoundingBoxContains(30, 15));
    EXPECT_FALSE(A->BoundingBoxContains(15, 30));
    // The first child in sibling order wins where boxes overlap.
    EXPECT_EQ(Tree.Root->FindChildAtPoint(26, 26), A);
    EXPECT_EQ(Tree.Root->FindChildAtPoint(30, 30), B);
    // The point lies inside the root's own box, but only children are searched, so the answer is
    // null.
    EXPECT_EQ(Tree.Root->FindChildAtPoint(99, 99), nullptr);
    EXPECT_EQ(B->GetLocalBoundingBox(), HVFRectangle(0, 0, 20, 20));
}

TEST_F(GlyphTreeTest, CoordinatesWithoutAWindow)
{
    A = Tree.Add(Tree.Root, "A");
    A->Place(10, 20, 30, 40);
    // Boxes are kept in window coordinates, so the conversion adds only the glyph's own origin:
    // (1, 2) becomes (11, 22). The root is not placed here and has no influence.
    EXPECT_EQ(A->GlyphToWindowCoords(HVFPoint(1, 2)), HVFPoint(11, 22));
    EXPECT_EQ(A->WindowToGlyphCoords(HVFPoint(11, 22)), HVFPoint(1, 2));
    EXPECT_EQ(A->GlyphToWindowCoords(HVFRectangle(1, 2, 3, 4)), HVFRectangle(11, 22, 3, 4));
    EXPECT_EQ(A->WindowToGlyphCoords(HVFRectangle(11, 22, 3, 4)), HVFRectangle(1, 2, 3, 4));

    // A tree whose root is not bound to a native window has none: screen coordinates pass unchanged.
    EXPECT_EQ(A->GetWindow(), nullptr);
    EXPECT_EQ(A->GetWindowHandle(), nullptr);
    EXPECT_EQ(A->WindowToScreenCoords(HVFPoint(5, 6)), HVFPoint(5, 6));
    EXPECT_EQ(A->ScreenToWindowCoords(HVFRectangle(5, 6, 7, 8)), HVFRectangle(5, 6, 7, 8));
    EXPECT_EQ(A->GlyphToScreenCoords(HVFPoint(1, 2)), HVFPoint(11, 22));
    EXPECT_EQ(A->ScreenToGlyphCoords(HVFPoint(11, 22)), HVFPoint(1, 2));
    // Without a window the cursor position is this fixed point, which differs from the origin of
    // an unplaced box.
    EXPECT_EQ(A->GetCursorPosition(), HVFPoint(-9999, -9999));
    // Repainting without a window does nothing.
    A->Invalidate();
}

TEST_F(GlyphTreeTest, FocusChildMustBeADirectChild)
{
    AddFourChildren();
    RecordingGlyph* B1 = Tree.Add(B, "B1");
    Tree.Root->SetFocusChild(D);
    EXPECT_EQ(Tree.Root->GetFocusChild(), D);
    EXPECT_EQ(FailedAssertion([&] { Tree.Root->SetFocusChild(B1); }),
              "(FocusChild == NULL) or IsDirectChildOf (FocusChild, this)");
    // The refused call must leave the earlier focus child in place; null is accepted and clears
    // it.
    EXPECT_EQ(Tree.Root->GetFocusChild(), D);
    Tree.Root->SetFocusChild(nullptr);
    EXPECT_EQ(Tree.Root->GetFocusChild(), nullptr);
}

// Topics are joined with semicolons. A number of 0 is left out, so "Intro" stands alone while
// "Keys" becomes "Keys,12". List text is appended as it is, even where the part after the comma is
// not a number.
TEST_F(GlyphTreeTest, HelpTopicsAreKeptAsTopicListText)
{
    Glyph G;
    G.AddHelpTopic("Intro", 0);
    G.AddHelpTopic("Keys", 12);
    G.AddHelpTopics("Mouse,x;Menus,3");
    EXPECT_EQ(G.GetHelpTopics(), HVString("Intro;Keys,12;Mouse,x;Menus,3"));
}

TEST_F(GlyphTreeTest, DumpWritesTypeSizesBoxAndLinks)
{
    AddFourChildren();
    B->Place(1, 2, 3, 4);
    // Dump reads the size through the same range check as other readers, so B needs a computed
    // size first.
    B->SetDesiredSize(HVFDesiredSize(HVFPoint(10, 20), HVFPoint(5, 6), HVFPoint(100, 200)));
    Tree.Add(B, "B1");
    Tree.Add(B, "B2");
    HVStringStream Text;
    B->Dump(Text);
    // HVString(Text) is a temporary whose characters go away at the end of the statement, so they
    // are copied into a std::string here.
    const std::string Dump = HVString(Text).GetChars();
    EXPECT_NE(Dump.find("Type = RecordingGlyph\n"), std::string::npos) << Dump;
    EXPECT_NE(Dump.find("Desired Size: Natural = (10, 20)\n"
                        "              Minumum = (5, 6)\n"
                        "              Maximum = (100, 200)\n"
                        "BoundingBox = (1, 2, 3, 4)\n"),
              std::string::npos)
        << Dump;
    EXPECT_NE(Dump.find("Parent = "), std::string::npos);
    EXPECT_NE(Dump.find("   Sibling = "), std::string::npos);
    // The separator is searched from this line on, because the sizes and the box above it also
    // contain ", " and would match without any children.
    const size_t ChildrenLine = Dump.find("Children = ");
    ASSERT_NE(ChildrenLine, std::string::npos);
    // Two children: one separator.
    EXPECT_NE(Dump.find(", ", ChildrenLine), std::string::npos) << Dump;

    // A glyph whose size is not computed cannot be dumped.
    HVStringStream Other;
    EXPECT_EQ(FailedAssertion([&] { A->Dump(Other); }), "Minimum.X <= Natural.X");
}

TEST_F(GlyphTreeTest, TypeNamesAreRunTimeClassNames)
{
    const DrawableGlyph Drawable;
    const OrganizationalGlyph Organizational;
    EXPECT_EQ(HVFGetGlyphTypeName(&Drawable), HVString("DrawableGlyph"));
    EXPECT_EQ(HVFGetGlyphTypeName(&Organizational), HVString("OrganizationalGlyph"));
    // IsDrawable is not const, so the constant glyphs above cannot be asked and separate ones are
    // needed.
    DrawableGlyph D2;
    OrganizationalGlyph O2;
    Glyph Plain;
    EXPECT_TRUE(D2.IsDrawable());
    EXPECT_FALSE(O2.IsDrawable());
    EXPECT_FALSE(Plain.IsDrawable());
    EXPECT_FALSE(Plain.IsLayoutRoot());
}

} // namespace
