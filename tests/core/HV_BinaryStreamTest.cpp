/*
 * Pins the byte layout that the formatter writes and checks that the parser reads it back. The
 * stream holds bare values without type marks, so a reader must ask for the same types in the same
 * order as the writer gave them. Most tests run over string streams; two local classes stand in
 * where the size of each write matters or where a source cannot tell its size. The rest feed cut
 * or damaged data and check the error's title and what is left in the target.
 */
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Passes the length along, since the data holds zero bytes at which a plain character pointer
// would end the text.
std::string Bytes(const HVString& Text)
{
    return std::string(Text.GetChars(), static_cast<size_t>(Text.GetLength()));
}

HVString FromBytes(const std::string& Data)
{
    return HVString(Data.data(), static_cast<int>(Data.size()));
}

HVBinaryStreamParser ParserOver(const std::string& Data)
{
    return HVBinaryStreamParser(HVCreateStringStreamSource(FromBytes(Data)));
}

// A sink that records the size of every Write.
class WriteSizeSinkReference : public HVStreamSinkReference
{
public:
    // Keeps a reference to the caller's vector, which must outlive the sink.
    explicit WriteSizeSinkReference(std::vector<long>& aSizes) : Sizes(aSizes) {}
    void Write(const void*, long NumBytes) override { Sizes.push_back(NumBytes); }

private:
    std::vector<long>& Sizes;
};

// A source without a size, as a pipe would be: a stored count, then Available zero bytes, then a failure.
class UnsizedSourceReference : public HVStreamSourceReference
{
public:
    // Stores the count low byte first, as the parser expects it: 40000 is 0x9C40 and becomes 40 9C
    // 00 00.
    UnsizedSourceReference(uint32_t aCount, long aAvailable) : Available(aAvailable)
    {
        for (int i = 0; i < 4; ++i)
            Count[i] = static_cast<char>(aCount >> (8 * i));
    }
    void Read(void* Buffer, long NumBytes) override
    {
        // The first request for 4 bytes is answered with the count. The flag makes later requests
        // of that size draw on the text.
        if (not CountGiven and NumBytes == 4)
        {
            std::memcpy(Buffer, Count, 4);
            CountGiven = true;
            return;
        }
        // A request for more than is left fails as a whole and delivers nothing, so a reader that
        // asks for the full claimed count at once gets no data.
        if (NumBytes > Available)
            throw HVException("Pipe ran dry", "No more data.");
        // The text is made of the letter z, which the test compares with a string of the same
        // letter.
        std::memset(Buffer, 'z', static_cast<size_t>(NumBytes));
        Available -= NumBytes;
    }
    bool IsDataAvailable() override { return Available > 0; }

private:
    char Count[4];
    bool CountGiven = false;
    long Available;
};

} // namespace

