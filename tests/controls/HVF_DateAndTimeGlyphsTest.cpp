/*
 * Checks how typed dates are read, refused and explained, and how wide a date field has to be. The
 * first group of tests calls the parsing and measuring functions directly, with made-up character
 * widths where the result must not depend on a real font. The second group types into a live text
 * date field inside a recorder, which logs the notifications the field sends. Both rest on the
 * same rule: a refused text leaves the last accepted date in place and yields a title and message
 * for the user.
 */
#include "lib/controls/HVF_DateAndTimeGlyphs.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gathers the parser's result and the values it writes through its reference parameters, so a test
// can check them together.
struct ParseOutcome
{
    bool Accepted;
    HVDate Date;
    HVString Title;
    HVString Message;
};

// Reads Text as a field with the given range whose last accepted date is 2 February 2000.
ParseOutcome ParseField(const char* Text, const HVDate& Minimum = HVFGetEarliestFieldDate(),
                        const HVDate& Maximum = HVFGetLatestFieldDate())
{
    ParseOutcome Outcome;
    // The parser receives this date by reference. No accepted case uses 2 February 2000, so
    // finding it afterwards shows that the text changed nothing.
    Outcome.Date = HVDate(2, 2, 2000);
    Outcome.Accepted = HVFParseDateText(Text, Minimum, Maximum, Outcome.Date, Outcome.Title, Outcome.Message);
    return Outcome;
}

TEST(DateTextTest, FieldRangeRunsFrom1600To2999)
{
    // HVDate takes the day, then the month, then the year.
    EXPECT_EQ(HVFGetEarliestFieldDate(), HVDate(1, 1, 1600));
    EXPECT_EQ(HVFGetLatestFieldDate(), HVDate(31, 12, 2999));
}

TEST(DateTextTest, DatesWithMonthNamesAreAcceptedWithinTheRange)
{
    struct Case
    {
        const char* Text;
        HVDate Date;
    };
    // Covers both orders of day and month, an optional comma, short and lower case month names,
    // surrounding blanks, both ends of the range and a leap day.
    const Case Cases[] = {
        {"December 31, 2999", HVDate(31, 12, 2999)},
        {"31 December 2999", HVDate(31, 12, 2999)},
        {"Jan 5 1998", HVDate(5, 1, 1998)},
        {"January 1 1600", HVDate(1, 1, 1600)},
        {"  feb 29, 2000 ", HVDate(29, 2, 2000)},
    };
    for (const Case& Each : Cases)
    {
        const ParseOutcome Outcome = ParseField(Each.Text);
        EXPECT_TRUE(Outcome.Accepted) << Each.Text << ": " << Outcome.Message.GetChars();
        EXPECT_EQ(Outcome.Date, Each.Date) << Each.Text;
    }
}

TEST(DateTextTest, FieldTextsOfItsOwnFormatParseBack)
{
    // The field shows its date in the "{Date}" form and must be able to read that text again.
    for (const HVDate& Date : {HVFGetEarliestFieldDate(), HVFGetLatestFieldDate(), HVDate(29, 2, 2000)})
    {
        // The formatted string is a temporary that lives to the end of the full expression, so the
        // pointer from GetChars stays valid during the call.
        const ParseOutcome Outcome = ParseField(Date.Format("{Date}").GetChars());
        EXPECT_TRUE(Outcome.Accepted) << Date.Format("{Date}").GetChars();
        EXPECT_EQ(Outcome.Date, Date);
    }
}

