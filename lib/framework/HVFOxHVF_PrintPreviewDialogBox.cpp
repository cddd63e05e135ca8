/*
 * Builds and runs a modal print preview window, with a toolbar above a grid of pages. Toolbar
 * buttons and keys call the dialog's actions, which pass the work to the grid and then queue a
 * refresh of the page label, so the label follows the grid instead of being set by each action.
 * The two mouse tool buttons go another way: they send command messages that the manager glyph
 * turns into the grid's mouse tool, and update messages that it answers from the grid's current
 * tool. The content glyph has to be created before an action runs, since the actions use the grid
 * without a null test.
 */
#include "lib/framework/HVFOxHVF_PrintPreviewDialogBox.h"

#include "lib/framework/HVFOxHVF_PrintPreviewPageDisplayGlyph.h"
#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_DialogActionGlyph.h"
#include "lib/framework/HVF_Help.h"

#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_ToolbarGlyph.h"

#include "lib/gui/HVF_BorderGlyph.h"
#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Message.h"

#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StringStream.h"

#include <cctype>
#include <memory>

namespace {

// A bitmap button that calls the dialog's action at once.
void AddActionButton(ToolbarGlyph* Toolbar, const char* BitmapName, const HVString& Tooltip,
                     PrintPreviewDialogBox* Dialog, void (PrintPreviewDialogBox::*Action)())
{
    // The functor binds the dialog as a plain pointer, so the button must not be clicked after the
    // dialog is gone.
    auto* Button = new CallbackStandardBitmapButtonGlyph(BitmapName, Functor0(Dialog, Action));
    Button->SetTooltipText(Tooltip);
    Button->SetFocusOnClickMode(true);
    Toolbar->AddGlyph(Button);
}

// A view-size button: shows its number of pages at a time.
class ShowPagesButtonGlyph : public StandardBitmapButtonGlyph
{
public:
    ShowPagesButtonGlyph(const char* BitmapName, PrintPreviewDialogBox* aDialog, int aPagesPerView)
        : StandardBitmapButtonGlyph(BitmapName, tmOneState, stUp), Dialog(aDialog), PagesPerView(aPagesPerView)
    {
    }
    void Click() override
    {
        Dialog->ShowPages(PagesPerView);
        StandardBitmapButtonGlyph::Click();
    }

private:
    PrintPreviewDialogBox* Dialog;
    int PagesPerView;
};

} // namespace

// ---- The dialog ---------------------------------------------------------------------------------------------

PrintPreviewDialogBox::PrintPreviewDialogBox(const HVFO_Document& aDocument)
    : HVFDialogBox(dmModal, HVString()), Document(aDocument)
{
    HVFApplicationMetrics* Metrics = HVFApplicationMetrics::GetInstance();
    HVString Title = Metrics->GetApplicationName() + " " + Metrics->GetVersionText() + " - Print Preview";
    // An untitled document gets no second dash, so the caption then ends with "Print Preview".
    if (Document.GetTitle().IsNotNull())
        Title += " - " + Document.GetTitle();
    SetTitle(Title);
    SetMaximized(true);
}

PrintPreviewDialogBox::~PrintPreviewDialogBox()
{
    // QueueLabelUpdate queues a callback bound to this object and names the object as its owner.
    // One still waiting when the dialog goes away would call UpdateLabel on a destroyed object, so
    // it is cancelled here.
    HVFCancelQueuedActions(this);
}

HVString PrintPreviewDialogBox::GetPrintTooltip() const
{
    return "Print " + Document.GetTitle() + "  (Ctrl-P)";
}

