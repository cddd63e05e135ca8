/*
 * Runs the life of a drop-down: a press on the arrow button or an opening key remembers the value,
 * builds the subclass's chooser in its own window and places it on the screen. While the window is
 * open, keys go from the control into the window's tree, and the chooser's notifications come back
 * through ClassifyDropdownNotification as choices to take, accept or cancel. Accept and cancel
 * both end in CloseDropdown and then give the client its focus place back. DropdownWindow is the
 * shared open state, so it must be set and cleared together with the message hook and the queued
 * closes.
 */
#include "lib/controls/HVF_DropdownControlGlyph.h"

#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_MouseWheel.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int Up = 0, Down = 1, Any = 2;

// A press of any button, in the client area or on a window frame.
bool IsButtonPress(UINT Message)
{
    switch (Message)
    {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// Bit 30 of a key message: the key was down already, the message is the keyboard's autorepeat.
bool IsRepeatedKey(LPARAM LParam)
{
    return (LParam & (LPARAM(1) << 30)) != 0;
}

} // namespace

// ---- Companions ---------------------------------------------------------------------------------------------------

bool HVFDropdownWindow::HasFocus()
{
    return true;
}

// Turns the subclass's verdict into steps. dcTakeValue copies the value and queues nothing,
// dcAccept copies it and queues the close, and dcCancel queues the close without copying. Only
// dcNotOfInterest goes on to the inherited handling.
void DropdownListTopLevelGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    if (Message.IsHandled())
        return;
    const int Choice = Control->ClassifyDropdownNotification(Message, Phase);
    if (Choice == DropdownControlGlyph::dcNotOfInterest)
    {
        TopLevelGlyph::HandleNotificationMessage(Message, Phase);
        return;
    }
    if (Choice != DropdownControlGlyph::dcCancel)
        Control->TakeValueFromDropdown();
    // The close goes through the queue: the notification is still being handled inside the window it destroys.
    if (Choice != DropdownControlGlyph::dcTakeValue)
        HVFQueueAction(HVFQueuedAction(std::make_unique<HVFDropdownQueuedActionReference>(Control, Choice)), Control,
                       false);
    Message.SetHandled();
}

void HVFDropdownQueuedActionReference::Run()
{
    switch (Action)
    {
    case DropdownControlGlyph::dcAccept:
        Control->AcceptAndCloseDropdown();
        break;
    case DropdownControlGlyph::dcCancel:
        Control->CancelAndCloseDropdown();
        break;
    // The sender never queues dcTakeValue or dcNotOfInterest. A ClassifyDropdownNotification that
    // returns a code outside the enum, such as 4, has its value taken, is queued and ends here.
    default:
        HVAssertText(false, "false");
    }
}

// With a screen of 1000 x 800 at the origin, a control of 90 x 20 at (900, 700), a frame of 2 x 2
// and natural content of 200 x 300 within its limits, the window is 202 x 302. X is pulled back
// from 900 to 798. The room below is 80, less than 302, so the window goes above, at Y = 700 - 302
// = 398.
HVFRectangle HVFPlaceDropdownWindow(const HVFRectangle& Screen, const HVFRectangle& Control, const HVFPoint& FrameSize,
                                    const HVFDesiredSize& Desired)
{
    const long RoomAbove = Control.Origin.Y - Screen.Origin.Y;
    const long RoomBelow = Screen.Origin.Y + Screen.Extent.Y - (Control.Origin.Y + Control.Extent.Y);
    const long Room = std::max(RoomAbove, RoomBelow);
    const long Wanted = std::max(Desired.Natural.X, Control.Extent.X - FrameSize.X);
    // The content's minimum wins over its maximum, and the screen width in the next statement wins
    // over both.
    long ClientWidth = std::max(Desired.Minimum.X, std::min(Desired.Maximum.X, Wanted));
    ClientWidth = std::min(ClientWidth, Screen.Extent.X - FrameSize.X);
    const long ClientHeight = std::min(Desired.Natural.Y, Room - FrameSize.Y);
    const long Width = ClientWidth + FrameSize.X;
    const long Height = ClientHeight + FrameSize.Y;
    const long X = std::min(std::max(Control.Origin.X, Screen.Origin.X), Screen.Origin.X + Screen.Extent.X - Width);
    // Height was cut to the larger of the two rooms, so when it does not fit below, the room above
    // is the larger one and holds it.
    const long Y = RoomBelow >= Height ? Control.Origin.Y + Control.Extent.Y : Control.Origin.Y - Height;
    return HVFRectangle(X, Y, Width, Height);
}

