// Whole runs of the workbench on the file of a case: two workbenches saving one case, a save the system refuses, and
// when a case counts as changed. The model keeps a plant's name and address in two global variables, which a case
// file sets and an action each changes.
#include "tests/workbench/WorkbenchRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

const char* const PlantDeclarations = "-----\n"
                                      "var PlantName: string;\n"
                                      "-----\n"
                                      "var PlantAddress: string;\n"
                                      "-----\n"
                                      "action RenameThePlant;\n"
                                      "    PlantName := 'Kiln Works';\n"
                                      "end action RenameThePlant;\n"
                                      "-----\n"
                                      "action MoveThePlant;\n"
                                      "    PlantAddress := '12 Kiln Road';\n"
                                      "end action MoveThePlant;\n";

const char* const PlantCase = "{setvar PlantName {Old Works}}\n{setvar PlantAddress {1 Old Road}}\n";

const char* const MainWindowTitle = "Workbench Test Model 1.5";

bool Holds(const std::string& Text, const std::string& Part)
{
    return Text.find(Part) != std::string::npos;
}

class CaseFileRunTest : public WorkbenchRunTest
{
protected:
    void SetUp() override
    {
        WorkbenchRunTest::SetUp();
        WriteFile(Folder + "Model.tam", ModelSource(false) + PlantDeclarations);
        CaseFile = Folder + "Plant.nam";
        WriteFile(CaseFile, PlantCase);
    }

    // Starts the workbench; its main window once start-up has ended with no box waiting.
    HWND StartWorkbench()
    {
        Start("");
        HWND Main = AwaitWindowTitled(MainWindowTitle);
        if (Main and ShowsOnlyTheMainWindow(Main))
            return Main;
        ADD_FAILURE() << DescribeWindows() << Log();
        return nullptr;
    }

    // File / Open of the file; returns once the dialog has gone.
    void OpenCase(HWND Main, const std::string& Path)
    {
        ChooseMenuItem(Main, 'f', 'o');
        HWND Dialog = AwaitWindowTitled("Open file");
        ASSERT_NE(Dialog, nullptr) << DescribeWindows();
        AnswerFileDialog(Dialog, Path);
        ASSERT_TRUE(AwaitCondition([&] { return not IsWindow(Dialog); }));
    }

    // The case's file once a save has put it in place after the time Before (LastWriteTime). Until then the test
    // only looks at the file's time: a reader holding the file could make the save fail (see ReadWhenWritten).
    std::string AwaitCaseFileWrittenAfter(ULONGLONG Before)
    {
        if (not AwaitCondition([&] { return LastWriteTime(CaseFile) != Before; }))
            return "(the case's file was not written)";
        return ReadWhenWritten(CaseFile);
    }

    // The program's box (an error box carries the program's name before its title) whose title holds the text.
    HWND AwaitBoxTitled(const std::string& Title)
    {
        return AwaitWindow([&](HWND Window) { return Holds(WindowText(Window), Title); });
    }

    std::string CaseFile;
};

// Workbenches A and B open one case. A renames the plant and saves; B, which still holds the old name, moves the
// plant and saves: B is asked first, as the file has changed since B opened it, and "No" keeps A's save whole. B's
// case stays unsaved: Save asks again, and "Yes" writes B's case over A's. A save over a file that nothing else
// changed since asks nothing: A's, and B's next one.
class TwoWorkbenchesRunTest : public CaseFileRunTest
{
protected:
    void SetUp() override
    {
        CaseFileRunTest::SetUp();
        // B runs from a folder of its own, beside A's, for a log and a configuration of its own.
        OtherFolder = Folder.substr(0, Folder.size() - 1) + "_b\\";
        RemoveFolder(OtherFolder);
        ASSERT_TRUE(CreateDirectoryA(OtherFolder.c_str(), nullptr));
        for (const char* File : {ProgramName, "tamgui.gam", "Model.tam"})
            ASSERT_TRUE(CopyFileA((Folder + File).c_str(), (OtherFolder + File).c_str(), FALSE)) << File;
    }

    void TearDown() override
    {
        // The fixture ends the program it drives and removes its folder: B's first, then A's.
        Switch();
        WorkbenchRunTest::TearDown();
        Switch();
        WorkbenchRunTest::TearDown();
    }

    // The fixture's commands go to the other workbench from here on.
    void Switch()
    {
        std::swap(Process, OtherProcess);
        std::swap(Folder, OtherFolder);
    }

    PROCESS_INFORMATION OtherProcess{};
    std::string OtherFolder;
};