// Besides building the bar, this sets PageLabel, which UpdateLabel needs, and puts the focus on
// the Close button. The glyphs appear in the order in which they are added.
ToolbarGlyph* PrintPreviewDialogBox::CreateToolbar()
{
    auto* Toolbar = new ToolbarGlyph(ToolbarGlyph::ButtonActive_FocusPath);
    Toolbar->AddButton("HVF_MagnifyingGlassToolbarButtonBitmap", new SetInspectionToolToggleCommandMessage,
                       new SetInspectionToolToggleCommandUpdateMessage, "Page Inspection Mouse Tool", HVString());
    Toolbar->AddButton("HVF_PointingHandToolbarButtonBitmap", new SetSelectionToolToggleCommandMessage,
                       new SetSelectionToolToggleCommandUpdateMessage, "Page Selection Mouse Tool", HVString());
    Toolbar->AddSpace(1);
    AddActionButton(Toolbar, "HVF_PageSetupToolbarButtonBitmap", "Page setup  (Ctrl-Shift-P)", this,
                    &PrintPreviewDialogBox::PageSetup);
    AddActionButton(Toolbar, "HVF_PrintToolbarButtonBitmap", GetPrintTooltip(), this, &PrintPreviewDialogBox::Print);
    Toolbar->AddSpace(1);
    AddActionButton(Toolbar, "HVF_BackToStartToolbarButtonBitmap", "Go to first page  (Home)", this,
                    &PrintPreviewDialogBox::GoToFirst);
    AddActionButton(Toolbar, "HVF_BackPageToolbarButtonBitmap", "Go back several pages  (Page Up)", this,
                    &PrintPreviewDialogBox::GoBackView);
    AddActionButton(Toolbar, "HVF_BackLineToolbarButtonBitmap", "Go back one page  (Left Arrow)", this,
                    &PrintPreviewDialogBox::GoBackOne);
    AddActionButton(Toolbar, "HVF_ForwardLineToolbarButtonBitmap", "Go forward one page  (Right Arrow)", this,
                    &PrintPreviewDialogBox::GoForwardOne);
    AddActionButton(Toolbar, "HVF_ForwardPageToolbarButtonBitmap", "Go forward several pages  (Page Down)", this,
                    &PrintPreviewDialogBox::GoForwardView);
    AddActionButton(Toolbar, "HVF_ForwardToEndToolbarButtonBitmap", "Go to last page  (End)", this,
                    &PrintPreviewDialogBox::GoToLast);
    Toolbar->AddSpace(1);
    const char* const ViewSizeBitmaps[] = {
        "HVFOxHVF_OnePage_ToolbarButtonBitmap",     "HVFOxHVF_TwoPages_ToolbarButtonBitmap",
        "HVFOxHVF_FourPages_ToolbarButtonBitmap",   "HVFOxHVF_EightPages_ToolbarButtonBitmap",
        "HVFOxHVF_SixteenPages_ToolbarButtonBitmap", "HVFOxHVF_ThirtytwoPages_ToolbarButtonBitmap",
        "HVFOxHVF_SixtyfourPages_ToolbarButtonBitmap"};
    // The index ties together the bitmap, the page count and the shortcut digit: i = 3 gives the
    // eight pages bitmap, 1 << 3 = 8 pages and the tooltip "Show 8 pages at a time  (Ctrl-4)".
    // RunKey computes the same counts from the digits 1 to 7, so a new view size needs a bitmap, a
    // new loop bound and a wider key range there.
    for (int i = 0; i < 7; ++i)
    {
        const int Pages = 1 << i;
        auto* Button = new ShowPagesButtonGlyph(ViewSizeBitmaps[i], this, Pages);
        HVStringStream Tooltip(64);
        Tooltip << "Show " << Pages << (Pages == 1 ? " page" : " pages") << " at a time  (Ctrl-" << i + 1 << ")";
        Button->SetTooltipText(Tooltip);
        Button->SetFocusOnClickMode(true);
        Toolbar->AddGlyph(Button);
    }
    Toolbar->AddSpace(1);
    // Starts empty; CreateContentGlyph calls UpdateLabel for the first text once the bar and the
    // grid both exist.
    PageLabel = new StoredLabelGlyph(HVString());
    Toolbar->AddGlyph(PageLabel);
    Toolbar->AddSpace(1);
    auto* CloseButton = new CallbackTextButtonGlyph("&Close", Functor0(this, &PrintPreviewDialogBox::CloseDialog));
    CloseButton->SetStretchableWidth(false);
    Toolbar->AddGlyph(CloseButton);
    CloseButton->SetFocus();
    return Toolbar;
}

