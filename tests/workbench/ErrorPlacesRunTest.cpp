// Whole runs of tamgui.exe in which a language error reaches the user's error box: the box, and the log block that
// holds the box's text, say where the error occurred, in the file the user can open: a case opened with File / Open,
// and a source file of the model edited while the workbench runs; a value typed into a slot, which comes from no file,
// is logged with the slot and the object it was typed into.
#include "tests/workbench/WorkbenchRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text of the error box titled Title, as the log holds it once the program has ended; empty when none showed.
std::string ShownMessage(const std::string& Log, const std::string& Title)
{
    const std::string Start = "Name = '" + Title + "'\nDescription = '";
    const size_t At = Log.find(Start);
    if (At == std::string::npos)
        return std::string();
    const size_t Begin = At + Start.size();
    const size_t End = Log.find("'\n\n", Begin);
    return Log.substr(Begin, End == std::string::npos ? std::string::npos : End - Begin);
}

// The text with its line Number (from 1) replaced.
std::string WithLine(const std::string& Text, int Number, const std::string& Line)
{
    size_t Begin = 0;
    for (int Skipped = 1; Skipped < Number; ++Skipped)
        Begin = Text.find('\n', Begin) + 1;
    const size_t End = Text.find('\n', Begin);
    return Text.substr(0, Begin) + Line + Text.substr(End);
}

std::string LineOf(const std::string& Text, int Number)
{
    size_t Begin = 0;
    for (int Skipped = 1; Skipped < Number; ++Skipped)
        Begin = Text.find('\n', Begin) + 1;
    return Text.substr(Begin, Text.find('\n', Begin) - Begin);
}

// The sample case with a decimal comma on line 15, as a German user types a number: File / Open refuses it with an
// error box whose text names the file, the line, the column and the slot; the case stays as it was, so that Exit
// does not ask to save it.
TEST_F(WorkbenchRunTest, ACaseThatFailsToOpenNamesItsFileLineColumnAndSlot)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    const std::string Sample = ReadFile(Folder + "Sample Case.nam");
    const std::string Line = LineOf(Sample, 15);
    ASSERT_EQ(Line, "    {member aerodynamicdiameter {2.5 \"um\"}}");
    WriteFile(Folder + "Damaged Case.nam", WithLine(Sample, 15, "    {member aerodynamicdiameter {2,5 \"um\"}}"));

    ChooseMenuItem(Main, 'f', 'o');
    HWND Dialog = AwaitWindowTitled("Open file");
    ASSERT_NE(Dialog, nullptr) << DescribeWindows();
    AnswerFileDialog(Dialog, Folder + "Damaged Case.nam");
    const std::string Title = "Command-Time Error 106: Floating point number expected.";
    HWND Error = AwaitWindowTitled(Title);
    ASSERT_NE(Error, nullptr) << DescribeWindows() << Log();
    PressKey(Error, VK_RETURN);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    ChooseMenuItem(Main, 'f', 'x');
    EXPECT_EQ(WaitForExit(), 0) << DescribeWindows();
    const std::string Shown = ShownMessage(Log(), Title);
    EXPECT_NE(Shown.find("This error occurred at line 15, column 43 of the file \"" + Folder + "Damaged Case.nam\"."),
              std::string::npos)
        << Log();
    EXPECT_NE(Shown.find("This error occurred while attempting to set the slot "), std::string::npos) << Shown;
    EXPECT_NE(Shown.find("(aerodynamicdiameter) of the object <:a9c0de01:00000041:00000000:00000002:>"),
              std::string::npos)
        << Shown;
}

