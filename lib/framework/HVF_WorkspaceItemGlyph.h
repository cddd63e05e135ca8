// WorkspaceItemGlyph: one view in the workspace, a window-like frame with a title bar inside a workspace pane that
// holds one client glyph showing the view's content. The item can be moved, sized, maximized, activated and
// closed; its frame turns presses on the caption, the border and the buttons into requests that the pane and the
// workspace carry out (HVF_WorkspaceGlyph.h). Every view of the workbench derives from it and supplies its client,
// title and bitmap through the Cust_ operations.
//
// Each item has a folder of its own for what the pane keeps about it (its layout); the folder lives as long as the
// item and is never written to the configuration file. Items are numbered in the order they are initialized, from
// 1, and numbers are not used again.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_String.h"

#include <memory>

class HVFWindowBorderGlyphOptionsSet;
class HVRegistryFolder;
class WindowBorderGlyph;
class WorkspaceGlyph;
class WorkspacePaneGlyph;

class WorkspaceItemGlyph : public NullContainerGlyph
{
public:
    // An empty item folder, no children, in no pane.
    WorkspaceItemGlyph();
    ~WorkspaceItemGlyph() override;

    // Makes the client and the frame round it and gives the item its number ("not IsInitialized()").
    void Initialize() override;
    // Something inside must be shown: the whole item comes to the front of its pane, once it is in one.
    void MakeDescendantVisible(Glyph* aDescendant) override;
    // The close command closes the item (it travels the focus path, so it reaches the active item only).
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    // The frame's close button closes the item.
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    // Closing is offered while the item is active.
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;

    // ---- What a view supplies ----

    // The content; by default a developer test glyph.
    virtual Glyph* Cust_CreateClientGlyph();
    // A frame round the client with the options of CreateBorderOptions' first step.
    virtual WindowBorderGlyph* CreateBorderGlyph(Glyph* Client);
    // False keeps the item when it is closed: its owner deletes it (or not) itself.
    virtual bool Cust_CanClose();
    // The item's own say on its frame: title text and bitmap and whether they show.
    virtual void Cust_SetupBorderOptions(HVFWindowBorderGlyphOptionsSet* Options);
    virtual bool Cust_ShowTitleText();
    virtual bool Cust_ShowTitleBitmap();
    // "Workspace Item " and the item's number.
    virtual HVString Cust_GetTitle();
    virtual HVRBitmap Cust_GetTitleBitmap();
    // The kind of pane the item goes to: 0 the overlapped pane.
    virtual int Cust_GetPaneKind();
    // False: a press inside the client does not bring the item to the front, nor is a new item activated.
    virtual bool Cust_ActivateOnClientClick();

    // ---- For the pane and the workspace ----

    HVRegistryFolder* GetItemFolder() const { return ItemFolder.get(); }
    Glyph* GetClientGlyph() const { return ClientGlyph; }
    WindowBorderGlyph* GetBorderGlyph() const { return BorderGlyph; }
    // The pane and workspace of an item that was added ("ContainingPane").
    WorkspacePaneGlyph* GetContainingPane() const;
    WorkspaceGlyph* GetContainingWorkspace() const;
    // Called by the pane that adds the item ("aPane").
    void SetContainingPane(WorkspacePaneGlyph* aPane);

    // Fresh frame options: the defaults without help button, then the workspace's, the pane's and the item's own
    // say, each able to override the ones before.
    HVFWindowBorderGlyphOptionsSet* CreateBorderOptions();
    // Gives the frame fresh options; the caller lays out.
    void UpdateBorderOptions();
    // The caption follows Cust_GetTitle and Cust_GetTitleBitmap; the owner calls these when they change.
    void UpdateTitle();
    void UpdateTitleBitmap();

private:
    std::unique_ptr<HVRegistryFolder> ItemFolder;
    WorkspacePaneGlyph* ContainingPane = nullptr;
    Glyph* ClientGlyph = nullptr;
    WindowBorderGlyph* BorderGlyph = nullptr;
};
