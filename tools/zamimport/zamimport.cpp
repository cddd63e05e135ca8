// zamimport [--state FILE] [--export ID] PROGRAM.gam FILE.zam: compiles the program list, opens the case in FILE
// when given, and imports the object export file FILE.zam through the workbench's own import: the new root object's
// class goes to standard output. With --export it writes the export file of the object ID instead. Every failure
// says why on standard error, with the exit code 1; running out of memory is said with the step it happened in.
// Scripts and the fuzz runs reach the import through it. A command line that could mean something else than what
// zamimport would do (an option given twice, an option's value that is missing, empty or begins with "--", an empty
// name, a word that is no option) and an argument with characters that the system's code page lacks, which cannot
// name a file exactly, are refused on standard error with the usage, exit code 1, before anything is read or
// written.
#include "workbench/TAMGUI_ObjectExport.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Instance.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "tools/support/CommandLineTool.h"
#include "tools/support/ToolOutputs.h"
#include "tools/support/ToolArguments.h"
#include "tools/support/ToolSteps.h"

#include <cstdio>

static int RunTheTool()
{
    HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr));
    HVSetBadAssertMode(3);
    HVTOOL_ReportErrorsOnStandardError();
    const char* const Usage = "usage: zamimport [--state FILE] [--export ID] PROGRAM.gam FILE.zam\n";
    HVTOOL_Arguments Arguments("zamimport");
    if (not Arguments.Read({{"--state", "a file name", true}, {"--export", "an object id"}},
                           {"program list", "object export file"}))
    {
        HVTOOL_WriteError(Usage);
        return 1;
    }
    const char* StateFile = Arguments.GetValue("--state");
    const char* ExportID = Arguments.GetValue("--export");
    return HVTOOL_RunSayingWhyItFails("zamimport", [&] {
        // An export file is written: refused before the model is compiled and the case read.
        if (ExportID)
            HVRefuseDeviceName(HVFileName(Arguments.GetOperand(1)));
        HVTOOL_RunStep(HVString("compile ") + Arguments.GetOperand(0), [&] {
            TAMProgram& Program = TAMGetProgram();
            TAMLoadUnitsDatabase();
            TAMInitRuntimeLibrary();
            TAMRegisterUserOptionHooks();
            Program.SetProgramListFile(Arguments.GetOperand(0));
            Program.CompileProgram();
        });
        const HVFileName File(Arguments.GetOperand(1));
        if (ExportID)
        {
            HVTOOL_RefuseOutputOverProgram(File);
            if (StateFile)
                HVTOOL_RefuseOutputOverInput(File, HVFileName(StateFile), "the case");
        }
        if (StateFile)
            HVTOOL_RunStep(HVString("open the case ") + StateFile,
                           [&] { ProcessTAMCommandsFromFile(HVFileName(StateFile), false); });
        if (ExportID)
        {
            bool Failed = false;
            InstanceVMT* Object = InstanceVMT::FindObjectByID(TAMObjectID::ParseText(ExportID, Failed));
            if (Failed or !Object)
                throw HVException("No such object", HVString("No object of the case has the id ") + ExportID + ".");
            HVTOOL_RunStep(HVString("export the object ") + ExportID + " to " + File.GetName(),
                           [&] { TAMGUI_WriteObjectExportFile(TAMObjectHandle(Object), File); });
            return 0;
        }
        const TAMObjectHandle Root = HVTOOL_RunStep(HVString("import ") + File.GetName(),
                                                    [&] { return TAMGUI_ReadObjectExportFile(File); });
        const HVString Line = Root.IsUndefined() ? HVString("(Undefined)\n") : Root.GetClassInfo()->GetName() + "\n";
        std::fwrite(Line.GetChars(), 1, static_cast<size_t>(Line.GetLength()), stdout);
        return 0;
    });
}

int main()
{
    return HVTOOL_RunTool(stderr, "zamimport", RunTheTool);
}
