/*
 * Checks sources that deliver bytes from mapped files, plain files, strings and program resources,
 * reached through handles that share a body. The tests typically open a source, move its position
 * by reading, seeking or skipping, and compare the bytes and the position that result. Bad input
 * must arrive as an HVException, misuse as a failed assertion whose text is compared. Temporary
 * files are filled before a source opens them, because an open source keeps writers out.
 */
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"
#include "tests/core/FailedAssertion.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// NumBytes sizes the string before Read fills it, so it must not be negative; the tests of
// negative counts call Read with a buffer of their own.
std::string ReadText(const HVSeekableStreamSource& Source, long NumBytes)
{
    std::string Text(static_cast<size_t>(NumBytes), '\0');
    Source->Read(&Text[0], NumBytes);
    return Text;
}

// The message of an exception ends with the context line that opening a file for reading adds.
void ExpectOpeningFailure(const HVString& Name, int Options)
{
    try
    {
        HVCreateFileStreamSource(Name, Options);
        ADD_FAILURE() << "opened " << Name.GetChars();
    }
    catch (const HVException& E)
    {
        const HVString Context = "\n\nThis error occurred while attempting to open file " + Name + " for reading.";
        // The length must be strictly greater: the message has to say something of its own before
        // the context, and GetRight is then asked only for characters that exist.
        EXPECT_TRUE(E.GetMessage().GetLength() > Context.GetLength() and
                    E.GetMessage().GetRight(Context.GetLength()) == Context)
            << E.GetMessage().GetChars();
    }
}

// A source without positions, counting what it delivers.
class CountingSourceReference : public HVStreamSourceReference
{
public:
    // Sums the counts as they are asked for, so a negative count passed on by Skip would show as a
    // lower total.
    long Delivered = 0;
    long LargestRead = 0;

    // The buffer stays unwritten, since only the counts matter to the test.
    void Read(void* /*Buffer*/, long NumBytes) override
    {
        Delivered += NumBytes;
        LargestRead = std::max(LargestRead, NumBytes);
    }
    // The base class's Skip asserts that data is available, so this source has to say so for its
    // Read to be reached.
    bool IsDataAvailable() override { return true; }
};

} // namespace

TEST(HVStreamSource, MappedFileReadsSeeksAndShowsItsBytes)
{
    HVTemporaryFile File("mapped");
    File.WriteAll("0123456789");
    HVSeekableStreamSource Source = HVCreateFileStreamSource(File.GetName());
    EXPECT_EQ(Source->GetSize(), 10);
    EXPECT_EQ(std::string(Source->GetDataPointer(), 10), "0123456789");
    EXPECT_EQ(ReadText(Source, 3), "012");
    // Position 3 after the read plus 4 gives 7, which leaves exactly the last three bytes.
    Source->Skip(4);
    EXPECT_EQ(Source->GetPosition(), 7);
    EXPECT_EQ(ReadText(Source, 3), "789");
    EXPECT_FALSE(Source->IsDataAvailable());
    // The second argument is the origin: 0 is the start, 1 the current position, 2 the end. Here
    // 10 - 2 gives 8.
    Source->Seek(-2, 1);
    EXPECT_EQ(ReadText(Source, 1), "8");
    Source->Seek(0, 2);   // the end itself is a position
    EXPECT_EQ(FailedAssertion([&] { Source->Seek(1, 2); }), "(NewPos >= 0) and (NewPos <= FileLength)");
    EXPECT_EQ(FailedAssertion([&] { Source->Seek(-1, 0); }), "(NewPos >= 0) and (NewPos <= FileLength)");
    EXPECT_EQ(Source->GetPosition(), 10);   // a refused seek leaves the position

    Source->Seek(8, 0);
    char Buffer[4];
    const HVString PastEnd = "An attempt was made to read past the end of file " + File.GetName() + ".";
    // Two bytes remain from position 8, so three are too many. A negative count gets the same
    // message, and neither attempt may move the position.
    ExpectHVException([&] { Source->Read(Buffer, 3); }, "Error reading file", PastEnd);
    ExpectHVException([&] { Source->Read(Buffer, -1); }, "Error reading file", PastEnd);
    EXPECT_EQ(Source->GetPosition(), 8);
}

TEST(HVStreamSource, EmptyAndMissingFilesFailWithTheirContext)
{
    // The system would say only that the mapping failed on an "invalid" file: the failure says the file is empty.
    HVTemporaryFile Empty("empty");
    Empty.WriteAll("");
    ExpectOpeningFailure(Empty.GetName(), 0);
    // The call above has shown that opening throws; this one checks the exception's own type and
    // that the explanation comes before the context. An exception of another type would not be
    // caught here.
    try
    {
        HVCreateFileStreamSource(Empty.GetName());
    }
    catch (const HVEmptyFileException& E)
    {
        EXPECT_EQ(E.GetTitle(), "File is empty");
        EXPECT_TRUE(E.GetMessage().StartsWith("The file " + Empty.GetName() + " is empty.\n\n"))
            << E.GetMessage().GetChars();
    }

    // One byte is the least that can be mapped, the nearest neighbour of the refused empty file.
    HVTemporaryFile One("one");
    One.WriteAll("x");
    HVSeekableStreamSource Source = HVCreateFileStreamSource(One.GetName());
    EXPECT_EQ(ReadText(Source, 1), "x");
    EXPECT_FALSE(Source->IsDataAvailable());

    HVTemporaryFile Missing("missing");
    // Nothing was written under this name, so opening must fail both with and without mapping.
    ExpectOpeningFailure(Missing.GetName(), 0);
    ExpectOpeningFailure(Missing.GetName(), HVFileSourceNotMapped);
}

