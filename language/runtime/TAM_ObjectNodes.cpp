/*
 * Runs the object operations of compiled TAM code as nodes on the value stack. A node first
 * executes its child nodes, which leave pointers to backing objects on the stack, then either pops
 * the operand or rewrites the object in the top cell. Creation is the exception, having no child
 * to run. A popped object is held through a handle while the instance behind it does the slot,
 * copy or lookup work. The identity queries share one Execute and differ only in the Answer it
 * calls.
 */
#include "language/runtime/TAM_ObjectNodes.h"

#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "language/runtime/TAM_StackValues.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_TextStreamFormatter.h"
#include "lib/xml/HVXML_EscapeText.h"

namespace
{
TAMObjectBackingTAMObjectClass& AsObject(BackingTAMObjectClass* Backing)
{
    // The cast is unchecked, so the cell must really point to an object backing object.
    return *static_cast<TAMObjectBackingTAMObjectClass*>(Backing);
}

// The object on top of the stack, popped; the handle keeps the instance alive while the node works on it.
TAMObjectHandle PopObject()
{
    return AsObject(TAMPop<BackingTAMObjectClass*>()).Object;
}

bool IsOfClass(const TAMClassInfo* Class, const TAMClassInfo* Target)
{
    // A null class, which an undefined object has, belongs to no class; testing it first also
    // keeps null away from IsSuperclassOf.
    return Class and (Class == Target or Target->IsSuperclassOf(Class));
}
}

HVTextStreamFormatter& NewTAMObjectInstanceEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "New object instance " << ClassType.GetName();
}

void NewTAMObjectInstanceEXENode::Execute()
{
    InstanceVMT* Instance = ClassType.CreateInstance();
    AsObject(TAMPeekTop<BackingTAMObjectClass*>()).Object = TAMObjectHandle(Instance);
}

HVTextStreamFormatter& ConfirmTypeEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Confirm type";
}

void ConfirmTypeEXENode::Execute()
{
    Child->Execute();
    // Peeking instead of popping leaves the operand in place as the result, so a successful cast
    // pushes nothing.
    const TAMClassInfo* Class = AsObject(TAMPeekTop<BackingTAMObjectClass*>()).Object.GetClassInfo();
    if (Class and !IsOfClass(Class, Target))
        TAMRaiseCompilerError(83, TAMNoLine, TAMNoColumn, "Class " + Class->GetName(), "Class " + Target->GetName());
}

HVTextStreamFormatter& TestTypeEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Test type";
}

void TestTypeEXENode::Execute()
{
    Child->Execute();
    const TAMObjectHandle Object = PopObject();
    TAMPush<TAMByte>(IsOfClass(Object.GetClassInfo(), Target) ? 1 : 0);
}

HVTextStreamFormatter& SetSlotEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "SetSlot";
}

void SetSlotEXENode::Execute()
{
    // Taken before the value child runs, so that an exception halfway through its evaluation can
    // be undone to this exact stack level. Only the undefined-value exception is caught; others
    // leave the node.
    const TAMSavedStackPointers Saved;
    bool Undefined = false;
    try
    {
        Child0->Execute();
    }
    catch (const TAMUndefinedValueCompilerErrorException&)
    {
        // Drops whatever the interrupted child left behind, so that the object child starts from a
        // level stack.
        Saved.Restore();
        Undefined = true;
    }
    Child1->Execute();
    // The object was evaluated last and lies above the value. Popping it leaves a defined value on
    // top for SetSlot, which gets no value argument; in the undefined case there is no value cell.
    const TAMObjectHandle Object = PopObject();
    if (Undefined)
        Object.GetInstanceVMT()->SetSlotToUndefined(Member);
    else
        Object.GetInstanceVMT()->SetSlot(Member, true);
}

HVTextStreamFormatter& ClearSlotEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "ClearSlot";
}

void ClearSlotEXENode::Execute()
{
    Child->Execute();
    // The temporary handle lives until the end of the full expression, so the instance survives
    // the call.
    PopObject().GetInstanceVMT()->ClearSlot(Member);
}

HVTextStreamFormatter& ResetSlotEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "ResetSlot";
}

void ResetSlotEXENode::Execute()
{
    Child->Execute();
    PopObject().GetInstanceVMT()->ResetSlot(Member);
}

HVTextStreamFormatter& CopyInstanceEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Copy instance";
}

void CopyInstanceEXENode::Execute()
{
    Child->Execute();
    // The source must be popped before the peek below; otherwise the copy would overwrite the
    // source's backing object instead of the temporary under it.
    const TAMObjectHandle Copy = PopObject().CopyInstance();
    AsObject(TAMPeekTop<BackingTAMObjectClass*>()).Object = Copy;
}

HVTextStreamFormatter& __GetInstanceFromIdEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "__Get Instance From Id";
}

void __GetInstanceFromIdEXENode::Execute()
{
    Child->Execute();
    const HVString Text = TAMStringValue::GetText(TAMPop<BackingTAMObjectClass*>()).Strip(3);
    bool Failed = false;
    const TAMObjectID ID = TAMObjectID::ParseText(Text, Failed);
    // On failure ParseText returns the zero id, so the lookup is skipped rather than made with it;
    // both failures end in the same error.
    InstanceVMT* Instance = Failed ? nullptr : InstanceVMT::FindObjectByID(ID);
    if (!Instance)
        TAMRaiseCompilerError(132, TAMNoLine, TAMNoColumn, Text);
    AsObject(TAMReadAt<BackingTAMObjectClass*>(BP + ResultOffset)).Object = TAMObjectHandle(Instance);
}

void TAMInstanceQueryEXENode::Execute()
{
    Child->Execute();
    const TAMObjectHandle Object = PopObject();
    // The stack receives only the address of Result, so the text lives in the node and not in a
    // local that would be gone after Execute.
    Result.Text = Answer(Object);
    TAMPush<BackingTAMObjectClass*>(&Result);
}

HVTextStreamFormatter& __GetInstanceClassNameEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "__Get Instance Class Name";
}

HVString __GetInstanceClassNameEXENode::Answer(const TAMObjectHandle& Object)
{
    // The undefined case comes first because its class pointer is null.
    return Object.IsUndefined() ? HVString() : Object.GetClassInfo()->GetName();
}

HVTextStreamFormatter& __GetInstanceClassLabelEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "__Get Instance Class Label";
}

HVString __GetInstanceClassLabelEXENode::Answer(const TAMObjectHandle& Object)
{
    return Object.IsUndefined() ? HVString() : Object.GetClassInfo()->GetLabel();
}

HVTextStreamFormatter& __GetInstanceIdEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "__Get Instance Id";
}

HVString __GetInstanceIdEXENode::Answer(const TAMObjectHandle& Object)
{
    return Object.GetObjectID().GetText();
}

HVTextStreamFormatter& __GetInstanceNameEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "__Get Instance Name";
}

HVString __GetInstanceNameEXENode::Answer(const TAMObjectHandle& Object)
{
    StackFrameRecord& Record = TAMGetStackFrameRecord();
    Record.DeactivateStackFrameLogging();
    // The destructor turns logging back on after the return value is built, and also when GetName
    // or the escaping throws.
    struct Reactivate
    {
        StackFrameRecord& Record;
        ~Reactivate() { Record.ReactivateStackFrameLogging(); }
    } const Done{Record};
    return HVXML_EscapeText(Object.GetInstanceVMT()->GetName(), 255);
}
