// Top-level declarations as the program compiles them: classes with their superclass, members, overrides and
// options, member bodies and their options, routines local to routines reaching the frames around them, global
// constants that need temporaries, and the errors of each kind with their positions.
#include "tests/language/program/TAM_ProgramTestSupport.h"

#include "language/runtime/TAM_ClassMember.h"

#include <string>

namespace
{
// Compiles small sources and checks what comes of them: the error's code and position, the class
// and member data the program built, or the text an action prints. Each source goes through
// CompileSource, which writes it to one file and compiles a program that uses it; ErrorOfSource
// does the same and hands back the error raised. Tests of working sources then read the classes
// from the shared program object or run an action, so the compile must come first. The test of
// uses entries writes its own files and program lists instead, since the list itself is what it
// checks.
class DeclarationsTest : public ProgramTest
{
protected:
    // Compiles a program of the one file "test.tam" holding Source.
    void CompileSource(const std::string& Source)
    {
        // The same file name is written on every call, so a test can compile many sources in turn
        // and each replaces the one before.
        Write("test.tam", Source);
        Compile("uses 'test.tam';");
    }
    ProgramError ErrorOfSource(const std::string& Source)
    {
        return ErrorOf([&] { CompileSource(Source); });
    }
};

// The text ends with a separator line, so a test can append its own declaration directly. Slot,
// function and procedure are all present because the override cases need one of each to clash
// with.
const char* const Dog = "class Dog;\n    slot Legs: integer;\n    function Describe: string;\n"
                        "    procedure Rename (NewName: string);\nend class Dog;\n-----\n"
                        "slot Dog.Legs: integer;\n    return 4;\nend slot Dog.Legs;\n-----\n"
                        "function Dog.Describe: string;\n    return 'dog';\nend function Dog.Describe;\n-----\n"
                        "procedure Dog.Rename (NewName: string);\nend procedure Dog.Rename;\n-----\n";
} // namespace

