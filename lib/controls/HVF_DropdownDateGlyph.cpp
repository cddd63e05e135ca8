/*
 * Joins a date field with a calendar that lives only as long as the drop-down window. The field
 * holds the control's date: the calendar starts from it, each calendar change is written back into
 * it, and a cancel puts the remembered date back. Accepted choices and dates typed into the field
 * reach the ancestors as the same notification, sent from this control.
 */
#include "lib/controls/HVF_DropdownDateGlyph.h"

#include "lib/controls/HVF_CalenderGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_Validator.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

DropdownDateGlyph::DropdownDateGlyph(bool Editable, const HVDate& aDate)
{
    auto* Field = new TextDateGlyph(aDate);
    // The control draws the frame round field and button, so the field has none of its own.
    Field->SetFrameStyle(0);
    Field->GetEditor()->SetReadOnlyMode(not Editable);
    // The false puts the field in front of the arrow button, the order GetClientGlyph and
    // GetArrowButton rely on.
    AddChild(Field, false);
    SetFocusChild(Field);
}

void DropdownDateGlyph::SetDate(const HVDate& aDate)
{
    GetTextDateGlyph()->SetDate(aDate);
}

HVDate DropdownDateGlyph::GetDate() const
{
    return GetTextDateGlyph()->GetDate();
}

HVString DropdownDateGlyph::GetText() const
{
    return GetTextDateGlyph()->GetText();
}

void DropdownDateGlyph::SetText(const HVString& Text)
{
    GetTextDateGlyph()->SetText(Text);
}

HVDate DropdownDateGlyph::GetMinimumDate() const
{
    return GetTextDateGlyph()->GetMinimumDate();
}

HVDate DropdownDateGlyph::GetMaximumDate() const
{
    return GetTextDateGlyph()->GetMaximumDate();
}

void DropdownDateGlyph::SetValidationFunction(const HVFTextValidationFunction& Function)
{
    GetTextDateGlyph()->SetValidationFunction(Function);
}

TextDateGlyph* DropdownDateGlyph::GetTextDateGlyph() const
{
    auto* Field = dynamic_cast<TextDateGlyph*>(GetClientGlyph());
    HVAssertText(Field != nullptr, "TDG");
    return Field;
}

// ---- The drop-down ------------------------------------------------------------------------------------------------

int DropdownDateGlyph::ClassifyDropdownNotification(HVFNotificationMessage& Message, bool /*Phase*/)
{
    if (auto* Release = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message))
    {
        if (Release->GetButton() == AcceptButton)
            return dcAccept;
        if (Release->GetButton() == CancelButton)
            return dcCancel;
    }
    if (auto* Change = dynamic_cast<HVFCalenderChangeNotificationMessage*>(&Message))
        return Change->GetChangeKind() == CalenderGlyph::ckMouse ? dcAccept : dcTakeValue;
    return dcNotOfInterest;
}

// The window's tree owns all glyphs made here. The three members are plain pointers that go stale
// when the window is destroyed, which is why their getters ask IsDropdownOpen first.
Glyph* DropdownDateGlyph::CreateDropdownClient()
{
    auto* Column = new ColumnGlyph(HVFAlignCenter);
    Calendar = new CalenderGlyph(GetDate());
    Calendar->SetMinimumDate(GetMinimumDate());
    Calendar->SetMaximumDate(GetMaximumDate());
    Calendar->SetFrameStyle(0);
    Column->Append(Calendar);

    auto* Buttons = new RowGlyph(HVFAlignCenter);
    Buttons->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing8).X));
    AcceptButton =
        new StandardBitmapButtonGlyph("HVF_SmallAcceptCheckBitmap", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    AcceptButton->SetTooltipText("Accept current date");
    CancelButton =
        new StandardBitmapButtonGlyph("HVF_SmallCancelCrossBitmap", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    CancelButton->SetTooltipText("Cancel - restore original date");
    Buttons->Append(new HorizontalGlueGlyph());
    Buttons->Append(AcceptButton);
    Buttons->Append(CancelButton);
    Buttons->Append(new HorizontalGlueGlyph());
    Column->Append(Buttons);
    Column->Append(new VerticalGlueGlyph(static_cast<int>(HVFGetSizeMetric(smSpacing4).Y)));
    return Column;
}

// Works only while the window exists. On an accept it runs before the close is queued, so the
// calendar is still there.
void DropdownDateGlyph::TakeValueFromDropdown()
{
    GetTextDateGlyph()->SetDate(Calendar->GetDate());
}

void DropdownDateGlyph::RememberValue()
{
    RememberedDate = GetDate();
}

// If the window opened on the 10th and the arrow keys moved the calendar to the 12th, the field
// shows the 12th until this sets it back to the 10th.
void DropdownDateGlyph::RestoreRememberedValue()
{
    GetTextDateGlyph()->SetDate(RememberedDate);
}

// Replaces the base's message with one that is not derived from it, so a receiver that looks for
// HVFDropdownControlChangeNotificationMessage does not see date changes.
void DropdownDateGlyph::SendDropdownChangeNotification()
{
    HVFDropdownDateChangeNotificationMessage Change(this);
    Dispatch(Change);
}

// ---- The control --------------------------------------------------------------------------------------------------

void DropdownDateGlyph::Validate()
{
    HVFValidateAsOneInput(this, [this] { ValidateChildren(); });
    ValidateSelf();
}

void DropdownDateGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    DropdownControlGlyph::HandleNotificationMessage(Message, Phase);
    auto* Typed = dynamic_cast<HVFTextDateChangeNotificationMessage*>(&Message);
    // Only this control's own field counts; a date change from another source passes on unchanged.
    if (Message.IsHandled() or Typed == nullptr or Typed->GetTextDateGlyph() != GetClientGlyph())
        return;
    Message.SetHandled();
    // The field's message stops here and the control's takes its place. The new message has
    // another type, so it cannot enter this branch again.
    SendDropdownChangeNotification();
}

void DropdownDateGlyph::BeginKeyboardEntry()
{
    DropdownControlGlyph::BeginKeyboardEntry();
    GetTextDateGlyph()->BeginKeyboardEntry();
}
