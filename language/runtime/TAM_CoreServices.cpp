/*
 * Holds the state that the language and its host share: output formatter, user options, compile
 * progress and host callbacks. The options are loaded at initialisation stage 2, may be changed
 * through range-checked hooks while the program runs, and are written back at stage 10. Callbacks
 * are tested before each call, so a program that installs none still runs. Progress values are
 * merely stored by their setters; a separate notification tells the host to look.
 */
#include "language/runtime/TAM_CoreServices.h"

#include "language/runtime/TAM_SystemHooks.h"
#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Initialization.h"
#include "lib/core/HV_StreamSource.h"

const HVString TAMProgramListExtension(".GAM");
const HVString TAMSourceFileExtension(".TAM");
const HVString TAMTopLevelBaseClassName("Object");

HVString TAMApplicationShortName;
HVString TAMApplicationLongName;
HVString TAMApplicationVersion;
HVString TAMApplicationBuild;

namespace
{
// The language's output formatter, whose sink the host replaces.
class TAMOutputFormatterClass : public HVTextStreamFormatter
{
public:
    // Sink belongs to the base class. Replacing it inside the one formatter redirects output while
    // references already handed out stay valid.
    void SetSink(const HVStreamSink& aSink) { Sink = aSink; }
};

TAMOutputFormatterClass& GetOutputFormatter()
{
    // Created on the first call, so code that runs during static initialisation can already use
    // it.
    static TAMOutputFormatterClass Formatter;
    return Formatter;
}
}

HVTextStreamFormatter& TAMGetOutputFormatter()
{
    return GetOutputFormatter();
}

void TAMSetOutputSink(const HVStreamSink& Sink)
{
    GetOutputFormatter().SetSink(Sink);
}

long TAMGUIMode = 0;

long TAMSlotDisplayOrder = 0;
long TAMUserLevel = 0;
long TAMReportLevel = 0;
long TAMWarningLevel = 0;

namespace
{
// A query (-1) or a new value within 0..MaxValue; anything else leaves the option as it is.
long ApplyOptionRequest(long& Option, long Value, long MaxValue)
{
    // With MaxValue 2, a request of 2 is stored and returned, while 3 and -1 both just return the
    // current value. A caller learns of a refusal only by comparing the result with its request.
    if (Value >= 0 and Value <= MaxValue)
        Option = Value;
    return Option;
}
}

long TAMUserLevelHook(long Value) { return ApplyOptionRequest(TAMUserLevel, Value, 2); }
long TAMReportLevelHook(long Value) { return ApplyOptionRequest(TAMReportLevel, Value, 2); }
long TAMWarningLevelHook(long Value) { return ApplyOptionRequest(TAMWarningLevel, Value, 1); }

void TAMRegisterUserOptionHooks()
{
    // The slot display order gets no hook here, although it is loaded and saved with the other
    // three.
    TAMRegisterSystemHook(TAMUserLevelHookKey, &TAMUserLevelHook);
    TAMRegisterSystemHook(TAMReportLevelHookKey, &TAMReportLevelHook);
    TAMRegisterSystemHook(TAMWarningLevelHookKey, &TAMWarningLevelHook);
}

namespace
{
struct UserOption
{
    // Also the item name in the configuration: after a rename, the value saved under the old name
    // is no longer found and the option reads as 0.
    const char* Key;
    // Points at the global itself, so one loop can both load and save.
    long* Value;
};

const UserOption UserOptions[] = {{"SlotDisplayOrder", &TAMSlotDisplayOrder},
                                  {"UserLevel", &TAMUserLevel},
                                  {"ReportLevel", &TAMReportLevel},
                                  {"WarningLevel", &TAMWarningLevel}};

// Initialising this constant is what registers the callback; without it the options would be
// neither loaded nor saved.
const int UserOptionsCallbackIndex = HVRegisterInitializationCallback(&TAMUserOptionsStageCallback);
}

void TAMUserOptionsStageCallback(unsigned Stage)
{
    if (Stage != 2 and Stage != 10)
        return;
    HVRegistryFolder* Folder = HVGetNamedTopicsRegistryFolder("User Options");
    for (const UserOption& Option : UserOptions)
    {
        if (Stage == 2)
            *Option.Value = Folder->GetInt32(Option.Key, 0);
        else
            Folder->SetInt32(Option.Key, *Option.Value);
    }
}

HVString TAMGetDecCategoryName(int Category)
{
    // Indexed by DecCategory, so the order must follow the enumeration: decSlotMember is 7 and
    // picks "member slot". A new category needs its name at the same position.
    static const char* const Names[] = {"const",  "var",         "type",            "function",
                                        "procedure", "action",   "class",           "member slot",
                                        "member function", "member procedure", "unknown"};
    // decUnknown must stay the last category, because it is the upper bound that keeps the index
    // inside the table.
    if (Category < decConst or Category > decUnknown)
    {
        HVAssert(false);
        return HVString();
    }
    return Names[Category];
}

bool TAMIsSourceFileName(const HVString& Name)
{
    return HVFileName(Name).HasExtension(TAMSourceFileExtension);
}

bool TAMCanReadFile(const HVString& Name)
{
    try
    {
        // Opening is the whole test; the stream source is dropped at once. Only an HVException
        // counts as unreadable, and other exceptions pass on.
        HVCreateFileStreamSource(Name);
        return true;
    }
    catch (const HVException&)
    {
        return false;
    }
}

namespace
{
struct CompileProgressState
{
    HVString Name;
    long Line = 0;
    long Total = 0;
    long Done = 0;
};

CompileProgressState& GetCompileProgress()
{
    static CompileProgressState State;
    return State;
}
}

Functor0 TAMCompileProgressCallback;

// Storing a value does not call the host, so several can be set before one
// TAMNotifyCompileProgress.
void TAMSetCompileProgressName(const HVString& Name) { GetCompileProgress().Name = Name; }
void TAMSetCompileProgressLine(long Line) { GetCompileProgress().Line = Line; }
void TAMSetCompileProgressTotal(long Total) { GetCompileProgress().Total = Total; }
void TAMSetCompileProgressDone(long Done) { GetCompileProgress().Done = Done; }
const HVString& TAMGetCompileProgressName() { return GetCompileProgress().Name; }
long TAMGetCompileProgressLine() { return GetCompileProgress().Line; }
long TAMGetCompileProgressTotal() { return GetCompileProgress().Total; }
long TAMGetCompileProgressDone() { return GetCompileProgress().Done; }

void TAMNotifyCompileProgress()
{
    if (TAMCompileProgressCallback)
        TAMCompileProgressCallback();
}

// Null is a constant initialiser, so these pointers are valid to test even during static
// initialisation.
TAMGetCharCallbackFunction TAMGetCharCallbackFun = nullptr;
TAMBeepCallbackFunction TAMBeepCallbackFun = nullptr;
TAMWorkStepCallbackFunction TAMWorkStepCallbackFun = nullptr;

int TAMCallGetCharCallback()
{
    return TAMGetCharCallbackFun ? TAMGetCharCallbackFun() : -1;
}

void TAMSetBeepCallback(TAMBeepCallbackFunction Function)
{
    // Passing null removes the callback, and beeps are silent again.
    TAMBeepCallbackFun = Function;
}

void TAMCallBeepCallback()
{
    if (TAMBeepCallbackFun)
        TAMBeepCallbackFun();
}
