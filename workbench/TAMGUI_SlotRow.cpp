/*
 * Builds the browser rows that show and edit an object's slots, each a label and state bitmap
 * beside a value editor, a function text or both, and the folder rows that stand for objects in
 * the tree. Rows and editors share one state, the view manager's active control: a change inside
 * an editor registers it there, and Return, a focus move within the window or a press elsewhere
 * commits it. A refused commit shows an error box and throws a cancellation, so the steps after it
 * do not run. Messages arrive in two passes, Phase false first and Phase true second, and a
 * handler leaves alone what is already marked handled. Folder rows let the plain row act first,
 * then pass what is left to the matching tree element.
 */
#include "workbench/TAMGUI_SlotRow.h"

#include "workbench/TAMGUI_CommandMessages.h"
#include "workbench/TAMGUI_DragMessages.h"
#include "workbench/TAMGUI_ObjectBrowser.h"
#include "workbench/TAMGUI_ObjectTree.h"
#include "workbench/TAMGUI_SlotEditor.h"
#include "workbench/TAMGUI_SlotDetail.h"
#include "workbench/TAMGUI_SlotEditorObjects.h"
#include "workbench/TAMGUI_SlotState.h"
#include "workbench/TAMGUI_WorkbenchBitmaps.h"

#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_SlotMember.h"

#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_MessageDialogBoxes.h"

#include "lib/controls/HVF_AppWideDragOperation.h"
#include "lib/controls/HVF_ControlGlyph.h"
#include "lib/controls/HVF_DragFeedback.h"
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"

#include <cstdlib>

namespace {

// The list-folder row compares a slot's ObjectRef with this value; every other value makes it show
// the link symbol.
constexpr int ObjectRefCopy = 1;

TAMGUI_ViewManagerGlyph* ViewManager()
{
    return TAMGUI_ViewManagerGlyph::GetInstance();
}

// The walk starts at G itself, so a glyph counts as within itself. A null G, or a chain that ends
// without meeting Ancestor, gives false.
bool IsWithin(Glyph* G, const Glyph* Ancestor)
{
    for (; G; G = G->GetParent())
        if (G == Ancestor)
            return true;
    return false;
}

// The error box of a refused edit, tied to the editor; unattended, the error only goes to the log.
void ShowErrorAgainst(const HVString& Title, const HVString& Message, Glyph* Editor)
{
    if (HVFIsUnattendedMode())
    {
        HVFShowErrorMessageBox(Title, Message, HVReadOnlyIterator<Glyph*>(), HVFSimpleMessageDialogBox::itError,
                               HVFMessageDialogBox::sbOK);
        return;
    }
    HVFErrorMessageDialogBox Box(Title, Message, Editor, HVFSimpleMessageDialogBox::itError);
    Box.Open();
}

// The element's own command handling, for the rows that stand for it. Delete and Cut pass no tree: the tree changes
// by the rebuild that follows.
void ForwardCommand(TAMGUIObjectBrowser_ObjectListElement_Abstract* Element, HVFCommandMessage& Message)
{
    // Without an element the message stays unhandled, so other receivers can still take it.
    if (Element)
        Element->HandleObjectCommand(Message, nullptr);
}

void ForwardUpdate(TAMGUIObjectBrowser_ObjectListElement_Abstract* Element, HVFUpdateMessage& Message)
{
    if (Element)
        Element->HandleObjectUpdate(Message);
}

// A press in the first pass that only ends the pending edit of another control: commit it, then take the focus.
bool EndsAnotherEdit(HVFLeftDownMouseMessage& Message, bool Phase, Glyph* Receiver,
                     TAMGUI_ViewManagerGlyph::ActiveControlInterface* Own)
{
    // Phase is false in the first pass, so a press is caught here before the second pass, in which
    // the folder rows would start a drag capture.
    if (Phase or Message.IsHandled())
        return false;
    TAMGUI_ViewManagerGlyph* Manager = ViewManager();
    TAMGUI_ViewManagerGlyph::ActiveControlInterface* Active = Manager->GetActiveControl();
    // Own is the editor asking, whose own pending edit must survive a press inside it. With a null
    // Own every active control counts as another one.
    if (not Active or Active == Own)
        return false;
    // Marked before the commit because the commit may throw: the press is then already used up,
    // and SetFocus is not reached, so the focus is not moved away from a refused edit.
    Message.SetHandled();
    Manager->CommitActiveControl();
    Receiver->SetFocus();
    return true;
}

// The folder rows' drags: a press in the second pass takes the capture, a move beyond the drag threshold gives it
// up and starts the drag (true), a release gives it up.
void CaptureForDrag(Glyph& Row, HVFLeftDownMouseMessage& Message, bool Phase)
{
    // Waiting for the second pass lets a press that was handled on the way, such as one that ended
    // another edit, go by without a capture.
    if (not Phase or Message.IsHandled())
        return;
    Row.CaptureMouse();
    Message.SetHandled();
}

// Returns true once per capture, since it releases the mouse before it does so and a later move
// finds no capture. The caller starts the drag after that, with the capture already gone.
bool MovedBeyondDragThreshold(Glyph& Row, HVFMoveMouseMessage& Message, bool Phase)
{
    if (Phase or Message.IsHandled() or not Row.HaveCapturedMouse())
        return false;
    const HVFPoint Start = Row.GetCaptureStartPosition();
    // The message carries window coordinates, which are converted to the row's own before they are
    // compared with the start of the capture.
    const HVFPoint Now = Row.WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
    const HVFPoint Threshold = HVFGetSizeMetric(smDragThreshold);
    // Reaching the threshold on one axis is enough. With a threshold of 4 by 4 and a start at (10,
    // 10), a move to (13, 12) is still a click, as 3 and 2 are both below 4, while (14, 10) starts
    // the drag.
    if (std::abs(Now.X - Start.X) < Threshold.X and std::abs(Now.Y - Start.Y) < Threshold.Y)
        return false;
    Row.ReleaseMouse();
    Message.SetHandled();
    return true;
}

void EndDragCapture(Glyph& Row, HVFLeftUpMouseMessage& Message, bool Phase)
{
    // A release without a capture of this row is left unhandled, so that the normal handling of
    // the button goes on.
    if (Phase or Message.IsHandled() or not Row.HaveCapturedMouse())
        return;
    Row.ReleaseMouse();
    Message.SetHandled();
}

} // namespace

