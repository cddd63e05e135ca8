// The import of control-technology data files into the example model: the sample file's chemicals and case study
// as the model then holds them, the menu command with its file query, and batch runs of tamgui.exe on the sample
// file and on a damaged one.
#include "tests/wizarddata/ExampleModelSupport.h"

#include "workbench/TAMGUI_ControlTechnologyGeneration.h"
#include "workbench/TAMGUI_DataFileImport.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_FileNameQueryDialogBox.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_CodePageNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"

#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const char* const SampleFile = "Air Pollution Control Technology Data.dat";

// A file whose chemical is sound and whose case study fails at its hours of operation (line 6).
const char* const DamagedFile = "\"Solvent Q\" 0\n"
                                "  50 1000 350 500 7 1500 220 55 150 1.5 0.1 1e-5 0.07 0.3 11000 0.1 273 373\n"
                                "  0 0 0 0\n"
                                "END\n"
                                "\"Broken case\"\n"
                                "9000\n";

std::string TempFolder()
{
    char Temp[MAX_PATH];
    GetTempPathA(MAX_PATH, Temp);
    return Temp;
}

// The names of the user-defined chemicals and, after each, what the test asks of it.
std::vector<std::string> UserChemical(const std::string& Name, const std::string& Question)
{
    return AskModel("var Chemical: ChemicalObject;\n"
                    "foreach Chemical in Library.ChemicalLibrary.User_ChemicalList do\n"
                    "    if (Chemical.Name = '" + Name + "')\n"
                    "        " + Question + "\n"
                    "    end if;\n"
                    "end foreach;\n");
}

std::string ScenarioName()
{
    const std::vector<std::string> Name = AskModel("__SendString (worksheet.SingleControlScenario.Name);");
    return Name.empty() ? std::string() : Name.front();
}

using DataFileImportOnTheExampleModel = ExampleModelTest;

TEST_F(DataFileImportOnTheExampleModel, TheSampleFileAddsItsChemicalsAndBuildsItsCaseStudy)
{
    ImportControlTechnologyDataFile(HVFileName(ExamplePath(SampleFile).c_str()));

    EXPECT_EQ(UserChemical("Styrene", "__SendString (tostring (tofloat (Chemical.molecular_weight, \"gram/gmmole\")));"),
              std::vector<std::string>{"104.15"});
    EXPECT_EQ(UserChemical("Glass fiber dust",
                           "var Point: massdistributionobject;\n"
                           "foreach Point in Chemical.particulatemassdistribution do\n"
                           "    __SendString (tostring (tofloat (Point.aerodynamicdiameter, \"um\")));\n"
                           "end foreach;\n"
                           "__SendString (tostring (Chemical.Particulate));"),
              (std::vector<std::string>{"2", "5", "10", "20", "50", "True"}));

    EXPECT_EQ(ScenarioName(), "Reinforced plastics molding exhaust");
    EXPECT_EQ(AskModel("var Pollutant: PollutionConcentrationData;\n"
                       "var Scenario: ControlData;\n"
                       "Scenario := worksheet.SingleControlScenario;\n"
                       "__SendString (tostring (Scenario.duty));\n"
                       "foreach Pollutant in Scenario.Stream.PollutantConcentrations do\n"
                       "    __SendString (Pollutant.chemical.Name);\n"
                       "    __SendString (tostring (tofloat (Pollutant.User_MassFlow, \"pounds/hour\")));\n"
                       "end foreach;\n"),
              (std::vector<std::string>{"shift", "Styrene", "55", "Toluene", "12"}));

    DeleteFileA("Control Technology Analysis.yam");
    RunControlTechnologiesAnalysis();
    const HVString Report = HVReadFileContents(HVFileName("Control Technology Analysis.yam"));
    EXPECT_TRUE(Report.Contains("operated 6,000 hours a year (shift duty), required reduction 90.0 %"));
    EXPECT_TRUE(Report.Contains("fourth quarter 2023 dollars"));
}

