// Expressions compiled from text and run: every operator over the types the language gives it, with the result
// types and values, the conversions between them, the three-valued logic of evaluateifpossible, the names an
// expression reads, and the numbered errors at their positions.
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_FloatWithUnitsType.h"
#include "tests/language/compiler/TAM_CompileTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Runs tables of expression texts through the compiler and compares what comes out. SetUp gives
// each test a fresh set of globals, and the tables refer to them by name. ExpectValues evaluates
// each text and compares its result type and value, both as text; ExpectErrors expects a compile
// error and compares its number, column and part of its message. A few tests run whole statements
// instead, where the failure shows only when the value is computed or assigned.
struct ValueCase
{
    const char* Expression;
    // A type with units goes by its base unit in quotes: Length is declared in m, and its type
    // name is "meter" with the quotes included.
    const char* TypeName;
    // The text the language shows, not the source spelling: a whole Float has no decimals (F * 2
    // is 5), and the One Of value declared as Blue shows as blue.
    const char* Value;
};

struct ErrorCase
{
    const char* Expression;
    long Code;
    // Counts from 1 and points at the operator, or at the function name for calls such as abs: in
    // "Yes and 1" the word and starts at column 5.
    long Column;
    const char* Message;   // a part of the message, with its arguments; empty when not checked
};

// Globals of every kind of value, a One Of type and two lists, and a function whose value is undefined.
class ExpressionCode : public CompileTest
{
protected:
    void SetUp() override
    {
        CompileTest::SetUp();
        DeclareVariable("I", IntegerTAMType, "7");
        DeclareVariable("F", FloatTAMType, "2.5");
        DeclareVariable("S", StringTAMType, "ab");
        DeclareVariable("Yes", BooleanTAMType, "true");
        DeclareVariable("Length", FloatWithUnitsTAMType(HVString("m")), "2 \"m\"");
        DeclareVariable("Area", FloatWithUnitsTAMType(HVString("m^2")), "9 \"m^2\"");
        DeclareVariable("Day", DateTAMType, "1 March 2000");
        DeclareType("Colour", Colour);
        // Green is the middle value, with index 1 counted from zero, so pred and succ each have
        // one step to go and a second succ runs off the end.
        DeclareVariable("Shade", Colour, "green");
        DeclareVariable("Odd", ListTAMType(IntegerTAMType), "{1}{3}");
        // Has the same type as Odd, so comparing the two compiles and the result depends on the
        // lists themselves.
        DeclareVariable("Even", ListTAMType(IntegerTAMType), "{2}{4}");
        DeclareRoutine("Unknown", {}, BooleanTAMType, "return ?");
        DeclareRoutine("Twice", {{"X", IntegerTAMType}}, IntegerTAMType, "return 2 * X");
        // Returns no value, so naming it inside an expression is an error.
        DeclareRoutine("Show", {}, VoidTAMType, "write ('shown')");
    }

    void ExpectValues(const std::vector<ValueCase>& Cases)
    {
        // The checks are EXPECT, so one failing row does not hide the rows after it; the
        // expression is printed because the rows share one source line.
        for (const ValueCase& Case : Cases)
        {
            const Evaluation Result = Evaluate(Case.Expression);
            EXPECT_EQ(Result.TypeName, HVString(Case.TypeName)) << Case.Expression;
            EXPECT_EQ(Result.Value, HVString(Case.Value)) << Case.Expression;
        }
    }
    void ExpectErrors(const std::vector<ErrorCase>& Cases)
    {
        for (const ErrorCase& Case : Cases)
        {
            const RaisedError Error = ExpressionErrorOf(Case.Expression);
            // The line is fixed at 1, so table entries must stay on a single line of source text.
            ExpectErrorAt(Error, Case.Code, 1, Case.Column, Case.Expression);
            EXPECT_TRUE(Error.Title.Contains(Case.Message)) << Case.Expression << ": " << Error.Title.GetChars();
        }
    }

    // Built by a lambda called on the spot, because the values must be added before the object
    // becomes const. Members are initialised before SetUp runs, so the type is ready for
    // DeclareType. The order of the names sets the order that comparisons, pred and succ use.
    const OneOfTAMType Colour = [] {
        OneOfTAMType Type;
        for (const char* Name : {"Red", "Green", "Blue"})
            Type.AddOneOfValue(Name);
        return Type;
    }();
};

