// tamrun [--state FILE] [--save FILE] PROGRAM.gam ACTION: compiles the program list and runs the action, as the
// workbench does at start-up but without a user interface; with --state the case in FILE is opened before the
// action, with --save the case is saved into FILE after it. What the language writes goes to standard output; a
// compile, run-time or command error is printed with its number and where it occurred on standard error, and the
// exit code is 1; so is any other failure, what the libraries report on the way, and a cancellation; running out
// of memory is said with the step it happened in ("tamrun: not enough memory to run the action ACTION"). Exit code 0
// means the action ran to its end (and the case was saved). A command line that could mean something else than
// what tamrun would do (an option given twice, an option's value that is missing, empty or begins with "--", an
// empty name, a word that is no option) and an argument with characters that the system's code page lacks, which
// cannot name a file exactly, are refused on standard error with the usage, exit code 1, before anything is read
// or written.
#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Report.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_StreamSink.h"
#include "tools/support/CommandLineTool.h"
#include "tools/support/ToolOutputs.h"
#include "tools/support/ToolArguments.h"
#include "tools/support/ToolSteps.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace
{
// A byte sink over one of the standard streams.
class StandardStreamSink : public HVStreamSinkReference
{
public:
    explicit StandardStreamSink(std::FILE* aStream) : Stream(aStream) {}
    void Write(const void* Data, long NumBytes) override
    {
        std::fwrite(Data, 1, static_cast<size_t>(NumBytes), Stream);
    }
    void Flush() override { std::fflush(Stream); }

private:
    std::FILE* Stream;
};
}

static int RunTheTool()
{
    // The run-time library and the units database are resources of this program.
    HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr));
    HVSetBadAssertMode(3);
    HVTOOL_ReportErrorsOnStandardError();
    // The bytes as the program writes them: no line-end conversion.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const char* const Usage = "usage: tamrun [--state FILE] [--save FILE] PROGRAM.gam ACTION\n";
    HVTOOL_Arguments Arguments("tamrun");
    if (not Arguments.Read({{"--state", "a file name", true}, {"--save", "a file name", true}},
                           {"program list", "action"}))
    {
        HVTOOL_WriteError(Usage);
        return 1;
    }
    const char* StateFile = Arguments.GetValue("--state");
    const char* SaveFile = Arguments.GetValue("--save");
    const char* ProgramList = Arguments.GetOperand(0);
    const char* Action = Arguments.GetOperand(1);
    const HVStreamSink Output(new StandardStreamSink(stdout));
    TAMSetOutputSink(Output);
    const int ExitCode = HVTOOL_RunSayingWhyItFails("tamrun", [&] {
        // Before the action runs, rather than when its case would be lost.
        if (SaveFile)
            HVRefuseDeviceName(HVFileName(SaveFile));
        TAMProgram& Program = HVTOOL_RunStep(HVString("compile ") + ProgramList, [&]() -> TAMProgram& {
            TAMProgram& Made = TAMGetProgram();
            TAMLoadUnitsDatabase();
            TAMInitRuntimeLibrary();
            TAMRegisterUserOptionHooks();
            TAMReportStageCallback(3);
            Made.SetProgramListFile(ProgramList);
            Made.CompileProgram();
            return Made;
        });
        // Saving a case over the case it opened is saving it back; over the program it would replace the model.
        if (SaveFile)
            HVTOOL_RefuseOutputOverProgram(HVFileName(SaveFile));
        if (StateFile)
            HVTOOL_RunStep(HVString("open the case ") + StateFile,
                           [&] { ProcessTAMCommandsFromFile(HVFileName(StateFile), false); });
        HVTOOL_RunStep(HVString("run the action ") + Action, [&] { Program.ExecuteAction(Action); });
        if (SaveFile)
            HVTOOL_RunStep(HVString("save the case in ") + SaveFile,
                           [&] { Program.SaveStateToFile(HVFileName(SaveFile)); });
        return 0;
    });
    TAMGetOutputFormatter().Flush();
    return ExitCode;
}

int main()
{
    return HVTOOL_RunTool(stderr, "tamrun", RunTheTool);
}
