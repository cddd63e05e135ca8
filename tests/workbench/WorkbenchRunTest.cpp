// Whole runs of the workbench program, tamgui.exe: each test copies the program into a folder of its own (its
// configuration and log file are written beside it), writes the model there, starts the program in that folder and
// plays the user's part from outside through the program's windows, as the system would deliver the input.
#include "tests/workbench/WorkbenchRun.h"

#include "tests/framework/WindowPixels.h"
#include "tests/support/SystemInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST_F(WorkbenchRunTest, StartsOnTheModelRunsAnActionAndAsksToSaveAtExit)
{
    SKIP_WITHOUT_DISPLAY();
    Start("");
    HWND Main = AwaitWindowTitled("Workbench Test Model 1.5");
    ASSERT_NE(Main, nullptr);

    RECT Box;
    GetWindowRect(Main, &Box);
    EXPECT_GE(Box.right - Box.left, 400);
    EXPECT_GE(Box.bottom - Box.top, 300);
    EXPECT_TRUE(AwaitCondition([&] { return ShowsContent(Main); }));

    // Analysis / Estimate Emission Rates writes its report.
    ChooseMenuItem(Main, 'a', 'r');
    EXPECT_TRUE(AwaitCondition([&] { return FileExists(Folder + "Emission Rates.yam"); }));
    EXPECT_NE(ReadWhenWritten(Folder + "Emission Rates.yam").find("Every unit emits 1.5 lb/hr."), std::string::npos);

    // The report view has the focus now, and the case commands still reach the view manager: Save asks for a name.
    ChooseMenuItem(Main, 'f', 's');
    HWND SaveAs = AwaitWindowTitled("Save as");
    ASSERT_NE(SaveAs, nullptr) << Log();
    PostMessageA(SaveAs, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Log();

    // The action changed the case: File / Exit asks first, and "No" lets the program end.
    ChooseMenuItem(Main, 'f', 'x');
    HWND Question = AwaitWindowTitled("Save?");
    EXPECT_TRUE(IsWindowVisible(Main));
    AnswerNo(Question);
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_TRUE(FileExists(Folder + "TAMGUI.cfg"));
}

TEST_F(WorkbenchRunTest, StartsOnTheExampleModelAndShowsAReport)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    RECT Box;
    GetWindowRect(Main, &Box);
    EXPECT_GE(Box.right - Box.left, 400);
    EXPECT_GE(Box.bottom - Box.top, 300);
    EXPECT_TRUE(AwaitCondition([&] { return ShowsContent(Main); }));

    // Analysis / Estimate Emission Rates writes its report, which a report view shows.
    ChooseMenuItem(Main, 'a', 'r');
    EXPECT_TRUE(AwaitCondition([&] { return FileExists(Folder + "Emission Rates.yam"); })) << Log();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Log();

    // Utilities / Units Conversion Utility: Return converts the amount it starts with, meters into feet, quietly;
    // an amount that is no number, typed into its field, is refused with the error box.
    ChooseMenuItem(Main, 'u', 'u');
    HWND Units = AwaitWindowTitled("Units Conversion Utility");
    ASSERT_NE(Units, nullptr) << DescribeWindows();
    PressKey(Units, VK_RETURN);
    PostMessageA(Units, WM_CHAR, 'x', 0);
    PressKey(Units, VK_RETURN);
    // Error boxes carry the program's name before their title.
    HWND Error =
        AwaitWindow([&](HWND Window) { return WindowText(Window).find("Error converting units") != std::string::npos; });
    ASSERT_NE(Error, nullptr) << DescribeWindows();
    PressKey(Error, VK_RETURN);
    EXPECT_TRUE(AwaitCondition([&] { return not IsWindow(Error); }));
    PressKey(Units, VK_ESCAPE);
    EXPECT_TRUE(AwaitCondition([&] { return not IsWindow(Units); }));
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
}

// File / Open, a change, Save, a damaged file that fails to open, New and Save as, on a copy of the example.
TEST_F(WorkbenchRunTest, OpensChangesSavesReopensAndCreatesACase)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    const std::string Case = Folder + "Sample Case.nam";
    const std::string Original = ReadFile(Case);

    ChooseMenuItem(Main, 'f', 'o');
    HWND Dialog = AwaitWindowTitled("Open file");
    ASSERT_NE(Dialog, nullptr);
    AnswerFileDialog(Dialog, Case);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Log();

    // The change: a copy of the worksheet's scenario among the saved ones.
    RunUserSpecifiedAction(Main, "SaveWhatIfScenario");
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Log();

    // New would replace the changed case: it asks first, and Cancel keeps everything as it was (the Save below
    // writes the change where the case came from).
    ChooseMenuItem(Main, 'f', 'n');
    HWND Question = AwaitWindowTitled("Save?");
    ASSERT_NE(Question, nullptr) << DescribeWindows();
    PressKey(Question, VK_ESCAPE);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // Save writes the case back into the file it came from.
    const ULONGLONG Copied = LastWriteTime(Case);
    ChooseMenuItem(Main, 'f', 's');
    ASSERT_TRUE(AwaitCondition([&] { return LastWriteTime(Case) != Copied; })) << Log();
    const std::string Saved = ReadWhenWritten(Case);
    EXPECT_GT(CountInstances(Saved, "controldata"), CountInstances(Original, "controldata"));

    // A file that fails half-way: it has emptied the worksheet before its error, and the case is put back.
    WriteFile(Folder + "Damaged.nam", "{instance worksheetobject <:a9c0de01:00000035:00000000:00000001:>}\n"
                                      "{instance nosuchclass <:a9c0de01:00000099:00000000:00000001:>}\n");
    ChooseMenuItem(Main, 'f', 'o');
    Dialog = AwaitWindowTitled("Open file");
    ASSERT_NE(Dialog, nullptr);
    AnswerFileDialog(Dialog, Folder + "Damaged.nam");
    HWND Error = AwaitWindow([&](HWND Window) { return Window != Main and Window != Dialog; });
    ASSERT_NE(Error, nullptr);
    PressKey(Error, VK_RETURN);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Log();

    // Save still writes where the case came from, and the same case.
    ASSERT_TRUE(DeleteFileA(Case.c_str()));
    ChooseMenuItem(Main, 'f', 's');
    EXPECT_EQ(ReadWhenWritten(Case), Saved) << Log();

    // New starts an unnamed case: Save asks for a name.
    ChooseMenuItem(Main, 'f', 'n');
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Log();
    ChooseMenuItem(Main, 'f', 's');
    Dialog = AwaitWindowTitled("Save as");
    ASSERT_NE(Dialog, nullptr) << Log();
    AnswerFileDialog(Dialog, Folder + "New Case.nam");
    EXPECT_TRUE(AwaitCondition([&] { return FileExists(Folder + "New Case.nam"); })) << Log();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // A user-specified action counts as a change: Open asks before it loads another case, and "Yes" saves the
    // changed one first.
    RunUserSpecifiedAction(Main, "SetObjectNames");
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Log();
    ASSERT_TRUE(DeleteFileA((Folder + "New Case.nam").c_str()));
    ChooseMenuItem(Main, 'f', 'o');
    Dialog = AwaitWindowTitled("Open file");
    ASSERT_NE(Dialog, nullptr);
    AnswerFileDialog(Dialog, Case);
    Question = AwaitWindowTitled("Save?");
    ASSERT_NE(Question, nullptr) << DescribeWindows();
    EXPECT_FALSE(FileExists(Folder + "New Case.nam"));
    PressKey(Question, VK_RETURN);
    EXPECT_TRUE(AwaitCondition([&] { return FileExists(Folder + "New Case.nam"); })) << Log();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // The case just opened holds nothing to save: Exit asks nothing.
    ChooseMenuItem(Main, 'f', 'x');
    EXPECT_EQ(WaitForExit(), 0) << DescribeWindows() << Log();
}

