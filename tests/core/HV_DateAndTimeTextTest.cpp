/*
 * Checks how dates, times, points in time and durations are written and read: Format and text
 * streams against fixed strings, the two parsers against lists of accepted and refused texts, and
 * the binary forms against exact bytes. Round trips then join the sides, so what is written has to
 * come back from the matching parser. The shared sample values have single-digit days and an hour
 * after midnight, which brings out padding and the 12-hour clock.
 */
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A text formatter that writes into Out.
struct StringFormatter
{
    // Has to come before F: members are initialised in order, and the sink in F is created from
    // Out.
    HVString Out;
    HVTextStreamFormatter F{HVCreateStringStreamSink(Out)};
};

const HVDate Tuesday5January1999(5, 1, 1999);
const HVDate Monday7March2005(7, 3, 2005);
const HVTime FiveMinutesPastTwoPM(14, 5, 9, 7);
const HVTime HalfPastMidnight(0, 30, 0, 0);

// Does without Format and its symbols, so the failure messages stay usable when the formatting
// itself is broken.
std::string DMYText(const HVDate& Date)
{
    const HVDate::DMYRecord DMY = Date.GetDMY();
    return std::to_string(DMY.Year) + "-" + std::to_string(DMY.Month) + "-" + std::to_string(DMY.Day);
}

} // namespace

// ---- Formatting --------------------------------------------------------------------------------------------------

TEST(HVDateFormat, EverySymbol)
{
    struct Case
    {
        const char* Format;
        const char* For1999_01_05;
        const char* For2005_03_07;
    };
    // {DayOfYear} of 7 March 2005 is 31 + 28 + 7 = 66. Parameters may contain a pair of braces of
    // their own, and the symbol ends at the outer one. Symbols that belong to times are unknown to
    // a date.
    const Case Cases[] = {
        {"{Date}", "January 5 1999", "March 7 2005"},
        {"{MDYDate}", "January 5 1999", "March 7 2005"},
        {"{DMYDate}", "5 January 1999", "7 March 2005"},
        {"{FullDate}", "Tuesday, January 5 1999", "Monday, March 7 2005"},
        {"{Day}", "5", "7"},
        {"{Day2Digit}", "05", "07"},
        {"{Month}", "January", "March"},
        {"{MonthAbbrev3Char}", "Jan", "Mar"},
        {"{MonthIndex}", "1", "3"},
        {"{MonthIndex2Digit}", "01", "03"},
        {"{Year}", "1999", "2005"},
        {"{Year2Digit}", "99", "05"},
        {"{DayOfWeek}", "Tuesday", "Monday"},
        {"{DayOfYear}", "5", "66"},
        {"{Year2Digit}-{MonthIndex2Digit}-{Day2Digit}", "99-01-05", "05-03-07"},
        // Names in any case; parameters are ignored; unknown symbols and text outside braces stay as written.
        {"{date}|{DATE}|{dAtE}", "January 5 1999|January 5 1999|January 5 1999", "March 7 2005|March 7 2005|March 7 2005"},
        {"{Day some parameters {x}}", "5", "7"},
        {"{NoSuchSymbol} {Day}", "{NoSuchSymbol} 5", "{NoSuchSymbol} 7"},
        {"{Hour} {Time}", "{Hour} {Time}", "{Hour} {Time}"},
        {"on {Day", "on {Day", "on {Day"},
        {"", "", ""},
    };
    for (const Case& c : Cases)
    {
        EXPECT_EQ(Tuesday5January1999.Format(c.Format), c.For1999_01_05) << c.Format;
        EXPECT_EQ(Monday7March2005.Format(c.Format), c.For2005_03_07) << c.Format;
    }
}

