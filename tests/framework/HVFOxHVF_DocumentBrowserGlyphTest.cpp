/*
 * Exercises a glyph that pairs a contents list with a document display, using sample documents
 * built as text. Most tests lay the browser out in a host, act on it through contents choices,
 * links, command messages or keys, and then read back the section shown, the contents entry in
 * focus, the history and the scroll bar. Two documents are in play: the browser keeps the whole
 * one, in which ids are looked up, while its display holds a document of just the section shown.
 * One test uses a real window, because it needs posted keys and a print job. Another checks
 * section names without a browser.
 */
#include "lib/framework/HVFOxHVF_DocumentBrowserGlyph.h"

#include "lib/controls/HVF_AdjustablePaneGlyph.h"
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"

#include "lib/documents/HVFO_TOCNames.h"

#include "lib/xml/HVXML_Node.h"

#include "lib/gui/HVF_KeyTranslation.h"

#include "lib/core/HV_Registry.h"

#include "DocumentViewerTestSupport.h"
#include "tests/controls/WindowTestSupport.h"
#include "tests/support/PrintServerTestSupport.h"

#include <string>
#include <vector>

namespace {

// Chapters c1 to c3; c2 holds the subsection c2a inside a plain group, and a link to the anchor deep in c3.
std::string BookText()
{
    // Goes in as the inner blocks of chapter three, so it stands after that chapter's twelve
    // paragraphs, and the link in chapter two has to cross into another section to reach it.
    const std::string Deep = "<hvfo_para id='deep'>The anchor deep in chapter three.</hvfo_para>";
    const std::string Chapter3 = Section("c3", "Chapter three", 12, Deep);
    // The group around c2a has no toc attribute. It must add no level to the contents: c2a is
    // expected directly below c2.
    const std::string Chapter2 = Section(
        "c2", "Chapter two", 3,
        LinkParagraph("to_deep", "#deep", "the deep anchor") +
            "<hvfo_blockgroup>" + Section("c2a", "Subsection two A", 2) + "</hvfo_blockgroup>");
    return OneSection(Section("c1", "Chapter one", 6) + Chapter2 + Chapter3);
}

// ShowBrowser comes first in each test that uses the browser, since the helpers follow the Browser
// pointer without checking it.
class DocumentBrowserTest : public ViewerTest
{
protected:
    // An empty InitialId starts with the whole document, so Shown gives "root".
    void ShowBrowser(const std::string& Text, const HVString& InitialId = HVString(), int Width = 600,
                     int Height = 400)
    {
        Browser = new HVFOxHVF_DocumentBrowserGlyph(MakeDocument(Text, "Book"), InitialId);
        Show(Browser, Width, Height);
    }
    // The names of the contents entries in pre-order, each indented by two blanks per level.
    std::vector<std::string> Contents() const
    {
        std::vector<std::string> Names;
        ListGlyph* List = Browser->GetContentsList();
        // The list's root entry has depth 0 and no indent; c2a, at depth 2, gets four blanks. The
        // cast below is unchecked and relies on every entry being a string element.
        for (HVFListGlyphElement* E = List->GetFirstElement(); E; E = List->GetNextElement(E, ListGlyph::stAll))
            Names.push_back(std::string(2 * List->GetElementDepth(E), ' ') +
                            static_cast<HVFStringListGlyphElement*>(E)->GetText().GetChars());
        return Names;
    }
    // Searches the browser's whole document, not the display's, so the node can be compared by
    // address with the sections the browser returns.
    const HVXML_Node* Node(const char* Id) const { return Browser->GetDocument().GetXMLTree().FindElementById(Id); }
    // The id of the section shown, "root" for the whole document, "" for none.
    std::string Shown() const
    {
        // Three outcomes are kept apart: no section gives "", the root node gives "root", and a
        // section without an id would give "?".
        const HVXML_Node* Section = Browser->GetDisplayedSection();
        if (Section == nullptr)
            return "";
        if (Section == Browser->GetDocument().GetXMLTree().GetRootNode())
            return "root";
        return Section->GetAttributeValue("id", "?").GetChars();
    }
    // The text the display shows: its document's words.
    bool DisplayHas(const char* Words) const
    {
        // Searches the joined text of the display's own document, so words of a section that is
        // not shown are not found, even though the browser still holds them.
        return std::string(Browser->GetDisplay()->GetDocument().GetXMLTree().GetRootNode()->GetValue().GetChars())
                   .find(Words) != std::string::npos;
    }
    std::string Selected() const
    {
        // Reads the element with the focus, which the tests take as the selected one; without one
        // the result is empty.
        auto* E = static_cast<HVFStringListGlyphElement*>(Browser->GetContentsList()->GetFocusElement());
        return E ? E->GetText().GetChars() : "";
    }
    void ChooseInContents(const char* Id)
    {
        // Plays a user's choice in two calls: the entry is selected first, then the list announces
        // the change. Id should name a section that has a contents entry.
        Browser->GetContentsList()->ShowAndSelectElement(Browser->GetContentsElement(Node(Id)), false);
        Browser->GetContentsList()->SendSelectionChangeNotification();
    }

