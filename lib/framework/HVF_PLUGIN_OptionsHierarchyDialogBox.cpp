/*
 * Switches an options dialog between pages picked from a tree, and builds a page's controls on its
 * first visit. A selection in the tree arrives as a notification at the row that holds tree and
 * page; the row calls SelectPage, which checks and leaves the old page and puts the new page's
 * glyph into PageContainer. CurrentPage ties the parts together: notifications, help, validation
 * and undo go to that page. Pages own their glyphs even while the container shows one, so a glyph
 * handed over for deletion must first be forgotten by its page. Parents have to be added before
 * their children.
 */
#include "lib/framework/HVF_PLUGIN_OptionsHierarchyDialogBox.h"

#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_ListGlyphElement.h"
#include "lib/controls/HVF_Validator.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_ClientLabelGlyph.h"
#include "lib/gui/HVF_DesiredSizeModificationGlyph.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_HelpTopics.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"

#include <memory>
#include <utility>

namespace {

using Page = HVF_PLUGIN_OptionsHierarchyDialogBoxPage;

constexpr int PageMapBuckets = 37;

// A page's entry in the tree; its text, and so its key in the saved tree state, is the page's name.
class OptionsHierarchyListGlyphElement : public HVFStringListGlyphElement
{
public:
    explicit OptionsHierarchyListGlyphElement(Page* aPage) : ThePage(aPage) {}
    HVString GetText() override { return ThePage->GetName(); }
    Page* GetPage() const { return ThePage; }

private:
    // Not owned: the dialog's Pages vector keeps the page, and the entry reads the name from it on
    // request.
    Page* ThePage;
};

} // namespace

// The row that holds the tree and the page: it turns the tree's selection into the current page and passes the
// client's notifications and help requests on to that page.
class HVF_PLUGIN_OptionsHierarchyDialogBoxPrimaryOrganizerGlyph : public RowGlyph
{
public:
    explicit HVF_PLUGIN_OptionsHierarchyDialogBoxPrimaryOrganizerGlyph(HVF_PLUGIN_OptionsHierarchyDialogBox* aDialog)
        : RowGlyph(HVFAlignEnd), Dialog(aDialog)
    {
    }

    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        RowGlyph::HandleNotificationMessage(Message, Phase);
        if (Phase or Message.IsHandled())
            return;
        // Lists inside a page send the same kind of message, so the sender is compared with the
        // page tree; a selection in another list falls through to the current page.
        auto* Selection = dynamic_cast<HVFListSelectionChangeNotificationMessage*>(&Message);
        if (Selection and Selection->GetListGlyph() == Dialog->GetPageList())
        {
            auto* Element =
                dynamic_cast<OptionsHierarchyListGlyphElement*>(Dialog->GetPageList()->GetFocusElement());
            HVAssertText(Element, "Element");
            if (Element == nullptr)
                return;
            // A refusal leaves SelectPage as an exception, so the message is then neither marked
            // handled nor passed to a page.
            Dialog->SelectPage(Element->GetPage());
            Message.SetHandled();
        }
        // Also reached after a switch: the page that has just become current receives the tree's
        // message too, already marked handled. Before the first selection there is no current page
        // and the message stops here.
        if (Page* Current = Dialog->GetCurrentPage())
            Current->Cust_HandleNotificationMessage(Message);
    }

    void HandleHelpMessage(HVFHelpMessage& Message, bool Phase) override
    {
        RowGlyph::HandleHelpMessage(Message, Phase);
        if (Page* Current = Dialog->GetCurrentPage())
            HVF_Help_CollectTopics(Current->GetHelpTopics(), Message, Phase);
    }

private:
    HVF_PLUGIN_OptionsHierarchyDialogBox* Dialog;
};

// ---- Page ---------------------------------------------------------------------------------------------------------

HVF_PLUGIN_OptionsHierarchyDialogBoxPage::HVF_PLUGIN_OptionsHierarchyDialogBoxPage(const HVString& aDescription,
                                                                                   const HVString& aName,
                                                                                   Page* aParentPage)
    : Description(aDescription), Name(aName), ParentPage(aParentPage)
{
}

