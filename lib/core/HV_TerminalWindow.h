// HVTerminalWindow: a plain Win32 window that shows a scrolling grid of fixed-pitch characters, like a console.
// Text written to it appears at a cursor, line feeds move to the next line, and the content scrolls up at the
// bottom. The window draws itself from its own grid, so it repaints without the writer's help; the debug log
// can mirror its output into one.
//
// The grid and the rules of writing to it (HVTerminalGrid) are kept apart from the window that draws them, so
// they work, and can be checked, without a display.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

// One character place. A blank cell is a space in black with font 0.
struct HVTerminalCell
{
    char Character = ' ';
    COLORREF Colour = 0;           // the text colour when the character was written
    unsigned char FontIndex = 0;   // 0 normal, 1 bold, 2 italic, 3 bold italic
};

// What a grid asks of the surface that shows it.
class HVTerminalDisplay
{
public:
    // The cell at Column, Row has just been written.
    virtual void DrawCell(int Column, int Row) = 0;
    // Every visible cell, after filling the whole surface with the background when Erase is set.
    virtual void Repaint(bool Erase) = 0;
    // Returns when the user has typed a key.
    virtual void WaitForKey() = 0;

protected:
    ~HVTerminalDisplay() = default;
};

// The character grid of a terminal: 129 columns by 59 rows, both numbered from 1, of which the top-left
// NumVisibleColumns x NumVisibleRows are shown.
class HVTerminalGrid
{
public:
    static constexpr int MaxColumns = 129;
    static constexpr int MaxRows = 59;
    static constexpr char PagePausePrompt[] = "--- Press any key to continue ---";

    explicit HVTerminalGrid(HVTerminalDisplay& aDisplay);
    HVTerminalGrid(const HVTerminalGrid&) = delete;
    HVTerminalGrid& operator=(const HVTerminalGrid&) = delete;

    // Writes N bytes at the cursor: a line feed starts a new line, a carriage return is ignored, and characters
    // past the last column are dropped until the next line feed.
    void Write(const char* Data, int N);

    // The shown part after a size change, each count limited to 1 .. the grid's size. When fewer rows leave the
    // cursor below the last one, the content moves up so that the cursor row is the last shown row.
    void SetVisibleSize(int Columns, int Rows);
    int GetNumVisibleColumns() const { return NumVisibleColumns; }
    int GetNumVisibleRows() const { return NumVisibleRows; }

    // With the page pause on, every NumVisibleRows - 2 lines the grid shows a prompt and waits for a key.
    void SetPagePause(bool On) { PagePause = On; }
    bool IsPagePause() const { return PagePause; }
    // Starts counting the lines of a page anew.
    void ResetLineCount() { NumLinesSincePause = 0; }

    const HVTerminalCell& GetCell(int Column, int Row) const;
    int GetCursorColumn() const { return CursorColumn; }
    int GetCursorRow() const { return CursorRow; }
    COLORREF GetTextColor() const { return TextColor; }
    int GetFontIndex() const { return FontIndex; }

private:
    // Stored column by column; column 0 and row 0 are never used.
    static constexpr int NumColumns = MaxColumns + 1;
    static constexpr int NumRows = MaxRows + 1;

    void NewLine();
    void ShowPagePause();
    void CopyRow(int From, int To);
    void BlankRow(int Row);

    HVTerminalDisplay& Display;
    HVTerminalCell Cells[NumColumns][NumRows];
    int CursorColumn = 1;
    int CursorRow = 1;
    int NumVisibleColumns = 80;
    int NumVisibleRows = 25;
    COLORREF TextColor = 0;
    int FontIndex = 0;
    int NumLinesSincePause = 0;
    bool PagePause = false;
};

class HVTerminalWindow : private HVTerminalDisplay
{
public:
    // Creates and shows the window, owned by Parent when one is given, with the size the system chooses.
    HVTerminalWindow(HWND Parent, int ShowCommand);
    HVTerminalWindow(const HVTerminalWindow&) = delete;
    HVTerminalWindow& operator=(const HVTerminalWindow&) = delete;
    // Destroys the window if it still exists. That is no request to quit: only a user who closes the window
    // quits (see SetQuitOnDestroy).
    virtual ~HVTerminalWindow();

    void SetTitle(const HVString& Text);

    // Shows the text at the cursor (see HVTerminalGrid::Write). Once the user has closed the window, text still
    // goes into the grid but nothing is drawn.
    void Write(const char* Data, int N);
    void Write(const char* Text);
    void Write(const HVString& Text);

    // Each value 0 .. 255. Repaints everything.
    void SetBackgroundColor(int Red, int Green, int Blue);
    COLORREF GetBackgroundColor() const { return BackgroundColor; }

    // Whether closing the window posts the quit message to the thread (on at first).
    bool IsQuitOnDestroy() const { return QuitOnDestroy; }
    void SetQuitOnDestroy(bool On) { QuitOnDestroy = On; }
    void SetPagePause(bool On) { Grid.SetPagePause(On); }

    // Pumps messages until a character is typed to the window, or until the window is gone. A quit message
    // during the wait destroys the window and ends the process with code 0.
    void WaitForKey() override;
    char GetLastKey() const { return LastKey; }

    const HVTerminalGrid& GetGrid() const { return Grid; }
    // Null once the window has been destroyed.
    HWND GetWindowHandle() const { return Window; }
    int GetCharacterWidth() const { return CharacterWidth; }
    int GetLineHeight() const { return LineHeight; }
    bool IsMinimized() const { return Minimized; }

private:
    class DrawingScope;

    static LRESULT CALLBACK WindowProcedure(HWND hWnd, UINT Message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT Message, WPARAM wParam, LPARAM lParam);
    void MeasureFont();
    void UpdateVisibleGrid();

    void DrawCell(int Column, int Row) override;
    void Repaint(bool Erase) override;
    void DrawRun(int FirstColumn, int Row, const char* Text, int Length, const HVTerminalCell& Style);

    HVTerminalGrid Grid;
    HWND Window = nullptr;
    HDC DrawingDC = nullptr;   // the context that drawing goes to while a DrawingScope lives
    COLORREF BackgroundColor;
    int BackgroundPaletteIndex = 15;   // 16 for a colour set by value
    int CharacterWidth = 30;
    int LineHeight = 30;
    int ClientWidth = 0;
    int ClientHeight = 0;
    bool Minimized = false;
    bool QuitOnDestroy = true;
    bool DestroyedByOwner = false;
    bool WaitingForKey = false;
    char LastKey = 0;
};
