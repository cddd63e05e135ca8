/*
 * Converts between calendar dates, times of day, durations and their stored forms. A date is one
 * 32-bit day count and a time of day one millisecond count, so comparing, subtracting and hashing
 * work on plain integers, and the calendar arithmetic at the top is needed only to go to or from
 * day, month and year. Formatting runs through symbol replacers that look up each symbol of a
 * format text; parsing runs through a scanner whose steps throw on a mismatch, which the parse
 * functions turn into a false result. Stopwatches and interval checks are separate from the
 * calendar: they measure with a wrapping 32-bit tick count, whose source is a replaceable function
 * shared by the whole program.
 */
#include "lib/core/HV_DateAndTime.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_TextTemplate.h"
#include "lib/core/HVLOW_Char.h"
#include "lib/core/HVLOW_WINBASE.h"

#include <string>

namespace {

// Julian Day Number of day 0 (1858-11-17), and of the first day of the Gregorian calendar (1582-10-15).
constexpr int64_t JulianDayNumberOfDayZero = 2400001;
constexpr int64_t FirstGregorianJulianDayNumber = 2299161;

// Indexed by GetDayOfWeek, so Sunday has to stay at 0.
const char* const DayOfWeekNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Indexed by month number minus 1. MonthFromName also matches against these names, so they serve
// both output and input.
const char* const MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
// February has its length in a common year; GetNumDaysInMonth answers 29 for a leap year before it
// looks here.
const int DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Integer division and remainder rounding toward minus infinity, so that the calendar arithmetic holds for day
// numbers far before the calendar's epochs as well.
int64_t FloorDiv(int64_t A, int64_t B)
{
    // C++ division truncates toward zero, so an inexact quotient of operands with opposite signs
    // is one too high. For -7 and 2, Q is -3 with remainder -1 and becomes -4.
    int64_t Q = A / B;
    if (A % B != 0 && ((A < 0) != (B < 0)))
        --Q;
    return Q;
}

int64_t FloorMod(int64_t A, int64_t B)
{
    // With a positive B the result lies in 0..B-1 whatever the sign of A: -7 and 2 give -7 - (-4 *
    // 2) = 1.
    return A - FloorDiv(A, B) * B;
}

// Day numbers are 32-bit values; arithmetic that leaves that range wraps around rather than being undefined.
int32_t WrapToInt32(int64_t Value)
{
    // The conversion to unsigned keeps the low 32 bits, which is defined for every value;
    // 2147483648 comes back as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Value)));
}

// Gives the day number of a Gregorian date without checking that the date is legal. For
// 1858-11-17, A is 0, Y is 6658 and M is 8, and the sum is 17 + 245 + 2430170 + 1664 - 66 + 16 -
// 32045 = 2400001, which is JulianDayNumberOfDayZero.
int64_t JulianDayNumberFromGregorianDate(int64_t Day, int64_t Month, int64_t Year)
{
    // Counts from March, so the leap day is the last day of the counting year.
    const int64_t A = FloorDiv(14 - Month, 12);
    // A is 1 for January and February and 0 otherwise, so these two months belong to the counting
    // year that began the March before. The offset 4800 is paired with the 32045 subtracted below;
    // neither can change alone.
    const int64_t Y = Year + 4800 - A;
    // March becomes 0, December 9, January 10 and February 11.
    const int64_t M = Month + 12 * A - 3;
    // (153 * M + 2) / 5 is the number of days before month M in a year that starts in March: 31
    // for April, 61 for May, 92 for June. The three divisions of Y add a leap day every 4 years,
    // drop it every 100 and restore it every 400.
    return Day + FloorDiv(153 * M + 2, 5) + 365 * Y + FloorDiv(Y, 4) - FloorDiv(Y, 100) + FloorDiv(Y, 400) - 32045;
}

// Dates before the Gregorian reform count in the Julian calendar; legal dates all lie after it.
HVDate::DMYRecord DateFromJulianDayNumber(int64_t JulianDayNumber)
{
    // Stays 0 on the Julian branch, where every fourth year is a leap year and Years alone counts
    // from the start of the scale.
    int64_t Centuries = 0;
    int64_t DaysInCentury;
    // The two calendars meet here without a gap in the day numbers: 2299160 gives 4 October 1582
    // and 2299161 gives 15 October 1582.
    if (JulianDayNumber >= FirstGregorianJulianDayNumber)
    {
        const int64_t A = JulianDayNumber + 32044;
        // 146097 is the number of days in 400 Gregorian years. Multiplying by 4 before dividing
        // keeps the quarter day by which an average century exceeds a whole number of days. Day
        // number 2400001 has A = 2432045, which gives 66 centuries and 21445 days left over.
        Centuries = FloorDiv(4 * A + 3, 146097);
        DaysInCentury = A - FloorDiv(146097 * Centuries, 4);
    }
    else
        DaysInCentury = JulianDayNumber + 32082;
    // 1461 is the number of days in four years with one leap day. The 21445 days of the example
    // give 58 years and leave day 261 of a year that starts in March.
    const int64_t Years = FloorDiv(4 * DaysInCentury + 3, 1461);
    const int64_t DaysInYear = DaysInCentury - FloorDiv(1461 * Years, 4);
    // Inverts the month formula of JulianDayNumberFromGregorianDate: day 261 gives (1305 + 2) /
    // 153 = 8, which is November, and the day of the month is then 261 - 245 + 1 = 17.
    const int64_t MonthFromMarch = FloorDiv(5 * DaysInYear + 2, 153);
    HVDate::DMYRecord DMY;
    DMY.Day = static_cast<int>(DaysInYear - FloorDiv(153 * MonthFromMarch + 2, 5) + 1);
    // FloorDiv(MonthFromMarch, 10) is 1 only for 10 and 11, January and February. It takes 12 off
    // the month here and adds 1 to the year below, undoing the shift to a March start.
    DMY.Month = static_cast<int>(MonthFromMarch + 3 - 12 * FloorDiv(MonthFromMarch, 10));
    DMY.Year = static_cast<int>(100 * Centuries + Years - 4800 + FloorDiv(MonthFromMarch, 10));
    return DMY;
}

// Null selects the system's tick count; see HVSetTickCountFunction.
HVTickCountFunction TickCountFunction = nullptr;

SYSTEMTIME ReadClock(bool UTC)
{
    // Hands back the whole reading so that a caller who needs both date and time can take them
    // from the same instant.
    SYSTEMTIME Now;
    if (UTC)
        HVLOW_WINBASE::GetSystemTime(&Now);
    else
        HVLOW_WINBASE::GetLocalTime(&Now);
    return Now;
}

// A leap second reads as second 60; it counts as the last moment of its minute.
HVTime TimeFromClock(const SYSTEMTIME& Now)
{
    const int Second = Now.wSecond < SecondsPerMinute ? Now.wSecond : SecondsPerMinute - 1;
    return HVTime(Now.wHour, Now.wMinute, Second, Now.wMilliseconds);
}

// A clock set outside the legal years still gives its exact day number: nothing asserts on what the system says.
HVDate DateFromClock(const SYSTEMTIME& Now)
{
    HVDate Date;
    Date.SetDayNumber(WrapToInt32(JulianDayNumberFromGregorianDate(Now.wDay, Now.wMonth, Now.wYear)
                                  - JulianDayNumberOfDayZero));
    return Date;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Time of day

HVTime::HVTime(int Hours, int Minutes, int Seconds, int Milliseconds)
{
    SetHMS(Hours, Minutes, Seconds, Milliseconds);
}

HVTime::HMSRecord HVTime::GetHMS() const
{
    // Strips one unit at a time, smallest first; what is left at the end is the hours. 49530250
    // gives 250 ms, 30 seconds, 45 minutes and 13 hours.
    int32_t Rest = MillisecondsSinceMidnight;
    HMSRecord HMS;
    HMS.Milliseconds = Rest % MillisecondsPerSecond;
    Rest /= MillisecondsPerSecond;
    HMS.Seconds = Rest % SecondsPerMinute;
    Rest /= SecondsPerMinute;
    HMS.Minutes = Rest % MinutesPerHour;
    HMS.Hours = Rest / MinutesPerHour;
    return HMS;
}

void HVTime::SetHMS(const HMSRecord& HMS)
{
    HVAssert(HMS.Hours < HoursPerDay and HMS.Minutes < MinutesPerHour and HMS.Seconds < SecondsPerMinute
             and HMS.Milliseconds < MillisecondsPerSecond);
    HVAssert(HMS.Hours >= 0 and HMS.Minutes >= 0 and HMS.Seconds >= 0 and HMS.Milliseconds >= 0);
    // Hours is widened before the first multiplication, so the whole sum is computed in 64 bits
    // and cannot overflow. 23:59:59.999 gives 86399999.
    const int64_t Milliseconds = ((static_cast<int64_t>(HMS.Hours) * MinutesPerHour + HMS.Minutes) * SecondsPerMinute
                                  + HMS.Seconds) * MillisecondsPerSecond + HMS.Milliseconds;
    MillisecondsSinceMidnight = WrapToInt32(Milliseconds);
}

void HVTime::SetHMS(int Hours, int Minutes, int Seconds, int Milliseconds)
{
    SetHMS(HMSRecord{Hours, Minutes, Seconds, Milliseconds});
}

void HVTime::SetToNow()
{
    *this = TimeFromClock(ReadClock(false));
}

void HVTime::SetToNowUTC()
{
    *this = TimeFromClock(ReadClock(true));
}

void HVTime::AddToCRC(HVCRCHasher& Hasher) const
{
    Hasher.Add(static_cast<long>(MillisecondsSinceMidnight));
}

// The difference is signed and does not go round midnight: 01:00 minus 23:00 is -79200000 ms, not
// two hours. Two times within one day differ by less than a day, which is what HVElapsedTime
// demands of its milliseconds.
HVElapsedTime operator-(const HVTime& A, const HVTime& B)
{
    const int64_t Difference = static_cast<int64_t>(A.GetMillisecondsSinceMidnight()) - B.GetMillisecondsSinceMidnight();
    return HVElapsedTime(0, WrapToInt32(Difference));
}

// ---------------------------------------------------------------------------------------------------------------
// Dates

HVDate::HVDate(const DMYRecord& DMY)
{
    SetDMY(DMY);
}

HVDate::HVDate(int Day, int Month, int Year)
{
    SetDMY(Day, Month, Year);
}

HVDate& HVDate::operator++()
{
    // Widened before adding, because signed overflow in 32 bits would be undefined.
    DayNumber = WrapToInt32(static_cast<int64_t>(DayNumber) + 1);
    return *this;
}

HVDate HVDate::operator+=(const HVElapsedTime& E)
{
    long Days, Milliseconds;
    E.GetDaysAndMilliseconds(Days, Milliseconds);
    int64_t NewDayNumber = static_cast<int64_t>(DayNumber) + Days;
    // A date has no time of day, so more than half a day of milliseconds counts as one more day: 2
    // days and 50000000 ms move the date by 3 days, while exactly 43200000 ms leave it at 2.
    if (Milliseconds > MillisecondsPerDay / 2)
        ++NewDayNumber;
    DayNumber = WrapToInt32(NewDayNumber);
    return *this;
}

HVDate::DMYRecord HVDate::GetDMY() const
{
    // The constant has 64 bits, so the sum is computed in 64 bits and holds for every 32-bit day
    // number.
    return DateFromJulianDayNumber(DayNumber + JulianDayNumberOfDayZero);
}

void HVDate::SetDMY(const DMYRecord& DMY)
{
    // Legal dates all lie in the Gregorian calendar, the only one the formula below handles. Code
    // that may meet other dates sets the day number directly, as DateFromClock does.
    HVAssert(HVDate::IsLegalDate (DMY));
    const int64_t JulianDayNumber = JulianDayNumberFromGregorianDate(DMY.Day, DMY.Month, DMY.Year);
    DayNumber = WrapToInt32(JulianDayNumber - JulianDayNumberOfDayZero);
}

void HVDate::SetDMY(int Day, int Month, int Year)
{
    SetDMY(DMYRecord{Day, Month, Year});
}

int HVDate::GetDayOfWeek() const
{
    // Day 0 is a Wednesday.
    return static_cast<int>(FloorMod(static_cast<int64_t>(DayNumber) + 2000001, 7));
}

HVString HVDate::GetDayOfWeekName() const
{
    return DayOfWeekNames[GetDayOfWeek()];
}

HVString HVDate::GetMonthName() const
{
    return MonthNames[GetDMY().Month - 1];
}

HVString HVDate::GetMonthAbbreviation() const
{
    return GetMonthName().GetLeft(3);
}

int HVDate::GetDayOfYear() const
{
    // Building 1 January goes through SetDMY and its assertion, so the date must lie in a legal
    // year. The formatter uses the helper DayOfYear instead, which has no such condition.
    const HVDate FirstOfJanuary(1, 1, GetDMY().Year);
    return static_cast<int>(static_cast<int64_t>(DayNumber) - FirstOfJanuary.DayNumber + 1);
}

HVDate HVDate::GetFirstDayOfMonth() const
{
    HVDate First;
    // Works on the day number rather than through SetDMY, so no legality assertion is involved.
    // Day 0, a 17 November, gives day -16.
    First.DayNumber = WrapToInt32(static_cast<int64_t>(DayNumber) - (GetDMY().Day - 1));
    return First;
}

int HVDate::GetNumDaysInMonth() const
{
    const DMYRecord DMY = GetDMY();
    // The static overload asserts a year of at least 1583, so this call carries the same
    // condition.
    return GetNumDaysInMonth(DMY.Month, DMY.Year);
}

void HVDate::SetToToday()
{
    *this = DateFromClock(ReadClock(false));
}

void HVDate::SetToTodayUTC()
{
    *this = DateFromClock(ReadClock(true));
}

HVDate HVDate::GetToday()
{
    HVDate Today;
    Today.SetToToday();
    return Today;
}

bool HVDate::IsLeapYear(int Year)
{
    // 1583 is the first year that lies wholly in the Gregorian calendar. Its century rule makes
    // 2000 a leap year but not 1900.
    HVAssert(Year >= 1583);
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int HVDate::GetNumDaysInMonth(int Month, int Year)
{
    HVAssert(Year >= 1583);
    HVAssert(Month >= 1 and Month <= 12);
    // Repeats the asserted condition so that a month outside 1..12 that gets this far yields 0
    // instead of an index outside DaysInMonth.
    if (Month < 1 || Month > 12)
        return 0;
    if (Month == 2 && IsLeapYear(Year))
        return 29;
    return DaysInMonth[Month - 1];
}

// HVParseDate relies on this to refuse month 0, the result of MonthFromName for an unknown name.
// The month is tested before its length is looked up.
bool HVDate::IsLegalDate(int Day, int Month, int Year)
{
    // The year comes first: the month lengths are only asked for years of the Gregorian calendar.
    return Year >= 1583 && Year <= 2999 && Month >= 1 && Month <= 12 && Day >= 1
           && Day <= GetNumDaysInMonth(Month, Year);
}

bool HVDate::IsLegalDate(const DMYRecord& DMY)
{
    return IsLegalDate(DMY.Day, DMY.Month, DMY.Year);
}

bool HVDate::IsLegalDayNumber(long aDayNumber)
{
    return aDayNumber >= EarliestLegalDayNumber && aDayNumber <= LatestLegalDayNumber;
}

HVDate HVDate::GetEarliestLegalDate()
{
    HVDate Date;
    Date.SetDayNumber(EarliestLegalDayNumber);
    return Date;
}

HVDate HVDate::GetLatestLegalDate()
{
    HVDate Date;
    Date.SetDayNumber(LatestLegalDayNumber);
    return Date;
}

void HVDate::AddToCRC(HVCRCHasher& Hasher) const
{
    Hasher.Add(static_cast<long>(DayNumber));
}

// Whole days only; the milliseconds are 0. The subtraction is done in 64 bits because two 32-bit
// day numbers can lie further apart than 32 bits can express.
HVElapsedTime operator-(const HVDate& A, const HVDate& B)
{
    const int64_t Difference = static_cast<int64_t>(A.GetDayNumber()) - B.GetDayNumber();
    return HVElapsedTime(WrapToInt32(Difference), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Points in time

bool HVPointInTime::operator<(const HVPointInTime& Other) const
{
    // The time decides only between equal dates.
    return Date < Other.Date || (Date == Other.Date && Time < Other.Time);
}

void HVPointInTime::Set(const HVTime& aTime, const HVDate& aDate)
{
    Time = aTime;
    Date = aDate;
}

void HVPointInTime::SetToNow()
{
    // One reading for both parts: two readings could straddle midnight and pair today's date with a time of
    // yesterday evening.
    const SYSTEMTIME Now = ReadClock(false);
    Set(TimeFromClock(Now), DateFromClock(Now));
}

void HVPointInTime::SetToNowUTC()
{
    const SYSTEMTIME Now = ReadClock(true);
    Set(TimeFromClock(Now), DateFromClock(Now));
}

HVPointInTime HVPointInTime::GetNow()
{
    HVPointInTime Now;
    Now.SetToNow();
    return Now;
}

void HVPointInTime::AddToCRC(HVCRCHasher& Hasher) const
{
    // The order of the two parts is part of the result: hashing the date first would give another
    // CRC for the same point in time.
    Time.AddToCRC(Hasher);
    Date.AddToCRC(Hasher);
}

// ---------------------------------------------------------------------------------------------------------------
// Elapsed time

HVElapsedTime::HVElapsedTime(long aDays, long aMilliseconds)
{
    Set(aDays, aMilliseconds);
}

// Comparing days first is right only because the invariant holds: both parts have the same sign
// and the milliseconds stay below one day. Without it, 0 days and 90000000 ms would sort before 1
// day and 0 ms although it is longer.
bool HVElapsedTime::operator<(const HVElapsedTime& Other) const
{
    return Days < Other.Days || (Days == Other.Days && Milliseconds < Other.Milliseconds);
}

void HVElapsedTime::GetDaysAndMilliseconds(long& aDays, long& aMilliseconds) const
{
    aDays = Days;
    aMilliseconds = Milliseconds;
}

void HVElapsedTime::Set(long aDays, long aMilliseconds)
{
    Days = static_cast<int32_t>(aDays);
    Milliseconds = static_cast<int32_t>(aMilliseconds);
    // The check reads the stored members, so it has to come after both assignments.
    CheckInvariant();
}

double HVElapsedTime::GetSeconds() const
{
    return Days * 86400.0 + Milliseconds * 0.001;
}

// The rule of CheckInvariant as an answer instead of an assertion, for values from outside; the
// two must stay in step. 0 days and -5 ms is legal, 1 day and -5 ms is not, and neither is 0 days
// and 86400000 ms.
bool HVElapsedTime::IsLegal(long aDays, long aMilliseconds)
{
    const bool OppositeSigns = (aDays > 0 && aMilliseconds < 0) || (aDays < 0 && aMilliseconds > 0);
    return !OppositeSigns && aMilliseconds > -MillisecondsPerDay && aMilliseconds < MillisecondsPerDay;
}

void HVElapsedTime::CheckInvariant() const
{
    const HVElapsedTime& DM = *this;
    HVAssert(not (((DM.Days > 0) and (DM.Milliseconds < 0)) or ((DM.Days < 0) and (DM.Milliseconds > 0))));
    HVAssertText(DM.Milliseconds > -MillisecondsPerDay and DM.Milliseconds < MillisecondsPerDay,
                 "Abs (DM.Milliseconds) < MillisecondsPerDay");
}

void HVElapsedTime::AddToCRC(HVCRCHasher& Hasher) const
{
    Hasher.Add(static_cast<long>(Days));
    Hasher.Add(static_cast<long>(Milliseconds));
}

// ---------------------------------------------------------------------------------------------------------------
// Formatting

namespace {

// Value in decimal, padded on the left with '0' to MinimumDigits characters.
HVString DecimalText(long long Value, int MinimumDigits = 0)
{
    HVString Text(std::to_string(Value).c_str());
    // Longer texts are left whole: with two digits 7 becomes "07" and 123 stays "123".
    if (Text.GetLength() < MinimumDigits)
        Text.Prepend('0', MinimumDigits - Text.GetLength());
    return Text;
}

// A composite symbol and the format it stands for.
struct CompositeSymbol
{
    const char* Name;
    const char* Expansion;
};

// The expansions of both tables use simple symbols only. One that led back to its own composite
// symbol would be expanded without end.
const CompositeSymbol CompositeDateSymbols[] = {
    {"DATE", "{Month} {Day} {Year}"},
    {"MDYDATE", "{Month} {Day} {Year}"},
    {"DMYDATE", "{Day} {Month} {Year}"},
    {"FULLDATE", "{DayOfWeek}, {Month} {Day} {Year}"},
};

const CompositeSymbol CompositeTimeSymbols[] = {
    {"TIME", "{12Hour}:{Minute} {AMPM}"},
    {"12HOURTIME", "{12Hour}:{Minute} {AMPM}"},
    {"24HOURTIME", "{24Hour}:{Minute}"},
    {"EXACTTIME", "{24Hour}:{Minute}:{Second}.{Millisecond}"},
};

// The table's size is deduced from the array, so a new entry needs no count to be changed. A null
// result tells the caller to try the simple symbols.
template <size_t N>
const char* FindExpansion(const CompositeSymbol (&Table)[N], const HVString& Symbol)
{
    for (const CompositeSymbol& Composite : Table)
        if (Symbol == Composite.Name)
            return Composite.Expansion;
    return nullptr;
}

// The day of the year in whatever calendar the date's day-month-year form uses, so that a date outside the legal
// years formats without failing: January 1 is found by stepping back a month at a time.
long long DayOfYear(const HVDate& Date)
{
    const HVDate::DMYRecord DMY = Date.GetDMY();
    int64_t FirstOfMonth = static_cast<int64_t>(Date.GetDayNumber()) - (DMY.Day - 1);
    // Each round steps to the last day of the month before and reads that month's length from its
    // day number, not from DaysInMonth, so leap days of the Julian calendar count too. For 17
    // March 2021 two rounds go back over 28 and 31 days, and the result is 31 + 28 + 17 = 76.
    for (int Month = DMY.Month; Month > 1; --Month)
    {
        const int64_t LastOfPreviousMonth = FirstOfMonth - 1;
        FirstOfMonth = LastOfPreviousMonth
                       - (DateFromJulianDayNumber(LastOfPreviousMonth + JulianDayNumberOfDayZero).Day - 1);
    }
    return Date.GetDayNumber() - FirstOfMonth + 1;
}

// Replaces the date symbols for one date.
class DateFormatSymbolReplacer : public HVAbstractStringSymbolReplacer
{
public:
    explicit DateFormatSymbolReplacer(const HVDate* aDate) : Date(aDate) {}

protected:
    bool ReplaceSymbol(HVString& Symbol, const HVString& Parameters) override;

private:
    // Not owned. The date must outlive the replacer; Format meets this by using the replacer as a
    // temporary within one call.
    const HVDate* Date;
};

// Overwrites Symbol with its text and returns true; for an unknown symbol it returns false and
// leaves Symbol as it was.
bool DateFormatSymbolReplacer::ReplaceSymbol(HVString& Symbol, const HVString& /*Parameters*/)
{
    if (const char* Expansion = FindExpansion(CompositeDateSymbols, Symbol))
    {
        // The expansion goes through the whole replacement again, this time with simple symbols:
        // DMYDATE becomes "{Day} {Month} {Year}" and then, for day 0, "17 November 1858".
        Symbol = ReplaceSymbols(Expansion);
        return true;
    }
    // Split once for the branches below. The two-digit year uses FloorMod, so 2005 gives "05" and
    // a negative year still gives digits without a sign.
    const HVDate::DMYRecord DMY = Date->GetDMY();
    if (Symbol == "DAY")
        Symbol = DecimalText(DMY.Day);
    else if (Symbol == "DAY2DIGIT")
        Symbol = DecimalText(DMY.Day, 2);
    else if (Symbol == "MONTH")
        Symbol = Date->GetMonthName();
    else if (Symbol == "MONTHABBREV3CHAR")
        Symbol = Date->GetMonthAbbreviation();
    else if (Symbol == "MONTHINDEX")
        Symbol = DecimalText(DMY.Month);
    else if (Symbol == "MONTHINDEX2DIGIT")
        Symbol = DecimalText(DMY.Month, 2);
    else if (Symbol == "YEAR")
        Symbol = DecimalText(DMY.Year);
    else if (Symbol == "YEAR2DIGIT")
        Symbol = DecimalText(FloorMod(DMY.Year, 100), 2);
    else if (Symbol == "DAYOFWEEK")
        Symbol = Date->GetDayOfWeekName();
    else if (Symbol == "DAYOFYEAR")
        Symbol = DecimalText(DayOfYear(*Date));
    else
        return false;
    return true;
}

// Replaces the time symbols for one time of day.
class TimeFormatSymbolReplacer : public HVAbstractStringSymbolReplacer
{
public:
    explicit TimeFormatSymbolReplacer(const HVTime* aTime) : Time(aTime) {}

protected:
    bool ReplaceSymbol(HVString& Symbol, const HVString& Parameters) override;

private:
    // Not owned, and under the same condition as the date pointer of DateFormatSymbolReplacer.
    const HVTime* Time;
};

bool TimeFormatSymbolReplacer::ReplaceSymbol(HVString& Symbol, const HVString& /*Parameters*/)
{
    if (const char* Expansion = FindExpansion(CompositeTimeSymbols, Symbol))
    {
        Symbol = ReplaceSymbols(Expansion);
        return true;
    }
    // On the 12-hour clock, hour 0 is written 12, hour 12 stays 12 and 13 becomes 1. Minutes and
    // seconds are padded to two digits and milliseconds to three, but hours only through
    // 24HOUR2DIGIT, so five past seven reads "7:05".
    const HVTime::HMSRecord HMS = Time->GetHMS();
    if (Symbol == "12HOUR")
        Symbol = DecimalText(HMS.Hours > 12 ? HMS.Hours - 12 : HMS.Hours == 0 ? 12 : HMS.Hours);
    else if (Symbol == "HOUR" or Symbol == "24HOUR")
        Symbol = DecimalText(HMS.Hours);
    else if (Symbol == "24HOUR2DIGIT")
        Symbol = DecimalText(HMS.Hours, 2);
    else if (Symbol == "MINUTE")
        Symbol = DecimalText(HMS.Minutes, 2);
    else if (Symbol == "SECOND")
        Symbol = DecimalText(HMS.Seconds, 2);
    else if (Symbol == "MILLISECOND")
        Symbol = DecimalText(HMS.Milliseconds, 3);
    else if (Symbol == "AMPM")
        Symbol = Time->IsPM() ? "PM" : "AM";
    else
        return false;
    return true;
}

} // namespace

HVString HVDate::Format(const HVString& FormatText) const
{
    return DateFormatSymbolReplacer(this).ReplaceSymbols(FormatText);
}

HVString HVTime::Format(const HVString& FormatText) const
{
    return TimeFormatSymbolReplacer(this).ReplaceSymbols(FormatText);
}

// ---------------------------------------------------------------------------------------------------------------
// Text streams

namespace {

// The indexes under which the two format texts are kept in a text stream formatter.
struct FormatAttributeKeys
{
    HVAttributeIndexType Date;
    HVAttributeIndexType Time;
};

// Registered together on first use, the date format first. The defaults are never destroyed: formatters may still
// write while the program's statics are torn down.
const FormatAttributeKeys& RegisteredFormatAttributes()
{
    // The initialisers of a braced list are evaluated from left to right, which is what puts the
    // date format first; arguments of an ordinary function call would have no such order.
    static const FormatAttributeKeys Keys = {
        HVTextStreamFormatter::RegisterAttributeOfType(new HVString("{Date}")),
        HVTextStreamFormatter::RegisterAttributeOfType(new HVString("{Time}")),
    };
    return Keys;
}

} // namespace

HVAttributeIndexType DateFormatx::Key()
{
    // DateFormatx and TimeFormatx share one registration, so the order is the same whichever key
    // is asked for first.
    return RegisteredFormatAttributes().Date;
}

HVAttributeIndexType TimeFormatx::Key()
{
    return RegisteredFormatAttributes().Time;
}

HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVDate& Date)
{
    // The format text comes from the formatter, so a stream can change how its dates look; with
    // the default "{Date}", day 0 is written "November 17 1858".
    return Formatter << Date.Format(Formatter.Get<DateFormatx>());
}

HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVTime& Time)
{
    return Formatter << Time.Format(Formatter.Get<TimeFormatx>());
}

HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVPointInTime& PointInTime)
{
    // Assembled first, so that the width applies to the whole text.
    const HVString Text = PointInTime.GetTime().Format(Formatter.Get<TimeFormatx>()) + "  "
                          + PointInTime.GetDate().Format(Formatter.Get<DateFormatx>());
    return Formatter << Text;
}

HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVElapsedTime& ElapsedTime)
{
    long Days, Milliseconds;
    ElapsedTime.GetDaysAndMilliseconds(Days, Milliseconds);
    // Magnitudes in 64 bits: the most negative day count has no 32-bit magnitude.
    const long long DaysMagnitude = Days < 0 ? -static_cast<long long>(Days) : Days;
    const long long MillisecondsMagnitude = Milliseconds < 0 ? -static_cast<long long>(Milliseconds) : Milliseconds;
    // One sign stands for both parts, since a legal duration never mixes signs: -1 day and -500 ms
    // is written "- 1 days, 500 ms".
    HVString Text = Days < 0 or Milliseconds < 0 ? "- " : "";
    Text += DecimalText(DaysMagnitude) + " days, " + DecimalText(MillisecondsMagnitude) + " ms";
    return Formatter << Text;
}

// ---------------------------------------------------------------------------------------------------------------
// Parsing

namespace {

// Thrown by the scanning steps when the text does not go on as they require; never leaves this file.
class ParseFail
{
};

// Any run of digits of at least this value is out of range for every field, so longer runs are not summed on. Ten
// times a value below it, plus a digit, still fits the 32 bits of a long.
constexpr long DigitValueCeiling = 100000000;

// The steps shared by the date and time parsers, over the text's characters. A NUL inside the text is a character
// that no step takes, so such a text never parses as a whole.
class DateAndTimeScanner
{
public:
    explicit DateAndTimeScanner(const HVString& aText) : Text(aText) {}

