/*
 * Makes the cell controls for two kinds of typed grid column and moves values between those
 * controls and the caller. The grid asks a column for a fresh control per row and later hands it
 * back as a plain Glyph, so reads and writes first cast it down to the control type the column
 * made. Choices and limits are kept in the column and passed to a control when it is made, so
 * changing the choices later does not alter cells that already exist.
 */
#include "lib/controls/HVF_StandardGridColumns.h"

#include "lib/controls/HVF_FloatInputGlyph.h"
#include "lib/controls/HVF_ParameterizedStringList.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Numeric.h"

namespace {

using StringDropdown = ParameterizedStringListDropdownGlyph<HVString>;

StringDropdown* AsDropdown(Glyph* Cell)
{
    // A null cell and a glyph of another type both give null here. The callers test the result
    // again, so if execution goes on after the assertion, a read returns its fallback and a write
    // does nothing.
    auto* Dropdown = dynamic_cast<StringDropdown*>(Cell);
    HVAssertText(Dropdown != nullptr, "SSLDG");
    return Dropdown;
}

FloatInputGlyph* AsFloatInput(Glyph* Cell)
{
    auto* Input = dynamic_cast<FloatInputGlyph*>(Cell);
    HVAssertText(Input != nullptr, "FIG");
    return Input;
}

} // namespace

// ---- String choice ------------------------------------------------------------------------------------------------

HVF_StandardGridColumn_StringOneOf::HVF_StandardGridColumn_StringOneOf(const HVString& aHeaderText,
                                                                       const HVString& anInitialChoice)
    : HVFStandardGridColumn<HVString>(aHeaderText), InitialChoice(anInitialChoice)
{
}

void HVF_StandardGridColumn_StringOneOf::AddChoice(const HVString& Choice)
{
    Choices.Append(Choice);
}

// Asks the column's own list, not a cell's drop-down: after ClearChoices this is false for every
// text, although existing cells were filled with the old choices.
bool HVF_StandardGridColumn_StringOneOf::IsChoice(const HVString& Text) const
{
    return Choices.Contains(Text);
}

void HVF_StandardGridColumn_StringOneOf::ClearChoices()
{
    Choices.Clear();
}

Glyph* HVF_StandardGridColumn_StringOneOf::CreateCellGlyph()
{
    auto* Dropdown = new StringDropdown(StringDropdown::FitToWidestElementWidth);
    // A click only moves the grid's focus cell.
    Dropdown->SetFocusOnClickMode(false);
    for (HVReadOnlyIterator<HVString> Choice = Choices.GetReadOnlyIterator(); Choice.IsValid(); Choice.Advance())
        Dropdown->AddElement(*Choice);
    // Selecting has to follow the filling loop, because the initial choice must already be among
    // the elements.
    if (InitialChoice.GetLength() > 0)
        Dropdown->SelectElement(InitialChoice);
    return Dropdown;
}

HVString HVF_StandardGridColumn_StringOneOf::GetCellValue(Glyph* Cell)
{
    StringDropdown* Dropdown = AsDropdown(Cell);
    return Dropdown ? Dropdown->GetSelectedElement() : HVString("");
}

void HVF_StandardGridColumn_StringOneOf::SetCellValue(Glyph* Cell, const HVString& Value)
{
    if (StringDropdown* Dropdown = AsDropdown(Cell))
        Dropdown->SelectElement(Value);
}

// ---- Real number --------------------------------------------------------------------------------------------------

double HVF_StandardGridColumn_FloatInput::NoMinimum()
{
    return HVLOW_GetMostNegativeDouble();
}

double HVF_StandardGridColumn_FloatInput::NoMaximum()
{
    return HVLOW_GetMaxDouble();
}

HVF_StandardGridColumn_FloatInput::HVF_StandardGridColumn_FloatInput(const HVString& aHeaderText,
                                                                     double anInitialValue, int aNumSignificantDigits,
                                                                     double aMinimumValue, double aMaximumValue)
    : HVFStandardGridColumn<double>(aHeaderText), InitialValue(anInitialValue),
      NumSignificantDigits(aNumSignificantDigits), MinimumValue(aMinimumValue), MaximumValue(aMaximumValue)
{
}

Glyph* HVF_StandardGridColumn_FloatInput::CreateCellGlyph()
{
    auto* Input = new FloatInputGlyph(InitialValue, NumSignificantDigits, MinimumValue, MaximumValue, false);
    Input->SetFocusOnClickMode(false);
    return Input;
}

double HVF_StandardGridColumn_FloatInput::GetCellValue(Glyph* Cell)
{
    FloatInputGlyph* Input = AsFloatInput(Cell);
    // The fallback is the undefined value rather than 0, which a caller could not tell from an
    // entered zero.
    return Input ? Input->GetValue() : HVGetUndefinedDouble();
}

void HVF_StandardGridColumn_FloatInput::SetCellValue(Glyph* Cell, const double& Value)
{
    if (FloatInputGlyph* Input = AsFloatInput(Cell))
        Input->SetValue(Value);
}
