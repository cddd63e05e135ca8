// The parser: small sources of every goal and the trees they give, the syntax errors with their numbers and
// positions, the stack limit, source spans and the grammar's rewriting of calls and assignments.
#include "language/compiler/TAM_DeclarationASTNodes.h"
#include "language/compiler/TAM_ExpressionASTNodes.h"
#include "language/compiler/TAM_StatementASTNodes.h"
#include "tests/language/compiler/TAM_YACTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// One row of the table of accepted sources. The members are plain pointers to string literals,
// which live as long as the program, so rows can be copied into the test parameters without owning
// anything.
struct TreeCase
{
    // The goal the parse starts from, which changes what the same text gives: an empty source is
    // Block(NoOp) as a language unit but a bare NoOp as a program list.
    int Goal;
    // A unit expression carries its own escaped quotes, because they belong to the grammar: "m" in
    // quotes parses, while a bare m raises error 30.
    const char* Source;
    // The tree as TreeText prints it: a node's name, then its children in parentheses in child
    // order, with null for an absent child. Integer constants are marked # and real ones ~. Lists
    // nest to the left, so the arguments 1, 'a', 2.5 read ,(,(#1, 'a'), ~2.5). The child order
    // shown here is what the GetChild calls in the later tests index by.
    const char* Tree;
};

