/*
 * Checks dates, times of day, durations, points in time and the tick-based timers against values
 * worked out by hand or by a second calendar. That calendar shares no code with HVDate: it walks
 * years and months, and one test follows it through the whole legal range. Illegal values go
 * through FailedAssertion and the text of the failed condition is compared, so rewording a
 * condition in the library means changing it here. The timer tests use a fixture that swaps in a
 * tick count they move by hand.
 */
#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_CRC.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// An independent calendar for checking: the Gregorian rules written out plainly, and day counts obtained by
// walking years and months one at a time.
bool ReferenceIsLeap(int Year)
{
    return Year % 400 == 0 || (Year % 4 == 0 && Year % 100 != 0);
}

int ReferenceMonthLength(int Month, int Year)
{
    switch (Month)
    {
    case 2: return ReferenceIsLeap(Year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
    }
}

// Days from January 1 of FromYear to the given date.
long ReferenceDaysSince(int FromYear, int Day, int Month, int Year)
{
    // Whole years first, then the whole months of the last year, then the day less one, so January
    // 1 of FromYear gives 0. For 1 March 1584 from 1583: 365 + 31 + 29 + 1 - 1 = 425.
    long Days = 0;
    for (int y = FromYear; y < Year; ++y)
        Days += ReferenceIsLeap(y) ? 366 : 365;
    for (int m = 1; m < Month; ++m)
        Days += ReferenceMonthLength(m, Year);
    return Days + Day - 1;
}

void ExpectDMY(const HVDate& Date, int Day, int Month, int Year)
{
    const HVDate::DMYRecord DMY = Date.GetDMY();
    EXPECT_EQ(DMY.Day, Day);
    EXPECT_EQ(DMY.Month, Month);
    EXPECT_EQ(DMY.Year, Year);
}

HVDate FromDayNumber(long DayNumber)
{
    HVDate Date;
    Date.SetDayNumber(DayNumber);
    return Date;
}

} // namespace

TEST(HVDate, EveryLegalDayAgainstAnIndependentCalendar)
{
    // Day 0 is 1858-11-17 by definition; 2000-01-01 fell on a Saturday.
    const long FirstDayNumber = -ReferenceDaysSince(1583, 17, 11, 1858);
    const long SaturdayDayNumber = FirstDayNumber + ReferenceDaysSince(1583, 1, 1, 2000);

    long DayNumber = FirstDayNumber;
    int Day = 1, Month = 1, Year = 1583, DayOfYear = 1;
    HVDate Previous = HVDate::GetEarliestLegalDate();
    long Failures = 0;
    // Every failure is counted but only the first ten are printed, since one wrong rule could fail
    // on hundreds of thousands of days.
    auto Check = [&](bool Good, const char* What) {
        if (!Good && ++Failures <= 10)
            ADD_FAILURE() << What << " at " << Year << "-" << Month << "-" << Day << " (day " << DayNumber << ")";
    };
    while (Year <= 2999)
    {
        const HVDate Date(Day, Month, Year);
        Check(Date.GetDayNumber() == DayNumber, "day number");
        const HVDate::DMYRecord DMY = FromDayNumber(DayNumber).GetDMY();
        Check(DMY.Day == Day && DMY.Month == Month && DMY.Year == Year, "GetDMY");
        // The remainder may be negative, down to -6. Adding 6 gives Saturday its number, with
        // Sunday as 0, and adding 7 keeps the sum positive. Day 0: (0 - 51544) % 7 is -3, then -3
        // + 13 = 10, and 10 % 7 = 3, a Wednesday.
        const long Weekday = ((DayNumber - SaturdayDayNumber) % 7 + 6 + 7) % 7;
        Check(Date.GetDayOfWeek() == Weekday, "day of week");
        Check(Date.GetDayOfYear() == DayOfYear, "day of year");
        Check(Date.GetNumDaysInMonth() == ReferenceMonthLength(Month, Year), "month length");
        Check(Date.GetFirstDayOfMonth().GetDayNumber() == DayNumber - Day + 1, "first day of month");
        Check(HVDate::IsLegalDayNumber(DayNumber), "legal day number");
        // Previous already stands on the first day, so it is stepped from the second day on and
        // then keeps pace with DayNumber.
        if (DayNumber != FirstDayNumber)
            Check((++Previous).GetDayNumber() == DayNumber, "next day");

        ++DayNumber;
        ++DayOfYear;
        // The month's length must be looked up before Month and Year move on.
        if (++Day > ReferenceMonthLength(Month, Year))
        {
            Day = 1;
            if (++Month > 12)
            {
                Month = 1;
                ++Year;
                DayOfYear = 1;
            }
        }
    }
    EXPECT_EQ(Failures, 0);
    EXPECT_EQ(FirstDayNumber, HVDate::EarliestLegalDayNumber);
    EXPECT_EQ(DayNumber - 1, HVDate::LatestLegalDayNumber);
}