TEST(HVStreamSource, FileIsSharedWithReadersButNotWriters)
{
    HVTemporaryFile File("shared");
    File.WriteAll("abc");
    HVSeekableStreamSource First = HVCreateFileStreamSource(File.GetName());
    HVSeekableStreamSource Second = HVCreateFileStreamSource(File.GetName(), HVFileSourceNotMapped);
    // Opening a sink truncates its file, so the text read afterwards also shows that the refused
    // sink left the content alone.
    EXPECT_THROW(HVCreateFileStreamSink(File.GetName()), HVException);
    EXPECT_EQ(ReadText(Second, 3), "abc");
}

TEST(HVStreamSource, PlainFileSource)
{
    HVTemporaryFile File("plain");
    File.WriteAll("hello world");
    HVSeekableStreamSource Source =
        HVCreateFileStreamSource(HVFileName(File.GetName()), HVFileSourceNotMapped | HVFileSourceRandomAccess);
    EXPECT_EQ(Source->GetDataPointer(), nullptr);
    EXPECT_EQ(Source->GetSize(), 11);
    Source->Seek(6, 0);
    EXPECT_EQ(ReadText(Source, 5), "world");
    EXPECT_FALSE(Source->IsDataAvailable());
    // 11 - 5 puts the position at 6 with five bytes left, so reading eight comes up short and must
    // fail rather than deliver a part.
    Source->Seek(-5, 2);
    char Buffer[8];
    const HVString Failure = "An error occured while reading from the file " + File.GetName() + ".";
    ExpectHVException([&] { Source->Read(Buffer, 8); }, "Error reading from file", Failure);
    ExpectHVException([&] { Source->Read(Buffer, -3); }, "Error reading from file", Failure);
}

