/*
 * Checks which nodes a selection returns. A selection combines three filters: axis bits that say
 * where to look relative to a node, a mask of node kinds, and a name pattern. The results come in
 * document order, also when several axes are combined. The trees are built by hand or taken from
 * the sample tree, and the labels show the kind: "/" for the root, "@" for an attribute, "!" for a
 * comment, "?" for a processing instruction and quotes for text.
 */
#include "tests/xml/XMLTestSupport.h"


#include <gtest/gtest.h>

namespace {

struct AxisCase
{
    long Axes;
    const char* Expected;
};

// The axes do not overlap. Children leave out deeper descendants, so b211 is found by the
// descendant axis alone; ancestors leave out the parent b; the sibling axes leave out what lies
// below the siblings, which has axes of its own. Preceding and following cover what lies outside
// the parent.
TEST(HVXML_NodeSelection, EveryAxisFromANodeThreeLevelsDown)
{
    const HVXML_Tree Tree = MakeSampleTree();
    const HVXML_Node* B2 = FindNode(Tree, "b2");
    ASSERT_NE(B2, nullptr);
    const AxisCase Cases[] = {
        {axSelf, "b2"},
        {axChildren, "b21 'b2text'"},
        {axDescendants, "b211"},
        {axPrecedingSiblings, "b1"},
        {axPrecedingSiblingDescendants, "b11"},
        {axFollowingSiblings, "b3"},
        {axFollowingSiblingDescendants, "b31"},
        {axParent, "b"},
        {axAncestors, "/ doc"},
        {axPreceding, "!c0 @id xmlns:p a a1 a2"},
        {axFollowing, "c c1 ?pi"},
        {axAncestors | axPreceding, "/ !c0 doc @id xmlns:p a a1 a2"},
        {HVXML_AllAxes, "/ !c0 doc @id xmlns:p a a1 a2 b b1 b11 b2 b21 b211 'b2text' b3 b31 c c1 ?pi"},
    };
    // A mask of -1 has all bits set and lets nodes of every kind through, so the result depends on
    // the axes alone.
    for (const AxisCase& Case : Cases)
        EXPECT_EQ(Labels(B2->Select(Case.Axes, -1, "*")), Case.Expected) << "axes " << Case.Axes;
}

TEST(HVXML_NodeSelection, PrecedingAndFollowingElementsSplitTheDocumentAroundTheNode)
{
    const HVXML_Tree Tree = MakeSampleTree();
    const HVXML_Node* B2 = FindNode(Tree, "b2");
    // All three axes are needed to get everything before the node: axPreceding gives a, a1 and a2,
    // the siblings add b1 and their descendants b11. The element mask drops the comment, attribute
    // and namespace that axPreceding also finds.
    EXPECT_EQ(Labels(B2->Select(axPreceding | axPrecedingSiblings | axPrecedingSiblingDescendants, nkElement, "*")),
              "a a1 a2 b1 b11");
    EXPECT_EQ(Labels(B2->Select(axFollowing | axFollowingSiblings | axFollowingSiblingDescendants, nkElement, "*")),
              "b3 b31 c c1");
}

TEST(HVXML_NodeSelection, AncestorsAndParentNearTheTop)
{
    const HVXML_Tree Tree = MakeSampleTree();
    const HVXML_Node* Doc = FindNode(Tree, "doc");
    const HVXML_Node* A = FindNode(Tree, "a");
    // The root is a kind of its own, so it appears when the mask holds nkRoot and is missing in
    // the next line.
    EXPECT_EQ(Labels(A->Select(axAncestors | axParent, nkRoot | nkElement, "*")), "/ doc");
    EXPECT_EQ(Labels(A->Select(axAncestors | axParent, nkElement, "*")), "doc");
    // The only node above doc is its parent, and that is not counted as an ancestor.
    EXPECT_EQ(Labels(Doc->Select(axAncestors, -1, "*")), "");
    EXPECT_EQ(Labels(Doc->Select(axParent, -1, "*")), "/");
    EXPECT_EQ(Labels(Tree.GetRootNode()->Select(axParent | axAncestors | axPreceding | axFollowing, -1, "*")), "");
}

TEST(HVXML_NodeSelection, KindMasksAndNames)
{
    const HVXML_Tree Tree = MakeSampleTree();
    const HVXML_Node* Doc = FindNode(Tree, "doc");
    EXPECT_EQ(Labels(Doc->SelectChildren(HVXML_ContentNodeKinds, "*")), "a b c");
    EXPECT_EQ(Labels(Doc->SelectChildren(HVXML_AttributeNodeKinds, "*")), "@id xmlns:p");
    // Namespace declarations are stored among the attributes and share the attribute mask, but
    // this call leaves them out.
    EXPECT_EQ(Labels(Doc->SelectAttributes()), "@id");
    EXPECT_EQ(Labels(Doc->SelectDescendants(nkElement, "b2")), "b2");
    // Names compare with regard to case, so B2 does not find b2.
    EXPECT_EQ(Labels(Doc->SelectDescendants(nkElement, "B2")), "");
    // "*" lets nameless nodes through; any other pattern only when it matches the empty name.
    EXPECT_EQ(Labels(Tree.GetRootNode()->SelectDescendants(nkText | nkComment, "*")), "!c0 'b2text'");
    EXPECT_EQ(Labels(Tree.GetRootNode()->SelectDescendants(nkText | nkComment, "b2")), "");
    EXPECT_EQ(Labels(Tree.GetRootNode()->SelectDescendants(nkText | nkComment | nkElement, "")), "!c0 'b2text'");
}

TEST(HVXML_NodeSelection, NamePatternsAreCaseSensitiveWildcardsOverTheWholeName)
{
    HVXML_Tree Tree;
    HVXML_Node* Doc = Tree.AddElement(Tree.GetRootNode(), "doc", "");
    for (const char* Name : {"abc", "Abc", "xa", "a", "b1", "b22"})
        Tree.AddElement(Doc, Name, "");
    Tree.AddText(Doc, "text");
    // The pattern must cover the name from its first character: xa contains an a but does not
    // start with one, and Abc differs in case. The nameless text node does not match either.
    EXPECT_EQ(Labels(Doc->SelectChildren(-1, "a*")), "abc a");
    // The question mark stands for exactly one character, which b1 has and b22 exceeds.
    EXPECT_EQ(Labels(Doc->SelectChildren(-1, "b?")), "b1");
    // A comma separates alternative patterns. The matches still come in document order.
    EXPECT_EQ(Labels(Doc->SelectChildren(-1, "[A-Z]*, xa")), "Abc xa");
    EXPECT_EQ(Labels(Doc->SelectChildren(nkElement | nkText, "*")), "abc Abc xa a b1 b22 'text'");
}

TEST(HVXML_NodeSelection, SelectionAndStringValueOnADeepTree)
{
    // Five thousand elements, each inside the one before. Walking the tree and collecting its text
    // must cope with this depth and not lose any level.
    HVXML_Tree Tree;
    const HVXML_Node* Parent = Tree.GetRootNode();
    for (int i = 0; i < 5000; ++i)
        Parent = Tree.AddElement(Parent, "e", "");
    Tree.AddText(Parent, "deep");
    EXPECT_EQ(Tree.GetRootNode()->SelectDescendants(nkElement, "*").GetNumNodes(), 5000);
    // The one text node sits at the very bottom, so the value of the root has to reach through all
    // levels.
    EXPECT_EQ(Tree.GetRootNode()->GetValue(), "deep");
}

} // namespace
