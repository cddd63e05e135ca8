// Access keys shared in a menu, played on a window of the program with a menu bar: each key goes in when the menu's
// loop has nothing more to do, and what the menus show then is read back.
#include "lib/framework/HVF_MenuAccessKeys.h"

#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"

#include "tests/controls/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

enum
{
    idUnload = 101,
    idPageSetup,
    idPrint,
    idExit
};

TEST(HVFMenuAccessKeys, TheKeyIsTheCharacterAfterTheFirstSingleAmpersand)
{
    EXPECT_EQ(HVFGetMenuAccessKey("Page Set&up..."), 'U');
    EXPECT_EQ(HVFGetMenuAccessKey("&Wizards"), 'W');
    EXPECT_EQ(HVFGetMenuAccessKey("Cu&t\tCtrl+X"), 'T');
    EXPECT_EQ(HVFGetMenuAccessKey("Salt && &Pepper"), 'P');
    EXPECT_EQ(HVFGetMenuAccessKey("Salt && Pepper"), 0);
    EXPECT_EQ(HVFGetMenuAccessKey("Ends with &"), 0);
}

// The window's menu bar: "&File" (Unload, a separator, Page Setup, Print, Exit; "u" shared), "&Wizards", "&View"
// and "&Window" ("w" shared).
class MenuWindow : public TestWindow
{
public:
    using TestWindow::TestWindow;
    HMENU GetMenuHandle() override
    {
        HMENU File = CreatePopupMenu();
        AppendMenuA(File, MF_STRING, idUnload, "&Unload");
        AppendMenuA(File, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(File, MF_STRING, idPageSetup, "Page Set&up...");
        AppendMenuA(File, MF_STRING, idPrint, "&Print...");
        AppendMenuA(File, MF_STRING, idExit, "E&xit");
        HMENU Bar = CreateMenu();
        AppendMenuA(Bar, MF_POPUP, reinterpret_cast<UINT_PTR>(File), "&File");
        for (const char* Caption : {"&Wizards", "&View", "&Window"})
        {
            HMENU Menu = CreatePopupMenu();
            AppendMenuA(Menu, MF_STRING, 200, "&Item");
            AppendMenuA(Bar, MF_POPUP, reinterpret_cast<UINT_PTR>(Menu), Caption);
        }
        return Bar;
    }
};

class MenuAccessKeysTest : public WindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        WindowTest::SetUp();
        Window = new MenuWindow(std::make_unique<TopLevelGlyph>(new NullDrawableGlyph));
        Window->Create(HVFRectangle(0, 0, 600, 300));
        Window->Show(SW_SHOWNA);
        Window->SetFocus();
        Handle = Window->GetWindowHandle();
        PumpMessages();
        HVFInstallMenuAccessKeys();
        Hook = HVFInstallRawMessageHook(HVFRawMessageHookCallback(this, &MenuAccessKeysTest::See));
    }
    void TearDown() override
    {
        if (Hook)
            HVFRemoveRawMessageHook(Hook);
        HVFRemoveMenuAccessKeys();
        WindowTest::TearDown();
    }

    // Starts the keyboard menu as Alt with the key does, then gives one key of Keys each time the menu's loop waits;
    // returns when the menus have closed. What the menus show at each wait is in Shown.
    void Play(char AltKey, const std::string& Keys)
    {
        Pending.assign(Keys.begin(), Keys.end());
        PostMessageA(Handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<unsigned char>(AltKey));
        PumpMessages();
    }
    void See(const HVFRawMessage& Raw, bool& /*Consumed*/)
    {
        if (Raw.Message == WM_COMMAND and HIWORD(Raw.WParam) == 0)
            Chosen.push_back(LOWORD(Raw.WParam));
        if (Raw.Message != WM_ENTERIDLE or Raw.WParam != MSGF_MENU)
            return;
        Shown.push_back(Describe());
        Open.push_back(IsAMenuOpen());
        // Once the script is done the menus close; a key the script does not know ends it too.
        const char Key = Pending.empty() ? '\x1b' : Pending.front();
        if (not Pending.empty())
            Pending.pop_front();
        if (Key == '\x1b' or Key == '\r')
            PostMessageA(Handle, WM_KEYDOWN, Key == '\r' ? VK_RETURN : VK_ESCAPE, 1);
        else
            PostMessageA(Handle, WM_CHAR, static_cast<unsigned char>(Key), 1);
    }
    // The highlighted menu of the bar and the highlighted item of the File menu, as "Bar/Item".
    std::string Describe()
    {
        HMENU Bar = GetMenu(Handle);
        HMENU File = GetSubMenu(Bar, 0);
        char Text[64] = "-";
        for (int Position = 0; Position < GetMenuItemCount(Bar); ++Position)
            if (GetMenuState(Bar, Position, MF_BYPOSITION) & MF_HILITE)
                GetMenuStringA(Bar, Position, Text, sizeof Text, MF_BYPOSITION);
        std::string Result = Text;
        for (int Position = 0; Position < GetMenuItemCount(File); ++Position)
            if (GetMenuState(File, Position, MF_BYPOSITION) & MF_HILITE)
            {
                GetMenuStringA(File, Position, Text, sizeof Text, MF_BYPOSITION);
                Result += std::string("/") + Text;
            }
        return Result;
    }

    // Whether the menu of a highlighted item of the bar shows.
    static bool IsAMenuOpen()
    {
        bool Found = false;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND Window, LPARAM Parameter) -> BOOL {
                char Class[16] = "";
                GetClassNameA(Window, Class, sizeof Class);
                if (std::string(Class) == "#32768" and IsWindowVisible(Window))
                    *reinterpret_cast<bool*>(Parameter) = true;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&Found));
        return Found;
    }

    std::deque<char> Pending;
    std::vector<std::string> Shown;
    std::vector<bool> Open;
    std::vector<int> Chosen;
    HVFHookID Hook = nullptr;
};

TEST_F(MenuAccessKeysTest, AKeyTwoMenusOfTheBarShareSelectsTheFirstUnopenedThenTheNext)
{
    Play('w', "ww\r");
    ASSERT_GE(Shown.size(), 4u);
    EXPECT_EQ(Shown[0], "&Wizards");
    EXPECT_EQ(Shown[1], "&Window");
    EXPECT_EQ(Shown[2], "&Wizards") << "round to the first";
    EXPECT_EQ(std::vector<bool>(Open.begin(), Open.begin() + 4), (std::vector<bool>{false, false, false, true}))
        << "only Return opens the menu";
    EXPECT_TRUE(Chosen.empty());
}

TEST_F(MenuAccessKeysTest, AKeyTwoItemsShareMovesBetweenThemAndAKeyOfOneItemChoosesIt)
{
    Play('f', "uuup");
    ASSERT_EQ(Shown.size(), 4u);
    // The menu opens on its first item; the separator is passed over.
    EXPECT_EQ(Shown[0], "&File/&Unload");
    EXPECT_EQ(Shown[1], "&File/Page Set&up...");
    EXPECT_EQ(Shown[2], "&File/&Unload");
    EXPECT_EQ(Shown[3], "&File/Page Set&up...");
    EXPECT_EQ(Chosen, std::vector<int>{idPrint});
}

TEST_F(MenuAccessKeysTest, ReturnChoosesTheItemTheSharedKeySelected)
{
    Play('f', "u\r");
    EXPECT_EQ(Chosen, std::vector<int>{idPageSetup});
}

} // namespace
