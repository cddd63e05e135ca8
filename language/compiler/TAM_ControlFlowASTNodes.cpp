/*
 * Compiles the statements that steer control into run-time nodes on EXENodeStack. Each statement
 * generates the code of its parts in the order in which its run-time node takes them, checks their
 * types as they become known, and pushes that node last. Scopes are opened and left in strict
 * pairs around the parts, which decides what names a condition, bound or body can see. A case
 * statement has no node of its own: its selections push tests and blocks through GenerateCaseTest,
 * and these are folded into a chain of if nodes.
 */
#include "language/compiler/TAM_ControlFlowASTNodes.h"

#include "language/compiler/TAM_LeafASTNodes.h"
#include "language/compiler/TAM_ObjectASTNodes.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_CollectionNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "lib/core/HV_Debug.h"

namespace
{
// Compiles child Index as a block in a block scope of its own.
void GenerateBlockInScope(InternalASTNode& Node, TAMCompileContext& Context, int Index)
{
    Context.Symbols.EnterBlockScope();
    Node.GenerateChildCode(Context, Index);
    Context.Symbols.LeaveScope();
}

// The loop variable: a new local of Type named by child NameIndex, at that child's position.
long DeclareLoopVariable(InternalASTNode& Node, TAMCompileContext& Context, int NameIndex, const TAMType& Type)
{
    // The name child is used for its text and position only; its code is never generated, since
    // the variable does not exist until this call.
    const ASTNode* Name = Node.GetChild(NameIndex);
    return Context.Symbols.AddLocalVariable(Name->GetText(), Type, Name->GetLine(), Name->GetColumn());
}

// Whether exactly one of the two types is a float with units.
bool DifferInUnits(const TAMType& A, const TAMType& B)
{
    // Two different units pass this test; whether one converts to the other is left to the
    // conversion that follows it.
    return A.IsFloatWithUnitsType() != B.IsFloatWithUnitsType();
}
}

// ---- If and the loops --------------------------------------------------------------------------------------------

void IfASTNode::GenerateCode(TAMCompileContext& Context)
{
    // The statement scope spans the condition and both branches, while each branch has a block
    // scope of its own inside it.
    Context.Symbols.EnterStatementScope();
    GenerateChildCode(Context, 0);
    CheckChildBoolean(0);
    GenerateBlockInScope(*this, Context, 1);
    if (GetChild(2) != nullptr)
    {
        // The else block is the third operand on the stack, after condition and then block, so the
        // node that takes three is needed.
        GenerateBlockInScope(*this, Context, 2);
        EXENodeStack.Push(new IfElseEXENode);
    }
    else
        EXENodeStack.Push(new IfEXENode);
    Context.Symbols.LeaveScope();
}

void WhileASTNode::GenerateCode(TAMCompileContext& Context)
{
    Context.Symbols.EnterStatementScope();
    GenerateChildCode(Context, 0);
    CheckChildBoolean(0);
    GenerateBlockInScope(*this, Context, 1);
    EXENodeStack.Push(new WhileEXENode);
    Context.Symbols.LeaveScope();
}

void RepeatASTNode::GenerateCode(TAMCompileContext& Context)
{
    Context.Symbols.EnterStatementScope();
    // The block's scope is left before the condition is compiled, so the condition is resolved
    // outside the body's scope.
    GenerateBlockInScope(*this, Context, 0);
    GenerateChildCode(Context, 1);
    CheckChildBoolean(1);
    EXENodeStack.Push(new RepeatEXENode);
    Context.Symbols.LeaveScope();
}

void ForASTNode::GenerateCode(TAMCompileContext& Context)
{
    SymbolTable& Symbols = Context.Symbols;
    Symbols.EnterStatementScope();
    // This extra block scope holds the loop variable and ends with the loop; the body gets another
    // one inside it.
    Symbols.EnterBlockScope();
    // The bounds are compiled before the loop variable exists: a name in them is one from outside the loop.
    GenerateChildCode(Context, 1);
    // Child 2 stands between the bounds and only tells the direction, so it is not compiled; its
    // class is looked at when the node is made.
    GenerateChildCode(Context, 3);
    CheckChildInteger(1);
    CheckChildInteger(3);
    const long Offset = DeclareLoopVariable(*this, Context, 0, IntegerTAMType);
    GenerateBlockInScope(*this, Context, 4);
    EXENodeStack.Push(new ForEXENode(Offset, dynamic_cast<ToASTNode*>(GetChild(2)) != nullptr));
    Symbols.LeaveScope();
    Symbols.LeaveScope();
}

