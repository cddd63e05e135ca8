// Times of day, calendar dates, local points in time and signed durations, and two tick-count tools: a stopwatch
// that accumulates elapsed seconds and a check whether an interval has passed. Also their text forms (templates
// of symbols in braces, the text streams' current date and time formats, forgiving parsers of typed dates and
// times) and their binary forms.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cstdint>

class HVBinaryStreamFormatter;
class HVBinaryStreamParser;
class HVCRCHasher;
class HVElapsedTime;

constexpr long HoursPerDay = 24;
constexpr long MinutesPerHour = 60;
constexpr long SecondsPerMinute = 60;
constexpr long MillisecondsPerSecond = 1000;
constexpr long MillisecondsPerDay = 86400000;

// A time of day in milliseconds since midnight, normally 0 .. 86399999. The default is midnight.
class HVTime
{
public:
    struct HMSRecord
    {
        int Hours;
        int Minutes;
        int Seconds;
        int Milliseconds;
    };

    HVTime() = default;
    HVTime(int Hours, int Minutes, int Seconds, int Milliseconds);

    bool operator==(const HVTime& Other) const { return MillisecondsSinceMidnight == Other.MillisecondsSinceMidnight; }
    bool operator!=(const HVTime& Other) const { return MillisecondsSinceMidnight != Other.MillisecondsSinceMidnight; }
    bool operator<(const HVTime& Other) const { return MillisecondsSinceMidnight < Other.MillisecondsSinceMidnight; }
    bool operator<=(const HVTime& Other) const { return MillisecondsSinceMidnight <= Other.MillisecondsSinceMidnight; }
    bool operator>(const HVTime& Other) const { return MillisecondsSinceMidnight > Other.MillisecondsSinceMidnight; }
    bool operator>=(const HVTime& Other) const { return MillisecondsSinceMidnight >= Other.MillisecondsSinceMidnight; }

    HMSRecord GetHMS() const;
    // Both assert that every part lies in its range.
    void SetHMS(const HMSRecord& HMS);
    void SetHMS(int Hours, int Minutes, int Seconds, int Milliseconds);

    // The stored value as it is, for binary forms and typed storage; the setter does not check it.
    long GetMillisecondsSinceMidnight() const { return MillisecondsSinceMidnight; }
    void SetMillisecondsSinceMidnight(long Milliseconds) { MillisecondsSinceMidnight = static_cast<int32_t>(Milliseconds); }

    // The time of day from the local clock, or from the system's UTC clock.
    void SetToNow();
    void SetToNowUTC();

    // A time of day is PM from noon on.
    bool IsPM() const { return MillisecondsSinceMidnight >= MillisecondsPerDay / 2; }

    // FormatText with every time symbol replaced for this time (see the text forms below).
    HVString Format(const HVString& FormatText) const;

    void AddToCRC(HVCRCHasher& Hasher) const;

private:
    int32_t MillisecondsSinceMidnight = 0;
};

// A - B in milliseconds, never any days.
HVElapsedTime operator-(const HVTime& A, const HVTime& B);

// A calendar date as its day number: the days since 1858-11-17 (day 0), which is the Modified Julian Day number.
// Legal dates run from 1583-01-01 to 2999-12-31 in the Gregorian calendar. A date can hold any day number; only
// the day-month-year setters insist on a legal date.
class HVDate
{
public:
    struct DMYRecord
    {
        int Day;
        int Month;   // 1 .. 12
        int Year;
    };

    static constexpr long EarliestLegalDayNumber = -100762;   // 1583-01-01
    static constexpr long LatestLegalDayNumber = 416786;      // 2999-12-31

    HVDate() = default;
    // Both assert a legal date.
    explicit HVDate(const DMYRecord& DMY);
    HVDate(int Day, int Month, int Year);

    bool operator==(const HVDate& Other) const { return DayNumber == Other.DayNumber; }
    bool operator!=(const HVDate& Other) const { return DayNumber != Other.DayNumber; }
    bool operator<(const HVDate& Other) const { return DayNumber < Other.DayNumber; }
    bool operator<=(const HVDate& Other) const { return DayNumber <= Other.DayNumber; }
    bool operator>(const HVDate& Other) const { return DayNumber > Other.DayNumber; }
    bool operator>=(const HVDate& Other) const { return DayNumber >= Other.DayNumber; }
    // The next day.
    HVDate& operator++();
    // Adds the days, and one more day when the milliseconds are more than half a day. Returns the new date.
    HVDate operator+=(const HVElapsedTime& E);

