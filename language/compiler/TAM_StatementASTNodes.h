// The statement nodes: blocks, begin ... end, assignment, calls, write and writeln, and the control-flow
// statements if, while, repeat, for, foreach, case and return.
#pragma once

#include "language/compiler/TAM_LeafASTNodes.h"

// A statement list; the body of every routine and of every nested statement list.
class BlockASTNode : public OneChildASTNode
{
public:
    explicit BlockASTNode(ASTNode* Statements) { SetChild(0, Statements); }
    HVString GetNodeName() const override { return "Block"; }

    // Set by a routine declaration on the block that forms its body.
    bool IsSubprogramBody = false;
};

// begin ... end: child 0 the block.
class BeginASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Begin"; }
};

// Target := Value: child 0 the target, child 1 the value.
class AssignASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Assign"; }
};

// A call: child 0 the routine's name, child 1 the argument list or null.
class CallProcASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "CallProc"; }

    // 1 when the call's value is used by an expression, 0 for a procedure-call statement.
    int IsFunctionCall = 1;
    // The type of the object a member is called on; Void for a call that is not a member call.
    TAMType MemberType = VoidTAMType;
};

// write (Items): child 0 the item list, or null.
class WriteASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Write"; }
};

class WritelnASTNode : public WriteASTNode
{
public:
    HVString GetNodeName() const override { return "Writeln"; }
};

// A write item with a formatting code: child 0 the item expression.
class WriteFormatASTNode : public OneChildASTNode
{
public:
    explicit WriteFormatASTNode(const HVString& aFormat) : Format(aFormat) {}
    HVString GetNodeName() const override { return "Format = '" + Format + "'"; }
    const HVString& GetFormat() const { return Format; }

private:
    HVString Format;   // a format specification of the text formatter
};

// ---- Control flow -------------------------------------------------------------------------------------------

// if: child 0 the condition, 1 the then-block, 2 the else part or null (an elseif is a nested IfASTNode).
class IfASTNode : public ThreeChildASTNode
{
public:
    HVString GetNodeName() const override { return "If"; }
};

// The keyword elseif; the grammar replaces it by an IfASTNode, so it never reaches code generation.
class ElseIfASTNode : public ThreeChildASTNode
{
public:
    HVString GetNodeName() const override { return "ElseIf"; }
    void GenerateCode(TAMCompileContext&) override {}
};

// while: child 0 the condition, 1 the body.
class WhileASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "While"; }
};

// repeat: child 0 the body, 1 the until-condition.
class RepeatASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Repeat"; }
};

// for: 0 the loop variable's name, 1 start, 2 the direction keyword (ToASTNode or DowntoASTNode), 3 end,
// 4 the body.
class ForASTNode : public FiveChildASTNode
{
public:
    HVString GetNodeName() const override { return "For"; }
};

// foreach: 0 the loop variable's name, 1 the list, 2 the such-that condition or null, 3 the body.
class ForEachASTNode : public FourChildASTNode
{
public:
    HVString GetNodeName() const override { return "ForEach"; }
};

// case: 0 the selector, 1 the chain of selections, 2 the else block or null.
class CaseASTNode : public ThreeChildASTNode
{
public:
    HVString GetNodeName() const override { return "Case"; }
};

// in Labels: Block - child 0 the chain of choices, 1 the block.
class CaseSelectionASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Case Selection"; }
};

// A single value: child 0.
class CaseChoiceASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Case Choice"; }
};

// Low .. High, either bound possibly null (not both).
class CaseRangeASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Case Range"; }
};

// return: child 0 the value, the undefined value ?, or null.
class ReturnASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Return"; }

    // Set by a routine's body when this return is its last statement that is not empty.
    bool IsLastStatement = false;
};
