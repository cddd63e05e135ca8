// Process-wide values and hooks that the whole language shares, and the narrow interface through which the
// language reaches its host application: file extensions and fixed names, the Integer range, the application
// identity texts, the output formatter of write statements, the user options, the declaration categories, the
// compile-progress state and the host's get-character and beep callbacks.
#pragma once

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cstdint>

// ---- Fixed names and limits ---------------------------------------------------------------------------------

extern const HVString TAMProgramListExtension;    // ".GAM"
extern const HVString TAMSourceFileExtension;     // ".TAM"
extern const HVString TAMTopLevelBaseClassName;   // "Object": every class derives from it

constexpr long TAMMinInteger = INT32_MIN;
constexpr long TAMMaxInteger = INT32_MAX;

// ---- Application identity, output and GUI mode -------------------------------------------------------------

// Set by TAM code through built-ins; read by the host for titles and the about box.
extern HVString TAMApplicationShortName;
extern HVString TAMApplicationLongName;
extern HVString TAMApplicationVersion;
extern HVString TAMApplicationBuild;

// Where write statements print; it starts without a sink (output is dropped).
HVTextStreamFormatter& TAMGetOutputFormatter();
// The host attaches its sink here, and report capture swaps it for a while.
void TAMSetOutputSink(const HVStreamSink& Sink);

// InGUIMode yields true exactly when this is 1; nothing in the system sets it.
extern long TAMGUIMode;

// ---- User options ---------------------------------------------------------------------------------------------

// 0 default order, 1 name, 2 user level, 3 source.
extern long TAMSlotDisplayOrder;
// 0 novice, 1 intermediate, 2 expert.
extern long TAMUserLevel;
// 0 low, 1 medium, 2 high.
extern long TAMReportLevel;
// 0 always, 1 suppress on analysis.
extern long TAMWarningLevel;

// System-hook keys of the options TAM code may query and set.
constexpr long TAMUserLevelHookKey = 2;
constexpr long TAMReportLevelHookKey = 564;
constexpr long TAMWarningLevelHookKey = 23983;

// Each takes -1 to query, or a new value in the option's range; another value is refused. Returns the option's
// value after the request.
long TAMUserLevelHook(long Value);
long TAMReportLevelHook(long Value);
long TAMWarningLevelHook(long Value);
// Registers the three hooks above with the system-hook table; the host calls it once at start-up.
void TAMRegisterUserOptionHooks();
// Registered at static initialisation: stage 2 reads the four options from the configuration's topic folder
// "User Options" (a missing key or an item of another type reads as 0); stage 10 writes them back.
void TAMUserOptionsStageCallback(unsigned Stage);

// ---- Declaration categories -----------------------------------------------------------------------------------

enum DecCategory
{
    decConst = 0,
    decVar = 1,
    decType = 2,
    decFunction = 3,
    decProcedure = 4,
    decAction = 5,
    decClass = 6,
    decSlotMember = 7,
    decFunctionMember = 8,
    decProcedureMember = 9,
    decUnknown = 10
};

// "const", "var", ... "member slot", ... "unknown"; another number fails an assertion and gives "".
HVString TAMGetDecCategoryName(int Category);

// ---- File names -------------------------------------------------------------------------------------------------

// The name carries the source file extension (any letter case).
bool TAMIsSourceFileName(const HVString& Name);
// The file can be opened for reading.
bool TAMCanReadFile(const HVString& Name);

// ---- Compile progress -----------------------------------------------------------------------------------------

void TAMSetCompileProgressName(const HVString& Name);
void TAMSetCompileProgressLine(long Line);
void TAMSetCompileProgressTotal(long Total);
void TAMSetCompileProgressDone(long Done);
const HVString& TAMGetCompileProgressName();
long TAMGetCompileProgressLine();
long TAMGetCompileProgressTotal();
long TAMGetCompileProgressDone();
// The host installs its progress callback here and restores the previous one when done.
extern Functor0 TAMCompileProgressCallback;
// Calls the progress callback when one is installed.
void TAMNotifyCompileProgress();

// ---- Host callbacks -------------------------------------------------------------------------------------------
// Every call the language makes into its host has a default that is safe without a host: a program that hosts
// the language without a user interface (tamrun, the test programs) installs none of them. Besides the two
// below: compile progress (nothing), the output sink (output dropped), the system hooks (an unknown key answers
// 0), the report callbacks (reports go to their files, TAM_Report) and the code-fragment error callback (the
// error is only logged, TAM_Program).

using TAMGetCharCallbackFunction = int (*)();
using TAMBeepCallbackFunction = void (*)();
// Assigned directly by the host; null while none is installed.
extern TAMGetCharCallbackFunction TAMGetCharCallbackFun;
extern TAMBeepCallbackFunction TAMBeepCallbackFun;

// The host's character; with no host callback installed, -1 (no character), so that TAM code that waits for a
// key never blocks a program without a console.
int TAMCallGetCharCallback();
void TAMSetBeepCallback(TAMBeepCallbackFunction Function);
// The host's beep; without a host callback a beep makes no sound, so that TAM code that beeps (an action, the
// execute command of a case file) runs the same without a user interface.
void TAMCallBeepCallback();

// Long work: every turn of a loop of TAM code and every object a state file takes tells the host, which keeps its
// window alive meanwhile. Fraction is how much of the work is done (0 to 1), or below 0 when the step cannot tell.
// Null while no host listens; nothing else may run in it but painting.
using TAMWorkStepCallbackFunction = void (*)(double Fraction);
extern TAMWorkStepCallbackFunction TAMWorkStepCallbackFun;
inline void TAMNotifyWorkStep(double Fraction = -1.0)
{
    if (TAMWorkStepCallbackFun)
        TAMWorkStepCallbackFun(Fraction);
}
