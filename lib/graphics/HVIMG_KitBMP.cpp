/*
 * Reads uncompressed BMP files from memory in two passes. HVIMG_KitReadBMPInfo reports the size
 * and depth, the caller allocates an image of that size and of the depth HVIMG_KitGetImageDepth
 * gives, and HVIMG_KitDecodeBMP fills it. Both passes run ReadLayout, which checks the headers,
 * palette and pixel range against the data length, so the decoding loops read without further
 * checks. Files of 1 to 8 bits keep their palette, with 2- and 4-bit pixels widened to bytes;
 * deeper ones become blue, green, red.
 */
#include "lib/graphics/HVIMG_KitBMP.h"

namespace
{

constexpr size_t FileHeaderSize = 14;
constexpr size_t CoreHeaderSize = 12;   // OS/2 and Windows 2 bitmaps: 16-bit sizes, 3-byte palette entries
constexpr uint32_t CompressionRGB = 0;
constexpr uint32_t CompressionBitFields = 3;

// Where everything lies in a BMP file, read from its headers.
struct BMPLayout
{
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int BitsPerPixel = 0;
    uint32_t Compression = CompressionRGB;
    size_t PaletteOffset = 0;
    int PaletteEntries = 0;
    int PaletteEntrySize = 4;
    uint32_t Masks[3] = {0, 0, 0};   // red, green, blue for 16 and 32 bits
    size_t PixelOffset = 0;
    size_t Stride = 0;