// Each report of the Reports menu, in the order the library lists them, is written and shown, with a figure of the
// library's data in the unit the report names.
TEST_F(WorkbenchRunTest, RunsEveryReportOfTheReportsMenuOnTheExampleModel)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    const struct
    {
        const char* Name;
        const char* Figure;
    } Reports[] = {{"Emission Inventory", "Before control"},
                   {"Control Technology Options", "Control Technology Options"},
                   {"Chemical Library", "108-88-3"},
                   // The library's 0.0045 $/ft^3.
                   {"Cost Parameters", "4.50 $/kscf"}};
    for (int Index = 0; Index < 4; ++Index)
    {
        ChooseMenuItemAt(Main, 'r', Index);
        const std::string File = Folder + Reports[Index].Name + ".yam";
        EXPECT_TRUE(AwaitCondition([&] { return FileExists(File); })) << Reports[Index].Name << Log();
        const std::string Text = ReadWhenWritten(File);
        EXPECT_NE(Text.find(Reports[Index].Name), std::string::npos);
        EXPECT_NE(Text.find(Reports[Index].Figure), std::string::npos) << Reports[Index].Name;
        ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Reports[Index].Name << DescribeWindows() << Log();
    }

    // File / Export / Report writes the report in view, the last one, as a web page.
    EXPECT_NE(ExportReportInView(Main, "Costs.html").find("Cost Parameters"), std::string::npos);
    EXPECT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
}

// The menus a user looks into first: the about box, a help page the model writes, the wizards, the global
// declarations, a user option. The help page leaves no file among the user's cases, nor a folder of its own.
TEST_F(WorkbenchRunTest, TheHelpWizardsOptionsAndViewMenusOfTheExampleModel)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);

    // Help / About..., titled with the model's short name. As a menu's commands run one after the other, its
    // coming also tells that the command before it has ended.
    const auto ShowAbout = [&] {
        ChooseMenuItem(Main, 'h', 'a');
        HWND About = AwaitWindowTitled("About APC Adviser");
        ASSERT_NE(About, nullptr) << DescribeWindows();
        PressKey(About, VK_ESCAPE);
        ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();
    };
    ShowAbout();

    // Help / View Disclaimer of Warranty: the page, which the model writes as a report, opens in a view.
    ChooseMenuItem(Main, 'h', 'd');
    ShowAbout();
    EXPECT_FALSE(FileExists(Folder + "Disclaimer of Warranty.yam"));
    char Temp[MAX_PATH];
    GetTempPathA(MAX_PATH, Temp);
    WIN32_FIND_DATAA Found;
    HANDLE Left = FindFirstFileA(
        (std::string(Temp) + "TAMGUI help " + std::to_string(Process.dwProcessId) + "-*").c_str(), &Found);
    EXPECT_EQ(Left, INVALID_HANDLE_VALUE) << Found.cFileName;
    if (Left != INVALID_HANDLE_VALUE)
        FindClose(Left);

    // The three entries of the Wizards menu open their wizards; Escape leaves each.
    const struct
    {
        char Key;
        const char* Title;
    } Wizards[] = {{'v', "Add Pollutant Wizard"}, {'p', "Add Pollutant Wizard"}, {'a', "Control Stream Wizard"}};
    for (const auto& Wizard : Wizards)
    {
        ChooseMenuItem(Main, 'w', Wizard.Key);
        HWND Window = AwaitWindowTitled(Wizard.Title);
        ASSERT_NE(Window, nullptr) << Wizard.Key << DescribeWindows();
        PressKey(Window, VK_ESCAPE);
        ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Wizard.Key << DescribeWindows();
    }

    // View / Advanced Views / All Global Declarations shows "Globals.dat": File / Export / Report writes it.
    ChooseSubmenuItem(Main, 'v', 'a', 'g');
    EXPECT_NE(ExportReportInView(Main, "Globals.html").find("Global Declarations"), std::string::npos);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();

    // Options / User Level / Expert: the option the next run starts with.
    ChooseSubmenuItem(Main, 'o', 'u', 'e');
    ChooseMenuItem(Main, 'f', 'x');
    AnswerNo(AwaitWindowTitled("Save?"));
    EXPECT_EQ(WaitForExit(), 0) << Log();
    ConfigurationFile File(Folder + "TAMGUI.cfg");
    HVRegistryFolder Root;
    File.LoadConfiguration(&Root);
    HVRegistryFolder* Topics = Root.GetExistingSubFolder("Named Topics");
    HVRegistryFolder* Options = Topics ? Topics->GetExistingSubFolder("User Options") : nullptr;
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->GetInt32("UserLevel", 0), 2);
}

// The menus of the program's menu bar as the screen shows them, read from outside the program as a user sees them:
// the titles are the runs of text on the bar, the title of the open menu is the part of the bar that looks
// otherwise than with every menu closed, and an open menu is a menu window of the program with its items drawn.
class MenuBarOnScreen
{
public:
    // The bar lies right above the client area. Read once every menu has closed and the bar shows the titles it
    // should: the program draws a title's text in one go, so a bar drawn in part shows fewer.
    MenuBarOnScreen(HWND aMain, DWORD aProcessId, size_t ExpectedTitles) : Main(aMain), ProcessId(aProcessId)
    {
        RECT Box;
        GetWindowRect(Main, &Box);
        WindowOrigin = {Box.left, Box.top};
        POINT ClientOrigin = {0, 0};
        ClientToScreen(Main, &ClientOrigin);
        RECT Client;
        GetClientRect(Main, &Client);
        Bar = {ClientOrigin.x, ClientOrigin.y - GetSystemMetrics(SM_CYMENU), ClientOrigin.x + Client.right,
               ClientOrigin.y};
        Await([&] {
            Closed = ReadBar();
            return Menus().empty() and FindTitles().size() == ExpectedTitles;
        });
        Titles = FindTitles();
    }