// Line 71 of Actions.tam, in the emission-rates analysis, broken while the workbench runs: the analysis refuses to
// run with an error box that names the file and the line and column in the file, and runs again once the line is
// mended.
TEST_F(WorkbenchRunTest, AModelEditedWhileTheWorkbenchRunsNamesTheFileLineAndColumnOfItsError)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    const std::string Actions = ReadFile(Folder + "Actions.tam");
    ASSERT_NE(LineOf(Actions, 71).find("WriteCaseHeading"), std::string::npos) << LineOf(Actions, 71);
    const std::string Broken = "    WriteCaseHeading (1 + );";
    const size_t Column = Broken.find(')') + 1;
    WriteFile(Folder + "Actions.tam", WithLine(Actions, 71, Broken));

    // Analysis / Estimate Emission Rates.
    ChooseMenuItem(Main, 'a', 'r');
    const std::string Title = "Compile-Time Error 8: Primitive expected.";
    HWND Error = AwaitWindowTitled(Title);
    ASSERT_NE(Error, nullptr) << DescribeWindows() << Log();
    PressKey(Error, VK_RETURN);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();
    EXPECT_FALSE(FileExists(Folder + "Emission Rates.yam"));

    WriteFile(Folder + "Actions.tam", Actions);
    ChooseMenuItem(Main, 'a', 'r');
    EXPECT_TRUE(AwaitCondition([&] { return FileExists(Folder + "Emission Rates.yam"); })) << Log();
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // The analyses changed the case: Exit asks, and "No" lets the program end.
    ChooseMenuItem(Main, 'f', 'x');
    AnswerNo(AwaitWindowTitled("Save?"));
    EXPECT_EQ(WaitForExit(), 0) << DescribeWindows();
    EXPECT_NE(ShownMessage(Log(), Title)
                  .find("This error occurred at line 71, column " + std::to_string(Column) + " of the file \"" +
                        Folder + "Actions.tam\"."),
              std::string::npos)
        << Log();
}

// The interest rate of the plant (the eighth field of the standard view's slot pane, which Tab reaches from the tree)
// typed without the quotes of its unit: the slot refuses it with an error box, and the log tells what was typed into
// which slot of which object, as no compiler error at a place in a source.
TEST_F(WorkbenchRunTest, AValueASlotRefusesIsLoggedWithTheSlotTheObjectAndWhatWasTyped)
{
    SKIP_WITHOUT_DISPLAY();
    HWND Main = StartOnTheExampleModel();
    ASSERT_NE(Main, nullptr);
    const std::string Library = ReadFile(Folder + "Library.nam");
    const size_t Plant = Library.find("{instance InstallationObject");
    ASSERT_NE(Plant, std::string::npos);
    const size_t IdBegin = Library.find("<:", Plant);
    const std::string PlantId = Library.substr(IdBegin, Library.find(":>", IdBegin) + 2 - IdBegin);

    for (int Field = 0; Field < 8; ++Field)
        PressKey(Main, VK_TAB);
    TypeAndPressReturn(Main, "8 percent");
    const std::string Title = "Command-Time Error 107: A floating point number with units equivalent to \"percent\" "
                              "was expected.";
    HWND Error = AwaitWindow([&](HWND Window) { return WindowText(Window).find(Title) != std::string::npos; });
    ASSERT_NE(Error, nullptr) << DescribeWindows() << Log();
    PressKey(Error, VK_RETURN);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows() << Log();

    // Escape gives the field its slot's value back; the log is read once the program has ended.
    PressKey(Main, VK_ESCAPE);
    EXPECT_EQ(ExitWithoutSaving(Main), 0) << DescribeWindows() << Log();
    const std::string Logged = Log();
    const size_t Refused = Logged.find("Typed value refused\n");
    ASSERT_NE(Refused, std::string::npos) << Logged;
    const std::string Refusal =
        "Slot = \"Interest rate\" (InterestRate) of the object " + PlantId + "\nTyped = '8 percent'\n";
    EXPECT_NE(Logged.find(Refusal, Refused), std::string::npos) << Logged;
    EXPECT_EQ(Logged.find("TAM Compiler Error"), std::string::npos) << Logged;
    EXPECT_EQ(Logged.find("line 0, column 0"), std::string::npos) << Logged;
}

} // namespace
