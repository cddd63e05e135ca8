// Helpers of the class, slot and instance tests: member bodies built by hand (a constant result, a sum of slots,
// a counter of runs) and reads of slots as a member call does them.
#pragma once

#include "language/runtime/TAM_ArithmeticNodes.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_SlotMember.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"

// Where a member body finds its result: below the self pointer just under BP.
inline long ResultOffset(int ResultSize)
{
    return -TAMPointerCellSize - ResultSize;
}

// Runs its child and counts the runs.
class CountingEXENode : public OneChildEXENode
{
public:
    explicit CountingEXENode(int& aCount) : Count(aCount) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << "Counting"; }
    void Execute() override
    {
        ++Count;
        Child->Execute();
    }

private:
    int& Count;
};

// Reads an Integer slot as a member call does: reserves the result, pushes the object (self when Object is
// null), sets BP above it, runs the member and leaves the value on top.
class ReadIntegerSlotEXENode : public EXENode
{
public:
    ReadIntegerSlotEXENode(ClassMemberInfo* aMember, InstanceVMT* anObject = nullptr)
        : Member(aMember), Object(anObject ? TAMObjectHandle(anObject) : TAMObjectHandle())
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << "Read slot"; }
    void Execute() override
    {
        BackingTAMObjectClass* Self =
            Object.Object.IsUndefined() ? TAMReadAt<BackingTAMObjectClass*>(BP - TAMPointerCellSize) : &Object;
        const TAMSavedStackPointers Saved;
        TAMPush<int32_t>(0);
        TAMPush(Self);
        BP = SP;
        try
        {
            static_cast<TAMObjectBackingTAMObjectClass*>(Self)->Object.GetInstanceVMT()->ExecuteMember(Member);
        }
        catch (...)
        {
            Saved.Restore();
            throw;
        }
        const int32_t Value = TAMReadAt<int32_t>(BP - TAMPointerCellSize - 4);
        Saved.Restore();
        TAMPush(Value);
    }

private:
    ClassMemberInfo* Member;
    TAMObjectBackingTAMObjectClass Object;
};

// A body that stores the Integer that Value (a finished node) leaves as the member's result.
inline EXENode* IntegerResultBody(EXENode* Value)
{
    EXENodeStack.Push(new LoadRelativeAddressEXENode(ResultOffset(4)));
    EXENodeStack.Push(Value);
    return new IntegerAssignEXENode;
}

inline EXENode* IntegerConstantBody(int32_t Value)
{
    return IntegerResultBody(new IntegerConstantEXENode(Value));
}

// A body that stores Text as a String member's result.
inline EXENode* StringResultBody(const char* Text)
{
    EXENodeStack.Push(new BackingLoadRelativeEXENode(ResultOffset(TAMPointerCellSize)));
    EXENodeStack.Push(new StringConstantEXENode(Text));
    return new BackingAssignEXENode;
}

// Counts its runs in Count.
inline EXENode* Counted(int& Count, EXENode* Body)
{
    EXENodeStack.Push(Body);
    return new CountingEXENode(Count);
}

// The sum of two Integer slots of self.
inline EXENode* SumOfSlotsBody(ClassMemberInfo* A, ClassMemberInfo* B)
{
    EXENodeStack.Push(new ReadIntegerSlotEXENode(A));
    EXENodeStack.Push(new ReadIntegerSlotEXENode(B));
    return IntegerResultBody(new IntegerAddEXENode);
}

// The entry of a member in an instance.
inline SlotVMTEntry& EntryOf(const TAMObjectHandle& Object, SlotClassMemberInfo* Member)
{
    return SlotClassMemberInfo::AsEntry(Object.GetInstanceVMT()->GetEntry(Member));
}

inline int StateOf(const TAMObjectHandle& Object, SlotClassMemberInfo* Member)
{
    return Member->GetSlotEntryState(EntryOf(Object, Member));
}

// Whether Reader's last computation read Read, seen from both sides.
inline bool DependsOn(SlotVMTEntry& Reader, SlotVMTEntry& Read)
{
    return SlotDependencySet::DependOn(Reader).Contains(&Read);
}
inline bool IsReadBy(SlotVMTEntry& Read, SlotVMTEntry& Reader)
{
    return SlotDependencySet::Dependants(Read).Contains(&Reader);
}

inline int32_t ReadInteger(const TAMObjectHandle& Object, SlotClassMemberInfo* Member)
{
    int32_t Value = 0;
    Object.GetSlotValue(Member, &Value);
    return Value;
}

// Restores the caching level and the slot display order a test changes.
class CachingLevelGuard
{
public:
    CachingLevelGuard() : Level(SlotClassMemberInfo::GetCachingLevel()), DisplayOrder(TAMSlotDisplayOrder) {}
    ~CachingLevelGuard()
    {
        SlotClassMemberInfo::SetCachingLevel(Level);
        TAMSlotDisplayOrder = DisplayOrder;
    }

private:
    int Level;
    long DisplayOrder;
};
