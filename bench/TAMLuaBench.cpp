// The language's speed on whole programs, through the program object, as tamrun runs them:
//   tam_lua_bench PROGRAMS.gam ACTION
// loads the units database and the built-in routines, compiles the program list (the run-time library's source
// with it) and runs the action once. Prints "seconds S", the run of the action alone; "result R", R being what
// the action wrote; the start-up work before the run, "units S", "builtins S" and "compile S"; and "cpu S", the
// processor time of the run, which a busy machine changes less than the wall-clock time. The script
// tam-lua-bench.sh times the whole process beside these and runs the same programs in Lua; this program judges
// nothing.
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StringStream.h"

#include <chrono>
#include <cstdio>

namespace
{
// The processor time of this thread, user and system, in seconds (in steps of the system's clock tick).
double ThreadSeconds()
{
    FILETIME Creation, Exit, Kernel, User;
    if (!GetThreadTimes(GetCurrentThread(), &Creation, &Exit, &Kernel, &User))
        return 0;
    const auto Seconds = [](const FILETIME& T) {
        return ((static_cast<unsigned long long>(T.dwHighDateTime) << 32) | T.dwLowDateTime) / 1e7;
    };
    return Seconds(Kernel) + Seconds(User);
}
}

int main(int argc, char** argv)
{
    HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr));
    HVSetBadAssertMode(3);
    if (argc != 3)
    {
        std::fputs("usage: tam_lua_bench PROGRAMS.gam ACTION\n", stderr);
        return 1;
    }
    HVString Output;
    TAMSetOutputSink(HVCreateStringStreamSink(Output));
    try
    {
        auto Mark = std::chrono::steady_clock::now();
        // The seconds since the last call (or since Mark was set).
        const auto Lap = [&Mark] {
            const auto Now = std::chrono::steady_clock::now();
            const double Seconds = std::chrono::duration<double>(Now - Mark).count();
            Mark = Now;
            return Seconds;
        };
        TAMLoadUnitsDatabase();
        const double Units = Lap();
        TAMInitRuntimeLibrary();
        const double Builtins = Lap();
        TAMProgram& Program = TAMGetProgram();
        Program.SetProgramListFile(argv[1]);
        Program.CompileProgram();
        // What the run would find first: nothing changed since the compilation.
        Program.RefreshProgram();
        const double Compile = Lap();
        const double CPUStart = ThreadSeconds();
        Program.ExecuteAction(argv[2]);
        const double Seconds = Lap();
        const double CPU = ThreadSeconds() - CPUStart;
        TAMGetOutputFormatter().Flush();
        HVString Result = Output;
        while (Result.GetLength() > 0 and (Result.GetLastChar() == '\n' or Result.GetLastChar() == '\r'))
            Result = Result.GetLeft(Result.GetLength() - 1);
        std::printf("seconds %.6f\nresult %s\nunits %.6f\nbuiltins %.6f\ncompile %.6f\ncpu %.6f\n", Seconds,
                    Result.GetChars(), Units, Builtins, Compile, CPU);
    }
    catch (const TAMCompilerErrorException& Error)
    {
        HVStringStream Text;
        TAMGetProgram().WriteErrorReport(Text, Error);
        std::fputs(HVString(Text).GetChars(), stderr);
        return 1;
    }
    catch (const HVException& Error)
    {
        std::fprintf(stderr, "%s\n%s\n", Error.GetTitle().GetChars(), Error.GetMessage().GetChars());
        return 1;
    }
    return 0;
}
