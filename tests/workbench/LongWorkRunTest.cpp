// Whole runs of the workbench through work that takes long: the window shows the progress box and keeps repainting
// while the work runs, and the work ends as it would without the box. The model's long analysis runs until the test
// lets it end, by putting the case file it waits for in place, so nothing depends on how fast the machine is.
#include "tests/workbench/WorkbenchRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const LongAnalysis = "-----\n"
                                 "action LongAnalysis;\n"
                                 "    var Done: boolean;\n"
                                 "    Done := false;\n"
                                 "    repeat\n"
                                 "        try\n"
                                 "            LoadStateFromFile ('Go.nam');\n"
                                 "            Done := true;\n"
                                 "        catch (Exception)\n"
                                 "        end try;\n"
                                 "    until Done;\n"
                                 "    BeginReport;\n"
                                 "    SetReportTitle ('Long Analysis');\n"
                                 "    SetReportFileName ('Long Analysis.yam');\n"
                                 "    writeln ('<para>Every unit was analysed.</para>');\n"
                                 "    EndReport;\n"
                                 "end action LongAnalysis;\n";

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

class LongWorkRunTest : public WorkbenchRunTest
{
protected:
    void SetUp() override
    {
        WorkbenchRunTest::SetUp();
        WriteFile(Folder + "Model.tam", ModelSource(false) + LongAnalysis);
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
    // The window as it looks at rest: the same on two looks in a row.
    std::vector<uint32_t> AtRest;
    ASSERT_TRUE(AwaitCondition([&] {
        const std::vector<uint32_t> Previous = AtRest;
        AtRest = PictureOf(Main);
        return AtRest == Previous;
    }));

    ChooseMenuItem(Main, 'a', 'u');
    HWND Query = AwaitWindowTitled("Run user-specified action");
    ASSERT_NE(Query, nullptr) << DescribeWindows();
    TypeAndPressReturn(Query, "LongAnalysis");
    HWND Box = AwaitWindowTitled("Running TAM Action");
    ASSERT_NE(Box, nullptr) << DescribeWindows() << Log();
    // The menu and the dialog have gone from the window: around the box it looks as it did before them.
    RECT Covered;
    GetWindowRect(Box, &Covered);
    size_t Differences = 0;
    EXPECT_TRUE(AwaitCondition([&] {
        Differences = CountDifferences(PixelsOutside(PictureOf(Main), Main, Covered),
                                       PixelsOutside(AtRest, Main, Covered));
        return Differences <= SmallChange;
    })) << Differences << " pixels differ";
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
