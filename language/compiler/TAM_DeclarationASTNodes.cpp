/*
 * Compiles top-level and local declarations into identifier information, and applies class
 * members, options and the program list. A declaration's node evaluates its types, opens scopes in
 * the symbol table, lets its children push code on the shared EXENodeStack, pops the finished tree
 * and hands the result to Context.ParentDec, or to the enclosing scope when it is local. A class
 * is compiled before its member bodies, which look it up, fill in the information it made for them
 * and set the options that overriding members inherit. Flattening a list child moves the children
 * after it, so the order of reads matters throughout.
 */
#include "language/compiler/TAM_DeclarationASTNodes.h"

#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_ExpressionASTNodes.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_StatementASTNodes.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_PrefixNodes.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace
{
// The flags of a masking walk: keep only the bodies of routines, slots and actions (1); remove member options (2).
constexpr unsigned KeepOnlyBodies = 1;
constexpr unsigned RemoveMemberOptions = 2;

// Masks the children of a routine or action as the text of its own body.
void MaskSubprogramChildren(ASTNode& Node, HVStringStencil& Stencil, unsigned Flags, MaskContext& Context)
{
    // The flag can simply be set and cleared, without saving the old value: a nested routine
    // returns before it gets here and an action asserts that it is outermost, so it is false on
    // entry.
    Context.InsideSubprogram = true;
    // The qualified call runs the base class's walk over the children. A virtual call would come
    // back to the override that called this and never end.
    Node.ASTNode::MaskSourceText(Stencil, Flags, Context);
    Context.InsideSubprogram = false;
}
}

void ActionASTNode::MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context)
{
    // Child 1 is the action's body; the header before it is not part of the kept range.
    if (Flags & KeepOnlyBodies)
        KeepSourceRange(Stencil, GetChild(1)->GetSourceStart(), GetChild(1)->GetSourceEnd());
    HVAssertText(not Context.InsideSubprogram, "not Context.InsideSubprogram");
    MaskSubprogramChildren(*this, Stencil, Flags, Context);
}

// A header name of the form Class.Member parses as a PeriodASTNode, and that alone tells a member
// body from a plain routine.
bool ProcedureASTNode::IsMemberDeclaration() { return dynamic_cast<PeriodASTNode*>(GetChild(0)) != nullptr; }

void ProcedureASTNode::MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context)
{
    // A routine nested in another lies inside a body that is kept already, header included. It
    // marks no range of its own and just lets its children be visited, so that member options
    // further down are still found.
    if (Context.InsideSubprogram)
    {
        ASTNode::MaskSourceText(Stencil, Flags, Context);
        return;
    }
    if (Flags & KeepOnlyBodies)
    {
        // The body is taken as the last child, not by a fixed index, because the number of
        // children changes when the parameter groups are flattened.
        const ASTNode* Body = GetChild(GetNumChildren() - 1);
        KeepSourceRange(Stencil, Body->GetSourceStart(), Body->GetSourceEnd());
    }
    MaskSubprogramChildren(*this, Stencil, Flags, Context);
}

