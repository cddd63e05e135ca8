// Whole runs of the workbench on a screen of 144 dots per inch, where a view holds fewer millimetres of a report than
// at 96 and the example's reports hold tables wider than their view. Wine takes the dots per inch from the user's
// settings of its prefix, for every program of that prefix, so these tests run in a prefix of their own (ctest's
// workbench_tests_144_dpi, prepared with wine-144-dpi.reg beside this file).
#include "tests/workbench/WorkbenchRun.h"

#include "tests/framework/WindowPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int ScreenDotsPerInch = 144;
constexpr uint32_t White = 0xFFFFFF;

// The longest run of indexes from 0 to Count - 1 for which Holds is true, as [First, End); empty when there is none.
std::pair<int, int> LongestRun(int Count, const std::function<bool(int)>& Holds)
{
    std::pair<int, int> Longest{0, 0};
    for (int Index = 0; Index < Count;)
    {
        int End = Index;
        while (End < Count and Holds(End))
            ++End;
        if (End - Index > Longest.second - Longest.first)
            Longest = {Index, End};
        Index = End + 1;
    }
    return Longest;
}

// Where a report's page shows in a picture of the main window, and what of it the checks read.
class ShownPage
{
public:
    explicit ShownPage(const WindowPixels& aScreen) : Screen(aScreen)
    {
        // The page is the window's one large white area. The scroll bars' tracks are white every other pixel and
        // their buttons have white edges, so a pixel of the page is one whose eight neighbours are white too. Its
        // columns are those blank in an eighth of the window's rows or more (between lines and paragraphs, nothing
        // else of the window is); its rows, those blank just inside its left edge, where the page's margin is,
        // whatever the lines beside it hold.
        const auto Columns = LongestRun(Screen.GetWidth(), [&](int X) {
            int Blank = 0;
            for (int Y = 0; Y < Screen.GetHeight(); ++Y)
                Blank += IsBlank(X, Y);
            return 8 * Blank > Screen.GetHeight();
        });
        Left = Columns.first;
        Right = Columns.second;
        const auto Rows = LongestRun(Screen.GetHeight(), [&](int Y) { return IsBlank(Left + 2, Y); });
        Top = Rows.first;
        Bottom = Rows.second;
        // The paragraphs come before the first table, whose rules and shaded headings cross much of the page.
        TextBottom = Top;
        while (TextBottom < Bottom and not CrossesThePage(TextBottom))
            ++TextBottom;
    }

    bool IsFound() const { return Right - Left > 100 and Bottom - Top > 100; }

    // The rows above the first table in which anything is drawn on the page.
    int CountTextRows() const
    {
        int Rows = 0;
        for (int Y = Top; Y < TextBottom; ++Y)
            Rows += RightmostInk(Y) >= 0;
        return Rows;
    }

    // How far the text above the first table stays from the page's right edge, in pixels; 0 when it reaches it.
    int TextDistanceFromTheRightEdge() const
    {
        int Rightmost = Left;
        for (int Y = Top; Y < TextBottom; ++Y)
            Rightmost = std::max(Rightmost, RightmostInk(Y));
        return Right - 1 - Rightmost;
    }

    std::string Describe() const
    {
        return "page from " + std::to_string(Left) + "," + std::to_string(Top) + " to " + std::to_string(Right) + "," +
               std::to_string(Bottom) + " of the window, text above the first table down to row " +
               std::to_string(TextBottom);
    }

private:
    bool IsBlank(int X, int Y) const
    {
        if (X < 1 or Y < 1 or X + 1 >= Screen.GetWidth() or Y + 1 >= Screen.GetHeight())
            return false;
        for (int Row = Y - 1; Row <= Y + 1; ++Row)
            for (int Column = X - 1; Column <= X + 1; ++Column)
                if (Screen.At(Column, Row) != White)
                    return false;
        return true;
    }

    // A run of one colour other than the page's across a third of the page or more: a table's rule or shading.
    bool CrossesThePage(int Y) const
    {
        int Run = 0;
        for (int X = Left + 1; X < Right; ++X)
        {
            const uint32_t Colour = Screen.At(X, Y);
            Run = Colour != White and Colour == Screen.At(X - 1, Y) ? Run + 1 : 0;
            if (3 * Run > Right - Left)
                return true;
        }
        return false;
    }

    int RightmostInk(int Y) const
    {
        for (int X = Right - 1; X >= Left; --X)
            if (Screen.At(X, Y) != White)
                return X;
        return -1;
    }

    const WindowPixels& Screen;
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    int TextBottom = 0;
};

class HighDpiRunTest : public WorkbenchRunTest
{
protected:
    void SetUp() override
    {
        HDC Screen = GetDC(nullptr);
        const int DotsPerInch = GetDeviceCaps(Screen, LOGPIXELSY);
        ReleaseDC(nullptr, Screen);
        ASSERT_EQ(DotsPerInch, ScreenDotsPerInch)
            << "these tests need a screen of 144 dots per inch: ctest runs them as workbench_tests_144_dpi, in a wine "
               "prefix set up for it";
        WorkbenchRunTest::SetUp();
    }
};

// Analysis / Apply Control Technologies: the report's tables are wider than its view, which scrolls sideways to
// them, while its title and paragraphs wrap within the view and keep its right margin clear.
TEST_F(HighDpiRunTest, TheParagraphsOfAReportBesideATableWiderThanTheViewWrapWithinTheView)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    const std::vector<uint32_t> Before = AwaitChangedPicture(Main, {});

    ChooseMenuItem(Main, 'a', 'a');
    ASSERT_TRUE(AwaitCondition([&] { return FileExists(Folder + "Control Technology Analysis.yam"); })) << Log();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    // The report view, painted whole, with the report's first lines on its page.
    std::string Seen;
    int Distance = 0;
    const std::vector<uint32_t> Shown = AwaitChangedPicture(Main, Before, [&](const WindowPixels& Screen) {
        const ShownPage Page(Screen);
        Seen = Page.Describe();
        Distance = Page.TextDistanceFromTheRightEdge();
        return Page.IsFound() and Page.CountTextRows() > 40;
    });
    ASSERT_FALSE(Shown.empty()) << "the report did not show on a page; last seen: " << Seen;
    EXPECT_GT(Distance, 4) << "the report's text runs to the view's right edge: " << Seen;
}

} // namespace
