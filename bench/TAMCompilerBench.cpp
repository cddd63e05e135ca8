// The language's code generation: the speed of compiling and running a generated code fragment of 20,000
// statements and of reading a string constant of 400,000 characters, and the native stack that one level of
// nesting takes when a chain of operators compiles and when its code runs, beside the room that the bound on
// syntax-tree depth leaves. The fragments use two global variables of the program object. Prints the figures;
// it judges nothing.
#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_StatementASTNodes.h"
#include "language/compiler/TAM_YAC.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "lib/core/HV_Debug.h"

#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point Start)
{
    return std::chrono::duration<double>(Clock::now() - Start).count();
}

EXETree CompileFragment(const std::string& Source)
{
    return TAMCompileCodeFragment(Source.c_str());
}

void RunFragment(const EXETree& Code)
{
    const TAMHostEntry Entry;
    Code.Execute();
}

// ---- Native stack: the deepest point a piece of work writes, found by painting the stack below the caller ----

constexpr size_t PaintedBytes = 1024 * 1024;
constexpr unsigned char Paint = 0xA5;

// Called through a volatile pointer: the region dies with the frame, so a plain memset may be left out.
void* (*volatile Fill)(void*, int, size_t) = std::memset;

__attribute__((noinline)) uintptr_t PaintStackBelow()
{
    auto* Region = static_cast<unsigned char*>(alloca(PaintedBytes));
    Fill(Region, Paint, PaintedBytes);
    return reinterpret_cast<uintptr_t>(Region);
}

__attribute__((noinline)) uintptr_t DeepestWrite(uintptr_t Low)
{
    const auto* Byte = reinterpret_cast<const volatile unsigned char*>(Low);
    size_t Offset = 0;
    while (Offset < PaintedBytes and Byte[Offset] == Paint)
        ++Offset;
    return Low + Offset;
}

template <class Work>
uintptr_t DeepestWriteOf(Work Run)
{
    const uintptr_t Low = PaintStackBelow();
    Run();
    return DeepestWrite(Low);
}

std::string SumOf(int Terms)
{
    std::string Text = "N := 1";
    for (int i = 1; i < Terms; ++i)
        Text += " + N";
    return Text;
}

void MeasureNesting()
{
    const int Shallow = 50;
    const int Deep = TAMMaxSyntaxTreeDepth - 50;
    EXETree Code[2];
    uintptr_t Compiled[2];
    uintptr_t Ran[2];
    const int Terms[2] = {Shallow, Deep};
    for (int i = 0; i < 2; ++i)
    {
        const std::string Source = SumOf(Terms[i]);
        Compiled[i] = DeepestWriteOf([&] { Code[i] = CompileFragment(Source); });
        Ran[i] = DeepestWriteOf([&] { RunFragment(Code[i]); });
    }
    const double CompileLevel = static_cast<double>(Compiled[0] - Compiled[1]) / (Deep - Shallow);
    const double RunLevel = static_cast<double>(Ran[0] - Ran[1]) / (Deep - Shallow);
    std::printf("one level of a sum: %.0f bytes of native stack to compile, %.0f bytes to run\n", CompileLevel,
                RunLevel);
    std::printf("at the bound of %d levels: %.0f KB to compile, %.0f KB to run; the reserve a call keeps is %ld KB\n",
                TAMMaxSyntaxTreeDepth, CompileLevel * TAMMaxSyntaxTreeDepth / 1024,
                RunLevel * TAMMaxSyntaxTreeDepth / 1024, TAMNativeStackReserve / 1024);
}

// ---- Speed ----

void MeasureLongFragment()
{
    const int Statements = 20000;
    std::string Source;
    for (int i = 0; i < Statements; ++i)
        Source += "N := N + " + std::to_string(i % 7) + ";\n";
    const Clock::time_point CompileStart = Clock::now();
    const EXETree Code = CompileFragment(Source);
    const double CompileSeconds = SecondsSince(CompileStart);
    const Clock::time_point RunStart = Clock::now();
    RunFragment(Code);
    const double RunSeconds = SecondsSince(RunStart);
    std::printf("%d statements: parsed and compiled in %.1f ms (%.0f statements/s), run in %.2f ms\n", Statements,
                CompileSeconds * 1000, Statements / CompileSeconds, RunSeconds * 1000);
}

void MeasureLongString()
{
    const int Characters = 400000;
    const std::string Source = "S := '" + std::string(Characters, 'x') + "'";
    const Clock::time_point Start = Clock::now();
    const EXETree Code = CompileFragment(Source);
    std::printf("a string constant of %d characters: parsed and compiled in %.1f ms\n", Characters,
                SecondsSince(Start) * 1000);
}
}

int main()
{
    HVSetBadAssertMode(3);
    // Declarations waiting to be compiled: the first lookup compiles them.
    TAMProgram& Program = TAMGetProgram();
    const struct
    {
        const char* Name;
        const char* Source;
    } Variables[] = {{"n", "var n: integer;"}, {"s", "var s: string;"}};
    for (const auto& Declaration : Variables)
    {
        DecNode* Variable = Program.FindOrCreateDeclaration(Declaration.Name);
        Variable->SetSource(Declaration.Source);
        Variable->SetState(DecNode::ToCompile);
    }

    MeasureLongFragment();
    MeasureLongString();
    MeasureNesting();
    return 0;
}
