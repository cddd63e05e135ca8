#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_TerminalWindow.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// The characters of a row, without the blanks at its end.
std::string RowText(const HVTerminalGrid& Grid, int Row)
{
    std::string Text;
    for (int Column = 1; Column <= HVTerminalGrid::MaxColumns; ++Column)
        Text += Grid.GetCell(Column, Row).Character;
    return Text.substr(0, Text.find_last_not_of(' ') + 1);
}

void WriteText(HVTerminalGrid& Grid, const std::string& Text)
{
    Grid.Write(Text.data(), static_cast<int>(Text.size()));
}

// Stands in for the window: counts what the grid asks it to draw and answers key waits at once.
class RecordingDisplay : public HVTerminalDisplay
{
public:
    void DrawCell(int, int) override { ++NumCellsDrawn; }
    void Repaint(bool Erase) override { ++(Erase ? NumErasingRepaints : NumRepaints); }
    void WaitForKey() override
    {
        ++NumKeyWaits;
        if (WhileWaiting)
            WhileWaiting();
    }

    int NumCellsDrawn = 0;
    int NumRepaints = 0;
    int NumErasingRepaints = 0;
    int NumKeyWaits = 0;
    std::function<void()> WhileWaiting;
};

class HVTerminalGridTest : public ::testing::Test
{
protected:
    RecordingDisplay Display;
    std::unique_ptr<HVTerminalGrid> GridOwner = std::make_unique<HVTerminalGrid>(Display);
    HVTerminalGrid& Grid = *GridOwner;
};

} // namespace

TEST_F(HVTerminalGridTest, WritesAtTheCursor)
{
    EXPECT_EQ(Grid.GetNumVisibleColumns(), 80);
    EXPECT_EQ(Grid.GetNumVisibleRows(), 25);
    WriteText(Grid, "ab\nc");
    EXPECT_EQ(RowText(Grid, 1), "ab");
    EXPECT_EQ(RowText(Grid, 2), "c");
    EXPECT_EQ(Grid.GetCursorColumn(), 2);
    EXPECT_EQ(Grid.GetCursorRow(), 2);
    EXPECT_EQ(Display.NumCellsDrawn, 3);
    EXPECT_EQ(Grid.GetCell(1, 1).Colour, RGB(0, 0, 0));
    EXPECT_EQ(Grid.GetCell(1, 1).FontIndex, 0);

    // A carriage return changes nothing.
    WriteText(Grid, "\nab\r\nc");
    EXPECT_EQ(RowText(Grid, 3), "ab");
    EXPECT_EQ(RowText(Grid, 4), "c");
    EXPECT_EQ(Grid.GetCursorRow(), 4);
    Grid.Write("zzz", 0);
    EXPECT_EQ(Grid.GetCursorColumn(), 2);
}

TEST_F(HVTerminalGridTest, CharactersPastTheLastColumnAreDropped)
{
    WriteText(Grid, std::string(200, 'x') + "\ny");
    EXPECT_EQ(RowText(Grid, 1), std::string(129, 'x'));
    EXPECT_EQ(RowText(Grid, 2), "y");
    EXPECT_EQ(Display.NumCellsDrawn, 130);
}

TEST_F(HVTerminalGridTest, ScrollsAtTheBottom)
{
    for (int Line = 1; Line <= 25; ++Line)
        WriteText(Grid, "line " + std::to_string(Line) + (Line < 25 ? "\n" : ""));
    EXPECT_EQ(Grid.GetCursorRow(), 25);
    EXPECT_EQ(RowText(Grid, 25), "line 25");
    EXPECT_EQ(Display.NumRepaints, 0);

    // The line feed that passes the last visible row moves everything up by one row.
    WriteText(Grid, "\n");
    EXPECT_EQ(Grid.GetCursorRow(), 25);
    EXPECT_EQ(Grid.GetCursorColumn(), 1);
    EXPECT_EQ(RowText(Grid, 1), "line 2");
    EXPECT_EQ(RowText(Grid, 24), "line 25");
    EXPECT_EQ(RowText(Grid, 25), "");
    EXPECT_EQ(Display.NumRepaints, 1);
    EXPECT_EQ(Display.NumErasingRepaints, 0);
}

