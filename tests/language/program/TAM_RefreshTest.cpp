// Keeping a program compiled while its files change: a refresh re-reads only the edited files, sees changed,
// deleted and added declarations at the next run, compiles again everything that was compiled against what
// changed, and never leaves code, instances or global variables referring to what it replaced. A failed refresh
// reports its error at the next run and recovers once the file is mended.
#include "tests/language/program/TAM_ProgramTestSupport.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/runtime/TAM_SystemHooks.h"

#include <string>

namespace
{
const char* const ProgramList = "uses 'base.tam'; uses 'middle.tam'; uses 'main.tam';";

// base.tam at edit K: the step, a routine and a global whose type changes with the edits.
std::string Base(int K)
{
    const std::string Step = std::to_string(K);
    return "const Step = " + Step + ";\n-----\n"
           "function Next (N: integer): integer;\n    return N + Step;\nend function Next;\n-----\n"
           "function Describe: string;\n    return 'step " + Step + "';\nend function Describe;\n-----\n" +
           (K % 2 ? "var Total: integer;\n" : "var Total: integer;\n-----\nvar Unused: string;\n");
}

const char* const Middle = R"(procedure Advance;
    Total := Next (Total);
end procedure Advance;
-----
class Counter;
    function GetName: string;
end class Counter;
-----
function Counter.GetName: string;
    return Describe;
end function Counter.GetName;
)";

const char* const Main = R"(action Count;
    var i: integer;
    for i := 1 to 100 do
        Advance;
    end for;
    writeln (Total);
end action Count;
)";

class RefreshTest : public ProgramTest
{
public:
    // Called by the host hook of the nesting test, while TAM code runs.
    void EditAndRunInner();

protected:
    // The counting program at its first edit, compiled.
    void CompileCountingProgram()
    {
        Write("base.tam", Base(1));
        Write("middle.tam", Middle);
        Write("main.tam", Main);
        Compile(ProgramList);
    }
};
} // namespace

TEST_F(RefreshTest, TheNextRunSeesChangedDeletedAndAddedDeclarations)
{
    Write("lib.tam", "function Value: integer;\n    return 1;\nend function Value;\n"
                     "-----\nconst Label = 'first';\n");
    Write("main.tam", "action Show;\n    writeln (Label, ' ', Value);\nend action Show;\n");
    Compile("uses 'lib.tam'; uses 'main.tam';");
    EXPECT_EQ(Run("Show"), "first 1\n");
    EXPECT_EQ(Run("Show"), "first 1\n");

    // A routine changed: the action compiled against it runs the new one.
    Write("lib.tam", "function Value: integer;\n    return 2;\nend function Value;\n"
                     "-----\nconst Label = 'first';\n");
    EXPECT_EQ(Run("Show"), "first 2\n");

    // A declaration deleted and one added, in two files.
    Write("lib.tam", "function Value: integer;\n    return 2;\nend function Value;\n"
                     "-----\nfunction Extra: string;\n    return 'added';\nend function Extra;\n");
    Write("main.tam", "action Show;\n    writeln (Extra, ' ', Value);\nend action Show;\n");
    EXPECT_EQ(Run("Show"), "added 2\n");
    EXPECT_EQ(TAMGetProgram().FindDeclaration("Label"), nullptr);

    // An action that still uses a deleted declaration fails at the next run, with the file of the user.
    Write("lib.tam", "function Value: integer;\n    return 3;\nend function Value;\n");
    const ProgramError Error = ErrorOf([&] { Run("Show"); });
    EXPECT_EQ(Error.Code, 39);
    EXPECT_EQ(Error.File, Folder + "main.tam");
    EXPECT_EQ(ErrorOf([&] { Run("Show"); }).Code, 39);

    Write("main.tam", "action Show;\n    writeln (Value);\nend action Show;\n");
    EXPECT_EQ(Run("Show"), "3\n");
}

