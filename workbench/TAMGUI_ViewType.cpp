#include "workbench/TAMGUI_ViewType.h"

#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "lib/gui/HVF_DeferredAction.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Registry.h"

TAMGUI_ViewType::~TAMGUI_ViewType() = default;

TAMGUI_ViewGlyph::TAMGUI_ViewGlyph(TAMGUI_ViewManagerGlyph* Manager) : ViewManager(Manager)
{
}

TAMGUI_ViewGlyph::~TAMGUI_ViewGlyph()
{
    HVFCancelQueuedActions(this);
}

void TAMGUI_ViewGlyph::Initialize()
{
    HVAssertText(not IsInitialized(), "not IsInitialized()");
    WorkspaceItemGlyph::Initialize();
    Refresh();
}

bool TAMGUI_ViewGlyph::Cust_CanClose()
{
    ViewManager->CloseView(this);
    return false;
}

HVString TAMGUI_ViewGlyph::Cust_GetTitle()
{
    return "TAMGUI_ViewGlyph Test Label";
}

HVString TAMGUI_ViewGlyph::Cust_GetDocumentName()
{
    return "TAMGUI_ViewGlyph Test Document Name";
}

void TAMGUI_ViewGlyph::Cust_SaveViewState(HVRegistryFolder& /*State*/)
{
}

void TAMGUI_ViewGlyph::Cust_RestoreViewState(const HVRegistryFolder& /*State*/)
{
}

void TAMGUI_ViewGlyph::Refresh()
{
    RefreshPending = false;
    HVRegistryFolder State;
    Cust_SaveViewState(State);
    Cust_RestoreViewState(State);
    UpdateTitle();
}