// Some rules the rows fix. Comparisons bind more loosely than "or", so A = B or C is =(A, Or(B,
// C)). A prefix minus binds tighter than "^", so -A ^ 2 is ^(Negate(A), #2), and a prefix plus
// leaves no node. "^" groups to the right and "-" to the left. A ";" after the last statement adds
// an empty one: x := 1 is Block(Assign(x, #1)), while x := 1; is Block(;(Assign(x, #1), NoOp)). In
// a unit, names side by side bind tighter than "/", so m / s kg divides by the product of s and
// kg.
const TreeCase TreeCases[] = {
    // Expressions: precedence and associativity.
    {YaccParser::pgExpression, "A + B * C ^ D", "+(A, *(B, ^(C, D)))"},
    {YaccParser::pgExpression, "not A = B", "=(Not(A), B)"},
    {YaccParser::pgExpression, "-A ^ 2", "^(Negate(A), #2)"},
    {YaccParser::pgExpression, "A ^ -B", "^(A, Negate(B))"},
    {YaccParser::pgExpression, "-A.B", "Negate(.(A, CallProc(B, null)))"},
    {YaccParser::pgExpression, "A or B and C", "Or(A, And(B, C))"},
    {YaccParser::pgExpression, "A = B or C", "=(A, Or(B, C))"},
    {YaccParser::pgExpression, "A < B < C", "<(<(A, B), C)"},
    {YaccParser::pgExpression, "2 ^ 3 ^ 2", "^(#2, ^(#3, #2))"},
    {YaccParser::pgExpression, "A - B - C", "-(-(A, B), C)"},
    {YaccParser::pgExpression, "A div B mod C <> +D", "<>(mod(div(A, B), C), D)"},
    {YaccParser::pgExpression, "(A + B) * C", "*(+(A, B), C)"},
    {YaccParser::pgExpression, "A.B.C(1).D", ".(.(.(A, CallProc(B, null)), CallProc(C, #1)), CallProc(D, null))"},
    {YaccParser::pgExpression, "f(1, 'a', 2.5)", "CallProc(f, ,(,(#1, 'a'), ~2.5))"},
    {YaccParser::pgExpression, "new Dog", "New(Dog)"},
    {YaccParser::pgExpression, "A typeof Pump", "Typeof(A, Pump)"},
    {YaccParser::pgExpression, "cast (Dog, A)", "Cast(Dog, A)"},
    {YaccParser::pgExpression, "min (1, 2, X)", "Min(,(,(#1, #2), X))"},
    {YaccParser::pgExpression, "tostring (F, 2)", "To String(,(F, #2))"},
    {YaccParser::pgExpression, "sqrt (abs (X)) + round (Y)", "+(Sqrt(Abs(X)), Round(Y))"},
    {YaccParser::pgExpression, "time ('12:30') < date (S)", "<(Time('12:30'), Date(S))"},
    {YaccParser::pgExpression, "isdefined (X) and true or false", "Or(And(Is Defined(X), True), False)"},
    {YaccParser::pgExpression, "evaluateifpossible (copyinstance (linkinstance (A)))",
     "Evaluate If Possible(Copy instance(Link instance(A)))"},
    // Unit operators attach to the operand before them, after its prefix operators.
    {YaccParser::pgExpression, "3.0 \"m/s\"", "Unit Op(~3, Unit Div(Unit Name m, Unit Name s))"},
    {YaccParser::pgExpression, "X + Y \"m\"", "+(X, Unit Op(Y, Unit Name m))"},
    {YaccParser::pgExpression, "-X \"m\"", "Unit Op(Negate(X), Unit Name m)"},
    {YaccParser::pgExpression, "A.B \"m\"", "Unit Op(.(A, CallProc(B, null)), Unit Name m)"},
    {YaccParser::pgExpression, "A ^ B \"m\"", "^(A, Unit Op(B, Unit Name m))"},
    {YaccParser::pgExpression, "tofloat (L, \"km/hr\")", "ToFloat(L, Unit Op(null, Unit Div(Unit Name km, Unit Name hr)))"},
    {YaccParser::pgExpression, "tofloat (L, \"\")", "ToFloat(L, Unit Op(null, null))"},

    // Statements and blocks.
    {YaccParser::pgLanguageUnit, "x := 1", "Block(Assign(x, #1))"},
    {YaccParser::pgLanguageUnit, "x := 1;", "Block(;(Assign(x, #1), NoOp))"},
    {YaccParser::pgLanguageUnit, "", "Block(NoOp)"},
    {YaccParser::pgLanguageUnit, "X := Foo; Foo; Foo (1, 2)",
     "Block(;(;(Assign(X, Foo), CallProc(Foo, null)), CallProc(Foo, ,(#1, #2))))"},
    {YaccParser::pgLanguageUnit, "A.B.C; A.B := 2",
     "Block(;(.(.(A, CallProc(B, null)), CallProc(C, null)), Assign(.(A, CallProc(B, null)), #2)))"},
    {YaccParser::pgLanguageUnit, "writeln; writeln ('a'); write ('x = ', X: 8, Y: 'F10.3')",
     "Block(;(;(Writeln(null), Writeln('a')), Write(,(,('x = ', Format = '8'(X)), Format = 'F10.3'(Y)))))"},
    {YaccParser::pgLanguageUnit, "case X is in 1, 3 .. 5, 7 .. : A; in .. 0 : B; else C; end case",
     "Block(Case(X, ;(Case Selection(,(,(Case Choice(#1), Case Range(#3, #5)), Case Range(#7, null)), "
     "Block(;(CallProc(A, null), NoOp))), Case Selection(Case Range(null, #0), Block(;(CallProc(B, null), NoOp)))), "
     "Block(;(CallProc(C, null), NoOp))))"},
    {YaccParser::pgLanguageUnit, "if A B; elseif C D; else E; end if",
     "Block(If(A, Block(;(CallProc(B, null), NoOp)), If(C, Block(;(CallProc(D, null), NoOp)), "
     "Block(;(CallProc(E, null), NoOp)))))"},
    {YaccParser::pgLanguageUnit, "if A end if", "Block(If(A, Block(NoOp), null))"},
    {YaccParser::pgLanguageUnit, "while X > 0 do X := X - 1 end while",
     "Block(While(>(X, #0), Block(Assign(X, -(X, #1)))))"},
    {YaccParser::pgLanguageUnit, "repeat X := 1 until X", "Block(Repeat(Block(Assign(X, #1)), X))"},
    {YaccParser::pgLanguageUnit, "for I := 10 downto 1 do end for", "Block(For(I, #10, Downto, #1, Block(NoOp)))"},
    {YaccParser::pgLanguageUnit, "foreach P in L suchthat P > 0 do end foreach; foreach P in L do end foreach",
     "Block(;(ForEach(P, L, >(P, #0), Block(NoOp)), ForEach(P, L, null, Block(NoOp))))"},
    {YaccParser::pgLanguageUnit, "try X := 1 catch (Exception E) Y := 2 end try; try catch (Exception) end try",
     "Block(;(Try(Block(Assign(X, #1)), Exception, E, Block(Assign(Y, #2))), "
     "Try(Block(NoOp), Exception, null, Block(NoOp))))"},
    {YaccParser::pgLanguageUnit, "throw E; begin X := 1 end",
     "Block(;(Throw(E), Begin(Block(Assign(X, #1)))))"},
    {YaccParser::pgLanguageUnit, "return; return ?; return X + 1",
     "Block(;(;(Return(null), Return(Throw undefined expection)), Return(+(X, #1))))"},
    {YaccParser::pgLanguageUnit, "SetSlot (Total, ?); SetSlot (Total, 3); ClearSlot (Total); ResetSlot (Total)",
     "Block(;(;(;(SetSlot(Total, Throw undefined expection), SetSlot(Total, #3)), ClearSlot(Total)), "
     "ResetSlot(Total)))"},
    {YaccParser::pgLanguageUnit, "var X: integer; const C = 1; type T = string; MemberOption <Source, External>",
     "Block(;(;(;(Local Var(X, Integer), Const(C, #1)), Type(T, String)), MemberOption(Source, External)))"},
    {YaccParser::pgLanguageUnit, "procedure Local; end procedure; function F: boolean; return true; end function",
     "Block(;(Procedure(Local, null, null, Block(NoOp)), Procedure(F, null, Boolean, Block(;(Return(True), NoOp)))))"},
    {YaccParser::pgStatement, "X := 1", "Assign(X, #1)"},

    // Declarations.
    {YaccParser::pgDeclaration, "procedure P (A, B: integer; C: string); x := 1; end procedure;",
     "Procedure(P, ;(Formal Param(,(A, B), Integer), Formal Param(C, String)), null, Block(;(Assign(x, #1), NoOp)))"},
    {YaccParser::pgDeclaration, "function CaseInsensitiveEqual (S1: string; S2: string): boolean; "
                                "S1.ToLowerCase; return (S1 = S2); end function CaseInsensitiveEqual;",
     "Procedure(CaseInsensitiveEqual, ;(Formal Param(S1, String), Formal Param(S2, String)), Boolean, "
     "Block(;(;(.(S1, CallProc(ToLowerCase, null)), Return(=(S1, S2))), NoOp)))"},
    {YaccParser::pgDeclaration, "slot Exception.Name: string; MemberOption <Source, External>; "
                                "return 'No name available'; end slot Exception.Name;",
     "Procedure(.(Exception, Name), null, String, Block(;(;(MemberOption(Source, External), "
     "Return('No name available')), NoOp)))"},
    {YaccParser::pgDeclaration, "procedure Dog.Bark; end procedure;",
     "Procedure(.(Dog, Bark), null, null, Block(NoOp))"},
    {YaccParser::pgDeclaration, "action Go; end action Go;", "Action(Go, Block(NoOp))"},
    {YaccParser::pgDeclaration, "var X: float \"m\";", "Var(X, Unit Op(Float, Unit Name m))"},
    {YaccParser::pgDeclaration, "var L: list of list of integer;", "Var(L, List(List(Integer)))"},
    {YaccParser::pgDeclaration, "const LF = GetCharFromASCII (10);", "Const(LF, CallProc(GetCharFromASCII, #10))"},
    {YaccParser::pgDeclaration, "type UserLevelType = OneOf ('NoviceUserLevel', 'ExpertUserLevel');",
     "Type(UserLevelType, OneOf(,('NoviceUserLevel', 'ExpertUserLevel')))"},
    {YaccParser::pgDeclaration, "type D = date;", "Type(D, Date(null))"},
    {YaccParser::pgDeclaration, "class C; end class;", "Class(C, null, NoOp)"},
    {YaccParser::pgDeclaration, "class UndefinedValueException (Exception); "
                                "ClassOption <Label, 'Undefined Value Exception'>; end class UndefinedValueException;",
     "Class(UndefinedValueException, Exception, ;(ClassOption(Label, 'Undefined Value Exception'), NoOp))"},
    {YaccParser::pgDeclaration, "class Dog (Animal); ;slot Age: integer; function Speak (Loud: boolean): string; "
                                "procedure Run end class Dog;",
     "Class(Dog, Animal, ;(;(;(NoOp, Class Member(Age, null, Integer)), Class Member(Speak, Formal Param(Loud, "
     "Boolean), String)), Class Member(Run, null, null)))"},

    // The program list.
    {YaccParser::pgProgramList, "", "NoOp"},
    {YaccParser::pgProgramList, "program Demo; uses 'units.gam'; uses 'reports.gam';",
     ";(;(;(Program(Demo), Uses('units.gam')), Uses('reports.gam')), NoOp)"},

    // Units.
    {YaccParser::pgUnitExpression, "\"kg m / s^2\"",
     "Unit Op(null, Unit Div(Unit Mult(Unit Name kg, Unit Name m), Unit Power(Unit Name s, #2)))"},
    {YaccParser::pgUnitExpression, "\"sq m^2\"", "Unit Op(null, Unit Power(Unit Square(Unit Name m), #2))"},
    {YaccParser::pgUnitExpression, "\"m / s kg\"", "Unit Op(null, Unit Div(Unit Name m, Unit Mult(Unit Name s, Unit Name kg)))"},
    {YaccParser::pgUnitExpression, "\"m / s / s\"", "Unit Op(null, Unit Div(Unit Div(Unit Name m, Unit Name s), Unit Name s))"},
    {YaccParser::pgUnitExpression, "\"cubic foot/min\"",
     "Unit Op(null, Unit Div(Unit Cube(Unit Name foot), Unit Name min))"},
    {YaccParser::pgUnitExpression, "\"(m) PER square (s)\"",
     "Unit Op(null, Unit Mult(Unit Name m, Unit Square(Unit Name s)))"},
    {YaccParser::pgUnitExpression, "\"s^-1\"", "Unit Op(null, Unit Power(Unit Name s, #-1))"},
    {YaccParser::pgUnitsDatabase,
     "BaseUnits 'meter' measures 'length', 'gram' measures 'mass';\n"
     "UnitPrefixes 'k' = 1.0e3, 'm' = 1e-3;\n"
     "Conversion 1.0 'foot' = 0.3048 \"meter\";\n"
     "Synonyms for 'foot' = 'ft', 'feet';\n"
     "Conversion 1.0 'none' = 1.0 \"\";",
     "UnitDatabase(,(Measures('meter', 'length'), Measures('gram', 'mass')), ,(Unit Prefix('k', ~1000), "
     "Unit Prefix('m', ~0.001)), ;(;(;(Conversion(~1, 'foot', ~0.3048, Unit Op(null, Unit Name meter)), "
     "Synonyms('foot', ,('ft', 'feet'))), Conversion(~1, 'none', ~1, Unit Op(null, null))), NoOp))"},
    {YaccParser::pgUnitTest, "3 \"ft\" to \"m\"", "UnitTest(#3, Unit Op(null, Unit Name ft), Unit Op(null, Unit Name m))"},
};