TEST(HVDate, KnownDays)
{
    EXPECT_EQ(HVDate(5, 1, 1999).GetDayNumber(), 51183);
    EXPECT_EQ(HVDate(1, 1, 2000).GetDayNumber(), 51544);
    ExpectDMY(HVDate(), 17, 11, 1858);
    EXPECT_EQ(HVDate().GetDayOfWeek(), 3);
    EXPECT_EQ(HVDate().GetDayOfWeekName(), "Wednesday");

    const HVDate LeapDay(29, 2, 2000);
    EXPECT_EQ(LeapDay.GetDayNumber(), 51603);
    EXPECT_EQ(LeapDay.GetDayOfWeekName(), "Tuesday");
    EXPECT_EQ(LeapDay.GetDayOfYear(), 60);
    EXPECT_EQ(LeapDay.GetMonthName(), "February");
    EXPECT_EQ(LeapDay.GetMonthAbbreviation(), "Feb");
    EXPECT_EQ(HVDate(1, 9, 2000).GetMonthAbbreviation(), "Sep");
    EXPECT_EQ(HVDate(31, 12, 2000).GetDayOfYear(), 366);
    EXPECT_EQ(HVDate(15, 2, 1900).GetNumDaysInMonth(), 28);
    EXPECT_EQ(HVDate(15, 2, 1900).GetFirstDayOfMonth(), HVDate(1, 2, 1900));
}

TEST(HVDate, Legality)
{
    struct Case
    {
        int Day, Month, Year;
        bool Legal;
    };
    // The February rows take each branch of the leap rule: 2000 divides by 400, 1900 by 100 but
    // not 400, 2004 by 4, and 2001 by none. The others probe the limits of day, month and year.
    const Case Cases[] = {
        {29, 2, 2000, true},  {29, 2, 1900, false}, {29, 2, 2004, true},  {29, 2, 2001, false},
        {1, 1, 1583, true},   {31, 12, 1582, false}, {31, 12, 2999, true}, {1, 1, 3000, false},
        {0, 1, 2000, false},  {32, 1, 2000, false}, {31, 4, 2000, false}, {30, 4, 2000, true},
        {1, 0, 2000, false},  {1, 13, 2000, false}, {1, 1, -5, false},    {INT_MAX, INT_MAX, INT_MAX, false},
    };
    for (const Case& c : Cases)
    {
        EXPECT_EQ(HVDate::IsLegalDate(c.Day, c.Month, c.Year), c.Legal) << c.Year << "-" << c.Month << "-" << c.Day;
        EXPECT_EQ(HVDate::IsLegalDate(HVDate::DMYRecord{c.Day, c.Month, c.Year}), c.Legal);
    }

    EXPECT_TRUE(HVDate::IsLegalDayNumber(-100762));
    EXPECT_FALSE(HVDate::IsLegalDayNumber(-100763));
    EXPECT_TRUE(HVDate::IsLegalDayNumber(416786));
    EXPECT_FALSE(HVDate::IsLegalDayNumber(416787));
    ExpectDMY(HVDate::GetEarliestLegalDate(), 1, 1, 1583);
    ExpectDMY(HVDate::GetLatestLegalDate(), 31, 12, 2999);
}

