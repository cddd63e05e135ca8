/*
 * Creates, copies and frees image descriptors, keeps their palettes in step with GDI, checks sizes
 * and passes progress on to the installed hooks. Both allocators use the same size check and
 * header block; the palette lies directly behind the BITMAPINFOHEADER, so one deletion of Header
 * releases both. The palette functions end in HVIMG_KitSetPalette, which updates the descriptor,
 * the grey-scale mark and the colour table inside the DIB section. The hooks are one set shared by
 * the whole process and held without a lock.
 */
#include "lib/graphics/HVIMG_Kit.h"

#include <cstring>
#include <memory>
#include <new>

namespace
{

constexpr int PaletteTableSize = 256;
// Strides and buffers stay well inside int and the address space of a 32-bit build.
constexpr long long MaxBufferBytes = 1LL << 30;

HVIMG_KitProgressHooks InstalledHooks = {nullptr, nullptr, nullptr};

int GetTableSize(int BitsPerPixel)
{
    // Depths without a palette give 0, which callers use as the test for "no palette".
    return BitsPerPixel == 1 ? 2 : BitsPerPixel == 8 ? PaletteTableSize : 0;
}

// Rounds the row's bits up to whole 32-bit units. A 24-bit row 5 pixels wide has 120 bits: (120 +
// 31) / 32 = 4 units, so 16 bytes, one of them padding.
long long GetStride(long long Width, int BitsPerPixel)
{
    return (Width * BitsPerPixel + 31) / 32 * 4;
}

void FillGreyRamp(RGBQUAD* Colors, int BitsPerPixel)
{
    const int N = GetTableSize(BitsPerPixel);
    for (int i = 0; i < N; ++i)
    {
        // With two entries the levels are 0 and 255; with 256 each index is its own level.
        const BYTE Level = static_cast<BYTE>(N == 2 ? i * 255 : i);
        Colors[i] = RGBQUAD{Level, Level, Level, 0};
    }
}

bool IsGreyRamp(const HVIMG_KitImage& Image)
{
    const int N = GetTableSize(Image.GetBitsPerPixel());
    // A shortened palette is not a ramp even if its entries agree with one, because the rest of
    // the table is black.
    if (N == 0 or Image.NumColors != N)
        return false;
    RGBQUAD Ramp[PaletteTableSize];
    FillGreyRamp(Ramp, Image.GetBitsPerPixel());
    // The comparison covers the reserved byte too, so an entry counts as grey only when that byte
    // is 0, as FillGreyRamp writes it.
    return std::memcmp(Ramp, Image.Palette, N * sizeof(RGBQUAD)) == 0;
}

// The header block: a BITMAPINFOHEADER followed by a full palette table.
BITMAPINFOHEADER* NewHeader(int Width, int Height, int BitsPerPixel)
{
    // The table has room for 256 entries at every depth, so GetHeaderPalette points to valid
    // memory even for 16- and 24-bit images.
    void* Block = ::operator new(sizeof(BITMAPINFOHEADER) + PaletteTableSize * sizeof(RGBQUAD));
    std::memset(Block, 0, sizeof(BITMAPINFOHEADER) + PaletteTableSize * sizeof(RGBQUAD));
    auto* Header = static_cast<BITMAPINFOHEADER*>(Block);
    Header->biSize = sizeof(BITMAPINFOHEADER);
    Header->biWidth = Width;
    // A positive height makes the DIB bottom-up, which the row addressing of HVIMG_KitImage relies
    // on.
    Header->biHeight = Height;
    Header->biPlanes = 1;
    Header->biBitCount = static_cast<WORD>(BitsPerPixel);
    Header->biCompression = BI_RGB;
    return Header;
}

RGBQUAD* GetHeaderPalette(BITMAPINFOHEADER* Header)
{
    return reinterpret_cast<RGBQUAD*>(reinterpret_cast<unsigned char*>(Header) + sizeof(BITMAPINFOHEADER));
}

int CheckAllocationSize(int Width, int Height, int BitsPerPixel)
{
    if (Width <= 0 or Height <= 0)
        return kitRangeError;
    const long long Stride = GetStride(Width, BitsPerPixel);
    if (Stride * Height > MaxBufferBytes)
        return kitNoMemory;
    return kitOK;
}

} // namespace

