/*
 * Builds the elements of the object tree, in which objects alternate with the slots that hold an
 * object or a list of objects, and makes the property pane that goes with a selected element. The
 * base element turns command, update and drag messages into calls of virtual queries (Can...) and
 * actions, which the elements for a slot, a list and a list entry answer by their own rules. An
 * accepted change goes to the owner's slot or list and then to the view manager through
 * NotifyCaseChanged. Read-only state passes from owner to child as children are created. Element
 * keys are chained from parent to child, so that a place in the tree can be found again after a
 * rebuild.
 */
#include "workbench/TAMGUI_ObjectTree.h"

#include "workbench/TAMGUI_AddInstanceDialogBox.h"
#include "workbench/TAMGUI_CommandMessages.h"
#include "workbench/TAMGUI_DragMessages.h"
#include "workbench/TAMGUI_ObjectBrowser.h"
#include "workbench/TAMGUI_ObjectClipboard.h"
#include "workbench/TAMGUI_ObjectExport.h"
#include "workbench/TAMGUI_SlotEditor.h"
#include "workbench/TAMGUI_SlotRow.h"
#include "workbench/TAMGUI_SortObjects.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"
#include "workbench/TAMGUI_WorkbenchBitmaps.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_TemporaryValue.h"
#include "language/runtime/TAM_VirtualMachine.h"

#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_MessageDialogBoxes.h"

#include "lib/controls/HVF_ListGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"

#include <algorithm>

namespace {

// The kinds' tags in their key numbers.
constexpr uint32_t ObjectKeyTag = 0xE466E302;
constexpr uint32_t ObjectInSlotKeyTag = 0x9817ECBB;
constexpr uint32_t ObjectInListKeyTag = 0x6929A9FF;
constexpr uint32_t ObjectListKeyTag = 0x32E389AE;

// A slot whose ObjectRef has this value keeps its own copy of an object. Slots with another value
// are drawn with the link symbol or the link list bitmap, and lists among them take in the given
// object itself.
constexpr int ObjectRefCopy = 1;

HVRBitmap ObjectBitmap(TAMGUI_ObjectBrowserViewGlyph* View, const TAMObjectHandle& Object)
{
    return Object.IsUndefined() ? TAMGUI_GetUndefinedBitmap() : View->GetClassBitmap(Object.GetClassInfo());
}

HVString ObjectPaneTitle(const TAMObjectHandle& Object)
{
    return Object.IsUndefined() ? HVString() : "Properties of object " + Object.GetName();
}

// A slot the user has set to undefined counts as holding nothing. Changing it loses no object, so
// no question is asked, and a list in that state cannot be edited.
bool HoldsUserValue(const TAMObjectHandle& Owner, SlotClassMemberInfo* Slot)
{
    return Owner.IsSlotSetToUserValue(Slot) and not Owner.IsSlotSetToUndefined(Slot);
}

// The slots of an object's class in the user's display order.
template <class Visit>
void ForEachSlot(const TAMObjectHandle& Object, Visit&& Visitor)
{
    // An undefined handle has no class to walk, so the visitor is not called at all. Callers rely
    // on this and do not test the object first.
    if (Object.IsUndefined())
        return;
    // GetNext moves the iterator on, which is why the loop has no step of its own. A visitor
    // returns true to go on and false to end the walk.
    for (ClassMemberIterator Members(Object.GetClassInfo(), true, 0); Members.IsValid();)
        if (not Visitor(static_cast<SlotClassMemberInfo*>(Members.GetNext())))
            return;
}

// Has to name the same kinds of slot that Cust_CreateChildren turns into elements, because
// ComputeHasChildren answers with it before any child exists.
bool IsFolderSlot(SlotClassMemberInfo* Slot)
{
    const TAMType Type = Slot->GetTAMType();
    return Type.IsClassType() or IsObjectListType(Type);
}

// A command of class Command whose condition holds is marked handled, and the caller carries it out; any other
// message stays as it is for other receivers.
template <class Command>
bool TakesCommand(HVFCommandMessage& Message, bool Condition)
{
    // Condition is a plain argument, so it has been worked out before the class of the message is
    // tested. The Can... queries therefore run for messages of other classes too and must have no
    // side effects.
    if (not dynamic_cast<Command*>(&Message) or not Condition)
        return false;
    Message.SetHandled();
    return true;
}

// The stack receives a pointer to Backing, not the object. Backing must therefore stay alive until
// the runtime call that takes the value has returned; the callers keep it in the same block as
// that call.
void PushObject(const TAMObjectHandle& Object, TAMObjectBackingTAMObjectClass& Backing)
{
    Backing.Object = Object;
    TAMPush<BackingTAMObjectClass*>(&Backing);
}

} // namespace

// ---- Confirmations ------------------------------------------------------------------------------------------------

bool TAMGUI_AskYesNo(const HVString& Title, const HVString& Message, bool Warning)
{
    // A warning preselects No, a plain question Yes. The choice matters beyond the dialog box, as
    // it is also the answer taken in unattended mode.
    const int Preselected = Warning ? HVFYesOrNoDialogBox::sbNo : HVFYesOrNoDialogBox::sbYes;
    // Unattended, the question goes to the log and takes its preselected answer.
    if (HVFIsUnattendedMode())
        return HVFAskYesOrNo(Message, Title, Preselected, false) == HVFYesOrNoDialogBox::sbYes;
    HVFYesOrNoDialogBox Question(Message, Title, Preselected, false);
    Question.SetIconType(Warning ? HVFSimpleMessageDialogBox::itWarning : HVFSimpleMessageDialogBox::itQuestion);
    try
    {
        Question.Open();
    }
    catch (const HVCancelCurrentOperationException&)
    {
        // Cancelling the box counts as No, so callers have a single refusal to deal with and this
        // exception does not end their command.
        return false;
    }
    return Question.IsYes();
}

