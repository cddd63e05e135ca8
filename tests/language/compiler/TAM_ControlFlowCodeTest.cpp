// Control flow compiled from text and run: if with elseif and else, while, repeat, for, foreach, case with
// choices and ranges, and return from routines, also out of nested loops, with the numbered errors at their
// positions.
#include "language/compiler/TAM_ControlFlowASTNodes.h"
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_FloatWithUnitsType.h"
#include "tests/language/compiler/TAM_CompileTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// One row of a table for ExpectOutcomes: it stores Value in N, runs the shared source and compares
// everything written with Output. Rows are independent, because N is set again before each run.
struct Outcome
{
    const char* Value;    // the value of N
    const char* Output;   // what the statement wrote
};

class ControlFlowCode : public CompileTest
{
protected:
    // The variables are declared only after CompileTest has set itself up. N is the scratch
    // integer that fragments and routine bodies read and change, so a test that depends on its
    // starting value sets it first.
    void SetUp() override
    {
        CompileTest::SetUp();
        DeclareVariable("N", IntegerTAMType, "0");
        DeclareVariable("Numbers", ListTAMType(IntegerTAMType), "{1}{2}{3}");
        DeclareVariable("Names", ListTAMType(StringTAMType), "{ann}{bob}");
        // A length in metres lets the case tests check both conversion (against centimetres) and
        // refusal of a value without a unit or with one where none belongs.
        DeclareVariable("Length", FloatWithUnitsTAMType(HVString("m")), "2 \"m\"");
    }

    // Runs Source once for each value of N.
    void ExpectOutcomes(const char* Source, const std::vector<Outcome>& Outcomes)
    {
        for (const Outcome& Case : Outcomes)
        {
            // N is set before every run because the source may itself change it.
            SetValue("N", Case.Value);
            EXPECT_EQ(Run(Source), HVString(Case.Output)) << Source << " with N = " << Case.Value;
        }
    }
    void ExpectError(const char* Source, long Code, long Line, long Column)
    {
        ExpectErrorAt(ErrorOf(Source), Code, Line, Column, Source);
    }
};

TEST_F(ControlFlowCode, IfTakesTheFirstBranchWhoseConditionHolds)
{
    // The conditions overlap on purpose, so the order of the tests decides. -5 and 0 also satisfy
    // N < 10, yet must stop at the earlier branches; 9 and 10 lie on the two sides of that bound.
    const char* Ladder = "if N < 0 write ('negative')\n"
                         "elseif N = 0 write ('zero')\n"
                         "elseif N < 10 write ('small')\n"
                         "else write ('large')\n"
                         "end if";
    ExpectOutcomes(Ladder, {{"-5", "negative"}, {"0", "zero"}, {"9", "small"}, {"10", "large"}});
    // Without an else, a condition that fails writes nothing and control goes on to the statement
    // after end if, which the trailing '.' proves.
    ExpectOutcomes("if N > 0 write ('positive') end if; write ('.')", {{"1", "positive."}, {"0", "."}});
    // The elseif branches nest; the innermost holds the else block, or is a plain If without one.
    EXPECT_EQ(CodeShape(Compile("if True write (1) elseif False write (2) else write (3) end if").GetHead()),
              "Enter Subprogram, initial SP = BP+" + std::to_string(TAMPointerCellSize) +
                  "(One Child Block(IfElse(Boolean Constant True, One Child Block(Sequence(Integer Constant 1, "
                  "Write Integer)), IfElse(Boolean Constant False, One Child Block(Sequence(Integer Constant 2, "
                  "Write Integer)), One Child Block(Sequence(Integer Constant 3, Write Integer))))))");
    // A condition that is not a Boolean is reported at the statement's keyword, column 1, and not
    // at the condition itself, which stands at column 4.
    ExpectError("if N writeln end if", 23, 1, 1);
}

TEST_F(ControlFlowCode, WhileTestsFirstAndRepeatTestsLast)
{
    // The test with N = 3 fails before the body, so 3 is not written.
    EXPECT_EQ(Run("N := 0; while N < 3 do write (N); N := N + 1 end while"), "012");
    EXPECT_EQ(Run("while False do write ('never') end while"), "");
    // The until condition ends the loop when it becomes true, the opposite sense of while: after
    // writing 2, N becomes 3 and the loop stops.
    EXPECT_EQ(Run("N := 0; repeat write (N); N := N + 1 until N >= 3"), "012");
    EXPECT_EQ(Run("repeat write ('once') until True"), "once");
    ExpectError("while 1 do end while", 23, 1, 1);
    // The wrong condition comes last, but the error still points at repeat, where the statement
    // begins.
    ExpectError("\n  repeat N := 1 until 'x'", 23, 2, 3);
}

