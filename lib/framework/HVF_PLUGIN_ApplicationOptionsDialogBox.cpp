/*
 * Keeps a registry of page types and builds the application options dialog from it. Page types
 * enter the registry as they are constructed; the first query drops the unavailable ones, and both
 * the menu entry and the dialog work from what remains. Opening the dialog asks every remaining
 * type for a new page, so pages last no longer than one dialog while their types stay registered.
 */
#include "lib/framework/HVF_PLUGIN_ApplicationOptionsDialogBox.h"

#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_ConfigurationFile.h"
#include "lib/framework/HVF_MainMenu.h"
#include "lib/framework/HVF_MenuElements.h"

#include <memory>
#include <utility>

namespace {

using PageType = HVF_PLUGIN_ApplicationOptionsDialogBoxPageType;

// Function-local, so that it exists before the first static page type registers.
HVList<PageType*>& Registry()
{
    static HVList<PageType*> Types;
    return Types;
}

bool NotYetPruned = true;

constexpr int MenuStage = 3;

void OpenWithoutRequestedPage()
{
    HVFOpenApplicationOptionsDialog(nullptr);
}

} // namespace

HVF_PLUGIN_ApplicationOptionsDialogBoxPageType::HVF_PLUGIN_ApplicationOptionsDialogBoxPageType()
{
    // Just the address is stored; the derived part does not exist yet, so no virtual method may be
    // called on the type here.
    Registry().Append(this);
}

HVF_PLUGIN_ApplicationOptionsDialogBoxPageType::~HVF_PLUGIN_ApplicationOptionsDialogBoxPageType()
{
    // A type dropped as unavailable is no longer in the list, hence the test before removing.
    if (Registry().Contains(this))
        Registry().Remove(this);
}

bool HVF_PLUGIN_ApplicationOptionsDialogBoxPageType::Cust_IsAvailable()
{
    return true;
}

HVString HVF_PLUGIN_ApplicationOptionsDialogBoxPageType::GetName()
{
    return HVString();
}

HVList<PageType*>& HVFGetApplicationOptionsPageTypes()
{
    if (NotYetPruned)
    {
        // Cleared before the loop, so a Cust_IsAvailable that queries the registry itself gets the
        // unpruned list instead of recursing.
        NotYetPruned = false;
        // Collecting into a second list leaves the one being iterated unchanged and keeps the
        // order: A, B, C with B unavailable becomes A, C.
        HVList<PageType*> Available;
        for (HVReadOnlyIterator<PageType*> It = Registry().GetReadOnlyIterator(); It.IsValid(); It.Advance())
            if ((*It)->Cust_IsAvailable())
                Available.Append(*It);
        Registry() = Available;
    }
    return Registry();
}

AppOptionsDialogBox::AppOptionsDialogBox(PageType* RequestedType)
    : HVF_PLUGIN_OptionsHierarchyDialogBox(HVFApplicationMetrics::GetInstance()->GetApplicationName() + " Application Options")
{
    HVFDialogBox::AddHelpTopic("Setting-Application-Options", 0);
    SetUserConfigurationFolder(HVFGetDialogBoxConfigurationFolder("Application Options Dialog Box"));
    for (HVReadOnlyIterator<PageType*> It = HVFGetApplicationOptionsPageTypes().GetReadOnlyIterator(); It.IsValid();
         It.Advance())
    {
        std::unique_ptr<HVF_PLUGIN_OptionsHierarchyDialogBoxPage> Page = (*It)->CreatePage();
        // Must come before AddPage, because the move there gives up ownership and Page can no
        // longer supply the pointer. A null RequestedType matches no entry, so no initial page is
        // set.
        if (*It == RequestedType)
            SetInitialPage(Page.get());
        AddPage(std::move(Page));
    }
}

AppOptionsDialogBox::~AppOptionsDialogBox() = default;

void HVFOpenApplicationOptionsDialog(PageType* RequestedType)
{
    AppOptionsDialogBox Dialog(RequestedType);
    Dialog.Open();
}

HVF_PLUGIN_ApplicationOptionsDialogBoxPlugin::~HVF_PLUGIN_ApplicationOptionsDialogBoxPlugin() = default;

void HVF_PLUGIN_ApplicationOptionsDialogBoxPlugin::PerformStage(int Stage)
{
    if (Stage == MenuStage)
        AddMenuEntry();
}

void HVF_PLUGIN_ApplicationOptionsDialogBoxPlugin::AddMenuEntry()
{
    HVF_PLUGIN_AppMainMenu* MainMenu = HVF_PLUGIN_AppMainMenu::GetInstance();
    // When there is a main menu, this query also prunes the registry if nothing has done so
    // before, so availability must be decidable by this stage.
    if (MainMenu == nullptr or HVFGetApplicationOptionsPageTypes().IsEmpty())
        return;
    MainMenu->InsertElement(
        std::make_unique<HVFStandardTextMenuElement>("&Application Options...", Functor0(&OpenWithoutRequestedPage)),
        msOptionsMenu, HVFMenuElement::apLastChild);
}