// ---- Text field -----------------------------------------------------------------------------------------------------

TAMGUI_ObjectBrowserViewType_SingleLineAutosizeTextEditGlyph::TAMGUI_ObjectBrowserViewType_SingleLineAutosizeTextEditGlyph()
    : TextEditGlyph(2)
{
}

int TAMGUI_ObjectBrowserViewType_SingleLineAutosizeTextEditGlyph::Cust_GetMinimumAutosizeLines()
{
    return 1;
}

// ---- Editors --------------------------------------------------------------------------------------------------------

TAMGUIObjectBrowser_SlotEditorGlyph::TAMGUIObjectBrowser_SlotEditorGlyph(const TAMObjectHandle& anObject,
                                                                         SlotClassMemberInfo* aSlot)
    : Object(anObject), Slot(aSlot)
{
}

TAMGUIObjectBrowser_SlotEditorGlyph::~TAMGUIObjectBrowser_SlotEditorGlyph() = default;

// This is where an edit becomes pending: the first change reported by the editor's control, or by
// a glyph inside it, makes this editor the active control. The focus, Return and mouse handlers
// find the edit through that registration, so an editor that was not changed is not committed by
// them.
void TAMGUIObjectBrowser_SlotEditorGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    auto* Change = dynamic_cast<HVFControlChangeNotificationMessage*>(&Message);
    if (Change and not Message.IsHandled() and IsWithin(Change->GetControl(), GetControlGlyph()))
        ViewManager()->SetActiveControl(this);
    NullContainerGlyph::HandleNotificationMessage(Message, Phase);
}

