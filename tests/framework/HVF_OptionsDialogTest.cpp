// The options hierarchy dialog with pages that record what the dialog asks of them, the application options
// dialog with its registered page types, and the physical-units page and defaults, through the configuration file
// from one start to the next.
#include "lib/framework/HVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "lib/framework/HVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "lib/framework/HVPU_PhysicalUnits.h"

#include "lib/framework/HVF_ConfigurationFile.h"
#include "lib/framework/HVF_MainMenu.h"
#include "lib/framework/HVF_OverlappedWorkspacePaneGlyph.h"
#include "lib/framework/HVF_PLUGIN_StandardWorkspaceGlyph.h"

#include "lib/controls/HVF_IntegerInputGlyph.h"
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_ParameterizedStringList.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Message.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Registry.h"

#include "tests/core/FailedAssertion.h"
#include "tests/framework/ConfigurationTestSupport.h"
#include "tests/framework/DialogTestSupport.h"
#include "tests/framework/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// A page with one number; it records the dialog's calls in a shared log, as "name:call".
class NumberPage : public HVF_PLUGIN_OptionsHierarchyDialogBoxPage
{
public:
    // The log and the value are held by reference and must outlive the page. Several pages share
    // one log, which keeps their calls in order.
    NumberPage(const char* aName, std::string& aLog, int& aValue, HVF_PLUGIN_OptionsHierarchyDialogBoxPage* Parent = nullptr)
        : HVF_PLUGIN_OptionsHierarchyDialogBoxPage("Description", aName, Parent), Log(aLog), Value(aValue)
    {
        AddHelpTopic(std::string(aName).append("-Topic").c_str(), 0);
    }

    void Cust_CreatePageGlyphs(ColumnGlyph* Column) override
    {
        Record("build");
        // The input exists only from here on. Both transfers use it without a check, so the dialog
        // may call them only for a page that has been built.
        Input = new IntegerInputGlyph(0, 0, 1000, 4);
        Column->Append(Input);
    }
    void Cust_TransferDataToControls() override
    {
        Record("to");
        Input->SetValue(Value);
    }
    void Cust_TransferDataFromControls() override
    {
        Record("from");
        Value = Input->GetValue();
    }
    void Cust_DialogOpening() override
    {
        Record("opening");
        // Kept at each opening, whether or not the page is ever shown, so that undo has a value to
        // return to.
        Remembered = Value;
    }
    void Cust_UndoChanges() override
    {
        Record("undo");
        // Restores the value only. The control keeps its number until the next transfer to the
        // controls.
        Value = Remembered;
    }
    void Cust_Validate() override
    {
        // A page refuses by throwing the cancel exception; returning normally accepts the input.
        if (Refuse)
            throw HVCancelCurrentOperationException();
    }
    // If true, the page's value is stored as soon as another page is chosen and not only at OK.
    bool Cust_TransferDataWhenLeaving() override { return TransferWhenLeaving; }

    IntegerInputGlyph* Input = nullptr;
    bool Refuse = false;
    bool TransferWhenLeaving = false;

private:
    // Puts a space between entries, so building and filling a page gives "General:build
    // General:to".
    void Record(const char* Call)
    {
        if (not Log.empty())
            Log += " ";
        Log += GetName().GetChars();
        Log += ":";
        Log += Call;
    }

    std::string& Log;
    int& Value;
    int Remembered = 0;
};

