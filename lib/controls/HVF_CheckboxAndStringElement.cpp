/*
 * Keeps the state of a list row's check box and steps it on Space, a press or a double click. All
 * three go through Step, which changes the state, has the list dispatch the change and repaints. A
 * subclass with more than two states has to supply bitmaps as well as the count, since
 * Cust_GetBitmap here knows only states 0 and 1.
 */
#include "lib/controls/HVF_CheckboxAndStringElement.h"

#include "lib/controls/HVF_ListGlyph.h"

#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

HVFCheckboxAndStringElement::HVFCheckboxAndStringElement(int InitialState) : State(InitialState)
{
    HVAssertText(GetNumStates() >= 2, "GetNumStates() >= 2");
}

int HVFCheckboxAndStringElement::GetNumStates()
{
    return 2;
}

int HVFCheckboxAndStringElement::GetNextState(int aState)
{
    // With two states 0 goes to 1, and 1 goes to 2 % 2 = 0.
    return (aState + 1) % GetNumStates();
}

bool HVFCheckboxAndStringElement::Cust_ToggleOnBoxOnly()
{
    return false;
}

void HVFCheckboxAndStringElement::SetState(int aState)
{
    HVAssertText(aState < GetNumStates(), "aState < GetNumStates()");
    State = aState;
}

HVRBitmap HVFCheckboxAndStringElement::Cust_GetBitmap(const ElementDrawState* DrawState)
{
    // Without a draw state the row counts as enabled.
    const bool Enabled = DrawState == nullptr or DrawState->Enabled;
    switch (State)
    {
    case 0: return HVFGetBitmapMetric(Enabled ? bmCheckBoxUp : bmCheckBoxUpDisabled);
    case 1: return HVFGetBitmapMetric(Enabled ? bmCheckBoxDown : bmCheckBoxDownDisabled);
    default: HVAssert(false); return HVRBitmap();
    }
}

void HVFCheckboxAndStringElement::HandleDownKeyMessage(HVFDownKeyMessage& Message, ListGlyph& List)
{
    if (Message.KeyCode != ' ' or not Message.ModifiersMatch(2, 2, 0))
        return;
    Step(List);
    // Not also opened or closed by the controller.
    Message.SetHandled();
}

bool HVFCheckboxAndStringElement::IsInToggleZone(int X)
{
    // With a margin of 2, a bitmap 13 wide and a gap of 4, X = 18 still toggles and X = 19 does
    // not.
    return not Cust_ToggleOnBoxOnly() or
           X < Cust_GetBitmapLeftMargin() + GetBitmapSize().X + Cust_GetBitmapTextGap();
}

void HVFCheckboxAndStringElement::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage&, int X, int, ListGlyph& List)
{
    if (IsInToggleZone(X))
        Step(List);
}

void HVFCheckboxAndStringElement::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage&, int X, int,
                                                                    ListGlyph& List)
{
    // Windows delivers the second press of a quick pair as a double click, so it must step too or
    // fast clicking would lose every other step.
    if (IsInToggleZone(X))
        Step(List);
}

void HVFCheckboxAndStringElement::Step(ListGlyph& List)
{
    // Stored before the dispatch, so that receivers reading GetState() get the new state.
    State = GetNextState(State);
    HVFListElementStateChangeNotificationMessage Change(&List, this);
    List.Dispatch(Change);
    List.Invalidate();
}