Glyph* PrintPreviewDialogBox::CreateContentGlyph()
{
    // Each glyph is this function's until the glyph that holds it is made.
    auto OwnedGrid = std::make_unique<HVFOxHVF_PrintPreviewPageDisplayGlyph>(Document);
    // A second, non-owning pointer for the actions; ownership stays with OwnedGrid and then moves
    // to the border.
    Grid = OwnedGrid.get();
    // If a later step throws, the grid may be deleted with its owner. Clearing the member then
    // keeps UpdateLabel's null test truthful instead of leaving a dangling pointer.
    const auto ForgetGridOnFailure = HVOnUnwinding([this] { Grid = nullptr; });
    std::unique_ptr<ToolbarGlyph> OwnedToolbar(CreateToolbar());
    // The border is given the pointer while OwnedGrid still owns it, and the release follows on
    // the next line. Releasing first would leak the grid if allocating the border failed.
    auto BorderedGrid = std::make_unique<BorderGlyph>(OwnedGrid.get(), HVString(), 0, 0, 0, 3);
    OwnedGrid.release();
    ToolbarGlyph* const Toolbar = OwnedToolbar.get();
    // The manager takes the toolbar first and the bordered grid last: a failure between leaves the grid here.
    auto* Manager = new PrintPreviewManagerGlyph(this, OwnedToolbar.release(), BorderedGrid.get());
    BorderedGrid.release();
    Manager->SetFocusChild(Toolbar);
    // Called directly and not queued, so the label has its text before the dialog is first shown.
    UpdateLabel();
    return new DialogActionGlyph(Manager);
}

// ---- Actions ------------------------------------------------------------------------------------------------

void PrintPreviewDialogBox::QueueLabelUpdate()
{
    // Several requests before the queue runs collapse into one update. Ctrl-3, for instance, asks
    // once in HandleDownKeyMessage and again in ShowPages, and the second request returns here.
    if (LabelUpdateQueued)
        return;
    LabelUpdateQueued = true;
    HVFQueueCallbackAction(Functor0(this, &PrintPreviewDialogBox::UpdateLabel), this);
}

void PrintPreviewDialogBox::UpdateLabel()
{
    // Cleared before the text is set, so that a request made from here on queues a new update
    // instead of being dropped.
    LabelUpdateQueued = false;
    if (Grid and PageLabel)
    {
        PageLabel->SetText(Grid->GetPageLabelText());
        // The new text may differ in width from the old one, so the label has to be laid out
        // again.
        PageLabel->RequestRelayout();
    }
}

void PrintPreviewDialogBox::RunGridAction(void (HVFOxHVF_PrintPreviewPageDisplayGlyph::*Action)())
{
    (Grid->*Action)();
    QueueLabelUpdate();
}

void PrintPreviewDialogBox::ShowPages(int N)
{
    Grid->SetPagesPerView(N);
    QueueLabelUpdate();
}

void PrintPreviewDialogBox::Print()
{
    // A cancelled print dialog leaves the preview as it was; the label still follows.
    QueueLabelUpdate();
    Grid->PrintChosenPages();
}

void PrintPreviewDialogBox::PageSetup()
{
    // Queued first, as in Print, so the label is still refreshed if the page setup ends in an
    // exception.
    QueueLabelUpdate();
    Grid->RunPageSetup();
}

// ---- The manager --------------------------------------------------------------------------------------------

PrintPreviewManagerGlyph::PrintPreviewManagerGlyph(PrintPreviewDialogBox* aDialog, ToolbarGlyph* Toolbar,
                                                   Glyph* BorderedGrid)
    : ColumnGlyph(HVFAlignStart), Dialog(aDialog)
{
    Append(Toolbar);
    Append(BorderedGrid);
}

PrintPreviewManagerGlyph::~PrintPreviewManagerGlyph() = default;

void PrintPreviewManagerGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    // The column and its children get the message first; the manager acts when Phase is true and
    // nobody has handled it.
    ColumnGlyph::HandleCommandMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    const bool Inspection = dynamic_cast<SetInspectionToolToggleCommandMessage*>(&Message) != nullptr;
    // Any other command leaves here unhandled, so that it can still be taken elsewhere.
    if (not Inspection and dynamic_cast<SetSelectionToolToggleCommandMessage*>(&Message) == nullptr)
        return;
    Message.SetHandled();
    Dialog->GetGrid()->SetMouseTool(Inspection ? HVFOxHVF_PrintPreviewPageDisplayGlyph::mtInspection
                                               : HVFOxHVF_PrintPreviewPageDisplayGlyph::mtSelection);
}

void PrintPreviewManagerGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    ColumnGlyph::HandleUpdateMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    // Both buttons derive their checked state from this one value, so at most one of them shows as
    // checked.
    const int Tool = Dialog->GetGrid()->GetMouseTool();
    if (auto* Inspection = dynamic_cast<SetInspectionToolToggleCommandUpdateMessage*>(&Message))
    {
        Inspection->Enabled = true;
        Inspection->Checked = Tool == HVFOxHVF_PrintPreviewPageDisplayGlyph::mtInspection;
        Message.SetHandled();
    }
    else if (auto* Selection = dynamic_cast<SetSelectionToolToggleCommandUpdateMessage*>(&Message))
    {
        Selection->Enabled = true;
        Selection->Checked = Tool == HVFOxHVF_PrintPreviewPageDisplayGlyph::mtSelection;
        Message.SetHandled();
    }
}

void PrintPreviewManagerGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    ColumnGlyph::HandleLeftDownMouseMessage(Message, Phase);
    // Runs after the column has passed the click on, and does not ask whether it was handled: a
    // click that the grid took may be the one that changed what the label shows.
    if (not Phase)
        Dialog->QueueLabelUpdate();
}

void PrintPreviewManagerGlyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase)
{
    ColumnGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    if (not Phase)
        Dialog->QueueLabelUpdate();
}

// Runs the action for a key and returns true, or returns false for a key it does not know. The
// keys in the switch work with or without Control and Shift; the digits and P need Control. Alt is
// ruled out by the caller.
bool PrintPreviewManagerGlyph::RunKey(const HVFDownKeyMessage& Message)
{
    switch (Message.KeyCode)
    {
    case kcPageUp:
        Dialog->GoBackView();
        return true;
    case kcPageDown:
        Dialog->GoForwardView();
        return true;
    case kcHome:
        Dialog->GoToFirst();
        return true;
    case kcEnd:
        Dialog->GoToLast();
        return true;
    case kcLeft:
        Dialog->GoBackOne();
        return true;
    case kcRight:
        Dialog->GoForwardOne();
        return true;
    case kcUp:
        Dialog->GoBackRow();
        return true;
    case kcDown:
        Dialog->GoForwardRow();
        return true;
    case kcReturn:
    case kcEscape:
        Dialog->CloseDialog();
        return true;
    case '+':
    // On a US keyboard plus is Shift with the equals key, so accepting both lets the user zoom in
    // without Shift; minus and underscore pair up the same way.
    case '=':
        Dialog->ZoomIn();
        return true;
    case '-':
    case '_':
        Dialog->ZoomOut();
        return true;
    default:
        break;
    }
    if (Message.Control and Message.KeyCode >= '1' and Message.KeyCode <= '7')
    {
        // Ctrl-1 gives 1 << 0 = 1 page, Ctrl-4 gives 1 << 3 = 8 and Ctrl-7 gives 1 << 6 = 64,
        // matching the toolbar's tooltips.
        Dialog->ShowPages(1 << (Message.KeyCode - '1'));
        return true;
    }
    // Accepts the letter in either case. The cast matters because toupper is undefined for
    // negative values other than EOF.
    if (Message.Control and std::toupper(static_cast<unsigned char>(Message.KeyCode)) == 'P')
    {
        if (Message.Shift)
            Dialog->PageSetup();
        else
            Dialog->Print();
        return true;
    }
    return false;
}

void PrintPreviewManagerGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ColumnGlyph::HandleDownKeyMessage(Message, Phase);
    if (Phase)
        return;
    // Queued before the action, which may end in an exception (a cancelled print dialog).
    Dialog->QueueLabelUpdate();
    // RunKey comes last in the condition, so a key that a child glyph already took does not
    // trigger a second action here.
    if (not Message.IsHandled() and not Message.Alt and RunKey(Message))
        Message.SetHandled();
}

// ---- Running it ---------------------------------------------------------------------------------------------

void ShowPrintPreviewDialog(const HVFO_Document& Document)
{
    HVF_Help_DisableHelp();
    // Declared before the dialog and therefore run after the dialog's destructor: help stays off
    // for the dialog's whole life and comes back even when an exception leaves this function.
    const auto EnableHelp = HVOnScopeExit([] { HVF_Help_EnableHelp(); });
    PrintPreviewDialogBox Dialog(Document);
    Dialog.Open();
}