TEST(HVDateFormat, DatesOutsideTheLegalYearsFormatWithoutFailing)
{
    // 3000 is no leap year; 1500 is one in the Julian calendar that dates before the reform count in.
    HVDate After;
    // 31 days of January, 28 of February and one more lead from 31 December 2999 to 1 March 3000.
    // HVDate::GetDayOfYear asserts a legal date, so {DayOfYear} must manage without that assertion
    // here.
    After.SetDayNumber(HVDate::LatestLegalDayNumber + 60);
    EXPECT_EQ(After.Format("{FullDate} {DayOfYear}"), "Saturday, March 1 3000 60");
    HVDate Before;
    // From 1 March 1500 to 1 January 1583 the Julian calendar counts 30256 days; the reform
    // dropped ten, which leaves 30246. The day of the year is 31 + 29 + 1 = 61.
    Before.SetDayNumber(HVDate::EarliestLegalDayNumber - 30246);
    EXPECT_EQ(Before.Format("{FullDate} {DayOfYear}"), "Sunday, March 1 1500 61");
    HVDate Extreme;
    Extreme.SetDayNumber(INT_MIN);
    EXPECT_GT(Extreme.Format("{FullDate} {Year2Digit} {DayOfYear}").GetLength(), 0);
}

TEST(HVTimeFormat, EverySymbol)
{
    struct Case
    {
        const char* Format;
        const char* For14_05_09_007;
        const char* For00_30;
    };
    // On the 12-hour clock 14 becomes 2 and 0 becomes 12. Minutes and seconds have two digits and
    // milliseconds three, while an hour is padded only by {24Hour2Digit}. Date symbols are unknown
    // to a time.
    const Case Cases[] = {
        {"{Time}", "2:05 PM", "12:30 AM"},
        {"{12HourTime}", "2:05 PM", "12:30 AM"},
        {"{24HourTime}", "14:05", "0:30"},
        {"{ExactTime}", "14:05:09.007", "0:30:00.000"},
        {"{12Hour}", "2", "12"},
        {"{Hour}", "14", "0"},
        {"{24Hour}", "14", "0"},
        {"{24Hour2Digit}", "14", "00"},
        {"{Minute}", "05", "30"},
        {"{Second}", "09", "00"},
        {"{Millisecond}", "007", "000"},
        {"{AMPM}", "PM", "AM"},
        {"{time} {EXACTTIME}", "2:05 PM 14:05:09.007", "12:30 AM 0:30:00.000"},
        {"{Date} {Minute x}", "{Date} 05", "{Date} 30"},
    };
    for (const Case& c : Cases)
    {
        EXPECT_EQ(FiveMinutesPastTwoPM.Format(c.Format), c.For14_05_09_007) << c.Format;
        EXPECT_EQ(HalfPastMidnight.Format(c.Format), c.For00_30) << c.Format;
    }
}

TEST(HVTimeFormat, MidnightNoonAndTheLastMillisecond)
{
    EXPECT_EQ(HVTime().Format("{Time}"), "12:00 AM");
    EXPECT_EQ(HVTime().Format("{24HourTime}"), "0:00");
    EXPECT_EQ(HVTime(12, 0, 0, 0).Format("{Time}"), "12:00 PM");
    // Formats cut off what they do not show. Rounding 11:59:59.999 up would turn it into 12:00 and
    // the wrong half of the day.
    EXPECT_EQ(HVTime(11, 59, 59, 999).Format("{Time} {ExactTime}"), "11:59 AM 11:59:59.999");
    EXPECT_EQ(HVTime(23, 59, 59, 999).Format("{Time} {ExactTime}"), "11:59 PM 23:59:59.999");
}

// ---- Text streams ------------------------------------------------------------------------------------------------

TEST(HVDateAndTimeTextStream, DefaultFormatsAndTheWidth)
{
    StringFormatter s;
    s.F << Tuesday5January1999 << '|' << FiveMinutesPastTwoPM << '|'
        << HVPointInTime(FiveMinutesPastTwoPM, Tuesday5January1999);
    EXPECT_EQ(s.Out, "January 5 1999|2:05 PM|2:05 PM  January 5 1999");

    // Each is one padded text.
    s.Out = "";
    // The width holds for both values but not for the single '|'. The date has 14 characters and
    // gets 11 dots; time and date together have 23 and get 2, not padding for each half.
    s.F << SetWidth(25) << SetPadChar('.') << Tuesday5January1999 << '|'
        << HVPointInTime(FiveMinutesPastTwoPM, Tuesday5January1999);
    EXPECT_EQ(s.Out, "...........January 5 1999|..2:05 PM  January 5 1999");
}

