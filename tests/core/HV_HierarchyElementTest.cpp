/*
 * Checks trees in which a parent owns its children: building, taking apart, deleting and cloning.
 * Describe writes a subtree as one line, so its whole shape is compared at once, while NumChanges
 * counts the notices a node gets and NumAlive shows whether nodes are left over. A child that is
 * added is deleted with its parent; one that is removed belongs to the caller again.
 */
#include "lib/core/HV_HierarchyElement.h"
#include "tests/core/FailedAssertion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A node with a name, counting the changes of its children and the nodes alive.
class Node : public HVSubclassedHierarchyElement<Node>
{
public:
    explicit Node(std::string aName) : Name(std::move(aName)) { ++NumAlive; }
    // Clones are made through this constructor, so it must count them too, or NumAlive would fall
    // short when they are deleted. The copy starts with no changes of its own.
    Node(const Node& Other) : HVSubclassedHierarchyElement<Node>(Other), Name(Other.Name) { ++NumAlive; }
    ~Node() override { --NumAlive; }

    void HierarchyChanged() override { ++NumChanges; }
    // Cloning a hierarchy relies on this override; without one the base class fails an assertion.
    // It returns a Node, which is why the tests may cast the result.
    HVHierarchyElement* Clone() const override { return new Node(*this); }

    // The names of the subtree, children in brackets: "r(a(x,y),b)".
    std::string Describe() const
    {
        std::string Text = Name;
        if (GetFirstChild())
        {
            Text += "(";
            // Calls itself once for each level, which suits the small trees it is used on.
            for (Node* Child = GetFirstChild(); Child; Child = Child->GetNextSibling())
                Text += Child->Describe() + (Child->GetNextSibling() ? "," : "");
            Text += ")";
        }
        return Text;
    }

    std::string Name;
    int NumChanges = 0;
    // Shared by all nodes of all tests, so a test compares it with the value at its own start.
    static int NumAlive;
};
int Node::NumAlive = 0;

// A node class that never overrides Clone.
class PlainNode : public HVHierarchyElement
{
};

} // namespace

TEST(HVHierarchyElement, AddFirstAndLastChild)
{
    // Root is on the stack and deletes its children at the end of the test, so the children must
    // come from new.
    Node Root("r");
    Node* A = new Node("a");
    Node* B = new Node("b");
    Root.AddFirstChild(A);
    Root.AddLastChild(B);
    EXPECT_EQ(Root.Describe(), "r(a,b)");
    EXPECT_EQ(Root.NumChanges, 2);
    EXPECT_EQ(A->GetPrevSibling(), nullptr);
    EXPECT_EQ(B->GetNextSibling(), nullptr);
    EXPECT_EQ(A->GetNextSibling(), B);
    EXPECT_EQ(B->GetPrevSibling(), A);
    EXPECT_EQ(B->GetParent(), &Root);
    Root.AddFirstChild(new Node("c"));
    Root.AddLastChild(new Node("d"));
    EXPECT_EQ(Root.Describe(), "r(c,a,b,d)");
    EXPECT_EQ(Root.GetLastChild()->Name, "d");
}

TEST(HVHierarchyElement, AddingALinkedNodeFails)
{
    Node Root("r"), Other("o");
    Node* A = new Node("a");
    Node* B = new Node("b");
    Root.AddLastChild(A);
    Root.AddLastChild(B);
    // The check comes before any change of links, so the tree is still whole afterwards. A node
    // must be removed from its old parent before another one can take it.
    EXPECT_EQ(FailedAssertion([&] { Other.AddLastChild(A); }), "NewElement->Parent == NULL");
    EXPECT_EQ(FailedAssertion([&] { Other.AddFirstChild(B); }), "NewElement->Parent == NULL");
    EXPECT_EQ(FailedAssertion([&] { Other.RemoveChild(A); }), "ExistingElement->Parent == this");
    EXPECT_EQ(Root.Describe(), "r(a,b)");
}

TEST(HVHierarchyElement, RemoveChildKeepsTheRemovedSubtree)
{
    Node Root("r");
    Node* A = new Node("a");
    Node* B = new Node("b");
    Node* C = new Node("c");
    Root.AddLastChild(A);
    Root.AddLastChild(B);
    Root.AddLastChild(C);
    B->AddLastChild(new Node("x"));

    Root.RemoveChild(B);   // from the middle
    EXPECT_EQ(Root.Describe(), "r(a,c)");
    EXPECT_EQ(A->GetNextSibling(), C);
    EXPECT_EQ(C->GetPrevSibling(), A);
    EXPECT_EQ(B->GetParent(), nullptr);
    EXPECT_EQ(B->GetNextSibling(), nullptr);
    EXPECT_EQ(B->GetPrevSibling(), nullptr);
    EXPECT_EQ(B->Describe(), "b(x)");

    Root.RemoveChild(A);   // the first, then the last and only
    Root.RemoveChild(C);
    EXPECT_EQ(Root.GetFirstChild(), nullptr);
    EXPECT_EQ(Root.GetLastChild(), nullptr);
    // Three additions and three removals; adding x was a change of B, not of Root.
    EXPECT_EQ(Root.NumChanges, 6);
    // Removed nodes are no longer deleted by Root. Deleting B takes its child x along.
    delete A;
    delete B;
    delete C;
}

