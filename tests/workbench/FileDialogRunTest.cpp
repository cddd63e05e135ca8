// Whole runs of the workbench through its file dialogs with names the system's dialog cannot take whole: names
// whose whole path runs from a little under to well over the system's limit of 260 characters. Whatever is typed,
// the workbench stays, and each name gives a box that says the name is too long, or the file.
#include "tests/workbench/WorkbenchRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Holds(const std::string& Text, const std::string& Part)
{
    return Text.find(Part) != std::string::npos;
}

// The lengths of whole paths tried, in steps across the system's limit.
const int PathLengths[] = {240, 252, 256, 259, 260, 264, 272, 300};

class LongFileNamesRunTest : public WorkbenchRunTest
{
protected:
    // A name in the test's folder whose whole path has Length characters, ending in the extension.
    std::string NameOfLength(int Length, const std::string& Extension) const
    {
        return Folder + std::string(Length - Folder.size() - Extension.size(), 'n') + Extension;
    }

    bool HasEnded() const { return WaitForSingleObject(Process.hProcess, 0) == WAIT_OBJECT_0; }

    // The title and texts of a box: the system's boxes hold their text in children; the program's own boxes are
    // drawn, and their text goes to the log.
    static std::string TextOf(HWND Box)
    {
        std::string Text = WindowText(Box);
        EnumChildWindows(
            Box,
            [](HWND Child, LPARAM Parameter) -> BOOL {
                *reinterpret_cast<std::string*>(Parameter) += " " + WindowText(Child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&Text));
        return Text;
    }

    // Closes a box with its default button: a system box takes the command, the program's own box the key.
    static void Dismiss(HWND Box)
    {
        char Class[32] = "";
        GetClassNameA(Box, Class, sizeof Class);
        if (std::string(Class) == "#32770")
            PostMessageA(Box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        else
            PressKey(Box, VK_RETURN);
    }

    // Answers the file dialog titled DialogTitle, opened by Open, with a name whose whole path has Length
    // characters. What came of it, in a line: the workbench ended, the file written (with the extension the dialog
    // adds to a name without one), or a box's title and text. A box is closed, and the dialog after it when it still
    // asks; the workbench then shows only its main window.
    std::string Answer(HWND Main, const std::function<void()>& Open, const std::string& DialogTitle, int Length,
                       const std::string& Extension)
    {
        const std::string Name = NameOfLength(Length, Extension);
        const std::string Written = Extension.empty() ? Name + ".nam" : Name;
        Open();
        HWND Dialog = AwaitWindowTitled(DialogTitle);
        if (Dialog == nullptr)
            return "no dialog " + DescribeWindows();
        AnswerFileDialog(Dialog, Name);
        HWND Box = nullptr;
        const bool Settled = AwaitCondition([&] {
            if (HasEnded())
                return true;
            Box = nullptr;
            for (HWND Window : WindowsOf(Process.dwProcessId))
                if (Window != Main and Window != Dialog)
                    Box = Window;
            return Box != nullptr or (not IsWindow(Dialog) and FileExists(Written));
        });
        if (HasEnded())
            return "the workbench ended";
        if (not Settled)
            return "neither a box nor the file " + DescribeWindows();
        std::string Outcome = "the file";
        if (Box)
        {
            Outcome = "a box: " + TextOf(Box);
            Dismiss(Box);
            if (not AwaitCondition([&] { return not IsWindow(Box); }))
                return Outcome + " that did not close";
            if (IsWindow(Dialog))
                PostMessageA(Dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        if (not ShowsOnlyTheMainWindow(Main))
            return Outcome + ", and then " + DescribeWindows();
        DeleteFileA(Written.c_str());
        return Outcome;
    }

    // Tries every length on the dialog: each gives the file, when WritesFile, or a box that says the name is too
    // long (the system's, or the program's refusal, which names the file "could not be opened" and says why in
    // the log).
    void ExpectABoxOrTheFileForEveryLength(HWND Main, const std::function<void()>& Open,
                                           const std::string& DialogTitle, const std::string& Extension,
                                           bool WritesFile)
    {
        for (int Length : PathLengths)
        {
            const std::string Outcome = Answer(Main, Open, DialogTitle, Length, Extension);
            // The system's dialog says when a file to open does not exist.
            const bool Clear = (WritesFile and Outcome == "the file") or Holds(Outcome, "too long") or
                               Holds(Outcome, "Could not open file") or
                               (not WritesFile and Holds(Outcome, "does not exist"));
            ASSERT_TRUE(Clear) << DialogTitle << ", a path of " << Length << " characters: " << Outcome << "\n"
                               << Log();
        }
    }
};

TEST_F(LongFileNamesRunTest, SaveAsWithANameTooLongForTheSystemGivesABoxOrTheFileAndTheWorkbenchStays)
{
    SKIP_WITHOUT_DISPLAY();
    Start("");
    HWND Main = AwaitWindowTitled("Workbench Test Model 1.5");
    ASSERT_NE(Main, nullptr) << DescribeWindows() << Log();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    ASSERT_NO_FATAL_FAILURE(ExpectABoxOrTheFileForEveryLength(
        Main, [&] { ChooseMenuItem(Main, 'f', 'a'); }, "Save as", ".nam", true));
    // Without an extension: the dialog adds the default one.
    ASSERT_NO_FATAL_FAILURE(ExpectABoxOrTheFileForEveryLength(
        Main, [&] { ChooseMenuItem(Main, 'f', 'a'); }, "Save as", "", true));
}

// File / Open, File / Import / Air Pollution Control Technology Data, and File / Export / Report of a report's view.
TEST_F(LongFileNamesRunTest, TheOtherFileDialogsWithANameTooLongForTheSystemGiveABoxOrTheFileAndTheWorkbenchStays)
{
    SKIP_WITHOUT_DISPLAY();
    Start("");
    HWND Main = AwaitWindowTitled("Workbench Test Model 1.5");
    ASSERT_NE(Main, nullptr) << DescribeWindows() << Log();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    ASSERT_NO_FATAL_FAILURE(ExpectABoxOrTheFileForEveryLength(
        Main, [&] { ChooseMenuItem(Main, 'f', 'o'); }, "Open file", ".nam", false));
    ASSERT_NO_FATAL_FAILURE(ExpectABoxOrTheFileForEveryLength(
        Main, [&] { ChooseSubmenuItem(Main, 'f', 'i', 'c'); }, "Select the file you wish to import", ".dat", false));
    RunUserSpecifiedAction(Main, "MenuAction27");
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    ASSERT_NO_FATAL_FAILURE(ExpectABoxOrTheFileForEveryLength(
        Main, [&] { ChooseSubmenuItem(Main, 'f', 'e', 'r'); }, "Export report", ".txt", true));
}

} // namespace