TEST(HVDateAndTimeTextStream, FormatsFollowTheStatesOfTheStream)
{
    StringFormatter s;
    s.F.PushState();
    s.F << SetDateFormat("{DMYDate}") << SetTimeFormat("{ExactTime}");
    s.F << Tuesday5January1999 << '|' << HVPointInTime(FiveMinutesPastTwoPM, Tuesday5January1999) << '|';
    s.F.PopState();
    s.F << Tuesday5January1999 << '|' << FiveMinutesPastTwoPM;
    EXPECT_EQ(s.Out, "5 January 1999|14:05:09.007  5 January 1999|January 5 1999|2:05 PM");

    // A pushed state starts from the current formats.
    s.Out = "";
    s.F << SetDateFormat("{Year}");
    s.F.PushState();
    s.F << Tuesday5January1999;
    // Goes back to the default format, not to the {Year} that was set before the push.
    s.F.PopAllStates();
    s.F << Tuesday5January1999;
    EXPECT_EQ(s.Out, "1999January 5 1999");
}

TEST(HVDateAndTimeTextStream, ElapsedTimes)
{
    struct Case
    {
        long Days;
        long Milliseconds;
        const char* Text;
    };
    // The sign is put once in front of both parts, so -1500 ms keeps its minus beside 0 days. The
    // text expected for LONG_MIN takes a 32-bit long; its magnitude does not fit in that type, so
    // plain negation would overflow.
    const Case Cases[] = {
        {2, 5000, "2 days, 5000 ms"},
        {0, -1500, "- 0 days, 1500 ms"},
        {-3, 0, "- 3 days, 0 ms"},
        {0, 0, "0 days, 0 ms"},
        {-1, -86399999, "- 1 days, 86399999 ms"},
        {LONG_MIN, 0, "- 2147483648 days, 0 ms"},
    };
    for (const Case& c : Cases)
    {
        StringFormatter s;
        // Numbers inside the text are written in plain decimal, whatever the stream's number attributes say.
        s.F << SetGroupSize(3) << SetBase(16) << HVElapsedTime(c.Days, c.Milliseconds);
        EXPECT_EQ(s.Out, c.Text);
    }
}

// ---- Parsing -----------------------------------------------------------------------------------------------------

TEST(HVParseDate, AcceptedTexts)
{
    // Day and month name may come in either order, and the year comes last. A month needs at least
    // three of its letters, in any case, and may carry a dot. Blanks, a comma and a hyphen may
    // stand between the parts, and leading zeros are allowed.
    const char* const Texts1999_01_05[] = {
        "January 5, 1999", "jan 5 1999", "Jan. 5, 1999", "5 Jan 1999", "5-Jan-1999", " 5 January 1999 ",
        "JANUARY 5 1999",  "Janu 5 1999", "5 jan. 1999", "Jan 05, 1999", "\t5 ,- jan\n-1999\r", "Jan-5-1999",
        "5 January, 1999", "Jan 5 01999",
    };
    for (const char* Text : Texts1999_01_05)
    {
        HVDate Date;
        EXPECT_TRUE(HVParseDate(Text, Date)) << Text;
        EXPECT_EQ(Date, Tuesday5January1999) << Text << " gave " << DMYText(Date);
    }
    struct Case
    {
        const char* Text;
        int Day, Month, Year;
    };
    // Mar and May, and Jun and Jul, differ only in the third letter, so a shorter comparison would
    // mix them up.
    const Case Cases[] = {
        {"Sept 30 2000", 30, 9, 2000},   {"sep 1 2000", 1, 9, 2000},      {"SEPTEMBER 1 2000", 1, 9, 2000},
        {"Mar 1 1600", 1, 3, 1600},      {"May 31 1999", 31, 5, 1999},    {"Feb 29 2000", 29, 2, 2000},
        {"1 Jan 1583", 1, 1, 1583},      {"Dec 31 2999", 31, 12, 2999},   {"Jun 1 2000", 1, 6, 2000},
        {"Jul 1 2000", 1, 7, 2000},
    };
    for (const Case& c : Cases)
    {
        HVDate Date;
        EXPECT_TRUE(HVParseDate(c.Text, Date)) << c.Text;
        EXPECT_EQ(Date, HVDate(c.Day, c.Month, c.Year)) << c.Text << " gave " << DMYText(Date);
    }
}