    long GetDayNumber() const { return DayNumber; }
    void SetDayNumber(long aDayNumber) { DayNumber = static_cast<int32_t>(aDayNumber); }

    DMYRecord GetDMY() const;
    // Both assert a legal date.
    void SetDMY(const DMYRecord& DMY);
    void SetDMY(int Day, int Month, int Year);

    // 0 Sunday .. 6 Saturday.
    int GetDayOfWeek() const;
    HVString GetDayOfWeekName() const;
    HVString GetMonthName() const;
    // The first three letters of the month's name.
    HVString GetMonthAbbreviation() const;
    // 1 for January 1; the date's year must be a legal one.
    int GetDayOfYear() const;
    HVDate GetFirstDayOfMonth() const;
    int GetNumDaysInMonth() const;

    // The date from the local clock, or from the system's UTC clock.
    void SetToToday();
    void SetToTodayUTC();
    static HVDate GetToday();

    // Both assert a year from 1583 on (and a month 1 .. 12).
    static bool IsLeapYear(int Year);
    static int GetNumDaysInMonth(int Month, int Year);
    // Never assert.
    static bool IsLegalDate(int Day, int Month, int Year);
    static bool IsLegalDate(const DMYRecord& DMY);
    static bool IsLegalDayNumber(long aDayNumber);
    static HVDate GetEarliestLegalDate();
    static HVDate GetLatestLegalDate();

    // FormatText with every date symbol replaced for this date (see the text forms below).
    HVString Format(const HVString& FormatText) const;

    void AddToCRC(HVCRCHasher& Hasher) const;

private:
    int32_t DayNumber = 0;
};

// A - B in whole days.
HVElapsedTime operator-(const HVDate& A, const HVDate& B);

// A local date and time: the time of day, then the date. The default is midnight of day 0.
class HVPointInTime
{
public:
    HVPointInTime() = default;
    HVPointInTime(const HVTime& aTime, const HVDate& aDate) : Time(aTime), Date(aDate) {}

    bool operator==(const HVPointInTime& Other) const { return Time == Other.Time && Date == Other.Date; }
    bool operator!=(const HVPointInTime& Other) const { return !(*this == Other); }
    bool operator<(const HVPointInTime& Other) const;
    bool operator>=(const HVPointInTime& Other) const { return !(*this < Other); }

    HVTime GetTime() const { return Time; }
    HVDate GetDate() const { return Date; }
    void Set(const HVTime& aTime, const HVDate& aDate);

    // Date and time from one reading of the local clock, or of the system's UTC clock.
    void SetToNow();
    void SetToNowUTC();
    static HVPointInTime GetNow();

    void AddToCRC(HVCRCHasher& Hasher) const;

private:
    HVTime Time;
    HVDate Date;
};

// A signed duration of whole days and milliseconds. The two parts never have opposite signs, and the milliseconds
// stay below a day in magnitude; building or setting one from parts asserts both.
class HVElapsedTime
{
public:
    HVElapsedTime() = default;
    HVElapsedTime(long aDays, long aMilliseconds);

    bool operator==(const HVElapsedTime& Other) const { return Days == Other.Days && Milliseconds == Other.Milliseconds; }
    // Fewer days, or as many days and fewer milliseconds.
    bool operator<(const HVElapsedTime& Other) const;

    void GetDaysAndMilliseconds(long& aDays, long& aMilliseconds) const;
    void Set(long aDays, long aMilliseconds);
    double GetSeconds() const;

    // Whether the parts satisfy the invariant, for readers of stored values that must not assert.
    static bool IsLegal(long aDays, long aMilliseconds);

    void AddToCRC(HVCRCHasher& Hasher) const;

private:
    void CheckInvariant() const;