// Asked as a plain question, so Yes is preselected and an unattended run goes on with the
// deletion.
bool TAMGUI_ConfirmObjectDelete(const TAMObjectHandle& Object)
{
    return TAMGUI_AskYesNo("Delete?", "Are you sure you want to delete object \"" + Object.GetName() + "\"?", false);
}

// Asks only when a value set by the user would be lost; otherwise the change is approved silently.
// A Precious slot gets the warning, whose preselected answer is No, so an unattended run leaves it
// unchanged. Verb has to fit between "Are you sure you want to" and the word "slot".
bool TAMGUI_ConfirmSlotChange(const TAMObjectHandle& Owner, SlotClassMemberInfo* Slot, const HVString& Verb)
{
    if (not HoldsUserValue(Owner, Slot))
        return true;
    // Ends in a question mark and two spaces because both messages go on with another sentence.
    // "undefine" and the label Cause give: undefine slot "Cause"?
    const HVString Named = Verb + " slot \"" + Slot->GetLabel() + "\"?  ";
    if (Slot->Precious)
        return TAMGUI_AskYesNo("WARNING: Replace current object?",
                               "WARNING: Are you sure you want to " + Named + "This is a " +
                                   "critical slot, and if its value is changed, the " +
                                   "application may no longer work correctly.  It is " +
                                   "recommended that you DO NOT continue with this operation unless " +
                                   "you are sure this is what you want to do.",
                               true);
    return TAMGUI_AskYesNo("Replace current object?",
                           "Are you sure you want to " + Named + "Doing so " +
                               "will replace the object currently in this slot.",
                           false);
}

bool TAMGUI_ConfirmChangeValue(const TAMObjectHandle& Owner, SlotClassMemberInfo* Slot)
{
    return TAMGUI_ConfirmSlotChange(Owner, Slot, "change the value of");
}

bool TAMGUI_ConfirmResetValue(const TAMObjectHandle& Owner, SlotClassMemberInfo* Slot)
{
    return TAMGUI_ConfirmSlotChange(Owner, Slot, "reset the value of");
}

bool TAMGUI_ConfirmUndefine(const TAMObjectHandle& Owner, SlotClassMemberInfo* Slot)
{
    return TAMGUI_ConfirmSlotChange(Owner, Slot, "undefine");
}

bool TAMGUI_IsSlotVisible(SlotClassMemberInfo* Slot)
{
    // A slot at the user's own level is still shown: at user level 1, slots of level 0 and 1 pass
    // and one of level 2 does not. Hidden rules a slot out at every level.
    return not Slot->Hidden and Slot->UserLevel <= TAMUserLevel;
}

// ---- The base ------------------------------------------------------------------------------------------------------

TAMGUIObjectBrowser_ObjectListElement_Abstract::TAMGUIObjectBrowser_ObjectListElement_Abstract(
    TAMGUI_ObjectBrowserViewGlyph* aView, bool aReadOnly)
    : ReadOnly(aReadOnly), View(aView)
{
}

// ChildrenState is 2 while the answer is unknown, 0 when there are children and 1 when there are
// none; mind that 0 means yes. The answer is worked out at the first call and kept, so a later
// change of the slots does not alter it here.
bool TAMGUIObjectBrowser_ObjectListElement_Abstract::HasChildren()
{
    if (ChildrenState == 2)
        ChildrenState = ComputeHasChildren() ? 0 : 1;
    return ChildrenState == 0;
}

void TAMGUIObjectBrowser_ObjectListElement_Abstract::HandleCommandMessage(HVFCommandMessage& Message, ListGlyph& List)
{
    HandleObjectCommand(Message, &List);
}

void TAMGUIObjectBrowser_ObjectListElement_Abstract::HandleUpdateMessage(HVFUpdateMessage& Message, ListGlyph&)
{
    HandleObjectUpdate(Message);
}

// The first branch whose message class and condition both fit carries out the command. A command
// whose condition fails stays unhandled and can go to another receiver; paste is the exception,
// being taken unconditionally and leaving the test to PasteObject. Tree may be null. RemoveObject
// can delete this element, so nothing after it may use a member.
void TAMGUIObjectBrowser_ObjectListElement_Abstract::HandleObjectCommand(HVFCommandMessage& Message, ListGlyph* Tree)
{
    if (TakesCommand<TAMGUI_SortObjectsCommandMessage>(Message, CanSortObjects()))
        SortObjects();
    else if (TakesCommand<TAMGUI_ImportObjectCommandMessage>(Message, CanAddObject()))
        ImportObject();
    else if (TakesCommand<TAMGUI_AddCommandMessage>(Message, CanAddObject()))
        AddObject();
    else if (TakesCommand<HVFDeleteCommandMessage>(Message, CanDeleteObject()))
        RemoveObject(Tree);
    else if (TakesCommand<TAMGUI_ExportObjectCommandMessage>(Message, CanExportObject()))
        TAMGUI_ExportObjectToFile(GetExportText());
    else if (TakesCommand<HVFPasteCommandMessage>(Message, true))
        PasteObject();
    else if (TakesCommand<HVFCopyCommandMessage>(Message, CanExportObject()))
        TAMGUI_CopyObjectToClipboard(GetExportText());
    else if (TakesCommand<HVFCutCommandMessage>(Message, CanExportObject() and CanDeleteObject()))
    {
        // The copy has to come first, since RemoveObject may delete this element and with it the
        // object handle that the export text is made from. If the user then declines the deletion,
        // the clipboard holds the object all the same.
        TAMGUI_CopyObjectToClipboard(GetExportText());
        RemoveObject(Tree);
    }
}