    int CountTitles() const { return static_cast<int>(Titles.size()); }
    // The middle of a title's text.
    POINT TitlePoint(int Index) const
    {
        return {(Titles[Index].first + Titles[Index].second) / 2, (Bar.top + Bar.bottom) / 2};
    }
    // The far corner of the screen, off the program's window.
    POINT PointAside() const { return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}; }

    // Waits until the menu of the title shows under it with the title highlighted; "" then, else what the screen
    // showed last. Asked to, it stops early when a submenu shows beside a menu, which the keyboard opens on its way.
    std::string AwaitMenuUnder(int Index, bool UntilSubmenu = false) const
    {
        std::string Shown;
        Await([&] {
            Shown = DescribeMenuUnder(Index);
            return Shown.empty() or (UntilSubmenu and Shown == SubmenuShown);
        });
        return Shown;
    }
    // Waits until no menu shows and no title is highlighted.
    bool AwaitClosed() const
    {
        return Await([&] { return Menus().empty() and ReadBar() == Closed; });
    }
    static bool IsSubmenu(const std::string& Shown) { return Shown == SubmenuShown; }

private:
    // Wide enough for a pause of a loaded machine, short enough that one misplaced menu does not stop the run.
    static constexpr DWORD WaitLimitMilliseconds = 20000;
    // How far a menu's edge may lie from its title's: a frame or an edge of a highlight takes a pixel or two.
    static constexpr int Tolerance = 3;
    static constexpr const char* SubmenuShown = "a submenu shows too";

    static bool Await(const std::function<bool()>& Holds) { return AwaitState(WaitLimitMilliseconds, Holds); }

    // The bar's pixels, row by row.
    std::vector<uint32_t> ReadBar() const
    {
        const WindowPixels Screen(Main);
        std::vector<uint32_t> Pixels;
        for (LONG Y = Bar.top; Y < Bar.bottom; ++Y)
            for (LONG X = Bar.left; X < Bar.right; ++X)
                Pixels.push_back(Screen.At(X - WindowOrigin.x, Y - WindowOrigin.y));
        return Pixels;
    }
    int Width() const { return Bar.right - Bar.left; }

    // The runs of text on the closed bar, left and right screen columns: columns that show anything but the
    // bar's colour, the bar's first column, with no more than a letter's gap between them.
    std::vector<std::pair<LONG, LONG>> FindTitles() const
    {
        std::vector<std::pair<LONG, LONG>> Found;
        if (Closed.empty())
            return Found;
        const int Height = Bar.bottom - Bar.top;
        const uint32_t Background = Closed[Width()];
        constexpr int LetterGap = 5;
        for (int X = 0; X < Width(); ++X)
        {
            bool Text = false;
            for (int Y = 1; Y + 1 < Height and not Text; ++Y)
                Text = Closed[Y * Width() + X] != Background;
            if (not Text)
                continue;
            if (not Found.empty() and Bar.left + X - Found.back().second <= LetterGap)
                Found.back().second = Bar.left + X;
            else
                Found.push_back({Bar.left + X, Bar.left + X});
        }
        return Found;
    }
    // The menu windows of the program that show.
    std::vector<HWND> Menus() const
    {
        std::vector<HWND> Found;
        for (HWND Window : WindowsOf(ProcessId))
        {
            char Class[16] = "";
            GetClassNameA(Window, Class, sizeof Class);
            if (std::string(Class) == "#32768")
                Found.push_back(Window);
        }
        return Found;
    }

    // "" when exactly one menu shows, drawn, its left edge at the highlighted title's and its top at the bar's
    // bottom, and the highlight is round the title's text and short of its neighbours'.
    std::string DescribeMenuUnder(int Index) const
    {
        const std::vector<HWND> Open = Menus();
        if (Open.size() == 2)
            return SubmenuShown;
        if (Open.size() != 1)
            return std::to_string(Open.size()) + " menus show";
        RECT Menu;
        if (not GetWindowRect(Open.front(), &Menu))
            return "the menu went as it was looked at";
        const std::string Where = "the menu at " + std::to_string(Menu.left) + "," + std::to_string(Menu.top) +
                                  ", title " + std::to_string(Index) + " at " +
                                  std::to_string(Titles[Index].first) + "-" + std::to_string(Titles[Index].second) +
                                  " on the bar from " + std::to_string(Bar.left) + "," + std::to_string(Bar.top) +
                                  " to " + std::to_string(Bar.bottom);
        // The highlight: the columns of the bar that differ from the closed bar.
        const std::vector<uint32_t> Now = ReadBar();
        LONG Left = Bar.right, Right = Bar.left - 1;
        for (size_t At = 0; At < Now.size() and At < Closed.size(); ++At)
            if (Now[At] != Closed[At])
            {
                Left = std::min(Left, Bar.left + static_cast<LONG>(At % Width()));
                Right = std::max(Right, Bar.left + static_cast<LONG>(At % Width()));
            }
        const std::string Highlight = "; highlight " + std::to_string(Left) + "-" + std::to_string(Right);
        if (Right < Left)
            return Where + ": no title highlighted";
        const bool AroundTitle = Left <= Titles[Index].first and Right >= Titles[Index].second;
        const bool ShortOfNeighbours = (Index == 0 or Left > Titles[Index - 1].second) and
                                       (Index + 1 == CountTitles() or Right < Titles[Index + 1].first);
        if (not AroundTitle or not ShortOfNeighbours)
            return Where + Highlight + ": another part of the bar highlighted";
        if (std::abs(Menu.left - Left) > Tolerance or std::abs(Menu.top - Bar.bottom) > Tolerance)
            return Where + Highlight + ": not under the title";
        // Drawn: inside its frame mostly the menus' colour or the selected item's, with the items' text on them.
        const WindowPixels Drawn(Open.front());
        const uint32_t Face = WindowPixels::ValueOf(HVRColor::FromCOLORREF(GetSysColor(COLOR_MENU)));
        const uint32_t Selected = WindowPixels::ValueOf(HVRColor::FromCOLORREF(GetSysColor(COLOR_HIGHLIGHT)));
        constexpr int Frame = 4;
        size_t Ground = 0, Total = 0;
        for (int Y = Frame; Y < Drawn.GetHeight() - Frame; ++Y)
            for (int X = Frame; X < Drawn.GetWidth() - Frame; ++X, ++Total)
                Ground += Drawn.At(X, Y) == Face or Drawn.At(X, Y) == Selected;
        if (Ground * 2 < Total or Ground == Total)
            return Where + Highlight + ": not drawn as a menu";
        return "";
    }

    HWND Main;
    DWORD ProcessId;
    POINT WindowOrigin;
    RECT Bar;
    std::vector<uint32_t> Closed;
    std::vector<std::pair<LONG, LONG>> Titles;
};