HVF_PLUGIN_OptionsHierarchyDialogBoxPage::~HVF_PLUGIN_OptionsHierarchyDialogBoxPage()
{
    // By now the glyph must be out of the dialog's container, which the dialog's destructor sees
    // to before it clears Pages. A page never shown has a null glyph, and deleting null does
    // nothing.
    delete PageGlyph;
}

void HVF_PLUGIN_OptionsHierarchyDialogBoxPage::Cust_CreatePageGlyphs(ColumnGlyph* /*Column*/)
{
}

void HVF_PLUGIN_OptionsHierarchyDialogBoxPage::Cust_TransferDataToControls()
{
}

void HVF_PLUGIN_OptionsHierarchyDialogBoxPage::Cust_TransferDataFromControls()
{
}

void HVF_PLUGIN_OptionsHierarchyDialogBoxPage::Cust_DialogOpening()
{
}

void HVF_PLUGIN_OptionsHierarchyDialogBoxPage::Cust_UndoChanges()
{
}

void HVF_PLUGIN_OptionsHierarchyDialogBoxPage::Cust_Validate()
{
}

void HVF_PLUGIN_OptionsHierarchyDialogBoxPage::Cust_HandleNotificationMessage(HVFNotificationMessage& /*Message*/)
{
}

bool HVF_PLUGIN_OptionsHierarchyDialogBoxPage::Cust_TransferDataWhenLeaving()
{
    // With this default and the one below, a page that is left keeps its glyph, and the edited
    // values stay in its controls until the dialog's own transfer collects them.
    return false;
}

bool HVF_PLUGIN_OptionsHierarchyDialogBoxPage::Cust_DiscardGlyphsWhenLeaving()
{
    return false;
}

void HVF_PLUGIN_OptionsHierarchyDialogBoxPage::AddHelpTopic(const HVString& Topic, int Number)
{
    HVF_Help_AppendTopic(HelpTopics, Topic, Number);
}

HVString HVF_PLUGIN_OptionsHierarchyDialogBoxPage::GetFullName() const
{
    // Recurses up to the top-level page: "Tabs" under "Editor" gives "Editor - Tabs", and a page
    // without a parent gives just its name. GetPageTitle then makes "Editor - Tabs Options" of it.
    return ParentPage ? ParentPage->GetFullName() + " - " + Name : Name;
}

Glyph* HVF_PLUGIN_OptionsHierarchyDialogBoxPage::GetPageGlyph()
{
    if (PageGlyph)
        return PageGlyph;
    auto* Column = new ColumnGlyph(HVFAlignStart);
    Cust_CreatePageGlyphs(Column);
    Column->EnsureInitialized();
    // Four thirds of the work area wide: a dialog without a remembered size opens as wide as it may.
    const HVFPoint Work = HVFGetAreaMetric(amWorkArea).Extent;
    auto* Sized = new DesiredSizeModificationGlyph(
        Column, DesiredSizeModificationGlyph::KeepOwnMinimumWidth | DesiredSizeModificationGlyph::KeepOwnNaturalWidth |
                    DesiredSizeModificationGlyph::KeepOwnMaximumWidth |
                    DesiredSizeModificationGlyph::KeepOwnMinimumHeight |
                    DesiredSizeModificationGlyph::KeepOwnNaturalHeight |
                    DesiredSizeModificationGlyph::KeepOwnMaximumHeight);
    // For a work area of 1920 by 1080 the width gets 2560 and 640, the height 720 and 216.
    Sized->SetWidth(static_cast<int>(4 * Work.X / 3), static_cast<int>(Work.X / 3), HVFUnboundedLength);
    Sized->SetHeight(static_cast<int>(2 * Work.Y / 3), static_cast<int>(Work.Y / 5), HVFUnboundedLength);
    // Stored before the two hooks below run, so that a hook which asks for the page's glyph gets
    // this one instead of starting a second build.
    PageGlyph = Sized;
    // A glyph rebuilt after it was discarded is filled from the application again, which is why
    // SelectPage stores the values before it drops a glyph.
    Cust_TransferDataToControls();
    Cust_HandleNotificationMessage(HVF_PLUGIN_OptionsHierarchyDialogBox::GetEmptyNotification());
    return PageGlyph;
}

