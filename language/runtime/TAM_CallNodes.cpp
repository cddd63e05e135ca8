#include "language/runtime/TAM_CallNodes.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_Instance.h"
#include "lib/core/HV_TextStreamFormatter.h"
#include "lib/core/HV_Win32.h"

#include <cstdint>
#include <cstring>

namespace
{
// The reserved native stack of the running thread, from its lowest address to its top; asked for again only
// when the code runs on another stack.
uintptr_t NativeStackLow = 0;
uintptr_t NativeStackHigh = 0;
}

long TAMGetNativeStackLeft()
{
    const auto Here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (Here <= NativeStackLow or Here > NativeStackHigh)
    {
        // The committed part of a stack is one region that ends at the stack's top; the whole reservation
        // begins at the region's allocation base.
        MEMORY_BASIC_INFORMATION Region{};
        VirtualQuery(reinterpret_cast<void*>(Here), &Region, sizeof Region);
        NativeStackLow = reinterpret_cast<uintptr_t>(Region.AllocationBase);
        NativeStackHigh = reinterpret_cast<uintptr_t>(Region.BaseAddress) + Region.RegionSize;
    }
    return static_cast<long>(Here - NativeStackLow);
}

bool TAMCallLevels::HasNativeStackRoomSlowly()
{
    if (TAMGetNativeStackLeft() < TAMNativeStackReserve)
        return false;
    NativeStackFloor = NativeStackLow + TAMNativeStackReserve;
    NativeStackTop = NativeStackHigh;
    return true;
}

namespace
{
// Whether Child loads a variable of kind V of the current frame; if so, Offset is the variable's.
template <class V>
bool IsFrameLoad(const EXENode* Child, long& Offset)
{
    const auto* Load = dynamic_cast<const TAMLoadRelativeEXENode<V>*>(Child);
    if (Load)
        Offset = Load->GetOffset();
    return Load != nullptr;
}
}

TAMCallParameter::TAMCallParameter(EXENode* Child)
{
    if (TAMFindFrameVariablePlusConstant(Child, Offset, ConstantWord))
        Way = pwFrameIntegerPlusConstant;
    else if ((ComputedInteger = dynamic_cast<TAMValueSource<TAMIntegerValue>*>(Child)) != nullptr)
        Way = pwComputedInteger;
    else if ((ComputedFloat = dynamic_cast<TAMValueSource<TAMFloatValue>*>(Child)) != nullptr)
        Way = pwComputedFloat;
    else if ((ComputedBoolean = dynamic_cast<TAMValueSource<TAMBooleanValue>*>(Child)) != nullptr)
        Way = pwComputedBoolean;
    else if (IsFrameLoad<TAMIntegerValue>(Child, Offset) or IsFrameLoad<TAMFloatValue>(Child, Offset))
        Way = pwFrameWord;
    else if (IsFrameLoad<TAMBackingValue>(Child, Offset))
        Way = pwFramePointer;
    else if (const auto* IntegerConstant = dynamic_cast<const IntegerConstantEXENode*>(Child))
    {
        Way = pwConstantWord;
        ConstantWord = IntegerConstant->GetValue();
    }
    else if (const auto* FloatConstant = dynamic_cast<const FloatConstantEXENode*>(Child))
    {
        Way = pwConstantWord;
        static_assert(sizeof FloatConstant->GetValue() == sizeof ConstantWord, "a Float is one word");
        std::memcpy(&ConstantWord, &FloatConstant->GetValue(), sizeof ConstantWord);
    }
    else if (const auto* Conversion = dynamic_cast<const ConvertBackingToTemporaryEXENode*>(Child))
    {
        if (IsFrameLoad<TAMBackingValue>(Conversion->GetSource(), Offset))
        {
            Way = pwFrameBackingIntoTemporary;
            TemporaryOffset = Conversion->GetOffset();
            MadeTemporary = Conversion->GetTemporary();
            Copy = Conversion;
        }
    }
}

TAMCallParameters::TAMCallParameters(EXENode** Children, int aNumParameters)
    : NumParameters(aNumParameters > 0 ? aNumParameters : 0), Ways(new TAMCallParameter[NumParameters])
{
    // Each way pushes what its child would push, so a child that leaves no value or two (code built over values
    // already on the stack) changes nothing for its siblings.
    for (int Index = 0; Index < NumParameters; ++Index)
        Ways[Index] = TAMCallParameter(Children[Index]);
}

namespace
{
// Opens the frame of a routine that is not a member: BP at SP, the link word stored there, SP past it.
inline void EnterLinkedFrame(TAMByte* Link)
{
    BP = SP;
    TAMPush(Link);
}

inline void CallLinked(const TAMCalledCode& Body, TAMByte* Link)
{
    EnterLinkedFrame(Link);
    Body.Run();
    TAMReturnPending = false;
}
}

