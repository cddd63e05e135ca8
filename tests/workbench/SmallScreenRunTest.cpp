// Whole runs of the workbench on a small screen after a run on a large one: each run gets a screen of its own size,
// a wine desktop of that size that the run's windows open on. Wine tells every program of its server the size of the
// last desktop made, until the server ends, so these tests run on a wine server of their own (ctest's
// workbench_tests_own_wine_server); the test thread moves onto the run's desktop to see and reach its windows.
#include "tests/workbench/WorkbenchRun.h"

#include "tests/support/SystemInput.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Describe(const RECT& R)
{
    return std::to_string(R.left) + "," + std::to_string(R.top) + " " + std::to_string(R.right - R.left) + "x" +
           std::to_string(R.bottom - R.top);
}

// Wine draws a desktop of its own size in a process it starts from the first program on the desktop. That process
// ends with the run, so that its window does not lie over the screen of the next run, which the tests read.
void EndDesktopProcessesStartedBy(DWORD ProgramId)
{
    HANDLE Snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (Snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32 Entry{};
    Entry.dwSize = sizeof Entry;
    for (BOOL More = Process32First(Snapshot, &Entry); More; More = Process32Next(Snapshot, &Entry))
    {
        if (Entry.th32ParentProcessID != ProgramId or lstrcmpiA(Entry.szExeFile, "explorer.exe") != 0)
            continue;
        if (HANDLE Desktop = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, Entry.th32ProcessID))
        {
            TerminateProcess(Desktop, 0);
            WaitForSingleObject(Desktop, RunTimeLimitMilliseconds);
            CloseHandle(Desktop);
        }
    }
    CloseHandle(Snapshot);
}

class SmallScreenRunTest : public WorkbenchRunTest
{
protected:
    void TearDown() override
    {
        WorkbenchRunTest::TearDown();
        for (DWORD Program : Programs)
            EndDesktopProcessesStartedBy(Program);
        for (HDESK Desktop : Desktops)
            CloseDesktop(Desktop);
    }

    // Runs the program on a screen of that size, as a fresh start of it, and plays the user's part in Play with its
    // main window; the program ends with File / Exit, so that it writes its configuration as after any session.
    void RunOnScreen(int Width, int Height, const std::function<void(HWND Main)>& Play)
    {
        static int Serial = 0;
        const std::string Name = "tamgui_" + std::to_string(Width) + "x" + std::to_string(Height) + "_" +
                                 std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++Serial);
        Screen = RECT{0, 0, Width, Height};
        // Wine makes a named desktop of the size its settings give for the name.
        HKEY Sizes = nullptr;
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Wine\\Explorer\\Desktops", &Sizes), ERROR_SUCCESS);
        const std::string Size = std::to_string(Width) + "x" + std::to_string(Height);
        RegSetValueExA(Sizes, Name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(Size.c_str()),
                       static_cast<DWORD>(Size.size() + 1));
        RegCloseKey(Sizes);
        HDESK Desktop = CreateDesktopA(Name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        ASSERT_NE(Desktop, nullptr);
        Desktops.push_back(Desktop);

        std::string CommandLine = "\"" + Folder + ProgramName + "\"";
        STARTUPINFOA Startup{};
        Startup.cb = sizeof Startup;
        Startup.lpDesktop = const_cast<char*>(Name.c_str());
        ASSERT_TRUE(CreateProcessA(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, Folder.c_str(),
                                   &Startup, &Process));
        Programs.push_back(Process.dwProcessId);
        // A thread sees and enumerates the windows of its own desktop only, and may change desktops only while it
        // has no window: a new one plays the part.
        std::thread User([&] {
            ASSERT_TRUE(SetThreadDesktop(Desktop));
            HWND Main = AwaitWindowTitled("Air Pollution Control Technology Adviser 2.0");
            ASSERT_NE(Main, nullptr) << DescribeWindows() << Log();
            ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
            Play(Main);
            if (HasFatalFailure())
                return;
            // An analysis changed the case: Exit asks first, and "No" lets the program end.
            EXPECT_EQ(ExitWithoutSaving(Main), 0) << DescribeWindows() << Log();
        });
        User.join();
        EndDesktopProcessesStartedBy(Programs.back());
    }

