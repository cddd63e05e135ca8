/*
 * Builds the table of built-in routines that the compiler consults and attaches built-in members
 * to the string, list and date types. Each entry pairs a signature with a generator function; when
 * the generator runs it pushes one execution node, so no routine's run-time work is done here.
 * TAMInitRuntimeLibrary fills the one shared table and must run before TAMLookupBuiltinRoutine can
 * find anything. Two built-ins that write straight into their caller's result carry an extra check
 * of the place they are called from. The slot caching level hook is registered in the same
 * initialization.
 */
#include "language/compiler/TAM_RuntimeLibrary.h"

#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_CollectionNodes.h"
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_ExceptionNodes.h"
#include "language/runtime/TAM_FloatWithUnitsType.h"
#include "language/runtime/TAM_HookNodes.h"
#include "language/runtime/TAM_HostNodes.h"
#include "language/runtime/TAM_ObjectNodes.h"
#include "language/runtime/TAM_ParticleSizeNodes.h"
#include "language/runtime/TAM_ReportNodes.h"
#include "language/runtime/TAM_ResultsBuffer.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_StackFrameNodes.h"
#include "language/runtime/TAM_StateNodes.h"
#include "language/runtime/TAM_SystemHooks.h"

#include <initializer_list>

namespace
{
// The code generators: each pushes one new node, which takes the call's values as its children.
template <class Node>
void Generate()
{
    // The node is made without arguments, so this template serves only node classes with a default
    // constructor; a node that needs a value gets a generator of its own, as below.
    EXENodeStack.Push(new Node);
}

// Pi needs no call at run time: its generator pushes a constant node, so a use of it costs no more
// than a literal.
void GeneratePi()
{
    // The literal is single precision: of the digits written, a float keeps about 3.1415927.
    EXENodeStack.Push(new FloatConstantEXENode(3.141592653589793f));
}

// A generator takes no arguments, so the part is a template argument: GenerateDatePart<2> is a
// separate function with the 2 built in.
template <int Part>
void GenerateDatePart()
{
    EXENodeStack.Push(new DateIntegerAccessFunctionEXENode(Part));
}

// A procedure whose node stores an object straight into the result of the function that calls it, at
// ResultOffset from that function's BP. It compiles only where that place is the caller's result and the result
// is an Object, of the root class that every instance fits. Anywhere else (an action or code fragment, a function
// with other parameters or another result) the node would write over a parameter, a link or another frame, so the
// call is error 142, naming the built-in and the kind of function it belongs in.
class CallerResultBuiltinIdInfo : public InlineSubroutineIdInfo
{
public:
    // The two texts are kept as pointers and not copied, so they must outlive this object; the
    // callers pass string literals. The routine is always a procedure, because its value goes into
    // the caller's result and not to the place of the call.
    CallerResultBuiltinIdInfo(CodeGenerator Generator, const char* aName, long aResultOffset, const char* aModel)
        : InlineSubroutineIdInfo(decProcedure, Generator), Name(aName), ResultOffset(aResultOffset), Model(aModel)
    {
    }

    // Accepts the call by returning early; each condition that fails leads to the one error at the
    // end.
    void CheckCallSite(TAMCompileContext& Context, int Line, int Column) const override
    {
        const SymbolTable& Symbols = Context.Symbols;
        // The result type and address are asked for only inside a subprogram; an action or
        // fragment goes straight to the error.
        if (Symbols.IsInSubprogram())
        {
            const TAMType& Result = Symbols.GetResultType();
            // The order matters: class information is read only once the type is known to be a
            // class. A class without a superclass is the root, so a function declared to return a
            // derived class is refused even when the offset matches. The offset comparison in turn
            // refuses a function whose parameters put its result elsewhere.
            if (Result.IsClassType() and Result.GetClassInfo()->GetSuperclass() == nullptr and
                Symbols.GetResultAddress().GetOffset() == ResultOffset)
                return;
        }
        TAMRaiseCompilerError(142, Line, Column, Name, Model);
    }

private:
    const char* Name;
    long ResultOffset;
    const char* Model;
};

// Sets the result type (Void for a procedure) and the parameter types of a built-in.
IdentifierInfo* Describe(InlineSubroutineIdInfo* Routine, const TAMType& ResultType,
                         std::initializer_list<TAMType> Parameters)
{
    // Result type, parameter count and then the types by position from 0. An empty list sets the
    // count to 0 and skips the loop.
    Routine->SetTAMType(ResultType);
    Routine->SetNumParameters(static_cast<int>(Parameters.size()));
    int Index = 0;
    for (const TAMType& Parameter : Parameters)
        Routine->SetParameterType(Index++, Parameter);
    return Routine;
}

// A built-in of that kind, result type and parameter types.
IdentifierInfo* NewRoutine(const TAMType& ResultType, std::initializer_list<TAMType> Parameters,
                           InlineSubroutineIdInfo::CodeGenerator Generator)
{
    // The kind follows from the result type alone: Beep, with Void, becomes a procedure, while
    // Sin, with Float, becomes a function with one parameter.
    const bool IsFunction = !(ResultType == VoidTAMType);
    return Describe(new InlineSubroutineIdInfo(IsFunction ? decFunction : decProcedure, Generator), ResultType,
                    Parameters);
}
}