void MemberOptionASTNode::MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context)
{
    // The whole statement goes, so its children need no visit.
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

namespace
{
// The declaration being compiled, to which a global declaration hands what it made; asserts Name.
DecNode& GetParentDec(TAMCompileContext& Context, const char* Name)
{
    HVAssertText(Context.ParentDec, Name);
    // Checked again after the assertion, because the function returns a reference and has none to
    // give without a declaration.
    if (!Context.ParentDec)
        throw HVException("Internal error", "A global declaration was compiled without its declaration node.");
    return *Context.ParentDec;
}

// The identifier information of a routine under construction, handed on when its code is complete: a failed
// compilation deletes it.
template <class Info>
using PendingInfo = std::unique_ptr<Info, void (*)(IdentifierInfo*)>;

template <class Info, class... Args>
PendingInfo<Info> MakePendingInfo(Args&&... Arguments)
{
    // The deleter calls Release instead of delete because identifier information is counted by
    // holders. On success the caller's release() gives up the pointer without running the deleter.
    return PendingInfo<Info>(new Info(std::forward<Args>(Arguments)...), [](IdentifierInfo* I) { I->Release(); });
}
}

// ---- Actions and routines ----------------------------------------------------------------------------------------

void ActionASTNode::GenerateCode(TAMCompileContext& Context)
{
    DecNode& Declaration = GetParentDec(Context, "CC.ParentDec");
    Type = VoidTAMType;
    // Owned here until the last line, so an error raised by the body's code generation lets go of
    // it.
    auto Info = MakePendingInfo<SubroutineIdInfo>(decAction);
    SymbolTable& Symbols = Context.Symbols;
    Symbols.EnterSubprogramScope();
    // The first cell of the frame is reserved before the body can allocate anything, so local
    // variables and temporaries come after it.
    Symbols.AllocateLocalStorage(TAMPointerCellSize);
    GenerateChildCode(Context, 1);
    // The nest level belongs to the scope that is open now; after LeaveScope it would be that of
    // the surrounding one.
    Info->SetNestLevel(Symbols.GetBPNestLevel());
    Symbols.LeaveScope();
    // Popped after LeaveScope, so that the tree includes what leaving the scope adds to the body.
    Info->SetCompiledBody(EXETree(EXENodeStack.Pop()));
    Declaration.SetIdInfo(Info.release());
}

void ProcedureASTNode::GenerateCode(TAMCompileContext& Context)
{
    if (IsMemberDeclaration())
        GenerateMemberCode(Context);
    else
        GenerateRoutineCode(Context);
}

// Declares the parameters in the scope just entered and returns their types in source order.
// Storage is handed out from the last parameter to the first. For (a, b: integer; c: string) there
// are five children after flattening: the name, two groups, the result type and the body. The loop
// takes group 2, then group 1, allocating c, b, a, and the returned types are integer, integer,
// string.
std::vector<TAMType> ProcedureASTNode::DeclareParameters(TAMCompileContext& Context)
{
    SymbolTable& Symbols = Context.Symbols;
    // From here on child 2 may be a second parameter group instead of the result type, so callers
    // evaluate the result type first.
    FlattenList(1);
    std::vector<TAMType> Types;
    Types.reserve(4);
    ParameterInfos.clear();
    for (int Group = GetNumChildren() - 3; Group >= 1; --Group)
    {
        // A routine without parameters has a null child here, which the next test skips.
        auto* Parameters = static_cast<InternalASTNode*>(GetChild(Group));
        if (Parameters == nullptr)
            continue;
        Parameters->FlattenList(0);
        // A group holds its names followed by their common type, so the last child is the type and
        // the rest are names.
        const int NumNames = Parameters->GetNumChildren() - 1;
        const TAMType ParameterType = Parameters->GetChild(NumNames)->EvaluateType(Context);
        for (int Name = NumNames - 1; Name >= 0; --Name)
        {
            const TAMGenericPointer Slot = Symbols.AllocateParameterStorage(ParameterType.GetSize());
            auto* Info = new LocalVarIdInfo(ParameterType, Slot);
            Symbols.AddIdentifier(Parameters->GetChild(Name)->GetText(), Info, Parameters->GetLine(),
                                  Parameters->GetColumn());
            Types.push_back(ParameterType);
            ParameterInfos.push_back(Info);
        }
    }
    // Collected last to first; turned round so that an index here is the parameter's position in
    // the source, as the bits in GenerateBody need.
    std::reverse(ParameterInfos.begin(), ParameterInfos.end());
    return std::vector<TAMType>(Types.rbegin(), Types.rend());
}

// Compiles the body in the subprogram scope the caller entered, leaves that scope and returns the
// finished tree. DeclareParameters must have run before, since it fills ParameterInfos and the
// result's room is allocated after that of the parameters.
EXETree ProcedureASTNode::GenerateBody(TAMCompileContext& Context, const TAMType& ResultType)
{
    SymbolTable& Symbols = Context.Symbols;
    if (!(ResultType == VoidTAMType))
    {
        const TAMGenericPointer Result = Symbols.AllocateParameterStorage(ResultType.GetSize());
        Symbols.SetResultAddress(TAMGenericPointer::MakeFrameRelative(Result.GetOffset(), 0));
        Symbols.SetResultType(ResultType);
    }
    const int Body = GetNumChildren() - 1;
    // Set before the code is generated, because the block reads it while generating.
    if (auto* Block = dynamic_cast<BlockASTNode*>(GetChild(Body)))
        Block->IsSubprogramBody = true;
    GenerateChildCode(Context, Body);
    // The body is complete, nested routines included: what it never assigns stays as the caller passed it.
    uint32_t AssignedParameters = 0;
    // Builds a mask of the parameters that are assigned to and lets the others borrow their
    // arguments. With parameters a, b, c and an assignment to b alone, the mask is
    // TAMParameterBit(1), while a and c borrow. Run before the body was generated, this would take
    // every parameter for unassigned, and a borrowed argument could then be overwritten.
    for (size_t Index = 0; Index < ParameterInfos.size(); ++Index)
    {
        if (ParameterInfos[Index]->IsAssigned())
            AssignedParameters |= TAMParameterBit(static_cast<int>(Index));
        else
            ParameterInfos[Index]->LetArgumentCopiesBorrow();
    }
    // These pointers refer to entries of the scope about to be left, so they are dropped first.
    ParameterInfos.clear();
    Symbols.LeaveScope();
    EXETree Code(EXENodeStack.Pop());
    // The frame prefix sits at the head of the tree only once the scope has been left. A tree with
    // no head or no prefix gets no mask.
    if (TAMFramePrefixEXENode* Prologue = Code.GetHead() ? Code.GetHead()->GetFramePrefix() : nullptr)
        Prologue->SetAssignedParameters(AssignedParameters);
    return Code;
}

void ProcedureASTNode::GenerateRoutineCode(TAMCompileContext& Context)
{
    SymbolTable& Symbols = Context.Symbols;
    const bool HasResult = GetChild(2) != nullptr;
    // Evaluated before DeclareParameters, whose flattening can move the result type away from
    // child 2.
    Type = HasResult ? GetChild(2)->EvaluateType(Context) : VoidTAMType;
    // Asked before the routine enters its own scope; afterwards the answer would be true for a
    // global routine too.
    const bool IsLocal = Symbols.IsInSubprogram();
    auto Info = MakePendingInfo<SubroutineIdInfo>(HasResult ? decFunction : decProcedure);
    Info->SetTAMType(Type);

    Symbols.EnterSubprogramScope();
    Symbols.AllocateLocalStorage(TAMPointerCellSize);
    Info->SetNestLevel(Symbols.GetBPNestLevel());
    const std::vector<TAMType> Parameters = DeclareParameters(Context);
    Info->SetNumParameters(static_cast<int>(Parameters.size()));
    for (size_t i = 0; i < Parameters.size(); ++i)
        Info->SetParameterType(static_cast<int>(i), Parameters[i]);
    // GenerateBody has also left the routine's scope when it returns, so the name added below
    // lands in the enclosing scope.
    const EXETree Code = GenerateBody(Context, Type);
    Info->SetCompiledBody(Code);

    if (IsLocal)
    {
        // The enclosing block keeps the code alive while it runs.
        Symbols.AddIdentifier(GetChild(0)->GetText(), Info.release(), 0, 0);
        Symbols.AddPrefixNode(new ManageLocalSubprogramEXENode(Code), Line, Column);
    }
    else
        GetParentDec(Context, "CC.ParentDec").SetIdInfo(Info.release());
}

void ProcedureASTNode::GenerateMemberCode(TAMCompileContext& Context)
{
    SymbolTable& Symbols = Context.Symbols;
    ASTNode* ClassNameNode = GetChild(0)->GetChild(0);
    ASTNode* MemberNameNode = GetChild(0)->GetChild(1);
    const HVString ClassName = ClassNameNode->GetText();
    const HVString MemberName = MemberNameNode->GetText();

    // Looking up the class compiles it first if needed, so its members and their declared types
    // are known from here on.
    auto* Class = dynamic_cast<ClassIdInfo*>(
        Symbols.LookupIdentifier(ClassName, ClassNameNode->GetLine(), ClassNameNode->GetColumn()));
    if (!Class)
        TAMRaiseCompilerError(71, ClassNameNode->GetLine(), ClassNameNode->GetColumn(), ClassName, MemberName);
    TAMClassInfo* ClassInfo = Class->GetClassInfo();
    ClassMemberInfo* Member = ClassInfo->FindMember(MemberName);
    // FindMember finds inherited members as well. A body is accepted only for a member this class
    // declares itself; one that it merely inherits is error 72.
    if (!Member or Member->DefiningClass != ClassInfo)
        TAMRaiseCompilerError(72, MemberNameNode->GetLine(), MemberNameNode->GetColumn(), ClassName, MemberName);
    ClassMemberIdInfo* MemberIdInfo = Member->GetParentIdInfo();
    HVAssertText(MemberIdInfo, "MemberIdInfo");
    DecNode& Declaration = GetParentDec(Context, "CC.ParentDec");
    // The declaration shares the information the class made for the member. This must come before
    // the body is generated, because the option statements in the body reach the member through
    // this declaration.
    Declaration.SetIdInfo(MemberIdInfo);
    // A ParentDecNode that is not null tells the class of an overriding member that this body
    // exists and needs no compiling on demand.
    Member->ParentDecNode = &Declaration;

    const bool HasResult = GetChild(2) != nullptr;
    Type = HasResult ? GetChild(2)->EvaluateType(Context) : VoidTAMType;
    // No result means a procedure member; with a result, IsSlot separates slots from functions. A
    // function body for a member declared as a slot is therefore error 73, even when the types
    // agree.
    const DecCategory Expected = !HasResult ? decProcedureMember : IsSlot ? decSlotMember : decFunctionMember;
    if (Expected != MemberIdInfo->GetDecCategory() or !(Type == MemberIdInfo->GetTAMType()))
        TAMRaiseCompilerError(73, Line, Column, ClassName, MemberName);

    HVAssertText(not Symbols.IsInSubprogram(), "not IsLocal");
    Symbols.SetClassType(Class->GetTAMType());
    Symbols.EnterSubprogramScope();
    const TAMType& ClassType = Class->GetTAMType();
    // The object takes its parameter storage before the declared parameters do. It is not in
    // ParameterInfos, so bit 0 of the assignment mask is the first declared parameter and not
    // self.
    Symbols.AddIdentifier("self", new LocalVarIdInfo(ClassType, Symbols.AllocateParameterStorage(ClassType.GetSize())),
                          0, 0);
    const std::vector<TAMType> Parameters = DeclareParameters(Context);
    // The count is compared first, which keeps the loop from asking the prototype for a parameter
    // it does not have. Names may differ; the types must match position by position.
    bool Matches = static_cast<int>(Parameters.size()) == MemberIdInfo->GetNumParameters();
    for (size_t i = 0; Matches and i < Parameters.size(); ++i)
        Matches = Parameters[i] == MemberIdInfo->GetParameterType(static_cast<int>(i));
    if (!Matches)
        TAMRaiseCompilerError(73, Line, Column, ClassName, MemberName);
    MemberIdInfo->SetCompiledBody(GenerateBody(Context, Type));
    Symbols.SetClassType(VoidTAMType);

    // In any letter case, a member called constructor must be a procedure without parameters.
    if (MemberName.Compare("constructor", true) == 0 and
        (MemberIdInfo->GetDecCategory() != decProcedureMember or !Parameters.empty()))
        TAMRaiseCompilerError(75, ClassNameNode->GetLine(), ClassNameNode->GetColumn());
}

// ---- Constants, types and variables ----------------------------------------------------------------------------

void ConstASTNode::GenerateCode(TAMCompileContext& Context)
{
    SymbolTable& Symbols = Context.Symbols;
    if (IsLocal)
    {
        // The popped tree is given both to the constant's information and to a prefix node of the
        // enclosing block.
        GenerateChildCode(Context, 1);
        Type = GetChild(1)->GetType();
        auto* Info = new ConstIdInfo;
        Info->SetTAMType(Type);
        const EXETree Value(EXENodeStack.Pop());
        Info->SetCompiledBody(Value);
        Symbols.AddIdentifier(GetChild(0)->GetText(), Info, Line, Column);
        // The uses of the constant call its code, which lives as long as the block's code.
        Symbols.AddPrefixNode(new ManageLocalSubprogramEXENode(Value), Line, Column);
        return;
    }

    // A global value is compiled in a frame of its own, in case it needs temporaries: it cannot borrow the frame
    // of the code that uses it.
    DecNode& Declaration = GetParentDec(Context, "CC.ParentDec");
    Symbols.EnterSubprogramScope();
    const int LinkWord = TAMPointerCellSize;
    Symbols.AllocateLocalStorage(LinkWord);
    // A statement scope inside the subprogram scope collects the temporaries of the value, so the
    // storage size can be checked afterwards.
    Symbols.EnterStatementScope();
    GenerateChildCode(Context, 1);
    Type = GetChild(1)->GetType();
    // The link cell is all that was allocated exactly when the value needed no temporary; one
    // temporary of 8 bytes would make the size LinkWord + 8.
    if (Symbols.GetStorageSize() == LinkWord)
    {
        // No temporaries: every use runs the value's code in place.
        auto Info = MakePendingInfo<ConstIdInfo>();
        Info->SetTAMType(Type);
        Info->SetCompiledBody(EXETree(EXENodeStack.Pop()));
        // The value's code has been taken off already, but leaving a scope works on the code on
        // top of the stack. This placeholder stands in for both calls and is then deleted, which
        // leaves the stack as high as it was before the value.
        EXENodeStack.Push(new NoOpEXENode);
        Symbols.LeaveScope();
        Symbols.LeaveScope();
        delete EXENodeStack.Pop();
        Declaration.SetIdInfo(Info.release());
        return;
    }
    // Temporaries: the constant becomes a function without parameters that stores its value in its result, and
    // every use calls it with room for the result in the caller's frame.
    auto Info = MakePendingInfo<SubroutineIdInfo>(decConst);
    Info->SetTAMType(Type);
    const TAMGenericPointer Result = Symbols.AllocateParameterStorage(GetType().GetSize());
    // The value is on the stack already and its destination address comes on top of it. The
    // assignment wants the address below the value, hence the swap.
    GetType().GenerateLoadAddress(TAMGenericPointer::MakeFrameRelative(Result.GetOffset(), 0));
    EXENodeStack.SwapTopTwo();
    GetType().GenerateAssign();
    Symbols.LeaveScope();
    // Read between the two LeaveScope calls: the statement scope is closed and the function's own
    // scope is still open.
    Info->SetNestLevel(Symbols.GetBPNestLevel());
    Symbols.LeaveScope();
    Info->SetCompiledBody(EXETree(EXENodeStack.Pop()));
    Declaration.SetIdInfo(Info.release());
}

void TypeASTNode::GenerateCode(TAMCompileContext& Context)
{
    Type = GetChild(1)->EvaluateType(Context);
    // Made after the type is evaluated, so an error in the type leaves nothing to free.
    auto* Info = new TypeIdInfo;
    Info->SetTAMType(Type);
    if (IsLocal)
        Context.Symbols.AddIdentifier(GetChild(0)->GetText(), Info, Line, Column);
    else
        GetParentDec(Context, "CC.ParentDec").SetIdInfo(Info);
}

void VarASTNode::GenerateCode(TAMCompileContext& Context)
{
    DecNode& Declaration = GetParentDec(Context, "CC.ParentDec");
    Type = GetChild(1)->EvaluateType(Context);
    Declaration.SetIdInfo(new GlobalVarIdInfo(Type));
}

void LocalVarASTNode::GenerateCode(TAMCompileContext& Context)
{
    Type = GetChild(1)->EvaluateType(Context);
    Context.Symbols.AddLocalVariable(GetChild(0)->GetText(), Type, Line, Column);
}

TAMType OneOfASTNode::EvaluateType(TAMCompileContext&)
{
    // Turns the nested list from the parser into direct children, so the loop adds the values in
    // source order.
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

// ---- Classes -----------------------------------------------------------------------------------------------------

void ClassASTNode::GenerateCode(TAMCompileContext& Context)
{
    DecNode& Declaration = GetParentDec(Context, "CC.ParentDec");
    const HVString Name = GetChild(0)->GetText();
    auto* Info = new ClassIdInfo;
    Type = Info->GetTAMType();
    // Handed over before the superclass and the members are processed. The members fetch the class
    // through the declaration, and a failed compilation lets go of it there.
    Declaration.SetIdInfo(Info);
    TAMClassInfo* ClassInfo = Info->GetClassInfo();
    ClassInfo->ParentDecNode = &Declaration;

    // The top-level base class is the one class without a superclass; a class that names none gets
    // that one. The lookup compiles the superclass first, so a class that inherits from itself
    // through others ends as a circular reference.
    if (Name.Compare(TAMTopLevelBaseClassName, false) != 0)
    {
        ASTNode* SuperclassNode = GetChild(1);
        const HVString SuperclassName = SuperclassNode ? SuperclassNode->GetText() : TAMTopLevelBaseClassName;
        const int Line = SuperclassNode ? SuperclassNode->GetLine() : TAMNoLine;
        const int Column = SuperclassNode ? SuperclassNode->GetColumn() : TAMNoColumn;
        auto* Superclass = dynamic_cast<ClassIdInfo*>(Context.Symbols.LookupIdentifier(SuperclassName, Line, Column));
        if (!Superclass)
            TAMRaiseCompilerError(66, Line, Column);
        TAMClassInfo* SuperclassInfo = Superclass->GetClassInfo();
        ClassInfo->SetSuperclass(SuperclassInfo);
        SuperclassInfo->AddSubclass(ClassInfo);
        // Inherited members must be in place before the class's own are applied, since that is how
        // an own member finds the one it overrides.
        ClassInfo->InheritMembers(*SuperclassInfo);
        ClassInfo->InheritClassOptions(*SuperclassInfo);
    }

    FlattenList(2);
    for (int i = 2; i < GetNumChildren(); ++i)
        if (ASTNode* Member = GetChild(i))
        {
            const ASTWalkLevel Level(Context.CodeGenerationDepth, *Member);
            Member->ApplyToClass(Context, Name, *ClassInfo);
        }
}

// Checks one member prototype against the member it overrides, if there is one, gives it a place
// in the method table and enters it in the class. The body is compiled separately, by
// GenerateMemberCode.
void ClassMemberASTNode::ApplyToClass(TAMCompileContext& Context, const HVString&, TAMClassInfo& ClassInfo)
{
    ASTNode* NameNode = GetChild(0);
    const HVString MemberName = NameNode->GetText();
    ClassMemberInfo* Inherited = ClassInfo.FindMember(MemberName);
    ClassMemberIdInfo* InheritedIdInfo = Inherited ? Inherited->GetParentIdInfo() : nullptr;
    const auto Category = static_cast<::DecCategory>(DecCategory);
    // An override must stay the same sort of member: a slot cannot replace a function, even with
    // the same type.
    if (InheritedIdInfo and InheritedIdInfo->GetDecCategory() != Category)
        TAMRaiseCompilerError(67, NameNode->GetLine(), NameNode->GetColumn(),
                              TAMGetDecCategoryName(InheritedIdInfo->GetDecCategory()),
                              TAMGetDecCategoryName(Category), MemberName);

    auto* IdInfo = new ClassMemberIdInfo(Category);
    auto* Class = dynamic_cast<ClassIdInfo*>(GetParentDec(Context, "CC.ParentDec").FindIdInfo());
    HVAssertText(Class and Class->GetClassInfo() == &ClassInfo, "the class declaration's information");
    // The class takes the new information before the checks below, which can raise errors.
    Class->AddOwnMember(IdInfo);
    ClassMemberInfo* Member = IdInfo->GetClassMemberInfo();
    Member->PrototypeName = MemberName;
    Member->PrototypeLine = NameNode->GetLine();
    Member->PrototypeColumn = NameNode->GetColumn();

    if (Inherited)
    {
        // The overridden member's options come from its body, which is compiled first; a body that does not
        // compile says so itself.
        if (Inherited->ParentDecNode == nullptr)
            Inherited->CompilePendingBody();
        // Still null after the compilation was asked for, so the inherited member has no body to
        // take options from.
        if (Inherited->ParentDecNode == nullptr)
            Inherited->RaiseNotImplemented();
        Member->InheritOptions(*Inherited);
        HVAssertText(Inherited->VMTOffset != TAMUnplacedOffset, "VMTOffset != 1");
        // An override uses the table position of the member it replaces, so code compiled against
        // the superclass reaches the new body through the same offset.
        Member->VMTOffset = Inherited->VMTOffset;
    }
    else
    {
        // A new member goes at the end of the table, so its offset is read before the size grows.
        // With a size of 12 and an element size of 4, it gets offset 12 and the table becomes 16.
        Member->VMTOffset = ClassInfo.GetVMTSize();
        ClassInfo.AddToVMTSize(Member->GetVMTElementSize());
    }
    Member->DefiningClass = &ClassInfo;

    // Read before the parameter list is flattened, which can move the result type to a later
    // child.
    Type = GetChild(2) ? GetChild(2)->EvaluateType(Context) : VoidTAMType;
    IdInfo->SetTAMType(Type);
    if (InheritedIdInfo and !(InheritedIdInfo->GetTAMType() == Type))
        TAMRaiseCompilerError(68, NameNode->GetLine(), NameNode->GetColumn(),
                              InheritedIdInfo->GetTAMType().GetName(), GetType().GetName(), MemberName);

    std::vector<TAMType> Parameters;
    if (GetChild(1))
    {
        FlattenList(1);
        // The last child is the result type, or null, so the groups end one before it; a prototype
        // has no body child. Each name in a group adds its type once: (a, b: integer) gives two
        // entries.
        for (int Group = 1; Group < GetNumChildren() - 1; ++Group)
        {
            auto* Names = static_cast<InternalASTNode*>(GetChild(Group));
            Names->FlattenList(0);
            const TAMType ParameterType = Names->GetChild(Names->GetNumChildren() - 1)->EvaluateType(Context);
            for (int Name = 0; Name < Names->GetNumChildren() - 1; ++Name)
                Parameters.push_back(ParameterType);
        }
    }
    if (InheritedIdInfo)
    {
        bool Matches = static_cast<int>(Parameters.size()) == InheritedIdInfo->GetNumParameters();
        for (size_t i = 0; Matches and i < Parameters.size(); ++i)
            Matches = Parameters[i] == InheritedIdInfo->GetParameterType(static_cast<int>(i));
        if (!Matches)
            TAMRaiseCompilerError(70, NameNode->GetLine(), NameNode->GetColumn(), MemberName);
    }
    IdInfo->SetNumParameters(static_cast<int>(Parameters.size()));
    for (size_t i = 0; i < Parameters.size(); ++i)
        IdInfo->SetParameterType(static_cast<int>(i), Parameters[i]);

    // Entered after all checks. An override takes over the inherited entry under its name instead
    // of adding a second one.
    if (Inherited)
        ClassInfo.ReplaceMember(MemberName, Member);
    else
        ClassInfo.AddMember(MemberName, Member);
}

namespace
{
// The values of the option statements. Each raises its error at the value when the value has another form.
HVString StringOption(ASTNode* Value)
{
    if (Value->GetKind() != akStringConstant)
        TAMRaiseCompilerError(19, Value->GetLine(), Value->GetColumn());
    return Value->GetText();
}

int IntegerOption(ASTNode* Value)
{
    // A negative number such as -1 is a unary minus node and not an integer constant, so it is
    // refused with error 32.
    if (Value->GetKind() != akIntegerConstant)
        TAMRaiseCompilerError(32, Value->GetLine(), Value->GetColumn());
    return static_cast<int>(Value->GetNumericValue());
}

bool BooleanOption(ASTNode* Value)
{
    // Only the literals true and false are accepted; an expression or a named constant is error
    // 122.
    if (dynamic_cast<TrueASTNode*>(Value))
        return true;
    if (!dynamic_cast<FalseASTNode*>(Value))
        TAMRaiseCompilerError(122, Value->GetLine(), Value->GetColumn());
    return false;
}

// The index of the identifier among Names (any letter case); ErrorCode when it is none of them.
int NamedOption(ASTNode* Value, std::initializer_list<const char*> Names, long ErrorCode)
{
    // The result is the position in the list, so the order of the names fixes the stored value:
    // "Expert" among novice, intermediate, expert gives 2.
    if (Value->GetKind() == akIdentifier)
    {
        int Index = 0;
        for (const char* Name : Names)
        {
            if (Value->GetText().Compare(Name, true) == 0)
                return Index;
            ++Index;
        }
    }
    TAMRaiseCompilerError(ErrorCode, Value->GetLine(), Value->GetColumn());
}

int UserLevelOption(ASTNode* Value)
{
    return NamedOption(Value, {"novice", "intermediate", "expert"}, 128);
}

// A number constant, optionally negated.
void CheckNumberOption(ASTNode* Value)
{
    ASTNode* Number = Value;
    // One minus sign is looked through, so -5 passes. In a doubly negated number the child is
    // another minus node, which is error 36.
    if (dynamic_cast<UnaryMinusASTNode*>(Value))
        Number = Value->GetChild(0);
    if (Number == nullptr or (Number->GetKind() != akIntegerConstant and Number->GetKind() != akFloatConstant))
        TAMRaiseCompilerError(36, Value->GetLine(), Value->GetColumn());
}

// A class type, or a list of objects.
bool IsObjectOrObjectListType(const TAMType& Type)
{
    if (Type.IsClassType())
        return true;
    // A list of objects qualifies; a list of such lists does not, because its element type is not
    // a class.
    return Type.IsTemplateType() and Type.GetNumTemplateParameters() == 1 and
           Type.GetFirstTemplateParameter().IsClassType();
}
}

void ClassOptionASTNode::ApplyToClass(TAMCompileContext&, const HVString&, TAMClassInfo& ClassInfo)
{
    ASTNode* OptionName = GetChild(0);
    ASTNode* Value = GetChild(1);
    // Lower-cased once, so the comparisons below accept any spelling of the option name and must
    // be written in lower case.
    const HVString Option = OptionName->GetText().GetLowerCase();
    if (Option == "label")
        ClassInfo.Label = StringOption(Value);
    else if (Option == "icon")
        ClassInfo.Icon = StringOption(Value);
    else if (Option == "order")
        ClassInfo.Order = IntegerOption(Value);
    else if (Option == "root")
        ClassInfo.Root = BooleanOption(Value);
    else if (Option == "userlevel")
        ClassInfo.UserLevel = UserLevelOption(Value);
    else
        TAMRaiseCompilerError(90, OptionName->GetLine(), OptionName->GetColumn(), "Class",
                              "Label, Icon, Order, Root, or UserLevel");
}

void MemberOptionASTNode::GenerateCode(TAMCompileContext& Context)
{
    if (!Context.ParentDec)
        return;
    // A member body has its information by now, given before its code was generated. A global
    // routine or action receives its own only at the end, so an option statement there finds null
    // and raises error 89.
    IdentifierInfo* Info = Context.ParentDec->FindIdInfo();
    if (!Info or !IsClassMemberCategory(Info->GetDecCategory()))
        TAMRaiseCompilerError(89, Line, Column);
    auto* CMII = dynamic_cast<ClassMemberIdInfo*>(Info);
    HVAssertText(CMII, "CMII");
    ClassMemberInfo& Member = *CMII->GetClassMemberInfo();

    ASTNode* OptionName = GetChild(0);
    ASTNode* Value = GetChild(1);
    const HVString Option = OptionName->GetText().GetLowerCase();
    if (Option == "source")
    {
        // The names in the order of their values: 0 user, 1 calculation, 2 external.
        Member.ValueSource = NamedOption(Value, {"user", "calculation", "external"}, 91);
    }
    else if (Option == "order")
        Member.DisplayOrder = IntegerOption(Value);
    else if (Option == "userlevel")
        Member.UserLevel = UserLevelOption(Value);
    else if (Option == "label")
        Member.Label = StringOption(Value);
    else if (Option == "disabled")
        Member.Disabled = BooleanOption(Value);
    else if (Option == "help")
        Member.Help = StringOption(Value);
    else if (Option == "objectref")
    {
        // The option applies only to members that hold objects, and this is checked before its
        // value: link is stored as 0, copy as 1.
        if (!IsObjectOrObjectListType(Member.GetTAMType()))
            TAMRaiseCompilerError(129, OptionName->GetLine(), OptionName->GetColumn());
        Member.ObjectRef = NamedOption(Value, {"link", "copy"}, 131);
    }
    else if (Option == "addfrom")
    {
        // The name is stored in lower case, the form of declaration keys, and is not looked up
        // here.
        if (Value->GetKind() != akIdentifier)
            TAMRaiseCompilerError(130, Value->GetLine(), Value->GetColumn());
        Member.AddFrom = Value->GetText().GetLowerCase();
    }
    else if (Option == "addfrom_allownew")
        Member.AddFromAllowNew = BooleanOption(Value);
    else if (Option == "minvalue" or Option == "maxvalue")
        CheckNumberOption(Value);
    else if (Option == "hidden")
        Member.Hidden = BooleanOption(Value);
    else if (Option == "precious")
        Member.Precious = BooleanOption(Value);
    else if (Option == "startslotgroup")
        Member.StartSlotGroup = StringOption(Value);
    else
        TAMRaiseCompilerError(90, OptionName->GetLine(), OptionName->GetColumn(), "Member",
                              "Source, Label, UserLevel, or Order");
}

// ---- The program list --------------------------------------------------------------------------------------------

void ProgramASTNode::ApplyProgramList()
{
    TAMGetProgram().SetProgramName(GetChild(0)->GetText());
}

void UsesASTNode::ApplyProgramList()
{
    const HVString Name = GetChild(0)->GetText();
    TAMProgram& Program = TAMGetProgram();
    HVFileName Found;
    bool Exists = false;
    try
    {
        // The name is searched for along the program's search path. A failure of the search itself
        // becomes error 20 with its cause attached, while a file that is simply not found raises
        // plain error 20.
        Exists = HVFindFileInDirectories(HVFileName(Name), Program.GetTAMFileSearchPathIterator(), Found);
    }
    catch (const HVException& Cause)
    {
        TAMRaiseCompilerErrorBecause(Cause, 20, Line, Column, Name);
    }
    if (!Exists)
        TAMRaiseCompilerError(20, Line, Column, Name);
    // Checked on the file that was found, not on the name as written, and before its existence, so
    // a wrong extension is reported as error 21.
    if (!Found.HasExtension(TAMSourceFileExtension))
        TAMRaiseCompilerError(21, Line, Column, Found.GetName(), TAMSourceFileExtension);
    if (!HVDoesFileExist(Found))
        TAMRaiseCompilerError(20, Line, Column, Found.GetName());
    // The found name is added, so later reading does not depend on the search path.
    Program.AddProgramFile(Found.GetName());
}
