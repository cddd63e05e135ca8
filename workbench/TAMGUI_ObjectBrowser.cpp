/*
 * Shows the instances of a program's root classes in a tree, with the members of the focused
 * element in a pane beside it. A focus change in the tree arrives as a notification, and
 * ShowElement then replaces the pane's content. While a mouse press is still held, that step is
 * put off until the tree lets go of the mouse, so that a drag can take the press back first.
 * Saving and restoring the view state carry the tree state, the focused slot and the scroll
 * position over a rebuild, which discards all elements, the pane and the cached names. Keys,
 * commands and update messages are handled by the view itself, after its base class has seen them.
 */
#include "workbench/TAMGUI_ObjectBrowser.h"

#include "workbench/TAMGUI_CommandMessages.h"
#include "workbench/TAMGUI_ObjectTree.h"
#include "workbench/TAMGUI_SlotRow.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"
#include "workbench/TAMGUI_WorkbenchBitmaps.h"

#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_SlotMember.h"

#include "lib/controls/HVF_AdjustablePaneGlyph.h"
#include "lib/controls/HVF_ControlGlyph.h"
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_ScrollingContainerGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_DesiredSizeModificationGlyph.h"
#include "lib/gui/HVF_GeometryRegistryItems.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_HorizontalSeparatorLineGlyph.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StringSubroutines.h"

namespace {

// Does not own the object: the constructor sets it and the destructor clears it.
TAMGUI_ObjectBrowserViewType* TheInstance = nullptr;

// Larger than any pane: the glyph takes whatever room it is given.
constexpr int Unbounded = 0x20000000;

// Names of the entries in a saved view state. Changing one of these texts means that states saved
// earlier no longer yield that entry.
const char* const ObjectListUserConfigFolderKey = "ObjectListUserConfigFolderKey";
const char* const FocusSlotInstanceKey = "FocusSlotInstance";
const char* const FocusSlotClassNameKey = "FocusSlotClassName";
const char* const FocusSlotMemberNameKey = "FocusSlotMemberName";
const char* const FocusSlotFocusComponentKey = "FocusSlotFocusComponentRegistryKey";
const char* const MemberListScrollAmountKey = "MemberListScrollAmountRegistryKey";
const char* const MemberListViewportSizeKey = "MemberListViewportSizeRegistryKey";

// The cast drops any fraction, so 4.75 would become 4.
int SpacingX(HVFSizeMetric Metric)
{
    return static_cast<int>(HVFGetSizeMetric(Metric).X);
}

int SpacingY(HVFSizeMetric Metric)
{
    return static_cast<int>(HVFGetSizeMetric(Metric).Y);
}

// Makes a new glyph on each call, because PaneContainer deletes its old client when ShowElement or
// a rebuild replaces it. One shared glyph would be deleted while still in use.
Glyph* EmptyPane()
{
    auto* Empty = new NullDrawableGlyph;
    Empty->SetNaturalWidth(Unbounded);
    Empty->SetNaturalHeight(Unbounded);
    Empty->SetMaximumWidth(Unbounded);
    Empty->SetMaximumHeight(Unbounded);
    return Empty;
}

HorizontalSeparatorLineGlyph* Rule(int Style)
{
    return new HorizontalSeparatorLineGlyph(Style, 0, 0, HVFGetColorMetric(cmDefaultBackground));
}

// Whether Target lies on the focus-child chain down from G.
bool IsOnFocusChain(Glyph* G, const Glyph* Target)
{
    // Follows the focus child each glyph remembers, which says nothing about where the keyboard
    // focus is. A null G gives false.
    for (; G; G = G->GetFocusChild())
        if (G == Target)
            return true;
    return false;
}

// The first glyph down the focus-child chain from G that is of class T, G included.
template <class T>
T* FindOnFocusChain(Glyph* G)
{
    for (; G; G = G->GetFocusChild())
        if (auto* Found = dynamic_cast<T*>(G))
            return Found;
    return nullptr;
}

} // namespace

// ---- View type --------------------------------------------------------------------------------------------------

