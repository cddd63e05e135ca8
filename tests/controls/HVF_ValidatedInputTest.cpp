// Validated inputs: integer and real fields parse every text they are given, show the texts that do not parse in
// the invalid colour, keep the last accepted value and refuse at validation with the conversion's or their own
// range messages; a validation function checks first; HVFValidateGlyph shows the first failure, blames its
// glyphs, focuses the first of them and cancels the operation.
#include "lib/controls/HVF_FloatInputGlyph.h"
#include "lib/controls/HVF_IntegerInputGlyph.h"
#include "lib/controls/HVF_Validator.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Numeric.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/TextEditTestSupport.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Types into fields shown in the test host by dispatching key messages, with no real window, and
// compares each field's refusal, colour and value with what is expected.
class ValidatedInputTest : public ControlTest
{
protected:
    // Replaces the field's text by typing, as the user would.
    void Type(ValidatedTextEditGlyph* Field, const char* Text)
    {
        // The focus comes first, because the select-all command and the keys go to the host, which
        // passes them on to the focused field.
        Field->SetFocus();
        HVFSelectAllCommandMessage SelectAll;
        Host->Dispatch(SelectAll);
        Key<HVFDownKeyMessage>(kcDelete);
        // One message per character, so the field parses every prefix of the text and may accept a
        // value before the whole text is in.
        for (const char* P = Text; *P; ++P)
            Key<HVFDownKeyMessage>(*P);
        ASSERT_EQ(Field->GetText(), Text);
    }
    // Empty when the field accepts its text, else the title and the message of its refusal.
    std::string Refusal(ValidatedTextEditGlyph* Field)
    {
        try
        {
            // Asks the field alone and shows no box. Exceptions other than a validation failure
            // are let through and fail the test.
            Field->ValidateSelf();
        }
        catch (const HVFValidationFailureException& Failure)
        {
            return std::string(Failure.GetTitle().GetChars()) + ": " + Failure.GetMessage().GetChars();
        }
        return "";
    }

    struct TextCase
    {
        const char* Text;
        std::string Refusal;   // empty when accepted
        // A double holds every int exactly, so the integer cases can share this type.
        double Value;          // after the text, the last accepted value
    };
    // Types each text a character at a time: every text accepted on the way sets the value at once.
    template <class Field>
    void ExpectTexts(Field* F, const std::vector<TextCase>& Cases)
    {
        for (const TextCase& Case : Cases)
        {
            SCOPED_TRACE(Case.Text);
            Type(F, Case.Text);
            EXPECT_EQ(Refusal(F), Case.Refusal);
            EXPECT_EQ(F->IsValid(), Case.Refusal.empty());
            // The colour must agree with validity at once, without waiting for a validation.
            EXPECT_EQ(F->Cust_GetTextColor(1),
                      HVFGetColorMetric(Case.Refusal.empty() ? cmFieldText : cmInvalidFieldText));
            EXPECT_EQ(F->GetValue(), Case.Value);
        }
    }

    RecordingServices Services;
};

TEST_F(ValidatedInputTest, AnIntegerFieldTakesIntegersOfItsRangeOnly)
{
    auto* Field = new IntegerInputGlyph(5, 0, 10, 2);
    Show(Field, 100, 30);
    EXPECT_EQ(Field->GetText(), "5");
    EXPECT_EQ(Field->GetDesiredSize().Natural.X, Field->GetWidthForCharacters(3));
    const std::string Large = "Integer out of range: The number ";
    const std::string Between = ".  Please enter an integer between 0 and 10.";
    const std::string Unrecognized = "Cannot recognize number: The text '";
    // Refused texts leave the value of their last acceptable prefix: "12" passes through 1, "3.5"
    // through 3 and the long row of nines through 9. "-1" has no acceptable prefix and keeps the 1
    // from before, as the empty text does. "010" passes through 0 and 1 and is read as decimal 10,
    // not as octal.
    ExpectTexts(Field, {
                           {"7", "", 7},
                           {" 8 ", "", 8},
                           {"12", Large + "12 is too large" + Between, 1},
                           {"-1", Large + "-1 is too small" + Between, 1},
                           {"  11  ", Large + "11 is too large" + Between, 1},
                           {"", Unrecognized + "' cannot be recognized as an integer.", 1},
                           {"3.5", Unrecognized + "3.5' cannot be recognized as an integer.", 3},
                           // Beyond the type: refused, not read as the type's limit or wrapped into the range.
                           {"99999999999", Large + "99999999999 is too large" + Between, 9},
                           {"-4294967296", Large + "-4294967296 is too small" + Between, 9},
                           {"010", "", 10},
                       });
    // The limits must differ: a range from 10 to 10 is refused by assertion. FailedAssertion gives
    // the text of the condition that failed.
    EXPECT_EQ(FailedAssertion([] { IntegerInputGlyph(5, 10, 10, 2); }), "aMinimumValue < aMaximumValue");
    EXPECT_EQ(FailedAssertion([] { IntegerInputGlyph(11, 0, 10, 2); }), "Value <= MaximumValue");
}

