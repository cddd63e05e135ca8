// One session of the workbench on a big case, driven from outside as a user would through its menus and dialogs:
// File / Open of the case, Down keys in the tree's list of emission units, Analysis / Estimate Emission Rates,
// File / Save as, File / Open of the saved case over the big one, and Analysis / Summarize Emissions / Directly out
// of Emission Units. big-case-bench.sh runs it once per round and per size under a private virtual display.
//
// Usage: big_case_bench FOLDER CASE.nam SAVED.nam KEYS
//   FOLDER holds tamgui.exe beside a copy of the example model; CASE is opened, SAVED written by Save as.
// Prints one line per figure: "first_box S", "open S", "key MS" (each key), "pane MS" (each key), "analysis S",
// "save S", "first_box_over_the_case S", "reopen S" (the saved case opened over the big case), "summary S", "peak_kb
// KB"; or "failed: WHAT" and exit code 1.
//
// The first box of the open is the time from Enter in the file dialog to the first look that finds the "Loading
// Objects" box on the screen, or, when none shows, the open's time: a thread of its own looks every millisecond,
// whatever the workbench and the main looks are doing.
//
// An operation has ended when its result is there (the loading box gone, the report or the saved file written),
// the program shows no window but its main window, and the window is quiet: it answers at once and looks the same
// on two looks in a row. Its time runs to the last look that found it busy (a late answer, or the picture
// changing), so a frozen window counts in full. A key has been taken when the highlighted row of the tree shows
// whole in its new place; the slot pane has followed when its title and first slots have changed and the workbench
// has painted it to the end.
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr DWORD Patience = 600000;   // the longest any step may take, in milliseconds
constexpr uint32_t SelectionColour = 0x000080;
constexpr int ShortestSelectionRun = 60;

PROCESS_INFORMATION Workbench{};