TEST(HVBinaryStream, WritesEveryFormLittleEndianWithoutPadding)
{
    HVString Out;
    {
        HVBinaryStreamFormatter F(HVCreateStringStreamSink(Out));
        // A long takes 4 bytes here, like an int. A text is written as a 4-byte count and then its
        // characters without an ending zero, so the null string is just a count of 0.
        F << 311415863 << static_cast<short>(-2) << static_cast<unsigned short>(0xABCD) << -1L << 0x01020304UL
          << 0x05060708U << 1.0f << 1.0 << true << false << HVString("abc") << HVString();
    }
    // The length is given as a sum, one term for each value, because the literal holds zero bytes.
    // The number 311415863 is 0x128FD437 and so starts with 37. "abc" is a literal of its own,
    // since a, b and c are hex digits and would be drawn into the escape before them.
    const std::string Expected("\x37\xD4\x8F\x12"
                               "\xFE\xFF"
                               "\xCD\xAB"
                               "\xFF\xFF\xFF\xFF"
                               "\x04\x03\x02\x01"
                               "\x08\x07\x06\x05"
                               "\x00\x00\x80\x3F"
                               "\x00\x00\x00\x00\x00\x00\xF0\x3F"
                               "\x01"
                               "\x00"
                               "\x03\x00\x00\x00"
                               "abc"
                               "\x00\x00\x00\x00",
                               4 + 2 + 2 + 4 + 4 + 4 + 4 + 8 + 1 + 1 + 7 + 4);
    EXPECT_EQ(Bytes(Out), Expected);

    HVBinaryStreamParser P = ParserOver(Expected);
    // The targets start with values other than the expected ones, so a read that stores nothing is
    // noticed.
    long L = 0;
    short S = 0;
    unsigned short US = 0;
    long Minus = 0;
    unsigned long UL = 0;
    unsigned int UI = 0;
    float Fl = 0;
    double D = 0;
    bool T = false, F = true;
    HVString Abc, Empty("x");
    P >> L >> S >> US >> Minus >> UL >> UI >> Fl >> D >> T >> F >> Abc >> Empty;
    EXPECT_EQ(L, 311415863);
    EXPECT_EQ(S, -2);
    EXPECT_EQ(US, 0xABCD);
    EXPECT_EQ(Minus, -1);
    EXPECT_EQ(UL, 0x01020304UL);
    EXPECT_EQ(UI, 0x05060708U);
    EXPECT_EQ(Fl, 1.0f);
    EXPECT_EQ(D, 1.0);
    EXPECT_TRUE(T);
    EXPECT_FALSE(F);
    EXPECT_EQ(Abc, "abc");
    EXPECT_TRUE(Empty.IsNull());
    // The values used up the data to the last byte, so no read took too few.
    EXPECT_FALSE(P.GetSource()->IsDataAvailable());
}

TEST(HVBinaryStream, EachValueIsOneWriteAndATextTwo)
{
    std::vector<long> Sizes;
    HVBinaryStreamFormatter F(HVStreamSink(new WriteSizeSinkReference(Sizes)));
    F << 7 << 2.5 << true << HVString("hello");
    // The int, the double and the bool give 4, 8 and 1. The text gives 4 for its count and 5 for
    // its characters.
    EXPECT_EQ(Sizes, (std::vector<long>{4, 8, 1, 4, 5}));
}

TEST(HVBinaryStream, ExtremeValuesAndArbitraryBytesSurviveTheRoundTrip)
{
    // The explicit length keeps the bytes after the zero byte.
    const std::string Binary("a\0b\xFF\x80", 5);
    HVString Out;
    {
        HVBinaryStreamFormatter F(HVCreateStringStreamSink(Out));
        F << std::numeric_limits<int>::min() << 0xFFFFFFFFUL << static_cast<short>(-32768) << -0.0
          << std::numeric_limits<double>::infinity() << std::numeric_limits<double>::quiet_NaN()
          << std::numeric_limits<float>::denorm_min() << FromBytes(Binary);
    }
    HVBinaryStreamParser P(HVCreateStringStreamSource(Out));
    int I = 0;
    unsigned long U = 0;
    short S = 0;
    double NegativeZero = 1, Infinity = 0, NaN = 0;
    float Tiny = 0;
    HVString Text;
    P >> I >> U >> S >> NegativeZero >> Infinity >> NaN >> Tiny >> Text;
    EXPECT_EQ(I, std::numeric_limits<int>::min());
    EXPECT_EQ(U, 0xFFFFFFFFUL);
    EXPECT_EQ(S, -32768);
    // Negative zero compares equal to zero, so the sign bit is looked at as well. NaN is unequal
    // even to itself and needs isnan.
    EXPECT_TRUE(NegativeZero == 0 && std::signbit(NegativeZero));
    EXPECT_EQ(Infinity, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(NaN));
    EXPECT_EQ(Tiny, std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Bytes(Text), Binary);
}

TEST(HVBinaryStream, AnyNonZeroByteReadsAsTrue)
{
    HVBinaryStreamParser P = ParserOver(std::string("\x02\xFF\x00", 3));
    bool A = false, B = false, C = true;
    P >> A >> B >> C;
    EXPECT_TRUE(A);
    EXPECT_TRUE(B);
    EXPECT_FALSE(C);
}

