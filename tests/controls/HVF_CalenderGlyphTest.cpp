// The calendar: steps by days, months and years across month and year ends and the range's ends, the keys and
// arrow buttons that make them with their notifications, picking a day with the mouse, the grid's layout, and a
// disabled calendar.
#include "lib/controls/HVF_CalenderGlyph.h"
#include "lib/controls/HVF_DateAndTimeGlyphs.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_KeyTranslation.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/DropdownTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class CalenderTest : public ControlTest
{
protected:
    void ShowCalendar(const HVDate& Date)
    {
        Calendar = new CalenderGlyph(Date);
        Calendar->SetMinimumDate(HVFGetEarliestFieldDate());
        Calendar->SetMaximumDate(HVFGetLatestFieldDate());
        Recorder = new DropdownRecorder(Calendar);
        Show(Recorder, 400, 400);
        Calendar->SetFocus();
    }
    std::string Shown() const { return DescribeDateOf(Calendar->GetDate()); }
    // A window point in the middle of a day's cell.
    HVFPoint OnDay(int Day) { return Calendar->GlyphToWindowCoords(Calendar->GetDayRectangle(Day)).GetCenter(); }
    void Press(Glyph* G)
    {
        const HVFPoint P = G->GetBoundingBox().GetCenter();
        Click(static_cast<int>(P.X), static_cast<int>(P.Y));
    }

    CalenderGlyph* Calendar = nullptr;
    DropdownRecorder* Recorder = nullptr;
};

TEST_F(CalenderTest, StepsCrossMonthAndYearEndsAndCutTheDayToTheMonth)
{
    struct Case
    {
        HVDate From;
        std::function<void(CalenderGlyph&)> Step;
        const char* To;
    };
    const Case Cases[] = {
        {HVDate(31, 1, 2000), [](CalenderGlyph& C) { C.StepMonths(1); }, "29/2/2000"},
        {HVDate(29, 2, 2000), [](CalenderGlyph& C) { C.StepMonths(1); }, "29/3/2000"},
        {HVDate(31, 3, 2001), [](CalenderGlyph& C) { C.StepMonths(-1); }, "28/2/2001"},
        {HVDate(15, 12, 1999), [](CalenderGlyph& C) { C.StepMonths(1); }, "15/1/2000"},
        {HVDate(15, 1, 2000), [](CalenderGlyph& C) { C.StepMonths(-1); }, "15/12/1999"},
        {HVDate(29, 2, 2000), [](CalenderGlyph& C) { C.StepYears(1); }, "28/2/2001"},
        {HVDate(31, 12, 1999), [](CalenderGlyph& C) { C.StepDays(1); }, "1/1/2000"},
        {HVDate(3, 1, 2000), [](CalenderGlyph& C) { C.StepDays(-7); }, "27/12/1999"},
        // The ends of the range: nothing moves beyond them.
        {HVDate(2, 1, 1600), [](CalenderGlyph& C) { C.StepDays(-7); }, "2/1/1600"},
        {HVDate(2, 1, 1600), [](CalenderGlyph& C) { C.StepDays(-1); }, "1/1/1600"},
        {HVDate(1, 1, 1600), [](CalenderGlyph& C) { C.StepDays(-1); }, "1/1/1600"},
        {HVDate(15, 12, 2999), [](CalenderGlyph& C) { C.StepMonths(1); }, "15/12/2999"},
        {HVDate(15, 6, 2999), [](CalenderGlyph& C) { C.StepYears(1); }, "15/6/2999"},
    };
    for (const Case& Each : Cases)
    {
        CalenderGlyph Calendar(Each.From);
        Calendar.SetMinimumDate(HVFGetEarliestFieldDate());
        Calendar.SetMaximumDate(HVFGetLatestFieldDate());
        Each.Step(Calendar);
        EXPECT_EQ(DescribeDateOf(Calendar.GetDate()), Each.To) << DescribeDateOf(Each.From);
    }
    // Without a range only day number 0 is allowed.
    CalenderGlyph Unbounded(HVDate(1, 6, 2000));
    Unbounded.StepDays(1);
    EXPECT_EQ(DescribeDateOf(Unbounded.GetDate()), "1/6/2000");
}