// Holds no state of its own; it only ties the parameter type to the test body below, which reads
// its row through GetParam.
class TreeShapes : public ::testing::TestWithParam<TreeCase>
{
};

// The source is parsed twice, once for its error and once for its tree. The ASSERT ends the case
// when the first parse fails, so the second one runs only on a source already known to parse, and
// a failure shows the parser's message and position instead of a tree mismatch.
TEST_P(TreeShapes, ParseToTheExpectedTree)
{
    const TreeCase& Case = GetParam();
    const ParseError Error = ErrorOfParse(Case.Goal, Case.Source);
    ASSERT_EQ(Error.Code, 0) << Case.Source << ": " << Error.Message << " at " << Error.Line << ":" << Error.Column;
    // The owner ParseText returns is a temporary that lives to the end of the whole expression, so
    // the tree is still there while TreeText walks it.
    EXPECT_EQ(TreeText(ParseText(Case.Goal, Case.Source).get()), Case.Tree) << Case.Source;
}

// With no name generator given, GoogleTest names the cases by their index in the table, from 0. A
// row put in the middle therefore renumbers the ones after it, and the source printed on failure
// is the surer way to find a row.
INSTANTIATE_TEST_SUITE_P(Goals, TreeShapes, ::testing::ValuesIn(TreeCases));

