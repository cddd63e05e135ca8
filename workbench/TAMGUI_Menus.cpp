// The workbench's toolbar and its menus in the framework's main menu, built once while the view manager is
// initialized. The Reports menu's items change later (TAMGUI_Actions.cpp); everything else stays as built here.
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "workbench/TAMGUI_ClassBrowser.h"
#include "workbench/TAMGUI_CommandMessages.h"
#include "workbench/TAMGUI_DataFileImport.h"
#include "workbench/TAMGUI_DisplayHelp.h"
#include "workbench/TAMGUI_ObjectBrowser.h"
#include "workbench/TAMGUI_UnitsConversionDialogBox.h"
#include "workbench/TAMGUI_Wizard_ControlStreamPages.h"

#include "lib/framework/HVFOxHVF_DocumentDisplayGlyph.h"
#include "lib/framework/HVF_MainMenu.h"
#include "lib/framework/HVF_MenuElements.h"

#include "lib/controls/HVF_AdjustablePaneGlyph.h"
#include "lib/controls/HVF_ToolbarGlyph.h"

#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Overrides only the toolbar's space unit, taking it from a size metric that is asked for at each
// call and not stored.
class TAMGUIToolbarGlyph : public ToolbarGlyph
{
public:
    TAMGUIToolbarGlyph() : ToolbarGlyph(ButtonActive_FocusPath) {}
    // The cast drops a fraction: a width of 12.8 would give 12.
    int GetSpaceUnit() override { return static_cast<int>(HVFGetSizeMetric(smSpacing12).X); }
};

// An item that runs a TAM action.
std::unique_ptr<HVFMenuElement> ActionItem(const HVString& Text, const HVString& Action)
{
    // The action travels by name in the command message. The update message gets an empty string,
    // so it cannot tell one action from another.
    return std::make_unique<HVFStandardTextMenuElement>(
        Text, std::make_unique<TAMGUI_TAMMenuCommandMessage>(Action),
        std::make_unique<TAMGUI_TAMMenuCommandUpdateMessage>(HVString()));
}

// An item of a command with the update message of the same class.
template <class Command, class Update>
constexpr auto CommandItem = &HVFMakeCommandMenuItem<Command, Update>;

// An item that calls a function of the workbench.
std::unique_ptr<HVFMenuElement> CallItem(const HVString& Text, void (*Function)())
{
    // Takes a plain function pointer, which can carry no object or argument. That is why the
    // functions ending in FromMenu below exist: they fetch the view manager themselves and call
    // the method wanted.
    return std::make_unique<HVFStandardTextMenuElement>(Text, Functor0(Function));
}

// Topic is a key into the help text, where names are matched with their case, so the strings
// passed below must keep their exact spelling, underscores included. Text is only what the menu
// shows and can be reworded freely.
std::unique_ptr<HVFMenuElement> HelpItem(const HVString& Text, const HVString& Topic)
{
    return std::make_unique<HVFStandardTextMenuElement>(Text, std::make_unique<TAMGUI_ShowHelpCommandMessage>(Topic),
                                                        nullptr);
}

std::unique_ptr<HVFMenuElement> Separator()
{
    return std::make_unique<HVFSeparatorMenuElement>();
}

// An item with a check mark, of a command with the toggle update message of the same class.
template <class Command, class Update>
std::unique_ptr<HVFMenuElement> ToggleItem(const HVString& Text)
{
    // The template does not check that the two classes belong together: a mismatched pair can
    // compile, and the check mark would then follow the state of another command.
    return std::make_unique<HVFStandardToggleTextMenuElement>(Text, std::make_unique<Command>(),
                                                              std::make_unique<Update>());
}

// A user-option toggle item for one value.
template <class Command, class Update>
std::unique_ptr<HVFMenuElement> OptionItem(const HVString& Text, int Value)
{
    // Command and update message get the same Value, so the item's check mark is decided by the
    // very value that choosing it sets.
    return std::make_unique<HVFStandardToggleTextMenuElement>(Text, std::make_unique<Command>(Value),
                                                              std::make_unique<Update>(Value));
}