// Gives each test a fresh configuration registry, from stage 0 in SetUp to stage 12 in TearDown.
class OptionsDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for
        // here. TearDown makes the same check, so stage 12 runs only where stage 0 did.
        if (IsSkipped())
            return;
        HVApplicationConfigurationRegistryStage(0);
    }
    void TearDown() override
    {
        if (not IsSkipped())
            HVApplicationConfigurationRegistryStage(12);
        DialogTest::TearDown();
    }

    // A press and release on the page's entry in the tree of the dialog on top.
    static void ClickPage(HVF_PLUGIN_OptionsHierarchyDialogBox& Dialog, HVF_PLUGIN_OptionsHierarchyDialogBoxPage* Page)
    {
        ListGlyph* Tree = Dialog.GetPageList();
        // Mouse messages carry window coordinates, so the row's rectangle is converted first. The
        // click goes to its middle: a row at 10, 40 that is 100 by 20 is hit at 60, 50.
        const HVFRectangle Row = Tree->GlyphToWindowCoords(Tree->GetElementRectangle(Dialog.GetPageElement(Page)));
        const LPARAM Point = MAKELPARAM(Row.Origin.X + Row.Extent.X / 2, Row.Origin.Y + Row.Extent.Y / 2);
        // Posted and not sent, so the click is handled after the current step has returned and its
        // effect is looked at in the next step.
        PostMessageA(TopHandle(), WM_LBUTTONDOWN, MK_LBUTTON, Point);
        PostMessageA(TopHandle(), WM_LBUTTONUP, 0, Point);
    }
    static std::string Title(HVF_PLUGIN_OptionsHierarchyDialogBox& Dialog) { return Dialog.GetPageTitle().GetChars(); }

    std::string Log;
    // Three different numbers, so that a value stored by the wrong page would show.
    int General = 1, Units = 2, Display = 3;
};

// General with Units below it, then Display.
struct ThreePages
{
    // Members are initialised in the order of their declaration, not in the order written here.
    // GeneralPage must stay declared before UnitsPage, which takes it as its parent and needs it
    // added to the dialog already.
    ThreePages(HVF_PLUGIN_OptionsHierarchyDialogBox& Dialog, std::string& Log, int& General, int& Units, int& Display)
        : GeneralPage(Add(Dialog, std::make_unique<NumberPage>("General", Log, General))),
          UnitsPage(Add(Dialog, std::make_unique<NumberPage>("Units", Log, Units, GeneralPage))),
          DisplayPage(Add(Dialog, std::make_unique<NumberPage>("Display", Log, Display)))
    {
    }
    static NumberPage* Add(HVF_PLUGIN_OptionsHierarchyDialogBox& Dialog, std::unique_ptr<NumberPage> Page)
    {
        // The pointer is taken before the move, as the dialog owns the page afterwards. It is good
        // for as long as the dialog keeps its pages.
        NumberPage* Added = Page.get();
        Dialog.AddPage(std::move(Page));
        return Added;
    }
    NumberPage* GeneralPage;
    NumberPage* UnitsPage;
    NumberPage* DisplayPage;
};

// General goes from 1 to 10 and Units from 2 to 20, both stored by one OK although only Units is
// the current page then. Display keeps its 3.
TEST_F(OptionsDialogTest, PagesAreBuiltWhenShownAndOKStoresOnlyThoseShown)
{
    HVF_PLUGIN_OptionsHierarchyDialogBox Dialog("Options");
    ThreePages P(Dialog, Log, General, Units, Display);
    // Runs the steps one after another while the dialog is open and reports whether it ended by a
    // cancel.
    const bool Cancelled = OpenPlaying(
        Dialog, {[&] {
                     // The first page, built and filled once before every page heard of the opening.
                     EXPECT_EQ(Dialog.GetCurrentPage(), P.GeneralPage);
                     EXPECT_EQ(Title(Dialog), "General Options");
                     EXPECT_EQ(Button("OK"), Dialog.GetDefaultButton());
                     EXPECT_NE(Button("Undo Page"), nullptr);
                     // Buttons are looked up by their exact text, so this shows that OK carries no
                     // access key.
                     EXPECT_EQ(Button("&OK"), nullptr);
                     EXPECT_EQ(P.GeneralPage->Input->GetValue(), 1);
                     P.GeneralPage->Input->SetValue(10);
                     ClickPage(Dialog, P.UnitsPage);
                 },
                 [&] {
                     // The title of a child page includes the name of its parent.
                     EXPECT_EQ(Title(Dialog), "General - Units Options");
                     P.UnitsPage->Input->SetValue(20);
                     Click(Button("OK"));
                 }});
    EXPECT_FALSE(Cancelled);
    EXPECT_EQ(General, 10);
    EXPECT_EQ(Units, 20);
    EXPECT_EQ(Display, 3);
    // Display was told of the opening but never built nor asked for its values.
    EXPECT_NE(Log.find("Display:opening"), std::string::npos);
    EXPECT_EQ(Log.find("Display:build"), std::string::npos);
    EXPECT_EQ(Log.find("Display:from"), std::string::npos);
}