// ---- The control --------------------------------------------------------------------------------------------------

DropdownControlGlyph::DropdownControlGlyph()
{
    auto* Arrow = new StandardBitmapButtonGlyph("HVF_ScrollBarDownArrowBitmap", ButtonGlyph::tmOneState,
                                                ButtonGlyph::stUp);
    Arrow->SetStretchBitmap(false);
    Arrow->SetCancelPressOnLeave(true);
    // The subclass must later put its client in front of this child, because GetClientGlyph and
    // GetArrowButton find the two by position.
    AddChild(Arrow);
}

// Closes directly instead of cancelling: the subclass part is already destroyed here, so its
// RestoreRememberedValue can no longer be called.
DropdownControlGlyph::~DropdownControlGlyph()
{
    if (IsDropdownOpen())
    {
        try
        {
            CloseDropdown();
        }
        catch (...)
        {
            // The window may be gone with the program's windows already; nothing may escape a destructor.
        }
    }
    // Needed for a closed drop-down too, since a queued close holds a plain pointer to this
    // control.
    HVFCancelQueuedActions(this);
}

StandardBitmapButtonGlyph* DropdownControlGlyph::GetArrowButton() const
{
    // Valid only once the client is the first child and the arrow the second. Before that the
    // arrow itself is FirstChild and has no sibling to return.
    return static_cast<StandardBitmapButtonGlyph*>(FirstChild->GetNextSibling());
}

// Does not take the chooser's value; that has happened by now through dcAccept or earlier
// dcTakeValue choices. The notification goes last, so its receivers find the drop-down closed and
// may open it again.
void DropdownControlGlyph::AcceptAndCloseDropdown()
{
    CloseDropdown();
    RefocusAfterClose();
    SendDropdownChangeNotification();
}

void DropdownControlGlyph::CancelAndCloseDropdown()
{
    RestoreRememberedValue();
    CloseDropdown();
    RefocusAfterClose();
}

int DropdownControlGlyph::ClassifyDropdownNotification(HVFNotificationMessage& /*Message*/, bool /*Phase*/)
{
    return dcNotOfInterest;
}

bool DropdownControlGlyph::Cust_AllowDropdownResizing()
{
    return false;
}

HVFPoint DropdownControlGlyph::Cust_GetClientMargin()
{
    return HVFGetSizeMetric(smSpacing1);
}

void DropdownControlGlyph::SendDropdownChangeNotification()
{
    HVFDropdownControlChangeNotificationMessage Change(this);
    Dispatch(Change);
}

// ---- Opening and closing ------------------------------------------------------------------------------------------

void DropdownControlGlyph::OpenDropdown()
{
    // A second opening would remember a value already changed by the chooser, and a cancel would
    // then restore the wrong one.
    if (IsDropdownOpen())
        return;
    RememberValue();
    Glyph* Client = CreateDropdownClient();

    auto* Options = new HVFDropdownWindowBorderOptionsSet();
    Options->SetShowCaption(false);
    Options->SetFrameStyle(5);
    Options->SetBorderThickness(0, 0);
    Options->SetBorderPadding(0, 0);
    Options->SetShowCloseButton(false);
    Options->SetShowHelpButton(false);
    Options->SetAllowMoving(false);
    Options->SetAllowResizing(Cust_AllowDropdownResizing());
    DropdownOptions = Options;
    auto* Border = new WindowBorderGlyph(Client, Options);
    DropdownWindow = new HVFDropdownWindow(std::make_unique<DropdownListTopLevelGlyph>(Border, this));
    // Created with an empty rectangle, because the final place depends on the frame size, which is
    // asked of the window itself.
    DropdownWindow->Create(HVFRectangle());

    Border->ComputeDesiredSizes();
    // The window size for an empty client area is exactly what the frame adds.
    const HVFPoint FrameSize = DropdownWindow->GetWindowSizeForClientSize(HVFPoint(0, 0));
    const HVFRectangle Placement =
        HVFPlaceDropdownWindow(HVFGetAreaMetric(amScreen), GlyphToScreenCoords(GetLocalBoundingBox()), FrameSize,
                               Border->GetDesiredSize());
    DropdownWindow->Move(Placement, false);
    DropdownWindow->MakeTopmost();
    // Shown without taking the activation or the keyboard focus: they stay with the control's window, whose loss
    // of the focus would cancel the drop-down.
    DropdownWindow->Show(SW_SHOWNA);
    DropdownWindow->Update();
    Border->SetFocus();

    HookID = HVFInstallRawMessageHook(HVFRawMessageHookCallback(this, &DropdownControlGlyph::OutsideClickHook));
    // Keys that reach the control stop at it, which passes them on to the drop-down. The client is told, so that
    // its caret goes.
    GetClientGlyph()->ReleaseFocus();
    // RefocusAfterClose undoes this by making the client the focus child again.
    SetFocusChild(nullptr);
    Invalidate();
}