    HVFOxHVF_DocumentBrowserGlyph* Browser = nullptr;
};

} // namespace

TEST_F(DocumentBrowserTest, TheContentsListTheSectionsUnderTheNearestEnclosingSection)
{
    ShowBrowser(BookText());
    EXPECT_EQ(Contents(), (std::vector<std::string>{"Book", "  Chapter one", "  Chapter two", "    Subsection two A",
                                                    "  Chapter three"}));
    EXPECT_EQ(Shown(), "root");
    EXPECT_TRUE(DisplayHas("Chapter one") and DisplayHas("Chapter three"));
    EXPECT_EQ(Browser->GetFirstSection(), Node("c1"));
}

TEST(HVFO_TOCNames, SectionNamesComeFromAttributesOrTheFirstParagraph)
{
    struct Case
    {
        const char* Group;
        const char* TocName;
        const char* SectionName;
    };
    // The first case folds line breaks and runs of blanks and trims the ends. The second has no
    // paragraph to take a name from and gets the fixed name. In the third both attributes win over
    // the paragraph "x", and each feeds its own name.
    const Case Cases[] = {
        {"<hvfo_blockgroup toc='true'><hvfo_para>  Air\n   Quality  </hvfo_para></hvfo_blockgroup>", "Air Quality",
         "Air Quality"},
        {"<hvfo_blockgroup toc='true'><hvfo_table/></hvfo_blockgroup>", "Unnamed Section", "Unnamed Section"},
        {"<hvfo_blockgroup toc='true' sectionname='Costs' tocname='3 Costs'><hvfo_para>x</hvfo_para>"
         "</hvfo_blockgroup>",
         "3 Costs", "Costs"},
    };
    for (const Case& C : Cases)
    {
        const HVFO_Document Document = MakeDocument(OneSection(C.Group));
        // Takes the first block group in document order, which has to be the group of the case.
        const HVXML_Node* Group =
            Document.GetXMLTree().GetRootNode()->SelectDescendants(nkElement, "hvfo_blockgroup")[0];
        const TOCNameInfoType Names = HVFO_GetTOCNameInfo(*Group);
        EXPECT_EQ(Names.TocName, C.TocName) << C.Group;
        EXPECT_EQ(Names.SectionName, C.SectionName) << C.Group;
    }
}

TEST_F(DocumentBrowserTest, WithoutSectionsTheFirstSectionIdShowsTheWholeDocument)
{
    ShowBrowser(OneSection("<hvfo_para>No sections here.</hvfo_para>"), HVFOxHVF_DocumentBrowserGlyph::FirstSectionId);
    EXPECT_EQ(Contents(), std::vector<std::string>{"Book"});
    // Differs from starting with an empty id, where the root counts as the displayed section,
    // although the whole document is visible both ways.
    EXPECT_EQ(Shown(), "") << "no section counts as displayed";
    EXPECT_TRUE(DisplayHas("No sections here."));
    EXPECT_EQ(Selected(), "Book");
}

TEST_F(DocumentBrowserTest, ChoosingASectionShowsOnlyItAndBackReturns)
{
    ShowBrowser(BookText());
    ChooseInContents("c2");
    EXPECT_EQ(Shown(), "c2");
    EXPECT_TRUE(DisplayHas("Chapter two") and DisplayHas("Subsection two A"));
    EXPECT_FALSE(DisplayHas("Chapter one") or DisplayHas("Chapter three"));
    // What the display prints and exports is the section, under the section's name.
    EXPECT_EQ(Browser->GetDisplay()->GetDocument().GetTitle(), "Chapter two");
    EXPECT_TRUE(Browser->CanBrowseBack());

    // The update message only asks whether the command is available; the command message after it
    // does the browsing. Both are dispatched from the host rather than sent to the browser
    // directly.
    HVFOxHVF_DocumentBrowserGlyph_BrowseBackCommandUpdateMessage Update;
    Host->Dispatch(Update);
    EXPECT_TRUE(Update.IsHandled() and Update.Enabled);
    HVFOxHVF_DocumentBrowserGlyph_BrowseBackCommandMessage Back;
    Host->Dispatch(Back);
    EXPECT_EQ(Shown(), "root");
    EXPECT_EQ(Browser->GetDisplay()->GetDocument().GetTitle(), "Book");
    EXPECT_TRUE(Browser->CanBrowseForward());
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcRight, false, false, true)) << "Alt+Right";
    EXPECT_EQ(Shown(), "c2");
    EXPECT_EQ(Selected(), "Chapter two");
}