    int GetPosition() const { return Position; }
    // Lets HVParseDate go back and read the same text in another order.
    void SetPosition(int aPosition) { Position = aPosition; }

    void SkipBlanks()
    {
        while (Position < Text.GetLength() and HVLOW_IsWhitespace(Text[Position]))
            ++Position;
    }

    // One or more digits; their decimal value, held at DigitValueCeiling when larger.
    long ReadNumber()
    {
        long Value = 0;
        // Once the value has reached the ceiling, each further digit sets it to the ceiling.
        // 12345678901 passes through 12345678 and 123456789 and ends at 100000000. The exact value
        // no longer matters, because every range check refuses it.
        for (char Digit : ReadDigits())
            Value = Value < DigitValueCeiling ? Value * 10 + (Digit - '0') : DigitValueCeiling;
        return Value;
    }

    // One or more digits of a fraction; the milliseconds of their first three places, exactly.
    long ReadFractionAsMilliseconds()
    {
        // Digits after the third are consumed but cut off, not rounded, so ".9999" gives 999 and
        // never carries into the seconds. Missing places count as zeros: ".5" gives 500.
        const std::string Digits = ReadDigits();
        long Milliseconds = 0;
        for (int Place = 0; Place < 3; ++Place)
            Milliseconds = Milliseconds * 10 + (Place < static_cast<int>(Digits.size()) ? Digits[Place] - '0' : 0);
        return Milliseconds;
    }