TEST_F(ControlFlowCode, ForCountsFromItsBoundsEvaluatedOnce)
{
    EXPECT_EQ(Run("for I := 1 to 3 do write (I) end for"), "123");
    EXPECT_EQ(Run("for I := 3 downto 1 do write (I) end for"), "321");
    // An upward loop whose start lies above its end runs no pass and is not an error.
    EXPECT_EQ(Run("for I := 3 to 1 do write (I) end for; write ('.')"), ".");
    // The bounds see the names outside the loop; the loop variable hides them inside it and ends with it.
    EXPECT_EQ(Run("var I: integer; I := 2; for I := I to I + 2 do write (I) end for; write (' ', I)"), "234 2");
    // The loop keeps its own counter: an assignment to the variable changes nothing.
    EXPECT_EQ(Run("for I := 1 to 3 do write (I); I := 10 end for"), "123");
    // The end is fixed at 2 before the first pass, so N grows twice, from 2 to 4. Were the bound
    // read again at each pass, it would keep moving ahead of I.
    EXPECT_EQ(Run("N := 2; for I := 1 to N do N := N + 1 end for; write (N)"), "4");
    ExpectError("for I := 1 to 3 do end for; N := I", 39, 1, 34);
    // Either bound is refused if it is not an integer, and the error stands at the for keyword in
    // both cases.
    ExpectError("for I := 1.5 to 3 do end for", 12, 1, 1);
    ExpectError("for I := 1 to 'x' do end for", 12, 1, 1);
}

TEST_F(ControlFlowCode, ForEachVisitsTheElementsThatPassItsCondition)
{
    EXPECT_EQ(Run("foreach X in Numbers do write (X) end foreach"), "123");
    // An element that fails the condition is skipped without ending the loop: 3 is still visited
    // after 2.
    EXPECT_EQ(Run("foreach X in Numbers suchthat X <> 2 do write (X) end foreach"), "13");
    EXPECT_EQ(Run("foreach Name in Names do write (Name + '.') end foreach"), "ann.bob.");
    ExpectError("foreach X in N do end foreach", 88, 1, 1);
    // X is an integer here, so the suchthat condition gives the same error 23 as the conditions of
    // if, while and repeat.
    ExpectError("foreach X in Numbers suchthat X do end foreach", 23, 1, 1);
}

TEST_F(ControlFlowCode, CaseRunsTheFirstSelectionThatMatches)
{
    const char* Selection = "case N is\n"
                            "  in 1: write ('one')\n"
                            "  in 2, 3: write ('two or three')\n"
                            "  in 5 .. 7, 20: write ('five to seven or twenty')\n"
                            "  in 10 ..: write ('ten or more')\n"
                            "  in .. -1: write ('negative')\n"
                            "  else write ('other')\n"
                            "end case";
    // The values probe the ends of the ranges, which are inclusive: 5 and 7, 10 for the range open
    // above, -1 for the one open below. 20 matches both "5 .. 7, 20" and "10 ..", and the earlier
    // selection wins. 4 and 8 fall into the gaps and reach the else.
    ExpectOutcomes(Selection, {{"1", "one"},
                               {"3", "two or three"},
                               {"5", "five to seven or twenty"},
                               {"7", "five to seven or twenty"},
                               {"20", "five to seven or twenty"},
                               {"10", "ten or more"},
                               {"-1", "negative"},
                               {"4", "other"},
                               {"8", "other"}});
    ExpectOutcomes("case N is in 1: write ('one') end case; write ('.')", {{"1", "one."}, {"2", "."}});
    // Selectors of other types compare with their own operators; string constants name One Of values.
    EXPECT_EQ(Run("var S: string; S := 'kiwi'; case S is in 'apple' .. 'lime': write ('early') end case"), "early");
    EXPECT_EQ(Run("var C: oneof ('red', 'green'); C := 'green'; case C is in 'red': write ('r') in 'green': "
                  "write ('g') end case"),
              "g");
    // Length is 2 m, and 150 cm is 1.5 m, so the match needs the units converted; the bare numbers
    // 2 and 150 would not match.
    EXPECT_EQ(Run("case Length is in 150 \"cm\" .. 3 \"m\": write ('near') end case"), "near");
}