// A page that refuses blocks both ways out, changing to another page and OK. Once it accepts, the
// undo of Display must leave the 11 typed into General alone.
TEST_F(OptionsDialogTest, ARefusingPageKeepsTheDialogOnItAndUndoPageRestoresOnlyTheCurrentPage)
{
    HVF_PLUGIN_OptionsHierarchyDialogBox Dialog("Options");
    ThreePages P(Dialog, Log, General, Units, Display);
    const bool Cancelled = OpenPlaying(
        Dialog, {[&] {
                     P.GeneralPage->Input->SetValue(11);
                     P.GeneralPage->Refuse = true;
                     // The click is refused, so the next step must find General current and the
                     // tree's selection on it again.
                     ClickPage(Dialog, P.DisplayPage);
                 },
                 [&] {
                     // Still on General, selected in the tree.
                     EXPECT_EQ(Dialog.GetCurrentPage(), P.GeneralPage);
                     EXPECT_EQ(Dialog.GetPageList()->GetFocusElement(), Dialog.GetPageElement(P.GeneralPage));
                     Click(Button("OK"));
                 },
                 [&] {
                     EXPECT_TRUE(Dialog.IsOpen());
                     P.GeneralPage->Refuse = false;
                     ClickPage(Dialog, P.DisplayPage);
                 },
                 [&] {
                     EXPECT_EQ(Dialog.GetCurrentPage(), P.DisplayPage);
                     P.DisplayPage->Input->SetValue(33);
                     // Display's control goes from 33 back to 3, the value remembered at the
                     // opening.
                     Click(Button("Undo Page"));
                 },
                 [&] {
                     // Display is back to its value; General keeps the edit in its control.
                     EXPECT_EQ(P.DisplayPage->Input->GetValue(), 3);
                     EXPECT_EQ(P.GeneralPage->Input->GetValue(), 11);
                     Click(Button("OK"));
                 }});
    EXPECT_FALSE(Cancelled);
    // The 11 was never transferred when General was left, so it is the final OK that stores it.
    EXPECT_EQ(General, 11);
    EXPECT_EQ(Display, 3);
}

// Leaving General stores 12 at once, and cancelling must then bring back the 1 remembered at the
// opening.
TEST_F(OptionsDialogTest, CancelUndoesEveryPageEvenWhatLeavingTookAndTheNextOpeningShowsTheLastPage)
{
    // Both dialogs are given this folder. It is their only link, since the first dialog and its
    // pages are destroyed before the second is made.
    HVRegistryFolder* Folder = HVFGetDialogBoxConfigurationFolder("Test Options");
    {
        HVF_PLUGIN_OptionsHierarchyDialogBox Dialog("Options");
        Dialog.SetUserConfigurationFolder(Folder);
        ThreePages P(Dialog, Log, General, Units, Display);
        P.GeneralPage->TransferWhenLeaving = true;
        // Leaving the page is what writes the 12, so the second step can see it in General before
        // anything has been confirmed.
        const bool Cancelled = OpenPlaying(Dialog, {[&] {
                                                        P.GeneralPage->Input->SetValue(12);
                                                        ClickPage(Dialog, P.DisplayPage);
                                                    },
                                                    [&] {
                                                        EXPECT_EQ(General, 12);
                                                        Click(Button("Cancel"));
                                                    }});
        EXPECT_TRUE(Cancelled);
        EXPECT_EQ(General, 1);
        // Units, never shown, undid too.
        EXPECT_NE(Log.find("Units:undo"), std::string::npos);
    }
    // The new dialog would start on General like the first one; Display is shown because it was
    // the current page at the cancel.
    HVF_PLUGIN_OptionsHierarchyDialogBox Again("Options");
    Again.SetUserConfigurationFolder(Folder);
    ThreePages P(Again, Log, General, Units, Display);
    OpenPlaying(Again, {[&] {
                    EXPECT_EQ(Again.GetCurrentPage(), P.DisplayPage);
                    EXPECT_EQ(Title(Again), "Display Options");
                    CloseTop();
                }});
}