// Every title of the bar, clicked, opens its menu under itself: each from a closed bar (a second click closes it),
// then each right after Escape has closed the menu before it, which leaves the keyboard on the bar.
TEST_F(WorkbenchRunTest, AClickOnEveryTitleOfTheMenuBarOpensItsMenuUnderItAlsoRightAfterEscape)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    const MenuBarOnScreen Bar(Main, Process.dwProcessId, 10);
    ASSERT_EQ(Bar.CountTitles(), 10);

    for (int Title = 0; Title < Bar.CountTitles(); ++Title)
    {
        ClickAt(Bar.TitlePoint(Title));
        ASSERT_EQ(Bar.AwaitMenuUnder(Title), "") << "title " << Title;
        ClickAt(Bar.TitlePoint(Title));
        ASSERT_TRUE(Bar.AwaitClosed()) << "title " << Title;
    }

    ClickAt(Bar.TitlePoint(0));
    ASSERT_EQ(Bar.AwaitMenuUnder(0), "");
    // The click follows Escape at once, as a quick hand's would; the title of the menu just closed too.
    for (int Title : {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 0})
    {
        PressKeys({VK_ESCAPE});
        ClickAt(Bar.TitlePoint(Title));
        ASSERT_EQ(Bar.AwaitMenuUnder(Title), "") << "title " << Title << " after Escape";
    }
    PressKeys({VK_ESCAPE});
    PressKeys({VK_ESCAPE});
    EXPECT_TRUE(Bar.AwaitClosed());
    EXPECT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();
}

// Alt with the first title's key opens its menu, and the arrow keys go from title to title, each menu under its
// highlighted title: Right to the last, Left back to the first.
TEST_F(WorkbenchRunTest, TheArrowKeysOpenEveryMenuOfTheMenuBarUnderItsHighlightedTitle)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    const MenuBarOnScreen Bar(Main, Process.dwProcessId, 10);
    ASSERT_EQ(Bar.CountTitles(), 10);
    // The pointer off the window, so that no menu follows it; the keys go to the program.
    SetCursorPos(Bar.PointAside().x, Bar.PointAside().y);
    SetForegroundWindow(Main);
    ASSERT_TRUE(AwaitCondition([&] { return GetForegroundWindow() == Main; }));

    PressKeys({VK_MENU, 'F'});
    ASSERT_EQ(Bar.AwaitMenuUnder(0), "");
    // A menu opened from the keyboard shows its first item selected; Right opens that item's submenu, if it has
    // one, before it goes on to the next title.
    const auto StepTo = [&](int Title, WORD Key) {
        PressKeys({Key});
        const std::string Shown = Bar.AwaitMenuUnder(Title, true);
        if (not MenuBarOnScreen::IsSubmenu(Shown))
            return Shown;
        PressKeys({Key});
        return Bar.AwaitMenuUnder(Title);
    };
    for (int Title = 1; Title < Bar.CountTitles(); ++Title)
        ASSERT_EQ(StepTo(Title, VK_RIGHT), "") << "title " << Title;
    for (int Title = Bar.CountTitles() - 2; Title >= 0; --Title)
        ASSERT_EQ(StepTo(Title, VK_LEFT), "") << "title " << Title;
    PressKeys({VK_ESCAPE});
    PressKeys({VK_ESCAPE});
    EXPECT_TRUE(Bar.AwaitClosed());
    EXPECT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();
}

// The rectangles of the program's menus that show.
std::vector<RECT> MenusShown(DWORD ProcessId)
{
    std::vector<RECT> Shown;
    for (HWND Window : WindowsOf(ProcessId))
    {
        char Class[16] = "";
        GetClassNameA(Window, Class, sizeof Class);
        RECT Box;
        if (std::string(Class) == "#32768" and GetWindowRect(Window, &Box))
            Shown.push_back(Box);
    }
    return Shown;
}

// Keys typed ahead of the program as a quick hand types them, in one burst: View / Standard View opens a view, and
// Alt+W, W and Return open the Window menu (the second title with W) under its title before the program had an idle
// moment to bring its menus up to date. The menu lists the view just opened: each view opened so makes it one item
// longer. Nothing goes wrong on the way: the log has no error.
TEST_F(WorkbenchRunTest, TheWindowMenuOpenedByKeysTypedAheadListsTheViewJustOpened)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    const MenuBarOnScreen Bar(Main, Process.dwProcessId, 10);
    constexpr int WindowTitle = 8;
    // The pointer off the window, so that no menu follows it; the keys go to the program.
    SetCursorPos(Bar.PointAside().x, Bar.PointAside().y);
    SetForegroundWindow(Main);
    ASSERT_TRUE(AwaitCondition([&] { return GetForegroundWindow() == Main; }));

    std::vector<LONG> Heights;
    for (int Views = 1; Views <= 3; ++Views)
    {
        if (Views > 1)
        {
            PressKeys({VK_MENU, 'V'});
            PressKeys({'S'});
        }
        PressKeys({VK_MENU, 'W'});
        PressKeys({'W'});
        PressKeys({VK_RETURN});
        ASSERT_EQ(Bar.AwaitMenuUnder(WindowTitle), "") << Views << " views";
        const std::vector<RECT> Shown = MenusShown(Process.dwProcessId);
        ASSERT_EQ(Shown.size(), 1u);
        Heights.push_back(Shown.front().bottom - Shown.front().top);
        PressKeys({VK_ESCAPE});
        PressKeys({VK_ESCAPE});
        ASSERT_TRUE(Bar.AwaitClosed());
    }
    EXPECT_GT(Heights[1], Heights[0]);
    EXPECT_EQ(Heights[2] - Heights[1], Heights[1] - Heights[0]);

    ChooseMenuItem(Main, 'f', 'x');
    EXPECT_EQ(WaitForExit(), 0) << DescribeWindows();
    const std::string Text = Log();
    EXPECT_EQ(Text.find("*****  ERROR"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("Uncaught exception"), std::string::npos) << Text;
}

// A user's session with the Analysis menu and a wizard on the example model: every analysis writes its report with
// no error box; the add-pollutant wizard, answered with a name and the one required property, adds the chemical to
// the library.
TEST_F(WorkbenchRunTest, RunsEveryAnalysisAndTheAddPollutantWizardToItsEndOnTheExampleModel)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);

    // Each entry of the Analysis menu: its key, the key of its submenu entry (0 for an entry of the menu itself),
    // and the report it writes.
    const struct
    {
        char Key;
        char SubmenuKey;
        const char* Report;
    } Analyses[] = {{'r', 0, "Emission Rates"},
                    {'e', 'd', "Uncontrolled Emissions"},
                    {'e', 's', "Stack Emissions"},
                    {'a', 0, "Control Technology Analysis"},
                    {'p', 'r', "Applicable Regulations"},
                    {'p', 'p', "Pollution Prevention"},
                    {'p', 's', "Suggestions"}};
    for (const auto& Analysis : Analyses)
    {
        if (Analysis.SubmenuKey)
            ChooseSubmenuItem(Main, 'a', Analysis.Key, Analysis.SubmenuKey);
        else
            ChooseMenuItem(Main, 'a', Analysis.Key);
        const std::string File = Folder + Analysis.Report + ".yam";
        EXPECT_TRUE(AwaitCondition([&] { return FileExists(File); })) << Analysis.Report << Log();
        ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Analysis.Report << DescribeWindows() << Log();
    }

    // Wizards / Add VOC Chemical: the name, Return; the molecular weight, the one property required, in the field a
    // new page focuses first, Return; the two pages of optional properties; Finish.
    ChooseMenuItem(Main, 'w', 'v');
    HWND Wizard = AwaitWindowTitled("Add Pollutant Wizard");
    ASSERT_NE(Wizard, nullptr) << DescribeWindows();
    TypeAndPressReturn(Wizard, "Wizard Solvent");
    TypeAndPressReturn(Wizard, "92.1");
    for (int Page = 0; Page < 3; ++Page)
        PressKey(Wizard, VK_RETURN);
    ASSERT_TRUE(AwaitCondition([&] { return not IsWindow(Wizard); })) << DescribeWindows();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    // The chemical library's report, third of the Reports menu, lists the new chemical.
    ChooseMenuItemAt(Main, 'r', 2);
    EXPECT_NE(ReadWhenWritten(Folder + "Chemical Library.yam").find("Wizard Solvent"), std::string::npos);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
}


