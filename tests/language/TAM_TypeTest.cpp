/*
 * Checks the built-in types from three sides: what they say about themselves (name, size,
 * equality, kind), the nodes they generate for conversions, comparisons, loads and constants, and
 * the text they parse and format. Generated nodes land on the shared node stack, where a test
 * inspects the top one or runs it against the value stack. The fixture expects the node stack to
 * be empty at the end, so trees that are only inspected have to be deleted by the test. Language
 * errors are told apart by number, with 0 standing for success.
 */
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "language/runtime/TAM_SimpleTypes.h"
#include "language/runtime/TAM_Type.h"
#include "lib/core/HV_Exception.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <cmath>
#include <limits>
#include <typeinfo>

namespace
{
// Counts its live instances, so that a test can see when dropping the last reference deletes the
// type class.
class CountedTypeClass : public VoidTAMTypeClass
{
public:
    CountedTypeClass() { ++Alive; }
    ~CountedTypeClass() override { --Alive; }
    static int Alive;
};
int CountedTypeClass::Alive = 0;

// The value the type parses from Text, as its stack bytes read as T; Code receives the error raised, if any.
template <class T>
T Parse(const TAMType& Type, const char* Text, long& Code)
{
    // Value starts zeroed, so the result is defined even when parsing fails before storing
    // anything. Callers should look at Code first: a zero returned along with an error is not a
    // parsed value.
    T Value{};
    // Only language errors are turned into a number here; an exception of another kind passes
    // through and fails the test.
    Code = ErrorCodeOf([&] { Type.ParseValue(Text, &Value); });
    return Value;
}
}

using TAMTypeTest = RuntimeTest;

TEST_F(TAMTypeTest, BuiltinSingletonsHaveTheirNamesAndSizes)
{
    struct Row
    {
        const TAMType& Type;
        const char* Name;
        int Size;
    };
    const Row Rows[] = {{VoidTAMType, "Void", 0},
                        {IntegerTAMType, "Integer", 4},
                        {FloatTAMType, "Float", 4},
                        {BooleanTAMType, "Boolean", 1},
                        {TimeTAMType, "Time", 4},
                        {DateTAMType, "Date", 4},
                        {StringTAMType, "String", TAMPointerCellSize},
                        {ListOfVoidTAMType, "List of Void", TAMPointerCellSize},
                        {FirstTemplateParameterTAMType, "Special", 0},
                        {AnyTAMType, "Any TAM Type", 0}};
    for (const Row& R : Rows)
    {
        EXPECT_EQ(R.Type.GetName(), R.Name);
        EXPECT_EQ(R.Type.GetSize(), R.Size) << R.Name;
    }
    // Nesting shows that a list builds its name from its element type's name, one "List of" for
    // each level.
    const TAMType Inner = ListTAMType(IntegerTAMType);
    EXPECT_EQ(ListTAMType(Inner).GetName(), "List of List of Integer");
}

TEST_F(TAMTypeTest, EqualityAndSharing)
{
    const ExpectedAssertions AssertionsUnderTest;
    const TAMType A;
    const TAMType B;
    // Each default-constructed type has a type class object of its own, yet the two compare equal
    // to each other and to Void. Equality therefore cannot be reduced to comparing type class
    // pointers.
    EXPECT_NE(A.GetTypeClass(), B.GetTypeClass());
    EXPECT_TRUE(A == B);
    EXPECT_TRUE(A == VoidTAMType);
    EXPECT_FALSE(FirstTemplateParameterTAMType == SecondTemplateParameterTAMType);
    EXPECT_TRUE(FirstTemplateParameterTAMType == FirstTemplateParameterTAMType);
    EXPECT_FALSE(AnyTAMType == FirstTemplateParameterTAMType);
    EXPECT_FALSE(IntegerTAMType == FloatTAMType);
    EXPECT_TRUE(ListTAMType(IntegerTAMType) == ListTAMType(IntegerTAMType));
    EXPECT_FALSE(ListTAMType(IntegerTAMType) == ListTAMType(FloatTAMType));
    const OneOfTAMType Levels;
    EXPECT_TRUE(Levels == TAMType(Levels));
    EXPECT_FALSE(Levels == OneOfTAMType());   // a second type with the same (no) names is another type
    EXPECT_FALSE(Levels == IntegerTAMType);

    {
        TAMType Counted(new CountedTypeClass);
        // With a single reference, self-assignment is the risky case: releasing the old type class
        // before taking the new one would delete the object being assigned. The count has to stay
        // at 1.
        Counted = Counted;
        EXPECT_EQ(Counted.GetTypeClass()->NumRefs, 1);
        TAMType Copy(Counted);
        EXPECT_EQ(Counted.GetTypeClass()->NumRefs, 2);
    }
    // Leaving the block drops both references, 2 to 0, and the destructor must have run exactly
    // once to bring the count back to zero.
    EXPECT_EQ(CountedTypeClass::Alive, 0);
    EXPECT_THROW(IntegerTAMType.GetNumTemplateParameters(), HVException);
    // In mode 0 the same call no longer throws but carries on and returns 0. The mode outlasts the
    // call, so it is set to 3 once the check is done.
    HVSetBadAssertMode(0);
    EXPECT_EQ(IntegerTAMType.GetNumTemplateParameters(), 0);
    HVSetBadAssertMode(3);
}