// The manager owns every routine it was given. Member routines are not in the name table, so they
// are deleted from a list of their own; a routine must be added through only one of the two
// methods, or it would be deleted twice.
RTLibSymbolManager::~RTLibSymbolManager()
{
    for (auto Routine = Routines.GetValueIterator(); Routine.IsValid(); Routine.Advance())
        delete *Routine;
    for (auto Routine = MemberRoutines.GetIterator(); Routine.IsValid(); Routine.Advance())
        delete *Routine;
}

// Takes ownership of Routine. The key is lower-cased here and again in LookupRoutine, which makes
// names independent of letter case: "ArcSin" is stored as "arcsin" and found as "ARCSIN". Two
// names that differ only in case are one entry, and the later one is what a lookup finds.
void RTLibSymbolManager::AddRoutine(const HVString& Name, IdentifierInfo* Routine)
{
    Routines.InsertOrReplace(Name.GetLowerCase(), Routine);
}

// The type is given the routine to find by name, while the list keeps it for deletion. Such a
// routine is not entered in the name table, so LookupRoutine does not find "DayOfWeek" as a global
// name.
void RTLibSymbolManager::AddMemberRoutine(const TAMType& Type, const HVString& Name, IdentifierInfo* Routine)
{
    MemberRoutines.Append(Routine);
    Type.AddMember(Name, Routine, 0, 0);
}

// Null when the name is no built-in, which callers must test.
IdentifierInfo* RTLibSymbolManager::LookupRoutine(const HVString& Name) const
{
    IdentifierInfo* Routine = nullptr;
    return Routines.Lookup(Name.GetLowerCase(), Routine) ? Routine : nullptr;
}