TEST_F(ControlFlowCode, CaseEvaluatesItsSelectorOnce)
{
    // Next changes N at each call, which makes repeated evaluation visible.
    DeclareRoutine("Next", {}, IntegerTAMType, "N := N + 1; return N");
    // A single call gives 1 and selects 'one'. Called again for every test, Next would give 1, 2
    // and 3 against 0, 1 and 2, and nothing would be written.
    EXPECT_EQ(Run("N := 0; case Next is in 0: write ('zero') in 1: write ('one') in 2: write ('two') end case"),
              "one");
    EXPECT_EQ(ValueOf("N"), "1");
    // One selection without else: the selector's assignment, then one test.
    // The selector's slot follows the fragment's link word.
    const std::string Slot = std::to_string(TAMPointerCellSize);
    // The inner block reserves 4 more bytes for the copy of the selector. The assignment fills
    // that slot from the global N, and the test then reads the slot and not N.
    EXPECT_EQ(CodeShape(Compile("case N is in 1: write (1) end case").GetHead()),
              "Enter Subprogram, initial SP = BP+" + Slot + "(One Child Block(Enter Block, initial SP = BP+" +
                  std::to_string(TAMPointerCellSize + 4) + "(Two Children(Integer :=(Load Relative Address, BP+" +
                  Slot + ", Load Integer Absolute), If(Integer =(Load Integer Relative, BP+" + Slot +
                  ", Integer Constant 1), One Child Block(Sequence(Integer Constant 1, Write Integer)))))))");
}

// A local variable tested against literals only is read where it is, without a copy; a selector tested against
// anything else is still copied once.
TEST_F(ControlFlowCode, CaseReadsALocalSelectorInPlaceWhenItTestsLiteralsOnly)
{
    // Counts the text assignments in the compiled code. A copied text selector adds one to those
    // the fragment spells out.
    auto Copies = [this](const char* Fragment) {
        const std::string Shape = CodeShape(Compile(Fragment).GetHead());
        int Count = 0;
        for (size_t At = Shape.find("Backing :="); At != std::string::npos; At = Shape.find("Backing :=", At + 1))
            ++Count;
        return Count;
    };
    const char* Literals = "var S: string; S := 'c'; case S is in 'a': write ('1') in 'b', 'c' .. 'd': write ('2') "
                           "else write ('3') end case";
    EXPECT_EQ(Run(Literals), "2");
    EXPECT_EQ(Copies(Literals), 1);   // S := 'c' alone
    // The test value T is a variable and not a literal, which is enough to bring the copy back.
    const char* Variable = "var S: string; var T: string; S := 'b'; T := 'b'; case S is in 'a': write ('1') "
                           "in T: write ('2') end case";
    EXPECT_EQ(Run(Variable), "2");
    // The assignments to S and T, and the copy of the selector.
    EXPECT_EQ(Copies(Variable), 3);
    EXPECT_EQ(Run("var I: integer; I := 4; case I is in 1 .. 3: write ('low') else write ('high') end case"), "high");
    // Every link of a longer chain of text tests, and its else.
    for (const auto& [Text, Written] : {std::pair{"x", "1"}, std::pair{"y", "2"}, std::pair{"z", "3"}, std::pair{"w", "-"}})
        EXPECT_EQ(Run(("var S: string; S := '" + std::string(Text) +
                       "'; case S is in 'x': write ('1') in 'y': write ('2') in 'z': write ('3') else write ('-') "
                       "end case")
                          .c_str()),
                  Written)
            << Text;
}

TEST_F(ControlFlowCode, CaseValuesMustMeetTheSelector)
{
    // A list cannot be a selector at all, so the error points at the selector, column 6. The
    // remaining cases point into the value that does not fit.
    ExpectError("case Numbers is in 1: end case", 57, 1, 6);
    ExpectError("case Length is\n  in 1: end case", 24, 2, 6);
    // A text literal is reported at its closing quote: 'one' runs from column 14 to 18.
    ExpectError("case N is in 'one': end case", 47, 1, 18);
    ExpectError("case N is in 1 .. 'x': end case", 47, 1, 21);
    // For a range open below, the place is that of its dots, column 14, and not that of the number
    // after them.
    ExpectError("case N is in ..2 \"m\": end case", 24, 1, 14);
}

