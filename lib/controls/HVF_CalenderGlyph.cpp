/*
 * Lays out, draws and operates a one-month calendar around a single selected date, which also
 * decides the month shown. ComputeGeometry derives the rectangles from fonts and size metrics, and
 * sizing, layout, drawing and hit testing all use it, so they agree on where things are. Keys and
 * arrow buttons go through the step methods, which keep the old date when the new one is illegal
 * or out of range; their handlers compare the date before and after to decide whether to send a
 * change notification. A mouse click computes the day from the grid cell and does its own checks.
 */
#include "lib/controls/HVF_CalenderGlyph.h"

#include "lib/controls/HVF_DateAndTimeGlyphs.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_StringStream.h"

#include <algorithm>

namespace {

// Arguments for ModifiersMatch: a modifier that has to be up, and one that may be either way.
constexpr int Up = 0, Any = 2;

const char* const ButtonBitmaps[4] = {"HVF_CalenderPreviousYearBitmap", "HVF_CalenderPreviousMonthBitmap",
                                      "HVF_CalenderNextMonthBitmap", "HVF_CalenderNextYearBitmap"};

} // namespace

CalenderGlyph::CalenderGlyph(const HVDate& aDate) : Date(aDate)
{
    // GetButton finds a button by its position counted from FirstChild, and the press handler
    // takes the position as the meaning of the arrow, so the order of adding must not change.
    for (int Index = 3; Index >= 0; --Index)
    {
        auto* Button = new StandardBitmapButtonGlyph(ButtonBitmaps[Index], ButtonGlyph::tmOneState, ButtonGlyph::stUp);
        // Holding an arrow repeats its press notification, and each of those makes one step in
        // HandleNotificationMessage.
        Button->SetAutorepeatMode(1);
        AddChild(Button, false);
    }
    SetFocusChild(nullptr);
}

// ---- Look ---------------------------------------------------------------------------------------------------------

HVRColor CalenderGlyph::GetBackgroundColor()
{
    return HVFGetColorMetric(cmDefaultBackground);
}

HVRColor CalenderGlyph::GetTextColor()
{
    return HVFGetColorMetric(cmDefaultText);
}

HVRConcreteFont CalenderGlyph::GetTitleFont()
{
    return HVFGetFontMetric(fmField);
}

HVRConcreteFont CalenderGlyph::GetWeekdayFont()
{
    return HVFGetFontMetric(fmField);
}

HVRConcreteFont CalenderGlyph::GetDayFont()
{
    return HVFGetFontMetric(fmField);
}

int CalenderGlyph::GetDayColumnWidth()
{
    const HVR_DeviceContext Screen = HVFGetScreenDC();
    const int* Weekday = GetWeekdayFont().GetCharacterWidths(Screen.GetHDC());
    int Widest = 0;
    // The distinct letters of the heading row SMTWTFS. A letter added to that row in Draw has to
    // be added here too, or its column may be too narrow.
    for (char Initial : {'F', 'W', 'T', 'M', 'S'})
        Widest = std::max(Widest, Weekday[static_cast<unsigned char>(Initial)]);
    const int* Day = GetDayFont().GetCharacterWidths(Screen.GetHDC());
    // Day numbers have at most two digits. With a widest initial of 11 and a widest digit of 6 the
    // column is max(11, 2 * 6) = 12 wide.
    return std::max(Widest, 2 * Day[static_cast<unsigned char>(HVFGetWidestDigit())]);
}

int CalenderGlyph::GetColumnGap()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing4).X);
}

int CalenderGlyph::GetRowGap()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing2).Y);
}

int CalenderGlyph::GetSeparatorThickness()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing2).Y);
}

int CalenderGlyph::GetSectionGap()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing4).Y);
}

HVFPoint CalenderGlyph::GetMargin()
{
    return HVFPoint(HVFGetSizeMetric(smSpacing6).X, HVFGetSizeMetric(smSpacing4).Y);
}

StandardBitmapButtonGlyph* CalenderGlyph::GetButton(int Index) const
{
    Glyph* Child = FirstChild;
    for (int Skipped = 0; Skipped < Index; ++Skipped)
        Child = Child->GetNextSibling();
    return static_cast<StandardBitmapButtonGlyph*>(Child);
}

// ---- Geometry -----------------------------------------------------------------------------------------------------

