/*
 * Lets the user pick a slot's value instead of typing it. Boolean and One Of editors move a name
 * between the slot and a drop-down. The set editor moves the slot text, such as {a}{b}, into a
 * display control, whose button opens a dialog that turns the text into ticks and back. Until
 * TransferGlyphToSlot runs, a choice lives only in the control. Values go back to the slot as
 * text, so the names offered must be the ones the type itself uses.
 */
#include "workbench/TAMGUI_SlotEditorChoices.h"

#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_StackValues.h"

#include "lib/controls/HVF_CheckBoxGlyph.h"
#include "lib/controls/HVF_ParameterizedStringList.h"
#include "lib/controls/HVF_StoredSetOfStringsListGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_StringSubroutines.h"

namespace {

using ChoiceDropdown = ParameterizedStringListDropdownGlyph<HVString>;

// A drop-down fitted to its widest choice, "?" first and selected.
ChoiceDropdown* CreateChoiceDropdown()
{
    auto* Dropdown = new ChoiceDropdown(ChoiceDropdown::FitToWidestElementWidth);
    Dropdown->AddElement(TAMGUI_UndefinedValueText);
    return Dropdown;
}

ChoiceDropdown* GetChoiceDropdown(Glyph* Editor)
{
    return TAMGUI_GetEditorGlyph<ChoiceDropdown>(Editor, "SSLDG");
}

// The chosen text is the slot's value ("?" the undefined one); a chosen name is not kept as typed text.
void StoreChoice(TAMxHVF_SlotManager& Manager, Glyph* Editor)
{
    if (ChoiceDropdown* Dropdown = GetChoiceDropdown(Editor))
    {
        // GetObject gives a const reference, so the store goes through a copy of the handle; the
        // copy refers to the same object, and the slot of that object is what changes.
        TAMObjectHandle Object = Manager.GetObject();
        Object.SetSlotFromText(Manager.GetSlot(), Dropdown->GetSelectedElement(), false);
    }
}

} // namespace

// ---- Boolean ---------------------------------------------------------------------------------------------------

TAMxHVF_BooleanSlotManager::~TAMxHVF_BooleanSlotManager() = default;

Glyph* TAMxHVF_BooleanSlotManager::CreateGlyph()
{
    ChoiceDropdown* Dropdown = CreateChoiceDropdown();
    Dropdown->AddElement("True");
    Dropdown->AddElement("False");
    return Dropdown;
}

void TAMxHVF_BooleanSlotManager::TransferSlotToGlyph(Glyph* Editor)
{
    ChoiceDropdown* Dropdown = GetChoiceDropdown(Editor);
    if (Dropdown == nullptr)
        return;
    // The storage is read below as a TAMBooleanValue, which is right only for this type.
    HVAssertText(GetSlotReturnType() == BooleanTAMType, "GetSlotReturnType() == BooleanTAMType");
    TAMGUI_SlotValue Value(GetSlotReturnType());
    if (not ReadSlotValue(Value))
        Dropdown->SelectElement(TAMGUI_UndefinedValueText);
    else
        Dropdown->SelectElement(*static_cast<const TAMBooleanValue::Type*>(Value.Get()) != 0 ? "True" : "False");
}

void TAMxHVF_BooleanSlotManager::TransferGlyphToSlot(Glyph* Editor)
{
    StoreChoice(*this, Editor);
}

// ---- One Of ----------------------------------------------------------------------------------------------------

TAMxHVF_OneOfSlotManager::~TAMxHVF_OneOfSlotManager() = default;

// The names come from the bound slot's type, so Bind has to run before this.
Glyph* TAMxHVF_OneOfSlotManager::CreateGlyph()
{
    ChoiceDropdown* Dropdown = CreateChoiceDropdown();
    const TAMType Type = GetSlotReturnType();
    for (int Index = 0; Index < Type.GetNumOneOfValues(); ++Index)
        Dropdown->AddElement(Type.GetOneOfValueName(Index));
    return Dropdown;
}

void TAMxHVF_OneOfSlotManager::TransferSlotToGlyph(Glyph* Editor)
{
    ChoiceDropdown* Dropdown = GetChoiceDropdown(Editor);
    if (Dropdown == nullptr)
        return;
    // The choice is selected by name, not by position: "?" comes first in the list, so value 0
    // stands at position 1.
    const TAMType Type = GetSlotReturnType();
    TAMGUI_SlotValue Value(Type);
    if (not ReadSlotValue(Value))
        Dropdown->SelectElement(TAMGUI_UndefinedValueText);
    else
        // A value out of range is named "?".
        Dropdown->SelectElement(Type.GetOneOfValueName(*static_cast<const TAMIntegerValue::Type*>(Value.Get())));
}

