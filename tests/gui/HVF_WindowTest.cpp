// Library windows on the display: creation and layout, the window procedure's translation of Win32 messages into
// library messages, closing, disabling, painting through the tree, and the window kinds.
#include "lib/gui/HVF_Window.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_HelpTopics.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_StandardMessages.h"
#include "lib/gui/HVF_WindowKinds.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Exception.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Tests have no main window to own a secondary one.
class TestWindow : public HVFWindow
{
public:
    using HVFWindow::HVFWindow;
    HWND GetParentWindowHandle() override { return nullptr; }
};

class TestTransientWindow : public HVFTransientWindow
{
public:
    using HVFTransientWindow::HVFTransientWindow;
};

// A drawable glyph that fills its box with one colour and counts its layouts and paints.
class ColourGlyph : public RecordingGlyph
{
public:
    ColourGlyph(CallLog& Log, COLORREF aColour) : RecordingGlyph("C", Log), Colour(aColour) {}
    bool IsDrawable() override { return true; }
    void ComputeDesiredSize() override { DesiredSize = HVFDesiredSize(HVFPoint(10, 10), HVFPoint(0, 0), HVFPoint(9999, 9999)); }
    void Layout() override { ++Layouts; }
    void Draw(HVFCanvas& Canvas) override
    {
        ++Paints;
        // The whole box gets one colour, so a test can read a single pixel to learn whether, and
        // with which colour, the glyph was painted.
        Canvas.FillRectangle(GetLocalBoundingBox(), HVRColor::FromCOLORREF(Colour));
        if (InvalidateWhileDrawing)
        {
            // Cleared before invalidating, so that only one paint asks for another. Left set, each
            // paint would request the next and the update region would never become empty.
            InvalidateWhileDrawing = false;
            Invalidate();
        }
    }
    COLORREF Colour;
    int Layouts = 0;
    int Paints = 0;
    bool InvalidateWhileDrawing = false;
};

// Empties the message queue of this thread without waiting. WM_QUIT is removed but not acted on,
// since it belongs to no window and must not end a later test.
void PumpMessages()
{
    MSG Message;
    while (PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE))
    {
        if (Message.message == WM_QUIT)
            continue;
        DispatchMessageA(&Message);
    }
}

// Gives each test a 200 by 100 window with a single red content glyph, and lets the test send
// Win32 messages straight to its window procedure. Tests that need other observations replace
// OnVisit, after which Received and Wheels no longer grow.
class WindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { HVFRefreshMetrics(); }

    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        Content = new ColourGlyph(Log, RGB(200, 0, 0));
        Content->OnVisit = [this](HVFMessage& M, bool Phase) {
            if (not Phase)
                Received.push_back(&M);
            if (auto* Wheel = dynamic_cast<HVFWheelMouseMessage*>(&M); Wheel and not Phase)
                Wheels.push_back(std::to_string(Wheel->NumLines) + (Wheel->Downward ? " down" : " up"));
        };
        Window = new TestWindow(std::make_unique<TopLevelGlyph>(Content));
        Window->Create(HVFRectangle(0, 0, 200, 100));
        Handle = Window->GetWindowHandle();
        // What creation itself logged is dropped, so the tests see only what they cause.
        Log.Clear();
    }
    void TearDown() override
    {
        // Handle is still null if SetUp skipped, and a test may already have closed the window.
        // DestroyWindow is called only when neither is the case.
        if (Handle and IsWindow(Handle))
            DestroyWindow(Handle);
        // Pumped after the destruction, so that messages it leaves behind do not reach the next
        // test.
        PumpMessages();
    }

    // SendMessageA on a window of the same thread calls the window procedure directly and returns
    // when it is done, so results can be checked on the next line.
    LRESULT Send(UINT Message, WPARAM WParam, LPARAM LParam) { return SendMessageA(Handle, Message, WParam, LParam); }

    CallLog Log;
    ColourGlyph* Content = nullptr;
    HVFWindow* Window = nullptr;
    HWND Handle = nullptr;
    // Addresses kept for counting only. The messages may be gone once the dispatch ends, so these
    // pointers must not be followed.
    std::vector<HVFMessage*> Received;
    std::vector<std::string> Wheels;
};