TAMGUI_ObjectBrowserViewType::TAMGUI_ObjectBrowserViewType()
{
    // A second view type may not be created while the first one lives.
    HVAssertText(TheInstance == nullptr, "TheInstance == NULL");
    TheInstance = this;
}

TAMGUI_ObjectBrowserViewType::~TAMGUI_ObjectBrowserViewType()
{
    // The comparison keeps the destruction of an unregistered object from clearing the pointer to
    // the registered one.
    if (TheInstance == this)
        TheInstance = nullptr;
}

TAMGUI_ObjectBrowserViewType* TAMGUI_ObjectBrowserViewType::GetInstance()
{
    // The view type must have been constructed before the first call.
    HVAssertText(TheInstance, "TheInstance");
    return TheInstance;
}

HVString TAMGUI_ObjectBrowserViewType::GetMenuText()
{
    return "&Standard View";
}

// Only classes with Root set are handed to the view; FillTree later turns their instances into
// top-level elements. Without a top-level base class the view is still created, but its tree stays
// empty.
TAMGUI_ViewGlyph* TAMGUI_ObjectBrowserViewType::CreateViewGlyph(TAMGUI_ViewManagerGlyph* Manager)
{
    auto* View = new TAMGUI_ObjectBrowserViewGlyph(Manager);
    if (TAMClassInfo* Base = TAMGetProgram().GetTopLevelBaseClass())
        for (TAMClassInfoIterator Classes(Base, false); Classes.IsValid();)
            if (TAMClassInfo* Class = Classes.GetNext(); Class->Root)
                View->AppendRootClass(Class);
    View->SetTitle("Standard View");
    return View;
}

// ---- Tree -------------------------------------------------------------------------------------------------------

TAMGUIObjectBrowser_ObjectTreeGlyph::TAMGUIObjectBrowser_ObjectTreeGlyph(TAMGUI_ObjectBrowserViewGlyph* aView)
    : ListGlyph(1), View(aView)
{
}

// Records the focus before the base class handles the press and can move it, since TakeBackPress
// needs the earlier element. The element is remembered by key and not by pointer, so one that has
// gone in the meantime is just not found again. A key of 0 counts only together with
// HadFocusBeforePress.
void TAMGUIObjectBrowser_ObjectTreeGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    if (Phase and not Message.IsHandled())
    {
        HVFListGlyphElement* Focus = GetFocusElement();
        HadFocusBeforePress = Focus != nullptr;
        FocusKeyBeforePress = Focus ? Focus->GetElementKey() : 0;
        // A press left over from before must not be taken for this one.
        PressPending = false;
    }
    ListGlyph::HandleLeftDownMouseMessage(Message, Phase);
}

void TAMGUIObjectBrowser_ObjectTreeGlyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase)
{
    // The capture is read before and after the base class runs. Only a message that makes the tree
    // release the mouse ends the press.
    const bool Held = HaveCapturedMouse();
    ListGlyph::HandleLeftUpMouseMessage(Message, Phase);
    if (Held and not HaveCapturedMouse())
        EndPress();
}

void TAMGUIObjectBrowser_ObjectTreeGlyph::HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase)
{
    const bool Held = HaveCapturedMouse();
    // Beyond the drag threshold the list lets go of the press and starts the element's drag, if it has one.
    ListGlyph::HandleMoveMouseMessage(Message, Phase);
    // If the drag has called TakeBackPress by now, PressPending is false and EndPress leaves the
    // pane as it is.
    if (Held and not HaveCapturedMouse())
        EndPress();
}

void TAMGUIObjectBrowser_ObjectTreeGlyph::EndPress()
{
    // PressPending is set only when a selection change was held back, so a press that changed
    // nothing does not rebuild the pane.
    if (not PressPending)
        return;
    PressPending = false;
    if (TAMGUIObjectBrowser_ObjectListElement_Abstract* Focused = View->GetFocusedObjectElement())
        View->ShowElement(Focused);
}