TEST_F(HVTerminalGridTest, FewerRowsKeepTheCursorRowInView)
{
    for (int Line = 1; Line <= 20; ++Line)
        WriteText(Grid, "row " + std::to_string(Line) + (Line < 20 ? "\n" : ""));
    ASSERT_EQ(Grid.GetCursorRow(), 20);

    Grid.SetVisibleSize(80, 10);
    EXPECT_EQ(Grid.GetNumVisibleRows(), 10);
    EXPECT_EQ(Grid.GetCursorRow(), 10);
    for (int Row = 1; Row <= 10; ++Row)
        EXPECT_EQ(RowText(Grid, Row), "row " + std::to_string(Row + 10));
    for (int Row = 11; Row <= 25; ++Row)
        EXPECT_EQ(RowText(Grid, Row), "") << "row " << Row;

    // Fewer rows that still hold the cursor move nothing.
    Grid.SetVisibleSize(80, 12);
    Grid.SetVisibleSize(80, 11);
    EXPECT_EQ(RowText(Grid, 1), "row 11");
    EXPECT_EQ(Grid.GetCursorRow(), 10);
}

TEST_F(HVTerminalGridTest, VisibleSizeStaysInsideTheGrid)
{
    Grid.SetVisibleSize(500, 500);
    EXPECT_EQ(Grid.GetNumVisibleColumns(), 129);
    EXPECT_EQ(Grid.GetNumVisibleRows(), 59);
    Grid.SetVisibleSize(0, -3);
    EXPECT_EQ(Grid.GetNumVisibleColumns(), 1);
    EXPECT_EQ(Grid.GetNumVisibleRows(), 1);
    WriteText(Grid, "a\nb\nc");
    EXPECT_EQ(Grid.GetCursorRow(), 1);
    EXPECT_EQ(RowText(Grid, 1), "c");
}

TEST_F(HVTerminalGridTest, PagePauseWaitsForAKeyEveryPage)
{
    std::string ShownWhileWaiting;
    Display.WhileWaiting = [&] { ShownWhileWaiting = RowText(Grid, Grid.GetCursorRow()); };

    // Off: pages pass without a pause.
    for (int Line = 0; Line < 60; ++Line)
        WriteText(Grid, "x\n");
    EXPECT_EQ(Display.NumKeyWaits, 0);

    // On: a page is the visible rows less two lines, counted anew after a size change.
    Grid.SetPagePause(true);
    Grid.SetVisibleSize(80, 25);
    for (int Line = 1; Line < 23; ++Line)
        WriteText(Grid, "text\n");
    EXPECT_EQ(Display.NumKeyWaits, 0);
    WriteText(Grid, "text\n");
    EXPECT_EQ(Display.NumKeyWaits, 1);
    EXPECT_EQ(ShownWhileWaiting, "--- Press any key to continue ---");

    // The prompt is blanked out and the next text starts at the first column.
    EXPECT_EQ(RowText(Grid, Grid.GetCursorRow()), "");
    EXPECT_EQ(Grid.GetCursorColumn(), 1);
    WriteText(Grid, "after");
    EXPECT_EQ(RowText(Grid, Grid.GetCursorRow()), "after");

    for (int Line = 0; Line < 23; ++Line)
        WriteText(Grid, "\n");
    EXPECT_EQ(Display.NumKeyWaits, 2);
}

TEST_F(HVTerminalGridTest, CellOutsideTheGridFails)
{
    EXPECT_EQ(FailedAssertion([&] { Grid.GetCell(130, 1); }),
              "1 <= Column and Column <= MaxColumns and 1 <= Row and Row <= MaxRows");
    EXPECT_EQ(FailedAssertion([&] { Grid.GetCell(1, 0); }),
              "1 <= Column and Column <= MaxColumns and 1 <= Row and Row <= MaxRows");
}

