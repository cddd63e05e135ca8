/*
 * Builds one gallery page around a workspace: a row of buttons, a line of text naming the views,
 * and the workspace itself. The button handlers only change the workspace; a repeating queued
 * callback compares its views with the text and updates the text when they differ. The first
 * layout that finds a visible area queues the opening of three views. The options page works on
 * one file-level flag, which it copies into its check box, reads back, and can restore to the
 * value held when the dialog opened.
 */
#include "tools/gallery/GalleryWorkspace.h"
#include "tools/gallery/GalleryOutcome.h"

#include "lib/framework/HVF_OverlappedWorkspacePaneGlyph.h"
#include "lib/framework/HVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "lib/framework/HVF_PLUGIN_StandardWorkspaceGlyph.h"
#include "lib/framework/HVF_WorkspaceItemGlyph.h"
#include "lib/framework/HVPU_PhysicalUnits.h"

#include "lib/controls/HVF_CheckBoxGlyph.h"
#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_DesiredSizeModificationGlyph.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_CancelCurrentOperationException.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// ---- The gallery's options page -------------------------------------------------------------------------------------

// What the gallery's page edits; kept for the run.
bool ShowGrid = true;

// Every page object shares ShowGrid, while Grid and Remembered belong to one page.
// Cust_CreatePageGlyphs has to run before either transfer, since Grid is null until then.
class GalleryOptionsPage : public HVF_PLUGIN_OptionsHierarchyDialogBoxPage
{
public:
    GalleryOptionsPage() : HVF_PLUGIN_OptionsHierarchyDialogBoxPage("The gallery's own options", "Gallery", nullptr) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Column) override
    {
        Grid = new CheckBoxGlyph("Show the &grid");
        Column->Append(Grid);
    }
    void Cust_TransferDataToControls() override
    {
        Grid->SetState(ShowGrid ? ButtonGlyph::stDown : ButtonGlyph::stUp, false);
    }
    // Any state other than stDown counts as off.
    void Cust_TransferDataFromControls() override { ShowGrid = Grid->GetState() == ButtonGlyph::stDown; }
    // The value is taken before the user can change it, so Cust_UndoChanges can bring it back even
    // after a transfer has overwritten ShowGrid. Undoing changes the flag only, not the check box.
    void Cust_DialogOpening() override { Remembered = ShowGrid; }
    void Cust_UndoChanges() override { ShowGrid = Remembered; }

private:
    CheckBoxGlyph* Grid = nullptr;
    bool Remembered = true;
};

class GalleryOptionsPageType : public HVF_PLUGIN_ApplicationOptionsDialogBoxPageType
{
public:
    // Each call makes a new page and hands its ownership to the caller.
    std::unique_ptr<HVF_PLUGIN_OptionsHierarchyDialogBoxPage> CreatePage() override
    {
        return std::make_unique<GalleryOptionsPage>();
    }
};

GalleryOptionsPageType TheGalleryOptionsPageType;

// Two sample categories for the units page, added once, before the options are first asked for.
void AddSampleCategories()
{
    // The categories are static because their addresses go into the list that HVPU_GetCategories
    // returns, which is still used after this function has returned.
    static HVPU_PhysicalUnitsCategory Length("Length", "metres");
    static HVPU_PhysicalUnitsCategory Pressure("Pressure", "kPa");
    // A second page in the same run would otherwise add the same units again and append both
    // categories twice.
    static bool Added = false;
    if (Added)
        return;
    Added = true;
    for (const char* Name : {"metres", "feet", "miles"})
        Length.AddUnits(HVPU_PhysicalUnits{Name, 1.0, 0.0, HVString(), 0});
    for (const char* Name : {"Pa", "kPa", "bar", "psi"})
        Pressure.AddUnits(HVPU_PhysicalUnits{Name, 1.0, 0.0, HVString(), 0});
    for (HVPU_PhysicalUnitsCategory* Category : {&Length, &Pressure})
    {
        // This comes after the units are in, so the names given to the constructors, "metres" and
        // "kPa", are already among those added.
        Category->SetDefaultUnits(Category->GetStandardUnitsName());
        HVPU_GetCategories().Append(Category);
    }
}

// ---- The page -------------------------------------------------------------------------------------------------------