TEST_F(WindowTest, CreationBindsTheTreeAndLaysItOutForTheClientArea)
{
    EXPECT_EQ(Content->GetWindow(), Window);
    EXPECT_EQ(Content->GetWindowHandle(), Handle);
    EXPECT_EQ(Content->GetBoundingBox(), HVFRectangle(0, 0, 200, 100));
    EXPECT_EQ(Window->GetWindowRectangle(), HVFRectangle(0, 0, 200, 100));
    char ClassName[32];
    GetClassNameA(Handle, ClassName, sizeof(ClassName));
    EXPECT_STREQ(ClassName, "HVFWIN");
    bool Found = false;
    for (HVReadOnlyIterator<HVFWindow*> It = HVFGetWindowIterator(); It.IsValid(); It.Advance())
        Found = Found or *It == Window;
    EXPECT_TRUE(Found);
}

// An empty extent drops the given position (5, 5) too: the window goes to (0, 0) with half the
// work area in each direction. A work area of 1024 by 768 gives 512 by 384.
TEST_F(WindowTest, ZeroWidthRectangleTakesTheInitialPlacement)
{
    TestWindow* Other = new TestWindow(std::make_unique<TopLevelGlyph>(new ColourGlyph(Log, 0)));
    Other->Create(HVFRectangle(5, 5, 0, 0));
    const HVFRectangle WorkArea = HVFGetAreaMetric(amWorkArea);
    EXPECT_EQ(Other->GetWindowRectangle(), HVFRectangle(0, 0, WorkArea.Extent.X / 2, WorkArea.Extent.Y / 2));
    Other->Destroy();
}

TEST_F(WindowTest, WheelRotationIsSentInWholeNotches)
{
    // A notch is 120 units. The first 60 send nothing, and the second 60 complete one notch
    // upward.
    EXPECT_EQ(Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), MAKELPARAM(50, 50)), 0);
    EXPECT_TRUE(Wheels.empty());
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), MAKELPARAM(50, 50));
    ASSERT_EQ(Wheels.size(), 1u);
    EXPECT_EQ(Wheels[0], "1 up");
    // The cast keeps the low 16 bits, which the window procedure has to read back as a signed
    // number. -300 units make two whole notches downward and leave 60 over.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-300)), MAKELPARAM(50, 50));
    ASSERT_EQ(Wheels.size(), 2u);
    EXPECT_EQ(Wheels[1], "2 down");
    // The remaining 60 units were dropped: another 60 sends nothing.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), MAKELPARAM(50, 50));
    EXPECT_EQ(Wheels.size(), 2u);
    // Balances the -60 sent just before, so that the rotation since the last whole notch adds up
    // to 0.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), MAKELPARAM(50, 50));
}

TEST_F(WindowTest, MouseMessagesCarrySignedClientPositionsAndKeyFlags)
{
    HVFLeftDownMouseMessage* Seen = nullptr;
    Content->OnVisit = [&](HVFMessage& M, bool) {
        if (auto* Down = dynamic_cast<HVFLeftDownMouseMessage*>(&M))
            Seen = Down;
        if (Seen)
        {
            // The fields are checked inside the callback, while the message is certain to exist.
            // After the send, Seen is only compared with null.
            EXPECT_EQ(Seen->X, 30);
            EXPECT_EQ(Seen->Y, 40);
            EXPECT_TRUE(Seen->Control);
            EXPECT_FALSE(Seen->Shift);
            M.SetHandled();
        }
    };
    Send(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(30, 40));
    EXPECT_NE(Seen, nullptr);

    // Under a capture the glyph holding it gets positions outside the window, negative ones included.
    int CapturedX = 0;
    Content->OnVisit = [&](HVFMessage& M, bool) {
        if (auto* Move = dynamic_cast<HVFMoveMouseMessage*>(&M))
            CapturedX = Move->X;
    };
    Content->CaptureMouse();
    // -25 as a WORD is 65511. Reading the position as unsigned would yield that number instead of
    // 65511 - 65536 = -25.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-25), 400));
    EXPECT_EQ(CapturedX, -25);
    // The capture is given back before the window is destroyed.
    Content->ReleaseMouse();
}

