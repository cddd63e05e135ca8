#include "lib/framework/HVF_Help.h"

#include "lib/framework/HVF_ApplicationMetrics.h"

#include "lib/core/HV_CommandLine.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Win32.h"

#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Help availability is worked out once per run: this program has a user's guide from its start. The tests
// register metrics objects of their own while they ask for the metrics, so that no default object comes to stay.
class UsersGuideEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        HVFApplicationMetrics Metrics;
        Folder = (HVFApplicationMetrics::GetInstance()->GetExecutableDirectory() + "Documentation").GetChars();
        CreateDirectoryA(Folder.c_str(), nullptr);
        std::ofstream(HVF_Help_GetUsersGuideFileName().GetName().GetChars()) << "<guide/>";
        ASSERT_TRUE(HVF_Help_IsHelpAvailable());
    }
    void TearDown() override
    {
        HVFApplicationMetrics Metrics;
        DeleteFileA(HVF_Help_GetUsersGuideFileName().GetName().GetChars());
        RemoveDirectoryA(Folder.c_str());
    }

private:
    std::string Folder;
};

::testing::Environment* const Environment = ::testing::AddGlobalTestEnvironment(new UsersGuideEnvironment);

void ParseCommandLine(const char* Words)
{
    HVCommandLineParser Parser;
    Parser.Parse(HVString("program ") + Words, HVFileName("no default options file here.txt"));
}

TEST(HelpTest, TheUsersGuideLiesInTheDocumentationFolderBesideTheProgram)
{
    HVFApplicationMetrics Metrics;
    EXPECT_EQ(HVF_Help_GetUsersGuideFileName().GetName(),
              HVFApplicationMetrics::GetInstance()->GetExecutableDirectory() +
                  "Documentation\\Generic Application Users Guide.xml");
}

TEST(HelpTest, DisablingHelpNestsAndOneEnableTooManyFailsAnAssertion)
{
    ASSERT_TRUE(HVF_Help_IsHelpAvailable());
    HVF_Help_DisableHelp();
    HVF_Help_DisableHelp();
    HVF_Help_EnableHelp();
    EXPECT_FALSE(HVF_Help_IsHelpAvailable());
    HVF_Help_EnableHelp();
    EXPECT_TRUE(HVF_Help_IsHelpAvailable());
    EXPECT_EQ(FailedAssertion([] { HVF_Help_EnableHelp(); }), "DisableHelpCount > 0");
    EXPECT_TRUE(HVF_Help_IsHelpAvailable());
}

TEST(HelpTest, TheHelpFlagEndsStartUpWhenNoHelpIsAvailable)
{
    // Without the flag stage 5 does nothing, even without help.
    HVF_Help_DisableHelp();
    EXPECT_NO_THROW(HVF_Help_Stage(5));

    ParseCommandLine("-help");
    try
    {
        HVF_Help_Stage(5);
        ADD_FAILURE() << "no exception";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), HVString("No Help Available"));
        EXPECT_EQ(E.GetMessage(), HVString("Sorry, but no help is available for this application."));
    }
    // Other stages do not look at the flag.
    EXPECT_NO_THROW(HVF_Help_Stage(4));
    HVF_Help_EnableHelp();
    // With help available the flag opens the user's guide: the help dialog's tests show it.
    ParseCommandLine("-help-");
}

} // namespace