// ---- The window, under Xvfb ---------------------------------------------------------------------------------------

namespace {

// Removes a quit message from the thread's queue; true when there was one.
bool TakeQuitMessage()
{
    MSG Message;
    return ::PeekMessageA(&Message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

void PumpPendingMessages()
{
    MSG Message;
    while (::PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE))
    {
        if (Message.message == WM_QUIT)
            continue;
        ::TranslateMessage(&Message);
        ::DispatchMessageA(&Message);
    }
}

std::string WindowTitle(HWND Window)
{
    char Title[256] = {};
    ::GetWindowTextA(Window, Title, sizeof Title);
    return Title;
}

// Resizes Window so that its client area is Width x Height.
void SetClientSize(HWND Window, int Width, int Height)
{
    RECT Outer;
    RECT Client;
    ::GetWindowRect(Window, &Outer);
    ::GetClientRect(Window, &Client);
    const int FrameWidth = (Outer.right - Outer.left) - Client.right;
    const int FrameHeight = (Outer.bottom - Outer.top) - Client.bottom;
    ::SetWindowPos(Window, nullptr, 0, 0, Width + FrameWidth, Height + FrameHeight, SWP_NOMOVE | SWP_NOZORDER);
}

class HVTerminalWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        TakeQuitMessage();
    }
    void TearDown() override
    {
        PumpPendingMessages();
        TakeQuitMessage();
    }
};

} // namespace

// Windows are few here: under a bare X server each one takes seconds to go away.
TEST_F(HVTerminalWindowTest, OpensShowsTextAndFollowsItsSize)
{
    auto Terminal = std::make_unique<HVTerminalWindow>(nullptr, SW_SHOWNORMAL);
    const HWND Window = Terminal->GetWindowHandle();
    ASSERT_NE(Window, nullptr);
    char ClassName[64] = {};
    ::GetClassNameA(Window, ClassName, sizeof ClassName);
    EXPECT_STREQ(ClassName, "TERMWINWIN");
    EXPECT_EQ(WindowTitle(Window), "Application");
    EXPECT_TRUE(::IsWindowVisible(Window));
    EXPECT_TRUE(Terminal->IsQuitOnDestroy());
    EXPECT_EQ(Terminal->GetBackgroundColor(), RGB(255, 255, 255));
    Terminal->SetTitle("Session");
    EXPECT_EQ(WindowTitle(Window), "Session");

    // The visible grid follows the client area, measured in the font's cells.
    const HVTerminalGrid& Grid = Terminal->GetGrid();
    const int CharacterWidth = Terminal->GetCharacterWidth();
    const int LineHeight = Terminal->GetLineHeight();
    EXPECT_LT(CharacterWidth, 30);
    RECT Client;
    ::GetClientRect(Window, &Client);
    EXPECT_EQ(Grid.GetNumVisibleColumns(), std::min<int>(129, (Client.right - 6) / CharacterWidth));
    EXPECT_EQ(Grid.GetNumVisibleRows(), std::min<int>(59, (Client.bottom - 6) / LineHeight));
    SetClientSize(Window, 60 * CharacterWidth + 6, 25 * LineHeight + 6);
    EXPECT_EQ(Grid.GetNumVisibleColumns(), 60);
    ASSERT_EQ(Grid.GetNumVisibleRows(), 25);

    Terminal->Write("ab\r\nc");
    Terminal->Write(HVString("d"));
    EXPECT_EQ(RowText(Grid, 1), "ab");
    EXPECT_EQ(RowText(Grid, 2), "cd");
    for (int Line = 3; Line <= 20; ++Line)
        Terminal->Write(HVString(("\nrow " + std::to_string(Line)).c_str()));
    ::UpdateWindow(Window);

    // Shrinking the window keeps the cursor row in view.
    SetClientSize(Window, 60 * CharacterWidth + 6, 10 * LineHeight + 6);
    EXPECT_EQ(Grid.GetNumVisibleRows(), 10);
    EXPECT_EQ(RowText(Grid, 1), "row 11");
    EXPECT_EQ(RowText(Grid, 10), "row 20");
    PumpPendingMessages();

    EXPECT_EQ(FailedAssertion([&] { Terminal->SetBackgroundColor(256, 0, 0); }), "(0 <= Red ) and (Red <= 255)");
    EXPECT_EQ(FailedAssertion([&] { Terminal->SetBackgroundColor(0, -1, 0); }), "(0 <= Green) and (Green <= 255)");
    EXPECT_EQ(FailedAssertion([&] { Terminal->SetBackgroundColor(0, 0, 300); }), "(0 <= Blue ) and (Blue <= 255)");
    Terminal->SetBackgroundColor(10, 20, 30);
    EXPECT_EQ(Terminal->GetBackgroundColor(), RGB(10, 20, 30));

    // Waiting for a key, alone and as the page pause of a write.
    ::PostMessageA(Window, WM_CHAR, 'q', 0);
    Terminal->WaitForKey();
    EXPECT_EQ(Terminal->GetLastKey(), 'q');
    Terminal->SetPagePause(true);
    ::PostMessageA(Window, WM_CHAR, 'n', 0);
    for (int Line = 0; Line < 8; ++Line)
        Terminal->Write("\nline");
    EXPECT_EQ(Terminal->GetLastKey(), 'n');
    EXPECT_EQ(RowText(Grid, 10), "line");

    // A child window: the user closing it asks the program to quit; text still reaches its grid afterwards, and
    // waiting for a key on it returns at once.
    HVTerminalWindow Child(Window, SW_SHOWNORMAL);
    EXPECT_EQ(WindowTitle(Child.GetWindowHandle()), "Child Window");
    EXPECT_EQ(::GetWindow(Child.GetWindowHandle(), GW_OWNER), Window);
    ::SendMessageA(Child.GetWindowHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Child.GetWindowHandle(), nullptr);
    EXPECT_TRUE(TakeQuitMessage());
    Child.Write("late\n");
    EXPECT_EQ(RowText(Child.GetGrid(), 1), "late");
    Child.WaitForKey();

    // The program destroying its window is no request to quit.
    Terminal.reset();
    EXPECT_FALSE(::IsWindow(Window));
    EXPECT_FALSE(TakeQuitMessage());
}

