// The image kit: the low-level raster layer under HVIMG_Image. It keeps images of 1, 8 or 24 bits per pixel as
// Win32 DIB sections (and 16-bit sample buffers in plain memory for decoding), decodes and encodes image files,
// converts colour depths and resizes. Kit operations never throw on bad data: they return 0 or one of the negative
// codes below, which HVIMG_ThrowIfKitError turns into an exception with its message; kitNoMemory is a size beyond
// what the kit takes. When the system has not the memory for a size it takes, they throw std::bad_alloc, as every
// other allocation does. They report long work through progress hooks that the image layer installs when it
// attaches the kit.
//
// Image files are outside input: every reader checks sizes, counts and offsets against the data it has and against
// HVIMG_KitMaxFilePixels before it allocates anything.
#pragma once

#include "lib/core/HV_Win32.h"

#include <cstddef>
#include <cstdint>

// Result codes; 0 is success. The numbers are fixed: they select the messages users see.
enum HVIMG_KitCode
{
    kitOK = 0,
    kitRangeError = -1,
    kitBadTIF = -6,
    kitTIFBitsPerSample = -8,
    kitBadCompression = -9,
    kitDIBCompressed = -12,
    kitNoMemory = -14,
    kitBitsPerPixel = -26,
    kitBadBMP = -27,
    kitBadJPEG = -43,
    kitLZWDisabled = -53,
    kitBadData = -62,
    kitBadPNG = -63,
    kitPNGCompressor = -64,
    kitBadHandle = -68
};

// Image flags.
enum HVIMG_KitFlags
{
    kitGreyScale = 1   // the palette is the plain grey ramp of the depth: pixel values are grey levels
};

// An image descriptor. Rows are stored bottom-up as in a DIB of positive height: row 0 is the bottom row, each row
// is padded to a multiple of 4 bytes, 24-bit pixels are blue, green, red. The descriptor owns what it points to;
// HVIMG_KitFree releases it.
struct HVIMG_KitImage
{
    unsigned char* Buffer = nullptr;    // row 0
    int RowBytes = 0;                   // stride
    RGBQUAD* Palette = nullptr;         // 256 entries for 1 and 8 bits (entries past NumColors are black)
    int NumColors = 0;                  // palette entries in use
    int Flags = 0;                      // HVIMG_KitFlags
    BITMAPINFOHEADER* Header = nullptr; // width, height, bits per pixel; the palette follows it
    HBITMAP Bitmap = nullptr;           // the DIB section; null for a plain-memory image

    bool IsAllocated() const { return Header != nullptr; }
    int GetWidth() const { return Header->biWidth; }
    int GetHeight() const { return Header->biHeight; }
    int GetBitsPerPixel() const { return Header->biBitCount; }
    unsigned char* GetRow(int Y) const { return Buffer + static_cast<ptrdiff_t>(Y) * RowBytes; }
};

// The largest image a file may ask for: 64 mega-pixels (8192 x 8192).
constexpr long long HVIMG_KitMaxFilePixels = 1LL << 26;

// What a file header says, as the format readers report it.
struct HVIMG_KitFileInfo
{
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;   // as stored: bits of all samples of one pixel
    int Compression = 0;    // TIFF: the compression scheme (1 none, 5 LZW); 0 for the other formats
};

// The depth of the image that a file of so many bits per pixel decodes into: 1 for 1 bit, 8 for 2 to 8 bits,
// 24 above (a 16-bit TIFF is the exception: its readers narrow it to 8 bits).
inline int HVIMG_KitGetImageDepth(int FileBitsPerPixel)
{
    return FileBitsPerPixel <= 1 ? 1 : FileBitsPerPixel <= 8 ? 8 : 24;
}

// Allocation. A DIB-section image has 1, 8 or 24 bits per pixel; its palette starts as the grey ramp (black and
// white for 1 bit) with the grey-scale mark. A plain-memory image (16 bits per pixel only) has no bitmap handle.
// Pixels are not initialised. Failures leave Image unallocated.
int HVIMG_KitAllocate(HVIMG_KitImage& Image, int Width, int Height, int BitsPerPixel);
int HVIMG_KitAllocatePlain(HVIMG_KitImage& Image, int Width, int Height, int BitsPerPixel);
void HVIMG_KitFree(HVIMG_KitImage& Image);
// Target becomes a new image with Source's size, depth, pixels and palette.
int HVIMG_KitDuplicate(const HVIMG_KitImage& Source, HVIMG_KitImage& Target);