TEST(HVParseDate, RefusedTexts)
{
    // Refused are month numbers, two-letter months, letters that depart from the name, a missing
    // gap beside the month, a trailing comma and a doubled separator. The huge numbers are picked
    // for wrapping: 4294967297 is 2^32 + 1 and 4294969296 is 2^32 + 2000, so cut to 32 bits they
    // would read as day 1 and year 2000.
    const char* const Texts[] = {
        "January 1999", "1/5/1999",   "Jan 5 99",    "Ja 5 1999",    "May 32 1999",    "12 5 1999",
        "5 Jan 1999 x", "Septembre 1 2000", "Feb 29 1900", "Jan 1 3000", "Dec 31 1582", "",
        "   ",          "Jan 5",      "Jan5 1999",   "5Jan 1999",    "Jan 5 1999,",    "Jan 0 1999",
        "Jan 5 99999999999999999999", "Jan 99999999999999999999 1999", "Jan 5 - - 1999", "Jan 5 ,, 1999",
        // Numbers beyond 32 bits must not wrap round into range.
        "Jan 4294967297, 2000", "4294967297 Jan 2000", "Jan 1, 4294969296",
    };
    for (const char* Text : Texts)
    {
        HVDate Date = Monday7March2005;
        // Date is not checked here, because a text with something after the date stores it before
        // being refused; the next test covers that.
        EXPECT_FALSE(HVParseDate(Text, Date)) << Text;
    }
}

TEST(HVParseDate, TheResultIsSetOnceTheDateHasBeenRead)
{
    HVDate Date = Monday7March2005;
    EXPECT_FALSE(HVParseDate("May 32 1999", Date));
    EXPECT_EQ(Date, Monday7March2005);
    EXPECT_FALSE(HVParseDate("5 Jan 1999 x", Date));
    // The date was complete and legal, so it is stored although the text after it makes the call
    // return false. Callers must not take a changed Date for success.
    EXPECT_EQ(Date, Tuesday5January1999);

    // A NUL inside the text is not the text's end.
    Date = Monday7March2005;
    // The lengths are given because a constructor that looked for the end itself would stop at the
    // NUL, and the parser would see a plain, acceptable date.
    EXPECT_FALSE(HVParseDate(HVString("5 Jan 1999\0x", 12), Date));
    EXPECT_FALSE(HVParseDate(HVString("5 Jan 1999\0", 11), Date));
    EXPECT_FALSE(HVParseDate(HVString("5 Jan\0 1999", 11), Date));
}

