// Whole runs of the workbench program, tamgui.exe: the fixture that starts it in a folder of its own on a small
// model (or a copy of the example model) and plays the user's part from outside through its windows, and what the
// tests read off the screen. Nothing depends on the real pointer or on which window the system activates, but in the
// tests that click and type through the system's input as the user does.
#pragma once

#include "tests/framework/WindowPixels.h"
#include "tests/support/AwaitState.h"
#include "tests/support/SystemInput.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include "lib/framework/HVF_ConfigurationFile.h"

#include "lib/core/HV_CodePageNames.h"
#include "lib/core/HV_FileHandle.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_Win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

const char* const ProgramName = "tamgui.exe";
constexpr DWORD RunTimeLimitMilliseconds = 60000;

const char* const ProgramList = "program WorkbenchTest;\nuses 'Model.tam';\n";

// The model: its texts, a report action, and the batch analysis, which fails when asked to.
inline std::string ModelSource(bool AnalysisFails)
{
    std::string Source =
        "action InitializeGUI;\n"
        "    SetTAMApplicationShortName ('Test Model');\n"
        "    SetTAMApplicationLongName ('Workbench Test Model');\n"
        "    SetTAMApplicationVersion ('1.5');\n"
        "end action InitializeGUI;\n"
        "-----\n"
        "action MenuAction27;\n"
        "    BeginReport;\n"
        "    SetReportTitle ('Emission Rates');\n"
        "    SetReportFileName ('Emission Rates.yam');\n"
        "    writeln ('<para>Every unit emits 1.5 lb/hr.</para>');\n"
        "    EndReport;\n"
        "end action MenuAction27;\n"
        "-----\n"
        "function Inverse (X: float): float;\n"
        "    return 1.0 / X;\n"
        "end function Inverse;\n"
        "-----\n"
        "action MenuAction32;\n";
    if (AnalysisFails)
        Source += "    writeln (Inverse (0.0));\n";
    Source += "    BeginReport;\n"
              "    SetReportTitle ('Control Technology Analysis');\n"
              "    SetReportFileName ('Control Technology Analysis.yam');\n"
              "    writeln ('<para>Removal 99 %.</para>');\n"
              "    EndReport;\n"
              "end action MenuAction32;\n";
    return Source;
}

inline std::string WindowText(HWND Window)
{
    char Text[256] = "";
    GetWindowTextA(Window, Text, sizeof Text);
    return Text;
}

