#include "lib/framework/HVF_MainMenu.h"

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_Help.h"

#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_Window.h"

#include "tests/core/FailedAssertion.h"
#include "tests/framework/MenuTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>

namespace {

class MainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Plugin.PerformStage(1);
        Menu = HVF_PLUGIN_AppMainMenu::GetInstance();
        ASSERT_NE(Menu, nullptr);
    }
    void TearDown() override
    {
        Plugin.PerformStage(12);
        EXPECT_EQ(HVF_PLUGIN_AppMainMenu::GetInstance(), nullptr);
        if (Bar)
            DestroyMenu(Bar);
    }

    // The native menu bar of the tree as it is now.
    std::string DescribeBar()
    {
        if (Bar)
            DestroyMenu(Bar);
        Bar = Menu->CreateNativeMenu();
        return DescribeMenu(Bar);
    }

    static std::unique_ptr<HVFMenuElement> Submenu(const char* Caption)
    {
        auto Element = std::make_unique<HVFSubmenuParentMenuElement>(Caption);
        Element->AppendElement(std::make_unique<HVFStandardTextMenuElement>("Item", Functor0()));
        return Element;
    }

    // Registered for the test's time, so that no default metrics object comes to stay.
    HVFApplicationMetrics Metrics;
    HVF_PLUGIN_AppMainMenuPlugin Plugin;
    HVF_PLUGIN_AppMainMenu* Menu = nullptr;
    HMENU Bar = nullptr;
};

TEST_F(MainMenuTest, WithoutAdditionsTheMenuBarHoldsTheStandardCommands)
{
    ASSERT_TRUE(HVF_Help_IsHelpAvailable());
    EXPECT_EQ(DescribeBar(), "&File > | &Edit > | &Help >");
    EXPECT_EQ(DescribeMenu(FindPopup(Bar, "&File")), "Page Set&up... | Print Pre&view... | &Print... | --- | E&xit");
    EXPECT_EQ(DescribeMenu(FindPopup(Bar, "&Edit")),
              "Cu&t\tCtrl+X | &Copy\tCtrl+C | &Paste\tCtrl+V | &Select All\tCtrl+A | --- | &Delete");
    EXPECT_EQ(DescribeMenu(FindPopup(Bar, "&Help")),
              "&Relevant Topics\tF1 | &Contents\tCtrl+F1 | &What's This?\tShift+F1");
}

TEST_F(MainMenuTest, ModulesAddToSectionsAndTheBarKeepsTheSectionOrder)
{
    Menu->InsertElement(Submenu("&Second"), msMenuBarSecond, HVFMenuElement::apLastChild);
    Menu->InsertElement(Submenu("&First"), msMenuBarFirst, HVFMenuElement::apLastChild);
    EXPECT_EQ(DescribeBar(), "&File > | &Edit > | &First > | &Second > | &Help >");

    // "&Options" shows once something is in it; the last section and the bar hook come after it.
    Menu->InsertElement(std::make_unique<HVFStandardTextMenuElement>("&Units...", Functor0()), msOptionsMenu,
                        HVFMenuElement::apLastChild);
    Menu->InsertElement(Submenu("&Window"), msMenuBarLast, HVFMenuElement::apLastChild);
    HVFAddToMenuBarHook(Submenu("&Debug"));
    EXPECT_EQ(DescribeBar(), "&File > | &Edit > | &First > | &Second > | &Options > | &Window > | &Help > | &Debug >");

    // A group of its own in the File menu is set off by separators.
    auto Recent = std::make_unique<HVFGroupMenuElement>();
    Recent->AppendElement(std::make_unique<HVFStandardTextMenuElement>("&1 Case.nam", Functor0()));
    Menu->InsertElement(std::move(Recent), msFileExit, HVFMenuElement::apBefore);
    Menu->InsertElement(std::make_unique<HVFStandardTextMenuElement>("&Open...", Functor0()), msFileFirst,
                        HVFMenuElement::apFirstChild);
    DescribeBar();
    EXPECT_EQ(DescribeMenu(FindPopup(Bar, "&File")),
              "&Open... | --- | Page Set&up... | Print Pre&view... | &Print... | --- | &1 Case.nam | --- | E&xit");
}

