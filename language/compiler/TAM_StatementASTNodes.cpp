/*
 * Compiles the plain statements to run-time nodes, passing them along on EXENodeStack. A child's
 * code leaves its nodes there, and the parent then gathers them: a block or a write counts the
 * nodes above a mark taken at its start, while an assignment or a call works on the topmost ones.
 * Children compile before their types are read, since conversion, assignment and writing depend on
 * those types. Scopes opened in the symbol table are left again once the statement's nodes have
 * been built.
 */
#include "language/compiler/TAM_StatementASTNodes.h"

#include "language/compiler/TAM_ControlFlowASTNodes.h"
#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_SubroutineCall.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_BlockNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "lib/core/HV_Debug.h"

#include <vector>

// ---- Blocks ----------------------------------------------------------------------------------------------------

namespace
{
// The run-time block over the N nodes on top of EXENodeStack, with the source line of each.
EXENode* NewBlockNode(const std::vector<long>& Lines, int LevelsNested, DecNode* Declaration)
{
    // An empty block still yields a node, so the caller finds exactly one node for a block of any
    // length.
    switch (Lines.size())
    {
    case 0: return new NoOpEXENode;
    case 1: return new OneChildBlockEXENode(Lines[0], LevelsNested, Declaration);
    case 2: return new TwoChildBlockEXENode(Lines[0], Lines[1], LevelsNested, Declaration);
    case 3: return new ThreeChildBlockEXENode(Lines[0], Lines[1], Lines[2], LevelsNested, Declaration);
    default: break;
    }
    HVArray<long> LineTable(static_cast<int>(Lines.size()));
    for (int i = 0; i < LineTable.GetLength(); ++i)
        LineTable[i] = Lines[i];
    return new MultichildBlockEXENode(LineTable.GetLength(), LineTable, LevelsNested, Declaration);
}
}

void BlockASTNode::GenerateCode(TAMCompileContext& Context)
{
    FlattenList(0);
    if (IsSubprogramBody)
        for (int i = GetNumChildren() - 1; i >= 0; --i)
        {
            ASTNode* Statement = GetChild(i);
            if (Statement == nullptr or Statement->GetKind() == akNoOp)
                continue;
            // Must be set before the statements compile below. Only the last real statement is
            // looked at, past nulls and no-ops, so a return followed by another statement keeps
            // its flag unset.
            if (auto* Return = dynamic_cast<ReturnASTNode*>(Statement))
                Return->IsLastStatement = true;
            break;
        }

    const long Mark = EXENodeStack.GetMark();
    // The declarations first, so that every statement sees every local name of the block.
    for (int i = 0; i < GetNumChildren(); ++i)
        if (GetChild(i) != nullptr and GetChild(i)->IsDeclaration())
            GenerateChildCode(Context, i);
    // A node left behind by a declaration would be counted below as part of the first statement
    // and take that statement's line.
    HVAssertText(Mark == EXENodeStack.GetMark(), "Mark == EXENodeStack.GetMark()");

    std::vector<long> Lines;
    Lines.reserve(2048);
    for (int i = 0; i < GetNumChildren(); ++i)
    {
        ASTNode* Statement = GetChild(i);
        if (Statement == nullptr or Statement->IsDeclaration())
            continue;
        GenerateChildCode(Context, i);
        // Keeps one line per node rather than per statement. With 2 lines noted, a statement that
        // pushes one node brings the count to 3; one that pushes nothing adds no line, and one
        // that pushes two gets its line twice.
        Lines.resize(EXENodeStack.GetNumAboveMark(Mark), Statement->GetLine());
    }
    EXENodeStack.Push(NewBlockNode(Lines, Context.Symbols.GetBPNestLevel() - 1, Context.ParentDec));
}

void BeginASTNode::GenerateCode(TAMCompileContext& Context)
{
    Context.Symbols.EnterBlockScope();
    GenerateChildCode(Context, 0);
    Context.Symbols.LeaveScope();
}

// ---- Assignment and calls --------------------------------------------------------------------------------------

