/*
 * Tests the image cache against small BMP files that the helpers build byte by byte and write to
 * the temporary directory, and against built-in resources. Each test makes its own cache, asks it
 * for sizes or images by URI, and compares the answers with each other or with the shared error
 * image. No test relies on a cache that another one filled.
 */
#include "lib/documents/HVFO_Cache.h"

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/core/HV_Win32.h"
#include "lib/documents/HVFO_ErrorDocument.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// Appends the value low byte first, as BMP headers store numbers: 1894 in four bytes becomes 66 07
// 00 00 in hexadecimal.
void Put(std::string& Bytes, uint32_t Value, int Size)
{
    for (int i = 0; i < Size; ++i)
        Bytes += static_cast<char>(Value >> (8 * i) & 0xFF);
}

// A 24-bit BMP file of the size, all pixels one grey.
std::string BMPFile(int Width, int Height)
{
    // BMP rows are padded to a multiple of four bytes: 30 pixels take 90 bytes, rounded up to 92,
    // so a 30 by 20 image has 1840 bytes of pixels after 54 bytes of headers.
    const int RowSize = (Width * 3 + 3) / 4 * 4;
    std::string Bytes = "BM";
    Put(Bytes, 54 + RowSize * Height, 4);
    Put(Bytes, 0, 4);
    Put(Bytes, 54, 4);
    Put(Bytes, 40, 4);
    Put(Bytes, Width, 4);
    Put(Bytes, Height, 4);
    Put(Bytes, 1, 2);
    Put(Bytes, 24, 2);
    Put(Bytes, 0, 4);
    Put(Bytes, RowSize * Height, 4);
    Put(Bytes, 2835, 4);
    Put(Bytes, 2835, 4);
    Put(Bytes, 0, 8);
    Bytes += std::string(RowSize * Height, '\x80');
    return Bytes;
}

// A file in the temporary directory, deleted at the end of the test.
class TemporaryFile
{
public:
    TemporaryFile(const char* BaseName, const std::string& Content)
        : Name(HVGetTempDirectory() + "HVFO_CacheTest_" + BaseName)
    {
        // The length is passed along because the headers contain zero bytes, which would end a
        // plain C string early.
        HVWriteFileContents(HVString(Content.data(), static_cast<int>(Content.size())), Name);
    }
    // A test may have deleted the file already; the second attempt then fails and its result is
    // ignored.
    ~TemporaryFile() { Delete(); }
    void Delete() { DeleteFileA(Name.GetChars()); }
    HVAbsoluteURI GetURI() const { return HVAbsoluteURI(HVFileName(Name)); }

private:
    HVString Name;
};

// Asks for an image at its own size. Both numbers must be zero: (0, 5) is a real request and gives
// 1 by 5.
const HVPoint2DInt32 Natural(0, 0);
} // namespace

TEST(HVFO_Cache, IdentifiesOnceAndDecodesFromTheKeptBytes)
{
    TemporaryFile File("once.bmp", BMPFile(30, 20));
    HVFO_Cache Cache;
    HVPoint2DInt32 Size;
    // Starts as the opposite of the expected answer, so the check below proves that the call set
    // it.
    bool Error = true;
    Cache.GetImageInfo(File.GetURI(), Size, Error);
    EXPECT_EQ(Size, HVPoint2DInt32(30, 20));
    EXPECT_FALSE(Error);

    // The file is not read again: the cache answers from what it kept.
    File.Delete();
    Cache.GetImageInfo(File.GetURI(), Size, Error);
    EXPECT_EQ(Size, HVPoint2DInt32(30, 20));
    const HVIMG_Image Image = Cache.GetImage(File.GetURI(), Natural);
    EXPECT_EQ(Image.GetSize(), HVPoint2DInt32(30, 20));
    EXPECT_TRUE(Image == Cache.GetImage(File.GetURI(), Natural));
}

TEST(HVFO_Cache, EachSizeIsResizedOnce)
{
    TemporaryFile File("sizes.bmp", BMPFile(30, 20));
    HVFO_Cache Cache;
    const HVIMG_Image Large = Cache.GetImage(File.GetURI(), HVPoint2DInt32(100, 50));
    EXPECT_EQ(Large.GetSize(), HVPoint2DInt32(100, 50));
    EXPECT_EQ(Large.GetBitsPerPixel(), 24);
    EXPECT_TRUE(Large == Cache.GetImage(File.GetURI(), HVPoint2DInt32(100, 50)));
    EXPECT_FALSE(Large == Cache.GetImage(File.GetURI(), Natural));
    EXPECT_EQ(Cache.GetImage(File.GetURI(), Natural).GetSize(), HVPoint2DInt32(30, 20));
    // Less than a pixel is still one pixel.
    EXPECT_EQ(Cache.GetImage(File.GetURI(), HVPoint2DInt32(0, 5)).GetSize(), HVPoint2DInt32(1, 5));
}

TEST(HVFO_Cache, UnusableFilesBecomeTheErrorImage)
{
    // Keeps the headers whole but only 26 of the 1840 bytes of pixels.
    const std::string Truncated = BMPFile(30, 20).substr(0, 80);
    TemporaryFile Text("text.bmp", "this is no image at all, only words");
    TemporaryFile Short("short.bmp", Truncated);
    const HVAbsoluteURI Missing(HVFileName(HVGetTempDirectory() + "HVFO_CacheTest_missing.png"));
    const HVIMG_Image ErrorImage = HVFO_GetErrorImage();
    for (const HVAbsoluteURI& URI : {Missing, Text.GetURI(), Short.GetURI(), HVAbsoluteURI("intres:NoSuchImage", 0)})
    {
        HVFO_Cache Cache;
        EXPECT_TRUE(Cache.GetImage(URI, HVPoint2DInt32(100, 50)) == ErrorImage) << URI.GetText().GetChars();
        // The error image comes back the same for either request, not resized to 100 by 50.
        EXPECT_TRUE(Cache.GetImage(URI, Natural) == ErrorImage) << URI.GetText().GetChars();
        HVPoint2DInt32 Size;
        bool Error = false;
        Cache.GetImageInfo(URI, Size, Error);
        EXPECT_TRUE(Error) << URI.GetText().GetChars();
        EXPECT_EQ(Size, ErrorImage.GetSize()) << URI.GetText().GetChars();
    }
}

TEST(HVFO_Cache, ResourcesAreImagesToo)
{
    HVFO_Cache Cache;
    HVPoint2DInt32 Size;
    bool Error = true;
    Cache.GetImageInfo(HVAbsoluteURI("intres:HVRPT_NoteIcon_Tip", 0), Size, Error);
    EXPECT_FALSE(Error);
    EXPECT_EQ(Cache.GetImage(HVAbsoluteURI("intres:HVRPT_NoteIcon_Tip", 0), Natural).GetSize(), Size);
}
