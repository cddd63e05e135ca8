/*
 * Turns text into cells of a character grid and draws those cells in a Win32 window. Text goes
 * through the window's Write into the grid's Write, which stores each cell and then calls back
 * through HVTerminalDisplay: DrawCell for a character, Repaint after a scroll, WaitForKey at a
 * page pause. Drawing goes through the single device context in DrawingDC, which a DrawingScope
 * sets and clears. System messages reach the object through a pointer kept in the window's extra
 * bytes. Window becomes null on WM_DESTROY, and from then on the drawing and waiting methods
 * return early while the grid still takes text.
 */
#include "lib/core/HV_TerminalWindow.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

// ---- The grid ----------------------------------------------------------------------------------------------------

HVTerminalGrid::HVTerminalGrid(HVTerminalDisplay& aDisplay) : Display(aDisplay) {}

const HVTerminalCell& HVTerminalGrid::GetCell(int Column, int Row) const
{
    // Index 0 exists in the array but is no valid place, so both lower bounds are 1.
    HVAssert(1 <= Column and Column <= MaxColumns and 1 <= Row and Row <= MaxRows);
    return Cells[Column][Row];
}

// Columns beyond the visible width are stored too, up to MaxColumns, so they appear when the
// window is widened. The cell is filled before DrawCell is called, because the display reads it
// back through GetCell.
void HVTerminalGrid::Write(const char* Data, int N)
{
    for (int i = 0; i < N; ++i)
    {
        const char Ch = Data[i];
        if (Ch == '\n')
            NewLine();
        else if (Ch == '\r')
            continue;
        else if (CursorColumn <= MaxColumns)
        {
            HVTerminalCell& Cell = Cells[CursorColumn][CursorRow];
            Cell.Character = Ch;
            Cell.Colour = TextColor;
            Cell.FontIndex = static_cast<unsigned char>(FontIndex);
            Display.DrawCell(CursorColumn, CursorRow);
            ++CursorColumn;
        }
    }
}

// The cursor never goes below the last visible row: there the visible rows move up by one and the
// last is blanked. The line count goes on whether or not the page pause is on. With 25 visible
// rows the 23rd line feed since the last reset triggers the pause.
void HVTerminalGrid::NewLine()
{
    CursorColumn = 1;
    if (++CursorRow > NumVisibleRows)
    {
        CursorRow = NumVisibleRows;
        // Goes from top to bottom so that each row is read before it is overwritten.
        for (int Row = 1; Row < NumVisibleRows; ++Row)
            CopyRow(Row + 1, Row);
        BlankRow(NumVisibleRows);
        // No erase is needed, because every visible cell is redrawn with an opaque background,
        // blanks included.
        Display.Repaint(false);
    }
    if (++NumLinesSincePause >= NumVisibleRows - 2)
    {
        NumLinesSincePause = 0;
        if (PagePause)
            ShowPagePause();
    }
}

// Called from NewLine in the middle of a Write. Its own text holds no line feed, so it cannot
// start another pause, and it leaves the cursor on the row where it found it.
void HVTerminalGrid::ShowPagePause()
{
    const HVString LineOfBlanks(' ', 125);
    Write(LineOfBlanks.GetChars(), LineOfBlanks.GetLength());
    CursorColumn = 1;
    const int PromptLength = static_cast<int>(sizeof PagePausePrompt) - 1;
    Write(PagePausePrompt, PromptLength);
    Display.WaitForKey();
    CursorColumn = 1;
    // The prompt stays in the cells until something overwrites it, so blanks are written over it.
    const HVString PromptBlanks(' ', PromptLength + 1);
    Write(PromptBlanks.GetChars(), PromptBlanks.GetLength());
    // The text after the pause starts where the prompt did.
    CursorColumn = 1;
}

// Sizes of zero or below, as a tiny client area gives, are raised to 1. Going from 25 to 20 rows
// with the cursor in row 25 gives a shift of 5: rows 6 to 25 move to 1 to 20, rows 21 to 25 are
// blanked and the cursor lands in row 20. With the cursor in row 20 or above nothing moves.
// Nothing is drawn here; the caller's window repaints.
void HVTerminalGrid::SetVisibleSize(int Columns, int Rows)
{
    NumLinesSincePause = 0;
    Columns = std::clamp(Columns, 1, MaxColumns);
    Rows = std::clamp(Rows, 1, MaxRows);
    if (Rows < NumVisibleRows and CursorRow > Rows)
    {
        const int Shift = CursorRow - Rows;
        for (int Row = 1; Row <= Rows; ++Row)
            CopyRow(Row + Shift, Row);
        for (int Row = Rows + 1; Row <= NumVisibleRows; ++Row)
            BlankRow(Row);
        CursorRow = Rows;
    }
    NumVisibleColumns = Columns;
    NumVisibleRows = Rows;
}

