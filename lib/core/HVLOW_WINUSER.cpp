/*
 * Makes USER32 calls and turns their failure results into exceptions. What counts as a failure
 * differs by function: 0, -1, a negative number, or 0 only together with an error code. For that
 * last kind clearing the code first is a necessary step, because 0 can be a proper result and a
 * stale code would make it look like a failure. Where points and rectangles are checked, this
 * happens before the call, so values that the system writes back into them are not checked.
 */
#include "lib/core/HVLOW_WINUSER.h"

#include "lib/core/HVLOW_WIN_Check.h"
#include "lib/core/HVLOW_WIN_Debug.h"

using namespace HVLOW_WIN_Check;

namespace {

// The point conversions set no useful error code.
constexpr const char* PlainFailureMessage = "Function failed";

} // namespace

namespace HVLOW_WINUSER {

// lpRect goes in as the wanted client area and comes back as the window rectangle around it.
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    HVLOW_WIN_CheckRect(lpRect);
    return FailOnZero(::AdjustWindowRectEx(lpRect, dwStyle, bMenu, dwExStyle), "AdjustWindowRectEx");
}

BOOL ClipCursor(const RECT* lpRect)
{
    HVLOW_WIN_CheckRect(lpRect);
    return FailOnZero(::ClipCursor(lpRect), "ClipCursor");
}

// Drawn by XOR: a second call with the same rectangle takes the mark away, so the coordinates must
// not change in between.
BOOL DrawFocusRect(HDC hDC, const RECT* lprc)
{
    HVLOW_WIN_CheckRect(lprc);
    return FailOnZero(::DrawFocusRect(hDC, lprc), "DrawFocusRect");
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    HVLOW_WIN_CheckRect(lprc);
    return FailOnZero(::FillRect(hDC, lprc, hbr), "FillRect");
}

// Only adds to the window's update area; painting comes later with WM_PAINT, or at once through
// UpdateWindow.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    HVLOW_WIN_CheckRect(lpRect);
    ClearLastError();
    return FailOnZero(::InvalidateRect(hWnd, lpRect, bErase), "InvalidateRect");
}

int DrawText(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    HVLOW_WIN_CheckRect(lprc);
    ClearLastError();
    int Result = ::DrawTextA(hdc, lpchText, cchText, lprc, format);
    // Tested here directly because only a negative result fails: a text height of 0 is handed back
    // as a result.
    return Check(Result, Result < 0, "DrawText");
}

// Converts the point in place, so a second call on the same point would shift it again.
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    HVLOW_WIN_CheckPoint(lpPoint);
    return FailOnZero(::ClientToScreen(hWnd, lpPoint), "ClientToScreen", PlainFailureMessage);
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    HVLOW_WIN_CheckPoint(lpPoint);
    return FailOnZero(::ScreenToClient(hWnd, lpPoint), "ScreenToClient", PlainFailureMessage);
}

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight)
{
    HVLOW_WIN_CheckCoordinates(nWidth, nHeight);
    return FailOnZero(::CreateCaret(hWnd, hBitmap, nWidth, nHeight), "CreateCaret");
}

BOOL SetCaretPos(int X, int Y)
{
    HVLOW_WIN_CheckCoordinates(X, Y);
    return FailOnZero(::SetCaretPos(X, Y), "SetCaretPos");
}

// CW_USEDEFAULT is the smallest int, far outside the 16-bit range, so the check cannot be applied
// to it; with another X all four values must be in range.
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    // With CW_USEDEFAULT the other three hold defaults or show commands, not coordinates.
    if (X != CW_USEDEFAULT)
        HVLOW_WIN_CheckCoordinates(X, Y, nWidth, nHeight);
    ClearLastError();
    return FailOnZero(::CreateWindowExA(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight,
                                        hWndParent, hMenu, hInstance, lpParam),
                      "CreateWindowEx");
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    HVLOW_WIN_CheckCoordinates(X, Y, nWidth, nHeight);
    ClearLastError();
    return FailOnZero(::MoveWindow(hWnd, X, Y, nWidth, nHeight, bRepaint), "MoveWindow");
}