TEST_F(HVTerminalWindowTest, DebugLogMirrorsIntoItsTerminal)
{
    HVCloseDebugLogTerminal();
    EXPECT_EQ(HVGetDebugLogTerminal(), nullptr);
    HVOpenDebugLogTerminal(nullptr, HVString());
    const HVTerminalWindow* Terminal = HVGetDebugLogTerminal();
    ASSERT_NE(Terminal, nullptr);
    EXPECT_EQ(WindowTitle(Terminal->GetWindowHandle()), "Debug Log");
    EXPECT_EQ(Terminal->GetBackgroundColor(), RGB(255, 252, 200));

    HVDebugLog << "first entry" << NewLine << "second";
    EXPECT_EQ(RowText(Terminal->GetGrid(), 1), "first entry");
    EXPECT_EQ(RowText(Terminal->GetGrid(), 2), "second");

    // Opening again changes nothing.
    HVOpenDebugLogTerminal(nullptr, "Other");
    EXPECT_EQ(HVGetDebugLogTerminal(), Terminal);
    EXPECT_EQ(WindowTitle(Terminal->GetWindowHandle()), "Debug Log");

    // The user closing the log's window does not end the program, and logging goes on.
    ::SendMessageA(Terminal->GetWindowHandle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(TakeQuitMessage());
    HVDebugLog << NewLine << "third";
    EXPECT_EQ(RowText(Terminal->GetGrid(), 3), "third");

    HVCloseDebugLogTerminal();
    EXPECT_EQ(HVGetDebugLogTerminal(), nullptr);
    HVDebugLog << "dropped" << NewLine;
    HVCloseDebugLogTerminal();
    EXPECT_FALSE(TakeQuitMessage());
}