// Each source breaks one rule, and the position is checked as well as the code, so an error
// reported at the wrong token also fails.
TEST_F(DeclarationsTest, ErrorsOfClassesMembersAndOptionsCarryTheirNumberAndPosition)
{
    // Lines count from the start of the declaration at fault, not of the file. In the first case
    // "class Pup (Twice);" is the fifth line of the source, yet the expected line is 1, and column
    // 12 is where Twice begins.
    const struct
    {
        std::string Source;
        // Columns start at 1. For options they tell which part was refused: the unknown class
        // option Colour is reported at its name, column 18, while the bad value -1 of Order is
        // reported at the value, column 25.
        long Code, Line, Column;
    } Cases[] = {
        // superclass and overrides
        {"function Twice: integer;\n    return 2;\nend function Twice;\n-----\nclass Pup (Twice);\nend class Pup;\n", 66,
         1, 12},
        {std::string(Dog) + "class Pup (Dog);\n    function Legs: integer;\nend class Pup;\n", 67, 2, 14},
        {std::string(Dog) + "class Pup (Dog);\n    function Describe: integer;\nend class Pup;\n", 68, 2, 14},
        {std::string(Dog) + "class Pup (Dog);\n    procedure Rename (A: string; B: integer);\nend class Pup;\n", 70, 2,
         15},
        {"class Cat;\n    procedure Purr;\nend class Cat;\n-----\nclass Kit (Cat);\n    procedure Purr;\nend class Kit;\n"
         "-----\nprocedure Kit.Purr;\nend procedure Kit.Purr;\n",
         119, 2, 15},
        // class options
        {"class Cat;\n    ClassOption <Label, 5>;\nend class Cat;\n", 19, 2, 25},
        {"class Cat;\n    ClassOption <Order, -1>;\nend class Cat;\n", 32, 2, 25},
        {"class Cat;\n    ClassOption <Root, 1>;\nend class Cat;\n", 122, 2, 24},
        // (a string constant stands where it ends)
        {"class Cat;\n    ClassOption <UserLevel, 'Expert'>;\nend class Cat;\n", 128, 2, 36},
        {"class Cat;\n    ClassOption <Colour, 1>;\nend class Cat;\n", 90, 2, 18},
        // member bodies
        {"function Cat: integer;\n    return 1;\nend function Cat;\n-----\nprocedure Cat.Purr;\nend procedure Cat.Purr;\n",
         71, 1, 11},
        {std::string(Dog) + "procedure Dog.Purr;\nend procedure Dog.Purr;\n", 72, 1, 15},
        {"class Cat;\n    function Purr: integer;\nend class Cat;\n-----\nprocedure Cat.Purr;\nend procedure Cat.Purr;\n",
         73, 1, 1},
        {"class Cat;\n    procedure Constructor;\nend class Cat;\n-----\nprocedure Cat.Constructor (N: integer);\n"
         "end procedure Cat.Constructor;\n",
         73, 1, 1},
        // member options
        {"action Main;\n    MemberOption <Source, External>;\nend action Main;\n", 89, 2, 5},
        {std::string(Dog) + "class Cat;\n    slot Owner: string;\nend class Cat;\n-----\nslot Cat.Owner: string;\n"
                            "    MemberOption <ObjectRef, Copy>;\n    return '';\nend slot Cat.Owner;\n",
         129, 2, 19},
        {std::string(Dog) + "class Cat;\n    slot Friend: Dog;\nend class Cat;\n-----\nslot Cat.Friend: Dog;\n"
                            "    MemberOption <ObjectRef, Deep>;\n    return ?;\nend slot Cat.Friend;\n",
         131, 2, 30},
        {"class Cat;\n    slot Age: integer;\nend class Cat;\n-----\nslot Cat.Age: integer;\n"
         "    MemberOption <Source, Sometimes>;\n    return 1;\nend slot Cat.Age;\n",
         91, 2, 27},
        {"class Cat;\n    slot Age: integer;\nend class Cat;\n-----\nslot Cat.Age: integer;\n"
         "    MemberOption <MinValue, 'x'>;\n    return 1;\nend slot Cat.Age;\n",
         36, 2, 31},
        {"class Cat;\n    slot Age: integer;\nend class Cat;\n-----\nslot Cat.Age: integer;\n"
         "    MemberOption <AddFrom, 'Owners'>;\n    return 1;\nend slot Cat.Age;\n",
         130, 2, 35},
        {"class Cat;\n    slot Age: integer;\nend class Cat;\n-----\nslot Cat.Age: integer;\n"
         "    MemberOption <Colour, 1>;\n    return 1;\nend slot Cat.Age;\n",
         90, 2, 19},
        // names: the parameters are declared from the last one back
        {"procedure Twice (A: integer; a: float);\nend procedure Twice;\n", 37, 1, 18},
        {"procedure P;\n    var X: integer;\n    var x: string;\nend procedure P;\n", 37, 3, 5},
        // a name declared again in the file: at the second declaration's name
        {"const A = 1;\n-----\nconst A = 2;\n", 37, 1, 7},
    };
    for (const auto& Case : Cases)
    {
        const ProgramError Error = ErrorOfSource(Case.Source);
        // The source is printed on failure because the cases share one loop and a bare number
        // would not tell which of them failed.
        EXPECT_EQ(Error.Code, Case.Code) << Case.Source << Error.Title;
        EXPECT_EQ(Error.Line, Case.Line) << Case.Source;
        EXPECT_EQ(Error.Column, Case.Column) << Case.Source;
        EXPECT_EQ(Error.File, Folder + "test.tam") << Case.Source;
    }
}

// The class and the body agree on the parameter here. In the table above a body with a parameter
// the class did not declare gives 73 instead, so the headers must match for 75 to be reached.
TEST_F(DeclarationsTest, AConstructorWithParametersIsError75AfterItsCodeIsStored)
{
    const ProgramError Error = ErrorOfSource("class Cat;\n    procedure Constructor (N: integer);\nend class Cat;\n"
                                             "-----\nprocedure Cat.Constructor (N: integer);\n"
                                             "end procedure Cat.Constructor;\n");
    EXPECT_EQ(Error.Code, 75);
    EXPECT_EQ(Error.Line, 1);
    EXPECT_EQ(Error.Column, 11);
}

TEST_F(DeclarationsTest, AClassBeyondTheMemberTableLimitIsError76)
{
    std::string Source = "class Big;\n";
    // The division rounds down, so one more slot passes the limit whatever the remainder. With a
    // limit of 100 and an entry size of 8, it would give 12 + 1 = 13 slots, which need 104.
    const int Slots = TAMMemberTableLimit / TAMSlotEntrySize + 1;
    // The index in each name keeps the slots distinct, so a repeated name cannot be the error that
    // is raised.
    for (int i = 0; i < Slots; ++i)
        Source += "    slot S" + std::to_string(i) + ": integer;\n";
    Source += "end class Big;\n";
    EXPECT_EQ(ErrorOfSource(Source).Code, 76);
}