TEST_F(OptionsDialogTest, AChildPageNeedsItsParentFirst)
{
    HVF_PLUGIN_OptionsHierarchyDialogBox Dialog("Options");
    // This page lives on the stack and is never added to the dialog, so the lookup of the parent
    // among the known pages fails.
    NumberPage Parent("General", Log, General);
    EXPECT_EQ(FailedAssertion([&] { Dialog.AddPage(std::make_unique<NumberPage>("Units", Log, Units, &Parent)); }),
              "OptionsPageMap.ContainsKey (ParentPage)");
}

// ---- Application options and physical units ----------------------------------------------------------------------

// Registered as the program starts, like every page type; available at the first query.
class RecordingPageType : public HVF_PLUGIN_ApplicationOptionsDialogBoxPageType
{
public:
    // Only the pointer to the name is kept, so the name has to outlive the object, as a string
    // literal does.
    explicit RecordingPageType(const char* aName, bool anAvailable) : Name(aName), Available(anAvailable) {}
    bool Cust_IsAvailable() override { return Available; }
    std::unique_ptr<HVF_PLUGIN_OptionsHierarchyDialogBoxPage> CreatePage() override
    {
        return std::make_unique<HVF_PLUGIN_OptionsHierarchyDialogBoxPage>("", Name, nullptr);
    }
    const char* Name;
    bool Available;
};

// Objects at namespace scope in one file are constructed from top to bottom, which puts Alpha
// before Beta. Late stands between them and would show up there if it were let in.
RecordingPageType PageTypeA("Alpha", true);
RecordingPageType PageTypeLate("Late", false);
RecordingPageType PageTypeB("Beta", true);

// One category, added before the page types are first asked for.
HVPU_PhysicalUnitsCategory& Length()
{
    // Constructed at the first call, so the initialiser below can use it while the program is
    // still starting. Its address never changes, which matters because the list of categories is
    // given a pointer.
    static HVPU_PhysicalUnitsCategory Category = [] {
        HVPU_PhysicalUnitsCategory C("Length", "metres");
        // The standard unit, metres, is deliberately not the first in the list, so a fallback to
        // the standard unit can be told from one to the first.
        for (const char* Name : {"feet", "metres", "miles"})
            C.AddUnits(HVPU_PhysicalUnits{Name, 1.0, 0.0, "", 0});
        return C;
    }();
    return Category;
}
// The variable exists for the side effect of its initialiser, which adds the category before any
// test runs.
const bool LengthAdded = [] {
    HVPU_GetCategories().Append(&Length());
    Length().SetDefaultUnits("metres");
    return true;
}();

std::string PageTypeNames()
{
    std::string Names;
    for (HVReadOnlyIterator<HVF_PLUGIN_ApplicationOptionsDialogBoxPageType*> It =
             HVFGetApplicationOptionsPageTypes().GetReadOnlyIterator();
         It.IsValid(); It.Advance())
    {
        // A page is made for each type just to read its name, and it is destroyed at the end of
        // the round.
        const std::unique_ptr<HVF_PLUGIN_OptionsHierarchyDialogBoxPage> Page = (*It)->CreatePage();
        Names += (Names.empty() ? "" : ", ") + std::string(Page->GetName().GetChars());
    }
    return Names;
}

