/*
 * Joins a client glyph and a button into one control and leads every way of starting the editing
 * operation to Popup, which runs PerformPopup and then reports a change. Initialize has to run
 * first, because layout, sizing and drawing use the two children it creates. ComputeAreas divides
 * the box for Layout, Draw and the double-click test alike. Notifications from the button and the
 * client are absorbed here, so that ancestors deal with this control as a whole.
 */
#include "lib/controls/HVF_ClientWithPopupButtonControlGlyph.h"

#include "lib/controls/HVF_GridInteractionQuery.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"

#include <algorithm>

ClientWithPopupButtonControlGlyph::ClientWithPopupButtonControlGlyph(int aFocusMode)
    : FocusMode(aFocusMode), ButtonSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing4).X))
{
    // Replaces the frame style 3 that ControlGlyph starts with, so there is no frame unless one is
    // set later.
    SetFrameStyle(0);
}

void ClientWithPopupButtonControlGlyph::Popup()
{
    try
    {
        // Only a cancellation is caught. Any other exception passes to the caller, and then no
        // change notification is sent either.
        PerformPopup();
    }
    catch (const HVCancelCurrentOperationException&)
    {
        return;
    }
    SendChangeNotification();
}

Glyph* ClientWithPopupButtonControlGlyph::CreatePopupButton()
{
    auto* Button = new StandardBitmapButtonGlyph("HVF_ClientWithPopupButtonControlBitmap", ButtonGlyph::tmOneState,
                                                 ButtonGlyph::stUp);
    Button->SetStretchBitmap(false);
    // The tooltip is asked for once, while the button is being made; a later change in the answer
    // does not reach the button by itself.
    Button->SetTooltipText(GetPopupButtonTooltip());
    return Button;
}

HVString ClientWithPopupButtonControlGlyph::GetPopupButtonTooltip()
{
    return HVString();
}

void ClientWithPopupButtonControlGlyph::SendChangeNotification()
{
    HVFControlChangeNotificationMessage Change(this);
    Dispatch(Change);
}

// ---- Set-up and layout --------------------------------------------------------------------------------------------

void ClientWithPopupButtonControlGlyph::Initialize()
{
    // The children are made here and not in the constructor because both factories are virtual,
    // and CreateClient has no body until the subclass is constructed.
    PopupButton = CreatePopupButton();
    Client = CreateClient();
    AddChild(Client, false);
    AddChild(PopupButton, false);
    switch (FocusMode)
    {
    case 0:
        SetFocusChild(Client);
        break;
    case 1:
        // The client may be a plain glyph without a focus setting, hence the cast. Its focus on
        // click is switched off so that a press on it does not take the focus from the button.
        if (auto* ClientControl = dynamic_cast<ControlGlyph*>(Client))
            ClientControl->SetFocusOnClickMode(false);
        if (auto* ButtonControl = dynamic_cast<ControlGlyph*>(PopupButton))
            ButtonControl->SetFocusOnClickMode(true);
        SetFocusChild(PopupButton);
        break;
    default:
        HVAssertText(false, "false");
    }
    ControlGlyph::Initialize();
}

ClientWithPopupButtonControlGlyph::Areas ClientWithPopupButtonControlGlyph::ComputeAreas() const
{
    const HVFPoint F = HVFCanvas::GetFrameThickness(GetFrameStyle());
    HVFRectangle Inner = GetLocalBoundingBox();
    Inner.Deflate(F.X, F.Y);
    const long Right = Inner.GetBottomRight().X;
    // The button keeps its natural width as long as it fits; the client gives way first, then the
    // gap. With an inner width of 100, a button of 16 and a separation of 4, the client gets 80.
    // With an inner width of 10 the button gets all 10, and the gap and the client have width 0.
    const long ButtonLeft = std::max(Inner.Origin.X, Right - PopupButton->GetDesiredSize().Natural.X);
    const long GapLeft = std::max(Inner.Origin.X, ButtonLeft - ButtonSeparation);
    Areas A;
    A.Button = HVFRectangle(ButtonLeft, Inner.Origin.Y, Right - ButtonLeft, Inner.Extent.Y);
    A.Gap = HVFRectangle(GapLeft, Inner.Origin.Y, ButtonLeft - GapLeft, Inner.Extent.Y);
    A.Client = HVFRectangle(Inner.Origin.X, Inner.Origin.Y, GapLeft - Inner.Origin.X, Inner.Extent.Y);
    return A;
}

