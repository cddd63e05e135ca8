/*
 * Opens the user's guide in the help dialog and checks what its browser shows, which topics it
 * lists and when the dialog object goes away. The fixture writes a small guide into a folder of
 * its own, and the tests read the result back through the one current dialog, its browser and the
 * window list. Closing the dialog's window only queues its deletion, so tests that close it that
 * way must run the action queue before they expect the object to be gone.
 */
#include "lib/framework/HVF_HelpDialogBox.h"

#include "lib/framework/HVFOxHVF_DocumentBrowserGlyph.h"
#include "lib/framework/HVF_ConfigurationFile.h"
#include "lib/framework/HVF_Help.h"

#include "lib/controls/HVF_AdjustablePaneGlyph.h"
#include "lib/controls/HVF_ListGlyph.h"

#include "lib/xml/HVXML_Node.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_CommandLine.h"
#include "lib/core/HV_Registry.h"

#include "DialogTestSupport.h"
#include "tests/documents/HTMLTestSupport.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// The section ids are what the topic names are matched against. The root section has none, so it
// would read as "?" in Shown.
const char* const GuideText =
    "<?xml version='1.0'?>\n"
    "<section toc='true' tocname='Contents'>\n"
    "<title>The Guide</title>\n"
    "<section id='Welcome'><title>Welcome</title><para>Welcome to &app_name;, build &app_build;.</para></section>\n"
    "<section id='Keys'><title>Keys</title><para>The keys of the program.</para></section>\n"
    "<section id='Printing'><title>Printing</title><para>How to print.</para></section>\n"
    "</section>\n";

class HelpDialogTest : public DialogTest
{
protected:
    // The base class may skip the test, and a skip there returns only from its own SetUp, hence
    // the second look before anything is built on it.
    void SetUp() override
    {
        DialogTest::SetUp();
        if (IsSkipped())
            return;
        HVApplicationConfigurationRegistryStage(0);
        Guide = HVFileName(HVString((Folder / "Guide.yam").c_str()));
        WriteGuide(GuideText);
    }
    // GoogleTest calls this for a skipped test too, where the registry was never staged. Otherwise
    // the order is SetUp's in reverse: the dialog goes while the configuration registry is still
    // there.
    void TearDown() override
    {
        if (not IsSkipped())
        {
            HVF_CloseHelpDialog();
            HVApplicationConfigurationRegistryStage(12);
        }
        DialogTest::TearDown();
    }
    // Replaces the whole file. The stream closes on return, so the text is on disk before a dialog
    // reads it.
    void WriteGuide(const char* Text)
    {
        std::ofstream File(Folder / "Guide.yam", std::ios::binary);
        File << Text;
    }
    static HVFOxHVF_DocumentBrowserGlyph* Browser() { return HVF_GetHelpDialog()->GetBrowser(); }
    // An empty string means that no section is displayed, "?" that the section has no id.
    static std::string Shown()
    {
        const HVXML_Node* Section = Browser()->GetDisplayedSection();
        return Section ? Section->GetAttributeValue("id", "?").GetChars() : "";
    }
    static std::string DisplayedText()
    {
        return Browser()->GetDisplay()->GetDocument().GetXMLTree().GetRootNode()->GetValue().GetChars();
    }
    static std::vector<std::string> RelevantTopics()
    {
        std::vector<std::string> Names;
        ListGlyph* List = Browser()->GetRelevantTopicsList();
        for (HVFListGlyphElement* E = List ? List->GetFirstElement() : nullptr; E;
             E = List->GetNextElement(E, ListGlyph::stAll))
            Names.push_back(static_cast<HVFStringListGlyphElement*>(E)->GetText().GetChars());
        return Names;
    }
    // Counts windows rather than trusting the current-dialog pointer, so a dialog left behind by a
    // second opening would show. A window without a dialog adds 0.
    static int CountHelpWindows()
    {
        int Count = 0;
        for (HVReadOnlyIterator<HVFWindow*> W = HVFGetWindowIterator(); W.IsValid(); W.Advance())
            Count += dynamic_cast<HVF_HelpDialogBox*>(HVFDialogBox::GetDialogOfWindow(*W)) != nullptr;
        return Count;
    }
    static void RunIdleCycle()
    {
        HVFBeginActionQueueCycle();
        while (HVFRunNextQueuedAction())
        {
        }
    }

    TestFolder Folder;
    HVFileName Guide;
};

} // namespace

TEST_F(HelpDialogTest, TheGuideNamesTheApplicationAndOpensAtTheFirstChapter)
{
    HVF_OpenUsersGuide(Guide);
    ASSERT_NE(HVF_GetHelpDialog(), nullptr);
    EXPECT_EQ(HVF_GetHelpDialog()->GetTitle(), Metrics.GetApplicationName() + " User's Guide");
    EXPECT_TRUE(HVF_GetHelpDialog()->IsOpen());
    EXPECT_EQ(Shown(), Browser()->GetFirstSection()->GetAttributeValue("id", "?").GetChars());
    const std::string Text = DisplayedText();
    EXPECT_NE(Text.find("Welcome to " + std::string(Metrics.GetApplicationName().GetChars())), std::string::npos)
        << Text;
}