// Builds a submenu with one toggle item for each text and numbers the items from 0 in the order
// written. For the user level, "&Novice" gets 0, "&Intermediate" 1 and "&Expert" 2. A text's
// position is thus the option's value: inserting or moving a text changes what the items after it
// set, while rewording one does not.
template <class Command, class Update>
std::unique_ptr<HVFMenuElement> OptionSubmenu(const HVString& Text, std::initializer_list<const char*> ValueTexts)
{
    auto Submenu = std::make_unique<HVFSubmenuParentMenuElement>(Text);
    int Value = 0;
    // The postfix increment hands over the value before raising it, so the first item gets 0.
    for (const char* ValueText : ValueTexts)
        Submenu->AppendElement(OptionItem<Command, Update>(ValueText, Value++));
    return Submenu;
}

// The items of a submenu or group, written as a braced list: they are made in the order they are written, and
// those made before one that fails are deleted.
template <std::size_t Count>
using MenuItems = std::unique_ptr<HVFMenuElement>[Count];

// Parent with the items appended in order.
template <std::size_t Count>
std::unique_ptr<HVFMenuElement> WithItems(std::unique_ptr<HVFMenuElement> Parent, MenuItems<Count>&& Items)
{
    // Ownership passes to Parent one item at a time. If an append throws, the items not yet moved
    // still belong to the array and are deleted with it, and Parent deletes those it already has.
    for (std::unique_ptr<HVFMenuElement>& Item : Items)
        Parent->AppendElement(std::move(Item));
    return Parent;
}

// Count is deduced from the braced list at the call, so a caller writes just the items; an empty
// list does not compile. The result is itself a menu element, so calls nest: an inner submenu is
// finished before the outer one is given its items.
template <std::size_t Count>
std::unique_ptr<HVFMenuElement> Submenu(const HVString& Text, MenuItems<Count>&& Items)
{
    return WithItems(std::make_unique<HVFSubmenuParentMenuElement>(Text), std::move(Items));
}

// Gathers items under one group element, so that a single InsertElement places them together. Even
// a lone item can be wrapped this way, as "&Add" is in the Edit menu.
template <std::size_t Count>
std::unique_ptr<HVFMenuElement> Group(MenuItems<Count>&& Items)
{
    return WithItems(std::make_unique<HVFGroupMenuElement>(), std::move(Items));
}

// The load and unload menus share these three item texts and differ only in the actions they run.
// The action names go in the order regulations, prevention, suggestions; as all three have the
// same type, the compiler would not notice two of them exchanged.
std::unique_ptr<HVFMenuElement> LoadDatabasesMenu(const HVString& Text, const char* Regulations, const char* Prevention,
                                                  const char* Suggestions)
{
    return Submenu(Text, {ActionItem("DRO Federal &Regulations Database", Regulations),
                          ActionItem("DRO &Pollution Prevention Database", Prevention),
                          ActionItem("DRO &Suggestions Database", Suggestions)});
}

// Opens a new view of the type.
std::unique_ptr<HVFMenuElement> ViewItem(TAMGUI_ViewType* Type)
{
    // Both messages get the same plain pointer, so the type has to outlive the menu item; the
    // callers pass the view types' GetInstance objects. The menu text is read once, here, and a
    // text that changed later would not show.
    return std::make_unique<HVFStandardTextMenuElement>(Type->GetMenuText(),
                                                        std::make_unique<TAMGUI_CreateViewCommandMessage>(Type),
                                                        std::make_unique<TAMGUI_CreateViewCommandUpdateMessage>(Type));
}

