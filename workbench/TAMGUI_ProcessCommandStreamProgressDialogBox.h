// What the workbench does at start-up between the framework's stages: at stage 3 it installs the progress box for
// loading objects; at stage 5 it decides what the command line names, compiles the TAM model under a progress box,
// runs the model's action "InitializeGUI", sets the window title, runs the batch mode of -controlstream (which ends
// the run), and queues the opening of a report file named on the command line for the first idle steps. A report
// file that cannot be read is a fatal error: the run ends with exit code 1.
//
// Command line: [-r] [-controlstream DATAFILE] [PROGRAM.gam | REPORT.yam]. A final ".yam" argument (the extension
// compared case-sensitively), or any final argument with -r, is a report to open; "tamgui.gam" is then the
// program list.
#pragma once

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"

// What a start-up opens: the program list to compile and a report file (empty for none).
struct TAMGUI_StartupFiles
{
    HVString ProgramListFileName;
    HVFileName ReportFileName;
};
TAMGUI_StartupFiles TAMGUI_ChooseProgramListOrReport(const HVString& Argument, bool OpenAsReport);

// Stage 3: the "Loading Objects" progress box for the object files the language runs with progress shown.
void TAMGUI_InstallObjectLoadingProgress(unsigned Stage);

// Stage 5: the start-up above.
void TAMGUI_PerformWorkbenchStartup(unsigned Stage);

// Compiles the program list under the "Compiling TAM Program" progress box (Cancel ends start-up with the cancel
// exception) and runs "InitializeGUI"; a language error propagates.
void TAMGUI_CompileProgramAndInitialize(const HVString& ProgramListFileName);

// Batch mode: imports the data file and, when the import succeeded, runs the control-technology analysis
// ("MenuAction32"); then ends start-up with the cancel exception. Nobody watches a batch run: no box waits for an
// answer, every error goes to the log, and a run in which anything failed ends with exit code 1
// (TAMGUI_DidBatchRunFail).
void TAMGUI_RunControlStreamBatch(const HVFileName& DataFile);
bool TAMGUI_DidBatchRunFail();

// Makes the run unattended: boxes, failed assertions and reported errors go to the log, and a reported error or a
// failed code fragment fails the run. The option -controlstream does so as soon as the command line is read; a
// command line that names it (TAMGUI_IsBatchCommandLine) does so before anything else, so that even an error in
// reading the command line, or a run short of memory from its start, waits for nobody. TAMGUI_IsBatchCommandLine
// reads the system's command line as it is, and takes no memory.
void TAMGUI_EnterBatchMode();
bool TAMGUI_IsBatchCommandLine(const wchar_t* CommandLine);

// The import of a control-technology data file, which the data-entry wizards install. Until one is installed a
// batch import fails with an error that says so.
using TAMGUI_DataFileImportFunction = void (*)(const HVFileName& DataFile);
void TAMGUI_SetDataFileImport(TAMGUI_DataFileImportFunction Import);
