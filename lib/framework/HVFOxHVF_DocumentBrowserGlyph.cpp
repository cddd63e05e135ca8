/*
 * Puts a toolbar, a list of sections and a document display together and keeps the three in step.
 * Lists, links, ids and history end in ShowSection, which gives the display a copy of the document
 * cut down to one section and then selects the matching contents entry. Node pointers in the
 * entries, the history and DisplayedSection refer to the tree of the Document member, so that tree
 * must outlive them. BuildContents has to run before the first ShowSection, because it fills the
 * map that the selection relies on.
 */
#include "lib/framework/HVFOxHVF_DocumentBrowserGlyph.h"

#include "lib/framework/HVF_DialogActionGlyph.h"

#include "lib/controls/HVF_AdjustablePaneGlyph.h"
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_TabSelectableClientGlyph.h"
#include "lib/controls/HVF_ToolbarGlyph.h"

#include "lib/documents/HVFO_TOCNames.h"

#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXML_XMLTree.h"
#include "lib/xml/HVXML_XMLTreeUtil_PruneTree.h"

#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/gdi/HVR_Clipboard.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Registry.h"

#include <algorithm>
#include <cctype>

// ShowId compares against this before it searches the tree, so an element carrying the same id
// could not be reached by it.
const char* const HVFOxHVF_DocumentBrowserGlyph::FirstSectionId = "ZcpiTl_XayccAykemhu";

ListGlyph* HVFOxHVF_DocumentBrowserGlyph::CreateSectionList(int TreeMode)
{
    auto* List = new ListGlyph(TreeMode);
    List->SetNodeBitmapStyle(1);
    List->SetShowTreeLines(false);
    List->SetSelectionChangeNotificationDelay(HVFGetTimeMetric(tmListChangeNotificationDelay));
    return List;
}

// The map of sections grows: a long report has tens of thousands.
HVFOxHVF_DocumentBrowserGlyph::HVFOxHVF_DocumentBrowserGlyph(const HVFO_Document& aDocument,
                                                             const HVString& InitialId)
    : ColumnGlyph(HVFAlignStart), Document(aDocument), SectionElements(751, hmGrowing)
{
    Toolbar = new ToolbarGlyph(ToolbarGlyph::ButtonActive_FocusPath);
    Toolbar->AddStandardButton(ToolbarGlyph::sbPageSetup, "HVF_PageSetupToolbarButtonBitmap",
                               "Page Setup  (Ctrl-Shift-P)");
    Toolbar->AddStandardButton(ToolbarGlyph::sbPrintPreview, "HVF_PrintPreviewToolbarButtonBitmap",
                               "Print Preview  (Ctrl-W)");
    Toolbar->AddStandardButton(ToolbarGlyph::sbPrint, "HVF_PrintToolbarButtonBitmap", "Print  (Ctrl-P)");
    Toolbar->AddSpace(1);
    Toolbar->AddButton("HVF_BrowseBack_ToolbarButtonBitmap", new HVFOxHVF_DocumentBrowserGlyph_BrowseBackCommandMessage,
                       new HVFOxHVF_DocumentBrowserGlyph_BrowseBackCommandUpdateMessage,
                       "Browse Back  (Backspace or Alt-Left Arrow)", HVString());
    Toolbar->AddButton("HVF_BrowseForward_ToolbarButtonBitmap",
                       new HVFOxHVF_DocumentBrowserGlyph_BrowseForwardCommandMessage,
                       new HVFOxHVF_DocumentBrowserGlyph_BrowseForwardCommandUpdateMessage,
                       "Browse Forward  (Shift-Backspace or Alt-Right Arrow)", HVString());
    Toolbar->AddSpace(1);
    Toolbar->AddButton("HVF_BothLeftAndRightPanesToolbarButtonBitmap", new HVFShowBothPanesToggleCommandMessage,
                       new HVFShowBothPanesToggleCommandUpdateMessage, "Show table of contents  (toggle with Ctrl-T)",
                       HVString());
    Toolbar->AddButton("HVF_RightPaneOnlyToolbarButtonBitmap", new HVFShowSecondPaneToggleCommandMessage,
                       new HVFShowSecondPaneToggleCommandUpdateMessage, "Hide table of contents  (toggle with Ctrl-T)",
                       HVString());
    Toolbar->AddSpace(1);
    Toolbar->AddStretchableSpace();
    Append(Toolbar);

    Pages = new HVF_TabSelectableClientGlyph;
    ContentsList = CreateSectionList(1);
    Pages->AddPage("&Contents", ContentsList);

    Display = new HVFOxHVF_DocumentDisplayGlyph(Document);

    Pane = new HorizontalAdjustablePaneGlyph(Pages, Display, AdjustablePaneGlyph::rmKeepFraction);
    Pane->SetFractionalPaneSplitterPosition(0.33f);
    Append(new DialogActionGlyph(Pane));

    Pages->SelectClient(ContentsList, false);
    ContentsList->SetFocus();

    // The first view is shown without recording, so Back starts disabled. An unknown InitialId
    // only beeps: the display keeps the whole document it was built with, and DisplayedSection
    // stays null, which ShowSection also takes as the whole document.
    BuildContents();
    if (InitialId.IsNotNull())
        ShowId(InitialId, false);
    else
        ShowSection(Document.GetXMLTree().GetRootNode(), HVString(), 0, 0, false);
}

