// Drag and drop between glyphs: a thing dragged from one glyph (a browser's object, a workspace item) and dropped
// on another. On every move the drag asks the glyph under the pointer, with a drag operation message, whether it
// would accept a drop there; an accepting glyph marks the message handled, may choose the cursor and adds its
// feedback shapes (usually a dotted frame round itself). On release the drag asks once more and, when the place
// still accepts, sends the drop. Drag sources derive their own message classes to carry what they drag; drop
// targets recognise those in their generic-message handler.
#pragma once

#include "lib/controls/HVF_DragOperation.h"

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gui/HVF_Message.h"

class HVFDragOperationMessage : public HVFGenericMessage
{
public:
    enum
    {
        opQuery = 0,  // would a drop here be accepted?
        opDrop = 1    // perform it
    };

    // A query at (0, 0) with no context, the default cursor and the modifier keys as they are now.
    HVFDragOperationMessage();

    // Travels to the glyphs under the message's point, as mouse messages do.
    HVFMessageRouter& GetDefaultRouter() override;
    // Also puts back the default cursor and empties the context.
    void Reset() override;

    int GetOperation() const { return Operation; }
    void SetOperation(int aOperation) { Operation = aOperation; }
    void SetReserved(int aReserved) { Reserved = aReserved; }
    // The pointer, screen coordinates.
    const HVFPoint& GetPoint() const { return Point; }
    void SetPoint(const HVFPoint& aPoint) { Point = aPoint; }
    bool IsShiftDown() const { return Shift; }
    bool IsControlDown() const { return Control; }
    bool IsAltDown() const { return Alt; }
    // The cursor while the target accepts.
    const HVRCursor& GetCursor() const { return Cursor; }
    void SetCursor(const HVRCursor& aCursor) { Cursor = aCursor; }
    // Where an accepting target adds its feedback; only while the message is being sent, null otherwise.
    HVFDragOperationDrawingContext* GetContext() const { return Context; }
    void SetContext(HVFDragOperationDrawingContext* aContext) { Context = aContext; }

private:
    int Operation = opQuery;
    int Reserved = 0;
    HVFPoint Point;
    bool Shift;
    bool Control;
    bool Alt;
    HVRCursor Cursor;
    HVFDragOperationDrawingContext* Context = nullptr;  // not owned
};

class HVFAppWideDragOperation : public HVFDragOperation
{
public:
    // A null glyph stands for the top-level glyph of the application's main window.
    explicit HVFAppWideDragOperation(Glyph* aInitiatingGlyph);

    // Drag cursors showing Image: with the no-drop mark where no glyph accepts, with the can-drop mark elsewhere.
    void SetDragBitmap(const HVRBitmap& Image);

    // The message the drag sends; by default one message shared by all such drags.
    virtual HVFDragOperationMessage* GetDragOperationMessage();

protected:
    // The pointer stays in the client area of the window the drag started in.
    HVFRectangle Cust_GetCursorClipRectangle() override;
    void HandleMouseMove() override;
    // Asks the place under the pointer once more and, when it accepts, drops there.
    void Cust_DragFinished(bool aCancelled) override;

private:
    // Dispatches Message, prepared as Operation at the pointer with a fresh Context, to the root glyph; the
    // message holds the context only while it travels.
    void Send(HVFDragOperationMessage& Message, int Operation, HVFDragOperationDrawingContext& Context);

    HVRCursor NoDropCursor;
    HVRCursor CanDropCursor;
};

// A drag that sends the drag source's own message.
class HVFStandardAppWideDragOperation : public HVFAppWideDragOperation
{
public:
    // Message is not owned and must outlive the drag.
    HVFStandardAppWideDragOperation(HVFDragOperationMessage* aMessage, Glyph* aInitiatingGlyph);

    HVFDragOperationMessage* GetDragOperationMessage() override { return Message; }

private:
    HVFDragOperationMessage* Message;
};
