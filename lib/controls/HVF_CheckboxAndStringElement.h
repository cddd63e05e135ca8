// List rows with a check box in front of their text: a press on the row (or, when the element asks for it, on the
// box only) or the Space key steps the box's state, and the list reports the change to its ancestors with
// HVFListElementStateChangeNotificationMessage. The list then focuses and selects the row as for any other press.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"
#include "lib/controls/HVF_ListGlyphElement.h"

class HVFCheckboxAndStringElement : public HVFBitmapAndStringListGlyphElement
{
public:
    // State 0 is a clear box, 1 a ticked one ("GetNumStates() >= 2").
    explicit HVFCheckboxAndStringElement(int InitialState);

    virtual int GetNumStates();
    // The state after State, round to 0.
    virtual int GetNextState(int State);
    // False: a press anywhere on the row steps the state; true: only a press left of the text.
    virtual bool Cust_ToggleOnBoxOnly();

    int GetState() const { return State; }
    // "aState < GetNumStates()"; no notification, no repaint.
    void SetState(int aState);

    // The check-box bitmap of the state, greyed in a disabled list.
    HVRBitmap Cust_GetBitmap(const ElementDrawState* DrawState) override;
    // Space with Shift and Ctrl either way steps the state, and the controller does not see it.
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, ListGlyph& List) override;
    // A press in the toggle zone steps the state; the list's controller then focuses and selects the row.
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, int X, int Y, ListGlyph& List) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, int X, int Y,
                                           ListGlyph& List) override;

private:
    bool IsInToggleZone(int X);
    // The next state, reported from the list, which repaints.
    void Step(ListGlyph& List);

    int State;
};

class HVFStoredStringCheckboxAndStringElement : public HVFCheckboxAndStringElement
{
public:
    HVFStoredStringCheckboxAndStringElement(const HVString& aText, int InitialState)
        : HVFCheckboxAndStringElement(InitialState), Text(aText)
    {
    }
    HVString GetText() override { return Text; }

private:
    HVString Text;
};

// A check-box element of a list changed its state; sent from the list to its ancestors.
class HVFListElementStateChangeNotificationMessage : public HVFControlChangeNotificationMessage
{
public:
    HVFListElementStateChangeNotificationMessage(Glyph* aList, HVFCheckboxAndStringElement* anElement)
        : HVFControlChangeNotificationMessage(aList), Element(anElement)
    {
    }
    HVFCheckboxAndStringElement* GetElement() const { return Element; }

private:
    HVFCheckboxAndStringElement* Element;
};