TEST_F(ExpressionCode, IntegersAndFloats)
{
    // Division with / gives a Float even for two Integers, and so do ^ and sqr, while abs and the
    // minus sign keep the operand's type. Halves tell the rounding functions apart: for -2.5,
    // trunc gives -2 and floor gives -3. The argument of round is 2.6, so the row does not depend
    // on how a tie is rounded.
    ExpectValues({
        {"I + 2", "Integer", "9"},
        {"I - 9", "Integer", "-2"},
        {"6 * I", "Integer", "42"},
        {"I / 2", "Float", "3.5"},
        {"I div 2", "Integer", "3"},
        {"-I div 2", "Integer", "-3"},
        {"I mod 3", "Integer", "1"},
        {"2 ^ 10", "Float", "1024"},
        {"1 + F", "Float", "3.5"},
        {"F + 1", "Float", "3.5"},
        {"F * 2", "Float", "5"},
        {"2 - F", "Float", "-0.5"},
        {"-I", "Integer", "-7"},
        {"-F", "Float", "-2.5"},
        {"abs (-I)", "Integer", "7"},
        {"abs (-F)", "Float", "2.5"},
        {"sqr (3)", "Float", "9"},
        {"sqrt (16)", "Float", "4"},
        {"cuberoot (-27.0)", "Float", "-3"},
        {"round (F + 0.1)", "Integer", "3"},
        {"trunc (-F)", "Integer", "-2"},
        {"floor (-F)", "Integer", "-3"},
        {"ceiling (F)", "Integer", "3"},
        {"pred (I)", "Integer", "6"},
        {"succ (I)", "Integer", "8"},
        {"(I + 1) * 2", "Integer", "16"},
    });
}

TEST_F(ExpressionCode, MinAndMaxKeepTheFirstOfEqualValues)
{
    // The arguments share one result type: min (1, F) picks the Integer 1 but yields a Float.
    // Values with units are compared by size and keep their own unit: 300 cm is 3 m, so 2 m is the
    // smaller and is shown in m.
    ExpectValues({
        {"min (3, 1, 2)", "Integer", "1"},
        {"max (3, I, 2)", "Integer", "7"},
        {"min (1, F)", "Float", "1"},
        {"min (F, 1)", "Float", "1"},
        {"max (I, 2.5, 10)", "Float", "10"},
        {"max ('pear', S, 'apple')", "String", "pear"},
        {"min (Length, 300 \"cm\")", "\"meter\"", "2 \"m\""},
        {"max (Day, date ('2 March 2000'))", "Date", "March 2 2000"},
    });
}

TEST_F(ExpressionCode, ComparisonsConvertToACommonType)
{
    // Several rows would turn out differently if compared as text: 10:00 sorts before 9:59 as
    // characters but is the later time, and Blue is greater than Green only by its index, 2
    // against 1. For Length, 6 ft is about 1.83 m, less than 2 m.
    ExpectValues({
        {"I = 7", "Boolean", "True"},
        {"I <> 7", "Boolean", "False"},
        {"I < 7.5", "Boolean", "True"},
        {"F >= 2.5", "Boolean", "True"},
        {"S > 'aa'", "Boolean", "True"},
        {"S <= 'a'", "Boolean", "False"},
        {"False < Yes", "Boolean", "True"},
        {"Length > 6 \"ft\"", "Boolean", "True"},
        {"time ('10:00') < time ('9:59')", "Boolean", "False"},
        {"Day = date ('1 Mar 2000')", "Boolean", "True"},
        // A string constant names a One Of value; a One Of value compares with an Integer as its index.
        {"Shade = 'Green'", "Boolean", "True"},
        {"'Blue' > Shade", "Boolean", "True"},
        {"1 = Shade", "Boolean", "True"},
        // Lists are equal when they are one list.
        {"Odd = Odd", "Boolean", "True"},
        {"Odd = Even", "Boolean", "False"},
        {"Odd <> Even", "Boolean", "True"},
    });
}

TEST_F(ExpressionCode, BooleansAreTwoValuedOutsideEvaluateIfPossible)
{
    // Unknown and False is False only inside evaluateifpossible; the statement False and Unknown
    // below raises an error. Even inside it, Yes and Unknown stays undefined, since True does not
    // decide an and, and assigning that result raises the error.
    ExpectValues({
        {"Yes and False", "Boolean", "False"},
        {"Yes or False", "Boolean", "True"},
        {"not Yes", "Boolean", "False"},
        {"(I > 5) and not (F > 5)", "Boolean", "True"},
        // An operand that decides the result makes it defined even when the other one is undefined.
        {"evaluateifpossible (Yes or Unknown)", "Boolean", "True"},
        {"evaluateifpossible (Unknown and False)", "Boolean", "False"},
    });
    // Both operands always run; an undefined one makes the result undefined.
    for (const char* Statement : {"Yes := Yes or Unknown", "Yes := False and Unknown",
                                  "Yes := evaluateifpossible (Yes and Unknown)",
                                  "Yes := evaluateifpossible (False or Unknown)"})
        EXPECT_THROW(Run(Statement), TAMUndefinedValueCompilerErrorException) << Statement;
}