    // One or more letters or digits.
    HVString ReadWord()
    {
        // Digits count as word characters, so ReadWord also accepts the "17" of "17 November
        // 1858"; HVParseDate finds out only at the next number.
        const int Start = Position;
        while (Position < Text.GetLength() and HVLOW_IsAlphanumeric(Text[Position]))
            ++Position;
        if (Position == Start)
            throw ParseFail();
        return HVString(Text.GetChars() + Start, Position - Start);
    }

    // Blanks, an optional ',', an optional '-', blanks: at least one character.
    void ReadSeparator()
    {
        // The comma and the hyphen are each optional but come in this order with nothing between
        // them. Comparing positions at the end lets any one of the parts suffice, as in
        // "17-Nov-1858" or "17, 1858".
        const int Start = Position;
        SkipBlanks();
        Accept(',');
        Accept('-');
        SkipBlanks();
        if (Position == Start)
            throw ParseFail();
    }

    // Leaves the position alone when the character does not match, so callers may ignore the
    // result for optional characters.
    bool Accept(char Ch)
    {
        if (Position < Text.GetLength() and Text[Position] == Ch)
        {
            ++Position;
            return true;
        }
        return false;
    }

    void Require(char Ch)
    {
        if (not Accept(Ch))
            throw ParseFail();
    }