// Wizards / Add Particulate Matter Pollutant, after the VOC wizard was opened and closed, so that the wizard
// remembers the rectangle of the VOC's pages, which are lower: the name, Return; the properties, answered from the
// keyboard, and Alt+N; Back and Next again; Finish. The wizard keeps one rectangle, and its buttons their place,
// from its first page to its last.
TEST_F(WorkbenchRunTest, TheAddPollutantWizardKeepsOneSizeFromItsFirstPageToItsLastForAParticulate)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    ChooseMenuItem(Main, 'w', 'v');
    HWND VOC = AwaitWindowTitled("Add Pollutant Wizard");
    ASSERT_NE(VOC, nullptr) << DescribeWindows();
    PressKey(VOC, VK_ESCAPE);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();

    ChooseMenuItem(Main, 'w', 'p');
    HWND Wizard = AwaitWindowTitled("Add Pollutant Wizard");
    ASSERT_NE(Wizard, nullptr) << DescribeWindows();
    std::vector<uint32_t> Picture = AwaitChangedPicture(Wizard, {});
    std::vector<WizardPlacement> Pages{WizardPlacement(Wizard)};
    auto NextPage = [&] {
        Picture = AwaitChangedPicture(Wizard, Picture);
        ASSERT_FALSE(Picture.empty()) << "page " << Pages.size() << " did not come";
        Pages.emplace_back(Wizard);
    };
    TypeAndPressReturn(Wizard, "Wizard Dust");
    NextPage();
    // Water soluble "No", phase "Solid", the density, then five points of the distribution, diameter and mass above
    // each, Tab after each; Alt+N goes on from the table.
    Type(Wizard, "n");
    PressKey(Wizard, VK_TAB);
    Type(Wizard, "s");
    PressKey(Wizard, VK_TAB);
    Type(Wizard, "2.6");
    PressKey(Wizard, VK_TAB);
    PressKey(Wizard, VK_TAB);
    for (const char* Value : {"0.5", "95", "1", "80", "2.5", "50", "5", "20", "10", "5"})
    {
        Type(Wizard, Value);
        PressKey(Wizard, VK_TAB);
    }
    PressAltWith(Wizard, 'n');
    NextPage();
    PressAltWith(Wizard, 'b');
    NextPage();
    PressAltWith(Wizard, 'n');
    NextPage();
    ExpectOnePlacement(Pages);
    PressKey(Wizard, VK_RETURN);
    ASSERT_TRUE(AwaitCondition([&] { return not IsWindow(Wizard); })) << DescribeWindows();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
}

// Wizards / Apply Air Pollution Control Technologies Wizard from its first page to its last, as the keyboard test
// below goes through it: the wizard keeps one rectangle, and its buttons their place.
TEST_F(WorkbenchRunTest, TheControlTechnologyWizardKeepsOneSizeFromItsFirstPageToItsLast)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    ChooseMenuItem(Main, 'w', 'a');
    HWND Wizard = AwaitWindowTitled("Control Stream Wizard");
    ASSERT_NE(Wizard, nullptr) << DescribeWindows();
    std::vector<uint32_t> Picture = AwaitChangedPicture(Wizard, {});
    std::vector<WizardPlacement> Pages{WizardPlacement(Wizard)};
    auto NextPage = [&] {
        Picture = AwaitChangedPicture(Wizard, Picture);
        ASSERT_FALSE(Picture.empty()) << "page " << Pages.size() << " did not come";
        Pages.emplace_back(Wizard);
    };
    // The warning, the case study, the stream, the concentration method.
    for (int Page = 0; Page < 4; ++Page)
    {
        PressKey(Wizard, VK_RETURN);
        NextPage();
    }
    // The pollutants: a row, its chemical and its concentration; then the costs.
    PressKey(Wizard, VK_TAB);
    PressKey(Wizard, VK_RETURN);
    Type(Wizard, "t");
    PressKey(Wizard, VK_TAB);
    Type(Wizard, "0.25");
    // The row on the page.
    Picture = AwaitChangedPicture(Wizard, Picture);
    PressAltWith(Wizard, 'n');
    NextPage();
    PressAltWith(Wizard, 'n');
    NextPage();
    ASSERT_EQ(Pages.size(), 7u);
    ExpectOnePlacement(Pages);
    PressKey(Wizard, VK_ESCAPE);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
}

// Utilities / Sort Objects on the example's list of emission units offers every orderable slot of an emission unit
// in the user's display order, the model's hidden ones and those above the user level too, so a novice and an expert
// are offered the same nine. The dialog's only button is OK, its default: Escape closes it, Return sorts.
TEST_F(WorkbenchRunTest, TheSortDialogOffersEveryOrderableSlotAtEveryUserLevel)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    // The tree opens on the plant: Right opens it, Right goes to its first list, the emission units.
    PressKey(Main, VK_RIGHT);
    PressKey(Main, VK_RIGHT);
    // The dialog with its list painted whole after a key: changed, the same on two looks, and one slot drawn selected
    // (a list that has cleared the slot it left and not yet drawn the next, or the other way round, is on its way).
    const auto AwaitNextSlotShown = [](HWND Dialog, const std::vector<uint32_t>& Before) {
        return AwaitChangedPicture(Dialog, Before,
                                   [](const WindowPixels& Screen) { return SelectedRows(Screen, 0, 0).size() == 1; });
    };
    // The dialog's list starts on its first slot: End goes to the last, then Up one slot at a time until the dialog
    // looks as it did at first.
    auto OpenAndCountSlots = [&](HWND& Dialog) {
        ChooseMenuItem(Main, 'u', 's');
        Dialog = AwaitWindowTitled("Select the slot to sort objects by");
        if (Dialog == nullptr)
            return 0;
        const std::vector<uint32_t> First = AwaitNextSlotShown(Dialog, {});
        PressKey(Dialog, VK_END);
        std::vector<uint32_t> Now = AwaitNextSlotShown(Dialog, First);
        int Slots = 1;
        while (not Now.empty() and CountDifferences(Now, First) > SmallChange and Slots < 30)
        {
            PressKey(Dialog, VK_UP);
            Now = AwaitNextSlotShown(Dialog, Now);
            ++Slots;
        }
        return Slots;
    };
    HWND Dialog = nullptr;
    EXPECT_EQ(OpenAndCountSlots(Dialog), 9) << DescribeWindows();
    ASSERT_NE(Dialog, nullptr);
    PressKey(Dialog, VK_ESCAPE);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();

    // Options / User Level / Expert.
    ChooseSubmenuItem(Main, 'o', 'u', 'e');
    EXPECT_EQ(OpenAndCountSlots(Dialog), 9) << DescribeWindows();
    ASSERT_NE(Dialog, nullptr);
    PressKey(Dialog, VK_RETURN);
    ASSERT_TRUE(AwaitCondition([&] { return not IsWindow(Dialog); })) << DescribeWindows();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
}

