// The questions a grid asks the control in one of its cells before it acts on a key or a mouse press itself: does
// the control want it? The grid builds the query round the message it received, dispatches it into the cell and
// acts on the answer; a control on the route writes its answer and marks the query handled. A cell without a
// control leaves the preset answer, so the key or press goes on into the cell.
#pragma once

#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_MessageRouter.h"

class HVFGridGlyph_ContainingGridInteractionQueryMessage : public HVFGenericMessage
{
public:
    enum AnswerType
    {
        irHandledByGrid = 0,     // the grid handles the key or press itself
        irHandledByControl = 1,  // the control handles it; the grid lets the message go on
        irSwallow = 2            // nobody acts on it
    };

    int Answer = irHandledByControl;
};

// A key reached the grid: the query travels down the focus path of the cell's glyph.
class HVFGridGlyph_ContainingGridInteractionQueryKeyMessage : public HVFGridGlyph_ContainingGridInteractionQueryMessage
{
public:
    explicit HVFGridGlyph_ContainingGridInteractionQueryKeyMessage(HVFKeyMessage& aKeyMessage) : KeyMessage(aKeyMessage)
    {
    }
    HVFMessageRouter& GetDefaultRouter() override;
    HVFKeyMessage& GetKeyMessage() const { return KeyMessage; }

private:
    HVFKeyMessage& KeyMessage;
};

// A mouse press reached the grid: the query travels to the glyph under the press inside the cell.
class HVFGridGlyph_ContainingGridInteractionQueryMouseMessage
    : public HVFGridGlyph_ContainingGridInteractionQueryMessage
{
public:
    explicit HVFGridGlyph_ContainingGridInteractionQueryMouseMessage(HVFMouseMessage& aMouseMessage)
        : MouseMessage(aMouseMessage), Router(HVFPoint(aMouseMessage.X, aMouseMessage.Y))
    {
    }
    HVFMessageRouter& GetDefaultRouter() override;
    HVFMouseMessage& GetMouseMessage() const { return MouseMessage; }

private:
    HVFMouseMessage& MouseMessage;
    HVFTargetPointMessageRouter Router;
};

// The keys with which a grid moves its focus cell: page up and down, home, end, Tab, Return and the arrows.
bool IsGridNavigationKey(const HVFKeyMessage& Message);

// Asks the control in a cell about a key or a mouse message with the query of that kind; the answer, or -1 for a
// cell without a glyph.
template <class Query, class Asked>
int HVFAskCellControl(Glyph* Cell, Asked& Message)
{
    if (Cell == nullptr)
        return -1;
    Query Question(Message);
    Cell->Dispatch(Question);
    return Question.Answer;
}