    bool IsCompressed() const { return Compression != CompressionRGB and Compression != CompressionBitFields; }
};

bool IsKnownInfoHeaderSize(uint32_t Size)
{
    return Size == CoreHeaderSize or Size == 40 or Size == 52 or Size == 56 or Size == 108 or Size == 124;
}

bool IsKnownBitCount(int Bits)
{
    return Bits == 1 or Bits == 2 or Bits == 4 or Bits == 8 or Bits == 16 or Bits == 24 or Bits == 32;
}

// Fills L from the headers, or returns a code with L partly filled. Each group of fields is read
// only after Has has confirmed that its bytes exist.
int ReadLayout(const HVIMG_KitBytes& In, BMPLayout& L)
{
    if (not In.Has(0, FileHeaderSize + 4) or In.U8(0) != 'B' or In.U8(1) != 'M')
        return kitBadBMP;
    const uint32_t InfoSize = In.U32(FileHeaderSize);
    if (not IsKnownInfoHeaderSize(InfoSize) or not In.Has(FileHeaderSize, InfoSize))
        return kitBadBMP;
    // Wider than the file's 32-bit field, so that negating the lowest possible height does not
    // overflow.
    long long Height;
    if (InfoSize == CoreHeaderSize)
    {
        L.Width = In.U16(FileHeaderSize + 4);
        Height = In.U16(FileHeaderSize + 6);
        L.BitsPerPixel = In.U16(FileHeaderSize + 10);
        L.PaletteEntrySize = 3;
    }
    else
    {
        L.Width = In.S32(FileHeaderSize + 4);
        Height = In.S32(FileHeaderSize + 8);
        L.BitsPerPixel = In.U16(FileHeaderSize + 14);
        L.Compression = In.U32(FileHeaderSize + 16);
    }
    // A negative height marks a file whose first row is the top one.
    L.TopDown = Height < 0;
    if (L.TopDown)
        Height = -Height;
    if (not IsKnownBitCount(L.BitsPerPixel) or L.Width <= 0 or Height <= 0)
        return kitBadBMP;
    // Comes before the stride is computed: a width of at most 2^26 at 32 bits per pixel keeps that
    // product within a 32-bit size_t.
    if (const int Code = HVIMG_KitCheckFileImageSize(L.Width, Height))
        return Code;
    L.Height = static_cast<int>(Height);
    L.PixelOffset = In.U32(10);
    L.Stride = (static_cast<size_t>(L.Width) * L.BitsPerPixel + 31) / 32 * 4;
    L.PaletteOffset = FileHeaderSize + InfoSize;
    // Run-length data may announce any size: it is refused before anything is made for it.
    if (L.IsCompressed())
        return kitDIBCompressed;

    if (L.Compression == CompressionBitFields and L.BitsPerPixel != 16 and L.BitsPerPixel != 32)
        return kitBadBMP;
    if (L.BitsPerPixel <= 8)
    {
        const uint32_t Used = InfoSize == CoreHeaderSize ? 0 : In.U32(FileHeaderSize + 32);
        const int Full = 1 << L.BitsPerPixel;
        // A count of 0 or one beyond the depth's range means a full palette. At 4 bits, 10 gives
        // 10 entries, while 0 and 300 both give 16.
        L.PaletteEntries = Used > 0 and Used < static_cast<uint32_t>(Full) ? static_cast<int>(Used) : Full;
        if (not In.Has(L.PaletteOffset, static_cast<uint64_t>(L.PaletteEntries) * L.PaletteEntrySize))
            return kitBadBMP;
    }
    else if (L.Compression == CompressionBitFields)
    {
        // The masks end a 52-byte or longer header, or follow a 40-byte one.
        if (not In.Has(FileHeaderSize + 40, 12))
            return kitBadBMP;
        for (int i = 0; i < 3; ++i)
            L.Masks[i] = In.U32(FileHeaderSize + 40 + 4 * i);
    }
    else if (L.BitsPerPixel == 16)
    {
        // Without masks in the file, 16-bit pixels have five bits per colour, red highest, and the
        // top bit is unused.
        L.Masks[0] = 0x7C00, L.Masks[1] = 0x03E0, L.Masks[2] = 0x001F;
    }
    else if (L.BitsPerPixel == 32)
    {
        L.Masks[0] = 0xFF0000, L.Masks[1] = 0x00FF00, L.Masks[2] = 0x0000FF;
    }
    // Guarantees that every row up to L.Height lies within the data; HVIMG_KitDecodeBMP depends on
    // it.
    if (not In.Has(L.PixelOffset, static_cast<uint64_t>(L.Stride) * L.Height))
        return kitBadBMP;
    return kitOK;
}

// A colour field of a 16- or 32-bit pixel scaled to 0..255.
class MaskedChannel
{
public:
    // Finds the lowest set bit of the mask and the length of the run from there: 0x7C00 gives
    // Shift 10 and Width 5. A zero mask leaves Width 0, and the channel then reads as 0.
    explicit MaskedChannel(uint32_t aMask) : Mask(aMask)
    {
        if (Mask == 0)
            return;
        while ((Mask >> Shift & 1) == 0)
            ++Shift;
        // The bound of 32 stops the scan for a mask that reaches the top bit, where a shift by 32
        // would be undefined.
        while (Shift + Width < 32 and (Mask >> (Shift + Width) & 1) != 0)
            ++Width;
    }
    BYTE Extract(uint32_t Pixel) const
    {
        if (Width == 0)
            return 0;
        const uint32_t Value = (Pixel & Mask) >> Shift;
        // Wide fields keep their top 8 bits.
        if (Width >= 8)
            return static_cast<BYTE>(Value >> (Width - 8));
        // Narrow fields are stretched so that the largest value becomes 255. With 5 bits, 31 gives
        // 255 and 16 gives 16 * 255 / 31 = 131.
        return static_cast<BYTE>(Value * 255 / ((1u << Width) - 1));
    }

private:
    uint32_t Mask;
    int Shift = 0;
    int Width = 0;
};

// Converts one file row to the image's depth. Target must be a row of an image whose depth is
// HVIMG_KitGetImageDepth of the file's; Channels are in the order red, green, blue and matter only
// for 16 and 32 bits.
void DecodeRow(const BMPLayout& L, const unsigned char* Source, unsigned char* Target, const MaskedChannel* Channels)
{
    switch (L.BitsPerPixel)
    {
    case 1:
        // File and image pack 1-bit pixels alike, so whole bytes are copied; 10 pixels take (10 +
        // 7) / 8 = 2 bytes.
        for (size_t i = 0; i < (static_cast<size_t>(L.Width) + 7) / 8; ++i)
            Target[i] = Source[i];
        break;
    case 2:
    case 4:
    case 8:
        // Each sample becomes one byte holding its palette index. An index past the file's palette
        // shows black, as HVIMG_KitSetPalette clears those entries.
        for (int X = 0; X < L.Width; ++X)
            Target[X] = static_cast<unsigned char>(HVIMG_KitPackedSample(Source, X, L.BitsPerPixel));
        break;
    case 24:
        for (int i = 0; i < 3 * L.Width; ++i)
            Target[i] = Source[i];
        break;
    default:
    {
        const int BytesPerPixel = L.BitsPerPixel / 8;
        for (int X = 0; X < L.Width; ++X)
        {
            const unsigned char* P = Source + X * BytesPerPixel;
            // The pixel is put together from bytes, lowest first, so the result depends neither on
            // alignment nor on the machine's byte order.
            uint32_t Pixel = uint32_t(P[0]) | uint32_t(P[1]) << 8;
            if (BytesPerPixel == 4)
                Pixel |= uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
            // The channels are taken in reverse because image pixels are stored blue first.
            Target[3 * X] = Channels[2].Extract(Pixel);
            Target[3 * X + 1] = Channels[1].Extract(Pixel);
            Target[3 * X + 2] = Channels[0].Extract(Pixel);
        }
    }
    }
}

} // namespace

