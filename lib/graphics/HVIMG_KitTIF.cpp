/*
 * Reads uncompressed strip TIFF data in stages. ReadLayout walks the first directory into a
 * TIFLayout, CheckPixelLayout decides whether the pixels can be decoded, SetImagePalette prepares
 * the colours, and DecodeRow converts one row at a time. The info function stops after the first
 * stage, so it can also describe files that the decoder refuses. Values that come from the file
 * are bounds-checked before the data they point to is read, and the later stages rely on the
 * checks of the earlier ones.
 */
#include "lib/graphics/HVIMG_KitTIF.h"

#include <cstring>
#include <vector>

namespace
{

enum TIFTag
{
    tagImageWidth = 256,
    tagImageLength = 257,
    tagBitsPerSample = 258,
    tagCompression = 259,
    tagPhotometric = 262,
    tagFillOrder = 266,
    tagStripOffsets = 273,
    tagSamplesPerPixel = 277,
    tagRowsPerStrip = 278,
    tagStripByteCounts = 279,
    tagPlanarConfiguration = 284,
    tagPredictor = 317,
    tagColorMap = 320,
    tagTileWidth = 322
};

enum Photometric
{
    phWhiteIsZero = 0,
    phBlackIsZero = 1,
    phRGB = 2,
    phPalette = 3
};

constexpr int CompressionNone = 1;
constexpr int CompressionLZW = 5;
// Tag (2 bytes), type (2), count (4), then the value or its offset (4).
constexpr size_t EntrySize = 12;

// A directory entry: the values of a tag, wherever they are kept.
struct TagEntry
{
    int Type = 0;
    uint32_t Count = 0;
    size_t ValueOffset = 0;   // within the data; checked to hold Count values
};

// The result 0 marks a type that is not handled; ReadEntry turns it into kitBadTIF.
int TypeSize(int Type)
{
    return Type == 1 ? 1 : Type == 3 ? 2 : Type == 4 ? 4 : 0;   // BYTE, SHORT, LONG: what these tags use
}

// What the directory says about the image. The initial values stand for tags that the file leaves
// out.
struct TIFLayout
{
    int Width = 0;
    int Height = 0;
    int Compression = CompressionNone;
    int SamplesPerPixel = 1;
    int BitsPerSample = 1;
    bool MixedSampleSizes = false;
    int Photometric = phBlackIsZero;
    int Planar = 1;
    int FillOrder = 1;
    int Predictor = 1;
    bool Tiled = false;
    // Larger than any height, so a file without this tag is treated as one strip.
    uint32_t RowsPerStrip = 0xFFFFFFFF;
    TagEntry StripOffsets;
    TagEntry ColorMap;

