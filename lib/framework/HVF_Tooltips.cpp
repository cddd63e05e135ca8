/*
 * Turns pointer moves into tooltips. Each tracked point is dispatched as a message to the glyphs,
 * the answer is compared with the stored one, and the state machine is told whether it is new, the
 * same or missing. The machine calls back into the manager, which holds the timer, the raw message
 * hook and the tooltip window; timer expiry and hooked messages return to the machine as further
 * events. One manager serves the program: tracking creates it, the queries only look at it, and a
 * reset destroys it.
 */
#include "lib/framework/HVF_Tooltips.h"

#include "lib/framework/HVF_TooltipPlacement.h"

#include "lib/gdi/HVR_Cursor.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MessageRouter.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_MouseWheel.h"
#include "lib/gui/HVF_TooltipsMessage.h"
#include "lib/gui/HVF_WindowKinds.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Timer.h"

#include <memory>

namespace {

// Declared ahead because the timer class needs it, while its body needs the manager defined
// further down.
void TooltipTimerExpired();

// One-shot: the manager deletes it as it fires.
class TooltipTimer : public HVTimer
{
public:
    explicit TooltipTimer(int Delay) : HVTimer(Delay, Functor0()) {}
    // May delete this timer: nothing of it is touched afterwards.
    void Tick() override { TooltipTimerExpired(); }
};

// Compares addresses only and never follows the pointer, so it may be given a window that is
// already destroyed.
bool IsLiveWindow(const HVFWindow* Window)
{
    for (HVReadOnlyIterator<HVFWindow*> It = HVFGetWindowIterator(); It.IsValid(); It.Advance())
        if (*It == Window)
            return true;
    return false;
}

class TooltipManager : public HVFTooltipEffects
{
public:
    // The grace time is the same metric as the tooltip delay, read once here.
    TooltipManager() : Machine(*this, HVFGetTimeMetric(tmTooltipDelay)) {}
    // Any of the three may be absent here, depending on the state, so each is released without the
    // assertions that the effect methods make.
    ~TooltipManager() override
    {
        if (TooltipWindow)
            TooltipWindow->Destroy();
        delete TheTimer;
        if (HookID)
            HVFRemoveRawMessageHook(HookID);
    }

    HVFTooltipState GetState() const { return Machine.GetState(); }
    HVFWindow* GetTooltipWindow() const { return TooltipWindow; }

    void Track(int X, int Y, TopLevelGlyph* TopLevel)
    {
        HVFTooltipsMessage Message;
        HVFTargetPointMessageRouter Router(HVFPoint(X, Y));
        TopLevel->Dispatch(Message, &Router);
        if (not Message.IsHandled())
        {
            // Forgetting the glyph makes its next answer count as new, even if text, position and
            // font are unchanged.
            CurrentGlyph = nullptr;
            Machine.NoAnswer();
            return;
        }
        Glyph* Target = Message.GetHandlingGlyph();
        const HVFPoint Position = Message.HasPosition() ? Message.GetPosition() : HVFTooltipAtPointer;
        const HVRConcreteFont Font = Message.GetFont();
        // The same tooltip whatever its delay says.
        if (Target == CurrentGlyph and Message.GetText() == TooltipText and Position == RequestedPosition and
            Font == TooltipFont)
        {
            // The stored delay is passed, not the message's: with 500 stored and 800 answered, the
            // machine still gets 500.
            Machine.SameAnswer(TooltipDelay);
            return;
        }
        // Everything is stored before the machine hears of it, because within the grace time
        // NewAnswer can lead straight to ShowTooltip, which reads these members.
        CurrentGlyph = Target;
        CurrentWindow = TopLevel->GetContainingWindow();
        TooltipText = Message.GetText();
        RequestedPosition = Position;
        TooltipFont = Font;
        // Placement works against the screen, so the client point is converted while its window is
        // at hand.
        PointerPosition = TopLevel->WindowToScreenCoords(HVFPoint(X, Y));
        TooltipDelay = Message.GetDelay();
        Machine.NewAnswer(TooltipDelay);
    }