// May be called when nothing is open, as each step copes with null. Cancelling the queue first
// keeps a close that is still waiting from running a second time after, say, Escape has closed the
// window.
void DropdownControlGlyph::CloseDropdown()
{
    HVFCancelQueuedActions(this);
    if (HookID)
    {
        HVFRemoveRawMessageHook(HookID);
        HookID = nullptr;
    }
    // The members are cleared before the window is destroyed, so whatever runs during the
    // destruction sees the drop-down as closed and does not start another close.
    HVFDropdownWindow* Window = DropdownWindow;
    DropdownWindow = nullptr;
    DropdownOptions = nullptr;
    if (Window)
        Window->Destroy();
}

void DropdownControlGlyph::RefocusAfterClose()
{
    Glyph* Client = GetClientGlyph();
    // SetFocus claims the focus for the client, while SetFocusChild only restores its place on the
    // path. The second is used when the control does not take the focus on click or is just losing
    // it.
    if (GetFocusOnClickMode() and not LosingFocus)
        Client->SetFocus();
    else
        SetFocusChild(Client);
    Invalidate();
}

void DropdownControlGlyph::OutsideClickHook(const HVFRawMessage& Message, bool& Consumed)
{
    if (not IsDropdownOpen())
        return;
    const HWND DropdownHandle = DropdownWindow->GetWindowHandle();
    if (IsButtonPress(Message.Message))
    {
        // Presses inside the drop-down go on to the chooser untouched.
        if (Message.WindowHandle == DropdownHandle)
            return;
        // The press only closes and does nothing else. This also covers the arrow button: its
        // press never arrives there, so it cannot reopen the window just closed.
        Consumed = true;
        CancelAndCloseDropdown();
    }
    else if (Message.Message == WM_SYSKEYDOWN)
    {
        // The keyboard's repeat of the key that opened the drop-down (Alt+Down held) is no new key.
        if (IsRepeatedKey(Message.LParam))
            return;
        // A system key meant for the control's window is used up by the cancel; one for another
        // window still reaches it.
        if (Message.WindowHandle == GetWindowHandle())
            Consumed = true;
        CancelAndCloseDropdown();
    }
    else if (Message.Message == HVFGetMouseWheelMessageID())
    {
        // The wheel cancels wherever the pointer is, over the drop-down as well.
        Consumed = true;
        CancelAndCloseDropdown();
    }
}

// ---- Layout and drawing -------------------------------------------------------------------------------------------

void DropdownControlGlyph::ComputeDesiredSize()
{
    if (KeepExplicitDesiredSize())
        return;
    const HVFPoint F = HVFCanvas::GetFrameThickness(GetFrameStyle());
    const HVFPoint M = Cust_GetClientMargin();
    const HVFDesiredSize& Client = GetClientGlyph()->GetDesiredSize();
    const long ButtonWidth = GetArrowButton()->GetDesiredSize().Natural.X;
    // With a frame of 2, a margin of 3 and a button 16 wide, the client's width grows by 2 * (2 +
    // 3) + 16 = 26 and its height by 10. The button's own height does not count; Layout stretches
    // it to the inner height.
    DesiredSize = HVFDesiredSize(Client, 2 * (F.X + M.X) + ButtonWidth, 2 * (F.Y + M.Y));
}

HVFRectangle DropdownControlGlyph::GetButtonArea() const
{
    const HVFPoint F = HVFCanvas::GetFrameThickness(GetFrameStyle());
    HVFRectangle Inner = GetLocalBoundingBox();
    Inner.Deflate(F.X, F.Y);
    // In a control narrower than its button, the button gets the whole inner width and
    // GetClientArea is left with a width of 0. In a box of 100 x 24 with a frame of 2, a 16 wide
    // button starts at 98 - 16 = 82 and the client area runs from 2 to 82.
    const long Width = std::min(GetArrowButton()->GetDesiredSize().Natural.X, Inner.Extent.X);
    return HVFRectangle(Inner.GetBottomRight().X - Width, Inner.Origin.Y, Width, Inner.Extent.Y);
}