TEST_F(MainMenuTest, AMissingSectionOrASecondMainMenuFailsAnAssertion)
{
    EXPECT_EQ(FailedAssertion([&] { Menu->InsertElement(Submenu("&Late"), msNumMenuSections, 1); }),
              "MenuSection < msNumMenuSections");
    HVF_PLUGIN_AppMainMenuPlugin Second;
    EXPECT_EQ(FailedAssertion([&] { Second.PerformStage(1); }), "HVF_PLUGIN_AppMainMenuInstance == NULL");
    EXPECT_EQ(HVF_PLUGIN_AppMainMenu::GetInstance(), Menu);
}

class TestApplication : public HVFApplication
{
};

// Every title of the window's menu bar has its place on the bar, each right of the one before: a click finds a title
// only there, and its menu opens under that place.
bool TitlesArePlaced(HWND Window)
{
    const HMENU Bar = GetMenu(Window);
    LONG Right = LONG_MIN;
    for (int Position = 0; Position < GetMenuItemCount(Bar); ++Position)
    {
        RECT Title{};
        if (not GetMenuItemRect(Window, Bar, static_cast<UINT>(Position), &Title) or IsRectEmpty(&Title) or
            Title.left < Right)
            return false;
        Right = Title.right;
    }
    return true;
}

// The application's main window with the menu attached and installed, as stages 3 and 4 leave them.
class MainMenuWindowTest : public MainMenuTest
{
protected:
    HWND OpenWindowWithMenu()
    {
        HVFRefreshMetrics();
        HVFInitializeActionQueue();
        Application.CreateMainWindow();
        Application.OpenMainWindow();
        Plugin.PerformStage(3);
        Plugin.PerformStage(4);
        return Application.GetMainWindow()->GetWindowHandle();
    }

    void RunIdleSteps()
    {
        HVFBeginActionQueueCycle();
        while (Application.PerformIdleStep())
        {
        }
    }

    TestApplication Application;
};

