/*
 * Gives nodes their default behaviour, the bases with children their ownership, and the compiler
 * the stack on which it assembles trees. A pointer pushed on the stack belongs to the stack until
 * a parent's constructor pops it, and from then on the parent deletes it. Children must therefore
 * be pushed in child order before their parent is constructed. A failed pop empties the whole
 * stack and raises a compiler error, so no half-built tree stays behind.
 */
#include "language/runtime/TAM_EXENode.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_QuickRandom.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <memory>
#include <utility>

HVTextStreamFormatter& EXENode::Dump(HVTextStreamFormatter& F)
{
    HVAssert(false);
    return F;
}

int EXENode::GetNumChildren()
{
    return 0;
}

EXENode* EXENode::GetChild(int)
{
    HVAssert(false);
    return nullptr;
}

void EXENode::Execute()
{
    HVAssert(false);
}

bool EXENode::ExecuteIfDefined()
{
    Execute();
    return true;
}

HVTextStreamFormatter& NoOpEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "NoOp";
}

OneChildEXENode::OneChildEXENode() : Child(EXENodeStack.Pop()) {}

EXENode* OneChildEXENode::GetChild(int Index)
{
    if (Index == 0)
        return Child.get();
    HVAssert(false);
    return nullptr;
}

TwoChildEXENode::TwoChildEXENode()
{
    EXENode* Children[2];
    // The group comes back in push order, so the node pushed first becomes Child0.
    EXENodeStack.PopGroup(Children, 2);
    Child0 = Children[0];
    Child1 = Children[1];
}

TwoChildEXENode::~TwoChildEXENode()
{
    delete Child0;
    delete Child1;
}

HVTextStreamFormatter& TwoChildEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Two Children";
}

EXENode* TwoChildEXENode::GetChild(int Index)
{
    if (Index == 0)
        return Child0;
    if (Index == 1)
        return Child1;
    HVAssert(false);
    return nullptr;
}

ThreeChildEXENode::ThreeChildEXENode()
{
    EXENode* Children[3];
    EXENodeStack.PopGroup(Children, 3);
    Child0 = Children[0];
    Child1 = Children[1];
    Child2 = Children[2];
}

ThreeChildEXENode::~ThreeChildEXENode()
{
    delete Child0;
    delete Child1;
    delete Child2;
}

EXENode* ThreeChildEXENode::GetChild(int Index)
{
    switch (Index)
    {
    case 0: return Child0;
    case 1: return Child1;
    case 2: return Child2;
    default: HVAssert(false); return nullptr;
    }
}

MultichildEXENode::MultichildEXENode(int N) : NumChildren(N)
{
    // PopGroup can throw, and the destructor does not run for a node whose constructor failed, so
    // a local owner holds the array until the pop has succeeded.
    std::unique_ptr<EXENode*[]> Popped(new EXENode*[N > 0 ? N : 1]());
    EXENodeStack.PopGroup(Popped.get(), N);
    Children = Popped.release();
}

MultichildEXENode::~MultichildEXENode()
{
    for (int Index = 0; Index < NumChildren; ++Index)
        delete Children[Index];
    delete[] Children;
}

EXENode* MultichildEXENode::GetChild(int Index)
{
    HVAssert(Index < GetNumChildren());
    HVAssertText(Index >= 0 and Index < NumChildren, "Index >= 0 and Index < N");
    return Index >= 0 and Index < NumChildren ? Children[Index] : nullptr;
}

void MultichildEXENode::Execute()
{
    for (int Index = 0; Index < NumChildren; ++Index)
        Children[Index]->Execute();
}

// ---- The node stack ------------------------------------------------------------------------------------------

EXENodeStackType::EXENodeStackType() : Entries(new EXENode*[CapacityIncrement]), Capacity(CapacityIncrement) {}

EXENodeStackType::~EXENodeStackType()
{
    DeleteAll();
    delete[] Entries;
}

EXENode* EXENodeStackType::Push(EXENode* Node)
{
    // Grows by a fixed step: with 100 entries in 100 places, the next push copies them to an array
    // of 200. References handed out by GetFromTop or GetChildOfTopGroup dangle after that.
    if (NumEntries == Capacity)
    {
        EXENode** Grown = new EXENode*[Capacity + CapacityIncrement];
        for (long Index = 0; Index < NumEntries; ++Index)
            Grown[Index] = Entries[Index];
        delete[] Entries;
        Entries = Grown;
        Capacity += CapacityIncrement;
    }
    Entries[NumEntries++] = Node;
    return Node;
}