CalenderGlyph::Geometry CalenderGlyph::ComputeGeometry()
{
    const HVR_DeviceContext Screen = HVFGetScreenDC();
    const HDC DC = Screen.GetHDC();
    Geometry G;
    G.ColumnWidth = GetDayColumnWidth();
    G.ColumnGap = GetColumnGap();
    G.RowGap = GetRowGap();
    G.RowHeight = GetDayFont().GetLineSpacing(DC);
    const long WeekdayHeight = GetWeekdayFont().GetLineSpacing(DC);
    const HVFPoint Margin = GetMargin();
    const long SectionGap = GetSectionGap();
    const HVFPoint F = HVFCanvas::GetFrameThickness(GetFrameStyle());

    // Gaps lie only between cells. Columns of 12 with gaps of 4 give 7 * 12 + 6 * 4 = 108.
    const long GridWidth = 7 * G.ColumnWidth + 6 * G.ColumnGap;
    // Six rows are reserved whatever the month needs, so the calendar keeps its height from month
    // to month. A 31-day month that starts on a Saturday fills cells 6 to 36, and 36 / 7 = 5 is
    // the sixth row.
    const long GridHeight = 6 * G.RowHeight + 5 * G.RowGap;
    const HVRConcreteFont TitleFont = GetTitleFont();
    // Measured on a sample text rather than the current title, so stepping to a month with a
    // longer name does not change the width.
    const long TitleWidth = TitleFont.GetTextExtent(HVFGetSampleDateText(), DC).X;
    const long TitleHeight = TitleFont.GetLineSpacing(DC);
    long ButtonsWidth = 0;
    for (int Index = 0; Index < 4; ++Index)
        ButtonsWidth += GetButton(Index)->GetDesiredSize().Natural.X;
    // The first button's height stands for the whole row, so the four bitmaps should be equally
    // high.
    const long ButtonHeight = GetButton(0)->GetDesiredSize().Natural.Y;
    const long ContentWidth = std::max({GridWidth, TitleWidth, ButtonsWidth});

    const long Left = F.X + Margin.X;
    G.Title = HVFRectangle(Left, F.Y + Margin.Y, ContentWidth, TitleHeight);
    const long ButtonsY = G.Title.GetBottomRight().Y + SectionGap;
    // The buttons are centred in the content width, while the weekdays and the grid start at its
    // left edge even when the title or the buttons are wider.
    long ButtonX = Left + (ContentWidth - ButtonsWidth) / 2;
    for (int Index = 0; Index < 4; ++Index)
    {
        const HVFPoint Size = GetButton(Index)->GetDesiredSize().Natural;
        G.Buttons[Index] = HVFRectangle(ButtonX, ButtonsY, Size.X, Size.Y);
        ButtonX += Size.X;
    }
    G.Weekdays = HVFRectangle(Left, ButtonsY + ButtonHeight + SectionGap, GridWidth, WeekdayHeight);
    G.Separator = HVFRectangle(Left, G.Weekdays.GetBottomRight().Y, GridWidth, GetSeparatorThickness());
    G.Days = HVFRectangle(Left, G.Separator.GetBottomRight().Y, GridWidth, GridHeight);
    // The height must add up the same pieces that were stacked above, in whatever order; a section
    // added there needs its height and gap here as well.
    G.OuterSize = HVFPoint(ContentWidth + 2 * Margin.X + 2 * F.X,
                           SectionGap + TitleHeight + ButtonHeight + SectionGap + WeekdayHeight +
                               GetSeparatorThickness() + GridHeight + 2 * Margin.Y + 2 * F.Y);
    return G;
}

HVFRectangle CalenderGlyph::GetDayRectangle(int Day)
{
    const Geometry G = ComputeGeometry();
    // Cells count from 0 at the top left, with Sunday as column 0. When the 1st is a Wednesday
    // (3), day 15 is cell 3 + 15 - 1 = 17, so column 17 % 7 = 3 and row 17 / 7 = 2.
    const int Cell = Date.GetFirstDayOfMonth().GetDayOfWeek() + Day - 1;
    return HVFRectangle(G.Days.Origin.X + (Cell % 7) * (G.ColumnWidth + G.ColumnGap),
                        G.Days.Origin.Y + (Cell / 7) * (G.RowHeight + G.RowGap), G.ColumnWidth, G.RowHeight);
}

void CalenderGlyph::ComputeDesiredSize()
{
    if (KeepExplicitDesiredSize())
        return;
    const HVFPoint Size = ComputeGeometry().OuterSize;
    // One size serves for all three, since the geometry follows from fonts and metrics and takes
    // no account of the space offered.
    DesiredSize = HVFDesiredSize(Size, Size, Size);
}

void CalenderGlyph::Layout()
{
    const Geometry G = ComputeGeometry();
    for (int Index = 0; Index < 4; ++Index)
        PlaceChild(GetButton(Index), G.Buttons[Index]);
}

// ---- Drawing ------------------------------------------------------------------------------------------------------

