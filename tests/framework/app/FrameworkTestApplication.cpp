// A program built on the framework, run by the start-up tests. It starts through every stage with the standard
// plug-ins, adds a menu of its own to the main menu, and runs a scripted session in its main loop: it reads the
// native menu back, opens its popups and chooses items through the window's own messages, queues deferred actions
// (one of which fails), rests the pointer over a tooltip and dismisses it with a key, and closes the main window.
// Everything it observes goes to its log file in lines that begin with "Observed: ", which the tests read.
//
// It runs unattended: no box is ever shown. Options for the tests: -failat N and -cancelat N make stage N fail or
// cancel start-up.
#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_ConfigurationFile.h"
#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_MainMenu.h"
#include "lib/framework/HVF_TooltipStateMachine.h"
#include "lib/framework/HVF_Tooltips.h"

#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_StandardMessages.h"
#include "lib/gui/HVF_TooltipsMessage.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_WindowKinds.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_CommandLine.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Initialization.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_Timer.h"

#include "tests/framework/MenuTestSupport.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// ---- Observations -------------------------------------------------------------------------------------------------

void Observe(const HVString& Text)
{
    HVDebugLog << "Observed: " << Text << NewLine;
    HVDebugLog.Flush();
}

HVString Number(long Value)
{
    HVStringStream Text;
    Text << Value;
    return Text;
}

// ---- The application ----------------------------------------------------------------------------------------------

class TestMetrics : public HVFApplicationMetrics
{
public:
    HVString GetApplicationName() override { return "Framework Test"; }
    HVString GetVersionText() override { return "3.1"; }
};

class SessionCommandMessage : public HVFStandardCommandMessage
{
};
class SessionCommandUpdateMessage : public HVFStandardCommandUpdateMessage
{
};
class SessionToggleCommandMessage : public HVFStandardCommandMessage
{
};
class SessionToggleUpdateMessage : public HVFStandardToggleCommandUpdateMessage
{
};
class UnansweredCommandMessage : public HVFStandardCommandMessage
{
};
class UnansweredUpdateMessage : public HVFStandardCommandUpdateMessage
{
};

// The area of the client that has a tooltip.
class TooltipAreaGlyph : public DrawableGlyph
{
public:
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override
    {
        Glyph::HandleGenericMessage(Message, Phase);
        auto* Tooltip = dynamic_cast<HVFTooltipsMessage*>(&Message);
        if (Tooltip and Phase and not Tooltip->IsHandled())
        {
            Tooltip->SetText("Session tooltip");
            Tooltip->SetDelay(30);
            Tooltip->SetHandled();
        }
    }
};

// The main window's client: the tooltip area fills its left half; it answers the session's commands.
class SessionClientGlyph : public DrawableGlyph
{
public:
    SessionClientGlyph() { AddChild(new TooltipAreaGlyph); }

    void ComputeDesiredSize() override
    {
        DesiredSize = HVFDesiredSize(HVFPoint(200, 200), HVFPoint(200, 200), HVFPoint(200, 200));
        DesiredSize.MakeStretchableX();
        DesiredSize.MakeStretchableY();
    }
    void Layout() override
    {
        const HVFRectangle Box = GetLocalBoundingBox();
        PlaceChild(GetFirstChild(), HVFRectangle(0, 0, Box.Extent.X / 2, Box.Extent.Y));
    }
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override
    {
        Glyph::HandleCommandMessage(Message, Phase);
        if (Message.IsHandled() or not dynamic_cast<SessionCommandMessage*>(&Message))
            return;
        Message.SetHandled();
        Observe("the client received the session command");
    }
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override
    {
        Glyph::HandleUpdateMessage(Message, Phase);
        if (Message.IsHandled())
            return;
        if (auto* Toggle = dynamic_cast<SessionToggleUpdateMessage*>(&Message))
        {
            Toggle->Enabled = true;
            Toggle->Checked = true;
            Toggle->SetHandled();
        }
        else if (auto* Update = dynamic_cast<SessionCommandUpdateMessage*>(&Message))
        {
            Update->Enabled = true;
            Update->SetHandled();
        }
    }
};

