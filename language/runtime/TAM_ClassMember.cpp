#include "language/runtime/TAM_ClassMember.h"

#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "lib/core/HV_Debug.h"

void TAMRunAbsorbingReturn(EXENode* Node)
{
    const TAMSavedStackPointers Saved;
    try
    {
        Node->Execute();
    }
    catch (const ReturnException&)
    {
    }
    Saved.Restore();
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

void ClassMemberInfo::InitVMTEntry(TAMByte* Entry)
{
    TAMWriteAt(Entry, GetCompiledBodyHead());
}

void ClassMemberInfo::CopyVMTEntry(TAMByte*, TAMByte* Destination, TAMClassInfo*)
{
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
    const int Dot = Name.FindIndexOfFirstOccurence('.');
    return Dot == HV_NoMatch ? Name : Name.GetRight(Name.GetLength() - Dot - 1);
}

const HVString& ClassMemberInfo::GetLabel()
{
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

HVString ClassMemberInfo::GetQualifiedName() const
{
    const HVString MemberName = ParentDecNode ? GetName() : HVString("<unnamed>");
    return DefiningClass and DefiningClass->ParentDecNode ? DefiningClass->GetName() + "." + MemberName
                                                          : MemberName;
}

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
