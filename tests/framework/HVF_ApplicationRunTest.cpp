// Whole runs of an application built on the framework (app/FrameworkTestApplication.cpp): each test copies the
// program into a folder of its own, where its log and configuration file are written beside it, runs it and reads
// what it observed from its log.
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_Win32.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const ProgramName = "framework_test_app.exe";
const char* const LogName = "framework_test_app.log";
const char* const ConfigurationName = "Framework Test.cfg";
const char* const UsersGuideName = "Documentation\\Framework Test Users Guide.xml";
// Two minutes for one run. A program that hangs is then ended and fails its test instead of
// blocking the whole suite.
constexpr DWORD RunTimeLimitMilliseconds = 120000;

// What one run left behind. If the program did not start, the defaults stay, and Run has already
// recorded the failure.
struct RunResult
{
    DWORD ExitCode = 0;
    std::string Log;
    // The log's "Observed: " lines, without that beginning.
    std::vector<std::string> Observed;

    // Compares whole lines, so asking for "stage 1" is not answered by "stage 10".
    bool Saw(const std::string& Line) const
    {
        for (const std::string& Entry : Observed)
            if (Entry == Line)
                return true;
        return false;
    }
};

class ApplicationRunTest : public ::testing::Test
{
protected:
    // The display check comes first: a skipped test leaves Folder empty, which tells TearDown that
    // there is nothing to remove.
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        char Temp[MAX_PATH];
        GetTempPathA(MAX_PATH, Temp);
        // Counts the tests of this process, while the process id keeps test programs running side
        // by side apart. Process 4120 gets hvf_run_4120_1, then hvf_run_4120_2.
        static int Serial = 0;
        Folder = std::string(Temp) + "hvf_run_" + std::to_string(GetCurrentProcessId()) + "_" +
                 std::to_string(++Serial) + "\\";
        CreateDirectoryA(Folder.c_str(), nullptr);
        CreateDirectoryA((Folder + "Documentation").c_str(), nullptr);
        // A failed copy is fatal, so the test body does not run without its program.
        ASSERT_TRUE(CopyFileA((ProgramFolder() + ProgramName).c_str(), (Folder + ProgramName).c_str(), FALSE));
    }

    void TearDown() override
    {
        if (Folder.empty())
            return;
        // Windows refuses to delete a read-only file, and one test leaves the configuration so.
        // Without this the file would stay and keep its folder from being removed.
        SetFileAttributesA((Folder + ConfigurationName).c_str(), FILE_ATTRIBUTE_NORMAL);
        // Not every test makes all of these files; a failed deletion is simply ignored.
        for (const char* Name : {ProgramName, LogName, ConfigurationName, UsersGuideName})
            DeleteFileA((Folder + Name).c_str());
        DeleteFileA((PathOf(ConfigurationName) + ".bad").c_str());
        // RemoveDirectoryA removes only empty folders, so the inner one goes before the outer one.
        RemoveDirectoryA((Folder + "Documentation").c_str());
        RemoveDirectoryA(Folder.c_str());
    }

    std::string PathOf(const char* Name) const { return Folder + Name; }

    void CreateUsersGuide() const { WriteFile(PathOf(UsersGuideName), "<guide/>"); }

    // Starts the program in the test's folder, waits for its end and collects its exit code and
    // log. It may be called repeatedly in one test; the files of the earlier run are still there,
    // which is how a second run finds its configuration.
    RunResult Run(const std::string& Arguments)
    {
        RunResult Result;
        // The path is quoted because the temporary folder's name may contain spaces. Run("-failat
        // 5") gives the quoted path, a space and -failat 5.
        std::string CommandLine = "\"" + PathOf(ProgramName) + "\"" + (Arguments.empty() ? "" : " " + Arguments);
        STARTUPINFOA Startup = {};
        Startup.cb = sizeof Startup;
        PROCESS_INFORMATION Process = {};
        // CreateProcess asks for a command line buffer it may write to, hence data() of a
        // non-const string.
        if (not CreateProcessA(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, Folder.c_str(),
                               &Startup, &Process))
        {
            ADD_FAILURE() << "the program did not start";
            return Result;
        }
        if (WaitForSingleObject(Process.hProcess, RunTimeLimitMilliseconds) != WAIT_OBJECT_0)
        {
            TerminateProcess(Process.hProcess, 99);
            // TerminateProcess only starts the ending. Waiting again makes sure that the process
            // is gone before its exit code, now 99, and its log are read.
            WaitForSingleObject(Process.hProcess, INFINITE);
            ADD_FAILURE() << "the program did not end";
        }
        GetExitCodeProcess(Process.hProcess, &Result.ExitCode);
        // CreateProcess hands over a thread handle as well as the process handle, and the caller
        // has to close both.
        CloseHandle(Process.hThread);
        CloseHandle(Process.hProcess);

        Result.Log = ReadFile(PathOf(LogName));
        std::istringstream Lines(Result.Log);
        const std::string Marker = "Observed: ";
        // A line shorter than the marker simply compares unequal. "Observed: stage 4" is kept as
        // "stage 4", and other log lines are passed over.
        for (std::string Line; std::getline(Lines, Line);)
            if (Line.compare(0, Marker.size(), Marker) == 0)
                Result.Observed.push_back(Line.substr(Marker.size()));
        return Result;
    }

    // Ends in a backslash, so that file names can be appended directly. Empty until SetUp has
    // passed the display check.
    std::string Folder;
};