// The model's page of the disclaimer: an action that writes a report, run as the action items run theirs, its
// report file kept out of the user's cases.
void ShowDisclaimerFromMenu()
{
    // Has to be a named local, so that it lives until the action has returned; an unnamed
    // temporary would end before the action began. Its destructor puts the report folder back even
    // when the action throws. This relies on RunMenuAction having finished the action by the time
    // it returns.
    const TAMGUI_HelpReportFolder HelpReports;
    TAMGUI_ViewManagerGlyph::GetInstance()->RunMenuAction("ShowHelp_ViewDisclaimerOfWarranty");
}

// The manager is looked up when the item is chosen, not when the menus are built.
void ShowGlobalDeclarationsFromMenu()
{
    TAMGUI_ViewManagerGlyph::GetInstance()->ShowGlobalDeclarations();
}

void RunUserSpecifiedActionFromMenu()
{
    TAMGUI_ViewManagerGlyph::GetInstance()->RunUserSpecifiedAction();
}

} // namespace

// The buttons are added in the order of these calls, with AddSpace separating the groups. A button
// takes a command message for the click and an update message for its state, and the two must be
// of the same command.
void TAMGUI_ViewManagerGlyph::CreateToolbar()
{
    auto* Toolbar = new TAMGUIToolbarGlyph;
    Toolbar->AddSpace(1);
    Toolbar->AddButton("HVF_CutToolbarButtonBitmap", new HVFCutCommandMessage, new HVFCutCommandUpdateMessage, "Cut",
                       HVString());
    Toolbar->AddButton("HVF_CopyToolbarButtonBitmap", new HVFCopyCommandMessage, new HVFCopyCommandUpdateMessage,
                       "Copy", HVString());
    Toolbar->AddButton("HVF_PasteToolbarButtonBitmap", new HVFPasteCommandMessage, new HVFPasteCommandUpdateMessage,
                       "Paste", HVString());
    Toolbar->AddSpace(1);
    Toolbar->AddButton("TAMGUI_AddToolbarButtonBitmap", new TAMGUI_AddCommandMessage,
                       new TAMGUI_AddCommandUpdateMessage, "Add", HVString());
    Toolbar->AddSpace(1);
    Toolbar->AddButton("HVF_DeleteCrossToolbarButtonBitmap", new HVFDeleteCommandMessage,
                       new HVFDeleteCommandUpdateMessage, "Delete", HVString());
    Toolbar->AddSpace(1);
    Toolbar->AddButton("TAMGUI_ShowDetailedInformationToolbarButtonBitmap",
                       new TAMGUI_ShowDetailedInformationCommandMessage,
                       new TAMGUI_ShowDetailedInformationCommandUpdateMessage, "View detailed information", HVString());
    Toolbar->AddSpace(1);
    Toolbar->AddButton("TAMGUI_SetToUndefinedToolbarButtonBitmap", new TAMGUI_SetSlotToUndefinedCommandMessage,
                       new TAMGUI_SetSlotToUndefinedCommandUpdateMessage, "Set slot to unknown (i.e., set slot to ?)",
                       HVString());
    Toolbar->AddButton("TAMGUI_ResetToDefaultToolbarButtonBitmap", new TAMGUI_ResetSlotToDefaultValueCommandMessage,
                       new TAMGUI_ResetSlotToDefaultValueCommandUpdateMessage, "Reset slot to default value",
                       HVString());
    Toolbar->AddSpace(1);
    // These three use the same command and update classes as the "&Show Slot" submenu of the
    // Options menu, so a change to one of those classes reaches both places.
    Toolbar->AddButton("TAMGUI_ShowValuesToolbarButtonBitmap", new TAMGUI_ShowSlotValuesToggleCommandMessage,
                       new TAMGUI_ShowSlotValuesToggleCommandUpdateMessage, "Show slot values", HVString());
    Toolbar->AddButton("TAMGUI_ShowFunctionsToolbarButtonBitmap", new TAMGUI_ShowSlotFunctionsToggleCommandMessage,
                       new TAMGUI_ShowSlotFunctionsToggleCommandUpdateMessage, "Show slot functions", HVString());
    Toolbar->AddButton("TAMGUI_ShowValuesAndFunctionsToolbarButtonBitmap",
                       new TAMGUI_ShowSlotValuesAndFunctionsToggleCommandMessage,
                       new TAMGUI_ShowSlotValuesAndFunctionsToggleCommandUpdateMessage, "Show slot values and functions",
                       HVString());
    Toolbar->AddSpace(1);
    // Likewise the counterparts of the "Show &Pane" submenu of the Options menu.
    Toolbar->AddButton("HVF_LeftPaneOnlyToolbarButtonBitmap", new HVFShowFirstPaneToggleCommandMessage,
                       new HVFShowFirstPaneToggleCommandUpdateMessage, "Show left pane", HVString());
    Toolbar->AddButton("HVF_RightPaneOnlyToolbarButtonBitmap", new HVFShowSecondPaneToggleCommandMessage,
                       new HVFShowSecondPaneToggleCommandUpdateMessage, "Show right pane", HVString());
    Toolbar->AddButton("HVF_BothLeftAndRightPanesToolbarButtonBitmap", new HVFShowBothPanesToggleCommandMessage,
                       new HVFShowBothPanesToggleCommandUpdateMessage, "Show both panes", HVString());
    // Comes last, so that the application is handed a toolbar that already has all its buttons.
    Toolbar->InstallInApplication();
}

