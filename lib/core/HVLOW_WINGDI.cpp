/*
 * Makes GDI calls and turns their failure results into exceptions, so that callers need no test of
 * their own. A typical wrapper checks the coordinates it is given, clears the thread's last-error
 * code, calls the system function and passes the result through a helper that knows the failure
 * value. Clearing keeps a code left by an earlier call from being taken for this one's. The
 * leading :: is needed: inside this namespace the plain name would find the wrapper itself. Pens,
 * brushes, bitmaps, regions and contexts created here are the caller's to delete.
 */
#include "lib/core/HVLOW_WINGDI.h"

#include "lib/core/HVLOW_WIN_Check.h"
#include "lib/core/HVLOW_WIN_Debug.h"

using namespace HVLOW_WIN_Check;

namespace {

// The drawing-position calls set no useful error code.
constexpr const char* PlainFailureMessage = "Function failed";

// For calls that report errors as 0 or below: -1 is reported as a failure, while a job number such
// as 5 comes back unchanged.
int FailOnZeroOrNegative(int Result, const char* FunctionName)
{
    return Check(Result, Result <= 0, FunctionName);
}

} // namespace

namespace HVLOW_WINGDI {

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    HVLOW_WIN_CheckCoordinates(x, y, cx, cy, x1, y1);
    return FailOnZero(::BitBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, rop), "BitBlt");
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const VOID* lpBits)
{
    HVLOW_WIN_CheckCoordinates(nWidth, nHeight);
    // Cleared after the check and right before the call, so that a code found on failure comes
    // from the call itself.
    ClearLastError();
    return FailOnZero(::CreateBitmap(nWidth, nHeight, nPlanes, nBitCount, lpBits), "CreateBitmap");
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    HVLOW_WIN_CheckCoordinates(cx, cy);
    ClearLastError();
    return FailOnZero(::CreateCompatibleBitmap(hdc, cx, cy), "CreateCompatibleBitmap");
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color)
{
    HVLOW_WIN_CheckCoordinate(cWidth);
    ClearLastError();
    return FailOnZero(::CreatePen(iStyle, cWidth, color), "CreatePen");
}

HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle)
{
    HVLOW_WIN_CheckCoordinate(cWidth);
    ClearLastError();
    return FailOnZero(::ExtCreatePen(iPenStyle, cWidth, plbrush, cStyle, pstyle), "ExtCreatePen");
}

// pptl holds the points of the polygons one after another and pc the number in each: with cPoly 2
// and counts 3 and 4, seven points must be there.
HRGN CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode)
{
    HVLOW_WIN_CheckPolyPoints(pptl, pc, cPoly);
    ClearLastError();
    return FailOnZero(::CreatePolyPolygonRgn(pptl, pc, cPoly, iMode), "CreatePolyPolygonRgn");
}

// Equal corners give an empty region and are no failure; the saved clipping state begins with such
// a region.
HRGN CreateRectRgn(int x1, int y1, int x2, int y2)
{
    HVLOW_WIN_CheckCoordinates(x1, y1, x2, y2);
    ClearLastError();
    return FailOnZero(::CreateRectRgn(x1, y1, x2, y2), "CreateRectRgn");
}

// The result is a region type, not a flag: clipping everything away gives NULLREGION, which is 1
// and passes, since only ERROR is 0.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    HVLOW_WIN_CheckCoordinates(left, top, right, bottom);
    ClearLastError();
    return FailOnZero(::IntersectClipRect(hdc, left, top, right, bottom), "IntersectClipRect");
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx)
{
    HVLOW_WIN_CheckCoordinates(x, y);
    HVLOW_WIN_CheckRect(lprect);
    return FailOnZero(::ExtTextOutA(hdc, x, y, options, lprect, lpString, c, lpDx), "ExtTextOut");
}

BOOL LineTo(HDC hdc, int x, int y)
{
    HVLOW_WIN_CheckCoordinates(x, y);
    return FailOnZero(::LineTo(hdc, x, y), "LineTo", PlainFailureMessage);
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    HVLOW_WIN_CheckCoordinates(x, y);
    return FailOnZero(::MoveToEx(hdc, x, y, lppt), "MoveToEx", PlainFailureMessage);
}

int OffsetClipRgn(HDC hdc, int x, int y)
{
    HVLOW_WIN_CheckCoordinates(x, y);
    ClearLastError();
    return FailOnZero(::OffsetClipRgn(hdc, x, y), "OffsetClipRgn");
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    HVLOW_WIN_CheckCoordinates(x, y);
    ClearLastError();
    return FailOnZero(::SetViewportOrgEx(hdc, x, y, lppt), "SetViewportOrgEx");
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    HVLOW_WIN_CheckCoordinates(x, y, w, h);
    return FailOnZero(::PatBlt(hdc, x, y, w, h, rop), "PatBlt");
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt)
{
    HVLOW_WIN_CheckPoints(apt, cpt);
    ClearLastError();
    return FailOnZero(::Polyline(hdc, apt, cpt), "Polyline");
}