// Undoes the focus change of a press that became a drag. Say the element with key 3 had the focus
// and the press moved it to key 7: the focus and selection return to 3, which the pane still
// shows. Clearing PressPending first makes a following EndPress do nothing.
void TAMGUIObjectBrowser_ObjectTreeGlyph::TakeBackPress()
{
    if (not PressPending)
        return;
    PressPending = false;
    // With no earlier focus there is nothing to go back to, and the pressed element keeps the
    // focus.
    if (not HadFocusBeforePress)
        return;
    // Only visible elements are searched; if the earlier one is no longer among them, the focus
    // stays where the press put it.
    for (HVFListGlyphElement* E = GetFirstElement(); E; E = GetNextElement(E, stVisible))
        if (E->GetElementKey() == FocusKeyBeforePress)
        {
            SetFocusElement(E);
            SelectElement(E, true);
            return;
        }
}

// ---- View -------------------------------------------------------------------------------------------------------

TAMGUI_ObjectBrowserViewGlyph::TAMGUI_ObjectBrowserViewGlyph(TAMGUI_ViewManagerGlyph* Manager)
    : TAMGUI_ViewGlyph(Manager)
{
}

TAMGUI_ObjectBrowserViewGlyph::~TAMGUI_ObjectBrowserViewGlyph() = default;

// Creates the tree, the title label and the pane container. Most other methods use these pointers
// without a check, so the client glyph must exist before they are called.
Glyph* TAMGUI_ObjectBrowserViewGlyph::Cust_CreateClientGlyph()
{
    ObjectTree = new TAMGUIObjectBrowser_ObjectTreeGlyph(this);
    ObjectTree->SetNodeBitmapStyle(1);
    ObjectTree->SetShowTreeLines(false);
    // Because of this delay the pane can lag behind the tree's focus, which is why FocusSlotPane
    // reports a pending change before it looks for a field.
    ObjectTree->SetSelectionChangeNotificationDelay(
        static_cast<unsigned>(HVFGetTimeMetric(tmListChangeNotificationDelay)));
    Glyph* TreeColumn = TAMGUI_CreateHeadedColumn(new StoredLabelGlyph("Objects"), ObjectTree);

    PaneTitleLabel = new StoredLabelGlyph(HVString());
    PaneContainer = new ChangeableClientNullContainerGlyph(EmptyPane());
    Glyph* PaneColumn = TAMGUI_CreateHeadedColumn(PaneTitleLabel, PaneContainer);

    auto* Panes = new HorizontalAdjustablePaneGlyph(TreeColumn, PaneColumn, AdjustablePaneGlyph::rmKeepFraction);
    Panes->SetFractionalPaneSplitterPosition(0.5f);
    Panes->SetFocusChild(TreeColumn);
    return Panes;
}

HVString TAMGUI_ObjectBrowserViewGlyph::Cust_GetTitle()
{
    return Title;
}

// Gives null until the client glyph has been created. The result is deleted by the next
// ShowElement, so it must not be kept.
Glyph* TAMGUI_ObjectBrowserViewGlyph::GetPaneContent() const
{
    return PaneContainer ? PaneContainer->GetClient() : nullptr;
}

// Returns the text on the label, which is the single-line excerpt made in ShowElement and may
// differ from the element's own title.
HVString TAMGUI_ObjectBrowserViewGlyph::GetPaneTitle() const
{
    return PaneTitleLabel->GetText();
}

// The commit comes first: if it throws, DisplayMode keeps its old value. A member list reads the
// mode only when it is constructed, so a list already on show does not follow the change by
// itself.
void TAMGUI_ObjectBrowserViewGlyph::SetDisplayMode(int Mode)
{
    TAMGUI_ViewManagerGlyph* Manager = GetViewManager();
    Manager->CommitActiveControl();
    DisplayMode = Mode;
    Manager->NotifyCaseChanged();
}

// Deletes the previous pane with its rows and fields, so pointers into it end here.
// RestoreFocusSlot passes an element that lives on the stack; the new pane therefore must not
// refer to Element after this call.
void TAMGUI_ObjectBrowserViewGlyph::ShowElement(TAMGUIObjectBrowser_ObjectListElement_Abstract* Element)
{
    PaneTitleLabel->SetText(HVMakeSingleLineExcerpt(Element->GetPaneTitle()));
    PaneContainer->SetClient(Element->CreateMemberPane(), ChangeableClientNullContainerGlyph::ocDelete);
}

