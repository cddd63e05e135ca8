/*
 * Joins the drop-down machinery of DropdownControlGlyph to a text field and to a list that the
 * derived class supplies. The field is created in the constructor and later fetched as the client
 * glyph. While the window is closed, arrow keys and the wheel become StepSelection calls;
 * otherwise input goes to the base class, and selections in the open list are sorted by their
 * cause.
 */
#include "lib/controls/HVF_AbstractStringListDropdownGlyph.h"

#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_KeyTranslation.h"

#include "lib/core/HV_Debug.h"

namespace {

constexpr int Up = 0, Any = 2;

} // namespace

AbstractStringListDropdownGlyph::AbstractStringListDropdownGlyph(int TextWidth)
    : FitToWidestElement(TextWidth == FitToWidestElementWidth)
{
    auto* Field = new TextEditGlyph(TextEditGlyph::esmSingleLine);
    Field->SetFrameStyle(0);
    // A fitted field gets no width here; GetFitToWidestElement passes the wish on.
    if (not FitToWidestElement)
        Field->SetDesiredSizeInCharacters(TextWidth, 1, true, true);
    AddChild(Field, false);
    SetFocusChild(Field);
    AddHelpTopic("Dropdown-List-Control", -1);
}

bool AbstractStringListDropdownGlyph::Cust_IsTextEditable()
{
    return false;
}

bool AbstractStringListDropdownGlyph::Cust_AllowTypeAhead()
{
    return true;
}

TextEditGlyph* AbstractStringListDropdownGlyph::GetTextField() const
{
    auto* Field = dynamic_cast<TextEditGlyph*>(GetClientGlyph());
    HVAssertText(Field != nullptr, "TG");
    return Field;
}

void AbstractStringListDropdownGlyph::SetDisplayedText(const HVString& Text)
{
    GetTextField()->SetText(Text);
}

void AbstractStringListDropdownGlyph::Initialize()
{
    DropdownControlGlyph::Initialize();
    // Asked here and not in the constructor, where a virtual call would not reach a derived
    // class's override.
    if (not Cust_IsTextEditable())
        GetTextField()->SetReadOnlyMode(true);
}

Glyph* AbstractStringListDropdownGlyph::CreateDropdownClient()
{
    return CreateDropdownList();
}

int AbstractStringListDropdownGlyph::ClassifyDropdownNotification(HVFNotificationMessage& Message, bool /*Phase*/)
{
    // Messages other than list selection changes leave the value and the window alone.
    auto* Selection = dynamic_cast<HVFListSelectionChangeNotificationMessage*>(&Message);
    if (Selection == nullptr)
        return dcNotOfInterest;
    return Selection->GetCause() == HVFListSelectionChangeNotificationMessage::scMouse ? dcAccept : dcTakeValue;
}

bool AbstractStringListDropdownGlyph::Cust_AllowDropdownResizing()
{
    return false;
}

void AbstractStringListDropdownGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    // Shift may be in either state, but Control and Alt must be up, so Alt+Down falls through to
    // the base class.
    if (not Message.IsHandled() and not Phase and IsEnabled() and not IsDropdownOpen() and
        Message.ModifiersMatch(Any, Up, Up) and (Message.KeyCode == kcDown or Message.KeyCode == kcUp))
    {
        Message.SetHandled();
        StepSelection(Message.KeyCode == kcDown ? 0 : 1);
        return;
    }
    DropdownControlGlyph::HandleDownKeyMessage(Message, Phase);
}

void AbstractStringListDropdownGlyph::HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase)
{
    if (not Message.IsHandled() and not Phase and IsEnabled() and not IsDropdownOpen())
    {
        // One message makes one step, however far the wheel turned.
        Message.SetHandled();
        StepSelection(Message.Downward ? 0 : 1);
        return;
    }
    DropdownControlGlyph::HandleWheelMouseMessage(Message, Phase);
}

void AbstractStringListDropdownGlyph::HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase)
{
    DropdownControlGlyph::HandleSetCursorMouseMessage(Message, Phase);
    if (not Message.IsHandled() and not Phase)
        Message.SetHandled();
}
