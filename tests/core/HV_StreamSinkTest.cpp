#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_StreamSink.h"
#include "tests/core/FailedAssertion.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A body that tells when it is deleted.
class WatchedSinkReference : public HVStreamSinkReference
{
public:
    explicit WatchedSinkReference(bool& aDeleted) : Deleted(aDeleted) {}
    ~WatchedSinkReference() override { Deleted = true; }

private:
    bool& Deleted;
};

} // namespace

TEST(HVStreamSink, NullSinkAcceptsEverything)
{
    HVStreamSink Sink;
    Sink->Write("abc", 3);
    Sink->Flush();
    EXPECT_EQ(Sink->GetReferenceCount(), 1);
}

TEST(HVStreamSink, BodyLivesAsLongAsItsLastHandle)
{
    bool Deleted = false;
    auto* First = new HVStreamSink(new WatchedSinkReference(Deleted));
    HVStreamSink Second(*First);
    EXPECT_EQ(Second->GetReferenceCount(), 2);
    delete First;
    EXPECT_FALSE(Deleted);
    Second = Second;   // harmless
    EXPECT_FALSE(Deleted);
    Second = HVStreamSink();
    EXPECT_TRUE(Deleted);
}

TEST(HVStreamSink, StringSinkAppends)
{
    HVString Target("kept:");
    HVStreamSink Sink = HVCreateStringStreamSink(Target);
    Sink->Write("ab", 2);
    Sink->Write("c\0d", 3);
    EXPECT_EQ(Target, HVString("kept:abc\0d", 10));
}

TEST(HVStreamSink, FileSinkWritesAtOnceAndClosesWithItsLastHandle)
{
    HVTemporaryFile File("sink");
    File.WriteAll("old content that must go");
    {
        HVSeekableStreamSink Sink = HVCreateFileStreamSink(File.GetName());
        EXPECT_EQ(Sink->GetSize(), 0);   // truncated on opening
        Sink->Write("line 1\n", 7);
        EXPECT_EQ(Sink->GetSize(), 7);   // no buffer of its own
        EXPECT_EQ(Sink->GetPosition(), 7);
        EXPECT_FALSE(Sink->IsBeforeEnd());
        Sink->Seek(0, 0);
        EXPECT_TRUE(Sink->IsBeforeEnd());
        Sink->Write("L", 1);
        Sink->Seek(-1, 2);
        EXPECT_EQ(Sink->GetPosition(), 6);
        Sink->Seek(0, 2);
        EXPECT_FALSE(Sink->IsBeforeEnd());
        EXPECT_EQ(FailedAssertion([&] { Sink->Seek(0, 3); }), "false");
    }
    EXPECT_EQ(File.ReadAll(), "Line 1\n");
    // Closed with its last handle: the file can be opened again, and opening truncates it.
    HVCreateFileStreamSink(File.GetName());
    EXPECT_EQ(File.ReadAll(), "");
}

TEST(HVStreamSink, QuotedNameOpensTheUnquotedFile)
{
    HVTemporaryFile File("quoted");
    {
        HVStreamSink Sink = HVCreateFileStreamSink("\"" + File.GetName() + "\"");
        Sink->Write("x", 1);
    }
    EXPECT_EQ(File.ReadAll(), "x");
}

TEST(HVStreamSink, FileSinkFailures)
{
    HVTemporaryFile File("unshared");
    HVSeekableStreamSink Sink = HVCreateFileStreamSink(File.GetName());
    // The file is open without sharing, so a second sink cannot open it.
    ExpectHVException([&] { HVCreateFileStreamSink(File.GetName()); }, "Could not open file",
                    "The file " + File.GetName() + " could not be opened for output.");

    HVString Missing = File.GetName() + ".no-such-folder\\x.txt";
    ExpectHVException([&] { HVCreateFileStreamSink(HVFileName(Missing)); }, "Could not open file",
                    "The file " + Missing + " could not be opened for output.");
}

// A disk that fills up takes a write only in part: the sink writes the rest, and when the system takes no more, the
// write fails saying that the disk is full, whatever the system calls its refusal once it has stopped short.
TEST(HVStreamSink, FileSinkWritesEveryByteOrSaysTheDiskIsFull)
{
    const std::string Text = "The quick brown fox jumps";
    const struct
    {
        const char* Disk;
        unsigned long Room, Chunk, Error;
        const char* Failure;   // null: the whole text is written
    } Cases[] = {
        {"takes every write in parts", 1000, 3, 0, nullptr},
        {"takes part, then nothing", 10, 1000, 0, "\n\nThe disk is full."},
        {"takes part, then refuses", 10, 4, ERROR_GEN_FAILURE, "\n\nThe disk is full."},
        {"says it is full", 0, 1000, ERROR_DISK_FULL, "\n\nThe disk is full."},
        {"fails for another reason", 0, 1000, ERROR_ACCESS_DENIED, ""},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Disk);
        HVTemporaryFile File("filling");
        HVStreamSink Sink(new HVFillingDiskFile(File.GetName(), Case.Room, Case.Chunk, Case.Error));
        const auto Write = [&] { Sink->Write(Text.data(), static_cast<long>(Text.size())); };
        if (not Case.Failure)
        {
            Write();
            Sink = HVStreamSink();
            EXPECT_EQ(File.ReadAll(), Text);
            continue;
        }
        const HVWriteFailure Failure = HVWriteFailureOf(Write);
        EXPECT_EQ(Failure.Title, HVString("Error writing to file"));
        EXPECT_EQ(Failure.Message, "An error occured while writing to the file " + File.GetName() + "." + Case.Failure);
        EXPECT_EQ(Failure.DiskFull, *Case.Failure != 0);
    }
}

TEST(HVStreamSink, SeekableBaseLeavesPositionsToSubclasses)
{
    HVSeekableStreamSink Sink(new HVSeekableStreamSinkReference);
    EXPECT_EQ(FailedAssertion([&] { Sink->Seek(0, 0); }), "false");
    EXPECT_EQ(FailedAssertion([&] { Sink->GetPosition(); }), "false");
    EXPECT_EQ(FailedAssertion([&] { Sink->GetSize(); }), "false");
}