// Expects the lines to have been observed in this order, others possibly between them.
void ExpectInOrder(const RunResult& Result, const std::vector<std::string>& Lines)
{
    // Index of the first expected line not yet found. One pass is enough: with "a", "c" expected
    // and "a", "b", "c" observed, it moves at "a", stays at "b" and reaches 2 at "c".
    size_t Next = 0;
    for (const std::string& Entry : Result.Observed)
        if (Next < Lines.size() and Entry == Lines[Next])
            ++Next;
    if (Next < Lines.size())
    {
        std::string Seen;
        for (const std::string& Entry : Result.Observed)
            Seen += "  " + Entry + "\n";
        // The line named here may still occur in the list, but then it came before the expected
        // line preceding it.
        ADD_FAILURE() << "not observed in order: " << Lines[Next] << "\nobserved:\n" << Seen;
    }
}

// The report as the log must hold it. The quotes close round the message, so a message with text
// added at either end does not match.
std::string FatalBlock(const std::string& Message)
{
    return "HVReportAndTerminate\n    Fatal Error Occurred - Application Terminating\n    ErrorMessage = '" + Message +
           "'\n";
}

TEST_F(ApplicationRunTest, StartsThroughEveryStageRunsItsSessionAndRemembersItsConfigurationNextTime)
{
    // Has to exist before the run: with the guide the Help menu offers topics and contents,
    // without it only the About item.
    CreateUsersGuide();
    const RunResult First = Run("");
    EXPECT_EQ(First.ExitCode, 0u);
    ExpectInOrder(First, {
        "stage 0", "stage 1", "stage 2", "stage 3", "execution count 1", "sessions remembered 0", "stage 4",
        "stage 5", "stage 6", "title: Framework Test 3.1",
        // The menu bar and its popups as built from the element tree, before and after each popup opened.
        "menu bar: &File > | &Edit > | &Session > | &Options > | &Help >",
        "menu &File: Page Set&up... | Print Pre&view... | &Print... | --- | E&xit",
        "opened &File: Page Set&up... | Print Pre&view... [grey] | &Print... [grey] | --- | E&xit",
        "menu &Edit: Cu&t\tCtrl+X | &Copy\tCtrl+C | &Paste\tCtrl+V | &Select All\tCtrl+A | --- | &Delete",
        "opened &Edit: Cu&t\tCtrl+X [grey] | &Copy\tCtrl+C [grey] | &Paste\tCtrl+V [grey] | "
        "&Select All\tCtrl+A [grey] | --- | &Delete [grey]",
        "menu &Session: &Run Command | &Toggle | --- | &Unanswered",
        "opened &Session: &Run Command | &Toggle [checked] | --- | &Unanswered [grey]",
        "menu &Options: &Settings...",
        "menu &Help: &Relevant Topics\tF1 | &Contents\tCtrl+F1 | &What's This?\tShift+F1 | --- | &About...",
        // Commands chosen through WM_COMMAND.
        "the client received the session command", "the settings item was chosen",
        "a command for no item was ignored",
        // Deferred actions in idle steps; a failing one is reported and the program goes on.
        "deferred action 1 ran, 1 loop active", "deferred action 3 ran after the failure",
        "tooltip shown: Session tooltip", "a key hid the tooltip",
        // Closing the window runs stages 7 and 8 before the loop ends.
        "stage 7", "stage 8", "main loop ended", "stage 9", "stage 10", "stage 11", "stage 12"});
    // ExpectInOrder lets unexpected lines pass, so a session that timed out has to be ruled out
    // separately.
    EXPECT_FALSE(First.Saw("the session ran out of time"));
    EXPECT_NE(First.Log.find("Error Occurred\nName = 'Deferred failure'\n"
                             "Description = 'The second deferred action failed.'\n"),
              std::string::npos);
    EXPECT_TRUE(FileExists(PathOf(ConfigurationName)));

    // Same folder, so this run starts from the configuration the first one saved: the count goes
    // from 1 to 2 and one session is remembered.
    const RunResult Second = Run("");
    EXPECT_EQ(Second.ExitCode, 0u);
    ExpectInOrder(Second, {"stage 3", "execution count 2", "sessions remembered 1", "stage 12"});
}

