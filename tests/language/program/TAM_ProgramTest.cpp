// The program object: a program list of several source files compiled as a whole, declarations used before they
// are defined and across files, actions run by name with what they write, and the errors of running a name that
// is no action and of a routine that calls itself.
#include "tests/language/program/TAM_ProgramTestSupport.h"

namespace
{
// Declarations in four files, each using names that another file declares later in the program list.
const char* const ProgramList = "program Demo;\nuses 'actions.tam';\nuses 'definitions.tam';\n"
                                "uses 'routines.tam';\nuses 'animals.tam';\n";

// Banner needs Audience from routines.tam and Pet needs Animal from animals.tam, both later in the
// program list. The values of Colour count from zero, so Main's 'Green' is written as 1.
const char* const Definitions = R"(const Greeting = 'Hello';
-----
// Concatenation needs a temporary: the constant is computed in a frame of its own.
const Banner = Greeting + ', ' + Audience;
-----
type Colour = OneOf ('Red', 'Green', 'Blue');
-----
var Count: integer;
-----
var Favourite: Colour;
-----
var Pet: Animal;
)";

// Bump adds twice its argument to the global Count of definitions.tam. Starting from 0, Bump (3)
// and Bump (1) give 6 + 2 = 8, and a later Bump (10) gives 8 + 20 = 28.
const char* const Routines = R"(function Twice (N: integer): integer;
    return N * 2;
end function Twice;
-----
procedure Bump (Step: integer);
    Count := Count + Twice (Step);
end procedure Bump;
-----
const Audience = 'world';
)";

// Speak is declared only on Animal but calls Describe, which Dog overrides, and Legs, which Dog
// inherits. For a Dog held in a variable of type Animal it therefore writes "Rex the dog with 4
// legs", which shows that the call goes by the instance's class and not by the variable's.
const char* const Animals = R"(class Animal;
    ClassOption <Label, 'Animal'>;
    slot Legs: integer;
    function Describe: string;
    procedure Speak (Times: integer);
end class Animal;
-----
slot Animal.Legs: integer;
    return 4;
end slot Animal.Legs;
-----
function Animal.Describe: string;
    return 'an animal';
end function Animal.Describe;
-----
procedure Animal.Speak (Times: integer);
    var i: integer;
    for i := 1 to Times do
        writeln (Describe, ' with ', Legs, ' legs');
    end for;
end procedure Animal.Speak;
-----
class Dog (Animal);
    slot Name: string;
    function Describe: string;
end class Dog;
-----
slot Dog.Name: string;
    return 'Rex';
end slot Dog.Name;
-----
function Dog.Describe: string;
    return Name + ' the dog';
end function Dog.Describe;
)";

// Main never creates an object for Pet, so a test has to put one there before it runs this action.
const char* const Actions = R"(action Main;
    Bump (3);
    Bump (1);
    writeln (Banner);
    writeln ('count ', Count);
    Favourite := 'Green';
    writeln (Favourite);
    Pet.Speak (2);
end action Main;
-----
action Again;
    Bump (10);
    writeln ('count ', Count);
end action Again;
)";

class ProgramObjectTest : public ProgramTest
{
protected:
    // The four files must exist before Compile, which writes the program list and compiles what it
    // names. The order of the writes here does not matter; the order of the declarations is that
    // of the uses lines.
    void CompileDemo()
    {
        Write("definitions.tam", Definitions);
        Write("routines.tam", Routines);
        Write("animals.tam", Animals);
        Write("actions.tam", Actions);
        Compile(ProgramList);
    }
};
} // namespace

TEST_F(ProgramObjectTest, ActionsRunOverDeclarationsOfEveryKindFromSeveralFiles)
{
    CompileDemo();
    // Comes after the compile, because both the class and the variable are looked up in the
    // compiled program.
    PutNewInstance("Pet", "Dog");
    // A One Of value is written as its ordinal.
    EXPECT_EQ(Run("Main"), "Hello, world\ncount 8\n1\nRex the dog with 4 legs\nRex the dog with 4 legs\n");
    // Globals keep their values from one run to the next.
    EXPECT_EQ(Run("again"), "count 28\n");

    // Lookups ignore case: "DOG" and "main" find Dog and Main, as "again" ran Again above.
    TAMProgram& Program = TAMGetProgram();
    EXPECT_EQ(Program.GetProgramName(), "Demo");
    TAMClassInfo* Dog = Program.FindClass("DOG");
    // An assertion that stops the test, since Dog is dereferenced next.
    ASSERT_NE(Dog, nullptr);
    EXPECT_EQ(Dog->GetSuperclass(), Program.FindClass("Animal"));
    // Animal's heading names no superclass, so its parent is the top-level base class.
    EXPECT_EQ(Program.FindClass("Animal")->GetSuperclass(), Program.GetTopLevelBaseClass());
    // Twice exists but is a function: asking for it as a class gives null, and asking for it as an
    // action gives false.
    EXPECT_EQ(Program.FindClass("Twice"), nullptr);
    EXPECT_TRUE(Program.IsAction("main"));
    EXPECT_FALSE(Program.IsAction("Twice"));
    EXPECT_FALSE(Program.IsAction("Nothing"));
}

