/*
 * Joins a window to its glyph tree as the root glyph. The window hands in its size, paint requests
 * and focus changes, and the root lays out its single child over the whole client area, paints and
 * dispatches. In the other direction, shortcuts and frame requests become commands sent down the
 * tree, and the window commands that no glyph took are carried out here on the containing window.
 * The what's-this help mode cuts across keyboard, mouse, focus and cursor handling: one flag, a
 * raw message hook and the help cursor are set up together and undone together.
 */
#include "lib/gui/HVF_TopLevelGlyph.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_StandardMessages.h"
#include "lib/gui/HVF_Window.h"

#include "lib/gdi/HVR_Cursor.h"

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_StringStream.h"

namespace {

// Wanted state of a modifier key in the shortcut table.
constexpr int Up = 0;
constexpr int Down = 1;
// For letter shortcuts that work with or without Shift, such as select all and copy.
constexpr int Any = 2;

constexpr double DrawSpeedTestSeconds = 10;

// Upper-case letters arrive with Control held; plain characters keep their case.
bool IsLetter(const HVFKeyMessage& Message, char Letter)
{
    // Letter must be given in upper case: for 'C' the second test is 67 - 65 + 97 = 99, which is
    // 'c'.
    return Message.KeyCode == Letter or Message.KeyCode == Letter - 'A' + 'a';
}

} // namespace

TopLevelGlyph::TopLevelGlyph(Glyph* aChild)
{
    AddChild(aChild, false);
}

TopLevelGlyph::~TopLevelGlyph()
{
    // The hook's callback points at this glyph, so it must not outlive it, even if the tree is
    // destroyed while the help mode is on.
    HVFRemoveRawMessageHook(this);
}

HVFWindow* TopLevelGlyph::GetBoundWindow() const
{
    return ContainingWindow;
}

HWND TopLevelGlyph::GetBoundWindowHandle() const
{
    return ContainingWindow ? ContainingWindow->GetWindowHandle() : nullptr;
}

// ---- Layout and painting ------------------------------------------------------------------------------------------

void TopLevelGlyph::SetContainingWindow(HVFWindow* aWindow)
{
    // A tree is bound once: the window is expected to be unset until now.
    HVAssertText(ContainingWindow == nullptr, "ContainingWindow == NULL");
    ContainingWindow = aWindow;
}

void TopLevelGlyph::SetWindowSize(const HVFRectangle& ClientRectangle)
{
    // An unchanged rectangle costs no layout.
    if (ClientRectangle == BoundingBox)
        return;
    // Stored before the re-layout, because Layout takes the child's size from it.
    BoundingBox = ClientRectangle;
    Relayout();
}

bool TopLevelGlyph::IsLayoutRoot()
{
    return true;
}

void TopLevelGlyph::ComputeDesiredSize()
{
    HVAssertText(FirstChild, "Child");
    // The child's wish is passed on as it is; without a child the earlier value stays.
    if (FirstChild)
        DesiredSize = FirstChild->GetDesiredSize();
}

void TopLevelGlyph::Layout()
{
    // The child gets the whole client area, whatever size it asked for.
    if (FirstChild)
        PlaceChild(FirstChild, 0, 0, static_cast<int>(BoundingBox.Extent.X),
                   static_cast<int>(BoundingBox.Extent.Y));
}

void TopLevelGlyph::Draw(HVFCanvas& Canvas)
{
    // The clip stays pushed for Paint to pop.
    PushClip(Canvas, ClipToBoundingBoxExcludingDescendants);
    // With the descendants clipped out, only the area they leave uncovered is filled.
    Canvas.FillRectangle(GetLocalBoundingBox(), HVFGetColorMetric(cmDefaultBackground));
}

void TopLevelGlyph::MakeDescendantVisible(Glyph* /*aDescendant*/)
{
    // The request ends at the root, which answers it by raising the window.
    if (ContainingWindow)
        ContainingWindow->BringToTop();
}