TEST_F(TwoWorkbenchesRunTest, ASaveOverTheCaseThatAnotherWorkbenchSavedSinceAsksFirstAndNoKeepsTheOthersSave)
{
    SKIP_WITHOUT_DISPLAY();
    HWND A = StartWorkbench();
    ASSERT_NE(A, nullptr);
    OpenCase(A, CaseFile);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(A)) << DescribeWindows() << Log();
    Switch();
    HWND B = StartWorkbench();
    ASSERT_NE(B, nullptr);
    OpenCase(B, CaseFile);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(B)) << DescribeWindows() << Log();

    Switch();
    RunUserSpecifiedAction(A, "RenameThePlant");
    const ULONGLONG Opened = LastWriteTime(CaseFile);
    ChooseMenuItem(A, 'f', 's');
    const std::string SavedByA = AwaitCaseFileWrittenAfter(Opened);
    ASSERT_TRUE(Holds(SavedByA, "Kiln Works") and Holds(SavedByA, "1 Old Road"))
        << SavedByA << DescribeWindows() << Log();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(A)) << DescribeWindows() << Log();

    Switch();
    RunUserSpecifiedAction(B, "MoveThePlant");
    ChooseMenuItem(B, 'f', 's');
    HWND Question = AwaitWindowTitled("File Changed");
    ASSERT_NE(Question, nullptr) << DescribeWindows() << ReadFile(CaseFile);
    AnswerNo(Question);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(B)) << DescribeWindows() << Log();
    EXPECT_EQ(ReadWhenWritten(CaseFile), SavedByA);

    const ULONGLONG SavedByATime = LastWriteTime(CaseFile);
    ChooseMenuItem(B, 'f', 's');
    Question = AwaitWindowTitled("File Changed");
    ASSERT_NE(Question, nullptr) << DescribeWindows();
    PressAltWith(Question, 'y');
    const std::string SavedByB = AwaitCaseFileWrittenAfter(SavedByATime);
    EXPECT_TRUE(Holds(SavedByB, "12 Kiln Road") and Holds(SavedByB, "Old Works")) << SavedByB;
    EXPECT_FALSE(Holds(SavedByB, "Kiln Works")) << SavedByB;
    ASSERT_TRUE(ShowsOnlyTheMainWindow(B)) << DescribeWindows() << Log();

    RunUserSpecifiedAction(B, "RenameThePlant");
    const ULONGLONG SavedByBTime = LastWriteTime(CaseFile);
    ChooseMenuItem(B, 'f', 's');
    const std::string SavedAgain = AwaitCaseFileWrittenAfter(SavedByBTime);
    EXPECT_TRUE(Holds(SavedAgain, "Kiln Works") and Holds(SavedAgain, "12 Kiln Road")) << SavedAgain;
    EXPECT_TRUE(ShowsOnlyTheMainWindow(B)) << DescribeWindows() << Log();
}