TEST_F(ExpressionCode, StringsConcatenateIntoACopy)
{
    ExpectValues({
        {"S + 'cd'", "String", "abcd"},
        {"S + S + S", "String", "ababab"},
        {"'' + ''", "String", ""},
    });
    // Joining must not append to the left operand's own text, or S would have grown in the rows
    // above.
    EXPECT_EQ(ValueOf("S"), "ab");
}

TEST_F(ExpressionCode, FloatsWithUnitsCarryTheirUnit)
{
    // A sum takes the unit of its left operand, so swapping the operands turns 3 m into 300 cm.
    // Units that cancel leave a plain Float: 2 m / 50 cm is 4, plus 1 is 5. A unit after the
    // parentheses converts the value: 1 / 2 m is 0.5 per metre, or 0.005 per centimetre.
    ExpectValues({
        {"Length + 100 \"cm\"", "\"meter\"", "3 \"m\""},
        {"100 \"cm\" + Length", "\"meter\"", "300 \"cm\""},
        {"Length - 1 \"m\"", "\"meter\"", "1 \"m\""},
        {"Length * 3", "\"meter\"", "6 \"m\""},
        {"Length / 50 \"cm\" + 1", "Float", "5"},
        // A computed unit has no text of its own: the values are shown in a unit written after them.
        {"(Length * Length) \"cm^2\"", "\"meter^2\"", "40000 \"cm^2\""},
        {"(Area / Length) \"m\"", "\"meter\"", "4.5 \"m\""},
        {"(1 / Length) \"cm^-1\"", "\"meter^-1\"", "0.005 \"cm^-1\""},
        {"sqrt (Area) \"m\"", "\"meter\"", "3 \"m\""},
        {"sqr (Length) \"m^2\"", "\"meter^2\"", "4 \"m^2\""},
        {"(Length ^ 3) \"m^3\"", "\"meter^3\"", "8 \"m^3\""},
        {"-Length", "\"meter\"", "-2 \"m\""},
        {"abs (-Length)", "\"meter\"", "2 \"m\""},
        {"round (Length)", "Integer", "2"},
    });
}

TEST_F(ExpressionCode, DatesAndTimesHaveTheirOwnArithmetic)
{
    // A Date holds whole days, so 36 hours move it by one day only. The difference of two dates
    // has the type of seconds but is shown in days: February 2000 has 29.
    ExpectValues({
        {"Day + 2 \"weeks\"", "Date", "March 15 2000"},
        {"Day + 36 \"hours\"", "Date", "March 2 2000"},
        {"Day - date ('1 February 2000')", "\"second\"", "29 \"day\""},
        {"time ('12:30') - time ('12:00')", "\"second\"", "1800 \"second\""},
    });
}

TEST_F(ExpressionCode, OneOfValuesStepThroughTheirNames)
{
    ExpectValues({
        {"succ (Shade)", "One Of", "blue"},
        {"pred (Shade)", "One Of", "red"},
    });
    // The first succ reaches Blue and the second has no value to go to, so this is run as a
    // statement to get the error.
    EXPECT_EQ(ErrorOf("Shade := succ (succ (Shade))").Code, 95);
}

TEST_F(ExpressionCode, CallsWithoutStatementsYieldTheirValue)
{
    // F is converted to the parameter's type before the call: 2.5 becomes 2 and doubles to 4,
    // whereas doubling first would give 5.
    ExpectValues({
        {"Twice (I) + 1", "Integer", "15"},
        {"Twice (Twice (2))", "Integer", "8"},
        {"Twice (F)", "Integer", "4"},
    });
}

