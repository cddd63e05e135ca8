/*
 * Keeps a workspace view in step with the case by rebuilding it whole. Initialize ends with the
 * first Refresh, and the view manager queues the later ones, so first fill and update take the
 * same path. The default state hooks do nothing and the default titles are placeholders, so a view
 * with content overrides them.
 */
#include "workbench/TAMGUI_ViewType.h"

#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "lib/gui/HVF_BorderGlyph.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_HorizontalSeparatorLineGlyph.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Metrics.h"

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
    // Called here rather than in the constructor, so that its virtual calls reach the derived
    // view's overrides.
    Refresh();
}

bool TAMGUI_ViewGlyph::Cust_CanClose()
{
    // The view is deleted inside this call, so nothing after it may touch a member.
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
    // Cleared first, so that QueueRefresh accepts this view again even when a step below throws.
    RefreshPending = false;
    HVRegistryFolder State;
    Cust_SaveViewState(State);
    Cust_RestoreViewState(State);
    UpdateTitle();
}

Glyph* TAMGUI_CreateHeadedColumn(StoredLabelGlyph* Heading, Glyph* Body)
{
    auto* Column = new ColumnGlyph(HVFAlignStart);
    Column->Append(new MarginGlyph(Heading, static_cast<int>(HVFGetSizeMetric(smSpacing2).Y),
                                   static_cast<int>(HVFGetSizeMetric(smSpacing8).X)));
    Column->Append(new HorizontalSeparatorLineGlyph(4, 0, 0, HVFGetColorMetric(cmDefaultBackground)));
    Column->Append(Body);
    Column->SetFocusChild(Body);
    return new BorderGlyph(Column, HVString(), BorderGlyph::lpTopLeft, 0, 0, 3);
}