HVFRectangle DropdownControlGlyph::GetClientArea() const
{
    const HVFPoint F = HVFCanvas::GetFrameThickness(GetFrameStyle());
    HVFRectangle Inner = GetLocalBoundingBox();
    Inner.Deflate(F.X, F.Y);
    Inner.ShrinkRight(GetButtonArea().Extent.X);
    return Inner;
}

void DropdownControlGlyph::Layout()
{
    PlaceChild(GetArrowButton(), GetButtonArea());
    HVFRectangle Client = GetClientArea();
    const HVFPoint M = Cust_GetClientMargin();
    Client.Deflate(M.X, M.Y);
    PlaceChild(GetClientGlyph(), Client);
}

void DropdownControlGlyph::Draw(HVFCanvas& Canvas)
{
    PushClip(Canvas, ClipExcludingDescendants);
    Canvas.DrawFrame(GetLocalBoundingBox(), GetFrameStyle());
    const HVFRectangle Area = GetClientArea();
    const HVFPoint M = Cust_GetClientMargin();
    // Paints only the margin ring round the client, as thick as the gap Layout leaves there; the
    // client paints its own area.
    Canvas.DrawSolidFrame(Area, HVFGetColorMetric(IsEnabled() ? cmFieldBackground : cmDefaultBackground), M.X, M.Y);
    if (Canvas.IsOnFocusPath())
        Canvas.DrawFocusRectangle(Area.Origin.X, Area.Origin.Y, Area.Extent.X, Area.Extent.Y, HVRColor(), HVRColor());
}

// ---- Input --------------------------------------------------------------------------------------------------------

void DropdownControlGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    ControlGlyph::HandleNotificationMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    if (auto* Press = dynamic_cast<HVFButtonDownNotificationMessage*>(&Message);
        Press and Press->GetButton() == GetArrowButton())
    {
        // Press and release of the arrow are both marked handled, so ancestors do not take them
        // for a button of their own. The window opens on the press, and the release has no further
        // effect.
        Message.SetHandled();
        OpenDropdown();
    }
    else if (auto* Release = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message);
             Release and Release->GetButton() == GetArrowButton())
        Message.SetHandled();
}

void DropdownControlGlyph::HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase)
{
    ControlGlyph::HandleFocusChangeMessage(Message, Phase);
    if (Phase or Message.Gaining or not IsDropdownOpen())
        return;
    // The focus is on its way elsewhere: the client gets its place back on the path, not the focus.
    LosingFocus = true;
    // Reset on leaving the scope, so an exception from the cancel cannot leave the flag set and
    // keep later closes from refocusing.
    const auto Reset = HVOnScopeExit([this] { LosingFocus = false; });
    CancelAndCloseDropdown();
}

// An open drop-down owns the keyboard: the pass without Phase sends the key through the window's
// tree, the pass with Phase looks for Escape and Return, and both return before the opening keys
// are tested.
void DropdownControlGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ControlGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    if (IsDropdownOpen())
    {
        if (not Phase)
            DropdownWindow->GetTopLevelGlyph()->RouteMessage(Message);
        else if (Message.KeyCode == kcEscape and Message.ModifiersMatch(Any, Up, Up))
        {
            Message.SetHandled();
            CancelAndCloseDropdown();
        }
        else if (Message.KeyCode == kcReturn and Message.ModifiersMatch(Any, Up, Up))
        {
            Message.SetHandled();
            // Return needs no TakeValueFromDropdown, as the chooser's changes were copied when
            // they were reported as dcTakeValue.
            AcceptAndCloseDropdown();
        }
        return;
    }
    if (not IsEnabled())
        return;
    // Alt+Down opens in the pass without Phase, the space bar in the pass with it, and only if
    // nothing has handled the key by then.
    if ((not Phase and Message.KeyCode == kcDown and Message.ModifiersMatch(Any, Up, Down)) or
        (Phase and Message.KeyCode == ' ' and Message.ModifiersMatch(Any, Up, Any)))
    {
        Message.SetHandled();
        OpenDropdown();
    }
}

void DropdownControlGlyph::SetFocusOnClickMode(bool Mode)
{
    ControlGlyph::SetFocusOnClickMode(Mode);
    if (auto* Client = dynamic_cast<ControlGlyph*>(GetClientGlyph()))
        Client->SetFocusOnClickMode(Mode);
}
