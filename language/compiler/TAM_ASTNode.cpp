#include "language/compiler/TAM_ASTNode.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StringStencil.h"
#include "lib/core/HV_StringStream.h"

ASTNode::ASTNode(int NumChildren) : Type(VoidTAMType), Children(NumChildren) {}

ASTNode::~ASTNode() = default;

void ASTNode::DumpTree(HVTextStreamFormatter& F, const HVString& LinePrefix, const HVString& ChildPrefix) const
{
    F << LinePrefix;
    PrintName(F);
    F << " :" << Type.GetName() << '\n';
    const int N = Children.GetLength();
    for (int i = 0; i < N; ++i)
    {
        const bool IsLast = i == N - 1;
        const HVString ChildLinePrefix = ChildPrefix + (IsLast ? "'-- " : "|-- ");
        const HVString GrandchildPrefix = ChildPrefix + (IsLast ? "    " : "|   ");
        if (Children[i] == nullptr)
            F << ChildLinePrefix << "null" << '\n';
        else
            Children[i]->DumpTree(F, ChildLinePrefix, GrandchildPrefix);
    }
}

HVString ASTNode::DumpTreeToString() const
{
    HVStringStream Stream;
    DumpTree(Stream, HVString(), HVString());
    return Stream;
}

void ASTNode::FailUndefinedOperation(const char* Operation) const
{
    HVStringStream Text;
    Text << Operation << " is not defined for the node ";
    PrintName(Text);
    const HVString Condition = Text;
    HVHandleBadAssert(Condition.GetChars(), HVSourceBaseName(__FILE__), __LINE__);
    throw HVException("Internal error", Condition, HVSourceBaseName(__FILE__), __LINE__);
}

void ASTNode::GenerateCode(TAMCompileContext&) { FailUndefinedOperation("GenerateCode"); }

void ASTNode::ApplyToClass(TAMCompileContext& Context, const HVString& ClassName, TAMClassInfo& ClassInfo)
{
    for (int i = 0; i < Children.GetLength(); ++i)
        if (Children[i] != nullptr)
            Children[i]->ApplyToClass(Context, ClassName, ClassInfo);
}

TAMType ASTNode::EvaluateType(TAMCompileContext&) { FailUndefinedOperation("EvaluateType"); }

void ASTNode::ApplyProgramList() {}

void ASTNode::EvaluateUnits(PhysicalUnit& Unit)
{
    for (int i = 0; i < Children.GetLength(); ++i)
        if (Children[i] != nullptr)
            Children[i]->EvaluateUnits(Unit);
}

int ASTNode::GetNumChildren() const { return Children.GetLength(); }

ASTNode*& ASTNode::GetChild(int Index)
{
    HVAssert(Index < GetNumChildren());
    return Children[Index];
}

bool ASTNode::IsListSeparator() const { return false; }

bool ASTNode::IsDeclaration() const { return false; }

long double ASTNode::GetNumericValue() const { FailUndefinedOperation("GetNumericValue"); }

HVString ASTNode::GetText() const { FailUndefinedOperation("GetText"); }

void ASTNode::MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context)
{
    for (int i = 0; i < Children.GetLength(); ++i)
        if (Children[i] != nullptr)
            Children[i]->MaskSourceText(Stencil, Flags, Context);
}

void ASTNode::GenerateCaseTest(TAMCompileContext&, const TAMType&, const TAMGenericPointer&)
{
    FailUndefinedOperation("GenerateCaseTest");
}

void ASTNode::SetNumChildren(int NumChildren)
{
    const int OrigNumChildren = Children.GetLength();
    HVAssert(NumChildren >= OrigNumChildren);
    Children.Resize(NumChildren);
}

void ASTNode::SetChild(int Index, ASTNode* Node)
{
    HVAssert(Index < GetNumChildren());
    Children[Index] = Node;
}

HVString ASTNode::GetSourceText(const TAMCompileContext& Context) const
{
    const int Length = Context.Source.GetLength();
    const int Start = SourceStart < 0 ? 0 : (SourceStart > Length ? Length : SourceStart);
    const int End = SourceEnd < Start ? Start : (SourceEnd > Length ? Length : SourceEnd);
    return HVString(Context.Source.GetChars() + Start, End - Start);
}

void ASTNode::MaskSourceText(HVStringStencil& Stencil, unsigned Flags)
{
    MaskContext Context;
    MaskSourceText(Stencil, Flags, Context);
}

// ---- InternalASTNode ------------------------------------------------------------------------------------------

InternalASTNode::~InternalASTNode()
{
    for (int i = 0; i < Children.GetLength(); ++i)
        delete Children[i];
}

void InternalASTNode::PrintName(HVTextStreamFormatter& F) const { F << GetNodeName(); }

void InternalASTNode::GenerateChildCode(TAMCompileContext& Context, int Index)
{
    if (GetChild(Index) != nullptr)
        Children[Index]->GenerateCode(Context);
}

void InternalASTNode::GenerateChildrenCode(TAMCompileContext& Context)
{
    for (int i = 0; i < GetNumChildren(); ++i)
        GenerateChildCode(Context, i);
}

