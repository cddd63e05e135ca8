// Statements compiled from text and run: blocks with their local declarations, begin ... end, assignment with its
// conversions, calls of routines and of members with their arguments, write and writeln with formatting codes,
// and the numbered errors at their positions.
#include "language/runtime/TAM_CollectionNodes.h"
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_FloatWithUnitsType.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "tests/language/compiler/TAM_CompileTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct StatementError
{
    const char* Source;
    long Code;
    long Line;
    long Column;
};

class StatementCode : public CompileTest
{
protected:
    void SetUp() override
    {
        CompileTest::SetUp();
        DeclareVariable("I", IntegerTAMType, "7");
        DeclareVariable("F", FloatTAMType, "0");
        DeclareVariable("S", StringTAMType, "ab");
        DeclareVariable("Numbers", ListTAMType(IntegerTAMType), "{1}{2}");
        DeclareRoutine("Twice", {{"X", IntegerTAMType}}, IntegerTAMType, "return 2 * X");
        DeclareRoutine("Mean", {{"A", FloatTAMType}, {"B", FloatTAMType}}, FloatTAMType, "return (A + B) / 2");
        DeclareRoutine("Greeting", {}, StringTAMType, "return 'hello'");
        DeclareRoutine("Shout", {{"Text", StringTAMType}}, VoidTAMType, "Text := Text + '!'; write (Text)");
        DeclareRoutine("Count", {}, VoidTAMType, "I := I + 1");
    }

    void ExpectErrors(const std::vector<StatementError>& Cases)
    {
        for (const StatementError& Case : Cases)
            ExpectErrorAt(ErrorOf(Case.Source), Case.Code, Case.Line, Case.Column, Case.Source);
    }
};

TEST_F(StatementCode, BlocksKnowTheirLocalDeclarationsEverywhere)
{
    EXPECT_EQ(Run("var X: integer; X := 5; writeln (X)"), "5\n");
    // Declarations are compiled before the statements of their block.
    EXPECT_EQ(Run("X := 2; writeln (X * 3); var X: integer"), "6\n");
}

TEST_F(StatementCode, BlocksGatherTheirStatementsWithTheirLines)
{
    const std::string Frame = "Enter Subprogram, initial SP = BP+" + std::to_string(TAMPointerCellSize);
    EXPECT_EQ(CodeShape(Compile(";;").GetHead()), Frame + "(NoOp)");
    EXPECT_EQ(CodeShape(Compile("Count").GetHead()), Frame + "(One Child Block(Call No Params Proc))");
    EXPECT_EQ(CodeShape(Compile("Count; Count; Count;\nCount").GetHead()),
              Frame + "(Multichild Block(Call No Params Proc, Call No Params Proc, Call No Params Proc, "
                      "Call No Params Proc))");

    // An error leaving a routine records the line of the statement it left in the routine's declaration.
    DeclareRoutine("Fail", {}, VoidTAMType, "I := 1;\n\n  I := 1 div 0;\nI := 2");
    EXPECT_EQ(ErrorOf("Count;\nFail").Code, 127);
    ASSERT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 1);
    long Line = 0;
    TAMDeclaration* Declaration = nullptr;
    InstanceVMT* Instance = nullptr;
    TAMGetStackFrameRecord().GetStackFrame(0, Line, Declaration, Instance);
    EXPECT_EQ(Line, 3);
    EXPECT_EQ(Declaration->GetName(), "fail");
}

TEST_F(StatementCode, LocalConstantsAndTypes)
{
    EXPECT_EQ(Run("const Two = 2; type Colour = oneof ('Red', 'Green'); var C: Colour; C := 'green';\n"
                  "writeln (Two, ' ', C, ' ', C = 'Green')"),
              "2 1 True\n");
    // A constant's value is computed where it is used.
    EXPECT_EQ(Run("var N: integer; const Next = N + 1; N := 5; write (Next); N := 7; write (Next)"), "68");
    EXPECT_EQ(Run("type Names = list of string; var L: Names; foreach Name in L do write (Name) end foreach"), "");
}

TEST_F(StatementCode, BackingValuesOfLocalsAreFreshAndOwned)
{
    EXPECT_EQ(Run("var T: string; write ('[', T, ']'); T := S; T := T + 'c'; write (T, S)"), "[]abcab");
    EXPECT_EQ(Run("var L: list of integer; L := Numbers; foreach N in L do write (N) end foreach"), "12");
}

TEST_F(StatementCode, BeginOpensAScopeOfItsOwn)
{
    EXPECT_EQ(Run("var X: integer; X := 1;\n"
                  "begin var X: float; X := 2.5; write (X) end;\n"
                  "write (X)"),
              "2.51");
    EXPECT_EQ(ErrorOf("begin var X: integer end; X := 1").Code, 39);
}

TEST_F(StatementCode, AssignmentConvertsToTheTargetsType)
{
    Run("F := 3; I := 2.7; S := 'x'");
    EXPECT_EQ(ValueOf("F"), "3");
    EXPECT_EQ(ValueOf("I"), "2");
    EXPECT_EQ(ValueOf("S"), "x");
}

