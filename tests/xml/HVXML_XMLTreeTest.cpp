/*
 * Exercises tree handles that share one body of nodes by reference count and part from it when a
 * shared tree is changed. Trees are built node by node or taken from MakeSampleTree, changed
 * through one handle, then compared by label strings and node pointers, often through a second
 * handle that must not see the change. Lookup by ID is followed through its two sources,
 * attributes named id or attributes declared ID, and through the table that caches it. A pointer
 * found before a shared tree changes stays with the old body, so nodes are looked up again
 * afterwards.
 */
#include "tests/xml/XMLTestSupport.h"

#include "lib/core/HV_Exception.h"
#include "tests/core/FailedAssertion.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

const HVXML_Node_Element* DocumentElement(const HVXML_Tree& Tree)
{
    return Tree.GetRootNode()->GetDocumentElement();
}

TEST(HVXML_Tree, CopiesShareUntilOneIsChanged)
{
    HVXML_Tree Original = MakeSampleTree();
    // This sequence is held across the change below. It points into the body both handles share,
    // so its labels would differ at the end if the change had been made in place.
    const HVXML_NodeSequence Before = Original.GetRootNode()->Select(HVXML_AllAxes, -1, "*");
    const std::string BeforeLabels = Labels(Before);

    HVXML_Tree Copy = Original;
    EXPECT_EQ(Copy.GetRootNode(), Original.GetRootNode());
    EXPECT_EQ(Original.GetReferenceCount(), 2);

    // The parent is a node of the shared body: the new element goes under its copy in Copy's own body.
    const HVXML_Node* SharedB = FindNode(Copy, "b");
    Copy.AddElement(SharedB, "new", "n");
    EXPECT_NE(Copy.GetRootNode(), Original.GetRootNode());
    EXPECT_EQ(Original.GetReferenceCount(), 1);
    EXPECT_EQ(Labels(FindNode(Copy, "b")->SelectChildren(nkElement, "*")), "b1 b2 b3 new");

    // The original's nodes, sequences and values are untouched.
    EXPECT_EQ(Labels(Before), BeforeLabels);
    EXPECT_EQ(Labels(SharedB->SelectChildren(nkElement, "*")), "b1 b2 b3");
    EXPECT_EQ(DocumentElement(Original)->GetId(), "d");
    // Copies of elements carry no Id; the element added after the copy keeps its own.
    EXPECT_EQ(DocumentElement(Copy)->GetId(), "");
    EXPECT_EQ(static_cast<const HVXML_Node_Element*>(FindNode(Copy, "new"))->GetId(), "n");
}

TEST(HVXML_Tree, AssignmentAndClear)
{
    HVXML_Tree Tree = MakeSampleTree();
    const HVXML_Node_Root* Root = Tree.GetRootNode();
    // Tree is the only handle here, so an assignment that let go of its own body before taking the
    // other would destroy the nodes it is about to keep. The unchanged root pointer also rules out
    // a copy.
    Tree = Tree;
    EXPECT_EQ(Tree.GetRootNode(), Root);
    EXPECT_EQ(DocumentElement(Tree)->GetName(), "doc");

    HVXML_Tree Other;
    Other = Tree;
    // Clearing affects this handle alone: it still has a root, now without children, while Other
    // keeps the full body.
    Tree.Clear();
    EXPECT_EQ(Tree.GetRootNode()->GetFirstChild(), nullptr);
    EXPECT_EQ(DocumentElement(Other)->GetName(), "doc");
}

