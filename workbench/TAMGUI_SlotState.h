// Where a slot's value comes from, as the slot rows show it: the slot's source option (a user's slot, a calculation
// or an external program) and what the slot holds in one object (a value the user typed, a function the user wrote,
// or its class default) pick one of nine bitmaps and texts.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"

#include "lib/core/HV_String.h"

class SlotClassMemberInfo;
class TAMObjectHandle;

// Each bitmap is loaded on first use and kept until the program ends.
HVRBitmap TAMGUI_GetSlotStateBitmap(const TAMObjectHandle& Object, SlotClassMemberInfo* Slot);
HVString TAMGUI_GetSlotStateText(const TAMObjectHandle& Object, SlotClassMemberInfo* Slot);