TEST_F(TAMTypeTest, QuestionsAboutTheScalarTypes)
{
    const OneOfTAMType Levels;
    EXPECT_TRUE(IntegerTAMType.IsNumericType() and IntegerTAMType.IsIntegerType() and IntegerTAMType.IsOrdinalType());
    EXPECT_TRUE(FloatTAMType.IsNumericType() and FloatTAMType.IsFloatType() and !FloatTAMType.IsOrdinalType());
    EXPECT_TRUE(Levels.IsOneOfType() and Levels.IsOrdinalType() and !Levels.IsNumericType());
    EXPECT_TRUE(BooleanTAMType.CanBeOrdered() and !BooleanTAMType.IsNumericType());
    EXPECT_TRUE(StringTAMType.IsBackingType() and StringTAMType.IsStringType() and StringTAMType.CanBeOrdered());
    const ListTAMType Numbers(IntegerTAMType);
    EXPECT_TRUE(Numbers.IsListType() and Numbers.IsTemplateType() and Numbers.CanBeEquated());
    EXPECT_FALSE(Numbers.CanBeOrdered());
    EXPECT_TRUE(Numbers.GetFirstTemplateParameter() == IntegerTAMType);
    // Formatted input and output is refused with error 16 for lists and Void, while Date passes
    // and gives 0.
    EXPECT_EQ(ErrorCodeOf([&] { Numbers.CheckFormattedIO(); }), 16);
    EXPECT_EQ(ErrorCodeOf([] { VoidTAMType.CheckFormattedIO(); }), 16);
    EXPECT_EQ(ErrorCodeOf([] { DateTAMType.CheckFormattedIO(); }), 0);
}