// One row of the table of refused sources: the error number, the position and, for some numbers, a
// piece of the message that must all match.
struct ErrorCase
{
    int Goal;
    const char* Source;
    // Never 0 in this table, since 0 is what ErrorOfParse gives for a source that parses. A row
    // whose source becomes valid therefore fails on this number.
    long Code;
    long Line;
    // Lines and columns count from 1. When the source ends too early the column is one past its
    // last character: const A = 1 has 11 characters and is refused at column 12.
    long Column;
    // The rows for error 27 each give one, because that number is shared by many missing words and
    // symbols ("until", "do", "is", "=") and would not by itself show which one the parser wanted.
    const char* Argument;   // text the error's message must hold, or null
};

// The same mistake can have different numbers, depending on the construct around it. Two
// statements without a ";" between them give 17 in a procedure or a case branch, 27 asking for
// "until" in a repeat, and 6 at the top of a language unit. The position is that of the token that
// could not follow: in procedure P; end; it is the ";" at column 17, where the word after "end"
// should stand. In the units database the factors must be real constants, so 1.0 is accepted and
// 1000 raises 29.
const ErrorCase ErrorCases[] = {
    // A missing ";" between statements is reported by what encloses the list.
    {YaccParser::pgDeclaration, "procedure P;\n x := 1\n y := 2\nend procedure;", 17, 3, 2, nullptr},
    {YaccParser::pgLanguageUnit, "repeat x := 1 y := 2 until x", 27, 1, 15, "until"},
    {YaccParser::pgLanguageUnit, "x := 1 y := 2", 6, 1, 8, nullptr},
    {YaccParser::pgLanguageUnit, "case X is in 1: A := 1 B := 2 end case", 17, 1, 24, nullptr},
    {YaccParser::pgDeclaration, "procedure P\n x := 1; end procedure;", 14, 2, 2, nullptr},
    {YaccParser::pgDeclaration, "procedure P; end function;", 27, 1, 18, "procedure"},
    {YaccParser::pgDeclaration, "procedure P; end;", 27, 1, 17, "procedure"},
    {YaccParser::pgDeclaration, "action A; end slot;", 27, 1, 15, "action"},
    {YaccParser::pgLanguageUnit, "for I = 1 to 2 do end for", 27, 1, 7, "assign"},
    {YaccParser::pgLanguageUnit, "for I := 1 upto 2 do end for", 27, 1, 12, "'to' or 'downto'"},
    {YaccParser::pgLanguageUnit, "for 3 := 1 to 2 do end for", 18, 1, 5, nullptr},
    {YaccParser::pgLanguageUnit, "while X X := 1 end while", 27, 1, 9, "do"},
    {YaccParser::pgLanguageUnit, "while X do end for", 27, 1, 16, "while"},
    {YaccParser::pgLanguageUnit, "if X end while", 27, 1, 10, "if"},
    {YaccParser::pgLanguageUnit, "case X in 1: end case", 27, 1, 8, "is"},
    {YaccParser::pgLanguageUnit, "case X is 1: end case", 27, 1, 11, "in"},
    {YaccParser::pgLanguageUnit, "case X is in 1 3: end case", 46, 1, 16, nullptr},
    {YaccParser::pgLanguageUnit, "try X := 1 end try", 27, 1, 12, "catch"},
    {YaccParser::pgLanguageUnit, "try catch Exception end try", 10, 1, 11, nullptr},
    {YaccParser::pgLanguageUnit, "foreach X of L do end foreach", 27, 1, 11, "in"},
    {YaccParser::pgLanguageUnit, "x := a + ;", 8, 1, 10, nullptr},
    {YaccParser::pgLanguageUnit, "f (1, 2;", 11, 1, 8, nullptr},
    {YaccParser::pgLanguageUnit, "writeln ()", 8, 1, 10, nullptr},
    {YaccParser::pgLanguageUnit, "write 'a'", 10, 1, 9, nullptr},
    {YaccParser::pgLanguageUnit, "write ('a': X)", 133, 1, 13, nullptr},
    {YaccParser::pgLanguageUnit, "if end if", 8, 1, 4, nullptr},
    {YaccParser::pgLanguageUnit, "begin x := 1", 17, 1, 13, nullptr},
    {YaccParser::pgLanguageUnit, "SetSlot (Total 3)", 46, 1, 16, nullptr},
    {YaccParser::pgLanguageUnit, "MemberOption Source, External>", 27, 1, 14, "<"},
    {YaccParser::pgLanguageUnit, "MemberOption <Source, External", 27, 1, 31, ">"},
    {YaccParser::pgLanguageUnit, "x := #", 7, 1, 6, nullptr},
    {YaccParser::pgExpression, "tofloat (X)", 46, 1, 11, nullptr},
    {YaccParser::pgExpression, "tofloat (X, m)", 30, 1, 13, nullptr},
    {YaccParser::pgExpression, "A typeof 3", 18, 1, 10, nullptr},
    {YaccParser::pgExpression, "f ()", 8, 1, 4, nullptr},
    {YaccParser::pgExpression, "cast (Dog A)", 46, 1, 11, nullptr},
    {YaccParser::pgExpression, "abs 3", 10, 1, 5, nullptr},
    {YaccParser::pgExpression, "(A + B", 11, 1, 7, nullptr},
    {YaccParser::pgExpression, "3 \"m", 30, 1, 5, nullptr},
    {YaccParser::pgExpression, "3 \"m^x\"", 32, 1, 6, nullptr},
    {YaccParser::pgExpression, "3 \"(m\"", 11, 1, 6, nullptr},
    {YaccParser::pgExpression, "new 3", 18, 1, 5, nullptr},
    // Declarations. A string constant's position is that of its closing quote.
    {YaccParser::pgDeclaration, "const A = 1;\nconst B = 2;", 6, 2, 1, nullptr},
    {YaccParser::pgDeclaration, "const A = 1", 14, 1, 12, nullptr},
    {YaccParser::pgDeclaration, "procedure P; end procedure Other;", 69, 1, 28, nullptr},
    {YaccParser::pgDeclaration, "slot Exception.Name: string; end slot Name;", 69, 1, 39, nullptr},
    {YaccParser::pgDeclaration, "slot Exception.Name: string; end slot Dog.Name;", 69, 1, 39, nullptr},
    {YaccParser::pgDeclaration, "function F integer; end function;", 42, 1, 12, nullptr},
    {YaccParser::pgDeclaration, "type T = list integer;", 27, 1, 15, "of"},
    {YaccParser::pgDeclaration, "const C := 3;", 27, 1, 9, "="},
    {YaccParser::pgDeclaration, "type T = oneof 'a';", 10, 1, 18, nullptr},
    {YaccParser::pgDeclaration, "type T = oneof ('a' 'b');", 46, 1, 23, nullptr},
    {YaccParser::pgDeclaration, "type T = oneof ('a', b);", 19, 1, 22, nullptr},
    {YaccParser::pgDeclaration, "class C; slot A: integer\n slot B: integer; end class;", 14, 2, 2, nullptr},
    {YaccParser::pgDeclaration, "class C end class;", 14, 1, 9, nullptr},
    {YaccParser::pgDeclaration, "class C (3); end class;", 66, 1, 10, nullptr},
    {YaccParser::pgDeclaration, "class C; end slot;", 27, 1, 14, "class"},
    {YaccParser::pgDeclaration, "class C; ClassOption <Order 3>; end class;", 46, 1, 29, nullptr},
    {YaccParser::pgDeclaration, "procedure P (A: integer\n B: integer); end procedure;", 14, 2, 2, nullptr},
    {YaccParser::pgDeclaration, "procedure P (A: integer; 3: integer); end procedure;", 18, 1, 26, nullptr},
    {YaccParser::pgDeclaration, "x := 1;", 5, 1, 1, nullptr},
    // The program list.
    {YaccParser::pgProgramList, "uses a;", 19, 1, 6, nullptr},
    {YaccParser::pgProgramList, "program A\nuses 'x'", 6, 2, 1, nullptr},
    {YaccParser::pgProgramList, "program 'A'", 18, 1, 11, nullptr},
    // The units database.
    {YaccParser::pgUnitsDatabase, "'m' measures 'l';", 27, 1, 3, "BaseUnits"},
    {YaccParser::pgUnitsDatabase, "BaseUnits 'm' 'l';", 27, 1, 17, "measures"},
    {YaccParser::pgUnitsDatabase, "BaseUnits 'm' measures 'l' UnitPrefixes", 14, 1, 28, nullptr},
    {YaccParser::pgUnitsDatabase, "BaseUnits 'm' measures 'l'; 'k' = 1.0;", 27, 1, 31, "UnitPrefixes"},
    {YaccParser::pgUnitsDatabase, "BaseUnits 'm' measures 'l'; UnitPrefixes 'k' 1.0;", 27, 1, 46, "="},
    {YaccParser::pgUnitsDatabase, "BaseUnits 'm' measures 'l'; UnitPrefixes 'k' = 1000;", 29, 1, 48, nullptr},
    {YaccParser::pgUnitsDatabase,
     "BaseUnits 'm' measures 'l'; UnitPrefixes 'k' = 1.0; Conversion 12 'inch' = 1.0 \"m\"", 29, 1, 64, nullptr},
    {YaccParser::pgUnitsDatabase, "BaseUnits 'm' measures 'l'; UnitPrefixes 'k' = 1.0; Synonyms 'm' = 'a'", 27, 1,
     64, "for"},
    {YaccParser::pgUnitsDatabase, "BaseUnits 'm' measures 'l'; UnitPrefixes 'k' = 1.0; Synonyms for 'm' = 'a' 'b'",
     6, 1, 78, nullptr},
    {YaccParser::pgUnitsDatabase, "BaseUnits 'm' measures 'l'; UnitPrefixes 'k' = 1.0; Conversion 1.0 'x' = 1.0 m",
     30, 1, 78, nullptr},
    {YaccParser::pgUnitExpression, "m", 30, 1, 1, nullptr},
    {YaccParser::pgUnitTest, "x \"m\" to \"ft\"", 36, 1, 1, nullptr},
};

