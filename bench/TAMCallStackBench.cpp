// Native stack use of TAM calls: how many bytes of the thread's native stack one level of TAM recursion takes,
// for a routine shaped as the compiler builds it, for the same call buried in the deepest expression the parser
// accepts, and for a slot that reads the same slot of the next object in a chain, and how much stack raising and
// unwinding the error of a runaway recursion needs. Prints the
// figures beside the room the main thread has, against which the call-depth limit is sized; it judges nothing.
//   tam_call_stack_bench         the stack figures
//   tam_call_stack_bench calls   ten million calls of the routine as compiled, 100 levels deep at a time: prints
//                                "seconds S" and the native and value stack bytes per level, for
//                                tam-call-stack-bench.sh to compare with Lua 5.4 (TAMInterpreterPeers.lua)
#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_ArithmeticNodes.h"
#include "language/runtime/TAM_BlockNodes.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "language/runtime/TAM_PrefixNodes.h"
#include "language/runtime/TAM_SlotMember.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Win32.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr long Cell = TAMPointerCellSize;

// The native stack address and the value stack frame at the deepest point of the last run.
uintptr_t LeafAddress = 0;
TAMByte* LeafFrame = nullptr;

class LeafProbeEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F; }
    void Execute() override
    {
        LeafAddress = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        LeafFrame = BP;
    }
};

template <class Node, class... Args>
void Make(Args... Arguments)
{
    EXENodeStack.Push(new Node(Arguments...));
}

void Block()
{
    Make<OneChildBlockEXENode>(1, 0, nullptr);
}

// function F (N: integer): integer;
// begin if N > 0 then F := -(-(...(F (N - 1))...)) + 1 (Nesting negations) else begin F := 0; probe end end
// built as the compiler builds a body: a frame prefix, a string temporary, and blocks around every statement list.
EXETree BuildRecursion(int Nesting)
{
    auto* Head = new EnterSubprogramEXENode(2 * Cell);
    Make<IntegerLoadRelativeEXENode>(-4);
    Make<IntegerConstantEXENode>(0);
    Make<IntegerGTEXENode>();
    Make<LoadRelativeAddressEXENode>(-8);
    Make<IntegerLoadRelativeEXENode>(-4);
    Make<IntegerConstantEXENode>(1);
    Make<IntegerSubEXENode>();
    Make<CallProcWithParamsEXENode>(1, Head);
    Make<IncSPEXENode>(4);
    for (int Level = 0; Level < Nesting; ++Level)
        Make<IntegerNegateEXENode>();
    Make<IntegerConstantEXENode>(1);
    Make<IntegerAddEXENode>();
    Make<IntegerAssignEXENode>();
    Block();
    Make<LoadRelativeAddressEXENode>(-8);
    Make<IntegerConstantEXENode>(0);
    Make<IntegerAssignEXENode>();
    Make<LeafProbeEXENode>();
    Make<TwoChildBlockEXENode>(1, 2, 0, nullptr);
    Make<IfElseEXENode>();
    Block();
    auto Temporary = std::make_unique<StringTemporaryEXENode>(Cell);
    Temporary->SetChild(std::unique_ptr<EXENode>(EXENodeStack.Pop()));
    Head->SetChild(std::move(Temporary));
    return EXETree(Head);
}

// A host call of the routine with the argument N, on a fresh value stack.
EXETree MakeCall(const EXETree& Routine, int32_t N)
{
    TAMResetValueStack();
    Make<IntegerConstantEXENode>(N);
    Make<CallProcWithParamsEXENode>(1, Routine.GetHead());
    Make<IncSPEXENode>(4);
    return EXETree(EXENodeStack.Pop());
}

uintptr_t LeafAddressAtDepth(const EXETree& Routine, int32_t N)
{
    MakeCall(Routine, N).Execute();
    return LeafAddress;
}

double BytesPerLevel(int Nesting, double* ValueStackBytes = nullptr)
{
    const EXETree Routine = BuildRecursion(Nesting);
    const int32_t Shallow = 10;
    const int32_t Deep = 110;
    const uintptr_t ShallowLeaf = LeafAddressAtDepth(Routine, Shallow);
    const TAMByte* ShallowFrame = LeafFrame;
    const uintptr_t DeepLeaf = LeafAddressAtDepth(Routine, Deep);
    if (ValueStackBytes)
        *ValueStackBytes = static_cast<double>(LeafFrame - ShallowFrame) / (Deep - Shallow);
    return static_cast<double>(ShallowLeaf - DeepLeaf) / (Deep - Shallow);
}

