/*
 * Builds the application's menu bar as a tree of groups and submenus, and ties its life to the
 * plug-in stages. BuildMenu runs the Create methods in bar order; each hangs groups into the tree
 * through AddSection, which also records them by number in Sections. Later additions look a group
 * up there through GetSection and InsertElement, so they need the tree that stage 1 builds. Stage
 * 3 supplies the window and queues the idle refresh, stage 4 installs the native bar, and stage 12
 * deletes the menu and clears the shared instance pointer.
 */
#include "lib/framework/HVF_MainMenu.h"

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_Help.h"
#include "lib/framework/HVF_MenuAccessKeys.h"
#include "lib/framework/HVF_MenuBarClicks.h"

#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_StandardMessages.h"
#include "lib/gui/HVF_Window.h"

#include "lib/core/HV_Debug.h"

#include <memory>
#include <utility>

// Owned by the plug-in, which sets it at stage 1 and deletes the object and nulls it at stage 12;
// outside that span GetInstance returns null.
HVF_PLUGIN_AppMainMenu* HVF_PLUGIN_AppMainMenu::HVF_PLUGIN_AppMainMenuInstance = nullptr;

namespace {

// Target of HVFAddToMenuBarHook. The element is taken by value, so without a main menu it is
// destroyed on return.
void AppendToMenuBar(std::unique_ptr<HVFMenuElement> NewElement)
{
    HVF_PLUGIN_AppMainMenu* AppMainMenu = HVF_PLUGIN_AppMainMenu::GetInstance();
    HVAssert(AppMainMenu);
    if (AppMainMenu)
        AppMainMenu->InsertElement(std::move(NewElement), msMenuBar, HVFMenuElement::apLastChild);
}

// A new submenu, appended to Parent before anything is put into it: a section is never left in a submenu that
// an exception dropped.
HVFMenuElement* AppendSubmenu(HVFMenuElement* Parent, const char* Text)
{
    return HVFAppendNewMenuElement<HVFSubmenuParentMenuElement>(Parent, Text);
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
    // The stored window is compared with the application's current main window before
    // GetWindowHandle is called on it, so a pointer the application no longer names is not
    // dereferenced.
    if (Window and Window == Application->GetMainWindow() and Window->GetWindowHandle())
        Menu->RefreshIfChanged();
}

} // namespace

// The tree is not built here: a virtual call from a constructor would not reach the BuildMenu of a
// derived class. Until RebuildElementTree runs, the sections are null.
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
    // Negative numbers pass the assertion above but are turned away here, with null as the result.
    if (MenuSection < 0 or MenuSection >= msNumMenuSections)
        return nullptr;
    HVAssertText(Sections[MenuSection], "Sections [MenuSection]");
    return Sections[MenuSection];
}

// Takes ownership of the element. When GetSection gives null, the element is destroyed with the
// parameter and the menu stays as it was.
void HVF_PLUGIN_AppMainMenu::InsertElement(std::unique_ptr<HVFMenuElement> NewElement, int MenuSection, int Position)
{
    HVAssert(NewElement);
    if (HVFGroupMenuElement* Section = GetSection(MenuSection))
        Section->AddElement(std::move(NewElement), Position);
}

HVFGroupMenuElement* HVF_PLUGIN_AppMainMenu::AddSection(HVFMenuElement* Parent, int MenuSection,
                                                        std::unique_ptr<HVFGroupMenuElement> Group)
{
    // The address is recorded before the move empties Group. The tree owns the object from then
    // on; Sections only points into it.
    Sections[MenuSection] = Group.get();
    Parent->AppendElement(std::move(Group));
    return Sections[MenuSection];
}

// RebuildElementTree deletes the old tree before calling this, so on a rebuild the entries in
// Sections point to deleted groups until they are set again. An override that leaves out a section
// would leave such a pointer behind. Items that other modules had inserted go with the old tree.
void HVF_PLUGIN_AppMainMenu::BuildMenu(HVFRootGroupMenuElement* Root)
{
    // The root itself serves as section 0, so an element inserted there as last child lands to the
    // right of Help.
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
    HVFMenuElement* File = AppendSubmenu(Root, "&File");
    // The outer group is a section of its own: an element appended to msFileMenu follows the exit
    // group, while one put into msFileFirst stays within the first group.
    HVFGroupMenuElement* Group = AddSection(File, msFileMenu, std::make_unique<HVFSeparatedGroupMenuElement>());
    Cust_FillFileFirst(AddSection(Group, msFileFirst, std::make_unique<HVFGroupMenuElement>()));
    Cust_FillFileSecond(AddSection(Group, msFileSecond, std::make_unique<HVFGroupMenuElement>()));
    Cust_FillFileThird(AddSection(Group, msFileThird, std::make_unique<HVFGroupMenuElement>()));
    FillFilePrint(AddSection(Group, msFilePrint, std::make_unique<HVFGroupMenuElement>()));
    FillFileExit(AddSection(Group, msFileExit, std::make_unique<HVFGroupMenuElement>()));
}