// Copies the hidden columns as well, so that they scroll along with the visible ones.
void HVTerminalGrid::CopyRow(int From, int To)
{
    for (int Column = 1; Column <= MaxColumns; ++Column)
        Cells[Column][To] = Cells[Column][From];
}

void HVTerminalGrid::BlankRow(int Row)
{
    for (int Column = 1; Column <= MaxColumns; ++Column)
        Cells[Column][Row] = HVTerminalCell();
}

// ---- Shared resources of the windows -------------------------------------------------------------------------

namespace {

const char WindowClassName[] = "TERMWINWIN";

// Distance of the grid from the client area's edges.
constexpr int Margin = 3;

// The classic 16-colour console palette.
constexpr COLORREF Palette[16] = {
    RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128), RGB(128, 0, 0),   RGB(128, 0, 128),
    RGB(128, 128, 0),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 255), RGB(0, 255, 0), RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255)};
constexpr int WhitePaletteIndex = 15;
// One past the last index of Palette, so it cannot be mistaken for an entry.
constexpr int ColourByValuePaletteIndex = 16;

// Courier New in four styles, made when the first window is and deleted at exit.
class TerminalFonts
{
public:
    static const TerminalFonts& Get()
    {
        static const TerminalFonts Fonts;
        return Fonts;
    }

    // Index must be 0 to 3; DrawRun masks the cell's font index to ensure it.
    HFONT operator[](int Index) const { return Fonts[Index]; }

private:
    TerminalFonts()
    {
        for (int Index = 0; Index < 4; ++Index)
        {
            LOGFONTA Description = {};
            Description.lfHeight = 16;
            // Bit 0 of the index selects bold and bit 1 italic, which matches
            // HVTerminalCell::FontIndex: 3 is both.
            Description.lfWeight = (Index & 1) ? FW_BOLD : FW_NORMAL;
            Description.lfItalic = (Index & 2) ? TRUE : FALSE;
            Description.lfCharSet = DEFAULT_CHARSET;
            Description.lfQuality = PROOF_QUALITY;
            Description.lfPitchAndFamily = DEFAULT_PITCH;
            std::strcpy(Description.lfFaceName, "Courier New");
            HFONT hFont = ::CreateFontIndirectA(&Description);
            HVAssert(hFont);
            Fonts[Index] = hFont;
        }
    }
    ~TerminalFonts()
    {
        for (HFONT Font : Fonts)
            if (Font)
                ::DeleteObject(Font);
    }

    HFONT Fonts[4] = {};
};

// The class is registered with the procedure of the first call; later calls return at once.
void RegisterWindowClassOnce(WNDPROC Procedure)
{
    static bool Registered = false;
    if (Registered)
        return;
    HINSTANCE Instance = HVLOW_WIN_GetProgramInstanceHandle();
    WNDCLASSA Class = {};
    // With these styles a change of width or height invalidates the whole client area, so WM_SIZE
    // only has to update the grid and WM_PAINT follows.
    Class.style = CS_HREDRAW | CS_VREDRAW;
    Class.lpfnWndProc = Procedure;
    Class.cbWndExtra = sizeof(LONG_PTR);   // the window object
    Class.hInstance = Instance;
    Class.hIcon = ::LoadIconA(Instance, "MainIcon");
    if (Class.hIcon == nullptr)
        Class.hIcon = ::LoadIconA(nullptr, IDI_INFORMATION);
    Class.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    Class.hbrBackground = static_cast<HBRUSH>(HVLOW_WINGDI::GetStockObject(WHITE_BRUSH));
    Class.lpszClassName = WindowClassName;
    HVLOW_WINUSER::RegisterClass(&Class);
    Registered = true;
}

} // namespace

// ---- The window --------------------------------------------------------------------------------------------------

