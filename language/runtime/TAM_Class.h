// Classes: the run-time description of one TAM class (its name and options, its place in the class tree, its
// members by index and by lower-cased name, the layout of the per-instance member table and its live
// instances), and the iterators over classes, instances and members, including the user's slot display order.
//
// The compiler fills a class while it compiles the class declaration: superclass, inherited members and
// options, then one member per member declaration (a new member is placed at the end of the member table, an
// override takes the inherited member's place). Every instance of any class therefore keeps a member at the
// same offset as in its superclass.
#pragma once

#include "language/runtime/TAM_ObjectHandle.h"
#include "lib/core/HV_Array.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

class ClassMemberInfo;
class InstanceVMT;
class SlotClassMemberInfo;
class TAMDeclaration;

class TAMClassInfo
{
public:
    TAMClassInfo();
    TAMClassInfo(const TAMClassInfo&) = delete;
    TAMClassInfo& operator=(const TAMClassInfo&) = delete;
    // Frees its lists, array and map; neither the members nor the instances.
    virtual ~TAMClassInfo();

    // The name of the class declaration; asserts "ParentDecNode".
    HVString GetName() const;
    // The Label option; an empty one reads as (and becomes) the class name.
    const HVString& GetLabel();

    // ---- The class tree ----
    TAMClassInfo* GetSuperclass() const { return Superclass; }
    void SetSuperclass(TAMClassInfo* aSuperclass) { Superclass = aSuperclass; }
    // Proper superclass: a class is not its own superclass.
    bool IsSuperclassOf(const TAMClassInfo* Other) const;
    // This class or one of its subclasses.
    bool IsTypeOf(const TAMClassInfo* Other) const { return Other == this or Other->IsSuperclassOf(this); }
    void AddSubclass(TAMClassInfo* Subclass);
    // Takes a subclass out of the list (a class whose declaration goes); nothing when it is not listed.
    void RemoveSubclass(TAMClassInfo* Subclass);
    int GetNumSubclasses() const { return NumSubclasses; }
    // The direct subclasses by ascending Order; equal Orders in the reverse of the order they were added.
    HVReadOnlyIterator<TAMClassInfo*> GetSubclassIterator();

    // ---- Inheritance ----
    // The superclass's members (the same member objects), name map, member count and member-table size.
    void InheritMembers(const TAMClassInfo& Superclass);
    // Icon, Order, Root and UserLevel; not the Label.
    void InheritClassOptions(const TAMClassInfo& Superclass);

    // ---- Members ----
    int GetNumMembers() const { return NumMembers; }
    // Asserts "MemberVMTIndex < GetNumMembers()".
    ClassMemberInfo* GetMember(int MemberVMTIndex) const;
    // The member of that name whatever the case of its letters, or null.
    ClassMemberInfo* FindMember(const HVString& Name) const;
    // FindMember, which must give a slot (assertion "SCMI").
    SlotClassMemberInfo* GetSlotMember(const HVString& Name) const;
    // The index at which the member is registered, or -1 when the class does not hold it.
    int FindMemberIndex(const ClassMemberInfo* Member) const;
    // The lower-cased name under which the index, or the member, is registered.
    HVString GetMemberName(int MemberVMTIndex) const;
    HVString GetMemberName(const ClassMemberInfo* Member) const;
    // The slot of that name as the slot pane names it in a message: its label in double quotes, with the name
    // after it in parentheses when that differs; the name alone when the class has no such member.
    HVString DescribeSlot(const HVString& Name) const;
    // Appends a member under a new name; asserts "not MemberVMTIndexes.ContainsKey (MemberName)".
    void AddMember(const HVString& Name, ClassMemberInfo* Member);
    // Puts Member in the place registered for Name (an override).
    void ReplaceMember(const HVString& Name, ClassMemberInfo* Member);