HVFOxHVF_DocumentBrowserGlyph::~HVFOxHVF_DocumentBrowserGlyph() = default;

// ---- The table of contents ----------------------------------------------------------------------------------

void HVFOxHVF_DocumentBrowserGlyph::BuildContents()
{
    const HVXML_Node* Root = Document.GetXMLTree().GetRootNode();
    const HVString Title = Document.GetTitle();
    auto* RootEntry = new HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC(Root, Title.IsNull() ? "Document" : Title);
    ContentsList->AddElement(RootEntry);
    SectionElements.InsertOrReplace(Root, RootEntry);
    AddSections(Root, RootEntry);
    // The root entry is the first, so it is the one focused and opened again here: the top-level
    // sections show and the deeper ones stay closed.
    ContentsList->FocusFirstElement();
    ContentsList->CloseAllElements();
    ContentsList->TryOpenElement(ContentsList->GetFocusElement());
}

// Walks the tree depth first in document order. If the root holds a section A, A a table and the
// table a section B, then A is listed under the root, B under A, and FirstSection becomes A.
void HVFOxHVF_DocumentBrowserGlyph::AddSections(const HVXML_Node* Parent,
                                                HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC* ParentEntry)
{
    // Sections nested inside ordinary elements are listed under the nearest enclosing section.
    for (const HVXML_Node* Child = Parent->GetFirstChild(); Child; Child = Child->GetNextSibling())
    {
        if (Child->GetKind() != nkElement)
            continue;
        if (not HVFO_IsTOCSection(*Child))
        {
            AddSections(Child, ParentEntry);
            continue;
        }
        if (FirstSection == nullptr)
            FirstSection = Child;
        auto* Entry = new HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC(Child, HVFO_GetTOCNameInfo(*Child).TocName);
        // The map keeps plain pointers to entries of ContentsList, so an entry must not be deleted
        // while the map can still be asked for it.
        SectionElements.InsertOrReplace(Child, Entry);
        ContentsList->AddChildElement(ParentEntry, Entry);
        AddSections(Child, Entry);
    }
}

HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC*
HVFOxHVF_DocumentBrowserGlyph::GetContentsElement(const HVXML_Node* Node) const
{
    HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC* Element = nullptr;
    SectionElements.Lookup(Node, Element);
    return Element;
}

void HVFOxHVF_DocumentBrowserGlyph::SelectDisplayedSection()
{
    // ShowId and the lists pass only sections or the root, so an entry is expected here. The
    // selection must not raise a change notification: HandleNotificationMessage would call
    // ShowSection again and record a second view.
    HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC* Element = GetContentsElement(DisplayedSection);
    HVAssertText(Element != nullptr, "false");
    if (Element)
        ContentsList->ShowAndSelectElement(Element, false);
}

// ---- Showing sections ---------------------------------------------------------------------------------------