namespace {
// File: the case's commands, import and export, the databases.
void AddFileMenuItems(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    // This item and the three after it are each inserted as the last child of the same anchor, so
    // they stand in the order of the calls.
    AppMainMenu->InsertElement(CommandItem<TAMGUI_NewCommandMessage, TAMGUI_NewCommandUpdateMessage>("&New"),
                               msFileFirst, HVFMenuElement::apLastChild);
    AppMainMenu->InsertElement(CommandItem<TAMGUI_OpenCommandMessage, TAMGUI_OpenCommandUpdateMessage>("&Open..."),
                               msFileFirst, HVFMenuElement::apLastChild);
    AppMainMenu->InsertElement(CommandItem<TAMGUI_SaveCommandMessage, TAMGUI_SaveCommandUpdateMessage>("&Save"),
                               msFileFirst, HVFMenuElement::apLastChild);
    AppMainMenu->InsertElement(
        CommandItem<TAMGUI_SaveAsCommandMessage, TAMGUI_SaveAsCommandUpdateMessage>("Save &as..."), msFileFirst,
        HVFMenuElement::apLastChild);
    // With apAfter the group goes behind the msFileFirst section and not into it, unlike the four
    // commands above. The databases group below names the same anchor, so the order of these two
    // calls settles how the two groups stand to each other.
    AppMainMenu->InsertElement(
        Group({Submenu(
                   "&Import",
                   {CommandItem<TAMGUI_ImportObjectCommandMessage, TAMGUI_ImportObjectCommandUpdateMessage>("&Object"),
                    CallItem("Air Pollution &Control Technology Data (PRQZOVF format)",
                             &ImportControlTechnologyDataFromMenu)}),
               Submenu("&Export",
                       {CommandItem<HVFOxHVF_ExportDocumentCommandMessage, HVFOxHVF_ExportDocumentCommandUpdateMessage>(
                            "&Report"),
                        CommandItem<TAMGUI_ExportObjectCommandMessage, TAMGUI_ExportObjectCommandUpdateMessage>(
                            "&Object")})}),
        msFileFirst, HVFMenuElement::apAfter);
    // The names of the load and unload actions follow no common pattern ("LoadDRO_P2s" beside
    // "UnLoadP2"), so one cannot be derived from the other and each is written out.
    AppMainMenu->InsertElement(
        Group({LoadDatabasesMenu("&Load", "LoadDRORegulations", "LoadDRO_P2s", "LoadDRO_Suggestions"),
               LoadDatabasesMenu("&Unload", "UnLoadRegs", "UnLoadP2", "UnLoadSugs")}),
        msFileFirst, HVFMenuElement::apAfter);
}

// Edit: adding objects and resetting slots.
void AddEditMenuItems(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    // As first child, "&Add" comes ahead of what the framework has already put in its delete
    // section; the slot commands below go to the end of the whole Edit menu instead.
    AppMainMenu->InsertElement(Group({CommandItem<TAMGUI_AddCommandMessage, TAMGUI_AddCommandUpdateMessage>("&Add")}),
                               msEditDelete, HVFMenuElement::apFirstChild);
    AppMainMenu->InsertElement(
        Group({CommandItem<TAMGUI_SetSlotToUndefinedCommandMessage, TAMGUI_SetSlotToUndefinedCommandUpdateMessage>(
                   "&Set Value to Undefined"),
               CommandItem<TAMGUI_ResetSlotToDefaultValueCommandMessage,
                           TAMGUI_ResetSlotToDefaultValueCommandUpdateMessage>("&Reset to Default Value")}),
        msEditMenu, HVFMenuElement::apLastChild);
}

// View: the views open once the workspace can hold them.
void AddViewMenu(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    // The two browsers open through their view types, while the global declarations go through the
    // view manager's ShowGlobalDeclarations. None of the globals browser's own view types has an
    // item here.
    AppMainMenu->InsertElement(
        Submenu("&View",
                {ViewItem(TAMGUI_ObjectBrowserViewType::GetInstance()),
                 Submenu("&Advanced Views", {ViewItem(TAMGUI_ClassBrowserViewType::GetInstance()), Separator(),
                                             CallItem("All &Global Declarations", &ShowGlobalDeclarationsFromMenu)})}),
        msMenuBarFirst, HVFMenuElement::apLastChild);
}

// Analysis: the model's analyses, each an action of the model.
void AddAnalysisMenu(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    // The second string of an ActionItem is the name of an action in the model, so an action
    // renamed there must be renamed here too. The numbers in names such as "MenuAction27" say
    // nothing about position: that one is the first item. The last item has no action name to
    // pass, and so calls a function of the workbench.
    AppMainMenu->InsertElement(
        Submenu(
            "&Analysis",
            {ActionItem("Estimate Emission &Rates", "MenuAction27"),
             Submenu("Summarize &Emissions",
                     {ActionItem("&Directly out of Emission Units", "SummarizeEmissions_DirectlyOutOfEmissionUnits"),
                      ActionItem("From &Stack (to Atmosphere)", "SummarizeEmissions_FromStack")}),
             ActionItem("&Apply Control Technologies", "MenuAction11"),
             Submenu("&Prototype Analyses",
                     {ActionItem("Check for Applicable &Regulations", "MenuAction4"),
                      ActionItem("Check for Applicable &Pollution Prevention Opportunities", "MenuAction33"),
                      ActionItem("Check for Applicable &Suggestions", "MenuAction39")}),
             Separator(),
             CallItem("Run &User-Specified Analysis/Action", &RunUserSpecifiedActionFromMenu)}),
        msMenuBarFirst, HVFMenuElement::apLastChild);
}

// Wizards.
void AddWizardsMenu(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    auto Wizards = std::make_unique<HVFSubmenuParentMenuElement>("&Wizards");
    // The entries are added through a plain pointer while the menu is still owned here. The move
    // on the next line gives it to the main menu and leaves Wizards null, so nothing can be added
    // through it afterwards.
    AddWizardMenuEntries(Wizards.get());
    AppMainMenu->InsertElement(std::move(Wizards), msMenuBarFirst, HVFMenuElement::apLastChild);
}

// Utilities.
void AddUtilitiesMenu(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    // Three kinds of item stand side by side: sorting sends a workbench command, the schedule
    // check and the object names run actions of the model, and the units conversion calls a
    // function directly.
    AppMainMenu->InsertElement(
        Submenu("&Utilities",
                {CommandItem<TAMGUI_SortObjectsCommandMessage, TAMGUI_SortObjectsCommandUpdateMessage>("&Sort Objects"),
                 ActionItem("&Check Schedules for Consistency", "CheckSchedulesForConsistency"),
                 ActionItem("Set Object &Names", "SetObjectNames"),
                 CallItem("&Units Conversion Utility", &OpenUnitsConversionDialog)}),
        msMenuBarFirst, HVFMenuElement::apLastChild);
}

// Options: levels, slot display order, warnings, what the object browser shows.
void AddOptionsMenu(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    // In the four option submenus the place of a text is the value its item sends: "&Source" is
    // fourth and sends 3, "&Suppress Pop-up Warnings on Analyses" is second and sends 1. The
    // "&Show Slot" and "Show &Pane" items each have a command class of their own instead, so their
    // order is free.
    AppMainMenu->InsertElement(
        Submenu(
            "&Options",
            {OptionSubmenu<TAMGUI_SetUserLevelCommandMessage, TAMGUI_SetUserLevelCommandUpdateMessage>(
                 "&User Level", {"&Novice", "&Intermediate", "&Expert"}),
             OptionSubmenu<TAMGUI_SetReportLevelCommandMessage, TAMGUI_SetReportLevelCommandUpdateMessage>(
                 "&Report Level", {"&Low", "&Medium", "&High"}),
             OptionSubmenu<TAMGUI_SetSlotDisplayOrderCommandMessage, TAMGUI_SetSlotDisplayOrderCommandUpdateMessage>(
                 "&Slot Display Order", {"&Default Order", "&Name", "&User Level", "&Source"}),
             OptionSubmenu<TAMGUI_SetWarningLevelCommandMessage, TAMGUI_SetWarningLevelCommandUpdateMessage>(
                 "&Pop-up Warnings", {"&Always Show Pop-up Warnings", "&Suppress Pop-up Warnings on Analyses"}),
             Submenu("&Show Slot", {ToggleItem<TAMGUI_ShowSlotValuesToggleCommandMessage,
                                               TAMGUI_ShowSlotValuesToggleCommandUpdateMessage>("&Values"),
                                    ToggleItem<TAMGUI_ShowSlotFunctionsToggleCommandMessage,
                                               TAMGUI_ShowSlotFunctionsToggleCommandUpdateMessage>("&Functions"),
                                    ToggleItem<TAMGUI_ShowSlotValuesAndFunctionsToggleCommandMessage,
                                               TAMGUI_ShowSlotValuesAndFunctionsToggleCommandUpdateMessage>("&Both")}),
             Submenu(
                 "Show &Pane",
                 {ToggleItem<HVFShowFirstPaneToggleCommandMessage, HVFShowFirstPaneToggleCommandUpdateMessage>("&Left"),
                  ToggleItem<HVFShowSecondPaneToggleCommandMessage, HVFShowSecondPaneToggleCommandUpdateMessage>(
                      "&Right"),
                  ToggleItem<HVFShowBothPanesToggleCommandMessage, HVFShowBothPanesToggleCommandUpdateMessage>(
                      "&Both")})}),
        msMenuBarFirst, HVFMenuElement::apLastChild);
}

// Help, after the framework's "&About...": the help topics of the model's user's guide.
void AddHelpMenuItems(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    // Follows the layout of the Analysis menu, except that the two emission summaries share one
    // topic. The texts are separate strings with partly different mnemonics, so an analysis
    // renamed there has to be renamed here as well.
    AppMainMenu->InsertElement(
        Submenu("DRO Anal&yses",
                {HelpItem("Estimate Emission &Rates", "Estimating_Emission_Rates"),
                 HelpItem("Summarize &Emissions", "Help_for_Summarizing_Emissions"),
                 HelpItem("Apply &Control Technologies", "Apply_Control_Technologies"),
                 Submenu("&Prototype Analyses",
                         {HelpItem("Check for Applicable &Regulations", "Check_for_Applicable_Regulations"),
                          HelpItem("Check for Applicable &Pollution Prevention Opportunities",
                                   "Check_for_Applicable_Pollution_Prevention_Opportunities"),
                          HelpItem("Check for Applicable &Suggestions", "Check_for_Applicable_Suggestions")}),
                 Separator(),
                 HelpItem("Run User-Specified &Analysis/Action", "User_Specified_Analysis")}),
        msHelpAbout, HVFMenuElement::apLastChild);
    // An array and not a Group, because each element is inserted on its own. All of them are made
    // before the first goes in, and those not yet inserted are deleted with the array if an
    // insertion fails.
    std::unique_ptr<HVFMenuElement> Tips[] = {
        HelpItem("Creating Ad Hoc &Reports", "CreatingAdHocReports"),
        Separator(),
        HelpItem("Tips on &Using Units", "Appendix_A_-_TIPS_ON_USING_UNITS"),
        HelpItem("Tips on Obtaining and Estimating &Chemical Property Data", "Estimating_Chem_Props"),
        HelpItem("Tips on Using the DRO &Wizards", "Tips_on_Using_the_DRO_Wizards"),
        HelpItem("&Tips on Extending the DRO", "Appendix_C_End_User_Extendibility"),
        Separator(),
        CallItem("View &Disclaimer of Warranty", &ShowDisclaimerFromMenu)};
    // Each goes in as the last child, which keeps the written order and puts them after the
    // analyses submenu inserted above.
    for (std::unique_ptr<HVFMenuElement>& Item : Tips)
        AppMainMenu->InsertElement(std::move(Item), msHelpAbout, HVFMenuElement::apLastChild);
}
}