// Another program only touches the case's file, and then puts a copy of it in its place, at another time, as backup
// and sync tools do: the bytes are the ones the workbench read or wrote, so Save asks nothing and writes the case.
TEST_F(CaseFileRunTest, ASaveOverTheCaseFileThatAnotherProgramOnlyTouchedOrCopiedOverItselfAsksNothing)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartWorkbench();
    ASSERT_NE(Main, nullptr);
    OpenCase(Main, CaseFile);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    const std::string Copy = Folder + "Plant copy.nam";
    // Each way a program leaves the same bytes with another time, and the action that changes the case before the
    // save.
    const std::pair<const char*, const char*> Ways[] = {{"touched", "RenameThePlant"},
                                                        {"copied over itself", "MoveThePlant"}};
    for (const auto& [Way, Action] : Ways)
    {
        RunUserSpecifiedAction(Main, Action);
        ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Way << DescribeWindows() << Log();
        const std::string Bytes = ReadWhenWritten(CaseFile);
        if (std::string(Way) == "copied over itself")
        {
            ASSERT_TRUE(CopyFileA(CaseFile.c_str(), Copy.c_str(), FALSE));
            ASSERT_TRUE(MoveFileExA(Copy.c_str(), CaseFile.c_str(), MOVEFILE_REPLACE_EXISTING));
        }
        // A day later than the file's time, as the other program leaves it.
        const ULONGLONG Other = LastWriteTime(CaseFile) + 864000000000ULL;
        const FILETIME OtherTime{static_cast<DWORD>(Other), static_cast<DWORD>(Other >> 32)};
        {
            const HVFileHandle File(CreateFileA(CaseFile.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(File.IsOpen());
            ASSERT_TRUE(SetFileTime(File.Get(), nullptr, nullptr, &OtherTime));
        }
        ASSERT_EQ(ReadWhenWritten(CaseFile), Bytes) << Way;

        ChooseMenuItem(Main, 'f', 's');
        // The save writes the file, or asks first.
        HWND Question = nullptr;
        ASSERT_TRUE(AwaitCondition([&] {
            for (HWND Window : WindowsOf(Process.dwProcessId))
                if (WindowText(Window) == "File Changed")
                    Question = Window;
            return Question != nullptr or LastWriteTime(CaseFile) != Other;
        })) << Way << DescribeWindows() << Log();
        EXPECT_EQ(Question, nullptr) << Way << ": the save asked whether to replace a file whose bytes are unchanged";
        if (Question)
            PressAltWith(Question, 'y');
        const std::string Saved = AwaitCaseFileWrittenAfter(Other);
        EXPECT_TRUE(Holds(Saved, "Kiln Works")) << Way << Saved;
        ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << Way << DescribeWindows() << Log();
    }
    EXPECT_TRUE(Holds(ReadWhenWritten(CaseFile), "12 Kiln Road"));
    // Saved, the case has nothing left to save.
    ChooseMenuItem(Main, 'f', 'x');
    EXPECT_EQ(WaitForExit(), 0) << DescribeWindows() << Log();
}

// Save as onto a read-only file is refused with a box, and the case keeps its own file: Save writes that file, and
// the read-only one stays as it was.
TEST_F(CaseFileRunTest, AfterASaveAsThatWasRefusedSaveWritesTheCasesOwnFile)
{
    SKIP_WITHOUT_DISPLAY();
    const std::string Locked = Folder + "Locked.nam";
    WriteFile(Locked, PlantCase);
    ASSERT_TRUE(SetFileAttributesA(Locked.c_str(), FILE_ATTRIBUTE_READONLY));
    HWND Main = StartWorkbench();
    ASSERT_NE(Main, nullptr);
    OpenCase(Main, CaseFile);
    RunUserSpecifiedAction(Main, "RenameThePlant");

    ChooseMenuItem(Main, 'f', 'a');
    HWND Dialog = AwaitWindowTitled("Save as");
    ASSERT_NE(Dialog, nullptr) << DescribeWindows();
    AnswerFileDialog(Dialog, Locked);
    // The system's dialog asks before it names a file that exists.
    HWND Replace = AwaitWindow([&](HWND Window) { return Window != Main and Window != Dialog; });
    ASSERT_NE(Replace, nullptr) << DescribeWindows();
    PostMessageA(Replace, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    HWND Refusal = AwaitBoxTitled("Could not open file");
    ASSERT_NE(Refusal, nullptr) << DescribeWindows() << Log();
    PressKey(Refusal, VK_RETURN);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    const ULONGLONG Opened = LastWriteTime(CaseFile);
    ChooseMenuItem(Main, 'f', 's');
    const std::string Saved = AwaitCaseFileWrittenAfter(Opened);
    EXPECT_TRUE(Holds(Saved, "Kiln Works") and Holds(Saved, "1 Old Road")) << Saved;
    EXPECT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    EXPECT_EQ(ReadFile(Locked), PlantCase);
    SetFileAttributesA(Locked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Save refused over a read-only case file: the box says why, the case stays unsaved (Exit asks), and the log keeps
// the refusal as the error it is, not as a fault of the program.
TEST_F(CaseFileRunTest, ARefusedSaveIsReportedAndLoggedAsNoFaultOfTheProgram)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartWorkbench();
    ASSERT_NE(Main, nullptr);
    OpenCase(Main, CaseFile);
    RunUserSpecifiedAction(Main, "MoveThePlant");
    ASSERT_TRUE(SetFileAttributesA(CaseFile.c_str(), FILE_ATTRIBUTE_READONLY));

    ChooseMenuItem(Main, 'f', 's');
    HWND Refusal = AwaitBoxTitled("Could not open file");
    ASSERT_NE(Refusal, nullptr) << DescribeWindows() << Log();
    PressKey(Refusal, VK_RETURN);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    ChooseMenuItem(Main, 'f', 'x');
    AnswerNo(AwaitWindowTitled("Save?"));
    EXPECT_EQ(WaitForExit(), 0) << DescribeWindows() << Log();
    SetFileAttributesA(CaseFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFile(CaseFile), PlantCase);
    const std::string Text = Log();
    EXPECT_TRUE(Holds(Text, "Could not open file")) << Text;
    EXPECT_FALSE(Holds(Text, "Uncaught exception")) << Text;
}

// A case only opened holds nothing to save, and neither does a user option: the next Open asks nothing, nor does
// Exit.
TEST_F(CaseFileRunTest, ACaseOnlyOpenedOrShownAtAnotherUserLevelHasNothingToSave)
{
    SKIP_WITHOUT_DISPLAY();
    const std::string OtherCase = Folder + "Other Plant.nam";
    WriteFile(OtherCase, "{setvar PlantName {Other Works}}\n");
    HWND Main = StartWorkbench();
    ASSERT_NE(Main, nullptr);
    OpenCase(Main, CaseFile);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    ChooseSubmenuItem(Main, 'o', 'u', 'e');
    OpenCase(Main, OtherCase);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    ChooseMenuItem(Main, 'f', 'x');
    EXPECT_EQ(WaitForExit(), 0) << DescribeWindows() << Log();
}

} // namespace
