#include "language/compiler/TAM_ExpressionASTNodes.h"

#include "language/compiler/TAM_StatementASTNodes.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "lib/core/HV_Debug.h"

// ---- Member access ---------------------------------------------------------------------------------------------

void PeriodASTNode::GenerateCode(TAMCompileContext& Context)
{
    auto* Call = dynamic_cast<CallProcASTNode*>(GetChild(1));
    HVAssertText(Call, "false");
    if (!Call)
        return;
    // A member call used as a statement keeps the temporaries of the whole chain to itself.
    const bool IsStatement = Call->IsFunctionCall == 0;
    if (IsStatement)
        Context.Symbols.EnterStatementScope();
    GenerateChildCode(Context, 0);
    Call->MemberType = GetChild(0)->GetType();
    GenerateChildCode(Context, 1);
    Type = Call->GetType();
    if (IsStatement)
        Context.Symbols.LeaveScope();
}

// ---- One operand -----------------------------------------------------------------------------------------------

namespace
{
// Sqr, Sqrt and CubeRoot: a float function of a numeric operand, whose result is a Float, or for a float with
// units the unit that UnitOf gives. An Integer operand is made a Float first.
template <class FunctionNode>
TAMType GenerateFloatFunction(InternalASTNode& Node, TAMCompileContext& Context,
                              TAMType (*UnitOf)(const TAMType& Operand))
{
    Node.GenerateChildCode(Context, 0);
    Node.CheckChildNumeric(0);
    const TAMType Operand = Node.GetChild(0)->GetType();
    const TAMType Result =
        Operand.IsFloatWithUnitsType() ? Node.ComputeUnitType([&] { return UnitOf(Operand); }) : FloatTAMType;
    if (Operand.IsIntegerType())
        EXENodeStack.Push(new IntegerToFloatEXENode);
    EXENodeStack.Push(new FunctionNode);
    return Result;
}

// Round, Trunc, Floor and Ceiling: a Float, or a float with units in its own unit, to an Integer.
template <class RoundingNode>
TAMType GenerateRounding(InternalASTNode& Node, TAMCompileContext& Context)
{
    Node.GenerateChildCode(Context, 0);
    Node.CheckChildFloat(0);
    EXENodeStack.Push(new RoundingNode);
    return IntegerTAMType;
}

// Negate and Abs keep the operand's type and unit.
template <class IntegerNode, class FloatNode>
TAMType GenerateSignOperation(InternalASTNode& Node, TAMCompileContext& Context)
{
    Node.GenerateChildCode(Context, 0);
    Node.CheckChildNumeric(0);
    const TAMType Operand = Node.GetChild(0)->GetType();
    if (Operand.IsIntegerType())
        EXENodeStack.Push(new IntegerNode);
    else
        EXENodeStack.Push(new FloatNode);
    return Operand;
}

// Pred and Succ of an Integer or One Of value.
TAMType GenerateOrdinalStep(InternalASTNode& Node, TAMCompileContext& Context, void (TAMType::*Step)() const)
{
    Node.GenerateChildCode(Context, 0);
    const TAMType Operand = Node.GetChild(0)->GetType();
    if (!Operand.IsOrdinalType())
        TAMRaiseCompilerError(94, Node.GetLine(), Node.GetColumn());
    (Operand.*Step)();
    return Operand;
}
}

void NotASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateChildCode(Context, 0);
    CheckChildBoolean(0);
    Type = BooleanTAMType;
    EXENodeStack.Push(new NotEXENode);
}

void UnaryMinusASTNode::GenerateCode(TAMCompileContext& Context)
{
    Type = GenerateSignOperation<IntegerNegateEXENode, FloatNegateEXENode>(*this, Context);
}

void AbsASTNode::GenerateCode(TAMCompileContext& Context)
{
    Type = GenerateSignOperation<IntegerAbsEXENode, FloatAbsEXENode>(*this, Context);
}

void SqrASTNode::GenerateCode(TAMCompileContext& Context)
{
    Type = GenerateFloatFunction<FloatSqrEXENode>(*this, Context, [](const TAMType& T) { return T.GetPowerType(2); });
}

void SqrtASTNode::GenerateCode(TAMCompileContext& Context)
{
    Type = GenerateFloatFunction<FloatSqrtEXENode>(*this, Context,
                                                   [](const TAMType& T) { return T.GetSquareRootType(); });
}

void CubeRootASTNode::GenerateCode(TAMCompileContext& Context)
{
    Type = GenerateFloatFunction<FloatCubeRootEXENode>(*this, Context,
                                                       [](const TAMType& T) { return T.GetCubeRootType(); });
}

void RoundASTNode::GenerateCode(TAMCompileContext& Context) { Type = GenerateRounding<RoundEXENode>(*this, Context); }
void TruncASTNode::GenerateCode(TAMCompileContext& Context) { Type = GenerateRounding<TruncEXENode>(*this, Context); }
void FloorASTNode::GenerateCode(TAMCompileContext& Context) { Type = GenerateRounding<FloorEXENode>(*this, Context); }

void CeilingASTNode::GenerateCode(TAMCompileContext& Context)
{
    Type = GenerateRounding<CeilingEXENode>(*this, Context);
}

void PredASTNode::GenerateCode(TAMCompileContext& Context)
{
    Type = GenerateOrdinalStep(*this, Context, &TAMType::GeneratePred);
}

void SuccASTNode::GenerateCode(TAMCompileContext& Context)
{
    Type = GenerateOrdinalStep(*this, Context, &TAMType::GenerateSucc);
}

// ---- Min and max -----------------------------------------------------------------------------------------------

void MinOrMaxASTNode::GenerateCode(TAMCompileContext& Context)
{
    const long Mark = EXENodeStack.GetMark();
    FlattenList(0);
    const int N = GetNumChildren();
    GenerateChildrenCode(Context);
    if (N < 2)
        TAMRaiseCompilerError(61, Line, Column, GetFunctionName());

    // An Integer first argument is widened to Float when a Float follows; nothing else is widened.
    TAMType Common = GetChild(0)->GetType();
    for (int i = 1; i < N and Common == IntegerTAMType; ++i)
        if (GetChild(i)->GetType() == FloatTAMType)
            Common = FloatTAMType;
    for (int i = 0; i < N; ++i)
        ConvertChild(i, Common, false);
    Type = Common;
    if (!Common.CanBeOrdered())
        TAMRaiseCompilerError(26, Line, Column, Common.GetName(), GetFunctionName());

    // Each reduction compares copies of the top two values and keeps one of them.
    const int Size = Common.GetSize();
    for (int i = 1; i < N; ++i)
    {
        EXENodeStack.Push(new DuplicateTopOfStackEXENode(2 * Size));
        EXENodeStack.Push(new NoOpEXENode);
        GenerateKeepUpperTest(Common);
        EXENodeStack.Push(new BooleanSelectStackItemEXENode(Size));
    }
    EXENodeStack.Push(new SequenceEXENode(static_cast<int>(EXENodeStack.GetNumAboveMark(Mark))));
}