TEST_F(OptionsDialogTest, PageTypesComeInTheirOrderAndOneUnavailableAtTheFirstQueryStaysAway)
{
    ASSERT_TRUE(LengthAdded);
    EXPECT_EQ(PageTypeNames(), "Physical Units, Alpha, Beta");
    // The list is settled at the first query, so a type that becomes available later is not picked
    // up.
    PageTypeLate.Available = true;
    EXPECT_EQ(PageTypeNames(), "Physical Units, Alpha, Beta");
    // The object is shared by the whole program, so the flag is put back for other tests.
    PageTypeLate.Available = false;
}

TEST_F(OptionsDialogTest, TheOptionsMenuOpensTheApplicationOptionsOnTheUnitsPage)
{
    HVF_PLUGIN_AppMainMenuPlugin MenuPlugin;
    // The main menu has to exist before the options plugin adds its item at stage 3.
    MenuPlugin.PerformStage(1);
    HVF_PLUGIN_ApplicationOptionsDialogBoxPlugin Plugin;
    Plugin.PerformStage(3);
    const HMENU Bar = HVF_PLUGIN_AppMainMenu::GetInstance()->CreateNativeMenu();
    EXPECT_EQ(DescribeMenu(FindPopup(Bar, "&Options")), "&Application Options...");
    DestroyMenu(Bar);
    MenuPlugin.PerformStage(12);

    // The category is shared between tests and this one leaves feet behind, so the starting unit
    // is set each time.
    Length().SetDefaultUnits("metres");
    // Opened directly and not through the menu item; the menu is already gone by now.
    AppOptionsDialogBox Dialog(nullptr);
    EXPECT_EQ(Dialog.GetTitle(), HVFApplicationMetrics::GetInstance()->GetApplicationName() + " Application Options");
    OpenPlaying(Dialog, {[&] {
                    EXPECT_EQ(Title(Dialog), "Physical Units Options");
                    // The cast is not checked at run time. It holds because the units page is the
                    // first page, as the title has just shown.
                    auto* Page = static_cast<ApplicationOptionsDialogBoxPage_PhysicalUnits*>(Dialog.GetCurrentPage());
                    // One row, because Length is the only category added to the list. A failure
                    // here leaves only this step, not the whole test.
                    ASSERT_EQ(Page->GetRows().CountElements(), 1);
                    ParameterizedStringListDropdownGlyph<HVString>* Units = Page->GetRows().GetFirst().Dropdown;
                    EXPECT_EQ(Units->GetSelectedElement(), "metres");
                    Units->SelectElement("miles");
                    Click(Button("Undo Page"));
                },
                [&] {
                    auto* Page = static_cast<ApplicationOptionsDialogBoxPage_PhysicalUnits*>(Dialog.GetCurrentPage());
                    ParameterizedStringListDropdownGlyph<HVString>* Units = Page->GetRows().GetFirst().Dropdown;
                    EXPECT_EQ(Units->GetSelectedElement(), "metres");
                    Units->SelectElement("feet");
                    Click(Button("OK"));
                }});
    // The miles chosen first were undone, so only the feet chosen before OK reach the category.
    EXPECT_EQ(Length().GetDefaultUnitsName(), "feet");
}