void HVFOxHVF_DocumentBrowserGlyph::ShowSection(const HVXML_Node* Section, const HVString& AnchorId, double X,
                                                double Y, bool RecordHistory)
{
    // The old view has to be captured before DisplayedSection changes and before SetDocument puts
    // the sliders back to the start.
    if (RecordHistory)
        PushCurrentView();
    DisplayedSection = Section;
    // Cutting and retitling are done on this copy; Document keeps the full tree, in which later
    // ids are searched.
    HVFO_Document Shown = Document;
    if (Section)
        Shown.SetXMLTree(HVXML_PruneTree(Document.GetXMLTree(), Section));
    // A section is printed and exported alone: under its own name, as the contents list shows it.
    if (Section and Section->GetKind() == nkElement and HVFO_IsTOCSection(*Section))
        Shown.SetTitle(HVFO_GetTOCNameInfo(*Section).TocName);
    if (AnchorId.IsNotNull())
        Display->SetPendingAnchor(AnchorId);
    // Y is measured up from the page's bottom, so 0 is not the top but means that no position is
    // wanted; the new document then starts at its top. A view without scroll bars is captured as
    // 0, 0 and takes this path.
    if (X > 1e-6 or Y > 1e-6)
        Display->SetPendingScrollPosition(X, Y);
    // With a request callback set, the display hands a clicked internal link over before searching
    // its own tree. That is needed because the target may lie in a section that has been cut away;
    // RequestAnchor finds it in the whole document.
    Display->SetAnchorRequestCallback(HVFOxHVF_AnchorCallback(this, &HVFOxHVF_DocumentBrowserGlyph::RequestAnchor));
    Display->SetAnchorNotFoundCallback(HVFOxHVF_AnchorCallback(this, &HVFOxHVF_DocumentBrowserGlyph::RequestAnchor));
    Display->SetAnchorFoundCallback(Functor0(this, &HVFOxHVF_DocumentBrowserGlyph::PushCurrentView));
    Display->SetDocument(Shown);
    if (Section)
        SelectDisplayedSection();
}

void HVFOxHVF_DocumentBrowserGlyph::ShowId(const HVString& Id, bool RecordHistory)
{
    const HVXML_Node* Node = nullptr;
    HVString Anchor = Id;
    if (Id == FirstSectionId)
    {
        Anchor = HVString();
        Node = FirstSection;
    }
    else
        Node = Document.GetXMLTree().FindElementById(Id);
    if (Node == nullptr)
    {
        HVBeep();
        return;
    }
    // Climbs to the nearest section, or to the root if there is none. An id on a paragraph in a
    // table of section B shows B and scrolls to the paragraph; one outside every section shows the
    // whole document.
    while (Node->GetParent() and not(Node->GetKind() == nkElement and HVFO_IsTOCSection(*Node)))
        Node = Node->GetParent();
    ShowSection(Node, Anchor, 0, 0, RecordHistory);
}

// ---- History ------------------------------------------------------------------------------------------------

HVFOxHVF_DocumentBrowserGlyph::ViewStateTokenType HVFOxHVF_DocumentBrowserGlyph::CaptureViewState()
{
    ViewStateTokenType View;
    View.Section = DisplayedSection;
    const HVPoint2DDouble Position = Display->GetScrollPosition();
    View.X = Position.X;
    View.Y = Position.Y;
    View.Width = Display->GetBoundingBox().Extent.X;
    View.Height = Display->GetBoundingBox().Extent.Y;
    return View;
}

// Called when a new place is visited: the views ahead no longer follow from it, so the forward
// history goes. BrowseBack and BrowseForward push directly instead, since they must keep it.
void HVFOxHVF_DocumentBrowserGlyph::PushCurrentView()
{
    BackStack.Push(CaptureViewState());
    ForwardStack.Clear();
}

void HVFOxHVF_DocumentBrowserGlyph::RestoreViewState(const ViewStateTokenType& View)
{
    // After a resize the old position would show something else: the section's top instead.
    const HVFPoint Size = Display->GetBoundingBox().Extent;
    const bool SameSize = Size.X == View.Width and Size.Y == View.Height;
    // No recording here: the caller has already moved the views between the stacks, and
    // PushCurrentView would empty the forward one.
    ShowSection(View.Section, HVString(), SameSize ? View.X : 0, SameSize ? View.Y : 0, false);
}

