#include "lib/controls/HVF_DragOperation.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_MouseWheel.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

HVFDragOperation* HVFDragOperation::CurrentDragOperation = nullptr;
HVFHookID HVFDragOperation::HookID = nullptr;
HVFHookID HVFDragOperation::RawHookID = nullptr;

namespace {

// Built on first use, so that watchers constructed during static initialization find it.
HVList<HVFDragOperationHookInterface*>& DragHooks()
{
    static HVList<HVFDragOperationHookInterface*> Hooks;
    return Hooks;
}

// Calls Notify for every watcher registered when the notification starts, in registration order.
template <class Notification>
void NotifyDragHooks(Notification Notify)
{
    const HVList<HVFDragOperationHookInterface*> Snapshot(DragHooks());
    for (HVReadOnlyIterator<HVFDragOperationHookInterface*> It = Snapshot.GetReadOnlyIterator(); It.IsValid();
         It.Advance())
        Notify(**It);
}

// Runs Step; the first failure is kept in Failure for later, so that the steps after it still run.
template <class Step>
void RunKeepingFirstFailure(std::exception_ptr& Failure, Step S)
{
    try
    {
        S();
    }
    catch (...)
    {
        if (not Failure)
            Failure = std::current_exception();
    }
}

bool IsCancellingMessage(UINT Message)
{
    return Message == WM_CANCELMODE or Message == WM_KEYDOWN or HVFIsModeEndingMessage(Message)
           or Message == HVFGetMouseWheelMessageID();
}

bool IsButtonPress(UINT Message)
{
    switch (Message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// True when the part of Window waiting to be painted overlaps ScreenBox.
bool UpdateRegionOverlaps(HWND Window, const HVFRectangle& ScreenBox)
{
    POINT ClientOrigin = {0, 0};
    HVLOW_WINUSER::ClientToScreen(Window, &ClientOrigin);
    const long Left = ScreenBox.Origin.X - ClientOrigin.x;
    const long Top = ScreenBox.Origin.Y - ClientOrigin.y;
    const HRGN Update = HVLOW_WINGDI::CreateRectRgn(0, 0, 0, 0);
    const HRGN Box = HVLOW_WINGDI::CreateRectRgn(Left, Top, Left + ScreenBox.Extent.X, Top + ScreenBox.Extent.Y);
    int Overlap = NULLREGION;
    if (HVLOW_WINUSER::GetUpdateRgn(Window, Update, FALSE) != NULLREGION)
        Overlap = HVLOW_WINGDI::CombineRgn(Update, Update, Box, RGN_AND);
    HVLOW_WINGDI::DeleteObject(Box);
    HVLOW_WINGDI::DeleteObject(Update);
    return Overlap != NULLREGION and Overlap != ERROR;
}

} // namespace

// ---- Watchers -----------------------------------------------------------------------------------------------

void HVFDragOperationHookInterface::HandleDragStarted() {}
void HVFDragOperationHookInterface::HandleDragFinished(bool) {}
void HVFDragOperationHookInterface::HandleDragMouseMoved(const HVFPoint&) {}

void HVFDragOperation::AddHook(HVFDragOperationHookInterface* Hook)
{
    DragHooks().Append(Hook);
}

void HVFDragOperation::RemoveHook(HVFDragOperationHookInterface* Hook)
{
    DragHooks().Remove(Hook);
}

// ---- Running a drag -----------------------------------------------------------------------------------------

HVFRectangle HVFConfineToScreen(const HVFRectangle& R)
{
    const HVFRectangle& Screen = HVFGetAreaMetric(amScreen);
    HVFRectangle Clip = HVFRectangle::GetIntersection(R, Screen);
    Clip.Origin.X = std::min(Clip.Origin.X, Screen.Origin.X + Screen.Extent.X - Clip.Extent.X);
    Clip.Origin.Y = std::min(Clip.Origin.Y, Screen.Origin.Y + Screen.Extent.Y - Clip.Extent.Y);
    return Clip;
}

HVFDragOperation::HVFDragOperation(Glyph* aInitiatingGlyph)
    : Feedback(new HVFDragOperationDrawingContext), InitiatingGlyph(aInitiatingGlyph),
      CurrentPosition(HVRGetCursorPosition()), StartPosition(CurrentPosition)
{
}

HVFDragOperation::~HVFDragOperation()
{
    delete Feedback;
}

void HVFDragOperation::Run()
{
    HVAssert(CurrentDragOperation == NULL);
    CurrentDragOperation = this;
    const auto Forget = HVOnScopeExit([] { CurrentDragOperation = nullptr; });
    // A drag whose loop was torn down by an exception still lets go of the mouse, the pointer and the hooks;
    // otherwise no glyph would ever see a mouse message again.
    const auto LetGoOnFailure = HVOnUnwinding([this] {
        if (HookID != NULL)
            FinishDrag(true);
    });
    NotifyDragHooks([](HVFDragOperationHookInterface& Hook) { Hook.HandleDragStarted(); });
    Cust_BeginDrag();
    CurrentPosition = StartPosition = HVRGetCursorPosition();
    FeedbackShown = false;
    HVAssert(HookID == NULL);
    HookID = HVFInstallStandardMessageHook(HVFStandardMessageHookCallback(this, &HVFDragOperation::MouseMessageHook));
    HVAssert(RawHookID == NULL);
    RawHookID = HVFInstallRawMessageHook(HVFRawMessageHookCallback(this, &HVFDragOperation::RawMessageHook));
    InitiatingGlyph->CaptureMouse();
    HVRClipCursor(HVFConfineToScreen(Cust_GetCursorClipRectangle()));
    HVRSetCursor(Cust_GetCursor());
    HVRApplyPendingCursor();
    HVFGetApplicationServices().RunModalMessageLoop();
}

void HVFDragOperation::EndDrag(bool aCancelled)
{
    HVFGetApplicationServices().ExitMessageLoop();
    FinishDrag(aCancelled);
}

void HVFDragOperation::FinishDrag(bool aCancelled)
{
    Cancelled = aCancelled;
    WaitingForPress = false;
    // Every step runs even when one before it fails (a drop target may throw from the result handlers), so that
    // the drag always lets go of the screen, the pointer, the mouse and the hooks; the first failure goes on.
    std::exception_ptr Failure;
    RunKeepingFirstFailure(Failure, [this] { HideFeedback(); });
    RunKeepingFirstFailure(Failure, [] { HVRReleaseCursorClip(); });
    RunKeepingFirstFailure(Failure, [this] {
        Cust_ReportResult(Cancelled);
        Cust_DragFinished(Cancelled);
    });
    RunKeepingFirstFailure(Failure, [this] { ReleaseMouseAndHooks(); });
    RunKeepingFirstFailure(Failure, [this] {
        const bool WasCancelled = Cancelled;
        NotifyDragHooks([WasCancelled](HVFDragOperationHookInterface& Hook) { Hook.HandleDragFinished(WasCancelled); });
    });
    if (Failure)
        std::rethrow_exception(Failure);
}

void HVFDragOperation::ReleaseMouseAndHooks()
{
    // The capture is checked after letting go of everything, so that a lost capture cannot leave the hooks behind.
    const bool HadCapture = InitiatingGlyph->HaveCapturedMouse();
    if (HadCapture)
        InitiatingGlyph->ReleaseMouse();
    const bool HadHook = HookID != NULL;
    HVFRemoveStandardMessageHook(HookID);
    HookID = nullptr;
    const bool HadRawHook = RawHookID != NULL;
    HVFRemoveRawMessageHook(RawHookID);
    RawHookID = nullptr;
    HVAssertText(HadCapture, "InitiatingGlyph->HaveCapturedMouse()");
    HVAssertText(HadHook, "HookID != NULL");
    HVAssertText(HadRawHook, "RawHookID != NULL");
}

// ---- Feedback -----------------------------------------------------------------------------------------------

void HVFDragOperation::HideFeedback()
{
    if (not FeedbackShown)
        return;
    FeedbackShown = false;
    Feedback->Draw();
}

HVFRectangle HVFDragOperation::GetFeedbackBoundingBox() const
{
    return FeedbackShown ? Feedback->GetBoundingBox() : HVFNoDragFeedbackBox();
}

void HVFDragOperation::UpdateFeedback(const HVRCursor& Cursor, HVAutoPtr<HVFDragOperationDrawingContext> NewFeedback)
{
    HVRSetCursor(Cursor);
    HVRApplyPendingCursor();
    if (not FeedbackShown)
        NewFeedback->Draw();
    else if (*Feedback != *NewFeedback)
    {
        Feedback->Draw();
        NewFeedback->Draw();
    }
    FeedbackShown = true;
    delete Feedback;
    Feedback = NewFeedback.Release();
}

// ---- Messages -----------------------------------------------------------------------------------------------

void HVFDragOperation::MouseMessageHook(HVFMessage& Message)
{
    auto* Mouse = dynamic_cast<HVFMouseMessage*>(&Message);
    if (not Mouse)
        return;
    CurrentPosition = InitiatingGlyph->WindowToScreenCoords(HVFPoint(Mouse->X, Mouse->Y));
    if (dynamic_cast<HVFLeftUpMouseMessage*>(Mouse) or dynamic_cast<HVFMiddleUpMouseMessage*>(Mouse) or
        dynamic_cast<HVFRightUpMouseMessage*>(Mouse))
        HandleButtonUp();
    else if (dynamic_cast<HVFMoveMouseMessage*>(Mouse))
    {
        const HVFPoint Cursor = HVRGetCursorPosition();
        NotifyDragHooks([&Cursor](HVFDragOperationHookInterface& Hook) { Hook.HandleDragMouseMoved(Cursor); });
        HandleMouseMove();
    }
    else if (dynamic_cast<HVFSetCursorMouseMessage*>(Mouse))
        HandleSetCursor();
    // While a drag runs no glyph sees a mouse message.
    Message.SetHandled();
}

void HVFDragOperation::RawMessageHook(const HVFRawMessage& Message, bool& Consumed)
{
    if (IsCancellingMessage(Message.Message))
    {
        EndDrag(true);
        Consumed = true;
    }
    else if (IsButtonPress(Message.Message))
    {
        // The press a click-tolerant drag waits for ends it normally; any other press cancels.
        EndDrag(not WaitingForPress);
        Consumed = true;
    }
    else if (Message.Message == WM_PAINT and FeedbackShown)
    {
        // Inverted feedback under a paint would leave traces; the next move draws it again.
        if (UpdateRegionOverlaps(Message.WindowHandle, GetFeedbackBoundingBox()))
            HideFeedback();
    }
}

void HVFDragOperation::HandleButtonUp()
{
    const HVFPoint Threshold = HVFGetSizeMetric(smDragThreshold);
    if (ClickTolerant and std::labs(CurrentPosition.X - StartPosition.X) <= Threshold.X and
        std::labs(CurrentPosition.Y - StartPosition.Y) <= Threshold.Y)
    {
        WaitingForPress = true;
        return;
    }
    EndDrag(false);
}

void HVFDragOperation::HandleMouseMove()
{
    HVAutoPtr<HVFDragOperationDrawingContext> Context(new HVFDragOperationDrawingContext);
    Cust_BuildFeedback(Context.Get());
    const HVRCursor Cursor = Cust_GetCursor();
    UpdateFeedback(Cursor, Context);
}

void HVFDragOperation::HandleSetCursor()
{
    HVRSetCursor(Cust_GetCursor());
}

// ---- Defaults of the customisation points -------------------------------------------------------------------

void HVFDragOperation::Cust_BuildFeedback(HVFDragOperationDrawingContext*) {}

HVRCursor HVFDragOperation::Cust_GetCursor()
{
    return HVFGetCursorMetric(cmDefaultCursor);
}

HVFRectangle HVFDragOperation::Cust_GetCursorClipRectangle()
{
    return HVFGetAreaMetric(amScreen);
}

void HVFDragOperation::Cust_ReportResult(bool) {}
void HVFDragOperation::Cust_BeginDrag() {}
void HVFDragOperation::Cust_DragFinished(bool) {}