TEST(HVDate, IllegalValuesFailTheirAssertions)
{
    EXPECT_EQ(FailedAssertion([] { HVDate(29, 2, 1900); }), "HVDate::IsLegalDate (DMY)");
    EXPECT_EQ(FailedAssertion([] { HVDate(HVDate::DMYRecord{1, 1, 3000}); }), "HVDate::IsLegalDate (DMY)");
    EXPECT_EQ(FailedAssertion([] { HVDate().SetDMY(31, 12, 1582); }), "HVDate::IsLegalDate (DMY)");
    EXPECT_EQ(FailedAssertion([] { HVDate::IsLeapYear(1582); }), "Year >= 1583");
    EXPECT_EQ(FailedAssertion([] { HVDate::GetNumDaysInMonth(1, 1582); }), "Year >= 1583");
    EXPECT_EQ(FailedAssertion([] { HVDate::GetNumDaysInMonth(13, 2000); }), "Month >= 1 and Month <= 12");
    // A day number before 1583 may be stored and turned into a date, but GetDayOfYear insists on a
    // legal one.
    EXPECT_EQ(FailedAssertion([] { FromDayNumber(-200000).GetDayOfYear(); }), "HVDate::IsLegalDate (DMY)");
}

TEST(HVDate, AnyDayNumberConvertsWithoutHarm)
{
    // The day before the Gregorian reform is 1582-10-04 in the Julian calendar.
    ExpectDMY(FromDayNumber(-100841), 4, 10, 1582);
    // The very next day number, yet the date jumps by eleven: the reform left out the 5th to the
    // 14th.
    ExpectDMY(FromDayNumber(-100840), 15, 10, 1582);
    // No particular date is expected this far out. Month, day and weekday must stay in range and
    // the names must exist, even where arithmetic on the day number could overflow.
    for (long DayNumber : {LONG_MIN, LONG_MIN + 1, -2400001L, -2400002L, LONG_MAX})
    {
        const HVDate Date = FromDayNumber(DayNumber);
        const HVDate::DMYRecord DMY = Date.GetDMY();
        EXPECT_TRUE(DMY.Month >= 1 && DMY.Month <= 12 && DMY.Day >= 1 && DMY.Day <= 31) << DayNumber;
        EXPECT_TRUE(Date.GetDayOfWeek() >= 0 && Date.GetDayOfWeek() <= 6) << DayNumber;
        EXPECT_TRUE(Date.GetDayOfWeekName().IsNotNull());
        EXPECT_TRUE(Date.GetMonthName().IsNotNull());
    }
    EXPECT_EQ(FromDayNumber(-1).GetDayOfWeek(), 2);
}

TEST(HVDate, Arithmetic)
{
    const HVDate Start(10, 6, 2001);
    struct Case
    {
        long Days, Milliseconds, DaysLater;
    };
    // A date moves by whole days. In these rows milliseconds add a day when they exceed half of
    // one: 43200000 is exactly half and adds nothing, 43200001 adds 1. Negative milliseconds take
    // nothing off, as -1 day with -50000000 ms still moves by -1.
    const Case Cases[] = {
        {0, 43200000, 0}, {0, 43200001, 1}, {-1, -50000000, -1}, {3, 0, 3}, {-3, 0, -3}, {2, 86399999, 3},
        {0, -86399999, 0},
    };
    for (const Case& c : Cases)
    {
        HVDate Date = Start;
        const HVDate Returned = (Date += HVElapsedTime(c.Days, c.Milliseconds));
        EXPECT_EQ(Date.GetDayNumber() - Start.GetDayNumber(), c.DaysLater) << c.Days << " " << c.Milliseconds;
        EXPECT_EQ(Returned, Date);
    }

    EXPECT_EQ(HVDate(1, 3, 2000) - HVDate(28, 2, 2000), HVElapsedTime(2, 0));
    EXPECT_EQ(HVDate(28, 2, 2000) - HVDate(1, 3, 2000), HVElapsedTime(-2, 0));
    EXPECT_EQ(HVDate::GetLatestLegalDate() - HVDate::GetEarliestLegalDate(), HVElapsedTime(517548, 0));

    EXPECT_TRUE(HVDate(1, 1, 2000) < HVDate(2, 1, 2000));
    EXPECT_TRUE(HVDate(1, 1, 2000) <= HVDate(1, 1, 2000));
    EXPECT_TRUE(HVDate(2, 1, 2000) > HVDate(1, 1, 2000));
    EXPECT_TRUE(HVDate(2, 1, 2000) != HVDate(1, 1, 2000));
}