void CalenderGlyph::Draw(HVFCanvas& Canvas)
{
    // Keeps the background fill below from painting over the arrow buttons, which are children.
    PushClip(Canvas, ClipExcludingDescendants);
    const HVRColor Text = IsEnabled() ? GetTextColor() : HVFGetColorMetric(cm3DShadow);
    const HVRColor Background = IsEnabled() ? GetBackgroundColor() : HVFGetColorMetric(cmDefaultBackground);
    Canvas.SetTextColor(Text);
    Canvas.SetBackgroundColor(Background);
    const HVFRectangle Local = GetLocalBoundingBox();
    Canvas.FillRectangle(Local, Background);
    Canvas.DrawFrame(Local, GetFrameStyle());
    const Geometry G = ComputeGeometry();

    Canvas.SetFont(GetTitleFont());
    const HVFRectangle& T = G.Title;
    Canvas.DrawTextInRectangle(Date.Format("{Month} {Year}"), T.Origin.X, T.Origin.Y, T.Extent.X, T.Extent.Y, 1, 1);

    Canvas.SetFont(GetWeekdayFont());
    const char Initials[] = "SMTWTFS";
    for (int Column = 0; Column < 7; ++Column)
        Canvas.DrawTextInRectangle(HVString(Initials[Column], 1),
                                   G.Weekdays.Origin.X + Column * (G.ColumnWidth + G.ColumnGap), G.Weekdays.Origin.Y,
                                   G.ColumnWidth, G.Weekdays.Extent.Y, 1, 1);
    Canvas.FillRectangle(G.Separator, Text);

    Canvas.SetFont(GetDayFont());
    const int Selected = Date.GetDMY().Day;
    const long Widening = HVFGetSizeMetric(smSpacing1).X;
    for (int Day = 1; Day <= Date.GetNumDaysInMonth(); ++Day)
    {
        const HVFRectangle Cell = GetDayRectangle(Day);
        HVFRectangle Widened = Cell;
        // Only the highlight and frame use the widened rectangle; the number is still drawn in the
        // plain cell, so the selected day stays in line with its column.
        Widened.InflateHorizontally(Widening);
        HVStringStream Number(4);
        Number << Day;
        const bool Highlighted = Day == Selected and Canvas.IsOnFocusPath();
        if (Highlighted)
        {
            Canvas.SetBackgroundColor(HVFGetColorMetric(cmSelectionBackground));
            Canvas.SetTextColor(HVFGetColorMetric(cmSelectionText));
            Canvas.FillRectangle(Widened, HVFGetColorMetric(cmSelectionBackground));
        }
        Canvas.DrawTextInRectangle(Number, Cell.Origin.X, Cell.Origin.Y, Cell.Extent.X, Cell.Extent.Y, 2, 0);
        if (Day != Selected)
            continue;
        const HVFPoint FrameThickness = HVFCanvas::GetFrameThickness(2);
        // Grows by the frame's own thickness, so that the frame goes round the highlight instead
        // of covering its edge.
        Widened.Inflate(FrameThickness.X, FrameThickness.Y);
        Canvas.DrawFrame(Widened, 2);
        // Puts the normal colours back for the days after the selected one.
        Canvas.SetTextColor(Text);
        Canvas.SetBackgroundColor(Background);
    }
}

// ---- Steps --------------------------------------------------------------------------------------------------------

void CalenderGlyph::TryDate(const HVDate::DMYRecord& DMY)
{
    // The order matters: an HVDate is built from the record only once the record is known to be
    // legal.
    if (HVDate::IsLegalDate(DMY) and IsDateAllowed(HVDate(DMY)))
        Date = HVDate(DMY);
    Invalidate();
}

void CalenderGlyph::StepYears(int Delta)
{
    HVDate::DMYRecord DMY = Date.GetDMY();
    DMY.Year += Delta;
    // The month's length is asked for only when the month itself is legal; otherwise TryDate gets
    // the record as it is. From 29 February 2024 one year back, the day becomes min(29, 28) = 28,
    // and stepping forward again stays on 28.
    if (HVDate::IsLegalDate(1, DMY.Month, DMY.Year))
        DMY.Day = std::min(DMY.Day, HVDate::GetNumDaysInMonth(DMY.Month, DMY.Year));
    TryDate(DMY);
}

void CalenderGlyph::StepMonths(int Delta)
{
    HVDate::DMYRecord DMY = Date.GetDMY();
    // Counts months from zero, so that year borders need no special case. January 2024 less one is
    // 2024 * 12 + 0 - 1 = 24287, which gives year 2023 and month 24287 % 12 + 1 = 12.
    const int Months = DMY.Year * 12 + DMY.Month - 1 + Delta;
    DMY.Year = Months / 12;
    DMY.Month = Months % 12 + 1;
    if (HVDate::IsLegalDate(1, DMY.Month, DMY.Year))
        DMY.Day = std::min(DMY.Day, HVDate::GetNumDaysInMonth(DMY.Month, DMY.Year));
    TryDate(DMY);
}