int HVIMG_KitAllocate(HVIMG_KitImage& Image, int Width, int Height, int BitsPerPixel)
{
    // The descriptor is overwritten, not freed: a caller that passes an allocated image must call
    // HVIMG_KitFree first or its memory is lost.
    Image = HVIMG_KitImage();
    if (BitsPerPixel != 1 and BitsPerPixel != 8 and BitsPerPixel != 24)
        return kitBitsPerPixel;
    if (const int Code = CheckAllocationSize(Width, Height, BitsPerPixel))
        return Code;
    BITMAPINFOHEADER* Header = NewHeader(Width, Height, BitsPerPixel);
    FillGreyRamp(GetHeaderPalette(Header), BitsPerPixel);
    void* Bits = nullptr;
    HBITMAP Bitmap =
        ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(Header), DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (Bitmap == nullptr or Bits == nullptr)
    {
        // The size is one the kit allows: the system had not the memory for it.
        if (Bitmap != nullptr)
            ::DeleteObject(Bitmap);
        ::operator delete(Header);
        throw std::bad_alloc();
    }
    Image.Buffer = static_cast<unsigned char*>(Bits);
    Image.RowBytes = static_cast<int>(GetStride(Width, BitsPerPixel));
    Image.Palette = GetHeaderPalette(Header);
    Image.NumColors = GetTableSize(BitsPerPixel);
    Image.Flags = BitsPerPixel <= 8 ? kitGreyScale : 0;
    Image.Header = Header;
    Image.Bitmap = Bitmap;
    return kitOK;
}

int HVIMG_KitAllocatePlain(HVIMG_KitImage& Image, int Width, int Height, int BitsPerPixel)
{
    Image = HVIMG_KitImage();
    if (BitsPerPixel != 16)
        return kitBitsPerPixel;
    if (const int Code = CheckAllocationSize(Width, Height, BitsPerPixel))
        return Code;
    const long long Stride = GetStride(Width, BitsPerPixel);
    // Held by a smart pointer until the header exists, since NewHeader can throw std::bad_alloc
    // and the pixels would otherwise leak.
    std::unique_ptr<unsigned char[]> Buffer(new unsigned char[static_cast<size_t>(Stride * Height)]);
    BITMAPINFOHEADER* Header = NewHeader(Width, Height, BitsPerPixel);
    Image.Buffer = Buffer.release();
    Image.RowBytes = static_cast<int>(Stride);
    Image.Palette = GetHeaderPalette(Header);
    Image.Header = Header;
    return kitOK;
}

void HVIMG_KitFree(HVIMG_KitImage& Image)
{
    // The pixels of a DIB section belong to the bitmap and go with it; only a plain-memory image
    // has a buffer from new[].
    if (Image.Bitmap != nullptr)
        ::DeleteObject(Image.Bitmap);
    else
        delete[] Image.Buffer;
    ::operator delete(Image.Header);
    // With all pointers null, freeing the same descriptor again does nothing.
    Image = HVIMG_KitImage();
}

int HVIMG_KitDuplicate(const HVIMG_KitImage& Source, HVIMG_KitImage& Target)
{
    // The copy is of the same kind as the source, because each allocator accepts only its own
    // depths.
    const int Code = Source.Bitmap != nullptr
                         ? HVIMG_KitAllocate(Target, Source.GetWidth(), Source.GetHeight(), Source.GetBitsPerPixel())
                         : HVIMG_KitAllocatePlain(Target, Source.GetWidth(), Source.GetHeight(),
                                                  Source.GetBitsPerPixel());
    if (Code != kitOK)
        return Code;
    ::GdiFlush();   // GDI may still be drawing into the source
    // One block copy is enough: equal width and depth give both images the same stride, padding
    // included.
    std::memcpy(Target.Buffer, Source.Buffer, static_cast<size_t>(Source.RowBytes) * Source.GetHeight());
    if (GetTableSize(Source.GetBitsPerPixel()) > 0)
    {
        if (const int PaletteCode = HVIMG_KitCopyPalette(Source, Target))
        {
            HVIMG_KitFree(Target);
            return PaletteCode;
        }
    }
    return kitOK;
}

