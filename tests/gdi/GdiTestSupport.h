// Helpers of the GDI handle tests: colours shown by name in failures, bitmaps painted pixel by pixel and read back,
// and a 32-bit memory canvas whose pixels the tests read. None of them needs a display.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_Color.h"

#include "lib/core/HV_Win32.h"

#include <functional>
#include <ostream>

inline void PrintTo(const HVRColor& Color, std::ostream* Out)
{
    *Out << HVRColor::ToText(Color).GetChars();
}

// A memory device context with the bitmap selected, for reading or setting its pixels.
class BitmapPixels
{
public:
    explicit BitmapPixels(const HVRBitmap& aBitmap)
        : DC(CreateCompatibleDC(nullptr)), OldBitmap(SelectObject(DC, aBitmap.GetHandle()))
    {
    }
    BitmapPixels(const BitmapPixels&) = delete;
    BitmapPixels& operator=(const BitmapPixels&) = delete;
    ~BitmapPixels()
    {
        SelectObject(DC, OldBitmap);
        DeleteDC(DC);
    }

    HVRColor Get(int X, int Y) const { return HVRColor::FromCOLORREF(GetPixel(DC, X, Y)); }
    void Set(int X, int Y, HVRColor Color) { SetPixel(DC, X, Y, Color.GetCOLORREF()); }

private:
    HDC DC;
    HGDIOBJ OldBitmap;
};

inline HVRColor PixelOf(const HVRBitmap& Bitmap, int X, int Y)
{
    return BitmapPixels(Bitmap).Get(X, Y);
}

// A screen-compatible bitmap whose pixel (X, Y) is Paint(X, Y).
inline HVRBitmap PaintedBitmap(int Width, int Height, const std::function<HVRColor(int, int)>& Paint)
{
    HVRBitmap Bitmap = HVRBitmap::CreateScreenCompatible(Width, Height);
    BitmapPixels Pixels(Bitmap);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            Pixels.Set(X, Y, Paint(X, Y));
    return Bitmap;
}

// A 32-bit drawing surface of a memory device context, filled with one colour.
class MemoryCanvas
{
public:
    MemoryCanvas(int aWidth, int aHeight, HVRColor Fill) : Width(aWidth), Height(aHeight), DC(CreateCompatibleDC(nullptr))
    {
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
        Info.bmiHeader.biWidth = Width;
        Info.bmiHeader.biHeight = -Height;   // top-down rows
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        Section = CreateDIBSection(DC, &Info, DIB_RGB_COLORS, reinterpret_cast<void**>(&Bits), nullptr, 0);
        OldBitmap = SelectObject(DC, Section);
        for (int i = 0; i < Width * Height; ++i)
            Bits[i] = Fill.GetRed() << 16 | Fill.GetGreen() << 8 | Fill.GetBlue();
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    ~MemoryCanvas()
    {
        SelectObject(DC, OldBitmap);
        DeleteObject(Section);
        DeleteDC(DC);
    }

    HDC Get() const { return DC; }
    // Read from the section's memory, as drawn (0x00RRGGBB per pixel).
    HVRColor Pixel(int X, int Y) const
    {
        GdiFlush();
        const uint32_t Value = Bits[Y * Width + X];
        return HVRColor(static_cast<int>(Value >> 16 & 0xFF), static_cast<int>(Value >> 8 & 0xFF),
                        static_cast<int>(Value & 0xFF));
    }

private:
    int Width;
    int Height;
    HDC DC;
    HBITMAP Section = nullptr;
    HGDIOBJ OldBitmap = nullptr;
    uint32_t* Bits = nullptr;
};