    void TimerExpired()
    {
        // The target's window may have gone while the timer ran; a glyph is never asked again once answered.
        const bool WindowHasFocus = Machine.GetState() == tsWaiting and CurrentWindow != nullptr and
                                    IsLiveWindow(CurrentWindow) and CurrentWindow->HasFocus();
        // Outside tsWaiting the flag is false without the window being looked at. The liveness
        // test must stay ahead of HasFocus, which would otherwise be called on a destroyed window.
        Machine.TimerFired(WindowHasFocus);
    }

    void StartTimer(int Milliseconds) override
    {
        HVAssertText(TheTimer == nullptr, "TheTimer == NULL");
        delete TheTimer;
        TheTimer = new TooltipTimer(Milliseconds);
    }

    // Can run inside the timer's own Tick. The member is cleared before the delete, so it never
    // points at a timer being destroyed.
    void DeleteTimer() override
    {
        HVAssertText(TheTimer, "TheTimer");
        HVTimer* Timer = TheTimer;
        TheTimer = nullptr;
        delete Timer;
    }

    void InstallHook() override
    {
        HVAssertText(HookID == nullptr, "HookID == NULL");
        if (HookID)
            HVFRemoveRawMessageHook(HookID);
        // The callback is bound to this manager, so the hook must be removed before the manager
        // goes; the destructor sees to that.
        HookID = HVFInstallRawMessageHook(HVFRawMessageHookCallback(this, &TooltipManager::HookMessage));
    }

    void RemoveHook() override
    {
        HVAssertText(HookID, "HookID");
        if (HookID)
            HVFRemoveRawMessageHook(HookID);
        HookID = nullptr;
    }

    void ShowTooltip() override
    {
        HVAssertText(not TooltipDisplayed, "not TooltipDisplayed");
        TooltipDisplayed = true;
        HVFTooltipPlacementInputs Inputs;
        Inputs.TextExtent = HVFMeasureTextOnScreen(TooltipFont, TooltipText);
        Inputs.RequestedPosition = RequestedPosition;
        Inputs.PointerPosition = PointerPosition;
        const HVPoint2DInt32 CursorSize = HVRGetSystemCursorSize();
        Inputs.CursorSize = HVFPoint(CursorSize.X, CursorSize.Y);
        Inputs.Screen = HVFGetAreaMetric(amScreen);
        Inputs.Margin = HVFGetTooltipMargin();
        Inputs.Spacing = HVFGetSizeMetric(smSpacing2);
        const HVFRectangle Placement = HVFPlaceTooltip(Inputs);

        HVAssertText(TooltipWindow == nullptr, "TooltipWindow == NULL");
        // Lasts to the end of the method, so it covers creating, showing and updating. The hook is
        // installed at this time, and without the guard a focus or activation message caused here
        // could dismiss the tooltip being shown.
        ChangingWindows Guard(*this);
        TooltipWindow = new HVFTransientWindow(
            std::make_unique<TopLevelGlyph>(new HVFTooltipDisplayGlyph(TooltipText, TooltipFont)));
        TooltipWindow->Create(Placement);
        TooltipWindow->MakeTopmost();
        // It never takes the focus, nor the activation from the window under the pointer.
        TooltipWindow->Disable();
        TooltipWindow->Show(SW_SHOWNOACTIVATE);
        TooltipWindow->Update();
    }

    void HideTooltip() override
    {
        HVAssertText(TooltipDisplayed, "TooltipDisplayed");
        HVAssertText(TooltipWindow, "TooltipWindow");
        ChangingWindows Guard(*this);
        HVFWindow* Window = TooltipWindow;
        // Cleared before Destroy, so that a query made during the destruction gets null and not a
        // dying window.
        TooltipWindow = nullptr;
        TooltipDisplayed = false;
        if (Window)
            Window->Destroy();
    }

private:
    // While the manager itself makes or destroys the tooltip window, the messages that causes are not the user's.
    class ChangingWindows
    {
    public:
        // A depth and not a flag, so that scopes may nest: going 0, 1, 2, 1, messages stay ignored
        // until the outer scope ends too. The destructor also restores it when an exception leaves
        // the scope.
        explicit ChangingWindows(TooltipManager& aManager) : Manager(aManager) { ++Manager.ChangingWindowsDepth; }
        ~ChangingWindows() { --Manager.ChangingWindowsDepth; }

    private:
        TooltipManager& Manager;
    };

