// The control-flow statement nodes: if with elseif and else, while, repeat, for, foreach, case with its
// selections, choices and ranges, and return. The run-time nodes do the looping; these nodes decide the scopes,
// the loop variables, the test chain of a case statement and when a return needs to unwind.
#pragma once

#include "language/compiler/TAM_LeafASTNodes.h"

// if: child 0 the condition, 1 the then-block, 2 the else part or null (an elseif is a nested IfASTNode).
class IfASTNode : public ThreeChildASTNode
{
public:
    HVString GetNodeName() const override { return "If"; }
    void GenerateCode(TAMCompileContext& Context) override;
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
    void GenerateCode(TAMCompileContext& Context) override;
};

// repeat: child 0 the body, 1 the until-condition.
class RepeatASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Repeat"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// for: 0 the loop variable's name, 1 start, 2 the direction keyword (ToASTNode or DowntoASTNode), 3 end,
// 4 the body.
class ForASTNode : public FiveChildASTNode
{
public:
    HVString GetNodeName() const override { return "For"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// foreach: 0 the loop variable's name, 1 the list, 2 the such-that condition or null, 3 the body.
class ForEachASTNode : public FourChildASTNode
{
public:
    HVString GetNodeName() const override { return "ForEach"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// case: 0 the selector, 1 the chain of selections, 2 the else block or null.
class CaseASTNode : public ThreeChildASTNode
{
public:
    HVString GetNodeName() const override { return "Case"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// in Labels: Block - child 0 the chain of choices, 1 the block.
class CaseSelectionASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Case Selection"; }
    void GenerateCaseTest(TAMCompileContext& Context, const TAMType& SelectorType,
                          const TAMGenericPointer& SelectorAddress) override;
    // Whether every value and bound it tests is a literal, so that its tests run no code of the program.
    bool TestsOnlyLiterals();
};

// A single value: child 0.
class CaseChoiceASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Case Choice"; }
    void GenerateCaseTest(TAMCompileContext& Context, const TAMType& SelectorType,
                          const TAMGenericPointer& SelectorAddress) override;
};

// Low .. High, either bound possibly null (not both).
class CaseRangeASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Case Range"; }
    void GenerateCaseTest(TAMCompileContext& Context, const TAMType& SelectorType,
                          const TAMGenericPointer& SelectorAddress) override;

private:
    // The test of the bound in child BoundIndex alone: bound <= selector for the low bound (0), bound >=
    // selector for the high bound (1).
    void GenerateBoundTest(TAMCompileContext& Context, const TAMType& SelectorType,
                           const TAMGenericPointer& SelectorAddress, int BoundIndex);
};

// return: child 0 the value, the undefined value ?, or null.
class ReturnASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Return"; }
    void GenerateCode(TAMCompileContext& Context) override;

    // Set by a routine's body when this return is its last statement that is not empty.
    bool IsLastStatement = false;
};
