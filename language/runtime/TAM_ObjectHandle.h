// TAMObjectHandle: the counted one-pointer handle through which language values, lists, slots and the workbench
// refer to object instances. A handle is never null: an undefined handle refers to the shared classless default
// instance, through which calling any member raises language error 77. The last handle on an instance destroys it.
#pragma once

#include "language/runtime/TAM_ObjectID.h"
#include "lib/core/HV_String.h"

class HVTextStreamFormatter;
class InstanceVMT;
class SlotClassMemberInfo;
class TAMClassInfo;
class TAMClassListIterator;

class TAMObjectHandle
{
public:
    // An undefined handle.
    TAMObjectHandle();
    explicit TAMObjectHandle(InstanceVMT* anInstance);
    TAMObjectHandle(const TAMObjectHandle& Other);
    // Takes the other's reference first, so self-assignment is safe.
    TAMObjectHandle& operator=(const TAMObjectHandle& Other);
    ~TAMObjectHandle();

    InstanceVMT* GetInstanceVMT() const { return Instance; }
    bool IsUndefined() const;
    void SetUndefined();
    TAMObjectID GetObjectID() const;
    // The class of the instance; null when undefined.
    TAMClassInfo* GetClassInfo() const;
    // A handle on a new copy of the instance: a new object id and copies of the slot entries. The copy of an
    // undefined handle is undefined.
    TAMObjectHandle CopyInstance() const;
    // "(Undefined)" for an undefined handle, else the instance's own name.
    HVString GetName() const;
    // The class's slot of that name, found whatever the case of its letters; the handle must not be undefined.
    SlotClassMemberInfo* GetSlotMember(const HVString& Name) const;

    // ---- Slot changes; the workbench's, so object values of copy-option slots are stored as copies ----
    void SetSlot(SlotClassMemberInfo* Member);   // the value is on top of the value stack
    void SetSlotToUndefined(SlotClassMemberInfo* Member);
    void SetSlotFromText(SlotClassMemberInfo* Member, const HVString& Text, bool KeepText);
    void SetSlotSourceCode(SlotClassMemberInfo* Member, const HVString& Source);
    void ResetSlot(SlotClassMemberInfo* Member);
    // Makes a String slot a user value holding Value.
    void SetStringSlot(SlotClassMemberInfo* Member, const HVString& Value);
    // The same for the String slot of that name.
    void SetStringSlot(const HVString& SlotName, const HVString& Value);

    // ---- Slot values and queries ----
    TAMObjectHandle GetObjectSlotValue(SlotClassMemberInfo* Member) const;
    TAMClassListIterator* GetObjectListSlotValue(SlotClassMemberInfo* Member) const;
    void GetSlotValue(SlotClassMemberInfo* Member, void* Buffer) const;
    bool IsSlotOverridden(SlotClassMemberInfo* Member) const;
    bool IsSlotSetToUndefined(SlotClassMemberInfo* Member) const;
    bool IsSlotSetToUserValue(SlotClassMemberInfo* Member) const;
    bool IsSlotSetToUserFunction(SlotClassMemberInfo* Member) const;
    bool HasSlotSourceCode(SlotClassMemberInfo* Member) const;
    HVString GetSlotSourceCode(SlotClassMemberInfo* Member) const;
    void InvalidateSlotDependants(SlotClassMemberInfo* Member);
    void DumpSlot(HVTextStreamFormatter& F, SlotClassMemberInfo* Member) const;
    void WriteCommandStream(HVTextStreamFormatter& F) const;

private:
    InstanceVMT* Instance;
};