TAMHostEntry::TAMHostEntry()
{
    // This entry is the only call level: no TAM code is running, and the run starts from an empty stack.
    if (TAMGetCallDepth() == 1)
        SP = SB;
    EnterLinkedFrame(nullptr);
}

HVTextStreamFormatter& CallConstProcEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Call Const Proc";
}

void CallConstProcEXENode::Execute()
{
    if (TAMGetNativeStackLeft() < TAMNativeStackReserve)
        TAMRaiseValueStackOverflow();
    Head->Execute();
}

HVTextStreamFormatter& CallNoParamsProcEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Call No Params Proc";
}

void CallNoParamsProcEXENode::Execute()
{
    TAMReserveCallResult(ResultSize);
    const TAMCallFrameGuard Call;
    CallLinked(Body, BP);
}

HVTextStreamFormatter& CallProcWithParamsEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Call Proc with Params";
}

void CallProcWithParamsEXENode::Execute()
{
    TAMReserveCallResult(ResultSize);
    const TAMCallFrameGuard Call;
    Parameters.Push(Children);
    CallLinked(Body, BP);
}

HVTextStreamFormatter& NestCallNoParamsProcEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Call No Params Proc";
}

void NestCallNoParamsProcEXENode::Execute()
{
    TAMReserveCallResult(ResultSize);
    const TAMCallFrameGuard Call;
    CallLinked(Body, TAMGetNestBP(Levels));
}

HVTextStreamFormatter& NestCallProcWithParamsEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Call Proc with Params";
}

void NestCallProcWithParamsEXENode::Execute()
{
    TAMReserveCallResult(ResultSize);
    const TAMCallFrameGuard Call;
    Parameters.Push(Children);
    CallLinked(Body, TAMGetNestBP(Levels));
}

CallMethodWithParamsEXENode::CallMethodWithParamsEXENode(int N, ClassMemberInfo* aMember, int aResultSize)
    : MultichildEXENode(N), Member(aMember), ResultSize(aResultSize), Parameters(Children, NumChildren - 1),
      RunsCodeOfEntry(!aMember->IsSlotMember())
{
    HVAssertText(NumChildren > 0, "the instance");
    if (NumChildren == 0)
        return;
    if (const auto* Local = dynamic_cast<const BackingLoadRelativeEXENode*>(Children[NumChildren - 1]))
    {
        InstanceIsLocal = true;
        InstanceOffset = Local->GetOffset();
    }
}

HVTextStreamFormatter& CallMethodWithParamsEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Call Method " << Member->GetName();
}

inline bool CallMethodWithParamsEXENode::Call(bool AnswerUndefined)
{
    TAMReserveCallResult(ResultSize);
    const TAMCallFrameGuard Call;
    TAMBorrowedArguments Borrowed;
    Parameters.Push(Children, &Borrowed);
    if (InstanceIsLocal)
        TAMPush(TAMReadAt<BackingTAMObjectClass*>(BP + InstanceOffset));
    else
        Children[NumChildren - 1]->Execute();
    auto* Self = static_cast<TAMObjectBackingTAMObjectClass*>(TAMPeekTop<BackingTAMObjectClass*>());
    InstanceVMT* Instance = Self->Object.GetInstanceVMT();
    bool Defined = true;
    if (RunsCodeOfEntry and Instance->GetClass())
    {
        const InstanceVMT::KeepAlive Alive(Instance);
        // A member keeps every body it had as long as it lives (and this node refers to it), so the same head is the
        // same code.
        EXENode* Head = Instance->GetMemberCode(Member->GetVMTOffset());
        if (Head != LastCode.GetHead())
            LastCode = TAMCalledCode(Head);
        if (Borrowed.Parameters != 0)
            Parameters.CopyBorrowed(Borrowed, LastCode.GetAssignedParameters());
        BP = SP;
        LastCode.Run();
    }
    else
    {
        // A slot's evaluation, or the error of the undefined object: every argument as its own copy.
        Parameters.CopyBorrowed(Borrowed, ~uint32_t{0});
        BP = SP;
        if (AnswerUndefined)
            Defined = Instance->ExecuteMemberIfDefined(Member);
        else
            Instance->ExecuteMember(Member);
    }
    TAMReturnPending = false;
    return Defined;
}

void CallMethodWithParamsEXENode::Execute()
{
    Call(false);
}

bool CallMethodWithParamsEXENode::ExecuteIfDefined()
{
    return Call(true);
}
