// The wizards' help text file: which lines a topic gathers, and what the display does without a file or a topic.
#include "workbench/TAMGUI_DisplayHelp.h"

#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/core/HV_Exception.h"

#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test drives the help-text functions through real files. The fixture gives a test one
// scratch path, which TopicText fills and reads back and TearDown deletes. A test that never calls
// TopicText therefore has a path with no file behind it, which the missing-file case relies on.
class HelpTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char Temp[MAX_PATH];
        GetTempPathA(MAX_PATH, Temp);
        // GetTempPathA returns a path ending in a backslash, so the name is appended directly. The
        // process id keeps test processes running at the same time off each other's file.
        Path = std::string(Temp) + "wizarddata_help_" + std::to_string(GetCurrentProcessId()) + ".dat";
    }
    void TearDown() override { DeleteFileA(Path.c_str()); }

    std::string TopicText(const std::string& FileText, const char* Topic)
    {
        WriteFile(Path, FileText);
        return TAMGUI_GetHelpTopicText(HVFileName(Path.c_str()), Topic).GetChars();
    }

    std::string Path;
};

TEST_F(HelpTextTest, ATopicGathersTheLinesOfEveryMarkerLineThatNamesIt)
{
    const std::string File = "Lines before the first marker belong to no topic.\r\n"
                             "[[[[[>>>>> Page1\r\n"
                             "One.\r\n"
                             "\r\n"
                             "After a blank line.\r\n"
                             "[[[[[>>>>> Page2 Other\n"
                             "Two.\n"
                             "[[[[[>>>>> Page10\n"
                             "Ten.\n"
                             "[[[[[>>>>> Empty\n"
                             "[[[[[>>>>> Page2\n"
                             "Two again.\n"
                             " [[[[[>>>>> Page2 is not a marker when indented\n"
                             "[[[[[>>>>> Last";
    // The name is matched as a part of the marker line, so "Page1" also gathers "Ten." from under
    // Page10. Blank lines are kept, and CR LF comes back as a bare newline.
    EXPECT_EQ(TopicText(File, "Page1"), "One.\n\nAfter a blank line.\nTen.\n");
    EXPECT_EQ(TopicText(File, "Page2"), "Two.\nTwo again.\n [[[[[>>>>> Page2 is not a marker when indented\n");
    EXPECT_EQ(TopicText(File, "Other"), "Two.\n");
    // Matching is case-sensitive.
    EXPECT_EQ(TopicText(File, "page1"), "");
    EXPECT_EQ(TopicText(File, "Empty"), "");
    // The marker is the file's last line and has no line end, so nothing follows to gather.
    EXPECT_EQ(TopicText(File, "Last"), "");
    EXPECT_EQ(TopicText(File, "Missing"), "");
}

TEST_F(HelpTextTest, AMissingFileIsAnErrorAndAMissingTopicIsSaidSo)
{
    try
    {
        // Nothing has written Path in this test, so the lookup must throw.
        TAMGUI_GetHelpTopicText(HVFileName(Path.c_str()), "Page1");
        ADD_FAILURE() << "no error for a missing file";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), HVString("Help file not found"));
        EXPECT_EQ(E.GetMessage(),
                  "The help file '" + HVFileName(Path.c_str()).GetAbsoluteName() + "' could not be found.");
    }

    // Beside the program: without a file the display fails; with one, a topic it lacks is said to have no help
    // (answered unattended).
    const ProgramFolderTurn Turn("DRO Help Text.dat");
    ASSERT_TRUE(Turn.IsTaken());
    const std::string Beside = ProgramFolder() + "DRO Help Text.dat";
    // A file left in the program folder would keep the next display from failing.
    DeleteFileA(Beside.c_str());
    EXPECT_EQ(TAMGUI_GetHelpTextFileName().GetAbsoluteName(), HVString(Beside.c_str()));
    EXPECT_THROW(DisplayHelpTopic("Page1"), HVException);
    WriteFile(Beside, "[[[[[>>>>> Page1\nOne.\n");
    HVFSetUnattendedMode(true);
    // An exception here is recorded as a failure and does not leave the test, so unattended mode
    // is still switched off and the file deleted.
    EXPECT_NO_THROW(DisplayHelpTopic("Page2"));
    HVFSetUnattendedMode(false);
    DeleteFileA(Beside.c_str());
}

} // namespace