EXENode* EXENodeStackType::Pop()
{
    EXENode* Top;
    PopGroup(&Top, 1);
    return Top;
}

void EXENodeStackType::PopGroup(EXENode** Group, long Count)
{
    // Tested before anything is popped, so Group stays untouched on failure. DeleteAll also takes
    // the nodes of enclosing scopes, so an EXENodeStackScope can later find the height below its
    // mark.
    if (Count > NumEntries)
    {
        DeleteAll();
        TAMRaiseCompilerError(45, TAMNoLine, TAMNoColumn);
    }
    // Filled from the back: with 5 entries and Count 2, Group[1] gets entry 4 and Group[0] entry
    // 3, leaving 3 entries.
    for (long Index = Count - 1; Index >= 0; --Index)
        Group[Index] = Entries[--NumEntries];
}

void EXENodeStackType::SwapTopTwo()
{
    HVAssertText(NumEntries > 1, "n > 1");
    if (NumEntries > 1)
        std::swap(Entries[NumEntries - 1], Entries[NumEntries - 2]);
}

long EXENodeStackType::GetNumAboveMark(long Mark) const
{
    HVAssertText(NumEntries >= Mark, "n >= Mark");
    return NumEntries - Mark;
}

long EXENodeStackType::DeleteToMark(long TargetMark)
{
    HVAssert(TargetMark <= GetMark());
    // Null placeholders may be among the entries, since deleting null does nothing. The second
    // test stops a negative mark at the empty stack.
    while (NumEntries > TargetMark and NumEntries > 0)
        delete Entries[--NumEntries];
    return NumEntries;
}

void EXENodeStackType::DeleteAll()
{
    DeleteToMark(0);
}

EXENode*& EXENodeStackType::GetFromTop(long IndexFromTop)
{
    HVAssertText(IndexFromTop < NumEntries, "IndexFromTop < n");
    return Entries[NumEntries - 1 - IndexFromTop];
}

EXENode*& EXENodeStackType::GetChildOfTopGroup(long NumChildren, long ChildIndex)
{
    HVAssert(ChildIndex < NumChildren);
    HVAssertText(NumChildren <= NumEntries, "NumChildren <= n");
    // With 7 entries and a group of 3, child 0 is entry 4 and child 2 is the top, entry 6.
    return Entries[NumEntries - NumChildren + ChildIndex];
}

void EXENodeStackType::MoveChildToTop(long NumChildren, long ChildIndex)
{
    EXENode*& Place = GetChildOfTopGroup(NumChildren, ChildIndex);
    EXENode* Child = Place;
    // Must come before the push, which may replace the array that Place refers into. The null
    // keeps the node from having two owners on the stack.
    Place = nullptr;
    Push(Child);
}

void EXENodeStackType::PopIntoChild(long NumChildren, long ChildIndex)
{
    EXENode* Node = Pop();
    // The former pointer in this place is overwritten without a delete, so the place should be one
    // that MoveChildToTop left null.
    GetChildOfTopGroup(NumChildren, ChildIndex) = Node;
}

EXENodeStackType& TAMGetEXENodeStack()
{
    // Built on first use; its destructor deletes nodes still on it at program exit.
    static EXENodeStackType Stack;
    return Stack;
}

HVQuickUniformDistributionRandomGenerator& TAMGetRandomGenerator()
{
    static HVQuickUniformDistributionRandomGenerator Generator(1);
    return Generator;
}

void TAMSortPairsByKey(double* Keys, double* Values, int Count)
{
    // Each pass carries the largest remaining key to the end: keys 3, 1, 2 become 1, 3, 2 and then
    // 1, 2, 3. All Count passes run even when the order is already right, so the cost grows with
    // the square of Count.
    for (int Pass = 0; Pass < Count; ++Pass)
        for (int j = 1; j < Count; ++j)
            if (Keys[j - 1] > Keys[j])
            {
                std::swap(Keys[j - 1], Keys[j]);
                std::swap(Values[j - 1], Values[j]);
            }
}
