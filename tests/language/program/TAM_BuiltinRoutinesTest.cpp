// The built-in routines as TAM programs see them: every one found by its name in any letter case, with its
// arguments checked like those of any call; the members of strings, lists and dates found only on their types;
// and the two built-ins that store into their caller's result, which compile only in a function of the one
// frame shape they write into.
#include "tests/language/program/TAM_ProgramTestSupport.h"

#include <string>

namespace
{
// What the calls below use.
const char* const Declarations = R"(class Probe;
end class Probe;
-----
class Animal;
    slot Legs: integer;
    function Fail: integer;
end class Animal;
-----
slot Animal.Legs: integer;
    return 4;
end slot Animal.Legs;
-----
function Animal.Fail: integer;
    return Legs div Zero;
end function Animal.Fail;
-----
var Zero: integer;
-----
var Pet: Animal;
)";

// The variables of the action every call stands in.
const char* const Variables = "    var Ok: boolean;\n    var S: string;\n    var L: list of integer;\n"
                              "    var Day: date;\n    var Fractions: list of float;\n"
                              "    var Sizes: list of float \"micrometers\";\n    var Size: float \"micrometers\";\n"
                              "    var Angle: float \"radians\";\n    var Thing: Probe;\n";

enum Kind
{
    Function,
    Procedure
};

struct Builtin
{
    const char* Name;
    Kind Kind;
    const char* Arguments;   // a valid argument list, empty for none
    bool FirstTakesAnything; // the first parameter takes a value of any type
};

// The global built-ins, but the two that store into their caller's result.
const Builtin GlobalBuiltins[] = {
    {"SetGUIMainWindowTitle", Procedure, "'t'", false},
    {"SetTAMApplicationShortName", Procedure, "'t'", false},
    {"SetTAMApplicationLongName", Procedure, "'t'", false},
    {"SetTAMApplicationVersion", Procedure, "'t'", false},
    {"SetTAMApplicationBuild", Procedure, "'t'", false},
    {"AeroDiameter", Function, "Fractions, Sizes, 1, 0.5", false},
    {"CutDiameter", Function, "Size, 0.5, 0.5", false},
    {"TAMSystemHook", Function, "3, -1", false},
    {"GetChar", Function, "", false},
    {"GetCharFromASCII", Function, "65", false},
    {"Beep", Procedure, "", false},
    {"Sin", Function, "Angle", false},
    {"Cos", Function, "Angle", false},
    {"Tan", Function, "Angle", false},
    {"ArcSin", Function, "0.5", false},
    {"ArcCos", Function, "0.5", false},
    {"ArcTan", Function, "0.5", false},
    {"Exp", Function, "1.0", false},
    {"Ln", Function, "1.0", false},
    {"Log10", Function, "1.0", false},
    {"Pi", Function, "", false},
    {"Random", Function, "10", false},
    {"RandomSeed", Procedure, "1", false},
    {"Randomize", Procedure, "", false},
    {"Now", Function, "", false},
    {"Today", Function, "", false},
    {"BeginReport", Procedure, "", false},
    {"EndReport", Procedure, "", false},
    {"SetReportTitle", Procedure, "'t'", false},
    {"SetReportFileName", Procedure, "'t'", false},
    {"SetReportFormatOptions", Procedure, "'t'", false},
    {"SaveStateToFile", Procedure, "'t'", false},
    {"LoadStateFromFile", Procedure, "'t'", false},
    {"InGUIMode", Function, "", false},
    {"GenerateError", Procedure, "1", false},
    {"__GetInstanceClassName", Function, "Thing", true},
    {"__GetInstanceClassLabel", Function, "Thing", true},
    {"__GetInstanceId", Function, "Thing", true},
    {"__GetInstanceName", Function, "Thing", true},
    {"GetNumberStackFrames", Function, "", false},
    {"GetStackFrameDeclarationName", Function, "1", false},
    {"GetStackFrameDeclarationDescription", Function, "1", false},
    {"__GetStackFrameDeclarationCatagory", Function, "1", false},
    {"GetStackFrameDeclarationLineNumber", Function, "1", false},
    {"GetStackFrameFileLineNumber", Function, "1", false},
    {"GetStackFrameFileName", Function, "1", false},
    {"__SendString", Procedure, "'t'", false},
    {"__SendFloat", Procedure, "1.0", false},
    {"__SendInteger", Procedure, "1", false},
};

// The members: the object they are called on, their name and arguments.
const Builtin MemberBuiltins[] = {
    {"S.Length", Function, "", false},          {"S.ToUpperCase", Procedure, "", false},
    {"S.ToLowerCase", Procedure, "", false},    {"S.Delete", Procedure, "1, 1", false},
    {"S.Insert", Procedure, "1, 'x'", false},   {"L.Add", Procedure, "1", false},
    {"L.Delete", Procedure, "1", false},        {"Day.DayOfWeek", Function, "", false},
    {"Day.Day", Function, "", false},           {"Day.Month", Function, "", false},
    {"Day.Year", Function, "", false},
};

