// Calls of routines and members, and the entry of the host into TAM code.
//
// A routine is called through the head node of its code tree: the call node refers to that head and does not
// own it; its parameter expressions are owned children. A call builds the routine's frame on the value stack
// (from low to high: the result slot the caller reserved, the parameters, then the link word at BP for routines
// that are not members, or the instance's object pointer just below BP for members), runs the code, absorbs the
// return signal, and puts SP and BP back where they were before the parameters, also when an exception passes.
//
// Every call also runs one level deeper on the native stack. Two bounds keep runaway recursion a clear language
// error, 136 "Value stack overflow.", instead of a crash of the process: the number of calls active at once is
// limited (TAMMaxCallDepth), so ordinary code fails at the same depth in every build, and a call never starts with
// less than TAMNativeStackReserve bytes of native stack left, whatever the shape of the code between calls.
#pragma once

#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_PrefixNodes.h"
#include "language/runtime/TAM_StackValues.h"
#include "language/runtime/TAM_VirtualMachine.h"

#include <cstdint>
#include <memory>

class ClassMemberInfo;

// The most calls of TAM code (routines, members, host entries) active at once. One level takes 0.5 to 0.9 KB of
// native stack for a routine and 0.8 to 1.1 KB for a slot reading another object's slot (optimised and
// unoptimised builds; bench/TAMCallStackBench.cpp measures it), so this many levels fit twice over into what
// the main thread's 2 MB leave beside the reserve below in an optimised build, and with room to spare
// unoptimised. The value stack alone would allow 5,000 levels of the smallest frames (a link word each).
constexpr int TAMMaxCallDepth = 1000;

// The native stack a call must find left before it starts: room for the deepest expression the parser accepts
// between two calls (a few kilobytes), for raising and unwinding the error (about 15 KB), and for built-ins that
// call into the host (dialogs, file output) from the deepest level.
constexpr long TAMNativeStackReserve = 256 * 1024;

namespace TAMCallLevels
{
// The calls active now.
inline int CallDepth = 0;
// The native stack addresses between which a call may start on the thread that ran the last check: above the
// reserve, below the stack's top. Asked for again when the code runs on another stack.
inline uintptr_t NativeStackFloor = 0;
inline uintptr_t NativeStackTop = 0;
// The check of TAMCallFrameGuard when the cached addresses do not answer it.
bool HasNativeStackRoomSlowly();
}

// The calls active now.
inline int TAMGetCallDepth()
{
    return TAMCallLevels::CallDepth;
}

// The bytes of native stack left below the caller's frame on the running thread.
long TAMGetNativeStackLeft();

// One level of a call: saves SP and BP and counts the level, raising error 136 (before anything changes) beyond
// TAMMaxCallDepth or with less than TAMNativeStackReserve of native stack left; the destructor restores both
// pointers and uncounts. Host code that runs TAM code while TAM code may be running (member calls, slot
// evaluation, constructors) keeps one alive around the run.
class TAMCallFrameGuard
{
public:
    TAMCallFrameGuard() : SavedSP(SP), SavedBP(BP)
    {
        using namespace TAMCallLevels;
        const auto Here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        const bool HasRoom = Here > NativeStackFloor and Here <= NativeStackTop;
        if (CallDepth >= TAMMaxCallDepth or (!HasRoom and !HasNativeStackRoomSlowly()))
            TAMRaiseValueStackOverflow();
        ++CallDepth;
    }
    ~TAMCallFrameGuard()
    {
        // An error that ends a run may pass a return that was on its way out.
        TAMReturnPending = false;
        --TAMCallLevels::CallDepth;
        SP = SavedSP;
        BP = SavedBP;
    }
    TAMCallFrameGuard(const TAMCallFrameGuard&) = delete;
    TAMCallFrameGuard& operator=(const TAMCallFrameGuard&) = delete;

private:
    TAMByte* SavedSP;
    TAMByte* SavedBP;
};

// The Object arguments that a member call passed in place instead of copying them into their temporaries
// (TAMCallParameter), which it copies once it knows that the member's code may assign them.
struct TAMBorrowedArguments
{
    // Only the first parameters are passed in place.
    static constexpr int MaxIndex = 8;
    uint32_t Parameters = 0;   // TAMParameterBit of each
    TAMByte* Cells[MaxIndex];  // where each lies on the value stack
};