TEST(HVHierarchyElement, DeletingANodeDeletesItsSubtree)
{
    const int AliveBefore = Node::NumAlive;
    {
        Node Root("r");
        Node* A = new Node("a");
        Root.AddLastChild(A);
        A->AddLastChild(new Node("x"));
        A->AddLastChild(new Node("y"));
        Root.AddLastChild(new Node("b"));
        // The five are r, a, x, y and b.
        EXPECT_EQ(Node::NumAlive, AliveBefore + 5);

        Root.DeleteAllChildren();
        EXPECT_EQ(Node::NumAlive, AliveBefore + 1);
        EXPECT_EQ(Root.GetFirstChild(), nullptr);
        EXPECT_EQ(Root.GetLastChild(), nullptr);
        // Two additions and one notice for DeleteAllChildren, however many nodes it deletes.
        EXPECT_EQ(Root.NumChanges, 3);

        // These two are left in place, so that the end of the block checks the deletion by Root's
        // destructor.
        Root.AddLastChild(new Node("c"));
        Root.AddLastChild(new Node("d"));
    }
    EXPECT_EQ(Node::NumAlive, AliveBefore);
}

TEST(HVHierarchyElement, DeletingAVeryDeepTreeDoesNotRecurse)
{
    const int AliveBefore = Node::NumAlive;
    {
        Node Root("r");
        Node* Deepest = &Root;
        // Builds a million levels with a leaf and a further node on each. A destructor that called
        // itself for every level would run out of stack.
        for (int i = 0; i < 1000000; ++i)
        {
            Node* Child = new Node("n");
            Deepest->AddLastChild(Child);
            Deepest->AddFirstChild(new Node("leaf"));
            Deepest = Child;
        }
    }
    EXPECT_EQ(Node::NumAlive, AliveBefore);
}

TEST(HVHierarchyElement, DeletingALinkedChildUnlinksIt)
{
    Node Root("r");
    Node* A = new Node("a");
    Root.AddLastChild(A);
    Root.AddLastChild(new Node("b"));
    // The destructor takes A out of Root's list; otherwise Root would later delete it a second
    // time.
    delete A;
    EXPECT_EQ(Root.Describe(), "r(b)");
    EXPECT_EQ(Root.GetFirstChild()->GetPrevSibling(), nullptr);
}

TEST(HVHierarchyElement, CountNumberOfAncestors)
{
    Node Root("r");
    Node* Child = new Node("c");
    Node* Grandchild = new Node("g");
    Root.AddLastChild(Child);
    Child->AddLastChild(Grandchild);
    EXPECT_EQ(Root.CountNumberOfAncestors(), 0);
    EXPECT_EQ(Child->CountNumberOfAncestors(), 1);
    EXPECT_EQ(Grandchild->CountNumberOfAncestors(), 2);
}

TEST(HVHierarchyElement, CloneHierarchyKeepsTheOrderAtEveryLevel)
{
    Node Root("r");
    Node* A = new Node("a");
    Node* B = new Node("b");
    Root.AddLastChild(A);
    Root.AddLastChild(B);
    A->AddLastChild(new Node("x"));
    A->AddLastChild(new Node("y"));
    B->AddLastChild(new Node("z"));
    Node* Sub = new Node("s");
    A->GetFirstChild()->AddLastChild(Sub);

    // Cloning may start in the middle of a tree. The copy is a root of its own without a parent,
    // and the caller has to delete it.
    Node* Copy = static_cast<Node*>(A->CloneHierarchy());
    EXPECT_EQ(Copy->Describe(), "a(x(s),y)");
    EXPECT_EQ(Copy->GetParent(), nullptr);
    EXPECT_NE(Copy->GetFirstChild(), A->GetFirstChild());
    delete Copy;

    Node* Whole = static_cast<Node*>(Root.CloneHierarchy());
    EXPECT_EQ(Whole->Describe(), "r(a(x(s),y),b(z))");
    delete Whole;
    // The copies share no nodes with the original, so deleting them leaves it as it was.
    EXPECT_EQ(Root.Describe(), "r(a(x(s),y),b(z))");
}

TEST(HVHierarchyElement, CloneWithoutOverrideFails)
{
    PlainNode Plain;
    EXPECT_EQ(FailedAssertion([&] { delete Plain.CloneHierarchy(); }), "false");
}