TEST_F(TAMTypeTest, ConversionsPushTheNodesTheyNeed)
{
    // Tells whether a conversion pushed a node. A placeholder stands in for the value to convert;
    // if it is still on top afterwards, the value is used as it is and the result is null. The top
    // is fetched before DeleteAll empties the stack, so a non-null result points to a deleted
    // node.
    auto ConversionNode = [](const TAMType& From, const TAMType& To, int Explicit, bool& Converts) -> EXENode* {
        EXENode* Value = EXENodeStack.Push(new NoOpEXENode);
        Converts = From.GenerateConversion(To, Explicit);
        EXENode* Top = EXENodeStack.GetFromTop(0);
        EXENodeStack.DeleteAll();
        return Top == Value ? nullptr : Top;   // only compared, never used
    };
    // Converts and WithNode are separate because a conversion can be allowed without needing a
    // node: Integer to Any adds nothing, Integer to Float adds one.
    struct Row
    {
        const TAMType& From;
        const TAMType& To;
        int Explicit;
        bool Converts;
        bool WithNode;
    };
    const OneOfTAMType Levels;
    // A One Of value is held as an integer, so it becomes an Integer without a node but needs one
    // to become a Float. The way back is refused even when explicit, as is Boolean to Integer.
    const Row Rows[] = {
        {IntegerTAMType, FloatTAMType, 0, true, true},   {IntegerTAMType, AnyTAMType, 0, true, false},
        {Levels, IntegerTAMType, 0, true, false},        {Levels, FloatTAMType, 0, true, true},
        {FloatTAMType, IntegerTAMType, 0, true, true},   {FloatTAMType, AnyTAMType, 0, true, false},
        {IntegerTAMType, Levels, 1, false, false},       {BooleanTAMType, IntegerTAMType, 1, false, false},
        {BooleanTAMType, AnyTAMType, 0, true, false},    {StringTAMType, AnyTAMType, 0, false, false},
        {TimeTAMType, DateTAMType, 1, false, false},     {AnyTAMType, StringTAMType, 0, true, false},
        {VoidTAMType, IntegerTAMType, 1, false, false},
    };
    for (const Row& R : Rows)
    {
        bool Converts = false;
        const bool WithNode = ConversionNode(R.From, R.To, R.Explicit, Converts) != nullptr;
        EXPECT_EQ(Converts, R.Converts) << R.From.GetName().GetChars() << " to " << R.To.GetName().GetChars();
        EXPECT_EQ(WithNode, R.WithNode) << R.From.GetName().GetChars() << " to " << R.To.GetName().GetChars();
    }
    // Float to Integer truncates, even without an explicit conversion.
    Flt(-2.7f);
    // The sign matters in this example: truncation takes -2.7 to -2, where rounding down would
    // give -3.
    ASSERT_TRUE(FloatTAMType.GenerateConversion(IntegerTAMType, 0));
    EXPECT_NE(dynamic_cast<TruncEXENode*>(EXENodeStack.GetFromTop(0)), nullptr);
    EXPECT_EQ(RunFor<int32_t>(), -2);

    // A string constant naming a value converts into a One Of at compile time; other strings do not.
    Levels.AddOneOfValue("Low");
    // Values are numbered in the order they are added, so Low is 0 and High is 1. "HIGH" below
    // gives 1, which also shows that case is ignored.
    Levels.AddOneOfValue("High");
    Str("HIGH");
    ASSERT_TRUE(StringTAMType.GenerateConversion(Levels, 0));
    EXPECT_EQ(RunFor<int32_t>(), 1);
    Str("none");
    EXPECT_FALSE(StringTAMType.GenerateConversion(Levels, 0));
    // Clears whatever the refused conversion left behind; the string constant was pushed for it
    // and nothing has run it.
    EXENodeStack.DeleteAll();
}