TEST(HVXML_Tree, NodesCanBeAddedOnlyUnderNodesOfTheTree)
{
    HVXML_Tree Tree;
    HVXML_Tree Other = MakeSampleTree();
    EXPECT_EQ(FailedAssertion([&] { Tree.AddText(Other.GetRootNode(), "x"); }), "Parent is a node of this tree");
    // The refusal must come before any change, so the target tree is still empty.
    EXPECT_EQ(Tree.GetRootNode()->GetFirstChild(), nullptr);

    // Parents deep in the tree, in any order, and again after the tree was rebuilt around one element; a deep
    // node of another tree is refused.
    HVXML_Tree Own = MakeSampleTree();
    // Each text is named after its parent, and b211 occurs twice, so it ends up with two texts
    // 'b211' before the tree is rebuilt.
    for (const char* Parent : {"b211", "a1", "b211", "doc", "b11", "/"})
        Own.AddText(FindNode(Own, Parent), Parent);
    EXPECT_EQ(FailedAssertion([&] { Own.AddText(FindNode(Other, "b211"), "x"); }), "Parent is a node of this tree");
    Own.IsolateElementById("d");
    Own.AddText(FindNode(Own, "b211"), "again");
    EXPECT_EQ(Labels(FindNode(Own, "b211")->SelectChildren(nkText, "*")), "'b211' 'b211' 'again'");
    // The loop also put a text directly under the root. Isolating the document element drops it,
    // which leaves doc as the root's only child.
    EXPECT_EQ(Labels(Own.GetRootNode()->SelectChildren(-1, "*")), "doc");
}

TEST(HVXML_Tree, TakesOverAGivenRoot)
{
    auto Given = std::make_unique<HVXML_Node_Root>();
    // The raw pointer has to be taken before the move, which leaves Given null. Finding the same
    // pointer in the tree afterwards shows that the root was adopted, not copied.
    HVXML_Node_Root* Root = Given.get();
    Root->AddLastChild(new HVXML_Node_Element("doc", ""));
    HVXML_Tree Tree(std::move(Given));
    EXPECT_EQ(Tree.GetRootNode(), Root);
    EXPECT_EQ(DocumentElement(Tree)->GetName(), "doc");
}

TEST(HVXML_Tree, ElementIdsWithoutDeclarationsAreTheAttributesNamedId)
{
    HVXML_Tree Tree;
    HVXML_Node* Doc = Tree.AddElement(Tree.GetRootNode(), "doc", "");
    HVXML_Node* First = Tree.AddElement(Doc, "e", "");
    Tree.AddAttribute(First, "id", "same");
    HVXML_Node* Second = Tree.AddElement(Doc, "e", "");
    Tree.AddAttribute(Second, "id", "same");
    HVXML_Node* Keyed = Tree.AddElement(Doc, "k", "");
    Tree.AddAttribute(Keyed, "key", "k1");

    EXPECT_EQ(Tree.FindElementById("same"), Second);   // the later one wins
    EXPECT_EQ(Tree.FindElementById("k1"), nullptr);
    // IDs are compared with case: "Same" does not find "same".
    EXPECT_EQ(Tree.FindElementById("Same"), nullptr);
}

TEST(HVXML_Tree, ElementIdsWithDeclarationsAreTheAttributesDeclaredID)
{
    HVXML_DocumentTypeDefinition DTD;
    DTD.DeclareElementAny("doc");
    DTD.DeclareElementAny("k");
    DTD.DeclareElementAny("plain");
    HVXML_DTDAttributeDeclaration Key("key");
    Key.SetTypeID();
    DTD.AddAttributeDeclaration("k", Key);
    DTD.AddAttributeDeclaration("plain", HVXML_DTDAttributeDeclaration("id"));   // CDATA: not an ID

    HVXML_Tree Tree;
    Tree.SetDocumentTypeDefinition(DTD);
    HVXML_Node* Doc = Tree.AddElement(Tree.GetRootNode(), "doc", "");
    HVXML_Node* Keyed = Tree.AddElement(Doc, "k", "k1");
    Tree.AddAttribute(Keyed, "key", "k1");
    // This attribute would be an ID in a tree without declarations. Here its CDATA declaration
    // decides, so the lookup of p1 gives null.
    Tree.AddAttribute(Tree.AddElement(Doc, "plain", ""), "id", "p1");
    // The declaration of key as an ID belongs to the element k, so a key attribute on another
    // element does not count.
    Tree.AddAttribute(Tree.AddElement(Doc, "undeclared", ""), "key", "u1");

    EXPECT_EQ(Tree.FindElementById("k1"), Keyed);
    EXPECT_EQ(Tree.FindElementById("p1"), nullptr);
    EXPECT_EQ(Tree.FindElementById("u1"), nullptr);
}