// The visible top-level windows of the process.
inline std::vector<HWND> WindowsOf(DWORD ProcessId)
{
    struct Search
    {
        DWORD ProcessId;
        std::vector<HWND> Found;
    } S{ProcessId, {}};
    EnumWindows(
        [](HWND Window, LPARAM Parameter) -> BOOL {
            auto* S = reinterpret_cast<Search*>(Parameter);
            DWORD Owner = 0;
            GetWindowThreadProcessId(Window, &Owner);
            if (Owner == S->ProcessId and IsWindowVisible(Window))
                S->Found.push_back(Window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&S));
    return S.Found;
}

class WorkbenchRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char Temp[MAX_PATH];
        GetTempPathA(MAX_PATH, Temp);
        static int Serial = 0;
        Folder = std::string(Temp) + "tamgui_run_" + std::to_string(GetCurrentProcessId()) + "_" +
                 std::to_string(++Serial) + "\\";
        // Process numbers repeat from one run of the tests to the next: what an earlier run left goes first.
        RemoveFolder(Folder);
        ASSERT_TRUE(CreateDirectoryA(Folder.c_str(), nullptr));
        ASSERT_TRUE(CopyFileA((ProgramFolder() + ProgramName).c_str(), (Folder + ProgramName).c_str(), FALSE));
        WriteFile(Folder + "tamgui.gam", ProgramList);
        WriteFile(Folder + "Model.tam", ModelSource(false));
    }

    void TearDown() override
    {
        if (Process.hProcess)
        {
            TerminateProcess(Process.hProcess, 99);
            WaitForSingleObject(Process.hProcess, 10000);
            CloseHandle(Process.hProcess);
            CloseHandle(Process.hThread);
        }
        // A failed test leaves its folder for a look at the log.
        if (not HasFailure())
            RemoveFolder(Folder);
    }

    void Start(const std::string& Arguments)
    {
        std::string CommandLine = "\"" + Folder + ProgramName + "\" " + Arguments;
        STARTUPINFOA Startup{};
        Startup.cb = sizeof Startup;
        ASSERT_TRUE(CreateProcessA(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, Folder.c_str(),
                                   &Startup, &Process));
    }

    // The command line as the system hands it on, wide: characters the code page lacks stay what they are.
    void Start(const std::wstring& Arguments)
    {
        std::wstring CommandLine = L"\"" + HVWideFromCodePage((Folder + ProgramName).c_str()) + L"\" " + Arguments;
        STARTUPINFOW Startup{};
        Startup.cb = sizeof Startup;
        ASSERT_TRUE(CreateProcessW(nullptr, &CommandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   HVWideFromCodePage(Folder.c_str()).c_str(), &Startup, &Process));
    }

    // Waits for the process to end; its exit code, or -1 when it did not end in time.
    long WaitForExit(DWORD Milliseconds = RunTimeLimitMilliseconds)
    {
        if (WaitForSingleObject(Process.hProcess, Milliseconds) != WAIT_OBJECT_0)
            return -1;
        DWORD ExitCode = 0;
        GetExitCodeProcess(Process.hProcess, &ExitCode);
        CloseHandle(Process.hProcess);
        CloseHandle(Process.hThread);
        Process = PROCESS_INFORMATION{};
        return static_cast<long>(ExitCode);
    }

    // Polls until Found gives a window of the program; null when none came in time.
    HWND AwaitWindow(const std::function<bool(HWND)>& Found)
    {
        HWND Match = nullptr;
        AwaitState(RunTimeLimitMilliseconds, [&] {
            for (HWND Window : WindowsOf(Process.dwProcessId))
                if (Found(Window))
                    Match = Window;
            return Match != nullptr;
        });
        return Match;
    }

    HWND AwaitWindowTitled(const std::string& Title)
    {
        return AwaitWindow([&](HWND Window) { return WindowText(Window) == Title; });
    }

    // The log, once the program has ended and closed it.

    // Waits until the condition holds; false when it never did in time.
    static bool AwaitCondition(const std::function<bool()>& Holds)
    {
        return AwaitState(RunTimeLimitMilliseconds, Holds);
    }

    // The two menus of the bar whose titles share the key: Alt with it selects the first, "&Wizards", without
    // opening it.
    static bool IsSharedMenuKey(char MenuKey) { return MenuKey == 'w'; }

    // Opens the menu of the bar with its key, as Alt and the key would; its popup, or null when none showed.
    HWND OpenMenu(HWND Main, char MenuKey)
    {
        PostMessageA(Main, WM_SYSCOMMAND, SC_KEYMENU, MenuKey);
        if (IsSharedMenuKey(MenuKey))
            PostMessageA(Main, WM_KEYDOWN, VK_RETURN, 1);
        return AwaitWindow([&](HWND Window) { return Window != Main; });
    }

    // Chooses a menu item with the keyboard, as the user would: the menu's mnemonic, then, once its popup shows,
    // the item's; returns when the popup has gone.
    void ChooseMenuItem(HWND Main, char MenuKey, char ItemKey)
    {
        HWND Popup = OpenMenu(Main, MenuKey);
        ASSERT_NE(Popup, nullptr);
        // The character alone: a key press as well would be translated into a second one, which would reach the
        // window once the menu has gone.
        PostMessageA(Main, WM_CHAR, static_cast<WPARAM>(ItemKey), 0);
        EXPECT_TRUE(AwaitCondition([&] { return not IsWindowVisible(Popup); }));
    }

    // Chooses the item at Index (from 0) of a menu whose items have no mnemonics: the menu's mnemonic, then the
    // arrow keys from its first item and Return.
    void ChooseMenuItemAt(HWND Main, char MenuKey, int Index)
    {
        HWND Popup = OpenMenu(Main, MenuKey);
        ASSERT_NE(Popup, nullptr);
        for (int Step = 0; Step < Index; ++Step)
            PostMessageA(Main, WM_KEYDOWN, VK_DOWN, 0);
        // The menu's loop chooses on the character of Return.
        PostMessageA(Main, WM_CHAR, '\r', 0);
        EXPECT_TRUE(AwaitCondition([&] { return not IsWindowVisible(Popup); })) << DescribeWindows();
    }

    // Chooses an item of a submenu: the menu's mnemonic, the submenu's, once it shows the item's; returns when the
    // popups have gone.
    void ChooseSubmenuItem(HWND Main, char MenuKey, char SubmenuKey, char ItemKey)
    {
        HWND Popup = OpenMenu(Main, MenuKey);
        ASSERT_NE(Popup, nullptr);
        PostMessageA(Main, WM_CHAR, static_cast<WPARAM>(SubmenuKey), 0);
        HWND Submenu = AwaitWindow([&](HWND Window) { return Window != Main and Window != Popup; });
        ASSERT_NE(Submenu, nullptr);
        PostMessageA(Main, WM_CHAR, static_cast<WPARAM>(ItemKey), 0);
        EXPECT_TRUE(AwaitCondition([&] { return not IsWindowVisible(Popup) and not IsWindowVisible(Submenu); }));
    }

    // File / Exit, and "No" should the program ask to save the case first; its exit code, or -1 when it did not end
    // in time.
    long ExitWithoutSaving(HWND Main)
    {
        ChooseMenuItem(Main, 'f', 'x');
        HWND Question = nullptr;
        AwaitCondition([&] {
            if (WaitForSingleObject(Process.hProcess, 0) == WAIT_OBJECT_0)
                return true;
            for (HWND Window : WindowsOf(Process.dwProcessId))
                if (WindowText(Window) == "Save?")
                    Question = Window;
            return Question != nullptr;
        });
        if (Question)
            AnswerNo(Question);
        return WaitForExit();
    }

    std::string Log() const { return ReadFile(Folder + "tamgui.log"); }

    // The file once the program has put it in place: the program writes a file whole beside the name and gives it
    // the name only then, so a file there is complete. It is read once it opens: the rename holds the file for a
    // moment after it has its name, and a file held so opens only to a reader that lets it be removed. Each look
    // lets go at once: the system refuses to replace a file that another program holds open, so holding it could
    // make a save of the program fail.
    static std::string ReadWhenWritten(const std::string& Path)
    {
        std::string Text;
        AwaitCondition([&] {
            const HVFileHandle File(::CreateFileA(Path.c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (not File.IsOpen())
                return false;
            Text.clear();
            char Block[65536];
            DWORD Read = 0;
            while (::ReadFile(File.Get(), Block, sizeof Block, &Read, nullptr) and Read > 0)
                Text.append(Block, Read);
            return true;
        });
        return Text;
    }

    // When the file was last written, read without opening it (see ReadWhenWritten); 0 when there is none.
    static ULONGLONG LastWriteTime(const std::string& Path)
    {
        WIN32_FILE_ATTRIBUTE_DATA Data{};
        if (not GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &Data))
            return 0;
        return (ULONGLONG(Data.ftLastWriteTime.dwHighDateTime) << 32) | Data.ftLastWriteTime.dwLowDateTime;
    }

    // File / Export / Report into the file of that name in the test's folder; what it wrote, or nothing.
    std::string ExportReportInView(HWND Main, const std::string& Name)
    {
        if (OpenMenu(Main, 'f') == nullptr)
            return "(no File menu)";
        PostMessageA(Main, WM_CHAR, 'e', 0);
        PostMessageA(Main, WM_CHAR, 'r', 0);
        HWND Dialog = AwaitWindowTitled("Export report");
        if (Dialog == nullptr)
            return "(no dialog) " + DescribeWindows();
        AnswerFileDialog(Dialog, Folder + Name);
        EXPECT_TRUE(AwaitCondition([&] { return FileExists(Folder + Name); })) << Log();
        return ReadWhenWritten(Folder + Name);
    }

    // A window of the program other than the main window: a dialog or a box.
    HWND AwaitBox(HWND Main)
    {
        return AwaitWindow([&](HWND Window) { return Window != Main; });
    }

    // Types the text into the window's focused field and presses Return, as the keyboard would.
    static void TypeAndPressReturn(HWND Window, const std::string& Text)
    {
        Type(Window, Text);
        PressKey(Window, VK_RETURN);
    }

    // The characters alone: key presses as well would each be translated into a second character.
    static void Type(HWND Window, const std::string& Text)
    {
        for (char Ch : Text)
            PostMessageA(Window, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(Ch)), 0);
    }

    static void PressKey(HWND Window, WPARAM Key)
    {
        PostMessageA(Window, WM_KEYDOWN, Key, 0);
        PostMessageA(Window, WM_KEYUP, Key, LPARAM(3) << 30);
    }

    // Alt with the letter, a mnemonic: the character that the keyboard sends, marked as typed with Alt held (the
    // key press alone would be translated into a second one).
    static void PressAltWith(HWND Window, char Letter)
    {
        const LPARAM AltHeld = LPARAM(1) << 29;
        PostMessageA(Window, WM_SYSCHAR, static_cast<WPARAM>(Letter), AltHeld);
    }

    // Alt+N: "&No" of a question box.
    static void AnswerNo(HWND Question)
    {
        ASSERT_NE(Question, nullptr);
        PressAltWith(Question, 'n');
    }

    // The name field of the system's file dialog, or null.
    static HWND FileNameField(HWND Dialog)
    {
        HWND Field = nullptr;
        EnumChildWindows(
            Dialog,
            [](HWND Child, LPARAM Parameter) -> BOOL {
                char Class[32] = "";
                GetClassNameA(Child, Class, sizeof Class);
                if (lstrcmpiA(Class, "Edit") != 0 or not IsWindowVisible(Child))
                    return TRUE;
                *reinterpret_cast<HWND*>(Parameter) = Child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&Field));
        return Field;
    }

    // Answers the system's file dialog with the name, as if typed into its name field and confirmed.
    static void AnswerFileDialog(HWND Dialog, const std::string& Name)
    {
        HWND Field = FileNameField(Dialog);
        ASSERT_NE(Field, nullptr);
        SendMessageA(Field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Name.c_str()));
        PostMessageA(Dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    // Analysis / Run User-Specified Analysis/Action with the action's name.
    void RunUserSpecifiedAction(HWND Main, const std::string& Action)
    {
        ChooseMenuItem(Main, 'a', 'u');
        HWND Query = AwaitWindowTitled("Run user-specified action");
        ASSERT_NE(Query, nullptr);
        TypeAndPressReturn(Query, Action);
        EXPECT_TRUE(AwaitCondition([&] { return not IsWindow(Query); }));
    }

    // The example model of the source tree, with its documents, in place of the small model.
    void CopyExampleModel()
    {
        const char* Root = std::getenv("WORKBENCH_SOURCE_DIR");
        const std::string Examples = std::string(Root ? Root : "..") + "\\examples\\";
        for (const char* Subfolder : {"", "Documentation\\"})
        {
            CreateDirectoryA((Folder + Subfolder).c_str(), nullptr);
            WIN32_FIND_DATAA Found;
            HANDLE Search = FindFirstFileA((Examples + Subfolder + "*").c_str(), &Found);
            ASSERT_NE(Search, INVALID_HANDLE_VALUE) << Examples;
            do
            {
                const bool IsFile = not(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
                ASSERT_TRUE(not IsFile or CopyFileA((Examples + Subfolder + Found.cFileName).c_str(),
                                                    (Folder + Subfolder + Found.cFileName).c_str(), FALSE));
            } while (FindNextFileA(Search, &Found));
            FindClose(Search);
        }
        DeleteFileA((Folder + "Model.tam").c_str());
    }

    // Starts the program on a copy of the example model; its main window once start-up has ended with no box
    // waiting, else null.
    HWND StartOnTheExampleModel()
    {
        CopyExampleModel();
        Start("");
        // The title is set once the model has compiled; the program takes no input before its first idle cycle has
        // opened the standard view, so whatever the test sends from here on reaches that view or what lies above it.
        HWND Main = AwaitWindowTitled("Air Pollution Control Technology Adviser 2.0");
        if (Main and ShowsOnlyTheMainWindow(Main))
            return Main;
        ADD_FAILURE() << DescribeWindows() << Log();
        return nullptr;
    }

    // The program shows no window but the main window (no box waits for an answer).
    bool ShowsOnlyTheMainWindow(HWND Main)
    {
        return AwaitCondition([&] {
            const std::vector<HWND> Windows = WindowsOf(Process.dwProcessId);
            return Windows.size() == 1 and Windows.front() == Main;
        });
    }

    // The visible windows of the program, by title and class, for a failure's message.
    std::string DescribeWindows()
    {
        std::string Text;
        for (HWND Window : WindowsOf(Process.dwProcessId))
        {
            char Class[64] = "";
            GetClassNameA(Window, Class, sizeof Class);
            Text += "window '" + WindowText(Window) + "' (" + Class + ")";
            // A system dialog says what it asks in its children.
            EnumChildWindows(
                Window,
                [](HWND Child, LPARAM Parameter) -> BOOL {
                    if (IsWindowVisible(Child) and not WindowText(Child).empty())
                        *reinterpret_cast<std::string*>(Parameter) += " '" + WindowText(Child) + "'";
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&Text));
            Text += "\n";
        }
        return Text;
    }

    std::string Folder;
    PROCESS_INFORMATION Process{};
};

// The program's configuration file in a test's folder, as the program reads and writes it.
class ConfigurationFile : public HVF_PLUGIN_ApplicationConfigurationRegistryPlugin
{
public:
    explicit ConfigurationFile(std::string aName) : Name(std::move(aName)) {}
    HVFileName GetConfigurationFileName() override { return HVFileName(Name.c_str()); }

private:
    std::string Name;
};

// The main window as the screen shows it: at least three colours (the toolbar's buttons).
inline bool ShowsContent(HWND Window)
{
    const WindowPixels Screen(Window);
    std::set<uint32_t> Colours;
    for (int Y = 0; Y < Screen.GetHeight() and Colours.size() < 3; ++Y)
        for (int X = 0; X < Screen.GetWidth() and Colours.size() < 3; ++X)
            Colours.insert(Screen.At(X, Y));
    return Colours.size() >= 3;
}

// The objects of a class (its name in lower case) in an object file, however its lines are broken.
inline size_t CountInstances(const std::string& Text, const std::string& Class)
{
    std::istringstream Words(Text);
    std::string Previous, Word;
    size_t Found = 0;
    while (Words >> Word)
    {
        for (char& Ch : Word)
            Ch = static_cast<char>(std::tolower(static_cast<unsigned char>(Ch)));
        Found += Previous == "{instance" and Word == Class;
        Previous = Word;
    }
    return Found;
}

inline size_t CountOccurrences(const std::string& Text, const std::string& Part)
{
    size_t Found = 0;
    for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + Part.size()))
        ++Found;
    return Found;
}