// ---- Dialog -------------------------------------------------------------------------------------------------------

HVF_PLUGIN_OptionsHierarchyDialogBox::HVF_PLUGIN_OptionsHierarchyDialogBox(const HVString& aTitle)
    : HVFStandardDialogBox(1, aTitle, bpBelowRight, false), OptionsPageList(new ListGlyph(1)),
      OptionsPageMap(PageMapBuckets)
{
    AddHelpTopic("Multiple-Page-Dialog-Boxes", 0);
}

// HasPageGlyph is asked before GetPageGlyph because the latter would build a missing glyph in the
// middle of destruction. The glyph is then taken out of the container without being deleted, since
// container and page would otherwise both hold it when the page deletes it.
HVF_PLUGIN_OptionsHierarchyDialogBox::~HVF_PLUGIN_OptionsHierarchyDialogBox()
{
    // The current page's glyph belongs to its page, which deletes it below.
    if (PageContainer and CurrentPage and CurrentPage->HasPageGlyph() and
        PageContainer->GetClient() == CurrentPage->GetPageGlyph())
        PageContainer->SetClient(new NullDrawableGlyph, ChangeableClientNullContainerGlyph::ocRemove);
    // The map has only borrowed pointers to pages and entries, so it is emptied before the pages
    // go.
    OptionsPageMap.Clear();
    Pages.clear();
    // A dialog never opened did not put its tree into a glyph tree.
    if (OptionsPageList->GetParent() == nullptr)
        delete OptionsPageList;
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::Close()
{
    // Saved before the base class closes the dialog. Closing a dialog that is not open writes
    // nothing, so a tree that was never shown cannot replace the remembered state.
    if (IsOpen())
        SavePageTreeState(GetUserConfigurationFolder());
    HVFStandardDialogBox::Close();
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::Cust_CreateClientGlyphs(ColumnGlyph* Client)
{
    auto* Organizer = new HVF_PLUGIN_OptionsHierarchyDialogBoxPrimaryOrganizerGlyph(this);
    Organizer->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing12).X));
    Client->Append(new MarginGlyph(Organizer, HVFGetSizeMetric(smSpacing8)));

    OptionsPageList->SetNodeBitmapStyle(1);
    OptionsPageList->SetShowTreeLines(false);
    OptionsPageList->SetSelectionChangeNotificationDelay(
        static_cast<unsigned>(HVFGetTimeMetric(tmListChangeNotificationDelay)));
    // As wide as the whole tree, closed branches included, so that opening one never needs more room.
    auto* FixedWidth = new DesiredSizeModificationGlyph(
        OptionsPageList, DesiredSizeModificationGlyph::KeepOwnMinimumWidth |
                             DesiredSizeModificationGlyph::KeepOwnNaturalWidth |
                             DesiredSizeModificationGlyph::KeepOwnMaximumWidth);
    OptionsPageList->EnsureInitialized();
    // The width is fixed from the entries present at this moment, so pages should be added before
    // the client glyphs are created.
    FixedWidth->SetFixedWidth(OptionsPageList->GetFullWidth());
    auto* Label = new StoredAttributeClientLabelGlyph(FixedWidth, "&Option Categories:", 0);
    Label->SetHorizontalSeparation(0);
    Organizer->Append(Label);

    auto* Right = new ColumnGlyph(HVFAlignStart);
    PageTitle = new StoredLabelGlyph(HVString());
    PageContainer = new ChangeableClientNullContainerGlyph();
    Right->Append(PageTitle);
    Right->Append(new VerticalGlueGlyph(static_cast<int>(HVFGetSizeMetric(smSpacing16).Y)));
    Right->Append(PageContainer);
    Organizer->Append(Right);

    // Three choices in rising priority: the first entry, then what the saved state restores, then
    // InitialPage if one was set.
    OptionsPageList->FocusFirstElement();
    RestorePageTreeState(GetUserConfigurationFolder());
    if (InitialPage)
    {
        // InitialPage must have gone through AddPage, since only added pages have an entry to
        // find.
        HVFListGlyphElement* Element = GetPageElement(InitialPage);
        OptionsPageList->TryOpenElement(Element);
        OptionsPageList->ShowAndSelectElement(Element, false);
    }
    // This brings up the first page: the organizer row receives the notification and calls
    // SelectPage. It comes last because SelectPage uses PageTitle and PageContainer without
    // testing them, and because the tree's selection must be settled.
    OptionsPageList->SendSelectionChangeNotification();
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::RefillPage(Page* P)
{
    P->Cust_TransferDataToControls();
    // Lets the page bring dependent controls in line with the new values, just as after the first
    // build in GetPageGlyph.
    P->Cust_HandleNotificationMessage(GetEmptyNotification());
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::Cust_TransferDataToControls()
{
    // Pages without a glyph are skipped because GetPageGlyph fills them when they are first shown.
    // The loop follows the map and not Pages, so a page should not count on being called in the
    // order of adding.
    for (HVReadOnlyIterator<Page*> It = OptionsPageMap.GetKeyIterator(); It.IsValid(); It.Advance())
        if ((*It)->HasPageGlyph())
            RefillPage(*It);
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::Cust_TransferDataFromControls()
{
    // A page without a glyph has no edits to collect: it was never shown, or SelectPage stored its
    // values before discarding the glyph. A page that stored its values on leaving but kept its
    // glyph is stored again here, so the transfer must bear repetition.
    for (HVReadOnlyIterator<Page*> It = OptionsPageMap.GetKeyIterator(); It.IsValid(); It.Advance())
        if ((*It)->HasPageGlyph())
            (*It)->Cust_TransferDataFromControls();
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::ValidateClient()
{
    HVFStandardDialogBox::ValidateClient();
    HVAssertText(CurrentPage, "CurrentPage");
    // Checking the current page is enough, because SelectPage let the user leave the other visited
    // pages only after their checks had passed.
    if (CurrentPage)
        CurrentPage->Cust_Validate();
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::Cust_DialogOpening()
{
    HVFStandardDialogBox::Cust_DialogOpening();
    // Pages without a glyph are called as well, so a page has to remember the application's values
    // here and not those of its controls.
    for (HVReadOnlyIterator<Page*> It = OptionsPageMap.GetKeyIterator(); It.IsValid(); It.Advance())
        (*It)->Cust_DialogOpening();
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::Cust_DialogCancelled()
{
    HVFStandardDialogBox::Cust_DialogCancelled();
    // Pages without a glyph are included, because a page may have stored its values on leaving and
    // dropped its controls since.
    for (HVReadOnlyIterator<Page*> It = OptionsPageMap.GetKeyIterator(); It.IsValid(); It.Advance())
        (*It)->Cust_UndoChanges();
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::Cust_CreateButtons()
{
    SetButtonMnemonics(false);
    AddOKButton(nullptr, true);
    AddCancelButton();
    AddTextButton("Undo Page", false, Functor0(this, &HVF_PLUGIN_OptionsHierarchyDialogBox::UndoPage));
    if (Cust_ShowApplyButton())
        AddApplyButton();
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::SavePageTreeState(HVRegistryFolder* Folder)
{
    HVAssertText(OptionsPageList, "OptionsPageList");
    // Without a folder nothing is remembered, and the matching restore opens the whole tree
    // instead.
    if (Folder)
        OptionsPageList->SaveState(*Folder);
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::RestorePageTreeState(HVRegistryFolder* Folder)
{
    HVAssertText(OptionsPageList, "OptionsPageList");
    if (Folder)
        OptionsPageList->RestoreState(*Folder, ListGlyph::rpOpen);
    else
        OptionsPageList->OpenAllElements();
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::UndoPage()
{
    HVAssertText(CurrentPage, "CurrentPage");
    if (CurrentPage == nullptr)
        return;
    // The undo comes first, as the refill copies the application's values into the controls; the
    // other way round the controls would keep showing the values just undone. Cancel needs no
    // refill because the dialog goes away.
    CurrentPage->Cust_UndoChanges();
    RefillPage(CurrentPage);
}

bool HVF_PLUGIN_OptionsHierarchyDialogBox::Cust_ShowApplyButton()
{
    return false;
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::AddPage(std::unique_ptr<Page> NewPage)
{
    Page* Added = NewPage.get();
    Page* Parent = Added->GetParentPage();
    // The parent's entry is looked up below, so a parent that was not added first would have none
    // to hang the child on.
    if (Parent)
        HVAssertText(OptionsPageMap.ContainsKey(Parent), "OptionsPageMap.ContainsKey (ParentPage)");
    // Held by a unique_ptr until the list takes it, so that a failure while storing the page frees
    // the entry.
    auto Element = std::make_unique<OptionsHierarchyListGlyphElement>(Added);
    // The dialog owns the page before its entry can be listed.
    Pages.push_back(std::move(NewPage));
    // The plain pointer is taken before release() empties Element, because the map needs it
    // afterwards.
    HVFListGlyphElement* Listed = Element.get();
    if (Parent)
        OptionsPageList->AddChildElement(GetPageElement(Parent), Element.release());
    else
        OptionsPageList->AddElement(Element.release());
    OptionsPageMap.Insert(Added, Listed);
}

HVFListGlyphElement* HVF_PLUGIN_OptionsHierarchyDialogBox::GetPageElement(Page* P)
{
    HVFListGlyphElement* Element = nullptr;
    OptionsPageMap.GetValue(P, Element);
    return Element;
}

void HVF_PLUGIN_OptionsHierarchyDialogBox::SelectPage(Page* NewPage)
{
    // Selecting the page already shown neither validates nor rebuilds anything.
    if (NewPage == CurrentPage)
        return;
    int OldGlyphDisposal = ChangeableClientNullContainerGlyph::ocRemove;
    if (CurrentPage)
    {
        {
            // The tree already marks the new entry when the checks run, so a refusal moves the
            // selection back to the page that stays. The inner block ends the guard after the
            // checks; a failure in a later step does not move the selection.
            const auto ShowOnFailure = HVOnUnwinding(
                [this] { OptionsPageList->ShowAndSelectElement(GetPageElement(CurrentPage), false); });
            HVFValidateGlyph(CurrentPage->GetPageGlyph());
            CurrentPage->Cust_Validate();
        }
        if (CurrentPage->Cust_DiscardGlyphsWhenLeaving())
        {
            // The order matters: the values are read while the page still knows its controls, then
            // the page forgets the glyph, and SetClient below deletes it. Without the forgetting,
            // the page would return a deleted glyph on the next visit and delete it again in its
            // destructor. Discarding implies the transfer, whatever Cust_TransferDataWhenLeaving
            // says.
            CurrentPage->Cust_TransferDataFromControls();
            CurrentPage->ForgetPageGlyph();
            OldGlyphDisposal = ChangeableClientNullContainerGlyph::ocDelete;
        }
        else if (CurrentPage->Cust_TransferDataWhenLeaving())
            CurrentPage->Cust_TransferDataFromControls();
    }
    // Set before the title is made, since GetPageTitle reads CurrentPage.
    CurrentPage = NewPage;
    PageTitle->SetText(GetPageTitle());
    // Builds the new page's glyph on its first visit. The disposal concerns the old client and
    // follows the choice of the page being left; NewPage must not be null.
    PageContainer->SetClient(NewPage->GetPageGlyph(), OldGlyphDisposal);
    // The title's width follows its text only through a layout.
    PageTitle->RequestRelayout();
}

HVString HVF_PLUGIN_OptionsHierarchyDialogBox::GetPageTitle() const
{
    return CurrentPage ? CurrentPage->GetFullName() + " Options" : HVString();
}

HVFNotificationMessage& HVF_PLUGIN_OptionsHierarchyDialogBox::GetEmptyNotification()
{
    // One object serves all callers, so a page should leave it unchanged: a mark set on it would
    // still be there for the next page. It is of the base message type, so a dynamic_cast to a
    // specific message fails and a page can tell it from a real event.
    static HVFNotificationMessage Empty;
    return Empty;
}