    // The character at the position when it is one of Choices (and not the end of the text), consumed; else 0.
    char AcceptOneOf(const char* Choices)
    {
        if (Position >= Text.GetLength())
            return 0;
        for (const char* Choice = Choices; *Choice != '\0'; ++Choice)
            if (Text[Position] == *Choice)
            {
                ++Position;
                return *Choice;
            }
        return 0;
    }

    void RequireEnd()
    {
        // Trailing blanks are allowed; any other remaining character makes the text fail.
        SkipBlanks();
        if (Position != Text.GetLength())
            throw ParseFail();
    }

private:
    std::string ReadDigits()
    {
        const int Start = Position;
        while (Position < Text.GetLength() and HVLOW_IsDigit(Text[Position]))
            ++Position;
        // At least one digit is required and no sign is taken, so the numbers read here are never
        // negative.
        if (Position == Start)
            throw ParseFail();
        return std::string(Text.GetChars() + Start, Position - Start);
    }

    // A reference, not a copy: the text must outlive the scanner.
    const HVString& Text;
    int Position = 0;
};

// 1..12 for the first month whose name begins with the whole word (at least three letters, any case); 0 for none.
int MonthFromName(const HVString& Word)
{
    // Two letters could be ambiguous, as "Ju" is for June and July. From three letters on, at most
    // one month fits: "Sept" finds September, while "Sepx" finds nothing.
    if (Word.GetLength() < 3)
        return 0;
    const HVString UpperCaseWord = Word.GetUpperCase();
    for (int Month = 1; Month <= 12; ++Month)
        if (HVString(MonthNames[Month - 1]).GetUpperCase().StartsWith(UpperCaseWord))
            return Month;
    return 0;
}

} // namespace

// Reads hours and minutes, then optional seconds with an optional fraction, then an optional AM or
// PM marker in any case, with or without dots: "13:45:30.25", "1:45pm" and "1:45 p.m." all parse.
// Result may be used only when the call returns true.
bool HVParseTime(const HVString& Text, HVTime& Result)
{
    try
    {
        DateAndTimeScanner Scanner(Text);
        Scanner.SkipBlanks();
        long Hours = Scanner.ReadNumber();
        Scanner.Require(':');
        const long Minutes = Scanner.ReadNumber();
        long Seconds = 0;
        long Milliseconds = 0;
        if (Scanner.Accept(':'))
        {
            Seconds = Scanner.ReadNumber();
            if (Scanner.Accept('.'))
                Milliseconds = Scanner.ReadFractionAsMilliseconds();
        }
        Scanner.SkipBlanks();
        // AcceptOneOf answers 0 when no marker follows, and the hours are then read on the 24-hour
        // clock.
        const char Marker = HVLOW_ToUpperCase(Scanner.AcceptOneOf("aApP"));
        if (Marker != 0)
        {
            Scanner.Accept('.');
            if (Scanner.AcceptOneOf("mM") == 0)
                throw ParseFail();
            Scanner.Accept('.');
        }

        // Refuses 24:00 and the capped values of ReadNumber before they reach the assertions of
        // SetHMS. The milliseconds need no test, because three digits give at most 999.
        if (Hours >= HoursPerDay or Minutes >= MinutesPerHour or Seconds >= SecondsPerMinute)
            return false;
        if (Marker != 0)
        {
            // With a marker only 1 to 12 make sense, so "13:00 PM" and "0:30 AM" are refused.
            if (Hours < 1 or Hours > 12)
                return false;
            // 12 AM is midnight and becomes 0, 12 PM is noon and stays 12, and 1 PM becomes 13.
            if (Marker == 'A' and Hours == 12)
                Hours = 0;
            else if (Marker == 'P' and Hours < 12)
                Hours += 12;
        }
        Result.SetHMS(Hours, Minutes, Seconds, Milliseconds);

        Scanner.RequireEnd();
        return true;
    }
    catch (const ParseFail&)
    {
        return false;
    }
}

// Accepts the month name before or after the day, as in "Nov. 17, 1858" and "17-Nov-1858"; the
// year comes last and the month must be a name. Result may be used only when the call returns
// true.
bool HVParseDate(const HVString& Text, HVDate& Result)
{
    try
    {
        DateAndTimeScanner Scanner(Text);
        Scanner.SkipBlanks();
        const int Start = Scanner.GetPosition();
        HVString MonthWord;
        long Day;
        try
        {
            // Tries the month first. "17 November 1858" gets as far as reading "17" as a word and
            // then fails at the "N", where a number is required.
            MonthWord = Scanner.ReadWord();
            Scanner.Accept('.');
            Scanner.ReadSeparator();
            Day = Scanner.ReadNumber();
        }
        catch (const ParseFail&)
        {
            // Starts again at the first non-blank character, with the day first. A failure in here
            // is not caught by the handler it happens in but goes to the outer one, which returns
            // false.
            Scanner.SetPosition(Start);
            Day = Scanner.ReadNumber();
            Scanner.ReadSeparator();
            MonthWord = Scanner.ReadWord();
            Scanner.Accept('.');
        }
        Scanner.ReadSeparator();
        const long Year = Scanner.ReadNumber();

        // An all-numeric date such as "17 11 1858" gets through the month-first attempt with "17"
        // as its month word; the month is then 0 and the date is refused. Years are taken as
        // written, so a two-digit year is refused as well.
        const int Month = MonthFromName(MonthWord);
        if (not HVDate::IsLegalDate(Day, Month, Year))
            return false;
        Result.SetDMY(Day, Month, Year);

        Scanner.RequireEnd();
        return true;
    }
    catch (const ParseFail&)
    {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Binary forms

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVTime& Time)
{
    // The cast fixes the stored width at 32 bits, since the size of long differs between
    // platforms.
    return Formatter << static_cast<int32_t>(Time.GetMillisecondsSinceMidnight());
}

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVDate& Date)
{
    return Formatter << static_cast<int32_t>(Date.GetDayNumber());
}

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVPointInTime& PointInTime)
{
    // Time before date; the matching operator>> reads them in the same order, so the two must
    // change together.
    return Formatter << PointInTime.GetTime() << PointInTime.GetDate();
}

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVElapsedTime& ElapsedTime)
{
    long Days, Milliseconds;
    ElapsedTime.GetDaysAndMilliseconds(Days, Milliseconds);
    return Formatter << static_cast<int32_t>(Days) << static_cast<int32_t>(Milliseconds);
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVTime& Time)
{
    int32_t Milliseconds;
    Parser >> Milliseconds;
    Time.SetMillisecondsSinceMidnight(Milliseconds);
    return Parser;
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVDate& Date)
{
    int32_t DayNumber;
    Parser >> DayNumber;
    Date.SetDayNumber(DayNumber);
    return Parser;
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVPointInTime& PointInTime)
{
    HVTime Time;
    HVDate Date;
    // Read into locals first, so that PointInTime changes only once both parts have been read.
    Parser >> Time >> Date;
    PointInTime.Set(Time, Date);
    return Parser;
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVElapsedTime& ElapsedTime)
{
    int32_t Days, Milliseconds;
    Parser >> Days >> Milliseconds;
    // Stored data is outside input: a broken duration is an error to report, not a failed assertion.
    if (not HVElapsedTime::IsLegal(Days, Milliseconds))
        throw HVException("Error reading data",
                          HVString(("The data is damaged: an elapsed time of " + std::to_string(Days) + " days and "
                                    + std::to_string(Milliseconds) + " milliseconds is not valid.")
                                       .c_str()));
    ElapsedTime.Set(Days, Milliseconds);
    return Parser;
}