TEST_F(MainMenuWindowTest, TheNativeMenuFollowsTheTreeAtTheNextIdleStep)
{
    SKIP_WITHOUT_DISPLAY();
    const HWND Window = OpenWindowWithMenu();
    EXPECT_EQ(DescribeMenu(GetMenu(Window)), "&File > | &Edit > | &Help >");

    // Opening the File popup asks the main window's tree: Exit and Page Setup are answered there.
    const HMENU File = FindPopup(GetMenu(Window), "&File");
    SendMessageA(Window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(File), MAKELPARAM(0, FALSE));
    EXPECT_EQ(DescribeMenu(File), "Page Set&up... | Print Pre&view... [grey] | &Print... [grey] | --- | E&xit");

    Menu->InsertElement(Submenu("&Tools"), msMenuBarFirst, HVFMenuElement::apLastChild);
    EXPECT_EQ(DescribeMenu(GetMenu(Window)), "&File > | &Edit > | &Help >");
    RunIdleSteps();
    EXPECT_EQ(DescribeMenu(GetMenu(Window)), "&File > | &Edit > | &Tools > | &Help >");

    // Once the window is gone the refresh finds nothing to do.
    Application.GetMainWindow()->Destroy();
    EXPECT_EQ(Application.GetMainWindow(), nullptr);
    Menu->InsertElement(Submenu("&More"), msMenuBarFirst, HVFMenuElement::apLastChild);
    RunIdleSteps();
    MSG Quit;
    EXPECT_TRUE(PeekMessageA(&Quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    HVFFreeActionQueue();
}

TEST_F(MainMenuWindowTest, AChangeWithinMenusRebuildsTheirPopupsAndOneOfTheBarANewBar)
{
    SKIP_WITHOUT_DISPLAY();
    const HWND Window = OpenWindowWithMenu();

    // Items added to two menus of the bar: the bar stays, and both popups show the items and answer as before.
    const HMENU Bar = GetMenu(Window);
    const HMENU OldEdit = FindPopup(Bar, "&Edit");
    Menu->InsertElement(std::make_unique<HVFStandardTextMenuElement>("&Open...", Functor0()), msFileFirst,
                        HVFMenuElement::apFirstChild);
    Menu->InsertElement(std::make_unique<HVFStandardTextMenuElement>("&Find...", Functor0()), msEditFirst,
                        HVFMenuElement::apFirstChild);
    RunIdleSteps();
    EXPECT_EQ(GetMenu(Window), Bar);
    EXPECT_FALSE(IsMenu(OldEdit));
    EXPECT_EQ(DescribeMenu(Bar), "&File > | &Edit > | &Help >");
    EXPECT_TRUE(TitlesArePlaced(Window));
    const HMENU File = FindPopup(Bar, "&File");
    SendMessageA(Window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(File), MAKELPARAM(0, FALSE));
    EXPECT_EQ(DescribeMenu(File),
              "&Open... | --- | Page Set&up... | Print Pre&view... [grey] | &Print... [grey] | --- | E&xit");
    EXPECT_EQ(DescribeMenu(FindPopup(Bar, "&Edit")),
              "&Find... | --- | Cu&t\tCtrl+X | &Copy\tCtrl+C | &Paste\tCtrl+V | &Select All\tCtrl+A | --- | &Delete");

    // A menu that held nothing gains a place on the bar, and one emptied loses it: both take a new bar.
    Menu->InsertElement(std::make_unique<HVFStandardTextMenuElement>("&Units...", Functor0()), msOptionsMenu,
                        HVFMenuElement::apLastChild);
    RunIdleSteps();
    EXPECT_EQ(DescribeMenu(GetMenu(Window)), "&File > | &Edit > | &Options > | &Help >");
    while (HVFMenuElement* Child = Menu->GetSection(msHelpTopics)->GetFirstChild())
        delete Child;
    RunIdleSteps();
    EXPECT_EQ(DescribeMenu(GetMenu(Window)), "&File > | &Edit > | &Options >");

    Application.GetMainWindow()->Destroy();
    MSG Quit;
    PeekMessageA(&Quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    HVFFreeActionQueue();
}

// The system opens a menu of the bar before the idle refresh came (keys typed ahead): at WM_INITMENU the bar takes
// what the tree holds now and keeps its handle, which the system's menu loop holds already.
TEST_F(MainMenuWindowTest, ABarOpenedBeforeTheIdleRefreshShowsTheTreeAsItIsNow)
{
    SKIP_WITHOUT_DISPLAY();
    const HWND Window = OpenWindowWithMenu();
    const HMENU Bar = GetMenu(Window);

    // Within a menu: its popup is built anew.
    Menu->InsertElement(std::make_unique<HVFStandardTextMenuElement>("&Open...", Functor0()), msFileFirst,
                        HVFMenuElement::apFirstChild);
    SendMessageA(Window, WM_INITMENU, reinterpret_cast<WPARAM>(Bar), 0);
    EXPECT_EQ(GetMenu(Window), Bar);
    const HMENU File = FindPopup(Bar, "&File");
    SendMessageA(Window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(File), MAKELPARAM(0, FALSE));
    EXPECT_EQ(DescribeMenu(File),
              "&Open... | --- | Page Set&up... | Print Pre&view... [grey] | &Print... [grey] | --- | E&xit");

    // A new menu on the bar: the same bar takes it.
    Menu->InsertElement(Submenu("&Tools"), msMenuBarFirst, HVFMenuElement::apLastChild);
    SendMessageA(Window, WM_INITMENU, reinterpret_cast<WPARAM>(Bar), 0);
    EXPECT_EQ(GetMenu(Window), Bar);
    EXPECT_EQ(DescribeMenu(Bar), "&File > | &Edit > | &Tools > | &Help >");
    EXPECT_EQ(DescribeMenu(FindPopup(Bar, "&Tools")), "Item");
    EXPECT_TRUE(TitlesArePlaced(Window));

    // Another menu's bar is left alone.
    const HMENU Foreign = CreateMenu();
    AppendMenuA(Foreign, MF_STRING, 1, "Foreign");
    Menu->InsertElement(Submenu("&More"), msMenuBarFirst, HVFMenuElement::apLastChild);
    SendMessageA(Window, WM_INITMENU, reinterpret_cast<WPARAM>(Foreign), 0);
    EXPECT_EQ(DescribeMenu(Foreign), "Foreign");
    EXPECT_EQ(DescribeMenu(Bar), "&File > | &Edit > | &Tools > | &Help >");
    DestroyMenu(Foreign);

    Application.GetMainWindow()->Destroy();
    MSG Quit;
    PeekMessageA(&Quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    HVFFreeActionQueue();
}

} // namespace
