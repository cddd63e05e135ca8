/*
 * Executes the control flow of the node tree, with values passed on the virtual machine's stack: a
 * child pushes its result and the parent pops it. A return is a flag, TAMReturnPending, which
 * sequences and loops test so that each one stops and hands control outward. The undefined value
 * is a C++ exception instead; it passes through the loops, and the is-defined test turns it into
 * false.
 */
#include "language/runtime/TAM_ControlNodes.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cstdint>

HVTextStreamFormatter& SequenceEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Sequence";
}

void SequenceEXENode::Execute()
{
    // The flag is tested before each child and left set for the enclosing nodes. If the second of
    // three children returns, the third does not run.
    for (int Index = 0; Index < NumChildren and not TAMReturnPending; ++Index)
        Children[Index]->Execute();
}

HVTextStreamFormatter& ForEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "For";
}

void ForEXENode::Execute()
{
    // Both bounds are popped before the first turn, so the body starts with neither on the stack.
    Child0->Execute();
    const int32_t Start = TAMPop<int32_t>();
    Child1->Execute();
    const int32_t End = TAMPop<int32_t>();
    // A wider counter, so that a bound at the end of the Integer range ends the loop instead of wrapping.
    const int64_t Step = Upward ? 1 : -1;
    // Upward from 3 to 1 the first test fails: the body never runs and the loop variable is not
    // written.
    for (int64_t Counter = Start; Upward ? Counter <= End : Counter >= End; Counter += Step)
    {
        // The cast loses nothing, since the counter here lies between two Integer bounds.
        TAMWriteAt(BP + VarOffset, static_cast<int32_t>(Counter));
        TAMNotifyWorkStep();
        Body.Run(Child2);
        if (TAMReturnPending)
            return;
    }
}

HVTextStreamFormatter& WhileEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "While";
}

void WhileEXENode::Execute()
{
    for (;;)
    {
        if (!Condition.Test(Child0))
            return;
        // Notifying on every turn keeps the host informed even when the body does nothing.
        TAMNotifyWorkStep();
        Body.Run(Child1);
        if (TAMReturnPending)
            return;
    }
}

HVTextStreamFormatter& RepeatEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Repeat";
}

void RepeatEXENode::Execute()
{
    for (;;)
    {
        TAMNotifyWorkStep();
        Body.Run(Child0);
        // Tested before the condition, which must not be evaluated once the routine has returned.
        if (TAMReturnPending)
            return;
        if (Condition.Test(Child1))
            return;
    }
}

HVTextStreamFormatter& ThrowReturnEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Throw Return";
}

void ThrowReturnEXENode::Execute()
{
    TAMReturnPending = true;
}

HVTextStreamFormatter& ReturnAfterEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Return after";
}

HVTextStreamFormatter& ThrowUndefinedEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Throw Undefined";
}

void ThrowUndefinedEXENode::Execute()
{
    // The qualified name bypasses virtual dispatch, so a derived class's version cannot run here.
    // The call is made for its clearing of the record; its answer is ignored.
    ThrowUndefinedEXENode::ExecuteIfDefined();
    throw TAMUndefinedValueCompilerErrorException();
}

// The record of stack frames is left as the throw leaves it.
bool ThrowUndefinedEXENode::ExecuteIfDefined()
{
    TAMGetStackFrameRecord().ClearStackFrames();
    return false;
}

HVTextStreamFormatter& ThrowUndefinedWithStackFrameRecordedEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Throw Undefined with stack frame recorded";
}

void ThrowUndefinedWithStackFrameRecordedEXENode::Execute()
{
    ThrowUndefinedWithStackFrameRecordedEXENode::ExecuteIfDefined();
    throw TAMUndefinedValueCompilerErrorException();
}

bool ThrowUndefinedWithStackFrameRecordedEXENode::ExecuteIfDefined()
{
    StackFrameRecord& Record = TAMGetStackFrameRecord();
    // Clearing first leaves the slot's declaration as the sole entry.
    Record.ClearStackFrames();
    Record.RecordStackFrame(1, Declaration, 0);
    return false;
}

HVTextStreamFormatter& GenerateCompilerErrorEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Generate compiler error " << Code;
}

void GenerateCompilerErrorEXENode::Execute()
{
    TAMRaiseCompilerError(Code, Line, Column);
}

HVTextStreamFormatter& IsDefinedEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Is Defined";
}

void IsDefinedEXENode::Execute()
{
    // Taken before the child runs, because the child may leave a value behind or throw halfway.
    // Restoring before the push means that a 4-byte Integer child still leaves just the one-byte
    // answer.
    const TAMSavedStackPointers Saved;
    bool Defined = false;
    try
    {
        // False can come back without a throw, or the exception can arrive from deeper down;
        // Defined ends up false either way.
        Defined = Child->ExecuteIfDefined();
    }
    catch (const TAMUndefinedValueCompilerErrorException&)
    {
    }
    Saved.Restore();
    TAMPush<TAMByte>(Defined ? 1 : 0);
}

HVTextStreamFormatter& ToStringEXENode::Dump(HVTextStreamFormatter& F)
{
    F << "To String";
    if (!Format.IsNull())
        F << " (" << Format << ")";
    return F;
}

void ToStringEXENode::Execute()
{
    // The stack grows upward, so the child's value will begin at the present SP.
    TAMByte* Value = SP;
    Child->Execute();
    SP = Value;   // the value's bytes stay where the child left them
    // The text is built in a local before the push below, which writes over the bytes at Value.
    const HVString Text = ValueType.FormatValue(Value, Format);
    auto* Temporary = static_cast<StringBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(BP + TempOffset));
    TAMPush<BackingTAMObjectClass*>(Temporary);
    Temporary->Text = Text;
}
