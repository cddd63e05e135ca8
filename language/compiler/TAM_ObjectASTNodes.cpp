/*
 * Turns the syntax-tree nodes for object, slot, conversion, condition and exception constructs
 * into executable nodes on the shared EXENodeStack. The usual path is to have the operand push its
 * code, check its type, record the result type in Type and push the construct's own node above it.
 * A class name or unit is evaluated at compile time and pushes no code. An operand's type is read
 * only after its code has been generated. The slot and exception statements also open scopes in
 * the symbol table, and a scope must stay open until the code that looks names up in it has been
 * generated.
 */
#include "language/compiler/TAM_ObjectASTNodes.h"

#include "language/compiler/TAM_SubroutineCall.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/compiler/TAM_YAC.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_ExceptionNodes.h"
#include "language/runtime/TAM_FloatWithUnitsType.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_ObjectNodes.h"
#include "language/runtime/TAM_PhysicalUnits.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_TextStreamFormatter.h"

// ---- New and the slot statements -------------------------------------------------------------------------------

void NewASTNode::GenerateCode(TAMCompileContext& Context)
{
    ASTNode* ClassName = GetChild(0);
    // The class name yields a type, not code, so nothing lies on the stack for it. Type is set
    // before the check because GetType reads it back.
    Type = ClassName->EvaluateType(Context);
    if (!GetType().IsClassType())
        TAMRaiseCompilerError(74, ClassName->GetLine(), ClassName->GetColumn(), GetType().GetName());
    EXENodeStack.Push(new NewTAMObjectInstanceEXENode(Type));
    ReserveResultSpace(Context, Type, Line, Column);
}

namespace
{
// The slot member that a slot statement names, looked up in the scope of the statement at its position; error 86
// when the name is no slot member.
SlotClassMemberInfo* LookupSlotMember(TAMCompileContext& Context, InternalASTNode& Statement, TAMType& SlotType)
{
    IdentifierInfo* Info =
        Context.Symbols.LookupIdentifier(Statement.GetChild(0)->GetText(), Statement.GetLine(), Statement.GetColumn());
    if (Info->GetDecCategory() != decSlotMember)
        TAMRaiseCompilerError(86, Statement.GetLine(), Statement.GetColumn());
    // The category alone does not give the slot's description: it is reached through the class
    // member that the identifier stands for. A failed cast at either step leaves Slot null and
    // ends in the same error 86 as a name of another category.
    auto* MemberInfo = dynamic_cast<ClassMemberIdInfo*>(Info);
    HVAssertText(MemberInfo, "CMII");
    auto* Slot = MemberInfo ? dynamic_cast<SlotClassMemberInfo*>(MemberInfo->GetClassMemberInfo()) : nullptr;
    HVAssertText(Slot, "SCMI");
    if (!Slot)
        TAMRaiseCompilerError(86, Statement.GetLine(), Statement.GetColumn());
    // Written only on success; SetSlot converts its value to this type, while the reset statements
    // ignore it.
    SlotType = Info->GetTAMType();
    return Slot;
}

// ClearSlot and ResetSlot: the node over the current instance.
template <class SlotNode>
void GenerateSlotReset(TAMCompileContext& Context, InternalASTNode& Statement)
{
    // Checked before a scope is opened or a name looked up, so a statement outside a declaration
    // gets this error whatever name it uses.
    if (!Context.ParentDec)
        TAMRaiseCompilerError(135, Statement.GetLine(), Statement.GetColumn());
    Context.Symbols.EnterStatementScope();
    TAMType SlotType;
    SlotClassMemberInfo* Slot = LookupSlotMember(Context, Statement, SlotType);
    GenerateLoadOfSelf(Context, 0, 0);
    EXENodeStack.Push(new SlotNode(Slot));
    Context.Symbols.LeaveScope();
}
}

void SetSlotASTNode::GenerateCode(TAMCompileContext& Context)
{
    if (!Context.ParentDec)
        TAMRaiseCompilerError(85, Line, Column);
    SymbolTable& Symbols = Context.Symbols;
    Symbols.EnterStatementScope();
    TAMType SlotType;
    SlotClassMemberInfo* Slot = LookupSlotMember(Context, *this, SlotType);
    // The conversion finds the value as the second of two nodes: an empty place stands for the slot name.
    EXENodeStack.Push(nullptr);
    // The stack runs: null; null, value; after the conversion null, converted value; after the
    // swap converted value, null; after the pop converted value. The current instance then goes on
    // top, and SetSlotEXENode is pushed over value and instance in that order.
    GenerateChildCode(Context, 1);
    // The undefined value has type Void and its node throws instead of yielding a value, so there
    // is nothing to convert to the slot's type.
    if (!dynamic_cast<QuestionMarkASTNode*>(GetChild(1)))
        ConvertChild(1, SlotType, false);
    // The empty place is now under the value and can be removed only from the top. It holds null,
    // so the popped result needs no delete.
    EXENodeStack.SwapTopTwo();
    EXENodeStack.Pop();
    GenerateLoadOfSelf(Context, 0, 0);
    EXENodeStack.Push(new SetSlotEXENode(Slot));
    Symbols.LeaveScope();
}

void ClearSlotASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateSlotReset<ClearSlotEXENode>(Context, *this);
}

void ResetSlotASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateSlotReset<ResetSlotEXENode>(Context, *this);
}

// ---- The undefined value and isdefined ---------------------------------------------------------------------------

// The wording is the node's own, kept as the tree dumps have always shown it.
void QuestionMarkASTNode::PrintName(HVTextStreamFormatter& F) const { F << "Throw undefined expection"; }

void QuestionMarkASTNode::GenerateCode(TAMCompileContext&)
{
    EXENodeStack.Push(new ThrowUndefinedEXENode);
    Type = VoidTAMType;
}

void IsDefinedASTNode::GenerateCode(TAMCompileContext& Context)
{
    // The operand may have any type here: its type is neither checked nor used, and the result is
    // Boolean.
    GenerateChildCode(Context, 0);
    Type = BooleanTAMType;
    EXENodeStack.Push(new IsDefinedEXENode);
}

// ---- Copying, linking, testing and casting instances -------------------------------------------------------------

namespace
{
// Error 125 at the operand when its value is no object.
void CheckInstanceOperand(const ASTNode& Operand)
{
    if (!Operand.GetType().IsClassType())
        TAMRaiseCompilerError(125, Operand.GetLine(), Operand.GetColumn());
}
}

void CopyInstanceASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateChildCode(Context, 0);
    CheckInstanceOperand(*GetChild(0));
    Type = GetChild(0)->GetType();
    EXENodeStack.Push(new CopyInstanceEXENode);
    ReserveResultSpace(Context, Type, Line, Column);
}

void LinkInstanceASTNode::GenerateCode(TAMCompileContext& Context)
{
    // The operand's own node serves as the result. Unlike copyinstance, this pushes no further
    // node and reserves no result space; it only checks that the value is an object and passes its
    // type on.
    GenerateChildCode(Context, 0);
    CheckInstanceOperand(*GetChild(0));
    Type = GetChild(0)->GetType();
}

void TypeofASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateChildCode(Context, 0);
    const TAMType Operand = GetChild(0)->GetType();
    const TAMType Target = GetChild(1)->EvaluateType(Context);
    if (!Operand.IsClassType() or !Target.IsClassType())
        TAMRaiseCompilerError(79, Line, Column);
    Type = BooleanTAMType;
    // Three cases, with class B derived from class A. An operand of type B tested against A is
    // known to be true now. An operand of type A tested against B depends on the instance, so a
    // run-time test is pushed. If neither class is a type of the other, the test could not succeed
    // and error 81 is raised.
    if (Operand.IsTypeOf(Target))
    {
        // Always true: the operand need not run.
        delete EXENodeStack.Pop();
        // Takes the place of the deleted operand node, so the stack still holds one node for this
        // expression.
        EXENodeStack.Push(new BooleanConstantEXENode(1));
    }
    else if (Target.IsTypeOf(Operand))
        EXENodeStack.Push(new TestTypeEXENode(Target.GetClassInfo()));
    else
        TAMRaiseCompilerError(81, Line, Column, Operand.GetName(), Target.GetName());
}

void CastASTNode::GenerateCode(TAMCompileContext& Context)
{
    const TAMType Target = GetChild(0)->EvaluateType(Context);
    GenerateChildCode(Context, 1);
    const TAMType Operand = GetChild(1)->GetType();
    if (!Operand.IsClassType() or !Target.IsClassType())
        TAMRaiseCompilerError(80, Line, Column);
    Type = Target;
    // A cast towards a base class needs no run-time work: the operand's node stays as it is and
    // only the static type, already set to Target, changes.
    if (Operand.IsTypeOf(Target))
        return;
    if (!Target.IsTypeOf(Operand))
        TAMRaiseCompilerError(82, Line, Column, Target.GetName(), Operand.GetName());
    // Reached only when the target is the more derived class, so whether the instance fits is
    // known only at run time.
    EXENodeStack.Push(new ConfirmTypeEXENode(Target.GetClassInfo()));
}

// ---- Conversions to a number and to text -------------------------------------------------------------------------

void ToFloatASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateChildCode(Context, 0);
    const TAMType Source = GetChild(0)->GetType();
    if (!Source.IsFloatWithUnitsType())
        TAMRaiseCompilerError(121, GetChild(0)->GetLine(), GetChild(0)->GetColumn());
    ASTNode* UnitNode = GetChild(1);
    PhysicalUnit Unit;
    UnitNode->EvaluateUnits(Unit);
    // The unit is wrapped in a type so that the ordinary unit conversion can do the work. With a
    // value of 1500 m and the unit km, the conversion gives 1.5, which then counts as a plain
    // float. When source and target types are equal, no conversion is generated.
    const FloatWithUnitsTAMType Target(Unit);
    // One conversion for every target, a dimensionless one too: the number is then the value in that unit, and
    // the float-with-units value is that number already.
    if (!(Source == Target) and !Source.GenerateConversion(Target, 1))
        TAMRaiseCompilerError(47, UnitNode->GetLine(), UnitNode->GetColumn(), Source.GetName(), Target.GetName());
    Type = FloatTAMType;
}