// Gives the window's drawing a device context with the background colour set, for as long as it lives: the one
// already in use when there is one (painting, or a Write that scrolls), else the window's own.
class HVTerminalWindow::DrawingScope
{
public:
    explicit DrawingScope(HVTerminalWindow& aWindow, HDC PaintDC = nullptr) : Owner(aWindow)
    {
        // An outer scope is already drawing. Started stays false, so the end of this scope leaves
        // the outer one's context alone.
        if (Owner.DrawingDC != nullptr)
            return;
        if (PaintDC != nullptr)
            Owner.DrawingDC = PaintDC;
        else
        {
            AcquiredFrom = Owner.Window;
            Owner.DrawingDC = Acquired = HVLOW_WINUSER::GetDC(AcquiredFrom);
        }
        Started = true;
        // The destructor does not run when a constructor throws, so the context is given back
        // here.
        const auto EndOnFailure = HVOnUnwinding([this] { End(); });
        HVLOW_WINGDI::SetBkColor(Owner.DrawingDC, Owner.BackgroundColor);
        HVLOW_WINGDI::SetBkMode(Owner.DrawingDC, OPAQUE);
    }
    ~DrawingScope() { End(); }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    // Only a context obtained by GetDC is released; one from BeginPaint belongs to EndPaint.
    void End()
    {
        if (not Started)
            return;
        Started = false;
        if (Acquired != nullptr)
            ::ReleaseDC(AcquiredFrom, Acquired);
        Owner.DrawingDC = nullptr;
    }

    HVTerminalWindow& Owner;
    HWND AcquiredFrom = nullptr;   // the window may be gone by the time the scope ends
    HDC Acquired = nullptr;
    bool Started = false;
};

HVTerminalWindow::HVTerminalWindow(HWND Parent, int ShowCommand)
    : Grid(*this), BackgroundColor(Palette[WhitePaletteIndex])
{
    RegisterWindowClassOnce(&HVTerminalWindow::WindowProcedure);
    // Makes the fonts before the window exists. A window with static lifetime is thereby also
    // destroyed before its fonts.
    TerminalFonts::Get();
    HWND hMainWindow = ::CreateWindowExA(0, WindowClassName, Parent ? "Child Window" : "Application",
                                         WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                         CW_USEDEFAULT, CW_USEDEFAULT, Parent, nullptr,
                                         HVLOW_WIN_GetProgramInstanceHandle(), this);
    HVAssert(hMainWindow);
    Window = hMainWindow;
    // A constructor that throws gets no destructor call, so the window is destroyed here, without
    // posting a quit message.
    const auto DestroyOnFailure = HVOnUnwinding([this] {
        DestroyedByOwner = true;
        ::DestroyWindow(Window);
    });
    MeasureFont();
    HVLOW_WINUSER::ShowWindow(Window, ShowCommand);
    HVLOW_WINUSER::UpdateWindow(Window);
    // Messages handled before MeasureFont worked with the provisional 30 by 30 cell size, so the
    // grid size is computed again.
    UpdateVisibleGrid();
}

HVTerminalWindow::~HVTerminalWindow()
{
    if (Window != nullptr)
    {
        // DestroyWindow sends WM_DESTROY to this object before it returns, so the flag has to be
        // set first.
        DestroyedByOwner = true;
        ::DestroyWindow(Window);
    }
}

void HVTerminalWindow::SetTitle(const HVString& Text)
{
    if (Window != nullptr)
        HVLOW_WINUSER::SetWindowText(Window, Text.GetChars());
}

void HVTerminalWindow::Write(const char* Data, int N)
{
    if (N <= 0)
        return;
    if (Window == nullptr)
    {
        Grid.Write(Data, N);
        return;
    }
    // Holds one context for the whole text; the scopes inside DrawCell and Repaint then reuse it.
    DrawingScope Scope(*this);
    Grid.Write(Data, N);
}

void HVTerminalWindow::Write(const char* Text)
{
    Write(Text, static_cast<int>(std::strlen(Text)));
}

void HVTerminalWindow::Write(const HVString& Text)
{
    Write(Text.GetChars(), Text.GetLength());
}

void HVTerminalWindow::SetBackgroundColor(int Red, int Green, int Blue)
{
    HVAssert((0 <= Red ) and (Red <= 255));
    HVAssert((0 <= Green) and (Green <= 255));
    HVAssert((0 <= Blue ) and (Blue <= 255));
    Grid.ResetLineCount();
    BackgroundColor = RGB(Red, Green, Blue);
    BackgroundPaletteIndex = ColourByValuePaletteIndex;
    // The new colour takes effect when a DrawingScope starts, so it must be stored before this
    // call.
    Repaint(true);
}

