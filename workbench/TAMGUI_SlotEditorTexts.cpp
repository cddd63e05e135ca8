#include "workbench/TAMGUI_SlotEditorTexts.h"

#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ObjectID.h"
#include "language/runtime/TAM_PhysicalUnits.h"
#include "language/runtime/TAM_SlotMember.h"

#include "lib/controls/HVF_DropdownDateGlyph.h"
#include "lib/controls/HVF_ValidatedTextEditGlyph.h"

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_StringSubroutines.h"

// ---- Text ------------------------------------------------------------------------------------------------------

int TAMxHVF_TextSlotManager_TextEditGlyph::Cust_GetMinimumAutosizeLines()
{
    return 1;
}

TAMxHVF_TextSlotManager::~TAMxHVF_TextSlotManager() = default;

Glyph* TAMxHVF_TextSlotManager::CreateGlyph()
{
    return new TAMxHVF_TextSlotManager_TextEditGlyph;
}

void TAMxHVF_TextSlotManager::TransferSlotToGlyph(Glyph* Editor)
{
    auto* Field = TAMGUI_GetEditorGlyph<TAMxHVF_TextSlotManager_TextEditGlyph>(Editor, "TEG");
    if (Field == nullptr)
        return;
    const TAMObjectHandle& Object = GetObject();
    SlotClassMemberInfo* Slot = GetSlot();
    HVString Text;
    // A typed value shows again exactly as typed (trailing zeros and all).
    if (Object.IsSlotSetToUserValue(Slot) and Object.HasSlotSourceCode(Slot))
        Text = Object.GetSlotSourceCode(Slot);
    else if (FormatSlotValue(Text))
        Text = HVExpandTabs(HVRemoveCarriageReturns(Text), 4);
    else
    {
        Text = TAMGUI_UndefinedValueText;
        const TAMType Type = GetSlotReturnType();
        if (Type.IsFloatWithUnitsType())
            Text += " " + Type.GetPhysicalUnit().GetName();
    }
    Field->SetText(Text);
}

namespace {

// A typed text the slot refused, in the log: what was typed, into which slot of which object, and why.
void LogRefusedText(const TAMxHVF_SlotManager& Manager, const HVString& Text, const HVException& Refusal)
{
    const TAMObjectHandle& Object = Manager.GetObject();
    const TAMClassInfo* Class = Object.GetClassInfo();
    const HVString SlotName = Manager.GetSlot()->GetName();
    HVDebugLog << NewLine << NewLine << NewLine << "Typed value refused" << NewLine << "Slot = "
               << (Class ? Class->DescribeSlot(SlotName) : SlotName) << " of the object "
               << Object.GetObjectID().GetText() << NewLine << "Typed = '" << Text << "'" << NewLine << "Name = '"
               << Refusal.GetTitle() << "'" << NewLine << "Description = '" << Refusal.GetMessage() << "'"
               << NewLine << NewLine;
    HVDebugLog.Flush();
}

// "RESET" returns the slot to its class default; any other text is parsed by the slot's type and kept as typed.
void StoreTypedText(const TAMxHVF_SlotManager& Manager, const HVString& Text)
{
    TAMObjectHandle Object = Manager.GetObject();
    if (TAMGUI_IsResetText(Text))
    {
        Object.ResetSlot(Manager.GetSlot());
        return;
    }
    try
    {
        // The text is the user's, read by the slot's type: no declaration is being compiled and the error has no
        // place in a source, so it is logged as the text refused, below, not as a compiler error.
        const TAMTempErrorLoggerDisabler NotACompilerError;
        Object.SetSlotFromText(Manager.GetSlot(), Text, true);
    }
    catch (const HVFailedAssertion&)
    {
        throw;
    }
    catch (const HVException& Refusal)
    {
        LogRefusedText(Manager, Text, Refusal);
        throw;
    }
}

} // namespace

void TAMxHVF_TextSlotManager::TransferGlyphToSlot(Glyph* Editor)
{
    if (auto* Field = TAMGUI_GetEditorGlyph<TAMxHVF_TextSlotManager_TextEditGlyph>(Editor, "TEG"))
        StoreTypedText(*this, Field->GetText());
}

// ---- Date ------------------------------------------------------------------------------------------------------

namespace {

// A parse result that accepts the text without the date field's own parsing.
constexpr int AcceptedWithoutParsing = 1;

// "?" and "RESET" pass the date field unparsed; any other text must be a date.
void AcceptUndefinedAndResetTexts(const HVString& Text, ParseResultType& Result)
{
    if (Text.Strip(3) == TAMGUI_UndefinedValueText or TAMGUI_IsResetText(Text))
        Result.ResultCode = AcceptedWithoutParsing;
}

} // namespace

TAMxHVF_DateSlotManager::~TAMxHVF_DateSlotManager() = default;

Glyph* TAMxHVF_DateSlotManager::CreateGlyph()
{
    auto* Field = new DropdownDateGlyph(true, HVDate::GetToday());
    Field->SetValidationFunction(HVFTextValidationFunction(&AcceptUndefinedAndResetTexts));
    return Field;
}

void TAMxHVF_DateSlotManager::TransferSlotToGlyph(Glyph* Editor)
{
    auto* Field = TAMGUI_GetEditorGlyph<DropdownDateGlyph>(Editor, "DDDG");
    if (Field == nullptr)
        return;
    HVString Text;
    if (not FormatSlotValue(Text))
    {
        Field->SetText(TAMGUI_UndefinedValueText);
        return;
    }
    HVDate Date;
    const bool ParseOK = HVParseDate(Text, Date);
    HVAssertText(ParseOK, "ParseOK");
    if (ParseOK)
        Field->SetDate(Date);
}

void TAMxHVF_DateSlotManager::TransferGlyphToSlot(Glyph* Editor)
{
    auto* Field = TAMGUI_GetEditorGlyph<DropdownDateGlyph>(Editor, "DDDG");
    if (Field == nullptr)
        return;
    HVString Text = Field->GetText().Strip(3);
    // The field's own date, not the text it was typed as.
    if (not TAMGUI_IsResetText(Text) and Text != TAMGUI_UndefinedValueText)
    {
        HVStringStream DateText;
        DateText << Field->GetDate();
        Text = DateText;
    }
    StoreTypedText(*this, Text);
}
