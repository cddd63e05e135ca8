// Slot editors: a slot editor binds one slot of one object to one editor glyph. It makes the glyph, shows the
// slot's state in it, checks it and writes its content back into the slot. The object browser's value editors
// ask the factory for the editor that suits a slot's type, and use it in this order: Bind, CreateGlyph,
// TransferSlotToGlyph, and, when the user's edit is committed, ValidateGlyph and TransferGlyphToSlot.
//
// The caller owns the slot editor and the glyph it makes. The editor holds a counted reference on the object; it
// neither owns nor copies the slot's description.
#pragma once

#include "language/runtime/TAM_ObjectHandle.h"
#include "language/runtime/TAM_Type.h"

#include "lib/core/HV_Debug.h"

class Glyph;
class SlotClassMemberInfo;

// A value of a type in fresh storage of its own, destroyed and freed with this object.
class TAMGUI_SlotValue
{
public:
    explicit TAMGUI_SlotValue(const TAMType& aType) : Type(aType), Storage(Type.ConstructValue(nullptr)) {}
    TAMGUI_SlotValue(const TAMGUI_SlotValue&) = delete;
    TAMGUI_SlotValue& operator=(const TAMGUI_SlotValue&) = delete;
    ~TAMGUI_SlotValue() { Type.DestroyValue(Storage, true); }

    void* Get() const { return Storage; }
    // The type's text of the value, with no format.
    HVString Format() const { return Type.FormatValue(Storage, HVString()); }

private:
    TAMType Type;
    void* Storage;
};

class TAMxHVF_SlotManager
{
public:
    // Unbound: the undefined object and no slot.
    TAMxHVF_SlotManager() = default;
    TAMxHVF_SlotManager(const TAMxHVF_SlotManager&) = delete;
    TAMxHVF_SlotManager& operator=(const TAMxHVF_SlotManager&) = delete;
    virtual ~TAMxHVF_SlotManager();

    // Validates the editor glyph's subtree: a refused input is shown in an error box and ends the commit with
    // HVCancelCurrentOperationException.
    virtual void ValidateGlyph(Glyph* Editor);
    // A new editor glyph; the caller owns it.
    virtual Glyph* CreateGlyph() = 0;
    // Shows the slot's current state in the editor.
    virtual void TransferSlotToGlyph(Glyph* Editor) = 0;
    // Stores the editor's content in the slot; the language's errors (a text that does not parse) pass on.
    virtual void TransferGlyphToSlot(Glyph* Editor) = 0;

    // May be called again to rebind.
    void Bind(const TAMObjectHandle& Object, SlotClassMemberInfo* Slot);
    // The bound slot's value type ("BoundSlot": the editor must be bound).
    TAMType GetSlotReturnType() const;
    const TAMObjectHandle& GetObject() const { return Handle; }
    SlotClassMemberInfo* GetSlot() const { return BoundSlot; }

protected:
    // Evaluates the slot into Value, made of the slot's type; false when the evaluation raises, as it does for the
    // undefined value: editors then show the undefined value, never an error.
    bool ReadSlotValue(TAMGUI_SlotValue& Value) const;
    // The slot's value as its type writes it; false as above.
    bool FormatSlotValue(HVString& Text) const;

private:
    TAMObjectHandle Handle;
    SlotClassMemberInfo* BoundSlot = nullptr;
};

// A new, unbound editor for slots of the type; the caller deletes it.
TAMxHVF_SlotManager* TAMxHVF_CreateSlotManager(const TAMType& SlotType);

// A list of objects: a template list type of one parameter, a class type.
bool IsObjectListType(TAMType T);
// A list of One Of values: the same with a One Of element type.
bool IsOneOfSetType(TAMType T);

// The editor glyph as the class its editor makes; the transfers of an editor accept no other (AssertionText).
template <class EditorClass>
EditorClass* TAMGUI_GetEditorGlyph(Glyph* Editor, const char* AssertionText)
{
    auto* Typed = dynamic_cast<EditorClass*>(Editor);
    HVAssertText(Typed != nullptr, AssertionText);
    return Typed;
}

// The text that stands for the undefined value in every editor.
extern const char* const TAMGUI_UndefinedValueText;
// The typed text returns the slot to its class default: "RESET" in any letter case, blanks round it allowed.
bool TAMGUI_IsResetText(const HVString& Text);