// Adds nothing by default. The group exists all the same, so a derived class can fill it here and
// other modules can reach it by number.
void HVF_PLUGIN_AppMainMenu::Cust_FillFileFirst(HVFGroupMenuElement* /*Section*/)
{
}

void HVF_PLUGIN_AppMainMenu::Cust_FillFileSecond(HVFGroupMenuElement* /*Section*/)
{
}

void HVF_PLUGIN_AppMainMenu::Cust_FillFileThird(HVFGroupMenuElement* /*Section*/)
{
}

// Each item has its own virtual method, so a derived class can replace or drop one and keep the
// others and their order.
void HVF_PLUGIN_AppMainMenu::FillFilePrint(HVFGroupMenuElement* Section)
{
    AddPageSetupItem(Section);
    AddPrintPreviewItem(Section);
    AddPrintItem(Section);
}

void HVF_PLUGIN_AppMainMenu::AddPageSetupItem(HVFGroupMenuElement* Section)
{
    Section->AppendElement(
        HVFMakeCommandMenuItem<HVFPageSetupCommandMessage, HVFPageSetupCommandUpdateMessage>("Page Set&up..."));
}

void HVF_PLUGIN_AppMainMenu::AddPrintPreviewItem(HVFGroupMenuElement* Section)
{
    Section->AppendElement(HVFMakeCommandMenuItem<HVFPrintPreviewCommandMessage, HVFPrintPreviewCommandUpdateMessage>(
        "Print Pre&view..."));
}

void HVF_PLUGIN_AppMainMenu::AddPrintItem(HVFGroupMenuElement* Section)
{
    // Spelled out because this message takes a constructor argument, while the helper used for the
    // neighbouring items is given only the message types and the text.
    Section->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "&Print...", std::make_unique<HVFPrintCommandMessage>(true), std::make_unique<HVFPrintCommandUpdateMessage>()));
}

void HVF_PLUGIN_AppMainMenu::FillFileExit(HVFGroupMenuElement* Section)
{
    Section->AppendElement(HVFMakeCommandMenuItem<HVFExitCommandMessage, HVFExitCommandUpdateMessage>("E&xit"));
}

void HVF_PLUGIN_AppMainMenu::CreateEditMenu(HVFRootGroupMenuElement* Root)
{
    HVFMenuElement* Edit = AppendSubmenu(Root, "&Edit");
    HVFGroupMenuElement* Group = AddSection(Edit, msEditMenu, std::make_unique<HVFSeparatedGroupMenuElement>());
    Cust_FillEditFirst(AddSection(Group, msEditFirst, std::make_unique<HVFGroupMenuElement>()));
    FillEditClipboard(AddSection(Group, msEditClipboard, std::make_unique<HVFGroupMenuElement>()));
    FillEditDelete(AddSection(Group, msEditDelete, std::make_unique<HVFGroupMenuElement>()));
}

void HVF_PLUGIN_AppMainMenu::Cust_FillEditFirst(HVFGroupMenuElement* /*Section*/)
{
}

void HVF_PLUGIN_AppMainMenu::FillEditClipboard(HVFGroupMenuElement* Section)
{
    // The part after the tab is only displayed; it does not bind the key. "Cu&t\tCtrl+X" shows
    // "Cut" with T as its access key. The five items of this menu use T, C, P, S and D, so no two
    // share a key.
    Section->AppendElement(HVFMakeCommandMenuItem<HVFCutCommandMessage, HVFCutCommandUpdateMessage>("Cu&t\tCtrl+X"));
    Section->AppendElement(HVFMakeCommandMenuItem<HVFCopyCommandMessage, HVFCopyCommandUpdateMessage>("&Copy\tCtrl+C"));
    Section->AppendElement(
        HVFMakeCommandMenuItem<HVFPasteCommandMessage, HVFPasteCommandUpdateMessage>("&Paste\tCtrl+V"));
    Section->AppendElement(
        HVFMakeCommandMenuItem<HVFSelectAllCommandMessage, HVFSelectAllCommandUpdateMessage>("&Select All\tCtrl+A"));
}

void HVF_PLUGIN_AppMainMenu::FillEditDelete(HVFGroupMenuElement* Section)
{
    Section->AppendElement(HVFMakeCommandMenuItem<HVFDeleteCommandMessage, HVFDeleteCommandUpdateMessage>("&Delete"));
}

void HVF_PLUGIN_AppMainMenu::CreateMenuBarFirst(HVFRootGroupMenuElement* Root)
{
    // An empty placeholder between Edit and Options: a menu inserted into it later keeps that
    // place whenever its module adds it.
    AddSection(Root, msMenuBarFirst, std::make_unique<HVFGroupMenuElement>());
}

void HVF_PLUGIN_AppMainMenu::CreateMenuBarSecond(HVFRootGroupMenuElement* Root)
{
    AddSection(Root, msMenuBarSecond, std::make_unique<HVFGroupMenuElement>());
}

void HVF_PLUGIN_AppMainMenu::CreateMenuBarThird(HVFRootGroupMenuElement* Root)
{
    AddSection(Root, msMenuBarThird, std::make_unique<HVFGroupMenuElement>());
}