// Each condition has to match the one HandleObjectCommand uses for the same command, or a menu
// item would be enabled that does nothing. For paste the clipboard's type is tested here, as
// PasteObject does. The chain ends at the first call that returns true.
void TAMGUIObjectBrowser_ObjectListElement_Abstract::HandleObjectUpdate(HVFUpdateMessage& Message)
{
    TAMGUI_AnswerUpdate<TAMGUI_SortObjectsCommandUpdateMessage>(Message, [this] { return CanSortObjects(); }) or
        TAMGUI_AnswerUpdate<TAMGUI_ImportObjectCommandUpdateMessage>(Message, [this] { return CanAddObject(); }) or
        TAMGUI_AnswerUpdate<TAMGUI_AddCommandUpdateMessage>(Message, [this] { return CanAddObject(); }) or
        TAMGUI_AnswerUpdate<HVFDeleteCommandUpdateMessage>(Message, [this] { return CanDeleteObject(); }) or
        TAMGUI_AnswerUpdate<TAMGUI_ExportObjectCommandUpdateMessage>(Message, [this] { return CanExportObject(); }) or
        TAMGUI_AnswerUpdate<HVFPasteCommandUpdateMessage>(
            Message, [this] { return CanAcceptType(TAMGUI_GetClipboardObjectType()); }) or
        TAMGUI_AnswerUpdate<HVFCopyCommandUpdateMessage>(Message, [this] { return CanExportObject(); }) or
        TAMGUI_AnswerUpdate<HVFCutCommandUpdateMessage>(
            Message, [this] { return CanExportObject() and CanDeleteObject(); });
}

uint32_t TAMGUIObjectBrowser_ObjectListElement_Abstract::GetElementKey()
{
    if (not KeyComputed)
    {
        // The parent's key goes in before the element's own number, so one object shown at two
        // places in the tree gets two keys. The result is kept, so the element must already hang
        // under its parent when the key is first asked for; a root hashes only its own number.
        HVCRCHasher Hasher;
        if (auto* Parent = dynamic_cast<TAMGUIObjectBrowser_ObjectListElement_Abstract*>(GetParent()))
            Hasher.Add(static_cast<unsigned int>(Parent->GetElementKey()));
        Hasher.Add(static_cast<unsigned int>(GetKeyNumber()));
        Key = Hasher.GetCRC();
        KeyComputed = true;
    }
    return Key;
}

void TAMGUIObjectBrowser_ObjectListElement_Abstract::HandleDragOperationMessage(HVFDragOperationMessage& Message)
{
    // A drag message comes in two roles: before the drop it only asks, and being marked handled
    // means yes; on the drop the object goes straight to AcceptObject, which expects an object of
    // a fitting class.
    const bool Drop = Message.GetOperation() == HVFDragOperationMessage::opDrop;
    if (auto* Dragged = dynamic_cast<TAMGUI_TAMObjectInstanceDragOperationMessage*>(&Message))
    {
        if (Drop)
            AcceptObject(Dragged->GetObject());
        else if (CanAcceptObject(Dragged->GetObject()))
            Message.SetHandled();
    }
    else if (auto* DraggedClass = dynamic_cast<TAMGUI_TAMClassDragOperationMessage*>(&Message))
    {
        // The instance is created only on the drop. While the class is dragged over the tree its
        // type is enough for the answer, so no objects are left behind by the movement.
        if (Drop)
            AcceptObject(TAMObjectHandle(DraggedClass->GetClass()->CreateInstance()));
        else if (CanAcceptType(ClassTAMType(DraggedClass->GetClass())))
            Message.SetHandled();
    }
}

HVRBitmap TAMGUIObjectBrowser_ObjectListElement_Abstract::Cust_GetBitmap(const ElementDrawState*)
{
    return GetBitmap();
}

// The room for the bitmap and the link symbol side by side: the widths add up and the greater
// height counts. A 16 by 16 bitmap with a link symbol of 8 by 10 needs 24 by 16.
HVFPoint TAMGUIObjectBrowser_ObjectListElement_Abstract::GetBitmapSize()
{
    HVFPoint Size = GetBitmap().GetSize();
    if (ShowsLinkSymbol())
    {
        const HVFPoint Link = TAMGUI_GetLinkSymbolBitmap().GetSize();
        Size.X += Link.X;
        Size.Y = std::max(Size.Y, Link.Y);
    }
    return Size;
}

void TAMGUIObjectBrowser_ObjectListElement_Abstract::DrawBitmap(const HVRBitmap& Bitmap, HVFCanvas& Canvas, int X,
                                                                int Y)
{
    if (not ShowsLinkSymbol())
    {
        Canvas.DrawBitmap(Bitmap, X, Y, 0, 0);
        return;
    }
    // The link symbol stands in front, its bottom on the bottom of the element's own bitmap.
    const HVRBitmap Link = TAMGUI_GetLinkSymbolBitmap();
    // Both bitmaps are placed from the common bottom edge, so different heights still line up.
    // With Y at 100, a bitmap 16 high and a link 10 high, the bottom is 116; the bitmap starts at
    // 100 and the link at 106.
    const HVFPoint Area = GetBitmapSize();
    const int Bottom = Y + static_cast<int>(Area.Y);
    Canvas.DrawBitmap(Bitmap, X + Link.GetWidth(), Bottom - static_cast<int>(Bitmap.GetSize().Y), 0, 0);
    Canvas.DrawBitmap(Link, X, Bottom - static_cast<int>(Link.GetSize().Y), 0, 0);
}