// ---------------------------------------------------------------------------------------------------------------
// Tick counts

uint32_t HVGetCurrentTickCount()
{
    // A replacement function has to count in milliseconds, as GetTickCount does, because the
    // stopwatch and interval arithmetic below depends on that unit.
    if (TickCountFunction)
        return TickCountFunction();
    return HVLOW_WINBASE::GetTickCount();
}

// Returns the function it replaces, so that a caller can put it back later; passing null goes back
// to the system's count.
HVTickCountFunction HVSetTickCountFunction(HVTickCountFunction Function)
{
    HVTickCountFunction Previous = TickCountFunction;
    TickCountFunction = Function;
    return Previous;
}

// Goes on from the time already gathered, so repeated runs add up until Reset; the result is the
// total in seconds so far.
double HVStopwatch::Start()
{
    HVAssert(not Running);
    StartTick = HVGetCurrentTickCount();
    Running = true;
    return AccumulatedMilliseconds * 0.001;
}

double HVStopwatch::Stop()
{
    HVAssert(Running);
    if (Running)
    {
        // The subtraction is unsigned and 32 bits wide, so it stays right when the count wraps:
        // from 4294967290 to 10 is 16 ticks. A single run must therefore be shorter than 2^32 ms,
        // about 49.7 days.
        AccumulatedMilliseconds += HVGetCurrentTickCount() - StartTick;
        Running = false;
    }
    return AccumulatedMilliseconds * 0.001;
}

