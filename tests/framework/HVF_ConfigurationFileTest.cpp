/*
 * Checks that a tree of settings survives the way into its file and back, and what happens when
 * the file is damaged, missing or read-only. Most tests pass registry folders through a plugin
 * tied to a temporary file and compare whole trees by their CRC. What a load finds affects later
 * calls on the same plugin: it decides what stage 6 announces and whether a save may replace the
 * file. The order of load, stage 6 and save therefore matters.
 */
#include "lib/framework/HVF_ConfigurationFile.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/framework/HVF_ErrorBoxes.h"

#include "tests/core/HVLOW_WIN_TestSupport.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/framework/ConfigurationTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Counts matches that do not overlap, as each search resumes behind the last match: "aa" occurs
// twice in "aaaa". Part must not be empty, or the search would never move on.
size_t CountOf(const std::string& Text, const std::string& Part)
{
    size_t Found = 0;
    for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + Part.size()))
        ++Found;
    return Found;
}

// Reduces a tree to one number, so that two trees can be compared without walking through their
// entries. Different numbers prove a difference; equal ones are taken as equality.
uint32_t Fingerprint(const HVRegistryFolder& Folder)
{
    HVCRCHasher Hasher;
    Folder.AddToCRC(Hasher);
    return Hasher.GetCRC();
}

// One setting at the root and two of different types two levels down, so saving has to descend
// into subfolders. The damage test relies on the text "stream" and on its neighbour "Match Case".
void FillSettings(HVRegistryFolder& Root)
{
    Root.SetInt32("Width", 640);
    HVRegistryFolder* Dialog = Root.GetOrCreateSubFolder("Dialog Box Configuration")->GetOrCreateSubFolder("Find");
    Dialog->SetString("Last Text", "stream");
    Dialog->SetBool("Match Case", true);
}

class ConfigurationFileTest : public ::testing::Test
{
protected:
    // Must stay declared before Plugin: members are initialized in this order, and Plugin is built
    // from File.
    HVTemporaryFile File{"configuration"};
    FilePlugin Plugin{File};
};

TEST_F(ConfigurationFileTest, ASavedTreeIsReadBackWhole)
{
    HVRegistryFolder Saved;
    FillSettings(Saved);
    Plugin.SaveConfiguration(&Saved);
    ASSERT_TRUE(File.Exists());

    HVRegistryFolder Loaded;
    // Not in the saved tree, so it must be gone after loading: a load replaces what the folder
    // held instead of merging into it.
    Loaded.SetInt32("Stale", 1);
    Plugin.LoadConfiguration(&Loaded);
    EXPECT_EQ(Fingerprint(Loaded), Fingerprint(Saved));
    EXPECT_FALSE(Loaded.DoesExist("Stale"));
}

TEST_F(ConfigurationFileTest, EveryStartCountsAndEveryRunIsDated)
{
    HVRegistryFolder Root;
    Plugin.RecordRunStart(&Root);
    // The pointer is used again after the later calls, so these have to update this folder and not
    // put a new one in its place.
    HVRegistryFolder* Statistics = Root.GetExistingSubFolder("Last Run Statistics");
    EXPECT_EQ(Statistics->GetInt32("Execution Count", 0), 1);
    EXPECT_TRUE(Statistics->DoesExist("Execution Began"));
    EXPECT_FALSE(Statistics->DoesExist("Execution Ended"));
    Plugin.RecordRunStart(&Root);
    Plugin.RecordRunEnd(&Root);
    // The second start raised the count from 1 to 2; recording the end adds nothing to it.
    EXPECT_EQ(Statistics->GetInt32("Execution Count", 0), 2);
    EXPECT_TRUE(Statistics->DoesExist("Execution Ended"));
}

