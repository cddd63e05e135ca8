// The expression operators: member access, the one-operand operators and numeric functions, min and max, the
// two-operand logical, comparison and arithmetic operators, and the list separators the grammar builds lists
// with. Child 0 is the (left) operand, child 1 the right one.
#pragma once

#include "language/compiler/TAM_LeafASTNodes.h"

// Object.Member: child 0 the object expression, child 1 the member call (a CallProcASTNode).
class PeriodASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "."; }
};

// ---- One operand ----------------------------------------------------------------------------------------------

class NotASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Not"; }
};

class UnaryMinusASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Negate"; }
};

class SqrASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Sqr"; }
};

class SqrtASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Sqrt"; }
};

class CubeRootASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "CubeRoot"; }
};

class RoundASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Round"; }
};

class TruncASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Trunc"; }
};

class FloorASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Floor"; }
};

class CeilingASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Ceiling"; }
};

class AbsASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Abs"; }
};

class PredASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Pred"; }
};

class SuccASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Succ"; }
};

// min and max: child 0 is the argument list.
class MinOrMaxASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Min or Max"; }
};

class MinASTNode : public MinOrMaxASTNode
{
public:
    HVString GetNodeName() const override { return "Min"; }
};

class MaxASTNode : public MinOrMaxASTNode
{
public:
    HVString GetNodeName() const override { return "Max"; }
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

// ---- Two operands -----------------------------------------------------------------------------------------------

class BinOpASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "BinOp"; }
};

class AndASTNode : public BinOpASTNode
{
public:
    HVString GetNodeName() const override { return "And"; }
};

class OrASTNode : public BinOpASTNode
{
public:
    HVString GetNodeName() const override { return "Or"; }
};

// The base of the six comparisons.
class CompareBinOpASTNode : public BinOpASTNode
{
public:
    HVString GetNodeName() const override { return "Compare Bin Op"; }
};

class EQASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "="; }
};

class NEASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "<>"; }
};

class LTASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "<"; }
};

class GTASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return ">"; }
};

class LEASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "<="; }
};

class GEASTNode : public CompareBinOpASTNode
{
public:
    HVString GetNodeName() const override { return ">="; }
};

// The base of the seven arithmetic operators.
class MathBinOpASTNode : public BinOpASTNode
{
public:
    HVString GetNodeName() const override { return "MathBinOp"; }
};

class AddASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "+"; }
};

class SubASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "-"; }
};

class MultASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "*"; }
};

class DivASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "/"; }
};

class IDivASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "div"; }
};

class ModASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "mod"; }
};

class PowerASTNode : public MathBinOpASTNode
{
public:
    HVString GetNodeName() const override { return "^"; }
};
