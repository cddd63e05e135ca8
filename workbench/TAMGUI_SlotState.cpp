/*
 * Both public functions reduce a slot and an object to one index into a fixed table and return
 * that row's bitmap or text. The index is worked out afresh at every call, so there is no stored
 * state to refresh when a slot is set or reset.
 */
#include "workbench/TAMGUI_SlotState.h"

#include "workbench/TAMGUI_WorkbenchBitmaps.h"

#include "language/runtime/TAM_ObjectHandle.h"
#include "language/runtime/TAM_SlotMember.h"

namespace {

struct SlotState
{
    const char* BitmapName;
    const char* Text;
};

// Rows by source (user, calculation, external), columns by what the slot holds.
enum
{
    // The order of these names is the column order of SlotStates, starting at 0; change one and
    // the other must follow.
    HoldsUserValue,
    HoldsUserFunction,
    HoldsClassDefault,
    NumHoldings
};

constexpr int NumStates = 3 * NumHoldings;

constexpr SlotState SlotStates[NumStates] = {
    {"TAMGUI_UserValueBitmap", "User-defined slot, set to a user-supplied value"},
    {"TAMGUI_UserFunctionBitmap", "User-defined slot, overridden with a user-supplied function"},
    {"TAMGUI_UserBitmap", "User-defined slot, set to default value"},
    {"TAMGUI_FunctionOverriddenByValueBitmap", "Calculation slot, overridden with a user-supplied value"},
    {"TAMGUI_FunctionOverriddenByFunctionBitmap", "Calculation slot, overridden with a user-supplied function"},
    {"TAMGUI_FunctionBitmap", "Calculation slot, value computed by default function"},
    {"TAMGUI_ExternalValueBitmap",
     "External slot, set to a value supplied by either an external calculation or the user"},
    {"TAMGUI_ExternalFunctionBitmap", "External slot, overridden with a user-supplied function"},
    {"TAMGUI_ExternalBitmap", "External slot, set to default value"},
};

// The index of the slot's state in SlotStates, counted row by row.
int StateIndex(const TAMObjectHandle& Object, SlotClassMemberInfo* Slot)
{
    // A source option other than calculation (1) and external (2) counts as the user's.
    const int Source = Slot->ValueSource == 1 or Slot->ValueSource == 2 ? Slot->ValueSource : 0;
    // The user value is asked for first, so it would win over a user function if both tests held.
    const int Holding = Object.IsSlotSetToUserValue(Slot)      ? HoldsUserValue
                        : Object.IsSlotSetToUserFunction(Slot) ? HoldsUserFunction
                                                               : HoldsClassDefault;
    // A calculation slot (source 1) holding a user function (1) gives 1 * 3 + 1 = 4, the text
    // "Calculation slot, overridden with a user-supplied function".
    return Source * NumHoldings + Holding;
}

} // namespace

HVRBitmap TAMGUI_GetSlotStateBitmap(const TAMObjectHandle& Object, SlotClassMemberInfo* Slot)
{
    return TAMGUI_GetKeptBitmap(SlotStates[StateIndex(Object, Slot)].BitmapName);
}

HVString TAMGUI_GetSlotStateText(const TAMObjectHandle& Object, SlotClassMemberInfo* Slot)
{
    return SlotStates[StateIndex(Object, Slot)].Text;
}