HVOneParameterFlagCommandLineElement FailAtOption("failat", "");
HVOneParameterFlagCommandLineElement CancelAtOption("cancelat", "");

bool IsStageOption(const HVOneParameterFlagCommandLineElement& Option, unsigned Stage)
{
    return Option.GetValue() and std::atoi(Option.GetParameter().GetChars()) == static_cast<int>(Stage);
}

void ChooseSettings()
{
    Observe("the settings item was chosen");
}

void AddSessionMenus()
{
    HVF_PLUGIN_AppMainMenu* Menu = HVF_PLUGIN_AppMainMenu::GetInstance();
    auto Session = std::make_unique<HVFSubmenuParentMenuElement>("&Session");
    Session->AppendElement(HVFMakeCommandMenuItem<SessionCommandMessage, SessionCommandUpdateMessage>("&Run Command"));
    Session->AppendElement(std::make_unique<HVFStandardToggleTextMenuElement>(
        "&Toggle", std::make_unique<SessionToggleCommandMessage>(), std::make_unique<SessionToggleUpdateMessage>()));
    Session->AppendElement(std::make_unique<HVFSeparatorMenuElement>());
    Session->AppendElement(HVFMakeCommandMenuItem<UnansweredCommandMessage, UnansweredUpdateMessage>("&Unanswered"));
    Menu->InsertElement(std::move(Session), msMenuBarFirst, HVFMenuElement::apLastChild);
    Menu->InsertElement(std::make_unique<HVFStandardTextMenuElement>("&Settings...", Functor0(&ChooseSettings)),
                        msOptionsMenu, HVFMenuElement::apLastChild);
}

// What the previous runs left in the configuration file, and this run's mark in it.
void ObserveConfiguration()
{
    HVRegistryFolder* Root = HVGetApplicationConfigurationRegistry();
    Observe("execution count " +
            Number(Root->GetOrCreateSubFolder("Last Run Statistics")->GetInt32("Execution Count", 0)));
    HVRegistryFolder* Folder = HVFGetDialogBoxConfigurationFolder("Session");
    const long Sessions = Folder->GetInt32("Sessions", 0);
    Observe("sessions remembered " + Number(Sessions));
    Folder->SetInt32("Sessions", Sessions + 1);
}

void ApplicationStage(unsigned Stage)
{
    Observe("stage " + Number(static_cast<long>(Stage)));
    if (IsStageOption(FailAtOption, Stage))
        throw HVException("Start-up failed", "The test made start-up fail.");
    if (IsStageOption(CancelAtOption, Stage))
        throw HVCancelCurrentOperationException();
    if (Stage == 1)
        AddSessionMenus();
    else if (Stage == 3)
        ObserveConfiguration();
}

// ---- The session --------------------------------------------------------------------------------------------------

class Session
{
public:
    explicit Session(HVFApplication& anApplication)
        : Application(anApplication), Ticker(20, Functor0(this, &Session::Tick)),
          HookID(HVFInstallRawMessageHook(HVFRawMessageHookCallback(this, &Session::NoteInterference)))
    {
    }
    ~Session() { HVFRemoveRawMessageHook(HookID); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    enum Step
    {
        ReadMenus,
        ChooseItems,
        RunDeferredActions,
        AwaitDeferredActions,
        ShowTooltip,
        AwaitTooltip,
        Close,
        Done
    };

    HWND MainWindowHandle() const { return Application.GetMainWindow()->GetWindowHandle(); }

    void Tick()
    {
        if (NextStep == Done)
            return;
        if (++Ticks > MaxTicks)
        {
            Observe("the session ran out of time");
            Observe("while awaiting the tooltip: " + Interference);
            NextStep = Close;
        }
        switch (NextStep)
        {
        case ReadMenus:
            MovePointerOffTheWindow();
            ObserveMenus();
            NextStep = ChooseItems;
            break;
        case ChooseItems:
            ChooseMenuItems();
            NextStep = RunDeferredActions;
            break;
        case RunDeferredActions:
            HVFQueueCallbackAction(Functor0(this, &Session::FirstDeferredAction));
            HVFQueueCallbackAction(Functor0(this, &Session::FailingDeferredAction));
            HVFQueueCallbackAction(Functor0(this, &Session::LastDeferredAction));
            NextStep = AwaitDeferredActions;
            break;
        case AwaitDeferredActions:
            // The actions run once the window procedure has begun an idle cycle: the timer's ticks do not.
            PostMessageA(MainWindowHandle(), WM_NULL, 0, 0);
            if (LastActionRan)
                NextStep = ShowTooltip;
            break;
        case ShowTooltip:
            PointAtTooltipArea();
            NextStep = AwaitTooltip;
            break;
        case AwaitTooltip:
            AwaitTooltipShown();
            break;
        case Close:
            PostMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);
            NextStep = Done;
            break;
        case Done:
            break;
        }
    }

