/*
 * Lets TAM code query the record of stack frames by executing nodes. Except for the plain count, a
 * query runs its child, which pushes an index, then pops that index and copies the matching frame
 * out of the single record. The two base classes do this once for texts and for integers, and
 * leave a virtual to pick the one fact wanted from the frame. The instance query pushes nothing
 * and writes into an object already present in the running function's frame.
 */
#include "language/runtime/TAM_StackFrameNodes.h"

#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_Declaration.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_TextStreamFormatter.h"

namespace
{
// Pops the index and reads the frame it names; false when the record has no such frame.
bool PopStackFrame(TAMStackFrame& Frame)
{
    const int32_t Index = TAMPop<int32_t>();
    const StackFrameRecord& Record = TAMGetStackFrameRecord();
    // TAM code counts from 1 and the record from 0: with three frames, indexes 1 to 3 become 0 to
    // 2, while 0 and 4 fail, as does every index on an empty record. On failure Frame keeps its
    // defaults, with null pointers, so callers must not look into it.
    if (Index < 1 or Index > Record.GetNumStackFrames())
        return false;
    Record.GetStackFrame(Index - 1, Frame.Line, Frame.Declaration, Frame.Instance);
    return true;
}

// The run-time library's numbers of the declaration categories that routines have.
int32_t GetLibraryCategory(DecCategory Category)
{
    switch (Category)
    {
    case decProcedure: return 1;
    case decFunction: return 2;
    case decProcedureMember: return 3;
    case decFunctionMember: return 4;
    case decSlotMember: return 5;
    default: return 0;
    }
}
}

HVTextStreamFormatter& GetNumberStackFramesEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Get number stack frames";
}

void GetNumberStackFramesEXENode::Execute()
{
    TAMPush<int32_t>(TAMGetStackFrameRecord().GetNumStackFrames());
}

void TAMStackFrameTextEXENode::Execute()
{
    Child->Execute();
    TAMStackFrame Frame;
    // The text must outlive this call because only a pointer to Result is pushed; executing the
    // same node again overwrites it.
    Result.Text = PopStackFrame(Frame) ? GetFrameText(Frame) : HVString();
    TAMPush<BackingTAMObjectClass*>(&Result);
}

void TAMStackFrameIntegerEXENode::Execute()
{
    Child->Execute();
    TAMStackFrame Frame;
    TAMPush<int32_t>(PopStackFrame(Frame) ? GetFrameValue(Frame) : 0);
}

HVTextStreamFormatter& GetStackFrameDeclarationNameEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Get stack frame declaration name";
}

HVString GetStackFrameDeclarationNameEXENode::GetFrameText(const TAMStackFrame& Frame)
{
    return Frame.Declaration->GetName();
}

HVTextStreamFormatter& GetStackFrameDeclarationDescriptionEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Get stack frame declaration description";
}

HVString GetStackFrameDeclarationDescriptionEXENode::GetFrameText(const TAMStackFrame& Frame)
{
    // A frame outside a class member carries the classless instance, and its declaration need not
    // have class member information, so this test has to come before the cast and its assert.
    if (!Frame.Instance->GetClass())
        return HVString();
    auto* MemberIdInfo = dynamic_cast<ClassMemberIdInfo*>(Frame.Declaration->GetIdInfo());
    HVAssertText(MemberIdInfo, "CIDI");
    return MemberIdInfo ? MemberIdInfo->GetClassMemberInfo()->GetLabel() : HVString();
}

HVTextStreamFormatter& GetStackFrameFileNameEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Get stack frame file name";
}

HVString GetStackFrameFileNameEXENode::GetFrameText(const TAMStackFrame& Frame)
{
    return Frame.Declaration->GetFileName();
}

HVTextStreamFormatter& __GetStackFrameDeclarationCategoryEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "__Get stack frame declaration category";
}

int32_t __GetStackFrameDeclarationCategoryEXENode::GetFrameValue(const TAMStackFrame& Frame)
{
    return GetLibraryCategory(Frame.Declaration->GetIdInfo()->GetDecCategory());
}

HVTextStreamFormatter& GetStackFrameDeclarationLineNumberEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Get stack frame declaration line number";
}

int32_t GetStackFrameDeclarationLineNumberEXENode::GetFrameValue(const TAMStackFrame& Frame)
{
    return Frame.Line;
}

HVTextStreamFormatter& GetStackFrameFileLineNumberEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Get stack frame file line number";
}

int32_t GetStackFrameFileLineNumberEXENode::GetFrameValue(const TAMStackFrame& Frame)
{
    return Frame.Line + Frame.Declaration->GetLine();
}

HVTextStreamFormatter& __GetStackFrameInstanceEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "__Get Stack Frame Instance";
}

void __GetStackFrameInstanceEXENode::Execute()
{
    Child->Execute();
    TAMStackFrame Frame;
    if (!PopStackFrame(Frame))
        return;
    // The cast is unchecked, so BP must still be that of the function whose Object result lies at
    // ResultOffset.
    auto* Result = static_cast<TAMObjectBackingTAMObjectClass*>(
        TAMReadAt<BackingTAMObjectClass*>(BP + ResultOffset));
    Result->Object = TAMObjectHandle(Frame.Instance);
}