// The four numbers are checked even when SWP_NOMOVE or SWP_NOSIZE makes the system ignore them, so
// pass 0 for unused ones.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    HVLOW_WIN_CheckCoordinates(X, Y, cx, cy);
    return FailOnZero(::SetWindowPos(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags), "SetWindowPos");
}

// Returns the item's former state, where 0 is MF_UNCHECKED; -1 means that there is no such item.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    ClearLastError();
    return FailOnMinusOne(::CheckMenuItem(hMenu, uIDCheckItem, uCheck), "CheckMenuItem");
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    ClearLastError();
    return FailOnMinusOne(::EnableMenuItem(hMenu, uIDEnableItem, uEnable), "EnableMenuItem");
}

// The BOOL has three outcomes: 0 is WM_QUIT and ends a message loop, a positive value is a
// message, and -1 is an error, which would pass for true in a loop's condition if it were not
// reported here.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    ClearLastError();
    return FailOnMinusOne(::GetMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax), "GetMessage");
}

int GetMenuItemCount(HMENU hMenu) { return FailOnMinusOne(::GetMenuItemCount(hMenu), "GetMenuItemCount"); }

int ReleaseDC(HWND hWnd, HDC hDC)
{
    ClearLastError();
    return FailOnZeroWithError(::ReleaseDC(hWnd, hDC), "ReleaseDC");
}

// Returns the value that was replaced, which may well be 0, so the error code alone tells success
// from failure.
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    ClearLastError();
    return FailOnZeroWithError(::SetWindowLongPtrA(hWnd, nIndex, dwNewLong), "SetWindowLongPtr");
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    ClearLastError();
    DWORD Result = ::GetWindowThreadProcessId(hWnd, lpdwProcessId);
    // A process number of 0 counts as a failure too. The pointer is tested first, as a caller that
    // wants only the thread may pass null.
    return Check(Result, Result == 0 or (lpdwProcessId != nullptr and *lpdwProcessId == 0),
                 "GetWindowThreadProcessId");
}

ATOM RegisterClass(const WNDCLASSA* lpWndClass) { return FailOnZero(::RegisterClassA(lpWndClass), "RegisterClass"); }

// Fail on 0 after clearing the error code.

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    ClearLastError();
    return FailOnZero(::BeginPaint(hWnd, lpPaint), "BeginPaint");
}

HMENU CreateMenu()
{
    ClearLastError();
    return FailOnZero(::CreateMenu(), "CreateMenu");
}

// The context goes back through ReleaseDC with the same window; a null hWnd gives the screen's.
HDC GetDC(HWND hWnd)
{
    ClearLastError();
    return FailOnZero(::GetDC(hWnd), "GetDC");
}

// With nothing to paint the result is NULLREGION, which is 1 and no failure. hRgn must exist
// beforehand.
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    ClearLastError();
    return FailOnZero(::GetUpdateRgn(hWnd, hRgn, bErase), "GetUpdateRgn");
}

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    ClearLastError();
    return FailOnZero(::LoadBitmapA(hInstance, lpBitmapName), "LoadBitmap");
}

UINT RegisterWindowMessage(LPCSTR lpString)
{
    ClearLastError();
    return FailOnZero(::RegisterWindowMessageA(lpString), "RegisterWindowMessage");
}

BOOL ReleaseCapture()
{
    ClearLastError();
    return FailOnZero(::ReleaseCapture(), "ReleaseCapture");
}

// With a null hWnd the system chooses the timer's number, so KillTimer needs the value returned
// here.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    ClearLastError();
    return FailOnZero(::SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc), "SetTimer");
}

// Sends WM_PAINT straight to the window procedure, so painting is over when this returns; nothing
// is sent when the update area is empty.
BOOL UpdateWindow(HWND hWnd)
{
    ClearLastError();
    return FailOnZero(::UpdateWindow(hWnd), "UpdateWindow");
}

// Fail on 0, error code as the system left it.

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return FailOnZero(::AppendMenuA(hMenu, uFlags, uIDNewItem, lpNewItem), "AppendMenu");
}

BOOL BringWindowToTop(HWND hWnd) { return FailOnZero(::BringWindowToTop(hWnd), "BringWindowToTop"); }