TEST_F(DeclarationsTest, ClassesInheritMembersAndOptionsAndTakeTheirOwn)
{
    // Pup sets class options that Dog leaves alone, overrides Describe, adds Toys and says nothing
    // of Legs and Rename, so one compile covers inherited, overridden and new members.
    CompileSource(std::string(Dog) +
                  "class Pup (Dog);\n    ClassOption <Label, 'Puppy'>;\n    ClassOption <Root, true>;\n"
                  "    ClassOption <UserLevel, intermediate>;\n    ClassOption <Order, 3>;\n"
                  "    function Describe: string;\n    slot Toys: List of Dog;\nend class Pup;\n-----\n"
                  "function Pup.Describe: string;\n    MemberOption <Label, 'What it is'>;\n"
                  "    MemberOption <Source, Calculation>;\n    MemberOption <Hidden, true>;\n"
                  "    return 'pup';\nend function Pup.Describe;\n-----\n"
                  "slot Pup.Toys: List of Dog;\n    MemberOption <ObjectRef, Copy>;\n    MemberOption <MinValue, -2.5>;\n"
                  "    MemberOption <AddFrom, Friends>;\n    MemberOption <UserLevel, Expert>;\n"
                  "    MemberOption <StartSlotGroup, 'Play'>;\n    return ?;\nend slot Pup.Toys;\n");
    TAMProgram& Program = TAMGetProgram();
    TAMClassInfo* DogClass = Program.FindClass("Dog");
    TAMClassInfo* PupClass = Program.FindClass("Pup");
    // Both pointers are dereferenced from here on, so the test has to stop if either class was not
    // found.
    ASSERT_TRUE(DogClass and PupClass);
    // Dog takes Object's options and no label of its own.
    EXPECT_EQ(DogClass->Order, 9999);
    // Without a Label option the label comes from the class name in lower case, though it was
    // declared as Dog.
    EXPECT_EQ(DogClass->GetLabel(), "dog");
    EXPECT_EQ(PupClass->GetLabel(), "Puppy");
    EXPECT_TRUE(PupClass->Root);
    // The level names are stored as numbers: intermediate is 1 here, and Expert on Toys is 2
    // below.
    EXPECT_EQ(PupClass->UserLevel, 1);
    EXPECT_EQ(PupClass->Order, 3);

    // Inherited members keep their places; the override takes the inherited one's; a new member comes last.
    ClassMemberInfo* Legs = DogClass->FindMember("legs");
    // The same pointer is expected, not an equal copy: an inherited member is one record shared by
    // both classes. The differing case of the names also shows that the lookup ignores case.
    EXPECT_EQ(PupClass->FindMember("LEGS"), Legs);
    ClassMemberInfo* Describe = PupClass->FindMember("describe");
    // An override gets a record of its own, so its label and options do not alter Dog's, but it
    // must keep the inherited offset for a call through that place to reach it.
    EXPECT_NE(Describe, DogClass->FindMember("describe"));
    EXPECT_EQ(Describe->VMTOffset, DogClass->FindMember("describe")->VMTOffset);
    // Dog's table size is the first offset past its last entry, which is where the first member
    // new to Pup has to go.
    EXPECT_EQ(PupClass->FindMember("toys")->VMTOffset, DogClass->GetVMTSize());
    EXPECT_EQ(Describe->Label, "What it is");
    EXPECT_EQ(Describe->ValueSource, 1);
    EXPECT_TRUE(Describe->Hidden);
    ClassMemberInfo* Toys = PupClass->FindMember("toys");
    EXPECT_EQ(Toys->ObjectRef, 1);
    // The member name was written Friends and comes back in lower case, whereas the quoted slot
    // group below keeps its capital.
    EXPECT_EQ(Toys->GetAddFromMemberName(), "friends");
    EXPECT_EQ(Toys->UserLevel, 2);
    EXPECT_EQ(Toys->GetStartSlotGroup(), "Play");
    // The body text drops the header, the closing line and the member options.
    EXPECT_EQ(Describe->GetParentDecNode()->GetBodyText(), "    return 'pup';\n");

    // The handle keeps the new instance alive while the member is called on it. The call finds
    // Describe by name, and 'pup' rather than 'dog' shows that the override runs.
    TAMObjectHandle Pup(PupClass->CreateInstance());
    EXPECT_EQ(Pup.GetInstanceVMT()->CallStringFunction("Describe"), "pup");
}

TEST_F(DeclarationsTest, LocalRoutinesReachTheFramesOfTheRoutinesAroundThem)
{
    // AddOnce sits two levels deep: it changes Sum and reads Base in Outer's frame, and reads N in
    // AddTwice's. Times reads Base from one level out.
    CompileSource("function Outer (Base: integer): integer;\n"
                  "    var Sum: integer;\n"
                  "    procedure AddTwice (N: integer);\n"
                  "        procedure AddOnce;\n"
                  "            Sum := Sum + N + Base;\n"
                  "        end procedure AddOnce;\n"
                  "        AddOnce;\n"
                  "        AddOnce;\n"
                  "    end procedure AddTwice;\n"
                  "    function Times (K: integer): integer;\n"
                  "        return K * Base;\n"
                  "    end function Times;\n"
                  "    Sum := 0;\n"
                  "    AddTwice (1);\n"
                  "    AddTwice (Times (10));\n"
                  "    return Sum;\n"
                  "end function Outer;\n"
                  "-----\n"
                  "action Main;\n"
                  "    writeln (Outer (3));\n"
                  "    writeln (Outer (5));\n"
                  "end action Main;\n");
    // Sum = 2 * (1 + B) + 2 * (10 B + B) = 2 + 24 B
    EXPECT_EQ(Run("Main"), "74\n122\n");
}

