// Speed of the code-tree interpreter: hand-built trees of an integer loop and a float expression loop, each run
// for ten million iterations on the value stack:
//   tam_interpreter_bench integer|float
// prints the nodes executed per second, "result R" and "seconds S". tam-interpreter-bench.sh compares it with the
// same loops in Lua 5.4 (TAMInterpreterPeers.lua).
#include "language/runtime/TAM_ArithmeticNodes.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Debug.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace
{
constexpr int32_t Iterations = 10000000;

// Locals of the benchmark's frame.
const long I = TAMPointerCellSize;
const long Sum = I + 4;
const long X = Sum + 4;

template <class Node, class... Args>
void Make(Args... Arguments)
{
    EXENodeStack.Push(new Node(Arguments...));
}

// The nodes of a subtree, the root included.
long CountNodes(EXENode* Node)
{
    long Count = 1;
    for (int Index = 0; Index < Node->GetNumChildren(); ++Index)
        Count += CountNodes(Node->GetChild(Index));
    return Count;
}

// while i <= N do begin sum := sum + i mod 7; i := i + 1 end
EXETree BuildIntegerLoop(long& NodesPerIteration)
{
    Make<IntegerLoadRelativeEXENode>(I);
    Make<IntegerConstantEXENode>(Iterations);
    Make<IntegerLEEXENode>();
    Make<LoadRelativeAddressEXENode>(Sum);
    Make<IntegerLoadRelativeEXENode>(Sum);
    Make<IntegerLoadRelativeEXENode>(I);
    Make<IntegerConstantEXENode>(7);
    Make<ModEXENode>();
    Make<IntegerAddEXENode>();
    Make<IntegerAssignEXENode>();
    Make<LoadRelativeAddressEXENode>(I);
    Make<IntegerLoadRelativeEXENode>(I);
    Make<IntegerConstantEXENode>(1);
    Make<IntegerAddEXENode>();
    Make<IntegerAssignEXENode>();
    Make<SequenceEXENode>(2);
    Make<WhileEXENode>();
    EXENode* Loop = EXENodeStack.Pop();
    NodesPerIteration = CountNodes(Loop) - 1;   // the while node itself runs once
    return EXETree(Loop);
}

// for i := 1 to N do x := (x * 0.999 + Sqrt (Float (i))) / 1.001
EXETree BuildFloatLoop(long& NodesPerIteration)
{
    Make<IntegerConstantEXENode>(1);
    Make<IntegerConstantEXENode>(Iterations);
    Make<LoadRelativeAddressEXENode>(X);
    Make<FloatLoadRelativeEXENode>(X);
    Make<FloatConstantEXENode>(0.999f);
    Make<FloatMultEXENode>();
    Make<IntegerLoadRelativeEXENode>(I);
    Make<IntegerToFloatEXENode>();
    Make<FloatSqrtEXENode>();
    Make<FloatAddEXENode>();
    Make<FloatConstantEXENode>(1.001f);
    Make<FloatDivEXENode>();
    Make<FloatAssignEXENode>();
    Make<ForEXENode>(I, true);
    EXENode* Loop = EXENodeStack.Pop();
    NodesPerIteration = CountNodes(Loop->GetChild(2));
    return EXETree(Loop);
}

void Measure(const EXETree& Tree, long NodesPerIteration)
{
    const auto Start = std::chrono::steady_clock::now();
    Tree.Execute();
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    const double Nodes = static_cast<double>(NodesPerIteration) * Iterations;
    std::printf("%d iterations, %ld nodes each, %.1f million nodes/s\nseconds %.6f\n", Iterations,
                NodesPerIteration, Nodes / Seconds / 1.0e6, Seconds);
}
}

int main(int argc, char** argv)
{
    HVSetBadAssertMode(3);
    const std::string Loop = argc == 2 ? argv[1] : "";
    if (Loop != "integer" and Loop != "float")
    {
        std::fputs("usage: tam_interpreter_bench integer|float\n", stderr);
        return 1;
    }
    TAMResetValueStack();
    TAMSetSP(BP + X + 4);

    long Nodes = 0;
    if (Loop == "integer")
    {
        const EXETree IntegerLoop = BuildIntegerLoop(Nodes);
        TAMWriteAt<int32_t>(BP + I, 1);
        TAMWriteAt<int32_t>(BP + Sum, 0);
        Measure(IntegerLoop, Nodes);
        std::printf("result %ld\n", static_cast<long>(TAMReadAt<int32_t>(BP + Sum)));
    }
    else
    {
        const EXETree FloatLoop = BuildFloatLoop(Nodes);
        TAMWriteAt<float>(BP + X, 0.0f);
        Measure(FloatLoop, Nodes);
        std::printf("result %g\n", static_cast<double>(TAMReadAt<float>(BP + X)));
    }
    return 0;
}
