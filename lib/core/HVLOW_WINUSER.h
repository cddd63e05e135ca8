// Error-checking wrappers of the USER32 calls that the system makes. Each has the Win32 function's name (without
// the character-set suffix), its parameters and its result. Coordinates and sizes are checked against the 16-bit
// range before the call (HVLOW_WIN_Debug.h); a result that breaks the function's failure rule is reported through
// HVLOW_WIN_ReportAPIFunctionFailure, which throws HVException.
#pragma once

#include "lib/core/HV_Win32.h"

namespace HVLOW_WINUSER {

// With coordinate checks; they fail on 0 unless noted.
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
BOOL ClipCursor(const RECT* lpRect);
BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
// Fails on a negative result only: 0 means nothing was drawn.
int DrawText(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
// These two fail with the message "Function failed".
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL SetCaretPos(int X, int Y);
// The position and size are not checked when X is CW_USEDEFAULT.
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);

// These fail on -1.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
int GetMenuItemCount(HMENU hMenu);
// These fail on 0 only with an error code (0 is also a legal result).
int ReleaseDC(HWND hWnd, HDC hDC);
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
// Fails on 0, and when the process id is asked for and comes back 0.
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);
// Fails on a zero class atom.
ATOM RegisterClass(const WNDCLASSA* lpWndClass);

// The following fail on 0.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
HMENU CreateMenu();
HDC GetDC(HWND hWnd);
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName);
UINT RegisterWindowMessage(LPCSTR lpString);
BOOL ReleaseCapture();
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL UpdateWindow(HWND hWnd);
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL BringWindowToTop(HWND hWnd);
BOOL CloseClipboard();
HICON CreateIconIndirect(PICONINFO piconinfo);
BOOL DestroyCaret();
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL DestroyMenu(HMENU hMenu);
BOOL DestroyWindow(HWND hWnd);
BOOL DrawMenuBar(HWND hWnd);
BOOL EmptyClipboard();
UINT GetCaretBlinkTime();
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
HANDLE GetClipboardData(UINT uFormat);
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL HideCaret(HWND hWnd);
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
BOOL MessageBeep(UINT uType);
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
BOOL SetMenu(HWND hWnd, HMENU hMenu);
BOOL SetWindowText(HWND hWnd, LPCSTR lpString);
BOOL ShowCaret(HWND hWnd);
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);

// Unchecked pass-throughs. LoadBitmapA is the unchecked form, for probing whether a bitmap exists.
using ::DispatchMessageA;
using ::EnableWindow;
using ::EndPaint;
using ::GetFocus;
using ::GetKeyState;
using ::GetMenu;
using ::GetSubMenu;
using ::GetSysColor;
using ::GetSystemMetrics;
using ::GetWindowLongA;
using ::GetWindowLongPtrA;
using ::InvalidateRgn;
using ::IsClipboardFormatAvailable;
using ::LoadBitmapA;
using ::MessageBoxA;
using ::MsgWaitForMultipleObjectsEx;
using ::PeekMessageA;
using ::PostQuitMessage;
using ::SetCapture;
using ::SetCursor;
using ::SetFocus;
using ::ShowWindow;
using ::TranslateMessage;

} // namespace HVLOW_WINUSER