int HVIMG_KitSetPalette(HVIMG_KitImage& Image, const RGBQUAD* Colors, int NumColors)
{
    const int TableSize = GetTableSize(Image.GetBitsPerPixel());
    if (NumColors < 0 or NumColors > TableSize)
        return kitRangeError;
    // Building the table aside first makes the entries past NumColors black and lets Colors point
    // into Image's own palette.
    RGBQUAD Table[PaletteTableSize] = {};
    std::memcpy(Table, Colors, NumColors * sizeof(RGBQUAD));
    std::memcpy(Image.Palette, Table, TableSize * sizeof(RGBQUAD));
    Image.NumColors = NumColors;
    // Must follow the two assignments above, as IsGreyRamp reads the new entries and their count.
    Image.Flags = IsGreyRamp(Image) ? (Image.Flags | kitGreyScale) : (Image.Flags & ~kitGreyScale);
    if (Image.Bitmap == nullptr)
        return kitOK;
    // GDI draws a DIB section with its own copy of the colour table, which only a DC can reach.
    HDC DC = ::CreateCompatibleDC(nullptr);
    if (DC == nullptr)
        return kitNoMemory;
    HGDIOBJ Old = ::SelectObject(DC, Image.Bitmap);
    int Code = kitBadHandle;
    // Selecting fails, for one, while the bitmap is selected into another DC; the result is then
    // kitBadHandle.
    if (Old != nullptr and Old != HGDI_ERROR)
    {
        // The whole table is sent, not just NumColors entries, so GDI also gets the black ones
        // that replace older colours.
        if (::SetDIBColorTable(DC, 0, TableSize, Image.Palette) == static_cast<UINT>(TableSize))
            Code = kitOK;
        ::SelectObject(DC, Old);
    }
    ::DeleteDC(DC);
    return Code;
}

int HVIMG_KitSetGreyPalette(HVIMG_KitImage& Image)
{
    RGBQUAD Ramp[PaletteTableSize];
    FillGreyRamp(Ramp, Image.GetBitsPerPixel());
    return HVIMG_KitSetPalette(Image, Ramp, GetTableSize(Image.GetBitsPerPixel()));
}

int HVIMG_KitCopyPalette(const HVIMG_KitImage& Source, HVIMG_KitImage& Target)
{
    // A target without a palette needs nothing, whatever the source's depth, so this test comes
    // before the comparison of depths.
    if (GetTableSize(Target.GetBitsPerPixel()) == 0)
        return kitOK;
    if (Source.GetBitsPerPixel() != Target.GetBitsPerPixel())
        return kitBitsPerPixel;
    return HVIMG_KitSetPalette(Target, Source.Palette, Source.NumColors);
}

int HVIMG_KitCheckFileImageSize(long long Width, long long Height)
{
    if (Width <= 0 or Height <= 0)
        return kitRangeError;
    // Each side is tested before the product: with both at most 2^26 the product is at most 2^52
    // and cannot overflow.
    if (Width > HVIMG_KitMaxFilePixels or Height > HVIMG_KitMaxFilePixels or
        Width * Height > HVIMG_KitMaxFilePixels)
        return kitNoMemory;
    return kitOK;
}

void HVIMG_KitAttach(const HVIMG_KitProgressHooks& Hooks)
{
    InstalledHooks = Hooks;
}

void HVIMG_KitDetach()
{
    InstalledHooks = HVIMG_KitProgressHooks{nullptr, nullptr, nullptr};
}

HVIMG_KitProgressTask::HVIMG_KitProgressTask(const char* Text, int Total)
{
    if (InstalledHooks.Begin != nullptr)
    {
        InstalledHooks.Begin(Text, Total);
        // Remembered so that a task begun without hooks sends no Step or End to hooks attached
        // during its life.
        Begun = true;
    }
}

HVIMG_KitProgressTask::~HVIMG_KitProgressTask()
{
    // The hook is tested again because the kit may have been detached since the task began.
    if (Begun and InstalledHooks.End != nullptr)
        InstalledHooks.End();
}

void HVIMG_KitProgressTask::Step()
{
    if (Begun and InstalledHooks.Step != nullptr)
        InstalledHooks.Step();
}