TEST_F(WindowTest, CharactersWithoutLibraryMeaningGoToTheSystem)
{
    // An all-zero key state means that no Shift, Control or Alt counts as held, whatever the real
    // keyboard is doing.
    BYTE Keys[256] = {};
    SetKeyboardState(Keys);
    Send(WM_CHAR, 13, 0);
    // 'a' is 97, so this sends character 1, which Windows produces for Ctrl+A. Like the carriage
    // return before it, it must not reach the glyphs.
    Send(WM_CHAR, 'a' - 96, 0);
    EXPECT_TRUE(Received.empty());
    Send(WM_CHAR, 'a', 0);
    ASSERT_EQ(Received.size(), 1u);
}

// A character of WM_SYSCHAR carries Alt as its message says (the context code), whatever the key state: a
// mnemonic typed for the user by another program arrives as a mnemonic.
TEST_F(WindowTest, ASystemCharacterCarriesAltAsItsMessageSays)
{
    // With every key up, the Alt seen for 'n' can only come from the message.
    BYTE Keys[256] = {};
    SetKeyboardState(Keys);
    std::vector<std::string> Seen;
    Content->OnVisit = [&](HVFMessage& M, bool Phase) {
        if (auto* Key = dynamic_cast<HVFDownKeyMessage*>(&M); Key and not Phase)
            Seen.push_back(std::string(1, Key->KeyCode) + (Key->Alt ? " with Alt" : ""));
    };
    // Bit 29 of LParam is the context code of a keyboard message.
    const LPARAM AltHeld = LPARAM(1) << 29;
    Send(WM_SYSCHAR, 'n', AltHeld);
    // Without the context code (no window had the focus), the key state decides.
    Send(WM_SYSCHAR, 'm', 0);
    Send(WM_CHAR, 'o', 0);
    EXPECT_EQ(Seen, (std::vector<std::string>{"n with Alt", "m", "o"}));
}

TEST_F(WindowTest, SetCursorOutsideTheClientAreaIsLeftToTheSystem)
{
    // The question goes to the glyph under the pointer.
    ASSERT_TRUE(SetCursorPos(20, 20));
    // The low word of LParam is the hit-test code and the high word the mouse message. Over the
    // caption no glyph is asked; over the client area the content is, and its entry comes first in
    // the log.
    Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
    EXPECT_TRUE(Log.GetEntries().empty());
    Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(Log.Trail().substr(0, 2), "C1");
}

TEST_F(WindowTest, KeyboardFocusOfTheWindowTravelsDownTheFocusPath)
{
    std::vector<std::string> Changes;
    Content->OnVisit = [&](HVFMessage& M, bool Phase) {
        if (auto* Focus = dynamic_cast<HVFFocusChangeMessage*>(&M); Focus and not Phase)
            Changes.push_back(std::string(Focus->Gaining ? "gains" : "loses") +
                              (Focus->WithinWindow ? " within" : " window"));
    };
    Window->Show(SW_SHOW);
    Window->SetFocus();
    // A display may refuse the focus, for example without a window manager. The rest of the test
    // would then say nothing about the library, so it is skipped.
    if (GetFocus() != Handle)
        GTEST_SKIP() << "the display gives this window no keyboard focus";
    EXPECT_TRUE(Content->HasFocus());
    EXPECT_EQ(Changes.front(), "gains window");

    // A glyph of a focused window that lets go of the focus is told first.
    Changes.clear();
    // The window keeps the keyboard here and only the glyph gives it up, hence "within" and not
    // "window". The top-level glyph is left without a focus child.
    EXPECT_TRUE(Content->ReleaseFocus());
    EXPECT_EQ(Changes, std::vector<std::string>{"loses within"});
    EXPECT_EQ(Window->GetTopLevelGlyph()->GetFocusChild(), nullptr);
    EXPECT_FALSE(Content->HasFocus());

    Changes.clear();
    // Sent by hand, so only the library's reaction is tested and the system's own focus does not
    // move.
    Send(WM_KILLFOCUS, 0, 0);
    // The path now ends at the top-level glyph, so the content hears nothing.
    EXPECT_TRUE(Changes.empty());
}

