/*
 * Tests the wrapped window, message and menu calls, partly on a real window and partly on a handle
 * that names none. The fixture registers the window class once per run, creates a new window
 * before each of its tests and destroys it afterwards. Failures must throw under the function's
 * name, and out-of-range coordinates must fail an assertion. Several calls return 0 in good cases
 * too, and the tests pin down when that counts as success.
 */
#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "tests/core/HVLOW_WIN_TestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Registration and creation must use the same name, as the system finds the class by it.
const char WindowClassName[] = "HVLOW_WINUSERTestWindow";
const HWND BogusWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(0x5ea0));
const std::string CoordinateAssertion =
    "Assertion failed: -32768 <= (X) and (X) <= 32767, file HVLOW_WIN_Debug, line ";

// A class stays registered until the program ends, and registering it again would fail, hence the
// flag. It is set last, so if RegisterClass throws, the next test tries again.
void RegisterTestWindowClass()
{
    static bool Registered = false;
    if (Registered)
        return;
    WNDCLASSA Class = {};
    Class.lpfnWndProc = ::DefWindowProcA;
    Class.hInstance = ::GetModuleHandleA(nullptr);
    Class.lpszClassName = WindowClassName;
    HVLOW_WINUSER::RegisterClass(&Class);
    Registered = true;
}

// Goes through the wrapper and not straight to the system, so that the tests can also use it to
// provoke the coordinate check.
HWND CreateTestWindow(int X, int Y, int Width, int Height)
{
    return HVLOW_WINUSER::CreateWindowEx(0, WindowClassName, "Wrapper test", WS_OVERLAPPEDWINDOW, X, Y, Width, Height,
                                         nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

// A real top-level window. Windows need a display: the suite runs under Xvfb; without one the tests are skipped.
class HVLOW_WINUSER_Window : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        RegisterTestWindowClass();
        // With CW_USEDEFAULT the other three values are no coordinates and are not checked.
        Window = CreateTestWindow(CW_USEDEFAULT, 100000, 200, 150);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, and then Window is still null.
        if (Window != nullptr)
            ::DestroyWindow(Window);
    }

    HWND Window = nullptr;
};

} // namespace

TEST_F(HVLOW_WINUSER_Window, CreatedWithDefaultPosition)
{
    ASSERT_NE(Window, nullptr);
    RECT Client;
    EXPECT_TRUE(HVLOW_WINUSER::GetClientRect(Window, &Client));
    DWORD ProcessId = 0;
    // The thread comes back as the result and the process through the pointer. Both must be the
    // test's own, since it created the window.
    EXPECT_EQ(HVLOW_WINUSER::GetWindowThreadProcessId(Window, &ProcessId), ::GetCurrentThreadId());
    EXPECT_EQ(ProcessId, ::GetCurrentProcessId());
}

TEST_F(HVLOW_WINUSER_Window, CoordinatesAreCheckedBeforeTheCall)
{
    const ExpectedAssertions AssertionsUnderTest;
    // The check throws before the system is called, so no second window is left behind.
    EXPECT_EQ(ThrownTitle([] { CreateTestWindow(40000, 0, 100, 100); }).substr(0, CoordinateAssertion.size()),
              CoordinateAssertion);
    // Sizes go through the same check as positions; here it is the height that fails.
    EXPECT_EQ(ThrownTitle([&] { HVLOW_WINUSER::MoveWindow(Window, 0, 0, 100, -40000, FALSE); })
                  .substr(0, CoordinateAssertion.size()),
              CoordinateAssertion);
    EXPECT_TRUE(HVLOW_WINUSER::MoveWindow(Window, 10, 20, 300, 200, FALSE));
    // SWP_NOZORDER makes the system ignore the null handle given for the window order.
    EXPECT_TRUE(HVLOW_WINUSER::SetWindowPos(Window, nullptr, 15, 25, 310, 210, SWP_NOZORDER));
    // Only the bottom edge is beyond 32767, so a check that stopped at the first corner would miss
    // it.
    RECT Outside = {0, 0, 10, 33000};
    EXPECT_NE(ThrownTitle([&] { HVLOW_WINUSER::InvalidateRect(Window, &Outside, FALSE); }), "");
    POINT Far = {40000, 0};
    EXPECT_NE(ThrownTitle([&] { HVLOW_WINUSER::ClientToScreen(Window, &Far); }), "");
}

TEST_F(HVLOW_WINUSER_Window, DrawingInAWindow)
{
    HDC DC = HVLOW_WINUSER::GetDC(Window);
    RECT Area = {0, 0, 100, 40};
    // Nothing to draw gives 0, which is no failure.
    EXPECT_EQ(HVLOW_WINUSER::DrawText(DC, "", 0, &Area, DT_LEFT), 0);
    // A length of -1 means the text ends at its zero. DT_CALCRECT draws nothing but changes Area
    // to the size of the text, so the fill below covers that smaller area.
    EXPECT_GT(HVLOW_WINUSER::DrawText(DC, "Text", -1, &Area, DT_LEFT | DT_CALCRECT), 0);
    EXPECT_TRUE(HVLOW_WINUSER::FillRect(DC, &Area, static_cast<HBRUSH>(HVLOW_WINGDI::GetStockObject(WHITE_BRUSH))));
    EXPECT_EQ(HVLOW_WINUSER::ReleaseDC(Window, DC), 1);
    // A null rectangle stands for the whole client area and must get past the coordinate check.
    EXPECT_TRUE(HVLOW_WINUSER::InvalidateRect(Window, nullptr, TRUE));
    EXPECT_TRUE(HVLOW_WINUSER::UpdateWindow(Window));
}

