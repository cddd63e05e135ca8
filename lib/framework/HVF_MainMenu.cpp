#include "lib/framework/HVF_MainMenu.h"

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_Help.h"
#include "lib/framework/HVF_MenuAccessKeys.h"

#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_StandardMessages.h"
#include "lib/gui/HVF_Window.h"

#include "lib/core/HV_Debug.h"

HVF_PLUGIN_AppMainMenu* HVF_PLUGIN_AppMainMenu::HVF_PLUGIN_AppMainMenuInstance = nullptr;

namespace {

template <class Command, class Update>
HVFMenuElement* StandardItem(const char* Text)
{
    return new HVFStandardTextMenuElement(Text, new Command, new Update);
}

void AppendToMenuBar(HVFMenuElement* NewElement)
{
    HVF_PLUGIN_AppMainMenu* AppMainMenu = HVF_PLUGIN_AppMainMenu::GetInstance();
    HVAssert(AppMainMenu);
    if (AppMainMenu)
        AppMainMenu->InsertElement(NewElement, msMenuBar, HVFMenuElement::apLastChild);
    else
        delete NewElement;
}

// Runs in every idle cycle for the whole run.
void RefreshMainMenu()
{
    HVF_PLUGIN_AppMainMenu* Menu = HVF_PLUGIN_AppMainMenu::GetInstance();
    HVFApplication* Application = HVFGetApplication();
    if (not Menu or not Application)
        return;
    // Only a menu whose window still stands and has its native window can be installed.
    HVFWindow* Window = Menu->GetAssociatedWindow();
    if (Window and Window == Application->GetMainWindow() and Window->GetWindowHandle())
        Menu->RefreshIfChanged();
}

} // namespace

HVF_PLUGIN_AppMainMenu::HVF_PLUGIN_AppMainMenu() : HVFMainMenu(nullptr), Sections(msNumMenuSections, nullptr)
{
}

HVF_PLUGIN_AppMainMenu::~HVF_PLUGIN_AppMainMenu() = default;

HVF_PLUGIN_AppMainMenu* HVF_PLUGIN_AppMainMenu::GetInstance()
{
    return HVF_PLUGIN_AppMainMenuInstance;
}

HVFGroupMenuElement* HVF_PLUGIN_AppMainMenu::GetSection(int MenuSection)
{
    HVAssertText(MenuSection < msNumMenuSections, "MenuSection < msNumMenuSections");
    if (MenuSection < 0 or MenuSection >= msNumMenuSections)
        return nullptr;
    HVAssertText(Sections[MenuSection], "Sections [MenuSection]");
    return Sections[MenuSection];
}

void HVF_PLUGIN_AppMainMenu::InsertElement(HVFMenuElement* NewElement, int MenuSection, int Position)
{
    HVAssert(NewElement);
    HVFGroupMenuElement* Section = GetSection(MenuSection);
    if (not Section)
    {
        delete NewElement;
        return;
    }
    Section->AddElement(NewElement, Position);
}

HVFGroupMenuElement* HVF_PLUGIN_AppMainMenu::AddSection(HVFMenuElement* Parent, int MenuSection,
                                                        HVFGroupMenuElement* Group)
{
    Sections[MenuSection] = Group;
    Parent->AppendElement(Group);
    return Group;
}

void HVF_PLUGIN_AppMainMenu::BuildMenu(HVFRootGroupMenuElement* Root)
{
    Sections[msMenuBar] = Root;
    CreateFileMenu(Root);
    CreateEditMenu(Root);
    CreateMenuBarFirst(Root);
    CreateMenuBarSecond(Root);
    CreateMenuBarThird(Root);
    CreateMenuBarOptions(Root);
    CreateMenuBarLast(Root);
    CreateHelpMenu(Root);
}

void HVF_PLUGIN_AppMainMenu::CreateFileMenu(HVFRootGroupMenuElement* Root)
{
    auto* File = new HVFSubmenuParentMenuElement("&File");
    HVFGroupMenuElement* Group = AddSection(File, msFileMenu, new HVFSeparatedGroupMenuElement);
    Cust_FillFileFirst(AddSection(Group, msFileFirst, new HVFGroupMenuElement));
    Cust_FillFileSecond(AddSection(Group, msFileSecond, new HVFGroupMenuElement));
    Cust_FillFileThird(AddSection(Group, msFileThird, new HVFGroupMenuElement));
    FillFilePrint(AddSection(Group, msFilePrint, new HVFGroupMenuElement));
    FillFileExit(AddSection(Group, msFileExit, new HVFGroupMenuElement));
    Root->AppendElement(File);
}

