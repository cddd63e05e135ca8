// The pixels of a window as its glyphs paint it, for the checks of how things look. The tree paints into memory,
// so windows of other programs that cover the window on the shared display change nothing. A window of another
// process is read from the screen instead.
#pragma once

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Geometry.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_Color.h"

#include "lib/core/HV_Win32.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class WindowPixels
{
public:
    explicit WindowPixels(HVFWindow& Window)
    {
        RECT Client;
        GetClientRect(Window.GetWindowHandle(), &Client);
        Width = Client.right;
        Height = Client.bottom;
        Paint(Width, Height, [&](HDC DC) {
            HVFCanvas Canvas(DC, nullptr, Window.HasFocus());
            Window.GetTopLevelGlyph()->PaintWindow(Canvas);
        });
    }
    // What the screen shows of a window of any process; nothing when the window has gone.
    explicit WindowPixels(HWND Window)
    {
        RECT Box{};
        if (not GetWindowRect(Window, &Box))
            return;
        Width = Box.right - Box.left;
        Height = Box.bottom - Box.top;
        Paint(Width, Height, [&](HDC DC) {
            HDC Screen = GetDC(nullptr);
            BitBlt(DC, 0, 0, Width, Height, Screen, Box.left, Box.top, SRCCOPY);
            ReleaseDC(nullptr, Screen);
        });
    }
    // The bitmap's own pixels.
    explicit WindowPixels(const HVRBitmap& Bitmap)
    {
        const auto Size = Bitmap.GetSize();
        Width = static_cast<int>(Size.X);
        Height = static_cast<int>(Size.Y);
        Paint(Width, Height, [&](HDC DC) {
            HDC Source = CreateCompatibleDC(DC);
            HGDIOBJ Old = SelectObject(Source, Bitmap.GetHandle());
            BitBlt(DC, 0, 0, Width, Height, Source, 0, 0, SRCCOPY);
            SelectObject(Source, Old);
            DeleteDC(Source);
        });
    }

    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    // 0xRRGGBB.
    uint32_t At(int X, int Y) const { return Pixels[static_cast<size_t>(Y) * Width + X] & 0xFFFFFF; }
    static uint32_t ValueOf(const HVRColor& Colour)
    {
        return static_cast<uint32_t>(Colour.GetRed()) << 16 | static_cast<uint32_t>(Colour.GetGreen()) << 8 |
               static_cast<uint32_t>(Colour.GetBlue());
    }

    // Whether the other picture appears whole somewhere inside the rectangle.
    bool Contains(const WindowPixels& Picture, const HVFRectangle& Within) const
    {
        const int X0 = std::max(0, static_cast<int>(Within.Origin.X));
        const int Y0 = std::max(0, static_cast<int>(Within.Origin.Y));
        const int X1 = std::min(Width, static_cast<int>(Within.Origin.X + Within.Extent.X)) - Picture.Width;
        const int Y1 = std::min(Height, static_cast<int>(Within.Origin.Y + Within.Extent.Y)) - Picture.Height;
        for (int Y = Y0; Y <= Y1; ++Y)
            for (int X = X0; X <= X1; ++X)
                if (Matches(Picture, X, Y))
                    return true;
        return false;
    }

    // The smallest rectangle round the pixels inside Within whose colour is not Background; an empty rectangle
    // at Within's origin when there are none.
    HVFRectangle BoundsOfPixelsOtherThan(uint32_t Background, const HVFRectangle& Within) const
    {
        int Left = Width, Top = Height, Right = -1, Bottom = -1;
        const int X0 = std::max(0, static_cast<int>(Within.Origin.X));
        const int Y0 = std::max(0, static_cast<int>(Within.Origin.Y));
        const int X1 = std::min(Width, static_cast<int>(Within.Origin.X + Within.Extent.X));
        const int Y1 = std::min(Height, static_cast<int>(Within.Origin.Y + Within.Extent.Y));
        for (int Y = Y0; Y < Y1; ++Y)
            for (int X = X0; X < X1; ++X)
                if (At(X, Y) != Background)
                {
                    Left = std::min(Left, X);
                    Right = std::max(Right, X);
                    Top = std::min(Top, Y);
                    Bottom = std::max(Bottom, Y);
                }
        if (Right < 0)
            return HVFRectangle(Within.Origin.X, Within.Origin.Y, 0, 0);
        return HVFRectangle(Left, Top, Right - Left + 1, Bottom - Top + 1);
    }

private:
    template <class Painter>
    void Paint(int aWidth, int aHeight, Painter PaintInto)
    {
        if (aWidth <= 0 or aHeight <= 0)
            return;
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof Info.bmiHeader;
        Info.bmiHeader.biWidth = aWidth;
        Info.bmiHeader.biHeight = -aHeight;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        HDC Screen = GetDC(nullptr);
        HDC Memory = CreateCompatibleDC(Screen);
        void* Bits = nullptr;
        HBITMAP Target = CreateDIBSection(Memory, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
        HGDIOBJ Old = SelectObject(Memory, Target);
        PaintInto(Memory);
        GdiFlush();
        const auto* First = static_cast<const uint32_t*>(Bits);
        Pixels.assign(First, First + static_cast<size_t>(aWidth) * aHeight);
        SelectObject(Memory, Old);
        DeleteObject(Target);
        DeleteDC(Memory);
        ReleaseDC(nullptr, Screen);
    }

    bool Matches(const WindowPixels& Picture, int X, int Y) const
    {
        for (int PY = 0; PY < Picture.Height; ++PY)
            for (int PX = 0; PX < Picture.Width; ++PX)
                if (At(X + PX, Y + PY) != Picture.At(PX, PY))
                    return false;
        return true;
    }

    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;
};
