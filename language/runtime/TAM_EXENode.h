// Code nodes: compiled TAM code is a tree of nodes executed by walking it. Each node's Execute runs its children
// and works on the value stack. The compiler builds trees bottom-up on the global node stack EXENodeStack: it
// pushes finished nodes, and each node's constructor pops its own children, the last child first.
#pragma once

#include <memory>
#include <utility>

class HVTextStreamFormatter;
class HVQuickUniformDistributionRandomGenerator;
class BackingTAMObjectClass;
class TAMFramePrefixEXENode;

class EXENode
{
public:
    EXENode() = default;
    EXENode(const EXENode&) = delete;
    EXENode& operator=(const EXENode&) = delete;
    virtual ~EXENode() = default;

    // A one-line description of this node alone, without line end.
    virtual HVTextStreamFormatter& Dump(HVTextStreamFormatter& F);
    virtual int GetNumChildren();
    virtual EXENode* GetChild(int Index);
    virtual void Execute();
    // This node when it is the prologue of a frame, which a call then runs in its own native frame; else null.
    virtual TAMFramePrefixEXENode* GetFramePrefix() { return nullptr; }
    // Execute for isdefined: true when the value is defined. Nodes that know their value is undefined without
    // running the code that throws it answer false without a throw (a throw and its unwinding cost far more than
    // the test); any other undefined value is still thrown, and isdefined catches it.
    virtual bool ExecuteIfDefined();
    // The value this node holds as a constant of its own, which may refer to objects; else null. The instance
    // collector asks every node of the values slots cache.
    virtual const BackingTAMObjectClass* GetHeldBacking() const { return nullptr; }
};

// Does nothing.
class NoOpEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override {}
};

// The abstract bases own their children and delete them in child order (a null child is skipped).
class OneChildEXENode : public EXENode
{
public:
    // Pops the child.
    OneChildEXENode();
    int GetNumChildren() override { return 1; }
    EXENode* GetChild(int Index) override;
    void Execute() override { Child->Execute(); }

protected:
    // Takes the given child, which may be null, instead of popping one.
    explicit OneChildEXENode(std::unique_ptr<EXENode> aChild) : Child(std::move(aChild)) {}

    std::unique_ptr<EXENode> Child;
};

// Also used as it is, where the compiler runs two pieces of code in order (a case statement's selector and tests).
class TwoChildEXENode : public EXENode
{
public:
    // Pops Child1, then Child0.
    TwoChildEXENode();
    ~TwoChildEXENode() override;
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    int GetNumChildren() override { return 2; }
    EXENode* GetChild(int Index) override;
    void Execute() override
    {
        Child0->Execute();
        Child1->Execute();
    }

protected:
    EXENode* Child0;
    EXENode* Child1;
};

class ThreeChildEXENode : public EXENode
{
public:
    // Pops Child2, Child1, then Child0.
    ThreeChildEXENode();
    ~ThreeChildEXENode() override;
    int GetNumChildren() override { return 3; }
    EXENode* GetChild(int Index) override;
    void Execute() override
    {
        Child0->Execute();
        Child1->Execute();
        Child2->Execute();
    }

protected:
    EXENode* Child0;
    EXENode* Child1;
    EXENode* Child2;
};

class MultichildEXENode : public EXENode
{
public:
    // Pops N children, the last first.
    explicit MultichildEXENode(int N);
    ~MultichildEXENode() override;
    int GetNumChildren() override { return NumChildren; }
    // Asserts "Index < GetNumChildren()".
    EXENode* GetChild(int Index) override;
    void Execute() override;

protected:
    int NumChildren;
    EXENode** Children;
};

// The prologue of a scope (frame, temporaries) with the rest of the scope as its child. Built without a child:
// the scope links its prefix nodes into a chain when it closes.
class PrefixEXENode : public OneChildEXENode
{
public:
    PrefixEXENode() : OneChildEXENode(nullptr) {}
    // Takes the scope's code, or the prefix added before this one.
    virtual void SetChild(std::unique_ptr<EXENode> aChild) { Child = std::move(aChild); }
};

// The global node stack on which code is built.
class EXENodeStackType
{
public:
    EXENodeStackType();
    ~EXENodeStackType();
    EXENodeStackType(const EXENodeStackType&) = delete;
    EXENodeStackType& operator=(const EXENodeStackType&) = delete;

    // A null node is allowed as a placeholder. Returns the node.
    EXENode* Push(EXENode* Node);
    // Raises language error 45 "EXE node stack underflow." when the stack is empty.
    EXENode* Pop();
    // Pops the top Count entries into Group, the deepest first. When fewer are there, the node they were for
    // cannot be built: they are deleted, all of them, and the error of Pop is raised.
    void PopGroup(EXENode** Group, long Count);
    void SwapTopTwo();
    long GetMark() const { return NumEntries; }
    long GetNumAboveMark(long Mark) const;
    // Pops and deletes nodes down to the mark; returns the new count.
    long DeleteToMark(long TargetMark);
    void DeleteAll();
    // IndexFromTop 0 is the top.
    EXENode*& GetFromTop(long IndexFromTop);
    // The top NumChildren entries are the children of a node about to be built.
    EXENode*& GetChildOfTopGroup(long NumChildren, long ChildIndex);
    // Takes a child of the top group out of its place (leaving null) and pushes it.
    void MoveChildToTop(long NumChildren, long ChildIndex);
    // Pops the top entry into a place of the top group (counted after the pop).
    void PopIntoChild(long NumChildren, long ChildIndex);
    long GetCapacity() const { return Capacity; }

private:
    static constexpr long CapacityIncrement = 100;
    EXENode** Entries;
    long NumEntries = 0;
    long Capacity;
};

EXENodeStackType& TAMGetEXENodeStack();
#define EXENodeStack (TAMGetEXENodeStack())

// Code built on the node stack within a scope: whatever is still above the stack's height at the scope's start
// when the scope ends (what a failure half-way left there) is deleted.
class EXENodeStackScope
{
public:
    EXENodeStackScope() : Mark(EXENodeStack.GetMark()) {}
    ~EXENodeStackScope()
    {
        if (EXENodeStack.GetMark() > Mark)
            EXENodeStack.DeleteToMark(Mark);
    }
    EXENodeStackScope(const EXENodeStackScope&) = delete;
    EXENodeStackScope& operator=(const EXENodeStackScope&) = delete;

    long GetMark() const { return Mark; }

private:
    const long Mark;
};

// The generator of the Random, RandomSeed and Randomize built-ins, seeded with 1.
HVQuickUniformDistributionRandomGenerator& TAMGetRandomGenerator();

// Sorts the two parallel arrays ascending by key with neighbour exchanges; equal keys keep their order.
void TAMSortPairsByKey(double* Keys, double* Values, int Count);
