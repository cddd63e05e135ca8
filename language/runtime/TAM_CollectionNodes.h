// The nodes of the ForEach statement and of the collection members Add and Delete. A collection value travels on
// the value stack as a pointer to its collection backing object (a list); the element operations pop and push
// values of the element type and leave their size and copying to the element type.
#pragma once

#include "language/runtime/TAM_EXENode.h"

// Children: the collection, the optional Boolean condition, the body. Each element in turn is copied into the loop
// variable at BP + LoopVariableOffset and the body runs (only when the condition leaves true). The walk goes over
// the collection as it was when the loop started: Add and Delete in the body change the variable, not the walk.
class ForEachEXENode : public MultichildEXENode
{
public:
    // NumChildren is 2 (no condition) or 3.
    ForEachEXENode(int NumChildren, long aLoopVariableOffset)
        : MultichildEXENode(NumChildren), LoopVariableOffset(aLoopVariableOffset)
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long LoopVariableOffset;
};

// Children: the element, the collection. Appends the element at the end; duplicates are kept.
class CollectionAddEXENode : public TwoChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// Children: the element, the collection. Removes the first equal element; error 92 when there is none.
class CollectionDeleteEXENode : public TwoChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};
