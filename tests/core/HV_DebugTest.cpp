#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/FailedAssertions.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Heading = "\nDebugging log\n\n\n";
const std::string Trailer = "\n\nEnd of debugging log\n\n";

// Each test leaves the program-wide log closed and the assertion mode as the test programs run it.
class HVDebugLogTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        HVCloseDebugLogFile();
        HVSetBadAssertMode(3);
        HVSetBadAssertLogging(true);
    }

    HVTemporaryFile LogFile{"debuglog"};
};

} // namespace

TEST_F(HVDebugLogTest, OpenedTwiceHeadsOnceClosedTwiceEndsOnce)
{
    HVDebugLog << "before opening" << NewLine;
    HVOpenDebugLogFile(LogFile.GetName());
    HVOpenDebugLogFile(LogFile.GetName());
    HVDebugLog << "one " << HVString("two ") << 3 << NewLine;
    HVDebugLog.Flush();
    HVCloseDebugLogFile();
    HVCloseDebugLogFile();
    HVDebugLog << "after closing" << NewLine;
    EXPECT_EQ(LogFile.ReadAll(), Heading + "one two 3\n" + Trailer);
}

TEST_F(HVDebugLogTest, OpeningTruncatesAnOldLog)
{
    LogFile.WriteAll("an old run's log");
    HVOpenDebugLogFile(LogFile.GetName());
    HVCloseDebugLogFile();
    EXPECT_EQ(LogFile.ReadAll(), Heading + Trailer);
}

TEST_F(HVDebugLogTest, ALogThatCannotBeCreatedStaysClosedQuietly)
{
    HVString Unreachable = LogFile.GetName() + ".missing-folder\\run.log";
    HVOpenDebugLogFile(Unreachable);
    HVDebugLog << "dropped" << NewLine;
    HVDebugLog.Flush();
    HVCloseDebugLogFile();
    // The stored name was replaced all the same; a later open without a name uses it and fails the same way.
    HVOpenDebugLogFile(HVString());
    HVDebugLog << "dropped too";
    HVCloseDebugLogFile();
    HVOpenDebugLogFile(LogFile.GetName());
    HVCloseDebugLogFile();
    EXPECT_EQ(LogFile.ReadAll(), Heading + Trailer);
}

TEST_F(HVDebugLogTest, FailedAssertionWritesItsBlockBeforeTheModeActs)
{
    HVOpenDebugLogFile(LogFile.GetName());
    {
        ExpectedAssertions Expected;
        EXPECT_THROW(HVHandleBadAssert("Count > 0", "HV_Example", 42), HVFailedAssertion);
    }
    HVSetBadAssertMode(0);
    HVCauseAssertionFailure();   // mode 0: logged, and execution goes on
    HVSetBadAssertLogging(false);
    HVHandleBadAssert("not logged", "HV_Example", 1);
    HVCloseDebugLogFile();
    const std::string Block42 = "\n\n\nIn function LogBadAssert\n"
                                "    Assertion failed\n"
                                "    Condition = 'Count > 0'\n"
                                "    FileName = 'HV_Example'\n"
                                "    Line = '42'\n"
                                "\n";
    const std::string File = LogFile.ReadAll();
    ASSERT_EQ(File.substr(0, Heading.size() + Block42.size()), Heading + Block42);
    EXPECT_NE(File.find("    Condition = 'X == 1'\n    FileName = 'HV_Debug'\n"), std::string::npos);
    EXPECT_EQ(File.find("not logged"), std::string::npos);
}

// Tests of damaged input catch HVException: in mode 3 a failed assertion is one of its own kind, and it fails the
// running test even when the code under test catches it.
TEST(HVFailedAssertion, IsDistinguishableAndSeenEvenWhenCaught)
{
    ExpectedAssertions Expected;
    try
    {
        HVHandleBadAssert("Count > 0", "HV_Example", 42);
        ADD_FAILURE() << "no exception";
    }
    catch (const HVFailedAssertion& E)
    {
        EXPECT_EQ(E.GetTitle(), "Assertion failed: Count > 0, file HV_Example, line 42");
        EXPECT_EQ(E.GetMessage(), E.GetTitle());
    }

    static int NumObserved;
    NumObserved = 0;
    const HVFailedAssertionObserver Previous =
        HVSetFailedAssertionObserver([](const char*, const char*, int) { ++NumObserved; });
    try
    {
        HVCauseAssertionFailure();
    }
    catch (const HVException&)
    {
        // swallowed, as code that turns every error of its input into a message would
    }
    HVSetBadAssertMode(0);
    HVCauseAssertionFailure();   // mode 0 chose to go on: nothing to observe
    HVSetBadAssertMode(3);
    HVSetFailedAssertionObserver(Previous);
    EXPECT_EQ(NumObserved, 1);
}

TEST(HVFailedAssertion, FailsTheRunningTestUnlessExpected)
{
    EXPECT_NONFATAL_FAILURE(
        {
            try
            {
                HVCauseAssertionFailure();
            }
            catch (const HVException&)
            {
            }
        },
        "Assertion failed: X == 1, file HV_Debug");
    ExpectedAssertions Expected;
    EXPECT_THROW(HVCauseAssertionFailure(), HVFailedAssertion);
}

TEST_F(HVDebugLogTest, FatalReportBlock)
{
    HVOpenDebugLogFile(LogFile.GetName());
    LogReportAndTerminate("Out of memory");
    HVCloseDebugLogFile();
    EXPECT_EQ(LogFile.ReadAll(), Heading +
                                     "\n\n\nHVReportAndTerminate\n"
                                     "    Fatal Error Occurred - Application Terminating\n"
                                     "    ErrorMessage = 'Out of memory'\n"
                                     "\n" +
                                     Trailer);
}

TEST(HVDebugLog, MainTestFunctionFrame)
{
    HVString Out;
    HVTextStreamFormatter F(HVCreateStringStreamSink(Out));
    HVMainTestFunction(F);
    EXPECT_EQ(Out, "\n\n\nEntering HVMainTestFunction\n\n\n\n\nLeaving HVMainTestFunction\n\n");
}