TEST_F(ValidatedInputTest, AnOpenEndedIntegerRangeAsksForOneLimitOnly)
{
    // INT_MIN and INT_MAX as limits stand for an open end, and the refusal then names only the
    // other limit.
    auto* AtMost = new IntegerInputGlyph(0, INT_MIN, 100, 4);
    auto* AtLeast = new IntegerInputGlyph(0, 0, INT_MAX, 4);
    auto* Any = new IntegerInputGlyph(0, INT_MIN, INT_MAX, 11);
    auto* Column = new ColumnGlyph();
    for (Glyph* G : {static_cast<Glyph*>(AtMost), static_cast<Glyph*>(AtLeast), static_cast<Glyph*>(Any)})
        Column->Append(G);
    Show(Column, 200, 100);
    Type(AtMost, "200");
    EXPECT_EQ(Refusal(AtMost), "Integer out of range: The number 200 is too large.  Please enter an integer less "
                               "than or equal to 100.");
    Type(AtLeast, "-5");
    EXPECT_EQ(Refusal(AtLeast), "Integer out of range: The number -5 is too small.  Please enter an integer greater "
                                "than or equal to 0.");
    // Both ends of the type are accepted. The third text shows that a plus sign and leading zeros
    // do not make a number too long.
    for (const char* Limit : {"2147483647", "-2147483648", "+0002147483647"})
    {
        Type(Any, Limit);
        EXPECT_EQ(Refusal(Any), "") << Limit;
    }
    // The value of the last text in the loop, 2147483647 with its leading zeros.
    EXPECT_EQ(Any->GetValue(), INT_MAX);
    Type(Any, "2147483648");
    EXPECT_EQ(Refusal(Any), "Integer out of range: The number 2147483648 is too large.  Please enter an integer "
                            "less than or equal to 2147483647.");
    // The first nine digits were the last prefix within the type; the tenth took the number one
    // past INT_MAX.
    EXPECT_EQ(Any->GetValue(), 214748364);
    Type(Any, "-2147483649");
    EXPECT_EQ(Refusal(Any), "Integer out of range: The number -2147483649 is too small.  Please enter an integer "
                            "less than or equal to 2147483647.");
    // Here too the last acceptable prefix is the one without the final digit.
    EXPECT_EQ(Any->GetValue(), -214748364);
}

TEST_F(ValidatedInputTest, ARealFieldTakesNumbersOfItsRangeWithItsPrecision)
{
    auto* Field = new FloatInputGlyph(2.5, 4, 0, 100, false);
    Show(Field, 100, 30);
    EXPECT_EQ(Field->GetText(), "2.5");
    EXPECT_EQ(Field->GetDesiredSize().Natural.X, Field->GetWidthForCharacters(4));
    const std::string Range = "Number out of range: The number ";
    const std::string Between = ".  Please enter an value between 0 and 100.";
    const std::string Unrecognized = "Cannot recognize number: The text '";
    // "150" passes through 1 and 15 and stays at 15. "-0.5" is acceptable as far as "-0.", which
    // is 0. "1e999" keeps the 1 typed first, since "1e9" is already above 100. The empty text and
    // "nan" change nothing, so 1 remains.
    ExpectTexts(Field, {
                           {"50", "", 50},
                           {" 1e1 ", "", 10},
                           {"150", Range + "150 is too large" + Between, 15},
                           {"-0.5", Range + "-0.5 is too small" + Between, 0},
                           {"1e999", Range + "1e999 is too large" + Between, 1},
                           {"", Unrecognized + "' cannot be recognized as a floating-point number.", 1},
                           {"nan", Unrecognized + "nan' cannot be recognized as a floating-point number.", 1},
                           {"12.25", "", 12.25},
                       });
    // Four significant digits turn one third into "0.3333".
    Field->SetValue(1.0 / 3);
    EXPECT_EQ(Field->GetText(), "0.3333");
    // This field was built with undefined values disallowed, so setting one by program is an
    // assertion failure, not a refusal shown to the user.
    EXPECT_EQ(FailedAssertion([&] { Field->SetValue(HVGetUndefinedDouble()); }), "AllowUndefined");
}