TEST(DateTextTest, UnrecognizedTextsAreExplainedAndKeepTheDate)
{
    // In turn: digits only, nothing, no year, a two-digit year, a day that doesn't exist, trailing
    // text, and a year past 2999. The last counts as unrecognized, whereas December 31 1599 in the
    // range test below is recognized and reported as out of range.
    for (const char* Text : {"12/05/98", "", "Jan 5", "Jan 5 98", "February 30 2000", "Jan 5 1998 x", "Jan 5 3000"})
    {
        const ParseOutcome Outcome = ParseField(Text);
        EXPECT_FALSE(Outcome.Accepted) << Text;
        EXPECT_EQ(Outcome.Date, HVDate(2, 2, 2000)) << Text;
        EXPECT_EQ(Outcome.Title, "Unrecognized date") << Text;
    }

    const ParseOutcome Outcome = ParseField("12/05/98");
    // The message quotes the text as typed and ends with the range the field accepts.
    EXPECT_EQ(Outcome.Message,
              "Generic Application cannot interpret '12/05/98' as a date.  Dates should be expressed in the form "
              "'January 1 1996'.  The month name may be abbreviated.\n"
              "Dates of the form ##/##/## are not allowed, due to the potential confusion in determining which "
              "century the date refers to.\n"
              "The date must be between January 1 1600 and December 31 2999.");
}

TEST(DateTextTest, DatesOutsideTheRangeAreRefusedWithBothBounds)
{
    const ParseOutcome BeforeField = ParseField("December 31 1599");
    EXPECT_FALSE(BeforeField.Accepted);
    EXPECT_EQ(BeforeField.Title, "Date out of range");
    EXPECT_EQ(BeforeField.Message, "Please enter a date between January 1 1600 and December 31 2999.");
    EXPECT_EQ(BeforeField.Date, HVDate(2, 2, 2000));

    // A narrower range: both bounds are accepted, the days beyond them are not.
    const HVDate Minimum(10, 3, 2001);
    const HVDate Maximum(20, 3, 2001);
    EXPECT_TRUE(ParseField("Mar 10 2001", Minimum, Maximum).Accepted);
    EXPECT_TRUE(ParseField("Mar 20 2001", Minimum, Maximum).Accepted);
    const ParseOutcome After = ParseField("Mar 21 2001", Minimum, Maximum);
    EXPECT_FALSE(After.Accepted);
    EXPECT_EQ(After.Message, "Please enter a date between March 10 2001 and March 20 2001.");
    const ParseOutcome Unrecognized = ParseField("soon", Minimum, Maximum);
    // The explanation of an unreadable text names the range passed in, not the widest range a
    // field can have.
    EXPECT_NE(std::string(Unrecognized.Message.GetChars()).find("between March 10 2001 and March 20 2001."),
              std::string::npos);
}

// Character widths of a made-up font: every character 5 wide unless set otherwise.
std::vector<int> Widths(const std::vector<std::pair<char, int>>& Exceptions)
{
    // One entry for each value of an unsigned char. The cast below keeps a negative char from
    // indexing before the table.
    std::vector<int> Table(256, 5);
    for (const auto& Each : Exceptions)
        Table[static_cast<unsigned char>(Each.first)] = Each.second;
    return Table;
}

TEST(DateTextTest, SampleTextsTakeTheWidestDigitAndMonthName)
{
    const std::vector<int> NineWidest = Widths({{'9', 8}, {'3', 7}});
    // Measuring a text by its number of characters makes September, with nine letters, the widest
    // month.
    const HVFDateSampleTexts ByLength =
        HVFMeasureDateSampleTexts(NineWidest.data(), [](const HVString& Text) { return Text.GetLength(); });
    EXPECT_EQ(ByLength.WidestDigit, '9');
    // The sample is the widest month, the widest digit in each place of day and year, and two more
    // characters.
    EXPECT_EQ(ByLength.SampleDateText, "September 99, 9999XX");

    // Ties go to the lowest digit and the earliest month.
    const std::vector<int> ThreeAndSevenWidest = Widths({{'7', 6}, {'3', 6}});
    // This measure gives the same 7 to each month name of seven letters or more, so January ties
    // with February, September and others and wins as the first. Digits 3 and 7 tie at width 6,
    // and 3 wins.
    const HVFDateSampleTexts Ties = HVFMeasureDateSampleTexts(
        ThreeAndSevenWidest.data(), [](const HVString& Text) { return Text.GetLength() >= 7 ? 7 : 1; });
    EXPECT_EQ(Ties.WidestDigit, '3');
    EXPECT_EQ(Ties.SampleDateText, "January 33, 3333XX");

    // With nothing to tell them apart, the first candidates remain: digit 0 and January.
    const std::vector<int> Even = Widths({});
    EXPECT_EQ(HVFMeasureDateSampleTexts(Even.data(), [](const HVString&) { return 10; }).SampleDateText,
              "January 00, 0000XX");
}