// Wizards / Apply Air Pollution Control Technologies Wizard, from the keyboard alone, and the analysis its Finish
// runs: Return on the pages before the pollutants', where Tab and Return on "Add a Pollutant to Stream" add a row,
// "t" picks the first chemical beginning with T, Tab goes on to its concentration, typed in, and Alt+N moves on from
// the grid's cell. The report names the case study by its title, and its pollutant.
TEST_F(WorkbenchRunTest, TheControlTechnologyWizardRunsToItsEndFromTheKeyboardAndTheAnalysisReportsItsCaseStudy)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    const std::string Report = Folder + "Control Technology Analysis.yam";
    ASSERT_FALSE(FileExists(Report));

    ChooseMenuItem(Main, 'w', 'a');
    HWND Wizard = AwaitWindowTitled("Control Stream Wizard");
    ASSERT_NE(Wizard, nullptr) << DescribeWindows();
    // The warning; the case study, whose title field a new page focuses first; the stream; the concentration
    // method.
    PressKey(Wizard, VK_RETURN);
    TypeAndPressReturn(Wizard, "Keyboard Study");
    PressKey(Wizard, VK_RETURN);
    PressKey(Wizard, VK_RETURN);
    // The pollutants: the empty grid leaves Tab to the dialog.
    PressKey(Wizard, VK_TAB);
    PressKey(Wizard, VK_RETURN);
    Type(Wizard, "t");
    PressKey(Wizard, VK_TAB);
    Type(Wizard, "0.25");
    // A button's mnemonic clicks it at the program's next idle step, so keys sent after it may come first: each
    // Alt+N gives one Next, on whichever page, and Alt+F means something only on the last page, which it finishes:
    // it is sent until the wizard has gone.
    PressAltWith(Wizard, 'n');
    PressAltWith(Wizard, 'n');
    const bool Finished = AwaitCondition([&] {
        if (IsWindow(Wizard))
            PressAltWith(Wizard, 'f');
        return not IsWindow(Wizard);
    });
    ASSERT_TRUE(Finished) << DescribeWindows() << Log();

    const std::string Text = ReadWhenWritten(Report);
    EXPECT_NE(Text.find("Keyboard Study"), std::string::npos) << Text;
    EXPECT_NE(Text.find("Toluene"), std::string::npos) << Text;
    EXPECT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
}

// File / Export / Object of the object focused in the object tree, and File / Import / Object of that file into an
// object list of the case: the list holds a new object of the class with the exported object's values, as the case
// saved afterwards shows.
TEST_F(WorkbenchRunTest, AnObjectExportedFromTheTreeImportsIntoAListOfTheCase)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);

    // The tree opens on the plant: Right opens it, Right goes to its first list, the emission units, Right opens
    // that, Right goes to its first unit, "Coating line 1".
    for (int Step = 0; Step < 4; ++Step)
        PressKey(Main, VK_RIGHT);
    ChooseSubmenuItem(Main, 'f', 'e', 'o');
    HWND Dialog = AwaitWindowTitled("Enter the Name of the File to Export the Object To");
    ASSERT_NE(Dialog, nullptr) << DescribeWindows();
    const std::string Exported = Folder + "Coating line.zam";
    AnswerFileDialog(Dialog, Exported);
    const std::string Data = ReadWhenWritten(Exported);
    EXPECT_NE(Data.find("TAMGUI Object Export File"), std::string::npos);
    EXPECT_NE(Data.find("emissionunit"), std::string::npos);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // Left goes back to the list of emission units, which takes the imported unit.
    PressKey(Main, VK_LEFT);
    ChooseSubmenuItem(Main, 'f', 'i', 'o');
    Dialog = AwaitWindowTitled("Enter the Name of the File to Import Object From");
    ASSERT_NE(Dialog, nullptr) << DescribeWindows();
    AnswerFileDialog(Dialog, Exported);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    ChooseMenuItem(Main, 'f', 'a');
    Dialog = AwaitWindowTitled("Save as");
    ASSERT_NE(Dialog, nullptr) << DescribeWindows();
    AnswerFileDialog(Dialog, Folder + "Imported.nam");
    const std::string Saved = ReadWhenWritten(Folder + "Imported.nam");
    const std::string Library = ReadFile(Folder + "Library.nam");
    EXPECT_EQ(CountInstances(Saved, "emissionunit"), CountInstances(Library, "emissionunit") + 1) << Saved;
    EXPECT_EQ(CountOccurrences(Saved, "{member Name {Coating line 1}}"),
              CountOccurrences(Library, "{member Name {Coating line 1}}") + 1);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
}