TEST_F(WindowTest, MinimizingOrTheSameSizeDoesNotLayOutAgain)
{
    const int Layouts = Content->Layouts;
    // A minimized window reports a size of 0 by 0. Laying out for it would squeeze the tree to
    // nothing, so the counter must stand still.
    Send(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100));
    EXPECT_EQ(Content->Layouts, Layouts);
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(150, 100));
    EXPECT_EQ(Content->Layouts, Layouts + 1);
    EXPECT_EQ(Content->GetBoundingBox(), HVFRectangle(0, 0, 150, 100));
}

TEST_F(WindowTest, CloseOnlyAsksTheTree)
{
    // A glyph on the focus path that takes the close command keeps the window.
    Content->HandleInPass = 1;
    // The default handling of WM_CLOSE in Windows destroys the window, so a window that survives
    // shows that the tree's answer was respected.
    EXPECT_EQ(Send(WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(Handle));
    // Otherwise the top-level glyph closes it, and the window object goes with its tree.
    Content->HandleInPass = 0;
    Send(WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(Handle));
    // The window object may be gone by now, so its address is only compared and never followed.
    for (HVReadOnlyIterator<HVFWindow*> It = HVFGetWindowIterator(); It.IsValid(); It.Advance())
        EXPECT_NE(*It, Window);
}

// Each Disable needs its own Enable. After two calls the first Enable leaves one outstanding and
// the window disabled, and the second enables it. A third has nothing to undo and throws.
TEST_F(WindowTest, DisablingNests)
{
    const ExpectedAssertions AssertionsUnderTest;
    Window->Disable();
    Window->Disable();
    Window->Enable();
    EXPECT_FALSE(IsWindowEnabled(Handle));
    Window->Enable();
    EXPECT_TRUE(IsWindowEnabled(Handle));
    EXPECT_THROW(Window->Enable(), HVException);
}

// A key the system gave a window before a modal dialog disabled it (typed as the dialog appeared) goes to the window
// that has the keyboard now, and the disabled window does not act on it.
TEST_F(WindowTest, AKeyThatReachesADisabledWindowGoesToTheWindowThatHasTheKeyboard)
{
    BYTE Keys[256] = {};
    SetKeyboardState(Keys);
    auto* OtherContent = new ColourGlyph(Log, RGB(0, 0, 200));
    std::vector<std::string> OtherSaw;
    OtherContent->OnVisit = [&](HVFMessage& M, bool Phase) {
        if (auto* Key = dynamic_cast<HVFDownKeyMessage*>(&M); Key and not Phase)
            OtherSaw.push_back(std::to_string(Key->KeyCode));
    };
    auto* Other = new TestWindow(std::make_unique<TopLevelGlyph>(OtherContent));
    Other->Create(HVFRectangle(220, 0, 100, 100));
    Other->Show(SW_SHOW);
    Other->SetFocus();
    if (GetFocus() != Other->GetWindowHandle())
    {
        // TearDown knows only the fixture's window, so this one is destroyed before the test is
        // skipped.
        Other->Destroy();
        GTEST_SKIP() << "the display gives the window no keyboard focus";
    }
    Window->Disable();
    // SendMessageA reaches a disabled window too, which imitates a key that was already on its
    // way. The other window sees VK_NEXT as kcPageDown and 'a' as its code 97, in the order sent.
    Send(WM_KEYDOWN, VK_NEXT, 0);
    Send(WM_CHAR, 'a', 0);
    EXPECT_TRUE(Received.empty());
    EXPECT_EQ(OtherSaw, (std::vector<std::string>{std::to_string(kcPageDown), "97"}));

    // Enabled again, the window takes the keys given to it.
    Window->Enable();
    Send(WM_CHAR, 'b', 0);
    EXPECT_EQ(Received.size(), 1u);
    EXPECT_EQ(OtherSaw.size(), 2u);
    Other->Destroy();
}

// The exception must not leave the window procedure, since it would pass through the system's code
// that called it. The send therefore returns 0 as usual and the window still exists.
TEST_F(WindowTest, ExceptionsOfHandlersAreReportedAndTheWindowGoesOn)
{
    Content->OnVisit = [](HVFMessage& M, bool) {
        if (dynamic_cast<HVFLeftDownMouseMessage*>(&M))
            throw HVException("Broken glyph", "The handler failed.");
    };
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10)), 0);
    EXPECT_TRUE(IsWindow(Handle));
}

