// Instances: an object of a TAM class is one heap block, a counted header followed by the instance's member
// table, in which every member of the class has its entry at a fixed offset. This module builds instances (running
// the language's "Constructor" members), copies and destroys them, keeps the program-wide registry of live
// instances by id and the shared classless default instance that stands for no object, keeps instances alive
// while an object file is read, runs members on an instance from the host, and writes an instance as the
// command-stream text of object and state files.
//
// Sound behaviour where the plain design would fail: any member or slot operation on the default instance raises
// error 77 and never touches its table; an instance stays alive while one of its members runs; copying an object
// that holds a copy of itself through copy-option slots is error 140, not endless recursion; a copy that fails
// half-way and a constructor that fails free what was built; nested locks keep every reference balanced.
//
// Ownership: handles count references, so objects that refer to each other in a cycle would keep each other alive
// for ever. ReleaseUnreachableInstances ends the instances that only other instances keep alive; the program object
// calls it when a case has been read, after an action and when a recompile replaced declarations. Every handle held
// outside the instances (a variable, a host's handle, a lock, the value stack) keeps its instance and all that it
// reaches. An instance whose class a recompile replaced leaves the registry (RetireInstancesOf): its id is free for
// an instance of the class as it is now, while handles on it keep it alive.
#pragma once

#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_ObjectHandle.h"
#include "language/runtime/TAM_ObjectID.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Array.h"
#include "lib/core/HV_String.h"

#include <cstddef>
#include <functional>
#include <vector>

class ClassMemberInfo;
class HVTextStreamFormatter;
class SlotClassMemberInfo;
class TAMClassInfo;
class TAMClassListIterator;
struct SlotVMTEntry;

class InstanceVMT
{
public:
    InstanceVMT(const InstanceVMT&) = delete;
    InstanceVMT& operator=(const InstanceVMT&) = delete;

    // ---- Creation and lifetime ----
    // A new instance of aClass with a fresh id: every entry initialised, the constructors run (base classes
    // first), then listed with its class and registered. Its reference count is 0 (1 while instances are
    // locked). A member body whose compilation failed before is compiled first, and its error passes on; a member
    // without any body is error 119. A constructor's exception passes on and leaves the instance unlisted (and freed
    // unless the constructor kept a handle on it).
    static InstanceVMT* Create(TAMClassInfo* aClass);
    // The same with a given id; error 114 when a live instance has it.
    static InstanceVMT* CreateWithID(TAMClassInfo* aClass, const TAMObjectID& anID);
    // A new instance of the same class with a new id and copies of the entries; no constructor runs.
    InstanceVMT* CopyInstance();
    void AddReference()
    {
        ++ReferenceCount;
        HVAssert(ReferenceCount > 0);
    }
    // Destroys the instance when the last reference goes.
    void DropReference()
    {
        if (--ReferenceCount <= 0)
            DestroyUnreferenced();
    }
    int GetReferenceCount() const { return ReferenceCount; }