// A damaged file keeps every setting that can be read; it is copied aside byte for byte, the log and the box at
// start-up say what was not read and where the copy is, and at the end the settings in use replace it.
TEST_F(ConfigurationFileTest, ADamagedFileKeepsWhatCanBeReadIsCopiedAsideAndThenReplaced)
{
    HVRegistryFolder Complete;
    FillSettings(Complete);
    Plugin.SaveConfiguration(&Complete);
    std::string Damaged = File.ReadAll();
    // Flips one bit, turning 's' (0x73) into 'S' (0x53). The length stays the same and the text is
    // still readable, so the damage does not show in the file's layout.
    Damaged[Damaged.find("stream")] ^= 0x20;
    File.WriteAll(Damaged);
    const std::string Bad = File.GetPath() + ".bad";
    // A copy left from before would occupy the name, and the notice expected below names exactly
    // this path.
    DeleteFileA(Bad.c_str());

    HVRegistryFolder Root;
    HVLOW_DebugLogCapture Log;
    Plugin.LoadConfiguration(&Root);
    HVRegistryFolder* Find = Root.GetExistingSubFolder("Dialog Box Configuration")->GetExistingSubFolder("Find");
    // Only the damaged setting is lost; the one beside it in the same folder and the one at the
    // root are kept.
    EXPECT_FALSE(Find->DoesExist("Last Text"));
    EXPECT_TRUE(Find->GetBool("Match Case", false));
    EXPECT_EQ(Root.GetInt32("Width", 0), 640);
    EXPECT_EQ(ReadFile(Bad), Damaged);

    {
        // Unattended, the box is written to the log instead of waiting for someone to close it.
        // The guard restores the mode at the end of the block, so later tests are not affected.
        HVFSetUnattendedMode(true);
        const auto Attended = HVOnScopeExit([] { HVFSetUnattendedMode(false); });
        Plugin.PerformStage(6);
        Plugin.PerformStage(6);
    }
    const std::string Logged = Log.Finish();
    const std::string Notice = "The configuration file " + File.GetPath() + " could not be read whole. Not read:\n\n"
                               "    - the setting 'Dialog Box Configuration/Find/Last Text'\n\n"
                               "The settings that could be read are in use. A copy of the damaged file was kept as " +
                               Bad + ", and " + File.GetPath() + " will hold the settings in use when the program ends.";
    // Once when read, once as the box that nobody is there to see; the second stage 6 shows nothing.
    EXPECT_EQ(CountOf(Logged, Notice), 2u) << Logged;
    EXPECT_EQ(CountOf(Logged, "Configuration file damaged"), 2u) << Logged;

    // Saving is allowed here because the damaged file has been copied aside. The save and the
    // reload must leave that copy untouched.
    Plugin.SaveConfiguration(&Root);
    HVRegistryFolder Saved;
    Plugin.LoadConfiguration(&Saved);
    EXPECT_EQ(Fingerprint(Saved), Fingerprint(Root));
    EXPECT_EQ(ReadFile(Bad), Damaged);
    DeleteFileA(Bad.c_str());
}

TEST_F(ConfigurationFileTest, AFileWithNothingToReadLeavesAnEmptyTreeAndIsCopiedAside)
{
    const std::string Bad = File.GetPath() + ".bad";
    struct Case
    {
        const char* Name;
        // Says whether the file is written before loading, and so also whether a copy is expected:
        // a missing file leaves nothing to copy.
        bool Exists;
        std::string Bytes;
        const char* Logged;
    };
    const Case Cases[] = {
        {"missing", false, "", "There is no configuration file"},
        {"empty", true, "", "    - the whole file: its first bytes are damaged or missing"},
        {"another file's text", true, "Width=640\r\n", "    - the whole file: it does not begin with a registry folder"},
    };
    const uint32_t EmptyTree = Fingerprint(HVRegistryFolder());
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // Each case starts with neither file nor copy, so what is found afterwards comes from that
        // case alone.
        DeleteFileA(File.GetPath().c_str());
        DeleteFileA(Bad.c_str());
        if (C.Exists)
            File.WriteAll(C.Bytes);
        HVRegistryFolder Root;
        Root.SetInt32("Stale", 1);
        HVLOW_DebugLogCapture Log;
        Plugin.LoadConfiguration(&Root);
        EXPECT_EQ(Fingerprint(Root), EmptyTree);
        EXPECT_NE(Log.Finish().find(C.Logged), std::string::npos);
        // INVALID_FILE_ATTRIBUTES means that nothing of that name was found, so the left side is
        // true exactly when a copy was made.
        EXPECT_EQ(GetFileAttributesA(Bad.c_str()) != INVALID_FILE_ATTRIBUTES, C.Exists);
        if (C.Exists)
        {
            EXPECT_EQ(ReadFile(Bad), C.Bytes);
        }
    }
    DeleteFileA(Bad.c_str());
}

