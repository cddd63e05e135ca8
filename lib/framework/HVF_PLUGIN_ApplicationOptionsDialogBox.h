// The application options: any module contributes a page to one application-wide options dialog by defining a
// static page-type object, which registers itself as it is constructed, so the pages come in the order the objects
// are. The plug-in adds "&Application Options..." to the "&Options" menu at stage 3 when at least one page type is
// available; choosing it opens the options hierarchy dialog (HVF_PLUGIN_OptionsHierarchyDialogBox.h) with one page
// per available type. The dialog remembers its window and its page tree in the configuration folder "Dialog Box
// Configuration"/"Application Options Dialog Box".
#pragma once

#include "lib/framework/HVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "lib/framework/HVF_Plugins.h"

#include "lib/core/HV_List.h"

#include <memory>

class HVF_PLUGIN_ApplicationOptionsDialogBoxPageType
{
public:
    // Appends the type to the registry.
    HVF_PLUGIN_ApplicationOptionsDialogBoxPageType();
    HVF_PLUGIN_ApplicationOptionsDialogBoxPageType(const HVF_PLUGIN_ApplicationOptionsDialogBoxPageType&) = delete;
    HVF_PLUGIN_ApplicationOptionsDialogBoxPageType& operator=(const HVF_PLUGIN_ApplicationOptionsDialogBoxPageType&) =
        delete;

    // False withdraws the type for the rest of the run, at the registry's first query.
    virtual bool Cust_IsAvailable();
    // Empty.
    virtual HVString GetName();
    // A new page of this type.
    virtual std::unique_ptr<HVF_PLUGIN_OptionsHierarchyDialogBoxPage> CreatePage() = 0;

protected:
    // Types are statics that live for the run and are never deleted through this class; one that goes leaves the
    // registry.
    ~HVF_PLUGIN_ApplicationOptionsDialogBoxPageType();
};

// The registered types; the first call drops those not available, later calls return the list as it is.
HVList<HVF_PLUGIN_ApplicationOptionsDialogBoxPageType*>& HVFGetApplicationOptionsPageTypes();

class AppOptionsDialogBox : public HVF_PLUGIN_OptionsHierarchyDialogBox
{
public:
    // A page for every available type; the page of RequestedType (null for none) is the one the dialog opens on.
    explicit AppOptionsDialogBox(HVF_PLUGIN_ApplicationOptionsDialogBoxPageType* RequestedType);
    ~AppOptionsDialogBox() override;
};

// Opens the application options dialog on the requested type's page (or null) and destroys it afterwards; a
// cancelled dialog throws HVCancelCurrentOperationException.
void HVFOpenApplicationOptionsDialog(HVF_PLUGIN_ApplicationOptionsDialogBoxPageType* RequestedType);

class HVF_PLUGIN_ApplicationOptionsDialogBoxPlugin : public HVF_PLUGIN_AbstractPlugin
{
public:
    ~HVF_PLUGIN_ApplicationOptionsDialogBoxPlugin() override;
    // Stage 3 adds the menu entry.
    void PerformStage(int Stage) override;
    // "&Application Options..." at the end of the "&Options" menu, when there is a main menu and a page type.
    virtual void AddMenuEntry();
};