// A statement calling Name with Arguments (none when empty).
std::string Call(const std::string& Name, Kind Kind, const std::string& Arguments)
{
    const std::string Called = Arguments.empty() ? Name : Name + " (" + Arguments + ")";
    return Kind == Function ? "Ok := isdefined (" + Called + ")" : Called;
}

// Arguments with one too many.
std::string OneMore(const std::string& Arguments)
{
    return Arguments.empty() ? "1" : Arguments + ", 1";
}

// Arguments with the first replaced by an object, which converts to no parameter type.
std::string FirstIsAnObject(const std::string& Arguments)
{
    const size_t Comma = Arguments.find(',');
    return "Thing" + (Comma == std::string::npos ? std::string() : Arguments.substr(Comma));
}

class BuiltinRoutinesTest : public ProgramWithDeclarationsTest
{
protected:
    BuiltinRoutinesTest() : ProgramWithDeclarationsTest(Declarations) {}
    // The error of compiling an action of the one statement; code 0 when it compiles.
    long ErrorOfStatement(const std::string& Statement)
    {
        try
        {
            CompileWith("action Main;\n" + std::string(Variables) + "    " + Statement + ";\nend action Main;\n");
        }
        catch (const TAMCompilerErrorException& E)
        {
            return E.GetErrorCode();
        }
        return 0;
    }
    void ExpectChecks(const Builtin& Routine, const std::string& Name)
    {
        EXPECT_EQ(ErrorOfStatement(Call(Name, Routine.Kind, Routine.Arguments)), 0) << Name;
        EXPECT_EQ(ErrorOfStatement(Call(Name, Routine.Kind, OneMore(Routine.Arguments))), 48) << Name;
        if (*Routine.Arguments != '\0' and !Routine.FirstTakesAnything)
        {
            EXPECT_EQ(ErrorOfStatement(Call(Name, Routine.Kind, FirstIsAnObject(Routine.Arguments))), 47) << Name;
        }
    }
};
} // namespace

TEST_F(BuiltinRoutinesTest, EveryGlobalBuiltinIsFoundByNameAndChecksItsArguments)
{
    for (const Builtin& Routine : GlobalBuiltins)
    {
        // Names are found in any letter case.
        const std::string Name = Routine.Name;
        std::string Lower = Name;
        for (char& C : Lower)
            C = static_cast<char>(tolower(static_cast<unsigned char>(C)));
        ExpectChecks(Routine, Name);
        EXPECT_EQ(ErrorOfStatement(Call(Lower, Routine.Kind, Routine.Arguments)), 0) << Lower;
        // A function's value must be used, and a procedure has none (one without arguments is no value at all).
        if (Routine.Kind == Function)
            EXPECT_EQ(ErrorOfStatement(Call(Name, Procedure, Routine.Arguments)), 41) << Name;
        else
            EXPECT_EQ(ErrorOfStatement(Call(Name, Function, Routine.Arguments)), *Routine.Arguments ? 49 : 43) << Name;
    }
    EXPECT_EQ(std::size(GlobalBuiltins) + 2, 51u);
}

TEST_F(BuiltinRoutinesTest, MemberBuiltinsAreFoundOnTheirTypesOnly)
{
    for (const Builtin& Routine : MemberBuiltins)
        ExpectChecks(Routine, Routine.Name);
    EXPECT_EQ(std::size(MemberBuiltins), 11u);
    // Delete of a string takes a position and a count, Delete of a list an element.
    EXPECT_EQ(ErrorOfStatement("S.Delete (1)"), 48);
    EXPECT_EQ(ErrorOfStatement("L.Delete (1, 1)"), 48);
    EXPECT_EQ(ErrorOfStatement("L.Add ('x')"), 47);
    // Members of other types are not found.
    EXPECT_EQ(ErrorOfStatement("Ok := isdefined (Day.Length)"), 39);
    EXPECT_EQ(ErrorOfStatement("S.Add ('x')"), 39);
}