// Must run only once: nothing here looks for menus already present, and a second run would insert
// them all again.
void TAMGUI_ViewManagerGlyph::CreateMenus()
{
    HVF_PLUGIN_AppMainMenu* AppMainMenu = HVF_PLUGIN_AppMainMenu::GetInstance();
    // The test after the assertion keeps the null pointer from being used where a failed assertion
    // lets execution go on. In that case no menu is built and ReportsGroup keeps the value it had.
    HVAssertText(AppMainMenu, "AppMainMenu");
    if (not AppMainMenu)
        return;
    // The order of the steps is the order on the menu bar: View, Analysis, Reports, Wizards,
    // Utilities and Options are each inserted as the last child of msMenuBarFirst. The File, Edit
    // and Help items go into menus the framework already has.
    AddFileMenuItems(AppMainMenu);
    AddEditMenuItems(AppMainMenu);
    AddViewMenu(AppMainMenu);
    AddAnalysisMenu(AppMainMenu);
    // The Reports menu's group is rebuilt whenever the model's report list changes; a placeholder until then.
    auto Reports = std::make_unique<HVFSubmenuParentMenuElement>("&Reports");
    // A plain pointer to a group that Reports owns. It stays valid when Reports is moved into the
    // main menu, because the move hands over the pointer and leaves the elements where they are.
    auto* ReportItems = HVFAppendNewMenuElement<HVFGroupMenuElement>(Reports.get());
    // The placeholder carries an empty action name and no update message.
    ReportItems->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "Dummy Element", std::make_unique<TAMGUI_TAMMenuCommandMessage>(HVString()), nullptr));
    AppMainMenu->InsertElement(std::move(Reports), msMenuBarFirst, HVFMenuElement::apLastChild);
    // Kept so that later rebuilds can find the group and exchange its items. The view manager does
    // not own it: the pointer is good only while the main menu keeps the Reports menu.
    ReportsGroup = ReportItems;
    AddWizardsMenu(AppMainMenu);
    AddUtilitiesMenu(AppMainMenu);
    AddOptionsMenu(AppMainMenu);
    AddHelpMenuItems(AppMainMenu);
}
