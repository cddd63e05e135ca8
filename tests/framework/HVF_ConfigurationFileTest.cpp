#include "lib/framework/HVF_ConfigurationFile.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Registry.h"

#include "tests/core/HVLOW_WIN_TestSupport.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/framework/ConfigurationTestSupport.h"

#include <gtest/gtest.h>

namespace {

uint32_t Fingerprint(const HVRegistryFolder& Folder)
{
    HVCRCHasher Hasher;
    Folder.AddToCRC(Hasher);
    return Hasher.GetCRC();
}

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
    Loaded.SetInt32("Stale", 1);
    Plugin.LoadConfiguration(&Loaded);
    EXPECT_EQ(Fingerprint(Loaded), Fingerprint(Saved));
    EXPECT_FALSE(Loaded.DoesExist("Stale"));
}

TEST_F(ConfigurationFileTest, EveryStartCountsAndEveryRunIsDated)
{
    HVRegistryFolder Root;
    Plugin.RecordRunStart(&Root);
    HVRegistryFolder* Statistics = Root.GetExistingSubFolder("Last Run Statistics");
    EXPECT_EQ(Statistics->GetInt32("Execution Count", 0), 1);
    EXPECT_TRUE(Statistics->DoesExist("Execution Began"));
    EXPECT_FALSE(Statistics->DoesExist("Execution Ended"));
    Plugin.RecordRunStart(&Root);
    Plugin.RecordRunEnd(&Root);
    EXPECT_EQ(Statistics->GetInt32("Execution Count", 0), 2);
    EXPECT_TRUE(Statistics->DoesExist("Execution Ended"));
}

TEST_F(ConfigurationFileTest, AFileThatCannotBeReadLeavesAnEmptyTreeAndTheLogSaysWhy)
{
    HVRegistryFolder Complete;
    FillSettings(Complete);
    Plugin.SaveConfiguration(&Complete);
    const std::string Valid = File.ReadAll();

    struct Case
    {
        const char* Name;
        bool Exists;
        std::string Bytes;
        const char* Logged;
    };
    const Case Cases[] = {
        {"missing", false, "", "No configuration file"},
        {"empty", true, "", "Configuration file not read"},
        {"not a folder", true, "XXXX" + Valid.substr(4), "Configuration file not read"},
        // Cut in the middle of the string item deep in the tree: not even the items before it stay.
        {"truncated", true, Valid.substr(0, Valid.size() - 9), "Configuration file not read"},
    };
    const uint32_t EmptyTree = Fingerprint(HVRegistryFolder());
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        DeleteFileA(File.GetPath().c_str());
        if (C.Exists)
            File.WriteAll(C.Bytes);
        HVRegistryFolder Root;
        Root.SetInt32("Stale", 1);
        HVLOW_DebugLogCapture Log;
        Plugin.LoadConfiguration(&Root);
        EXPECT_EQ(Fingerprint(Root), EmptyTree);
        EXPECT_NE(Log.Finish().find(C.Logged), std::string::npos);
    }
}

TEST_F(ConfigurationFileTest, AReadOnlyFileStaysAsItWas)
{
    File.WriteAll("kept");
    SetFileAttributesA(File.GetPath().c_str(), FILE_ATTRIBUTE_READONLY);
    HVRegistryFolder Root;
    FillSettings(Root);
    Plugin.SaveConfiguration(&Root);
    SetFileAttributesA(File.GetPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(File.ReadAll(), "kept");
}

TEST(ConfigurationFoldersTest, DialogAndWizardFoldersAreMadeWhenMissing)
{
    HVApplicationConfigurationRegistryStage(0);
    HVRegistryFolder* Find = HVFGetDialogBoxConfigurationFolder("Find");
    EXPECT_EQ(HVGetApplicationConfigurationRegistry()->GetExistingSubFolder("Dialog Box Configuration")
                  ->GetExistingSubFolder("Find"),
              Find);
    EXPECT_EQ(HVFGetDialogBoxConfigurationFolder("Find"), Find);
    HVRegistryFolder* Wizard = HVFGetWizardConfigurationFolder("Control Technology");
    EXPECT_EQ(HVGetApplicationConfigurationRegistry()->GetExistingSubFolder("Wizard Configuration")
                  ->GetExistingSubFolder("Control Technology"),
              Wizard);
    HVApplicationConfigurationRegistryStage(12);
}

} // namespace