void TAMxHVF_OneOfSlotManager::TransferGlyphToSlot(Glyph* Editor)
{
    StoreChoice(*this, Editor);
}

// ---- Set of One Of ---------------------------------------------------------------------------------------------

HVString TAMGUI_GetShownSetText(const HVString& SlotText)
{
    // "?" and the empty set have no braces, so they must leave before the checks below.
    if (SlotText.GetLength() < 2)
        return SlotText;
    HVAssertText(SlotText.GetFirstChar() == '{', "S.GetFirstChar() == '{'");
    HVAssertText(SlotText.GetLastChar() == '}', "S.GetLastChar() == '}'");
    HVString Shown;
    // Skips the outer braces and turns each inner pair into a separator. {a}{b} has six
    // characters; positions 1 to 4 give "a", a comma for the closing brace, a blank for the
    // opening one, and "b": "a, b".
    for (int Index = 1; Index < SlotText.GetLength() - 1; ++Index)
    {
        const char Ch = SlotText[Index];
        Shown += Ch == '}' ? ',' : Ch == '{' ? ' ' : Ch;
    }
    return HVMakeSingleLineExcerpt(Shown);
}

TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph::TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph(
    const TAMType& anElementType, SlotClassMemberInfo* aSlot)
    : ClientWithPopupButtonControlGlyph(1), ElementType(anElementType), Slot(aSlot)
{
}

TextEditGlyph* TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph::GetTextField() const
{
    // The static cast holds because CreateClient makes no other kind of client.
    return static_cast<TextEditGlyph*>(GetClient());
}

void TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph::SetText(const HVString& aText)
{
    // The text is kept even while there is no field yet; CreateClient shows it once the field is
    // made. GetText returns this slot form, never the shown one, which could not be stored back.
    Text = aText;
    if (TextEditGlyph* Field = GetTextField())
        Field->SetText(TAMGUI_GetShownSetText(Text));
}

Glyph* TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph::CreateClient()
{
    auto* Field = new TextEditGlyph(TextEditGlyph::esmSingleLine);
    Field->SetReadOnlyMode(true);
    Field->SetText(TAMGUI_GetShownSetText(Text));
    return Field;
}

void TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph::PerformPopup()
{
    TAMxHVF_SetOfOneOfSlotManager_DisplayDialogBox Dialog(Slot->GetLabel(), ElementType);
    Dialog.SetText(Text);
    // A cancel leaves Open by exception, so the line after it is skipped and the former text
    // stays. After OK the dialog's text replaces it, but the slot changes only when the editor's
    // content is transferred.
    Dialog.Open();
    SetText(Dialog.GetText());
}

TAMxHVF_SetOfOneOfSlotManager_DisplayDialogBox::TAMxHVF_SetOfOneOfSlotManager_DisplayDialogBox(
    const HVString& Title, const TAMType& anElementType)
    : HVFStandardDialogBox(dmModal, Title, bpRightTop, false), ElementType(anElementType)
{
}

void TAMxHVF_SetOfOneOfSlotManager_DisplayDialogBox::Cust_CreateClientGlyphs(ColumnGlyph* Client)
{
    UnknownBox = new CheckBoxGlyph("Value is &Unknown", false, ButtonGlyph::stUp);
    List = new StoredSetOfStringsListGlyph(StoredSetOfStringsListGlyph::WithButtons);
    List->SetKeyMode(1);
    // All names start unticked; Cust_TransferDataToControls only ever adds ticks.
    for (int Index = 0; Index < ElementType.GetNumOneOfValues(); ++Index)
        List->AddString(ElementType.GetOneOfValueName(Index), ButtonGlyph::stUp);
    Client->SetSeparation(HVFGetSizeMetric(smSpacing12).Y);
    // The adaptor takes the box's place in the column, so that the box's messages pass through it.
    // It needs both pointers, which is why box and list are made first.
    Client->Append(new SetListDisableAdaptor(UnknownBox, List));
    Client->Append(List);
}

