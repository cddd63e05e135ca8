// The language's speed on whole programs, through the program object:
//   tam_lua_bench PROGRAMS.gam ACTION
// compiles the program list and runs the action once, timing the run of the action alone (the refresh before it
// finds nothing changed). Prints "seconds S" and "result R", R being what the action wrote. The script
// tam-lua-bench.sh runs this beside the same programs in Lua and prints the ratios; this program judges nothing.
#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_IdentifierInfo.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Instance.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StringStream.h"

#include <chrono>
#include <cstdio>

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
        TAMLoadUnitsDatabase();
        TAMInitRuntimeLibrary();
        TAMProgram& Program = TAMGetProgram();
        Program.SetProgramListFile(argv[1]);
        Program.CompileProgram();
        // The recursion runs through a member function of an object that TAM code cannot make yet.
        void* Calc = Program.FindDeclaration("Calc")->GetIdInfo()->GetAddress().GetAbsoluteAddress();
        static_cast<TAMObjectBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(Calc))->Object =
            TAMObjectHandle(Program.FindClass("Calculator")->CreateInstance());

        Program.RefreshProgram();
        const auto Start = std::chrono::steady_clock::now();
        Program.ExecuteAction(argv[2]);
        const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        TAMGetOutputFormatter().Flush();
        HVString Result = Output;
        while (Result.GetLength() > 0 and (Result.GetLastChar() == '\n' or Result.GetLastChar() == '\r'))
            Result = Result.GetLeft(Result.GetLength() - 1);
        std::printf("seconds %.6f\nresult %s\n", Seconds, Result.GetChars());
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