// The model is asked for each chemical of the case study as the file is read: one it does not know is refused at
// its line, before any of the case study is made and without the error of a failed code fragment.
TEST_F(DataFileImportOnTheExampleModel, AChemicalTheModelDoesNotKnowIsRefusedAtItsLine)
{
    std::string Text = ReadFile(ExamplePath(SampleFile));
    Text.replace(Text.find("\"Toluene\"  12.0"), 9, "\"Unobtainium\"");
    Text.replace(Text.find("Reinforced plastics molding exhaust"), 19, "Never made");
    const std::string File = TempFolder() + "wizarddata_unknown_chemical.dat";
    WriteFile(File, Text);
    const size_t FragmentErrorsBefore = ShownFragmentErrors().size();
    try
    {
        ImportControlTechnologyDataFile(HVFileName(File.c_str()));
        ADD_FAILURE() << "the file was imported";
    }
    catch (const HVException& E)
    {
        const std::string Message = E.GetMessage().GetChars();
        const std::string Line =
            std::to_string(std::count(Text.begin(), Text.begin() + Text.find("Unobtainium"), '\n') + 1);
        EXPECT_EQ(Message.rfind("Unknown chemical \"Unobtainium\"", 0), 0u) << Message;
        EXPECT_NE(Message.find("This error occurred at line " + Line + " of file"), std::string::npos) << Message;
    }
    EXPECT_EQ(ShownFragmentErrors().size(), FragmentErrorsBefore);
    EXPECT_NE(ScenarioName(), "Never made molding exhaust");
    DeleteFileA(File.c_str());
}

// The user's part in the file query: the file to choose, or none for Cancel.
class ChooseFile : public HVFFileDialogService
{
public:
    BOOL GetOpenFileName(OPENFILENAMEW& Arguments) override
    {
        Title = Arguments.lpstrTitle ? HVDescribeInCodePage(Arguments.lpstrTitle).GetChars() : "";
        StartName = HVDescribeInCodePage(Arguments.lpstrFile).GetChars();
        if (Chosen.empty())
            return FALSE;
        const std::wstring Answer = HVWideFromCodePage(Chosen.data(), static_cast<int>(Chosen.size()));
        std::wcsncpy(Arguments.lpstrFile, Answer.c_str(), Arguments.nMaxFile - 1);
        return TRUE;
    }
    DWORD GetExtendedError() override { return 0; }

    std::string Chosen;
    std::string Title;
    std::string StartName;
};

class MenuImportTest : public ExampleModelTest
{
protected:
    void SetUp() override
    {
        Previous = HVFInstallFileDialogService(&Dialog);
        HVFSetUnattendedMode(true);
    }
    void TearDown() override
    {
        HVFSetUnattendedMode(false);
        HVFInstallFileDialogService(Previous);
    }

    ChooseFile Dialog;
    HVFFileDialogService* Previous = nullptr;
    TAMGUI_ViewManagerGlyph ViewManager;
};

TEST_F(MenuImportTest, TheChosenFileIsImportedAndTheCaseChanges)
{
    // Cancelling the query does nothing.
    EXPECT_THROW(ImportControlTechnologyDataFromMenu(), HVCancelCurrentOperationException);
    EXPECT_EQ(Dialog.Title, "Select the file you wish to import");
    EXPECT_EQ(HVFileName(Dialog.StartName.c_str()).GetBaseNameAndExtension(), HVString(SampleFile));
    EXPECT_FALSE(ViewManager.IsCaseChanged());

    Dialog.Chosen = ExamplePath(SampleFile);
    ImportControlTechnologyDataFromMenu();
    EXPECT_TRUE(ViewManager.IsCaseChanged());
    EXPECT_EQ(ScenarioName(), "Reinforced plastics molding exhaust");
    // The next query starts at the file chosen last.
    Dialog.Chosen.clear();
    EXPECT_THROW(ImportControlTechnologyDataFromMenu(), HVCancelCurrentOperationException);
    EXPECT_NE(Dialog.StartName.find(SampleFile), std::string::npos);
}

// A file saved by an editor that ends the last line without a line feed.
TEST_F(MenuImportTest, AFileThatEndsRightAfterItsLastENDIsImported)
{
    std::string Text = ReadFile(ExamplePath(SampleFile));
    Text.replace(Text.find("Reinforced plastics molding exhaust"), 19, "Cut short");
    const std::string Cut = TempFolder() + "wizarddata_no_last_line_feed.dat";
    WriteFile(Cut, Text.substr(0, Text.rfind("END") + 3));
    Dialog.Chosen = Cut;
    ImportControlTechnologyDataFromMenu();
    EXPECT_EQ(ScenarioName(), "Cut short molding exhaust");
    DeleteFileA(Cut.c_str());
}