// The pixels of a picture of a window, row by row.
inline std::vector<uint32_t> PictureOf(const WindowPixels& Screen)
{
    std::vector<uint32_t> Pixels;
    for (int Y = 0; Y < Screen.GetHeight(); ++Y)
        for (int X = 0; X < Screen.GetWidth(); ++X)
            Pixels.push_back(Screen.At(X, Y));
    return Pixels;
}

// What the screen shows of the window, row by row.
inline std::vector<uint32_t> PictureOf(HWND Window)
{
    return PictureOf(WindowPixels(Window));
}

// How many pixels two pictures of the same size differ in; every pixel when the sizes differ.
inline size_t CountDifferences(const std::vector<uint32_t>& A, const std::vector<uint32_t>& B)
{
    if (A.size() != B.size())
        return A.size() > B.size() ? A.size() : B.size();
    size_t Differences = 0;
    for (size_t Pixel = 0; Pixel < A.size(); ++Pixel)
        Differences += A[Pixel] != B[Pixel];
    return Differences;
}

// A new page, or another entry of a list focused, changes far more pixels than a blinking caret or a word typed.
constexpr size_t SmallChange = 2000;

// Waits until the screen shows the window changed from Before by more than a small change, painted whole (two looks
// in a row agree) and, when given, with Shows holding for the picture; what it shows then, or nothing when it did
// not in time.
inline std::vector<uint32_t> AwaitChangedPicture(HWND Window, const std::vector<uint32_t>& Before,
                                                 const std::function<bool(const WindowPixels&)>& Shows = {})
{
    std::vector<uint32_t> Previous, Now;
    const bool Changed = AwaitState(RunTimeLimitMilliseconds, [&] {
        Previous = std::move(Now);
        const WindowPixels Screen(Window);
        Now = PictureOf(Screen);
        return CountDifferences(Now, Before) > SmallChange and CountDifferences(Now, Previous) <= SmallChange and
               (not Shows or Shows(Screen));
    });
    return Changed ? Now : std::vector<uint32_t>();
}

