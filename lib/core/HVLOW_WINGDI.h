// Error-checking wrappers of the GDI32 calls that the system makes. Each has the Win32 function's name (without
// the character-set suffix), its parameters and its result. Coordinates and sizes are checked against the 16-bit
// range before the call (HVLOW_WIN_Debug.h); a result that breaks the function's failure rule is reported through
// HVLOW_WIN_ReportAPIFunctionFailure, which throws HVException.
#pragma once

#include "lib/core/HV_Win32.h"

namespace HVLOW_WINGDI {

// With coordinate checks; they fail on 0 (LineTo and MoveToEx with the message "Function failed").
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const VOID* lpBits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle);
HRGN CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode);
HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                const INT* lpDx);
BOOL LineTo(HDC hdc, int x, int y);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
int OffsetClipRgn(HDC hdc, int x, int y);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
BOOL Polyline(HDC hdc, const POINT* apt, int cpt);
BOOL PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz);
BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz);
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                int wSrc, int hSrc, DWORD rop);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c);
// Checks the rectangle only; its result is passed back unchanged.
BOOL RectVisible(HDC hdc, const RECT* lprect);

// Fails on null and on HGDI_ERROR.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
// These fail on -1 (CLR_INVALID, GDI_ERROR).
COLORREF GetBkColor(HDC hdc);
int GetClipRgn(HDC hdc, HRGN hrgn);   // 0 (no clipping region) is no failure
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
int AbortDoc(HDC hdc);
COLORREF GetNearestColor(HDC hdc, COLORREF color);
UINT GetTextAlign(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
COLORREF SetTextColor(HDC hdc, COLORREF color);
// Printing: these fail on zero or a negative result.
int EndDoc(HDC hdc);
int EndPage(HDC hdc);
int StartDoc(HDC hdc, const DOCINFOA* lpdi);
int StartPage(HDC hdc);

// The following fail on 0.
BOOL BeginPath(HDC hdc);
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
HDC CreateCompatibleDC(HDC hdc);
HDC CreateDC(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const DEVMODEA* pdm);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const VOID* pjBits,
                       const BITMAPINFO* pbmi, UINT iUsage);
HFONT CreateFontIndirect(const LOGFONTA* lplf);
HDC CreateIC(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA* pdm);
HBRUSH CreatePatternBrush(HBITMAP hbm);
HBRUSH CreateSolidBrush(COLORREF color);
BOOL DeleteDC(HDC hdc);
BOOL DeleteObject(HGDIOBJ ho);
BOOL EndPath(HDC hdc);
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
int GetBkMode(HDC hdc);
int GetRgnBox(HRGN hrgn, LPRECT lprc);
int GetROP2(HDC hdc);
HGDIOBJ GetStockObject(int i);
int GetStretchBltMode(HDC hdc);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
int SelectClipRgn(HDC hdc, HRGN hrgn);
int SetBkMode(HDC hdc, int mode);
int SetROP2(HDC hdc, int rop2);
int SetStretchBltMode(HDC hdc, int mode);
BOOL StrokePath(HDC hdc);
BOOL GetCharWidth(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
int GetObject(HANDLE h, int c, LPVOID pv);
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRICA lptm);

// Unchecked pass-through.
using ::GetDeviceCaps;

} // namespace HVLOW_WINGDI