TEST(DateTextTest, SampleTextsAreMeasuredInARealisedFont)
{
    HDC hDC = CreateCompatibleDC(nullptr);
    ASSERT_NE(hDC, nullptr);
    {
        // The inner block ends the font's life before the device context it was made with is
        // deleted.
        const HVRConcreteFont Font(hDC, 1, 10, 0, 96);
        const HVFDateSampleTexts Samples = HVFMeasureDateSampleTexts(Font, hDC);

        // The real widths aren't known beforehand, so the test checks the property instead: no
        // digit is wider than the chosen one, and below, no month name is wider than the sample's.
        const int* CharacterWidths = Font.GetCharacterWidths(hDC);
        for (char Digit = '0'; Digit <= '9'; ++Digit)
            EXPECT_LE(CharacterWidths[static_cast<unsigned char>(Digit)],
                      CharacterWidths[static_cast<unsigned char>(Samples.WidestDigit)]);

        const std::string Sample = Samples.SampleDateText.GetChars();
        // The month is the part before the first blank: "September" from "September 99, 9999XX".
        const HVString MonthName(Sample.substr(0, Sample.find(' ')).c_str());
        for (int Month = 1; Month <= 12; ++Month)
            EXPECT_LE(Font.GetTextExtent(HVDate(1, Month, 1995).Format("{Month}"), hDC).X,
                      Font.GetTextExtent(MonthName, hDC).X);
    }
    DeleteDC(hDC);
}

} // namespace

// ---- The text date field -------------------------------------------------------------------------------------------

#include "lib/controls/HVF_Validator.h"

#include "lib/gui/HVF_KeyTranslation.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/DropdownTestSupport.h"
#include "tests/core/FailedAssertion.h"

namespace {

// Puts a field inside a recorder in a shown host, with the focus in the field's editor. Type
// drives it by key messages, and ValidationTitle turns the exception of a failed validation into a
// string to compare.
class TextDateTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        Field = new TextDateGlyph(HVDate(2, 2, 2000));
        Recorder = new DropdownRecorder(Field);
        Show(Recorder, 300, 40);
        // Type sends plain key messages, which reach the editor only while it has the focus.
        Field->GetEditor()->SetFocus();
    }
    // Replaces the text as a user would: select all, then type.
    void Type(const char* Text)
    {
        Field->BeginKeyboardEntry();
        for (const char* C = Text; *C; ++C)
            Key<HVFDownKeyMessage>(*C);
    }
    // The title of the validation failure, or empty; the failure must blame the whole field.
    std::string ValidationTitle()
    {
        try
        {
            // Validate reports a refusal by throwing, so returning normally means the text was
            // accepted.
            Field->Validate();
        }
        catch (const HVFValidationFailureException& Failure)
        {
            // The iterator must yield the field itself and then end, so neither the inner editor
            // nor a second glyph is blamed.
            HVReadOnlyIterator<Glyph*> Blamed = Failure.GetInvalidGlyphs();
            EXPECT_EQ(*Blamed, Field);
            Blamed.Advance();
            EXPECT_FALSE(Blamed.IsValid());
            return Failure.GetTitle().GetChars();
        }
        return "";
    }

    TextDateGlyph* Field = nullptr;
    DropdownRecorder* Recorder = nullptr;
};