TEST(HVStreamSource, AFileOf2GBOrMoreIsRefusedNotMeasuredShort)
{
    HVTemporaryFile File("huge");
    File.WriteAll("x");
    {
        // Sparse: the size costs no disk.
        const HANDLE Handle =
            CreateFileA(File.GetName().GetChars(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(Handle, INVALID_HANDLE_VALUE);
        LARGE_INTEGER Size;
        // 3 GB is 3221225472, above the 2147483647 that a 32-bit signed long can hold; cut to 32
        // bits it would turn negative. The LL suffix keeps the shift itself from overflowing an
        // int.
        Size.QuadPart = 3LL << 30;
        const bool Extended = SetFilePointerEx(Handle, Size, nullptr, FILE_BEGIN) and SetEndOfFile(Handle);
        // The handle shares the file with nobody, so it must be closed before a source can open
        // the file. Closing comes before the assertion because a failed ASSERT_TRUE leaves the
        // test at once.
        CloseHandle(Handle);
        ASSERT_TRUE(Extended);
    }
    // With mapping the file is refused on opening; without it the file opens, and asking for its
    // size is what fails.
    ExpectOpeningFailure(File.GetName(), 0);
    HVSeekableStreamSource Source = HVCreateFileStreamSource(File.GetName(), HVFileSourceNotMapped);
    ExpectHVException([&] { Source->GetSize(); }, "File too large",
                      "The file " + File.GetName() + " is too large to be read or written.");
}

TEST(HVStreamSource, StringSource)
{
    HVString Text("abc");
    HVSeekableStreamSource Source = HVCreateStringStreamSource(Text);
    Text = "changed";   // the source holds its own copy
    Source->Seek(-1, 2);
    EXPECT_EQ(ReadText(Source, 1), "c");
    EXPECT_FALSE(Source->IsDataAvailable());
    Source->Seek(0, 0);
    Source->Skip(2);
    EXPECT_EQ(Source->GetPosition(), 2);
    EXPECT_EQ(std::string(Source->GetDataPointer()), "abc");

    char Buffer[4];
    // One character is left from position 2, so reading two must fail.
    ExpectHVException([&] { Source->Read(Buffer, 2); }, "Error reading text",
                      "An attempt was made to read past the end of the text.");
    ExpectHVException([&] { Source->Read(Buffer, -1); }, "Error reading text",
                      "An attempt was made to read past the end of the text.");
    // The end, 3, is the last valid position, so 4 is refused. Skip(-3) would lead from 2 to -1.
    // The position is checked last to show that no refused call moved it.
    EXPECT_EQ(FailedAssertion([&] { Source->Seek(4, 0); }), "0 <= Position and Position <= SourceString.GetLength()");
    EXPECT_EQ(FailedAssertion([&] { Source->Skip(-3); }), "0 <= Position and Position <= SourceString.GetLength()");
    EXPECT_EQ(FailedAssertion([&] { Source->Seek(0, 5); }), "false");
    EXPECT_EQ(Source->GetPosition(), 2);
}

TEST(HVStreamSource, HandlesShareTheBody)
{
    // A handle made without arguments still has a body to call: it has no data to point at and
    // asserts when asked for its size.
    HVSeekableStreamSource Placeholder;
    EXPECT_EQ(Placeholder->GetDataPointer(), nullptr);
    EXPECT_EQ(FailedAssertion([&] { Placeholder->GetSize(); }), "false");
    HVSeekableStreamSource Source = HVCreateStringStreamSource("xyz");
    Placeholder = Source;
    // Assigning a handle to itself must not release the body it shares with Source.
    Placeholder = Placeholder;
    Source->Skip(1);
    EXPECT_EQ(Placeholder->GetPosition(), 1);
}

TEST(HVStreamSource, BaseSkipReadsThroughABoundedBuffer)
{
    // The raw pointer is kept to read the counters; it may be used only while Source holds the
    // body.
    auto* Counting = new CountingSourceReference;
    HVStreamSource Source(Counting);
    // With at most 1024 bytes a read, 5000 bytes take at least five reads, so the total also shows
    // that the last, shorter one is counted right.
    Source->Skip(5000);
    EXPECT_EQ(Counting->Delivered, 5000);
    EXPECT_LE(Counting->LargestRead, 1024);
    Source->Skip(-7);   // a negative count from damaged input skips nothing
    EXPECT_EQ(Counting->Delivered, 5000);

    HVStreamSource Empty(new HVStreamSourceReference);
    EXPECT_EQ(FailedAssertion([&] { Empty->Skip(1); }), "IsDataAvailable ()");
}

TEST(HVStreamSource, WholeContentsInChunks)
{
    HVTemporaryFile File("contents");
    std::string Bytes;
    // The pattern repeats every 251 bytes, an odd number, so it shifts against chunks of a power
    // of two and a repeated or swapped chunk would show. It contains zero bytes, hence the
    // comparison by explicit length.
    for (int i = 0; i < 70000; ++i)
        Bytes += static_cast<char>(i % 251);
    File.WriteAll(Bytes);
    HVString Contents = HVReadStreamContents(HVCreateFileStreamSource(File.GetName()));
    EXPECT_EQ(Contents.GetLength(), 70000);
    EXPECT_TRUE(Contents == HVString(Bytes.data(), static_cast<int>(Bytes.size())));
    EXPECT_EQ(HVReadStreamContents(HVCreateStringStreamSource("")), "");
}

class HVResourceText : public ::testing::Test
{
protected:
    // A null name yields the handle of the running executable, so resources are looked up in the
    // test program itself. This runs before each test of the fixture.
    void SetUp() override { HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr)); }
};

TEST_F(HVResourceText, CutsAtTheLastEndMarker)
{
    EXPECT_EQ(HVLoadResourceText("HV_IO_TWO_MARKERS", "END OF RESOURCE"), "head END OF RESOURCE middle ");
    EXPECT_EQ(HVLoadResourceText("HV_IO_TWO_MARKERS", ""), "head END OF RESOURCE middle END OF RESOURCE tail");
    // A marker that is given but does not occur fails an assertion instead of returning the text
    // uncut.
    EXPECT_EQ(FailedAssertion([] { HVLoadResourceText("HV_IO_NO_MARKER", "END OF RESOURCE"); }),
              "i != HV_NoMatch");

    HVSeekableStreamSource Source = HVCreateResourceStreamSource("hv_io_two_markers", "END OF RESOURCE");
    EXPECT_EQ(ReadText(Source, 4), "head");
}

TEST_F(HVResourceText, TypesAreLookedUpInOrder)
{
    // The first name yields its RCDATA text; the second is found under the string type, so the
    // lookup goes on when the first type has no match.
    EXPECT_EQ(HVLoadResourceText("HV_IO_BOTH_TYPES", ""), "from rcdata");
    EXPECT_EQ(HVLoadResourceText("HV_IO_STRING_ONLY", ""), "from string type");
    EXPECT_TRUE(HVIsResourceAvailable("HV_IO_STRING_ONLY"));
    EXPECT_TRUE(HVIsResourceAvailable("core_tests_marker"));   // names match without regard to case
    EXPECT_FALSE(HVIsResourceAvailable("HV_IO_NOWHERE"));
    ExpectHVException([] { HVLoadResourceText("HV_IO_NOWHERE", ""); }, "Function FindResource failed.",
                      "Error loading resource 'HV_IO_NOWHERE'.");
}
