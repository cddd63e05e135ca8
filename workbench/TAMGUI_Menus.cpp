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

#include <initializer_list>

namespace {

class TAMGUIToolbarGlyph : public ToolbarGlyph
{
public:
    TAMGUIToolbarGlyph() : ToolbarGlyph(ButtonActive_FocusPath) {}
    int GetSpaceUnit() override { return static_cast<int>(HVFGetSizeMetric(smSpacing12).X); }
};

// An item that runs a TAM action.
HVFMenuElement* ActionItem(const HVString& Text, const HVString& Action)
{
    return new HVFStandardTextMenuElement(Text, new TAMGUI_TAMMenuCommandMessage(Action),
                                          new TAMGUI_TAMMenuCommandUpdateMessage(HVString()));
}

// An item of a command with the update message of the same class.
template <class Command, class Update>
HVFMenuElement* CommandItem(const HVString& Text)
{
    return new HVFStandardTextMenuElement(Text, new Command, new Update);
}

HVFMenuElement* HelpItem(const HVString& Text, const HVString& Topic)
{
    return new HVFStandardTextMenuElement(Text, new TAMGUI_ShowHelpCommandMessage(Topic), nullptr);
}

// A user-option toggle item for one value.
template <class Command, class Update>
HVFMenuElement* OptionItem(const HVString& Text, int Value)
{
    return new HVFStandardToggleTextMenuElement(Text, new Command(Value), new Update(Value));
}

template <class Command, class Update>
HVFMenuElement* OptionSubmenu(const HVString& Text, std::initializer_list<const char*> ValueTexts)
{
    auto* Submenu = new HVFSubmenuParentMenuElement(Text);
    int Value = 0;
    for (const char* ValueText : ValueTexts)
        Submenu->AppendElement(OptionItem<Command, Update>(ValueText, Value++));
    return Submenu;
}

HVFMenuElement* Submenu(const HVString& Text, std::initializer_list<HVFMenuElement*> Items)
{
    auto* Parent = new HVFSubmenuParentMenuElement(Text);
    for (HVFMenuElement* Item : Items)
        Parent->AppendElement(Item);
    return Parent;
}

HVFMenuElement* Group(std::initializer_list<HVFMenuElement*> Items)
{
    auto* Parent = new HVFGroupMenuElement;
    for (HVFMenuElement* Item : Items)
        Parent->AppendElement(Item);
    return Parent;
}

HVFMenuElement* LoadDatabasesMenu(const HVString& Text, const char* Regulations, const char* Prevention,
                                  const char* Suggestions)
{
    return Submenu(Text, {ActionItem("DRO Federal &Regulations Database", Regulations),
                          ActionItem("DRO &Pollution Prevention Database", Prevention),
                          ActionItem("DRO &Suggestions Database", Suggestions)});
}

// Opens a new view of the type.
HVFMenuElement* ViewItem(TAMGUI_ViewType* Type)
{
    return new HVFStandardTextMenuElement(Type->GetMenuText(), new TAMGUI_CreateViewCommandMessage(Type),
                                          new TAMGUI_CreateViewCommandUpdateMessage(Type));
}

// The model's page of the disclaimer: an action that writes a report, run as the action items run theirs, its
// report file kept out of the user's cases.
void ShowDisclaimerFromMenu()
{
    const TAMGUI_HelpReportFolder HelpReports;
    TAMGUI_ViewManagerGlyph::GetInstance()->RunMenuAction("ShowHelp_ViewDisclaimerOfWarranty");
}

void ShowGlobalDeclarationsFromMenu()
{
    TAMGUI_ViewManagerGlyph::GetInstance()->ShowGlobalDeclarations();
}

void RunUserSpecifiedActionFromMenu()
{
    TAMGUI_ViewManagerGlyph::GetInstance()->RunUserSpecifiedAction();
}

} // namespace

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
    Toolbar->AddButton("TAMGUI_ShowValuesToolbarButtonBitmap", new TAMGUI_ShowSlotValuesToggleCommandMessage,
                       new TAMGUI_ShowSlotValuesToggleCommandUpdateMessage, "Show slot values", HVString());
    Toolbar->AddButton("TAMGUI_ShowFunctionsToolbarButtonBitmap", new TAMGUI_ShowSlotFunctionsToggleCommandMessage,
                       new TAMGUI_ShowSlotFunctionsToggleCommandUpdateMessage, "Show slot functions", HVString());
    Toolbar->AddButton("TAMGUI_ShowValuesAndFunctionsToolbarButtonBitmap",
                       new TAMGUI_ShowSlotValuesAndFunctionsToggleCommandMessage,
                       new TAMGUI_ShowSlotValuesAndFunctionsToggleCommandUpdateMessage, "Show slot values and functions",
                       HVString());
    Toolbar->AddSpace(1);
    Toolbar->AddButton("HVF_LeftPaneOnlyToolbarButtonBitmap", new HVFShowFirstPaneToggleCommandMessage,
                       new HVFShowFirstPaneToggleCommandUpdateMessage, "Show left pane", HVString());
    Toolbar->AddButton("HVF_RightPaneOnlyToolbarButtonBitmap", new HVFShowSecondPaneToggleCommandMessage,
                       new HVFShowSecondPaneToggleCommandUpdateMessage, "Show right pane", HVString());
    Toolbar->AddButton("HVF_BothLeftAndRightPanesToolbarButtonBitmap", new HVFShowBothPanesToggleCommandMessage,
                       new HVFShowBothPanesToggleCommandUpdateMessage, "Show both panes", HVString());
    Toolbar->InstallInApplication();
}

