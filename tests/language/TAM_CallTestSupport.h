// Helpers of the tests of calls, blocks and prefixes: routines built by hand on the node stack the way the
// compiler builds them (prefix chains around a body), and statements that run test code inside TAM code.
#pragma once

#include "language/runtime/TAM_PrefixNodes.h"
#include "tests/language/TAM_TestSupport.h"

#include <functional>
#include <memory>

// A pointer cell (link word, backing pointer): frame offsets of such cells follow the pointer size.
constexpr long Cell = TAMPointerCellSize;

// Makes the node on top of the node stack the child of Prefix and pushes Prefix in its place, as a scope does
// when it closes.
inline EXENode* Wrap(PrefixEXENode* Prefix)
{
    Prefix->SetChild(std::unique_ptr<EXENode>(EXENodeStack.Pop()));
    return EXENodeStack.Push(Prefix);
}

// Makes the node on top of the node stack the body of a routine with FrameSize bytes of frame (the link word
// included) and returns the routine's code.
inline EXETree Routine(long FrameSize)
{
    Wrap(new EnterSubprogramEXENode(FrameSize));
    return EXETree(EXENodeStack.Pop());
}

// A statement that runs test code where it stands in the tree.
class ActionEXENode : public EXENode
{
public:
    explicit ActionEXENode(std::function<void()> anAction) : Action(std::move(anAction)) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << "Test action"; }
    void Execute() override { Action(); }

private:
    std::function<void()> Action;
};

inline EXENode* Do(std::function<void()> Action)
{
    return EXENodeStack.Push(new ActionEXENode(std::move(Action)));
}