// Without a copy of the damaged file, nothing may take its place.
TEST_F(ConfigurationFileTest, ADamagedFileThatCannotBeCopiedAsideStaysAsItWas)
{
    const std::string Damaged = "37 D4 8F 12 damaged";
    File.WriteAll(Damaged);
    // Folders in the places of the first copy and of the next one, which the copy is then written to.
    const std::string First = File.GetPath() + ".bad";
    const std::string Bad = File.GetPath() + ".bad-2";
    // A folder of that name keeps a file from being written there. With both names taken, no copy
    // can be made.
    ASSERT_TRUE(CreateDirectoryA(First.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(Bad.c_str(), nullptr));
    const auto RemoveBad = HVOnScopeExit([&] {
        RemoveDirectoryA(First.c_str());
        RemoveDirectoryA(Bad.c_str());
    });

    HVRegistryFolder Root;
    HVLOW_DebugLogCapture Log;
    Plugin.LoadConfiguration(&Root);
    // Gives the save something to write, so that an unchanged file really shows a refused save.
    FillSettings(Root);
    Plugin.SaveConfiguration(&Root);
    const std::string Logged = Log.Finish();
    EXPECT_EQ(File.ReadAll(), Damaged);
    EXPECT_NE(Logged.find("The damaged file could not be copied to " + Bad +
                          ", so it is left as it is, and the settings of this run will not be saved."),
              std::string::npos)
        << Logged;
    EXPECT_NE(Logged.find("Configuration file not written"), std::string::npos) << Logged;
}

TEST_F(ConfigurationFileTest, AReadOnlyFileStaysAsItWas)
{
    // Nothing is loaded in this test, so the read-only attribute alone has to stop the save.
    File.WriteAll("kept");
    SetFileAttributesA(File.GetPath().c_str(), FILE_ATTRIBUTE_READONLY);
    HVRegistryFolder Root;
    FillSettings(Root);
    Plugin.SaveConfiguration(&Root);
    // Lifted again because Windows does not delete read-only files.
    SetFileAttributesA(File.GetPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(File.ReadAll(), "kept");
}

TEST(ConfigurationFoldersTest, DialogAndWizardFoldersAreMadeWhenMissing)
{
    // The folders below live in the application's own registry, so stage 0 comes before its first
    // use and stage 12 after the last. Find and Wizard are not to be used after stage 12.
    HVApplicationConfigurationRegistryStage(0);
    HVRegistryFolder* Find = HVFGetDialogBoxConfigurationFolder("Find");
    EXPECT_EQ(HVGetApplicationConfigurationRegistry()->GetExistingSubFolder("Dialog Box Configuration")
                  ->GetExistingSubFolder("Find"),
              Find);
    // Asking again returns the same folder, not a second one, so settings already stored there are
    // not lost.
    EXPECT_EQ(HVFGetDialogBoxConfigurationFolder("Find"), Find);
    HVRegistryFolder* Wizard = HVFGetWizardConfigurationFolder("Control Technology");
    EXPECT_EQ(HVGetApplicationConfigurationRegistry()->GetExistingSubFolder("Wizard Configuration")
                  ->GetExistingSubFolder("Control Technology"),
              Wizard);
    HVApplicationConfigurationRegistryStage(12);
}

} // namespace