// The ancestors are opened first, as an element below a closed one cannot be seen.
void TAMGUI_ObjectBrowserViewGlyph::RevealElement(TAMGUIObjectBrowser_ObjectListElement_Abstract* Element)
{
    ObjectTree->OpenAncestors(Element);
    ObjectTree->SetFocusElement(Element);
    ObjectTree->SelectElement(Element, true);
    ObjectTree->ShowAndSelectElement(Element, true);
}

// Looks up each class's bitmap once and keeps it. Unlike KnownNames, this map is not cleared by
// Cust_RestoreViewState.
HVRBitmap TAMGUI_ObjectBrowserViewGlyph::GetClassBitmap(TAMClassInfo* Class)
{
    auto Known = ClassBitmaps.find(Class);
    if (Known == ClassBitmaps.end())
        Known = ClassBitmaps.emplace(Class, TAMGUI_GetClassBitmap(Class)).first;
    return Known->second;
}

// The name is asked for once per instance, so a renamed object keeps its old name here until a
// rebuild clears the map. The returned reference points into the map and must not be used beyond
// that.
const HVString& TAMGUI_ObjectBrowserViewGlyph::GetObjectName(const TAMObjectHandle& Object)
{
    auto Known = KnownNames.find(Object.GetInstanceVMT());
    if (Known == KnownNames.end())
        Known = KnownNames.emplace(Object.GetInstanceVMT(), KnownNameType{Object, Object.GetName()}).first;
    return Known->second.Name;
}

// Gives null when nothing has the focus or the focused element is of another class.
TAMGUIObjectBrowser_ObjectListElement_Abstract* TAMGUI_ObjectBrowserViewGlyph::GetFocusedObjectElement() const
{
    return dynamic_cast<TAMGUIObjectBrowser_ObjectListElement_Abstract*>(ObjectTree->GetFocusElement());
}

void TAMGUI_ObjectBrowserViewGlyph::FillTree()
{
    for (auto Class = RootClasses.GetReadOnlyIterator(); Class.IsValid(); Class.Advance())
        for (InstanceVMT* Instance = (*Class)->GetFirstInstance(); Instance; Instance = Instance->GetNextOfClass())
            ObjectTree->AddElement(new TAMGUIObjectBrowser_ObjectListElement_Object(this, TAMObjectHandle(Instance),
                                                                                   false));
}

// Commits the active control only if it lies inside this view, found by climbing its parents. An
// edit in another view is left alone, and without an active control nothing happens.
void TAMGUI_ObjectBrowserViewGlyph::CommitOwnEdit()
{
    TAMGUI_ViewManagerGlyph* Manager = GetViewManager();
    auto* Active = dynamic_cast<Glyph*>(Manager->GetActiveControl());
    for (Glyph* G = Active; G; G = G->GetParent())
        if (G == this)
        {
            // A refused value has been shown to the user; the rebuild then shows the model's.
            try
            {
                Manager->CommitActiveControl();
            }
            catch (const HVCancelCurrentOperationException&)
            {
            }
            return;
        }
}

