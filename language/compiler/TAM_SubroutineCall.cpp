#include "language/compiler/TAM_SubroutineCall.h"

#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_LeafASTNodes.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_PrefixNodes.h"
#include "lib/core/HV_Debug.h"

#include <memory>

namespace
{
// The formal type of a parameter as the call sees it: the placeholders of built-in members stand for the object
// type's template parameters, and Any for the actual type itself.
TAMType ResolveFormalType(const TAMType& Formal, const TAMType& Actual, const TAMType& MemberType)
{
    if (Formal == FirstTemplateParameterTAMType)
        return MemberType.GetFirstTemplateParameter();
    if (Formal == SecondTemplateParameterTAMType)
        return MemberType.GetSecondTemplateParameter();
    if (Formal == AnyTAMType)
        return Actual;
    return Formal;
}

// The call node of a compiled routine, a member or a routine of an enclosing routine, over the TotalNumParams
// parameter nodes on top of EXENodeStack; it reserves ResultSize bytes for the result itself.
EXENode* NewCallNode(const SubroutineIdInfo& SubIdInfo, const TAMType& MemberType,
                     const TAMGenericPointer& ProcAddress, int TotalNumParams, int CallingNestLevel, int ResultSize)
{
    const int CalledNestLevel = SubIdInfo.GetNestLevel();
    HVAssertText(CalledNestLevel <= CallingNestLevel + 1, "CalledNestLevel <= CallingNestLevel + 1");
    const bool Direct = CalledNestLevel == 1 or CalledNestLevel == CallingNestLevel + 1;
    if (Direct and !(MemberType == VoidTAMType))
    {
        HVAssertText(TotalNumParams > 0, "TotalNumParams > 0");
        HVAssertText(SubIdInfo.IsClassMember(), "SubIdInfo->IsClassMember()");
        const auto* CMII = dynamic_cast<const ClassMemberIdInfo*>(&SubIdInfo);
        HVAssertText(CMII, "CMII");
        ClassMemberInfo* CMI = CMII ? CMII->GetClassMemberInfo() : nullptr;
        HVAssertText(CMI, "CMI");
        return new CallMethodWithParamsEXENode(TotalNumParams, CMI, ResultSize);
    }
    HVAssertText(not SubIdInfo.IsClassMember(), "not SubIdInfo->IsClassMember()");
    auto* Body = static_cast<EXENode*>(ProcAddress.GetAbsoluteAddress());
    // Routines are compiled before their callers; a call of code that does not exist yet is a compiler fault.
    HVAssertText(Body, "the called routine's code");
    if (Direct)
    {
        if (TotalNumParams == 0)
            return new CallNoParamsProcEXENode(Body, ResultSize);
        return new CallProcWithParamsEXENode(TotalNumParams, Body, ResultSize);
    }
    HVAssertText(MemberType == VoidTAMType, "MemberType == VoidTAMType");
    const long Levels = CallingNestLevel - CalledNestLevel + 1;
    if (TotalNumParams == 0)
        return new NestCallNoParamsProcEXENode(Body, Levels, ResultSize);
    return new NestCallProcWithParamsEXENode(TotalNumParams, Body, Levels, ResultSize);
}

// Copies the argument on top of EXENodeStack, a value of the backing type Formal, into a temporary of the caller's
// frame, so that the callee gets a value of its own, not the caller's backing object. Nothing but this copy uses the
// temporary, so the copy makes it, from the argument's value. An Object argument of a member call that names a
// local variable or parameter is told to the variable, which lets the copy pass it in place where that keeps every
// lifetime (LocalVarIdInfo::AddArgumentCopy).
void CopyArgumentIntoTemporary(TAMCompileContext& Context, const TAMType& Formal, const ASTNode& Argument,
                               bool IsMember)
{
    SymbolTable& Symbols = Context.Symbols;
    const int Offset = Symbols.AllocateLocalStorage(Formal.GetSize()).GetOffset();
    PrefixEXENode* Temporary = Formal.CreateTemporaryNode(Offset);
    Symbols.AddPrefixNode(Temporary, Argument.GetLine(), Argument.GetColumn());
    Formal.GenerateConvertToTemporary(Offset);
    auto* Made = dynamic_cast<TAMTemporaryEXENode*>(Temporary);
    auto* Copy = dynamic_cast<ConvertBackingToTemporaryEXENode*>(EXENodeStack.GetFromTop(0));
    if (Made and Copy)
    {
        Made->SetMadeByCopy();
        Copy->SetTemporary(Made);
        const auto* Name = dynamic_cast<const IdentifierASTNode*>(&Argument);
        if (IsMember and Formal.IsClassType() and Name and Name->GetLoadedLocal())
            Name->GetLoadedLocal()->AddArgumentCopy(Copy);
    }
}

// The arguments of a call written without an argument list: none, and the object of a member call.
int GenerateNoArguments(const ASTNode& Node, const TAMType& MemberType, const SubroutineIdInfo& SubIdInfo)
{
    if (SubIdInfo.GetNumParameters() != 0)
        TAMRaiseCompilerError(48, Node.GetLine(), Node.GetColumn());
    return MemberType == VoidTAMType ? 0 : 1;
}
}

