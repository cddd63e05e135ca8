// Statement sequences and the three loops. None of them catches anything: an error or the undefined value in a
// bound, a condition or a statement ends the loop with that exception.
#pragma once

#include "language/runtime/TAM_EXENode.h"

class SequenceEXENode : public MultichildEXENode
{
public:
    explicit SequenceEXENode(int N) : MultichildEXENode(N) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
};

// Children Start, End, Body. Both bounds are evaluated once, Start first. Before each iteration the counter is
// stored as an Integer at BP + VarOffset; assignments to the loop variable in the body do not change the
// iteration.
class ForEXENode : public ThreeChildEXENode
{
public:
    ForEXENode(long aVarOffset, bool anUpward) : VarOffset(aVarOffset), Upward(anUpward) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long VarOffset;
    bool Upward;
};

// Children Condition, Body: runs Body while Condition leaves true.
class WhileEXENode : public TwoChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// Children Body, Condition: runs Body, then stops when Condition leaves true.
class RepeatEXENode : public TwoChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};