void TAMGUI_ObjectBrowserViewGlyph::Cust_SaveViewState(HVRegistryFolder& State)
{
    // Must precede the saving, so that the state is taken after the edit has reached the model or
    // been refused.
    CommitOwnEdit();
    ObjectTree->SaveState(*State.GetOrCreateSubFolder(ObjectListUserConfigFolderKey));
    // The search starts at the pane and follows remembered focus children, so a row can be found
    // even while the keyboard focus is in the tree. Without a row only the tree's state is
    // written.
    auto* Manager = FindOnFocusChain<TAMGUIObjectBrowser_ObjectMemberListManagerGlyph>(PaneContainer);
    if (not Manager)
        return;
    auto* Row = FindOnFocusChain<TAMGUIObjectBrowser_SlotListElementManagerGlyph>(Manager);
    if (not Row)
        return;
    SlotClassMemberInfo* Slot = Row->GetSlot();
    State.SetString(FocusSlotInstanceKey, Row->GetObject().GetObjectID().GetText());
    State.SetString(FocusSlotClassNameKey, Slot->DefiningClass ? Slot->DefiningClass->GetName() : HVString());
    State.SetString(FocusSlotMemberNameKey, Slot->GetName());
    State.SetInt32(FocusSlotFocusComponentKey, Row->GetFocusComponent());
    // Stores the client origin itself; RestoreFocusSlot reverses its sign to get the visible
    // rectangle.
    HVFRegSetPoint(&State, MemberListScrollAmountKey, Manager->GetScroller()->GetClientOrigin());
    HVFRegSetPoint(&State, MemberListViewportSizeKey, Manager->GetScroller()->GetViewportSize());
}

// Rebuilds everything from the model, then picks what the pane shows: first an element waiting to
// be revealed, next the saved slot, and last the element that has the focus in the restored tree.
// Each step is tried only if the one before it fails.
void TAMGUI_ObjectBrowserViewGlyph::Cust_RestoreViewState(const HVRegistryFolder& State)
{
    // A press noted on the old tree must not be completed or taken back on the new one.
    ObjectTree->ForgetPress();
    ObjectTree->RemoveAllElements();
    PaneTitleLabel->SetText(HVString());
    PaneContainer->SetClient(EmptyPane(), ChangeableClientNullContainerGlyph::ocDelete);
    // Has to happen before FillTree, or new elements could pick up names from before the rebuild.
    KnownNames.clear();
    FillTree();
    // The tree state is restored before RevealPendingElement, which counts on the parent being
    // focused and its ancestors open.
    if (HVRegistryFolder* TreeState = State.GetExistingSubFolder(ObjectListUserConfigFolderKey))
        ObjectTree->RestoreState(*TreeState, ListGlyph::rpLeave);
    if (RevealPendingElement())
        return;
    if (State.DoesExist(FocusSlotInstanceKey) and RestoreFocusSlot(State))
        return;
    if (TAMGUIObjectBrowser_ObjectListElement_Abstract* Focused = GetFocusedObjectElement())
        ShowElement(Focused);
}

// Only notes the request; the next Cust_RestoreViewState carries it out. The parent is given by
// key because the rebuild deletes its present element. A second call before then replaces the
// first.
void TAMGUI_ObjectBrowserViewGlyph::RevealAfterRebuild(uint32_t ParentKey, const TAMObjectHandle& Object)
{
    PendingReveal = PendingRevealType{ParentKey, Object};
}

bool TAMGUI_ObjectBrowserViewGlyph::RevealPendingElement()
{
    if (not PendingReveal)
        return false;
    // Copied before the reset, which destroys the stored value. Resetting at once means a request
    // is tried a single time, even if it fails.
    const PendingRevealType Pending = *PendingReveal;
    PendingReveal.reset();
    // The parent had the focus, so it is there again, below open ancestors.
    for (HVFListGlyphElement* E = ObjectTree->GetFirstElement(); E;
         E = ObjectTree->GetNextElement(E, ListGlyph::stAll))
    {
        auto* Parent = dynamic_cast<TAMGUIObjectBrowser_ObjectListElement_Abstract*>(E);
        if (not Parent or Parent->GetElementKey() != Pending.ParentKey)
            continue;
        // The children must exist before FindChildForObject can find one among them.
        Parent->EnsureChildrenCreated();
        TAMGUIObjectBrowser_ObjectListElement_Abstract* Child =
            Parent->FindChildForObject(Pending.Object.GetInstanceVMT());
        if (Child)
            RevealElement(Child);
        // The search ends at the first element with the parent's key. If the object is not below
        // it, false lets the caller go on to the saved slot.
        return Child != nullptr;
    }
    return false;
}