// Where a wizard stands on one page: its window's rectangle, and the picture of its bottom-right corner, where its
// Cancel button is.
struct WizardPlacement
{
    RECT Window{};
    std::vector<uint32_t> Corner;

    explicit WizardPlacement(HWND Wizard)
    {
        GetWindowRect(Wizard, &Window);
        const WindowPixels Screen(Wizard);
        for (int Y = Screen.GetHeight() - 40; Y < Screen.GetHeight(); ++Y)
            for (int X = Screen.GetWidth() - 60; X < Screen.GetWidth(); ++X)
                Corner.push_back(Screen.At(X, Y));
    }
    std::string Describe() const
    {
        return std::to_string(Window.left) + "," + std::to_string(Window.top) + " " +
               std::to_string(Window.right - Window.left) + "x" + std::to_string(Window.bottom - Window.top);
    }
    bool operator==(const WizardPlacement& Other) const
    {
        return EqualRect(&Window, &Other.Window) and Corner == Other.Corner;
    }
};

// A wizard, page by page: it keeps the rectangle it opened with and its buttons stay where they were.
inline void ExpectOnePlacement(const std::vector<WizardPlacement>& Pages)
{
    ASSERT_FALSE(Pages.empty());
    for (size_t Page = 1; Page < Pages.size(); ++Page)
        EXPECT_TRUE(Pages[Page] == Pages[0])
            << "page " << Page << ": " << Pages[Page].Describe() << ", first page: " << Pages[0].Describe();
}