TEST_F(TAMTypeTest, TextFormsAndParsingOfTheScalarTypes)
{
    long Code = 0;
    struct IntegerRow
    {
        const char* Text;
        int32_t Value;
        long Error;
    };
    // Surrounding blanks and an exponent are accepted. Error 105 means the text is not a whole
    // number, and error 1 that it is one but lies outside 32 bits, as 2147483648 does by one.
    for (const IntegerRow& R : {IntegerRow{" 42 ", 42, 0}, IntegerRow{"1e2", 100, 0}, IntegerRow{"-2147483648", INT32_MIN, 0},
                                IntegerRow{"42.0", 0, 105}, IntegerRow{"", 0, 105}, IntegerRow{"4 2", 0, 105},
                                IntegerRow{"2147483648", 0, 1}, IntegerRow{"-1e10", 0, 1}})
    {
        const int32_t Value = Parse<int32_t>(IntegerTAMType, R.Text, Code);
        EXPECT_EQ(Code, R.Error) << R.Text;
        if (!R.Error)
        {
            EXPECT_EQ(Value, R.Value) << R.Text;
        }
    }
    EXPECT_FLOAT_EQ(Parse<float>(FloatTAMType, " -1.5e3 ", Code), -1500.0f);
    EXPECT_EQ(Code, 0);
    Parse<float>(FloatTAMType, "1.5x", Code);
    EXPECT_EQ(Code, 106);
    Parse<float>(FloatTAMType, "  ", Code);
    EXPECT_EQ(Code, 106);
    for (const char* True : {"TRUE", " t ", "True"})
        EXPECT_EQ(Parse<uint8_t>(BooleanTAMType, True, Code), 1) << True;
    EXPECT_EQ(Parse<uint8_t>(BooleanTAMType, "f", Code), 0);
    Parse<uint8_t>(BooleanTAMType, "yes", Code);
    EXPECT_EQ(Code, 108);

    const OneOfTAMType Levels;
    for (const char* Name : {"Low", "Medium", "High"})
        Levels.AddOneOfValue(Name);
    EXPECT_EQ(Levels.GetNumOneOfValues(), 3);
    // Names come back in lower case however they were added. An index past the last value, such as
    // 3 here, gives "?" instead of failing.
    EXPECT_EQ(Levels.GetOneOfValueName(0), "low");
    EXPECT_EQ(Levels.GetOneOfValueName(3), "?");
    EXPECT_EQ(Parse<int32_t>(Levels, " HIGH ", Code), 2);
    Parse<int32_t>(Levels, "none", Code);
    EXPECT_EQ(Code, 111);

    const int32_t Seven = 7;
    const int32_t One = 1;
    const float Half = 0.5f;
    const uint8_t Yes = 1;
    EXPECT_EQ(Levels.FormatValue(&Seven, HVString()), "?");
    // "medium" has six characters, so a width of 8 puts two pad characters in front of it.
    EXPECT_EQ(Levels.FormatValue(&One, "[WIDTH=8][PADCHAR=.]"), "..medium");
    EXPECT_EQ(IntegerTAMType.FormatValue(&Seven, "[WIDTH=3][PADCHAR=0]"), "007");
    EXPECT_EQ(FloatTAMType.FormatValue(&Half, HVString()), "0.5");
    EXPECT_EQ(BooleanTAMType.FormatValue(&Yes, HVString()), "True");
}

TEST_F(TAMTypeTest, EveryFloatReadsBackFromItsTextAndTextBeyondAFloatIsRefused)
{
    long Code = 0;
    const float Infinity = std::numeric_limits<float>::infinity();
    const float Written[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(), 1.1f, Infinity, -Infinity};
    for (const float Number : Written)
    {
        // The exact form must keep enough digits for the same Float to come back bit for bit. The
        // extremes, the smallest denormal and 1.1f, which has no exact binary form, are the values
        // that too few digits would change.
        const HVString Text = FloatTAMType.FormatExactValue(&Number);
        EXPECT_EQ(Parse<float>(FloatTAMType, Text.GetChars(), Code), Number) << Text.GetChars();
        EXPECT_EQ(Code, 0) << Text.GetChars();
    }
    EXPECT_EQ(FloatTAMType.FormatExactValue(&Infinity), "+INF");
    EXPECT_EQ(Parse<float>(FloatTAMType, " -INF", Code), -Infinity);
    const float NotANumber = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(FloatTAMType.FormatExactValue(&NotANumber), "NAN");
    EXPECT_TRUE(std::isnan(Parse<float>(FloatTAMType, " NAN ", Code)));
    EXPECT_EQ(Code, 0);
    // Just below the least magnitude that rounds to an infinity, the largest Float.
    EXPECT_EQ(Parse<float>(FloatTAMType, "-3.40282356e38", Code), -std::numeric_limits<float>::max());
    EXPECT_EQ(Code, 0);

    // Beyond a Float, beyond a double, and the run time's own words: none is a number a Float holds.
    for (const char* Text : {"1e39", "-1e39", "340282356779733661637539395458142568448", "1e400", "-1e400", "inf",
                             "-inf", "+Inf", "nan", "INF", "0x1p3"})
    {
        // The 39-digit number lies exactly halfway between the largest Float and 2^128, and
        // rounding half to even takes it to infinity, so it is refused; the slightly smaller
        // 3.40282356e38 above still rounds down. The words for special values are matched exactly:
        // "+INF", "-INF" and "NAN" are read, but "INF" without a sign, "+Inf" and "nan" are not.
        Parse<float>(FloatTAMType, Text, Code);
        EXPECT_EQ(Code, 106) << Text;
    }
}

