// The slot editors whose value is chosen: Boolean and One Of slots in a drop-down, sets of One Of values in a
// check-list dialog opened from a read-only display of the set. "?" stands for the undefined value.
#pragma once

#include "workbench/TAMGUI_SlotEditor.h"

#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/controls/HVF_ClientWithPopupButtonControlGlyph.h"

#include "lib/gui/HVF_NullContainerGlyph.h"

class CheckBoxGlyph;
class StoredSetOfStringsListGlyph;
class TextEditGlyph;

class TAMxHVF_BooleanSlotManager : public TAMxHVF_SlotManager
{
public:
    ~TAMxHVF_BooleanSlotManager() override;
    // A drop-down of "?", "True" and "False".
    Glyph* CreateGlyph() override;
    void TransferSlotToGlyph(Glyph* Editor) override;
    void TransferGlyphToSlot(Glyph* Editor) override;
};

class TAMxHVF_OneOfSlotManager : public TAMxHVF_SlotManager
{
public:
    ~TAMxHVF_OneOfSlotManager() override;
    // A drop-down of "?" and the type's value names in value order.
    Glyph* CreateGlyph() override;
    void TransferSlotToGlyph(Glyph* Editor) override;
    void TransferGlyphToSlot(Glyph* Editor) override;
};

// The shown form of a set's slot text: {a}{b} shows as "a, b"; "?" and the empty set show as they are.
HVString TAMGUI_GetShownSetText(const HVString& SlotText);

// A read-only display of a set of One Of values with a button that opens the check-list dialog. Text holds the
// slot's text form of the set: "?", the empty text, or value names in braces.
class TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph : public ClientWithPopupButtonControlGlyph
{
public:
    TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph(const TAMType& anElementType, SlotClassMemberInfo* aSlot);

    const HVString& GetText() const { return Text; }
    // Stores the slot text and shows its shown form.
    void SetText(const HVString& aText);
    TextEditGlyph* GetTextField() const;

    // A read-only line of text.
    Glyph* CreateClient() override;
    // The check-list dialog titled with the slot's label; its OK sets the text, its Cancel throws the cancel
    // exception and keeps it.
    void PerformPopup() override;

private:
    TAMType ElementType;
    SlotClassMemberInfo* Slot;
    HVString Text;
};

// Ticks the value names of a set; "Value is &Unknown" stands for the undefined set.
class TAMxHVF_SetOfOneOfSlotManager_DisplayDialogBox : public HVFStandardDialogBox
{
public:
    TAMxHVF_SetOfOneOfSlotManager_DisplayDialogBox(const HVString& Title, const TAMType& anElementType);

    // The slot text form of the set, as given and as OK leaves it.
    const HVString& GetText() const { return Text; }
    void SetText(const HVString& aText) { Text = aText; }
    StoredSetOfStringsListGlyph* GetList() const { return List; }
    CheckBoxGlyph* GetUnknownBox() const { return UnknownBox; }

    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override;
    void Cust_TransferDataToControls() override;
    void Cust_TransferDataFromControls() override;

private:
    TAMType ElementType;
    HVString Text;
    StoredSetOfStringsListGlyph* List = nullptr;
    CheckBoxGlyph* UnknownBox = nullptr;
};

// Round the "Value is &Unknown" box: ticking it disables the list, clearing it enables the list again.
class SetListDisableAdaptor : public NullContainerGlyph
{
public:
    SetListDisableAdaptor(CheckBoxGlyph* aCheckBox, StoredSetOfStringsListGlyph* aList);

    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;

private:
    CheckBoxGlyph* CheckBox;
    StoredSetOfStringsListGlyph* List;
};

class TAMxHVF_SetOfOneOfSlotManager : public TAMxHVF_SlotManager
{
public:
    ~TAMxHVF_SetOfOneOfSlotManager() override;
    // The display control, initialised at once ("IsOneOfSetType (T)").
    Glyph* CreateGlyph() override;
    // The formatted set, or "?".
    void TransferSlotToGlyph(Glyph* Editor) override;
    // The control's slot text, not kept as typed.
    void TransferGlyphToSlot(Glyph* Editor) override;
};