HVString TAMGUIObjectBrowser_ObjectListElement_Abstract::GetPaneTitle()
{
    return HVString();
}

// An element without properties gives an empty glyph rather than null, so the caller has a pane to
// show in either case.
Glyph* TAMGUIObjectBrowser_ObjectListElement_Abstract::CreateMemberPane()
{
    return new NullDrawableGlyph;
}

bool TAMGUIObjectBrowser_ObjectListElement_Abstract::CanSortObjects()
{
    return false;
}

void TAMGUIObjectBrowser_ObjectListElement_Abstract::SortObjects()
{
}

void TAMGUIObjectBrowser_ObjectListElement_Abstract::ImportObject()
{
    // The test needs the imported root and so follows the import. When the user cancels the file
    // choice, the cancel exception passes through and no slot is touched.
    const TAMObjectHandle Imported = TAMGUI_ImportObjectFromFile();
    if (CanAcceptObject(Imported))
    {
        AcceptObject(Imported);
        return;
    }
    // The import is already refused at this point, so cancelling the message box means no more
    // than closing it and its exception ends here.
    try
    {
        HVFShowErrorMessageBox("Slot Cannot Accept Object",
                               "The selected slot cannot accept " + Imported.GetClassInfo()->GetLabel() + " objects.",
                               HVReadOnlyIterator<Glyph*>(), HVFSimpleMessageDialogBox::itError,
                               HVFMessageDialogBox::sbOK);
    }
    catch (const HVCancelCurrentOperationException&)
    {
    }
}

// The Can... queries of the base refuse, and the matching actions assert. A subclass that lets a
// query return true must override its action as well: AddObject for this one, RemoveObject for
// CanDeleteObject and AcceptObject for CanAcceptType.
bool TAMGUIObjectBrowser_ObjectListElement_Abstract::CanAddObject()
{
    return false;
}

void TAMGUIObjectBrowser_ObjectListElement_Abstract::AddObject()
{
    HVAssertText(false, "false");
}

bool TAMGUIObjectBrowser_ObjectListElement_Abstract::CanDeleteObject()
{
    return false;
}

void TAMGUIObjectBrowser_ObjectListElement_Abstract::RemoveObject(ListGlyph*)
{
    HVAssertText(false, "false");
}

bool TAMGUIObjectBrowser_ObjectListElement_Abstract::CanExportObject()
{
    return false;
}

HVString TAMGUIObjectBrowser_ObjectListElement_Abstract::GetExportText()
{
    return HVString();
}

bool TAMGUIObjectBrowser_ObjectListElement_Abstract::CanAcceptType(const TAMType&)
{
    return false;
}

bool TAMGUIObjectBrowser_ObjectListElement_Abstract::CanAcceptObject(const TAMObjectHandle& Object)
{
    // The undefined test must stand first, because the type test asks the object for its class.
    return not Object.IsUndefined() and CanAcceptType(ClassTAMType(Object.GetClassInfo()));
}

void TAMGUIObjectBrowser_ObjectListElement_Abstract::AcceptObject(const TAMObjectHandle&)
{
    HVAssertText(false, "false");
}

void TAMGUIObjectBrowser_ObjectListElement_Abstract::PasteObject()
{
    // HandleObjectCommand passes on paste commands untested, so this is where an unsuitable
    // clipboard is turned away; the command then does nothing. The type is enough to decide, and
    // the object is created only once it is known to fit.
    if (CanAcceptType(TAMGUI_GetClipboardObjectType()))
        AcceptObject(TAMGUI_PasteObjectFromClipboard());
}

uint32_t TAMGUIObjectBrowser_ObjectListElement_Abstract::GetKeyNumber()
{
    return 1;
}

bool TAMGUIObjectBrowser_ObjectListElement_Abstract::ShowsLinkSymbol()
{
    return false;
}

bool TAMGUIObjectBrowser_ObjectListElement_Abstract::IsForSlot(SlotClassMemberInfo*)
{
    return false;
}

bool TAMGUIObjectBrowser_ObjectListElement_Abstract::IsForObject(InstanceVMT*)
{
    return false;
}

// Looks at direct children only, and skips elements of other kinds. The result is null when no
// child stands for the slot, so callers have to test it.
TAMGUIObjectBrowser_ObjectListElement_Abstract*
TAMGUIObjectBrowser_ObjectListElement_Abstract::FindChildForSlot(SlotClassMemberInfo* Slot)
{
    for (HVFListGlyphElement* Child = GetFirstChild(); Child; Child = Child->GetNextSibling())
        if (auto* Element = dynamic_cast<TAMGUIObjectBrowser_ObjectListElement_Abstract*>(Child))
            if (Element->IsForSlot(Slot))
                return Element;
    return nullptr;
}

// Compares instances, not names. If a list holds the same instance twice, the first of its
// elements is returned.
TAMGUIObjectBrowser_ObjectListElement_Abstract*
TAMGUIObjectBrowser_ObjectListElement_Abstract::FindChildForObject(InstanceVMT* Instance)
{
    for (HVFListGlyphElement* Child = GetFirstChild(); Child; Child = Child->GetNextSibling())
        if (auto* Element = dynamic_cast<TAMGUIObjectBrowser_ObjectListElement_Abstract*>(Child))
            if (Element->IsForObject(Instance))
                return Element;
    return nullptr;
}