void HVF_PLUGIN_AppMainMenu::CreateMenuBarOptions(HVFRootGroupMenuElement* Root)
{
    // Two sections are nested here: a whole menu put into msMenuBarOptions stands beside Options
    // on the bar, while an item put into msOptionsMenu appears inside it.
    CreateOptionsMenu(AddSection(Root, msMenuBarOptions, std::make_unique<HVFGroupMenuElement>()));
}

void HVF_PLUGIN_AppMainMenu::CreateOptionsMenu(HVFGroupMenuElement* Section)
{
    HVFMenuElement* Options = AppendSubmenu(Section, "&Options");
    AddSection(Options, msOptionsMenu, std::make_unique<HVFGroupMenuElement>());
}

void HVF_PLUGIN_AppMainMenu::CreateMenuBarLast(HVFRootGroupMenuElement* Root)
{
    // Last before Help, not last on the bar, since CreateHelpMenu runs after this.
    AddSection(Root, msMenuBarLast, std::make_unique<HVFGroupMenuElement>());
}

void HVF_PLUGIN_AppMainMenu::CreateHelpMenu(HVFRootGroupMenuElement* Root)
{
    HVFMenuElement* Help = AppendSubmenu(Root, "&Help");
    HVFGroupMenuElement* Group = AddSection(Help, msHelpMenu, std::make_unique<HVFSeparatedGroupMenuElement>());
    FillHelpTopics(AddSection(Group, msHelpTopics, std::make_unique<HVFGroupMenuElement>()));
    Cust_FillHelpAbout(AddSection(Group, msHelpAbout, std::make_unique<HVFGroupMenuElement>()));
}

void HVF_PLUGIN_AppMainMenu::FillHelpTopics(HVFGroupMenuElement* Section)
{
    // Asked only while the tree is built: help that becomes available later adds no items until
    // the tree is rebuilt.
    if (not HVF_Help_IsHelpAvailable())
        return;
    Section->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "&Relevant Topics\tF1", std::make_unique<HVFHelp_RelevantTopicsCommandMessage>(), nullptr));
    // Calls the function directly, whereas the items before and after it carry a command message.
    Section->AppendElement(
        std::make_unique<HVFStandardTextMenuElement>("&Contents\tCtrl+F1", Functor0(&HVF_Help_ShowContents)));
    Section->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "&What's This?\tShift+F1", std::make_unique<HVFHelp_WhatsThisCommandMessage>(), nullptr));
}

void HVF_PLUGIN_AppMainMenu::Cust_FillHelpAbout(HVFGroupMenuElement* /*Section*/)
{
}

// ---- Plug-in ------------------------------------------------------------------------------------------------------

void HVF_PLUGIN_AppMainMenuPlugin::PerformStage(int Stage)
{
    // A reference to the static pointer, so the assignments below change what GetInstance returns.
    HVF_PLUGIN_AppMainMenu*& Instance = HVF_PLUGIN_AppMainMenu::HVF_PLUGIN_AppMainMenuInstance;
    switch (Stage)
    {
    case 1:
        HVAssertText(Instance == nullptr, "HVF_PLUGIN_AppMainMenuInstance == NULL");
        if (Instance)
            return;
        // The pointer is set before the tree is built, so code run by BuildMenu can already use
        // GetInstance. The hook follows last, when the sections it needs exist.
        Instance = CreateAppMainMenu();
        Instance->RebuildElementTree();
        HVFAddToMenuBarHook = &AppendToMenuBar;
        break;
    case 3:
        if (not Instance)
            return;
        // Without an application the window stays null, and both the idle refresh and stage 4 then
        // leave the native menu alone.
        if (HVFApplication* Application = HVFGetApplication())
            Instance->SetAssociatedWindow(Application->GetMainWindow());
        HVFQueueRepeatingCallbackAction(Functor0(&RefreshMainMenu));
        break;
    case 4:
        // InstallNativeMenu asserts that there is a window, hence the test.
        if (Instance and Instance->GetAssociatedWindow())
            Instance->InstallNativeMenu();
        HVFInstallMenuAccessKeys();
        HVFInstallMenuBarClicks();
        break;
    case 12:
        // Undone in the reverse order of stage 4, before the menu is deleted.
        HVFRemoveMenuBarClicks();
        HVFRemoveMenuAccessKeys();
        HVAssertText(Instance, "HVF_PLUGIN_AppMainMenuInstance");
        delete Instance;
        // RefreshMainMenu may still be queued; the null pointer makes it return at once.
        Instance = nullptr;
        // Nothing may add to a menu bar that is gone.
        if (HVFAddToMenuBarHook == &AppendToMenuBar)
            HVFAddToMenuBarHook = nullptr;
        break;
    default:
        break;
    }
}

// A derived plug-in overrides this to supply its own menu class. The caller takes ownership of the
// new object and builds its tree.
HVF_PLUGIN_AppMainMenu* HVF_PLUGIN_AppMainMenuPlugin::CreateAppMainMenu()
{
    return new HVF_PLUGIN_AppMainMenu;
}