    // ---- The registry and the default instance ----
    // Created with the registry on the first call; lives until DeleteDefaultInstance.
    static InstanceVMT* GetDefaultInstance();
    // For the program object's destructor: the default instance, its error node and the registry.
    static void DeleteDefaultInstance();
    // The registered instance of the id, or null; the default instance is registered under the zero id.
    static InstanceVMT* FindInstanceByID(const TAMObjectID& anID);
    // The object of the case that has the id, or null: the zero id names no object, though the default instance is
    // registered under it. For ids that come from outside (files, the user, the language).
    static InstanceVMT* FindObjectByID(const TAMObjectID& anID);
    // Every registered instance with a class, in no particular order.
    static HVArray<InstanceVMT*> GetRegisteredInstances();
    // The instances with a class that exist now, registered or not (one being built or copied).
    static int GetNumInstancesOfClasses();
    // Keep every instance that exists or is created until the outermost unlock; nestable.
    static void LockInstances();
    // Asserts "LockInstancesNestingCount > 0"; the outermost unlock destroys the instances nothing else keeps,
    // those that only instances keep included.
    static void UnlockInstances();
    static bool AreInstancesLocked();
    // Every instance with a class that is alive: the registered ones and those whose class was replaced.
    static HVArray<InstanceVMT*> GetLiveInstances();
    // Takes the instances of exactly aClass out of the registry: a recompile replaced the class.
    static void RetireInstancesOf(TAMClassInfo* aClass);
    // Destroys the instances that nothing but instances keeps alive, after emptying their slots so that their
    // references on each other go; returns how many. Does nothing while TAM code runs or instances are locked
    // (TAM_InstanceCollector).
    static int ReleaseUnreachableInstances();
    // The live instances that only the given references keep alive, with what only they reach: those that would
    // go if the references were dropped. Holdings has the instance of each reference, once per reference. For a
    // holder whose references are no part of the case (TAM_InstanceCollector).
    static std::vector<InstanceVMT*> FindInstancesKeptOnlyBy(const std::vector<InstanceVMT*>& Holdings);

    // ---- Identity ----
    const TAMObjectID& GetID() const { return ID; }
    TAMClassInfo* GetClass() const { return Class; }
    int GetVMTSize() const { return VMTSize; }
    // The next live instance of the same class in creation order.
    InstanceVMT* GetNextOfClass() const { return NextOfClass; }
    // The instance's own GetName when it yields a non-empty text, else the class label, a blank and the id text.
    HVString GetName();

    // ---- Members ----
    // The member's entry; asserts "VMTOffset != 1" and that the entry lies within the table.
    TAMByte* GetEntry(const ClassMemberInfo* Member);
    // Runs the member's entry with the frame the caller prepared; error 77 on the default instance.
    void ExecuteMember(ClassMemberInfo* Member);
    // The same for isdefined: false where the member answers the undefined value without a throw.
    bool ExecuteMemberIfDefined(ClassMemberInfo* Member);
    // The code in the entry of a member function or procedure (not a slot) at VMTOffset, on an instance with a
    // class, which a call runs directly, holding a KeepAlive on the instance; the caller absorbs the return signal
    // and restores SP and BP.
    EXENode* GetMemberCode(int VMTOffset) { return TAMReadAt<EXENode*>(GetVMT() + VMTOffset); }
    // A reference held while a member of the instance runs: the member's code may drop the last other one.
    class KeepAlive
    {
    public:
        explicit KeepAlive(InstanceVMT* anInstance) : Instance(anInstance) { Instance->AddReference(); }
        ~KeepAlive() { Instance->DropReference(); }
        KeepAlive(const KeepAlive&) = delete;
        KeepAlive& operator=(const KeepAlive&) = delete;

    private:
        InstanceVMT* Instance;
    };
    // Resets every slot in display order, then runs the constructors again.
    void ResetAllSlots();

    // ---- Slot changes (TAM_SlotChanges) through the member's entry; error 77 on the default instance ----
    void SetSlot(SlotClassMemberInfo* Member, bool FromLanguage);
    void SetSlotToUndefined(SlotClassMemberInfo* Member);
    void SetSlotFromText(SlotClassMemberInfo* Member, const HVString& Text, bool KeepText, bool FromLanguage);
    // Compiled for this instance's class.
    void SetSlotSourceCode(SlotClassMemberInfo* Member, const HVString& Source);
    void ResetSlot(SlotClassMemberInfo* Member);
    // Requires a String slot.
    void SetStringSlot(SlotClassMemberInfo* Member, const HVString& Text);
    void ClearSlot(SlotClassMemberInfo* Member);
    void InvalidateSlotDependants(SlotClassMemberInfo* Member);