// Meant to run once per table, since each run creates new routines and adds the members to the
// shared types again. The strings are the names that programs write, so changing one breaks the
// programs that call it. The order of types in each brace list is the order of the call's
// arguments.
void RTLibSymbolManager::FillRuntimeLibrary()
{
    const TAMType& Void = VoidTAMType;
    const TAMType& Integer = IntegerTAMType;
    const TAMType& Float = FloatTAMType;
    const TAMType& String = StringTAMType;
    const TAMType& Any = AnyTAMType;
    const FloatWithUnitsTAMType Micrometers("micrometers");
    const FloatWithUnitsTAMType Radians("radians");

    AddRoutine("SetGUIMainWindowTitle", NewRoutine(Void, {String}, &Generate<SetGUIMainWindowTitleEXENode>));
    AddRoutine("SetTAMApplicationShortName",
               NewRoutine(Void, {String}, &Generate<SetTAMApplicationShortNameEXENode>));
    AddRoutine("SetTAMApplicationLongName", NewRoutine(Void, {String}, &Generate<SetTAMApplicationLongNameEXENode>));
    AddRoutine("SetTAMApplicationVersion", NewRoutine(Void, {String}, &Generate<SetTAMApplicationVersionEXENode>));
    AddRoutine("SetTAMApplicationBuild", NewRoutine(Void, {String}, &Generate<SetTAMApplicationBuildEXENode>));
    // The two lists differ in type: the first holds plain floats, the second floats in
    // micrometers.
    AddRoutine("AeroDiameter", NewRoutine(Micrometers, {ListTAMType(Float), ListTAMType(Micrometers), Integer, Float},
                                          &Generate<KorvilAeroDiameterEXENode>));
    AddRoutine("CutDiameter",
               NewRoutine(Micrometers, {Micrometers, Float, Float}, &Generate<KorvilCutDiameterEXENode>));
    AddRoutine("TAMSystemHook", NewRoutine(Integer, {Integer, Integer}, &Generate<TAMSystemHookEXENode>));
    AddRoutine("GetChar", NewRoutine(String, {}, &Generate<GetCharEXENode>));
    AddRoutine("GetCharFromASCII", NewRoutine(String, {Integer}, &Generate<GetCharFromASCIIEXENode>));
    AddRoutine("Beep", NewRoutine(Void, {}, &Generate<BeepEXENode>));
    // Angles carry the radians unit in both directions: these three take it and the inverse
    // functions return it, so the result of ArcSin has the type that Sin expects.
    AddRoutine("Sin", NewRoutine(Float, {Radians}, &Generate<SinEXENode>));
    AddRoutine("Cos", NewRoutine(Float, {Radians}, &Generate<CosEXENode>));
    AddRoutine("Tan", NewRoutine(Float, {Radians}, &Generate<TanEXENode>));
    AddRoutine("ArcSin", NewRoutine(Radians, {Float}, &Generate<ArcSinEXENode>));
    AddRoutine("ArcCos", NewRoutine(Radians, {Float}, &Generate<ArcCosEXENode>));
    AddRoutine("ArcTan", NewRoutine(Radians, {Float}, &Generate<ArcTanEXENode>));
    AddRoutine("Exp", NewRoutine(Float, {Float}, &Generate<ExpEXENode>));
    AddRoutine("Ln", NewRoutine(Float, {Float}, &Generate<LnEXENode>));
    AddRoutine("Log10", NewRoutine(Float, {Float}, &Generate<Log10EXENode>));
    // Declared as a plain float without the radians unit.
    AddRoutine("Pi", NewRoutine(Float, {}, &GeneratePi));
    AddRoutine("Random", NewRoutine(Integer, {Integer}, &Generate<RandomEXENode>));
    AddRoutine("RandomSeed", NewRoutine(Void, {Integer}, &Generate<RandomSeedEXENode>));
    AddRoutine("Randomize", NewRoutine(Void, {}, &Generate<RandomizeEXENode>));
    AddRoutine("Now", NewRoutine(TimeTAMType, {}, &Generate<PushCurrentTAMTimeEXENode>));
    AddRoutine("Today", NewRoutine(DateTAMType, {}, &Generate<PushCurrentTAMDateEXENode>));
    AddRoutine("BeginReport", NewRoutine(Void, {}, &Generate<BeginReportEXENode>));
    AddRoutine("EndReport", NewRoutine(Void, {}, &Generate<EndReportEXENode>));
    AddRoutine("SetReportTitle", NewRoutine(Void, {String}, &Generate<SetReportTitleEXENode>));
    AddRoutine("SetReportFileName", NewRoutine(Void, {String}, &Generate<SetReportFileNameEXENode>));
    AddRoutine("SetReportFormatOptions", NewRoutine(Void, {String}, &Generate<SetReportFormatOptionsEXENode>));
    AddRoutine("SaveStateToFile", NewRoutine(Void, {String}, &Generate<SaveStateToFileEXENode>));
    AddRoutine("LoadStateFromFile", NewRoutine(Void, {String}, &Generate<ProcessTAMCommandsFromFileEXENode>));
    AddRoutine("InGUIMode", NewRoutine(BooleanTAMType, {}, &Generate<InGUIModeEXENode>));
    AddRoutine("GenerateError", NewRoutine(Void, {Integer}, &Generate<GenerateErrorEXENode>));
    AddRoutine("__GetInstanceClassName", NewRoutine(String, {Any}, &Generate<__GetInstanceClassNameEXENode>));
    AddRoutine("__GetInstanceClassLabel", NewRoutine(String, {Any}, &Generate<__GetInstanceClassLabelEXENode>));
    AddRoutine("__GetInstanceId", NewRoutine(String, {Any}, &Generate<__GetInstanceIdEXENode>));
    AddRoutine("__GetInstanceName", NewRoutine(String, {Any}, &Generate<__GetInstanceNameEXENode>));
    AddRoutine("GetNumberStackFrames", NewRoutine(Integer, {}, &Generate<GetNumberStackFramesEXENode>));
    AddRoutine("GetStackFrameDeclarationName",
               NewRoutine(String, {Integer}, &Generate<GetStackFrameDeclarationNameEXENode>));
    AddRoutine("GetStackFrameDeclarationDescription",
               NewRoutine(String, {Integer}, &Generate<GetStackFrameDeclarationDescriptionEXENode>));
    AddRoutine("__GetStackFrameDeclarationCatagory",
               NewRoutine(Any, {Integer}, &Generate<__GetStackFrameDeclarationCategoryEXENode>));
    AddRoutine("GetStackFrameDeclarationLineNumber",
               NewRoutine(Integer, {Integer}, &Generate<GetStackFrameDeclarationLineNumberEXENode>));
    AddRoutine("GetStackFrameFileLineNumber",
               NewRoutine(Integer, {Integer}, &Generate<GetStackFrameFileLineNumberEXENode>));
    AddRoutine("GetStackFrameFileName", NewRoutine(String, {Integer}, &Generate<GetStackFrameFileNameEXENode>));
    // Described as Void because the instance arrives in the calling function's result. NewRoutine
    // cannot make it, as it creates the base class without the call-site check. The offset comes
    // from the node class and is not repeated as a number here; the last text is the function
    // heading that error 142 shows as the model, so it must describe a function that passes the
    // check.
    AddRoutine("__GetStackFrameInstance",
               Describe(new CallerResultBuiltinIdInfo(&Generate<__GetStackFrameInstanceEXENode>,
                                                      "__GetStackFrameInstance",
                                                      __GetStackFrameInstanceEXENode::ResultOffset,
                                                      "function GetStackFrameInstance (StackFrameIndex: integer): "
                                                      "Object"),
                        Void, {Integer}));
    AddRoutine("__GetInstanceFromId",
               Describe(new CallerResultBuiltinIdInfo(&Generate<__GetInstanceFromIdEXENode>, "__GetInstanceFromId",
                                                      __GetInstanceFromIdEXENode::ResultOffset,
                                                      "function GetInstanceFromId (Id: string): Object"),
                        Void, {String}));
    AddRoutine("__SendString", NewRoutine(Void, {String}, &Generate<__SendStringEXENode>));
    AddRoutine("__SendFloat", NewRoutine(Void, {Float}, &Generate<__SendFloatEXENode>));
    AddRoutine("__SendInteger", NewRoutine(Void, {Integer}, &Generate<__SendIntegerEXENode>));

    // The string acted on is not counted among the parameters: Length lists none, and Delete lists
    // just its two integers.
    AddMemberRoutine(String, "Length", NewRoutine(Integer, {}, &Generate<StringLengthEXENode>));
    AddMemberRoutine(String, "ToUpperCase", NewRoutine(Void, {}, &Generate<StringToUpperCaseEXENode>));
    AddMemberRoutine(String, "ToLowerCase", NewRoutine(Void, {}, &Generate<StringToLowerCaseEXENode>));
    AddMemberRoutine(String, "Delete", NewRoutine(Void, {Integer, Integer}, &Generate<StringDeleteEXENode>));
    AddMemberRoutine(String, "Insert", NewRoutine(Void, {Integer, String}, &Generate<StringInsertEXENode>));
    // Attached to the generic list type, with the parameter typed by the template placeholder, so
    // one entry is not tied to a single element type.
    AddMemberRoutine(ListOfVoidTAMType, "Add",
                     NewRoutine(Void, {FirstTemplateParameterTAMType}, &Generate<CollectionAddEXENode>));
    AddMemberRoutine(ListOfVoidTAMType, "Delete",
                     NewRoutine(Void, {FirstTemplateParameterTAMType}, &Generate<CollectionDeleteEXENode>));
    // The numbers select the part inside the date node, so they must stay in step with that class.
    AddMemberRoutine(DateTAMType, "DayOfWeek", NewRoutine(Integer, {}, &GenerateDatePart<0>));
    AddMemberRoutine(DateTAMType, "Day", NewRoutine(Integer, {}, &GenerateDatePart<1>));
    AddMemberRoutine(DateTAMType, "Month", NewRoutine(Integer, {}, &GenerateDatePart<2>));
    AddMemberRoutine(DateTAMType, "Year", NewRoutine(Integer, {}, &GenerateDatePart<3>));
}

