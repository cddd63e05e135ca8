// The expression nodes with one operand: member access, the one-operand operators and numeric functions, min and
// max over their argument list, and the list separators the grammar builds lists with. Each checks its operand's
// type, computes its result type (with the physical unit of a float with units) and pushes the node that computes
// the value.
#pragma once

#include "language/compiler/TAM_LeafASTNodes.h"

// Object.Member: child 0 the object expression, child 1 the member call (a CallProcASTNode), which looks the member
// up in the object's type.
class PeriodASTNode final : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "."; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// ---- One operand ----------------------------------------------------------------------------------------------

class NotASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Not"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class UnaryMinusASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Negate"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class SqrASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Sqr"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class SqrtASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Sqrt"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class CubeRootASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "CubeRoot"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class RoundASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Round"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class TruncASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Trunc"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class FloorASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Floor"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class CeilingASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Ceiling"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class AbsASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Abs"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class PredASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Pred"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class SuccASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Succ"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// min and max: child 0 is the argument list, of two or more values. The code leaves every value on the value
// stack and reduces the top two, n - 1 times, to the one kept.
class MinOrMaxASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Min or Max"; }
    void GenerateCode(TAMCompileContext& Context) override;

protected:
    // The function's name in error messages: "min" or "max".
    virtual HVString GetFunctionName() const = 0;
    // Pushes the comparison of two values of Type that is true when the upper one is kept.
    virtual void GenerateKeepUpperTest(const TAMType& ValueType) const = 0;
};

class MinASTNode : public MinOrMaxASTNode
{
public:
    HVString GetNodeName() const override { return "Min"; }

protected:
    HVString GetFunctionName() const override { return "min"; }
    void GenerateKeepUpperTest(const TAMType& ValueType) const override { ValueType.GenerateGT(); }
};

class MaxASTNode : public MinOrMaxASTNode
{
public:
    HVString GetNodeName() const override { return "Max"; }

protected:
    HVString GetFunctionName() const override { return "max"; }
    void GenerateKeepUpperTest(const TAMType& ValueType) const override { ValueType.GenerateLT(); }
};

// ---- Lists ------------------------------------------------------------------------------------------------------

// A list of A, B, C arrives as separator(separator(A, B), C); the owner flattens it before use.
class CommaASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return ","; }
    bool IsListSeparator() const override { return true; }
};

class SemicolonASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return ";"; }
    bool IsListSeparator() const override { return true; }
};

// One group of formal parameters: child 0 the names, child 1 their type.
class FormalParamASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Formal Param"; }
};
