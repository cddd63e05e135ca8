/*
 * Holds what the slot editors have in common: the binding to an object's slot, the reading of its
 * value, the type tests and the factory. The factory picks an editor class from the slot's type
 * alone and leaves it unbound; Bind then supplies the object and slot that the reading methods
 * use. Reading turns an evaluation error into a plain false, which lets each editor show its
 * undefined form.
 */
#include "workbench/TAMGUI_SlotEditor.h"

#include "workbench/TAMGUI_SlotEditorChoices.h"
#include "workbench/TAMGUI_SlotEditorObjects.h"
#include "workbench/TAMGUI_SlotEditorTexts.h"

#include "language/runtime/TAM_SlotMember.h"

#include "lib/controls/HVF_Validator.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"

const char* const TAMGUI_UndefinedValueText = "?";

TAMxHVF_SlotManager::~TAMxHVF_SlotManager() = default;

void TAMxHVF_SlotManager::ValidateGlyph(Glyph* Editor)
{
    HVFValidateGlyph(Editor);
}

// A glyph made earlier is not refreshed: after rebinding it shows the old slot until the next
// TransferSlotToGlyph.
void TAMxHVF_SlotManager::Bind(const TAMObjectHandle& Object, SlotClassMemberInfo* Slot)
{
    Handle = Object;
    BoundSlot = Slot;
}

TAMType TAMxHVF_SlotManager::GetSlotReturnType() const
{
    HVAssertText(BoundSlot != nullptr, "BoundSlot");
    return BoundSlot ? BoundSlot->GetTAMType() : TAMType();
}

bool TAMxHVF_SlotManager::ReadSlotValue(TAMGUI_SlotValue& Value) const
{
    try
    {
        Handle.GetSlotValue(BoundSlot, Value.Get());
        return true;
    }
    catch (const HVFailedAssertion&)
    {
        // Caught ahead of the general handler so that a failed assertion is not mistaken for an
        // undefined value.
        throw;
    }
    catch (const HVException&)
    {
        return false;
    }
}

bool TAMxHVF_SlotManager::FormatSlotValue(HVString& Text) const
{
    // The storage must be made of the slot's own type, since the evaluation writes into it; it is
    // freed on both returns.
    TAMGUI_SlotValue Value(GetSlotReturnType());
    if (not ReadSlotValue(Value))
        return false;
    Text = Value.Format();
    return true;
}

namespace {

// A template list of one parameter whose element type passes the test; the element type is looked at only then.
template <class ElementTest>
bool IsListOf(const TAMType& T, ElementTest Test)
{
    return T.IsTemplateType() and T.IsListType() and T.GetNumTemplateParameters() == 1 and
           Test(T.GetFirstTemplateParameter());
}

} // namespace

bool IsObjectListType(TAMType T)
{
    return IsListOf(T, [](const TAMType& Element) { return Element.IsClassType(); });
}

bool IsOneOfSetType(TAMType T)
{
    return IsListOf(T, [](const TAMType& Element) { return Element.IsOneOfType(); });
}

bool TAMGUI_IsResetText(const HVString& Text)
{
    return Text.Strip(3).GetUpperCase() == "RESET";
}

// The first match wins, and the text editor takes what is left over. A list of One Of values, for
// example, fails the object list test because its element is no class, and so reaches the set
// editor.
TAMxHVF_SlotManager* TAMxHVF_CreateSlotManager(const TAMType& SlotType)
{
    if (SlotType == DateTAMType)
        return new TAMxHVF_DateSlotManager;
    if (SlotType.IsClassType())
        return new TAMxHVF_ObjectSlotManager;
    if (IsObjectListType(SlotType))
        return new TAMxHVF_ObjectListSlotManager;
    if (SlotType == BooleanTAMType)
        return new TAMxHVF_BooleanSlotManager;
    if (SlotType.IsOneOfType())
        return new TAMxHVF_OneOfSlotManager;
    if (IsOneOfSetType(SlotType))
        return new TAMxHVF_SetOfOneOfSlotManager;
    return new TAMxHVF_TextSlotManager;
}
