// Whole runs of the workbench through work that takes long: the window shows the progress box and keeps repainting
// while the work runs, the box says what runs, and the work ends as it would without the box. The model's long
// analysis, and the case whose load runs code, run until the test lets them end, by putting the case file they wait
// for in place, so nothing depends on how fast the machine is.
#include "tests/workbench/WorkbenchRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// TAM code that waits until the test puts the case file it loads in place.
const std::string WaitForGo = "    var Done: boolean;\n"
                              "    Done := false;\n"
                              "    repeat\n"
                              "        try\n"
                              "            LoadStateFromFile ('Go.nam');\n"
                              "            Done := true;\n"
                              "        catch (Exception)\n"
                              "        end try;\n"
                              "    until Done;\n";

const std::string LongAnalysis = "-----\n"
                                 "action LongAnalysis;\n" +
                                 WaitForGo +
                                 "    BeginReport;\n"
                                 "    SetReportTitle ('Long Analysis');\n"
                                 "    SetReportFileName ('Long Analysis.yam');\n"
                                 "    writeln ('<para>Every unit was analysed.</para>');\n"
                                 "    EndReport;\n"
                                 "end action LongAnalysis;\n";

// A case whose first command waits, as the long analysis does, before its objects load.
const std::string WaitingCase = "{execute\n" + WaitForGo + "}\n{setvar Loaded {yes}}\n";

const char* const LoadedDeclaration = "-----\n"
                                      "var Loaded: string;\n";

const char* const MainWindowTitle = "Workbench Test Model 1.5";

// The pixels of a picture of the window (GetWindowRect's rectangle) that lie outside the rectangle Covered, row by
// row.
std::vector<uint32_t> PixelsOutside(const std::vector<uint32_t>& Picture, HWND Window, const RECT& Covered)
{
    RECT Area;
    GetWindowRect(Window, &Area);
    const LONG Width = Area.right - Area.left;
    std::vector<uint32_t> Pixels;
    for (size_t Pixel = 0; Pixel < Picture.size(); ++Pixel)
    {
        const POINT At{Area.left + static_cast<LONG>(Pixel) % Width, Area.top + static_cast<LONG>(Pixel) / Width};
        if (not PtInRect(&Covered, At))
            Pixels.push_back(Picture[Pixel]);
    }
    return Pixels;
}

// The progress box's bar of LED segments, as the screen shows it: the first row of the box's picture that holds a
// row of at least ten runs of one colour, each as wide as a segment, with narrow gaps between them; -1 when there is
// none, as when the box shows no bar.
int BarRow(const WindowPixels& Box)
{
    constexpr int LeastSegments = 10;
    for (int Y = 0; Y < Box.GetHeight(); ++Y)
    {
        int Segments = 0;
        for (int X = 0; X < Box.GetWidth() and Segments < LeastSegments;)
        {
            int End = X;
            while (End < Box.GetWidth() and Box.At(End, Y) == Box.At(X, Y))
                ++End;
            int Gap = End;
            while (Gap < Box.GetWidth() and Gap - End < 4 and Box.At(Gap, Y) != Box.At(X, Y))
                ++Gap;
            const bool Segment = End - X >= 4 and End - X <= 8 and Gap - End >= 1 and Gap - End <= 3 and
                                 Gap < Box.GetWidth() and Box.At(Gap, Y) == Box.At(X, Y);
            Segments = Segment ? Segments + 1 : 0;
            X = Segment ? Gap : End;
        }
        if (Segments >= LeastSegments)
            return Y;
    }
    return -1;
}

// The box's line above its bar says something: the rows between the box's caption and its bar, less a margin at
// either side, hold pixels of more than one colour besides the background.
bool ShowsALabelAboveTheBar(HWND Box)
{
    const WindowPixels Screen(Box);
    const int Bar = BarRow(Screen);
    RECT Window, Client;
    GetWindowRect(Box, &Window);
    GetClientRect(Box, &Client);
    POINT Origin{0, 0};
    ClientToScreen(Box, &Origin);
    const int Top = Origin.y - Window.top, Left = Origin.x - Window.left;
    if (Bar <= Top)
        return false;
    constexpr int Margin = 8;
    std::map<uint32_t, int> Colours;
    for (int Y = Top + Margin; Y < Bar - 4; ++Y)
        for (int X = Left + Margin; X < Left + Client.right - Margin; ++X)
            ++Colours[Screen.At(X, Y)];
    int Background = 0;
    for (const auto& [Colour, Count] : Colours)
        Background = std::max(Background, Count);
    int Others = 0;
    for (const auto& [Colour, Count] : Colours)
        Others += Count == Background ? 0 : Count;
    return Others >= 20;
}

class LongWorkRunTest : public WorkbenchRunTest
{
protected:
    void SetUp() override
    {
        WorkbenchRunTest::SetUp();
        WriteFile(Folder + "Model.tam", ModelSource(false) + LongAnalysis + LoadedDeclaration);
    }

    // The window as it looks at rest: the same on two looks in a row.
    std::vector<uint32_t> AwaitRest(HWND Main) { return PictureOf(AwaitStillPicture(Main)); }

    // The window's picture once the window is painted whole: the same on two looks in a row.
    WindowPixels AwaitStillPicture(HWND Window)
    {
        std::vector<uint32_t> Previous, Now;
        EXPECT_TRUE(AwaitCondition([&] {
            Previous = std::move(Now);
            Now = PictureOf(Window);
            return Now == Previous;
        }));
        return WindowPixels(Window);
    }