void TAMGUIObjectBrowser_SlotEditorGlyph::HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleFocusChangeMessage(Message, Phase);
    // Leaving for another window or application keeps the edit pending; moving within the window commits it.
    if (Phase or Message.Gaining or not Message.WithinWindow)
        return;
    // The editor losing the focus commits only its own edit. If the edit was already committed or
    // discarded, or another control is active by now, nothing is written.
    TAMGUI_ViewManagerGlyph* Manager = ViewManager();
    if (Manager->GetActiveControl() == this)
        Manager->CommitActiveControl();
}

void TAMGUIObjectBrowser_SlotEditorGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    // The focus goes to the control inside, not to this container, and passing this as the own
    // control keeps a press within the editor being edited from committing it.
    if (EndsAnotherEdit(Message, Phase, GetControlGlyph(), this))
        return;
    NullContainerGlyph::HandleLeftDownMouseMessage(Message, Phase);
}

TAMGUIObjectBrowser_SlotListElementValueManagerGlyph::TAMGUIObjectBrowser_SlotListElementValueManagerGlyph(
    const TAMObjectHandle& anObject, SlotClassMemberInfo* aSlot, bool ReadOnly)
    : TAMGUIObjectBrowser_SlotEditorGlyph(anObject, aSlot), Manager(TAMxHVF_CreateSlotManager(aSlot->GetTAMType()))
{
    // Bind comes first because the slot managers read the object and slot from themselves when
    // they fill the glyph. The glyph must exist before it can be disabled, filled and made the
    // child.
    Manager->Bind(Object, Slot);
    EditorGlyph = Manager->CreateGlyph();
    // A disabled editor is still filled below, so a disabled slot or a read-only view shows its
    // value without letting it be changed.
    if (Slot->Disabled or ReadOnly)
        EditorGlyph->SetEnabled(false);
    Manager->TransferSlotToGlyph(EditorGlyph);
    SetChild(EditorGlyph);
}

TAMGUIObjectBrowser_SlotListElementValueManagerGlyph::~TAMGUIObjectBrowser_SlotListElementValueManagerGlyph() = default;

void TAMGUIObjectBrowser_SlotListElementValueManagerGlyph::ValidateEdit()
{
    Manager->ValidateGlyph(EditorGlyph);
}

// Writes the editor's content to the slot. Whatever HVException the slot manager throws is shown
// to the user here and replaced by a cancellation, so the caller learns that the commit failed
// without having to report it again.
void TAMGUIObjectBrowser_SlotListElementValueManagerGlyph::CommitEdit()
{
    try
    {
        Manager->TransferGlyphToSlot(EditorGlyph);
    }
    catch (const HVException& E)
    {
        ShowErrorAgainst(E.GetTitle(), E.GetMessage(), EditorGlyph);
        throw HVCancelCurrentOperationException();
    }
}

void TAMGUIObjectBrowser_SlotListElementValueManagerGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message,
                                                                                bool Phase)
{
    // A text field would take the key as a line break, so it is taken before the field sees it (the first pass
    // runs down the focus path); the other editors have their say first (a drop-down's open list chooses with it).
    TAMGUIObjectBrowser_SlotEditorGlyph::HandleDownKeyMessage(Message, Phase);
    const bool TextField = dynamic_cast<TextEditGlyph*>(EditorGlyph) != nullptr;
    // For a text field this is true when Phase is false, for other editors when Phase is true. A
    // Return in a text field is therefore taken in the first pass, and one that a drop-down leaves
    // unhandled in the second.
    const bool CommitPass = TextField ? not Phase : Phase;
    if (Message.IsHandled() or not CommitPass or static_cast<unsigned char>(Message.KeyCode) != kcReturn or
        not Message.ModifiersMatch(0, 0, 0))
        return;
    // The key is used up even when no edit is pending, so Return does not put a line break into an
    // unchanged text field either.
    Message.SetHandled();
    TAMGUI_ViewManagerGlyph* Manager = ViewManager();
    if (Manager->GetActiveControl() == this)
        Manager->CommitActiveControl();
}