    int GetBitsPerPixel() const { return BitsPerSample * SamplesPerPixel; }
    // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    size_t GetRowBytes() const { return (static_cast<size_t>(Width) * GetBitsPerPixel() + 7) / 8; }
    uint32_t GetRowsPerStrip() const
    {
        // The result is at least 1 once ReadLayout has accepted the height, which GetNumStrips
        // needs for its division.
        return RowsPerStrip == 0 or RowsPerStrip > static_cast<uint32_t>(Height) ? Height : RowsPerStrip;
    }
    // Rounds up to count a short last strip: 10 rows at 4 per strip give 13 / 4 = 3.
    uint32_t GetNumStrips() const { return (Height + GetRowsPerStrip() - 1) / GetRowsPerStrip(); }
};

// Does not check Index: the caller must keep it below E.Count, the range that ReadEntry has
// verified.
uint32_t GetValue(const HVIMG_KitBytes& In, const TagEntry& E, uint32_t Index)
{
    const size_t At = E.ValueOffset + static_cast<size_t>(Index) * TypeSize(E.Type);
    return E.Type == 1 ? In.U8(At) : E.Type == 3 ? In.U16(At) : In.U32(At);
}

int ReadEntry(const HVIMG_KitBytes& In, size_t At, TagEntry& E)
{
    E.Type = In.U16(At + 2);
    E.Count = In.U32(At + 4);
    // In 64 bits, because a large Count times 4 would wrap in 32 and pass the bounds check below.
    const uint64_t Bytes = uint64_t(E.Count) * TypeSize(E.Type);
    if (TypeSize(E.Type) == 0 or E.Count == 0)
        return kitBadTIF;
    // Values of up to 4 bytes sit in the entry itself, longer ones at the offset stored there. One
    // SHORT (2 bytes) is read in place; the three SHORTs of an RGB file's sample sizes (6 bytes)
    // are elsewhere.
    E.ValueOffset = Bytes <= 4 ? At + 8 : In.U32(At + 8);
    return In.Has(E.ValueOffset, Bytes) ? kitOK : kitBadTIF;
}

int ReadLayout(const HVIMG_KitBytes& In, TIFLayout& L)
{
    // The number 42 is read in the file's own byte order, so this also fails when the order mark
    // does not match the data.
    if (not In.Has(0, 8) or In.U16(2) != 42)
        return kitBadTIF;
    const uint32_t DirectoryOffset = In.U32(4);
    if (not In.Has(DirectoryOffset, 2))
        return kitBadTIF;
    const uint32_t NumEntries = In.U16(DirectoryOffset);
    if (not In.Has(DirectoryOffset + 2, uint64_t(NumEntries) * EntrySize))
        return kitBadTIF;
    // Wide enough for any LONG, so that the size check sees the file's true numbers before they
    // are narrowed to int.
    long long Width = 0, Height = 0;
    bool HasOffsets = false;
    for (uint32_t i = 0; i < NumEntries; ++i)
    {
        const size_t At = DirectoryOffset + 2 + i * EntrySize;
        const int Tag = In.U16(At);
        TagEntry E;
        // Tags that are not used are skipped before ReadEntry, since they may have types it
        // refuses, and that would reject the whole file.
        switch (Tag)
        {
        case tagImageWidth:
        case tagImageLength:
        case tagBitsPerSample:
        case tagCompression:
        case tagPhotometric:
        case tagFillOrder:
        case tagStripOffsets:
        case tagSamplesPerPixel:
        case tagRowsPerStrip:
        case tagPlanarConfiguration:
        case tagPredictor:
        case tagColorMap:
            if (const int Code = ReadEntry(In, At, E))
                return Code;
            break;
        case tagTileWidth:
            // The tag's presence is enough to mark the image as tiled; its value is not read.
            L.Tiled = true;
            continue;
        default:
            continue;   // the other tags do not change how the pixels are read
        }
        const uint32_t First = GetValue(In, E, 0);
        switch (Tag)
        {
        case tagImageWidth: Width = First; break;
        case tagImageLength: Height = First; break;
        case tagBitsPerSample:
            // CheckPixelLayout refuses 64 as well, so the cap hides nothing from it and keeps the
            // bits-per-pixel product small.
            L.BitsPerSample = static_cast<int>(First > 64 ? 64 : First);
            // Compared with the uncapped value: sizes such as 5, 6, 5 set the flag, as one size
            // per sample is assumed when decoding.
            for (uint32_t k = 1; k < E.Count; ++k)
                L.MixedSampleSizes = L.MixedSampleSizes or GetValue(In, E, k) != First;
            break;
        case tagCompression: L.Compression = static_cast<int>(First > 0xFFFF ? 0xFFFF : First); break;
        case tagPhotometric: L.Photometric = static_cast<int>(First > 0xFFFF ? 0xFFFF : First); break;
        case tagFillOrder: L.FillOrder = static_cast<int>(First > 2 ? 3 : First); break;
        case tagStripOffsets: L.StripOffsets = E; HasOffsets = true; break;
        case tagSamplesPerPixel: L.SamplesPerPixel = static_cast<int>(First > 16 ? 16 : First); break;
        case tagRowsPerStrip: L.RowsPerStrip = First; break;
        case tagPlanarConfiguration: L.Planar = static_cast<int>(First > 2 ? 3 : First); break;
        case tagPredictor: L.Predictor = static_cast<int>(First > 0xFFFF ? 0xFFFF : First); break;
        case tagColorMap: L.ColorMap = E; break;
        }
    }
    // Width and Height are still 0 when their tags are missing, so this catches absent tags as
    // well as zero values.
    if (Width <= 0 or Height <= 0 or not HasOffsets or L.SamplesPerPixel == 0 or L.BitsPerSample == 0)
        return kitBadTIF;
    if (const int Code = HVIMG_KitCheckFileImageSize(Width, Height))
        return Code;
    L.Width = static_cast<int>(Width);
    L.Height = static_cast<int>(Height);
    return kitOK;
}

// Tells whether DecodeRow can handle the layout. Later code depends on it: GetValue on the colour
// map, the palette array's size and the shifts by BitsPerSample need the limits set here.
int CheckPixelLayout(const TIFLayout& L)
{
    if (L.Compression == CompressionLZW)
        return kitLZWDisabled;
    if (L.Compression != CompressionNone or L.Predictor != 1)
        return kitBadCompression;
    // Separate planes differ from interleaved samples only when a pixel has more than one sample.
    if (L.Tiled or L.FillOrder != 1 or (L.Planar != 1 and L.SamplesPerPixel > 1))
        return kitBadTIF;
    const int B = L.BitsPerSample;
    if (L.MixedSampleSizes or (B != 1 and B != 2 and B != 4 and B != 8 and B != 16))
        return kitTIFBitsPerSample;
    switch (L.Photometric)
    {
    case phWhiteIsZero:
    case phBlackIsZero:
        return kitOK;
    case phRGB:
        if (L.SamplesPerPixel < 3)
            return kitBadTIF;
        return B >= 8 ? kitOK : kitTIFBitsPerSample;
    case phPalette:
        if (L.SamplesPerPixel != 1)
            return kitBadTIF;
        if (B > 8)
            return kitTIFBitsPerSample;
        // The map holds three SHORT tables of 2^B entries: 4-bit pixels need 3 << 4 = 48 values.
        return L.ColorMap.Type == 3 and L.ColorMap.Count >= 3u << B ? kitOK : kitBadTIF;
    default:
        return kitBadTIF;
    }
}

int GetImageDepth(const TIFLayout& L)
{
    // Sixteen bits in all can only be grey here, as RGB needs at least three samples of 8 bits.
    return L.GetBitsPerPixel() == 16 ? 16 : HVIMG_KitGetImageDepth(L.GetBitsPerPixel());
}

// Sample Channel of pixel X: as stored for samples of up to 8 bits, the whole value for 16-bit samples.
unsigned GetSample(const HVIMG_KitBytes& In, const TIFLayout& L, size_t RowStart, int X, int Channel)
{
    // Samples are interleaved: channel 1 of pixel 2 in an RGB row is sample 2 * 3 + 1 = 7.
    const int Sample = X * L.SamplesPerPixel + Channel;
    if (L.BitsPerSample == 16)
        return In.U16(RowStart + 2 * static_cast<size_t>(Sample));
    return HVIMG_KitPackedSample(In.At(RowStart), Sample, L.BitsPerSample);
}

// A grey sample as an 8-bit level, black being 0.
unsigned char GetGreyLevel(const TIFLayout& L, unsigned Sample)
{
    const unsigned Max = (1u << L.BitsPerSample) - 1;
    // Stretches the range to 0 to 255: the 4-bit sample 5 becomes 5 * 255 / 15 = 85, or 170 when
    // white is zero. A 16-bit sample keeps its high byte.
    const unsigned Level = L.BitsPerSample == 16 ? Sample >> 8 : Sample * 255 / Max;
    return static_cast<unsigned char>(L.Photometric == phWhiteIsZero ? 255 - Level : Level);
}

// Converts one file row to the image's depth. Palette indices and single bits are copied
// unchanged, because SetImagePalette gives them their meaning; grey samples are turned so that 0
// is black.
void DecodeRow(const HVIMG_KitBytes& In, const TIFLayout& L, size_t RowStart, unsigned char* Target, int Depth)
{
    for (int X = 0; X < L.Width; ++X)
    {
        const unsigned First = GetSample(In, L, RowStart, X, 0);
        if (Depth == 1)
            HVIMG_KitSetBit(Target, X, First != 0);
        else if (Depth == 8)
            Target[X] = L.Photometric == phPalette ? static_cast<unsigned char>(First) : GetGreyLevel(L, First);
        else if (Depth == 16)
        {
            // One 16-bit grey sample, or an 8-bit grey sample and its alpha: the high byte is the grey level.
            uint16_t Value = static_cast<uint16_t>(L.BitsPerSample == 16 ? First : First << 8);
            // An 8-bit 0x40 was widened to 0x4000 and becomes 0xBFFF, whose high byte 0xBF is the
            // inverted level.
            if (L.Photometric == phWhiteIsZero)
                Value = static_cast<uint16_t>(0xFFFF - Value);
            std::memcpy(Target + 2 * X, &Value, 2);
        }
        else if (L.Photometric == phRGB)
        {
            const int Shift = L.BitsPerSample == 16 ? 8 : 0;
            // The file stores red first and the image blue first, so the channels are written in
            // reverse. Samples after the third are skipped.
            Target[3 * X + 2] = static_cast<unsigned char>(First >> Shift);
            Target[3 * X + 1] = static_cast<unsigned char>(GetSample(In, L, RowStart, X, 1) >> Shift);
            Target[3 * X] = static_cast<unsigned char>(GetSample(In, L, RowStart, X, 2) >> Shift);
        }
        else
            Target[3 * X] = Target[3 * X + 1] = Target[3 * X + 2] = GetGreyLevel(L, First);
    }
}

// Must run after CheckPixelLayout, which limits palette images to 8 bits and so NumColors to the
// 256 entries available.
int SetImagePalette(const HVIMG_KitBytes& In, const TIFLayout& L, HVIMG_KitImage& Image)
{
    const int Depth = Image.GetBitsPerPixel();
    if (Depth != 1 and Depth != 8)
        return kitOK;
    RGBQUAD Palette[256] = {};
    int NumColors;
    if (L.Photometric == phPalette)
    {
        NumColors = 1 << L.BitsPerSample;
        for (int i = 0; i < NumColors; ++i)
        {
            // The map lists all reds, then all greens, then all blues, 16 bits each, of which the
            // high byte is kept. With 16 colours, entry 5 takes red from 5, green from 21 and blue
            // from 37.
            Palette[i] = RGBQUAD{static_cast<BYTE>(GetValue(In, L.ColorMap, 2 * NumColors + i) >> 8),
                                 static_cast<BYTE>(GetValue(In, L.ColorMap, NumColors + i) >> 8),
                                 static_cast<BYTE>(GetValue(In, L.ColorMap, i) >> 8), 0};
        }
    }
    else if (Depth == 1)
    {
        // A bilevel image keeps its bits; the palette says which value is black.
        NumColors = 2;
        const BYTE Zero = L.Photometric == phWhiteIsZero ? 255 : 0;
        Palette[0] = RGBQUAD{Zero, Zero, Zero, 0};
        Palette[1] = RGBQUAD{BYTE(255 - Zero), BYTE(255 - Zero), BYTE(255 - Zero), 0};
    }
    else
        return HVIMG_KitSetGreyPalette(Image);
    return HVIMG_KitSetPalette(Image, Palette, NumColors);
}

} // namespace