// its whole name.
TEST_F(WorkbenchRunTest, AClassDraggedFromTheClassBrowserOntoTheTreeBecomesAnObjectAndStaysShownInTheBrowser)
{
    SKIP_WITHOUT_DISPLAY();
    {
        HVRegistryFolder Root;
        Root.GetOrCreateSubFolder("HVFStandardWorkspaceConfiguration")->SetBool("InitialMaximizeState", false);
        ConfigurationFile(Folder + "TAMGUI.cfg").SaveConfiguration(&Root);
    }
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    // What the lists show selected once the keys sent have all been taken: the same on two looks in a row.
    std::vector<RECT> Rows;
    const auto AwaitSelectedRows = [&](size_t Count) {
        std::vector<RECT> Previous;
        return AwaitCondition([&] {
            Previous = Rows;
            Rows = SelectedRows(Main);
            return Rows.size() == Count and std::equal(Rows.begin(), Rows.end(), Previous.begin(), Previous.end(),
                                                       [](const RECT& A, const RECT& B) { return EqualRect(&A, &B); });
        });
    };
    // Keys that choose the row below the top one opened: the top row, open it (or go to its first child when it is
    // open), the top row again, and down.
    const auto ChooseBelowTheTop = [&](int Down) {
        for (WPARAM Key : {VK_HOME, VK_RIGHT, VK_HOME})
            PressKey(Main, Key);
        for (int Step = 0; Step < Down; ++Step)
            PressKey(Main, VK_DOWN);
        return AwaitSelectedRows(1);
    };
    // The plant opened, its first list chosen.
    ASSERT_TRUE(ChooseBelowTheTop(1)) << Rows.size();
    // View / Advanced Views / Types of Objects, over the standard view; the top class opened and, twelfth below it,
    // the emission unit.
    ChooseSubmenuItem(Main, 'v', 'a', 't');
    ASSERT_TRUE(AwaitSelectedRows(0)) << Rows.size() << DescribeWindows();
    ASSERT_TRUE(ChooseBelowTheTop(12)) << Rows.size();
    const RECT ClassRow = Rows.front();

    // The browser's title bar lies above its tree, below the white top edge of its frame, which the program drew
    // before the rows below it: dragged by it half the window's width to the right, the browser leaves the standard
    // view's tree free.
    RECT Area;
    GetClientRect(Main, &Area);
    {
        const WindowPixels Screen(Main);
        RECT Window;
        GetWindowRect(Main, &Window);
        POINT Client{0, 0};
        ClientToScreen(Main, &Client);
        const int X = ClassRow.right - 10;
        int Y = ClassRow.top - 1;
        while (Y > 0 and Screen.At(X + Client.x - Window.left, Y + Client.y - Window.top) != 0xFFFFFF)
            --Y;
        ASSERT_GT(Y, 0);
        ASSERT_TRUE(DragWithTheMouse(Main, POINT{X, Y + 8}, POINT{X + Area.right / 2, Y + 8}));
    }
    ASSERT_TRUE(AwaitSelectedRows(2)) << Rows.size();
    std::sort(Rows.begin(), Rows.end(), [](const RECT& A, const RECT& B) { return A.left < B.left; });
    const RECT ListRow = Rows[0];
    const RECT MovedClassRow = Rows[1];
    ASSERT_LT(ListRow.right, MovedClassRow.left);
    // What the browser shows below its chosen class (whose row carries the focus frame only while the tree has the
    // keys): the rest of its tree and the class's source. A click on the class shows it at once, where a key shows it
    // only after a pause; the click is sent, so it has been taken when the call returns, and the screen shows it once
    // two looks agree.
    const RECT Browser{MovedClassRow.left - 30, MovedClassRow.bottom + 2, Area.right, Area.bottom};
    const POINT OnClass = MiddleOf(MovedClassRow);
    POINT OnScreen = OnClass;
    ClientToScreen(Main, &OnScreen);
    SetCursorPos(OnScreen.x, OnScreen.y);
    SendMessageA(Main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(OnClass.x, OnClass.y));
    SendMessageA(Main, WM_LBUTTONUP, 0, MAKELPARAM(OnClass.x, OnClass.y));
    std::vector<uint32_t> Shown;
    ASSERT_TRUE(AwaitCondition([&] {
        const std::vector<uint32_t> Previous = Shown;
        Shown = PixelsOf(Main, Browser);
        return Shown == Previous;
    }));

    ASSERT_TRUE(DragWithTheMouse(Main, MiddleOf(MovedClassRow), MiddleOf(ListRow)));
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // Analysis / Estimate Emission Rates. The views are rebuilt after the drop and after the analysis, by the time
    // its error box has gone.
    ChooseMenuItem(Main, 'a', 'r');
    HWND Error = AwaitWindow([&](HWND Window) {
        return WindowText(Window).find("Attempt to access an undefined value") != std::string::npos;
    });
    ASSERT_NE(Error, nullptr) << DescribeWindows() << Log();
    PressKey(Error, VK_RETURN);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    EXPECT_TRUE(AwaitCondition([&] { return PixelsOf(Main, Browser) == Shown; }));

    ChooseMenuItem(Main, 'f', 'a');
    HWND Dialog = AwaitWindowTitled("Save as");
    ASSERT_NE(Dialog, nullptr) << DescribeWindows();
    AnswerFileDialog(Dialog, Folder + "Dropped.nam");
    const std::string Saved = ReadWhenWritten(Folder + "Dropped.nam");
    EXPECT_EQ(CountInstances(Saved, "emissionunit"),
              CountInstances(ReadFile(Folder + "Library.nam"), "emissionunit") + 1);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // The error box's text is in the log, whole once the program has ended.
    ChooseMenuItem(Main, 'f', 'x');
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_NE(Log().find("This error occurred while attempting to evaluate the slot \"Source category\" (Category) of "
                         "the object \"Emission\xA0unit\xA0" "4\"."),
              std::string::npos)
        << Log();
}

// Analysis / Estimate Emission Rates shows its report; a click on the first unit's section in the report's contents
// shows that section alone, and File / Export / Report proposes the section's title as the file's name and writes
// that section.
TEST_F(WorkbenchRunTest, TheExportOfAReportSectionProposesTheSectionsTitle)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    ChooseMenuItem(Main, 'a', 'r');
    ASSERT_TRUE(AwaitCondition([&] { return FileExists(Folder + "Emission Rates.yam"); })) << Log();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // The contents start on the whole report; the first section lies on the row below.
    std::vector<RECT> Rows;
    ASSERT_TRUE(AwaitCondition([&] { return (Rows = SelectedRows(Main)).size() == 1; })) << Rows.size();
    const RECT Whole = Rows.front();
    const POINT Section{(Whole.left + Whole.right) / 2, Whole.bottom + (Whole.bottom - Whole.top) / 2};
    PointTo(Main, Section, WM_LBUTTONDOWN, MK_LBUTTON);
    PointTo(Main, Section, WM_LBUTTONUP, 0);
    ASSERT_TRUE(AwaitCondition([&] {
        Rows = SelectedRows(Main);
        return Rows.size() == 1 and Rows.front().top >= Whole.bottom;
    }));

    ASSERT_NE(OpenMenu(Main, 'f'), nullptr);
    PostMessageA(Main, WM_CHAR, 'e', 0);
    PostMessageA(Main, WM_CHAR, 'r', 0);
    HWND Dialog = AwaitWindowTitled("Export report");
    ASSERT_NE(Dialog, nullptr) << DescribeWindows();
    // The dialog fills its name field once it shows; a field of another program tells its text when asked.
    const auto Proposed = [&] {
        char Text[256] = "";
        SendMessageA(FileNameField(Dialog), WM_GETTEXT, sizeof Text, reinterpret_cast<LPARAM>(Text));
        return std::string(Text);
    };
    EXPECT_TRUE(AwaitCondition([&] { return Proposed() == "Coating line 1"; })) << Proposed();
    AnswerFileDialog(Dialog, Folder + "Section.html");
    const std::string Page = ReadWhenWritten(Folder + "Section.html");
    EXPECT_NE(Page.find("Coating line 1"), std::string::npos);
    EXPECT_EQ(Page.find("Vapor degreaser"), std::string::npos);
    EXPECT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
}