void TopLevelGlyph::PaintWindow(HVFCanvas& Canvas)
{
    // The test runs here because it needs a canvas; the command only sets the flag and
    // invalidates. The ordinary paint still follows.
    if (DrawSpeedTestRequested)
        RunDrawSpeedTest(Canvas);
    Paint(Canvas);
}

void TopLevelGlyph::RunDrawSpeedTest(HVFCanvas& Canvas)
{
    // Cleared first, so that a paint arriving while the result box is open does not start the test
    // again.
    DrawSpeedTestRequested = false;
    HVDebugBeep();
    HVStopwatch Stopwatch;
    Stopwatch.Start();
    long Count = 0;
    // The clock is read between whole paints, so the test lasts at least the set time and overruns
    // by up to one paint.
    while (Stopwatch.GetElapsedSeconds() < DrawSpeedTestSeconds)
    {
        try
        {
            Paint(Canvas);
        }
        catch (...)
        {
            // A failing paint still counts: the test measures how fast the tree is drawn, not whether it is.
        }
        ++Count;
    }
    const double Seconds = Stopwatch.Stop();
    HVDebugBeep();
    HVStringStream Text(200);
    // 600 paints in 10 seconds read as 60 Hz; the check on Seconds avoids a division by zero.
    Text << "Total time = " << Seconds << " s" << NewLine << "Number of times drawn = " << Count << NewLine
         << "Draw speed = " << (Seconds > 0 ? Count / Seconds : 0.0) << " Hz" << NewLine;
    HVDebugLog << static_cast<const HVString&>(Text);
    HVFGetApplicationServices().ShowMessageBox(Text, HVString(), 1, 0, false);
}

// ---- Focus --------------------------------------------------------------------------------------------------------

void TopLevelGlyph::NotifyWindowFocusGained()
{
    // The mode ends before the glyphs hear of the change, so they handle it in the normal state.
    ExitWhatsThisHelpMode();
    HVFFocusChangeMessage Message(true, false);
    Dispatch(Message);
}

void TopLevelGlyph::NotifyWindowFocusLost()
{
    ExitWhatsThisHelpMode();
    HVFFocusChangeMessage Message(false, false);
    Dispatch(Message);
}

// ---- Window commands ----------------------------------------------------------------------------------------------

template <class UpdateMessage>
bool TopLevelGlyph::CommandIsEnabled()
{
    // A fresh update has Enabled false, so a command that no glyph knows counts as disabled.
    // Handled alone is not enough either: a glyph may know the command and refuse it at the
    // moment.
    UpdateMessage Update;
    Dispatch(Update);
    return Update.IsHandled() and Update.Enabled;
}

// Asks first and sends the command only on a yes. The command type must be constructible without
// arguments, and a refusal is silent.
template <class UpdateMessage, class CommandMessage>
void TopLevelGlyph::IssueCommand()
{
    if (not CommandIsEnabled<UpdateMessage>())
        return;
    CommandMessage Command;
    Dispatch(Command);
}

void TopLevelGlyph::IssuePrintCommand()
{
    // Written out rather than passed to IssueCommand because the print command takes an argument:
    // true shows the print dialog first.
    if (not CommandIsEnabled<HVFPrintCommandUpdateMessage>())
        return;
    HVFPrintCommandMessage Command(true);
    Dispatch(Command);
}

void TopLevelGlyph::IssuePageSetupCommand()
{
    IssueCommand<HVFPageSetupCommandUpdateMessage, HVFPageSetupCommandMessage>();
}

void TopLevelGlyph::IssuePrintPreviewCommand()
{
    IssueCommand<HVFPrintPreviewCommandUpdateMessage, HVFPrintPreviewCommandMessage>();
}

void TopLevelGlyph::IssueCutCommand()
{
    IssueCommand<HVFCutCommandUpdateMessage, HVFCutCommandMessage>();
}

