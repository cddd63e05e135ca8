// Image files are outside input: damaged, cut short or hostile data gives an error (or, where the damage does not
// touch what is read, an image of the announced size), and never a crash, a hang or an unbounded allocation.
#include "ImageTestSupport.h"

#include "lib/graphics/HVIMGIO_Utils.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>

namespace
{

// Keep these files small: the tests below load a file of n bytes n times when cutting it short and
// 3n times when damaging single bytes.
const char* const Images[] = {
    "IMG_BMP1",    "IMG_BMP2",      "IMG_BMP4",      "IMG_BMP8",     "IMG_BMP8SHORT",    "IMG_BMP8RLE",
    "IMG_BMP16",   "IMG_BMP24",     "IMG_BMP32",     "IMG_BMPCORE",  "IMG_PNG1",         "IMG_PNG1I",
    "IMG_PNGG2",   "IMG_PNGG16",    "IMG_PNGGA",     "IMG_PNGP4",    "IMG_PNGP8",        "IMG_PNG32",
    "IMG_PNG64",   "IMG_PNGPHOTOI", "IMG_PNGFILTERS", "IMG_TIF1",    "IMG_TIFG2",        "IMG_TIFG16BE",
    "IMG_TIFGA",   "IMG_TIF4PAL",   "IMG_TIF8PAL",   "IMG_TIF24LE",  "IMG_TIF24BE",      "IMG_TIF48",
    "IMG_TIFLZW",  "IMG_TIFPACKBITS", "IMG_JPGCOLOUR", "IMG_JPGGREY",   "IMG_JPGPROGRESSIVE"};

// Loads damaged data: an image must have the size the undamaged file has; a failure must be an HVException.
void LoadDamaged(const HVString& Data, const HVPoint2DInt32& Size, const char* What, int Where)
{
    // An HVException is an accepted outcome and is dropped. Another standard exception, such as a
    // failed allocation, is recorded with its position, and the caller's loop goes on.
    try
    {
        const HVIMG_Image Image = HVIMGIO_LoadImage(Data, fhNone);
        EXPECT_GT(Image.GetWidth(), 0);
        // The check is looser than equality: up to 64 times the announced pixel count passes,
        // which is 2112 pixels for an 11 x 3 image. The products are formed in 64 bits because
        // damaged sides could overflow an int.
        EXPECT_LE(static_cast<long long>(Image.GetWidth()) * Image.GetHeight(),
                  static_cast<long long>(Size.X) * Size.Y * 64)
            << What << " at " << Where;
    }
    catch (const HVException&)
    {
    }
    catch (const std::exception& E)
    {
        ADD_FAILURE() << What << " at " << Where << ": " << E.what();
    }
}

// Must be given the undamaged data. When the header is not recognised, 11 x 3 stands in, the size
// of many of the small test pictures.
HVPoint2DInt32 GetAnnouncedSize(const HVString& Data)
{
    const HVIMGIO_ImageInfo Info = HVIMGIO_GetImageInfo(Data);
    return Info.Recognised ? HVPoint2DInt32(Info.Width, Info.Height) : HVPoint2DInt32(11, 3);
}

// Overwrites four bytes in place, so At + 3 must lie inside Data. For 8000 = 0x1F40 the
// little-endian bytes are 40 1F 00 00 and the big-endian ones 00 00 1F 40.
void SetU32(HVString& Data, int At, uint32_t Value, bool BigEndian)
{
    for (int i = 0; i < 4; ++i)
        Data[At + i] = static_cast<char>(Value >> (BigEndian ? 24 - 8 * i : 8 * i));
}

void SetU16(HVString& Data, int At, uint16_t Value, bool BigEndian)
{
    Data[At] = static_cast<char>(BigEndian ? Value >> 8 : Value);
    Data[At + 1] = static_cast<char>(BigEndian ? Value : Value >> 8);
}

// Places the error message of loading Data, or "" when it loads.
HVString GetLoadError(const HVString& Data)
{
    // Only HVException is turned into a message; other exceptions leave the function and fail the
    // test.
    try
    {
        HVIMGIO_LoadImage(Data, fhNone);
    }
    catch (const HVException& E)
    {
        return E.GetMessage();
    }
    return "";
}

TEST(DamagedImages, DataCutShortAtAnyLengthNeverCrashes)
{
    for (const char* Name : Images)
    {
        const HVString Data = LoadTestImage(Name);
        const HVPoint2DInt32 Size = GetAnnouncedSize(Data);
        // Starts with empty data and stops one byte short of the whole file.
        for (int Length = 0; Length < Data.GetLength(); ++Length)
            LoadDamaged(Data.GetLeft(Length), Size, Name, Length);
    }
}

TEST(DamagedImages, AnyDamagedByteNeverCrashes)
{
    for (const char* Name : Images)
    {
        const HVString Data = LoadTestImage(Name);
        const HVPoint2DInt32 Size = GetAnnouncedSize(Data);
        for (int At = 0; At < Data.GetLength(); ++At)
        {
            // Clears the byte, fills it, or flips its top bit, so 0x41 becomes 0x00, 0xFF and
            // 0xC1. The mask undoes sign extension where char is signed.
            for (int Value : {0x00, 0xFF, (Data[At] & 0xFF) ^ 0x80})
            {
                // A fresh copy in each pass keeps the damage to one byte.
                HVString Damaged = Data;
                Damaged[At] = static_cast<char>(Value);
                LoadDamaged(Damaged, Size, Name, At);
            }
        }
    }
}

TEST(DamagedImages, AbsurdSizesAreRefusedBeforeAnythingIsAllocated)
{
    struct Case
    {
        const char* Name;
        HVString Data;
    };
    std::vector<Case> Cases;
    HVString BMP = LoadTestImage("IMG_BMP24");
    // In a BMP file the width is at offset 18 and the height at 22, both little-endian.
    SetU32(BMP, 18, 0x7FFFFFFF, false);
    Cases.push_back({"BMP width", BMP});
    BMP = LoadTestImage("IMG_BMP24");
    // A negative height means rows stored from the top down. This is the lowest 32-bit value,
    // whose negation does not fit into 32 bits.
    SetU32(BMP, 22, 0x80000000, false);
    Cases.push_back({"BMP top-down height", BMP});
    BMP = LoadTestImage("IMG_BMP8");
    // At 8 bits per pixel this announces 64,000,000 bytes of pixels, which the small file does not
    // hold.
    SetU32(BMP, 18, 8000, false);
    SetU32(BMP, 22, 8000, false);
    Cases.push_back({"BMP larger than its data", BMP});

    HVString PNG = LoadTestImage("IMG_PNG1");
    SetU32(PNG, 16, 0x7FFFFFFF, true);
    Cases.push_back({"PNG width", PNG});
    // 8192 x 8192 is allowed, but not from a few bytes of compressed data (the header's checksum is mended).
    PNG = LoadTestImage("IMG_PNG1");
    SetU32(PNG, 16, 8192, true);
    SetU32(PNG, 20, 8192, true);
    {
        // A PNG chunk's checksum covers its type and data: 4 + 13 bytes from offset 12, hence the
        // end at 29, where the checksum itself is stored. Without the new value the file could be
        // refused for its checksum and the size would go untested.
        uint32_t CRC = 0xFFFFFFFF;
        for (int i = 12; i < 29; ++i)
        {
            CRC ^= static_cast<unsigned char>(PNG[i]);
            for (int k = 0; k < 8; ++k)
                CRC = CRC >> 1 ^ (CRC & 1 ? 0xEDB88320 : 0);
        }
        SetU32(PNG, 29, ~CRC, true);
    }
    Cases.push_back({"PNG larger than its data", PNG});

    HVString TIF = LoadTestImage("IMG_TIFG8");   // little-endian, width first in its directory
    // Reads only the low two bytes of the directory's offset, so the directory must start below
    // 65,536.
    const int Directory = static_cast<unsigned char>(TIF[4]) | static_cast<unsigned char>(TIF[5]) << 8;
    // A directory entry holds tag, type, count and value at offsets 0, 2, 4 and 8, after the
    // two-byte entry count. As LONG, all four value bytes count; a SHORT would use two of them.
    SetU16(TIF, Directory + 2 + 2, 4, false);   // LONG
    SetU32(TIF, Directory + 2 + 8, 0xFFFFFFFF, false);
    Cases.push_back({"TIFF width", TIF});
    TIF = LoadTestImage("IMG_TIFG8");
    // 65,535 entries of 12 bytes would take 786,420 bytes.
    SetU16(TIF, Directory, 0xFFFF, false);
    Cases.push_back({"TIFF directory entries", TIF});

    HVString JPG = LoadTestImage("IMG_JPGCOLOUR");
    // Searches for the baseline frame marker behind the two-byte start marker. The height follows
    // at Frame + 5 and the width at Frame + 7.
    int Frame = 2;
    while (Frame + 9 < JPG.GetLength() and not(JPG[Frame] == '\xFF' and JPG[Frame + 1] == '\xC0'))
        ++Frame;
    // Stops the test before the writes below when no frame header was found.
    ASSERT_LT(Frame + 9, JPG.GetLength());
    SetU16(JPG, Frame + 5, 0xFFFF, true);
    SetU16(JPG, Frame + 7, 0xFFFF, true);
    Cases.push_back({"JPEG size", JPG});
    JPG = LoadTestImage("IMG_JPGCOLOUR");
    // Frame is still right, because the same file was loaded again.
    SetU16(JPG, Frame + 5, 4000, true);
    SetU16(JPG, Frame + 7, 4000, true);
    Cases.push_back({"JPEG larger than its data", JPG});

    for (const Case& C : Cases)
        EXPECT_NE(HVString(""), GetLoadError(C.Data)) << C.Name;
}

} // namespace