TEST_F(CalenderTest, KeysMoveTheDateAndTellOnlyOfRealMoves)
{
    ShowCalendar(HVDate(30, 12, 1999));
    const struct
    {
        char Key;
        bool Control;
        const char* Date;
    } Keys[] = {
        {kcRight, false, "31/12/1999"}, {kcRight, false, "1/1/2000"},   {kcDown, false, "8/1/2000"},
        {kcUp, false, "1/1/2000"},      {kcLeft, false, "31/12/1999"},  {kcPageDown, false, "31/1/2000"},
        {kcRight, true, "29/2/2000"},   {kcPageUp, true, "28/2/1999"},  {kcDown, true, "28/2/2000"},
        {kcUp, true, "28/2/1999"},      {kcLeft, true, "28/1/1999"},    {kcPageUp, false, "28/12/1998"},
    };
    std::vector<std::string> Expected;
    for (const auto& Each : Keys)
    {
        EXPECT_TRUE(Key<HVFDownKeyMessage>(Each.Key, false, Each.Control)) << Each.Date;
        EXPECT_EQ(Shown(), Each.Date);
        Expected.push_back(std::string("calendar 1 ") + Each.Date);
    }
    EXPECT_EQ(Recorder->Log, Expected);
    // Alt with a key, and Control with Home, are not the calendar's.
    EXPECT_FALSE(Key<HVFDownKeyMessage>(kcRight, false, false, true));
    EXPECT_FALSE(Key<HVFDownKeyMessage>(kcHome, false, true));
    EXPECT_EQ(Shown(), "28/12/1998");

    // A refused move is handled but tells nothing.
    Recorder->Log.clear();
    Calendar->SetMaximumDate(HVDate(31, 12, 1998));
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcDown));
    EXPECT_EQ(Shown(), "28/12/1998");
    EXPECT_TRUE(Recorder->Log.empty());
}

TEST_F(CalenderTest, ArrowButtonsStepMonthsAndYears)
{
    ShowCalendar(HVDate(31, 12, 1999));
    Press(Calendar->GetButton(2));
    Press(Calendar->GetButton(3));
    Press(Calendar->GetButton(1));
    Press(Calendar->GetButton(0));
    EXPECT_EQ(Recorder->Log, (std::vector<std::string>{"calendar 2 31/1/2000", "calendar 2 31/1/2001",
                                                       "calendar 2 31/12/2000", "calendar 2 31/12/1999"}));
    // The buttons leave the focus with the calendar itself.
    EXPECT_EQ(Calendar->GetFocusChild(), nullptr);
}

TEST_F(CalenderTest, AClickPicksADayAlsoTheSameOneAgain)
{
    ShowCalendar(HVDate(10, 4, 2000));
    const HVFPoint Fifteenth = OnDay(15);
    Click(static_cast<int>(Fifteenth.X), static_cast<int>(Fifteenth.Y));
    Click(static_cast<int>(Fifteenth.X), static_cast<int>(Fifteenth.Y));
    EXPECT_EQ(Recorder->Log, (std::vector<std::string>{"calendar 0 15/4/2000", "calendar 0 15/4/2000"}));
    // Outside the month's days nothing is picked: April 2000 begins on a Saturday, so the first row's other cells
    // are empty.
    const HVFPoint First = OnDay(1);
    const HVFRectangle FirstCell = Calendar->GetDayRectangle(1);
    Click(static_cast<int>(First.X - FirstCell.Extent.X * 3), static_cast<int>(First.Y));
    EXPECT_EQ(Recorder->Log.size(), 2u);
    // A day outside the range is refused.
    Calendar->SetMaximumDate(HVDate(20, 4, 2000));
    const HVFPoint Late = OnDay(25);
    Click(static_cast<int>(Late.X), static_cast<int>(Late.Y));
    EXPECT_EQ(Shown(), "15/4/2000");
    EXPECT_EQ(Recorder->Log.size(), 2u);
}

TEST_F(CalenderTest, AMonthStartingOnSaturdayUsesSixRows)
{
    // April 2000 begins on a Saturday, July 2000 too and has 31 days.
    ShowCalendar(HVDate(1, 7, 2000));
    const HVFRectangle First = Calendar->GetDayRectangle(1);
    const HVFRectangle Second = Calendar->GetDayRectangle(2);
    const HVFRectangle Last = Calendar->GetDayRectangle(31);
    const HVFRectangle Days = Calendar->ComputeGeometry().Days;
    EXPECT_EQ(First.Origin.X, Days.Origin.X + 6 * (First.Extent.X + Calendar->GetColumnGap()));
    EXPECT_EQ(Second.Origin.X, Days.Origin.X);
    EXPECT_GT(Second.Origin.Y, First.Origin.Y);
    EXPECT_EQ(Last.GetBottomRight().Y, Days.GetBottomRight().Y);
    // The calendar is exactly as large as its parts.
    EXPECT_EQ(Calendar->GetDesiredSize().Natural, Calendar->ComputeGeometry().OuterSize);
    EXPECT_EQ(Calendar->GetDesiredSize().Maximum, Calendar->ComputeGeometry().OuterSize);
}

TEST_F(CalenderTest, ADisabledCalendarIgnoresPressesAndKeys)
{
    ShowCalendar(HVDate(10, 4, 2000));
    Calendar->SetEnabled(false);
    const HVFPoint Fifteenth = OnDay(15);
    Click(static_cast<int>(Fifteenth.X), static_cast<int>(Fifteenth.Y));
    Key<HVFDownKeyMessage>(kcRight);
    Press(Calendar->GetButton(3));
    EXPECT_EQ(Shown(), "10/4/2000");
    EXPECT_TRUE(Recorder->Log.empty());
}

} // namespace
