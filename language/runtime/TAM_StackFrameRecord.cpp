/*
 * Collects the frames an error leaves behind in one process-wide array, where NumStackFrames marks
 * how many entries are in use. Recording fills the next entry and clearing resets the count, so
 * entries are reused from one error to the next. A counter of nested deactivations blocks both
 * operations, which keeps the recorded frames readable meanwhile.
 */
#include "language/runtime/TAM_StackFrameRecord.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_Declaration.h"
#include "language/runtime/TAM_VirtualMachine.h"

#include <typeinfo>

namespace
{
constexpr int InitialCapacity = 25;

// The instance of the member frame LevelsNested display links up: its self pointer lies just below the frame.
TAMObjectHandle GetMemberFrameInstance(long LevelsNested)
{
    TAMByte* MemberBP = TAMGetNestBP(LevelsNested);
    HVAssert(MemberBP - TAMPointerCellSize >= SB);
    // Repeats the asserted condition so that, where the assert lets execution continue, nothing
    // below the stack base SB is read.
    if (MemberBP - TAMPointerCellSize < SB)
        return TAMObjectHandle();
    // The class is final: comparing types is the cheaper equivalent of a dynamic_cast, on the path of every
    // undefined value isdefined answers.
    BackingTAMObjectClass* Self = TAMReadAt<BackingTAMObjectClass*>(MemberBP - TAMPointerCellSize);
    const bool IsObject = Self and typeid(*Self) == typeid(TAMObjectBackingTAMObjectClass);
    HVAssert(IsObject);
    return IsObject ? static_cast<TAMObjectBackingTAMObjectClass*>(Self)->Object : TAMObjectHandle();
}
}

StackFrameRecord::StackFrameRecord() : Frames(InitialCapacity) {}

StackFrameRecord& TAMGetStackFrameRecord()
{
    static StackFrameRecord Record;
    return Record;
}

void StackFrameRecord::ClearStackFrames()
{
    if (StackFrameLoggingDeactive != 0)
        return;
    // Let go of the instances now rather than at the next error.
    for (long Index = 0; Index < NumStackFrames; ++Index)
        Frames[Index].Instance.SetUndefined();
    NumStackFrames = 0;
}

void StackFrameRecord::RecordStackFrame(long Line, TAMDeclaration* Declaration, long LevelsNested)
{
    if (!Declaration or StackFrameLoggingDeactive != 0)
        return;
    HVAssert(LevelsNested >= 0);
    // Only the newest frame is compared: leaving A, A, B, A records A, B, A, and the first of two
    // equal neighbours keeps its line.
    if (NumStackFrames > 0 and Frames[NumStackFrames - 1].Declaration == Declaration)
        return;
    Frame& New = Frames[NumStackFrames];
    New.Line = Line;
    New.Declaration = Declaration;
    if (Declaration->IsClassMember())
        New.Instance = GetMemberFrameInstance(LevelsNested);
    else
        New.Instance.SetUndefined();
    ++NumStackFrames;
}

void StackFrameRecord::DeactivateStackFrameLogging()
{
    ++StackFrameLoggingDeactive;
}

void StackFrameRecord::ReactivateStackFrameLogging()
{
    HVAssert(StackFrameLoggingDeactive);
    // An unmatched call must not wrap the unsigned counter from 0 to 65535, which would leave
    // logging switched off.
    if (StackFrameLoggingDeactive != 0)
        --StackFrameLoggingDeactive;
}

void StackFrameRecord::GetStackFrame(long Index, long& Line, TAMDeclaration*& Declaration, InstanceVMT*& Instance) const
{
    HVAssert(Index < NumStackFrames);
    const Frame& Entry = Frames[static_cast<int>(Index)];
    Line = Entry.Line;
    Declaration = Entry.Declaration;
    // This is a bare pointer; the record's own handle holds the instance, and the next clear lets
    // go of it.
    Instance = Entry.Instance.GetInstanceVMT();
}

std::vector<InstanceVMT*> StackFrameRecord::GetInstances() const
{
    std::vector<InstanceVMT*> Instances;
    for (long Index = 0; Index < NumStackFrames; ++Index)
    {
        const TAMObjectHandle& Instance = Frames[static_cast<int>(Index)].Instance;
        if (!Instance.IsUndefined())
            Instances.push_back(Instance.GetInstanceVMT());
    }
    return Instances;
}