void ForEachASTNode::GenerateCode(TAMCompileContext& Context)
{
    SymbolTable& Symbols = Context.Symbols;
    Symbols.EnterStatementScope();
    Symbols.EnterBlockScope();
    // The list is compiled before the loop variable is declared, both because the variable's type
    // is the list's element type and so that a name in the list means one from outside the loop.
    GenerateChildCode(Context, 1);
    const TAMType ListType = GetChild(1)->GetType();
    if (!ListType.IsListType())
        TAMRaiseCompilerError(88, Line, Column, ListType.GetName());
    const long Offset = DeclareLoopVariable(*this, Context, 0, ListType.GetFirstTemplateParameter());
    const bool HasCondition = GetChild(2) != nullptr;
    if (HasCondition)
    {
        // Compiled after the declaration, so that the condition can test the current element.
        GenerateChildCode(Context, 2);
        CheckChildBoolean(2);
    }
    GenerateBlockInScope(*this, Context, 3);
    // The first argument counts the operands on the stack: list and body make 2, a condition
    // between them makes 3.
    EXENodeStack.Push(new ForEachEXENode(HasCondition ? 3 : 2, Offset));
    Symbols.LeaveScope();
    Symbols.LeaveScope();
}

// ---- Case ------------------------------------------------------------------------------------------------------

void CaseASTNode::GenerateCode(TAMCompileContext& Context)
{
    SymbolTable& Symbols = Context.Symbols;
    Symbols.EnterStatementScope();
    // Remembers the height of the stack before the selector, to tell later how many nodes the
    // selector took and to remove them if it is read in place.
    const long SelectorMark = EXENodeStack.GetMark();
    GenerateChildCode(Context, 0);
    const TAMType SelectorType = GetChild(0)->GetType();
    // Both abilities are required whatever the selections contain: single choices test for
    // equality, ranges use <= and >=.
    if (!SelectorType.CanBeEquated() or !SelectorType.CanBeOrdered())
        TAMRaiseCompilerError(57, GetChild(0)->GetLine(), GetChild(0)->GetColumn(), SelectorType.GetName());

    // Flattening must precede the count. Afterwards child 0 is the selector, the selections
    // follow, and the last child is the else block or null; 5 children mean 3 selections.
    FlattenList(1);
    const int NumSelections = GetNumChildren() - 2;
    // A selector that is a local variable, tested against literals only, is read where it is: no test can change
    // it. Any other selector is evaluated once, into a slot of the frame that every test reads.
    const auto* SelectorVariable = dynamic_cast<const IdentifierASTNode*>(GetChild(0));
    // The selector must have compiled to a single node that loads a local; with more nodes above
    // the mark, reading the variable's address would not be the same thing.
    bool ReadInPlace = SelectorVariable and SelectorVariable->GetLoadedLocal()
                       and EXENodeStack.GetNumAboveMark(SelectorMark) == 1;
    for (int i = 1; i <= NumSelections and ReadInPlace; ++i)
    {
        auto* Selection = dynamic_cast<CaseSelectionASTNode*>(GetChild(i));
        ReadInPlace = Selection and Selection->TestsOnlyLiterals();
    }
    TAMGenericPointer SelectorAddress;
    if (ReadInPlace)
    {
        // The load already generated is dropped, since every test loads the selector again from
        // its address.
        EXENodeStack.DeleteToMark(SelectorMark);
        SelectorAddress = SelectorVariable->GetLoadedAddress();
    }
    else
    {
        const TAMGenericPointer Slot = Symbols.AllocateLocalStorage(SelectorType.GetSize());
        SelectorAddress = TAMGenericPointer::MakeFrameRelative(Slot.GetOffset(), 0);
        // Only some types need a node that looks after the temporary; for the others
        // CreateTemporaryNode gives null and the slot is used as it is.
        if (PrefixEXENode* Temporary = SelectorType.CreateTemporaryNode(Slot.GetOffset()))
            Symbols.AddPrefixNode(Temporary, Line, Column);
        // The assignment wants the address below the value, but the selector's value is already on
        // the stack. The address is therefore pushed after it and the two are swapped.
        SelectorType.GenerateLoadAddress(SelectorAddress);
        EXENodeStack.SwapTopTwo();
        SelectorType.GenerateAssign();
    }

    // Each selection's test holds the rest of the chain in its else part, so the chain nests where it runs.
    if (NumSelections > TAMMaxSyntaxTreeDepth)
        TAMRaiseCompilerError(4, Line, Column);
    // Each turn leaves two nodes, a test and its block, so three selections give t1 b1 t2 b2 t3 b3
    // from the bottom up.
    for (int i = 1; i <= NumSelections; ++i)
    {
        HVAssertText(dynamic_cast<CaseSelectionASTNode*>(GetChild(i)), "CSN");
        const ASTWalkLevel Level(Context.CodeGenerationDepth, *GetChild(i));
        GetChild(i)->GenerateCaseTest(Context, SelectorType, SelectorAddress);
    }
    // The chain of tests from the last selection backwards: each selection's else part is the rest.
    if (GetChild(NumSelections + 1) != nullptr)
    {
        GenerateBlockInScope(*this, Context, NumSelections + 1);
        EXENodeStack.Push(new IfElseEXENode);
    }
    else
        EXENodeStack.Push(new IfEXENode);
    // Each node takes a test, its block and the chain built so far. With three selections the node
    // above has consumed t3 and b3, and two turns follow: the first takes t2 and b2, the second t1
    // and b1.
    for (int i = 1; i < NumSelections; ++i)
        EXENodeStack.Push(new IfElseEXENode);
    // Joins the assignment to the slot with the chain into one statement. A selector read in place
    // left no assignment, so there is nothing to join.
    if (!ReadInPlace)
        EXENodeStack.Push(new TwoChildEXENode);
    Symbols.LeaveScope();
}