void AssignASTNode::GenerateCode(TAMCompileContext& Context)
{
    if (GetChild(0) == nullptr or GetChild(0)->GetKind() != akIdentifier)
        TAMRaiseCompilerError(84, Line, Column);
    Context.Symbols.EnterStatementScope();
    // Has to come before the children compile, because the target's code is generated under this
    // access mode.
    GetChild(0)->SetAccessMode(amLValue);
    GenerateChildrenCode(Context);
    const TAMType Target = GetChild(0)->GetType();
    try
    {
        ConvertChild(1, Target, false);
    }
    catch (const TAMCompilerErrorException& E)
    {
        // Error 47 is the general failed conversion. It is raised again as 44 at the assignment's
        // own position, naming the value's type and then the target's; other errors pass through
        // unchanged.
        if (E.GetErrorCode() != 47)
            throw;
        TAMRaiseCompilerError(44, Line, Column, GetChild(1)->GetType().GetName(), Target.GetName());
    }
    Type = Target;
    Target.GenerateAssign();
    Context.Symbols.LeaveScope();
}

// Only a call statement opens a scope of its own; a call used as a value compiles in the scope of
// the statement around it.
void CallProcASTNode::GenerateCode(TAMCompileContext& Context)
{
    SymbolTable& Symbols = Context.Symbols;
    if (IsFunctionCall == 0)
        Symbols.EnterStatementScope();
    ASTNode* NameNode = GetChild(0);
    const HVString Name = NameNode->GetText();
    IdentifierInfo* Info = nullptr;
    if (MemberType == VoidTAMType)
    {
        // This lookup also makes the name the symbol table's current identifier, whose address
        // GenerateSubroutineCall reads for a plain routine, so no other lookup may come between.
        // Loading Self does look up another name, but a member call does not use that address.
        Info = Symbols.LookupIdentifier(Name, NameNode->GetLine(), NameNode->GetColumn());
        // A member of the class being compiled, named plainly: called on the current instance.
        if (IsClassMemberCategory(Info->GetDecCategory()))
        {
            // From here on the call is an ordinary member call: GenerateArguments pops the Self
            // node, compiles the arguments and pushes it back last.
            MemberType = Symbols.GetClassType();
            GenerateLoadOfSelf(Context, Line, Column);
        }
    }
    else
    {
        // The object's value is on the stack already: the member is one of its type's.
        Info = MemberType.LookupMember(Name);
        if (Info == nullptr)
            TAMRaiseCompilerError(39, NameNode->GetLine(), NameNode->GetColumn(), Name);
    }
    GenerateSubroutineCall(*this, Context, IsFunctionCall, MemberType, Name, Info);
    if (IsFunctionCall == 0)
        Symbols.LeaveScope();
}

// ---- Write -----------------------------------------------------------------------------------------------------

void WriteASTNode::GenerateCode(TAMCompileContext& Context)
{
    Context.Symbols.EnterStatementScope();
    const long Mark = EXENodeStack.GetMark();
    FlattenList(0);
    for (int i = 0; i < GetNumChildren(); ++i)
    {
        ASTNode* Item = GetChild(i);
        if (Item == nullptr)
            continue;
        auto* Formatted = dynamic_cast<WriteFormatASTNode*>(Item);
        if (Formatted)
            Formatted->GenerateChildCode(Context, 0);
        else
            GenerateChildCode(Context, i);
        // For a formatted item the type comes from the inner expression, as the format wrapper
        // itself is never compiled here.
        const ASTNode* Expression = Formatted ? Formatted->GetChild(0) : Item;
        try
        {
            const TAMType& ItemType = Expression->GetType();
            ItemType.CheckFormattedIO();
            ItemType.GenerateWrite(Formatted ? Formatted->GetFormat() : HVString());
        }
        catch (TAMCompilerErrorException& E)
        {
            // The type's checks are given no source position, so the item's is filled in before
            // the error goes on.
            E.SetLocation(Item->GetLine(), Item->GetColumn());
            throw;
        }
    }
    if (EndsLine())
        EXENodeStack.Push(new NewlineWriteEXENode);
    // Folds everything above Mark into one node, so the enclosing block notes a single line for
    // the whole statement. If two items leave one node each, writeln gathers 3 with the line end;
    // a write without items gathers 0.
    EXENodeStack.Push(new SequenceEXENode(static_cast<int>(EXENodeStack.GetNumAboveMark(Mark))));
    Context.Symbols.LeaveScope();
}