TEST_F(TAMTypeTest, AnIntegerIsReadOnlyFromAWholeNumberInRange)
{
    struct Row
    {
        const char* Text;
        int32_t Value;
        long Error;
    };
    // Several rows rule out shortcuts. 21474836470e-1 exceeds 32 bits until its exponent is
    // applied, giving 2147483647. 1000000000000000000001e-12 would lose its last digit in a double
    // and wrongly look whole. 1.5e20 is whole in value but is refused for its decimal point. A
    // huge exponent is a range error when positive and a fraction when negative, except that zero
    // stays zero, as in 0e-5. A tab is skipped in front but refused behind.
    const Row Rows[] = {
        // An exponent may make a number whole, however its digits stand.
        {"1E3", 1000, 0}, {"+7", 7, 0}, {"-0", 0, 0}, {"0e-5", 0, 0}, {"50e-1", 5, 0}, {"0002", 2, 0},
        {"21474836470e-1", INT32_MAX, 0}, {"-2147483648e0", INT32_MIN, 0},
        {"1000000000000000000000e-12", 1000000000, 0}, {"\t12", 12, 0},
        // A fraction, however it is written, is no integer; nor is what strtod reads beyond decimal digits.
        {"59e-1", 0, 105}, {"1e-5", 0, 105}, {"1000000000000000000001e-12", 0, 105}, {"5e-1000000000000", 0, 105},
        {"1.5e20", 0, 105}, {".5", 0, 105}, {"1.", 0, 105}, {"0x10", 0, 105}, {"inf", 0, 105}, {"-inf", 0, 105},
        {"nan", 0, 105}, {"1e", 0, 105}, {"1e+", 0, 105}, {"--1", 0, 105}, {"1 e2", 0, 105}, {"12abc", 0, 105},
        {"12\t", 0, 105},
        {"2147483648", 0, 1}, {"-2147483649", 0, 1}, {"3e9", 0, 1}, {"1e999999999999", 0, 1}, {"99999999999", 0, 1},
    };
    for (const Row& R : Rows)
    {
        long Code = 0;
        const int32_t Value = Parse<int32_t>(IntegerTAMType, R.Text, Code);
        EXPECT_EQ(Code, R.Error) << R.Text;
        // The value is compared only after success, since an error leaves no parsed number to
        // check.
        if (!R.Error)
        {
            EXPECT_EQ(Value, R.Value) << R.Text;
        }
    }
}

TEST_F(TAMTypeTest, ANumberTooSmallForAFloatIsRefusedAndZeroStaysZero)
{
    long Code = 0;
    // The least denormal is 2^-149, about 1.4013e-45, so the halfway point to zero is about
    // 7.006e-46. -7.1e-46 lies beyond it and rounds to -Least, while 7e-46 falls short, would
    // round to zero and is refused further down.
    const float Least = std::numeric_limits<float>::denorm_min();
    struct Row
    {
        const char* Text;
        float Value;
    };
    // Denormal numbers are held; halfway to the least of them is the last text that still reads as it.
    for (const Row& R : {Row{"1.4e-45", Least}, Row{"-7.1e-46", -Least}, Row{"1e-40", 1e-40f},
                         Row{"1.1754944e-38", std::numeric_limits<float>::min()}})
    {
        EXPECT_EQ(Parse<float>(FloatTAMType, R.Text, Code), R.Value) << R.Text;
        EXPECT_EQ(Code, 0) << R.Text;
    }
    for (const char* Zero : {"0", "0.0", "-0", "0e5", " 000.000e-999 ", "-0e-400"})
    {
        const float Value = Parse<float>(FloatTAMType, Zero, Code);
        EXPECT_EQ(Code, 0) << Zero;
        EXPECT_EQ(Value, 0.0f) << Zero;
        // -0.0f equals 0.0f, so the comparison above cannot see the sign and it is checked on its
        // own. The text that starts with a blank counts as positive.
        EXPECT_EQ(std::signbit(Value), Zero[0] == '-') << Zero;
    }
    for (const char* Text : {"1e-50", "-1e-50", "2.2250738585072014e-308", "1e-400", "7e-46"})
    {
        // 2.2250738585072014e-308 is still a nonzero double and 1e-400 is not even that. Both must
        // give error 106, so a nonzero text may not quietly become zero at either step.
        Parse<float>(FloatTAMType, Text, Code);
        EXPECT_EQ(Code, 106) << Text;
    }
}