TEST_F(HelpDialogTest, OnlyTopicsOfTheGuideAreListedHighestFirst)
{
    // "Missing" has the highest relevance, 9, but no section, so it drops out and "Printing" with
    // 5 leads and is displayed. "Keys" and "Welcome" tie at 1 and come out with "Welcome" first,
    // although "Keys" was given first.
    const std::vector<HVF_Help_TopicType> Topics = {{"Keys", 1}, {"Missing", 9}, {"Printing", 5}, {"Welcome", 1}};
    HVList<HVF_Help_TopicType> List;
    for (const HVF_Help_TopicType& Topic : Topics)
        List.Append(Topic);
    HVF_OpenUsersGuideAtTopics(Guide, List.GetReadOnlyIterator());
    EXPECT_EQ(RelevantTopics(), (std::vector<std::string>{"Printing", "Welcome", "Keys"}));
    EXPECT_EQ(Shown(), "Printing");
}

TEST_F(HelpDialogTest, OpeningTwiceLeavesOneDialog)
{
    HVF_OpenUsersGuide(Guide);
    HVF_OpenUsersGuide(Guide);
    EXPECT_EQ(CountHelpWindows(), 1);
    // Unlike Close on the dialog itself, this takes effect without an idle cycle.
    HVF_CloseHelpDialog();
    EXPECT_EQ(CountHelpWindows(), 0);
    EXPECT_EQ(HVF_GetHelpDialog(), nullptr);
}

TEST_F(HelpDialogTest, ClosedAndOpenedAgainItKeepsItsPanes)
{
    HVF_OpenUsersGuide(Guide);
    Browser()->GetPane()->SetShowMode(AdjustablePaneGlyph::smSecondPaneOnly);
    HVF_HelpDialogBox* First = HVF_GetHelpDialog();
    First->Close();
    EXPECT_FALSE(First->IsOpen());
    EXPECT_EQ(HVF_GetHelpDialog(), First) << "deleted only once the closing message has been handled";
    RunIdleCycle();
    EXPECT_EQ(HVF_GetHelpDialog(), nullptr);
    // The default of -1 would come back if closing had stored no pane mode.
    EXPECT_EQ(HVFGetDialogBoxConfigurationFolder("HelpDialogBox")->GetInt32("PaneVisibility", -1),
              AdjustablePaneGlyph::smSecondPaneOnly);

    HVF_OpenUsersGuide(Guide);
    EXPECT_EQ(Browser()->GetPane()->GetShowMode(), AdjustablePaneGlyph::smSecondPaneOnly);
}

TEST_F(HelpDialogTest, AClosedDialogsLateDeletionSparesItsSuccessor)
{
    HVF_OpenUsersGuide(Guide);
    HVF_GetHelpDialog()->Close();
    HVF_OpenUsersGuide(Guide);
    HVF_HelpDialogBox* Second = HVF_GetHelpDialog();
    // The first dialog's queued deletion runs here, when the current dialog is already the second;
    // it must not clear that pointer.
    RunIdleCycle();
    EXPECT_EQ(HVF_GetHelpDialog(), Second);
    EXPECT_TRUE(Second->IsOpen());
}

TEST_F(HelpDialogTest, ABrokenGuideShowsWhatIsWrongWithIt)
{
    WriteGuide("<?xml version='1.0'?>\n<section toc='true'>\n<title>Broken</title>\n<para>Unclosed\n</section>\n");
    HVF_OpenUsersGuide(Guide);
    ASSERT_NE(HVF_GetHelpDialog(), nullptr);
    const std::string Text = DisplayedText();
    EXPECT_NE(Text.find("<para>Unclosed"), std::string::npos) << "the source is shown: " << Text;
}

TEST_F(HelpDialogTest, TheHelpFlagOpensTheUsersGuideAtStartUp)
{
    // The program's own guide, beside it, is no report: it shows as the error document.
    HVCommandLineParser Parser;
    Parser.Parse("program -help", HVFileName("no default options file here.txt"));
    ASSERT_TRUE(HVF_Help_IsHelpAvailable());
    HVF_Help_Stage(5);
    // The parsed flag outlives the parser, so it is switched off again before the checks that
    // could end the test.
    Parser.Parse("program -help-", HVFileName("no default options file here.txt"));
    ASSERT_NE(HVF_GetHelpDialog(), nullptr);
    EXPECT_NE(DisplayedText().find("<guide/>"), std::string::npos) << DisplayedText();
}

TEST_F(HelpDialogTest, StageSevenDeletesTheDialog)
{
    HVF_OpenUsersGuide(Guide);
    HVF_HelpDialog_Stage(7);
    EXPECT_EQ(HVF_GetHelpDialog(), nullptr);
    EXPECT_EQ(CountHelpWindows(), 0);
}
