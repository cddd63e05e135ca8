/*
 * Keeps one counted reference on an instance for as long as the handle lives, and passes slot work
 * on to that instance. Constructors add a reference, the destructor drops it, and assignment does
 * both, so Instance can be used without a null test. An undefined handle counts on the default
 * instance in the same way, so most calls are forwarded without asking which kind it is; only
 * copying, naming and slot lookup treat it apart.
 */
#include "language/runtime/TAM_ObjectHandle.h"

#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_SlotMember.h"
#include "lib/core/HV_Debug.h"

TAMObjectHandle::TAMObjectHandle() : Instance(InstanceVMT::GetDefaultInstance())
{
    Instance->AddReference();
}

// The pointer must not be null, since it is used at once. The handle adds a reference of its own
// and does not take over one the caller holds.
TAMObjectHandle::TAMObjectHandle(InstanceVMT* anInstance) : Instance(anInstance)
{
    Instance->AddReference();
}

TAMObjectHandle::TAMObjectHandle(const TAMObjectHandle& Other) : Instance(Other.Instance)
{
    Instance->AddReference();
}

TAMObjectHandle& TAMObjectHandle::operator=(const TAMObjectHandle& Other)
{
    Other.Instance->AddReference();
    InstanceVMT* Old = Instance;
    Instance = Other.Instance;
    // Dropping comes last because it may destroy the old instance, and Other may be a handle
    // stored inside it; by now Other has been read and this handle already points to its new
    // instance. Self-assignment with a count of 1 goes to 2 and back to 1.
    Old->DropReference();
    return *this;
}

TAMObjectHandle::~TAMObjectHandle()
{
    Instance->DropReference();
}

bool TAMObjectHandle::IsUndefined() const
{
    // Having no class is the whole test for undefined; the pointer is not compared with the
    // default instance.
    return Instance->GetClass() == nullptr;
}

// Assigns a temporary undefined handle, so the old instance loses this handle's reference and is
// destroyed if that was the last one.
void TAMObjectHandle::SetUndefined()
{
    *this = TAMObjectHandle();
}

TAMObjectID TAMObjectHandle::GetObjectID() const
{
    return Instance->GetID();
}

TAMClassInfo* TAMObjectHandle::GetClassInfo() const
{
    return Instance->GetClass();
}

TAMObjectHandle TAMObjectHandle::CopyInstance() const
{
    // Answered here so that the classless default instance is not itself copied.
    if (IsUndefined())
        return TAMObjectHandle();
    return TAMObjectHandle(Instance->CopyInstance());
}

HVString TAMObjectHandle::GetName() const
{
    return IsUndefined() ? HVString("(Undefined)") : Instance->GetName();
}

SlotClassMemberInfo* TAMObjectHandle::GetSlotMember(const HVString& Name) const
{
    HVAssert(!IsUndefined());
    // The test repeats the assertion so that GetClass is not followed through null if execution
    // gets past it.
    return IsUndefined() ? nullptr : Instance->GetClass()->GetSlotMember(Name);
}

void TAMObjectHandle::SetSlot(SlotClassMemberInfo* Member)
{
    Instance->SetSlot(Member, false);
}

void TAMObjectHandle::SetSlotToUndefined(SlotClassMemberInfo* Member)
{
    Instance->SetSlotToUndefined(Member);
}

void TAMObjectHandle::SetSlotFromText(SlotClassMemberInfo* Member, const HVString& Text, bool KeepText)
{
    Instance->SetSlotFromText(Member, Text, KeepText, false);
}

void TAMObjectHandle::SetSlotSourceCode(SlotClassMemberInfo* Member, const HVString& Source)
{
    Instance->SetSlotSourceCode(Member, Source);
}

void TAMObjectHandle::ResetSlot(SlotClassMemberInfo* Member)
{
    Instance->ResetSlot(Member);
}

void TAMObjectHandle::SetStringSlot(SlotClassMemberInfo* Member, const HVString& Value)
{
    Instance->SetStringSlot(Member, Value);
}

void TAMObjectHandle::SetStringSlot(const HVString& SlotName, const HVString& Value)
{
    SlotClassMemberInfo* Member = GetSlotMember(SlotName);
    // A null member, as for a name that gives no slot, makes the call do nothing and report
    // nothing; callers that must know should look the slot up themselves.
    if (Member)
        Instance->SetStringSlot(Member, Value);
}

TAMObjectHandle TAMObjectHandle::GetObjectSlotValue(SlotClassMemberInfo* Member) const
{
    return Instance->GetObjectSlotValue(Member);
}

TAMClassListIterator* TAMObjectHandle::GetObjectListSlotValue(SlotClassMemberInfo* Member) const
{
    return Instance->GetObjectListSlotValue(Member);
}

void TAMObjectHandle::GetSlotValue(SlotClassMemberInfo* Member, void* Buffer) const
{
    // Buffer carries neither type nor size, so nothing here can check that it fits the slot's
    // value.
    Instance->GetSlotValue(Member, Buffer);
}

bool TAMObjectHandle::IsSlotOverridden(SlotClassMemberInfo* Member) const
{
    return Instance->IsSlotOverridden(Member);
}

bool TAMObjectHandle::IsSlotSetToUndefined(SlotClassMemberInfo* Member) const
{
    return Instance->IsSlotSetToUndefined(Member);
}

bool TAMObjectHandle::IsSlotSetToUserValue(SlotClassMemberInfo* Member) const
{
    return Instance->IsSlotSetToUserValue(Member);
}

bool TAMObjectHandle::IsSlotSetToUserFunction(SlotClassMemberInfo* Member) const
{
    return Instance->IsSlotSetToUserFunction(Member);
}

bool TAMObjectHandle::HasSlotSourceCode(SlotClassMemberInfo* Member) const
{
    return Instance->HasSlotSourceCode(Member);
}

HVString TAMObjectHandle::GetSlotSourceCode(SlotClassMemberInfo* Member) const
{
    return Instance->GetSlotSourceCode(Member);
}

void TAMObjectHandle::InvalidateSlotDependants(SlotClassMemberInfo* Member)
{
    Instance->InvalidateSlotDependants(Member);
}

void TAMObjectHandle::DumpSlot(HVTextStreamFormatter& F, SlotClassMemberInfo* Member) const
{
    Instance->DumpSlot(F, Member);
}

void TAMObjectHandle::WriteCommandStream(HVTextStreamFormatter& F) const
{
    Instance->WriteCommandStream(F);
}