    int32_t Days = 0;
    int32_t Milliseconds = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// Text forms
//
// Formats are templates of symbols in braces, matched in any letter case; a symbol that is not known stays in the
// text as written. Numbers are decimal; "2Digit" symbols are padded to two digits with '0'.
//   dates: {Date} and {MDYDate} = "{Month} {Day} {Year}", {DMYDate} = "{Day} {Month} {Year}",
//          {FullDate} = "{DayOfWeek}, {Month} {Day} {Year}", {Day}, {Day2Digit}, {Month} (January),
//          {MonthAbbrev3Char} (Jan), {MonthIndex}, {MonthIndex2Digit}, {Year}, {Year2Digit}, {DayOfWeek} (Tuesday),
//          {DayOfYear}
//   times: {Time} and {12HourTime} = "{12Hour}:{Minute} {AMPM}", {24HourTime} = "{24Hour}:{Minute}",
//          {ExactTime} = "{24Hour}:{Minute}:{Second}.{Millisecond}", {12Hour} (1..12), {Hour} and {24Hour} (0..23),
//          {24Hour2Digit}, {Minute} and {Second} (two digits), {Millisecond} (three digits), {AMPM}

// The text formatter's current date and time formats, "{Date}" and "{Time}" unless set; pushed and popped with the
// other attributes.
struct DateFormatx
{
    using ValueType = HVString;
    static HVAttributeIndexType Key();
};
struct TimeFormatx
{
    using ValueType = HVString;
    static HVAttributeIndexType Key();
};

// Manipulators: F << SetDateFormat("{DMYDate}") makes F write dates as "5 January 1999".
class SetDateFormat : public HVSetAttributeManipulator<DateFormatx>
{
public:
    using HVSetAttributeManipulator::HVSetAttributeManipulator;
};
class SetTimeFormat : public HVSetAttributeManipulator<TimeFormatx>
{
public:
    using HVSetAttributeManipulator::HVSetAttributeManipulator;
};

// Each written as one padded text: a date or time in the formatter's current format; a point in time as the time,
// two blanks and the date; an elapsed time as "- " when negative, then "<days> days, <milliseconds> ms" with both
// magnitudes in plain decimal.
HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVDate& Date);
HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVTime& Time);
HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVPointInTime& PointInTime);
HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVElapsedTime& ElapsedTime);

// Reads a date typed by a user: a month name (at least its first three letters, an optional '.'), the day and the
// year, or the day, the month name and the year. Fields are separated by blanks, a ',' or a '-'; blanks may
// surround the text. Numeric months and two-digit years are refused rather than guessed. Answers false for any
// text that is not a whole legal date; Result is set once the date itself has been read, so a text with anything
// after the date answers false with Result already changed.
bool HVParseDate(const HVString& Text, HVDate& Result);
// Reads a time of day: hours 0..23 and minutes, optionally seconds with a fraction (kept to milliseconds, the
// rest dropped), and an optional "am"/"pm" marker ("a.m.", "PM", ...) that takes hours 1..12. Answers false for
// any other text; Result is set as HVParseDate sets it.
bool HVParseTime(const HVString& Text, HVTime& Result);

// ---------------------------------------------------------------------------------------------------------------
// Binary forms: int32 values, little-endian. A time is its milliseconds since midnight and a date its day number,
// both read as stored without a range test; a point in time is its time, then its date; an elapsed time is its
// days, then its milliseconds, and reading one whose parts break the invariant throws "Error reading data".

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVTime& Time);
HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVDate& Date);
HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVPointInTime& PointInTime);
HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVElapsedTime& ElapsedTime);
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVTime& Time);
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVDate& Date);
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVPointInTime& PointInTime);
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVElapsedTime& ElapsedTime);

// ---------------------------------------------------------------------------------------------------------------
// Tick counts

// The system's millisecond tick count; it wraps around after about 49.7 days.
uint32_t HVGetCurrentTickCount();

// Tests replace the system's tick count with a clock of their own; null restores the system's. Returns the
// function that was in use.
using HVTickCountFunction = uint32_t (*)();
HVTickCountFunction HVSetTickCountFunction(HVTickCountFunction Function);

// Accumulates the milliseconds of the intervals between Start and Stop. Wrap-safe.
class HVStopwatch
{
public:
    HVStopwatch() = default;

    // Both return the accumulated seconds.
    double Start();
    double Stop();
    // Accumulated seconds, the running interval included.
    double GetElapsedSeconds() const;
    // Returns the elapsed seconds and sets the accumulated time to 0; a running stopwatch goes on from now.
    double Reset();

private:
    uint32_t StartTick = 0;
    uint32_t AccumulatedMilliseconds = 0;
    bool Running = false;
};

// Tells whether more than an interval has passed since it was made or restarted. Wrap-safe.
class HVIntervalCheck
{
public:
    explicit HVIntervalCheck(double Seconds);
    void Restart();
    bool HasElapsed() const;

private:
    uint32_t StartTick;
    uint32_t IntervalMilliseconds;
};