namespace {

// Chooses what the function field shows: the source of a function the user set, nothing when the
// user set a plain value, else the slot's prototype as a start for typing.
HVString FunctionText(const TAMObjectHandle& Object, SlotClassMemberInfo* Slot)
{
    if (Object.IsSlotSetToUserFunction(Slot))
        return Object.GetSlotSourceCode(Slot);
    if (Object.IsSlotSetToUserValue(Slot))
        return HVString();
    HVString Prototype = Slot->GetPrototypeText();
    // Cuts blanks, tabs and line ends off the end, which would otherwise add empty lines to a
    // field that grows with its text. For "abc" followed by a blank, a carriage return and a line
    // feed, End goes from 6 to 3. The test End > 0 comes first so that a prototype of blanks alone
    // stops at 0 instead of indexing before the text.
    int End = Prototype.GetLength();
    while (End > 0 and (Prototype[End - 1] == ' ' or Prototype[End - 1] == '\t' or Prototype[End - 1] == '\r' or
                        Prototype[End - 1] == '\n'))
        --End;
    return Prototype.GetLeft(End);
}

} // namespace

TAMGUIObjectBrowser_SlotListElementFunctionManagerGlyph::TAMGUIObjectBrowser_SlotListElementFunctionManagerGlyph(
    const TAMObjectHandle& anObject, SlotClassMemberInfo* aSlot, bool ReadOnly)
    : TAMGUIObjectBrowser_SlotEditorGlyph(anObject, aSlot),
      TextEdit(new TAMGUI_ObjectBrowserViewType_SingleLineAutosizeTextEditGlyph)
{
    TextEdit->SetText(FunctionText(Object, Slot));
    if (Slot->Disabled or ReadOnly)
        TextEdit->SetEnabled(false);
    SetChild(TextEdit);
}

// Nothing is checked ahead of the commit; errors in the source come up in CommitEdit, when the
// text is handed to the slot.
void TAMGUIObjectBrowser_SlotListElementFunctionManagerGlyph::ValidateEdit()
{
}

void TAMGUIObjectBrowser_SlotListElementFunctionManagerGlyph::CommitEdit()
{
    try
    {
        Object.SetSlotSourceCode(Slot, TextEdit->GetText());
    }
    catch (const TAMCompilerErrorException& E)
    {
        // A compiler error is written out through its stream operator to fill the box, whereas the
        // handler below uses the plain message. Both end in the same cancellation.
        HVStringStream Text;
        Text << E;
        ShowErrorAgainst(E.GetTitle(), Text, TextEdit);
        throw HVCancelCurrentOperationException();
    }
    catch (const HVException& E)
    {
        ShowErrorAgainst(E.GetTitle(), E.GetMessage(), TextEdit);
        throw HVCancelCurrentOperationException();
    }
}

// ---- Slot row -------------------------------------------------------------------------------------------------------

TAMGUIObjectBrowser_SlotListElementManagerGlyph::TAMGUIObjectBrowser_SlotListElementManagerGlyph(
    TAMGUI_ObjectBrowserViewGlyph* aView, const TAMObjectHandle& anObject, SlotClassMemberInfo* aSlot, bool aReadOnly)
    : ClientLabelGlyph(nullptr, plAboveIndented), Object(anObject), Slot(aSlot), View(aView), ReadOnly(aReadOnly)
{
    // The mode decides which editors exist. The two tests below each leave out one editor for one
    // mode, and no mode equals both, so at least one editor is always created. FocusComponent
    // depends on this when it falls back from a missing editor to the other.
    const int Mode = View->GetDisplayMode();
    HVAssertText(Mode >= TAMGUI_ObjectBrowserViewGlyph::dmValues and
                     Mode <= TAMGUI_ObjectBrowserViewGlyph::dmValuesAndFunctions,
                 "false");
    if (Mode != TAMGUI_ObjectBrowserViewGlyph::dmFunctions)
        ValueEditor = new TAMGUIObjectBrowser_SlotListElementValueManagerGlyph(Object, Slot, ReadOnly);
    if (Mode != TAMGUI_ObjectBrowserViewGlyph::dmValues)
        FunctionEditor = new TAMGUIObjectBrowser_SlotListElementFunctionManagerGlyph(Object, Slot, ReadOnly);
    // With both editors the value stands above the function in a column, which then is the
    // function editor's parent; otherwise the single editor is the client itself.
    if (ValueEditor and FunctionEditor)
    {
        auto* Both = new ColumnGlyph(HVFAlignStart);
        Both->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing8).Y));
        Both->Append(ValueEditor);
        Both->Append(FunctionEditor);
        SetClient(Both);
    }
    else
        SetClient(ValueEditor ? static_cast<Glyph*>(ValueEditor) : FunctionEditor);
}

