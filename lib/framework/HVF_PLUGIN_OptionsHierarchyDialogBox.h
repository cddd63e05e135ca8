// The options hierarchy dialog: a modal dialog that shows many pages of options, one at a time, chosen from a tree
// of page names on the left ("&Option Categories:"). A page builds its controls when first shown, moves values
// between its controls and the application, validates, and can undo its changes. Leaving a page validates it
// first: a page that refuses keeps the dialog on it. OK stores the values of every page that was shown, Cancel
// undoes every page, "Undo Page" the current one. The open and closed branches of the tree and the page shown last
// are remembered in the dialog's user configuration folder.
#pragma once

#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

#include <memory>
#include <vector>

class ChangeableClientNullContainerGlyph;
class ColumnGlyph;
class Glyph;
class HVFListGlyphElement;
class HVFNotificationMessage;
class HVRegistryFolder;
class ListGlyph;
class StoredLabelGlyph;

class HVF_PLUGIN_OptionsHierarchyDialogBoxPage
{
public:
    // A top-level page when the parent is null; the parent is not owned.
    HVF_PLUGIN_OptionsHierarchyDialogBoxPage(const HVString& aDescription, const HVString& aName,
                                             HVF_PLUGIN_OptionsHierarchyDialogBoxPage* aParentPage);
    HVF_PLUGIN_OptionsHierarchyDialogBoxPage(const HVF_PLUGIN_OptionsHierarchyDialogBoxPage&) = delete;
    HVF_PLUGIN_OptionsHierarchyDialogBoxPage& operator=(const HVF_PLUGIN_OptionsHierarchyDialogBoxPage&) = delete;
    // Deletes the page glyph.
    virtual ~HVF_PLUGIN_OptionsHierarchyDialogBoxPage();

    // Fills the page's column with its controls, once per page glyph.
    virtual void Cust_CreatePageGlyphs(ColumnGlyph* Column);
    virtual void Cust_TransferDataToControls();
    virtual void Cust_TransferDataFromControls();
    // Once when the dialog opens, for every page: the page remembers what it may have to restore.
    virtual void Cust_DialogOpening();
    virtual void Cust_UndoChanges();
    // Throws to refuse the page's values.
    virtual void Cust_Validate();
    // Notifications from inside the dialog while the page is current; the empty notification after every
    // transfer into the controls.
    virtual void Cust_HandleNotificationMessage(HVFNotificationMessage& Message);
    // When the user switches to another page: take the values then, and also drop the glyphs.
    virtual bool Cust_TransferDataWhenLeaving();
    virtual bool Cust_DiscardGlyphsWhenLeaving();

    void AddHelpTopic(const HVString& Topic, int Number);
    const HVString& GetHelpTopics() const { return HelpTopics; }
    const HVString& GetDescription() const { return Description; }
    const HVString& GetName() const { return Name; }
    // The names from the top-level page down, " - " between them.
    HVString GetFullName() const;
    HVF_PLUGIN_OptionsHierarchyDialogBoxPage* GetParentPage() const { return ParentPage; }
    // Builds the page glyph when the page has none: the controls, sized to the work area, filled from the
    // application.
    Glyph* GetPageGlyph();
    bool HasPageGlyph() const { return PageGlyph != nullptr; }
    // The page lets go of its glyph, which whoever holds it deletes.
    void ForgetPageGlyph() { PageGlyph = nullptr; }

private:
    HVString Description;
    HVString Name;
    HVString HelpTopics;
    HVF_PLUGIN_OptionsHierarchyDialogBoxPage* ParentPage;
    Glyph* PageGlyph = nullptr;
};

class HVF_PLUGIN_OptionsHierarchyDialogBox : public HVFStandardDialogBox
{
public:
    // Modal, buttons below on the right, no client scroller.
    explicit HVF_PLUGIN_OptionsHierarchyDialogBox(const HVString& aTitle);
    // Deletes the pages (and with them their glyphs).
    ~HVF_PLUGIN_OptionsHierarchyDialogBox() override;

    // Saves the page tree's state, then closes.
    void Close() override;
    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override;
    // Every page that has a glyph.
    void Cust_TransferDataToControls() override;
    void Cust_TransferDataFromControls() override;
    // The controls, then the current page's own validation.
    void ValidateClient() override;
    // Every page.
    void Cust_DialogOpening() override;
    // Every page undoes its changes, shown or not.
    void Cust_DialogCancelled() override;
    // "OK", "Cancel", "Undo Page".
    void Cust_CreateButtons() override;

    virtual void SavePageTreeState(HVRegistryFolder* Folder);
    // Without a folder every branch opens.
    virtual void RestorePageTreeState(HVRegistryFolder* Folder);
    virtual void UndoPage();
    virtual bool Cust_ShowApplyButton();

    // A child page goes after its parent ("OptionsPageMap.ContainsKey (ParentPage)").
    void AddPage(std::unique_ptr<HVF_PLUGIN_OptionsHierarchyDialogBoxPage> Page);
    // The page the dialog opens on; without one, the page of the last time.
    void SetInitialPage(HVF_PLUGIN_OptionsHierarchyDialogBoxPage* Page) { InitialPage = Page; }
    // Validates and leaves the current page, then shows the new one; a refusal throws and leaves everything.
    void SelectPage(HVF_PLUGIN_OptionsHierarchyDialogBoxPage* NewPage);
    HVF_PLUGIN_OptionsHierarchyDialogBoxPage* GetCurrentPage() const { return CurrentPage; }
    ListGlyph* GetPageList() const { return OptionsPageList; }
    HVFListGlyphElement* GetPageElement(HVF_PLUGIN_OptionsHierarchyDialogBoxPage* Page);
    // The title over the page.
    HVString GetPageTitle() const;

    // The notification the pages receive after a transfer into their controls.
    static HVFNotificationMessage& GetEmptyNotification();

private:
    // A fresh transfer into the page's controls, followed by the empty notification.
    static void RefillPage(HVF_PLUGIN_OptionsHierarchyDialogBoxPage* Page);

    ListGlyph* OptionsPageList;
    StoredLabelGlyph* PageTitle = nullptr;
    ChangeableClientNullContainerGlyph* PageContainer = nullptr;
    HVF_PLUGIN_OptionsHierarchyDialogBoxPage* CurrentPage = nullptr;
    HVF_PLUGIN_OptionsHierarchyDialogBoxPage* InitialPage = nullptr;
    HVMap<HVF_PLUGIN_OptionsHierarchyDialogBoxPage*, HVFListGlyphElement*> OptionsPageMap;
    // The pages in the order they were added.
    std::vector<std::unique_ptr<HVF_PLUGIN_OptionsHierarchyDialogBoxPage>> Pages;
};
