/*
 * Turns two-operand expressions into run-time nodes on EXENodeStack. The operands' code is
 * generated first, which leaves their nodes on the stack and makes their types known; then the
 * types are checked, ConvertChild brings the operands to what the operator needs, and the
 * operator's own node is pushed on top. Type is set on the way, because an enclosing expression
 * reads it through GetType. A conversion changes what TypeOf reports, so the order of tests and
 * conversions matters throughout.
 */
#include "language/compiler/TAM_BinaryOperatorASTNodes.h"

#include "language/compiler/TAM_LeafASTNodes.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_ArithmeticNodes.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_FloatWithUnitsType.h"
#include "language/runtime/TAM_LogicNodes.h"

namespace
{
// Meaningful only once the child's code has been generated. Callers that need a type beyond a
// ConvertChild keep a copy of it, not this reference.
const TAMType& TypeOf(InternalASTNode& Node, int Index)
{
    return Node.GetChild(Index)->GetType();
}

// Exactly one of the two operands satisfies Test.
bool ExactlyOne(InternalASTNode& Node, bool (TAMType::*Test)() const)
{
    return (TypeOf(Node, 0).*Test)() != (TypeOf(Node, 1).*Test)();
}

// False when both operands or neither have the type: two Dates pass the test in a subtraction, a
// Date and a Time do not.
bool ExactlyOneIs(InternalASTNode& Node, const TAMType& Type)
{
    return (TypeOf(Node, 0) == Type) != (TypeOf(Node, 1) == Type);
}

// Error 50 "Cannot perform $1 on types $2 and $3." with the operands' types.
[[noreturn]] void RaiseCannotPerform(InternalASTNode& Node, const char* Operation)
{
    TAMRaiseCompilerError(50, Node.GetLine(), Node.GetColumn(), Operation, TypeOf(Node, 0).GetName(),
                          TypeOf(Node, 1).GetName());
}

// Both operands of and and or: Booleans; inside evaluateifpossible the three-valued node is pushed.
template <class PlainNode, class ThreeValuedNode>
void GenerateLogicalOperation(InternalASTNode& Node, TAMCompileContext& Context)
{
    // The operands come first because the Boolean check reads the types that generating their code
    // gives them.
    Node.GenerateChildrenCode(Context);
    Node.CheckChildrenBoolean();
    Node.SetType(BooleanTAMType);
    if (Context.InsideEvaluateIfPossible)
        EXENodeStack.Push(new ThreeValuedNode);
    else
        EXENodeStack.Push(new PlainNode);
}

// The sum or difference of two numbers of the common type, Integer or float.
template <class IntegerNode, class FloatNode>
void PushNumericOperation(InternalASTNode& Node, const TAMType& Common, const char* Operation)
{
    // Operands can share a type that has no sum or difference, such as Boolean; they get past the
    // conversion and end in error 50 here.
    if (Common.IsIntegerType())
        EXENodeStack.Push(new IntegerNode);
    else if (Common.IsFloatType())
        EXENodeStack.Push(new FloatNode);
    else
        RaiseCannotPerform(Node, Operation);
}
}

void AndASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateLogicalOperation<AndEXENode, EvaluateIfPossibleAndEXENode>(*this, Context);
}

void OrASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateLogicalOperation<OrEXENode, EvaluateIfPossibleOrEXENode>(*this, Context);
}

void CompareBinOpASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateChildrenCode(Context);
    // Tested before any conversion, so a bare number never takes on a unit by itself: a length
    // compared with a plain 3 ends in error 24.
    if (ExactlyOne(*this, &TAMType::IsFloatWithUnitsType))
        TAMRaiseCompilerError(24, Line, Column, TypeOf(*this, 0).GetName(), TypeOf(*this, 1).GetName());
    // An Integer meets a float as a float, and a string constant a One Of value as its index.
    const TAMType Left = TypeOf(*this, 0);
    const TAMType Right = TypeOf(*this, 1);
    // The left type wins except in these two cases. For 1 < 2.5 child 0 becomes a Float, since the
    // else branch would ask for 2.5 as an Integer; 2.5 < 1 converts child 1 there.
    if ((Left.IsIntegerType() and Right.IsFloatType()) or (Left.IsStringType() and Right.IsOneOfType()))
        ConvertChild(0, Right, false);
    else
        ConvertChild(1, Left, false);
    // Read again because child 0 may just have been converted; both operands now have this type.
    const TAMType Common = TypeOf(*this, 0);
    if (IsOrdering() and !Common.CanBeOrdered())
        TAMRaiseCompilerError(26, Line, Column, Common.GetName(), GetNodeName());
    if (!IsOrdering() and !Common.CanBeEquated())
        TAMRaiseCompilerError(25, Line, Column, Common.GetName(), GetNodeName());
    Type = BooleanTAMType;
    GenerateTypeComparison(Common);
}

// ---- Arithmetic ------------------------------------------------------------------------------------------------

void MathBinOpASTNode::ConvertDimensionlessChildrenToFloat()
{
    // Runs before the callers' tests for mixed units, so that a ratio of two lengths can be added
    // to a plain number.
    for (int i = 0; i < 2; ++i)
        if (TypeOf(*this, i).IsDimensionless())
            ConvertChild(i, FloatTAMType, false);
}

void MathBinOpASTNode::PromoteIntegerOperands()
{
    for (int i = 0; i < 2; ++i)
        if (TypeOf(*this, i).IsIntegerType())
            ConvertChild(i, FloatTAMType, false);
}

TAMType MathBinOpASTNode::ConvertToCommonType()
{
    // Copies, because the conversion below changes a child's type. Of two floats with units the
    // left one decides: kilometres plus metres gives kilometres.
    const TAMType Left = TypeOf(*this, 0);
    const TAMType Right = TypeOf(*this, 1);
    if (Left.IsIntegerType() and Right.IsFloatType())
        ConvertChild(0, Right, false);
    else
        ConvertChild(1, Left, false);
    return TypeOf(*this, 0);
}

void AddASTNode::GenerateCode(TAMCompileContext& Context)
{
    // The left operand is compiled alone, because a String must be stored in its temporary while
    // its node is still on top of the stack. Only a String on the left selects concatenation; the
    // right operand is then converted to String.
    GenerateChildCode(Context, 0);
    if (TypeOf(*this, 0) == StringTAMType)
    {
        // The concatenation appends to the left operand's backing object: a copy of its own.
        StoreBackingInTemporary(Context, StringTAMType, Line, Column);
        GenerateChildCode(Context, 1);
        ConvertChild(1, StringTAMType, false);
        EXENodeStack.Push(new StringAddEXENode);
        Type = StringTAMType;
        return;
    }
    GenerateChildCode(Context, 1);
    ConvertDimensionlessChildrenToFloat();
    // This case must precede the test for mixed units, which would reject a Date plus a duration
    // because only the duration has units. The Date has to be the left operand.
    if (TypeOf(*this, 0) == DateTAMType)
    {
        ConvertChild(1, FloatWithUnitsTAMType(HVString("days")), false);
        EXENodeStack.Push(new DateAddEXENode);
        Type = DateTAMType;
        return;
    }
    if (ExactlyOne(*this, &TAMType::IsFloatWithUnitsType))
        RaiseCannotPerform(*this, "addition");
    Type = ConvertToCommonType();
    PushNumericOperation<IntegerAddEXENode, FloatAddEXENode>(*this, Type, "addition");
}

void SubASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateChildrenCode(Context);
    ConvertDimensionlessChildrenToFloat();
    // Unlike addition, a Date or Time is accepted only with its own kind, so a Date minus a
    // duration is an error.
    if (ExactlyOne(*this, &TAMType::IsFloatWithUnitsType) or ExactlyOneIs(*this, TimeTAMType) or
        ExactlyOneIs(*this, DateTAMType))
        RaiseCannotPerform(*this, "subtraction");
    const TAMType Common = ConvertToCommonType();
    if (Common == TimeTAMType)
    {
        // The difference of two points in time is a duration, so the result type is a float with
        // units and not the operands' type.
        Type = FloatWithUnitsTAMType(HVString("second"));
        EXENodeStack.Push(new TimeSubEXENode);
    }
    else if (Common == DateTAMType)
    {
        Type = FloatWithUnitsTAMType(HVString("day"));
        EXENodeStack.Push(new DateSubEXENode);
    }
    else
    {
        Type = Common;
        PushNumericOperation<IntegerSubEXENode, FloatSubEXENode>(*this, Common, "subtraction");
    }
}

void MultASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateChildrenCode(Context);
    CheckChildrenNumeric();
    // Two Integers stay Integers and multiply as such. Once one operand is a float the other is
    // promoted first, so that the product type is computed from two floats.
    if (TypeOf(*this, 0).IsFloatType() or TypeOf(*this, 1).IsFloatType())
        PromoteIntegerOperands();
    Type = ComputeUnitType([this] { return TypeOf(*this, 0).GetProductType(TypeOf(*this, 1)); });
    if (GetType().IsIntegerType())
        EXENodeStack.Push(new IntegerMultEXENode);
    else
        EXENodeStack.Push(new FloatMultEXENode);
}

void DivASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateChildrenCode(Context);
    CheckChildrenNumeric();
    // Promotion is unconditional, so 7 / 2 divides 7.0 by 2.0 and gives 3.5.
    PromoteIntegerOperands();
    Type = ComputeUnitType([this] { return TypeOf(*this, 0).GetQuotientType(TypeOf(*this, 1)); });
    EXENodeStack.Push(new FloatDivEXENode);
}

void IntegerDivisionASTNode::GenerateCode(TAMCompileContext& Context)
{
    // Shared by div and mod, which differ only in the node pushed at the end. Float operands are
    // rejected, not converted.
    GenerateChildrenCode(Context);
    CheckChildrenInteger();
    Type = IntegerTAMType;
    PushOperationNode();
}

void IDivASTNode::PushOperationNode() const { EXENodeStack.Push(new IntegerDivEXENode); }
void ModASTNode::PushOperationNode() const { EXENodeStack.Push(new ModEXENode); }

void PowerASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateChildrenCode(Context);
    CheckChildrenNumeric();
    // Both types are taken before the promotion at the end, which would make an Integer exponent
    // indistinguishable from a Float one.
    const TAMType Base = TypeOf(*this, 0);
    const TAMType Exponent = TypeOf(*this, 1);
    if (Exponent.IsFloatWithUnitsType())
        TAMRaiseCompilerError(51, Line, Column);
    if (!Base.IsFloatWithUnitsType())
        Type = FloatTAMType;
    else
    {
        // The unit's powers are multiplied by the exponent, which must therefore be known now.
        if (!Exponent.IsIntegerType())
            TAMRaiseCompilerError(52, Line, Column);
        const auto* Constant = dynamic_cast<const IntegerConstantASTNode*>(GetChild(1));
        if (!Constant)
            TAMRaiseCompilerError(53, Line, Column);
        const int32_t N = Constant->GetValue();
        Type = ComputeUnitType([&Base, N] {
            // An exponent beyond the range of a unit's powers drives every power that is not zero out of it.
            if (N < -128 or N > 127)
                TAMRaiseCompilerError(127, TAMNoLine, TAMNoColumn, "Overflow: physical unit power");
            // The range test above must come first: the cast to signed char would turn 300 into
            // 44. With exponent 3, an area's length power of 2 becomes 6.
            return Base.GetPowerType(static_cast<signed char>(N));
        });
    }
    // The run-time node works on floats only, so 2 ^ 3 is computed as 2.0 ^ 3.0 and has type
    // Float.
    PromoteIntegerOperands();
    EXENodeStack.Push(new FloatPowerEXENode);
}