TEST_F(RefreshTest, ManyRunsAcrossEditsNeverRunReplacedCodeOrStorage)
{
    CompileCountingProgram();
    // Made before any edit and kept across all of them: its class stays, its member gets each new body.
    TAMObjectHandle Kept(TAMGetProgram().FindClass("Counter")->CreateInstance());
    for (int K = 1; K <= 6; ++K)
    {
        if (K > 1)
            Write("base.tam", Base(K));
        // The global was declared again with the file: it starts from zero.
        for (int Run = 1; Run <= 3; ++Run)
            EXPECT_EQ(this->Run("Count"), std::to_string(100 * K * Run) + "\n") << "edit " << K;
        EXPECT_EQ(Kept.GetName(), HVString("step ") + HVString(std::to_string(K).c_str())) << "edit " << K;
    }
}

TEST_F(RefreshTest, InstancesOfAReplacedClassKeepItSafely)
{
    CompileCountingProgram();
    TAMObjectHandle Old(TAMGetProgram().FindClass("Counter")->CreateInstance());
    TAMClassInfo* OldClass = Old.GetInstanceVMT()->GetClass();

    // The class itself is declared again: the program has a new one, the old instance its old class and code.
    for (int K = 2; K <= 4; ++K)
    {
        Write("middle.tam", std::string(Middle) + "-----\nconst Edit = " + std::to_string(K) + ";\n");
        Write("base.tam", Base(K));
        EXPECT_EQ(Run("Count"), std::to_string(100 * K) + "\n");
        TAMClassInfo* NewClass = TAMGetProgram().FindClass("Counter");
        EXPECT_NE(NewClass, OldClass);
        EXPECT_EQ(Old.GetInstanceVMT()->GetClass(), OldClass);
        EXPECT_EQ(Old.GetName(), "step 1");
        TAMObjectHandle New(NewClass->CreateInstance());
        EXPECT_EQ(New.GetName(), HVString("step ") + HVString(std::to_string(K).c_str()));
    }
    // The class tree holds only the classes of the program as it is now.
    int Counters = 0;
    for (TAMClassInfoIterator Classes(TAMGetProgram().GetTopLevelBaseClass(), false); Classes.IsValid();)
        Counters += Classes.GetNext()->GetName() == "counter" ? 1 : 0;
    EXPECT_EQ(Counters, 1);

    Old.SetUndefined();
    Write("base.tam", Base(5));
    EXPECT_EQ(Run("Count"), "500\n");
}

TEST_F(RefreshTest, AFailedRefreshReportsItsErrorAtEachRunUntilTheFileIsMended)
{
    CompileCountingProgram();
    EXPECT_EQ(Run("Count"), "100\n");

    // A syntax error in the file that the others use.
    Write("base.tam", Base(2) + "-----\nfunction Broken: integer;\n    return 1 +;\nend function Broken;\n");
    for (int Attempt = 0; Attempt < 3; ++Attempt)
    {
        const ProgramError Error = ErrorOf([&] { Run("Count"); });
        EXPECT_NE(Error.Code, 0);
        EXPECT_EQ(Error.File, Folder + "base.tam");
    }
    // A file whose declarations cannot even be split.
    Write("base.tam", "begin\n");
    EXPECT_EQ(ErrorOf([&] { Run("Count"); }).Code, 22);
    // Mended: the program runs again, from a new Total.
    Write("base.tam", Base(3));
    EXPECT_EQ(Run("Count"), "300\n");
}

TEST_F(RefreshTest, ARefreshWithNothingChangedRecompilesNothing)
{
    CompileCountingProgram();
    IdentifierInfo* Advance = TAMGetProgram().FindDeclaration("Advance")->GetIdInfo();
    EXPECT_EQ(Run("Count"), "100\n");
    EXPECT_EQ(Run("Count"), "200\n");
    EXPECT_EQ(TAMGetProgram().FindDeclaration("Advance")->GetIdInfo(), Advance);

    // Only what depends on the edited file is compiled again.
    Write("main.tam", std::string(Main) + "-----\naction Other;\nend action Other;\n");
    EXPECT_EQ(Run("Count"), "300\n");
    EXPECT_EQ(TAMGetProgram().FindDeclaration("Advance")->GetIdInfo(), Advance);
}