TEST_F(ValidatedInputTest, RealFieldLimitsAndUndefinedValues)
{
    auto* Undefined = new FloatInputGlyph(1, 3, 0, 10, true);
    // The last argument disallows undefined values, but the undefined start value overrides it.
    auto* StartsUndefined = new FloatInputGlyph(HVGetUndefinedDouble(), 1, 0, 10, false);
    // The greatest double as upper limit leaves that end open, so the refusal names only 0.5; the
    // next field does the same for its lower end.
    auto* AtLeast = new FloatInputGlyph(1, 10, 0.5, HVLOW_GetMaxDouble(), false);
    auto* AtMost = new FloatInputGlyph(0, 3, HVLOW_GetMostNegativeDouble(), 9.87654, false);
    auto* Column = new ColumnGlyph();
    for (Glyph* G : std::initializer_list<Glyph*>{Undefined, StartsUndefined, AtLeast, AtMost})
        Column->Append(G);
    Show(Column, 200, 200);

    // Blanks alone count as no number, which this field accepts as the undefined value.
    Type(Undefined, "  ");
    EXPECT_EQ(Refusal(Undefined), "");
    EXPECT_TRUE(Undefined->IsValueUndefined());
    // An undefined start value allows undefined values.
    EXPECT_EQ(StartsUndefined->GetText(), "");
    EXPECT_TRUE(StartsUndefined->IsValueUndefined());
    // One significant digit still asks for room for three characters, while ten digits ask for
    // ten.
    EXPECT_EQ(StartsUndefined->GetDesiredSize().Natural.X, StartsUndefined->GetWidthForCharacters(3));
    EXPECT_EQ(AtLeast->GetDesiredSize().Natural.X, AtLeast->GetWidthForCharacters(10));

    Type(AtLeast, "0.25");
    EXPECT_EQ(Refusal(AtLeast),
              "Number out of range: The number 0.25 is too small.  Please enter a value greater than or equal to 0.5.");
    // The limits are written with the field's precision.
    Type(AtMost, "10");
    EXPECT_EQ(Refusal(AtMost),
              "Number out of range: The number 10 is too large.  Please enter a value less than or equal to 9.88.");
    EXPECT_EQ(FailedAssertion([] { FloatInputGlyph(1, 0, 0, 10, false); }),
              "aNumSignificantDigits > 0 and aNumSignificantDigits < 99");
}

TEST_F(ValidatedInputTest, AValidationFunctionChecksFirst)
{
    struct NoSevens
    {
        // Touches Result only to refuse; leaving it as it came lets the text through to the
        // field's own parsing.
        void Check(const HVString& Text, ParseResultType& Result)
        {
            if (Text.Contains("7"))
            {
                Result.ResultCode = ParseResultType::prError;
                Result.Title = "No sevens";
                Result.Message = "Sevens are not allowed here.";
            }
        }
    } Checker;
    auto* Field = new IntegerInputGlyph(5, 0, 100, 3);
    // Bound to the address of Checker, which must therefore live as long as texts are being
    // checked.
    Field->SetValidationFunction(HVFTextValidationFunction(&Checker, &NoSevens::Check));
    Show(Field, 100, 30);
    // Its refusal hides the range message; its acceptance lets the field's own parsing run.
    Type(Field, "777");
    EXPECT_EQ(Refusal(Field), "No sevens: Sevens are not allowed here.");
    Type(Field, "555");
    EXPECT_EQ(Refusal(Field),
              "Integer out of range: The number 555 is too large.  Please enter an integer between 0 and 100.");
    // A text set by program has to pass the function; a refused one trips an assertion instead of
    // marking the field invalid.
    EXPECT_EQ(FailedAssertion([&] { Field->SetText("17"); }), "ParseResult.ResultCode != prError");
}

TEST_F(ValidatedInputTest, ADateFieldTakesDatesWithAMonthName)
{
    DateCheck Dates;
    auto* Field = new ValidatedTextEditGlyph(TextEditGlyph::esmSingleLine);
    Field->SetValidationFunction(Dates.Function());
    Show(Field, 200, 30);
    // The last day of the accepted range; December 31 1599 below is the day before the first.
    Type(Field, "31 December 2999");
    EXPECT_EQ(Refusal(Field), "");
    EXPECT_EQ(Dates.Date, HVDate(31, 12, 2999));
    Type(Field, "Jan 5 1998");
    EXPECT_EQ(Refusal(Field), "");
    EXPECT_EQ(Dates.Date, HVDate(5, 1, 1998));
    Type(Field, "December 31 1599");
    EXPECT_EQ(Refusal(Field),
              "Date out of range: Please enter a date between January 1 1600 and December 31 2999.");
    Type(Field, "12/05/98");
    EXPECT_EQ(Refusal(Field).rfind("Unrecognized date: Test Application cannot interpret '12/05/98' as a date.", 0),
              0u);
    // Still the date from before the two refusals: a refused text does not overwrite the last
    // accepted one.
    EXPECT_EQ(Dates.Date, HVDate(5, 1, 1998));
}