TEST_F(WindowTest, MenuCommandsGoToTheApplication)
{
    struct Services : HVFApplicationServices
    {
        std::vector<unsigned long> Routed;
        bool RouteMenuCommand(unsigned long MenuID) override
        {
            Routed.push_back(MenuID);
            return true;
        }
    } Recorder;
    HVFApplicationServices* Previous = HVFInstallApplicationServices(&Recorder);
    EXPECT_EQ(Send(WM_COMMAND, MAKEWPARAM(42, 0), 0), 0);
    // The high word of WParam is 0 for a menu item and 1 for an accelerator. Only the first is
    // routed, so 43 does not appear in the list.
    Send(WM_COMMAND, MAKEWPARAM(43, 1), 0);
    // Recorder is a local object, so the previous services go back in before it is destroyed.
    HVFInstallApplicationServices(Previous);
    EXPECT_EQ(Recorder.Routed, std::vector<unsigned long>{42});
}

TEST_F(WindowTest, WhatsThisModeShowsHelpForTheGlyphClicked)
{
    struct Services : HVFApplicationServices
    {
        std::vector<std::string> Shown;
        // Help has to be available for Shift+F1 to start the mode.
        bool IsHelpAvailable() override { return true; }
        void ShowHelpTopics(HVReadOnlyIterator<HVF_Help_TopicType> Topics) override
        {
            for (; Topics.IsValid(); Topics.Advance())
                Shown.push_back(Topics->Topic.GetChars());
        }
    } Help;
    HVFApplicationServices* Previous = HVFInstallApplicationServices(&Help);
    Content->AddHelpTopic("Content", 0);
    TopLevelGlyph* Top = Window->GetTopLevelGlyph();
    // Dispatches at the top-level glyph directly, bypassing the window procedure, and tells
    // whether the key was taken.
    auto Press = [Top](char Key, bool Shift) {
        HVFDownKeyMessage Message(Key, Shift, false, false);
        Top->Dispatch(Message);
        return Message.IsHandled();
    };

    // The tree below the top-level glyph sees no key or button of the mode.
    auto ContentSaw = [this](const std::string& Handler) {
        for (const std::string& Entry : Log.GetEntries())
            if (Entry.find(Handler) != std::string::npos)
                return true;
        return false;
    };

    EXPECT_TRUE(Press(kcF1, true));
    EXPECT_TRUE(Top->IsWhatsThisHelpModeActive());
    // Cleared so that the check below concerns Escape alone and not the Shift+F1 before it.
    Log.Clear();
    EXPECT_TRUE(Press(kcEscape, false));
    EXPECT_FALSE(Top->IsWhatsThisHelpModeActive());
    EXPECT_FALSE(ContentSaw("DownKey"));

    Top->EnterWhatsThisHelpMode();
    // The pointer is really moved, so that its position agrees with the one in the button
    // messages.
    ASSERT_TRUE(SetCursorPos(50, 50));
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(50, 50));
    EXPECT_FALSE(ContentSaw("LeftDown"));
    // The release of the button completes the click: the mode is over, and the topic of the glyph
    // under the pointer has been shown once.
    Send(WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    EXPECT_FALSE(Top->IsWhatsThisHelpModeActive());
    EXPECT_EQ(Help.Shown, std::vector<std::string>{"Content"});

    // Activation ends the mode before the window sees it.
    Top->EnterWhatsThisHelpMode();
    Send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(Top->IsWhatsThisHelpModeActive());
    HVFInstallApplicationServices(Previous);
}

// Reads back what is on the window, which must be visible and already painted. The device context
// is released again, as GetDC requires.
COLORREF PixelAt(HWND Handle, int X, int Y)
{
    HDC DC = GetDC(Handle);
    const COLORREF Colour = GetPixel(DC, X, Y);
    ReleaseDC(Handle, DC);
    return Colour;
}

