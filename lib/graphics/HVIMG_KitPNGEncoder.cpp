#include "lib/graphics/HVIMG_KitPNGEncoder.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace
{

const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char FilterUp = 2;
// Pages are mostly blank rows that filter to zeros: the fastest level finds those runs as well as the slow ones.
constexpr int CompressionLevel = 1;

void PutBigEndian(std::vector<unsigned char>& Out, uint32_t Value)
{
    for (int Shift = 24; Shift >= 0; Shift -= 8)
        Out.push_back(static_cast<unsigned char>(Value >> Shift));
}

// Chunks are written in place: Begin reserves the length, End fills it in and appends the CRC of type and data.
size_t BeginChunk(std::vector<unsigned char>& Out, const char* Type)
{
    const size_t Start = Out.size();
    PutBigEndian(Out, 0);
    Out.insert(Out.end(), Type, Type + 4);
    return Start;
}

void EndChunk(std::vector<unsigned char>& Out, size_t Start)
{
    const size_t Length = Out.size() - Start - 8;
    for (int i = 0; i < 4; ++i)
        Out[Start + i] = static_cast<unsigned char>(Length >> (24 - 8 * i));
    const uint32_t CRC = crc32(crc32(0, nullptr, 0), Out.data() + Start + 4, static_cast<uInt>(Length + 4));
    PutBigEndian(Out, CRC);
}

class Deflater
{
public:
    Deflater() = default;
    ~Deflater()
    {
        if (Started)
            deflateEnd(&Stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool Start()
    {
        const int Result = deflateInit(&Stream, CompressionLevel);
        if (Result == Z_MEM_ERROR)
            throw std::bad_alloc();
        Started = Result == Z_OK;
        return Started;
    }

    // Compresses Length bytes onto the end of Out; with Last, finishes the stream.
    bool Add(const unsigned char* Data, size_t Length, bool Last, std::vector<unsigned char>& Out)
    {
        Stream.next_in = const_cast<unsigned char*>(Data);
        Stream.avail_in = static_cast<uInt>(Length);
        for (;;)
        {
            const size_t Used = Out.size();
            const size_t Room = deflateBound(&Stream, Stream.avail_in) + 64;
            Out.resize(Used + Room);
            Stream.next_out = Out.data() + Used;
            Stream.avail_out = static_cast<uInt>(Room);
            const int Result = deflate(&Stream, Last ? Z_FINISH : Z_NO_FLUSH);
            Out.resize(Out.size() - Stream.avail_out);
            if (Result == Z_STREAM_END)
                return true;
            if (Result == Z_MEM_ERROR)
                throw std::bad_alloc();
            if (Result != Z_OK and Result != Z_BUF_ERROR)
                return false;
            if (Stream.avail_in == 0 and not Last)
                return true;
        }
    }

private:
    z_stream Stream{};
    bool Started = false;
};

// The samples of row Y (counted from the top) as the file stores them: grey levels, or red, green, blue.
void ReadRow(const HVIMG_KitImage& Image, bool Grey, int Y, unsigned char* Samples)
{
    const unsigned char* Pixel = Image.GetRow(Image.GetHeight() - 1 - Y);
    const int Width = Image.GetWidth();
    if (Grey)
        std::memcpy(Samples, Pixel, static_cast<size_t>(Width));
    else if (Image.GetBitsPerPixel() == 8)
        for (int X = 0; X < Width; ++X, Samples += 3)
        {
            const RGBQUAD& Colour = Image.Palette[Pixel[X]];
            Samples[0] = Colour.rgbRed, Samples[1] = Colour.rgbGreen, Samples[2] = Colour.rgbBlue;
        }
    else
        for (int X = 0; X < Width; ++X, Samples += 3, Pixel += 3)
            Samples[0] = Pixel[2], Samples[1] = Pixel[1], Samples[2] = Pixel[0];
}

} // namespace

int HVIMG_KitEncodePNG(const HVIMG_KitImage& Image, std::vector<unsigned char>& Out)
{
    if (Image.GetBitsPerPixel() != 8 and Image.GetBitsPerPixel() != 24)
        return kitBitsPerPixel;
    ::GdiFlush();   // GDI may still be drawing into the image
    const bool Grey = Image.GetBitsPerPixel() == 8 and (Image.Flags & kitGreyScale) != 0;
    const size_t RowLength = static_cast<size_t>(Image.GetWidth()) * (Grey ? 1 : 3);

    Out.assign(Signature, Signature + sizeof Signature);
    const size_t Header = BeginChunk(Out, "IHDR");
    PutBigEndian(Out, static_cast<uint32_t>(Image.GetWidth()));
    PutBigEndian(Out, static_cast<uint32_t>(Image.GetHeight()));
    const unsigned char Format[5] = {8, static_cast<unsigned char>(Grey ? 0 : 2), 0, 0, 0};
    Out.insert(Out.end(), Format, Format + 5);
    EndChunk(Out, Header);

    const size_t Data = BeginChunk(Out, "IDAT");
    Deflater Compressor;
    if (not Compressor.Start())
        return kitPNGCompressor;
    // Each filtered row is the filter byte and the differences from the row above (zeros above the first).
    std::vector<unsigned char> Above(RowLength, 0), Row(RowLength), Filtered(RowLength + 1);
    Filtered[0] = FilterUp;
    for (int Y = 0; Y < Image.GetHeight(); ++Y)
    {
        ReadRow(Image, Grey, Y, Row.data());
        for (size_t i = 0; i < RowLength; ++i)
            Filtered[i + 1] = static_cast<unsigned char>(Row[i] - Above[i]);
        if (not Compressor.Add(Filtered.data(), Filtered.size(), Y + 1 == Image.GetHeight(), Out))
            return kitPNGCompressor;
        Row.swap(Above);
    }
    EndChunk(Out, Data);
    EndChunk(Out, BeginChunk(Out, "IEND"));
    return kitOK;
}