int HVIMG_KitReadTIFInfo(const unsigned char* Data, size_t Length, HVIMG_KitFileInfo& Info)
{
    if (Length < 2 or not((Data[0] == 'I' and Data[1] == 'I') or (Data[0] == 'M' and Data[1] == 'M')))
        return kitBadTIF;
    // The last argument selects big-endian reading, which the mark MM stands for.
    const HVIMG_KitBytes In(Data, Length, Data[0] == 'M');
    TIFLayout L;
    if (const int Code = ReadLayout(In, L))
        return Code;
    // Only uncompressed pixels have a size known in advance; compressed data may well be shorter
    // than the image.
    if (L.Compression == CompressionNone and uint64_t(L.GetRowBytes()) * L.Height > Length)
        return kitBadTIF;
    Info = HVIMG_KitFileInfo();
    Info.Width = L.Width;
    Info.Height = L.Height;
    Info.BitsPerPixel = L.GetBitsPerPixel();
    Info.Compression = L.Compression;
    return kitOK;
}

int HVIMG_KitDecodeTIF(const unsigned char* Data, size_t Length, HVIMG_KitImage& Image)
{
    if (Length < 2 or not((Data[0] == 'I' and Data[1] == 'I') or (Data[0] == 'M' and Data[1] == 'M')))
        return kitBadTIF;
    const HVIMG_KitBytes In(Data, Length, Data[0] == 'M');
    TIFLayout L;
    if (const int Code = ReadLayout(In, L))
        return Code;
    if (const int Code = CheckPixelLayout(L))
        return Code;
    const int Depth = GetImageDepth(L);
    // The caller allocates Image, so its size and depth are compared with the file's before any
    // row is written.
    if (Image.GetWidth() != L.Width or Image.GetHeight() != L.Height or Image.GetBitsPerPixel() != Depth)
        return kitRangeError;
    // Lets the loop below look up an offset for each strip without passing the end of the array.
    if (L.StripOffsets.Count < L.GetNumStrips())
        return kitBadTIF;
    if (const int Code = SetImagePalette(In, L, Image))
        return Code;
    const size_t RowBytes = L.GetRowBytes();
    for (uint32_t Strip = 0; Strip < L.GetNumStrips(); ++Strip)
    {
        const uint32_t FirstRow = Strip * L.GetRowsPerStrip();
        // The last strip may be short: 10 rows at 4 per strip are read as 4, 4 and 2.
        const uint32_t Rows = L.Height - FirstRow < L.GetRowsPerStrip() ? L.Height - FirstRow : L.GetRowsPerStrip();
        const uint32_t Offset = GetValue(In, L.StripOffsets, Strip);
        // Checked strip by strip, as offsets can point anywhere. A failure leaves the rows decoded
        // so far in Image.
        if (not In.Has(Offset, uint64_t(Rows) * RowBytes))
            return kitBadTIF;
        // The file's rows are stored in reverse order: with 10 rows, file row 0 goes to image row
        // 9.
        for (uint32_t R = 0; R < Rows; ++R)
            DecodeRow(In, L, Offset + R * RowBytes, Image.GetRow(L.Height - 1 - (FirstRow + R)), Depth);
    }
    return kitOK;
}