// The rows that the program's lists draw selected in a picture of a window, top to bottom, as rectangles in the
// picture's coordinates less OffsetX, OffsetY: runs of the selection colour at least as wide as a short label.
inline std::vector<RECT> SelectedRows(const WindowPixels& Screen, int OffsetX, int OffsetY)
{
    constexpr uint32_t Selection = 0x000080;
    constexpr int MinimumWidth = 60;
    std::vector<RECT> Rows;
    for (int Y = 0; Y < Screen.GetHeight(); ++Y)
        for (int X = 0; X < Screen.GetWidth();)
        {
            int End = X;
            while (End < Screen.GetWidth() and Screen.At(End, Y) == Selection)
                ++End;
            if (End - X >= MinimumWidth)
            {
                const RECT Run{X - OffsetX, Y - OffsetY, End - OffsetX, Y - OffsetY + 1};
                // A run goes on a row that reaches down to its line, or that the label's letters split on it.
                auto Row = std::find_if(Rows.begin(), Rows.end(), [&](const RECT& R) {
                    return (R.bottom == Run.top or R.bottom == Run.bottom) and R.left < Run.right and
                           Run.left < R.right;
                });
                if (Row == Rows.end())
                    Rows.push_back(Run);
                else
                    UnionRect(&*Row, &*Row, &Run);
            }
            X = std::max(End, X + 1);
        }
    return Rows;
}