    // ---- Slot queries ----
    bool IsSlotOverridden(SlotClassMemberInfo* Member);
    bool IsSlotSetToUserValue(SlotClassMemberInfo* Member);
    bool IsSlotSetToUserFunction(SlotClassMemberInfo* Member);
    bool HasSlotSourceCode(SlotClassMemberInfo* Member);
    HVString GetSlotSourceCode(SlotClassMemberInfo* Member);
    // Overridden and reading it gives the undefined value.
    bool IsSlotSetToUndefined(SlotClassMemberInfo* Member);
    bool IsSlotValueUndefined(SlotClassMemberInfo* Member);

    // ---- Running members from the host, with self = this instance ----
    // The result of a String member of that name; empty when there is none or anything fails.
    HVString CallStringFunction(const HVString& MemberName);
    // Undefined when anything fails.
    TAMObjectHandle GetObjectSlotValue(SlotClassMemberInfo* Member);
    // A new iterator over the objects of a list slot, owned by the caller; null when anything fails or the slot
    // left its result empty.
    TAMClassListIterator* GetObjectListSlotValue(SlotClassMemberInfo* Member);
    TAMClassListIterator* GetObjectListSlotValue(const HVString& MemberName);
    // The slot's value into Buffer, storage of the slot type; exceptions pass on.
    void GetSlotValue(SlotClassMemberInfo* Member, void* Buffer);

    // ---- Text ----
    // The "{instance" block of object and state files: class, id and one line per overridden slot, values in
    // their exact text (FormatExactValue), each text escaped as TAM_BracedText says for its kind: source code,
    // typed text or value, "?" for the undefined value.
    void WriteCommandStream(HVTextStreamFormatter& F);
    void DumpSlot(HVTextStreamFormatter& F, SlotClassMemberInfo* Member);

private:
    InstanceVMT(TAMClassInfo* aClass, int aVMTSize, const TAMObjectID& anID);
    ~InstanceVMT();
    static void* operator new(std::size_t HeaderSize, int aVMTSize);
    static void operator delete(void* Block, int aVMTSize);
    static void operator delete(void* Block);

    TAMByte* GetVMT() { return reinterpret_cast<TAMByte*>(this) + sizeof(InstanceVMT); }
    // The slot entry of a member; error 77 on the default instance.
    SlotVMTEntry& GetSlotEntry(SlotClassMemberInfo* Member);
    static InstanceVMT* Build(TAMClassInfo* aClass, const TAMObjectID& anID, bool FreshID);
    // Unlists the instance, ends the first NumEntries entries in member-index order and frees the block.
    void Destroy(int NumEntries);
    // Destroys the instance that lost its last reference, and those that its destruction leaves unreferenced.
    void DestroyUnreferenced();
    // Lists the instance with its class, takes the lock's reference and registers it. An id that a live
    // instance took meanwhile is replaced by a fresh one when FreshID, else error 114.
    void Enlist(bool FreshID);
    void RunConstructors();
    // Pushes the result location and self, sets the frame above them, runs Run, and hands the result on top of
    // the stack to TakeResult; the stack and frame pointers are restored on every way out.
    void RunOnHostFrame(const std::function<void()>& PushResultLocation, const std::function<void()>& Run,
                        const std::function<void()>& TakeResult);
    // Runs the member's entry (for a slot, its evaluation) in a host frame.
    void RunMemberFromHost(ClassMemberInfo* Member, const std::function<void()>& PushResultLocation,
                           const std::function<void()>& TakeResult);
    // Runs a constructor's own compiled body (not the instance's entry, which a subclass's constructor
    // overrides) in a host frame, with a dropped result when it has one.
    void RunConstructor(ClassMemberInfo* Constructor);
    // Puts every slot entry back to the class default, dropping every value, code and cache it held.
    void ReleaseSlotEntries();

    int ReferenceCount = 0;
    TAMObjectID ID;
    TAMClassInfo* Class;
    int VMTSize;
    bool Listed = false;       // in its class's instances
    bool Registered = false;   // in the registry; false again once its class was replaced
    InstanceVMT* PreviousOfClass = nullptr;
    InstanceVMT* NextOfClass = nullptr;

    friend class TAMClassInfo;
};