    void HookMessage(const HVFRawMessage& Message, bool& /*Consumed*/)
    {
        if (ChangingWindowsDepth > 0 or not HVFIsTooltipDismissingMessage(Message.Message, HVFGetMouseWheelMessageID()))
            return;
        // The message goes on to its window as usual.
        Machine.DismissingMessage();
    }

    // Declared first, so it is built before the members below; its constructor may keep the
    // reference to the manager but must not call an effect.
    HVFTooltipStateMachine Machine;
    Glyph* CurrentGlyph = nullptr;   // compared, never followed: the glyph may be gone
    // May outlive its window: check it with IsLiveWindow before use.
    HVFWindow* CurrentWindow = nullptr;
    HVString TooltipText;
    HVFPoint RequestedPosition = HVFTooltipAtPointer;
    HVRConcreteFont TooltipFont;
    HVFPoint PointerPosition;
    int TooltipDelay = 0;
    bool TooltipDisplayed = false;
    HVFWindow* TooltipWindow = nullptr;
    HVFHookID HookID = nullptr;
    HVTimer* TheTimer = nullptr;
    int ChangingWindowsDepth = 0;
};

// Kept apart from Manager() so that queries and the reset can see whether a manager exists without
// making one.
std::unique_ptr<TooltipManager>& ManagerHolder()
{
    static std::unique_ptr<TooltipManager> Holder;
    return Holder;
}

// Made on first use, once the metrics it reads exist.
TooltipManager& Manager()
{
    std::unique_ptr<TooltipManager>& Holder = ManagerHolder();
    if (not Holder)
        Holder = std::make_unique<TooltipManager>();
    return *Holder;
}

void TooltipTimerExpired()
{
    Manager().TimerExpired();
}

} // namespace

void HVFTrackTooltip(int X, int Y, TopLevelGlyph* TopLevel)
{
    Manager().Track(X, Y, TopLevel);
}

// Without a manager nothing can be pending, hence tsIdle.
HVFTooltipState HVFGetTooltipState()
{
    const std::unique_ptr<TooltipManager>& Holder = ManagerHolder();
    return Holder ? Holder->GetState() : tsIdle;
}

HVFWindow* HVFGetTooltipWindow()
{
    const std::unique_ptr<TooltipManager>& Holder = ManagerHolder();
    return Holder ? Holder->GetTooltipWindow() : nullptr;
}

// Does nothing when no manager exists. Tracking after a reset makes a new manager, which reads the
// metrics again.
void HVFResetTooltips()
{
    ManagerHolder().reset();
}

void HVFTooltipStage(unsigned Stage)
{
    if (Stage == 9)
        HVFResetTooltips();
}

// ---- Display glyph ------------------------------------------------------------------------------------------------

HVFTooltipDisplayGlyph::HVFTooltipDisplayGlyph(const HVString& aText, const HVRConcreteFont& aFont)
    : Text(aText), Font(aFont)
{
}

// The margin counts on both sides: a text of 80 by 14 with a margin of 3 by 2 gives 86 by 18.
// ShowTooltip hands the same extent and margin to the placement; stretching lets the glyph fill
// whatever rectangle results.
void HVFTooltipDisplayGlyph::ComputeDesiredSize()
{
    const HVFPoint Extent = HVFMeasureTextOnScreen(Font, Text);
    const HVFPoint Margin = HVFGetTooltipMargin();
    const HVFPoint Size(Extent.X + 2 * Margin.X, Extent.Y + 2 * Margin.Y);
    DesiredSize = HVFDesiredSize(Size, Size, Size);
    DesiredSize.MakeStretchableX();
    DesiredSize.MakeStretchableY();
}

// The order matters: the fill would cover a frame or text drawn earlier. The transparent
// background keeps the text from painting its own box over the fill.
void HVFTooltipDisplayGlyph::Draw(HVFCanvas& Canvas)
{
    const HVFRectangle Box = GetLocalBoundingBox();
    Canvas.FillRectangle(Box, HVFGetColorMetric(cmTooltipBackground));
    Canvas.DrawFrame(Box, HVFTooltipFrameStyle);
    Canvas.SetFont(Font);
    Canvas.SetTextColor(HVFGetColorMetric(cmTooltipText));
    Canvas.SetTransparentBackground(true);
    Canvas.DrawTextInRectangle(Text, Box.Origin.X, Box.Origin.Y, Box.Extent.X, Box.Extent.Y, 1, 1);
}