BOOL PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz)
{
    HVLOW_WIN_CheckPolyPoints(apt, asz, csz);
    ClearLastError();
    return FailOnZero(::PolyPolyline(hdc, apt, asz, csz), "PolyPolyline");
}

BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz)
{
    HVLOW_WIN_CheckPolyPoints(apt, asz, csz);
    return FailOnZero(::PolyPolygon(hdc, apt, asz, csz), "PolyPolygon");
}

// Both rectangles are checked with their sizes, as either can be the larger. A width or height
// whose sign differs between them mirrors the image.
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                int wSrc, int hSrc, DWORD rop)
{
    HVLOW_WIN_CheckCoordinates(xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc);
    return FailOnZero(::StretchBlt(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop),
                      "StretchBlt");
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    HVLOW_WIN_CheckCoordinates(x, y);
    return FailOnZero(::TextOutA(hdc, x, y, lpString, c), "TextOut");
}

// 0 means that no part of the rectangle is visible, which is a plain answer, so no failure test
// follows.
BOOL RectVisible(HDC hdc, const RECT* lprect)
{
    HVLOW_WIN_CheckRect(lprect);
    return ::RectVisible(hdc, lprect);
}

// Returns the object selected before, which should be selected again before h is deleted. For a
// region the result is a region type instead, and HGDI_ERROR, -1 as a handle, marks a failure;
// hence the test of both values.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    ClearLastError();
    return FailOnZeroOrMinusOne(::SelectObject(hdc, h), "SelectObject");
}

// Black is the colour value 0, so a test for 0 would report it; CLR_INVALID is 0xFFFFFFFF, which
// is -1 taken as unsigned.
COLORREF GetBkColor(HDC hdc)
{
    ClearLastError();
    return FailOnMinusOne(::GetBkColor(hdc), "GetBkColor");
}

// hrgn must be an existing region, which receives a copy. The result is 1 when the context had a
// clipping region and 0 when it had none; Save depends on telling these apart.
int GetClipRgn(HDC hdc, HRGN hrgn)
{
    ClearLastError();
    return FailOnMinusOne(::GetClipRgn(hdc, hrgn), "GetClipRgn");
}

COLORREF GetTextColor(HDC hdc)
{
    ClearLastError();
    return FailOnMinusOne(::GetTextColor(hdc), "GetTextColor");
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    ClearLastError();
    return FailOnMinusOne(::SetBkColor(hdc, color), "SetBkColor");
}

int AbortDoc(HDC hdc) { return FailOnMinusOne(::AbortDoc(hdc), "AbortDoc"); }

COLORREF GetNearestColor(HDC hdc, COLORREF color)
{
    return FailOnMinusOne(::GetNearestColor(hdc, color), "GetNearestColor");
}

// 0 is a valid setting (TA_LEFT with TA_TOP), so only GDI_ERROR, with all bits set, can mean
// failure.
UINT GetTextAlign(HDC hdc) { return FailOnMinusOne(::GetTextAlign(hdc), "GetTextAlign"); }

UINT SetTextAlign(HDC hdc, UINT align) { return FailOnMinusOne(::SetTextAlign(hdc, align), "SetTextAlign"); }

COLORREF SetTextColor(HDC hdc, COLORREF color) { return FailOnMinusOne(::SetTextColor(hdc, color), "SetTextColor"); }

int EndDoc(HDC hdc) { return FailOnZeroOrNegative(::EndDoc(hdc), "EndDoc"); }

int EndPage(HDC hdc) { return FailOnZeroOrNegative(::EndPage(hdc), "EndPage"); }

// The result is the print job's number, which is above 0. Pages follow between StartPage and
// EndPage, then EndDoc, or AbortDoc to give the job up.
int StartDoc(HDC hdc, const DOCINFOA* lpdi) { return FailOnZeroOrNegative(::StartDocA(hdc, lpdi), "StartDoc"); }

int StartPage(HDC hdc) { return FailOnZeroOrNegative(::StartPage(hdc), "StartPage"); }

// Fail on 0 after clearing the error code.

BOOL BeginPath(HDC hdc)
{
    ClearLastError();
    return FailOnZero(::BeginPath(hdc), "BeginPath");
}

// hrgnDst must exist already, and its old content is replaced. An empty outcome is region type 1
// and no failure.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    ClearLastError();
    return FailOnZero(::CombineRgn(hrgnDst, hrgnSrc1, hrgnSrc2, iMode), "CombineRgn");
}

// A new memory context holds a one by one monochrome bitmap, so a bitmap of the wanted size must
// be selected before drawing. DeleteDC releases the context.
HDC CreateCompatibleDC(HDC hdc)
{
    ClearLastError();
    return FailOnZero(::CreateCompatibleDC(hdc), "CreateCompatibleDC");
}