void CalenderGlyph::StepDays(int Delta)
{
    // Day numbers run on across months, so 30 January plus 7 is 6 February without any cutting of
    // the day.
    const long DayNumber = Date.GetDayNumber() + Delta;
    if (HVDate::IsLegalDayNumber(DayNumber))
    {
        HVDate Next;
        Next.SetDayNumber(DayNumber);
        if (IsDateAllowed(Next))
            Date = Next;
    }
    Invalidate();
}

void CalenderGlyph::GoToToday()
{
    const HVDate Today = HVDate::GetToday();
    if (not IsDateAllowed(Today))
        return;
    Date = Today;
    Invalidate();
}

void CalenderGlyph::SendChangeNotification(int ChangeKind)
{
    HVFCalenderChangeNotificationMessage Change(this, ChangeKind);
    Dispatch(Change);
}

// ---- Input --------------------------------------------------------------------------------------------------------

void CalenderGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (Message.IsHandled() or not Phase or not IsEnabled())
        return;
    // A press anywhere on the calendar is used up, even when it selects nothing.
    Message.SetHandled();
    const Geometry G = ComputeGeometry();
    const HVFPoint P = WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
    if (not G.Days.ContainsPoint(P))
        return;
    // The divisor includes the gap, so a click in a gap counts for the cell to its left, and
    // likewise for the row above.
    const long Column = (P.X - G.Days.Origin.X) / (G.ColumnWidth + G.ColumnGap);
    const long Row = (P.Y - G.Days.Origin.Y) / (G.RowHeight + G.RowGap);
    HVDate::DMYRecord DMY = Date.GetDMY();
    // The inverse of GetDayRectangle: with the 1st on a Wednesday, row 2 and column 3 give 14 + 3
    // - 3 + 1 = 15. Row 0 and column 1 give -1, a blank cell, which the legality test below turns
    // away, as it does numbers past the month's end.
    DMY.Day = static_cast<int>(Row * 7 + Column - Date.GetFirstDayOfMonth().GetDayOfWeek() + 1);
    if (not HVDate::IsLegalDate(DMY) or not IsDateAllowed(HVDate(DMY)))
        return;
    Date = HVDate(DMY);
    Invalidate();
    // Sent for a click on the day already selected too, unlike the keys and arrows, which notify
    // only when the date differs.
    SendChangeNotification(ckMouse);
}

void CalenderGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ControlGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or not Phase or not IsEnabled() or not Message.ModifiersMatch(Any, Any, Up))
        return;
    const HVDate Before = Date;
    // Control picks the larger step: a month instead of a day, or a year instead of a month or a
    // week.
    const bool Control = Message.Control;
    switch (Message.KeyCode)
    {
    case kcPageUp:
        Control ? StepYears(-1) : StepMonths(-1);
        break;
    case kcPageDown:
        Control ? StepYears(1) : StepMonths(1);
        break;
    case kcHome:
        // Control with Home, like the keys not listed, leaves the message unhandled for other
        // glyphs.
        if (Control)
            return;
        GoToToday();
        break;
    case kcLeft:
        Control ? StepMonths(-1) : StepDays(-1);
        break;
    case kcRight:
        Control ? StepMonths(1) : StepDays(1);
        break;
    case kcUp:
        Control ? StepYears(-1) : StepDays(-7);
        break;
    case kcDown:
        Control ? StepYears(1) : StepDays(7);
        break;
    default:
        return;
    }
    // A step refused at the end of the range still uses up the key, but sends no notification.
    Message.SetHandled();
    if (Date != Before)
        SendChangeNotification(ckKeyboard);
}

void CalenderGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    ControlGlyph::HandleNotificationMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    // The arrows act on the press, so their releases carry no news. They are also control-change
    // messages, so they are stopped here, or ancestors would get them beside the calendar's own
    // notification. Releases of other buttons pass on.
    if (auto* Release = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message))
    {
        for (int Index = 0; Index < 4; ++Index)
            if (Release->GetButton() == GetButton(Index))
                Message.SetHandled();
        return;
    }
    auto* Press = dynamic_cast<HVFButtonDownNotificationMessage*>(&Message);
    if (Press == nullptr)
        return;
    const HVDate Before = Date;
    if (Press->GetButton() == GetButton(0))
        StepYears(-1);
    else if (Press->GetButton() == GetButton(1))
        StepMonths(-1);
    else if (Press->GetButton() == GetButton(2))
        StepMonths(1);
    else if (Press->GetButton() == GetButton(3))
        StepYears(1);
    else
        return;
    Message.SetHandled();
    if (Date != Before)
        SendChangeNotification(ckArrowButton);
}