TEST_F(DeclarationsTest, AnIncrementOfALocalReadsItBeforeTheIncrementRunsAndWraps)
{
    // Bump changes Sum while the statement that adds to Sum is being evaluated, so the result
    // depends on when the left operand is read.
    CompileSource("function Outer (Start: integer): integer;\n"
                  "    var Sum: integer;\n"
                  "    function Bump: integer;\n"
                  "        Sum := 100;\n"
                  "        return 1;\n"
                  "    end function Bump;\n"
                  "    Sum := Start;\n"
                  "    Sum := Sum + Bump;\n"
                  "    return Sum;\n"
                  "end function Outer;\n"
                  "-----\n"
                  "action Main;\n"
                  "    writeln (Outer (5), ' ', Outer (2147483647));\n"
                  "end action Main;\n");
    // Sum is read as 5 before Bump sets it to 100, so the result is 6 and not 101. In the second
    // call 2147483647 + 1 passes the largest 32-bit integer and wraps to the smallest.
    EXPECT_EQ(Run("Main"), "6 -2147483648\n");
}

TEST_F(DeclarationsTest, GlobalConstantsComputeTheirValueAtEachUse)
{
    // Limit uses Size before its declaration, so order in the file must not matter. Greeting and
    // Twice join strings and need temporaries, and the loop evaluates Greeting again on each pass.
    CompileSource("const Name = 'Ada';\n-----\n"
                  "const Greeting = 'Hello, ' + Name + '!';\n-----\n"
                  "const Twice = Greeting + ' ' + Greeting;\n-----\n"
                  "const Limit = 2 * Size;\n-----\n"
                  "const Size = 21;\n-----\n"
                  "function Shout (Text: string): string;\n    return Text + '!';\nend function Shout;\n-----\n"
                  "action Main;\n"
                  "    var i: integer;\n"
                  "    for i := 1 to 3 do\n"
                  "        writeln (Shout (Greeting), ' ', Limit);\n"
                  "    end for;\n"
                  "    writeln (Twice);\n"
                  "end action Main;\n");
    // Greeting supplies one exclamation mark and Shout the second; Limit is 2 * 21. Twice holds
    // Greeting two times without Shout, so each has a single mark.
    EXPECT_EQ(Run("Main"), "Hello, Ada!! 42\nHello, Ada!! 42\nHello, Ada!! 42\nHello, Ada! Hello, Ada!\n");
}

TEST_F(DeclarationsTest, UsesEntriesMustNameSourceFilesThatExist)
{
    // This file exists, so the error it causes below can only be about its kind and not about its
    // absence.
    Write("notes.txt", "not a source file\n");
    Write("lib.tam", "const A = 1;\n");
    ProgramError Error = ErrorOf([&] { Compile("program P;\nuses 'lib.tam';\nuses 'missing.tam';\n"); });
    EXPECT_EQ(Error.Code, 20);
    EXPECT_EQ(Error.Line, 3);
    // The error belongs to the program list, at the entry naming the missing file, because there
    // is no source file to point into.
    EXPECT_EQ(Error.File, Folder + "program.gam");
    Error = ErrorOf([&] { Compile("uses 'notes.txt';"); });
    EXPECT_EQ(Error.Code, 21);
    EXPECT_NE(Error.Title.find(".TAM"), std::string::npos) << Error.Title;
    // The same name declared in two files read together.
    Write("other.tam", "const a = 2;\n");
    // Names are compared without regard to case, so A in one file and a in the other clash with
    // the same code as a repeat within one file.
    EXPECT_EQ(ErrorOf([&] { Compile("uses 'lib.tam'; uses 'other.tam';"); }).Code, 37);
    // A program list that cannot be read.
    EXPECT_EQ(ErrorOf([&] {
                  // The list's path is set directly because Compile is given the text of a list,
                  // and this case needs a list that does not exist. It yields the same code as a
                  // missing source file.
                  TAMGetProgram().SetProgramListFile((Folder + "nothing.gam").c_str());
                  TAMGetProgram().CompileProgram();
              }).Code,
              20);
}