void TopLevelGlyph::IssueCopyCommand()
{
    IssueCommand<HVFCopyCommandUpdateMessage, HVFCopyCommandMessage>();
}

void TopLevelGlyph::IssuePasteCommand()
{
    IssueCommand<HVFPasteCommandUpdateMessage, HVFPasteCommandMessage>();
}

void TopLevelGlyph::IssueSelectAllCommand()
{
    IssueCommand<HVFSelectAllCommandUpdateMessage, HVFSelectAllCommandMessage>();
}

void TopLevelGlyph::CloseWindow()
{
    if (ContainingWindow)
        ContainingWindow->Destroy();
}

void TopLevelGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    DrawableGlyph::HandleCommandMessage(Message, Phase);
    // Window commands are taken in the second pass only, after the glyphs on the focus path had
    // their chance to answer.
    if (Message.IsHandled() or not Phase)
        return;
    if (dynamic_cast<HVFCloseWindowCommandMessage*>(&Message))
    {
        // The tree may be gone once the window is destroyed: the message is marked first.
        Message.SetHandled();
        CloseWindow();
    }
    else if (dynamic_cast<HVFBeginWindowPositionDragCommandMessage*>(&Message))
    {
        Message.SetHandled();
        if (ContainingWindow)
            ContainingWindow->BeginPositionDrag();
    }
    else if (dynamic_cast<HVFBeginWindowSizeDragCommandMessage*>(&Message))
    {
        Message.SetHandled();
        if (ContainingWindow)
            ContainingWindow->BeginSizeDrag();
    }
    else if (dynamic_cast<HVFHelp_RelevantTopicsCommandMessage*>(&Message))
    {
        ShowHelpForFocus();
        Message.SetHandled();
    }
    else if (dynamic_cast<HVFHelp_WhatsThisCommandMessage*>(&Message))
    {
        EnterWhatsThisHelpMode();
        Message.SetHandled();
    }
    else if (dynamic_cast<HVF_Debug_TimeDrawingSpeedCommandMessage*>(&Message))
    {
        // Only a request: the invalidation brings on a paint, and PaintWindow then finds the flag.
        DrawSpeedTestRequested = true;
        Invalidate();
        Message.SetHandled();
    }
}

void TopLevelGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    DrawableGlyph::HandleNotificationMessage(Message, Phase);
    // Taken when Phase is false, unlike the commands above, which wait for the second pass.
    if (Message.IsHandled() or Phase)
        return;
    if (dynamic_cast<HVFContainerCloseRequestNotificationMessage*>(&Message))
    {
        // Marked before the dispatch, since the close command comes back to HandleCommandMessage,
        // which may destroy the window and this tree. For the same reason nothing here touches the
        // glyph after the dispatch.
        Message.SetHandled();
        HVFCloseWindowCommandMessage Close;
        Dispatch(Close);
    }
    else if (dynamic_cast<HVFContainerPositionDragRequestNotificationMessage*>(&Message))
    {
        // As a command down the focus path first, so that a glyph inside may move something else.
        Message.SetHandled();
        HVFBeginWindowPositionDragCommandMessage Drag;
        Dispatch(Drag);
    }
    else if (dynamic_cast<HVFContainerSizeDragRequestNotificationMessage*>(&Message))
    {
        Message.SetHandled();
        HVFBeginWindowSizeDragCommandMessage Drag;
        Dispatch(Drag);
    }
}

// ---- Keyboard -----------------------------------------------------------------------------------------------------

void TopLevelGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    if (WhatsThisHelpModeActive)
    {
        // Any key ends the mode. Escape is used up by that, while other keys go on to do their
        // normal work.
        ExitWhatsThisHelpMode();
        if (Message.KeyCode == kcEscape)
        {
            Message.SetHandled();
            return;
        }
    }
    DrawableGlyph::HandleDownKeyMessage(Message, Phase);
    // The shortcuts act only after every glyph on the focus path has had the key.
    if (Message.IsHandled() or not Phase)
        return;

    const char Key = Message.KeyCode;
    // Picking the action first leaves one place that runs it and marks the key handled.
    void (TopLevelGlyph::*Action)() = nullptr;
    // The first two states are Shift and Control: Shift+Insert pastes and Control+Insert copies. P
    // needs an exact Shift state because Control+P prints while Control+Shift+P opens the page
    // setup.
    if (Key == kcInsert and Message.ModifiersMatch(Down, Up, Up))
        Action = &TopLevelGlyph::IssuePasteCommand;
    else if (Key == kcInsert and Message.ModifiersMatch(Up, Down, Up))
        Action = &TopLevelGlyph::IssueCopyCommand;
    else if (Key == kcDelete and Message.ModifiersMatch(Down, Up, Up))
        Action = &TopLevelGlyph::IssueCutCommand;
    else if (Key == kcF1 and Message.ModifiersMatch(Up, Up, Up))
        Action = &TopLevelGlyph::ShowHelpForFocus;
    else if (Key == kcF1 and Message.ModifiersMatch(Down, Up, Up))
        Action = &TopLevelGlyph::EnterWhatsThisHelpMode;
    else if (Key == kcF1 and Message.ModifiersMatch(Up, Down, Up))
        Action = &TopLevelGlyph::ShowHelpContents;
    else if (IsLetter(Message, 'A') and Message.ModifiersMatch(Any, Down, Up))
        Action = &TopLevelGlyph::IssueSelectAllCommand;
    else if (IsLetter(Message, 'C') and Message.ModifiersMatch(Any, Down, Up))
        Action = &TopLevelGlyph::IssueCopyCommand;
    else if (IsLetter(Message, 'P') and Message.ModifiersMatch(Up, Down, Up))
        Action = &TopLevelGlyph::IssuePrintCommand;
    else if (IsLetter(Message, 'P') and Message.ModifiersMatch(Down, Down, Up))
        Action = &TopLevelGlyph::IssuePageSetupCommand;
    else if (IsLetter(Message, 'V') and Message.ModifiersMatch(Any, Down, Up))
        Action = &TopLevelGlyph::IssuePasteCommand;
    else if (IsLetter(Message, 'W') and Message.ModifiersMatch(Any, Down, Up))
        Action = &TopLevelGlyph::IssuePrintPreviewCommand;
    else if (IsLetter(Message, 'X') and Message.ModifiersMatch(Any, Down, Up))
        Action = &TopLevelGlyph::IssueCutCommand;
    if (Action == nullptr)
        return;
    (this->*Action)();
    // The key counts as used even when the command turned out disabled or help is unavailable.
    Message.SetHandled();
}

// ---- Help ---------------------------------------------------------------------------------------------------------

void TopLevelGlyph::ShowHelpForFocus()
{
    HVFApplicationServices& Services = HVFGetApplicationServices();
    // Without help the tree is not even asked for topics.
    if (not Services.IsHelpAvailable())
        return;
    // The glyphs leave their topics in the message during the dispatch, so the iterator is taken
    // only afterwards.
    HVFKeyHelpMessage Help;
    Dispatch(Help);
    Services.ShowHelpTopics(Help.GetTopicIterator());
}

void TopLevelGlyph::ShowHelpContents()
{
    HVFApplicationServices& Services = HVFGetApplicationServices();
    if (Services.IsHelpAvailable())
        Services.ShowHelpContents();
}

void TopLevelGlyph::ShowHelpAtMousePoint()
{
    // Availability is not checked again: this runs only on leaving the what's-this mode, which
    // cannot be entered without help.
    HVFMouseHelpMessage Help;
    Dispatch(Help);
    HVFGetApplicationServices().ShowHelpTopics(Help.GetTopicIterator());
}

