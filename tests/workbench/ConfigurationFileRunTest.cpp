// Whole runs of tamgui.exe on a damaged configuration file: the settings that can still be read stay in effect, a
// box at start-up says what was not read and where the damaged file was kept, and at the end the settings in use
// are written in its place; a batch run keeps the copy, says where, and leaves the file as it is.
#include "tests/workbench/WorkbenchRun.h"

#include "lib/core/HV_Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST_F(WorkbenchRunTest, ADamagedConfigurationFileKeepsWhatCanBeReadAndIsKeptAside)
{
    SKIP_WITHOUT_DISPLAY();
    const std::string Configuration = Folder + "TAMGUI.cfg";
    {
        HVRegistryFolder Root;
        Root.CreateSubFolder("Last Run Statistics")->SetInt32("Execution Count", 41);
        HVRegistryFolder* Wizard =
            Root.CreateSubFolder("Wizard Configuration")->CreateSubFolder("Control Stream Wizard");
        Wizard->SetString("CaseStudyTitle", "Kiln 4");
        Wizard->SetInt32("DutyCycle", 1);
        Wizard->SetDouble("Temperature", 350.0);
        Root.CreateSubFolder("Named Topics")->CreateSubFolder("User Options")->SetInt32("UserLevel", 2);
        ConfigurationFile(Configuration).SaveConfiguration(&Root);
    }
    // One byte of the stored temperature, the last of its double, changed.
    std::string Damaged = ReadFile(Configuration);
    const size_t Temperature = Damaged.find("Temperature");
    ASSERT_NE(Temperature, std::string::npos);
    Damaged[Temperature + 11 + 4 + 7] ^= 0x10;
    WriteFile(Configuration, Damaged);

    Start("");
    HWND Box = AwaitWindowTitled("Configuration file damaged");
    ASSERT_NE(Box, nullptr) << DescribeWindows();
    HWND Main = AwaitWindowTitled("Workbench Test Model 1.5");
    ASSERT_NE(Main, nullptr) << DescribeWindows();
    PressKey(Box, VK_RETURN);
    ASSERT_TRUE(ShowsOnlyTheMainWindow(Main)) << DescribeWindows();
    ChooseMenuItem(Main, 'f', 'x');
    ASSERT_EQ(WaitForExit(), 0) << DescribeWindows();

    // What the box said, as the log kept it.
    const std::string Text = Log();
    EXPECT_NE(Text.find("TAMGUI.cfg could not be read whole. Not read:\n\n"
                        "    - the setting 'Wizard Configuration/Control Stream Wizard/Temperature'\n\n"
                        "The settings that could be read are in use. A copy of the damaged file was kept as "),
              std::string::npos)
        << Text;
    EXPECT_NE(Text.find("TAMGUI.cfg.bad, and "), std::string::npos) << Text;
    EXPECT_EQ(ReadFile(Configuration + ".bad"), Damaged);

    // The settings that were read were in effect: counted on, loaded into the wizard's answers and saved from them;
    // the lost temperature is the wizard's default.
    HVRegistryFolder Written;
    ConfigurationFile(Configuration).LoadConfiguration(&Written);
    ASSERT_TRUE(Written.IsSubFolder("Wizard Configuration"));
    HVRegistryFolder* Wizard =
        Written.GetExistingSubFolder("Wizard Configuration")->GetExistingSubFolder("Control Stream Wizard");
    EXPECT_EQ(Wizard->GetString("CaseStudyTitle", ""), "Kiln 4");
    EXPECT_EQ(Wizard->GetInt32("DutyCycle", 0), 1);
    EXPECT_EQ(Wizard->GetDouble("Temperature", 0.0), 298.0);
    EXPECT_EQ(Written.GetExistingSubFolder("Last Run Statistics")->GetInt32("Execution Count", 0), 42);
    EXPECT_EQ(Written.GetExistingSubFolder("Named Topics")->GetExistingSubFolder("User Options")->GetInt32("UserLevel", 0),
              2);
}

// The copy of an earlier damage stays: the new damage is kept under a name of its own, which the log names, and the
// log says what a batch run does with the file: nothing. A second run on the same damage keeps no second copy.
TEST_F(WorkbenchRunTest, ABatchRunKeepsADamagedConfigurationFileBesideTheCopyOfAnEarlierDamage)
{
    SKIP_WITHOUT_DISPLAY();
    const std::string Configuration = Folder + "TAMGUI.cfg";
    {
        HVRegistryFolder Root;
        Root.CreateSubFolder("Named Topics")->CreateSubFolder("User Options")->SetInt32("UserLevel", 2);
        ConfigurationFile(Configuration).SaveConfiguration(&Root);
    }
    std::string Damaged = ReadFile(Configuration);
    Damaged.resize(Damaged.size() - 3);
    WriteFile(Configuration, Damaged);
    const std::string Earlier = "the copy of an earlier damage";
    WriteFile(Configuration + ".bad", Earlier);
    // A data file that the import refuses: the run ends early, as a failed batch run.
    WriteFile(Folder + "Data.dat", "");

    for (int Run = 1; Run <= 2; ++Run)
    {
        SCOPED_TRACE("run " + std::to_string(Run));
        Start("-controlstream Data.dat");
        ASSERT_EQ(WaitForExit(), 1) << Log();
        const std::string Text = Log();
        EXPECT_NE(Text.find("TAMGUI.cfg could not be read whole. Not read:"), std::string::npos) << Text;
        EXPECT_NE(Text.find("A copy of the damaged file was kept as "), std::string::npos) << Text;
        EXPECT_NE(Text.find("TAMGUI.cfg.bad-2. This run does not save its settings: "), std::string::npos) << Text;
        EXPECT_NE(Text.find("TAMGUI.cfg is left as it is until a run that ends normally replaces it"),
                  std::string::npos)
            << Text;
        EXPECT_EQ(ReadFile(Configuration + ".bad"), Earlier);
        EXPECT_EQ(ReadFile(Configuration + ".bad-2"), Damaged);
        EXPECT_FALSE(FileExists(Configuration + ".bad-3"));
        EXPECT_EQ(ReadFile(Configuration), Damaged);
    }
}

} // namespace