// ---- Validating a dialog ----------------------------------------------------------------------------------------

// Blames itself for a failure of its inner field, as composite inputs do.
class CompositeInput : public NullContainerGlyph
{
public:
    explicit CompositeInput(Glyph* Field) : NullContainerGlyph(Field) {}
    // The children are checked before the composite itself, so a failure inside ends the
    // validation before ValidateSelf is reached.
    void Validate() override
    {
        try
        {
            ValidateChildren();
        }
        catch (HVFValidationFailureException& Failure)
        {
            // Replaces the inner field as the glyph to blame. The exception is caught by reference
            // and rethrown with a plain throw, so the same object travels on with the change.
            Failure.SetInvalidGlyph(this);
            throw;
        }
        ValidateSelf();
    }
};

TEST_F(ValidatedInputTest, ValidationShowsTheFirstFailureAndFocusesItsInput)
{
    auto* First = new IntegerInputGlyph(5, 0, 10, 2);
    auto* Second = new FloatInputGlyph(1, 3, 0, 10, false);
    auto* Inner = new IntegerInputGlyph(1, 0, 9, 1);
    auto* Composite = new CompositeInput(Inner);
    auto* Column = new ColumnGlyph();
    for (Glyph* G : std::initializer_list<Glyph*>{First, Second, Composite})
        Column->Append(G);
    Show(Column, 200, 200);

    // A valid dialog passes without a box.
    HVFValidateGlyph(Host);
    EXPECT_TRUE(Services.Boxes.empty());

    // Typed in another order than the column's, and with three inputs invalid at once, so the
    // single box for First shows that the position in the column decides.
    Type(Second, "20");
    Type(First, "12");
    Type(Inner, "x");
    // The focus left on the last field typed into, as a click on OK would leave it elsewhere.
    Inner->SetFocus();
    EXPECT_THROW(HVFValidateGlyph(Host), HVCancelCurrentOperationException);
    ASSERT_EQ(Services.Boxes.size(), 1u);
    EXPECT_EQ(Services.Boxes[0].Title, "Integer out of range");
    EXPECT_EQ(Services.Boxes[0].IconType, 3);
    EXPECT_EQ(Services.Boxes[0].InvalidGlyphs, std::vector<Glyph*>{First});
    // The focus was on Inner, so validation has moved it to the blamed field.
    EXPECT_EQ(Column->GetFocusChild(), First);

    // The composite is blamed as a whole.
    Type(First, "1");
    Type(Second, "2");
    EXPECT_THROW(HVFValidateGlyph(Host), HVCancelCurrentOperationException);
    // The boxes were not cleared, so the new one is the second, at index 1.
    ASSERT_EQ(Services.Boxes.size(), 2u);
    EXPECT_EQ(Services.Boxes[1].InvalidGlyphs, std::vector<Glyph*>{Composite});
    EXPECT_EQ(Services.Boxes[1].Title, "Cannot recognize number");
}

TEST_F(ValidatedInputTest, OtherFailuresPassThroughValidation)
{
    // Fails with an exception that is no validation failure. It has to come out of
    // HVFValidateGlyph without a box being shown.
    struct Broken : public DrawableGlyph
    {
        void ValidateSelf() override { throw HVException("Broken", "Not a validation failure."); }
    };
    Show(new Broken, 10, 10);
    EXPECT_THROW(HVFValidateGlyph(Host), HVException);
    EXPECT_TRUE(Services.Boxes.empty());

    HVFValidationFailureException Failure("T", "M");
    // A new failure blames no glyph, and asking for its glyphs before one is set trips an
    // assertion.
    EXPECT_EQ(FailedAssertion([&] { Failure.GetInvalidGlyphs(); }), "not InvalidGlyphs.IsEmpty()");
    EXPECT_EQ(FailedAssertion([&] { Failure.AddInvalidGlyph(nullptr); }), "anInvalidGlyph != NULL");
}

} // namespace