TEST_F(TAMTypeTest, TimeAndDateTextWithTheirErrorNumbers)
{
    long Code = 0;
    const HVDate Date = Parse<HVDate>(DateTAMType, "March 5 2024", Code);
    EXPECT_EQ(Code, 0);
    // The constructor takes day, month, year, whereas the text puts the month first.
    EXPECT_EQ(Date, HVDate(5, 3, 2024));
    Parse<HVDate>(DateTAMType, "Smarch 5 2024", Code);
    EXPECT_EQ(Code, 110);   // not the 64 of the conversion underneath
    EXPECT_EQ(Parse<HVTime>(TimeTAMType, "14:30", Code), HVTime(14, 30, 0, 0));
    EXPECT_EQ(Code, 0);
    Parse<HVTime>(TimeTAMType, "25:61", Code);
    EXPECT_EQ(Code, 109);

    // Formatted in the formatter's default formats, and read back.
    const HVString DateText = DateTAMType.FormatValue(&Date, HVString());
    // The test reads the text back instead of expecting a fixed string, so it holds for whatever
    // default format is in use, provided the parser accepts it.
    EXPECT_EQ(Parse<HVDate>(DateTAMType, DateText.GetChars(), Code), Date) << DateText.GetChars();
    const HVTime Time(9, 5, 0, 0);
    const HVString TimeText = TimeTAMType.FormatValue(&Time, HVString());
    EXPECT_EQ(Parse<HVTime>(TimeTAMType, TimeText.GetChars(), Code), Time) << TimeText.GetChars();

    // The conversion nodes report errors 63 and 64 at their expression's position.
    Str("not a time");
    Make<StringToTimeEXENode>(3, 14);
    long Line = 0;
    long Column = 0;
    // Caught by hand because RunForError returns the number and title but not the position. If
    // nothing is thrown, Line and Column stay 0 and the checks below fail.
    try
    {
        Run();
    }
    catch (const TAMCompilerErrorException& E)
    {
        EXPECT_EQ(E.GetErrorCode(), 63);
        E.GetLocation(Line, Column);
    }
    EXPECT_EQ(Line, 3);
    EXPECT_EQ(Column, 14);
    // The error cut the run short, so the value stack is reset before RunFor, which expects it to
    // be back at Base once the result is popped.
    TAMResetValueStack();
    Str("July 4 1976");
    Make<StringToDateEXENode>(1, 1);
    Make<DateIntegerAccessFunctionEXENode>(0);
    EXPECT_EQ(RunFor<int32_t>(), 0);   // a Sunday
    Str("nonsense");
    Make<StringToDateEXENode>(2, 5);
    EXPECT_EQ(RunForError(), 64);
}