TEST(HVXML_Tree, IdTablesOfTreesWithFewElementsOrDeclarations)
{
    HVXML_Tree Empty;
    EXPECT_EQ(Empty.FindElementById("x"), nullptr);

    HVXML_Tree One;
    HVXML_Node* Doc = One.AddElement(One.GetRootNode(), "doc", "");
    One.AddAttribute(Doc, "id", "x");
    EXPECT_EQ(One.FindElementById("x"), Doc);

    // Declarations, but of entities only: no element has an ID attribute.
    HVXML_DocumentTypeDefinition EntitiesOnly;
    EntitiesOnly.DeclareInternalEntity("e", "text");
    One.SetDocumentTypeDefinition(EntitiesOnly);
    // The same lookup succeeded before the declarations were set. Entity declarations alone are
    // enough to end the rule that an attribute named id is an ID.
    EXPECT_EQ(One.FindElementById("x"), nullptr);
}

TEST(HVXML_Tree, IdTableIsBuiltOnceAndRebuiltAfterAChange)
{
    HVXML_Tree Tree = MakeSampleTree();
    // The table is made by the first lookup, not while the tree is built.
    EXPECT_FALSE(Tree.HasElementIdTable());
    const HVXML_Node_Element* Doc = Tree.FindElementById("d");
    EXPECT_EQ(Doc, DocumentElement(Tree));
    EXPECT_TRUE(Tree.HasElementIdTable());

    // Reading and sharing keep it.
    HVXML_Tree Reader = Tree;
    EXPECT_EQ(Reader.FindElementById("d"), Doc);
    EXPECT_TRUE(Tree.HasElementIdTable());

    // A change drops it; the other handle keeps the old body and its table.
    HVXML_Node* Added = Tree.AddElement(FindNode(Tree, "c"), "c2", "");
    EXPECT_FALSE(Tree.HasElementIdTable());
    EXPECT_TRUE(Reader.HasElementIdTable());
    Tree.AddAttribute(Added, "id", "c2");
    EXPECT_EQ(Tree.FindElementById("c2"), Added);
    EXPECT_TRUE(Tree.HasElementIdTable());
    EXPECT_EQ(Reader.FindElementById("c2"), nullptr);

    // Even an empty set of declarations drops the table, since declarations decide which
    // attributes are IDs.
    Tree.SetDocumentTypeDefinition(HVXML_DocumentTypeDefinition());
    EXPECT_FALSE(Tree.HasElementIdTable());
}

TEST(HVXML_Tree, IsolateElementByIdKeepsOnlyThatSubtree)
{
    HVXML_Tree Tree = MakeSampleTree();
    Tree.AddAttribute(FindNode(Tree, "b2"), "id", "keep");
    Tree.AddAttribute(FindNode(Tree, "c"), "id", "gone");
    // This second handle is taken before the isolation, so that the isolation has to work on a
    // shared body.
    const HVXML_Tree Shared = Tree;

    Tree.IsolateElementById("keep");
    EXPECT_EQ(Labels(Tree.GetRootNode()->Select(HVXML_AllAxes, -1, "*")), "/ b2 b21 b211 'b2text' @id");
    EXPECT_EQ(Tree.FindElementById("gone"), nullptr);
    // The isolated element moves up to be the document element; its former ancestors are not kept,
    // unlike in HVXML_PruneTree.
    EXPECT_EQ(Tree.FindElementById("keep"), DocumentElement(Tree));
    // The handle that shared the tree still has all of it.
    EXPECT_EQ(DocumentElement(Shared)->GetName(), "doc");
    EXPECT_NE(Shared.FindElementById("gone"), nullptr);
}

TEST(HVXML_Tree, IsolatingAnUnknownIdIsAnErrorThatChangesNothing)
{
    HVXML_Tree Tree = MakeSampleTree();
    const std::string Before = Labels(Tree.GetRootNode()->Select(HVXML_AllAxes, -1, "*"));
    try
    {
        Tree.IsolateElementById("missing");
        // Reached only if nothing was thrown. FAIL returns from the test, so the comparison at the
        // end runs only after the exception was caught and its texts checked.
        FAIL() << "no exception";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), "XML element not found");
        EXPECT_EQ(E.GetMessage(), "No element of the XML document has the ID \"missing\", so it cannot be isolated.");
    }
    EXPECT_EQ(Labels(Tree.GetRootNode()->Select(HVXML_AllAxes, -1, "*")), Before);
}

} // namespace