TEST_F(ApplicationRunTest, AStartUpThatFailsOrIsCancelledEndsWithItsExitCodeAndWritesNoConfiguration)
{
    struct Case
    {
        std::string Arguments;
        DWORD ExitCode;
        std::string FatalMessage;   // empty: no fatal report
        std::string LastStage;   // of the application's own stage work, which follows the framework's
    };
    // Cancelling ends with exit code 0 and no fatal report, while the other three end with 1 and a
    // report. All of them stop before the main window's session, at stage 4 or 5.
    const Case Cases[] = {
        {"-failat 5", 1, "The test made start-up fail.", "stage 5"},
        {"-cancelat 5", 0, "", "stage 5"},
        {"-help", 1, "Sorry, but no help is available for this application.", "stage 4"},
        {"-nosuchoption", 1,
         "While parsing a command line, an unrecognized command line option was encountered.  The option consisted "
         "of the text '-nosuchoption'.",
         "stage 5"},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Arguments);
        // The cases share one folder. A configuration left by an earlier case would make the check
        // for an unwritten file fail for the wrong reason.
        DeleteFileA(PathOf(ConfigurationName).c_str());
        const RunResult Result = Run(C.Arguments);
        EXPECT_EQ(Result.ExitCode, C.ExitCode);
        // Fatal, because back() must not be called on an empty list.
        ASSERT_FALSE(Result.Observed.empty());
        EXPECT_EQ(Result.Observed.back(), C.LastStage);
        EXPECT_FALSE(Result.Saw("stage 9"));
        EXPECT_FALSE(FileExists(PathOf(ConfigurationName)));
        // The cancelled case follows one that logged a fatal report in the same folder, so this
        // also requires that a run's log does not carry over the previous one.
        if (C.FatalMessage.empty())
            EXPECT_EQ(Result.Log.find("HVReportAndTerminate"), std::string::npos);
        else
            EXPECT_NE(Result.Log.find(FatalBlock(C.FatalMessage)), std::string::npos) << Result.Log;
    }
}

TEST_F(ApplicationRunTest, AnUnreadableConfigurationFileStartsWithDefaultsSaysSoIsKeptAsideAndIsReplaced)
{
    WriteFile(PathOf(ConfigurationName), "not a configuration");
    const RunResult Result = Run("");
    EXPECT_EQ(Result.ExitCode, 0u);
    // A count of 1 shows that the run began from defaults, not from anything in the file.
    ExpectInOrder(Result, {"execution count 1", "sessions remembered 0", "stage 12"});
    EXPECT_NE(Result.Log.find("Configuration file damaged"), std::string::npos) << Result.Log;
    EXPECT_EQ(ReadFile(PathOf(ConfigurationName) + ".bad"), "not a configuration");
    // A registry folder begins with its class id, little-endian.
    EXPECT_EQ(ReadFile(PathOf(ConfigurationName)).substr(0, 4), std::string("\x37\xD4\x8F\x12", 4));
}

TEST_F(ApplicationRunTest, WithoutAUsersGuideTheHelpMenuHasOnlyAboutAndAReadOnlyConfigurationFileStaysAsItWas)
{
    const RunResult First = Run("");
    // Fatal, since the rest of the test needs the configuration file this run leaves.
    ASSERT_EQ(First.ExitCode, 0u);
    ExpectInOrder(First, {"menu bar: &File > | &Edit > | &Session > | &Options > | &Help >", "menu &Help: &About..."});
    const std::string Before = ReadFile(PathOf(ConfigurationName));
    SetFileAttributesA(PathOf(ConfigurationName).c_str(), FILE_ATTRIBUTE_READONLY);
    const RunResult Result = Run("");
    EXPECT_EQ(Result.ExitCode, 0u);
    // The read-only file can still be read, so the count rises to 2 in the running program; only
    // the saving is refused, and the file keeps the state after the first run.
    EXPECT_TRUE(Result.Saw("execution count 2"));
    EXPECT_EQ(ReadFile(PathOf(ConfigurationName)), Before);
    EXPECT_NE(Result.Log.find("Configuration file not written"), std::string::npos);
}

} // namespace