TEST_F(ControlFlowCode, ReturnLeavesTheRoutineFromInsideLoops)
{
    // With Limit 10 the first pass of the for loop raises N through 1, 2 and 3 to 4, where 16 >
    // 10, and the return leaves both loops at once. With Limit 0 the for loop makes no pass and
    // the last statement returns -1.
    DeclareRoutine("FirstSquareAbove", {{"Limit", IntegerTAMType}}, IntegerTAMType,
                   "for I := 1 to Limit do\n"
                   "  N := I;\n"
                   "  while True do\n"
                   "    if N * N > Limit return N end if;\n"
                   "    N := N + 1\n"
                   "  end while\n"
                   "end for;\n"
                   "return -1");
    EXPECT_EQ(Run("write (FirstSquareAbove (10), ' ', FirstSquareAbove (0))"), "4 -1");
    // The until condition never holds, so only the return ends the loop. N must start below Limit,
    // or the two never become equal.
    DeclareRoutine("CountTo", {{"Limit", IntegerTAMType}}, VoidTAMType,
                   "repeat N := N + 1; if N = Limit return end if until False");
    EXPECT_EQ(Run("N := 0; CountTo (3); write (N)"), "3");
    // A fragment can return as well: the rest of it is skipped, so 'b' is not written.
    EXPECT_EQ(Run("write ('a'); if True return end if; write ('b')"), "a");
    DeclareRoutine("Half", {{"X", IntegerTAMType}}, FloatTAMType, "return X / 2");
    EXPECT_EQ(Run("write (Half (3))"), "1.5");
}

TEST_F(ControlFlowCode, TheFinalReturnOfABodyNeedsNoUnwinding)
{
    EXPECT_EQ(CodeShape(Compile("return").GetHead()).find("Throw Return"), std::string::npos);
    // Empty statements around the return do not stop it from counting as the last one.
    EXPECT_EQ(CodeShape(Compile("write (1);;; return;").GetHead()).find("Throw Return"), std::string::npos);
    // A return nested in an if is not the body's final statement, even when the if is, so it still
    // needs the throw.
    EXPECT_NE(CodeShape(Compile("if True return end if").GetHead()).find("Throw Return"), std::string::npos);
}

TEST_F(ControlFlowCode, ReturningTheUndefinedValueMakesTheCallUndefined)
{
    // Declaring the routine must succeed, as this line stands outside the expectation; the
    // exception comes only from using the result.
    DeclareRoutine("Unknown", {}, IntegerTAMType, "return ?");
    EXPECT_THROW(Run("N := Unknown"), TAMUndefinedValueCompilerErrorException);
}

TEST_F(ControlFlowCode, ReturnMustFitTheRoutine)
{
    // A fragment has no result to return, so any value is refused, the undefined one included.
    ExpectError("return 5", 59, 1, 1);
    ExpectError("return ?", 59, 1, 1);
    // The reverse case: a function's return without a value. The position is counted within the
    // routine's body text.
    const RaisedError WithoutValue =
        ErrorRaisedBy([&] { DeclareRoutine("F", {}, IntegerTAMType, "N := 1;\n  return"); });
    EXPECT_EQ(WithoutValue.Code, 60);
    EXPECT_EQ(WithoutValue.Line, 2);
    EXPECT_EQ(WithoutValue.Column, 3);
    EXPECT_EQ(ErrorRaisedBy([&] { DeclareRoutine("G", {}, IntegerTAMType, "return 'x'"); }).Code, 47);

    // Outside any routine.
    YaccParser Parser("return");
    std::unique_ptr<ASTNode> Statement(Parser.Parse(YaccParser::pgStatement));
    TAMCompileContext Context(nullptr, Parser.GetSource());
    // Parsing accepts the lone return; the error is raised only when code is generated in a
    // context without a declaration.
    EXPECT_EQ(ErrorRaisedBy([&] { Statement->GenerateCode(Context); }).Code, 58);
}
}