void HVF_PLUGIN_AppMainMenu::Cust_FillFileFirst(HVFGroupMenuElement* /*Section*/)
{
}

void HVF_PLUGIN_AppMainMenu::Cust_FillFileSecond(HVFGroupMenuElement* /*Section*/)
{
}

void HVF_PLUGIN_AppMainMenu::Cust_FillFileThird(HVFGroupMenuElement* /*Section*/)
{
}

void HVF_PLUGIN_AppMainMenu::FillFilePrint(HVFGroupMenuElement* Section)
{
    AddPageSetupItem(Section);
    AddPrintPreviewItem(Section);
    AddPrintItem(Section);
}

void HVF_PLUGIN_AppMainMenu::AddPageSetupItem(HVFGroupMenuElement* Section)
{
    Section->AppendElement(StandardItem<HVFPageSetupCommandMessage, HVFPageSetupCommandUpdateMessage>(
        "Page Set&up..."));
}

void HVF_PLUGIN_AppMainMenu::AddPrintPreviewItem(HVFGroupMenuElement* Section)
{
    Section->AppendElement(StandardItem<HVFPrintPreviewCommandMessage, HVFPrintPreviewCommandUpdateMessage>(
        "Print Pre&view..."));
}

void HVF_PLUGIN_AppMainMenu::AddPrintItem(HVFGroupMenuElement* Section)
{
    Section->AppendElement(new HVFStandardTextMenuElement("&Print...", new HVFPrintCommandMessage(true),
                                                          new HVFPrintCommandUpdateMessage));
}

void HVF_PLUGIN_AppMainMenu::FillFileExit(HVFGroupMenuElement* Section)
{
    Section->AppendElement(StandardItem<HVFExitCommandMessage, HVFExitCommandUpdateMessage>("E&xit"));
}

void HVF_PLUGIN_AppMainMenu::CreateEditMenu(HVFRootGroupMenuElement* Root)
{
    auto* Edit = new HVFSubmenuParentMenuElement("&Edit");
    HVFGroupMenuElement* Group = AddSection(Edit, msEditMenu, new HVFSeparatedGroupMenuElement);
    Cust_FillEditFirst(AddSection(Group, msEditFirst, new HVFGroupMenuElement));
    FillEditClipboard(AddSection(Group, msEditClipboard, new HVFGroupMenuElement));
    FillEditDelete(AddSection(Group, msEditDelete, new HVFGroupMenuElement));
    Root->AppendElement(Edit);
}

void HVF_PLUGIN_AppMainMenu::Cust_FillEditFirst(HVFGroupMenuElement* /*Section*/)
{
}

void HVF_PLUGIN_AppMainMenu::FillEditClipboard(HVFGroupMenuElement* Section)
{
    Section->AppendElement(StandardItem<HVFCutCommandMessage, HVFCutCommandUpdateMessage>("Cu&t\tCtrl+X"));
    Section->AppendElement(StandardItem<HVFCopyCommandMessage, HVFCopyCommandUpdateMessage>("&Copy\tCtrl+C"));
    Section->AppendElement(StandardItem<HVFPasteCommandMessage, HVFPasteCommandUpdateMessage>("&Paste\tCtrl+V"));
    Section->AppendElement(
        StandardItem<HVFSelectAllCommandMessage, HVFSelectAllCommandUpdateMessage>("&Select All\tCtrl+A"));
}

void HVF_PLUGIN_AppMainMenu::FillEditDelete(HVFGroupMenuElement* Section)
{
    Section->AppendElement(StandardItem<HVFDeleteCommandMessage, HVFDeleteCommandUpdateMessage>("&Delete"));
}

void HVF_PLUGIN_AppMainMenu::CreateMenuBarFirst(HVFRootGroupMenuElement* Root)
{
    AddSection(Root, msMenuBarFirst, new HVFGroupMenuElement);
}

