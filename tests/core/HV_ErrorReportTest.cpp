/*
 * Checks where an error report ends up: in the debug log and a message box under the default
 * function, or in whatever function has been installed instead. The helper classes set up a timer
 * or a reporting function in their constructor and undo it in their destructor, so the global
 * reporting function follows scope. The callbacks are plain functions without an object, so what
 * they collect goes into static lists. Each constructor empties its list, which means two live
 * instances of one helper would share their results.
 */
#include "lib/core/HV_ErrorReport.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"
#include "tests/core/FailedAssertion.h"
#include "tests/core/HVLOW_WIN_TestSupport.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers every message box this thread shows while it lives: a thread timer keeps firing inside the box's
// modal loop, reads the box's caption and text, and presses its button.
class MessageBoxAnswerer
{
public:
    struct Box
    {
        std::string Caption;
        std::string Text;
    };

    MessageBoxAnswerer()
    {
        // The list is static and outlives the object, so boxes left from an earlier test must go
        // before the timer can add new ones.
        Boxes().clear();
        // Without a window the system picks the timer's id itself and ignores the 0 passed here;
        // KillTimer needs the returned value.
        Timer = SetTimer(nullptr, 0, 20, &OnTimer);
    }
    ~MessageBoxAnswerer() { KillTimer(nullptr, Timer); }
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    const std::vector<Box>& GetBoxes() const { return Boxes(); }

private:
    static std::vector<Box>& Boxes()
    {
        static std::vector<Box> Seen;
        return Seen;
    }

    // Runs on the thread that shows the box, because the box's own message loop dispatches the
    // timer message. No locking is needed for the list.
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), &Answer, 0); }

    static BOOL CALLBACK Answer(HWND Window, LPARAM)
    {
        char ClassName[64] = {};
        GetClassNameA(Window, ClassName, sizeof ClassName);
        // "#32770" is the system's window class for dialogs, which message boxes use. The property
        // marks a box already handled: the timer fires about every 20 ms, and a box still closing
        // at the next tick would otherwise be recorded twice.
        if (std::string(ClassName) != "#32770" or not IsWindowVisible(Window) or GetPropA(Window, "Answered"))
            return TRUE;
        SetPropA(Window, "Answered", reinterpret_cast<HANDLE>(1));
        char Caption[256] = {};
        GetWindowTextA(Window, Caption, sizeof Caption);
        std::string Text;
        // The address of a local can be passed because the enumeration finishes before the call
        // returns.
        EnumChildWindows(Window, &CollectStaticText, reinterpret_cast<LPARAM>(&Text));
        Boxes().push_back({Caption, Text});
        // Posted rather than sent, so the box handles the command in its own loop after this
        // callback has returned.
        PostMessageA(Window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }

    // The message is the one static control with text (the icon's static has none).
    static BOOL CALLBACK CollectStaticText(HWND Child, LPARAM Target)
    {
        char ClassName[64] = {};
        GetClassNameA(Child, ClassName, sizeof ClassName);
        char Text[1024] = {};
        GetWindowTextA(Child, Text, sizeof Text);
        if (_stricmp(ClassName, "Static") == 0 and Text[0] != '\0')
            *reinterpret_cast<std::string*>(Target) += Text;
        return TRUE;
    }

    UINT_PTR Timer;
};

// Records the reports it receives while installed, and puts the previous function back afterwards.
class RecordingReporter
{
public:
    struct Report
    {
        HVException E;
        ReportErrorLevelType Level;
    };

    RecordingReporter()
    {
        Reports().clear();
        Previous = HVSetReportErrorFunction(&Record);
    }
    ~RecordingReporter() { HVSetReportErrorFunction(Previous); }
    RecordingReporter(const RecordingReporter&) = delete;
    RecordingReporter& operator=(const RecordingReporter&) = delete;

    const std::vector<Report>& GetReports() const { return Reports(); }

private:
    static std::vector<Report>& Reports()
    {
        static std::vector<Report> Received;
        return Received;
    }
    // Stores a copy of the exception, since the reference need not outlive the report.
    static void Record(const HVException& E, ReportErrorLevelType Level) { Reports().push_back({E, Level}); }

    HVReportErrorFunction Previous;
};

// The default function is in use while it lives; the test program's own function is put back afterwards.
class DefaultReporterInstalled
{
public:
    DefaultReporterInstalled() : Previous(HVSetReportErrorFunction(HVDefaultReportError)) {}
    ~DefaultReporterInstalled() { HVSetReportErrorFunction(Previous); }
    DefaultReporterInstalled(const DefaultReporterInstalled&) = delete;
    DefaultReporterInstalled& operator=(const DefaultReporterInstalled&) = delete;

private:
    HVReportErrorFunction Previous;
};