int HVIMG_KitReadBMPInfo(const unsigned char* Data, size_t Length, HVIMG_KitFileInfo& Info)
{
    BMPLayout L;
    if (const int Code = ReadLayout(HVIMG_KitBytes(Data, Length, false), L))
        return Code;
    // Info is written only on success; after an error it keeps what the caller had in it.
    Info = HVIMG_KitFileInfo();
    Info.Width = L.Width;
    Info.Height = L.Height;
    Info.BitsPerPixel = L.BitsPerPixel;
    return kitOK;
}

int HVIMG_KitDecodeBMP(const unsigned char* Data, size_t Length, HVIMG_KitImage& Image)
{
    const HVIMG_KitBytes In(Data, Length, false);
    BMPLayout L;
    if (const int Code = ReadLayout(In, L))
        return Code;
    // Image must already be allocated, since these getters read its header. A mismatch is refused
    // because the rows are written with the file's dimensions.
    if (Image.GetWidth() != L.Width or Image.GetHeight() != L.Height or
        Image.GetBitsPerPixel() != HVIMG_KitGetImageDepth(L.BitsPerPixel))
        return kitRangeError;

    if (L.BitsPerPixel <= 8)
    {
        RGBQUAD Palette[256] = {};
        for (int i = 0; i < L.PaletteEntries; ++i)
        {
            const size_t At = L.PaletteOffset + static_cast<size_t>(i) * L.PaletteEntrySize;
            // Entries are stored blue, green, red, the order of RGBQUAD's members. The fourth byte
            // of a 4-byte entry is ignored and set to 0, which the grey ramp test needs.
            Palette[i] = RGBQUAD{In.U8(At), In.U8(At + 1), In.U8(At + 2), 0};
        }
        // A 1-bit image always has its two entries, even when the file lists one.
        const int NumColors = L.BitsPerPixel == 1 ? 2 : L.PaletteEntries;
        if (const int Code = HVIMG_KitSetPalette(Image, Palette, NumColors))
            return Code;
    }
    const MaskedChannel Channels[3] = {MaskedChannel(L.Masks[0]), MaskedChannel(L.Masks[1]),
                                       MaskedChannel(L.Masks[2])};
    for (int Row = 0; Row < L.Height; ++Row)
    {
        const unsigned char* Source = In.At(L.PixelOffset + static_cast<size_t>(Row) * L.Stride);
        // Image rows count from the bottom, so a top-down file is turned over: with height 4, file
        // row 0 goes to image row 3.
        DecodeRow(L, Source, Image.GetRow(L.TopDown ? L.Height - 1 - Row : Row), Channels);
    }
    return kitOK;
}