TEST(HVParseTime, AcceptedTexts)
{
    struct Case
    {
        const char* Text;
        int Hours, Minutes, Seconds, Milliseconds;
    };
    // 12 AM is hour 0 and 12 PM stays 12; otherwise PM adds 12, so 9:07:03 pM is hour 21. Digits
    // after the point are a decimal fraction: .5 is 500 ms, and .9999 is cut to 999.
    const Case Cases[] = {
        {"14:05", 14, 5, 0, 0},          {"2:05 pm", 14, 5, 0, 0},         {"2:05PM", 14, 5, 0, 0},
        {"2:05 p.m.", 14, 5, 0, 0},      {"12:00 AM", 0, 0, 0, 0},          {"12:30 PM", 12, 30, 0, 0},
        {"12:30:15.5", 12, 30, 15, 500}, {"7:5", 7, 5, 0, 0},               {" 23:59:59.999 ", 23, 59, 59, 999},
        {"0:00", 0, 0, 0, 0},            {"11:59 a.m", 11, 59, 0, 0},       {"1:00 Am.", 1, 0, 0, 0},
        {"9:07:03 pM", 21, 7, 3, 0},     {"14:05:09.007", 14, 5, 9, 7},     {"14:05:09.123", 14, 5, 9, 123},
        {"0:0:0.9999", 0, 0, 0, 999},    {"007:0005:0009.1", 7, 5, 9, 100}, {"12:30:15 PM", 12, 30, 15, 0},
        {"12:30:15.25 am", 0, 30, 15, 250}, {"\t6:45\n", 6, 45, 0, 0},
    };
    for (const Case& c : Cases)
    {
        // No field starts at 0, so a text without seconds shows whether the parser clears seconds
        // and milliseconds.
        HVTime Time(1, 2, 3, 4);
        EXPECT_TRUE(HVParseTime(c.Text, Time)) << c.Text;
        EXPECT_EQ(Time, HVTime(c.Hours, c.Minutes, c.Seconds, c.Milliseconds))
            << c.Text << " gave " << Time.Format("{ExactTime}").GetChars();
    }
}

TEST(HVParseTime, RefusedTexts)
{
    // With AM or PM the hour runs from 1 to 12, so 13:00 PM and 0:30 AM fail. A fraction needs
    // seconds before it, and no blank may stand beside a colon. Cut to 32 bits, 4294967296 would
    // read as 0, 4294967308 as 12 and 2147483648 as a negative number.
    const char* const Texts[] = {
        "24:00",  "13:00 PM", "0:30 AM",  "12:60",    "12:30:60", "12",        "12:30 P",      "12:30:",
        "12:30.5", "12:30:15.", "",       ":30",      "12:",      "12 :30",    "12: 30",       "12:30 x",
        "12:30 PM PM", "12:30 pm.x", "12:30 AM.M", "12:30:1e1", "99999999999999999999:00", "-1:30",
        // Numbers beyond 32 bits must not wrap round into range, nor fail an assertion.
        "4294967296:00", "12:4294967296", "12:00:4294967296", "2147483648:00", "4294967308:00 PM",
    };
    for (const char* Text : Texts)
    {
        HVTime Time(1, 2, 3, 4);
        EXPECT_FALSE(HVParseTime(Text, Time)) << Text;
    }
}

TEST(HVParseTime, TheResultIsSetOnceTheTimeHasBeenRead)
{
    HVTime Time(1, 2, 3, 4);
    EXPECT_FALSE(HVParseTime("24:00", Time));
    EXPECT_EQ(Time, HVTime(1, 2, 3, 4));
    EXPECT_FALSE(HVParseTime("14:05 tomorrow", Time));
    EXPECT_EQ(Time, HVTime(14, 5, 0, 0));

    // A NUL inside the text is not the text's end.
    EXPECT_FALSE(HVParseTime(HVString("14:06\0", 6), Time));
    EXPECT_EQ(Time, HVTime(14, 6, 0, 0));
    // This NUL comes before the minutes, so no time is complete and the 14:06 from above stays.
    EXPECT_FALSE(HVParseTime(HVString("15\0:05", 6), Time));
    EXPECT_EQ(Time, HVTime(14, 6, 0, 0));
}

// ---- Round trips of the written forms ----------------------------------------------------------------------------