TEST_F(HVLOW_WINUSER_Window, PointerInWindowData)
{
    // Static because the window keeps the bare address and outlives the test body: it is destroyed
    // only in TearDown.
    static int Target = 7;
    // The previous value 0 is no failure when no error code comes with it.
    EXPECT_EQ(HVLOW_WINUSER::SetWindowLongPtr(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&Target)), 0);
    EXPECT_EQ(reinterpret_cast<int*>(HVLOW_WINUSER::GetWindowLongPtrA(Window, GWLP_USERDATA)), &Target);
    // The result is 0 here as well, but this time with an error code, and that alone makes it a
    // failure.
    EXPECT_EQ(ThrownTitle([] { HVLOW_WINUSER::SetWindowLongPtr(BogusWindow, GWLP_USERDATA, 0); }),
              "Function SetWindowLongPtr failed.");
}

TEST_F(HVLOW_WINUSER_Window, PostedMessageArrives)
{
    // The filter from WM_USER + 5 to WM_USER + 5 keeps paint and other messages out. The message
    // is posted first, because GetMessage would otherwise wait for it.
    EXPECT_TRUE(HVLOW_WINUSER::PostMessage(Window, WM_USER + 5, 11, 22));
    MSG Message;
    // GetMessage returns 0 for WM_QUIT and -1 for an error, so only a value above 0 means that an
    // ordinary message came.
    EXPECT_GT(HVLOW_WINUSER::GetMessage(&Message, Window, WM_USER + 5, WM_USER + 5), 0);
    EXPECT_EQ(Message.wParam, 11u);
    EXPECT_EQ(Message.lParam, 22);
}

TEST(HVLOW_WINUSER, FailuresAreReportedUnderTheFunctionName)
{
    struct Case
    {
        const char* Title;
        std::function<void()> Call;
    } Cases[] = {
        {"Function GetDC failed.", [] { HVLOW_WINUSER::GetDC(BogusWindow); }},
        {"Function DestroyWindow failed.", [] { HVLOW_WINUSER::DestroyWindow(BogusWindow); }},
        {"Function GetWindowThreadProcessId failed.",
         [] {
             DWORD ProcessId;
             HVLOW_WINUSER::GetWindowThreadProcessId(BogusWindow, &ProcessId);
         }},
        {"Function RegisterClass failed.",
         [] {
             WNDCLASSA Class = {};   // no name
             Class.lpfnWndProc = ::DefWindowProcA;
             HVLOW_WINUSER::RegisterClass(&Class);
         }},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ThrownTitle(C.Call), C.Title);

    POINT Point = {1, 1};
    std::optional<HVException> E = CaughtException([&] { HVLOW_WINUSER::ScreenToClient(BogusWindow, &Point); });
    ASSERT_TRUE(E);
    EXPECT_EQ(E->GetTitle(), "Function ScreenToClient failed.");
    // Like the drawing position calls of GDI, this one carries a fixed text in place of the
    // system's.
    EXPECT_EQ(E->GetMessage(), "Function failed");
}

TEST(HVLOW_WINUSER, MenuItemsThatDoNotExistAreFailures)
{
    HMENU Menu = HVLOW_WINUSER::CreateMenu();
    HVLOW_WINUSER::AppendMenu(Menu, MF_STRING, 100, "Item");
    EXPECT_EQ(HVLOW_WINUSER::GetMenuItemCount(Menu), 1);
    // CheckMenuItem and EnableMenuItem return the item's previous state. For a new item that is 0,
    // a success; the system reports a missing item as -1.
    EXPECT_EQ(HVLOW_WINUSER::CheckMenuItem(Menu, 100, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(HVLOW_WINUSER::EnableMenuItem(Menu, 100, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(ThrownTitle([&] { HVLOW_WINUSER::CheckMenuItem(Menu, 999, MF_CHECKED); }),
              "Function CheckMenuItem failed.");
    EXPECT_EQ(ThrownTitle([&] { HVLOW_WINUSER::EnableMenuItem(Menu, 999, MF_GRAYED); }),
              "Function EnableMenuItem failed.");
    EXPECT_TRUE(HVLOW_WINUSER::DestroyMenu(Menu));
    // The destroyed menu's handle is no longer valid, so the count is -1, where an empty menu
    // would give 0.
    EXPECT_EQ(ThrownTitle([&] { HVLOW_WINUSER::GetMenuItemCount(Menu); }), "Function GetMenuItemCount failed.");
}