TEST_F(ProgramObjectTest, RunningANameThatIsNoActionIsError38)
{
    CompileDemo();
    // An undeclared name, a function and a class are refused alike.
    for (const char* Name : {"Missing", "Twice", "Dog"})
    {
        const ProgramError Error = ErrorOf([&] { TAMGetProgram().ExecuteAction(Name); });
        EXPECT_EQ(Error.Code, 38) << Name;
        EXPECT_NE(Error.Title.find(Name), std::string::npos) << Error.Title;
    }
}

TEST_F(ProgramObjectTest, ARoutineThatCallsItselfIsError65WithTheChain)
{
    Write("loop.tam", "function Factorial (N: integer): integer;\n"
                      "    if N <= 1\n        return 1;\n    end if;\n"
                      "    return N * Factorial (N - 1);\nend function Factorial;\n"
                      "-----\naction Main;\n    writeln (Factorial (5));\nend action Main;\n");
    // The error comes from compiling, before any action runs: the recursion is refused although N
    // <= 1 would end it.
    const ProgramError Error = ErrorOf([&] { Compile("uses 'loop.tam';"); });
    EXPECT_EQ(Error.Code, 65);
    // The error is about a chain of references and carries no source line, so the message has to
    // name the routines.
    EXPECT_EQ(Error.Line, 0);
    EXPECT_NE(Error.Message.find("factorial\n    is referenced by factorial"), std::string::npos) << Error.Message;
}

TEST_F(ProgramObjectTest, AnErrorRecordsTheDeclarationsItPassedThroughInnermostFirst)
{
    Write("frames.tam", "function F (X: float): float;\n    var Y: float;\n    Y := X;\n    return 1.0 / Y;\n"
                        "end function F;\n-----\nfunction G: float;\n    return F (0.0) + 1.0;\nend function G;\n"
                        "-----\naction A;\n    writeln ('start');\n    writeln (G);\nend action A;\n");
    Compile("uses 'frames.tam';");
    // F (0.0) divides 1.0 by zero. The division goes through the variable Y, and the error is
    // raised while A runs, not by the compile above.
    EXPECT_EQ(ErrorOf([&] { Run("A"); }).Code, 127);
    const TAMProgram& Program = TAMGetProgram();
    // The frames outlive the exception and can be read after it was caught. The count is asserted
    // first because the loop below indexes three of them.
    ASSERT_EQ(Program.GetNumStackFrames(), 3);
    const struct
    {
        const char* Name;
        long Line;
    } Frames[] = {{"f", 4}, {"g", 2}, {"a", 3}};
    for (int Index = 0; Index < 3; ++Index)
    {
        long Line = 0;
        DecNode* Declaration = nullptr;
        InstanceVMT* Instance = nullptr;
        Program.GetStackFrame(Index, Line, Declaration, Instance);
        EXPECT_EQ(Declaration->GetName(), Frames[Index].Name);
        EXPECT_EQ(Line, Frames[Index].Line) << Frames[Index].Name;
    }
}

TEST_F(ProgramObjectTest, TheRunTimeLibraryDeclaresTheBaseClassesAndItsRoutines)
{
    // The caching level outlasts a program and the fixture's TearDown does not reset it. It is set
    // to 2 before the action changes it, and again afterwards for the tests that follow.
    TAMSlotCachingLevelHook(2);
    Write("main.tam", "action Main;\n    write ('a', LF, 'b', LF);\n    SetCachingLevel ('NoExceptionCaching');\n"
                      "    writeln (TAMSystemHook (3, -1));\n    writeln (GetWarningLevel);\nend action Main;\n");
    // The list names only main.tam, which declares nothing but Main, so LF, SetCachingLevel and
    // GetWarningLevel have to come from the run-time library.
    Compile("uses 'main.tam';");
    EXPECT_EQ(Run("Main"), "a\nb\n1\n0\n");
    TAMSlotCachingLevelHook(2);

    TAMProgram& Program = TAMGetProgram();
    TAMClassInfo* Exception = Program.GetExceptionClass();
    EXPECT_EQ(Exception->GetSuperclass(), Program.GetTopLevelBaseClass());
    EXPECT_EQ(Exception->GetLabel(), "Exception");
    EXPECT_EQ(Exception->UserLevel, 2);
    EXPECT_EQ(Exception->Icon, "Exception_bmp");
    EXPECT_EQ(Program.GetUndefinedValueExceptionClass()->GetSuperclass(), Exception);
    EXPECT_NE(Exception->FindMember("name"), nullptr);
    EXPECT_NE(Exception->FindMember("description"), nullptr);
    // Its declarations come from the resource, up to its end marker.
    EXPECT_EQ(Program.FindDeclaration("Object")->GetFileName(), TAMProgram::RuntimeLibraryFileName);
    EXPECT_NE(Program.FindDeclaration("GetInstanceFromId"), nullptr);
}