TEST(HVDateAndTimeText, EveryWrittenDateFormatReadsBack)
{
    const char* const Formats[] = {
        "{Date}", "{MDYDate}", "{DMYDate}", "{MonthAbbrev3Char}. {Day2Digit}, {Year}", "{Day}-{MonthAbbrev3Char}-{Year}",
    };
    // Every day of the years around the calendar's turning points, then a stride through the whole legal range.
    auto Check = [&](long DayNumber) {
        HVDate Date;
        Date.SetDayNumber(DayNumber);
        for (const char* Format : Formats)
        {
            HVDate Read;
            if (not HVParseDate(Date.Format(Format), Read) or Read != Date)
            {
                ADD_FAILURE() << Format << " of " << DMYText(Date) << ": " << Date.Format(Format).GetChars();
                // The callers stop at the first false, so a general fault gives one report and not
                // one for each day.
                return false;
            }
        }
        EXPECT_EQ(Date.Format("{DayOfYear}"), std::to_string(Date.GetDayOfYear()).c_str()) << DMYText(Date);
        return true;
    };
    // Both ends of the legal range, the leap centuries 1600 and 2000, and 1900 and 2100, which
    // have no 29 February.
    const int Years[] = {1583, 1600, 1900, 1999, 2000, 2100, 2999};
    for (int Year : Years)
        for (long Day = HVDate(1, 1, Year).GetDayNumber(); Day <= HVDate(31, 12, Year).GetDayNumber(); ++Day)
            if (not Check(Day))
                return;
    for (long Day = HVDate::EarliestLegalDayNumber; Day <= HVDate::LatestLegalDayNumber; Day += 97)
        if (not Check(Day))
            return;

    // Through a text stream, in its default format.
    StringFormatter s;
    s.F << Tuesday5January1999;
    HVDate Read;
    EXPECT_TRUE(HVParseDate(s.Out, Read));
    EXPECT_EQ(Read, Tuesday5January1999);
}

TEST(HVDateAndTimeText, EveryWrittenTimeFormatReadsBack)
{
    // Each format and the part of the time it keeps.
    struct Case
    {
        const char* Format;
        long Precision;   // milliseconds
    };
    const Case Cases[] = {
        {"{Time}", 60000},
        {"{12HourTime}", 60000},
        {"{24HourTime}", 60000},
        {"{ExactTime}", 1},
        {"{24Hour2Digit}:{Minute}:{Second}.{Millisecond}", 1},
        {"{12Hour}:{Minute}:{Second}.{Millisecond} {AMPM}", 1},
        {"{Hour}:{Minute}:{Second}", 1000},
    };
    auto Check = [&](long Milliseconds) {
        HVTime Time;
        Time.SetMillisecondsSinceMidnight(Milliseconds);
        for (const Case& c : Cases)
        {
            HVTime Read;
            // What the format leaves out is cut off. 9:07:03.500 is 32823500 ms; at a precision of
            // 60000 the remainder is 3500, and 32820000 ms, or 9:07, must come back.
            const long Kept = Milliseconds - Milliseconds % c.Precision;
            if (not HVParseTime(Time.Format(c.Format), Read) or Read.GetMillisecondsSinceMidnight() != Kept)
            {
                ADD_FAILURE() << c.Format << ": " << Time.Format(c.Format).GetChars() << " read back as "
                              << Read.GetMillisecondsSinceMidnight() << " ms, not " << Kept;
                return false;
            }
        }
        return true;
    };
    // Every minute with an odd second and millisecond, and every millisecond of two seconds.
    for (long Minute = 0; Minute < 24 * 60; ++Minute)
        if (not Check(Minute * 60000 + 37 * 1000 + 7 * Minute % 1000))
            return;
    // Runs through all thousand fractions twice, in the tenth second of the day and in its last,
    // so .007 must not turn into .7 or lose a millisecond.
    for (long Milliseconds = 0; Milliseconds < 1000; ++Milliseconds)
        if (not Check(9 * 1000 + Milliseconds) or not Check(MillisecondsPerDay - 1000 + Milliseconds))
            return;
}

// ---- Binary forms ------------------------------------------------------------------------------------------------

namespace {

std::string Bytes(const HVString& Text)
{
    // The length is passed on explicitly, since binary data contain zero bytes that would end a C
    // string.
    return std::string(Text.GetChars(), static_cast<size_t>(Text.GetLength()));
}

HVString FromBytes(const std::string& Data)
{
    return HVString(Data.data(), static_cast<int>(Data.size()));
}

template <class T>
std::string Written(const T& Value)
{
    HVString Out;
    {
        // The inner scope destroys F before Out is read, so nothing it may still hold is missed.
        HVBinaryStreamFormatter F(HVCreateStringStreamSink(Out));
        F << Value;
    }
    return Bytes(Out);
}

template <class T>
T Read(const std::string& Data, const T& Initial)
{
    HVBinaryStreamParser P(HVCreateStringStreamSource(FromBytes(Data)));
    // Initial should differ from the value expected, or a read that did nothing would pass.
    T Value = Initial;
    P >> Value;
    return Value;
}

} // namespace