TEST_F(MenuImportTest, AFailedImportKeepsTheChemicalsBeforeItAndMarksTheCaseChanged)
{
    const std::string Damaged = TempFolder() + "wizarddata_damaged.dat";
    WriteFile(Damaged, DamagedFile);
    Dialog.Chosen = Damaged;
    const std::string NameBefore = ScenarioName();
    try
    {
        ImportControlTechnologyDataFromMenu();
        ADD_FAILURE() << "the damaged file was imported";
    }
    catch (const HVException& E)
    {
        EXPECT_NE(std::string(E.GetMessage().GetChars()).find("This error occurred at line 6 of file"),
                  std::string::npos)
            << E.GetMessage().GetChars();
    }
    EXPECT_TRUE(ViewManager.IsCaseChanged());
    EXPECT_EQ(UserChemical("Solvent Q", "__SendString (Chemical.Name);"), std::vector<std::string>{"Solvent Q"});
    EXPECT_EQ(ScenarioName(), NameBefore);
    DeleteFileA(Damaged.c_str());
}

// ---- Batch runs of tamgui.exe -----------------------------------------------------------------------------------

class BatchImportRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int Serial = 0;
        Folder = TempFolder() + "wizarddata_batch_" + std::to_string(GetCurrentProcessId()) + "_" +
                 std::to_string(++Serial) + "\\";
        // Process numbers repeat from one run of the tests to the next: what an earlier run left goes first.
        RemoveFolder(Folder);
        ASSERT_TRUE(CreateDirectoryA(Folder.c_str(), nullptr));
        ASSERT_TRUE(CopyFileA((ProgramFolder() + "tamgui.exe").c_str(), (Folder + "tamgui.exe").c_str(), FALSE));
        WIN32_FIND_DATAA Found;
        const std::string Examples = ExamplePath("");
        HANDLE Search = FindFirstFileA((Examples + "*").c_str(), &Found);
        ASSERT_NE(Search, INVALID_HANDLE_VALUE) << Examples;
        do
        {
            const bool IsFile = not (Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
            ASSERT_TRUE(not IsFile or
                        CopyFileA((Examples + Found.cFileName).c_str(), (Folder + Found.cFileName).c_str(), FALSE));
        } while (FindNextFileA(Search, &Found));
        FindClose(Search);
    }

    // A failed test leaves its folder for a look at the log.
    void TearDown() override
    {
        if (not HasFailure())
            RemoveFolder(Folder);
    }

    // Runs the program in the folder; its exit code, or -1 when it did not end in time.
    long Run(const std::string& Arguments)
    {
        std::string CommandLine = "\"" + Folder + "tamgui.exe\" " + Arguments;
        STARTUPINFOA Startup{};
        Startup.cb = sizeof Startup;
        PROCESS_INFORMATION Process{};
        if (not CreateProcessA(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, Folder.c_str(),
                               &Startup, &Process))
            return -2;
        long ExitCode = -1;
        if (WaitForSingleObject(Process.hProcess, 120000) == WAIT_OBJECT_0)
        {
            DWORD Code = 0;
            GetExitCodeProcess(Process.hProcess, &Code);
            ExitCode = static_cast<long>(Code);
        }
        else
            TerminateProcess(Process.hProcess, 99);
        CloseHandle(Process.hProcess);
        CloseHandle(Process.hThread);
        return ExitCode;
    }

    std::string Log() const { return ReadFile(Folder + "tamgui.log"); }

    std::string Folder;
};

TEST_F(BatchImportRunTest, TheSampleFileIsImportedAndAnalysed)
{
    SKIP_WITHOUT_DISPLAY();
    EXPECT_EQ(Run("-controlstream \"" + std::string(SampleFile) + "\""), 0) << Log();
    const std::string Report = ReadFile(Folder + "Control Technology Analysis.yam");
    EXPECT_NE(Report.find("operated 6,000 hours a year (shift duty), required reduction 90.0 %"), std::string::npos)
        << Log();
    EXPECT_NE(Report.find("fourth quarter 2023 dollars"), std::string::npos);
    EXPECT_NE(Log().find("Batch run: done"), std::string::npos) << Log();
}

