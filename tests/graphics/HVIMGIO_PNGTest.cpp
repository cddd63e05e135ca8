/*
 * Tests the PNG decoder against stored pictures, hand-built files and the encoder's own output.
 * The format is lossless, so the comparisons allow no difference in colour. For exact control over
 * the compressed stream, small helpers assemble a one-pixel file: StoredBlock wraps a row, Adler32
 * gives the checksum that ends the stream, Chunk frames the parts, and OneGreyPixelPNG joins them.
 * Variants of that file show which endings of the image data are accepted and which are refused.
 */
#include "ImageTestSupport.h"

#include "lib/graphics/HVIMGIO_PNG.h"

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

class PNGDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(PNGDecoding, GivesTheStoredPicture)
{
    CheckDecoding(GetParam(), HVIMGIO_GetPNGImageInfo, HVIMGIO_LoadPNGImage);
}

// The first number is the depth in the file, the second the depth after loading: grey of 2 or 4
// bits widens to 8, while 16-bit grey and colour with 16-bit samples load as 24.
INSTANTIATE_TEST_SUITE_P(
    EveryColourTypeAndDepth, PNGDecoding,
    ::testing::Values(DecodeCase{"IMG_PNG1", 1, 1, 11, 3, BilevelPicture, 0},
                      DecodeCase{"IMG_PNGG2", 2, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_PNGG4", 4, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_PNGG8", 8, 8, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_PNGG16", 16, 24, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_PNGGA", 16, 24, 11, 3, GreyPicture, 0},
                      DecodeCase{"IMG_PNGP4", 4, 8, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_PNGP8", 8, 8, 11, 3, ManyPicture, 0},
                      DecodeCase{"IMG_PNG24", 24, 24, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_PNG32", 32, 24, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_PNG48", 48, 24, 11, 3, ColourPicture, 0},
                      DecodeCase{"IMG_PNG64", 64, 24, 11, 3, ColourPicture, 0}));

// Same picture, size and expected depth for the first three files, so the way the rows are
// filtered or interlaced must not show in the result.
INSTANTIATE_TEST_SUITE_P(
    FiltersAndInterlacing, PNGDecoding,
    ::testing::Values(DecodeCase{"IMG_PNGFILTERS", 24, 24, 16, 12, PhotoPicture, 0},
                      DecodeCase{"IMG_PNGPHOTO", 24, 24, 16, 12, PhotoPicture, 0},
                      DecodeCase{"IMG_PNGPHOTOI", 24, 24, 16, 12, PhotoPicture, 0},
                      DecodeCase{"IMG_PNG1I", 1, 1, 11, 3, BilevelPicture, 0}));

TEST(PNGImage, GreyImagesCarryTheGreyRampAndPaletteImagesTheirPalette)
{
    const HVIMG_Image Grey = HVIMGIO_LoadPNGImage(LoadTestImage("IMG_PNGG4"));
    EXPECT_NE(0, Grey.GetDescriptor().Flags & kitGreyScale);
    // Four-bit grey is spread over the full range by a factor of 17: level 10 becomes 170, and 15
    // would become 255.
    EXPECT_EQ(170, GetPictureIndex(Grey, 1, 1));
    const HVIMG_Image Palette = HVIMGIO_LoadPNGImage(LoadTestImage("IMG_PNGP4"));
    EXPECT_EQ(0, Palette.GetDescriptor().Flags & kitGreyScale);
    // The palette keeps the number of colours the file has, not the 16 that four bits can address.
    EXPECT_EQ(6, Palette.GetDescriptor().NumColors);
}

TEST(PNGImage, EveryValidFileIsRecognisedHoweverShort)
{
    EXPECT_TRUE(HVIMGIO_IsPNGImage(LoadTestImage("IMG_PNGSIZE97")));
    EXPECT_TRUE(HVIMGIO_IsPNGImage(LoadTestImage("IMG_PNGSIZE98")));
    EXPECT_EQ(HVPoint2DInt32(1, 1), HVIMGIO_LoadPNGImage(LoadTestImage("IMG_PNGSIZE97")).GetSize());
    EXPECT_FALSE(HVIMGIO_IsPNGImage(LoadTestImage("IMG_JPGCOLOUR")));
}

// PNG files written here byte by byte: one grey pixel of 8 bits, its image data a zlib stream of stored blocks.
std::string BigEndian32(uint32_t Value)
{
    return {static_cast<char>(Value >> 24), static_cast<char>(Value >> 16), static_cast<char>(Value >> 8),
            static_cast<char>(Value)};
}

// A chunk is length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data.
std::string Chunk(const std::string& Type, const std::string& Data)
{
    const std::string Checked = Type + Data;
    HVCRCHasher CRC;
    CRC.AddBytes(Checked.data(), static_cast<int>(Checked.size()));
    return BigEndian32(static_cast<uint32_t>(Data.size())) + Checked + BigEndian32(CRC.GetCRC());
}

uint32_t Adler32(const std::string& Data)
{
    uint32_t A = 1, B = 0;
    // The unsigned loop variable matters: 0x80 must add 128, not -128. For the bytes 0 and 128, A
    // goes 1, 129 and B goes 1, 130, which gives 0x00820081.
    for (unsigned char Byte : Data)
    {
        A = (A + Byte) % 65521;
        B = (B + A) % 65521;
    }
    return B << 16 | A;
}

// A stored deflate block holding Data; Final marks the stream's last block.
std::string StoredBlock(const std::string& Data, bool Final)
{
    // Data must not exceed 65,535 bytes, as the length has 16 bits. It is stored low byte first
    // and followed by its complement: a last block of two bytes begins 01 02 00 FD FF.
    const auto Length = static_cast<uint16_t>(Data.size());
    return std::string{static_cast<char>(Final ? 1 : 0), static_cast<char>(Length), static_cast<char>(Length >> 8),
                       static_cast<char>(~Length), static_cast<char>(~Length >> 8)} + Data;
}

// The file of a 1 x 1 grey image whose IDAT chunks hold the given parts of a zlib stream.
HVString OneGreyPixelPNG(const std::vector<std::string>& ImageData)
{
    // Width and height, then depth 8 and colour type 0 for grey; the remaining zeros choose the
    // standard compression and filtering and no interlacing.
    const std::string Header = BigEndian32(1) + BigEndian32(1) + std::string{8, 0, 0, 0, 0};
    std::string File = std::string("\x89PNG\r\n\x1A\n") + Chunk("IHDR", Header);
    for (const std::string& Part : ImageData)
        File += Chunk("IDAT", Part);
    File += Chunk("IEND", "");
    // The length is passed because the file contains zero bytes.
    return HVString(File.data(), static_cast<int>(File.size()));
}

// The two-byte zlib header. Read as one big-endian number it must be a multiple of 31: 0x7801 =
// 30,721 = 31 x 991.
const std::string ZlibHead = "\x78\x01";
// The explicit length is needed because the leading zero would otherwise end the string at once.
const std::string Row = std::string("\0\x80", 2);   // filter "none", the grey value 128

TEST(PNGImage, TheImageDataMustEndWithItsChecksum)
{
    const std::string Checksum = BigEndian32(Adler32(Row));
    // Valid, and far shorter than 98 bytes; the checksum may come in a chunk of its own.
    for (const HVString& Valid : {OneGreyPixelPNG({ZlibHead + StoredBlock(Row, true) + Checksum}),
                                  OneGreyPixelPNG({ZlibHead + StoredBlock(Row, true), Checksum}),
                                  OneGreyPixelPNG({ZlibHead + StoredBlock(Row, false) + StoredBlock("", true) +
                                                   Checksum})})
    {
        // The three files take 70, 82 and 75 bytes: a second IDAT chunk adds 12 bytes of framing,
        // and an empty last block adds 5.
        ASSERT_LT(Valid.GetLength(), 98);
        EXPECT_TRUE(HVIMGIO_IsPNGImage(Valid));
        const HVIMG_Image Image = HVIMGIO_LoadPNGImage(Valid);
        EXPECT_EQ(HVPoint2DInt32(1, 1), Image.GetSize());
        EXPECT_EQ(128, GetPictureIndex(Image, 0, 0));
    }

    // The checksum made for this longer data is correct, so the surplus byte is the only thing
    // wrong with that file.
    const std::string WithExtra = Row + "x";
    const struct
    {
        const char* Damage;
        HVString File;
    } Damaged[] = {
        {"no checksum", OneGreyPixelPNG({ZlibHead + StoredBlock(Row, true)})},
        {"half a checksum", OneGreyPixelPNG({ZlibHead + StoredBlock(Row, true) + Checksum.substr(0, 2)})},
        {"a wrong checksum", OneGreyPixelPNG({ZlibHead + StoredBlock(Row, true) + BigEndian32(Adler32(Row) + 1)})},
        {"no last block", OneGreyPixelPNG({ZlibHead + StoredBlock(Row, false)})},
        {"more data than the image", OneGreyPixelPNG({ZlibHead + StoredBlock(WithExtra, true) +
                                                      BigEndian32(Adler32(WithExtra))})},
    };
    for (const auto& D : Damaged)
    {
        // The try stands inside the loop, and a file that loads is only recorded as a failure, so
        // the remaining kinds of damage are still tried.
        try
        {
            HVIMGIO_LoadPNGImage(D.File);
            ADD_FAILURE() << D.Damage << ": loaded";
        }
        catch (const HVException& E)
        {
            EXPECT_EQ(HVString("Unreadable PNG format"), E.GetMessage()) << D.Damage;
        }
    }
}

TEST(PNGImage, DamagedDataIsAnUnreadablePNG)
{
    HVString Data = LoadTestImage("IMG_PNGPHOTO");
    // A changed pixel byte breaks the image data's checksum.
    Data[Data.GetLength() - 30] = static_cast<char>(Data[Data.GetLength() - 30] ^ 0x55);
    try
    {
        HVIMGIO_LoadPNGImage(Data);
        FAIL() << "damaged data was decoded";
    }
    catch (const HVException& E)
    {
        // Title and message are both part of what callers see, so a change to either fails here.
        EXPECT_EQ(HVString("Error processing bitmap image"), E.GetTitle());
        EXPECT_EQ(HVString("Unreadable PNG format"), E.GetMessage());
    }
}

// Written files read back exactly, whatever the image: colour, grey, palette and 1-bit, one pixel to several
// rows of odd width.
TEST(PNGImage, WrittenFilesReadBackExactly)
{
    HVIMG_Image Grey(20, 10, 8);
    for (int Y = 0; Y < 10; ++Y)
    {
        unsigned char* Row = Grey.GetWritableDescriptor().GetRow(Y);
        // Adding Y makes the rows differ, so swapped rows would show. The largest value is 228 + 9
        // = 237, still within a byte.
        for (int X = 0; X < 20; ++X)
            Row[X] = static_cast<unsigned char>(X * 12 + Y);
    }
    HVIMG_Image OneBit(9, 4, 1);
    for (int Y = 0; Y < 4; ++Y)
    {
        unsigned char* Row = OneBit.GetWritableDescriptor().GetRow(Y);
        Row[0] = 0xF8, Row[1] = 0x00;   // the left five columns white
    }
    // The expected depth is that of the written file: the colour palette is written as 24-bit
    // colour and the 1-bit image as 8-bit grey.
    const struct
    {
        HVIMG_Image Image;
        int FileBitsPerPixel;
    } Cases[] = {{MakeImage(16, 12, PhotoPicture), 24},
                 {MakeImage(1, 1, ColourPicture), 24},
                 {MakeImage(11, 3, ManyPicture).ConvertTo8Bits(1), 24},
                 {Grey, 8},
                 {OneBit, 8}};
    for (const auto& Case : Cases)
    {
        const HVString Data = HVIMGIO_EncodePNG(Case.Image);
        const HVIMGIO_ImageInfo Info = HVIMGIO_GetPNGImageInfo(Data);
        ASSERT_TRUE(Info.Recognised);
        EXPECT_EQ(Case.FileBitsPerPixel, Info.BitsPerPixel);
        const HVIMG_Image Decoded = HVIMGIO_LoadPNGImage(Data);
        // Sizes must agree first, since the comparison below looks up the source image at the
        // decoded image's positions.
        ASSERT_EQ(Case.Image.GetSize(), Decoded.GetSize());
        // Compares colours, not palette indexes, because the depth may have changed on the way.
        EXPECT_TRUE(ShowsPicture(Decoded, [&](int X, int Y) { return GetPictureColour(Case.Image, X, Y); }));
    }
}

} // namespace