HVString TAMGUIObjectBrowser_SlotListElementManagerGlyph::GetText()
{
    return Slot->GetLabel();
}

bool TAMGUIObjectBrowser_SlotListElementManagerGlyph::IsBitmapShown()
{
    return true;
}

// Worked out from the slot's state at each call and not stored in the row, as is the tooltip, so
// both follow a changed slot.
HVRBitmap TAMGUIObjectBrowser_SlotListElementManagerGlyph::GetBitmap()
{
    return TAMGUI_GetSlotStateBitmap(Object, Slot);
}

HVString TAMGUIObjectBrowser_SlotListElementManagerGlyph::GetBitmapTooltipText()
{
    return TAMGUI_GetSlotStateText(Object, Slot);
}

HVRColor TAMGUIObjectBrowser_SlotListElementManagerGlyph::GetTextColor()
{
    return HVFGetColorMetric(cmDefaultText);
}

void TAMGUIObjectBrowser_SlotListElementManagerGlyph::ComputeDesiredSize()
{
    ClientLabelGlyph::ComputeDesiredSize();
    // Done after the base class has computed the size, since it adjusts that result: the row may
    // become narrower or wider than its content asks for, while its height stays as computed.
    DesiredSize.MakeShrinkableX();
    DesiredSize.MakeStretchableX();
}

// Gives 1 when the function editor is the focus child of its parent, be that the column or the
// row, and 0 otherwise, also when there is no function editor. The numbers are those
// FocusComponent takes, so a focus read from one row can be set on another.
int TAMGUIObjectBrowser_SlotListElementManagerGlyph::GetFocusComponent() const
{
    return FunctionEditor and FunctionEditor->GetParent()->GetFocusChild() == FunctionEditor ? 1 : 0;
}

void TAMGUIObjectBrowser_SlotListElementManagerGlyph::FocusComponent(int Component)
{
    HVAssertText(Component == 0 or Component == 1, "false");
    // If the wanted editor is missing in this display mode, the other one is used: component 1 in
    // a row showing only values goes to the value editor.
    Glyph* Control = nullptr;
    if (Component == 1)
        Control = FunctionEditor ? FunctionEditor->GetControlGlyph() : ValueEditor->GetControlGlyph();
    else
        Control = ValueEditor ? ValueEditor->GetControlGlyph() : FunctionEditor->GetControlGlyph();
    // A control that already has the focus gives it up first, so that the SetFocus below is a
    // fresh gain of the focus.
    if (Control->HasFocus())
        Control->ReleaseFocus();
    Control->SetFocus();
    if (auto* Entry = dynamic_cast<ControlGlyph*>(Control))
        Entry->BeginKeyboardEntry();
}

void TAMGUIObjectBrowser_SlotListElementManagerGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message,
                                                                                 bool Phase)
{
    // A press into one of the editors is theirs: they end the other edit themselves and take the focus.
    const bool OnEditor = (ValueEditor and ValueEditor->BoundingBoxContains(Message.X, Message.Y)) or
                          (FunctionEditor and FunctionEditor->BoundingBoxContains(Message.X, Message.Y));
    // The null own control means that a press on the label also ends an edit pending in one of
    // this row's own editors, not just in another row.
    if (not OnEditor and not HasFocus() and EndsAnotherEdit(Message, Phase, this, nullptr))
        return;
    ClientLabelGlyph::HandleLeftDownMouseMessage(Message, Phase);
}

