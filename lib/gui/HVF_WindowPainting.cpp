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

// The size of the off-screen bitmap's band, well below the size from which the heap gives each block memory of its
// own.
constexpr int OffscreenBandBytes = 256 * 1024;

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
    const auto DeleteClipRegion = HVOnScopeExit([ClipRegion] {
        if (ClipRegion)
            HVLOW_WINGDI::DeleteObject(ClipRegion);
    });
    const int Width = Right - Left;
    const int Height = Bottom - Top;
    // A band of rows at a time through one small bitmap: the memory of a bitmap the size of the window is new to
    // the process at every paint, and each of its pages costs a fault when first drawn on, while a small one
    // comes from memory already in use. A whole number of 8-row steps keeps brush patterns in step from band to band.
    const int BandRows = std::min(Height, std::max(8, OffscreenBandBytes / (std::max(Width, 1) * 4) / 8 * 8));
    const HVRBitmap Bitmap = HVRBitmap::CreateScreenCompatible(Width, BandRows);
    MemoryDC Memory;
    const HGDIOBJ OldBitmap = HVLOW_WINGDI::SelectObject(Memory.Get(), Bitmap.GetHandle());
    struct RestoreBitmap
    {
        HDC DC;
        HGDIOBJ Old;
        ~RestoreBitmap() { SelectObject(DC, Old); }
    } Restore{Memory.Get(), OldBitmap};
    for (int BandTop = Top; BandTop < Bottom; BandTop += BandRows)
    {
        const int Rows = std::min(BandRows, Bottom - BandTop);
        // Window client coordinates are used unchanged on the bitmap, whose origin is the band's top-left.
        HVLOW_WINGDI::SetViewportOrgEx(Memory.Get(), -Left, -BandTop, nullptr);
        if (BandTop > Top)
            HVLOW_WINGDI::PatBlt(Memory.Get(), Left, BandTop, Width, BandRows, BLACKNESS);
        const HRGN BandClip = HVLOW_WINGDI::CreateRectRgn(Left, BandTop, Right, BandTop + Rows);
        if (ClipRegion)
            HVLOW_WINGDI::CombineRgn(BandClip, BandClip, ClipRegion, RGN_AND);
        try
        {
            HVFCanvas Canvas(Memory.Get(), BandClip, Focus);
            Canvas.SetClipOffset(-Left, -BandTop);
            TopLevel->PaintWindow(Canvas);
        }
        catch (const HVCancelCurrentOperationException&)
        {
            HVFCopyBitmapToWindow(Window, Left, BandTop, Width, Rows, Memory.Get(), UseWindowDC);
            return;
        }
        catch (const HVException&)
        {
            HVFCopyBitmapToWindow(Window, Left, BandTop, Width, Rows, Memory.Get(), UseWindowDC);
            throw;
        }
        HVFCopyBitmapToWindow(Window, Left, BandTop, Width, Rows, Memory.Get(), UseWindowDC);
    }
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