TEST_F(RefreshTest, ADeletedMemberBodyIsError119AtTheMembersDeclaration)
{
    CompileCountingProgram();
    Write("middle.tam", "procedure Advance;\n    Total := Next (Total);\nend procedure Advance;\n"
                        "-----\nclass Counter;\n    function GetName: string;\nend class Counter;\n");
    Write("main.tam", Main);
    const ProgramError Error = ErrorOf([&] { Run("Count"); });
    EXPECT_EQ(Error.Code, 119);
    EXPECT_NE(Error.Title.find("member GetName of class Counter."), std::string::npos) << Error.Title;
    EXPECT_EQ(Error.File, Folder + "middle.tam");
    EXPECT_EQ(Error.Line, 2);
    EXPECT_EQ(Error.Column, 14);
}

// After a refresh that failed, the declarations it left uncompiled are compiled when something needs them: a case
// that makes an object or sets a variable reports the declaration's own error, not that the class, the member's
// body or the variable is missing.
TEST_F(RefreshTest, WhatNeedsADeclarationThatFailedReportsItsError)
{
    const std::string Gauges = "class Gauge;\n    slot Reading: float;\n    function Scaled: float;\nend class Gauge;\n"
                               "-----\nslot Gauge.Reading: float;\n    return 1.0;\nend slot Gauge.Reading;\n"
                               "-----\nfunction Gauge.Scaled: float;\n    return Reading * 2.0;\n"
                               "end function Gauge.Scaled;\n-----\nvar Limit: float;\n-----\n"
                               "action Show;\n    writeln ('shown');\nend action Show;\n";
    Write("gauges.tam", Gauges);
    Compile("uses 'gauges.tam';");
    const struct
    {
        const char* Correct;
        const char* Broken;
        const char* Stream;
    } Cases[] = {
        {"return Reading * 2.0;", "return Reading * Factor;", "{instance Gauge <:0:0:0:1:>}"},
        {"slot Reading: float;", "slot Reading: flaot;", "{instance Gauge <:0:0:0:1:>}"},
        {"var Limit: float;", "var Limit: flaot;", "{setvar Limit {1.5}}"},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Broken);
        std::string Source = Gauges;
        Source.replace(Source.find(Case.Correct), std::string(Case.Correct).size(), Case.Broken);
        Write("gauges.tam", Source);
        const ProgramError Refresh = ErrorOf([&] { Run("Show"); });
        EXPECT_EQ(Refresh.Code, 39);
        const ProgramError Stream = ErrorOf([&] { ProcessTAMCommandStream(Case.Stream, false); });
        EXPECT_EQ(Stream.Code, Refresh.Code);
        EXPECT_EQ(Stream.File, Folder + "gauges.tam");
        EXPECT_EQ(Stream.Line, Refresh.Line);
        EXPECT_EQ(Stream.Column, Refresh.Column);
        Write("gauges.tam", Gauges);
        EXPECT_EQ(Run("Show"), "shown\n");
    }
}

TEST_F(RefreshTest, ANameDeclaredInTwoFilesIsError37UntilOneOfThemGoes)
{
    Write("a.tam", "const Shared = 1;\n");
    Write("b.tam", "const Other = 2;\n");
    Write("main.tam", "action Show;\n    writeln (Shared);\nend action Show;\n");
    Compile("uses 'a.tam'; uses 'b.tam'; uses 'main.tam';");
    EXPECT_EQ(Run("Show"), "1\n");
    // Added to a second file while the first still declares it.
    Write("b.tam", "const Other = 2;\n-----\nconst Shared = 3;\n");
    for (int Attempt = 0; Attempt < 2; ++Attempt)
    {
        const ProgramError Error = ErrorOf([&] { Run("Show"); });
        EXPECT_EQ(Error.Code, 37);
        EXPECT_EQ(Error.File, Folder + "b.tam");
    }
    // Moved: gone from the first file, the second one's stands.
    Write("a.tam", "const Unrelated = 0;\n");
    EXPECT_EQ(Run("Show"), "3\n");
    // A class of the run-time library declared again by the program.
    Write("b.tam", "function Exception: integer;\n    return 1;\nend function Exception;\n");
    EXPECT_EQ(ErrorOf([&] { Run("Show"); }).Code, 37);
    Write("b.tam", "const Shared = 4;\n");
    EXPECT_EQ(Run("Show"), "4\n");
}