    // The window lies wholly on the screen of the run.
    void ExpectOnTheScreen(HWND Window, const std::string& What)
    {
        RECT Box{};
        ASSERT_TRUE(GetWindowRect(Window, &Box)) << What;
        EXPECT_TRUE(Box.left >= Screen.left and Box.top >= Screen.top and Box.right <= Screen.right and
                    Box.bottom <= Screen.bottom)
            << What << " at " << Describe(Box) << " on a screen of " << Describe(Screen);
    }

    // Moves the window as the user's drag would, to the bottom right of the screen.
    void MoveToTheBottomRight(HWND Window)
    {
        RECT Box{};
        GetWindowRect(Window, &Box);
        const int Width = Box.right - Box.left + 40;
        const int Height = Box.bottom - Box.top + 40;
        SetWindowPos(Window, nullptr, Screen.right - Width - 10, Screen.bottom - Height - 10, Width, Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        AwaitCondition([&] {
            RECT Now{};
            GetWindowRect(Window, &Now);
            return Now.right == Screen.right - 10;
        });
    }

    HWND AwaitPrintPreview()
    {
        return AwaitWindow([](HWND Window) { return WindowText(Window).find(" - Print Preview") != std::string::npos; });
    }

    // Analysis / Estimate Emission Rates, until its report is written and no box of its work shows: a menu chosen
    // before would reach the program while its work runs.
    void EstimateEmissionRates(HWND Main)
    {
        const std::string Report = Folder + "Emission Rates.yam";
        DeleteFileA(Report.c_str());
        ChooseMenuItem(Main, 'a', 'r');
        ASSERT_TRUE(AwaitCondition([&] { return FileExists(Report); })) << DescribeWindows() << Log();
        ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    }

    // Analysis / Estimate Emission Rates, and File / Print Preview of its report, which opens wholly on the screen;
    // Escape closes it.
    void ShowThePrintPreviewOfAReport(HWND Main)
    {
        EstimateEmissionRates(Main);
        if (HasFatalFailure())
            return;
        ChooseMenuItem(Main, 'f', 'v');
        HWND Preview = AwaitPrintPreview();
        ASSERT_NE(Preview, nullptr) << DescribeWindows() << Log();
        ExpectOnTheScreen(Preview, "the print preview");
        PressKey(Preview, VK_ESCAPE);
        ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();
    }

    RECT Screen{};
    std::vector<DWORD> Programs;
    std::vector<HDESK> Desktops;
};

// Both wizards, from the Wizards menu and from the control-technology wizard's pollutant page, and the print preview
// of a report: on a screen of 1280 x 1024 the wizards were made larger and moved to its bottom right corner, and the
// program remembered them there; on a screen of 800 x 600 each opens wholly on the screen.
TEST_F(SmallScreenRunTest, WizardsAndThePrintPreviewOpenOnASmallScreenAfterARunOnALargeOne)
{
    SKIP_WITHOUT_DISPLAY();
    CopyExampleModel();
    RunOnScreen(1280, 1024, [&](HWND Main) {
        for (const auto& Wizard : {std::make_pair('v', "Add Pollutant Wizard"),
                                   std::make_pair('a', "Control Stream Wizard")})
        {
            ChooseMenuItem(Main, 'w', Wizard.first);
            HWND Window = AwaitWindowTitled(Wizard.second);
            ASSERT_NE(Window, nullptr) << DescribeWindows();
            MoveToTheBottomRight(Window);
            PressKey(Window, VK_ESCAPE);
            ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();
        }
        ShowThePrintPreviewOfAReport(Main);
    });
    ASSERT_FALSE(HasFatalFailure());

    RunOnScreen(800, 600, [&](HWND Main) {
        ChooseMenuItem(Main, 'w', 'v');
        HWND Pollutant = AwaitWindowTitled("Add Pollutant Wizard");
        ASSERT_NE(Pollutant, nullptr) << DescribeWindows();
        ExpectOnTheScreen(Pollutant, "the add-pollutant wizard");
        PressKey(Pollutant, VK_ESCAPE);
        ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();

        // The control-technology wizard to its pollutant page, whose button opens the add-pollutant wizard.
        ChooseMenuItem(Main, 'w', 'a');
        HWND ControlStream = AwaitWindowTitled("Control Stream Wizard");
        ASSERT_NE(ControlStream, nullptr) << DescribeWindows();
        ExpectOnTheScreen(ControlStream, "the control-technology wizard");
        std::vector<uint32_t> Picture = AwaitChangedPicture(ControlStream, {});
        for (int Page = 0; Page < 4; ++Page)
        {
            PressKey(ControlStream, VK_RETURN);
            Picture = AwaitChangedPicture(ControlStream, Picture);
            ASSERT_FALSE(Picture.empty()) << "page " << Page + 1 << " did not come";
        }
        PressAltWith(ControlStream, 'c');
        HWND FromThePage = AwaitWindowTitled("Add Pollutant Wizard");
        ASSERT_NE(FromThePage, nullptr) << DescribeWindows();
        ExpectOnTheScreen(FromThePage, "the add-pollutant wizard of the pollutant page");
        PressKey(FromThePage, VK_ESCAPE);
        EXPECT_TRUE(AwaitCondition([&] { return not IsWindow(FromThePage); }));
        PressKey(ControlStream, VK_ESCAPE);
        ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();

        ShowThePrintPreviewOfAReport(Main);
    });
}

// The print preview takes the keyboard as it opens, also the keys typed while it opens: Page Down pages the
// preview and Escape closes it, and neither acts on the report view behind it.
TEST_F(SmallScreenRunTest, ThePrintPreviewTakesTheKeysPressedAsItOpens)
{
    SKIP_WITHOUT_DISPLAY();
    CopyExampleModel();
    RunOnScreen(800, 600, [&](HWND Main) {
        EstimateEmissionRates(Main);
        if (HasFatalFailure())
            return;

        // The first page, as the preview shows it when it has opened, and the report view, as it shows once the
        // preview has gone.
        ChooseMenuItem(Main, 'f', 'v');
        HWND Preview = AwaitPrintPreview();
        ASSERT_NE(Preview, nullptr) << DescribeWindows() << Log();
        const std::vector<uint32_t> FirstPage = AwaitChangedPicture(Preview, {});
        PressKeys({VK_ESCAPE});
        ASSERT_TRUE(AwaitCondition([&] { return not IsWindow(Preview); })) << "Escape left the preview open";
        const std::vector<uint32_t> ReportView = AwaitChangedPicture(Main, {});

        // Ctrl+W opens the preview from the report view, and Page Down follows at once.
        PressKeys({VK_CONTROL, 'W'});
        PressKeys({VK_NEXT});
        Preview = AwaitPrintPreview();
        ASSERT_NE(Preview, nullptr) << DescribeWindows() << Log();
        EXPECT_FALSE(AwaitChangedPicture(Preview, FirstPage).empty()) << "Page Down did not page the preview";
        PressKeys({VK_ESCAPE});
        ASSERT_TRUE(AwaitCondition([&] { return not IsWindow(Preview); })) << "Escape left the preview open";

        // Escape as soon as the preview shows closes it.
        ChooseMenuItem(Main, 'f', 'v');
        Preview = AwaitPrintPreview();
        ASSERT_NE(Preview, nullptr) << DescribeWindows() << Log();
        PressKeys({VK_ESCAPE});
        ASSERT_TRUE(AwaitCondition([&] { return not IsWindow(Preview); })) << "Escape left the preview open";
        ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();
        EXPECT_LE(CountDifferences(AwaitChangedPicture(Main, {}), ReportView), SmallChange)
            << "the report view behind the preview changed";
    });
}

} // namespace
