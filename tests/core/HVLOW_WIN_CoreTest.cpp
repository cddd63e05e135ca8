/*
 * Checks the parts the API wrappers share: the stored program handles, the report of a failed call
 * and the coordinate checks. A report throws an exception and writes the same title and message to
 * the debug log, so the tests compare both. The last error code is set just before each report,
 * because it helps decide which message is used. The coordinate tests feed values on both sides of
 * the 16-bit limits.
 */
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HVLOW_WIN_Debug.h"
#include "tests/core/HVLOW_WIN_TestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

TEST(HVLOW_WIN_Core, ProgramHandlesAreKept)
{
    HINSTANCE Instance = ::GetModuleHandleA(nullptr);
    HVLOW_WIN_SetProgramInstanceHandle(Instance);
    EXPECT_EQ(HVLOW_WIN_GetProgramInstanceHandle(), Instance);

    // The handle is only stored and read back, so a made-up number will do.
    HWND Window = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));
    HVLOW_WIN_SetProgramMainWindowHandle(Window);
    EXPECT_EQ(HVLOW_WIN_GetProgramMainWindowHandle(), Window);
    // The stored handle is shared by the whole program; clearing it keeps the made-up window from
    // reaching later tests.
    HVLOW_WIN_SetProgramMainWindowHandle(nullptr);
}

TEST(HVLOW_WIN_Core, ReportWithoutErrorCodeNamesTheFunction)
{
    HVLOW_DebugLogCapture Log;
    ::SetLastError(0);
    std::optional<HVException> E = CaughtException([] { HVLOW_WIN_ReportAPIFunctionFailure("GetDC", nullptr, 0); });
    ASSERT_TRUE(E);
    // The newline at the end belongs to the message, in the exception as well as in the log.
    const std::string Message = "A call to the Microsoft Windows function \"GetDC\" failed.\n";
    EXPECT_EQ(E->GetTitle(), "Function GetDC failed.");
    EXPECT_EQ(E->GetMessage(), Message.c_str());
    EXPECT_EQ(E->GetFileName(), "HVLOW_WIN_Core");
    // Only required to be positive, so that edits to the reporting source do not break the test.
    EXPECT_GT(E->GetFileLineNumber(), 0);
    EXPECT_EQ(Log.Finish(), HVLOW_FailureLogBlock("Function GetDC failed.", Message));
}

TEST(HVLOW_WIN_Core, ReportUsesTheGivenMessage)
{
    HVLOW_DebugLogCapture Log;
    ::SetLastError(ERROR_ACCESS_DENIED);   // a given message wins over the error code
    std::optional<HVException> E =
        CaughtException([] { HVLOW_WIN_ReportAPIFunctionFailure("ReadFile", "Attempt to read beyond end of file", 0); });
    ASSERT_TRUE(E);
    EXPECT_EQ(E->GetTitle(), "Function ReadFile failed.");
    EXPECT_EQ(E->GetMessage(), "Attempt to read beyond end of file");
    EXPECT_EQ(Log.Finish(),
              HVLOW_FailureLogBlock("Function ReadFile failed.", "Attempt to read beyond end of file"));
}

TEST(HVLOW_WIN_Core, ReportWithErrorCodeCarriesTheSystemText)
{
    HVLOW_DebugLogCapture Log;
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    // The flag must not change what is logged: the block compared below has the same form as in
    // the reports made with 0.
    std::optional<HVException> E =
        CaughtException([] { HVLOW_WIN_ReportAPIFunctionFailure("CreateFile", nullptr, HVLOW_WIN_DontFlushDebugLog); });
    ASSERT_TRUE(E);
    EXPECT_EQ(E->GetTitle(), "Function CreateFile failed.");
    // The system's own wording is not ours to test; it is there and it is not the fixed text.
    const std::string Message = E->GetMessage().GetChars();
    EXPECT_FALSE(Message.empty());
    EXPECT_EQ(Message.find("A call to the Microsoft Windows function"), std::string::npos);
    EXPECT_EQ(Log.Finish(), HVLOW_FailureLogBlock("Function CreateFile failed.", Message));
}

