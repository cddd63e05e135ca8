// DropdownDateGlyph: a date field with a drop-down button that opens a calendar with accept and cancel buttons.
// A day clicked in the calendar is taken and closes the window; keys and the arrows move the calendar's date and
// the field follows at once; the accept button or Return keeps it, the cancel button or Escape restores the date
// the field had when the window opened. Typing into the field (unless it is read-only) changes the date too.
#pragma once

#include "lib/controls/HVF_DateAndTimeGlyphs.h"
#include "lib/controls/HVF_DropdownControlGlyph.h"

class CalenderGlyph;
class StandardBitmapButtonGlyph;

class DropdownDateGlyph : public DropdownControlGlyph
{
public:
    // A date field without a frame, read-only unless Editable.
    DropdownDateGlyph(bool Editable, const HVDate& aDate);

    // As the date field's operations.
    void SetDate(const HVDate& aDate);
    HVDate GetDate() const;
    HVString GetText() const;
    void SetText(const HVString& Text);
    HVDate GetMinimumDate() const;
    HVDate GetMaximumDate() const;
    void SetValidationFunction(const HVFTextValidationFunction& Function);
    // The client ("TDG").
    TextDateGlyph* GetTextDateGlyph() const;
    // The calendar and the buttons of the open drop-down; null while it is closed.
    CalenderGlyph* GetCalender() const { return IsDropdownOpen() ? Calendar : nullptr; }
    StandardBitmapButtonGlyph* GetAcceptButton() const { return IsDropdownOpen() ? AcceptButton : nullptr; }
    StandardBitmapButtonGlyph* GetCancelButton() const { return IsDropdownOpen() ? CancelButton : nullptr; }

    // A day picked with the mouse or the accept button accepts; the cancel button cancels; the calendar's other
    // moves take the date.
    int ClassifyDropdownNotification(HVFNotificationMessage& Message, bool Phase) override;
    // The calendar in the field's range, over a row of the accept and cancel buttons.
    Glyph* CreateDropdownClient() override;
    void TakeValueFromDropdown() override;
    void RememberValue() override;
    void RestoreRememberedValue() override;
    // An HVFDropdownDateChangeNotificationMessage from the control.
    void SendDropdownChangeNotification() override;

    // A failure of the date field blames the whole control.
    void Validate() override;
    // A date typed into the field is the control's change.
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void BeginKeyboardEntry() override;

private:
    CalenderGlyph* Calendar = nullptr;
    StandardBitmapButtonGlyph* AcceptButton = nullptr;
    StandardBitmapButtonGlyph* CancelButton = nullptr;
    HVDate RememberedDate;
};

// The date of a dropdown date changed.
class HVFDropdownDateChangeNotificationMessage : public HVFControlChangeNotificationMessage
{
public:
    explicit HVFDropdownDateChangeNotificationMessage(DropdownDateGlyph* aControl)
        : HVFControlChangeNotificationMessage(aControl)
    {
    }
    DropdownDateGlyph* GetDropdownDateGlyph() const { return static_cast<DropdownDateGlyph*>(GetControl()); }
};