// Returns false only if the saved instance cannot be found, and the caller then falls back to the
// tree's focused element. Once the pane has been filled the result is true, even if the slot's row
// no longer exists.
bool TAMGUI_ObjectBrowserViewGlyph::RestoreFocusSlot(const HVRegistryFolder& State)
{
    bool Failed = false;
    const TAMObjectID ID = TAMObjectID::ParseText(State.GetString(FocusSlotInstanceKey, HVString()), Failed);
    HVAssertText(not Failed, "not IsError");
    InstanceVMT* Instance = Failed ? nullptr : InstanceVMT::FindInstanceByID(ID);
    if (not Instance)
        return false;
    const HVString MemberName = State.GetString(FocusSlotMemberNameKey, HVString());
    const int Component = static_cast<int>(State.GetInt32(FocusSlotFocusComponentKey, 0));

    // A temporary element, never added to the tree, which serves only to build the pane. The saved
    // slot's object can thus be shown without looking for its element.
    TAMGUIObjectBrowser_ObjectListElement_Object Element(this, TAMObjectHandle(Instance), false);
    ShowElement(&Element);
    auto* Manager = dynamic_cast<TAMGUIObjectBrowser_ObjectMemberListManagerGlyph*>(GetPaneContent());
    if (not Manager)
        return true;
    for (Glyph* Child = Manager->GetRowColumn()->GetFirstChild(); Child; Child = Child->GetNextSibling())
    {
        auto* Row = dynamic_cast<TAMGUIObjectBrowser_SlotListElementManagerGlyph*>(Child);
        // Both the instance and the member name have to match, since the name alone does not tell
        // rows of different objects apart.
        if (not Row or Row->GetObject().GetInstanceVMT() != Instance or Row->GetSlot()->GetName() != MemberName)
            continue;
        // The keyboard focus returns to the row only when it was in the pane: a rebuild while the user works in
        // the tree leaves it there, so that keys meant for the tree never reach a slot's field.
        if (HasFocus() and not ObjectTree->HasFocus())
            Row->FocusComponent(Component);
        else
            Manager->GetRowColumn()->SetFocusChild(Row);
        const HVFPoint ScrollAmount = HVFRegGetPoint(&State, MemberListScrollAmountKey, HVFPoint(0, 0));
        const HVFPoint ViewportSize = HVFRegGetPoint(&State, MemberListViewportSizeKey, HVFPoint(100, 100));
        ScrollingContainerGlyph* Scroller = Manager->GetScroller();
        // A saved origin of (0, -240) with a viewport of 300 by 200 asks for the rectangle at (0,
        // 240) of that size, which is the part that was visible.
        Scroller->MakeRectangleVisible(HVFRectangle(HVFPoint(-ScrollAmount.X, -ScrollAmount.Y), ViewportSize));
        // Comes after the old position is restored, because the row may lie elsewhere in the new
        // list or the pane may have another size.
        Scroller->MakeChildVisible(Row, 0, 0);
        break;
    }
    return true;
}

void TAMGUI_ObjectBrowserViewGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    TAMGUI_ViewGlyph::HandleNotificationMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    auto* Selection = dynamic_cast<HVFListSelectionChangeNotificationMessage*>(&Message);
    if (not Selection or Selection->GetControl() != ObjectTree)
        return;
    // Set before the mouse check, so the message counts as handled even when the pane is to follow
    // later.
    Message.SetHandled();
    // A press the tree holds may become a drag into the pane: the pane waits for the release.
    if (Selection->GetCause() == HVFListSelectionChangeNotificationMessage::scMouse and ObjectTree->HaveCapturedMouse())
    {
        // EndPress then shows the element. A mouse selection reported only after the release finds
        // no capture and goes on to ShowElement below, so the pane follows in either order.
        ObjectTree->NotePressPending();
        return;
    }
    if (TAMGUIObjectBrowser_ObjectListElement_Abstract* Focused = GetFocusedObjectElement())
        ShowElement(Focused);
}