TEST_F(BuiltinRoutinesTest, BuiltinsRunFromTAMCode)
{
    TAMSlotCachingLevelHook(2);
    CompileWith(R"(action Main;
    var S: string;
    var L: list of integer;
    var I: integer;
    var Found: Object;
    S := 'Hello';
    S.Insert (6, ' world');
    S.Delete (1, 1);
    S.ToUpperCase;
    writeln (S, ' ', S.Length, ' ', GetCharFromASCII (65), ' ', round (Pi * 100.0));
    L.Add (3);
    L.Add (5);
    L.Delete (3);
    foreach I in L do
        writeln (I);
    end foreach;
    writeln (round (Exp (1.0) * 1000.0), ' ', round (Ln (Exp (2.0))), ' ', round (Log10 (1000.0)));
    writeln (round (Sin (ArcSin (0.5)) * 10.0), ' ', round (Cos (ArcCos (0.5)) * 10.0),
             ' ', round (Tan (ArcTan (1.0))));
    RandomSeed (7);
    writeln (Random (1) + Random (1), ' ', InGUIMode, ' ', TAMSystemHook (3, -1));
    SetTAMApplicationShortName ('Short');
    Pet := new Animal;
    writeln (__GetInstanceClassName (Pet), ' ', __GetInstanceClassLabel (Pet));
    // The run-time library's copies of the answers.
    writeln (GetInstanceClassName (Pet), ' ', GetInstanceClassLabel (Pet), ' ',
             GetInstanceId (Pet) = __GetInstanceId (Pet), ' ', GetInstanceName (Pet) = __GetInstanceName (Pet));
    Found := GetInstanceFromId ('  ' + __GetInstanceId (Pet) + ' ');
    writeln (cast (Animal, Found).Legs);
    try
        writeln (Pet.Fail);
    catch (Exception)
        writeln (GetNumberStackFrames > 0, ' ', GetStackFrameDeclarationName (1), ' ',
                 GetStackFrameDeclarationLineNumber (1), ' ', GetStackFrameDeclarationCatagory (1));
        Found := GetStackFrameInstance (1);
        writeln (Found typeof Animal);
    end try;
    try
        GenerateError (38);
    catch (Exception E)
        writeln (E.Name);
    end try;
    try
        Found := GetInstanceFromId ('<:1:2:3:4:>');
    catch (Exception E)
        writeln (E.Name);
    end try;
end action Main;
)");
    const std::string Output = Run("Main");
    // Names are kept lower-cased; the category is the index of the run-time library's DeclarationCatagoryType.
    EXPECT_EQ(Output, "ELLO WORLD 10 A 314\n5\n2718 2 3\n5 5 1\n0 False 2\nanimal animal\nanimal animal True True\n4\n"
                      "True animal.fail 2 4\nTrue\n"
                      "Run-Time Error 38: Cannot execute unknown action <unknown>.\n"
                      "Run-Time Error 132: Illegal object instance ID.\n");
    EXPECT_EQ(TAMApplicationShortName, "Short");
}

TEST_F(BuiltinRoutinesTest, BuiltinsThatStoreIntoTheCallersResultCompileOnlyInTheirFrameShape)
{
    const struct
    {
        const char* Source;
        long Code;
    } Cases[] = {
        // the shapes of the run-time library's functions
        {"function F (Id: string): Object;\n    __GetInstanceFromId (Id);\nend function F;\n", 0},
        {"function F (N: integer): Object;\n    __GetStackFrameInstance (N);\nend function F;\n", 0},
        // the call must stand in such a function's own frame
        {"action Main;\n    __GetInstanceFromId ('x');\nend action Main;\n", 142},
        {"procedure P (Id: string);\n    __GetInstanceFromId (Id);\nend procedure P;\n", 142},
        {"function F (Id: string): integer;\n    __GetInstanceFromId (Id);\n    return 1;\nend function F;\n", 142},
        {"function F (N: integer): Object;\n    __GetInstanceFromId ('x');\nend function F;\n", 142},
        {"function F (Id: string): Object;\n    __GetStackFrameInstance (1);\nend function F;\n", 142},
        {"function F (A: string; B: string): Object;\n    __GetInstanceFromId (A);\nend function F;\n", 142},
        // an instance of any class fits only the root class
        {"function F (Id: string): Animal;\n    __GetInstanceFromId (Id);\nend function F;\n", 142},
        {"function F (Id: string): Object;\n    function G (N: integer): integer;\n        __GetInstanceFromId (Id);\n"
         "        return N;\n    end function G;\n    return ?;\nend function F;\n",
         142},
        // a member's instance lies below its frame, and its result below that
        {"class Finder;\n    function Find (Id: string): Object;\nend class Finder;\n-----\n"
         "function Finder.Find (Id: string): Object;\n    __GetInstanceFromId (Id);\nend function Finder.Find;\n",
         142},
    };
    for (const auto& Case : Cases)
    {
        if (Case.Code == 0)
            EXPECT_NO_THROW(CompileWith(Case.Source)) << Case.Source;
        else
            EXPECT_EQ(ErrorOf([&] { CompileWith(Case.Source); }).Code, Case.Code) << Case.Source;
    }
    CompileWith("action Main;\nend action Main;\n");
    EXPECT_EQ(ErrorOf([] { TAMCompileCodeFragment("__GetStackFrameInstance (1);"); }).Code, 142);
}