TEST(HVTime, HoursMinutesSecondsAndMilliseconds)
{
    const HVTime Time(14, 5, 9, 7);
    // 14 * 3600000 + 5 * 60000 + 9 * 1000 + 7.
    EXPECT_EQ(Time.GetMillisecondsSinceMidnight(), 50709007);
    const HVTime::HMSRecord HMS = Time.GetHMS();
    EXPECT_EQ(HMS.Hours, 14);
    EXPECT_EQ(HMS.Minutes, 5);
    EXPECT_EQ(HMS.Seconds, 9);
    EXPECT_EQ(HMS.Milliseconds, 7);
    EXPECT_EQ(HVTime(23, 59, 59, 999).GetMillisecondsSinceMidnight(), 86399999);
    EXPECT_EQ(HVTime().GetMillisecondsSinceMidnight(), 0);
    EXPECT_FALSE(HVTime(11, 59, 59, 999).IsPM());
    EXPECT_TRUE(HVTime(12, 0, 0, 0).IsPM());
    EXPECT_TRUE(HVTime(9, 0, 0, 0) < HVTime(9, 0, 0, 1));
    EXPECT_TRUE(HVTime(9, 0, 0, 1) >= HVTime(9, 0, 0, 1));

    const char* TooLarge = "HMS.Hours < HoursPerDay and HMS.Minutes < MinutesPerHour and HMS.Seconds < "
                           "SecondsPerMinute and HMS.Milliseconds < MillisecondsPerSecond";
    const char* Negative = "HMS.Hours >= 0 and HMS.Minutes >= 0 and HMS.Seconds >= 0 and HMS.Milliseconds >= 0";
    EXPECT_EQ(FailedAssertion([] { HVTime(24, 0, 0, 0); }), TooLarge);
    EXPECT_EQ(FailedAssertion([] { HVTime().SetHMS(0, 0, 0, 1000); }), TooLarge);
    EXPECT_EQ(FailedAssertion([] { HVTime().SetHMS(HVTime::HMSRecord{0, 60, 0, 0}); }), TooLarge);
    // -1 satisfies every upper bound, so it takes the separate lower-bound condition to catch it.
    EXPECT_EQ(FailedAssertion([] { HVTime(0, 0, -1, 0); }), Negative);
}

TEST(HVTime, Difference)
{
    // The difference is signed and does not wrap round midnight: 90 minutes back is -5400000 ms.
    EXPECT_EQ(HVTime(12, 0, 0, 0) - HVTime(13, 30, 0, 0), HVElapsedTime(0, -5400000));
    EXPECT_EQ(HVTime(23, 59, 59, 999) - HVTime(), HVElapsedTime(0, 86399999));
}

TEST(HVElapsedTime, Invariant)
{
    // Days and milliseconds may not pull in opposite directions, and the milliseconds stay short
    // of a whole day, so each duration has one way to be stored. One day less a millisecond has to
    // be 0 and 86399999, not 1 and -1.
    const char* OppositeSigns =
        "not (((DM.Days > 0) and (DM.Milliseconds < 0)) or ((DM.Days < 0) and (DM.Milliseconds > 0)))";
    const char* TooManyMilliseconds = "Abs (DM.Milliseconds) < MillisecondsPerDay";
    EXPECT_EQ(FailedAssertion([] { HVElapsedTime(1, -1); }), OppositeSigns);
    EXPECT_EQ(FailedAssertion([] { HVElapsedTime(-1, 1); }), OppositeSigns);
    EXPECT_EQ(FailedAssertion([] { HVElapsedTime().Set(0, 86400000); }), TooManyMilliseconds);
    EXPECT_EQ(FailedAssertion([] { HVElapsedTime(0, -86400000); }), TooManyMilliseconds);
    // The negative of LONG_MIN does not fit in a long, so an absolute value alone cannot be relied
    // on to expose it.
    EXPECT_EQ(FailedAssertion([] { HVElapsedTime(0, LONG_MIN); }), TooManyMilliseconds);
    EXPECT_EQ(FailedAssertion([] { HVElapsedTime(0, -86399999); }), "");
    EXPECT_EQ(FailedAssertion([] { HVElapsedTime(-3, 0); }), "");

    EXPECT_TRUE(HVElapsedTime::IsLegal(-3, 0));
    EXPECT_TRUE(HVElapsedTime::IsLegal(0, -86399999));
    EXPECT_FALSE(HVElapsedTime::IsLegal(1, -1));
    EXPECT_FALSE(HVElapsedTime::IsLegal(0, 86400000));
}