double HVStopwatch::GetElapsedSeconds() const
{
    double Milliseconds = AccumulatedMilliseconds;
    // Adds the unfinished run to a local copy only, so asking for the time neither stops nor
    // changes the stopwatch.
    if (Running)
        Milliseconds += HVGetCurrentTickCount() - StartTick;
    return Milliseconds * 0.001;
}

double HVStopwatch::Reset()
{
    // One reading both ends the old measurement and starts the new one, so a running stopwatch
    // loses no ticks between the two. It keeps running, and the result is the time gathered before
    // the reset.
    const uint32_t Now = HVGetCurrentTickCount();
    double Milliseconds = AccumulatedMilliseconds;
    if (Running)
    {
        Milliseconds += Now - StartTick;
        StartTick = Now;
    }
    AccumulatedMilliseconds = 0;
    return Milliseconds * 0.001;
}

HVIntervalCheck::HVIntervalCheck(double Seconds) : StartTick(HVGetCurrentTickCount()), IntervalMilliseconds(0)
{
    const double Milliseconds = Seconds * 1000;
    // Converting a double that does not fit into uint32_t is undefined, so large values are capped
    // first. A difference of ticks cannot exceed the cap, so such an interval never elapses. Zero,
    // negative and NaN seconds fail both tests and keep the 0 set above.
    if (Milliseconds >= 4294967295.0)
        IntervalMilliseconds = 4294967295u;
    else if (Milliseconds > 0)
        IntervalMilliseconds = static_cast<uint32_t>(Milliseconds);
}

void HVIntervalCheck::Restart()
{
    StartTick = HVGetCurrentTickCount();
}

bool HVIntervalCheck::HasElapsed() const
{
    // Strictly more than the interval has to pass: 1000 ms are over from the 1001st tick on. The
    // start is not moved, so the answer stays true until Restart, or until the tick difference
    // itself wraps after about 49.7 days.
    return HVGetCurrentTickCount() - StartTick > IntervalMilliseconds;
}
