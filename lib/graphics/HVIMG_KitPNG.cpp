#include "lib/graphics/HVIMG_KitPNG.h"

#include <zlib.h>

#include <cstring>
#include <new>
#include <vector>

namespace
{

const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t SignatureSize = 8;
constexpr uint32_t MaxChunkLength = 0x7FFFFFFF;
// Deflate never expands data more than about 1032 times, so the announced pixels must fit that bound.
constexpr uint64_t MaxInflationRatio = 1032;

enum ColourType
{
    ctGrey = 0,
    ctRGB = 2,
    ctPalette = 3,
    ctGreyAlpha = 4,
    ctRGBAlpha = 6
};

struct PNGHeader
{
    int Width = 0;
    int Height = 0;
    int BitDepth = 0;
    int Colour = 0;
    bool Interlaced = false;
    int Channels = 0;

    int GetBitsPerPixel() const { return BitDepth * Channels; }
    size_t GetRowBytes(int Columns) const { return (static_cast<size_t>(Columns) * GetBitsPerPixel() + 7) / 8; }
};

// The seven passes of Adam7; a plain image is the one pass (0, 0, 1, 1).
struct Pass
{
    int X0, Y0, DX, DY;
};
const Pass Adam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
const Pass WholeImage = {0, 0, 1, 1};

std::vector<Pass> GetPasses(bool Interlaced)
{
    return Interlaced ? std::vector<Pass>(Adam7, Adam7 + 7) : std::vector<Pass>{WholeImage};
}

int PassExtent(int Size, int Start, int Step)
{
    return Size > Start ? (Size - Start + Step - 1) / Step : 0;
}

bool IsValidDepth(int Colour, int Depth)
{
    switch (Colour)
    {
    case ctGrey:
        return Depth == 1 or Depth == 2 or Depth == 4 or Depth == 8 or Depth == 16;
    case ctPalette:
        return Depth == 1 or Depth == 2 or Depth == 4 or Depth == 8;
    case ctRGB:
    case ctGreyAlpha:
    case ctRGBAlpha:
        return Depth == 8 or Depth == 16;
    default:
        return false;
    }
}

int ChannelsOf(int Colour)
{
    return Colour == ctRGB ? 3 : Colour == ctGreyAlpha ? 2 : Colour == ctRGBAlpha ? 4 : 1;
}

bool HasValidCRC(const HVIMG_KitBytes& In, size_t ChunkStart, uint32_t Length)
{
    const uLong CRC = crc32(crc32(0L, Z_NULL, 0), In.At(ChunkStart + 4), Length + 4);
    return CRC == In.U32(ChunkStart + 8 + Length);
}

int ReadHeader(const HVIMG_KitBytes& In, PNGHeader& H)
{
    if (not In.Has(0, SignatureSize + 25) or std::memcmp(In.At(0), Signature, SignatureSize) != 0)
        return kitBadPNG;
    if (In.U32(8) != 13 or std::memcmp(In.At(12), "IHDR", 4) != 0 or not HasValidCRC(In, 8, 13))
        return kitBadPNG;
    const uint32_t Width = In.U32(16), Height = In.U32(20);
    H.BitDepth = In.U8(24);
    H.Colour = In.U8(25);
    const int Compression = In.U8(26), Filter = In.U8(27), Interlace = In.U8(28);
    if (Width == 0 or Height == 0 or Width > MaxChunkLength or Height > MaxChunkLength)
        return kitBadPNG;
    if (not IsValidDepth(H.Colour, H.BitDepth) or Compression != 0 or Filter != 0 or Interlace > 1)
        return kitBadPNG;
    if (const int Code = HVIMG_KitCheckFileImageSize(Width, Height))
        return Code;
    H.Width = static_cast<int>(Width);
    H.Height = static_cast<int>(Height);
    H.Interlaced = Interlace == 1;
    H.Channels = ChannelsOf(H.Colour);
    return kitOK;
}

// Bytes of filtered data that the image needs: each row of each pass with its filter byte.
uint64_t GetFilteredSize(const PNGHeader& H)
{
    uint64_t Size = 0;
    for (const Pass& P : GetPasses(H.Interlaced))
    {
        const int Columns = PassExtent(H.Width, P.X0, P.DX), Rows = PassExtent(H.Height, P.Y0, P.DY);
        if (Columns > 0)
            Size += static_cast<uint64_t>(Rows) * (1 + H.GetRowBytes(Columns));
    }
    return Size;
}

// The chunks after IHDR, walked once: where the image data lies, and the palette.
struct ChunkScan
{
    std::vector<std::pair<size_t, uint32_t>> ImageData;   // start and length of each IDAT's data
    uint64_t ImageDataBytes = 0;
    size_t PaletteStart = 0;
    uint32_t PaletteLength = 0;
};

// Walks the chunks up to IEND. Strict checking (critical chunks' CRCs, unknown critical chunks, a chunk cut off by
// the end of the data) is for decoding; the header reader only adds up the image data that is present.
int ScanChunks(const HVIMG_KitBytes& In, bool Strict, ChunkScan& Scan)
{
    size_t At = SignatureSize;
    while (In.Has(At, 8))
    {
        const uint32_t Length = In.U32(At);
        const unsigned char* Type = In.At(At + 4);
        if (Length > MaxChunkLength or not In.Has(At + 8, uint64_t(Length) + 4))
            return Strict ? kitBadPNG : kitOK;
        const bool Critical = (Type[0] & 0x20) == 0;
        if (Strict and Critical and not HasValidCRC(In, At, Length))
            return kitBadPNG;
        if (std::memcmp(Type, "IDAT", 4) == 0)
        {
            Scan.ImageData.emplace_back(At + 8, Length);
            Scan.ImageDataBytes += Length;
        }
        else if (std::memcmp(Type, "PLTE", 4) == 0)
        {
            if (Scan.ImageData.empty())
                Scan.PaletteStart = At + 8, Scan.PaletteLength = Length;
        }
        else if (std::memcmp(Type, "IEND", 4) == 0)
            return kitOK;
        else if (Strict and Critical and At != SignatureSize)
            return kitBadPNG;   // an unknown critical chunk: the image cannot be shown correctly
        At += 12 + size_t(Length);
    }
    return Strict and At != In.GetLength() ? kitBadPNG : kitOK;
}

// The image data of all IDAT chunks as one inflated stream.
class Inflater
{
public:
    Inflater(const HVIMG_KitBytes& anInput, const ChunkScan& aScan) : In(anInput), Scan(aScan) {}
    ~Inflater()
    {
        if (Initialised)
            inflateEnd(&Stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    int Initialise()
    {
        std::memset(&Stream, 0, sizeof Stream);
        const int Result = inflateInit(&Stream);
        if (Result != Z_OK)
        {
            if (Result == Z_MEM_ERROR)
                throw std::bad_alloc();
            return kitPNGCompressor;
        }
        Initialised = true;
        return kitOK;
    }

    // Fills exactly Count bytes, or fails when the stream is damaged or ends first.
    int Read(unsigned char* Out, size_t Count)
    {
        Stream.next_out = Out;
        Stream.avail_out = static_cast<uInt>(Count);
        while (Stream.avail_out > 0)
        {
            if (Ended)
                return kitBadPNG;
            if (const int Code = Step())
                return Code;
        }
        return kitOK;
    }

    // After the last row: the stream must end here, its Adler-32 checksum must match (inflate checks it at the
    // end), and it must hold no more image data.
    int Finish()
    {
        unsigned char Extra;
        Stream.next_out = &Extra;
        Stream.avail_out = 1;
        while (not Ended)
        {
            if (const int Code = Step())
                return Code;
            if (Stream.avail_out == 0)
                return kitBadPNG;
        }
        return kitOK;
    }

private:
    // Takes the next IDAT chunk when the input is used up, else inflates; fails on damaged data and on data that
    // runs out before the stream's end.
    int Step()
    {
        if (Stream.avail_in == 0)
        {
            if (NextChunk == Scan.ImageData.size())
                return kitBadPNG;
            Stream.next_in = const_cast<Bytef*>(In.At(Scan.ImageData[NextChunk].first));
            Stream.avail_in = Scan.ImageData[NextChunk].second;
            ++NextChunk;
            return kitOK;
        }
        const int Result = inflate(&Stream, Z_NO_FLUSH);
        if (Result == Z_STREAM_END)
            Ended = true;
        else if (Result == Z_MEM_ERROR)
            throw std::bad_alloc();
        else if (Result != Z_OK)
            return kitBadPNG;
        return kitOK;
    }

    const HVIMG_KitBytes& In;
    const ChunkScan& Scan;
    z_stream Stream;
    bool Initialised = false;
    bool Ended = false;
    size_t NextChunk = 0;
};

int Paeth(int A, int B, int C)
{
    const int P = A + B - C;
    const int PA = P > A ? P - A : A - P, PB = P > B ? P - B : B - P, PC = P > C ? P - C : C - P;
    return PA <= PB and PA <= PC ? A : PB <= PC ? B : C;
}

// Undoes the row filter in place; Previous is the unfiltered row above (zeros for the first row of a pass).
bool Unfilter(int Filter, unsigned char* Row, const unsigned char* Previous, size_t RowBytes, size_t PixelBytes)
{
    for (size_t i = 0; i < RowBytes; ++i)
    {
        const int Left = i >= PixelBytes ? Row[i - PixelBytes] : 0;
        const int Up = Previous[i];
        const int UpLeft = i >= PixelBytes ? Previous[i - PixelBytes] : 0;
        int Predictor;
        switch (Filter)
        {
        case 0: Predictor = 0; break;
        case 1: Predictor = Left; break;
        case 2: Predictor = Up; break;
        case 3: Predictor = (Left + Up) / 2; break;
        case 4: Predictor = Paeth(Left, Up, UpLeft); break;
        default: return false;
        }
        Row[i] = static_cast<unsigned char>(Row[i] + Predictor);
    }
    return true;
}

// Sample Channel of pixel Index of an unfiltered row, as 8 bits for 24-bit images (16-bit samples keep their high
// byte) and as stored for the others.
unsigned GetSample(const PNGHeader& H, const unsigned char* Row, int Index, int Channel)
{
    const int Sample = Index * H.Channels + Channel;
    if (H.BitDepth == 16)
        return Row[2 * Sample];
    return HVIMG_KitPackedSample(Row, Sample, H.BitDepth);
}

void StorePixel(const PNGHeader& H, const unsigned char* Row, int Index, unsigned char* Target, int X)
{
    if (H.GetBitsPerPixel() == 1)
        HVIMG_KitSetBit(Target, X, GetSample(H, Row, Index, 0) != 0);
    else if (H.GetBitsPerPixel() <= 8)
    {
        unsigned Value = GetSample(H, Row, Index, 0);
        if (H.Colour == ctGrey)
            Value = Value * 255 / ((1u << H.BitDepth) - 1);
        Target[X] = static_cast<unsigned char>(Value);
    }
    else
    {
        const bool Grey = H.Colour == ctGrey or H.Colour == ctGreyAlpha;
        unsigned char* P = Target + 3 * X;
        P[2] = static_cast<unsigned char>(GetSample(H, Row, Index, 0));
        P[1] = Grey ? P[2] : static_cast<unsigned char>(GetSample(H, Row, Index, 1));
        P[0] = Grey ? P[2] : static_cast<unsigned char>(GetSample(H, Row, Index, 2));
    }
}

int SetImagePalette(const HVIMG_KitBytes& In, const PNGHeader& H, const ChunkScan& Scan, HVIMG_KitImage& Image)
{
    if (H.Colour != ctPalette)
        return Image.GetBitsPerPixel() == 24 ? kitOK : HVIMG_KitSetGreyPalette(Image);
    const uint32_t Entries = Scan.PaletteLength / 3;
    if (Entries == 0 or Scan.PaletteLength % 3 != 0 or Entries > 256)
        return kitBadPNG;
    const int Usable = static_cast<int>(Entries < (1u << H.BitDepth) ? Entries : (1u << H.BitDepth));
    RGBQUAD Palette[256] = {};
    for (int i = 0; i < Usable; ++i)
    {
        const unsigned char* E = In.At(Scan.PaletteStart + 3 * i);
        Palette[i] = RGBQUAD{E[2], E[1], E[0], 0};
    }
    return HVIMG_KitSetPalette(Image, Palette, H.BitDepth == 1 ? 2 : Usable);
}

int DecodePass(const PNGHeader& H, const Pass& P, Inflater& Data, HVIMG_KitImage& Image)
{
    const int Columns = PassExtent(H.Width, P.X0, P.DX), Rows = PassExtent(H.Height, P.Y0, P.DY);
    if (Columns == 0 or Rows == 0)
        return kitOK;
    const size_t RowBytes = H.GetRowBytes(Columns);
    const size_t PixelBytes = H.GetBitsPerPixel() >= 8 ? H.GetBitsPerPixel() / 8 : 1;
    std::vector<unsigned char> Current(RowBytes + 1), Previous(RowBytes + 1, 0);
    for (int R = 0; R < Rows; ++R)
    {
        if (const int Code = Data.Read(Current.data(), RowBytes + 1))
            return Code;
        if (not Unfilter(Current[0], Current.data() + 1, Previous.data() + 1, RowBytes, PixelBytes))
            return kitBadPNG;
        unsigned char* Target = Image.GetRow(H.Height - 1 - (P.Y0 + R * P.DY));
        for (int C = 0; C < Columns; ++C)
            StorePixel(H, Current.data() + 1, C, Target, P.X0 + C * P.DX);
        Current.swap(Previous);
    }
    return kitOK;
}

} // namespace

int HVIMG_KitReadPNGInfo(const unsigned char* Data, size_t Length, HVIMG_KitFileInfo& Info)
{
    const HVIMG_KitBytes In(Data, Length, true);
    PNGHeader H;
    if (const int Code = ReadHeader(In, H))
        return Code;
    ChunkScan Scan;
    ScanChunks(In, false, Scan);
    if (GetFilteredSize(H) > Scan.ImageDataBytes * MaxInflationRatio + MaxInflationRatio)
        return kitBadPNG;
    Info = HVIMG_KitFileInfo();
    Info.Width = H.Width;
    Info.Height = H.Height;
    Info.BitsPerPixel = H.GetBitsPerPixel();
    return kitOK;
}

int HVIMG_KitDecodePNG(const unsigned char* Data, size_t Length, HVIMG_KitImage& Image)
{
    const HVIMG_KitBytes In(Data, Length, true);
    PNGHeader H;
    if (const int Code = ReadHeader(In, H))
        return Code;
    if (Image.GetWidth() != H.Width or Image.GetHeight() != H.Height or
        Image.GetBitsPerPixel() != HVIMG_KitGetImageDepth(H.GetBitsPerPixel()))
        return kitRangeError;
    ChunkScan Scan;
    if (const int Code = ScanChunks(In, true, Scan))
        return Code;
    if (GetFilteredSize(H) > Scan.ImageDataBytes * MaxInflationRatio + MaxInflationRatio)
        return kitBadPNG;
    if (const int Code = SetImagePalette(In, H, Scan, Image))
        return Code;
    Inflater Stream(In, Scan);
    if (const int Code = Stream.Initialise())
        return Code;
    for (const Pass& P : GetPasses(H.Interlaced))
    {
        if (const int Code = DecodePass(H, P, Stream, Image))
            return Code;
    }
    return Stream.Finish();
}