// Builds the expected log text, for example "\n\n\n*****  WARNING *****\n\nLow memory\n\nClose
// some views.\n\n".
std::string ReportBlock(const std::string& Heading, const std::string& Title, const std::string& Message)
{
    return "\n\n\n" + Heading + "\n\n" + Title + "\n\n" + Message + "\n\n";
}

} // namespace

TEST(HVErrorReport, DefaultFunctionLogsTheBlockAndShowsOneBoxPerReport)
{
    SKIP_WITHOUT_DISPLAY();
    DefaultReporterInstalled Default;
    HVLOW_DebugLogCapture Log;
    // Must exist before the first report: the box is modal, and with no timer to press its button
    // HVReportError would not return.
    MessageBoxAnswerer Answerer;

    HVReportError(HVException("Cannot open model", "The file plant.gam is missing."), rlError);
    HVReportError(HVException("Low memory", "Close some views."), rlWarning);
    // An exception with an empty message shows its title as the text as well.
    HVReportError("Only a title", "", rlError);

    EXPECT_EQ(Log.Finish(), ReportBlock("*****  ERROR *****", "Cannot open model", "The file plant.gam is missing.") +
                                ReportBlock("*****  WARNING *****", "Low memory", "Close some views.") +
                                ReportBlock("*****  ERROR *****", "Only a title", "Only a title"));
    // A wrong count ends the test here, before the indexing below could read past the end.
    ASSERT_EQ(Answerer.GetBoxes().size(), 3u);
    EXPECT_EQ(Answerer.GetBoxes()[0].Caption, "Cannot open model");
    EXPECT_EQ(Answerer.GetBoxes()[0].Text, "The file plant.gam is missing.");
    EXPECT_EQ(Answerer.GetBoxes()[1].Caption, "Low memory");
    EXPECT_EQ(Answerer.GetBoxes()[1].Text, "Close some views.");
    EXPECT_EQ(Answerer.GetBoxes()[2].Caption, "Only a title");
    EXPECT_EQ(Answerer.GetBoxes()[2].Text, "Only a title");
}

TEST(HVErrorReport, ReportsGoToTheInstalledFunctionUntilTheDefaultIsPutBack)
{
    SKIP_WITHOUT_DISPLAY();
    {
        RecordingReporter Recorder;
        HVReportError(HVException("T1", "M1", "HV_Module", 12), rlWarning);
        HVReportError("T2", "M2", rlError);

        ASSERT_EQ(Recorder.GetReports().size(), 2u);
        // Refers into the recorder's vector, so it holds only until another report is recorded and
        // the vector may reallocate.
        const HVException& First = Recorder.GetReports()[0].E;
        EXPECT_EQ(First.GetTitle(), "T1");
        EXPECT_EQ(First.GetFileName(), "HV_Module");
        EXPECT_EQ(First.GetFileLineNumber(), 12);
        EXPECT_EQ(Recorder.GetReports()[0].Level, rlWarning);
        // Built from title and message: no source file.
        const HVException& Second = Recorder.GetReports()[1].E;
        EXPECT_EQ(Second.GetTitle(), "T2");
        EXPECT_EQ(Second.GetMessage(), "M2");
        EXPECT_EQ(Second.GetFileName(), "");
        EXPECT_EQ(Second.GetFileLineNumber(), 0);
        EXPECT_EQ(Recorder.GetReports()[1].Level, rlError);

        // Replaces the recorder while it is still alive. Its destructor later installs the
        // function it saved, so the default does not stay behind after this block.
        HVResetReportErrorFunction();
        MessageBoxAnswerer Answerer;
        HVReportError("After reset", "The default function shows this.", rlError);
        // Still 2: the report after the reset went past the recorder.
        EXPECT_EQ(Recorder.GetReports().size(), 2u);
        ASSERT_EQ(Answerer.GetBoxes().size(), 1u);
        EXPECT_EQ(Answerer.GetBoxes()[0].Caption, "After reset");
    }
    // The recorder put back the function it found: the test program's own, which shows no box.
    EXPECT_EQ(HVSetReportErrorFunction(HVLogReport), HVLogReport);
}

TEST(HVErrorReport, MisuseFailsItsAssertion)
{
    RecordingReporter Recorder;
    EXPECT_EQ(FailedAssertion([] { HVSetReportErrorFunction(nullptr); }), "ReportFun");
    // The recorder stays installed.
    HVReportError("T", "M", rlError);
    // The one report arriving here shows that the rejected null did not replace the installed
    // function.
    EXPECT_EQ(Recorder.GetReports().size(), 1u);

    HVLOW_DebugLogCapture Log;
    // Calls HVLogReport directly, since the recorder would accept any level. The value 2 is
    // expected to fail an assertion whose condition is the literal false.
    EXPECT_EQ(FailedAssertion([] { HVLogReport(HVException("T", "M"), static_cast<ReportErrorLevelType>(2)); }),
              "false");
}