TEST_F(WindowTest, PaintingDrawsTheTreeAndRepaintsWhatWasInvalidatedMeanwhile)
{
    Window->Show(SW_SHOWNA);
    // UpdateWindow paints at once, but only if something is invalid. Without it the pixel could be
    // read before the paint message was processed.
    UpdateWindow(Handle);
    EXPECT_EQ(PixelAt(Handle, 100, 50), RGB(200, 0, 0));

    const int Paints = Content->Paints;
    Content->InvalidateWhileDrawing = true;
    Content->Invalidate();
    UpdateWindow(Handle);
    // Exactly one paint: the invalidation made while drawing does not paint again within the same
    // call. It waits in the update region until the next UpdateWindow, which brings the count to
    // two.
    EXPECT_EQ(Content->Paints, Paints + 1);
    // The invalidation made while drawing was handed to Windows when the paint ended.
    RECT Update;
    EXPECT_TRUE(GetUpdateRect(Handle, &Update, FALSE));
    UpdateWindow(Handle);
    EXPECT_EQ(Content->Paints, Paints + 2);
    EXPECT_FALSE(GetUpdateRect(Handle, &Update, FALSE));

    Content->Colour = RGB(0, 0, 200);
    // No UpdateWindow follows, so the new colour shows that RepaintNow paints before it returns.
    Content->RepaintNow();
    EXPECT_EQ(PixelAt(Handle, 10, 10), RGB(0, 0, 200));
}

TEST_F(WindowTest, TransientWindowsStayOnTopOutsideTheTaskBar)
{
    auto* Transient = new TestTransientWindow(std::make_unique<SecondaryTopLevelGlyph>(new ColourGlyph(Log, 0)));
    Transient->Create(HVFRectangle(10, 10, 50, 50));
    // Wine keeps the topmost flag only for windows it treats as top-level, so the request is checked as well.
    EXPECT_EQ(Transient->GetExtendedWindowStyle(), static_cast<DWORD>(WS_EX_TOPMOST | WS_EX_TOOLWINDOW));
    const LONG_PTR ExStyle = GetWindowLongPtrA(Transient->GetWindowHandle(), GWL_EXSTYLE);
    EXPECT_TRUE(ExStyle & WS_EX_TOOLWINDOW);
    // CS_SAVEBITS belongs to the window class, not to the single window, so it is read through the
    // class.
    EXPECT_TRUE(GetClassLongPtrA(Transient->GetWindowHandle(), GCL_STYLE) & CS_SAVEBITS);
    Transient->Destroy();
}

TEST_F(WindowTest, ExitClosesTheMainWindowLikeTheCloseBox)
{
    struct Services : HVFApplicationServices
    {
        int ClosingStages = 0;
        void PerformMainWindowClosingStages() override { ++ClosingStages; }
    } Recorder;
    HVFApplicationServices* Previous = HVFInstallApplicationServices(&Recorder);
    CallLog MainLog;
    auto* Main =
        new HVFMainApplicationWindow(std::make_unique<MainApplicationTopLevelGlyph>(new ColourGlyph(MainLog, 0)));
    Main->Create(HVFRectangle(0, 0, 300, 200));
    // Copied before the exit command, because Main is not to be used once its window has closed.
    const HWND MainHandle = Main->GetWindowHandle();
    EXPECT_EQ(HVLOW_WIN_GetProgramMainWindowHandle(), MainHandle);

    HVFExitCommandMessage Exit;
    Main->GetTopLevelGlyph()->Dispatch(Exit);
    EXPECT_TRUE(Exit.IsHandled());
    EXPECT_FALSE(IsWindow(MainHandle));
    // Closing through the exit command runs the closing stages once, not once for the command and
    // again for the destruction.
    EXPECT_EQ(Recorder.ClosingStages, 1);
    MSG Quit;
    // Closing the main window posts WM_QUIT. Reading it here proves that and also takes it out of
    // the queue.
    EXPECT_TRUE(PeekMessageA(&Quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    HVFInstallApplicationServices(Previous);
    // The main window handle is state of the whole program, so the handle of the closed window is
    // not left for later tests.
    HVLOW_WIN_SetProgramMainWindowHandle(nullptr);
}

} // namespace
