/*
 * Running language code sends values into a buffer of raw bytes, and the tests pin the byte
 * layout, the buffer's lifetime and the behaviour without one. Constructing a TAMResultsBuffer
 * installs it, so the send nodes find it without being handed it, and leaving its scope removes
 * it. Values appended by successive runs are read back in the same order through a parser.
 */
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_ResultsBuffer.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <string>

using TAMResultsBufferTest = RuntimeTest;

TEST_F(TAMResultsBufferTest, SentValuesFollowEachOtherUntaggedAndLittleEndian)
{
    TAMResultsBuffer Buffer;
    Str("ab");
    Make<__SendStringEXENode>();
    Int(7);
    Make<__SendIntegerEXENode>();
    Make<SequenceEXENode>(2);
    Run();
    // A string is a 4-byte length and its characters, an integer 4 bytes: 4 + 2 + 4 = 10. The
    // explicit length is needed because the bytes contain zeros.
    EXPECT_EQ(std::string(Buffer.GetBytes().GetChars(), Buffer.GetBytes().GetLength()),
              std::string("\x02\x00\x00\x00"
                          "ab"
                          "\x07\x00\x00\x00",
                          10));

    Flt(1.5f);
    Make<__SendFloatEXENode>();
    Int(-2);
    Make<__SendIntegerEXENode>();
    Make<SequenceEXENode>(2);
    Run();
    // The second run appends 4 + 4 bytes to the first run's 10. 1.5f is 0x3FC00000 and -2 is
    // 0xFFFFFFFE, each stored low byte first.
    EXPECT_EQ(Buffer.GetBytes().GetLength(), 18);
    EXPECT_EQ(Buffer.GetBytes().GetRight(8), HVString("\x00\x00\xc0\x3f\xfe\xff\xff\xff", 8));

    // The host reads them back in the order sent.
    HVBinaryStreamParser Results = Buffer.GetResults();
    HVString Text;
    long First = 0;
    float Second = 0.0f;
    long Third = 0;
    Results >> Text >> First >> Second >> Third;
    EXPECT_EQ(Text, "ab");
    EXPECT_EQ(First, 7);
    EXPECT_EQ(Second, 1.5f);
    EXPECT_EQ(Third, -2);
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMResultsBufferTest, OneBufferAtATimeRemovedOnEveryWayOut)
{
    const ExpectedAssertions AssertionsUnderTest;
    try
    {
        TAMResultsBuffer Buffer;
        EXPECT_TRUE(TAMResultsBuffer::IsInstalled());
        EXPECT_THROW(TAMResultsBuffer Second, HVException);
        // Leaves the scope by an exception, so Buffer is destroyed during unwinding and must be
        // uninstalled before the handler ends.
        throw HVException("Probe", "the fragment failed");
    }
    catch (const HVException&)
    {
    }
    EXPECT_FALSE(TAMResultsBuffer::IsInstalled());
    TAMResultsBuffer Next;
    EXPECT_EQ(Next.GetBytes().GetLength(), 0);
}

TEST_F(TAMResultsBufferTest, OutsideAFragmentTheValueIsDroppedWithANote)
{
    HVTemporaryFile Log("results");
    HVOpenDebugLogFile(Log.GetName());
    Str("lost");
    Make<__SendStringEXENode>();
    Flt(1.0f);
    Make<__SendFloatEXENode>();
    Int(1);
    Make<__SendIntegerEXENode>();
    Make<SequenceEXENode>(3);
    Run();
    HVCloseDebugLogFile();
    // The send nodes still take their arguments off the value stack when there is no buffer to
    // receive them.
    EXPECT_EQ(SP, Base);
    EXPECT_NE(Log.ReadAll().find("__SendString outside an internal code fragment"), std::string::npos);
    EXPECT_NE(Log.ReadAll().find("__SendInteger outside an internal code fragment"), std::string::npos);
}

TEST_F(TAMResultsBufferTest, DumpTexts)
{
    EXPECT_EQ(DumpOfNode<__SendStringEXENode>(1), "__SendString");
    EXPECT_EQ(DumpOfNode<__SendFloatEXENode>(1), "__SendFloat");
    EXPECT_EQ(DumpOfNode<__SendIntegerEXENode>(1), "__SendInteger");
}