// The table is created empty on the first call; filling it is left to TAMInitRuntimeLibrary.
RTLibSymbolManager& TAMGetRuntimeLibrarySymbols()
{
    // The routines hold types: the type singletons are made first, so that they outlive the table at exit.
    TAMGetBuiltinTypes();
    static RTLibSymbolManager RTLibSymbols;
    return RTLibSymbols;
}

// May be called repeatedly: calls after the first do nothing, which keeps the members from being
// added to the types twice.
void TAMInitRuntimeLibrary()
{
    static bool Initialized = false;
    if (Initialized)
        return;
    // Set before the work starts, so a call made during the fill returns at once and does not
    // begin a second one.
    Initialized = true;
    TAMGetRuntimeLibrarySymbols().FillRuntimeLibrary();
    TAMRegisterSystemHook(TAMSlotCachingLevelHookKey, &TAMSlotCachingLevelHook);
}

// Covers global routines only; members such as Length are reached through their type.
IdentifierInfo* TAMLookupBuiltinRoutine(const HVString& Name)
{
    return TAMGetRuntimeLibrarySymbols().LookupRoutine(Name);
}

// Sets and queries in one call: 0, 1 and 2 are stored, any other value leaves the level alone, and
// the level in force is returned. With the level at 1, passing -1 or 5 returns 1.
long TAMSlotCachingLevelHook(long Value)
{
    // The range is tested on the long, before the cast, so a large value cannot be narrowed into a
    // valid level.
    if (Value >= 0 and Value <= 2)
        SlotClassMemberInfo::SetCachingLevel(static_cast<int>(Value));
    return SlotClassMemberInfo::GetCachingLevel();
}