void ClientWithPopupButtonControlGlyph::ComputeDesiredSize()
{
    const HVFPoint F = HVFCanvas::GetFrameThickness(GetFrameStyle());
    // Adds to the client's size what ComputeAreas takes away again: the button, the gap and the
    // frame on both sides.
    DesiredSize = HVFDesiredSize(Client->GetDesiredSize(),
                                 PopupButton->GetDesiredSize().Natural.X + ButtonSeparation + 2 * F.X, 2 * F.Y);
}

void ClientWithPopupButtonControlGlyph::Layout()
{
    const Areas A = ComputeAreas();
    PlaceChild(PopupButton, A.Button);
    PlaceChild(Client, A.Client);
}

void ClientWithPopupButtonControlGlyph::Draw(HVFCanvas& Canvas)
{
    // Excluding the descendants keeps the fill and the frame from painting over the children; only
    // the gap needs a background from here.
    PushClip(Canvas, ClipExcludingDescendants);
    Canvas.FillRectangle(ComputeAreas().Gap, HVFGetColorMetric(cmDefaultBackground));
    Canvas.DrawFrame(GetLocalBoundingBox(), GetFrameStyle());
}

// ---- Starting the operation ---------------------------------------------------------------------------------------

void ClientWithPopupButtonControlGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ControlGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or Phase or Message.KeyCode != ' ' or not Message.ModifiersMatch(2, 0, 1))
        return;
    // Marked before Popup(), which may run a modal dialog or leave by an exception, so the key
    // counts as handled either way.
    Message.SetHandled();
    Popup();
}

void ClientWithPopupButtonControlGlyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message,
                                                                         bool Phase)
{
    ControlGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    // Acts in the pass with Phase true, the opposite of the key handler above.
    if (Message.IsHandled() or not Phase)
        return;
    // A double click on the button is left to the button, whose release already starts the
    // operation; acting here as well could start it twice.
    if (ComputeAreas().Button.ContainsPoint(WindowToGlyphCoords(HVFPoint(Message.X, Message.Y))))
        return;
    Message.SetHandled();
    Popup();
}

void ClientWithPopupButtonControlGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    if (Message.IsHandled())
        return;
    if (auto* Press = dynamic_cast<HVFButtonDownNotificationMessage*>(&Message);
        Press and Press->GetButton() == PopupButton)
    {
        // The press is only absorbed. The operation waits for the release below.
        Message.SetHandled();
        return;
    }
    if (auto* Release = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message);
        Release and Release->GetButton() == PopupButton)
    {
        Message.SetHandled();
        Popup();
        return;
    }
    if (auto* Change = dynamic_cast<HVFControlChangeNotificationMessage*>(&Message);
        Change and Change->GetControl() == Client)
    {
        // The client's change is replaced by one that names this control. The new message does not
        // match this branch again, since its control is not Client.
        SendChangeNotification();
        Message.SetHandled();
        return;
    }
    ControlGlyph::HandleNotificationMessage(Message, Phase);
}

void ClientWithPopupButtonControlGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    auto* Query = dynamic_cast<HVFGridGlyph_ContainingGridInteractionQueryMouseMessage*>(&Message);
    // Without this branch ControlGlyph would leave a double click on an unfocused cell to the
    // grid, and the operation would not start.
    if (Query and Phase and not Message.IsHandled() and
        dynamic_cast<HVFLeftDoubleClickMouseMessage*>(&Query->GetMouseMessage()))
    {
        SetFocus();
        Query->Answer = HVFGridGlyph_ContainingGridInteractionQueryMessage::irHandledByControl;
        Message.SetHandled();
        return;
    }
    ControlGlyph::HandleGenericMessage(Message, Phase);
}

void ClientWithPopupButtonControlGlyph::BeginKeyboardEntry()
{
    ControlGlyph::BeginKeyboardEntry();
    // In the other mode the focus is on the button, so the client must not begin entry.
    if (FocusMode == 0)
        if (auto* ClientControl = dynamic_cast<ControlGlyph*>(Client))
            ClientControl->BeginKeyboardEntry();
}