TEST_F(TextDateTest, TypedDatesAreTakenAndRefusedOnesKeepTheLastDate)
{
    EXPECT_EQ(Field->GetText(), "February 2 2000");
    Type("Dec 31 2999");
    EXPECT_EQ(Field->GetDate(), HVDate(31, 12, 2999));
    EXPECT_EQ(ValidationTitle(), "");
    // One notification of the field per change of its text.
    ASSERT_EQ(Recorder->Log.size(), 11u);
    EXPECT_EQ(Recorder->Log.back(), "typed 31/12/2999");

    Type("December 31 1599");
    EXPECT_EQ(Field->GetDate(), HVDate(31, 12, 2999));
    EXPECT_FALSE(Field->GetEditor()->IsValid());
    EXPECT_EQ(ValidationTitle(), "Date out of range");

    Type("12/05/98");
    EXPECT_EQ(Field->GetDate(), HVDate(31, 12, 2999));
    EXPECT_EQ(ValidationTitle(), "Unrecognized date");

    // A readable text after refused ones is taken as usual, and the failure is gone.
    Type("Jan 5 1998");
    EXPECT_EQ(Field->GetDate(), HVDate(5, 1, 1998));
    EXPECT_EQ(ValidationTitle(), "");
}

TEST_F(TextDateTest, TheProgramSetsOnlyDatesTheFieldCanRead)
{
    Field->SetDate(HVDate(1, 1, 1600));
    EXPECT_EQ(Field->GetText(), "January 1 1600");
    // The day before the earliest date. Both setters fail the same condition, so a date or text
    // from the program that can't be read is an assertion, not a validation message.
    EXPECT_EQ(FailedAssertion([&] { Field->SetDate(HVDate(31, 12, 1599)); }), "ParseResult.ResultCode != prError");
    EXPECT_EQ(FailedAssertion([&] { Field->SetText("soon"); }), "ParseResult.ResultCode != prError");
    // The program's changes tell nobody.
    EXPECT_TRUE(Recorder->Log.empty());
    // A validation function refuses before the field reads the date.
    Field->SetValidationFunction(HVFTextValidationFunction([](const HVString& Text, ParseResultType& Result) {
        // The length is tested before the first character is looked at, since the text may be
        // empty.
        if (Text.GetLength() > 0 and Text.GetChars()[0] == 'S')
        {
            // The function's own title must reach the user, where the field alone would have said
            // "Unrecognized date".
            Result.ResultCode = ParseResultType::prError;
            Result.Title = "No Sundays";
        }
    }));
    Type("Sunday");
    EXPECT_EQ(ValidationTitle(), "No Sundays");
}

TEST_F(TextDateTest, FieldsAreSizedByTheCachedSampleText)
{
    const HVString Sample = HVFGetSampleDateText();
    // A fresh measurement with the field font on the screen must agree with the cached sample, and
    // asking again must return the same text.
    EXPECT_EQ(HVFMeasureDateSampleTexts(HVFGetFontMetric(fmField), HVFGetScreenDC().GetHDC()).SampleDateText, Sample);
    EXPECT_EQ(HVFGetSampleDateText(), Sample);
    // A plain edit sized for the sample text gives the expected size without using the date
    // field's own code.
    TextEditGlyph Reference(TextEditGlyph::esmSingleLine);
    Reference.SetDesiredSizeForText(Sample, 1, true, true);
    Reference.ComputeDesiredSizes();
    EXPECT_EQ(Field->GetDesiredSize(), Reference.GetDesiredSize());
    // Without a frame the field is smaller by the frame.
    Field->SetFrameStyle(0);
    // The reference was sized with its frame, so the size for the text is set and computed again
    // after the style changes.
    Reference.SetFrameStyle(0);
    Reference.SetDesiredSizeForText(Sample, 1, true, true);
    Reference.ComputeDesiredSizes();
    EXPECT_EQ(Field->GetEditor()->GetDesiredSize(), Reference.GetDesiredSize());
}

} // namespace
