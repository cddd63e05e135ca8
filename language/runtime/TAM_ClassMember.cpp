/*
 * Handles the table entry of a member function or procedure and answers for the member's name,
 * text and compiled body. InitVMTEntry stores the head of the body that ParentIdInfo holds, and
 * Execute later runs whatever head the entry contains. A replaced body therefore reaches existing
 * instances only through ReplaceClassDefault, which calls the virtual RetargetVMTEntry on their
 * entries. ParentIdInfo must hold the new body before that call, because the new head is read from
 * there.
 */
#include "language/runtime/TAM_ClassMember.h"

#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_Declaration.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_ProgramServices.h"
#include "lib/core/HV_Debug.h"

#include <vector>

void TAMRunAbsorbingReturn(EXENode* Node)
{
    const TAMSavedStackPointers Saved;
    TAMRunReturning(Node);
    Saved.Restore();
}

bool TAMRunAbsorbingReturnIfDefined(EXENode* Node)
{
    const TAMSavedStackPointers Saved;
    const bool Defined = Node->ExecuteIfDefined();
    // A return inside Node may have left the signal set; cleared here, it cannot end the caller's
    // code as well.
    TAMReturnPending = false;
    Saved.Restore();
    return Defined;
}

ClassMemberInfo::~ClassMemberInfo() = default;

bool ClassMemberInfo::IsSlotMember() const
{
    return false;
}

int ClassMemberInfo::GetVMTElementSize() const
{
    return TAMFunctionEntrySize;
}

void ClassMemberInfo::Execute(TAMByte* Entry)
{
    TAMRunAbsorbingReturn(TAMReadAt<EXENode*>(Entry));
}

bool ClassMemberInfo::ExecuteIfDefined(TAMByte* Entry)
{
    // The base cannot tell beforehand whether a value will result, so true means only that Execute
    // came back. An undefined value leaves as an exception.
    Execute(Entry);
    return true;
}

void ClassMemberInfo::RetargetVMTEntry(TAMByte* Entry, const EXENode* Replaced)
{
    if (TAMReadAt<EXENode*>(Entry) == Replaced)
        TAMWriteAt(Entry, GetCompiledBodyHead());
}

void ClassMemberInfo::InitVMTEntry(TAMByte* Entry)
{
    TAMWriteAt(Entry, GetCompiledBodyHead());
}

void ClassMemberInfo::CopyVMTEntry(TAMByte*, TAMByte* Destination, TAMClassInfo*)
{
    // The entry carries no state of its own instance, so the copy simply starts with the current
    // compiled body.
    InitVMTEntry(Destination);
}

void ClassMemberInfo::DestroyVMTEntry(TAMByte*) {}

TAMType ClassMemberInfo::GetTAMType() const
{
    HVAssert(ParentIdInfo);
    return ParentIdInfo ? ParentIdInfo->GetTAMType() : VoidTAMType;
}

HVString ClassMemberInfo::GetName() const
{
    HVAssert(ParentDecNode);
    if (!ParentDecNode)
        return HVString();
    const HVString& Name = ParentDecNode->GetDeclaredName();
    // For Box.Size the length is 8 and the dot is at 3, so the rightmost 8 - 3 - 1 = 4 characters,
    // Size, remain. A name without a dot is returned whole.
    const int Dot = Name.FindIndexOfFirstOccurence('.');
    return Dot == HV_NoMatch ? Name : Name.GetRight(Name.GetLength() - Dot - 1);
}

const HVString& ClassMemberInfo::GetLabel()
{
    // Once stored, the name counts as a label, and InheritOptions passes it on to an overriding
    // member.
    if (Label.IsNull())
        Label = GetName();
    return Label;
}

HVString ClassMemberInfo::GetSourceText() const
{
    HVAssert(ParentDecNode);
    return ParentDecNode ? ParentDecNode->GetSource() : HVString();
}

HVString ClassMemberInfo::GetPrototypeText() const
{
    HVAssert(ParentDecNode);
    return ParentDecNode ? ParentDecNode->GetBodyText() : HVString();
}

EXENode* ClassMemberInfo::FindCompiledBodyHead() const
{
    return ParentIdInfo ? ParentIdInfo->GetCompiledBody().GetHead() : nullptr;
}