// Ten million calls of the routine as compiled, 100 levels deep at a time.
int TimeCalls()
{
    constexpr int32_t Calls = 10000000;
    constexpr int32_t Depth = 100;
    const EXETree Routine = BuildRecursion(0);
    const EXETree Call = MakeCall(Routine, Depth);
    const auto Start = std::chrono::steady_clock::now();
    for (int32_t Round = 0; Round < Calls / Depth; ++Round)
    {
        TAMResetValueStack();   // each call leaves its result on the stack
        Call.Execute();
    }
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    double ValueStack = 0;
    const double Native = BytesPerLevel(0, &ValueStack);
    std::printf("%d calls, %d levels deep\nnative stack per level %.0f bytes\nvalue stack per level %.0f bytes\n"
                "seconds %.6f\n",
                Calls, Depth, Native, ValueStack, Seconds);
    return 0;
}

// ---- Member calls: a chain of objects whose slot Total reads the next object's Total ----

// The objects of the chain, each in a variable of its own.
std::vector<TAMObjectBackingTAMObjectClass*> Chain;

int IndexOfSelf()
{
    const auto* Self = static_cast<TAMObjectBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(BP - Cell));
    for (size_t Index = 0; Index < Chain.size(); ++Index)
        if (Chain[Index]->Object.GetInstanceVMT() == Self->Object.GetInstanceVMT())
            return static_cast<int>(Index);
    return -1;
}

// Pushes whether self has a next object in the chain.
class HasNextEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F; }
    void Execute() override { TAMPush<TAMByte>(IndexOfSelf() + 1 < static_cast<int>(Chain.size()) ? 1 : 0); }
};

// Pushes the next object's pointer, as the load of an object slot or variable would.
class NextObjectEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F; }
    void Execute() override { TAMPush<BackingTAMObjectClass*>(Chain[IndexOfSelf() + 1]); }
};

// slot Link.Total: integer;  if HasNext then Total := Next.Total + 1 else begin Total := 0; probe end
// Frame: result -Cell - 4, self -Cell.
double BytesPerSlotLevel()
{
    // The class and its slot compiled by the program object; the slot's body is replaced by the probing code.
    TAMProgram& Program = TAMGetProgram();
    const struct
    {
        const char* Name;
        const char* Source;
    } Declarations[] = {{"Object", "class Object; end class;"},
                        {"Link", "class Link; slot Total: integer; end class;"},
                        {"Link.Total", "slot Link.Total: integer; return 0; end slot;"}};
    for (const auto& Declaration : Declarations)
    {
        DecNode* Node = Program.FindOrCreateDeclaration(Declaration.Name);
        Node->SetSource(Declaration.Source);
        Node->SetState(DecNode::ToCompile);
    }
    Program.LookupDeclaration("Link.Total", 0, 0);
    TAMClassInfo* Link = Program.FindClass("Link");
    SlotClassMemberInfo* Total = Link->GetSlotMember("Total");
    Make<HasNextEXENode>();
    Make<LoadRelativeAddressEXENode>(-Cell - 4);
    Make<NextObjectEXENode>();
    Make<CallMethodWithParamsEXENode>(1, Total);
    Make<IncSPEXENode>(4);
    Make<IntegerConstantEXENode>(1);
    Make<IntegerAddEXENode>();
    Make<IntegerAssignEXENode>();
    Block();
    Make<LoadRelativeAddressEXENode>(-Cell - 4);
    Make<IntegerConstantEXENode>(0);
    Make<IntegerAssignEXENode>();
    Make<LeafProbeEXENode>();
    Make<TwoChildBlockEXENode>(1, 2, 0, nullptr);
    Make<IfElseEXENode>();
    Block();
    auto* Head = new EnterSubprogramEXENode(0);
    Head->SetChild(std::unique_ptr<EXENode>(EXENodeStack.Pop()));
    Total->GetParentIdInfo()->SetCompiledBody(EXETree(Head));

    auto LeafAddressAtLength = [&](int Length) {
        for (int Index = 0; Index < Length; ++Index)
            Chain.push_back(new TAMObjectBackingTAMObjectClass(TAMObjectHandle(InstanceVMT::Create(Link))));
        TAMResetValueStack();
        BackingTAMObjectClass* First = Chain.front();
        Make<BackingLoadAbsoluteEXENode>(&First);
        Make<CallMethodWithParamsEXENode>(1, Total);
        Make<IncSPEXENode>(4);
        const EXETree Read(EXENodeStack.Pop());
        Read.Execute();
        for (auto* Object : Chain)
            delete Object;
        Chain.clear();
        return LeafAddress;
    };
    const int Short = 10;
    const int Long = 110;
    return static_cast<double>(LeafAddressAtLength(Short) - LeafAddressAtLength(Long)) / (Long - Short);
}

