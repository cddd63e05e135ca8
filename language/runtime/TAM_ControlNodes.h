// Control nodes: statement sequences, the three loops, the return signal, the raising of the undefined value and
// of fixed errors, the test whether an expression is defined, and the conversion of a value to text.
//
// Sequences and loops catch nothing: an error or the undefined value in a bound, a condition or a statement ends
// the loop with that exception, and a return inside a loop ends the routine.
#pragma once

#include "language/runtime/TAM_BlockNodes.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "language/runtime/TAM_Type.h"

class TAMDeclaration;

class SequenceEXENode : public MultichildEXENode
{
public:
    explicit SequenceEXENode(int N) : MultichildEXENode(N) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    // Stops after a child that returns.
    void Execute() override;
};

// Children Start, End, Body. Both bounds are evaluated once, Start first. Before each iteration the counter is
// stored as an Integer at BP + VarOffset; assignments to the loop variable in the body do not change the
// iteration.
class ForEXENode : public ThreeChildEXENode
{
public:
    ForEXENode(long aVarOffset, bool anUpward) : VarOffset(aVarOffset), Upward(anUpward), Body(Child2) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long VarOffset;
    bool Upward;
    const TAMStatementChild Body;
};

// Children Condition, Body: runs Body while Condition leaves true.
class WhileEXENode : public TwoChildEXENode
{
public:
    WhileEXENode() : Condition(Child0), Body(Child1) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    const TAMCondition Condition;
    const TAMStatementChild Body;
};

// Children Body, Condition: runs Body, then stops when Condition leaves true.
class RepeatEXENode : public TwoChildEXENode
{
public:
    RepeatEXENode() : Condition(Child1), Body(Child0) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    const TAMCondition Condition;
    const TAMStatementChild Body;
};

// The return statement, after it has stored the result: ends the running routine (TAMReturnPending).
class ThrowReturnEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// A return statement with a value that is not its routine's last statement: the child stores the result, then the
// running routine ends as through ThrowReturnEXENode, one node less to run. The store of an Integer or Float result
// runs in this node's own native frame.
class ReturnAfterEXENode final : public OneChildEXENode
{
public:
    ReturnAfterEXENode()
        : IntegerResult(dynamic_cast<IntegerAssignEXENode*>(Child.get())),
          FloatResult(dynamic_cast<FloatAssignEXENode*>(Child.get()))
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override
    {
        if (IntegerResult)
            IntegerResult->Store();
        else if (FloatResult)
            FloatResult->Store();
        else
            Child->Execute();
        TAMReturnPending = true;
    }

private:
    IntegerAssignEXENode* const IntegerResult;
    FloatAssignEXENode* const FloatResult;
};

// The undefined value "?": clears the record of stack frames and throws the undefined value.
class ThrowUndefinedEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
    bool ExecuteIfDefined() override;
};

// The code of a slot set to the undefined value, and the cached result of a slot whose evaluation yielded it:
// the record of stack frames names the slot's declaration (line 1) before the undefined value is thrown.
class ThrowUndefinedWithStackFrameRecordedEXENode : public ThrowUndefinedEXENode
{
public:
    explicit ThrowUndefinedWithStackFrameRecordedEXENode(TAMDeclaration* aDeclaration) : Declaration(aDeclaration) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
    bool ExecuteIfDefined() override;

private:
    TAMDeclaration* Declaration;
};

// Raises language error Code at (Line, Column) with the default arguments.
class GenerateCompilerErrorEXENode : public EXENode
{
public:
    GenerateCompilerErrorEXENode(long aCode, long aLine, long aColumn) : Code(aCode), Line(aLine), Column(aColumn) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long Code;
    long Line;
    long Column;
};

// Pushes true when the child yields a value (which is discarded), false when it throws the undefined value; the
// stack and frame pointers are then as before the child. Other exceptions pass on.
class IsDefinedEXENode : public OneChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// Formats the child's value (of ValueType) with the format text into the String temporary of the frame at
// BP + TempOffset and pushes that temporary.
class ToStringEXENode : public OneChildEXENode
{
public:
    ToStringEXENode(const TAMType& aValueType, const HVString& aFormat, long aTempOffset)
        : ValueType(aValueType), Format(aFormat), TempOffset(aTempOffset)
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    TAMType ValueType;
    HVString Format;
    long TempOffset;
};