// A separate fixture from TreeShapes because a parameterized fixture has a single parameter type,
// and these rows are of another type.
class SyntaxErrors : public ::testing::TestWithParam<ErrorCase>
{
};

// The checks are EXPECTs, so a row that goes wrong reports its number, line and column together
// instead of stopping at the first difference.
TEST_P(SyntaxErrors, RaiseTheirNumberAtTheOffendingToken)
{
    const ErrorCase& Case = GetParam();
    const ParseError Error = ErrorOfParse(Case.Goal, Case.Source);
    EXPECT_EQ(Error.Code, Case.Code) << Case.Source;
    EXPECT_EQ(Error.Line, Case.Line) << Case.Source;
    EXPECT_EQ(Error.Column, Case.Column) << Case.Source;
    // The null test has to come first: searching a std::string for a null pointer is undefined
    // behaviour.
    if (Case.Argument != nullptr)
    {
        // Only a part of the message is looked for, so the wording around the expected word can
        // change without touching the table.
        EXPECT_NE(Error.Message.find(Case.Argument), std::string::npos) << Error.Message;
    }
}

INSTANTIATE_TEST_SUITE_P(Goals, SyntaxErrors, ::testing::ValuesIn(ErrorCases));

// ---- The stack limit ------------------------------------------------------------------------------------------

