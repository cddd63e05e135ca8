/*
 * Checks how executable nodes are stacked, joined into trees, run and deleted. Probe nodes add
 * their name to RunOrder when run and keep LiveProbes equal to the number alive, which exposes
 * both a wrong order and a leaked node. Nodes belong to EXENodeStack until a parent node or an
 * EXETree takes them over.
 */
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "lib/core/HV_Exception.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/support/FailedAssertions.h"

namespace
{
// Records the order in which nodes run and how many are alive.
int LiveProbes = 0;
HVString RunOrder;

class ProbeEXENode : public EXENode
{
public:
    explicit ProbeEXENode(char aName) : Name(aName) { ++LiveProbes; }
    ~ProbeEXENode() override { --LiveProbes; }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << Name; }
    void Execute() override { RunOrder += Name; }
    char Name;
};

class ThrowReturnProbe : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << "Return"; }
    // Nothing is thrown: a return is only a flag, which the running sequence has to notice.
    void Execute() override { TAMReturnPending = true; }
};

// Has no Execute of its own, so running it tests the one inherited from ThreeChildEXENode.
class ThreeProbes : public ThreeChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << "Three"; }
};

// The cast is unchecked, so pass only nodes known to be probes.
char NameOf(EXENode* Node)
{
    return static_cast<ProbeEXENode*>(Node)->Name;
}
}

using EXENodeStackTest = RuntimeTest;

TEST_F(EXENodeStackTest, GrowsAndKeepsEntriesInOrder)
{
    for (int Index = 0; Index < 101; ++Index)
        EXENodeStack.Push(new ProbeEXENode(static_cast<char>('0' + Index % 10)));
    // Names repeat every ten pushes, so entries 0 and 100 are both '0' and entry 99 is '9'.
    EXPECT_EQ(EXENodeStack.GetCapacity(), 200);
    EXPECT_EQ(EXENodeStack.GetMark(), 101);
    EXPECT_EQ(NameOf(EXENodeStack.GetFromTop(0)), '0');
    EXPECT_EQ(NameOf(EXENodeStack.GetFromTop(100)), '0');
    EXPECT_EQ(NameOf(EXENodeStack.GetFromTop(1)), '9');
    // A mark equal to the current count deletes nothing; the mark 95 deletes the top six.
    EXPECT_EQ(EXENodeStack.DeleteToMark(101), 101);
    EXPECT_EQ(EXENodeStack.DeleteToMark(95), 95);
    EXPECT_EQ(LiveProbes, 95);
    EXENodeStack.DeleteAll();
    EXPECT_EQ(LiveProbes, 0);
}

TEST_F(EXENodeStackTest, PopOfAnEmptyStackIsError45)
{
    HVString Title;
    EXPECT_EQ(ErrorCodeOf([] { EXENodeStack.Pop(); }, &Title), 45);
    EXPECT_EQ(Title, "Compile-Time Error 45: EXE node stack underflow.");
}

TEST_F(EXENodeStackTest, ANodeShortOfChildrenRaisesError45AndLeaksNone)
{
    EXENodeStack.Push(new ProbeEXENode('A'));
    EXENodeStack.Push(new ProbeEXENode('B'));
    // Two of the three children exist when the third pop fails, and both must be deleted along
    // with the unfinished node.
    EXPECT_EQ(ErrorCodeOf([] { Make<ThreeProbes>(); }), 45);
    EXPECT_EQ(LiveProbes, 0);
    EXPECT_EQ(EXENodeStack.GetMark(), 0);
}

TEST_F(EXENodeStackTest, ChildrenArePoppedLastFirstAndRunInSourceOrder)
{
    const ExpectedAssertions AssertionsUnderTest;
    for (char Name : {'A', 'B', 'C'})
        EXENodeStack.Push(new ProbeEXENode(Name));
    // Moving child 1 out leaves a null in its place: A, null, C, B. PopIntoChild then takes B off
    // the top and puts it back into the gap, giving A, B, C again.
    EXENodeStack.MoveChildToTop(3, 1);
    EXPECT_EQ(EXENodeStack.GetChildOfTopGroup(4, 1), nullptr);
    EXENodeStack.PopIntoChild(3, 1);
    EXPECT_EQ(NameOf(EXENodeStack.GetChildOfTopGroup(3, 1)), 'B');

    Make<ThreeProbes>();
    EXENode* Three = EXENodeStack.GetFromTop(0);
    EXPECT_EQ(Three->GetNumChildren(), 3);
    EXPECT_EQ(NameOf(Three->GetChild(0)), 'A');
    EXPECT_EQ(NameOf(Three->GetChild(2)), 'C');
    EXPECT_THROW(Three->GetChild(3), HVException);
    RunOrder = "";
    Run();
    EXPECT_EQ(RunOrder, "ABC");
    EXPECT_EQ(LiveProbes, 0);
}

TEST_F(EXENodeStackTest, TreesAreSharedAndDeletedWithTheLastHandle)
{
    const ExpectedAssertions AssertionsUnderTest;
    EXETree Copy;
    {
        EXENodeStack.Push(new ProbeEXENode('A'));
        EXENodeStack.Push(new ProbeEXENode('B'));
        Make<SequenceEXENode>(2);
        EXETree Tree(EXENodeStack.Pop());
        Copy = Tree;
        // Assigning a handle to itself must not drop the nodes it holds.
        Copy = Copy;
    }
    RunOrder = "";
    Copy.Execute();
    EXPECT_EQ(RunOrder, "AB");
    // Tree went out of scope above, so this releases the last handle and with it the nodes.
    Copy = EXETree();
    EXPECT_EQ(LiveProbes, 0);
    EXPECT_THROW(Copy.Execute(), HVException);   // a tree without a head

    // A return ends the run normally.
    EXENodeStack.Push(new ProbeEXENode('A'));
    EXENodeStack.Push(new ThrowReturnProbe);
    EXENodeStack.Push(new ProbeEXENode('C'));
    const EXETree Returning(Make<SequenceEXENode>(3));
    // The tree already owns the sequence, so its entry is popped to keep the stack from deleting
    // it a second time.
    EXENodeStack.Pop();
    RunOrder = "";
    EXPECT_NO_THROW(Returning.Execute());
    EXPECT_EQ(RunOrder, "A");
    // Execute must clear the flag, or the next tree to run would take itself as already returned.
    EXPECT_FALSE(TAMReturnPending);
}

TEST(TAMSortPairsByKey, SortsByKeyKeepingEqualKeysInOrder)
{
    // Key 1 occurs twice, with values 10 and 11, and they must stay in that order: the values end
    // as 10, 11, 20, 30.
    double Keys[] = {3, 1, 2, 1};
    double Values[] = {30, 10, 20, 11};
    TAMSortPairsByKey(Keys, Values, 4);
    EXPECT_EQ(Keys[0], 1);
    EXPECT_EQ(Values[0], 10);
    EXPECT_EQ(Values[1], 11);
    EXPECT_EQ(Values[2], 20);
    EXPECT_EQ(Values[3], 30);
}
