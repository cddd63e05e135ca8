/*
 * Lets the user pick an object from a list that a slot of the owner holds, or go on to create a
 * new one. The list elements and the Create New button both close the dialog through PerformOK,
 * and the chooser then tells the outcomes apart by the new-request flag and the focused element.
 * Giving up is signalled by HVCancelCurrentOperationException, not by an undefined handle.
 */
#include "workbench/TAMGUI_AddInstanceDialogBox.h"

#include "workbench/TAMGUI_ClassSelectionDialogBox.h"
#include "workbench/TAMGUI_WorkbenchBitmaps.h"

#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_SlotMember.h"

#include "lib/controls/HVF_ListGlyph.h"

#include "lib/gui/HVF_Message.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_DebugLog.h"

#include <memory>

HVString ObjectListElement::GetText()
{
    return Object.IsUndefined() ? HVString("Undefined") : Object.GetName();
}

HVRBitmap ObjectListElement::Cust_GetBitmap(const ElementDrawState* /*State*/)
{
    return Object.IsUndefined() ? TAMGUI_GetUndefinedBitmap() : TAMGUI_GetClassBitmap(Object.GetClassInfo());
}

void ObjectListElement::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, int /*X*/,
                                                          int /*Y*/, ListGlyph& /*List*/)
{
    Message.SetHandled();
    Dialog->PerformOK();
}

AddInstanceDialogBox::AddInstanceDialogBox(bool anAllowNew)
    : HVFSimpleDialogBox("Select object to add", bpRightTop, false), AllowNew(anAllowNew)
{
}

// The flag is set before the dialog closes, since it is all that distinguishes this button from OK
// afterwards.
void AddInstanceDialogBox::RequestNew()
{
    NewRequested = true;
    PerformOK();
}

void AddInstanceDialogBox::Cust_CreateButtons()
{
    AddOKButton(nullptr, true);
    if (AllowNew)
        AddTextButton("Create &New", false, Functor0(this, &AddInstanceDialogBox::RequestNew));
    AddCancelButton();
}

namespace {

// The objects Owner's object-list slot of that name holds now; null when there is no such slot, its evaluation
// fails or it gives the shared default list. The model names the slot, so a wrong name is no assertion.
std::unique_ptr<TAMClassListIterator> GetObjectList(const TAMObjectHandle& Owner, const HVString& MemberName)
{
    TAMClassInfo* OwnerClass = Owner.GetClassInfo();
    ClassMemberInfo* Member = OwnerClass ? OwnerClass->FindMember(MemberName) : nullptr;
    // This test also makes the static_cast below valid: only a slot member may be treated as
    // SlotClassMemberInfo.
    if (Member == nullptr or not Member->IsSlotMember())
        return nullptr;
    return std::unique_ptr<TAMClassListIterator>(
        Owner.GetObjectListSlotValue(static_cast<SlotClassMemberInfo*>(Member)));
}

} // namespace

TAMObjectHandle TAMGUI_ChooseObjectToAdd(TAMClassInfo* Class, const TAMObjectHandle& Owner,
                                         const HVString& AddFromMemberName, bool AllowNew)
{
    if (AddFromMemberName.IsNull())
        return TAMGUI_CreateObjectOfChosenClass(Class);

    AddInstanceDialogBox Dialog(AllowNew);
    // The objects the list holds now: the chooser does not follow later changes.
    const std::unique_ptr<TAMClassListIterator> Objects = GetObjectList(Owner, AddFromMemberName);
    // An empty list ends in a beep and a cancellation even when AllowNew is set, so Create New is
    // offered only beside at least one object.
    if (Objects == nullptr or not Objects->IsValid())
    {
        HVBeep();
        throw HVCancelCurrentOperationException();
    }
    auto* List = new ListGlyph(0);
    while (Objects->IsValid())
        List->AddElement(new ObjectListElement(TAMObjectHandle(Objects->GetNext()), &Dialog));
    Dialog.AddClientGlyph(List, "");
    Dialog.Open();

    // Asked before the focus element, because an object may still have the focus when Create New
    // was pressed.
    if (Dialog.IsNewRequested())
        return TAMGUI_CreateObjectOfChosenClass(Class);
    // With no element in focus the cast yields null, and OK without a choice counts as cancelling.
    auto* Chosen = dynamic_cast<ObjectListElement*>(List->GetFocusElement());
    if (Chosen == nullptr)
        throw HVCancelCurrentOperationException();
    return Chosen->GetObject();
}