EXENode* ClassMemberInfo::GetCompiledBodyHead() const
{
    EXENode* CompiledBodyHead = FindCompiledBodyHead();
    HVAssert(CompiledBodyHead);
    return CompiledBodyHead;
}

void ClassMemberInfo::CompilePendingBody()
{
    const TAMDeclaration* ClassDeclaration = DefiningClass ? DefiningClass->ParentDecNode : nullptr;
    // The lookup is made for its effect, so its result is not used. Class Box and prototype Size
    // give the name Box.Size.
    if (ClassDeclaration and PrototypeName.IsNotNull())
        TAMGetProgramServices().LookupDeclaration(ClassDeclaration->GetDeclaredName() + "." + PrototypeName,
                                                  PrototypeLine, PrototypeColumn);
}

void ClassMemberInfo::RaiseNotImplemented() const
{
    const TAMDeclaration* ClassDeclaration = DefiningClass ? DefiningClass->ParentDecNode : nullptr;
    // The line and column count from the start of the class declaration, so the handler adds that
    // declaration's file and start line before the same exception travels on.
    try
    {
        TAMRaiseCompilerError(119, PrototypeLine, PrototypeColumn,
                              ClassDeclaration ? ClassDeclaration->GetDeclaredName() : TAMGetDefaultErrorArgument(),
                              PrototypeName.IsNotNull() ? PrototypeName : TAMGetDefaultErrorArgument());
    }
    catch (TAMCompilerErrorException& Error)
    {
        if (ClassDeclaration)
        {
            Error.SetDeclarationFileName(ClassDeclaration->GetFileName());
            Error.SetDeclarationStartLine(ClassDeclaration->GetLine());
        }
        throw;
    }
}

bool ClassMemberInfo::IsClassDefaultCode(const EXENode* Code) const
{
    return ParentIdInfo ? ParentIdInfo->HoldsBody(Code) : false;
}

void ClassMemberInfo::ReplaceClassDefault(const EXENode* Replaced)
{
    // Only a member that its class has taken in has instances to update (a class declaration that failed may
    // have made the member without entering it).
    if (!DefiningClass or DefiningClass->FindMemberIndex(this) < 0)
        return;
    const HVString Name = DefiningClass->GetMemberName(this);
    // Dropping a cached value may free instances: the walk holds each one it will visit.
    std::vector<TAMObjectHandle> Instances;
    // The list is complete before the first entry changes, because the iterator follows the live
    // links and GetNext itself advances it.
    for (ClassInstanceIterator Instance(DefiningClass, false); Instance.IsValid();)
        Instances.emplace_back(Instance.GetNext());
    for (const TAMObjectHandle& Instance : Instances)
    {
        InstanceVMT* Object = Instance.GetInstanceVMT();
        // A subclass that overrides the member has another one under this name, and that one
        // occupies the entry. If A defines Size, B inherits it and C overrides it, instances of A
        // and B are updated and those of C are skipped.
        if (Object->GetClass()->FindMember(Name) == this)
            RetargetVMTEntry(Object->GetEntry(this), Replaced);
    }
}

HVString ClassMemberInfo::GetQualifiedName() const
{
    // The placeholder avoids the assertion in GetName, so a message can be built for a member
    // without a declaration.
    const HVString MemberName = ParentDecNode ? GetName() : HVString("<unnamed>");
    return DefiningClass and DefiningClass->ParentDecNode ? DefiningClass->GetName() + "." + MemberName
                                                          : MemberName;
}

// Overwrites whatever these options held, so the override's own options have to be stored
// afterwards. The prototype fields, VMTOffset, DefiningClass and the two parent pointers stay this
// member's own.
void ClassMemberInfo::InheritOptions(const ClassMemberInfo& Overridden)
{
    Label = Overridden.Label;
    DisplayOrder = Overridden.DisplayOrder;
    ValueSource = Overridden.ValueSource;
    ObjectRef = Overridden.ObjectRef;
    UserLevel = Overridden.UserLevel;
    Hidden = Overridden.Hidden;
    Precious = Overridden.Precious;
    Disabled = Overridden.Disabled;
    StartSlotGroup = Overridden.StartSlotGroup;
    Help = Overridden.Help;
    AddFrom = Overridden.AddFrom;
    AddFromAllowNew = Overridden.AddFromAllowNew;
}