TEST_F(StatementCode, CallsPassTheirArgumentsByValue)
{
    EXPECT_EQ(Run("write (Twice (I), ' ', Mean (1, 2), ' ', Greeting + '.')"), "14 1.5 hello.");
    // The routine changes its own copy of a string.
    EXPECT_EQ(Run("Shout (S); write (' ', S)"), "ab! ab");
    // So does each call on a local's copy, in a loop too; and arguments read from the frame and constants.
    EXPECT_EQ(Run("var T: string; T := 'x'; for K := 1 to 2 do Shout (T) end for; write (' ', T)"), "x!x! x");
    EXPECT_EQ(Run("var A: float; var N: integer; A := 0.5; N := 3; write (Mean (A, 1.5), ' ', Twice (N))"), "1 6");
    Run("Count; Count");
    EXPECT_EQ(ValueOf("I"), "9");
}

TEST_F(StatementCode, BuiltInMembersTakeTheirObjectsTemplateParameter)
{
    // A member of every list whose parameter is the list's element type, declared as the run-time library declares
    // its members.
    static InlineSubroutineIdInfo Append(decProcedure, [] { EXENodeStack.Push(new CollectionAddEXENode); });
    static const bool Declared = [] {
        Append.SetNumParameters(1);
        Append.SetParameterType(0, FirstTemplateParameterTAMType);
        ListOfVoidTAMType.AddMember("TestAppend", &Append, 0, 0);
        return true;
    }();
    ASSERT_TRUE(Declared);
    EXPECT_EQ(Run("Numbers.TestAppend (2.7); foreach N in Numbers do write (N) end foreach"), "122");
    const RaisedError Error = ErrorOf("Numbers.TestAppend ('x')");
    EXPECT_EQ(Error.Code, 47);
    EXPECT_EQ(Error.Column, 23);
}

TEST_F(StatementCode, WriteAppliesEachItemsFormatToThatItemOnly)
{
    EXPECT_EQ(Run("write (3.14159:2, ' ', 3.14159, ' ', 42:'[WIDTH=5]', 42)"), "3.14 3.14159    4242");
    EXPECT_EQ(Run("writeln"), "\n");
    EXPECT_EQ(Run("writeln ('a', True, ' ', time ('9:05'))"), "aTrue 9:05 AM\n");
    EXPECT_EQ(Run("write (2 \"m\", ' ', 150 \"cm\" + 1 \"m\")"), "2 m 250 cm");
}

TEST_F(StatementCode, ErrorsStandWhereTheStatementOrItemIs)
{
    ExpectErrors({
        {"I := 'x'", 44, 1, 3},
        {"I := 1;\nTwice := 2", 43, 2, 1},
        {"Numbers.Size := 2", 84, 1, 14},
        {"Twice (1)", 41, 1, 1},
        {"Twice (1, 2)", 41, 1, 1},
        {"Count (1)", 48, 1, 1},
        {"write (Count)", 43, 1, 8},
        {"write (1,\n  Numbers)", 16, 2, 3},
        {"write (2 \"m\" * 2 \"m\")", 93, 1, 14},
        {"I.Size", 39, 1, 3},
        {"var X: integer; var x: float", 37, 1, 17},
        {"var X: Nothing", 39, 1, 8},
        {"var X: I", 43, 1, 8},
    });
    const RaisedError Assignment = ErrorOf("I := 'x'");
    EXPECT_TRUE(Assignment.Title.Contains("assign data of type String to variable of type Integer"));
}

// A class Square with a slot, a member function that reads the slot by its plain name and one that calls
// another member so, a member procedure, and a global variable holding an instance.
class MemberCode : public StatementCode
{
protected:
    void SetUp() override
    {
        StatementCode::SetUp();
        DeclareMember(Square, SquareType, "Side", decSlotMember, {}, FloatTAMType, "return 3");
        DeclareMember(Square, SquareType, "Area", decFunctionMember, {}, FloatTAMType, "return Side * Side");
        DeclareMember(Square, SquareType, "Scaled", decFunctionMember, {{"K", FloatTAMType}}, FloatTAMType,
                      "return Area * K");
        DeclareMember(Square, SquareType, "Describe", decProcedureMember, {}, VoidTAMType,
                      "write ('area ', Area)");
        DeclareVariable("Tile", SquareType);
        Tile = TAMObjectHandle(Square->CreateInstance());
        SetObject("Tile", Tile);
    }
    void TearDown() override
    {
        Tile.SetUndefined();
        StatementCode::TearDown();
    }

    FakeClass Square{"Square"};
    const ClassTAMType SquareType{Square.Get()};
    TAMObjectHandle Tile;
};

TEST_F(MemberCode, MembersAreCalledOnTheirObject)
{
    EXPECT_EQ(Run("write (Tile.Side, ' ', Tile.Area, ' ', Tile.Scaled (2))"), "3 9 18");
    EXPECT_EQ(Run("Tile.Describe"), "area 9");
    // The object is the only parameter of a member called without arguments.
    const EXETree Code = Compile("F := Tile.Area");
    EXPECT_NE(CodeShape(Code.GetHead()).find("Call Method Area(Load Backing Absolute)"), std::string::npos)
        << CodeShape(Code.GetHead());
    ExpectErrors({
        {"write (Tile.Size)", 39, 1, 13},
        {"Tile.Area", 41, 1, 6},
        {"write (Tile.Describe)", 49, 1, 13},
        {"write (Tile.Scaled)", 48, 1, 13},
    });
}

TEST_F(MemberCode, AMemberNamedPlainlyInAMemberBodyIsCalledOnSelf)
{
    const std::string Area = CodeShape(Square->FindMember("Area")->GetCompiledBodyHead());
    EXPECT_NE(Area.find("Call Method Side(Load Backing Relative, BP+-" + std::to_string(TAMPointerCellSize) + ")"),
              std::string::npos)
        << Area;
}
}