TEST_F(DocumentBrowserTest, ALinkIntoAnotherSectionSwitchesToItAndBackComesBack)
{
    ShowBrowser(BookText(), "c2");
    ASSERT_EQ(Shown(), "c2");
    // The display holds only chapter two here, so the target is not in its document; the browser
    // has to find the section around the anchor, c3, and switch to it.
    Browser->GetDisplay()->FollowLink("#deep");
    EXPECT_EQ(Shown(), "c3");
    EXPECT_EQ(Selected(), "Chapter three");
    EXPECT_TRUE(DisplayHas("The anchor deep"));
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcBackspace));
    EXPECT_EQ(Shown(), "c2");
    // With the first modifier flag set, Backspace goes forward, from c2 on to c3 again.
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcBackspace, true));
    EXPECT_EQ(Shown(), "c3");
}

TEST_F(DocumentBrowserTest, AnIdThatNamesNothingChangesNothing)
{
    ShowBrowser(BookText(), "c3");
    Browser->ShowId("nowhere", true);
    EXPECT_EQ(Shown(), "c3");
    // The failed lookup must leave no history entry either; the section given at the start does
    // not count as one.
    EXPECT_FALSE(Browser->CanBrowseBack());
}

TEST_F(DocumentBrowserTest, BackAfterAResizeShowsTheEarlierSectionFromItsTop)
{
    ShowBrowser(BookText(), "c3");
    HVFOxHVF_DocumentDisplayGlyph* Display = Browser->GetDisplay();
    ASSERT_TRUE(Display->IsVerticalBarShown());
    Display->GetVerticalScrollBar()->SetSliderPosition(100, false);
    // The slider position of 100 in the unit ScrollToPosition takes, kept for the call further
    // down.
    const double Y = Display->GetScrollPosition().Y;
    ChooseInContents("c1");

    // Same size: back to the old position, at the next paint.
    Browser->BrowseBack();
    EXPECT_EQ(Shown(), "c3");
    Display->ScrollToPosition(0, Y);
    EXPECT_EQ(Display->GetVerticalScrollBar()->GetSliderPosition(), 100);

    // Leaves c3 once more, with its slider at 100, and then changes the size from 600 by 400 to
    // 500 by 350. The position belongs to the old layout, so going back must start at 0.
    ChooseInContents("c1");
    Host->LayOut(500, 350);
    Browser->BrowseBack();
    EXPECT_EQ(Shown(), "c3");
    EXPECT_EQ(Display->GetVerticalScrollBar()->GetSliderPosition(), 0);
}

TEST_F(DocumentBrowserTest, BackspaceWithoutHistoryIsTakenAndDoesNotScroll)
{
    ShowBrowser(BookText(), "c3");
    Browser->GetDisplay()->GetVerticalScrollBar()->SetSliderPosition(100, false);
    // The key counts as handled although there is nothing to go back to, and the slider must stay
    // at 100.
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcBackspace));
    EXPECT_EQ(Shown(), "c3");
    EXPECT_EQ(Browser->GetDisplay()->GetVerticalScrollBar()->GetSliderPosition(), 100);
    // The display's commands work while the contents have the focus.
    HVFOxHVF_ExportDocumentCommandUpdateMessage Export;
    Host->Dispatch(Export);
    EXPECT_TRUE(Export.IsHandled() and Export.Enabled);
}

// A browser in a window of its own, played from the keyboard: Tab leaves the contents for the document, whose
// scrolling keys then move it, also once a print job has gone (the Print dialog answered with the default printer).
class BrowserWindowTest : public WindowTest
{
};