void TopLevelGlyph::EnterWhatsThisHelpMode()
{
    // Entering twice would install a second hook.
    if (WhatsThisHelpModeActive or not HVFGetApplicationServices().IsHelpAvailable())
        return;
    // Set before the hook goes in, because the hook asserts it.
    WhatsThisHelpModeActive = true;
    HVFInstallRawMessageHook(HVFRawMessageHookCallback(this, &TopLevelGlyph::WhatsThisRawMessageHook), this);
    HVRSetCursor(HVFGetCursorMetric(cmHelpCursor));
    // Shown at once; otherwise the help cursor would wait for the next cursor update, which a
    // resting mouse may not bring.
    HVRApplyPendingCursor();
}

void TopLevelGlyph::ExitWhatsThisHelpMode()
{
    // Many handlers call this without checking the mode, so outside it nothing may happen.
    if (not WhatsThisHelpModeActive)
        return;
    // Must be cleared before the set-cursor message goes out, or HandleSetCursorMouseMessage would
    // choose the help cursor again.
    WhatsThisHelpModeActive = false;
    HVFRemoveRawMessageHook(this);
    HVAssertText(ContainingWindow, "ContainingWindow");
    if (ContainingWindow)
        ContainingWindow->SendSetCursorMessage();
}

void TopLevelGlyph::WhatsThisRawMessageHook(const HVFRawMessage& Message, bool& Consumed)
{
    // The hook lives exactly as long as the mode, from EnterWhatsThisHelpMode to
    // ExitWhatsThisHelpMode.
    HVAssert(WhatsThisHelpModeActive);
    if (Message.Message == WM_CANCELMODE or HVFIsModeEndingMessage(Message.Message))
    {
        ExitWhatsThisHelpMode();
        // The message only ends the mode and still goes on to its normal receiver.
        Consumed = false;
    }
}

// ---- Mouse --------------------------------------------------------------------------------------------------------

void TopLevelGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    // In the what's-this mode the press is swallowed; the release asks for help.
    if (WhatsThisHelpModeActive and not Phase)
    {
        // Taken in the first pass, so that a button under the pointer is not pressed.
        Message.SetHandled();
        return;
    }
    DrawableGlyph::HandleLeftDownMouseMessage(Message, Phase);
}

void TopLevelGlyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase)
{
    if (WhatsThisHelpModeActive and not Phase)
    {
        // The mode is left before help opens, so the hook and the help cursor are gone by then. A
        // release outside the window's area ends the mode without asking for help.
        ExitWhatsThisHelpMode();
        Message.SetHandled();
        if (BoundingBoxContains(Message.X, Message.Y))
            ShowHelpAtMousePoint();
        return;
    }
    DrawableGlyph::HandleLeftUpMouseMessage(Message, Phase);
}

void TopLevelGlyph::HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase)
{
    // Ends the mode but does not use up the press. The second pass calls it again to no effect.
    ExitWhatsThisHelpMode();
    DrawableGlyph::HandleRightDownMouseMessage(Message, Phase);
}

void TopLevelGlyph::HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase)
{
    ExitWhatsThisHelpMode();
    DrawableGlyph::HandleMiddleDownMouseMessage(Message, Phase);
}

void TopLevelGlyph::HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase)
{
    // Turning the wheel ends the mode too, and the glyphs still receive the message.
    ExitWhatsThisHelpMode();
    DrawableGlyph::HandleWheelMouseMessage(Message, Phase);
}

void TopLevelGlyph::HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase)
{
    // A cursor already chosen and marked handled is left alone.
    DrawableGlyph::HandleSetCursorMouseMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    if (WhatsThisHelpModeActive)
    {
        // Marked handled in the first pass, so glyphs further down cannot replace the help cursor
        // while the mode lasts.
        HVRSetCursor(HVFGetCursorMetric(cmHelpCursor));
        Message.SetHandled();
        return;
    }
    // The default cursor first; glyphs further down the path may set their own.
    if (not Phase)
        HVRSetCursor(HVFGetCursorMetric(cmDefaultCursor));
    else
        Message.SetHandled();
}