void TAMGUIObjectBrowser_SlotListElementManagerGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ClientLabelGlyph::HandleDownKeyMessage(Message, Phase);
    // Acting in the second pass, after the base class, leaves keys to the editors first: an Escape
    // that an editor uses for itself does not throw the edit away.
    if (not Phase or Message.IsHandled())
        return;
    if (Message.KeyCode == kcF12 and Message.ModifiersMatch(1, 0, 0))
    {
        Message.SetHandled();
        HVStringStream Dump;
        Object.DumpSlot(Dump, Slot);
        ViewManager()->ShowTextView("Slot State Dump", Dump);
    }
    else if (Message.KeyCode == kcEscape)
    {
        Message.SetHandled();
        // Drops whatever edit is pending in the view manager, without asking whether it belongs to
        // this row.
        ViewManager()->DiscardActiveControl();
    }
}

void TAMGUIObjectBrowser_SlotListElementManagerGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    ClientLabelGlyph::HandleCommandMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    TAMGUI_ViewManagerGlyph* Manager = ViewManager();
    if (dynamic_cast<TAMGUI_ShowDetailedInformationCommandMessage*>(&Message))
    {
        Message.SetHandled();
        OpenDetailView(Slot, Object);
    }
    else if (dynamic_cast<TAMGUI_ResetSlotToDefaultValueCommandMessage*>(&Message))
    {
        // Marked handled before the question, so a declined confirmation still ends the command
        // here. Left unhandled, it would be passed on by the folder row to its tree element.
        Message.SetHandled();
        if (not TAMGUI_ConfirmResetValue(Object, Slot))
            return;
        // The pending edit is dropped only after the user agrees, so declining leaves the typed
        // text alone. It has to go before the reset, or it could be committed later over the
        // restored default. The notification comes last, when the slot already has its new state.
        Manager->DiscardActiveControl();
        Object.ResetSlot(Slot);
        Manager->NotifyCaseChanged();
    }
    else if (dynamic_cast<TAMGUI_SetSlotToUndefinedCommandMessage*>(&Message))
    {
        Message.SetHandled();
        if (not TAMGUI_ConfirmUndefine(Object, Slot))
            return;
        // The same order as for the reset: drop the pending edit, change the slot, then announce
        // the change.
        Manager->DiscardActiveControl();
        Object.SetSlotToUndefined(Slot);
        Manager->NotifyCaseChanged();
    }
}

void TAMGUIObjectBrowser_SlotListElementManagerGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    ClientLabelGlyph::HandleUpdateMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    // The answers are chained with or, so the first one that reports the message as its own ends
    // the chain.
    TAMGUI_AnswerUpdate<TAMGUI_ShowDetailedInformationCommandUpdateMessage>(Message, [] { return true; }) or
        TAMGUI_AnswerUpdate<TAMGUI_ResetSlotToDefaultValueCommandUpdateMessage>(Message, [this] {
        if (ReadOnly or not Object.IsSlotOverridden(Slot))
            return false;
        // An object list can be reset only where the user gave it a function. A list overridden in
        // another way offers no reset, and no list can be set to undefined, as the next answer
        // shows.
        return not IsObjectListType(Slot->GetTAMType()) or Object.IsSlotSetToUserFunction(Slot);
    }) or TAMGUI_AnswerUpdate<TAMGUI_SetSlotToUndefinedCommandUpdateMessage>(Message, [this] {
        return not ReadOnly and not Object.IsSlotSetToUndefined(Slot) and not IsObjectListType(Slot->GetTAMType());
    });
}

// ---- Folder rows ----------------------------------------------------------------------------------------------------

TAMGUIObjectBrowser_ObjectListElement_Abstract* TAMGUIObjectBrowser_FolderSlotListElementManagerGlyph::FindTreeElement()
{
    // Looks below the focused object for the tree element of this slot, afresh at each call, so no
    // pointer into the tree is kept across a rebuild. The result may be null, and callers must
    // test it.
    TAMGUIObjectBrowser_ObjectListElement_Abstract* Focused = GetView()->GetFocusedObjectElement();
    if (not Focused)
        return nullptr;
    // The children may not have been created yet, and the lookup would then miss the element.
    Focused->EnsureChildrenCreated();
    return Focused->FindChildForSlot(GetSlot());
}