TEST(HVElapsedTime, PartsSecondsAndOrder)
{
    long Days = 99, Milliseconds = 99;
    HVElapsedTime().GetDaysAndMilliseconds(Days, Milliseconds);
    EXPECT_EQ(Days, 0);
    EXPECT_EQ(Milliseconds, 0);
    HVElapsedTime E;
    E.Set(-2, -500);
    E.GetDaysAndMilliseconds(Days, Milliseconds);
    EXPECT_EQ(Days, -2);
    EXPECT_EQ(Milliseconds, -500);
    EXPECT_DOUBLE_EQ(E.GetSeconds(), -172800.5);
    EXPECT_DOUBLE_EQ(HVElapsedTime(1, 1500).GetSeconds(), 86401.5);

    // Days decide first and milliseconds break ties. That gives the true order because the
    // invariant keeps the milliseconds under a day and never of the opposite sign.
    EXPECT_TRUE(HVElapsedTime(0, 999) < HVElapsedTime(1, 0));
    EXPECT_TRUE(HVElapsedTime(1, 5) < HVElapsedTime(1, 6));
    EXPECT_TRUE(HVElapsedTime(-1, 0) < HVElapsedTime(0, -5));
    EXPECT_FALSE(HVElapsedTime(1, 6) < HVElapsedTime(1, 6));
}

TEST(HVPointInTime, Comparisons)
{
    const HVPointInTime LateEvening(HVTime(23, 0, 0, 0), HVDate(4, 7, 2010));
    const HVPointInTime EarlyNextDay(HVTime(1, 0, 0, 0), HVDate(5, 7, 2010));
    // The date outweighs the time although the constructor takes the time first: 23:00 on the 4th
    // comes before 1:00 on the 5th.
    EXPECT_TRUE(LateEvening < EarlyNextDay);
    EXPECT_FALSE(EarlyNextDay < LateEvening);
    EXPECT_TRUE(EarlyNextDay >= LateEvening);
    EXPECT_TRUE(LateEvening >= LateEvening);
    EXPECT_TRUE(LateEvening != EarlyNextDay);
    EXPECT_TRUE(LateEvening != HVPointInTime(HVTime(23, 0, 0, 0), HVDate(5, 7, 2010)));

    HVPointInTime Point;
    EXPECT_TRUE(Point == HVPointInTime(HVTime(), HVDate()));
    Point.Set(HVTime(1, 0, 0, 0), HVDate(5, 7, 2010));
    EXPECT_TRUE(Point == EarlyNextDay);
    EXPECT_EQ(Point.GetTime(), HVTime(1, 0, 0, 0));
    EXPECT_EQ(Point.GetDate(), HVDate(5, 7, 2010));
}

TEST(HVDateAndTime, CRCFeedsTheStoredFieldsInOrder)
{
    const HVPointInTime Point(HVTime(14, 5, 9, 7), HVDate(5, 1, 1999));
    HVCRCHasher FromPoint, ByHand;
    Point.AddToCRC(FromPoint);
    // The point adds its milliseconds first and its day number second; a checksum depends on that
    // order, so swapping the two would change it.
    ByHand.Add(50709007L);
    ByHand.Add(51183L);
    EXPECT_EQ(FromPoint.GetCRC(), ByHand.GetCRC());

    HVCRCHasher FromElapsed, ElapsedByHand;
    HVElapsedTime(-2, -7).AddToCRC(FromElapsed);
    ElapsedByHand.Add(-2L);
    ElapsedByHand.Add(-7L);
    EXPECT_EQ(FromElapsed.GetCRC(), ElapsedByHand.GetCRC());
}

TEST(HVDateAndTime, ClockReadingsAreLegal)
{
    const HVPointInTime Now = HVPointInTime::GetNow();
    EXPECT_TRUE(HVDate::IsLegalDayNumber(Now.GetDate().GetDayNumber()));
    EXPECT_GE(Now.GetTime().GetMillisecondsSinceMidnight(), 0);
    EXPECT_LT(Now.GetTime().GetMillisecondsSinceMidnight(), MillisecondsPerDay);
    HVPointInTime UTC;
    UTC.SetToNowUTC();
    HVDate Today;
    Today.SetToTodayUTC();
    EXPECT_LE(UTC.GetDate().GetDayNumber() - Today.GetDayNumber(), 1);
    // A local date can be a day ahead of the UTC date or a day behind it, hence the bounds on both
    // sides.
    EXPECT_LE(HVDate::GetToday().GetDayNumber() - Today.GetDayNumber(), 1);
    EXPECT_GE(HVDate::GetToday().GetDayNumber() - Today.GetDayNumber(), -1);
}

