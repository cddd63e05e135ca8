// The expression nodes with two operands: the logical operators and and or (three-valued inside
// evaluateifpossible), the comparisons and the arithmetic operators. Child 0 is the left operand, child 1 the
// right one. Each compiles both operands, decides the common or result type under the language's typing rules
// (Integer to Float promotion, physical units, date and time arithmetic, string concatenation), converts the
// operands and pushes the node that computes the result.
#pragma once

#include "language/compiler/TAM_ASTNode.h"

class BinOpASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "BinOp"; }
};

class AndASTNode : public BinOpASTNode
{
public:
    HVString GetNodeName() const override { return "And"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class OrASTNode : public BinOpASTNode
{
public:
    HVString GetNodeName() const override { return "Or"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// The base of the six comparisons: both operands converted to a common type, which must allow the comparison.
class CompareBinOpASTNode : public BinOpASTNode
{
public:
    HVString GetNodeName() const override { return "Compare Bin Op"; }
    void GenerateCode(TAMCompileContext& Context) override;

protected:
    // <, >, <= and >= need an ordering; = and <> need equality only.
    virtual bool IsOrdering() const { return true; }
    // Pushes the comparison node of the common type.
    virtual void GenerateTypeComparison(const TAMType& CommonType) const = 0;
};

class EQASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "="; }

protected:
    bool IsOrdering() const override { return false; }
    void GenerateTypeComparison(const TAMType& CommonType) const override { CommonType.GenerateEQ(); }
};

class NEASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "<>"; }

protected:
    bool IsOrdering() const override { return false; }
    void GenerateTypeComparison(const TAMType& CommonType) const override { CommonType.GenerateNE(); }
};

class LTASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "<"; }

protected:
    void GenerateTypeComparison(const TAMType& CommonType) const override { CommonType.GenerateLT(); }
};

class GTASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return ">"; }

protected:
    void GenerateTypeComparison(const TAMType& CommonType) const override { CommonType.GenerateGT(); }
};

class LEASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "<="; }

protected:
    void GenerateTypeComparison(const TAMType& CommonType) const override { CommonType.GenerateLE(); }
};

class GEASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return ">="; }

protected:
    void GenerateTypeComparison(const TAMType& CommonType) const override { CommonType.GenerateGE(); }
};

// The base of the seven arithmetic operators.
class MathBinOpASTNode : public BinOpASTNode
{
public:
    HVString GetNodeName() const override { return "MathBinOp"; }

protected:
    // An operand that is a float with a dimensionless unit becomes a plain Float (scaled by the unit), child 0
    // first; + and - use it.
    void ConvertDimensionlessChildrenToFloat();
    // Integer operands become Floats, child 0 first; *, / and ^ use it.
    void PromoteIntegerOperands();
    // Converts child 0 to a float type of child 1 when child 0 is an Integer, else child 1 to child 0's type
    // (error 47 when it does not convert); the common type that results.
    TAMType ConvertToCommonType();
};

// +: numbers, floats with units of one dimension, string concatenation, and a date plus a duration.
class AddASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "+"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// -: numbers, floats with units of one dimension, and the difference of two times or two dates.
class SubASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "-"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class MultASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "*"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// /: always a float division.
class DivASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "/"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// div and mod: Integer operands only.
class IntegerDivisionASTNode : public MathBinOpASTNode
{
public:
    void GenerateCode(TAMCompileContext& Context) override;

protected:
    // Pushes the run-time node over the two operands.
    virtual void PushOperationNode() const = 0;
};

class IDivASTNode : public IntegerDivisionASTNode
{
public:
    HVString GetNodeName() const override { return "div"; }

protected:
    void PushOperationNode() const override;
};

class ModASTNode : public IntegerDivisionASTNode
{
public:
    HVString GetNodeName() const override { return "mod"; }

protected:
    void PushOperationNode() const override;
};

// ^: a float power; a base with units takes a constant Integer exponent, which multiplies the unit's powers.
class PowerASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "^"; }
    void GenerateCode(TAMCompileContext& Context) override;
};