TEST(HVBinaryStream, ReadingATextReusesAnUnsharedBlockAndLeavesSharersAlone)
{
    HVString Target(100);
    Target += "old";
    // Target and Sharer now share a block. Reading into Target must give it a block of its own, or
    // Sharer would change too.
    HVString Sharer = Target;
    ParserOver(std::string("\x02\x00\x00\x00xy", 6)) >> Target;
    EXPECT_EQ(Target, "xy");
    EXPECT_EQ(Sharer, "old");

    HVString Roomy(100);
    ParserOver(std::string("\x02\x00\x00\x00xy", 6)) >> Roomy;
    EXPECT_EQ(Roomy, "xy");
    // No other string uses this block, so the two characters go into it and the room for 100
    // stays.
    EXPECT_EQ(Roomy.GetCapacity(), 100);
}

TEST(HVBinaryStream, TruncatedOrDamagedInputGivesClearErrors)
{
    struct Case
    {
        const char* What;
        std::string Data;
        const char* Title;
    };
    // The first four bytes are the count, low byte first: FF FF FF 7F is 2147483647, far beyond
    // the three characters that follow, and FE FF FF FF is -2. The negative count is refused under
    // a title of its own.
    const Case Cases[] = {
        {"no bytes for a number", std::string("\x01\x02", 2), "Error reading text"},
        {"a text cut short", std::string("\x05\x00\x00\x00" "abc", 7), "Error reading text"},
        {"a huge count", std::string("\xFF\xFF\xFF\x7F" "abc", 7), "Error reading text"},
        {"a negative count", std::string("\xFE\xFF\xFF\xFF" "abc", 7), "Error reading data"},
        {"a count without its text", std::string("\x01\x00\x00\x00", 4), "Error reading text"},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.What);
        HVBinaryStreamParser P = ParserOver(C.Data);
        HVString Text("previous");
        long Number = 0;
        try
        {
            // Data of under four bytes cannot even hold a count, so it is read as a number.
            if (C.Data.size() < 4)
                P >> Number;
            else
                P >> Text;
            ADD_FAILURE() << "no exception";
        }
        catch (const HVException& E)
        {
            EXPECT_EQ(E.GetTitle(), C.Title);
            EXPECT_FALSE(E.GetMessage().IsNull());
        }
    }
}

TEST(HVBinaryStream, ACountPastTheEndOfAFileNamesTheFile)
{
    HVTemporaryFile File("binary_truncated");
    File.WriteAll(std::string("\x00\x00\x00\x40" "abc", 7));   // claims 1 GiB
    HVBinaryStreamParser P(HVCreateFileStreamSource(File.GetName()));
    HVString Text;
    ExpectHVException([&] { P >> Text; }, "Error reading file",
                      "An attempt was made to read past the end of file " + File.GetName() + ".");
    // The failed read leaves a null text, not the three characters that were there.
    EXPECT_TRUE(Text.IsNull());
}

TEST(HVBinaryStream, ASourceWithoutASizeIsReadInChunksUntilItFails)
{
    // The text arrives in full only if no chunk asks for more than remains, the last one included.
    HVBinaryStreamParser Whole{HVStreamSource(new UnsizedSourceReference(40000, 40000))};
    HVString Text;
    Whole >> Text;
    EXPECT_EQ(Text, HVString('z', 40000));

    // 2 GiB claimed, 1000 bytes delivered: the source's own error, and no half-read text.
    HVBinaryStreamParser Damaged{HVStreamSource(new UnsizedSourceReference(0x7FFFFFFF, 1000))};
    HVString Target("previous");
    ExpectHVException([&] { Damaged >> Target; }, "Pipe ran dry", "No more data.");
    // The old text is gone as well: after a failure the target is null.
    EXPECT_TRUE(Target.IsNull());
}