    // Around the box, the window comes to look as it did at rest: what covered it meanwhile has gone from it.
    void ExpectRepaintedAroundTheBox(HWND Main, HWND Box, const std::vector<uint32_t>& AtRest, const char* What)
    {
        RECT Covered;
        GetWindowRect(Box, &Covered);
        size_t Differences = 0;
        EXPECT_TRUE(AwaitCondition([&] {
            Differences = CountDifferences(PixelsOutside(PictureOf(Main), Main, Covered),
                                           PixelsOutside(AtRest, Main, Covered));
            return Differences <= SmallChange;
        })) << What << ": " << Differences << " pixels differ";
    }
};

} // namespace

// Analysis / Run User-Specified Analysis/Action of the long analysis: once it has run for a while the progress box
// shows, and the main window beneath repaints what the action's dialog covered, as it looked before the dialog;
// when the analysis ends, the box goes and the report is written.
TEST_F(LongWorkRunTest, ALongAnalysisShowsTheProgressBoxAndTheWindowRepaintsBeneathIt)
{
    SKIP_WITHOUT_DISPLAY();
    Start("");
    HWND Main = AwaitWindowTitled(MainWindowTitle);
    ASSERT_NE(Main, nullptr) << DescribeWindows() << Log();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    const std::vector<uint32_t> AtRest = AwaitRest(Main);

    ChooseMenuItem(Main, 'a', 'u');
    HWND Query = AwaitWindowTitled("Run user-specified action");
    ASSERT_NE(Query, nullptr) << DescribeWindows();
    TypeAndPressReturn(Query, "LongAnalysis");
    HWND Box = AwaitWindowTitled("Running TAM Action");
    ASSERT_NE(Box, nullptr) << DescribeWindows() << Log();
    // The menu and the dialog have gone from the window: around the box it looks as it did before them.
    ExpectRepaintedAroundTheBox(Main, Box, AtRest, "after the dialog");
    // The action's extent is unknown: the box shows no bar standing at "0 %", only what runs.
    EXPECT_LT(BarRow(AwaitStillPicture(Box)), 0) << "the box shows a bar for work whose extent nobody knows";

    // A window of another program covers the workbench for a moment and goes: the workbench repaints what it
    // covered while the analysis runs on.
    RECT Area;
    GetWindowRect(Main, &Area);
    HWND Cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "Cover", WS_POPUP | WS_VISIBLE,
                                 Area.left, Area.top, Area.right - Area.left, Area.bottom - Area.top, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(Cover, nullptr);
    EXPECT_TRUE(AwaitCondition([&] { return CountDifferences(PictureOf(Main), AtRest) > SmallChange; }));
    DestroyWindow(Cover);
    ExpectRepaintedAroundTheBox(Main, Box, AtRest, "after the cover went");
    EXPECT_TRUE(IsWindowVisible(Box)) << "the analysis ended before the test let it";

    WriteFile(Folder + "Go.nam", "");
    EXPECT_NE(ReadWhenWritten(Folder + "Long Analysis.yam").find("Every unit was analysed."), std::string::npos);
    EXPECT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    // The analysis counts as a change of the case.
    ChooseMenuItem(Main, 'f', 'x');
    AnswerNo(AwaitWindowTitled("Save?"));
    EXPECT_EQ(WaitForExit(), 0) << DescribeWindows();
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// File / Open of a case whose load takes long: the "Loading Objects" box shows and says which file loads, the
// window beneath repaints what the file dialog covered, and the case loads once the test lets it.
TEST_F(LongWorkRunTest, OpeningACaseThatLoadsLongShowsTheBoxNamingTheFileAndTheWindowRepaints)
{
    SKIP_WITHOUT_DISPLAY();
    WriteFile(Folder + "Waiting.nam", WaitingCase);
    Start("");
    HWND Main = AwaitWindowTitled(MainWindowTitle);
    ASSERT_NE(Main, nullptr) << DescribeWindows() << Log();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    const std::vector<uint32_t> AtRest = AwaitRest(Main);

    ChooseMenuItem(Main, 'f', 'o');
    HWND Dialog = AwaitWindowTitled("Open file");
    ASSERT_NE(Dialog, nullptr) << DescribeWindows();
    AnswerFileDialog(Dialog, Folder + "Waiting.nam");
    HWND Box = AwaitWindowTitled("Loading Objects");
    ASSERT_NE(Box, nullptr) << DescribeWindows() << Log();
    ExpectRepaintedAroundTheBox(Main, Box, AtRest, "after the file dialog");
    // The load's share shows in the bar, and the line above it names the file.
    EXPECT_GE(BarRow(AwaitStillPicture(Box)), 0);
    EXPECT_TRUE(ShowsALabelAboveTheBar(Box)) << "the box's line above its bar is empty";
    EXPECT_TRUE(IsWindowVisible(Box)) << "the load ended before the test let it";

    WriteFile(Folder + "Go.nam", "");
    EXPECT_TRUE(AwaitCondition([&] { return not IsWindowVisible(Box); })) << DescribeWindows() << Log();
    EXPECT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    // The case is its file's, loaded whole: nothing to save.
    ChooseMenuItem(Main, 'f', 'x');
    EXPECT_EQ(WaitForExit(), 0) << DescribeWindows() << Log();
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}