void TAMGUIObjectBrowser_FolderSlotListElementManagerGlyph::HandleCommandMessage(HVFCommandMessage& Message,
                                                                               bool Phase)
{
    // The plain row goes first and takes details, reset and undefine for the slot; only commands
    // it leaves unhandled reach the tree element.
    TAMGUIObjectBrowser_SlotListElementManagerGlyph::HandleCommandMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    ForwardCommand(FindTreeElement(), Message);
}

void TAMGUIObjectBrowser_FolderSlotListElementManagerGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    TAMGUIObjectBrowser_SlotListElementManagerGlyph::HandleUpdateMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    ForwardUpdate(FindTreeElement(), Message);
}

void TAMGUIObjectBrowser_FolderSlotListElementManagerGlyph::HandleGenericMessage(HVFGenericMessage& Message,
                                                                               bool Phase)
{
    TAMGUIObjectBrowser_SlotListElementManagerGlyph::HandleGenericMessage(Message, Phase);
    auto* Drag = dynamic_cast<HVFDragOperationMessage*>(&Message);
    // An object dragged over the row is offered in the second pass only, and a disabled row takes
    // no part.
    if (not Drag or not Phase or Message.IsHandled() or not IsEnabled())
        return;
    TAMGUIObjectBrowser_ObjectListElement_Abstract* Element = FindTreeElement();
    if (not Element)
        return;
    // The tree element decides whether it accepts the object; the frame below is drawn only when
    // it handled the message and a drag context is there to draw into.
    Element->HandleDragOperationMessage(*Drag);
    if (not Drag->IsHandled() or not Drag->GetContext())
        return;
    HVFRectangle Frame = GetBoundingBox();
    HVAssertText(Frame.Extent.X > 0, "ElementRect.Extent.X > 0");
    const HVFPoint Spacing = HVFGetSizeMetric(smSpacing2);
    // Widens the frame by the spacing on all four sides, hence twice the spacing in each extent.
    // With a spacing of 2, a row at (10, 20) of 100 by 18 gets a frame at (8, 18) of 104 by 22.
    Frame = HVFRectangle(Frame.Origin.X - Spacing.X, Frame.Origin.Y - Spacing.Y, Frame.Extent.X + 2 * Spacing.X,
                         Frame.Extent.Y + 2 * Spacing.Y);
    Drag->GetContext()->AddDottedFrame(WindowToScreenCoords(Frame), Spacing.X, Spacing.Y);
}

void TAMGUIObjectBrowser_FolderSlotListElementManagerGlyph::HandleLeftDoubleClickMouseMessage(
    HVFLeftDoubleClickMouseMessage& Message, bool Phase)
{
    TAMGUIObjectBrowser_SlotListElementManagerGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    if (not Phase or Message.IsHandled())
        return;
    // A double click in the function editor stays there: it selects a word.
    if (GetFunctionEditor() and
        GetFunctionEditor()->BoundingBoxContains(Message.X, Message.Y))
        return;
    // Used up even if the tree has no matching element; then nothing is revealed.
    Message.SetHandled();
    if (TAMGUIObjectBrowser_ObjectListElement_Abstract* Element = FindTreeElement())
        GetView()->RevealElement(Element);
}

void TAMGUIObjectBrowser_FolderSlotListElementManagerGlyph::HandleLeftDownMouseMessage(
    HVFLeftDownMouseMessage& Message, bool Phase)
{
    // The plain row must see the press first: when it ends another edit the message is handled,
    // and no capture is taken for a drag.
    TAMGUIObjectBrowser_SlotListElementManagerGlyph::HandleLeftDownMouseMessage(Message, Phase);
    CaptureForDrag(*this, Message, Phase);
}

void TAMGUIObjectBrowser_FolderSlotListElementManagerGlyph::HandleMoveMouseMessage(HVFMoveMouseMessage& Message,
                                                                                 bool Phase)
{
    // The threshold test stands first because it also releases the capture. A slot that is not of
    // a class type, such as a list, thus gives up the capture but starts no drag.
    if (MovedBeyondDragThreshold(*this, Message, Phase) and GetSlot()->GetTAMType().IsClassType())
        TAMGUI_BeginObjectDrag(GetObject().GetObjectSlotValue(GetSlot()));
    TAMGUIObjectBrowser_SlotListElementManagerGlyph::HandleMoveMouseMessage(Message, Phase);
}