// Replaces the palette of a 1- or 8-bit image (NumColors entries, at most the depth's table size) in the
// descriptor and in the DIB section, and sets the grey-scale mark exactly when the result is the grey ramp.
int HVIMG_KitSetPalette(HVIMG_KitImage& Image, const RGBQUAD* Colors, int NumColors);
int HVIMG_KitSetGreyPalette(HVIMG_KitImage& Image);
int HVIMG_KitCopyPalette(const HVIMG_KitImage& Source, HVIMG_KitImage& Target);

// Checks a size that a file asks for: 0 when it may be allocated, kitRangeError for an empty size, kitNoMemory
// beyond HVIMG_KitMaxFilePixels.
int HVIMG_KitCheckFileImageSize(long long Width, long long Height);

// Progress reporting. The image layer attaches its hooks; without them the kit reports nothing.
struct HVIMG_KitProgressHooks
{
    void (*Begin)(const char* Text, int Total);
    void (*Step)();
    void (*End)();
};
void HVIMG_KitAttach(const HVIMG_KitProgressHooks& Hooks);
void HVIMG_KitDetach();

// One long operation of the kit; ends the task however the operation ends.
class HVIMG_KitProgressTask
{
public:
    HVIMG_KitProgressTask(const char* Text, int Total);
    ~HVIMG_KitProgressTask();
    HVIMG_KitProgressTask(const HVIMG_KitProgressTask&) = delete;
    HVIMG_KitProgressTask& operator=(const HVIMG_KitProgressTask&) = delete;
    void Step();

private:
    bool Begun = false;
};

// Reads integers of either byte order from data of a known length. Offsets are checked by the caller with Has.
class HVIMG_KitBytes
{
public:
    HVIMG_KitBytes(const unsigned char* aData, size_t aLength, bool aBigEndian)
        : Data(aData), Length(aLength), BigEndian(aBigEndian)
    {
    }
    // True when Count bytes from Offset lie within the data (no overflow for any values).
    bool Has(uint64_t Offset, uint64_t Count) const { return Offset <= Length and Count <= Length - Offset; }
    uint8_t U8(size_t Offset) const { return Data[Offset]; }
    uint16_t U16(size_t Offset) const
    {
        return BigEndian ? static_cast<uint16_t>(Data[Offset] << 8 | Data[Offset + 1])
                         : static_cast<uint16_t>(Data[Offset + 1] << 8 | Data[Offset]);
    }
    uint32_t U32(size_t Offset) const
    {
        return BigEndian ? (uint32_t(U16(Offset)) << 16 | U16(Offset + 2))
                         : (uint32_t(U16(Offset + 2)) << 16 | U16(Offset));
    }
    int32_t S32(size_t Offset) const { return static_cast<int32_t>(U32(Offset)); }
    const unsigned char* At(size_t Offset) const { return Data + Offset; }
    size_t GetLength() const { return Length; }
    bool IsBigEndian() const { return BigEndian; }

private:
    const unsigned char* Data;
    size_t Length;
    bool BigEndian;
};

// Sample Index of a packed row whose samples of 1, 2, 4 or 8 bits fill each byte from its high bit down.
inline unsigned HVIMG_KitPackedSample(const unsigned char* Row, int Index, int Bits)
{
    if (Bits == 8)
        return Row[Index];
    const int PerByte = 8 / Bits;
    const int Shift = 8 - Bits * (Index % PerByte + 1);
    return (Row[Index / PerByte] >> Shift) & ((1u << Bits) - 1);
}

inline void HVIMG_KitSetBit(unsigned char* Row, int X, bool On)
{
    const unsigned char Mask = static_cast<unsigned char>(0x80 >> (X & 7));
    if (On)
        Row[X >> 3] |= Mask;
    else
        Row[X >> 3] &= static_cast<unsigned char>(~Mask);
}

inline bool HVIMG_KitGetBit(const unsigned char* Row, int X)
{
    return (Row[X >> 3] & (0x80 >> (X & 7))) != 0;
}