std::string Repeated(const std::string& Text, int Count)
{
    // Starting from an empty string means a Count of 0 or less gives an empty result; "(" with a
    // Count of 3 gives "(((".
    std::string Result;
    for (int i = 0; i < Count; ++i)
        Result += Text;
    return Result;
}

// Tries the limit from both sides with two shapes of nesting, so a grammar change that makes
// either shape cost more or fewer states shows up here. With 200 states, 193 parentheses leave
// seven for the rest of the declaration. When the grammar changes, the counts and the column below
// have to be worked out again.
TEST(ParserStack, HoldsTwoHundredStates)
{
    // Each parenthesis takes one state: 193 fit around a constant in a const declaration, 194 do not.
    const std::string Fits = "const C = " + Repeated("(", 193) + "1" + Repeated(")", 193) + ";";
    EXPECT_EQ(ErrorOfParse(YaccParser::pgDeclaration, Fits.c_str()).Code, 0);
    const std::string TooDeep = "const C = " + Repeated("(", 194) + "1" + Repeated(")", 194) + ";";
    const ParseError Error = ErrorOfParse(YaccParser::pgDeclaration, TooDeep.c_str());
    EXPECT_EQ(Error.Code, 4);
    // "const C = " fills columns 1 to 10, the 194 opening parentheses columns 11 to 204 and the
    // constant column 205. The opening parentheses and the constant were thus all taken, and the
    // stack ran out only at the token after them.
    EXPECT_EQ(Error.Column, 206);   // at the ")" after the constant

    // Chained elseif branches nest to the right, three states each.
    auto Chain = [](int Count) {
        // One "end if" closes the whole chain, because an elseif is the else part of the branch
        // before it. Chain(2) gives "procedure P; if A elseif A elseif A end if; end procedure;",
        // whose branches have empty bodies.
        return "procedure P; if A " + Repeated("elseif A ", Count) + "end if; end procedure;";
    };
    // At three states a branch, 63 branches take 189 of the 200 and 64 take 192, so it is the few
    // states needed by the procedure and the first "if" that tip the second source over.
    EXPECT_EQ(ErrorOfParse(YaccParser::pgDeclaration, Chain(63).c_str()).Code, 0);
    EXPECT_EQ(ErrorOfParse(YaccParser::pgDeclaration, Chain(64).c_str()).Code, 4);
}

// ---- What the grammar sets on the nodes -----------------------------------------------------------------------

TEST(ParserNodes, CallsAndAssignmentsGetTheirAccessModesAndCallForms)
{
    // A.B.C; is a call of C on A.B: A is read as a value, B stays a call used as a value, C is the statement.
    auto Tree = ParseText(YaccParser::pgStatement, "A.B.C");
    // The statement goal gives the statement itself, without the Block a language unit puts around
    // it, so the root is already the outer period node. The tree is .(.(A, CallProc(B, null)),
    // CallProc(C, null)), and the two pointer casts are asserted before anything is read through
    // them.
    auto* Outer = dynamic_cast<PeriodASTNode*>(Tree.get());
    ASSERT_NE(Outer, nullptr);
    auto* Inner = dynamic_cast<PeriodASTNode*>(Outer->GetChild(0));
    ASSERT_NE(Inner, nullptr);
    EXPECT_EQ(Inner->GetChild(0)->GetAccessMode(), amRValue);
    // 1 marks a call whose result is used, 0 a call standing as a statement. The casts to a
    // reference throw std::bad_cast when the node has another type, which GoogleTest reports as a
    // failure of this test.
    EXPECT_EQ(dynamic_cast<CallProcASTNode&>(*Inner->GetChild(1)).IsFunctionCall, 1);
    EXPECT_EQ(dynamic_cast<CallProcASTNode&>(*Outer->GetChild(1)).IsFunctionCall, 0);

    // Child 0 is the target and child 1 the value. The target is rewritten on the way: a bare name
    // used as a value is a call without arguments, CallProc(Foo, null), but as a target it is the
    // plain name X.
    auto Assignment = ParseText(YaccParser::pgStatement, "X := Foo");
    EXPECT_EQ(Assignment->GetChild(0)->GetAccessMode(), amLValue);
    EXPECT_EQ(Assignment->GetChild(1)->GetAccessMode(), amRValue);

    // Arguments make no difference to the form of the call: on its own as a statement it is still
    // marked 0.
    auto Call = ParseText(YaccParser::pgStatement, "Foo (1, 2)");
    EXPECT_EQ(dynamic_cast<CallProcASTNode&>(*Call).IsFunctionCall, 0);

    // An assignment to a call with arguments keeps the call as its target; compiling it refuses that.
    auto Odd = ParseText(YaccParser::pgStatement, "Foo (1) := 2");
    EXPECT_NE(dynamic_cast<CallProcASTNode*>(Odd->GetChild(0)), nullptr);
}