int InternalASTNode::GenerateArguments(TAMCompileContext& Context, const TAMType& MemberType,
                                       const SubroutineIdInfo& SubIdInfo)
{
    const bool IsMember = !(MemberType == VoidTAMType);
    int NumArgs = 0;
    if (GetNumChildren() > 1 and GetChild(1) != nullptr)
    {
        FlattenList(1);
        NumArgs = GetNumChildren() - 1;
    }
    if (NumArgs != SubIdInfo.GetNumParameters())
        TAMRaiseCompilerError(48, Line, Column);

    // The object is passed last: it waits off the stack while the arguments compile.
    std::unique_ptr<EXENode> Object(IsMember ? EXENodeStack.Pop() : nullptr);
    for (int i = 1; i <= NumArgs; ++i)
    {
        GenerateChildCode(Context, i);
        ASTNode* Argument = GetChild(i);
        const TAMType Actual = Argument->GetType();
        const TAMType Formal = ResolveFormalType(SubIdInfo.GetParameterType(i - 1), Actual, MemberType);
        if (!(Formal == Actual))
        {
            if (!Actual.GenerateConversion(Formal, 0))
                TAMRaiseCompilerError(47, Argument->GetLine(), Argument->GetColumn(), Actual.GetName(),
                                      Formal.GetName());
            Argument->SetType(Formal);
        }
        if (Formal.IsBackingType())
            CopyArgumentIntoTemporary(Context, Formal, *Argument, IsMember);
    }
    if (!IsMember)
        return NumArgs;
    EXENodeStack.Push(Object.release());
    return NumArgs + 1;
}

void GenerateSubroutineCall(ASTNode& Node, TAMCompileContext& Context, int IsFunctionCall, const TAMType& MemberType,
                            const HVString& Name, IdentifierInfo* IdInfo)
{
    HVAssertText(IsFunctionCall == 0 or IsFunctionCall == 1, "IsFunctionCall is 0 or 1");
    const int Line = Node.GetLine();
    const int Column = Node.GetColumn();
    if (!IdInfo->IsCallable())
        TAMRaiseCompilerError(40, Line, Column, Name);
    if (IsFunctionCall == 0 and IdInfo->HasValue())
        TAMRaiseCompilerError(41, Line, Column, Name);
    if (IsFunctionCall == 1 and !IdInfo->HasValue())
        TAMRaiseCompilerError(49, Line, Column, Name);
    auto* SubIdInfo = dynamic_cast<SubroutineIdInfo*>(IdInfo);
    HVAssertText(SubIdInfo, "SubIdInfo");
    if (!SubIdInfo)
        return;
    const TAMType ResultType = SubIdInfo->HasValue() ? SubIdInfo->GetTAMType() : VoidTAMType;
    Node.SetType(ResultType);

    // The called name is the symbol table's current identifier until the arguments are compiled.
    TAMGenericPointer ProcAddress;
    if (!SubIdInfo->IsInline() and MemberType == VoidTAMType)
    {
        ProcAddress = Context.Symbols.GetCurrentIDAddress();
        HVAssertText(ProcAddress.GetCategory() == pcAbsolute, "ProcAddress.GetCategory() == pcAbsolute");
    }

    if (SubIdInfo->IsInline())
        static_cast<InlineIdInfo*>(SubIdInfo)->CheckCallSite(Context, Line, Column);
    auto* Caller = dynamic_cast<InternalASTNode*>(&Node);
    const int TotalNumParams = Caller ? Caller->GenerateArguments(Context, MemberType, *SubIdInfo)
                                      : GenerateNoArguments(Node, MemberType, *SubIdInfo);
    if (SubIdInfo->IsInline())
    {
        static_cast<InlineIdInfo*>(SubIdInfo)->GenerateInlineCode();
        return;
    }
    // A scalar result's bytes are reserved by the call node; a backing result needs a temporary around the call.
    const bool ReservesResult = SubIdInfo->HasValue() and !ResultType.IsBackingType();
    EXENodeStack.Push(NewCallNode(*SubIdInfo, MemberType, ProcAddress, TotalNumParams,
                                  Context.Symbols.GetBPNestLevel(), ReservesResult ? ResultType.GetSize() : 0));
    if (SubIdInfo->HasValue() and !ReservesResult)
        InternalASTNode::ReserveResultSpace(Context, ResultType, Line, Column);
}

void GenerateLoadOfSelf(TAMCompileContext& Context, int Line, int Column)
{
    SymbolTable& Symbols = Context.Symbols;
    IdentifierInfo* Self = Symbols.LookupIdentifier("Self", Line, Column);
    Self->GenerateLoad(Symbols.GetCurrentIDAddress());
}