// ---- Stack used by raising and unwinding an error ----

constexpr size_t PaintedBytes = 256 * 1024;
constexpr unsigned char Paint = 0xA5;
uintptr_t PaintedLow = 0;

// Paints the stack below the caller with a pattern (committing it on the way).
__attribute__((noinline)) void PaintStackBelow()
{
    unsigned char Area[PaintedBytes];
    std::memset(Area, Paint, PaintedBytes);
    // Keeps the stores: the area is read after this function returns.
    asm volatile("" : : "r"(Area) : "memory");
    PaintedLow = reinterpret_cast<uintptr_t>(&Area[0]);
}

// The bytes below Top that the raise and the unwinding wrote over.
__attribute__((noinline)) size_t StackUsedByRaise()
{
    const uintptr_t Top = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    PaintStackBelow();
    try
    {
        TAMTempErrorLoggerDisabler Quiet;
        TAMRaiseValueStackOverflow();
    }
    catch (const TAMCompilerErrorException&)
    {
    }
    const auto* Low = reinterpret_cast<const unsigned char*>(PaintedLow);
    size_t Untouched = 0;
    while (Untouched < PaintedBytes and Low[Untouched] == Paint)
        ++Untouched;

    return static_cast<size_t>(Top - PaintedLow) - Untouched;
}

// The main thread's stack: reserved in all, and left below this function.
void GetStackRoom(size_t& Reserved, size_t& Left)
{
    const auto Here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    MEMORY_BASIC_INFORMATION Region{};
    VirtualQuery(reinterpret_cast<void*>(Here), &Region, sizeof Region);
    const auto Base = reinterpret_cast<uintptr_t>(Region.AllocationBase);
    Reserved = reinterpret_cast<uintptr_t>(Region.BaseAddress) + Region.RegionSize - Base;
    Left = Here - Base;
}

// How deep the recursion with the worst nesting gets before the native stack reserve stops it.
int32_t DepthReachedWithWorstNesting(int Nesting)
{
    const EXETree Routine = BuildRecursion(Nesting);
    int32_t Reached = 0;
    for (int32_t N = 0; N < TAMMaxCallDepth; N += 10)
    {
        try
        {
            TAMTempErrorLoggerDisabler Quiet;
            LeafAddressAtDepth(Routine, N);
        }
        catch (const TAMCompilerErrorException&)
        {
            break;
        }
        Reached = N + 1;
    }
    return Reached;
}
}

int main(int argc, char** argv)
{
    HVSetBadAssertMode(3);
    if (argc == 2 and std::strcmp(argv[1], "calls") == 0)
        return TimeCalls();
    if (argc != 1)
    {
        std::fputs("usage: tam_call_stack_bench [calls]\n", stderr);
        return 1;
    }
    const double Plain = BytesPerLevel(0);
    // The parser keeps at most 200 states; each level of "-(" takes two, so no expression nests more than about
    // 100 operators around a call. Negations push nothing of their own: the value stack does not stop the
    // recursion before the native stack does.
    const int WorstNesting = 100;
    const double Nested = BytesPerLevel(WorstNesting);
    const double Slot = BytesPerSlotLevel();
    const size_t Raise = StackUsedByRaise();
    size_t Reserved = 0;
    size_t Left = 0;
    GetStackRoom(Reserved, Left);

    std::printf("native stack per TAM call level, routine as compiled:          %8.0f bytes\n", Plain);
    std::printf("native stack per TAM call level, call inside %d negations:      %8.0f bytes\n", WorstNesting,
                Nested);
    std::printf("native stack per TAM call level, slot reading the next object's slot: %5.0f bytes\n", Slot);
    std::printf("native stack to raise and unwind the overflow error:            %8zu bytes\n", Raise);
    std::printf("main thread stack reserved: %zu bytes, left at main: %zu bytes\n", Reserved, Left);
    std::printf("at the limit of %d calls: %.0f bytes (routines), %.0f bytes (slots), %.0f bytes (worst nesting)\n",
                TAMMaxCallDepth, Plain * TAMMaxCallDepth, Slot * TAMMaxCallDepth, Nested * TAMMaxCallDepth);
    std::printf("the native stack reserve of %ld bytes stops the worst nesting at about %d calls\n",
                TAMNativeStackReserve, DepthReachedWithWorstNesting(WorstNesting));
    return 0;
}
