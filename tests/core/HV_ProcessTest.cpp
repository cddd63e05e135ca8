/*
 * Checks how programs are started and documents opened on Windows: how startup parameters become a
 * STARTUPINFOA, what a started process gives back, which documents may go to the shell, and how
 * failure messages end. Some tests run real cmd processes or make real calls that fail on a
 * missing path, so timing and outcome come from the system. Two helpers carry the results: one
 * waits for a process and returns its exit code, the other turns an expected HVException into its
 * message. Only the end of a message is compared, since the text before it is not fixed here.
 */
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Process.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Waits up to 60 seconds of real time, so a hung program fails the test instead of blocking it.
// After a timeout the function still goes on and returns what GetExitCodeProcess gives, which is
// STILL_ACTIVE (259) for a running process.
DWORD WaitForExitCode(const HVProcess& Process)
{
    EXPECT_EQ(WaitForSingleObject(Process.GetProcessHandle(), 60000), WAIT_OBJECT_0);
    DWORD ExitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(Process.GetProcessHandle(), &ExitCode));
    return ExitCode;
}

// The message of the exception Run throws, which must have Title.
template <class Action>
std::string MessageOfFailure(Action&& Run, const char* Title)
{
    try
    {
        Run();
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), Title);
        return E.GetMessage().GetChars();
    }
    // Reached when Run returns normally. The test goes on, and the empty text then fails the
    // caller's EndsWith check too. An exception of another type is not caught here.
    ADD_FAILURE() << "no exception";
    return "";
}

bool EndsWith(const std::string& Text, const std::string& End)
{
    // The size test must come first: with Text shorter than End the subtraction would wrap around
    // and compare would throw std::out_of_range.
    return Text.size() >= End.size() and Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

} // namespace

TEST(HVProcess, DefaultStartupShowsTheWindowNormallyAndNothingElse)
{
    const STARTUPINFOA Info = HVMakeStartupInfo(HVGetDefaultProcessStartupParameters());
    EXPECT_EQ(Info.cb, sizeof(STARTUPINFOA));
    EXPECT_EQ(Info.dwFlags, static_cast<DWORD>(STARTF_USESHOWWINDOW));
    EXPECT_EQ(Info.wShowWindow, SW_SHOWNORMAL);
    EXPECT_EQ(Info.lpTitle, nullptr);
    EXPECT_EQ(Info.dwFillAttribute, 0u);
}

TEST(HVProcess, StartupFieldsArePassedWhenSet)
{
    HVProcessStartupParameters Parameters;
    Parameters.X = 10;   // Y stays unset and is passed as it is
    Parameters.BackgroundColour = pcLightGrey;
    Parameters.ShowMode = psMinimized;
    STARTUPINFOA Info = HVMakeStartupInfo(Parameters);
    // One coordinate is enough to raise STARTF_USEPOSITION, and one colour to raise
    // STARTF_USEFILLATTRIBUTE.
    EXPECT_EQ(Info.dwFlags, static_cast<DWORD>(STARTF_USEPOSITION | STARTF_USEFILLATTRIBUTE | STARTF_USESHOWWINDOW));
    EXPECT_EQ(Info.dwX, 10u);
    EXPECT_EQ(Info.dwY, static_cast<DWORD>(HVProcessValueNotSet));
    // The background takes the high four bits: light grey is 0x7, which gives 0x70. The
    // foreground, checked further down, takes the low four, so bright red is 0x0C.
    EXPECT_EQ(Info.dwFillAttribute, 0x70u);
    EXPECT_EQ(Info.wShowWindow, SW_SHOWMINIMIZED);

    // A fresh object clears the position and background set above; otherwise their flags and bits
    // would show up in the second set of checks.
    Parameters = HVProcessStartupParameters();
    Parameters.Title = "Console";
    Parameters.XSize = 300;
    Parameters.YSize = 200;
    Parameters.XCountChars = 80;
    Parameters.YCountChars = 25;
    Parameters.ForegroundColour = pcBrightRed;
    Parameters.ShowMode = psHidden;
    Info = HVMakeStartupInfo(Parameters);
    EXPECT_EQ(Info.dwFlags, static_cast<DWORD>(STARTF_USESIZE | STARTF_USECOUNTCHARS | STARTF_USEFILLATTRIBUTE |
                                               STARTF_USESHOWWINDOW));
    EXPECT_STREQ(Info.lpTitle, "Console");
    EXPECT_EQ(Info.dwXSize, 300u);
    EXPECT_EQ(Info.dwYSize, 200u);
    EXPECT_EQ(Info.dwXCountChars, 80u);
    EXPECT_EQ(Info.dwYCountChars, 25u);
    EXPECT_EQ(Info.dwFillAttribute, 0x0Cu);
    EXPECT_EQ(Info.wShowWindow, SW_HIDE);
}