void TAMGUI_ObjectBrowserViewGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    TAMGUI_ViewGlyph::HandleCommandMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    int Mode = -1;
    if (dynamic_cast<TAMGUI_ShowSlotValuesToggleCommandMessage*>(&Message))
        Mode = dmValues;
    else if (dynamic_cast<TAMGUI_ShowSlotFunctionsToggleCommandMessage*>(&Message))
        Mode = dmFunctions;
    else if (dynamic_cast<TAMGUI_ShowSlotValuesAndFunctionsToggleCommandMessage*>(&Message))
        Mode = dmValuesAndFunctions;
    // The value -1 stands for no display command, which requires the dm constants not to be
    // negative.
    if (Mode < 0)
        return;
    // Marked before the mode changes, as SetDisplayMode may leave by an exception when the commit
    // fails.
    Message.SetHandled();
    SetDisplayMode(Mode);
}

// Acts when Phase is true, whereas the notification, command and update handlers of this view act
// when it is false.
void TAMGUI_ObjectBrowserViewGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    TAMGUI_ViewGlyph::HandleDownKeyMessage(Message, Phase);
    if (not Phase or Message.IsHandled())
        return;
    if (MoveFocusBetweenPanes(Message))
    {
        Message.SetHandled();
        return;
    }
    // The tree must really have the keyboard focus here; being on the focus chain is not enough.
    // Otherwise Delete typed in a slot's field could delete an object.
    if (Message.KeyCode != kcDelete or not Message.ModifiersMatch(0, 0, 0) or not ObjectTree->HasFocus())
        return;
    // The element asks before it deletes and refuses what it cannot delete.
    HVFDeleteCommandMessage Delete;
    ObjectTree->Dispatch(Delete);
    // If no one took the command, the key stays unhandled and can be used elsewhere.
    if (Delete.IsHandled())
        Message.SetHandled();
}

// From the tree, Tab and Return go to the pane's first field and Shift+Tab to its last. From the
// pane only Tab, with or without Shift, leads back to the tree. False means the focus did not move
// and the key remains free for others.
bool TAMGUI_ObjectBrowserViewGlyph::MoveFocusBetweenPanes(const HVFDownKeyMessage& Message)
{
    const bool Tab = Message.KeyCode == kcTab and Message.ModifiersMatch(2, 0, 0);
    const bool Return = Message.KeyCode == kcReturn and Message.ModifiersMatch(0, 0, 0);
    if (IsOnFocusChain(this, ObjectTree))
        return (Tab or Return) and FocusSlotPane(not Message.Shift);
    // Only the pane's last field passes Tab on (its first Shift+Tab), and a pane without fields every Tab.
    if (not Tab or not IsOnFocusChain(this, PaneContainer))
        return false;
    ObjectTree->SetFocus();
    return true;
}

// Fails without moving the focus if the pane holds no member list or the list has no control.
bool TAMGUI_ObjectBrowserViewGlyph::FocusSlotPane(bool First)
{
    // A keyboard move in the tree waits a moment before the pane follows it; the fields must be the new element's.
    ObjectTree->ReportPendingSelectionChange();
    auto* Manager = dynamic_cast<TAMGUIObjectBrowser_ObjectMemberListManagerGlyph*>(GetPaneContent());
    ControlGlyph* Field = Manager ? (First ? Manager->GetFirstControl() : Manager->GetLastControl()) : nullptr;
    if (not Field)
        return false;
    // Goes through the manager so that the field's row is scrolled into view as well.
    Manager->FocusControl(Field);
    return true;
}

void TAMGUI_ObjectBrowserViewGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    TAMGUI_ViewGlyph::HandleUpdateMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    HVFStandardToggleCommandUpdateMessage* Toggle = nullptr;
    int Mode = -1;
    if ((Toggle = dynamic_cast<TAMGUI_ShowSlotValuesToggleCommandUpdateMessage*>(&Message)))
        Mode = dmValues;
    else if ((Toggle = dynamic_cast<TAMGUI_ShowSlotFunctionsToggleCommandUpdateMessage*>(&Message)))
        Mode = dmFunctions;
    else if ((Toggle = dynamic_cast<TAMGUI_ShowSlotValuesAndFunctionsToggleCommandUpdateMessage*>(&Message)))
        Mode = dmValuesAndFunctions;
    // Each failed cast sets Toggle back to null, so it is null here unless one of the three
    // messages matched.
    if (not Toggle)
        return;
    Toggle->Enabled = true;
    // At most one of the three commands is checked, so they act like a group of radio buttons.
    Toggle->Checked = DisplayMode == Mode;
    Toggle->SetHandled();
}