HDC CreateDC(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const DEVMODEA* pdm)
{
    ClearLastError();
    return FailOnZero(::CreateDCA(pwszDriver, pwszDevice, pszPort, pdm), "CreateDC");
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const VOID* pjBits,
                       const BITMAPINFO* pbmi, UINT iUsage)
{
    ClearLastError();
    return FailOnZero(::CreateDIBitmap(hdc, pbmih, flInit, pjBits, pbmi, iUsage), "CreateDIBitmap");
}

HFONT CreateFontIndirect(const LOGFONTA* lplf)
{
    ClearLastError();
    return FailOnZero(::CreateFontIndirectA(lplf), "CreateFontIndirect");
}

HDC CreateIC(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA* pdm)
{
    ClearLastError();
    return FailOnZero(::CreateICA(pszDriver, pszDevice, pszPort, pdm), "CreateIC");
}

HBRUSH CreatePatternBrush(HBITMAP hbm)
{
    ClearLastError();
    return FailOnZero(::CreatePatternBrush(hbm), "CreatePatternBrush");
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    ClearLastError();
    return FailOnZero(::CreateSolidBrush(color), "CreateSolidBrush");
}

BOOL DeleteDC(HDC hdc)
{
    ClearLastError();
    return FailOnZero(::DeleteDC(hdc), "DeleteDC");
}

// Throws when the system refuses the handle, so code that must not throw, such as a destructor,
// has to call ::DeleteObject directly.
BOOL DeleteObject(HGDIOBJ ho)
{
    ClearLastError();
    return FailOnZero(::DeleteObject(ho), "DeleteObject");
}

BOOL EndPath(HDC hdc)
{
    ClearLastError();
    return FailOnZero(::EndPath(hdc), "EndPath");
}

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode)
{
    ClearLastError();
    return FailOnZero(::ExtSelectClipRgn(hdc, hrgn, mode), "ExtSelectClipRgn");
}

// The modes are TRANSPARENT (1) and OPAQUE (2), which leaves 0 free to mean failure; raster
// operations and stretch modes also begin at 1.
int GetBkMode(HDC hdc)
{
    ClearLastError();
    return FailOnZero(::GetBkMode(hdc), "GetBkMode");
}

int GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    ClearLastError();
    return FailOnZero(::GetRgnBox(hrgn, lprc), "GetRgnBox");
}

int GetROP2(HDC hdc)
{
    ClearLastError();
    return FailOnZero(::GetROP2(hdc), "GetROP2");
}

HGDIOBJ GetStockObject(int i)
{
    ClearLastError();
    return FailOnZero(::GetStockObject(i), "GetStockObject");
}

int GetStretchBltMode(HDC hdc)
{
    ClearLastError();
    return FailOnZero(::GetStretchBltMode(hdc), "GetStretchBltMode");
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint)
{
    ClearLastError();
    return FailOnZero(::GetViewportOrgEx(hdc, lppoint), "GetViewportOrgEx");
}

// A null hrgn removes clipping. Otherwise the context takes a copy, so the caller keeps hrgn and
// may delete it at once, as Restore does.
int SelectClipRgn(HDC hdc, HRGN hrgn)
{
    ClearLastError();
    return FailOnZero(::SelectClipRgn(hdc, hrgn), "SelectClipRgn");
}

int SetBkMode(HDC hdc, int mode)
{
    ClearLastError();
    return FailOnZero(::SetBkMode(hdc, mode), "SetBkMode");
}

int SetROP2(HDC hdc, int rop2)
{
    ClearLastError();
    return FailOnZero(::SetROP2(hdc, rop2), "SetROP2");
}

int SetStretchBltMode(HDC hdc, int mode)
{
    ClearLastError();
    return FailOnZero(::SetStretchBltMode(hdc, mode), "SetStretchBltMode");
}

// Uses up the path recorded between BeginPath and EndPath; another stroke needs a new path.
BOOL StrokePath(HDC hdc)
{
    ClearLastError();
    return FailOnZero(::StrokePath(hdc), "StrokePath");
}

// Fail on 0, error code as the system left it.

BOOL GetCharWidth(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer)
{
    // lpBuffer needs one int for each character of the range, both ends included: 32 to 126 takes
    // 95.
    return FailOnZero(::GetCharWidthA(hdc, iFirst, iLast, lpBuffer), "GetCharWidth");
}

int GetObject(HANDLE h, int c, LPVOID pv) { return FailOnZero(::GetObjectA(h, c, pv), "GetObject"); }

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    return FailOnZero(::GetTextExtentPoint32A(hdc, lpString, c, psizl), "GetTextExtentPoint32");
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRICA lptm) { return FailOnZero(::GetTextMetricsA(hdc, lptm), "GetTextMetrics"); }

} // namespace HVLOW_WINGDI