TEST(HVProcess, ColourAndShowCodes)
{
    // The index is the colour code, the value its console attribute: 1 is blue, 2 green, 4 red and
    // 8 intensity. Code 8, for example, gives 0xC, which is red with intensity.
    const WORD Bits[] = {0x0, 0xF, 0x1, 0x2, 0x4, 0x8, 0x9, 0xA, 0xC, 0x7};
    for (int Code = 0; Code < 10; ++Code)
        EXPECT_EQ(HVGetConsoleColourBits(Code), Bits[Code]) << Code;
    EXPECT_EQ(FailedAssertion([] { HVGetConsoleColourBits(10); }), "false");

    EXPECT_EQ(HVGetShowCommand(psNormal), SW_SHOWNORMAL);
    EXPECT_EQ(HVGetShowCommand(psMaximized), SW_SHOWMAXIMIZED);
    EXPECT_EQ(HVGetShowCommand(psMinimized), SW_SHOWMINIMIZED);
    EXPECT_EQ(HVGetShowCommand(psHidden), SW_HIDE);
    EXPECT_EQ(FailedAssertion([] { HVGetShowCommand(4); }), "false");
}

TEST(HVProcess, StartedProgramRunsAndItsHandleIsShared)
{
    HVProcessStartupParameters Hidden;
    Hidden.ShowMode = psHidden;
    // The exit code 3 proves that the arguments reached cmd along with the program name.
    HVProcess Process = HVStartProcess("cmd /c exit 3", "", Hidden);
    HVProcess Copy = Process;
    EXPECT_EQ(Copy.GetProcessHandle(), Process.GetProcessHandle());
    EXPECT_NE(Process.GetProcessId(), 0u);
    EXPECT_EQ(WaitForExitCode(Copy), 3u);

    char Windows[MAX_PATH];
    GetWindowsDirectoryA(Windows, MAX_PATH);
    // win.ini is named without a path, so cmd finds it only when started in the Windows directory:
    // 7 shows that the directory was applied, 8 that it was not. Copy still holds the first
    // process.
    Process = HVStartProcess("cmd /c if exist win.ini (exit 7) else (exit 8)", Windows, Hidden);
    EXPECT_EQ(WaitForExitCode(Process), 7u);
}

TEST(HVProcess, StartFailureNamesTheCommandLineAndTheDirectory)
{
    const char* Missing = "Z:\\hv_no_such_folder\\no_such_program.exe";
    std::string Message = MessageOfFailure(
        [&] { HVStartProcess(Missing, "", HVGetDefaultProcessStartupParameters()); }, "Function CreateProcess failed.");
    EXPECT_TRUE(EndsWith(Message, std::string("\n\nThis error occurred while attempting to execute the command line "
                                              "...\n    ") +
                                      Missing + "\nin the current directory.\n"))
        << Message;

    char Windows[MAX_PATH];
    GetWindowsDirectoryA(Windows, MAX_PATH);
    Message = MessageOfFailure([&] { HVStartProcess(Missing, Windows, HVGetDefaultProcessStartupParameters()); },
                               "Function CreateProcess failed.");
    EXPECT_TRUE(EndsWith(Message, std::string("\nin the directory ") + Windows + ".\n")) << Message;
}