    void ObserveMenus()
    {
        const HMENU Bar = GetMenu(MainWindowHandle());
        Observe(HVString("menu bar: ") + DescribeMenu(Bar).c_str());
        for (int i = 0; i < GetMenuItemCount(Bar); ++i)
        {
            char Caption[64] = "";
            GetMenuStringA(Bar, static_cast<UINT>(i), Caption, sizeof Caption, MF_BYPOSITION);
            const HMENU Popup = GetSubMenu(Bar, i);
            Observe(HVString("menu ") + Caption + ": " + DescribeMenu(Popup).c_str());
            SendMessageA(MainWindowHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Popup), MAKELPARAM(i, FALSE));
            Observe(HVString("opened ") + Caption + ": " + DescribeMenu(Popup).c_str());
        }
    }

    // Finds an item of the menu bar's popups by its text.
    UINT FindItemID(const char* Text)
    {
        const HMENU Bar = GetMenu(MainWindowHandle());
        for (int i = 0; i < GetMenuItemCount(Bar); ++i)
        {
            const HMENU Popup = GetSubMenu(Bar, i);
            for (int j = 0; j < GetMenuItemCount(Popup); ++j)
            {
                char Item[64] = "";
                GetMenuStringA(Popup, static_cast<UINT>(j), Item, sizeof Item, MF_BYPOSITION);
                if (HVString(Item) == Text)
                    return GetMenuItemID(Popup, j);
            }
        }
        return 0;
    }

    void ChooseMenuItems()
    {
        SendMessageA(MainWindowHandle(), WM_COMMAND, MAKEWPARAM(FindItemID("&Run Command"), 0), 0);
        SendMessageA(MainWindowHandle(), WM_COMMAND, MAKEWPARAM(FindItemID("&Settings..."), 0), 0);
        // An item that no longer exists is ignored.
        SendMessageA(MainWindowHandle(), WM_COMMAND, MAKEWPARAM(60000, 0), 0);
        Observe("a command for no item was ignored");
    }

    void FirstDeferredAction()
    {
        Observe("deferred action 1 ran, " + Number(Application.GetNumberMessageLoopsActive()) + " loop active");
    }
    void FailingDeferredAction() { throw HVException("Deferred failure", "The second deferred action failed."); }
    void LastDeferredAction()
    {
        Observe("deferred action 3 ran after the failure");
        LastActionRan = true;
    }

    void PostMouseMove(int X, int Y) { PostMessageA(MainWindowHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(X, Y)); }

    void PointAtTooltipArea() { PostMouseMove(40, 40); }

    // The client's right half, clear of the tooltip area whatever the window's size.
    void PointAwayFromTooltipArea()
    {
        RECT Client;
        GetClientRect(MainWindowHandle(), &Client);
        PostMouseMove(Client.right - 2, 40);
    }

    // A test before this program may have left the real pointer over the window, whose moves would then mix with
    // the posted ones: it goes to a corner of the screen outside the window.
    void MovePointerOffTheWindow()
    {
        RECT Window;
        GetWindowRect(MainWindowHandle(), &Window);
        const int Right = GetSystemMetrics(SM_CXSCREEN) - 1;
        const int Bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
        for (const POINT Corner : {POINT{Right, Bottom}, POINT{0, Bottom}, POINT{Right, 0}, POINT{0, 0}})
            if (not PtInRect(&Window, Corner))
            {
                SetCursorPos(Corner.x, Corner.y);
                return;
            }
    }

    // What could keep the tooltip from showing, for the log of a session that runs out of time.
    void NoteInterference(const HVFRawMessage& Message, bool& /*Consumed*/)
    {
        if (NextStep != AwaitTooltip or Interference.GetLength() > 2000)
            return;
        if (Message.Message == WM_MOUSEMOVE)
            Interference += "move " + Number(static_cast<short>(LOWORD(Message.LParam))) + "," +
                            Number(static_cast<short>(HIWORD(Message.LParam))) + "; ";
        else if (HVFIsTooltipDismissingMessage(Message.Message, 0))
            Interference += "message " + Number(static_cast<long>(Message.Message)) + "; ";
    }

    void AwaitTooltipShown()
    {
        if (HVFGetTooltipState() != LastNotedState and Interference.GetLength() <= 2000)
            Interference += "state " + Number(HVFGetTooltipState()) + "; ";
        LastNotedState = HVFGetTooltipState();
        switch (HVFGetTooltipState())
        {
        case tsShowing:
        {
            HVFWindow* Window = HVFGetTooltipWindow();
            auto* Display = dynamic_cast<HVFTooltipDisplayGlyph*>(Window->GetTopLevelGlyph()->GetFirstChild());
            Observe("tooltip shown: " + Display->GetText());
            // Any key dismisses it at once.
            SendMessageA(MainWindowHandle(), WM_KEYDOWN, VK_SHIFT, 0);
            Observe(HVFGetTooltipState() == tsDismissed and not HVFGetTooltipWindow() ? "a key hid the tooltip"
                                                                                      : "the tooltip stayed");
            NextStep = Close;
            break;
        }
        case tsDismissed:
            // Something took the activation before the tooltip showed: away from the target and back.
            PointAwayFromTooltipArea();
            NextStep = ShowTooltip;
            break;
        case tsWaiting:
            break;
        case tsIdle:
        case tsGrace:
            // The real pointer moved the tooltip away: point at the area again.
            NextStep = ShowTooltip;
            break;
        }
    }

    static constexpr int MaxTicks = 1000;

    HVFApplication& Application;
    HVTimer Ticker;
    Step NextStep = ReadMenus;
    int Ticks = 0;
    bool LastActionRan = false;
    HVFHookID HookID;
    HVString Interference;
    HVFTooltipState LastNotedState = tsIdle;
};

