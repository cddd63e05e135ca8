#include "lib/graphics/HVIMG_KitJPEGEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr double Pi = 3.14159265358979323846;

const unsigned char ZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                  35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                  58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The example tables of the JPEG standard, in natural (row by row) order.
const int LuminanceQuantisation[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                       14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                       18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                       49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const int ChrominanceQuantisation[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                         24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                         99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                         99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Huffman tables: the number of codes of each length 1 to 16, then the symbols in code order.
struct HuffmanDefinition
{
    unsigned char Counts[16];
    unsigned char Symbols[162];
    int NumSymbols;
};

const HuffmanDefinition LuminanceDC = {{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                                 12};
const HuffmanDefinition ChrominanceDC = {{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                                   {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                                   12};
const HuffmanDefinition LuminanceAC = {
    {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
    {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
     0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
     0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
     0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
     0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
     0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
     0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
     0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
     0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa},
    162};
const HuffmanDefinition ChrominanceAC = {
    {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
    {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
     0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
     0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
     0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
     0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
     0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
     0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
     0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
     0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa},
    162};

// Code and length of every symbol of a table.
struct HuffmanCodes
{
    explicit HuffmanCodes(const HuffmanDefinition& Definition)
    {
        unsigned Code = 0;
        int k = 0;
        for (int Length = 1; Length <= 16; ++Length)
        {
            for (int i = 0; i < Definition.Counts[Length - 1]; ++i, ++k)
            {
                Codes[Definition.Symbols[k]] = static_cast<uint16_t>(Code++);
                Lengths[Definition.Symbols[k]] = static_cast<uint8_t>(Length);
            }
            Code <<= 1;
        }
    }
    uint16_t Codes[256] = {};
    uint8_t Lengths[256] = {};
};

// Collects bits and hands them on four bytes at a time, which is most of the time a page takes to encode.
class BitWriter
{
public:
    explicit BitWriter(std::vector<unsigned char>& anOut) : Out(anOut) {}
    // Count at most 16.
    void Write(unsigned Bits, int Count)
    {
        Buffer = Buffer << Count | (Bits & ((1u << Count) - 1));
        NumBits += Count;
        if (NumBits >= 32)
        {
            NumBits -= 32;
            const uint32_t Word = static_cast<uint32_t>(Buffer >> NumBits);
            // Stuffing: 0xFF in entropy-coded data is followed by 0.
            if (((Word & 0x80808080u) & ~(Word + 0x01010101u)) == 0 and Word != 0xFFFFFFFFu)
            {
                const unsigned char Bytes[4] = {static_cast<unsigned char>(Word >> 24),
                                                static_cast<unsigned char>(Word >> 16),
                                                static_cast<unsigned char>(Word >> 8), static_cast<unsigned char>(Word)};
                Out.insert(Out.end(), Bytes, Bytes + 4);
            }
            else
                for (int Shift = 24; Shift >= 0; Shift -= 8)
                    PutByte(static_cast<unsigned char>(Word >> Shift));
        }
    }
    // Pads the last byte with one bits.
    void Flush()
    {
        while (NumBits >= 8)
        {
            NumBits -= 8;
            PutByte(static_cast<unsigned char>(Buffer >> NumBits));
        }
        if (NumBits > 0)
            PutByte(static_cast<unsigned char>(Buffer << (8 - NumBits) | (0xFFu >> NumBits)));
        NumBits = 0;
    }

private:
    void PutByte(unsigned char Byte)
    {
        Out.push_back(Byte);
        if (Byte == 0xFF)
            Out.push_back(0);
    }

    std::vector<unsigned char>& Out;
    uint64_t Buffer = 0;
    int NumBits = 0;
};

struct Component
{
    int Id;
    int TableIndex;   // 0 luminance, 1 chrominance
};

class Encoder
{
public:
    Encoder(const HVIMG_KitImage& anImage, int Quality, std::vector<unsigned char>& anOut)
        : Image(anImage), Out(anOut), Writer(anOut), DC{HuffmanCodes(LuminanceDC), HuffmanCodes(ChrominanceDC)},
          AC{HuffmanCodes(LuminanceAC), HuffmanCodes(ChrominanceAC)}
    {
        Grey = Image.GetBitsPerPixel() == 8 and (Image.Flags & kitGreyScale) != 0;
        const int Scale = Quality < 50 ? 5000 / Quality : 200 - 2 * Quality;
        for (int i = 0; i < 64; ++i)
        {
            Quantisation[0][i] = Clamp((LuminanceQuantisation[i] * Scale + 50) / 100, 1, 255);
            Quantisation[1][i] = Clamp((ChrominanceQuantisation[i] * Scale + 50) / 100, 1, 255);
        }
        // The fast transform's outputs are 8 times the coefficients, each frequency u also scaled by
        // cos(u pi / 16) sqrt 2 (1 for u = 0).
        double FrequencyScale[8];
        for (int u = 0; u < 8; ++u)
            FrequencyScale[u] = u == 0 ? 1 : std::cos(u * Pi / 16) * std::sqrt(2.0);
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 64; ++i)
                Divisors[t][i] = 8 * FrequencyScale[i / 8] * FrequencyScale[i % 8] * Quantisation[t][i];
        for (int v = 0; v < 256; ++v)
        {
            RedLuminance[v] = 0.299 * v;
            GreenLuminance[v] = 0.587 * v;
            BlueLuminance[v] = 0.114 * v;
        }
    }

    void Encode()
    {
        const int NumComponents = Grey ? 1 : 3;
        const Component Components[3] = {{1, 0}, {2, 1}, {3, 1}};
        WriteHeaders(NumComponents, Components);
        int PreviousDC[3] = {0, 0, 0};
        double Planes[3][64];
        for (int BlockY = 0; BlockY < Image.GetHeight(); BlockY += 8)
        {
            for (int BlockX = 0; BlockX < Image.GetWidth(); BlockX += 8)
            {
                const bool Flat = IsFlatBlock(BlockX, BlockY);
                const bool Colourless = ReadBlock(BlockX, BlockY, Flat ? 1 : 8, Planes);
                for (int c = 0; c < NumComponents; ++c)
                {
                    // Grey pixels have no chrominance: the samples would come out as zero give or take rounding.
                    if (c > 0 and Colourless)
                        WriteDCOnly(0, Components[c].TableIndex, PreviousDC[c]);
                    else
                        EncodeBlock(Planes[c], Components[c].TableIndex, PreviousDC[c], Flat);
                }
            }
        }
        Writer.Flush();
        WriteMarker(0xD9);
    }

private:
    static int Clamp(int V, int Low, int High) { return V < Low ? Low : V > High ? High : V; }

    void Put16(unsigned V)
    {
        Out.push_back(static_cast<unsigned char>(V >> 8));
        Out.push_back(static_cast<unsigned char>(V));
    }
    void WriteMarker(unsigned char Code)
    {
        Out.push_back(0xFF);
        Out.push_back(Code);
    }

    void WriteHuffmanTable(int Class, int Index, const HuffmanDefinition& Definition)
    {
        Out.push_back(static_cast<unsigned char>(Class << 4 | Index));
        Out.insert(Out.end(), Definition.Counts, Definition.Counts + 16);
        Out.insert(Out.end(), Definition.Symbols, Definition.Symbols + Definition.NumSymbols);
    }

    void WriteHeaders(int NumComponents, const Component* Components)
    {
        const int NumTables = NumComponents == 1 ? 1 : 2;
        WriteMarker(0xD8);
        // JFIF 1.01, aspect ratio 1:1, no thumbnail.
        WriteMarker(0xE0);
        const unsigned char JFIF[] = {0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
        Out.insert(Out.end(), JFIF, JFIF + sizeof JFIF);
        WriteMarker(0xDB);
        Put16(2 + 65 * NumTables);
        for (int t = 0; t < NumTables; ++t)
        {
            Out.push_back(static_cast<unsigned char>(t));
            for (int i = 0; i < 64; ++i)
                Out.push_back(static_cast<unsigned char>(Quantisation[t][ZigZag[i]]));
        }
        WriteMarker(0xC0);
        Put16(8 + 3 * NumComponents);
        Out.push_back(8);
        Put16(Image.GetHeight());
        Put16(Image.GetWidth());
        Out.push_back(static_cast<unsigned char>(NumComponents));
        for (int c = 0; c < NumComponents; ++c)
        {
            Out.push_back(static_cast<unsigned char>(Components[c].Id));
            Out.push_back(0x11);
            Out.push_back(static_cast<unsigned char>(Components[c].TableIndex));
        }
        WriteMarker(0xC4);
        Put16(2 + NumTables * (2 * 17 + LuminanceDC.NumSymbols + LuminanceAC.NumSymbols));
        WriteHuffmanTable(0, 0, LuminanceDC);
        WriteHuffmanTable(1, 0, LuminanceAC);
        if (NumTables == 2)
        {
            WriteHuffmanTable(0, 1, ChrominanceDC);
            WriteHuffmanTable(1, 1, ChrominanceAC);
        }
        WriteMarker(0xDA);
        Put16(6 + 2 * NumComponents);
        Out.push_back(static_cast<unsigned char>(NumComponents));
        for (int c = 0; c < NumComponents; ++c)
        {
            Out.push_back(static_cast<unsigned char>(Components[c].Id));
            Out.push_back(static_cast<unsigned char>(Components[c].TableIndex << 4 | Components[c].TableIndex));
        }
        Out.push_back(0);
        Out.push_back(63);
        Out.push_back(0);
    }

    // Whether the 8 x 8 block whose top left pixel is (X, Y) lies inside the picture and has one colour throughout,
    // as most of a page of text does.
    bool IsFlatBlock(int X0, int Y0) const
    {
        if (X0 + 8 > Image.GetWidth() or Y0 + 8 > Image.GetHeight())
            return false;
        const int PixelBytes = Image.GetBitsPerPixel() / 8;
        const int RowBytes = 8 * PixelBytes;
        const unsigned char* First = Image.GetRow(Image.GetHeight() - 1 - Y0) + X0 * PixelBytes;
        for (int i = PixelBytes; i < RowBytes; ++i)
            if (First[i] != First[i - PixelBytes])
                return false;
        for (int y = 1; y < 8; ++y)
            if (std::memcmp(Image.GetRow(Image.GetHeight() - 1 - Y0 - y) + X0 * PixelBytes, First, RowBytes) != 0)
                return false;
        return true;
    }

    // The 8 x 8 block whose top left pixel is (X, Y) counted from the top left of the picture, level-shifted;
    // pixels beyond the right and bottom edges repeat the last column and row. Of a flat block only the first
    // Size x Size pixels are read. True for a 24-bit block whose pixels are all grey, whose chrominance planes are
    // then not filled.
    bool ReadBlock(int X0, int Y0, int Size, double Planes[3][64])
    {
        if (not Grey and Image.GetBitsPerPixel() == 24 and ReadGreyBlock(X0, Y0, Size, Planes[0]))
            return true;
        for (int y = 0; y < Size; ++y)
        {
            const int Y = Y0 + y < Image.GetHeight() ? Y0 + y : Image.GetHeight() - 1;
            const unsigned char* Row = Image.GetRow(Image.GetHeight() - 1 - Y);
            for (int x = 0; x < Size; ++x)
            {
                const int X = X0 + x < Image.GetWidth() ? X0 + x : Image.GetWidth() - 1;
                const int i = 8 * y + x;
                if (Grey)
                {
                    Planes[0][i] = Row[X] - 128.0;
                    continue;
                }
                double R, G, B;
                if (Image.GetBitsPerPixel() == 8)
                {
                    const RGBQUAD& P = Image.Palette[Row[X]];
                    R = P.rgbRed, G = P.rgbGreen, B = P.rgbBlue;
                }
                else
                    B = Row[3 * X], G = Row[3 * X + 1], R = Row[3 * X + 2];
                Planes[0][i] = 0.299 * R + 0.587 * G + 0.114 * B - 128.0;
                Planes[1][i] = -0.168736 * R - 0.331264 * G + 0.5 * B;
                Planes[2][i] = 0.5 * R - 0.418688 * G - 0.081312 * B;
            }
        }
        return false;
    }

    // The luminance of a 24-bit block as ReadBlock reads it, when every pixel of it is grey; false otherwise.
    bool ReadGreyBlock(int X0, int Y0, int Size, double* Luminance) const
    {
        for (int y = 0; y < Size; ++y)
        {
            const int Y = Y0 + y < Image.GetHeight() ? Y0 + y : Image.GetHeight() - 1;
            const unsigned char* Row = Image.GetRow(Image.GetHeight() - 1 - Y);
            for (int x = 0; x < Size; ++x)
            {
                const int X = X0 + x < Image.GetWidth() ? X0 + x : Image.GetWidth() - 1;
                const unsigned char* Pixel = Row + 3 * X;
                if (Pixel[0] != Pixel[1] or Pixel[1] != Pixel[2])
                    return false;
                // The sum in the order of the general conversion, so that both give the same bits.
                Luminance[8 * y + x] =
                    RedLuminance[Pixel[2]] + GreenLuminance[Pixel[1]] + BlueLuminance[Pixel[0]] - 128.0;
            }
        }
        return true;
    }

    static int Category(int Value)
    {
        int Magnitude = Value < 0 ? -Value : Value, Bits = 0;
        while (Magnitude > 0)
            Magnitude >>= 1, ++Bits;
        return Bits;
    }

    // The value's extra bits: negative values are written as Value - 1 in Bits bits.
    void WriteValue(int Value, int Bits)
    {
        if (Bits > 0)
            Writer.Write(static_cast<unsigned>(Value < 0 ? Value - 1 : Value), Bits);
    }

    void WriteSymbol(const HuffmanCodes& Table, int Symbol)
    {
        Writer.Write(Table.Codes[Symbol], Table.Lengths[Symbol]);
    }

    void EncodeBlock(const double* Samples, int Table, int& PreviousDC, bool Flat)
    {
        int Coefficients[64];
        // A plane whose samples differ by less than a millionth has no AC coefficient that quantisation keeps: the
        // chrominance of grey text, for one.
        if (not Flat)
            Flat = std::all_of(Samples + 1, Samples + 64,
                               [Samples](double Sample) { return std::fabs(Sample - Samples[0]) < 1e-6; });
        if (Flat)
        {
            // A block of one colour, most of a page of text: only the DC coefficient, eight times the sample.
            WriteDCOnly(RoundToInt(8 * Samples[0] / Quantisation[Table][0]), Table, PreviousDC);
            return;
        }
        Transform(Samples, Table, Coefficients);
        WriteCoefficients(Coefficients, Table, PreviousDC);
    }

    // Rounds half away from zero, as std::lround does, without a call into the runtime: the fraction that
    // truncation leaves is exact.
    static int RoundToInt(double Value)
    {
        int Truncated = static_cast<int>(Value);
        const double Fraction = Value - Truncated;
        if (Fraction >= 0.5)
            ++Truncated;
        else if (Fraction <= -0.5)
            --Truncated;
        return Truncated;
    }

    // Forward DCT as two passes of the fast 8-point transform of Arai, Agui and Nakajima, whose outputs come scaled
    // by per-frequency factors that the divisors take out together with quantisation.
    void Transform(const double* Samples, int Table, int Coefficients[64]) const
    {
        double Block[64];
        std::copy(Samples, Samples + 64, Block);
        for (int Row = 0; Row < 8; ++Row)
            Transform8(Block + 8 * Row, 1);
        for (int Column = 0; Column < 8; ++Column)
            Transform8(Block + Column, 8);
        for (int i = 0; i < 64; ++i)
            Coefficients[i] = RoundToInt(Block[i] / Divisors[Table][i]);
    }

    // The scaled 8-point transform in place on D[0], D[Step], ... D[7 * Step].
    static void Transform8(double* D, int Step)
    {
        double& D0 = D[0];
        double& D1 = D[Step];
        double& D2 = D[2 * Step];
        double& D3 = D[3 * Step];
        double& D4 = D[4 * Step];
        double& D5 = D[5 * Step];
        double& D6 = D[6 * Step];
        double& D7 = D[7 * Step];
        const double Sum07 = D0 + D7, Difference07 = D0 - D7;
        const double Sum16 = D1 + D6, Difference16 = D1 - D6;
        const double Sum25 = D2 + D5, Difference25 = D2 - D5;
        const double Sum34 = D3 + D4, Difference34 = D3 - D4;

        const double Even0 = Sum07 + Sum34, Even3 = Sum07 - Sum34;
        const double Even1 = Sum16 + Sum25, Even2 = Sum16 - Sum25;
        D0 = Even0 + Even1;
        D4 = Even0 - Even1;
        const double Rotated = (Even2 + Even3) * 0.707106781186547524;
        D2 = Even3 + Rotated;
        D6 = Even3 - Rotated;

        const double Odd0 = Difference34 + Difference25;
        const double Odd1 = Difference25 + Difference16;
        const double Odd2 = Difference16 + Difference07;
        const double Z5 = (Odd0 - Odd2) * 0.382683432365089772;
        const double Z2 = 0.541196100146196984 * Odd0 + Z5;
        const double Z4 = 1.306562964876376527 * Odd2 + Z5;
        const double Z3 = Odd1 * 0.707106781186547524;
        const double Z11 = Difference07 + Z3;
        const double Z13 = Difference07 - Z3;
        D5 = Z13 + Z2;
        D3 = Z13 - Z2;
        D1 = Z11 + Z4;
        D7 = Z11 - Z4;
    }

    void WriteDC(int Value, int Table, int& PreviousDC)
    {
        const int Difference = Value - PreviousDC;
        PreviousDC = Value;
        const int DCBits = Category(Difference);
        WriteSymbol(DC[Table], DCBits);
        WriteValue(Difference, DCBits);
    }

    // A block whose AC coefficients are all zero: its DC value and the end of the block.
    void WriteDCOnly(int Value, int Table, int& PreviousDC)
    {
        WriteDC(Value, Table, PreviousDC);
        WriteSymbol(AC[Table], 0x00);
    }

    void WriteCoefficients(const int Coefficients[64], int Table, int& PreviousDC)
    {
        WriteDC(Coefficients[0], Table, PreviousDC);
        int Run = 0;
        for (int k = 1; k < 64; ++k)
        {
            const int Value = Coefficients[ZigZag[k]];
            if (Value == 0)
            {
                ++Run;
                continue;
            }
            for (; Run > 15; Run -= 16)
                WriteSymbol(AC[Table], 0xF0);
            const int ACBits = Category(Value);
            WriteSymbol(AC[Table], Run << 4 | ACBits);
            WriteValue(Value, ACBits);
            Run = 0;
        }
        if (Run > 0)
            WriteSymbol(AC[Table], 0x00);
    }

    const HVIMG_KitImage& Image;
    std::vector<unsigned char>& Out;
    BitWriter Writer;
    bool Grey = false;
    int Quantisation[2][64];
    double Divisors[2][64];
    // The terms of the luminance of each colour value.
    double RedLuminance[256];
    double GreenLuminance[256];
    double BlueLuminance[256];
    HuffmanCodes DC[2];
    HuffmanCodes AC[2];
};

} // namespace

int HVIMG_KitEncodeJPEG(const HVIMG_KitImage& Image, int Quality, std::vector<unsigned char>& Out)
{
    if (Image.GetBitsPerPixel() != 8 and Image.GetBitsPerPixel() != 24)
        return kitBitsPerPixel;
    if (Image.GetWidth() > HVIMG_KitLargestJPEGSide or Image.GetHeight() > HVIMG_KitLargestJPEGSide or Quality < 1 or Quality > 100)
        return kitRangeError;
    ::GdiFlush();   // GDI may still be drawing into the image
    Out.clear();
    Encoder(Image, Quality, Out).Encode();
    return kitOK;
}
