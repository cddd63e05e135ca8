// Helpers of the control tests: a host that lays a tree out as a window's root would and records the
// notifications, commands and updates that reach it, and the input a window would send its tree.
#pragma once

#include "lib/controls/HVF_ButtonGlyph.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"

#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_MouseCapture.h"
#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HV_Timer.h"

#include "lib/gui/HVF_ApplicationServices.h"

#include "lib/core/HV_Win32.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Names of glyphs for records; an unnamed glyph is "?".
class GlyphNames
{
public:
    void Add(const Glyph* G, const std::string& Name) { Entries.push_back({G, Name}); }
    std::string operator()(const Glyph* G) const
    {
        for (const auto& Entry : Entries)
            if (Entry.first == G)
                return Entry.second;
        return "?";
    }

private:
    std::vector<std::pair<const Glyph*, std::string>> Entries;
};

// A modal loop that plays the user's part in a drag: the script feeds the drag its messages, and the loop checks
// that the drag asked it to end.
class ScriptedLoop : public HVFApplicationServices
{
public:
    std::function<void()> Script;
    bool ExitAsked = false;

    void RunModalMessageLoop() override
    {
        ExitAsked = false;
        Script();
        EXPECT_TRUE(ExitAsked);
    }
    void ExitMessageLoop() override { ExitAsked = true; }
};

// The root of a tree under test. Notifications are written "down NAME", "up NAME" or "scroll POSITION", in the
// order they arrive; the host handles none of them.
class ControlHost : public OrganizationalGlyph
{
public:
    explicit ControlHost(Glyph* Content) { AddChild(Content); }

    std::vector<std::string> Notifications;
    std::vector<std::string> Commands;
    // Update messages get Enabled (and Checked) as set here when AnswerUpdates is on.
    bool AnswerUpdates = false;
    bool UpdateEnabled = true;
    bool UpdateChecked = false;

    void LayOut(int Width, int Height)
    {
        BoundingBox = HVFRectangle(0, 0, Width, Height);
        ComputeDesiredSizes();
        FirstChild->InvalidatePosition();
        PlaceChild(FirstChild, 0, 0, Width, Height);
    }

    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        if (Phase)
            return;
        if (auto* Down = dynamic_cast<HVFButtonDownNotificationMessage*>(&Message))
            Notifications.push_back("down " + Name(Down->GetButton()));
        else if (auto* Up = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message))
            Notifications.push_back("up " + Name(Up->GetButton()));
        else if (auto* Bar = dynamic_cast<HVFScrollBarChangeNotificationMessage*>(&Message))
            Notifications.push_back("scroll " + std::to_string(Bar->GetScrollBar()->GetSliderPosition()));
        else
            Notifications.push_back("other");
    }
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override
    {
        if (Phase)
            Commands.push_back(typeid(Message).name());
    }
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override
    {
        auto* Update = dynamic_cast<HVFStandardCommandUpdateMessage*>(&Message);
        if (not Phase or not AnswerUpdates or Update == nullptr)
            return;
        Update->Enabled = UpdateEnabled;
        if (auto* Toggle = dynamic_cast<HVFStandardToggleCommandUpdateMessage*>(Update))
            Toggle->Checked = UpdateChecked;
        Message.SetHandled();
    }

    GlyphNames Name;
};

// A host bound to a popup window at (100, 200), 300 by 200, so that screen coordinates and the capture work.
class WindowHost : public ControlHost
{
public:
    explicit WindowHost(Glyph* Content) : ControlHost(Content)
    {
        Handle = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 100, 200, 300, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    ~WindowHost() override { DestroyWindow(Handle); }
    HWND Handle;

protected:
    HWND GetBoundWindowHandle() const override { return Handle; }
};

// Metrics, timers and the deferred action queue, as a running program has them.
class ControlTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { HVFRefreshMetrics(); }
    void SetUp() override
    {
        HVTimerStage(1);
        HVFInitializeActionQueue();
    }
    void TearDown() override
    {
        delete Host;
        Host = nullptr;
        if (MouseIsCaptured())
            HVFReleaseMouse();
        HVFFreeActionQueue();
        HVTimerStage(11);
    }

    // Hosts Content and lays it out.
    ControlHost* Show(Glyph* Content, int Width, int Height)
    {
        Host = new ControlHost(Content);
        Host->LayOut(Width, Height);
        return Host;
    }

    // A mouse message at a window point, to the capture glyph when there is one, as the window sends it.
    template <class MouseMessage>
    bool Mouse(int X, int Y)
    {
        MouseMessage M(X, Y, false, false, false);
        Glyph* Target = HVFGetCaptureGlyph() ? HVFGetCaptureGlyph() : Host;
        Target->Dispatch(M);
        return M.IsHandled();
    }
    bool Click(int X, int Y)
    {
        const bool Handled = Mouse<HVFLeftDownMouseMessage>(X, Y);
        Mouse<HVFLeftUpMouseMessage>(X, Y);
        return Handled;
    }
    template <class KeyMessage>
    bool Key(char Code, bool Shift = false, bool Control = false, bool Alt = false)
    {
        KeyMessage M(Code, Shift, Control, Alt);
        Host->Dispatch(M);
        return M.IsHandled();
    }
    // One idle cycle of the application: every deferred action that is due runs once.
    void RunIdleCycle()
    {
        HVFBeginActionQueueCycle();
        while (HVFRunNextQueuedAction())
        {
        }
    }

    ControlHost* Host = nullptr;
};