// The mark does not appear in the tree's text, so it has to be read from the nodes themselves.
TEST(ParserNodes, LocalDeclarationsAreMarkedLocal)
{
    auto Block = ParseText(YaccParser::pgLanguageUnit, "const C = 1; type T = integer");
    // The source has no ";" at its end, so the list holds the two declarations directly. A final
    // ";" would wrap them in one more list with a NoOp, and the casts below would meet the wrong
    // nodes.
    auto* List = Block->GetChild(0);
    EXPECT_TRUE(dynamic_cast<ConstASTNode&>(*List->GetChild(0)).IsLocal);
    EXPECT_TRUE(dynamic_cast<TypeASTNode&>(*List->GetChild(1)).IsLocal);

    // The same constant parsed as a declaration is not local: the mark comes from where the
    // declaration stands, not from its text.
    auto Global = ParseText(YaccParser::pgDeclaration, "const C = 1;");
    EXPECT_FALSE(dynamic_cast<ConstASTNode&>(*Global).IsLocal);
    // A slot body is built as a procedure node, like those of procedures and functions, so IsSlot
    // is what tells them apart.
    auto Slot = ParseText(YaccParser::pgDeclaration, "slot A.B: integer; end slot;");
    EXPECT_TRUE(dynamic_cast<ProcedureASTNode&>(*Slot).IsSlot);
    EXPECT_TRUE(dynamic_cast<ProcedureASTNode&>(*Slot).IsMemberDeclaration());
    auto Member = ParseText(YaccParser::pgDeclaration, "class C; slot A: integer; procedure P; function F: integer end class;");
    // Child 2 of a class is its member list, after the name and the parent. Three members nest as
    // ;(;(A, P), F), so the first is child 0 of child 0 and the last is child 1. With no ";"
    // before "end class" there is no closing NoOp.
    ASTNode* Members = Member->GetChild(2);
    // The category matters because the text hides it: slot A: integer and a function without
    // parameters both print as Class Member(name, null, Integer).
    EXPECT_EQ(dynamic_cast<ClassMemberASTNode&>(*Members->GetChild(0)->GetChild(0)).GetDecCategory(), decSlotMember);
    EXPECT_EQ(dynamic_cast<ClassMemberASTNode&>(*Members->GetChild(1)).GetDecCategory(), decFunctionMember);
}

TEST(ParserNodes, NodesCarryPositionsAndSpans)
{
    // The first line takes 34 characters with its line break, so the second starts at offset 34.
    // The whole text is 63 characters long.
    const char* Source = "function F (X: integer): integer;\n  return X * 2;\nend function;";
    YaccParser Parser(Source);
    std::unique_ptr<ASTNode> Tree(Parser.ParseDeclaration());
    // A node made in place of a keyword stands where the keyword stood; the declaration's span is that of the
    // whole production, the closing ";" included.
    EXPECT_EQ(Tree->GetLine(), 1);
    // Positions and spans count differently: lines and columns start at 1, while a span is a pair
    // of offsets from 0 whose end is one past the last character. The whole declaration therefore
    // runs from 0 to the length of the source.
    EXPECT_EQ(Tree->GetColumn(), 1);
    EXPECT_EQ(Tree->GetSourceStart(), 0);
    EXPECT_EQ(Tree->GetSourceEnd(), static_cast<int>(std::string(Source).size()));

    // Child 3 of the procedure node is its body block, whose child is the list ;(Return, NoOp),
    // since the body ends in ";". The first entry of that list is the return statement.
    ASTNode* Return = Tree->GetChild(3)->GetChild(0)->GetChild(0);
    EXPECT_EQ(TreeText(Return), "Return(*(X, #2))");
    EXPECT_EQ(Return->GetLine(), 2);
    EXPECT_EQ(Return->GetColumn(), 3);
    ASTNode* Product = Return->GetChild(0);
    // The span runs from offset 43 to 48. Indexing the literal directly works because it holds no
    // carriage returns; where the parser removes some, the offsets have to be applied to its
    // GetSource text.
    EXPECT_EQ(std::string(Source + Product->GetSourceStart(), Product->GetSourceEnd() - Product->GetSourceStart()),
              "X * 2");
    // The node's column and the start of its span differ for a binary operator: the span begins at
    // X in column 10.
    EXPECT_EQ(Product->GetColumn(), 12);   // the operator's own position
}