double Now()
{
    static LARGE_INTEGER Frequency{};
    if (Frequency.QuadPart == 0)
        QueryPerformanceFrequency(&Frequency);
    LARGE_INTEGER Count;
    QueryPerformanceCounter(&Count);
    return static_cast<double>(Count.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

[[noreturn]] void Fail(const std::string& What)
{
    std::printf("failed: %s\n", What.c_str());
    std::fflush(stdout);
    if (Workbench.hProcess)
        TerminateProcess(Workbench.hProcess, 99);
    std::exit(1);
}

std::string TextOf(HWND Window)
{
    char Text[256] = "";
    GetWindowTextA(Window, Text, sizeof Text);
    return Text;
}

std::vector<HWND> VisibleWindows()
{
    std::vector<HWND> Found;
    EnumWindows(
        [](HWND Window, LPARAM Parameter) -> BOOL {
            DWORD Owner = 0;
            GetWindowThreadProcessId(Window, &Owner);
            if (Owner == Workbench.dwProcessId and IsWindowVisible(Window))
                reinterpret_cast<std::vector<HWND>*>(Parameter)->push_back(Window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Found));
    return Found;
}

// Looks every few milliseconds until the condition holds.
void Await(const char* What, const std::function<bool()>& Holds)
{
    const double Deadline = Now() + Patience / 1000.0;
    while (not Holds())
    {
        DWORD Code = 0;
        if (GetExitCodeProcess(Workbench.hProcess, &Code) and Code != STILL_ACTIVE)
            Fail(std::string("the workbench ended while waiting for ") + What);
        if (Now() > Deadline)
            Fail(std::string("no ") + What);
        Sleep(5);
    }
}

HWND AwaitWindowTitled(const std::string& Title)
{
    HWND Found = nullptr;
    Await(Title.c_str(), [&] {
        for (HWND Window : VisibleWindows())
            if (TextOf(Window) == Title)
                Found = Window;
        return Found != nullptr;
    });
    return Found;
}

bool ShowsOnlyTheMainWindow(HWND Main)
{
    const std::vector<HWND> Windows = VisibleWindows();
    return Windows.size() == 1 and Windows.front() == Main;
}

// The screen's pixels of a rectangle in the main window's client coordinates, row by row.
struct Picture
{
    RECT Area{};
    std::vector<uint32_t> Pixels;

    uint32_t At(int X, int Y) const
    {
        return Pixels[static_cast<size_t>(Y) * (Area.right - Area.left) + X] & 0xFFFFFF;
    }
    int Width() const { return Area.right - Area.left; }
    int Height() const { return Area.bottom - Area.top; }
};

Picture Look(HWND Main, RECT Area)
{
    Picture P;
    P.Area = Area;
    const int Width = Area.right - Area.left, Height = Area.bottom - Area.top;
    if (Width <= 0 or Height <= 0)
        return P;
    POINT Origin{Area.left, Area.top};
    ClientToScreen(Main, &Origin);
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    HDC Screen = GetDC(nullptr);
    HDC Memory = CreateCompatibleDC(Screen);
    void* Bits = nullptr;
    HBITMAP Target = CreateDIBSection(Memory, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    HGDIOBJ Old = SelectObject(Memory, Target);
    BitBlt(Memory, 0, 0, Width, Height, Screen, Origin.x, Origin.y, SRCCOPY);
    GdiFlush();
    const auto* First = static_cast<const uint32_t*>(Bits);
    P.Pixels.assign(First, First + static_cast<size_t>(Width) * Height);
    SelectObject(Memory, Old);
    DeleteObject(Target);
    DeleteDC(Memory);
    ReleaseDC(nullptr, Screen);
    return P;
}

RECT ClientArea(HWND Main)
{
    RECT Area;
    GetClientRect(Main, &Area);
    return Area;
}

// The highlighted row of a picture: the rows of pixels that hold a run of the selection colour as wide as a short
// label, from the first such row through the last joined to it; top -1 when none.
RECT HighlightedRow(const Picture& P)
{
    RECT Row{0, -1, 0, -1};
    for (int Y = 0; Y < P.Height(); ++Y)
    {
        int Run = 0, Left = 0, Right = 0;
        for (int X = 0; X < P.Width() and Right == 0; ++X)
        {
            Run = P.At(X, Y) == SelectionColour ? Run + 1 : 0;
            if (Run == 1)
                Left = X;
            // The run goes on to its end.
            if (Run >= ShortestSelectionRun and (X + 1 == P.Width() or P.At(X + 1, Y) != SelectionColour))
                Right = X + 1;
        }
        if (Right == 0)
        {
            if (Row.top >= 0)
                break;
            continue;
        }
        if (Row.top < 0)
            Row = RECT{Left + P.Area.left, Y + P.Area.top, Right + P.Area.left, Y + P.Area.top + 1};
        else
            Row.bottom = Y + P.Area.top + 1;
    }
    return Row;
}

// A key is timed by small looks, each a few thousand pixels: a look at a whole column costs the display server tens
// of milliseconds on a busy machine, which would count in the key's time and hold up the workbench's own drawing.
// The highlighted row reaches the right edge of the tree's rows; a strip a few pixels wide at that edge, down the
// whole window, shows where it is.
RECT SelectionStrip(const RECT& Row, const RECT& Client)
{
    return RECT{Row.right - 6, Client.top, Row.right - 2, Client.bottom};
}

// The top of the strip's first run of rows wholly in the selection colour that is as tall as a row (a row half
// drawn does not count); -1 when none.
int HighlightTopInStrip(const Picture& Strip, int RowHeight)
{
    int RunTop = -1;
    for (int Y = 0; Y <= Strip.Height(); ++Y)
    {
        bool Highlighted = Y < Strip.Height();
        for (int X = 0; X < Strip.Width() and Highlighted; ++X)
            Highlighted = Strip.At(X, Y) == SelectionColour;
        if (Highlighted and RunTop < 0)
            RunTop = Y;
        else if (not Highlighted and RunTop >= 0)
        {
            if (Y - RunTop >= RowHeight)
                return RunTop + Strip.Area.top;
            RunTop = -1;
        }
    }
    return -1;
}

// The upper part of the slot pane, right of the tree's rows and its scroll bar: the pane's title and first slots,
// which name the unit shown.
RECT PaneTop(const RECT& Row, const RECT& Client)
{
    constexpr int ScrollBarAndGap = 24;
    return RECT{Row.right + ScrollBarAndGap, Client.top, Client.right, Client.top + (Client.bottom - Client.top) / 4};
}

// Waits until the operation started at Start has ended (see the head of the file); its seconds.
double AwaitQuiet(HWND Main, double Start, const std::function<bool()>& ResultThere)
{
    Await("result", ResultThere);
    double LastBusy = Now();
    Picture Previous;
    int QuietLooks = 0;
    while (QuietLooks < 3)
    {
        const double Asked = Now();
        DWORD_PTR Answer = 0;
        SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, Patience, &Answer);
        const double Answered = Now();
        const Picture Seen = Look(Main, ClientArea(Main));
        const bool Busy = Answered - Asked > 0.015 or Seen.Pixels != Previous.Pixels or not ShowsOnlyTheMainWindow(Main);
        if (Busy)
        {
            LastBusy = Now();
            QuietLooks = 0;
        }
        else
            ++QuietLooks;
        Previous = Seen;
        if (Now() - Start > Patience / 1000.0)
            Fail("the window never came to rest");
        Sleep(20);
    }
    return LastBusy - Start;
}

void PressKey(HWND Window, WPARAM Key)
{
    PostMessageA(Window, WM_KEYDOWN, Key, 0);
    PostMessageA(Window, WM_KEYUP, Key, LPARAM(3) << 30);
}

// Opens the menu with its key and, once its popup shows, posts the item's character; returns when the popup has
// gone, which is when the command starts.
// Waits until as many menus as Depth are open beside the main window.
void AwaitMenus(HWND Main, size_t Depth)
{
    Await("menu", [&] {
        size_t Menus = 0;
        for (HWND Window : VisibleWindows())
            if (Window != Main)
                ++Menus;
        return Menus >= Depth;
    });
}

double ChooseMenuItem(HWND Main, char MenuKey, char ItemKey)
{
    PostMessageA(Main, WM_SYSCOMMAND, SC_KEYMENU, MenuKey);
    AwaitMenus(Main, 1);
    const double Start = Now();
    PostMessageA(Main, WM_CHAR, static_cast<WPARAM>(ItemKey), 0);
    return Start;
}

double ChooseSubmenuItem(HWND Main, char MenuKey, char SubmenuKey, char ItemKey)
{
    ChooseMenuItem(Main, MenuKey, SubmenuKey);
    AwaitMenus(Main, 2);
    const double Start = Now();
    PostMessageA(Main, WM_CHAR, static_cast<WPARAM>(ItemKey), 0);
    return Start;
}

HWND FileNameField(HWND Dialog)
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

// Types the name into the file dialog's field and confirms it; the moment it was confirmed.
double AnswerFileDialog(HWND Dialog, const std::string& Name)
{
    HWND Field = nullptr;
    Await("file name field", [&] { return (Field = FileNameField(Dialog)) != nullptr; });
    SendMessageA(Field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Name.c_str()));
    const double Start = Now();
    PostMessageA(Dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return Start;
}

// Looks for a window of the workbench with the title from its start until it is found or Stop: the moment (Now) of
// the first look that found it, or a negative number when none did.
class WindowWatch
{
public:
    explicit WindowWatch(std::string aTitle) : Title(std::move(aTitle)), Looker([this] { Look(); }) {}
    ~WindowWatch() { Stop(); }
    double Stop()
    {
        Stopping = true;
        if (Looker.joinable())
            Looker.join();
        return FoundAt;
    }

private:
    void Look()
    {
        while (not Stopping)
        {
            for (HWND Window : VisibleWindows())
                if (TextOf(Window) == Title)
                {
                    FoundAt = Now();
                    return;
                }
            Sleep(1);
        }
    }

    std::string Title;
    std::atomic<bool> Stopping{false};
    double FoundAt = -1;
    std::thread Looker;
};

ULONGLONG LastWriteTime(const std::string& Path)
{
    WIN32_FILE_ATTRIBUTE_DATA Data{};
    if (not GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &Data))
        return 0;
    return (ULONGLONG(Data.ftLastWriteTime.dwHighDateTime) << 32) | Data.ftLastWriteTime.dwLowDateTime;
}

// File / Open of the case named; prints "FIGURE S", the time from Enter in the file dialog to the first look that
// found the "Loading Objects" box, or the open's time when none showed. Returns the open's time.
double OpenCase(HWND Main, const std::string& Case, const char* FirstBoxFigure)
{
    ChooseMenuItem(Main, 'f', 'o');
    HWND Dialog = AwaitWindowTitled("Open file");
    WindowWatch FirstBox("Loading Objects");
    const double Start = AnswerFileDialog(Dialog, Case);
    Await("the open dialog's end", [&] { return not IsWindowVisible(Dialog); });
    const double Open = AwaitQuiet(Main, Start, [] { return true; });
    const double BoxAt = FirstBox.Stop();
    std::printf("%s %.3f\n", FirstBoxFigure, BoxAt >= Start and BoxAt - Start < Open ? BoxAt - Start : Open);
    return Open;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: big_case_bench FOLDER CASE.nam SAVED.nam KEYS\n");
        return 2;
    }
    std::string Folder = argv[1];
    if (Folder.back() != '\\')
        Folder += '\\';
    const std::string Case = argv[2], Saved = argv[3];
    const int Keys = std::atoi(argv[4]);

    std::string CommandLine = "\"" + Folder + "tamgui.exe\"";
    STARTUPINFOA Startup{};
    Startup.cb = sizeof Startup;
    if (not CreateProcessA(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, Folder.c_str(), &Startup,
                           &Workbench))
        Fail("tamgui.exe did not start");
    HWND Main = AwaitWindowTitled("Air Pollution Control Technology Adviser 2.0");
    Await("start-up's end", [&] { return ShowsOnlyTheMainWindow(Main); });
    AwaitQuiet(Main, Now(), [] { return true; });

    // File / Open of the case.
    double Start = 0;
    std::printf("open %.3f\n", OpenCase(Main, Case, "first_box"));
    std::fflush(stdout);

    // The tree opens on the plant: Right opens it, Right goes to its first list, the emission units, Right opens
    // that, Right goes to its first unit. Then Down, unit by unit.
    for (int Step = 0; Step < 4; ++Step)
        PressKey(Main, VK_RIGHT);
    AwaitQuiet(Main, Now(), [] { return true; });
    for (int Key = 0; Key < Keys; ++Key)
    {
        const RECT Client = ClientArea(Main);
        const RECT Row = HighlightedRow(Look(Main, Client));
        if (Row.top < 0)
            Fail("no highlighted row in the tree");
        const RECT Strip = SelectionStrip(Row, Client);
        const Picture RowBefore = Look(Main, Row);
        const RECT Pane = PaneTop(Row, Client);
        const Picture PaneBefore = Look(Main, Pane);
        Start = Now();
        PressKey(Main, VK_DOWN);
        double Moved = 0;
        for (;;)
        {
            const int Top = HighlightTopInStrip(Look(Main, Strip), Row.bottom - Row.top);
            // Moved: the highlighted row elsewhere, or (the list scrolled under it) the same place showing another
            // unit.
            if (Top >= 0 and (Top != Row.top or Look(Main, Row).Pixels != RowBefore.Pixels))
            {
                Moved = Now() - Start;
                break;
            }
            if (Now() - Start > 60)
                Fail("the highlighted row did not move");
            Sleep(1);
        }
        for (;;)
        {
            if (Look(Main, Pane).Pixels != PaneBefore.Pixels)
                break;
            if (Now() - Start > 60)
                Fail("the slot pane did not follow the key");
            Sleep(1);
        }
        // The pane is painted from the top down: it has followed when the workbench is through with painting it,
        // which is when it answers again.
        DWORD_PTR Answer = 0;
        SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, Patience, &Answer);
        const double Followed = Now() - Start;
        std::printf("key %.1f\npane %.1f\n", Moved * 1000, Followed * 1000);
        std::fflush(stdout);
        AwaitQuiet(Main, Now(), [] { return true; });
    }

    // Analysis / Estimate Emission Rates writes its report and shows it.
    const std::string Report = Folder + "Emission Rates.yam";
    const ULONGLONG ReportBefore = LastWriteTime(Report);
    Start = ChooseMenuItem(Main, 'a', 'r');
    std::printf("analysis %.3f\n",
                AwaitQuiet(Main, Start, [&] { return LastWriteTime(Report) != ReportBefore; }));
    std::fflush(stdout);

    // File / Save as into a new file.
    DeleteFileA(Saved.c_str());
    ChooseMenuItem(Main, 'f', 'a');
    Start = AnswerFileDialog(AwaitWindowTitled("Save as"), Saved);
    std::printf("save %.3f\n", AwaitQuiet(Main, Start, [&] { return LastWriteTime(Saved) != 0; }));

    // File / Open of the saved case over the big case, which the save left unchanged: the current case is set aside
    // as the new one loads.
    std::printf("reopen %.3f\n", OpenCase(Main, Saved, "first_box_over_the_case"));
    std::fflush(stdout);

    // Analysis / Summarize Emissions / Directly out of Emission Units: on the reopened case, leaving the saved file
    // as it is.
    const std::string Summary = Folder + "Uncontrolled Emissions.yam";
    const ULONGLONG SummaryBefore = LastWriteTime(Summary);
    Start = ChooseSubmenuItem(Main, 'a', 'e', 'd');
    std::printf("summary %.3f\n",
                AwaitQuiet(Main, Start, [&] { return LastWriteTime(Summary) != SummaryBefore; }));
    std::fflush(stdout);

    PROCESS_MEMORY_COUNTERS Memory{};
    Memory.cb = sizeof Memory;
    if (GetProcessMemoryInfo(Workbench.hProcess, &Memory, sizeof Memory))
        std::printf("peak_kb %llu\n", static_cast<unsigned long long>(Memory.PeakWorkingSetSize / 1024));
    std::fflush(stdout);
    TerminateProcess(Workbench.hProcess, 0);
    WaitForSingleObject(Workbench.hProcess, 10000);
    return 0;
}