// A child can be edited only if this element can and the user has set the slot's value; an object
// that comes from a default stays read-only. The constructors of the slot and list elements add
// the slot's Disabled flag to this result.
bool TAMGUIObjectBrowser_ObjectListElement_Abstract::ComputeChildReadOnly(const TAMObjectHandle& Owner,
                                                                          SlotClassMemberInfo* Slot)
{
    return ReadOnly or not Owner.IsSlotSetToUserValue(Slot);
}

// Putting another object into a slot changes the owner, so the parent's state decides and not the
// element's own. With an editable owner and a slot still at its default, the element itself is
// read-only, yet the slot must accept its first user value. Without a parent of this kind the
// answer is false.
bool TAMGUIObjectBrowser_ObjectListElement_Abstract::IsParentReadOnly() const
{
    auto* Parent = dynamic_cast<TAMGUIObjectBrowser_ObjectListElement_Abstract*>(GetParent());
    return Parent and Parent->IsReadOnly();
}

// ---- Object ---------------------------------------------------------------------------------------------------------

TAMGUIObjectBrowser_ObjectListElement_Object::TAMGUIObjectBrowser_ObjectListElement_Object(
    TAMGUI_ObjectBrowserViewGlyph* aView, const TAMObjectHandle& anObject, bool aReadOnly)
    : TAMGUIObjectBrowser_ObjectListElement_Abstract(aView, aReadOnly), Object(anObject)
{
}

void TAMGUIObjectBrowser_ObjectListElement_Object::Cust_CreateChildren()
{
    ForEachSlot(Object, [this](SlotClassMemberInfo* Slot) {
        // True goes on with the next slot; false here would drop the remaining slots from the
        // tree.
        if (not TAMGUI_IsSlotVisible(Slot))
            return true;
        const TAMType Type = Slot->GetTAMType();
        if (Type.IsClassType())
            AddChild(new TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot(GetView(), Object, Slot,
                                                                          ComputeChildReadOnly(Object, Slot)));
        else if (IsObjectListType(Type))
            AddChild(new TAMGUIObjectBrowser_ObjectListElement_ObjectList(GetView(), Object, Slot,
                                                                        ComputeChildReadOnly(Object, Slot)));
        return true;
    });
}

void TAMGUIObjectBrowser_ObjectListElement_Object::Cust_BeginDrag()
{
    // The object goes into what the pane shows: the press that starts the drag chooses nothing.
    GetView()->GetObjectTree()->TakeBackPress();
    TAMGUI_BeginObjectDrag(Object);
}

HVString TAMGUIObjectBrowser_ObjectListElement_Object::GetText()
{
    return GetView()->GetObjectName(Object);
}

HVString TAMGUIObjectBrowser_ObjectListElement_Object::GetSecondText()
{
    return HVString();
}

HVRBitmap TAMGUIObjectBrowser_ObjectListElement_Object::GetBitmap()
{
    return ObjectBitmap(GetView(), Object);
}

HVString TAMGUIObjectBrowser_ObjectListElement_Object::GetPaneTitle()
{
    return ObjectPaneTitle(Object);
}

// Makes a row for each slot the user may see, in the order of ForEachSlot. Hidden slots get no row
// but are still evaluated, so opening the pane can run the model's code.
Glyph* TAMGUIObjectBrowser_ObjectListElement_Object::CreateMemberPane()
{
    if (Object.IsUndefined())
        return new NullDrawableGlyph;
    auto* Pane = new TAMGUIObjectBrowser_ObjectMemberListManagerGlyph(GetView());
    ForEachSlot(Object, [&](SlotClassMemberInfo* Slot) {
        if (Slot->Hidden)
        {
            // Showing an object computes its hidden slots too, as the model may expect; their errors are nobody's.
            try
            {
                TAMTemporaryValue Value(Slot->GetTAMType());
                Object.GetSlotValue(Slot, Value.Get());
            }
            catch (const HVException&)
            {
            }
            return true;
        }
        // This and the Hidden test above amount to TAMGUI_IsSlotVisible. They are kept apart
        // because a hidden slot is evaluated first, while one above the user's level is passed
        // over without reading its value.
        if (Slot->UserLevel > TAMUserLevel)
            return true;
        Pane->AddGroupHeading(Slot);
        // Rows take this object's own read-only state, not ComputeChildReadOnly: a row edits the
        // slot itself, and a slot that still has its default must stay open to change.
        if (IsFolderSlot(Slot))
            Pane->AppendRow(new TAMGUIObjectBrowser_FolderSlotListElementManagerGlyph(GetView(), Object, Slot,
                                                                                     IsReadOnly()));
        else
            Pane->AppendRow(
                new TAMGUIObjectBrowser_SlotListElementManagerGlyph(GetView(), Object, Slot, IsReadOnly()));
        return true;
    });
    return Pane;
}

// Answers without creating child elements. The walk ends at the first slot that would give a
// child, and an undefined object, which has no slots to visit, leaves Found false.
bool TAMGUIObjectBrowser_ObjectListElement_Object::ComputeHasChildren()
{
    bool Found = false;
    ForEachSlot(Object, [&Found](SlotClassMemberInfo* Slot) {
        Found = TAMGUI_IsSlotVisible(Slot) and IsFolderSlot(Slot);
        return not Found;
    });
    return Found;
}

// Mixes the tag of the element kind, the object's identifier and, where given, the owner and the
// slot's name. The slot name keeps two slots of one owner apart when they refer to the same
// object, and the tag keeps a slot apart from a list entry. Changing the order or the parts
// changes the keys.
uint32_t TAMGUIObjectBrowser_ObjectListElement_Object::ComputeKeyNumber(uint32_t Tag, const TAMObjectHandle* Owner,
                                                                        SlotClassMemberInfo* Slot)
{
    HVCRCHasher Hasher;
    Hasher.Add(static_cast<unsigned int>(Tag));
    Object.GetObjectID().AddToCRC(Hasher);
    if (Owner)
        Owner->GetObjectID().AddToCRC(Hasher);
    if (Slot)
        Hasher.Add(Slot->GetName());
    return Hasher.GetCRC();
}

