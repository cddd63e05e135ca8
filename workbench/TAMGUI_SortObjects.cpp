/*
 * Sorts an object list by emptying it and filling it again in order. The command checks that the
 * slot holds an object list, lets the user choose a sort slot by its label, and hands both to the
 * sort. Each comparison evaluates the sort slot of two objects into a pair of buffers shared by
 * the whole sort and lets the slot's type compare them. Afterwards the slot's dependants are
 * invalidated and the views are told.
 */
#include "workbench/TAMGUI_SortObjects.h"

#include "workbench/TAMGUI_SlotEditor.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_TemporaryValue.h"
#include "language/runtime/TAM_VirtualMachine.h"

#include "lib/framework/HVF_SimpleDialogBoxes.h"

#include "lib/core/HV_Exception.h"

#include <memory>

namespace {

// One object being sorted, with what every comparison shares: the slot, its type and two values to evaluate into.
struct ObjectAdaptorType
{
    TAMObjectHandle Object;
    // Every adaptor of one sort points to the same two buffers, which the sorting function owns.
    // Each comparison overwrites them, so nothing may rely on their content afterwards.
    void* ValueA;
    void* ValueB;
    SlotClassMemberInfo* SortSlot;
    TAMType SortType;
};

// Evaluates the sort slot of the object into Value; false when that raised, which is how an undefined value shows.
bool EvaluateSortSlot(const ObjectAdaptorType& Adaptor, void* Value)
{
    try
    {
        Adaptor.Object.GetSlotValue(Adaptor.SortSlot, Value);
        return true;
    }
    catch (const HVException&)
    {
        return false;
    }
}

// Undefined values are greater than every value, and than each other.
bool ObjectAdaptorLess(const ObjectAdaptorType& A, const ObjectAdaptorType& B)
{
    // The left object goes into ValueA and the right one into ValueB. With one buffer for both,
    // the second evaluation would overwrite the first.
    const bool ADefined = EvaluateSortSlot(A, A.ValueA);
    const bool BDefined = EvaluateSortSlot(B, B.ValueB);
    // This also answers for two undefined objects: neither is less than the other, whichever way
    // round they are compared.
    if (not ADefined)
        return false;
    if (not BDefined)
        return true;
    A.SortType.PushValue(A.ValueA);
    A.SortType.PushValue(B.ValueB);
    return A.SortType.EvaluateLT();
}

// The list operations take their object from the value stack.
void PushObject(const TAMObjectBackingTAMObjectClass& Backing)
{
    // What is pushed is the address of the caller's object, so that object must stay alive until
    // the list operation has run.
    TAMPush<BackingTAMObjectClass*>(const_cast<TAMObjectBackingTAMObjectClass*>(&Backing));
}

} // namespace

HVList<SlotClassMemberInfo*> GetSortableSlots(TAMClassInfo* ElementClass)
{
    HVList<SlotClassMemberInfo*> Slots;
    SlotClassMemberIterator Members(ElementClass, 0);
    while (Members.IsValid())
    {
        SlotClassMemberInfo* Slot = Members.GetNext();
        if (Slot->GetTAMType().CanBeOrdered())
            Slots.Append(Slot);
    }
    return Slots;
}

SlotClassMemberInfo* FindSortSlotByLabel(TAMClassInfo* ElementClass, const HVString& Label)
{
    const HVList<SlotClassMemberInfo*> Slots = GetSortableSlots(ElementClass);
    for (auto Slot = Slots.GetReadOnlyIterator(); Slot.IsValid(); Slot.Advance())
        if ((*Slot)->GetLabel() == Label)
            return *Slot;
    return nullptr;
}

SlotClassMemberInfo* ChooseSortSlot(TAMClassInfo* ElementClass)
{
    const HVList<SlotClassMemberInfo*> Slots = GetSortableSlots(ElementClass);
    if (Slots.IsEmpty())
        return nullptr;
    // Declared outside the try block so that the label outlives the dialog, which is gone by the
    // time the slot is looked up.
    HVString Chosen;
    try
    {
        HVFSimpleStringSelectionDialogBox Dialog("Select the slot to sort objects by", HVString());
        for (auto Slot = Slots.GetReadOnlyIterator(); Slot.IsValid(); Slot.Advance())
            Dialog.AddString((*Slot)->GetLabel());
        Dialog.Open();
        Chosen = Dialog.GetSelectedString();
    }
    catch (...)
    {
        // Cancel, or the dialog failing: nothing is sorted.
        return nullptr;
    }
    return FindSortSlotByLabel(ElementClass, Chosen);
}

void SortObjectListBySlotValue(SlotClassMemberInfo* SortSlot, TAMClassContainerIterator* List)
{
    const TAMType SortType = SortSlot->GetTAMType();
    // These must outlive the sort, because the adaptors keep only the raw pointers.
    const TAMTemporaryValue ValueA(SortType);
    const TAMTemporaryValue ValueB(SortType);

    HVList<ObjectAdaptorType> Adaptors;
    List->Restart();
    while (List->IsValid())
    {
        const TAMObjectBackingTAMObjectClass Element{TAMObjectHandle(List->GetNext())};
        // The adaptor keeps its own handle, through which the object is put back once it has been
        // deleted from the list.
        Adaptors.Append(ObjectAdaptorType{Element.Object, ValueA.Get(), ValueB.Get(), SortSlot, SortType});
        PushObject(Element);
        List->Delete();
    }
    if (Adaptors.IsEmpty())
        return;
    Adaptors.Sort(&ObjectAdaptorLess);
    for (auto Adaptor = Adaptors.GetReadOnlyIterator(); Adaptor.IsValid(); Adaptor.Advance())
    {
        const TAMObjectBackingTAMObjectClass Element((*Adaptor).Object);
        PushObject(Element);
        List->Add();
    }
}

void SortObjectListBySlot(TAMClassInfo* ElementClass, const TAMObjectHandle& /*Owner*/, SlotClassMemberInfo* /*Slot*/,
                          TAMClassContainerIterator* List)
{
    // Without a chosen slot the list is not touched at all.
    if (SlotClassMemberInfo* SortSlot = ChooseSortSlot(ElementClass))
        SortObjectListBySlotValue(SortSlot, List);
}

void TAMGUI_SortObjectsOfListSlot(TAMObjectHandle Owner, SlotClassMemberInfo* Slot)
{
    const TAMType ListType = Slot->GetTAMType();
    if (not IsObjectListType(ListType))
        return;
    // The iterator belongs to this function and is freed on every way out.
    std::unique_ptr<TAMClassContainerIterator> List(Owner.GetObjectListSlotValue(Slot));
    if (not List)
        return;
    SortObjectListBySlot(ListType.GetFirstTemplateParameter().GetClassInfo(), Owner, Slot, List.get());
    // Dependants are invalidated before the views are told, since these rebuild from the model and
    // could otherwise show values from the old order. Both steps also run after a cancelled
    // choice, because the sort reports nothing back.
    Owner.InvalidateSlotDependants(Slot);
    TAMGUI_ViewManagerGlyph::GetInstance()->NotifyCaseChanged();
}