// The same on the screen, in the client coordinates of the main window.
inline std::vector<RECT> SelectedRows(HWND Main)
{
    const WindowPixels Screen(Main);
    RECT Window;
    GetWindowRect(Main, &Window);
    POINT Client{0, 0};
    ClientToScreen(Main, &Client);
    return SelectedRows(Screen, Client.x - Window.left, Client.y - Window.top);
}

// The pixels of the client area's rectangle, row by row.
inline std::vector<uint32_t> PixelsOf(HWND Main, const RECT& Area)
{
    const WindowPixels Screen(Main);
    RECT Window;
    GetWindowRect(Main, &Window);
    POINT Client{0, 0};
    ClientToScreen(Main, &Client);
    std::vector<uint32_t> Pixels;
    for (int Y = Area.top; Y < Area.bottom; ++Y)
        for (int X = Area.left; X < Area.right; ++X)
            Pixels.push_back(Screen.At(X + Client.x - Window.left, Y + Client.y - Window.top));
    return Pixels;
}

inline POINT MiddleOf(const RECT& R)
{
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

// The user's hand on the mouse over the main window: the pointer put on the client point, and the message a move,
// a press or a release there gives.
inline void PointTo(HWND Main, POINT Client, UINT MouseMessage, WPARAM Keys)
{
    POINT Screen = Client;
    ClientToScreen(Main, &Screen);
    SetCursorPos(Screen.x, Screen.y);
    PostMessageA(Main, MouseMessage, Keys, MAKELPARAM(Client.x, Client.y));
}

// The window that holds the mouse in the thread of the window's program (GetCapture of that thread), or null.
inline HWND MouseCaptureOf(HWND Window)
{
    GUITHREADINFO Info{};
    Info.cbSize = sizeof Info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(Window, nullptr), &Info) ? Info.hwndCapture : nullptr;
}