namespace
{
// What the host does when TAM code calls it through the system hook below: the source changes under the running
// code, and the host runs another action from inside.
RefreshTest* NestingTest = nullptr;
long RunNestedAction(long)
{
    NestingTest->EditAndRunInner();
    return 0;
}
constexpr long NestingHookKey = 90001;
} // namespace

void RefreshTest::EditAndRunInner()
{
    Write("lib.tam", "function Value: integer;\n    return 2;\nend function Value;\n"
                     "-----\naction Inner;\n    writeln ('inner ', Value);\nend action Inner;\n");
    TAMGetProgram().ExecuteAction("Inner");
}

TEST_F(RefreshTest, FilesThatChangeWhileCodeRunsAreReadAfterIt)
{
    NestingTest = this;
    TAMRegisterSystemHook(NestingHookKey, &RunNestedAction);
    Write("lib.tam", "function Value: integer;\n    return 1;\nend function Value;\n"
                     "-----\naction Inner;\n    writeln ('inner ', Value);\nend action Inner;\n");
    Write("main.tam", "action Outer;\n    var Ignored: integer;\n    writeln ('outer ', Value);\n"
                      "    Ignored := TAMSystemHook (90001, 0);\n    writeln ('outer again ', Value);\n"
                      "end action Outer;\n");
    Compile("uses 'lib.tam'; uses 'main.tam';");
    EXPECT_EQ(Run("Outer"), "outer 1\ninner 1\nouter again 1\n");
    EXPECT_EQ(Run("Inner"), "inner 2\n");
    TAMUnregisterSystemHook(NestingHookKey);
}

TEST_F(RefreshTest, AFailedCompileLeavesAProgramThatAnswersWithErrors)
{
    // The class fails: the compile stops with the run-time library's classes partly compiled.
    const std::string Broken = "class Shape;\n    slot Area: floaty;\nend class Shape;\n-----\n"
                               "class Square: Shape;\n    slot Side: float;\nend class Square;\n";
    Write("shapes.tam", Broken);
    EXPECT_EQ(ErrorOf([&] { Compile("uses 'shapes.tam';"); }).Code, 39);
    // What the browsers, object files and code ask next is answered, or refused with a language error.
    EXPECT_EQ(TAMGetProgram().GetTopLevelBaseClass(), TAMGetProgram().FindClass("Object"));
    EXPECT_EQ(TAMGetProgram().FindClass("Square"), nullptr);
    // An object of the class that did not compile: the class's own error.
    const ProgramError Square = ErrorOf([] { ProcessTAMCommandStream("{instance Square <:1:2:3:4:>}", false); });
    EXPECT_NE(Square.Code, 113);
    EXPECT_EQ(Square.File, Folder + "shapes.tam");
    EXPECT_EQ(ErrorOf([] { ProcessTAMCommandStream("{instance Circle <:1:2:3:4:>}", false); }).Code, 113);
    // Code that meets an undefined value raises the language's exception for it.
    EXPECT_EQ(ErrorOf([] {
                  ProcessTAMCommandStream("{execute var O: Object; O := new Object; writeln (O.GetName);}", false);
              }).Code,
              0);
    EXPECT_FALSE(TAMGetProgram().IsAction("Main"));

    Write("shapes.tam", Broken + "-----\naction Main;\n    writeln ('mended');\nend action Main;\n");
    EXPECT_EQ(ErrorOf([&] { Run("Main"); }).Code, 39);
    Write("shapes.tam", "class Shape;\nend class Shape;\n-----\naction Main;\n    writeln ('mended');\nend action Main;\n");
    EXPECT_EQ(Run("Main"), "mended\n");
    EXPECT_EQ(TAMGetProgram().GetTopLevelBaseClass(), TAMGetProgram().FindClass("Object"));
}