// ---- Member list manager ------------------------------------------------------------------------------------------

TAMGUIObjectBrowser_ObjectMemberListManagerGlyph::TAMGUIObjectBrowser_ObjectMemberListManagerGlyph(
    TAMGUI_ObjectBrowserViewGlyph* aView)
    : View(aView)
{
    // Read once, at construction; a later change of mode needs a new list.
    const bool Both = View->GetDisplayMode() == TAMGUI_ObjectBrowserViewGlyph::dmValuesAndFunctions;
    RowColumn = new ColumnGlyph(HVFAlignStart);
    // The gap doubles when values and functions are both shown: a metric of 12 gives 24 instead of
    // 12.
    RowColumn->SetSeparation(SpacingY(smSpacing12) * (Both ? 2 : 1));
    Scroller = new ScrollingContainerGlyph(new MarginGlyph(RowColumn, SpacingX(smSpacing4), SpacingY(smSpacing8)), 0,
                                           0, sbWhenNeeded, sbWhenNeeded, 0, HVFPoint(0, 0));
    auto* FillHeight =
        new DesiredSizeModificationGlyph(Scroller, DesiredSizeModificationGlyph::KeepOwnNaturalHeight |
                                                       DesiredSizeModificationGlyph::KeepOwnMaximumHeight);
    // Natural and maximum height are both raised, so the scroller fills the pane even when its
    // rows need less room.
    FillHeight->SetNaturalHeight(Unbounded);
    FillHeight->SetMaximumHeight(Unbounded);
    SetChild(FillHeight);
    // Lets Tab leave the list at its ends, where MoveFocusBetweenPanes picks it up and returns to
    // the tree.
    SetLeavesTabAtEnds(true);
}

void TAMGUIObjectBrowser_ObjectMemberListManagerGlyph::AppendRow(Glyph* Row)
{
    RowColumn->Append(Row);
}

// Adds a heading if the slot starts a group and the display order is 0; otherwise does nothing. As
// headings and rows are appended to the same column, this must be called before the slot's row is
// appended.
void TAMGUIObjectBrowser_ObjectMemberListManagerGlyph::AddGroupHeading(SlotClassMemberInfo* Slot)
{
    if (TAMSlotDisplayOrder != 0 or Slot->GetStartSlotGroup().IsNull())
        return;
    auto* Line = new RowGlyph(HVFAlignCenter);
    Line->Append(Rule(3));
    Line->Append(new HorizontalGlueGlyph(SpacingX(smSpacing8)));
    Line->Append(new InlineStoredLabelGlyph(Slot->GetStartSlotGroup()));
    Line->Append(new HorizontalGlueGlyph(SpacingX(smSpacing8)));
    Line->Append(Rule(3));
    auto* Heading = new ColumnGlyph(HVFAlignStart);
    Heading->Append(new VerticalGlueGlyph(SpacingY(smSpacing16)));
    Heading->Append(Line);
    RowColumn->Append(Heading);
}

void TAMGUIObjectBrowser_ObjectMemberListManagerGlyph::FocusControl(ControlGlyph* Control)
{
    DialogActionGlyph::FocusControl(Control);
    // Climbs from the control to the direct child of RowColumn that contains it. Row ends up null
    // if the control is not inside this list.
    Glyph* Row = Control;
    while (Row and Row->GetParent() != RowColumn)
        Row = Row->GetParent();
    HVAssertText(Row, "");
    if (not Row)
        return;
    const int Margin = SpacingX(smSpacing2);
    // The row is brought into view first and the control second. In a row taller than the
    // viewport, the control could otherwise remain outside the visible part.
    Scroller->MakeChildVisible(Row, Margin, Margin);
    Scroller->MakeChildVisible(Control, Margin, Margin);
}