uint32_t TAMGUIObjectBrowser_ObjectListElement_Object::GetKeyNumber()
{
    return ComputeKeyNumber(ObjectKeyTag, nullptr, nullptr);
}

HVString TAMGUIObjectBrowser_ObjectListElement_Object::GetExportText()
{
    return TAMGUI_WriteObjectExportData(Object);
}

// ---- ObjectInSlot ---------------------------------------------------------------------------------------------------

TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot(
    TAMGUI_ObjectBrowserViewGlyph* aView, const TAMObjectHandle& anOwner, SlotClassMemberInfo* aSlot, bool aReadOnly)
    : TAMGUIObjectBrowser_ObjectListElement_Object(aView, anOwner.GetObjectSlotValue(aSlot),
                                                   aReadOnly or aSlot->Disabled),
      Owner(anOwner), Slot(aSlot)
{
}

void TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::HandleCommandMessage(HVFCommandMessage& Message,
                                                                             ListGlyph& List)
{
    // The general commands go first; only what they leave unhandled is compared with the two
    // commands that belong to a slot.
    TAMGUIObjectBrowser_ObjectListElement_Object::HandleCommandMessage(Message, List);
    if (Message.IsHandled())
        return;
    if (dynamic_cast<TAMGUI_ResetSlotToDefaultValueCommandMessage*>(&Message))
    {
        // Marked handled before the question, so that a No ends the command instead of sending it
        // on to another receiver.
        Message.SetHandled();
        if (not TAMGUI_ConfirmResetValue(Owner, Slot))
            return;
        Owner.ResetSlot(Slot);
        TAMGUI_ViewManagerGlyph::GetInstance()->NotifyCaseChanged();
    }
    else if (dynamic_cast<TAMGUI_SetSlotToUndefinedCommandMessage*>(&Message))
    {
        Message.SetHandled();
        if (not TAMGUI_ConfirmUndefine(Owner, Slot))
            return;
        Owner.SetSlotToUndefined(Slot);
        TAMGUI_ViewManagerGlyph::GetInstance()->NotifyCaseChanged();
    }
}

void TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::HandleUpdateMessage(HVFUpdateMessage& Message,
                                                                            ListGlyph& List)
{
    TAMGUIObjectBrowser_ObjectListElement_Object::HandleUpdateMessage(Message, List);
    if (Message.IsHandled())
        return;
    // The slot belongs to the parent, so the parent's state is asked. Reset is offered only where
    // there is something to reset, and undefine only where the slot is not already set to
    // undefined.
    const bool Changeable = not Slot->Disabled and not IsParentReadOnly();
    TAMGUI_AnswerUpdate<TAMGUI_ResetSlotToDefaultValueCommandUpdateMessage>(
        Message, [&] { return Changeable and Owner.IsSlotOverridden(Slot); }) or
        TAMGUI_AnswerUpdate<TAMGUI_SetSlotToUndefinedCommandUpdateMessage>(
            Message, [&] { return Changeable and not Owner.IsSlotSetToUndefined(Slot); });
}

HVString TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::GetText()
{
    return Slot->GetLabel();
}