void HVFOxHVF_DocumentBrowserGlyph::BrowseBack()
{
    HVAssertText(not BackStack.IsEmpty(), "not BackStack.IsEmpty()");
    if (BackStack.IsEmpty())
        return;
    // After visiting A, B and C, the back stack holds A and B. Going back puts C on the forward
    // stack, shows B and leaves A; going forward then restores both stacks to what they were.
    ForwardStack.Push(CaptureViewState());
    RestoreViewState(BackStack.Pop());
}

void HVFOxHVF_DocumentBrowserGlyph::BrowseForward()
{
    HVAssertText(not ForwardStack.IsEmpty(), "not ForwardStack.IsEmpty()");
    if (ForwardStack.IsEmpty())
        return;
    BackStack.Push(CaptureViewState());
    RestoreViewState(ForwardStack.Pop());
}

// ---- Customisation ------------------------------------------------------------------------------------------

void HVFOxHVF_DocumentBrowserGlyph::AddRelevantTopic(const HVString& Id)
{
    const HVXML_Node* Node = Document.GetXMLTree().FindElementById(Id);
    // Unlike ShowId this does not climb: the id must name a section itself, and any other id is
    // ignored without a beep.
    if (Node == nullptr or not HVFO_IsTOCSection(*Node))
        return;
    const bool Created = RelevantTopicsList == nullptr;
    if (Created)
    {
        RelevantTopicsList = CreateSectionList(0);
        Pages->AddPage("&Relevant Topics", RelevantTopicsList);
        Pages->SelectClient(RelevantTopicsList, false);
        RelevantTopicsList->SetFocus();
        ShowId(Id, false);
    }
    RelevantTopicsList->AddElement(
        new HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC(Node, HVFO_GetTOCNameInfo(*Node).TocName));
    if (Created)
        RelevantTopicsList->SelectFirstElement();
}

void HVFOxHVF_DocumentBrowserGlyph::AddCloseButton(const Functor0& Callback)
{
    // The constructor ended the toolbar with a stretchable space, which pushes what is added here
    // to the right; the button itself must not stretch, or it would share that room.
    Toolbar->AddSpace(1);
    auto* Button = new CallbackTextButtonGlyph("Close", Callback);
    Button->SetStretchableWidth(false);
    Toolbar->AddGlyph(Button);
}

void HVFOxHVF_DocumentBrowserGlyph::SetLayoutMode(int Mode)
{
    Display->SetLayoutMode(Mode);
}

void HVFOxHVF_DocumentBrowserGlyph::RestoreUserConfiguration(HVRegistryFolder& Folder)
{
    // A stored 0 becomes 0.05 and a stored 1.2 becomes 0.95, so neither pane can be restored with
    // no width.
    const double Fraction = std::clamp(Folder.GetDouble("DocPaneSplitterPosition", 0.3), 0.05, 0.95);
    Pane->SetFractionalPaneSplitterPosition(static_cast<float>(Fraction));
    long ShowMode = Folder.GetInt32("PaneVisibility", AdjustablePaneGlyph::smBothPanes);
    // Relies on smFirstPaneOnly being the lowest mode and smBothPanes the highest.
    if (ShowMode < AdjustablePaneGlyph::smFirstPaneOnly or ShowMode > AdjustablePaneGlyph::smBothPanes)
        ShowMode = AdjustablePaneGlyph::smBothPanes;
    Pane->SetShowMode(static_cast<int>(ShowMode));
}

void HVFOxHVF_DocumentBrowserGlyph::SaveUserConfiguration(HVRegistryFolder& Folder)
{
    Folder.SetDouble("DocPaneSplitterPosition", Pane->GetFractionalPaneSplitterPosition());
    Folder.SetInt32("PaneVisibility", Pane->GetShowMode());
}

// ---- Messages -----------------------------------------------------------------------------------------------

void HVFOxHVF_DocumentBrowserGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    // The base class goes first, and only a message it left unhandled is looked at. Back and
    // forward count as handled even with an empty history, so the command goes no further.
    ColumnGlyph::HandleCommandMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    if (dynamic_cast<HVFOxHVF_DocumentBrowserGlyph_BrowseBackCommandMessage*>(&Message))
    {
        Message.SetHandled();
        if (CanBrowseBack())
            BrowseBack();
    }
    else if (dynamic_cast<HVFOxHVF_DocumentBrowserGlyph_BrowseForwardCommandMessage*>(&Message))
    {
        Message.SetHandled();
        if (CanBrowseForward())
            BrowseForward();
    }
    else if (not Display->HasFocus())
        // Printing, preview, page setup and export work while the contents have the focus.
        Display->RouteMessage(Message);
}