// Tells whether no test of this selection can run code that changes the selector. A single choice
// or bound that is not a literal makes it false, and the selector is then copied.
bool CaseSelectionASTNode::TestsOnlyLiterals()
{
    // GenerateCaseTest flattens the same list again, so flattening has to leave a list that is
    // already flat unchanged.
    FlattenList(0);
    auto IsLiteral = [](const ASTNode* Value) {
        return Value == nullptr or Value->GetKind() == akIntegerConstant or Value->GetKind() == akFloatConstant
               or Value->GetKind() == akStringConstant;
    };
    // The last child is the selection's block, not a choice. The null that IsLiteral accepts is
    // the missing bound of an open range.
    for (int i = 0; i < GetNumChildren() - 1; ++i)
    {
        ASTNode* Choice = GetChild(i);
        if (dynamic_cast<CaseChoiceASTNode*>(Choice) == nullptr and dynamic_cast<CaseRangeASTNode*>(Choice) == nullptr)
            return false;
        for (int Bound = 0; Bound < Choice->GetNumChildren(); ++Bound)
            if (!IsLiteral(Choice->GetChild(Bound)))
                return false;
    }
    return true;
}

void CaseSelectionASTNode::GenerateCaseTest(TAMCompileContext& Context, const TAMType& SelectorType,
                                            const TAMGenericPointer& SelectorAddress)
{
    // Leaves exactly two nodes for the chain in CaseASTNode: one test, whatever the number of
    // choices, and the block above it.
    FlattenList(0);
    const int NumChoices = GetNumChildren() - 1;
    // The tests are joined by nested ors.
    if (NumChoices > TAMMaxSyntaxTreeDepth)
    {
        // The first choice over the limit, counted from 0, so that the error points at it and not
        // at the start of the selection.
        const ASTNode* Beyond = GetChild(TAMMaxSyntaxTreeDepth);
        TAMRaiseCompilerError(4, Beyond->GetLine(), Beyond->GetColumn());
    }
    for (int i = 0; i < NumChoices; ++i)
    {
        HVAssertText(dynamic_cast<CaseChoiceASTNode*>(GetChild(i)) or dynamic_cast<CaseRangeASTNode*>(GetChild(i)),
                     "CaseChoice or CaseRange");
        const ASTWalkLevel Level(Context.CodeGenerationDepth, *GetChild(i));
        GetChild(i)->GenerateCaseTest(Context, SelectorType, SelectorAddress);
    }
    // t1 or (t2 or t3): the Or nodes take their operands from the top.
    for (int i = 1; i < NumChoices; ++i)
        EXENodeStack.Push(new OrEXENode);
    // The block comes after the joined tests because the if node expects it above its condition.
    GenerateBlockInScope(*this, Context, NumChoices);
}

