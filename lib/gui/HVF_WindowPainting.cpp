#include "lib/gui/HVF_WindowPainting.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Caret.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_UncaughtException.h"
#include "lib/gui/HVF_Window.h"

#include "lib/gdi/HVR_Bitmap.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>

namespace {

// GDI takes device coordinates only within this range.
constexpr int CoordinateLimit = 32500;

int Clamp(long Value)
{
    return static_cast<int>(std::max<long>(-CoordinateLimit, std::min<long>(CoordinateLimit, Value)));
}

RECT ClampedRectangle(int X, int Y, int Width, int Height)
{
    return RECT{Clamp(X), Clamp(Y), Clamp(static_cast<long>(X) + Width), Clamp(static_cast<long>(Y) + Height)};
}

// A device context of the window for one paint: GetDC, or BeginPaint; released with the matching call.
class WindowDC
{
public:
    WindowDC(HWND aWindow, bool aUseWindowDC) : Window(aWindow), UseWindowDC(aUseWindowDC)
    {
        DC = UseWindowDC ? HVLOW_WINUSER::GetDC(Window) : HVLOW_WINUSER::BeginPaint(Window, &Paint);
    }
    ~WindowDC()
    {
        if (UseWindowDC)
            HVLOW_WINUSER::ReleaseDC(Window, DC);
        else
            HVLOW_WINUSER::EndPaint(Window, &Paint);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC Get() const { return DC; }

private:
    HWND Window;
    bool UseWindowDC;
    PAINTSTRUCT Paint = {};
    HDC DC = nullptr;
};

// A memory context compatible with the screen, deleted with this object.
class MemoryDC
{
public:
    MemoryDC() : DC(HVLOW_WINGDI::CreateCompatibleDC(nullptr)) {}
    ~MemoryDC() { HVLOW_WINGDI::DeleteDC(DC); }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC Get() const { return DC; }

private:
    HDC DC;
};

} // namespace

void HVFPaintTopLevelGlyph(HWND Window, TopLevelGlyph* TopLevel, HRGN ClipRegion, bool Focus, bool UseWindowDC)
{
    WindowDC DC(Window, UseWindowDC);
    HVFCanvas Canvas(DC.Get(), ClipRegion, Focus);
    TopLevel->PaintWindow(Canvas);
}

void HVFCopyBitmapToWindow(HWND Window, int Left, int Top, int Width, int Height, HDC MemoryDC, bool UseWindowDC)
{
    WindowDC DC(Window, UseWindowDC);
    HVLOW_WINGDI::BitBlt(DC.Get(), Left, Top, Width, Height, MemoryDC, Left, Top, SRCCOPY);
}

void HVFPaintTopLevelGlyphOffscreen(HWND Window, TopLevelGlyph* TopLevel, int Left, int Top, int Right, int Bottom,
                                   HRGN ClipRegion, bool Focus, bool UseWindowDC)
{
    const int Width = Right - Left;
    const int Height = Bottom - Top;
    const HVRBitmap Bitmap = HVRBitmap::CreateScreenCompatible(Width, Height);
    MemoryDC Memory;
    const HGDIOBJ OldBitmap = HVLOW_WINGDI::SelectObject(Memory.Get(), Bitmap.GetHandle());
    // Window client coordinates are used unchanged on the bitmap, whose origin is the painted area's top-left.
    HVLOW_WINGDI::SetViewportOrgEx(Memory.Get(), -Left, -Top, nullptr);
    struct RestoreBitmap
    {
        HDC DC;
        HGDIOBJ Old;
        ~RestoreBitmap() { SelectObject(DC, Old); }
    } Restore{Memory.Get(), OldBitmap};
    try
    {
        HVFCanvas Canvas(Memory.Get(), ClipRegion, Focus);
        Canvas.SetClipOffset(-Left, -Top);
        TopLevel->PaintWindow(Canvas);
    }
    catch (const HVCancelCurrentOperationException&)
    {
    }
    catch (const HVException&)
    {
        HVFCopyBitmapToWindow(Window, Left, Top, Width, Height, Memory.Get(), UseWindowDC);
        throw;
    }
    HVFCopyBitmapToWindow(Window, Left, Top, Width, Height, Memory.Get(), UseWindowDC);
}

// ---- The window's painting ----------------------------------------------------------------------------------------

void HVFWindow::PaintRectangle(const RECT& Area)
{
    const HRGN Region = HVLOW_WINGDI::CreateRectRgn(Area.left, Area.top, Area.right, Area.bottom);
    if (UsesOffscreenPainting())
        HVFPaintTopLevelGlyphOffscreen(WindowHandle, TopLevel.get(), Area.left, Area.top, Area.right, Area.bottom,
                                       Region, HasFocus(), true);
    else
        HVFPaintTopLevelGlyph(WindowHandle, TopLevel.get(), Region, HasFocus(), true);
}

void HVFWindow::RepaintRectangleNow(int X, int Y, int Width, int Height)
{
    if (WindowHandle == nullptr or Width <= 0 or Height <= 0)
        return;
    PaintRectangle(ClampedRectangle(X, Y, Width, Height));
}

void HVFWindow::InvalidateRectangle(int X, int Y, int Width, int Height)
{
    if (WindowHandle == nullptr)
        return;
    if (ProcessingPaintMessageFlag)
    {
        AddPendingInvalidRectangle(X, Y, Width, Height);
        return;
    }
    const RECT Area = ClampedRectangle(X, Y, Width, Height);
    HVLOW_WINUSER::InvalidateRect(WindowHandle, &Area, FALSE);
}

void HVFWindow::AddPendingInvalidRectangle(int X, int Y, int Width, int Height)
{
    HVAssert(ProcessingPaintMessageFlag);
    const RECT Area = ClampedRectangle(X, Y, Width, Height);
    const HRGN Added = HVLOW_WINGDI::CreateRectRgn(Area.left, Area.top, Area.right, Area.bottom);
    if (PendingInvalidRegion == nullptr)
    {
        PendingInvalidRegion = Added;
        return;
    }
    HVLOW_WINGDI::CombineRgn(PendingInvalidRegion, PendingInvalidRegion, Added, RGN_OR);
    HVLOW_WINGDI::DeleteObject(Added);
}

bool HVFWindow::ProcessPaintMessage()
{
    if (ProcessingPaintMessageFlag)
    {
        // A paint requested while one runs (a message loop opened during drawing): the area is shown grey now and
        // painted properly once the running paint ends.
        const HRGN Update = HVLOW_WINGDI::CreateRectRgn(0, 0, 0, 0);
        HVLOW_WINUSER::GetUpdateRgn(WindowHandle, Update, FALSE);
        if (PendingInvalidRegion == nullptr)
            PendingInvalidRegion = Update;
        else
        {
            HVLOW_WINGDI::CombineRgn(PendingInvalidRegion, PendingInvalidRegion, Update, RGN_OR);
            HVLOW_WINGDI::DeleteObject(Update);
        }
        PAINTSTRUCT Paint;
        const HDC DC = HVLOW_WINUSER::BeginPaint(WindowHandle, &Paint);
        HVLOW_WINUSER::FillRect(DC, &Paint.rcPaint, static_cast<HBRUSH>(HVLOW_WINGDI::GetStockObject(GRAY_BRUSH)));
        HVLOW_WINUSER::EndPaint(WindowHandle, &Paint);
        return true;
    }

    ProcessingPaintMessageFlag = true;
    HVFSystemCaretBeginPaint();
    const auto EndPainting = HVOnScopeExit([this] { EndPaintProcessing(); });
    try
    {
        // The update region is validated before drawing, so that invalidations made while drawing are kept.
        PAINTSTRUCT Paint;
        HVLOW_WINUSER::BeginPaint(WindowHandle, &Paint);
        const RECT Area = Paint.rcPaint;
        HVLOW_WINUSER::EndPaint(WindowHandle, &Paint);
        if (Area.right > Area.left and Area.bottom > Area.top)
            PaintRectangle(Area);
    }
    catch (const HVCancelCurrentOperationException&)
    {
    }
    catch (const HVException& E)
    {
        HVReportError(E, rlError);
        HVLOW_WINUSER::InvalidateRect(WindowHandle, nullptr, FALSE);
    }
    return true;
}

void HVFWindow::EndPaintProcessing()
{
    ProcessingPaintMessageFlag = false;
    HVFSystemCaretEndPaint();
    if (PendingInvalidRegion)
    {
        HVLOW_WINUSER::InvalidateRgn(WindowHandle, PendingInvalidRegion, FALSE);
        HVLOW_WINGDI::DeleteObject(PendingInvalidRegion);
        PendingInvalidRegion = nullptr;
    }
}
