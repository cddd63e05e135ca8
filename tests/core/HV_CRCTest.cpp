/*
 * Checks the hasher against the crc32 function of zlib, which serves as an independent reference.
 * Typed values count as the bytes they add to one running stream, so each typed feed is compared
 * with zlib's result over a byte list written out by hand.
 */
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_String.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
uint32_t ZlibCRC(const std::vector<unsigned char>& Bytes)
{
    // The inner call with Z_NULL returns the starting value, from which the outer one runs over
    // the data.
    return crc32(crc32(0L, Z_NULL, 0), Bytes.data(), static_cast<uInt>(Bytes.size()));
}
}

TEST(HVCRC, CheckValueAndEmpty)
{
    EXPECT_EQ(HVCRCHasher().GetCRC(), 0u);
    HVCRCHasher H;
    H.Add(HVString("123456789"));
    // The well-known check value of CRC-32 for the nine digits.
    EXPECT_EQ(H.GetCRC(), 0xCBF43926u);
}

TEST(HVCRC, AgreesWithZlibOnRandomData)
{
    // The fixed seed repeats the same data in every run, so a failure can be reproduced.
    std::mt19937 Random(20261214);
    for (int Length : {1, 2, 3, 7, 8, 9, 15, 16, 17, 255, 256, 4097})
    {
        std::vector<unsigned char> Data(Length);
        for (auto& b : Data)
            b = static_cast<unsigned char>(Random());
        // Fed whole and fed in uneven pieces, with a look at the CRC between pieces.
        HVCRCHasher Whole, Pieces;
        Whole.AddBytes(Data.data(), Length);
        for (int At = 0; At < Length;)
        {
            // Pieces are 1 to 17 bytes long, cut to what is left: at 250 of 255 a piece has at
            // most 5.
            const int Piece = std::min(Length - At, 1 + static_cast<int>(Random() % 17));
            Pieces.AddBytes(Data.data() + At, Piece);
            // The result is dropped. The call is there to show that reading the CRC does not
            // disturb the running state.
            Pieces.GetCRC();
            At += Piece;
        }
        EXPECT_EQ(Whole.GetCRC(), ZlibCRC(Data)) << Length;
        EXPECT_EQ(Pieces.GetCRC(), ZlibCRC(Data)) << Length;
    }
}

TEST(HVCRC, StringsHaveNoSeparators)
{
    HVCRCHasher Split, Joined;
    Split.Add(HVString("ab"));
    Split.Add(HVString());
    Split.Add(HVString("c"));
    Joined.Add(HVString("abc"));
    EXPECT_EQ(Split.GetCRC(), Joined.GetCRC());
    // Characters after an embedded NUL count.
    HVCRCHasher WithNul;
    WithNul.Add(HVString("a\0b", 3));
    EXPECT_EQ(WithNul.GetCRC(), ZlibCRC({'a', 0, 'b'}));
}

TEST(HVCRC, NumbersFeedTheirLittleEndianBytes)
{
    // Each feed is a function of its own because the type of the literal chooses the overload of
    // Add, and a shared table of values would lose that type.
    struct Case
    {
        const char* What;
        void (*Feed)(HVCRCHasher&);
        std::vector<unsigned char> Bytes;
    } Cases[] = {
        {"true", [](HVCRCHasher& H) { H.Add(true); }, {1}},
        {"false", [](HVCRCHasher& H) { H.Add(false); }, {0}},
        {"int 1", [](HVCRCHasher& H) { H.Add(1); }, {1, 0, 0, 0}},
        {"int -2", [](HVCRCHasher& H) { H.Add(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"unsigned 0xE466E302", [](HVCRCHasher& H) { H.Add(0xE466E302u); }, {0x02, 0xE3, 0x66, 0xE4}},
        {"long", [](HVCRCHasher& H) { H.Add(0x12345678L); }, {0x78, 0x56, 0x34, 0x12}},
        {"unsigned long", [](HVCRCHasher& H) { H.Add(0x89ABCDEFUL); }, {0xEF, 0xCD, 0xAB, 0x89}},
        {"short", [](HVCRCHasher& H) { H.Add(static_cast<short>(-2)); }, {0xFE, 0xFF}},
        {"unsigned short", [](HVCRCHasher& H) { H.Add(static_cast<unsigned short>(0x1234)); }, {0x34, 0x12}},
        {"float 1", [](HVCRCHasher& H) { H.Add(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"double 1", [](HVCRCHasher& H) { H.Add(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        // Characters widen to 4 bytes, signed chars with their sign.
        {"char -1", [](HVCRCHasher& H) { H.Add(static_cast<signed char>(-1)); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"unsigned char 255", [](HVCRCHasher& H) { H.Add(static_cast<unsigned char>(255)); }, {0xFF, 0, 0, 0}},
    };
    for (auto& c : Cases)
    {
        HVCRCHasher H;
        c.Feed(H);
        EXPECT_EQ(H.GetCRC(), ZlibCRC(c.Bytes)) << c.What;
    }
}

TEST(HVCRC, FeedsFollowEachOther)
{
    HVCRCHasher H;
    H.Add(24);
    H.Add(true);
    H.Add(HVString("x"));
    H.Add(2.5);
    // Here 24 gives four bytes, true and x one each, and 2.5, which is 0x4004000000000000, gives
    // eight with the low byte first. There is no padding between them.
    EXPECT_EQ(H.GetCRC(), ZlibCRC({24, 0, 0, 0, 1, 'x', 0, 0, 0, 0, 0, 0, 0x04, 0x40}));
}

TEST(HVCRC, RejectsANegativeByteCount)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVCRCHasher H;
    const char Byte = 0;
    EXPECT_THROW(H.AddBytes(&Byte, -1), HVException);
    EXPECT_THROW(H.AddBytes(nullptr, 1), HVException);
    // A null pointer is accepted when the count is 0. The CRC of 0 afterwards shows that the
    // refused calls added nothing either.
    H.AddBytes(nullptr, 0);
    EXPECT_EQ(H.GetCRC(), 0u);
}
