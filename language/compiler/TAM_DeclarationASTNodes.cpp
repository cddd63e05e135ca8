#include "language/compiler/TAM_DeclarationASTNodes.h"

#include "language/compiler/TAM_ExpressionASTNodes.h"
#include "language/compiler/TAM_IdentifierInfo.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_PrefixNodes.h"
#include "lib/core/HV_Debug.h"

namespace
{
// The flags of a masking walk: keep only the bodies of routines, slots and actions (1); remove member options (2).
constexpr unsigned KeepOnlyBodies = 1;
constexpr unsigned RemoveMemberOptions = 2;

// Masks the children of a routine or action as the text of its own body.
void MaskSubprogramChildren(ASTNode& Node, HVStringStencil& Stencil, unsigned Flags, MaskContext& Context)
{
    Context.InsideSubprogram = true;
    Node.ASTNode::MaskSourceText(Stencil, Flags, Context);
    Context.InsideSubprogram = false;
}
}

void ActionASTNode::MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context)
{
    if (Flags & KeepOnlyBodies)
        KeepSourceRange(Stencil, GetChild(1)->GetSourceStart(), GetChild(1)->GetSourceEnd());
    HVAssertText(not Context.InsideSubprogram, "not Context.InsideSubprogram");
    MaskSubprogramChildren(*this, Stencil, Flags, Context);
}

bool ProcedureASTNode::IsMemberDeclaration() { return dynamic_cast<PeriodASTNode*>(GetChild(0)) != nullptr; }

void ProcedureASTNode::MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context)
{
    if (Context.InsideSubprogram)
    {
        ASTNode::MaskSourceText(Stencil, Flags, Context);
        return;
    }
    if (Flags & KeepOnlyBodies)
    {
        const ASTNode* Body = GetChild(GetNumChildren() - 1);
        KeepSourceRange(Stencil, Body->GetSourceStart(), Body->GetSourceEnd());
    }
    MaskSubprogramChildren(*this, Stencil, Flags, Context);
}

void MemberOptionASTNode::MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context)
{
    if (Flags & RemoveMemberOptions)
        RemoveSourceRange(Stencil, SourceStart, SourceEnd);
    else
        ASTNode::MaskSourceText(Stencil, Flags, Context);
}

ClassMemberASTNode::ClassMemberASTNode(int aDecCategory) : DecCategory(aDecCategory)
{
    HVAssertText(DecCategory == decFunctionMember or DecCategory == decProcedureMember or
                     DecCategory == decSlotMember,
                 "DecCategory == decFunctionMember or DecCategory == decProcedureMember or DecCategory == "
                 "decSlotMember");
}

// ---- Local constants, types and variables ----------------------------------------------------------------------

void ConstASTNode::GenerateCode(TAMCompileContext& Context)
{
    // A global constant is compiled as a top-level declaration.
    if (!IsLocal)
        ASTNode::GenerateCode(Context);
    GenerateChildCode(Context, 1);
    Type = GetChild(1)->GetType();
    auto* Info = new ConstIdInfo;
    Info->SetTAMType(Type);
    const EXETree Value(EXENodeStack.Pop());
    Info->SetCompiledBody(Value);
    Context.Symbols.AddIdentifier(GetChild(0)->GetText(), Info, Line, Column);
    // The uses of the constant call its code, which lives as long as the block's code.
    Context.Symbols.AddPrefixNode(new ManageLocalSubprogramEXENode(Value));
}

void TypeASTNode::GenerateCode(TAMCompileContext& Context)
{
    // A global type is compiled as a top-level declaration.
    if (!IsLocal)
        ASTNode::GenerateCode(Context);
    Type = GetChild(1)->EvaluateType(Context);
    auto* Info = new TypeIdInfo;
    Info->SetTAMType(Type);
    Context.Symbols.AddIdentifier(GetChild(0)->GetText(), Info, Line, Column);
}

void LocalVarASTNode::GenerateCode(TAMCompileContext& Context)
{
    Type = GetChild(1)->EvaluateType(Context);
    Context.Symbols.AddLocalVariable(GetChild(0)->GetText(), Type, Line, Column);
}

TAMType OneOfASTNode::EvaluateType(TAMCompileContext&)
{
    FlattenList(0);
    const OneOfTAMType OneOf;
    for (int i = 0; i < GetNumChildren(); ++i)
        OneOf.AddOneOfValue(GetChild(i)->GetText());
    return OneOf;
}

TAMType ListASTNode::EvaluateType(TAMCompileContext& Context)
{
    const TAMType ElementType = GetChild(0)->EvaluateType(Context);
    HVAssertText(ElementType.CanBeEquated(), "TemplateType.CanBeEquated()");
    return ListTAMType(ElementType);
}