// How a call node pushes one parameter. Most parameters are a constant, a variable of the caller's frame, an
// Integer variable of the frame plus or minus a constant, a scalar computed by an operator, or a String, List or
// Object variable of the caller's frame copied into a temporary of the frame: the call node reads or takes these
// values itself, instead of running the child and taking the value back from the stack, with the same result in the
// same order. Any other child runs and pushes its value.
//
// A member call may pass an Object variable in place of its copy: a parameter of the caller that the caller never
// assigns (ConvertBackingToTemporaryEXENode::MayBorrowSource), whose temporary does not hold a value yet. The
// variable then keeps the object for longer than the temporary would, so no object's lifetime changes, and the
// copy is made after all only when the member's code may assign the argument (CopyBorrowed).
class TAMCallParameter
{
public:
    // Runs its child.
    TAMCallParameter() = default;
    explicit TAMCallParameter(EXENode* Child);
    // Pushes the parameter of Child, the child this was made for, the parameter at Index of its call. Borrowed,
    // when not null, takes an Object argument passed in place.
    [[gnu::always_inline]] void Push(EXENode* Child, TAMBorrowedArguments* Borrowed = nullptr, int Index = 0) const
    {
        switch (Way)
        {
        case pwComputedInteger:
            TAMPush(ComputedInteger->Evaluate());
            return;
        case pwComputedFloat:
            TAMPush(ComputedFloat->Evaluate());
            return;
        case pwComputedBoolean:
            TAMPush(ComputedBoolean->Evaluate());
            return;
        case pwFrameWord:
            TAMPush(TAMReadAt<int32_t>(BP + Offset));
            return;
        case pwFramePointer:
            TAMPush(TAMReadAt<void*>(BP + Offset));
            return;
        case pwConstantWord:
            TAMPush(ConstantWord);
            return;
        case pwFrameIntegerPlusConstant:
            TAMPush(static_cast<int32_t>(static_cast<uint32_t>(TAMReadAt<int32_t>(BP + Offset)) +
                                         static_cast<uint32_t>(ConstantWord)));
            return;
        case pwFrameBackingIntoTemporary:
        {
            auto* Temporary = TAMReadAt<BackingTAMObjectClass*>(BP + TemporaryOffset);
            auto* Source = TAMReadAt<BackingTAMObjectClass*>(BP + Offset);
            if (Borrowed and Index < TAMBorrowedArguments::MaxIndex and MayBorrow(Temporary))
            {
                Borrowed->Parameters |= TAMParameterBit(Index);
                Borrowed->Cells[Index] = SP;
                TAMPush(Source);
                return;
            }
            TAMPush(TAMFillTemporary(Temporary, MadeTemporary, *Source));
            return;
        }
        case pwRun:
            break;
        }
        Child->Execute();
    }
    // Copies the argument that Push passed in place, in Cell, into its temporary, and puts the temporary in Cell.
    // BP must be the caller's frame still.
    void CopyBorrowed(TAMByte* Cell) const
    {
        TAMWriteAt(Cell, TAMFillTemporary(TAMReadAt<BackingTAMObjectClass*>(BP + TemporaryOffset), MadeTemporary,
                                          *TAMReadAt<BackingTAMObjectClass*>(Cell)));
    }

private:
    // Whether the argument may go in place of its copy into Temporary, the frame cell of its temporary.
    bool MayBorrow(const BackingTAMObjectClass* Temporary) const
    {
        return MadeTemporary and Copy->MayBorrowSource() and
               !reinterpret_cast<const TAMTemporaryRoom*>(Temporary)->Made;
    }

    enum PushWay
    {
        pwRun,
        pwComputedInteger,
        pwComputedFloat,
        pwComputedBoolean,
        pwFrameWord,                  // an Integer or Float variable of the frame: 4 bytes at BP + Offset
        pwFramePointer,               // the backing pointer of a variable of the frame, not copied
        pwConstantWord,               // an Integer or Float constant: its 4 bytes
        pwFrameIntegerPlusConstant,   // an Integer variable of the frame plus ConstantWord, wrapping (N - 1)
        pwFrameBackingIntoTemporary   // the backing at BP + Offset copied into the temporary at BP + TemporaryOffset
    };

    PushWay Way = pwRun;
    long Offset = 0;
    long TemporaryOffset = 0;
    const TAMTemporaryEXENode* MadeTemporary = nullptr;
    const ConvertBackingToTemporaryEXENode* Copy = nullptr;
    int32_t ConstantWord = 0;
    TAMValueSource<TAMIntegerValue>* ComputedInteger = nullptr;
    TAMValueSource<TAMFloatValue>* ComputedFloat = nullptr;
    TAMValueSource<TAMBooleanValue>* ComputedBoolean = nullptr;
};

// The parameters of a call node, the children 0 to N-1 of a MultichildEXENode.
class TAMCallParameters
{
public:
    TAMCallParameters(EXENode** Children, int NumParameters);