void TAMxHVF_SetOfOneOfSlotManager_DisplayDialogBox::Cust_TransferDataToControls()
{
    if (Text == TAMGUI_UndefinedValueText)
    {
        // The list is disabled directly, since the adaptor acts only on a button-up message.
        UnknownBox->SetState(ButtonGlyph::stDown, false);
        List->SetEnabled(false);
        return;
    }
    UnknownBox->SetState(ButtonGlyph::stUp, false);
    // One name a line.
    HVString Names;
    // Drops opening braces and ends each name with a line break: {a}{b} becomes "a", break, "b",
    // break.
    for (int Index = 0; Index < Text.GetLength(); ++Index)
        if (Text[Index] != '{')
            Names += Text[Index] == '}' ? '\n' : Text[Index];
    // Only the empty set stops here: even a one-letter name gives two characters, the letter and
    // its line break.
    if (Names.GetLength() <= 1)
        return;
    // Removes the last line break; with it the loop below would go round once more and look up an
    // empty name.
    Names = HVStripWhitespace(Names, HVStripTrailing, smWholeText);
    int Start = 0;
    // For "a", break, "b" (length 3) the first round takes position 0 and moves Start to 2, the
    // second takes position 2 and moves Start to 4, which ends the loop.
    while (Start <= Names.GetLength())
    {
        int End = Start;
        while (End < Names.GetLength() and Names[End] != '\n')
            ++End;
        List->SetState(HVString(Names(Start, End - Start)), ButtonGlyph::stDown);
        Start = End + 1;
    }
}

void TAMxHVF_SetOfOneOfSlotManager_DisplayDialogBox::Cust_TransferDataFromControls()
{
    // The box outranks the list: names still ticked in the disabled list are ignored.
    if (UnknownBox->GetState() == ButtonGlyph::stDown)
    {
        Text = TAMGUI_UndefinedValueText;
        return;
    }
    Text = HVString();
    // Names are written in the type's value order, whatever order they were ticked in. With
    // nothing ticked the text stays empty, which is the empty set and not the undefined "?".
    for (int Index = 0; Index < ElementType.GetNumOneOfValues(); ++Index)
    {
        const HVString Name = ElementType.GetOneOfValueName(Index);
        if (List->GetState(Name) == ButtonGlyph::stDown)
            Text += "{" + Name + "}";
    }
}

SetListDisableAdaptor::SetListDisableAdaptor(CheckBoxGlyph* aCheckBox, StoredSetOfStringsListGlyph* aList)
    : NullContainerGlyph(aCheckBox), CheckBox(aCheckBox), List(aList)
{
}

// Acts in the phase where Phase is false, and only for the wrapped box; other buttons' messages
// change nothing here. Every message still goes on to the base class, so the adaptor takes none
// away from the glyphs around it.
void SetListDisableAdaptor::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    if (not Phase)
        if (auto* ButtonUp = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message))
            if (ButtonUp->GetButton() == CheckBox)
                List->SetEnabled(CheckBox->GetState() == ButtonGlyph::stUp);
    NullContainerGlyph::HandleNotificationMessage(Message, Phase);
}

// ---- The set's editor ------------------------------------------------------------------------------------------

namespace {

TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph* GetSetControl(Glyph* Editor)
{
    return TAMGUI_GetEditorGlyph<TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph>(Editor, "DCG");
}

} // namespace

TAMxHVF_SetOfOneOfSlotManager::~TAMxHVF_SetOfOneOfSlotManager() = default;

Glyph* TAMxHVF_SetOfOneOfSlotManager::CreateGlyph()
{
    const TAMType Type = GetSlotReturnType();
    HVAssertText(IsOneOfSetType(Type), "IsOneOfSetType (T)");
    // The element type supplies the names in the dialog, and the slot supplies its title, so the
    // editor must be bound by now.
    auto* Control = new TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph(Type.GetFirstTemplateParameter(), GetSlot());
    Control->EnsureInitialized();
    return Control;
}

void TAMxHVF_SetOfOneOfSlotManager::TransferSlotToGlyph(Glyph* Editor)
{
    TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph* Control = GetSetControl(Editor);
    if (Control == nullptr)
        return;
    HVAssertText(IsOneOfSetType(GetSlotReturnType()), "IsOneOfSetType (T)");
    // The control expects the braces form, "?" or an empty text; any longer text without outer
    // braces fails the assertions of TAMGUI_GetShownSetText.
    HVString Text;
    if (not FormatSlotValue(Text))
        Text = TAMGUI_UndefinedValueText;
    Control->SetText(Text);
}

void TAMxHVF_SetOfOneOfSlotManager::TransferGlyphToSlot(Glyph* Editor)
{
    if (TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph* Control = GetSetControl(Editor))
    {
        // The handle is copied because GetObject is const; the copy still addresses the bound
        // object.
        TAMObjectHandle Object = GetObject();
        Object.SetSlotFromText(GetSlot(), Control->GetText(), false);
    }
}