TEST_F(ExpressionCode, OperandsOfTheWrongTypeAreRefusedAtTheOperator)
{
    // The number depends on the group of operators: 23 for Boolean ones, 9 for arithmetic, 12 for
    // div and mod, 13 for rounding, 94 for pred and succ. An Integer is refused by round too.
    ExpectErrors({
        {"not I", 23, 1, "operation Not to operand of type Integer"},
        {"Yes and 1", 23, 5, "operation And to operand of type Integer"},
        {"-S", 9, 1, "operation Negate to operand of type String"},
        {"abs (Yes)", 9, 1, "operation Abs to operand of type Boolean"},
        {"sqrt (Day)", 9, 1, "operation Sqrt"},
        {"round (2)", 13, 1, "operation Round to operand of type Integer"},
        {"floor (S)", 13, 1, "operation Floor"},
        {"pred (F)", 94, 1, ""},
        {"succ (Yes)", 94, 1, ""},
        {"S * 2", 9, 3, "operation * to operand of type String"},
        {"2 / Yes", 9, 3, "operation / to operand of type Boolean"},
        {"2 ^ S", 9, 3, "operation ^"},
        {"F div 2", 12, 3, "operation div to operand of type Float"},
        {"7 mod Shade", 12, 3, "operation mod to operand of type One Of"},
    });
}

TEST_F(ExpressionCode, OperandsThatDoNotMeetAreRefusedAtTheOperator)
{
    // Error 47 reports the right operand as not convertible to the type on the left, so swapping S
    // and 1 swaps the types in the message. Error 50 reports a pair of types the operator does not
    // accept. Order matters for One Of values: Shade = 3 is refused, while 1 = Shade compiles in
    // the comparison test.
    ExpectErrors({
        {"S + 1", 47, 3, "data of type Integer to type String"},
        {"1 + S", 47, 3, "data of type String to type Integer"},
        {"Yes + False", 50, 5, "perform addition on types Boolean and Boolean"},
        {"time ('1:00') + time ('2:00')", 50, 15, "addition on types Time and Time"},
        {"Day + 3", 47, 5, "type Integer to type"},
        {"Day + Day", 47, 5, "type Date to type"},
        {"Length + 2", 50, 8, "addition on types \"meter\" and Integer"},
        {"Length + 2 \"kg\"", 47, 8, ""},
        {"time ('12:00') - 3", 50, 16, "subtraction on types Time and Integer"},
        {"Day - time ('12:00')", 50, 5, "subtraction"},
        {"I = S", 47, 3, "data of type String to type Integer"},
        {"Shade = 3", 47, 7, "data of type Integer to type One Of"},
        {"Shade = 'Purple'", 47, 7, "data of type String to type One Of"},
        {"Length < 2", 24, 8, "compare data of type \"meter\" to data of type Integer"},
        {"Odd < Even", 26, 5, "compare data of type List of Integer using <"},
        {"min (1)", 61, 1, "Function min must"},
        {"max (I)", 61, 1, "Function max must"},
        {"min (1, S)", 47, 1, "data of type String to type Integer"},
        {"max (Odd, Even)", 26, 1, "using max"},
    });
}

TEST_F(ExpressionCode, UnitsOfPowersAndRootsMustWorkOut)
{
    // N holds 2, yet Length ^ N is refused while Length ^ 3 compiles: the result's unit depends on
    // the exponent, so it must be known when compiling. Roots need a unit power they can divide:
    // sqrt of m has none, nor has cuberoot of m^2.
    DeclareVariable("N", IntegerTAMType, "2");
    ExpectErrors({
        {"2 ^ Length", 51, 3, ""},
        {"Length ^ 2.0", 52, 8, ""},
        {"Length ^ N", 53, 8, ""},
        {"Length ^ (-2)", 53, 8, ""},
        {"Length ^ 200", 127, 8, "physical unit power"},
        {"sqrt (Length)", 54, 1, ""},
        {"1 + cuberoot (Area)", 55, 5, ""},
    });
}

TEST_F(ExpressionCode, NamesMustBeDeclaredAndUsedAsWhatTheyAre)
{
    // Show and Colour are both declared but have no value to read, so they share error 43, while
    // an undeclared name gets 39. For I.Size the column is that of the member, not of I.
    ExpectErrors({
        {"I + Nothing", 39, 5, "Nothing"},
        {"Show", 43, 1, "Show"},
        {"Colour", 43, 1, "Colour"},
        {"Twice", 48, 1, ""},
        {"Twice (1, 2)", 48, 1, ""},
        // A string constant stands where its closing quote does.
        {"Twice ('x')", 47, 10, "data of type String to type Integer"},
        {"Show (1)", 49, 1, "Show"},
        {"I (1)", 40, 1, "I"},
        {"I.Size", 39, 3, "Size"},
    });
}
}
