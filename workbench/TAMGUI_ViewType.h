// The two classes every view of the workspace shares. A view type is a kind of view: it knows its View-menu caption
// and makes new views of its kind. A view glyph is a workspace item bound to the view manager that shows changes of
// the case by rebuilding itself: Refresh saves what the user was looking at into a folder and rebuilds from it, so
// that a view never has to track what changed.
#pragma once

#include "lib/framework/HVF_WorkspaceItemGlyph.h"

#include "lib/core/HV_String.h"

class Glyph;
class HVRegistryFolder;
class StoredLabelGlyph;
class TAMGUI_ViewGlyph;
class TAMGUI_ViewManagerGlyph;

class TAMGUI_ViewType
{
public:
    virtual ~TAMGUI_ViewType();
    // The caption of the kind in the View menu; empty for a kind that is never offered there.
    virtual HVString GetMenuText() = 0;
    // A new, uninitialized view of this kind bound to Manager.
    virtual TAMGUI_ViewGlyph* CreateViewGlyph(TAMGUI_ViewManagerGlyph* Manager) = 0;
};

class TAMGUI_ViewGlyph : public WorkspaceItemGlyph
{
public:
    explicit TAMGUI_ViewGlyph(TAMGUI_ViewManagerGlyph* Manager);
    // Cancels the view's queued refresh, so that it never reaches a deleted view.
    ~TAMGUI_ViewGlyph() override;

    // The client and frame, then the first Refresh ("not IsInitialized()").
    void Initialize() override;
    // Closing goes through the view manager, which removes and deletes the view itself: the workspace must not.
    bool Cust_CanClose() override;
    HVString Cust_GetTitle() override;

    virtual HVString Cust_GetDocumentName();
    // What the user looks at, kept over a rebuild.
    virtual void Cust_SaveViewState(HVRegistryFolder& State);
    // Rebuilds the content from the case, then applies the saved state.
    virtual void Cust_RestoreViewState(const HVRegistryFolder& State);

    // Rebuilds the view keeping its state and sets the title again. Errors pass to the caller.
    void Refresh();
    bool IsRefreshPending() const { return RefreshPending; }
    void SetRefreshPending() { RefreshPending = true; }
    TAMGUI_ViewManagerGlyph* GetViewManager() const { return ViewManager; }

private:
    TAMGUI_ViewManagerGlyph* ViewManager;
    bool RefreshPending = false;
};

// One headed column of a view's panes: the heading in its margins, a rule, and the body, which takes the focus; the
// whole in a plain frame.
Glyph* TAMGUI_CreateHeadedColumn(StoredLabelGlyph* Heading, Glyph* Body);