namespace {

uint32_t FakeTicks = 0;
uint32_t FakeTickCount() { return FakeTicks; }

// Replaces the system's tick count with FakeTicks for the duration of a test.
class FakeClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The variable outlives each test, so it is given the same start value every time.
        FakeTicks = 1000;
        Saved = HVSetTickCountFunction(FakeTickCount);
    }
    void TearDown() override { HVSetTickCountFunction(Saved); }

    HVTickCountFunction Saved = nullptr;
};

} // namespace

TEST_F(FakeClock, StopwatchAccumulatesIntervals)
{
    HVStopwatch Watch;
    EXPECT_EQ(Watch.GetElapsedSeconds(), 0.0);
    // Start and Stop both return the total so far, not the length of the latest interval.
    EXPECT_EQ(Watch.Start(), 0.0);
    FakeTicks += 1500;
    EXPECT_DOUBLE_EQ(Watch.GetElapsedSeconds(), 1.5);
    EXPECT_DOUBLE_EQ(Watch.Stop(), 1.5);
    FakeTicks += 7000;   // stopped: not counted
    EXPECT_DOUBLE_EQ(Watch.Start(), 1.5);
    FakeTicks += 500;
    EXPECT_DOUBLE_EQ(Watch.Stop(), 2.0);

    // Start and Stop have to alternate. The refused Stop leaves the watch stopped, which the Start
    // after it depends on.
    EXPECT_EQ(FailedAssertion([&] { Watch.Stop(); }), "Running");
    Watch.Start();
    EXPECT_EQ(FailedAssertion([&] { Watch.Start(); }), "not Running");
}

TEST_F(FakeClock, StopwatchReset)
{
    HVStopwatch Watch;
    Watch.Start();
    FakeTicks += 2000;
    Watch.Stop();
    Watch.Start();
    FakeTicks += 250;
    // Returns the total up to the reset: 2.0 from the finished interval and 0.25 from the running
    // one.
    EXPECT_DOUBLE_EQ(Watch.Reset(), 2.25);
    EXPECT_EQ(Watch.GetElapsedSeconds(), 0.0);
    FakeTicks += 100;
    EXPECT_DOUBLE_EQ(Watch.Stop(), 0.1);   // still running after the reset, counting from it

    EXPECT_DOUBLE_EQ(Watch.Reset(), 0.1);
    FakeTicks += 100;
    EXPECT_EQ(Watch.GetElapsedSeconds(), 0.0);   // stopped stays stopped
}

TEST_F(FakeClock, TickWrapAround)
{
    // 256 ticks before the wrap. The 32-bit unsigned difference 0x100 - 0xFFFFFF00 is 0x200, or
    // 512, while a subtraction in a wider type would come out negative.
    FakeTicks = 0xFFFFFF00u;
    HVStopwatch Watch;
    Watch.Start();
    HVIntervalCheck Check(0.5);
    FakeTicks = 0x100;   // 512 ms later, past the wrap
    EXPECT_DOUBLE_EQ(Watch.Stop(), 0.512);
    EXPECT_TRUE(Check.HasElapsed());
}

TEST_F(FakeClock, IntervalCheck)
{
    // The interval must be exceeded, not just reached: 100 ms after the start is too early, 101 is
    // enough.
    HVIntervalCheck Check(0.1);
    EXPECT_FALSE(Check.HasElapsed());
    FakeTicks += 100;
    EXPECT_FALSE(Check.HasElapsed());
    FakeTicks += 1;
    EXPECT_TRUE(Check.HasElapsed());
    Check.Restart();
    EXPECT_FALSE(Check.HasElapsed());
    FakeTicks += 101;
    EXPECT_TRUE(Check.HasElapsed());

    // The fraction of a millisecond is cut off. Rounding to 76 would make the check below fail,
    // since 76 ticks would only reach the interval.
    HVIntervalCheck Truncated(0.0759);   // 75 ms
    FakeTicks += 76;
    EXPECT_TRUE(Truncated.HasElapsed());
}