void HVFOxHVF_DocumentBrowserGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    ColumnGlyph::HandleUpdateMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    if (auto* Back = dynamic_cast<HVFOxHVF_DocumentBrowserGlyph_BrowseBackCommandUpdateMessage*>(&Message))
    {
        Back->Enabled = CanBrowseBack();
        Message.SetHandled();
    }
    else if (auto* Forward = dynamic_cast<HVFOxHVF_DocumentBrowserGlyph_BrowseForwardCommandUpdateMessage*>(&Message))
    {
        Forward->Enabled = CanBrowseForward();
        Message.SetHandled();
    }
    else if (not Display->HasFocus())
        Display->RouteMessage(Message);
}

void HVFOxHVF_DocumentBrowserGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    ColumnGlyph::HandleNotificationMessage(Message, Phase);
    if (Message.IsHandled() or Phase)
        return;
    auto* Change = dynamic_cast<HVFListSelectionChangeNotificationMessage*>(&Message);
    if (Change == nullptr)
        return;
    ListGlyph* List = Change->GetListGlyph();
    // RelevantTopicsList is null until the first topic, so a null List would equal it; the extra
    // test keeps that from passing and being dereferenced below.
    if (List != ContentsList and (List != RelevantTopicsList or List == nullptr))
        return;
    auto* Element = dynamic_cast<HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC*>(List->GetFocusElement());
    HVAssertText(Element != nullptr, "Element");
    Message.SetHandled();
    // Recorded, so a choice in either list is a step that Back can undo.
    if (Element)
        ShowSection(Element->GetNode(), HVString(), 0, 0, true);
}

void HVFOxHVF_DocumentBrowserGlyph::CopyFocusedNamespace()
{
    const auto* Element = dynamic_cast<HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC*>(ContentsList->GetFocusElement());
    const HVString Namespace = Element ? Element->GetNode()->GetNamespaceURI() : HVString();
    if (Namespace.IsNull())
        HVBeep();
    else
        HVRSetClipboardText(Namespace);
}

bool HVFOxHVF_DocumentBrowserGlyph::RunKey(const HVFDownKeyMessage& Message)
{
    // The arguments stand for Shift, Control and Alt in that order. The cast keeps toupper within
    // the range it is defined for.
    if (Message.ModifiersMatch(0, 1, 0) and std::toupper(static_cast<unsigned char>(Message.KeyCode)) == 'T')
    {
        Pane->SetShowMode(Pane->GetShowMode() == AdjustablePaneGlyph::smBothPanes
                              ? AdjustablePaneGlyph::smSecondPaneOnly
                              : AdjustablePaneGlyph::smBothPanes);
        return true;
    }
    // The display refuses keys with Alt, so Alt with an arrow reaches this even while the display
    // has the focus.
    const bool Back = (Message.KeyCode == kcBackspace and Message.ModifiersMatch(0, 0, 0)) or
                      (Message.KeyCode == kcLeft and Message.ModifiersMatch(0, 0, 1));
    const bool Forward = (Message.KeyCode == kcBackspace and Message.ModifiersMatch(1, 0, 0)) or
                         (Message.KeyCode == kcRight and Message.ModifiersMatch(0, 0, 1));
    if (Back)
    {
        // The key is taken even when there is nothing to go back to, so it is not routed on to the
        // display.
        if (CanBrowseBack())
            BrowseBack();
        return true;
    }
    if (Forward)
    {
        if (CanBrowseForward())
            BrowseForward();
        return true;
    }
    if (Message.KeyCode == 96 and Message.ModifiersMatch(0, 0, 1))
    {
        CopyFocusedNamespace();
        return true;
    }
    return false;
}

void HVFOxHVF_DocumentBrowserGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    // The base class sees the key first, then the browser's own keys are tried, and only then is
    // the display offered it.
    ColumnGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    if (RunKey(Message))
        Message.SetHandled();
    else if (not Display->HasFocus())
        // The scrolling keys work from the contents too.
        Display->RouteMessage(Message);
}