void ToStringASTNode::GenerateCode(TAMCompileContext& Context)
{
    const int TempOffset = AllocateTemporary(Context, StringTAMType, Line, Column);
    // The single child is an argument list; flattening makes each argument a child of this node.
    // Only then does the child count give the number of arguments, with child 0 the value and
    // child 1 the optional format.
    FlattenList(0);
    const int NumArguments = GetNumChildren();
    if (NumArguments < 1 or NumArguments > 2)
        TAMRaiseCompilerError(134, Line, Column);
    HVString Format;
    if (NumArguments == 2)
    {
        // The format is a constant of the source, never compiled.
        ASTNode* FormatNode = GetChild(1);
        const int Kind = FormatNode->GetKind();
        if (Kind != akIntegerConstant and Kind != akStringConstant)
            TAMRaiseCompilerError(134, FormatNode->GetLine(), FormatNode->GetColumn());
        Format = YaccParser::GetFormatText(FormatNode);
    }
    GenerateChildCode(Context, 0);
    const TAMType Operand = GetChild(0)->GetType();
    try
    {
        // The check knows the type but not the place in the source, so the handler adds the
        // operand's position and rethrows the same exception object.
        Operand.CheckFormattedIO();
    }
    catch (TAMCompilerErrorException& E)
    {
        E.SetLocation(GetChild(0)->GetLine(), GetChild(0)->GetColumn());
        throw;
    }
    Type = StringTAMType;
    EXENodeStack.Push(new ToStringEXENode(Operand, Format, TempOffset));
}

// ---- Three-valued conditions -------------------------------------------------------------------------------------

void EvaluateIfPossibleASTNode::GenerateCode(TAMCompileContext& Context)
{
    const bool Outer = Context.InsideEvaluateIfPossible;
    Context.InsideEvaluateIfPossible = true;
    {
        // The guard puts the outer mode back when the block is left, also when compiling the
        // condition raises an error. The mode has to be on while the child generates its code,
        // since the operators inside are compiled then.
        const auto Restore = HVOnScopeExit([&Context, Outer] { Context.InsideEvaluateIfPossible = Outer; });
        GenerateChildCode(Context, 0);
        CheckChildBoolean(0);
    }
    Type = BooleanTAMType;
}

// ---- Exceptions --------------------------------------------------------------------------------------------------

void ThrowASTNode::GenerateCode(TAMCompileContext& Context)
{
    Context.Symbols.EnterStatementScope();
    GenerateChildCode(Context, 0);
    const TAMType Thrown = GetChild(0)->GetType();
    if (!Thrown.IsClassType())
        TAMRaiseCompilerError(124, Line, Column, Thrown.GetName());
    EXENodeStack.Push(new ThrowUsedDefinedExceptionEXENode);
    Context.Symbols.LeaveScope();
}

void TryASTNode::GenerateCode(TAMCompileContext& Context)
{
    ASTNode* ClassName = GetChild(1);
    const TAMType Caught = ClassName->EvaluateType(Context);
    if (!Caught.IsClassType())
        TAMRaiseCompilerError(124, ClassName->GetLine(), ClassName->GetColumn(), ClassName->GetText());
    TAMClassInfo* CaughtClass = Caught.GetClassInfo();

    SymbolTable& Symbols = Context.Symbols;
    Symbols.EnterStatementScope();
    // The protected block and the handler get separate block scopes, so names declared in the
    // first are gone in the second, and the catch variable is visible in the handler only.
    Symbols.EnterBlockScope();
    GenerateChildCode(Context, 0);
    Symbols.LeaveScope();

    Symbols.EnterBlockScope();
    // Stays at this value when the catch clause names no variable, which tells the catch node that
    // there is no slot to fill.
    long VariableOffset = CatchEXENode::NoVariable;
    if (ASTNode* Variable = GetChild(2))
    {
        // The catch node itself fills the slot and lets it go: no prologue node manages it.
        const TAMGenericPointer Slot = Symbols.AllocateLocalStorage(Caught.GetSize());
        // The variable must be entered before the handler's code is generated, or the handler
        // could not find it by name.
        Symbols.AddIdentifier(Variable->GetText(), new LocalVarIdInfo(Caught, Slot), Variable->GetLine(),
                              Variable->GetColumn());
        VariableOffset = Slot.GetOffset();
    }
    GenerateChildCode(Context, 3);
    Symbols.LeaveScope();
    // Pushed after the code of both blocks, the protected block's below the handler's.
    EXENodeStack.Push(new CatchEXENode(CaughtClass, VariableOffset));
    Symbols.LeaveScope();
}