namespace {
// File: the case's commands, import and export, the databases.
void AddFileMenuItems(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    AppMainMenu->InsertElement(CommandItem<TAMGUI_NewCommandMessage, TAMGUI_NewCommandUpdateMessage>("&New"),
                               msFileFirst, HVFMenuElement::apLastChild);
    AppMainMenu->InsertElement(CommandItem<TAMGUI_OpenCommandMessage, TAMGUI_OpenCommandUpdateMessage>("&Open..."),
                               msFileFirst, HVFMenuElement::apLastChild);
    AppMainMenu->InsertElement(CommandItem<TAMGUI_SaveCommandMessage, TAMGUI_SaveCommandUpdateMessage>("&Save"),
                               msFileFirst, HVFMenuElement::apLastChild);
    AppMainMenu->InsertElement(
        CommandItem<TAMGUI_SaveAsCommandMessage, TAMGUI_SaveAsCommandUpdateMessage>("Save &as..."), msFileFirst,
        HVFMenuElement::apLastChild);
    AppMainMenu->InsertElement(
        Group({Submenu("&Import",
                       {CommandItem<TAMGUI_ImportObjectCommandMessage, TAMGUI_ImportObjectCommandUpdateMessage>(
                            "&Object"),
                        new HVFStandardTextMenuElement("Air Pollution &Control Technology Data (PRQZOVF format)",
                                                       Functor0(&ImportControlTechnologyDataFromMenu))}),
               Submenu("&Export",
                       {CommandItem<HVFOxHVF_ExportDocumentCommandMessage, HVFOxHVF_ExportDocumentCommandUpdateMessage>(
                            "&Report"),
                        CommandItem<TAMGUI_ExportObjectCommandMessage, TAMGUI_ExportObjectCommandUpdateMessage>(
                            "&Object")})}),
        msFileFirst, HVFMenuElement::apAfter);
    AppMainMenu->InsertElement(
        Group({LoadDatabasesMenu("&Load", "LoadDRORegulations", "LoadDRO_P2s", "LoadDRO_Suggestions"),
               LoadDatabasesMenu("&Unload", "UnLoadRegs", "UnLoadP2", "UnLoadSugs")}),
        msFileFirst, HVFMenuElement::apAfter);
}

// Edit: adding objects and resetting slots.
void AddEditMenuItems(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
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
    AppMainMenu->InsertElement(
        Submenu("&View", {ViewItem(TAMGUI_ObjectBrowserViewType::GetInstance()),
                          Submenu("&Advanced Views",
                                  {ViewItem(TAMGUI_ClassBrowserViewType::GetInstance()), new HVFSeparatorMenuElement,
                                   new HVFStandardTextMenuElement("All &Global Declarations",
                                                                  Functor0(&ShowGlobalDeclarationsFromMenu))})}),
        msMenuBarFirst, HVFMenuElement::apLastChild);
}

// Analysis: the model's analyses, each an action of the model.
void AddAnalysisMenu(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    AppMainMenu->InsertElement(
        Submenu("&Analysis",
                {ActionItem("Estimate Emission &Rates", "MenuAction27"),
                 Submenu("Summarize &Emissions",
                         {ActionItem("&Directly out of Emission Units",
                                     "SummarizeEmissions_DirectlyOutOfEmissionUnits"),
                          ActionItem("From &Stack (to Atmosphere)", "SummarizeEmissions_FromStack")}),
                 ActionItem("&Apply Control Technologies", "MenuAction11"),
                 Submenu("&Prototype Analyses",
                         {ActionItem("Check for Applicable &Regulations", "MenuAction4"),
                          ActionItem("Check for Applicable &Pollution Prevention Opportunities", "MenuAction33"),
                          ActionItem("Check for Applicable &Suggestions", "MenuAction39")}),
                 new HVFSeparatorMenuElement,
                 new HVFStandardTextMenuElement("Run &User-Specified Analysis/Action",
                                                Functor0(&RunUserSpecifiedActionFromMenu))}),
        msMenuBarFirst, HVFMenuElement::apLastChild);
}

// Wizards.
void AddWizardsMenu(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    auto* Wizards = new HVFSubmenuParentMenuElement("&Wizards");
    AddWizardMenuEntries(Wizards);
    AppMainMenu->InsertElement(Wizards, msMenuBarFirst, HVFMenuElement::apLastChild);
}

// Utilities.
void AddUtilitiesMenu(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    AppMainMenu->InsertElement(
        Submenu("&Utilities",
                {CommandItem<TAMGUI_SortObjectsCommandMessage, TAMGUI_SortObjectsCommandUpdateMessage>("&Sort Objects"),
                 ActionItem("&Check Schedules for Consistency", "CheckSchedulesForConsistency"),
                 ActionItem("Set Object &Names", "SetObjectNames"),
                 new HVFStandardTextMenuElement("&Units Conversion Utility", Functor0(&OpenUnitsConversionDialog))}),
        msMenuBarFirst, HVFMenuElement::apLastChild);
}

// Options: levels, slot display order, warnings, what the object browser shows.
void AddOptionsMenu(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
    AppMainMenu->InsertElement(
        Submenu("&Options",
                {OptionSubmenu<TAMGUI_SetUserLevelCommandMessage, TAMGUI_SetUserLevelCommandUpdateMessage>(
                     "&User Level", {"&Novice", "&Intermediate", "&Expert"}),
                 OptionSubmenu<TAMGUI_SetReportLevelCommandMessage, TAMGUI_SetReportLevelCommandUpdateMessage>(
                     "&Report Level", {"&Low", "&Medium", "&High"}),
                 OptionSubmenu<TAMGUI_SetSlotDisplayOrderCommandMessage,
                               TAMGUI_SetSlotDisplayOrderCommandUpdateMessage>(
                     "&Slot Display Order", {"&Default Order", "&Name", "&User Level", "&Source"}),
                 OptionSubmenu<TAMGUI_SetWarningLevelCommandMessage, TAMGUI_SetWarningLevelCommandUpdateMessage>(
                     "&Pop-up Warnings",
                     {"&Always Show Pop-up Warnings", "&Suppress Pop-up Warnings on Analyses"}),
                 Submenu("&Show Slot",
                         {new HVFStandardToggleTextMenuElement("&Values", new TAMGUI_ShowSlotValuesToggleCommandMessage,
                                                               new TAMGUI_ShowSlotValuesToggleCommandUpdateMessage),
                          new HVFStandardToggleTextMenuElement(
                              "&Functions", new TAMGUI_ShowSlotFunctionsToggleCommandMessage,
                              new TAMGUI_ShowSlotFunctionsToggleCommandUpdateMessage),
                          new HVFStandardToggleTextMenuElement(
                              "&Both", new TAMGUI_ShowSlotValuesAndFunctionsToggleCommandMessage,
                              new TAMGUI_ShowSlotValuesAndFunctionsToggleCommandUpdateMessage)}),
                 Submenu("Show &Pane",
                         {new HVFStandardToggleTextMenuElement("&Left", new HVFShowFirstPaneToggleCommandMessage,
                                                               new HVFShowFirstPaneToggleCommandUpdateMessage),
                          new HVFStandardToggleTextMenuElement("&Right", new HVFShowSecondPaneToggleCommandMessage,
                                                               new HVFShowSecondPaneToggleCommandUpdateMessage),
                          new HVFStandardToggleTextMenuElement("&Both", new HVFShowBothPanesToggleCommandMessage,
                                                               new HVFShowBothPanesToggleCommandUpdateMessage)})}),
        msMenuBarFirst, HVFMenuElement::apLastChild);
}

// Help, after the framework's "&About...": the help topics of the model's user's guide.
void AddHelpMenuItems(HVF_PLUGIN_AppMainMenu* AppMainMenu)
{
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
                 new HVFSeparatorMenuElement,
                 HelpItem("Run User-Specified &Analysis/Action", "User_Specified_Analysis")}),
        msHelpAbout, HVFMenuElement::apLastChild);
    for (HVFMenuElement* Item :
         {HelpItem("Creating Ad Hoc &Reports", "CreatingAdHocReports"),
          static_cast<HVFMenuElement*>(new HVFSeparatorMenuElement),
          HelpItem("Tips on &Using Units", "Appendix_A_-_TIPS_ON_USING_UNITS"),
          HelpItem("Tips on Obtaining and Estimating &Chemical Property Data", "Estimating_Chem_Props"),
          HelpItem("Tips on Using the DRO &Wizards", "Tips_on_Using_the_DRO_Wizards"),
          HelpItem("&Tips on Extending the DRO", "Appendix_C_End_User_Extendibility"),
          static_cast<HVFMenuElement*>(new HVFSeparatorMenuElement),
          static_cast<HVFMenuElement*>(
              new HVFStandardTextMenuElement("View &Disclaimer of Warranty", Functor0(&ShowDisclaimerFromMenu)))})
        AppMainMenu->InsertElement(Item, msHelpAbout, HVFMenuElement::apLastChild);
}
}