void HVF_PLUGIN_AppMainMenu::CreateMenuBarSecond(HVFRootGroupMenuElement* Root)
{
    AddSection(Root, msMenuBarSecond, new HVFGroupMenuElement);
}

void HVF_PLUGIN_AppMainMenu::CreateMenuBarThird(HVFRootGroupMenuElement* Root)
{
    AddSection(Root, msMenuBarThird, new HVFGroupMenuElement);
}

void HVF_PLUGIN_AppMainMenu::CreateMenuBarOptions(HVFRootGroupMenuElement* Root)
{
    CreateOptionsMenu(AddSection(Root, msMenuBarOptions, new HVFGroupMenuElement));
}

void HVF_PLUGIN_AppMainMenu::CreateOptionsMenu(HVFGroupMenuElement* Section)
{
    auto* Options = new HVFSubmenuParentMenuElement("&Options");
    AddSection(Options, msOptionsMenu, new HVFGroupMenuElement);
    Section->AppendElement(Options);
}

void HVF_PLUGIN_AppMainMenu::CreateMenuBarLast(HVFRootGroupMenuElement* Root)
{
    AddSection(Root, msMenuBarLast, new HVFGroupMenuElement);
}

void HVF_PLUGIN_AppMainMenu::CreateHelpMenu(HVFRootGroupMenuElement* Root)
{
    auto* Help = new HVFSubmenuParentMenuElement("&Help");
    HVFGroupMenuElement* Group = AddSection(Help, msHelpMenu, new HVFSeparatedGroupMenuElement);
    FillHelpTopics(AddSection(Group, msHelpTopics, new HVFGroupMenuElement));
    Cust_FillHelpAbout(AddSection(Group, msHelpAbout, new HVFGroupMenuElement));
    Root->AppendElement(Help);
}

void HVF_PLUGIN_AppMainMenu::FillHelpTopics(HVFGroupMenuElement* Section)
{
    if (not HVF_Help_IsHelpAvailable())
        return;
    Section->AppendElement(new HVFStandardTextMenuElement("&Relevant Topics\tF1",
                                                          new HVFHelp_RelevantTopicsCommandMessage, nullptr));
    Section->AppendElement(new HVFStandardTextMenuElement("&Contents\tCtrl+F1", Functor0(&HVF_Help_ShowContents)));
    Section->AppendElement(
        new HVFStandardTextMenuElement("&What's This?\tShift+F1", new HVFHelp_WhatsThisCommandMessage, nullptr));
}

void HVF_PLUGIN_AppMainMenu::Cust_FillHelpAbout(HVFGroupMenuElement* /*Section*/)
{
}

// ---- Plug-in ------------------------------------------------------------------------------------------------------

void HVF_PLUGIN_AppMainMenuPlugin::PerformStage(int Stage)
{
    HVF_PLUGIN_AppMainMenu*& Instance = HVF_PLUGIN_AppMainMenu::HVF_PLUGIN_AppMainMenuInstance;
    switch (Stage)
    {
    case 1:
        HVAssertText(Instance == nullptr, "HVF_PLUGIN_AppMainMenuInstance == NULL");
        if (Instance)
            return;
        Instance = CreateAppMainMenu();
        Instance->RebuildElementTree();
        HVFAddToMenuBarHook = &AppendToMenuBar;
        break;
    case 3:
        if (not Instance)
            return;
        if (HVFApplication* Application = HVFGetApplication())
            Instance->SetAssociatedWindow(Application->GetMainWindow());
        HVFQueueRepeatingCallbackAction(Functor0(&RefreshMainMenu));
        break;
    case 4:
        if (Instance and Instance->GetAssociatedWindow())
            Instance->InstallNativeMenu();
        HVFInstallMenuAccessKeys();
        break;
    case 12:
        HVFRemoveMenuAccessKeys();
        HVAssertText(Instance, "HVF_PLUGIN_AppMainMenuInstance");
        delete Instance;
        Instance = nullptr;
        // Nothing may add to a menu bar that is gone.
        if (HVFAddToMenuBarHook == &AppendToMenuBar)
            HVFAddToMenuBarHook = nullptr;
        break;
    default:
        break;
    }
}

HVF_PLUGIN_AppMainMenu* HVF_PLUGIN_AppMainMenuPlugin::CreateAppMainMenu()
{
    return new HVF_PLUGIN_AppMainMenu;
}