// Other test programs share the display and take the keyboard focus whenever they open a window, so the session's
// window counts as focused; the rule that only a focused window shows tooltips is tested on its own.
class SessionMainWindow : public HVFMainApplicationWindow
{
public:
    using HVFMainApplicationWindow::HVFMainApplicationWindow;
    bool HasFocus() override { return true; }
};

class TestApplication : public HVFApplication
{
public:
    TestApplication()
    {
        HVFSetUnattendedMode(true);
        HVRegisterInitializationCallback(&ApplicationStage);
    }

    Glyph* CreateDefaultClientGlyph() override { return new SessionClientGlyph; }
    HVFWindow* CreateMainApplicationWindow(std::unique_ptr<TopLevelGlyph> TopLevel) override
    {
        return new SessionMainWindow(std::move(TopLevel));
    }

    void PrepareMainMessageLoop() override
    {
        HVFApplication::PrepareMainMessageLoop();
        Observe("title: " + GetFullTitle());
        TheSession = std::make_unique<Session>(*this);
    }

    void PrepareToTerminate() override
    {
        TheSession.reset();
        Observe("main loop ended");
    }

private:
    std::unique_ptr<Session> TheSession;
};

TestMetrics Metrics;
HVF_PLUGIN_StandardApplicationPersonality Personality;
TestApplication Application;

} // namespace