// Fixes a difference between two places a unit can stand: after a value its span takes in the
// closing quote, after a type it stops before it. Code that cuts the unit's text out of the source
// has to allow for both.
TEST(ParserNodes, AValueUnitsTextRunsToTheClosingQuote)
{
    const char* Source = "3 \"km\" + 1";
    YaccParser Parser(Source);
    std::unique_ptr<ASTNode> Sum(Parser.Parse(YaccParser::pgExpression));
    // The tree is +(Unit Op(#3, Unit Name km), #1), so this is the unit beneath the operator. Its
    // span is offsets 3 to 6, with the quote at offset 5.
    ASTNode* Unit = Sum->GetChild(0)->GetChild(1);
    EXPECT_EQ(std::string(Source + Unit->GetSourceStart(), Unit->GetSourceEnd() - Unit->GetSourceStart()), "km\"");

    YaccParser TypeParser("var V: float \"m / s\";");
    std::unique_ptr<ASTNode> Var(TypeParser.ParseDeclaration());
    // The type is Unit Op(Float, unit). The unit's span is offsets 14 to 19, and the closing quote
    // at 19 is left out.
    ASTNode* TypeUnit = Var->GetChild(1)->GetChild(1);
    // The offsets are applied here to the parser's own text, which is the one they hold for even
    // when carriage returns were removed.
    const HVString& Text = TypeParser.GetSource();
    EXPECT_EQ(std::string(Text.GetChars() + TypeUnit->GetSourceStart(),
                          TypeUnit->GetSourceEnd() - TypeUnit->GetSourceStart()),
              "m / s");
}

TEST(ParserNodes, PartsOfATreeOutliveTheTreeAndTheParser)
{
    std::unique_ptr<ASTNode> Sum;
    {
        YaccParser Parser("x := a + 1; y := 2");
        std::unique_ptr<ASTNode> Tree(Parser.ParseLanguageUnit());
        // GetChild gives a reference to the parent's own pointer, so this names the place in the
        // tree that holds a + 1: the block's list, its first assignment, and that assignment's
        // value.
        ASTNode*& Value = Tree->GetChild(0)->GetChild(0)->GetChild(1);
        Sum.reset(Value);
        // Clearing the parent's pointer completes the handover. Left in place, the same node would
        // belong to both Sum and the tree, and the tree's end would take it away from Sum.
        Value = nullptr;
        EXPECT_EQ(TreeText(Tree.get()), "Block(;(Assign(x, null), Assign(y, #2)))");
    }
    // A second parse makes new nodes after the first parser and the rest of its tree are gone. Had
    // their storage been given up while Sum still used it, these nodes could land on top of it and
    // spoil the text checked next.
    YaccParser Later("z := 3");
    std::unique_ptr<ASTNode> LaterTree(Later.ParseLanguageUnit());
    EXPECT_EQ(TreeText(Sum.get()), "+(a, #1)");
    EXPECT_EQ(TreeText(LaterTree.get()), "Block(Assign(z, #3))");
}

TEST(ParserNodes, ParsesOnTwoThreadsAndNestedParsesKeepTheirNodesApart)
{
    // While this thread makes nodes into an arena, a parse on another thread makes its own nodes elsewhere, and a
    // parse nested in this thread's takes the arena's place and gives it back.
    std::unique_ptr<ASTNode> Made;
    std::unique_ptr<ASTNode> Nested;
    std::unique_ptr<ASTNode> Other;
    {
        // The arena ends with this block, while the three trees are read after it, so nodes must
        // stay usable beyond the life of the arena they were made in.
        const ASTNodeArena Outer;
        // The parser is a temporary that is gone at the end of this statement; only the tree it
        // released to Nested remains.
        Nested.reset(YaccParser("x := 1").ParseLanguageUnit());
        // Joining at once makes this thread wait with its arena still open, and it also makes the
        // capture by reference and the later reading of Other free of races.
        std::thread([&] { Other.reset(YaccParser("y := 2").ParseLanguageUnit()); }).join();
        // Made only after both parses, so that it shows whether the outer arena is back in force
        // once the nested parse has finished.
        Made.reset(new NoOpASTNode);
    }
    EXPECT_EQ(TreeText(Nested.get()), "Block(Assign(x, #1))");
    EXPECT_EQ(TreeText(Other.get()), "Block(Assign(y, #2))");
    // The nested tree goes before Made is read. If Made had been placed among the nested parse's
    // nodes, its storage could go with them and the check below could fail.
    Nested.reset();
    EXPECT_EQ(TreeText(Made.get()), "NoOp");
}

// The removal knows nothing of tokens: it takes the carriage return of a line ending and also the
// one inside a string constant, so 'a\rb' becomes 'ab'.
TEST(ParserNodes, CarriageReturnsAreRemovedBeforeParsing)
{
    YaccParser Parser("x := 1;\r\ny := 'a\rb'");
    std::unique_ptr<ASTNode> Tree(Parser.ParseLanguageUnit());
    EXPECT_EQ(TreeText(Tree.get()), "Block(;(Assign(x, #1), Assign(y, 'ab')))");
    // GetSource gives the text after the removal, here 17 characters where the input had 19, so
    // offsets into the caller's original string would drift after the first carriage return.
    EXPECT_EQ(Parser.GetSource(), HVString("x := 1;\ny := 'ab'"));
}
}