    // ---- Member table ----
    int GetVMTSize() const { return VMTSize; }
    // Grows the member table; a table beyond the limit is language error 76 "Class too large." and leaves the
    // size as it was.
    void AddToVMTSize(int NumBytes);

    // ---- Instances ----
    // A new instance with a fresh id, or with the given id (language error 114 when a live instance has it).
    // Its reference count is 0 until a handle takes it (1 while instances are locked).
    InstanceVMT* CreateInstance();
    InstanceVMT* CreateInstanceWithID(const TAMObjectID& ID);
    // Appends a new instance; asserts "not Instances.Contains (anInstance)".
    void AddInstance(InstanceVMT* anInstance);
    // Asserts that the instance is listed.
    void RemoveInstance(InstanceVMT* anInstance);
    // The first of the live instances of exactly this class, in creation order; InstanceVMT::GetNextOfClass
    // gives the next. The instances are linked among themselves, so that adding and removing one costs the same
    // however many there are.
    InstanceVMT* GetFirstInstance() const { return FirstInstance; }
    int GetNumInstances() const { return NumInstances; }

    // ---- Options and declaration, stored by the compiler ----
    HVString Label;
    HVString Icon;
    int Order = 0;
    bool Root = false;
    int UserLevel = 0;   // 0 novice, 1 intermediate, 2 expert
    TAMDeclaration* ParentDecNode = nullptr;

private:
    int VMTSize = 0;
    TAMClassInfo* Superclass = nullptr;
    HVList<TAMClassInfo*> Subclasses;
    int NumSubclasses = 0;
    bool SubclassesSorted = true;
    HVArray<ClassMemberInfo*> Members;
    HVMap<HVString, long> MemberVMTIndexes;
    int NumMembers = 0;
    InstanceVMT* FirstInstance = nullptr;
    InstanceVMT* LastInstance = nullptr;
    int NumInstances = 0;
};

// The subclasses of a root class (never the root itself): the direct ones, or all descendants depth-first in
// pre-order, each level in subclass order. A snapshot taken at construction.
class TAMClassInfoIterator
{
public:
    TAMClassInfoIterator(TAMClassInfo* Root, bool DirectSubclassesOnly);
    bool IsValid() const { return Index < Classes.GetLength(); }
    TAMClassInfo* GetNext();
    void Restart() { Index = 0; }

private:
    HVArray<TAMClassInfo*> Classes;
    int Index = 0;
};

// The live instances of a class in creation order, then, unless OwnInstancesOnly, those of every descendant in
// the pre-order above. It walks the live lists: no instance may be created or destroyed during the walk.
class ClassInstanceIterator
{
public:
    ClassInstanceIterator(TAMClassInfo* aClass, bool OwnInstancesOnly);
    bool IsValid() const { return Current != nullptr; }
    InstanceVMT* GetNext();

private:
    // Moves on to the instances of the following classes while the current class has no more.
    void SkipEmptyClasses();

    TAMClassInfoIterator Descendants;
    bool IncludeSubclasses;
    InstanceVMT* Current;
};

// The members of a class, taken when the iterator is built: in member-index order (SortMode 1) or in the slot
// display order the user chose (SortMode 0, the option TAMSlotDisplayOrder); only the slots when SlotsOnly.
class ClassMemberIterator
{
public:
    ClassMemberIterator(const TAMClassInfo* aClass, bool SlotsOnly, int SortMode);
    bool IsValid() const { return Position.IsValid(); }
    ClassMemberInfo* GetNext();
    void Restart() { Position.Restart(); }

private:
    HVList<ClassMemberInfo*> Members;
    HVReadOnlyIterator<ClassMemberInfo*> Position;
};

class SlotClassMemberIterator : public ClassMemberIterator
{
public:
    SlotClassMemberIterator(const TAMClassInfo* aClass, int SortMode) : ClassMemberIterator(aClass, true, SortMode) {}
    SlotClassMemberInfo* GetNext();
};