TEST(HVProcess, TheShellOpensOnlyAddressesAndDocuments)
{
    // These cases also show that schemes and extensions match in either case, and that the colon
    // of a drive letter is not taken for the end of a scheme.
    const char* Allowed[] = {
        "http://example.com/a?b=c#d",
        "HTTPS://example.com/",
        "mailto:someone@example.com",
        "file:C:/Data/report.pdf",
        "file:C:/Data/my%20file.PDF",
        "file://server/share/page.html",
        "file:///C:/Data/notes.txt",
        "C:\\Data\\notes.txt",
        "readme.txt",
    };
    for (const char* Document : Allowed)
        EXPECT_TRUE(HVMayOpenWithShell(Document, "")) << Document;

    // Escapes are judged by what they decode to: %2E is a dot, so x%2Eexe means x.exe, and %23 is
    // a #.
    const char* Refused[] = {
        "",
        // programs, scripts, shortcuts and installers, in any spelling
        "file:C:/Windows/notepad.exe", "C:\\x.EXE", "x.com", "x.bat", "x.cmd", "x.pif", "x.scr", "x.lnk", "x.url",
        "x.js", "x.vbs", "x.wsf", "x.ps1", "x.hta", "x.msi", "x.cpl", "x.reg", "x.jar",
        // names the system could complete to a program, or that are no file
        "notepad", "file:C:/Data/", "x.txt.", "x.exe .", "file:C:/x%2Eexe", "file:C:/x%2Eexe%2E",
        // streams, patterns, fragments and queries that could cut a name short
        "x.txt:stream", "file:C:/x.txt:y.exe", "x*.txt", "file:C:/x.exe#.txt", "file:C:/x.exe?.txt",
        "file:C:/x.exe%00.txt", "file:C:/x.exe%23.txt", "file:C:/my%20file%231.pdf",
        // texts that would become more than one argument of the viewer
        "http://x\" --flag", "http://a b", "http://x\n", "x y.txt",
        // every other scheme
        "javascript:alert(1)", "intres:HV_URI_TestText", "ftp://host/a.txt", "shell:startup", "ms-settings:",
        "HV_x:y.txt",
    };
    for (const char* Document : Refused)
        EXPECT_FALSE(HVMayOpenWithShell(Document, "")) << Document;

    // Parameters would reach the program that shows the document.
    EXPECT_FALSE(HVMayOpenWithShell("http://example.com/", "--flag"));
}

TEST(HVProcess, RefusedDocumentsAreNeverHandedToTheShell)
{
    // The title tells a refusal from a failed call, which is reported as "Function ShellExecute
    // failed."
    std::string Message = MessageOfFailure(
        [] { HVShellOpen("C:\\x.exe", "", "", HVGetDefaultProcessStartupParameters()); }, "Document not opened");
    EXPECT_TRUE(EndsWith(Message, "\n\nThis error occurred while attempting to open \"C:\\x.exe\".")) << Message;

    // A plain .txt name is allowed without parameters, so here it is "-p" that causes the refusal.
    Message = MessageOfFailure([] { HVShellOpen("a.txt", "-p", "", HVGetDefaultProcessStartupParameters()); },
                               "Document not opened");
    EXPECT_TRUE(EndsWith(Message, "\n\nThis error occurred while attempting to open \"a.txt\" with the parameters "
                                  "\"-p\"."))
        << Message;
}

TEST(HVProcess, ShellFailureNamesTheDocument)
{
    // A document that does not exist: the shell fails without showing anything.
    HVLOW_WIN_SetProgramMainWindowHandle(GetDesktopWindow());
    // The .txt name passes the check on documents, so the failure comes from the shell itself.
    const char* Missing = "Z:\\hv_no_such_folder\\no_such_document.txt";
    const std::string Message = MessageOfFailure(
        [&] { HVShellOpen(Missing, "", "", HVGetDefaultProcessStartupParameters()); }, "Function ShellExecute failed.");
    // The handle outlives this test unless it is reset. MessageOfFailure catches the HVException,
    // so this line is reached after the failure.
    HVLOW_WIN_SetProgramMainWindowHandle(nullptr);
    EXPECT_TRUE(EndsWith(Message, std::string("\n\nThis error occurred while attempting to open \"") + Missing +
                                      "\"."))
        << Message;
}