// In Speed the unknown "knots" gives "m/s", the standard unit, although "km/h" comes first. Flow
// does not contain its standard unit "m3/s", so "gallons" ends at the first unit, "l/s".
TEST(PhysicalUnitsTest, AStoredUnitThatIsGoneFallsBackToTheStandardUnitThenToTheFirst)
{
    HVPU_PhysicalUnitsCategory Speed("Speed", "m/s");
    for (const char* Name : {"km/h", "m/s"})
        Speed.AddUnits(HVPU_PhysicalUnits{Name, 1.0, 0.0, "", 0});
    Speed.SetDefaultUnits("knots");
    EXPECT_EQ(Speed.GetDefaultUnitsName(), "m/s");
    Speed.SetDefaultUnits("km/h");
    EXPECT_EQ(Speed.GetDefaultUnitsName(), "km/h");

    HVPU_PhysicalUnitsCategory Renamed("Flow", "m3/s");
    Renamed.AddUnits(HVPU_PhysicalUnits{"l/s", 1.0, 0.0, "", 0});
    Renamed.AddUnits(HVPU_PhysicalUnits{"cfm", 1.0, 0.0, "", 0});
    Renamed.SetDefaultUnits("gallons");
    EXPECT_EQ(Renamed.GetDefaultUnitsName(), "l/s");
    // The exact setter has no fallback and asserts on a name that is not in the list.
    EXPECT_EQ(FailedAssertion([&] { Renamed.SetDefaultUnitsExact("m3/s"); }), "false");
}

TEST_F(OptionsDialogTest, UnitsAndTheWorkspaceStateSurviveARestartThroughTheConfigurationFile)
{
    // Ends the registry that SetUp started, as this test runs through several starts of its own.
    HVApplicationConfigurationRegistryStage(12);
    HVTemporaryFile File("options");
    FilePlugin Configuration(File);
    // A file from an older program names a unit this one does not have.
    HVApplicationConfigurationRegistryStage(0);
    // Written to the folder directly, because the setters would replace an unknown unit or assert.
    HVPU_GetDefaultUnitsFolder()->SetString("Length", "furlongs");
    Configuration.SaveConfiguration(HVGetApplicationConfigurationRegistry());
    HVApplicationConfigurationRegistryStage(12);

    // First start: the unknown unit becomes the standard one; the user picks miles and restores the workspace.
    HVApplicationConfigurationRegistryStage(0);
    // Stage 1 reads the file into the registry and stage 3 takes the units from there, so the two
    // cannot be swapped.
    Configuration.PerformStage(1);
    HVPU_PhysicalUnitsStage(3);
    EXPECT_EQ(Length().GetDefaultUnitsName(), "metres");
    Length().SetDefaultUnitsExact("miles");
    {
        // The inner scope destroys the workspace before the registry ends at stage 12.
        StandardWorkspaceGlyph Workspace;
        Workspace.EnsureInitialized();
        EXPECT_TRUE(Workspace.GetPane()->IsMaximized());
        Workspace.GetPane()->SetMaximized(false);
        Workspace.Cust_SaveUserConfiguration();
    }
    // Stage 9 puts the units into the registry and stage 11 writes the registry to the file. In
    // the other order the miles would miss the file.
    HVPU_PhysicalUnitsStage(9);
    Configuration.PerformStage(11);
    HVApplicationConfigurationRegistryStage(12);

    // Next start: both come back.
    Length().SetDefaultUnits("metres");
    // The unit was set back to metres just before, so miles can come only from the file. TearDown
    // ends this last registry.
    HVApplicationConfigurationRegistryStage(0);
    Configuration.PerformStage(1);
    HVPU_PhysicalUnitsStage(3);
    EXPECT_EQ(Length().GetDefaultUnitsName(), "miles");
    StandardWorkspaceGlyph Workspace;
    Workspace.EnsureInitialized();
    // A new workspace starts maximized, as the first start showed, so a restored pane must come
    // from the saved state.
    EXPECT_FALSE(Workspace.GetPane()->IsMaximized());
    // Pins the folder's name letter for letter: under a changed name, units stored before would
    // not be found.
    EXPECT_TRUE(HVGetApplicationConfigurationRegistry()->IsSubFolder("HVPU_PhysicalUnitsCatagory_DefaultUnits"));
}

} // namespace