// Ends the sequence that OpenClipboard starts, with EmptyClipboard and SetClipboardData between
// them to write, or GetClipboardData to read. Other programs cannot open the clipboard until then,
// so an exception on the way must not skip this call.
BOOL CloseClipboard() { return FailOnZero(::CloseClipboard(), "CloseClipboard"); }

HICON CreateIconIndirect(PICONINFO piconinfo)
{
    return FailOnZero(::CreateIconIndirect(piconinfo), "CreateIconIndirect");
}

BOOL DestroyCaret() { return FailOnZero(::DestroyCaret(), "DestroyCaret"); }

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    return FailOnZero(::DeleteMenu(hMenu, uPosition, uFlags), "DeleteMenu");
}

// Destroys submenus as well. A menu attached to a window goes with that window and must not be
// destroyed again.
BOOL DestroyMenu(HMENU hMenu) { return FailOnZero(::DestroyMenu(hMenu), "DestroyMenu"); }

BOOL DestroyWindow(HWND hWnd) { return FailOnZero(::DestroyWindow(hWnd), "DestroyWindow"); }

BOOL DrawMenuBar(HWND hWnd) { return FailOnZero(::DrawMenuBar(hWnd), "DrawMenuBar"); }

BOOL EmptyClipboard() { return FailOnZero(::EmptyClipboard(), "EmptyClipboard"); }

UINT GetCaretBlinkTime() { return FailOnZero(::GetCaretBlinkTime(), "GetCaretBlinkTime"); }

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) { return FailOnZero(::GetClientRect(hWnd, lpRect), "GetClientRect"); }

// Throws when the clipboard has no data in this format. The handle stays the clipboard's: the
// caller must not free it.
HANDLE GetClipboardData(UINT uFormat) { return FailOnZero(::GetClipboardData(uFormat), "GetClipboardData"); }

BOOL GetCursorPos(LPPOINT lpPoint) { return FailOnZero(::GetCursorPos(lpPoint), "GetCursorPos"); }

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) { return FailOnZero(::GetWindowRect(hWnd, lpRect), "GetWindowRect"); }

// Hiding adds up: after two calls ShowCaret is needed twice before the caret is seen.
BOOL HideCaret(HWND hWnd) { return FailOnZero(::HideCaret(hWnd), "HideCaret"); }

BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return FailOnZero(::InsertMenuA(hMenu, uPosition, uFlags, uIDNewItem, lpNewItem), "InsertMenu");
}

// Throws when there is no such timer, so stopping one twice is an error. A WM_TIMER already queued
// may still arrive.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) { return FailOnZero(::KillTimer(hWnd, uIDEvent), "KillTimer"); }

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    return FailOnZero(::LoadCursorA(hInstance, lpCursorName), "LoadCursor");
}

HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName)
{
    return FailOnZero(::LoadIconA(hInstance, lpIconName), "LoadIcon");
}

BOOL MessageBeep(UINT uType) { return FailOnZero(::MessageBeep(uType), "MessageBeep"); }

BOOL OpenClipboard(HWND hWndNewOwner) { return FailOnZero(::OpenClipboard(hWndNewOwner), "OpenClipboard"); }

// Success means only that the message was queued, so data that lParam points to must live until it
// is handled.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return FailOnZero(::PostMessageA(hWnd, Msg, wParam, lParam), "PostMessage");
}

// On success the system owns hMem and the caller must not free it; when this throws, it is still
// the caller's.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    return FailOnZero(::SetClipboardData(uFormat, hMem), "SetClipboardData");
}

// The window's former menu is detached, not destroyed, and is left to the caller.
BOOL SetMenu(HWND hWnd, HMENU hMenu) { return FailOnZero(::SetMenu(hWnd, hMenu), "SetMenu"); }

BOOL SetWindowText(HWND hWnd, LPCSTR lpString) { return FailOnZero(::SetWindowTextA(hWnd, lpString), "SetWindowText"); }

BOOL ShowCaret(HWND hWnd) { return FailOnZero(::ShowCaret(hWnd), "ShowCaret"); }

BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni)
{
    return FailOnZero(::SystemParametersInfoA(uiAction, uiParam, pvParam, fWinIni), "SystemParametersInfo");
}

} // namespace HVLOW_WINUSER