// WM_CHAR clears WaitingForKey from within DispatchMessageA. If the user closes the window, Window
// becomes null and the loop ends before it fetches the quit message, which stays queued for the
// caller's message loop.
void HVTerminalWindow::WaitForKey()
{
    WaitingForKey = true;
    while (WaitingForKey and Window != nullptr)
    {
        MSG Message;
        // The null window handle takes in messages for all windows of the thread, so the others
        // keep responding during the wait.
        if (HVLOW_WINUSER::GetMessage(&Message, nullptr, 0, 0) == 0)
        {
            // The program is asked to end while it waits for the user.
            if (Window != nullptr)
            {
                // std::exit does not unwind the stack, so the window is destroyed explicitly
                // beforehand.
                DestroyedByOwner = true;
                ::DestroyWindow(Window);
            }
            std::exit(0);
        }
        // Turns key presses into the WM_CHAR messages that end the wait.
        HVLOW_WINUSER::TranslateMessage(&Message);
        HVLOW_WINUSER::DispatchMessageA(&Message);
    }
    WaitingForKey = false;
}

void HVTerminalWindow::MeasureFont()
{
    HDC DC = HVLOW_WINUSER::GetDC(Window);
    TEXTMETRICA Metrics = {};
    {
        const auto Release = HVOnScopeExit([&] { ::ReleaseDC(Window, DC); });
        HVLOW_WINGDI::SelectObject(DC, TerminalFonts::Get()[0]);
        HVLOW_WINGDI::GetTextMetrics(DC, &Metrics);
    }
    // Both sizes are used as divisors, so they are kept at 1 or more.
    CharacterWidth = std::max(1, static_cast<int>(Metrics.tmAveCharWidth));
    LineHeight = std::max(1, static_cast<int>(Metrics.tmHeight + Metrics.tmExternalLeading));
}

void HVTerminalWindow::UpdateVisibleGrid()
{
    RECT Client;
    HVLOW_WINUSER::GetClientRect(Window, &Client);
    ClientWidth = Client.right - Client.left;
    ClientHeight = Client.bottom - Client.top;
    // The margin is taken off on both sides: a client width of 646 with characters 8 wide gives
    // (646 - 6) / 8 = 80 columns.
    Grid.SetVisibleSize((ClientWidth - 2 * Margin) / CharacterWidth, (ClientHeight - 2 * Margin) / LineHeight);
}

void HVTerminalWindow::DrawCell(int Column, int Row)
{
    if (Window == nullptr)
        return;
    const HVTerminalCell& Cell = Grid.GetCell(Column, Row);
    DrawingScope Scope(*this);
    DrawRun(Column, Row, &Cell.Character, 1, Cell);
}

// Text needs no terminating NUL, as Length is passed on. With cells 8 wide and 16 high, column 3
// of row 2 is drawn at x = 2 * 8 + 3 = 19 and y = 16 + 3 = 19.
void HVTerminalWindow::DrawRun(int FirstColumn, int Row, const char* Text, int Length, const HVTerminalCell& Style)
{
    HVLOW_WINGDI::SelectObject(DrawingDC, TerminalFonts::Get()[Style.FontIndex & 3]);
    HVLOW_WINGDI::SetTextColor(DrawingDC, Style.Colour);
    HVLOW_WINGDI::TextOut(DrawingDC, (FirstColumn - 1) * CharacterWidth + Margin, (Row - 1) * LineHeight + Margin,
                          Text, Length);
}

