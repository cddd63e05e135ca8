#include "lib/controls/HVF_AppWideDragOperation.h"

#include "lib/gdi/HVR_CursorUtils.h"
#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_MessageRouter.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"

#include "lib/core/HV_Debug.h"

// ---- The message --------------------------------------------------------------------------------------------

HVFDragOperationMessage::HVFDragOperationMessage()
    : Shift(HVRIsShiftKeyDown()), Control(HVRIsControlKeyDown()), Alt(HVRIsAltKeyDown()),
      Cursor(HVFGetCursorMetric(cmDefaultCursor))
{
}

namespace {

// To the glyphs under the drag message's own point, as a mouse message goes to those under its point.
class DragPointRouter : public HVFTargetPointMessageRouter
{
public:
    void Route(HVFMessage& Message, Glyph* StartGlyph) override
    {
        SetTargetPoint(StartGlyph->ScreenToWindowCoords(static_cast<HVFDragOperationMessage&>(Message).GetPoint()));
        HVFTargetPointMessageRouter::Route(Message, StartGlyph);
    }
};

}  // namespace

HVFMessageRouter& HVFDragOperationMessage::GetDefaultRouter()
{
    static DragPointRouter Router;
    return Router;
}

void HVFDragOperationMessage::Reset()
{
    HVFGenericMessage::Reset();
    Cursor = HVFGetCursorMetric(cmDefaultCursor);
    if (Context)
        Context->Clear();
}

// ---- The drag -----------------------------------------------------------------------------------------------

namespace {

Glyph* MainWindowTopLevelGlyph()
{
    HVFWindow* MainWindow = HVFGetApplicationServices().GetMainWindow();
    HVAssert(MainWindow != NULL);
    return MainWindow->GetTopLevelGlyph();
}

} // namespace

HVFAppWideDragOperation::HVFAppWideDragOperation(Glyph* aInitiatingGlyph)
    : HVFDragOperation(aInitiatingGlyph ? aInitiatingGlyph : MainWindowTopLevelGlyph()),
      NoDropCursor(HVFGetCursorMetric(cmNoDropCursor)), CanDropCursor(HVFGetCursorMetric(cmDefaultCursor))
{
}

void HVFAppWideDragOperation::SetDragBitmap(const HVRBitmap& Image)
{
    NoDropCursor = HVRCreateDragNoDropCursor(Image);
    CanDropCursor = HVRCreateDragCanDropCursor(Image);
}

HVFDragOperationMessage* HVFAppWideDragOperation::GetDragOperationMessage()
{
    // Shared by every drag that brings no message of its own; it lives until the program ends.
    static HVFDragOperationMessage SharedMessage;
    return &SharedMessage;
}

HVFRectangle HVFAppWideDragOperation::Cust_GetCursorClipRectangle()
{
    Glyph* Root = GetInitiatingGlyph()->GetRoot();
    return HVFRectangle::GetIntersection(Root->WindowToScreenCoords(Root->GetBoundingBox()),
                                         HVFGetAreaMetric(amScreen));
}

void HVFAppWideDragOperation::Send(HVFDragOperationMessage& Message, int Operation,
                                   HVFDragOperationDrawingContext& Context)
{
    // The context is the caller's: the message must not point at it once the dispatch is over, thrown or not.
    struct ContextHold
    {
        HVFDragOperationMessage& Message;
        ~ContextHold() { Message.SetContext(nullptr); }
    } Hold{Message};
    Message.SetContext(&Context);
    Message.Reset();
    // Where the latest mouse message put the pointer, not where it is now: a program that lags behind the hand still
    // drops where the button was let go.
    Message.SetPoint(GetCurrentPosition());
    Message.SetOperation(Operation);
    Message.SetReserved(0);
    if (Operation == HVFDragOperationMessage::opQuery)
        Message.SetCursor(CanDropCursor);
    GetInitiatingGlyph()->GetRoot()->Dispatch(Message);
}

void HVFAppWideDragOperation::HandleMouseMove()
{
    HVAutoPtr<HVFDragOperationDrawingContext> Context(new HVFDragOperationDrawingContext);
    HVFDragOperationMessage& Message = *GetDragOperationMessage();
    Send(Message, HVFDragOperationMessage::opQuery, *Context);
    const HVRCursor Cursor = Message.IsHandled() ? Message.GetCursor() : NoDropCursor;
    UpdateFeedback(Cursor, Context);
}

void HVFAppWideDragOperation::Cust_DragFinished(bool aCancelled)
{
    if (aCancelled)
        return;
    HVFDragOperationDrawingContext Context;
    HVFDragOperationMessage& Message = *GetDragOperationMessage();
    // A target that fails while answering the last question gets no drop, and the drag ends quietly; one that
    // fails while dropping reports it to whoever ran the drag.
    try
    {
        Send(Message, HVFDragOperationMessage::opQuery, Context);
    }
    catch (...)
    {
        return;
    }
    if (Message.IsHandled())
        Send(Message, HVFDragOperationMessage::opDrop, Context);
}

HVFStandardAppWideDragOperation::HVFStandardAppWideDragOperation(HVFDragOperationMessage* aMessage,
                                                                 Glyph* aInitiatingGlyph)
    : HVFAppWideDragOperation(aInitiatingGlyph), Message(aMessage)
{
}