// A user's session with the utilities, the class browser and the files of the example model: a conversion of
// units, the object types' browser, Save as and the reopening of the saved case.
TEST_F(WorkbenchRunTest, ConvertsUnitsBrowsesClassesSavesAsAndReopensTheSavedCaseOnTheExampleModel)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);

    // Utilities / Units Conversion Utility: 2 meters converted without an error box. (Its result is drawn by the
    // program; the dialog's own tests read it.)
    ChooseMenuItem(Main, 'u', 'u');
    HWND Units = AwaitWindowTitled("Units Conversion Utility");
    ASSERT_NE(Units, nullptr) << DescribeWindows();
    TypeAndPressReturn(Units, "2");
    PressKey(Units, VK_ESCAPE);
    EXPECT_TRUE(AwaitCondition([&] { return not IsWindow(Units); }));
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // View / Advanced Views / Types of Objects, and the first type of its tree.
    ChooseSubmenuItem(Main, 'v', 'a', 't');
    PressKey(Main, VK_DOWN);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // The change: a copy of the worksheet's scenario among the saved ones. File / Save as writes the case.
    RunUserSpecifiedAction(Main, "SaveWhatIfScenario");
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Log();
    ChooseMenuItem(Main, 'f', 'a');
    HWND Dialog = AwaitWindowTitled("Save as");
    ASSERT_NE(Dialog, nullptr) << DescribeWindows();
    AnswerFileDialog(Dialog, Folder + "Saved Case.nam");
    const std::string Saved = ReadWhenWritten(Folder + "Saved Case.nam");
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // File / New, then File / Open of the saved case (the library New loaded counts as a change: "No" to the
    // question); Save as of what it opened writes the same case.
    ChooseMenuItem(Main, 'f', 'n');
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    ChooseMenuItem(Main, 'f', 'o');
    Dialog = AwaitWindowTitled("Open file");
    ASSERT_NE(Dialog, nullptr) << DescribeWindows();
    AnswerFileDialog(Dialog, Folder + "Saved Case.nam");
    AnswerNo(AwaitWindowTitled("Save?"));
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    ChooseMenuItem(Main, 'f', 'a');
    Dialog = AwaitWindowTitled("Save as");
    ASSERT_NE(Dialog, nullptr) << DescribeWindows();
    AnswerFileDialog(Dialog, Folder + "Reopened Case.nam");
    EXPECT_EQ(ReadWhenWritten(Folder + "Reopened Case.nam"), Saved);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
}

// The small model cannot take a data file's case study: the import fails, and the analysis, which would fail as
// well, does not run on a case the file did not make.
TEST_F(WorkbenchRunTest, ABatchRunWhoseImportFailsRunsNoAnalysisAndEndsWithExitCodeOneAndTheErrorInTheLog)
{
    SKIP_WITHOUT_DISPLAY();
    WriteFile(Folder + "Model.tam", ModelSource(true));
    WriteFile(Folder + "Data.dat", "");
    Start("-controlstream Data.dat");
    EXPECT_EQ(WaitForExit(), 1);
    const std::string Text = Log();
    EXPECT_NE(Text.find("Batch run: the import failed; the analysis does not run"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("Divide by Zero"), std::string::npos) << Text;
    EXPECT_NE(Text.find("Batch run: failed"), std::string::npos) << Text;
    EXPECT_FALSE(FileExists(Folder + "Control Technology Analysis.yam"));
    // A batch run ends before the shut-down stages: the configuration is not written.
    EXPECT_FALSE(FileExists(Folder + "TAMGUI.cfg"));
}

// The 8-bit command line would carry "Ωdata.dat" as "Odata.dat", another file, which lies beside it. The batch run
// refuses the name before it reads a file: the log names it, and the exit code is 1.
TEST_F(WorkbenchRunTest, ABatchRunRefusesADataFileNameOutsideTheCodePageInTheLogWithExitCodeOne)
{
    SKIP_WITHOUT_DISPLAY();
    WriteFile(Folder + "Odata.dat", "");
    Start(std::wstring(L"-controlstream \u03A9data.dat"));
    EXPECT_EQ(WaitForExit(), 1);
    const std::string Text = Log();
    EXPECT_NE(Text.find("The name '<U+03A9>data.dat' holds characters"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("Batch run: importing"), std::string::npos) << Text;
    EXPECT_FALSE(FileExists(Folder + "Control Technology Analysis.yam"));
}

TEST_F(WorkbenchRunTest, AModelThatDoesNotCompileEndsWithTheFatalErrorAndExitCodeOne)
{
    SKIP_WITHOUT_DISPLAY();
    WriteFile(Folder + "Model.tam", "action InitializeGUI;\n    writeln (;\nend action InitializeGUI;\n");
    // Unattended, so that the fatal-error box does not wait: the batch flag makes the run unattended.
    Start("-controlstream Data.dat");
    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_NE(Log().find("Model.tam"), std::string::npos) << Log();
}

TEST_F(WorkbenchRunTest, AReportNamedOnTheCommandLineThatCannotBeReadEndsTheRunWithTheFatalErrorBox)
{
    SKIP_WITHOUT_DISPLAY();
    Start("Missing.yam");
    HWND Fatal = AwaitWindowTitled("Fatal Error");
    ASSERT_NE(Fatal, nullptr) << DescribeWindows() << Log();
    PostMessageA(Fatal, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_NE(Log().find("Missing.yam"), std::string::npos) << Log();
    // The shut-down stages do not run: the configuration is not written.
    EXPECT_FALSE(FileExists(Folder + "TAMGUI.cfg"));
}

// The model declares the class of the Reports menu's reports but no library to list them: the code fragment that
// asks for the list fails at start-up, and its error shows in a box; the workbench goes on.
TEST_F(WorkbenchRunTest, ACodeFragmentThatFailsShowsItsErrorInABox)
{
    SKIP_WITHOUT_DISPLAY();
    WriteFile(Folder + "Model.tam", ModelSource(false) +
                                        "-----\nclass ReportObject;\n    slot Name: string;\nend class ReportObject;\n"
                                        "-----\nslot ReportObject.Name: string;\n    return 'A report';\n"
                                        "end slot ReportObject.Name;\n");
    Start("");
    HWND Error = AwaitWindow([&](HWND Window) {
        return WindowText(Window).find("Error while executing internal code fragment") != std::string::npos;
    });
    ASSERT_NE(Error, nullptr) << DescribeWindows() << Log();
    PressKey(Error, VK_RETURN);
    HWND Main = AwaitWindowTitled("Workbench Test Model 1.5");
    ASSERT_NE(Main, nullptr) << DescribeWindows();
    EXPECT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();
    ChooseMenuItem(Main, 'f', 'x');
    EXPECT_EQ(WaitForExit(), 0) << DescribeWindows();
    EXPECT_NE(Log().find("The code fragment was..."), std::string::npos) << Log();
}

} // namespace