// Neighbouring cells of the same colour and font are drawn in one call. If the style of an
// 80-column row changes at column 11, the row takes two calls: 10 characters from column 1 and 70
// from column 11.
void HVTerminalWindow::Repaint(bool Erase)
{
    if (Window == nullptr)
        return;
    DrawingScope Scope(*this);
    if (Erase)
    {
        RECT Client;
        HVLOW_WINUSER::GetClientRect(Window, &Client);
        // Draws no characters; ETO_OPAQUE fills the rectangle with the background colour,
        // including the margins that no cell covers.
        HVLOW_WINGDI::ExtTextOut(DrawingDC, 0, 0, ETO_OPAQUE, &Client, "", 0, nullptr);
    }
    const int NumColumns = Grid.GetNumVisibleColumns();
    char Run[HVTerminalGrid::MaxColumns];
    for (int Row = 1; Row <= Grid.GetNumVisibleRows(); ++Row)
    {
        int RunStart = 1;
        int RunLength = 0;
        for (int Column = 1; Column <= NumColumns; ++Column)
        {
            const HVTerminalCell& Cell = Grid.GetCell(Column, Row);
            const HVTerminalCell& RunStyle = Grid.GetCell(RunStart, Row);
            if (Cell.Colour != RunStyle.Colour or Cell.FontIndex != RunStyle.FontIndex)
            {
                // RunLength is at least 1 here, because the cell at RunStart always matches its
                // own style.
                DrawRun(RunStart, Row, Run, RunLength, RunStyle);
                RunStart = Column;
                RunLength = 0;
            }
            Run[RunLength++] = Cell.Character;
        }
        // The last run of a row has no style change after it and is drawn here.
        DrawRun(RunStart, Row, Run, RunLength, Grid.GetCell(RunStart, Row));
    }
}

LRESULT CALLBACK HVTerminalWindow::WindowProcedure(HWND hWnd, UINT Message, WPARAM wParam, LPARAM lParam)
{
    if (Message == WM_CREATE)
    {
        // lpCreateParams is the object pointer that the constructor passed to CreateWindowExA.
        const auto* Creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(Creation->lpCreateParams));
        return 0;
    }
    // The slot is null for messages that arrive before WM_CREATE and after WM_DESTROY; those get
    // the default handling.
    auto* Terminal = reinterpret_cast<HVTerminalWindow*>(::GetWindowLongPtrA(hWnd, 0));
    if (Terminal == nullptr)
        return ::DefWindowProcA(hWnd, Message, wParam, lParam);
    // Nothing may unwind through the system's frames: a failure is reported and the window carries on.
    try
    {
        return Terminal->HandleMessage(Message, wParam, lParam);
    }
    catch (const HVCancelCurrentOperationException&)
    {
    }
    catch (const HVException& E)
    {
        HVReportError(E, rlError);
    }
    catch (const std::bad_alloc&)
    {
        HVReportError(HVMakeOutOfMemoryException(), rlError);
    }
    catch (const std::exception& E)
    {
        HVReportError("Uncaught exception in the terminal window", E.what(), rlError);
    }
    catch (...)
    {
        HVReportError("Uncaught exception in the terminal window", "An unknown error occurred.", rlError);
    }
    return 0;
}

LRESULT HVTerminalWindow::HandleMessage(UINT Message, WPARAM wParam, LPARAM lParam)
{
    switch (Message)
    {
    case WM_DESTROY:
        if (QuitOnDestroy and not DestroyedByOwner)
            ::PostQuitMessage(0);
        ::SetWindowLongPtrA(Window, 0, 0);
        // Cleared only after the calls above that still need the handle.
        Window = nullptr;
        return 0;
    case WM_SIZE:
        Minimized = wParam == SIZE_MINIMIZED;
        // A minimized window has an empty client area; applying it would shrink the grid to one
        // row and discard the rest of the text.
        if (not Minimized)
        {
            ClientWidth = LOWORD(lParam);
            ClientHeight = HIWORD(lParam);
            Grid.SetVisibleSize((ClientWidth - 2 * Margin) / CharacterWidth,
                                (ClientHeight - 2 * Margin) / LineHeight);
        }
        return 0;
    case WM_PAINT:
    {
        PAINTSTRUCT Paint;
        HDC hDC = ::BeginPaint(Window, &Paint);
        HVAssert(hDC);
        const auto EndPainting = HVOnScopeExit([&] { ::EndPaint(Window, &Paint); });
        // Declared after EndPainting, so the scope lets go of the context before EndPaint runs.
        const DrawingScope Scope(*this, hDC);
        Repaint(true);
        return 0;
    }
    case WM_CHAR:
        LastKey = static_cast<char>(wParam);
        WaitingForKey = false;
        return 0;
    // Skips the class's white brush, since WM_PAINT fills the background in the window's own
    // colour.
    case WM_ERASEBKGND:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_GETMINMAXINFO:
        return 0;
    default:
        return ::DefWindowProcA(Window, Message, wParam, lParam);
    }
}