// A run that fails writes its errors to the log, ends with exit code 1 and runs no analysis: a report on the
// library's sample scenario, or on a case study the file made only in part, would stand for the file's data.
TEST_F(BatchImportRunTest, AFailedImportEndsWithExitCodeOneItsErrorInTheLogAndNoAnalysis)
{
    SKIP_WITHOUT_DISPLAY();
    const std::string Sample = ReadFile(ExamplePath(SampleFile));
    // The line on which a text of the sample stands.
    const auto LineOf = [&Sample](const std::string& Text) {
        return "This error occurred at line " +
               std::to_string(std::count(Sample.begin(), Sample.begin() + Sample.find(Text), '\n') + 1) + " of file";
    };
    std::string WithUnknownChemical = Sample;
    WithUnknownChemical.replace(WithUnknownChemical.find("\"Styrene\"  55.0"), 9, "\"Unobtainium\"");
    // Saved with carriage returns alone for line ends, and a temperature no Float holds.
    std::string TooHot;
    for (const char Ch : Sample)
        TooHot += Ch == '\n' ? '\r' : Ch;
    TooHot.replace(TooHot.find("300.0       # temperature"), 5, "1e39 ");
    const struct
    {
        std::string Name;
        std::string Text;
        std::vector<std::string> Logged;
    } Cases[] = {
        {"Damaged.dat",
         DamagedFile,
         {"The floating point value 9000 is out of range.", "This error occurred at line 6 of file"}},
        // The model knows no chemical of that name: the file's line says so before any of the case study is made.
        {"Unknown chemical.dat",
         WithUnknownChemical,
         {"Unknown chemical \"Unobtainium\"", LineOf("\"Styrene\"  55.0"), "Unknown chemical.dat"}},
        {"Too hot.dat",
         TooHot,
         {"The floating point value 1E39 is out of range.", LineOf("300.0       # temperature"), "Too hot.dat"}},
        {"Text after the end.dat",
         Sample + "\"Another case\"\n",
         {"Unexpected text after the end of the control-stream record",
          "This error occurred at line " + std::to_string(std::count(Sample.begin(), Sample.end(), '\n') + 1) +
              " of file"}},
    };
    for (const auto& Case : Cases)
    {
        WriteFile(Folder + Case.Name, Case.Text);
        EXPECT_EQ(Run("-controlstream \"" + Case.Name + "\""), 1) << Case.Name;
        const std::string Text = Log();
        for (const std::string& Logged : Case.Logged)
            EXPECT_NE(Text.find(Logged), std::string::npos) << Case.Name << ": " << Logged << "\n" << Text;
        EXPECT_EQ(Text.find("internal code fragment"), std::string::npos) << Case.Name << "\n" << Text;
        EXPECT_NE(Text.find("Batch run: the import failed; the analysis does not run"), std::string::npos) << Text;
        EXPECT_NE(Text.find("Batch run: failed"), std::string::npos) << Text;
        EXPECT_FALSE(FileExists(Folder + "Control Technology Analysis.yam")) << Case.Name;
    }
}

TEST_F(BatchImportRunTest, AnAnalysisThatFailsEndsWithExitCodeOneAndItsErrorInTheLog)
{
    SKIP_WITHOUT_DISPLAY();
    std::string Actions = ReadFile(Folder + "Actions.tam");
    const std::string Analysis = "    RunControlTechnologyAnalysis;\nend action MenuAction32;";
    ASSERT_NE(Actions.find(Analysis), std::string::npos);
    Actions.replace(Actions.find(Analysis), Analysis.size(),
                    "    RaiseModelDataException ('No analysis today', 'The test says so.');\nend action MenuAction32;");
    WriteFile(Folder + "Actions.tam", Actions);
    EXPECT_EQ(Run("-controlstream \"" + std::string(SampleFile) + "\""), 1);
    const std::string Text = Log();
    EXPECT_NE(Text.find("Batch run: running the control-technology analysis"), std::string::npos) << Text;
    EXPECT_NE(Text.find("A user-defined TAM exception of class modeldataexception"), std::string::npos) << Text;
    EXPECT_NE(Text.find("Batch run: failed"), std::string::npos) << Text;
    EXPECT_FALSE(FileExists(Folder + "Control Technology Analysis.yam"));
}

// Whatever is wrong with a batch run's command line goes to the log: the run ends at once with exit code 1.
TEST_F(BatchImportRunTest, ACommandLineErrorEndsTheRunWithExitCodeOneAndTheErrorInTheLog)
{
    SKIP_WITHOUT_DISPLAY();
    const struct
    {
        std::string Arguments;
        std::string Logged;
    } Cases[] = {
        {"-controlstream", "Additional text should appear on the command line after option '-controlstream'."},
        {"-controlstream \"Air Pollution", "an opening double-quote character"},
        {"-controlstream Missing.dat", "Missing.dat"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Run(Case.Arguments), 1) << Case.Arguments;
        EXPECT_NE(Log().find(Case.Logged), std::string::npos) << Case.Arguments << "\n" << Log();
        EXPECT_FALSE(FileExists(Folder + "Control Technology Analysis.yam")) << Case.Arguments;
    }
}

} // namespace
