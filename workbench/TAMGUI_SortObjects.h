// Sorting the objects of an object-list slot by the value of one of their slots: the user picks the slot from
// the orderable slots of the elements' class, and the objects are taken out of the list, sorted ascending by
// that slot's value and put back. Objects whose value is undefined come last; objects of equal value come out
// in the reverse of their order before.
#pragma once

#include "language/runtime/TAM_ObjectHandle.h"

#include "lib/core/HV_List.h"

class SlotClassMemberInfo;
class TAMClassContainerIterator;
class TAMClassInfo;

// The slots of the class whose type can be ordered, in the user's slot display order; hidden slots and slots
// above the user level included.
HVList<SlotClassMemberInfo*> GetSortableSlots(TAMClassInfo* ElementClass);
// Of those, the first whose label is Label; null when none is.
SlotClassMemberInfo* FindSortSlotByLabel(TAMClassInfo* ElementClass, const HVString& Label);
// Asks the user for the slot to sort by; null when the class has no orderable slot (no dialog then) or the dialog
// ends in any other way than a choice.
SlotClassMemberInfo* ChooseSortSlot(TAMClassInfo* ElementClass);

// Sorts List, the value of the list slot Slot of Owner, by a slot the user chooses; nothing when none is chosen.
void SortObjectListBySlot(TAMClassInfo* ElementClass, const TAMObjectHandle& Owner, SlotClassMemberInfo* Slot,
                          TAMClassContainerIterator* List);
// Sorts List in place by the value of SortSlot of its objects.
void SortObjectListBySlotValue(SlotClassMemberInfo* SortSlot, TAMClassContainerIterator* List);

// The Sort Objects command on an object-list slot: sorts its value by a slot the user chooses, then invalidates
// the slot's dependants and tells the view manager that the case changed. Nothing for a slot whose value is no
// list of its own.
void TAMGUI_SortObjectsOfListSlot(TAMObjectHandle Owner, SlotClassMemberInfo* Slot);