void TAMGUIObjectBrowser_FolderSlotListElementManagerGlyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message,
                                                                                   bool Phase)
{
    // The capture is given up before the plain row sees the release, which then arrives there
    // already handled.
    EndDragCapture(*this, Message, Phase);
    TAMGUIObjectBrowser_SlotListElementManagerGlyph::HandleLeftUpMouseMessage(Message, Phase);
}

TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph::TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph(
    TAMGUI_ObjectBrowserViewGlyph* aView, const TAMObjectHandle& anOwner, SlotClassMemberInfo* aSlot,
    const TAMObjectHandle& anObject, bool ReadOnly)
    : View(aView), Owner(anOwner), Slot(aSlot), Object(anObject)
{
    auto* Display = new TAMxHVF_SlotManager_BitmapAndStringGlyph;
    Display->Text = View->GetObjectName(Object);
    Display->SecondText = HVString();
    // An undefined object gets its own bitmap, so the class is asked for only where there is an
    // object.
    Display->Bitmap = Object.IsUndefined() ? TAMGUI_GetUndefinedBitmap() : View->GetClassBitmap(Object.GetClassInfo());
    // Whether the object is linked or copied is a matter of the list slot, not of the object, so
    // the symbol follows the slot.
    Display->ShowLinkSymbol = Slot->ObjectRef != ObjectRefCopy;
    if (Slot->Disabled or ReadOnly)
        Display->SetEnabled(false);
    SetChild(Display);
}

// Searches by the object's instance, not by the slot as the other folder row does: the slot stands
// for the whole list and could not tell its elements apart.
TAMGUIObjectBrowser_ObjectListElement_Abstract*
TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph::FindTreeElement()
{
    TAMGUIObjectBrowser_ObjectListElement_Abstract* Focused = View->GetFocusedObjectElement();
    if (not Focused)
        return nullptr;
    Focused->EnsureChildrenCreated();
    return Focused->FindChildForObject(Object.GetInstanceVMT());
}

void TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph::HandleCommandMessage(HVFCommandMessage& Message,
                                                                                   bool Phase)
{
    NullContainerGlyph::HandleCommandMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    // This row has no slot commands of its own, so everything the container leaves unhandled goes
    // to the element of the listed object.
    ForwardCommand(FindTreeElement(), Message);
}

void TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph::HandleUpdateMessage(HVFUpdateMessage& Message,
                                                                                  bool Phase)
{
    NullContainerGlyph::HandleUpdateMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    ForwardUpdate(FindTreeElement(), Message);
}

void TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph::HandleLeftDoubleClickMouseMessage(
    HVFLeftDoubleClickMouseMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    // The pass is not tested, as it is in the other folder row: the display is read-only text,
    // with no editor inside whose word selection would need to come first.
    if (Message.IsHandled())
        return;
    Message.SetHandled();
    if (TAMGUIObjectBrowser_ObjectListElement_Abstract* Element = FindTreeElement())
        View->RevealElement(Element);
}

void TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph::HandleLeftDownMouseMessage(
    HVFLeftDownMouseMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleLeftDownMouseMessage(Message, Phase);
    CaptureForDrag(*this, Message, Phase);
}

void TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph::HandleMoveMouseMessage(HVFMoveMouseMessage& Message,
                                                                                     bool Phase)
{
    // No type test is needed here, since the row stands for an object itself and not for a slot
    // that might hold something else.
    if (MovedBeyondDragThreshold(*this, Message, Phase))
        TAMGUI_BeginObjectDrag(Object);
    NullContainerGlyph::HandleMoveMouseMessage(Message, Phase);
}

void TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph::HandleLeftUpMouseMessage(
    HVFLeftUpMouseMessage& Message, bool Phase)
{
    EndDragCapture(*this, Message, Phase);
    NullContainerGlyph::HandleLeftUpMouseMessage(Message, Phase);
}