// Presses at From, moves in steps to To with the button held and lets go there; false when the program did not take
// the mouse for the press or did not let it go after the release. The program measures a drag from where the pointer
// is when it handles the press, so the hand moves on only once it has (it holds the mouse then); the drag is over,
// dropped, once it has let the mouse go.
inline bool DragWithTheMouse(HWND Main, POINT From, POINT To)
{
    PointTo(Main, From, WM_LBUTTONDOWN, MK_LBUTTON);
    if (not AwaitState(RunTimeLimitMilliseconds, [&] { return MouseCaptureOf(Main) != nullptr; }))
        return false;
    constexpr int Steps = 8;
    for (int Step = 1; Step <= Steps; ++Step)
    {
        const POINT At{From.x + (To.x - From.x) * Step / Steps, From.y + (To.y - From.y) * Step / Steps};
        PointTo(Main, At, WM_MOUSEMOVE, MK_LBUTTON);
    }
    PointTo(Main, To, WM_LBUTTONUP, 0);
    return AwaitState(RunTimeLimitMilliseconds, [&] { return MouseCaptureOf(Main) == nullptr; });
}

// The user's session of the last run left the workspace's views overlapped, not maximized. The emission units' list
// chosen in the standard view's tree and the emission unit's class in the object types' browser, the browser moved
// aside by its title bar: the class dragged from the browser onto the list there becomes a new unit of the case, and
// the browser keeps showing the class beside its tree, as before the drag. The new unit has no source category, so
// the emission rates' analysis fails on it with an error that names the slot as the slot pane does, and the unit by
