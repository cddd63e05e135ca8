// Classes, instances and object handles: the declarations the rest of the runtime uses. The classes and
// instances themselves (member tables, slots, the registry of live instances) are built in this module's own
// implementation.
#pragma once

#include "lib/core/HV_String.h"

class InstanceVMT;

// The run-time description of one TAM class.
class TAMClassInfo
{
public:
    HVString GetName() const;
    // A new instance of the class with a fresh object id; its reference count is 0 until a handle takes it.
    InstanceVMT* CreateInstance();
};

// A counted handle on one instance. Never null: an undefined handle refers to the shared classless default
// instance, through which calling any member raises language error 77.
class TAMObjectHandle
{
public:
    // An undefined handle.
    TAMObjectHandle();
    explicit TAMObjectHandle(InstanceVMT* anInstance);
    TAMObjectHandle(const TAMObjectHandle& Other);
    TAMObjectHandle& operator=(const TAMObjectHandle& Other);
    ~TAMObjectHandle();

    InstanceVMT* GetInstanceVMT() const { return Instance; }
    bool IsUndefined() const;
    void SetUndefined();
    // The class of the instance; null when undefined.
    TAMClassInfo* GetClassInfo() const;
    // A handle on a new copy of the instance: a new object id and copies of the slot entries.
    TAMObjectHandle CopyInstance() const;
    // Makes the named String slot a user value holding Value.
    void SetStringSlot(const HVString& SlotName, const HVString& Value);

private:
    InstanceVMT* Instance;
};