// The log file is written through the wrappers too; a log that cannot be written (here a device that is always
// full) must neither recurse nor hide the failure being reported.
TEST(HVLOW_WIN_Core, ReportSurvivesADebugLogThatCannotBeWritten)
{
    // Ends any log that is already open, so that the report below can only meet the one that
    // cannot be written.
    HVCloseDebugLogFile();
    try
    {
        HVOpenDebugLogFile("Z:\\dev\\full");
    }
    catch (const HVException&)
    {
        // Opening writes the log's heading, which fails already.
    }
    ::SetLastError(0);
    // Logging this failure fails in turn. The title must still name GetDC and not the call that
    // could not write the log.
    EXPECT_EQ(ThrownTitle([] { HVLOW_WIN_ReportAPIFunctionFailure("GetDC", nullptr, 0); }), "Function GetDC failed.");
    HVCloseDebugLogFile();
}

TEST(HVLOW_WIN_Core, CoordinatesOutsideSixteenBitsFailTheCheck)
{
    const ExpectedAssertions AssertionsUnderTest;
    const std::string Prefix = "Assertion failed: -32768 <= (X) and (X) <= 32767, file HVLOW_WIN_Debug, line ";
    struct Case
    {
        // Wide enough to hold 0xFFFFFFFF as 4294967295. Cut down to 32 bits it would become -1 and
        // pass the check.
        long long Value;
        bool Fails;
    } Cases[] = {{-32768, false}, {32767, false}, {0, false}, {-32769, true}, {32768, true}, {0xFFFFFFFFLL, true}};
    for (const Case& C : Cases)
    {
        std::string Title = ThrownTitle([&] { HVLOW_WIN_CheckCoordinate(C.Value); });
        // The limits themselves, -32768 and 32767, pass; one step beyond either, -32769 or 32768,
        // fails.
        if (C.Fails)
            EXPECT_EQ(Title.substr(0, Prefix.size()), Prefix) << C.Value;
        else
            EXPECT_EQ(Title, "") << C.Value;
    }

    // A right edge of exactly 32767 is still accepted, and negative positions are ordinary.
    RECT Fine = {-10, 0, 32767, 100};
    RECT Wide = {0, 0, 40000, 10};
    // The x value is fine, so only a check that looks at y as well fails here.
    POINT Far = {0, -40000};
    EXPECT_EQ(ThrownTitle([&] { HVLOW_WIN_CheckRect(&Fine); }), "");
    EXPECT_NE(ThrownTitle([&] { HVLOW_WIN_CheckRect(&Wide); }), "");
    EXPECT_NE(ThrownTitle([&] { HVLOW_WIN_CheckPoint(&Far); }), "");
    // A null pointer passes, because some calls take one with a meaning of its own, such as the
    // whole area in InvalidateRect.
    EXPECT_EQ(ThrownTitle([] { HVLOW_WIN_CheckRect(nullptr); }), "");
    EXPECT_EQ(ThrownTitle([] { HVLOW_WIN_CheckPoint(nullptr); }), "");
}

TEST(HVLOW_WIN_Core, PolyPointChecksCoverTheSumOfTheCounts)
{
    const ExpectedAssertions AssertionsUnderTest;
    const POINT Points[] = {{0, 0}, {10, 10}, {50000, 0}};
    // A sum of 2 leaves the third point out, so its x of 50000 does no harm. AllThree adds up to 3
    // and brings it into the check.
    const INT FirstTwo[] = {2};
    const INT AllThree[] = {2, 1};
    EXPECT_EQ(ThrownTitle([&] { HVLOW_WIN_CheckPolyPoints(Points, FirstTwo, 1); }), "");
    EXPECT_NE(ThrownTitle([&] { HVLOW_WIN_CheckPolyPoints(Points, AllThree, 2); }), "");
}