void InternalASTNode::ConvertChild(int Index, const TAMType& Target, bool Explicit)
{
    ASTNode* Child = GetChild(Index);
    const TAMType Actual = Child->GetType();
    if (Actual == Target)
        return;
    EXENodeStack.MoveChildToTop(GetNumChildren(), Index);
    if (!Actual.GenerateConversion(Target, Explicit ? 1 : 0))
        TAMRaiseCompilerError(47, Line, Column, Actual.GetName(), Target.GetName());
    EXENodeStack.PopIntoChild(GetNumChildren(), Index);
    Child->SetType(Target);
}

void InternalASTNode::FlattenList(int Index)
{
    ASTNode* Head = GetChild(Index);
    if (Head == nullptr or !Head->IsListSeparator())
        return;

    // The chain S0 .. Sm, each separator holding the rest of the list in child 0.
    int m = 0;
    for (ASTNode* S = Head; S->GetChild(0) != nullptr and S->GetChild(0)->IsListSeparator(); S = S->GetChild(0))
        ++m;
    HVArray<ASTNode*> Chain(m + 1);
    Chain[0] = Head;
    for (int k = 1; k <= m; ++k)
        Chain[k] = Chain[k - 1]->GetChild(0);

    const int N = GetNumChildren();
    SetNumChildren(N + m + 1);
    for (int i = N - 1; i > Index; --i)
        Children[i + m + 1] = Children[i];

    Children[Index] = Chain[m]->GetChild(0);
    int Place = Index + 1;
    for (int k = m; k >= 0; --k)
        Children[Place++] = Chain[k]->GetChild(1);

    for (int k = 0; k <= m; ++k)
    {
        Chain[k]->SetChild(0, nullptr);
        Chain[k]->SetChild(1, nullptr);
        delete Chain[k];
    }
}

namespace
{
struct OperandCheck
{
    bool (TAMType::*Passes)() const;
    long ErrorCode;
};

constexpr OperandCheck NumericCheck{&TAMType::IsNumericType, 9};
constexpr OperandCheck IntegerCheck{&TAMType::IsIntegerType, 12};
constexpr OperandCheck FloatCheck{&TAMType::IsFloatType, 13};
constexpr OperandCheck StringCheck{&TAMType::IsStringType, 62};
}

// One operand check: raises the check's error at Node's position naming the node and the operand's type.
static void CheckOperand(InternalASTNode& Node, int Index, const OperandCheck& Check)
{
    const TAMType& ChildType = Node.GetChild(Index)->GetType();
    if (!(ChildType.*Check.Passes)())
        TAMRaiseCompilerError(Check.ErrorCode, Node.GetLine(), Node.GetColumn(), Node.GetNodeName(),
                              ChildType.GetName());
}

void InternalASTNode::CheckChildNumeric(int Index) { CheckOperand(*this, Index, NumericCheck); }
void InternalASTNode::CheckChildInteger(int Index) { CheckOperand(*this, Index, IntegerCheck); }
void InternalASTNode::CheckChildFloat(int Index) { CheckOperand(*this, Index, FloatCheck); }
void InternalASTNode::CheckChildString(int Index) { CheckOperand(*this, Index, StringCheck); }

void InternalASTNode::CheckChildBoolean(int Index)
{
    const TAMType& ChildType = GetChild(Index)->GetType();
    if (!(ChildType == BooleanTAMType))
        TAMRaiseCompilerError(23, Line, Column, GetNodeName(), ChildType.GetName());
}

void InternalASTNode::CheckChildrenNumeric()
{
    for (int i = 0; i < GetNumChildren(); ++i)
        CheckChildNumeric(i);
}

void InternalASTNode::CheckChildrenInteger()
{
    for (int i = 0; i < GetNumChildren(); ++i)
        CheckChildInteger(i);
}

void InternalASTNode::CheckChildrenBoolean()
{
    for (int i = 0; i < GetNumChildren(); ++i)
        CheckChildBoolean(i);
}

void ApplyProgramListToTree(ASTNode* Node)
{
    if (Node == nullptr)
        return;
    Node->ApplyProgramList();
    for (int i = 0; i < Node->GetNumChildren(); ++i)
        ApplyProgramListToTree(Node->GetChild(i));
}

void KeepSourceRange(HVStringStencil& Stencil, int Start, int End)
{
    const HVString& Text = Stencil.GetText();
    const int Length = Text.GetLength();
    auto IsBlankOrTab = [&](int i) { return Text[i] == ' ' || Text[i] == '\t'; };
    while (Start > 0 && IsBlankOrTab(Start - 1))
        --Start;
    while (End < Length && IsBlankOrTab(End))
        ++End;
    if (End < Length && Text[End] == '\r')
        ++End;
    if (End < Length && Text[End] == '\n')
        ++End;
    Stencil.KeepRange(Start, End - Start);
}

void RemoveSourceRange(HVStringStencil& Stencil, int Start, int End)
{
    const HVString& Text = Stencil.GetText();
    const int Length = Text.GetLength();
    while (End < Length && (Text[End] == ' ' || Text[End] == '\t' || Text[End] == ';'))
        ++End;
    if (End < Length && Text[End] == '/')
    {
        ++End;
        if (End < Length && Text[End] == '/')
            while (End < Length && Text[End] != '\n')
                ++End;
    }
    Stencil.RemoveRange(Start, End - Start);
}