HVString TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::GetSecondText()
{
    return GetView()->GetObjectName(GetObject());
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::CanAddObject()
{
    return not Slot->Disabled and not IsParentReadOnly();
}

void TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::AddObject()
{
    // The question comes before the choice, so a user who wants to keep the present object is not
    // made to pick a new one first.
    if (not TAMGUI_ConfirmChangeValue(Owner, Slot))
        return;
    const TAMType SlotType = Slot->GetTAMType();
    AcceptObject(TAMGUI_ChooseObjectToAdd(SlotType.GetClassInfo(), Owner, Slot->GetAddFromMemberName(),
                                          Slot->GetAddFromAllowNew()));
}

void TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::ImportObject()
{
    // Confirmed before the file dialog opens. The base method then reads the file, tests the class
    // and calls this element's AcceptObject.
    if (TAMGUI_ConfirmChangeValue(Owner, Slot))
        TAMGUIObjectBrowser_ObjectListElement_Object::ImportObject();
}

void TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::PasteObject()
{
    // Only a paste that would replace the object asks first.
    if (CanAcceptType(TAMGUI_GetClipboardObjectType()) and TAMGUI_ConfirmChangeValue(Owner, Slot))
        TAMGUIObjectBrowser_ObjectListElement_Object::PasteObject();
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::CanExportObject()
{
    return not GetObject().IsUndefined();
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::CanAcceptType(const TAMType& Type)
{
    // The class test has to precede the comparison with the slot's type. Going through
    // CanAddObject applies the rules for disabled slots and read-only owners to drops, pastes and
    // imports as well.
    return Type.IsClassType() and CanAddObject() and Type.IsTypeOf(Slot->GetTAMType());
}

// Expects a defined object whose class fits the slot, and asks the user nothing; AddObject,
// ImportObject and PasteObject have confirmed the change before they get here.
void TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::AcceptObject(const TAMObjectHandle& NewObject)
{
    HVAssertText(not NewObject.IsUndefined() and
                     ClassTAMType(NewObject.GetClassInfo()).IsTypeOf(Slot->GetTAMType()),
                 "DroppedType.IsTypeOf (SlotType)");
    TAMGUI_ViewManagerGlyph* Manager = TAMGUI_ViewManagerGlyph::GetInstance();
    TAMObjectBackingTAMObjectClass Value;
    // SetSlot takes the new value from the stack, so the push must come directly before it. The
    // object is passed on as it is, whatever the slot's ObjectRef, unlike in a list, where
    // AcceptObject makes the copy itself.
    PushObject(NewObject, Value);
    Owner.SetSlot(Slot);
    Manager->NotifyCaseChanged();
}

uint32_t TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::GetKeyNumber()
{
    return ComputeKeyNumber(ObjectInSlotKeyTag, &Owner, Slot);
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::ShowsLinkSymbol()
{
    return Slot->ObjectRef != ObjectRefCopy;
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot::IsForSlot(SlotClassMemberInfo* aSlot)
{
    return aSlot == Slot;
}

// ---- ObjectInList ---------------------------------------------------------------------------------------------------

TAMGUIObjectBrowser_ObjectListElement_ObjectInList::TAMGUIObjectBrowser_ObjectListElement_ObjectInList(
    TAMGUI_ObjectBrowserViewGlyph* aView, const TAMObjectHandle& anObject, const TAMObjectHandle& anOwner,
    SlotClassMemberInfo* aSlot, bool aReadOnly)
    : TAMGUIObjectBrowser_ObjectListElement_Object(aView, anObject, aReadOnly or aSlot->Disabled), Owner(anOwner),
      Slot(aSlot)
{
}

// The parent here is the list element, which is itself read-only when the list was not set by the
// user. Entries of a default list can therefore not be deleted, even if the list's owner is
// editable.
bool TAMGUIObjectBrowser_ObjectListElement_ObjectInList::CanDeleteObject()
{
    return not Slot->Disabled and not IsParentReadOnly();
}

void TAMGUIObjectBrowser_ObjectListElement_ObjectInList::RemoveObject(ListGlyph* Tree)
{
    if (not TAMGUI_ConfirmObjectDelete(GetObject()))
        return;
    // Removing the element deletes this: what the rest needs is kept first.
    TAMObjectHandle ListOwner = Owner;
    SlotClassMemberInfo* ListSlot = Slot;
    {
        // A separate iterator, released at the end of the block, before dependants are invalidated
        // and the tree changes. Delete takes the object to remove from the stack, which is why it
        // is pushed first.
        std::unique_ptr<TAMClassListIterator> List(ListOwner.GetObjectListSlotValue(ListSlot));
        if (List)
        {
            TAMObjectBackingTAMObjectClass Value;
            PushObject(GetObject(), Value);
            List->Delete();
        }
    }
    // The list was changed in place and the slot was not set, so values computed from it have to
    // be invalidated explicitly.
    ListOwner.InvalidateSlotDependants(ListSlot);
    if (Tree)
    {
        // From here on this element is gone and only Tree and local variables may be used. The
        // selection moves to the focus element, and the notification is sent so that the views
        // follow it. Without a tree the element itself is left alone.
        Tree->DeleteElement(this);
        Tree->SelectFocusElement(true);
        Tree->SendSelectionChangeNotification();
    }
    TAMGUI_ViewManagerGlyph::GetInstance()->NotifyCaseChanged();
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectInList::CanExportObject()
{
    return true;
}

uint32_t TAMGUIObjectBrowser_ObjectListElement_ObjectInList::GetKeyNumber()
{
    return ComputeKeyNumber(ObjectInListKeyTag, &Owner, Slot);
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectInList::ShowsLinkSymbol()
{
    return Slot->ObjectRef != ObjectRefCopy;
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectInList::IsForObject(InstanceVMT* Instance)
{
    // The same instance is meant, not one with equal contents: a copy of the object does not
    // match.
    return GetObject().GetInstanceVMT() == Instance;
}

// ---- ObjectList -----------------------------------------------------------------------------------------------------

TAMGUIObjectBrowser_ObjectListElement_ObjectList::TAMGUIObjectBrowser_ObjectListElement_ObjectList(
    TAMGUI_ObjectBrowserViewGlyph* aView, const TAMObjectHandle& anOwner, SlotClassMemberInfo* aSlot, bool aReadOnly)
    : TAMGUIObjectBrowser_ObjectListElement_Abstract(aView, aReadOnly or aSlot->Disabled), Owner(anOwner),
      Slot(aSlot), List(anOwner.GetObjectListSlotValue(aSlot))
{
}

TAMGUIObjectBrowser_ObjectListElement_ObjectList::~TAMGUIObjectBrowser_ObjectListElement_ObjectList() = default;

void TAMGUIObjectBrowser_ObjectListElement_ObjectList::Cust_CreateChildren()
{
    if (not List)
        return;
    // List is shared by the methods of this element, and each walk leaves it at another position.
    // Restart is needed before reading; without it a walk after CreateMemberPane would find the
    // list at its end and add no children.
    for (List->Restart(); List->IsValid();)
        AddChild(new TAMGUIObjectBrowser_ObjectListElement_ObjectInList(
            GetView(), TAMObjectHandle(List->GetNext()), Owner, Slot, IsReadOnly()));
}

HVString TAMGUIObjectBrowser_ObjectListElement_ObjectList::GetText()
{
    return Slot->GetLabel();
}

HVString TAMGUIObjectBrowser_ObjectListElement_ObjectList::GetSecondText()
{
    return HVString();
}

HVRBitmap TAMGUIObjectBrowser_ObjectListElement_ObjectList::GetBitmap()
{
    if (not List)
        return TAMGUI_GetUndefinedBitmap();
    return Slot->ObjectRef == ObjectRefCopy ? TAMGUI_GetCopyListBitmap() : TAMGUI_GetLinkListBitmap();
}

HVString TAMGUIObjectBrowser_ObjectListElement_ObjectList::GetPaneTitle()
{
    return "Objects in list " + Slot->GetLabel();
}

Glyph* TAMGUIObjectBrowser_ObjectListElement_ObjectList::CreateMemberPane()
{
    if (Owner.IsUndefined() or not List)
        return new NullDrawableGlyph;
    auto* Pane = new TAMGUIObjectBrowser_ObjectMemberListManagerGlyph(GetView());
    // Looks at the slot again instead of using only the state from construction, so rows are
    // read-only as soon as the slot no longer has a user value.
    const bool RowsReadOnly = ComputeChildReadOnly(Owner, Slot);
    for (List->Restart(); List->IsValid();)
        Pane->AppendRow(new TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph(
            GetView(), Owner, Slot, TAMObjectHandle(List->GetNext()), RowsReadOnly));
    return Pane;
}

// Stricter than the rule for a slot with a single object: the list must already have been set by
// the user. A default or undefined list takes no entries and cannot be sorted, as there is no list
// of the user's own to change.
bool TAMGUIObjectBrowser_ObjectListElement_ObjectList::IsListEditable()
{
    return not Slot->Disabled and not IsParentReadOnly() and HoldsUserValue(Owner, Slot);
}

// The class a list may hold is the first template parameter of the slot's type: for a list of
// class C, the result is C. It serves both as the choice offered by AddObject and as the test for
// dropped objects.
TAMClassInfo* TAMGUIObjectBrowser_ObjectListElement_ObjectList::GetElementClass() const
{
    const TAMType CollectedType = Slot->GetTAMType().GetFirstTemplateParameter();
    HVAssertText(CollectedType.IsClassType(), "CollectedType.IsClassType()");
    return CollectedType.GetClassInfo();
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectList::CanSortObjects()
{
    return List and IsListEditable();
}

void TAMGUIObjectBrowser_ObjectListElement_ObjectList::SortObjects()
{
    TAMGUI_SortObjectsOfListSlot(Owner, Slot);
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectList::CanAddObject()
{
    return IsListEditable();
}

void TAMGUIObjectBrowser_ObjectListElement_ObjectList::AddObject()
{
    AcceptObject(TAMGUI_ChooseObjectToAdd(GetElementClass(), Owner, Slot->GetAddFromMemberName(),
                                          Slot->GetAddFromAllowNew()));
    // The list took the object, or its copy, in last: that is the one the user sees selected next.
    TAMObjectHandle Added;
    // A fresh iterator runs to the end, and the last object read is the new one. The chosen object
    // would not do, since a copy list holds a copy of it. Added stays undefined if there is no
    // list or it is empty.
    if (std::unique_ptr<TAMClassListIterator> Objects{Owner.GetObjectListSlotValue(Slot)})
        while (Objects->IsValid())
            Added = TAMObjectHandle(Objects->GetNext());
    // AcceptObject has already announced the change, and this element is still in use. The view is
    // therefore given the list's key and the object, by which the new entry can be found once the
    // tree has been rebuilt.
    if (not Added.IsUndefined())
        GetView()->RevealAfterRebuild(GetElementKey(), Added);
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectList::CanAcceptType(const TAMType& Type)
{
    // Beyond being editable, the list must exist, since an object is added through it. A class
    // fits if it is a type of the collected class.
    return Type.IsClassType() and CanAddObject() and List and Type.IsTypeOf(ClassTAMType(GetElementClass()));
}

void TAMGUIObjectBrowser_ObjectListElement_ObjectList::AcceptObject(const TAMObjectHandle& NewObject)
{
    HVAssertText(not NewObject.IsUndefined() and
                     ClassTAMType(NewObject.GetClassInfo()).IsTypeOf(ClassTAMType(GetElementClass())),
                 "DroppedType.IsTypeOf (CollectionType)");
    // A copy list holds its own copy; the object stays where it came from.
    const TAMObjectHandle Added = Slot->ObjectRef == ObjectRefCopy ? NewObject.CopyInstance() : NewObject;
    if (List)
    {
        // Add takes the object from the stack. Value is declared in this block so that it outlives
        // the call.
        TAMObjectBackingTAMObjectClass Value;
        PushObject(Added, Value);
        List->Add();
    }
    // Adding through the iterator does not set the slot, so dependants are invalidated by hand,
    // and before the notification, so that the views do not read old results.
    Owner.InvalidateSlotDependants(Slot);
    TAMGUI_ViewManagerGlyph::GetInstance()->NotifyCaseChanged();
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectList::ComputeHasChildren()
{
    if (not List)
        return false;
    // One look at the start is enough, without counting. This moves the shared iterator, which is
    // harmless because the other walks restart it.
    List->Restart();
    return List->IsValid();
}

// Only the owner and the slot go in, not the entries, so the key stays the same when objects are
// added, removed or sorted. AddObject depends on that, and so do the entries' keys, which include
// this one.
uint32_t TAMGUIObjectBrowser_ObjectListElement_ObjectList::GetKeyNumber()
{
    HVCRCHasher Hasher;
    Hasher.Add(static_cast<unsigned int>(ObjectListKeyTag));
    Owner.GetObjectID().AddToCRC(Hasher);
    Hasher.Add(Slot->GetName());
    return Hasher.GetCRC();
}

bool TAMGUIObjectBrowser_ObjectListElement_ObjectList::IsForSlot(SlotClassMemberInfo* aSlot)
{
    return aSlot == Slot;
}