TEST(HVDateAndTimeBinary, LayoutAndRoundTrip)
{
    // 14:05:09.007 is 50709007 ms (0x0305C20F); 1999-01-05 is day 51183 (0xC7EF).
    const std::string TimeBytes("\x0F\xC2\x05\x03", 4);
    const std::string DateBytes("\xEF\xC7\x00\x00", 4);
    EXPECT_EQ(Written(FiveMinutesPastTwoPM), TimeBytes);
    EXPECT_EQ(Written(Tuesday5January1999), DateBytes);
    EXPECT_EQ(Written(HVPointInTime(FiveMinutesPastTwoPM, Tuesday5January1999)), TimeBytes + DateBytes);
    // Days, then milliseconds, in two's complement: 0xFFFFFFFE is -2 and 0xFFFFFFFB is -5.
    EXPECT_EQ(Written(HVElapsedTime(-2, -5)), std::string("\xFE\xFF\xFF\xFF\xFB\xFF\xFF\xFF", 8));

    EXPECT_EQ(Read(TimeBytes, HVTime()), FiveMinutesPastTwoPM);
    EXPECT_EQ(Read(DateBytes, HVDate()), Tuesday5January1999);
    EXPECT_EQ(Read(TimeBytes + DateBytes, HVPointInTime()), HVPointInTime(FiveMinutesPastTwoPM, Tuesday5January1999));
    const HVElapsedTime Durations[] = {HVElapsedTime(-2, -5), HVElapsedTime(0, 86399999), HVElapsedTime(LONG_MAX, 0),
                                       HVElapsedTime(0, -86399999), HVElapsedTime()};
    for (const HVElapsedTime& Duration : Durations)
        EXPECT_TRUE(Read(Written(Duration), HVElapsedTime(1, 1)) == Duration);
}

TEST(HVDateAndTimeBinary, TimesAndDatesAreReadAsStored)
{
    // Neither is range-tested on reading.
    EXPECT_EQ(Read(std::string("\xFF\xFF\xFF\xFF", 4), HVTime()).GetMillisecondsSinceMidnight(), -1);
    // 0x05265C00 is 86400000, one past the last legal millisecond, so code that uses a stored time
    // cannot count on its range.
    EXPECT_EQ(Read(std::string("\x00\x5C\x26\x05", 4), HVTime()).GetMillisecondsSinceMidnight(), MillisecondsPerDay);
    EXPECT_EQ(Read(std::string("\x00\x00\x00\x80", 4), HVDate()).GetDayNumber(), LONG_MIN);
}

TEST(HVDateAndTimeBinary, AStoredDurationThatBreaksItsInvariantIsAnError)
{
    const std::string Broken[] = {
        std::string("\x01\x00\x00\x00\xFF\xFF\xFF\xFF", 8),   // 1 day, -1 ms
        std::string("\xFF\xFF\xFF\xFF\x01\x00\x00\x00", 8),   // -1 day, 1 ms
        std::string("\x00\x00\x00\x00\x00\x5C\x26\x05", 8),   // a whole day of milliseconds
    };
    for (const std::string& Data : Broken)
    {
        HVBinaryStreamParser P(HVCreateStringStreamSource(FromBytes(Data)));
        // The invariant has to be tested before the target is written: 3 and 4 must still be there
        // after the error.
        HVElapsedTime Duration(3, 4);
        try
        {
            P >> Duration;
            ADD_FAILURE() << "no error";
        }
        catch (const HVException& E)
        {
            // Broken data raise an exception that can be caught, whereas the same pair given to
            // the constructor fails an assertion.
            EXPECT_EQ(E.GetTitle(), "Error reading data");
        }
        EXPECT_TRUE(Duration == HVElapsedTime(3, 4));
    }
}
