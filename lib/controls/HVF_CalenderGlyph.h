// CalenderGlyph: a month calendar. A title with the month and year, four arrow buttons (previous year, previous
// month, next month, next year), a row of weekday initials, a separator line and a grid of day numbers with the
// selected day framed, and highlighted while the calendar has the focus. The user picks a day with the mouse and
// moves by days, weeks, months and years with the keys or the arrows; each change is reported with
// HVFCalenderChangeNotificationMessage, which tells how it was made. Moves that would leave the calendar's range
// change nothing.
//
// The look is customised by overriding the colour, font and spacing operations.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"

#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_ConcreteFont.h"

#include "lib/core/HV_DateAndTime.h"

class StandardBitmapButtonGlyph;

class CalenderGlyph : public ControlGlyph
{
public:
    // How a change was made (HVFCalenderChangeNotificationMessage).
    enum ChangeKindType
    {
        ckMouse = 0,
        ckKeyboard = 1,
        ckArrowButton = 2
    };
    // The rectangles of the calendar, in glyph-local coordinates, and the measures they come from.
    struct Geometry
    {
        long ColumnWidth;
        long ColumnGap;
        long RowHeight;
        long RowGap;
        HVFRectangle Title;
        HVFRectangle Buttons[4];
        HVFRectangle Weekdays;
        HVFRectangle Separator;
        HVFRectangle Days;
        HVFPoint OuterSize;
    };

    // Shows the month of aDate with aDate selected. Until the range is set only day number 0 can be selected.
    explicit CalenderGlyph(const HVDate& aDate);

    // ---- Virtual operations of the calendar ----

    virtual HVRColor GetBackgroundColor();
    virtual HVRColor GetTextColor();
    virtual HVRConcreteFont GetTitleFont();
    virtual HVRConcreteFont GetWeekdayFont();
    virtual HVRConcreteFont GetDayFont();
    // The widest weekday initial, or two of the widest digit, whichever is wider.
    virtual int GetDayColumnWidth();
    virtual int GetColumnGap();
    virtual int GetRowGap();
    virtual int GetSeparatorThickness();
    virtual int GetSectionGap();
    virtual HVFPoint GetMargin();

    HVDate GetDate() const { return Date; }
    void SetMinimumDate(const HVDate& aDate) { MinimumDate = aDate; }
    void SetMaximumDate(const HVDate& aDate) { MaximumDate = aDate; }
    HVDate GetMinimumDate() const { return MinimumDate; }
    HVDate GetMaximumDate() const { return MaximumDate; }
    bool IsDateAllowed(const HVDate& aDate) const { return MinimumDate <= aDate and aDate <= MaximumDate; }

    // The buttons: 0 previous year, 1 previous month, 2 next month, 3 next year.
    StandardBitmapButtonGlyph* GetButton(int Index) const;
    Geometry ComputeGeometry();
    // The local rectangle of a day of the shown month.
    HVFRectangle GetDayRectangle(int Day);

    // ---- Steps: each repaints; a step whose result is not a legal date in the range changes nothing ----

    // By years (Delta) or months, the day cut to the new month's length.
    void StepYears(int Delta);
    void StepMonths(int Delta);
    void StepDays(int Delta);
    void GoToToday();

    void ComputeDesiredSize() override;
    void Layout() override;
    void Draw(HVFCanvas& Canvas) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;

private:
    // Takes the date when it is legal and allowed, and repaints either way.
    void TryDate(const HVDate::DMYRecord& DMY);
    void SendChangeNotification(int ChangeKind);

    HVDate Date;
    HVDate MinimumDate;
    HVDate MaximumDate;
};

// The calendar's date changed: picked with the mouse, moved by a key, or moved by an arrow button.
class HVFCalenderChangeNotificationMessage : public HVFControlChangeNotificationMessage
{
public:
    HVFCalenderChangeNotificationMessage(CalenderGlyph* aCalender, int aChangeKind)
        : HVFControlChangeNotificationMessage(aCalender), ChangeKind(aChangeKind)
    {
    }
    CalenderGlyph* GetCalender() const { return static_cast<CalenderGlyph*>(GetControl()); }
    int GetChangeKind() const { return ChangeKind; }

private:
    int ChangeKind;
};