TEST_F(BrowserWindowTest, AfterTabTheScrollingKeysMoveTheDocumentAlsoAfterPrinting)
{
    auto* Browser = new HVFOxHVF_DocumentBrowserGlyph(MakeDocument(BookText(), "Book"), HVString());
    OpenWindow(Browser, HVFRectangle(0, 0, 600, 300));
    HVFOxHVF_DocumentDisplayGlyph* Display = Browser->GetDisplay();
    const ScrollBarGlyph* Bar = Display->GetVerticalScrollBar();
    ASSERT_TRUE(Browser->GetContentsList()->HasFocus());
    PostKey(VK_TAB, '\t');
    ASSERT_TRUE(Display->HasFocus());
    // The last slider position that still fills a page: a document size of 1000 with a page of 300
    // would give 700.
    const int Bottom = Bar->GetDocumentSize() - Bar->GetPageSize();
    ASSERT_GT(Bottom, 0);
    // The order matters, as each key starts where the one before left the bar: End gives Home a
    // way to go, and Home puts the bar at 0, so that Down must land exactly one line further.
    auto ExpectKeysScroll = [&] {
        PostKey(VK_NEXT);
        EXPECT_GT(Bar->GetSliderPosition(), 0);
        PostKey(VK_END);
        EXPECT_EQ(Bar->GetSliderPosition(), Bottom);
        PostKey(VK_HOME);
        EXPECT_EQ(Bar->GetSliderPosition(), 0);
        PostKey(VK_DOWN);
        EXPECT_EQ(Bar->GetSliderPosition(), Bar->GetLineSize());
    };
    ExpectKeysScroll();

    // The key checks above have already run by now; only the printing half needs the server.
    if (GetTestPrintOutput() == nullptr)
        GTEST_SKIP() << "no test print server: scripts/print-server.sh starts one";
    HVFreeStoredPrinterSettings();
    {
        // The empty function leaves the dialog's values as they come. The block ends the scripted
        // user before the keys are tried again.
        ScriptedPrintUser User([](PRINTDLGA&) {});
        HVFPrintCommandMessage Print(true);
        Window->GetTopLevelGlyph()->Dispatch(Print);
        EXPECT_GT(User.PagesStarted, 0);
    }
    HVFreeStoredPrinterSettings();
    PumpMessages();
    EXPECT_TRUE(Display->HasFocus());
    ExpectKeysScroll();
}

TEST_F(DocumentBrowserTest, PanesAreRestoredWithinLimitsAndCtrlTToggles)
{
    ShowBrowser(BookText());
    HVRegistryFolder Folder;
    Folder.SetInt32("PaneVisibility", AdjustablePaneGlyph::smFirstPaneOnly);
    // A fraction beyond 1 would leave no room for the second pane; restoring limits it to about
    // 0.95, and that limited value is what gets saved below.
    Folder.SetDouble("DocPaneSplitterPosition", 1.7);
    Browser->RestoreUserConfiguration(Folder);
    EXPECT_EQ(Browser->GetPane()->GetShowMode(), AdjustablePaneGlyph::smFirstPaneOnly);
    EXPECT_NEAR(Browser->GetPane()->GetFractionalPaneSplitterPosition(), 0.95, 0.01);
    // Ctrl+T steps from the first pane alone to both panes, then to the second alone. The two
    // presses use a small and a capital letter, so either must work.
    EXPECT_TRUE(Key<HVFDownKeyMessage>('t', false, true, false));
    EXPECT_EQ(Browser->GetPane()->GetShowMode(), AdjustablePaneGlyph::smBothPanes);
    EXPECT_TRUE(Key<HVFDownKeyMessage>('T', false, true, false));
    EXPECT_EQ(Browser->GetPane()->GetShowMode(), AdjustablePaneGlyph::smSecondPaneOnly);

    HVRegistryFolder Saved;
    Browser->SaveUserConfiguration(Saved);
    // The default of -1 matches neither expected value, so an entry that was never saved fails the
    // check.
    EXPECT_EQ(Saved.GetInt32("PaneVisibility", -1), AdjustablePaneGlyph::smSecondPaneOnly);
    EXPECT_NEAR(Saved.GetDouble("DocPaneSplitterPosition", -1), 0.95, 0.01);
}

TEST_F(DocumentBrowserTest, RelevantTopicsListSectionsOnly)
{
    ShowBrowser(BookText());
    Browser->AddRelevantTopic("to_deep");   // a paragraph, not a section
    // The list does not exist until a topic that is a section has been added.
    EXPECT_EQ(Browser->GetRelevantTopicsList(), nullptr);
    Browser->AddRelevantTopic("c3");
    Browser->AddRelevantTopic("c2a");
    ListGlyph* Topics = Browser->GetRelevantTopicsList();
    ASSERT_NE(Topics, nullptr);
    EXPECT_EQ(Topics->GetNumVisibleElements(), 2);
    // Adding c2a second extends the list but does not take the display away from c3.
    EXPECT_EQ(Shown(), "c3") << "the first topic is shown";
}