TEST_F(TAMTypeTest, GeneratedNodesCompareLoadAndReserve)
{
    // Run-time comparison of two values already on the stack.
    TAMPush<int32_t>(5);
    TAMPush<int32_t>(5);
    EXPECT_TRUE(IntegerTAMType.EvaluateEQ());
    TAMPush<int32_t>(4);
    // The value pushed first is the left operand: this asks whether 4 < 5. Both evaluations take
    // their two operands off the stack and return the answer to the caller, which is why SP is
    // back at Base.
    TAMPush<int32_t>(5);
    EXPECT_TRUE(IntegerTAMType.EvaluateLT());
    EXPECT_EQ(SP, Base);

    // A list's <> is its = under a Not.
    const ListTAMType Numbers(IntegerTAMType);
    EXENodeStack.Push(new NoOpEXENode);
    EXENodeStack.Push(new NoOpEXENode);
    Numbers.GenerateNE();
    EXENode* Not = EXENodeStack.GetFromTop(0);
    // The check has to stop the test when it fails, because the next line follows the node's first
    // child.
    ASSERT_NE(dynamic_cast<NotEXENode*>(Not), nullptr);
    EXPECT_NE(dynamic_cast<TAMListEQEXENode*>(Not->GetChild(0)), nullptr);
    EXENodeStack.DeleteAll();

    // A variable one frame up: a nested load with its level and offset.
    IntegerTAMType.GenerateLoad(TAMGenericPointer::MakeFrameRelative(12, 1));
    HVString Dump;
    {
        // The inner block ends the formatter before Dump is compared, so the check does not depend
        // on when the formatter passes its text on.
        HVTextStreamFormatter F(HVCreateStringStreamSink(Dump));
        EXENodeStack.GetFromTop(0)->Dump(F);
    }
    EXPECT_EQ(Dump, "Load Integer Nested, BP[-1]+12");
    EXENodeStack.DeleteAll();

    // A Boolean result reserves one byte; a String result pushes its temporary's pointer instead.
    Bool(true);
    BooleanTAMType.GenerateReserveStackSpace(0);
    Run();
    // One byte is the reserved result and the other is the Boolean that the child pushed.
    EXPECT_EQ(SP, Base + 2);
    TAMResetValueStack();
    StringBackingTAMObjectClass Temporary;
    // Plays the caller's part: the pointer to the temporary is stored one cell above BP, the
    // offset later given to GenerateReserveStackSpace. SP is then moved past that cell, since
    // otherwise the run's own pushes could overwrite the pointer before it is read.
    TAMWriteAt<BackingTAMObjectClass*>(BP + TAMPointerCellSize, &Temporary);
    TAMSetSP(BP + 2 * TAMPointerCellSize);
    EXENodeStack.Push(new NoOpEXENode);
    StringTAMType.GenerateReserveStackSpace(TAMPointerCellSize);
    Run();
    EXPECT_EQ(TAMPop<BackingTAMObjectClass*>(), &Temporary);
    TAMResetValueStack();

    // A constant made from a computed Boolean takes exactly one byte.
    TAMPush<int32_t>(9);
    TAMPush<TAMByte>(1);
    BooleanTAMType.GenerateConstant(false);
    EXPECT_EQ(TAMPop<int32_t>(), 9);
    // Running the generated node pushes the captured value again, as a single byte, with nothing
    // else left on the stack.
    EXPECT_EQ(RunFor<TAMByte>(), 1);
}

namespace
{
// Adds nothing to its base; the test needs only objects whose addresses it can recognise when a
// lookup returns them.
class MemberInfo : public IdentifierInfo
{
};
}

TEST_F(TAMTypeTest, BuiltinMembersAreFoundWithoutRegardToCase)
{
    const ExpectedAssertions AssertionsUnderTest;
    MemberInfo Year;
    DateTAMType.AddMember("ProbeYear", &Year, 0, 0);
    EXPECT_EQ(DateTAMType.LookupMember("PROBEYEAR"), &Year);
    EXPECT_EQ(DateTAMType.LookupMember("Other"), nullptr);
    EXPECT_EQ(IntegerTAMType.LookupMember("ProbeYear"), nullptr);   // Integer has no member table
    long Line = 0;
    // Caught by hand because the line number is wanted as well as the code. The 7 passed to
    // AddMember must come back in the error, and ADD_FAILURE reports a duplicate that was
    // accepted. Names differing only in case count as duplicates, and the message quotes the
    // spelling of the second one.
    try
    {
        DateTAMType.AddMember("probeyear", &Year, 7, 9);
        ADD_FAILURE();
    }
    catch (const TAMCompilerErrorException& E)
    {
        EXPECT_EQ(E.GetErrorCode(), 37);
        EXPECT_EQ(E.GetTitle(), "Compile-Time Error 37: Identifier probeyear declared more than once.");
        Line = E.GetLine();
    }
    EXPECT_EQ(Line, 7);
    // Looking up a member in a type without a table just finds nothing, but adding one is an
    // error.
    EXPECT_THROW(IntegerTAMType.AddMember("x", &Year, 0, 0), HVException);
    // All List types share one member table.
    MemberInfo Add;
    ListOfVoidTAMType.AddMember("ProbeAdd", &Add, 0, 0);
    EXPECT_EQ(ListTAMType(IntegerTAMType).LookupMember("probeadd"), &Add);
}