void TAMGUI_ViewManagerGlyph::CreateMenus()
{
    HVF_PLUGIN_AppMainMenu* AppMainMenu = HVF_PLUGIN_AppMainMenu::GetInstance();
    HVAssertText(AppMainMenu, "AppMainMenu");
    if (not AppMainMenu)
        return;
    AddFileMenuItems(AppMainMenu);
    AddEditMenuItems(AppMainMenu);
    AddViewMenu(AppMainMenu);
    AddAnalysisMenu(AppMainMenu);
    // The Reports menu's group is rebuilt whenever the model's report list changes; a placeholder until then.
    auto* Reports = new HVFSubmenuParentMenuElement("&Reports");
    ReportsGroup = new HVFGroupMenuElement;
    ReportsGroup->AppendElement(
        new HVFStandardTextMenuElement("Dummy Element", new TAMGUI_TAMMenuCommandMessage(HVString()), nullptr));
    Reports->AppendElement(ReportsGroup);
    AppMainMenu->InsertElement(Reports, msMenuBarFirst, HVFMenuElement::apLastChild);
    AddWizardsMenu(AppMainMenu);
    AddUtilitiesMenu(AppMainMenu);
    AddOptionsMenu(AppMainMenu);
    AddHelpMenuItems(AppMainMenu);
}