class WorkspacePageGlyph : public NullContainerGlyph
{
public:
    // The base starts without a child because the tree needs this page's own members and handlers;
    // AddChild supplies it once the column is complete.
    WorkspacePageGlyph() : NullContainerGlyph(nullptr)
    {
        AddSampleCategories();
        // The same text as ShowViews gives for an empty workspace, so a callback that runs before
        // the first view opens finds nothing to change.
        Views = new StoredLabelGlyph("No views.");
        Workspace = new StandardWorkspaceGlyph();
        const GalleryButtons<WorkspacePageGlyph> Buttons = {
            {"New &view", &WorkspacePageGlyph::NewView},     {"&Next view", &WorkspacePageGlyph::NextView},
            {"&Previous view", &WorkspacePageGlyph::PreviousView}, {"&Maximize", &WorkspacePageGlyph::Maximize},
            {"&Restore", &WorkspacePageGlyph::Restore},      {"&Close view", &WorkspacePageGlyph::CloseView},
            {"&Options...", &WorkspacePageGlyph::OpenOptions}};
        auto* Row = GalleryButtonRow(this, Buttons);
        // The workspace takes what the page leaves; alone it would ask for all the room there is.
        auto* Sized = new DesiredSizeModificationGlyph(
            Workspace, DesiredSizeModificationGlyph::KeepOwnMinimumWidth |
                           DesiredSizeModificationGlyph::KeepOwnNaturalWidth |
                           DesiredSizeModificationGlyph::KeepOwnMinimumHeight |
                           DesiredSizeModificationGlyph::KeepOwnNaturalHeight);
        // The natural size comes before the minimum, 520 before 300 here. Both are plain ints, so
        // swapping them would still compile.
        Sized->SetWidth(NaturalWidth, MinimumWidth, HVFUnboundedLength);
        Sized->SetHeight(NaturalHeight, MinimumHeight, HVFUnboundedLength);
        auto* Column = new ColumnGlyph(HVFAlignStart);
        Column->SetSeparation(8);
        Column->Append(Row);
        Column->Append(Views);
        Column->Append(Sized);
        AddChild(new MarginGlyph(Column, HVFPoint(8, 8)));
        HVFQueueRepeatingCallbackAction(Functor0(this, &WorkspacePageGlyph::ShowViews), this);
    }
    // Both the repeating callback and the one that opens the first views are queued with this page
    // as their key, so one call removes them. Left in the queue, they would call into a destroyed
    // page.
    ~WorkspacePageGlyph() override { HVFCancelQueuedActions(this); }

    void Initialize() override
    {
        NullContainerGlyph::Initialize();
        // The workspace is initialized here explicitly, before its pane is reached on the next
        // line.
        Workspace->EnsureInitialized();
        Workspace->GetPane()->SetMaximized(false);
    }
    // Three views to begin with, once the page is first shown: the cascade needs the size of the visible area.
    void Layout() override
    {
        // The base lays the children out first, so the viewport size tested below is the one this
        // pass produced. While the width is still 0 nothing is queued, and a later layout tries
        // again.
        NullContainerGlyph::Layout();
        if (FirstViewsQueued or Workspace->GetPane()->GetScroller()->GetViewportSize().X <= 0)
            return;
        // Set before queueing, so that further layouts, including those the new views cause, do
        // not queue three more. It is never reset: closing every view does not bring the first
        // three back.
        FirstViewsQueued = true;
        // Opening views changes the tree under layout, so it waits in the queue instead of
        // happening inside this pass.
        HVFQueueCallbackAction(Functor0(this, &WorkspacePageGlyph::OpenFirstViews), this);
    }

private:
    static constexpr int NaturalWidth = 520;
    static constexpr int MinimumWidth = 300;
    static constexpr int NaturalHeight = 300;
    static constexpr int MinimumHeight = 200;

    void OpenFirstViews()
    {
        for (int View = 0; View < 3; ++View)
            NewView();
    }
    void NewView()
    {
        auto* View = new WorkspaceItemGlyph();
        View->EnsureInitialized();
        Workspace->AddItem(View);
    }
    void NextView() { Workspace->ActivateNextItem(); }
    void PreviousView() { Workspace->ActivatePreviousItem(); }
    void Maximize() { Workspace->GetPane()->SetMaximized(true); }
    void Restore() { Workspace->GetPane()->SetMaximized(false); }
    // With no active view there is nothing to close, and the button does nothing.
    void CloseView()
    {
        if (WorkspaceItemGlyph* Active = Workspace->GetActiveItem())
            Workspace->CloseItem(Active);
    }
    void OpenOptions()
    {
        // A cancellation ends here and leaves the page as it was; any other exception passes on to
        // the caller.
        try
        {
            HVFOpenApplicationOptionsDialog(nullptr);
        }
        catch (const HVCancelCurrentOperationException&)
        {
        }
    }
    // The views in the order they were opened, the active one marked, as the "&Window" menu would list them.
    void ShowViews()
    {
        // An empty Text marks the first view and selects the prefix. Two views titled A and B,
        // with B active, give "Views: A, B (active)".
        HVString Text;
        for (HVReadOnlyIterator<WorkspaceItemGlyph*> It = Workspace->GetItemIterator(Order_ItemList); It.IsValid();
             It.Advance())
        {
            Text = Text + (Text.GetLength() ? ", " : "Views: ") + (*It)->Cust_GetTitle();
            if (*It == Workspace->GetActiveItem())
                Text = Text + " (active)";
        }
        if (Text.GetLength() == 0)
            Text = "No views.";
        // The callback repeats, so without this comparison every run would set the text and ask
        // for another layout even when nothing had changed.
        if (not(Text == Views->GetText()))
        {
            Views->SetText(Text);
            Views->RequestRelayout();
        }
    }

    StandardWorkspaceGlyph* Workspace;
    StoredLabelGlyph* Views;
    bool FirstViewsQueued = false;
};

} // namespace

// The page's class is local to this file, so callers get it as a plain Glyph.
Glyph* CreateGalleryWorkspacePage()
{
    return new WorkspacePageGlyph();
}