    // Pushes every parameter, in order. Borrowed, when not null, takes the Object arguments passed in place.
    [[gnu::always_inline]] void Push(EXENode** Children, TAMBorrowedArguments* Borrowed = nullptr) const
    {
        // The first two, which most calls have, each in a place of its own: each place's dispatch on its way is
        // then foreseen far better by the processor than one shared by every parameter of every call.
        if (NumParameters == 0)
            return;
        Ways[0].Push(Children[0], Borrowed, 0);
        if (NumParameters == 1)
            return;
        Ways[1].Push(Children[1], Borrowed, 1);
        for (int Index = 2; Index < NumParameters; ++Index)
            Ways[Index].Push(Children[Index], Borrowed, Index);
    }
    // Copies the arguments passed in place that the called code may assign (Assigned, TAMParameterBit); BP must
    // be the caller's frame still.
    void CopyBorrowed(const TAMBorrowedArguments& Borrowed, uint32_t Assigned) const
    {
        for (uint32_t ToCopy = Borrowed.Parameters & Assigned; ToCopy != 0; ToCopy &= ToCopy - 1)
        {
            const int Index = __builtin_ctz(ToCopy);
            Ways[Index].CopyBorrowed(Borrowed.Cells[Index]);
        }
    }

private:
    int NumParameters;
    std::unique_ptr<TAMCallParameter[]> Ways;
};

// A call node of a routine with a scalar result reserves the result's bytes itself (ResultSize), where other
// results are reserved by a node around the call: one node less to run per call.
inline void TAMReserveCallResult(int ResultSize)
{
    TAMSetSP(SP + ResultSize);
}

// A run of TAM code that the host starts (an action, a declaration, a code fragment): the outermost frame of the
// run, with a null link word at its base and SP past it. When no TAM code is running the frame starts at the
// base of the value stack; when the host is entered from running TAM code (a dialog or a hook called by a
// built-in) it starts above the running code's stack, which stays intact. SP and BP are restored when the run
// ends, normally or by an exception.
class TAMHostEntry : public TAMCallFrameGuard
{
public:
    TAMHostEntry();
};

// Runs a constant's code in place: no frame, no saving, nothing caught. The value it leaves is the constant's.
// Constants defined by constants nest on the native stack like calls, so a chain that would leave less than
// TAMNativeStackReserve is refused with error 136.
class CallConstProcEXENode : public EXENode
{
public:
    explicit CallConstProcEXENode(EXENode* aHead) : Head(aHead) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    EXENode* Head;
};

// A routine without parameters at the caller's level or directly inside it: the link word is the caller's BP.
class CallNoParamsProcEXENode : public EXENode
{
public:
    explicit CallNoParamsProcEXENode(EXENode* aBody, int aResultSize = 0) : Body(aBody), ResultSize(aResultSize) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    TAMCalledCode Body;
    int ResultSize;
};

// The same with N parameter expressions, run in order, each pushing one parameter.
class CallProcWithParamsEXENode : public MultichildEXENode
{
public:
    CallProcWithParamsEXENode(int N, EXENode* aBody, int aResultSize = 0)
        : MultichildEXENode(N), Body(aBody), ResultSize(aResultSize), Parameters(Children, NumChildren)
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    TAMCalledCode Body;
    int ResultSize;
    const TAMCallParameters Parameters;
};

// A local routine of an enclosing routine: the link word is the frame Levels display links up from the caller,
// the frame of the routine that declares the called one.
class NestCallNoParamsProcEXENode : public EXENode
{
public:
    NestCallNoParamsProcEXENode(EXENode* aBody, long aLevels, int aResultSize = 0)
        : Body(aBody), Levels(aLevels), ResultSize(aResultSize)
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    TAMCalledCode Body;
    long Levels;
    int ResultSize;
};

class NestCallProcWithParamsEXENode : public MultichildEXENode
{
public:
    NestCallProcWithParamsEXENode(int N, EXENode* aBody, long aLevels, int aResultSize = 0)
        : MultichildEXENode(N), Body(aBody), Levels(aLevels), ResultSize(aResultSize), Parameters(Children, NumChildren)
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    TAMCalledCode Body;
    long Levels;
    int ResultSize;
    const TAMCallParameters Parameters;
};

// A member of the instance that the last child yields: the children push the parameters, then the instance's
// object pointer ("self", just below the member's frame); no link word is written. The member runs through the
// instance's member table (class-default code, the instance's own code or a slot's value); on the undefined
// object it is error 77. An instance that is a variable of the caller's frame (self, inside a member) is read where
// it stands, and the code of a member function or procedure runs straight from the table.
class CallMethodWithParamsEXENode : public MultichildEXENode
{
public:
    CallMethodWithParamsEXENode(int N, ClassMemberInfo* aMember, int aResultSize = 0);
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
    // A slot whose cached value is undefined answers false without a throw.
    bool ExecuteIfDefined() override;

private:
    // The whole call, in the native frame of Execute or ExecuteIfDefined: one native level less per call.
    [[gnu::always_inline]] inline bool Call(bool AnswerUndefined);

    ClassMemberInfo* Member;
    int ResultSize;
    // The parameters before the instance.
    const TAMCallParameters Parameters;
    // The code found in the instance's entry by the last call: most calls find the same.
    TAMCalledCode LastCode{nullptr};
    bool RunsCodeOfEntry;
    bool InstanceIsLocal = false;
    long InstanceOffset = 0;
};