void CaseChoiceASTNode::GenerateCaseTest(TAMCompileContext& Context, const TAMType& SelectorType,
                                         const TAMGenericPointer& SelectorAddress)
{
    // The selector goes below the value, so that the value is on top when it is converted to the
    // selector's type.
    SelectorType.GenerateLoad(SelectorAddress);
    GenerateChildCode(Context, 0);
    const TAMType ValueType = GetChild(0)->GetType();
    if (DifferInUnits(ValueType, SelectorType))
        TAMRaiseCompilerError(24, Line, Column, ValueType.GetName(), SelectorType.GetName());
    ConvertChild(0, SelectorType, false);
    SelectorType.GenerateEQ();
}

void CaseRangeASTNode::GenerateCaseTest(TAMCompileContext& Context, const TAMType& SelectorType,
                                        const TAMGenericPointer& SelectorAddress)
{
    HVAssertText(GetChild(0) or GetChild(1), "GetChild (0) or GetChild (1)");
    if (GetChild(0) == nullptr or GetChild(1) == nullptr)
    {
        // An open range needs one test only, that of the bound it has.
        GenerateBoundTest(Context, SelectorType, SelectorAddress, GetChild(0) ? 0 : 1);
        return;
    }
    // Both bounds: the high test first, then the low one, joined by And.
    GenerateBoundTest(Context, SelectorType, SelectorAddress, 1);
    GenerateBoundTest(Context, SelectorType, SelectorAddress, 0);
    // For 3..7 and a selector of 5 the tests are 7 >= 5 and 3 <= 5, both true; a selector of 9
    // fails the first.
    EXENodeStack.Push(new AndEXENode);
}

void CaseRangeASTNode::GenerateBoundTest(TAMCompileContext& Context, const TAMType& SelectorType,
                                         const TAMGenericPointer& SelectorAddress, int BoundIndex)
{
    // Here the bound goes below the selector, the reverse of a single choice. The comparisons
    // therefore read from the bound's side: low <= selector and high >= selector.
    GenerateChildCode(Context, BoundIndex);
    const ASTNode* Bound = GetChild(BoundIndex);
    const TAMType BoundType = Bound->GetType();
    if (DifferInUnits(BoundType, SelectorType))
        TAMRaiseCompilerError(24, Line, Column, BoundType.GetName(), SelectorType.GetName());
    // The conversion works on the bound while it is on top of the stack, so it has to come before
    // the selector is loaded. A bound that already has the selector's type needs none.
    if (!(BoundType == SelectorType) and !BoundType.GenerateConversion(SelectorType, 0))
        TAMRaiseCompilerError(47, Bound->GetLine(), Bound->GetColumn(), BoundType.GetName(),
                              SelectorType.GetName());
    SelectorType.GenerateLoad(SelectorAddress);
    if (BoundIndex == 0)
        SelectorType.GenerateLE();
    else
        SelectorType.GenerateGE();
}

// ---- Return ----------------------------------------------------------------------------------------------------

void ReturnASTNode::GenerateCode(TAMCompileContext& Context)
{
    SymbolTable& Symbols = Context.Symbols;
    if (!Symbols.IsInSubprogram())
        TAMRaiseCompilerError(58, Line, Column);
    const TAMType ResultType = Symbols.GetResultType();
    ASTNode* Value = GetChild(0);
    if (Value != nullptr)
    {
        if (ResultType == VoidTAMType)
            TAMRaiseCompilerError(59, Line, Column);
        // Tested before the result's address is loaded: this value is neither converted to the
        // result type nor assigned, and no return node follows it.
        if (dynamic_cast<QuestionMarkASTNode*>(Value))
        {
            // The undefined value leaves the routine by its own exception.
            GenerateChildCode(Context, 0);
            return;
        }
        Symbols.EnterStatementScope();
        // The address goes first and the value above it, the order GenerateAssign takes them in.
        ResultType.GenerateLoadAddress(Symbols.GetResultAddress());
        GenerateChildCode(Context, 0);
        ConvertChild(0, ResultType, false);
        ResultType.GenerateAssign();
        Symbols.LeaveScope();
    }
    else if (!(ResultType == VoidTAMType))
        TAMRaiseCompilerError(60, Line, Column);
    // At the end of the routine control leaves by itself, so the assignment alone is enough and a
    // return without a value pushes nothing.
    if (IsLastStatement)
        return;
    // With a value, the return node goes on top of the assignment just generated, so the result is
    // stored before the routine is left; without one it stands alone.
    if (Value != nullptr)
        EXENodeStack.Push(new ReturnAfterEXENode);
    else
        EXENodeStack.Push(new ThrowReturnEXENode);
}
